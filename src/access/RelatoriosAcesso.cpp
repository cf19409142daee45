/*
 * Works out who holds which access, and why, from strings in which each position is one access
 * key: "1" grants, "9" restricts, anything else says nothing. A user's own rows and his groups'
 * rows are read once into relac_TFontesUsuario and then evaluated either per module, giving a
 * value and an explanation for each catalogued key, or per position, giving a short phrase of
 * origin. Position 200 supervises its module and position 201 of the administration module
 * supervises the whole suite; a restriction beats the former but not the latter. The public
 * functions add user data and filter without disturbing the order, on which the reports' group
 * headings depend.
 */
#include "RelatoriosAcesso.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoAcessos.h"
#include "ConfAcessos.h"
#include "FuncoesMatematicas.h"
#include "FuncoesTexto.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The last position that the catalogue loops visit and PosicoesDaLista accepts.
constexpr int relac_UltimaPosicao = 255;
constexpr int relac_SupervisorModulo = 200;
constexpr int relac_SupervisorSuite = 201;
// Ends each explanation line, the last one too, so texts can be appended without a separator;
// LinhasExplicacao splits at the same mark.
const QString relac_FimLinha = QStringLiteral("\r");

// A rights row of one of the user's groups.
struct relac_TLinhaGrupo
{
    int Codigo = 0;
    QString Nome;
    QString Modulo;
    QString Acessos;
};

// Where a user's rights come from: his own rows and his groups' rows, of
// every module.
struct relac_TFontesUsuario
{
    // Keys are in the form relac_Modulo gives them, and lookups must use the same form.
    QHash<QString, QString> Proprias;   // module -> rights string
    // One entry per group and module: a group with rights in three modules stands here three
    // times.
    QList<relac_TLinhaGrupo> Grupos;    // by group name
};

// The character at a position (from 1); "0" beyond the end of the string.
QChar relac_Digito(const QString &acessos, int posicao)
{
    // In "109" position 1 is "1", position 3 is "9" and position 200 is "0", so short or empty
    // strings grant nothing. The position must be at least 1.
    return posicao <= acessos.size() ? acessos.at(posicao - 1) : u'0';
}

// Brings module codes to one form, trimmed and in capitals, because they are compared exactly and
// used as hash keys.
QString relac_Modulo(const QVariant &valor)
{
    return valor.toString().trimmed().toUpper();
}

// The catalogue of a module as name=value pairs: the three-digit position
// as it stands in the line, and the key's description.
QHash<QString, QString> relac_Catalogo(const QString &modulo)
{
    QHash<QString, QString> pares;
    for (const QString &linha : PREENCHERACESSO(modulo.trimmed())) {
        const QString posicao = PegarTexto(linha, 1, u';');
        // The first line of a position wins; later ones with the same number are ignored.
        if (!pares.contains(posicao))
            pares.insert(posicao, DescricaoDaLinha(linha));
    }
    return pares;
}

// Must give the same text as the first field of a catalogue line, since that text is the key of
// relac_Catalogo: position 7 is looked up as "007".
QString relac_Posicao(int posicao)
{
    return StrZero(posicao, 3, 0);
}

// Runs two queries for each user, so callers should read once and pass the result on.
relac_TFontesUsuario relac_LerFontesUsuario(int usuario)
{
    relac_TFontesUsuario fontes;
    TConsulta proprias(AliasPadrao);
    proprias.Preparar(QStringLiteral("select MODULO, ACESSOS from UVE_ACESSOS_USUARIO where CODIGO = :USUARIO"));
    proprias.Vincular(QStringLiteral("USUARIO"), usuario);
    proprias.Executar();
    while (proprias.Proximo())
        fontes.Proprias.insert(relac_Modulo(proprias.Valor(0)), proprias.Valor(1).toString());

    TConsulta grupos(AliasPadrao);
    // The order by group name carries through to the explanation lines and to the list of groups
    // in relac_OrigemDoAcesso.
    grupos.Preparar(QStringLiteral("select G.CODIGO_GRUPO, G.NOME_GRUPO, AG.MODULO, AG.ACESSOS "
                                   "from UVE_COMPONENTES_GRUPO CG "
                                   "  inner join UVE_GRUPO_USUARIOS G on (G.CODIGO_GRUPO = CG.CODIGO_GRUPO) "
                                   "  inner join UVE_ACESSOS_GRUPO AG on (AG.CODIGO = CG.CODIGO_GRUPO) "
                                   "where CG.CODIGO_USUARIO = :USUARIO "
                                   "order by G.NOME_GRUPO, G.CODIGO_GRUPO"));
    grupos.Vincular(QStringLiteral("USUARIO"), usuario);
    grupos.Executar();
    while (grupos.Proximo()) {
        relac_TLinhaGrupo linha;
        linha.Codigo = grupos.Valor(0).toInt();
        linha.Nome = grupos.Valor(1).toString();
        linha.Modulo = relac_Modulo(grupos.Valor(2));
        linha.Acessos = grupos.Valor(3).toString();
        fontes.Grupos.append(linha);
    }
    return fontes;
}

// "Supervisor do Korvane" lines of a user: his own administration row and
// each group whose administration row has position 201 set.
QStringList relac_SupervisaoSuite(const relac_TFontesUsuario &fontes)
{
    QStringList linhas;
    // Only the administration module's row counts here; position 201 in another module's row gives
    // no supervision of the suite.
    const auto propria = fontes.Proprias.constFind(ModuloAdministracao);
    if (propria != fontes.Proprias.constEnd() && relac_Digito(*propria, relac_SupervisorSuite) == u'1')
        linhas.append(QStringLiteral("Supervisor do Korvane"));
    for (const relac_TLinhaGrupo &grupo : fontes.Grupos) {
        if (grupo.Modulo == ModuloAdministracao && relac_Digito(grupo.Acessos, relac_SupervisorSuite) == u'1')
            linhas.append(QStringLiteral("Supervisor do Korvane pelo grupo ") + grupo.Nome);
    }
    return linhas;
}

QString relac_ComoTexto(const QStringList &linhas)
{
    QString texto;
    for (const QString &linha : linhas)
        texto += linha + relac_FimLinha;
    return texto;
}

// The digit of one source at a position: "1" grants (unless something
// already restricts), "9" restricts.
void relac_AplicarDigito(QChar digito, const QString &concedido, const QString &restringido, int &acesso,
                         QString &texto)
{
    // The final value does not depend on the order of the sources: a "1" raises only a "no", while
    // a "9" overrides whatever came before. With "1" in one group and "9" in another, both lines
    // are written and the value is restricted either way round.
    if (digito == u'1') {
        texto += concedido + relac_FimLinha;
        if (acesso == ValorAcessoNao)
            acesso = ValorAcessoSim;
    } else if (digito == u'9') {
        texto += restringido + relac_FimLinha;
        acesso = ValorAcessoRestringir;
    }
}

// The rows of a user in one module, or none when no source gives him one.
QList<TLinhaRelatorioAcesso> relac_LinhasDoUsuario(const relac_TFontesUsuario &fontes,
                                                   const QStringList &supervisaoSuite, const QString &modulo,
                                                   const QString &nomeModulo, bool semAcesso)
{
    const auto propria = fontes.Proprias.constFind(modulo);
    // A row of his own counts as a source even when its string is empty; the module is then listed
    // with its keys.
    const bool temPropria = propria != fontes.Proprias.constEnd();
    QStringList supervisaoModulo;
    if (temPropria && relac_Digito(*propria, relac_SupervisorModulo) == u'1')
        supervisaoModulo.append(QStringLiteral("Supervisor do módulo"));
    QList<relac_TLinhaGrupo> grupos;
    for (const relac_TLinhaGrupo &grupo : fontes.Grupos) {
        if (grupo.Modulo != modulo)
            continue;
        grupos.append(grupo);
        if (relac_Digito(grupo.Acessos, relac_SupervisorModulo) == u'1')
            supervisaoModulo.append(QStringLiteral("Supervisor do módulo pelo grupo ") + grupo.Nome);
    }
    // Suite supervision alone is enough to go on, so such a user gets the rows of every module
    // passed in.
    if (supervisaoSuite.isEmpty() && supervisaoModulo.isEmpty() && !temPropria && grupos.isEmpty())
        return {};

    const QHash<QString, QString> catalogo = relac_Catalogo(modulo);
    QList<TLinhaRelatorioAcesso> linhas;
    for (int p = 1; p <= relac_UltimaPosicao; ++p) {
        const auto descricao = catalogo.constFind(relac_Posicao(p));
        // Positions without a catalogue line are left out, even if the string has a digit there.
        if (descricao == catalogo.constEnd())
            continue;
        TLinhaRelatorioAcesso linha;
        linha.Modulo = modulo;
        linha.DsModulo = nomeModulo;
        linha.IdAcesso = p;
        linha.NomeAcesso = *descricao;
        // Supervision goes first so that the digits below can still restrict it. A module
        // supervisor with "9" from group X ends as restricted, with the text "Supervisor do
        // módulo" followed by "Restringido pelo grupo X".
        if (!supervisaoSuite.isEmpty()) {
            linha.DsAcesso = relac_ComoTexto(supervisaoSuite);
            linha.Acesso = ValorAcessoSim;
        }
        if (!supervisaoModulo.isEmpty()) {
            linha.DsAcesso += relac_ComoTexto(supervisaoModulo);
            linha.Acesso = ValorAcessoSim;
        }
        if (temPropria)
            relac_AplicarDigito(relac_Digito(*propria, p), QStringLiteral("Concedido pelo módulo "),
                                QStringLiteral("Restringido pelo módulo "), linha.Acesso, linha.DsAcesso);
        for (const relac_TLinhaGrupo &grupo : grupos)
            relac_AplicarDigito(relac_Digito(grupo.Acessos, p), QStringLiteral("Concedido pelo grupo ") + grupo.Nome,
                                QStringLiteral("Restringido pelo grupo ") + grupo.Nome, linha.Acesso,
                                linha.DsAcesso);
        // The suite supervisor holds every key, restricted or not.
        if (!supervisaoSuite.isEmpty())
            linha.Acesso = ValorAcessoSim;
        // The user report explains a missing access in words; the module report passes false and
        // leaves such rows without explanation.
        if (semAcesso && linha.Acesso == ValorAcessoNao)
            linha.DsAcesso = QStringLiteral("Sem acesso") + relac_FimLinha;
        linhas.append(linha);
    }
    return linhas;
}

struct relac_TModulo
{
    QString Codigo;
    QString Nome;
};

// The order by code becomes the order of the modules in the user report.
QList<relac_TModulo> relac_Modulos()
{
    QList<relac_TModulo> modulos;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select MODULO, NOME_MODULO from UVE_MODULOS order by MODULO"));
    consulta.Executar();
    while (consulta.Proximo())
        modulos.append({relac_Modulo(consulta.Valor(0)), consulta.Valor(1).toString()});
    return modulos;
}

// Keeps the order of the rows, so those of one module or user still stand together afterwards.
QList<TLinhaRelatorioAcesso> relac_Filtradas(const QList<TLinhaRelatorioAcesso> &linhas, const QString &opcao)
{
    QList<TLinhaRelatorioAcesso> filtradas;
    std::copy_if(linhas.begin(), linhas.end(), std::back_inserter(filtradas),
                 [&](const TLinhaRelatorioAcesso &l) { return OpcaoAceitaAcesso(opcao, l.Acesso); });
    return filtradas;
}

// A user of a module for the module report.
struct relac_TUsuarioModulo
{
    int Codigo = 0;
    QString Nome;
    QString NomeCompleto;
    QString Intruso;
    bool NuncaEntrou = false;
};

QList<relac_TUsuarioModulo> relac_UsuariosDoModulo(const QString &modulo)
{
    TConsulta consulta(AliasPadrao);
    // The union lists a user once even if he has the module both by his own row and by groups. The
    // left join keeps users without a log row. The module code is bound under two names because it
    // is used in both halves.
    consulta.Preparar(QStringLiteral(
        "select U.CODIGO_USUARIO, U.NOME, U.NOME_COMPLETO, U.INTRUSO, ULA.DATA_ULTIMO_ACESSO "
        "from UVE_USUARIOS U "
        "  left join UVE_USUARIOS_LOG_ACESSO ULA on (ULA.ID_USUARIO = U.CODIGO_USUARIO) "
        "where U.CODIGO_USUARIO in ("
        "    select AU.CODIGO from UVE_ACESSOS_USUARIO AU where AU.MODULO = :MODULO1 "
        "    union "
        "    select CG.CODIGO_USUARIO from UVE_COMPONENTES_GRUPO CG "
        "      inner join UVE_ACESSOS_GRUPO AG on (AG.CODIGO = CG.CODIGO_GRUPO) "
        "    where AG.MODULO = :MODULO2) "
        "order by U.NOME, U.CODIGO_USUARIO"));
    consulta.Vincular(QStringLiteral("MODULO1"), modulo);
    consulta.Vincular(QStringLiteral("MODULO2"), modulo);
    consulta.Executar();
    QList<relac_TUsuarioModulo> usuarios;
    while (consulta.Proximo()) {
        relac_TUsuarioModulo usuario;
        usuario.Codigo = consulta.Valor(0).toInt();
        usuario.Nome = consulta.Valor(1).toString();
        usuario.NomeCompleto = consulta.Valor(2).toString();
        // Trimmed because the status letters are compared exactly later on.
        usuario.Intruso = consulta.Valor(3).toString().trimmed();
        // Null both when there is no log row and when the row has no date.
        usuario.NuncaEntrou = consulta.Valor(4).isNull();
        usuarios.append(usuario);
    }
    return usuarios;
}

// Active users (also those who must change their password) who never
// logged in.
bool relac_SemPrimeiroAcesso(const relac_TUsuarioModulo &usuario)
{
    return usuario.NuncaEntrou
           && (usuario.Intruso == QLatin1String("N") || usuario.Intruso == QLatin1String("F"));
}

// The status options: with "Sem Primeiro Acesso", those users or the users
// of a chosen status; without, the users of a chosen status (everyone when
// no status was chosen).
bool relac_AceitaStatus(const relac_TUsuarioModulo &usuario, const TOpcoesStatus &status)
{
    // With first access chosen and no status, only the users who never logged in pass, since an
    // empty list contains nobody. With first access and "S", blocked users pass as well.
    const bool daLista = status.Status.contains(usuario.Intruso);
    if (status.PrimeiroAcesso)
        return relac_SemPrimeiroAcesso(usuario) || daLista;
    return status.Status.isEmpty() || daLista;
}

// Where an active user holds a position of a module; empty when he does
// not hold it.
QString relac_OrigemDoAcesso(const relac_TFontesUsuario &fontes, const QString &modulo, int posicao)
{
    const bool administracao = modulo == ModuloAdministracao;
    const QString propria = fontes.Proprias.value(modulo);
    // Suite supervision is looked up in the administration rows, so it counts for whatever module
    // is asked about.
    const bool supervisorSuite = !relac_SupervisaoSuite(fontes).isEmpty();

    // Module supervision by the user's own row or by a group's row: both
    // hold every key of the module that no row restricts.
    bool supervisorModulo = relac_Digito(propria, relac_SupervisorModulo) == u'1';
    for (const relac_TLinhaGrupo &grupo : fontes.Grupos) {
        if (grupo.Modulo == modulo && relac_Digito(grupo.Acessos, relac_SupervisorModulo) == u'1')
            supervisorModulo = true;
    }

    QStringList partes;
    // Must be the first part added: the restricted case below keeps just the first one.
    if (supervisorSuite)
        partes.append(QStringLiteral("Supervisor do Korvane"));
    // Position 201 of the administration module is the suite supervision itself, so module
    // supervision does not grant it.
    const bool posicaoSuite = administracao && posicao == relac_SupervisorSuite;
    if (!posicaoSuite && supervisorModulo)
        partes.append(QStringLiteral("supervisor do módulo"));

    bool restrito = false;
    // For the two supervisor positions the user's own digit has already been told by the parts
    // above; reading it again would add "direto" to the same right.
    if (posicao != relac_SupervisorModulo && !posicaoSuite) {
        const QChar digito = relac_Digito(propria, posicao);
        if (digito == u'1')
            partes.append(QStringLiteral("direto"));
        restrito = digito == u'9';
    }
    QStringList grupos;
    // Runs through all groups before deciding, because a "9" in the last one also cancels what the
    // earlier ones granted.
    for (const relac_TLinhaGrupo &grupo : fontes.Grupos) {
        if (grupo.Modulo != modulo)
            continue;
        const QChar digito = relac_Digito(grupo.Acessos, posicao);
        if (digito == u'9')
            restrito = true;
        const QString nome = grupo.Nome.trimmed();
        // Two groups may carry the same name; it is printed once.
        if (digito == u'1' && !grupos.contains(nome))
            grupos.append(nome);
    }
    // A "9" in any row takes the key away; only the suite supervisor keeps
    // it, and then by his supervision alone.
    if (restrito) {
        if (!supervisorSuite)
            return QString();
        partes = {partes.first()};
    } else if (!grupos.isEmpty()) {
        // The group names form a single part, but their commas count in the joining below.
        partes.append((grupos.size() > 1 ? QStringLiteral("grupos ") : QStringLiteral("grupo "))
                      + grupos.join(QStringLiteral(", ")));
    }
    if (partes.isEmpty())
        return QString();

    QString origem = partes.join(QStringLiteral(", "));
    // Capitalises the first letter, since "direto" and the module supervisor are written in small
    // letters, and turns the last comma into " e": "direto" with groups A and B gives "Direto,
    // grupos A e B", and with group A alone "Direto e grupo A". The text is not empty here, as the
    // index 0 requires.
    origem[0] = origem.at(0).toUpper();
    const qsizetype virgula = origem.lastIndexOf(u',');
    if (virgula >= 0)
        origem.replace(virgula, 1, QStringLiteral(" e"));
    return origem;
}

} // namespace

// A value other than the two named ones reads as "Não".
QString TextoValorAcesso(int acesso)
{
    switch (acesso) {
    case ValorAcessoSim:
        return QStringLiteral("Sim");
    case ValorAcessoRestringir:
        return QStringLiteral("Restringir");
    default:
        return QStringLiteral("Não");
    }
}

// Any other letter, or none, reads as "Inativo".
QString TextoStatusUsuario(const QString &letra)
{
    const QString status = letra.trimmed();
    if (status == QLatin1String("N"))
        return QStringLiteral("Ativo");
    if (status == QLatin1String("S"))
        return QStringLiteral("Bloqueado");
    if (status == QLatin1String("R"))
        return QStringLiteral("Bloqueado pelo RH");
    return QStringLiteral("Inativo");
}

QString TextoOpcaoAcessos(const QString &opcao)
{
    if (opcao == QLatin1String("T"))
        return QStringLiteral("Todos");
    if (opcao == QLatin1String("S"))
        return QStringLiteral("Com Acesso");
    if (opcao == QLatin1String("N"))
        return QStringLiteral("Sem Acesso");
    // An unknown option gives an empty text, so the report titles show empty brackets.
    return QString();
}

bool OpcaoAceitaAcesso(const QString &opcao, int acesso)
{
    if (opcao == QLatin1String("T"))
        return true;
    if (opcao == QLatin1String("S"))
        return acesso == ValorAcessoSim;
    // A restricted access counts as "without access", so "S" and "N" together cover exactly the
    // rows of "T".
    if (opcao == QLatin1String("N"))
        return acesso != ValorAcessoSim;
    // An unknown option accepts no row, which leaves the report empty rather than complete.
    return false;
}

QStringList LinhasExplicacao(const QString &dsAcesso)
{
    // "a\rb\r" splits into "a", "b" and an empty piece, which is dropped. An empty text splits
    // into one empty piece and so gives no lines.
    QStringList linhas = dsAcesso.split(relac_FimLinha);
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

QList<TLinhaRelatorioAcesso> AcessosDoUsuario(int codigoUsuario, const QString &opcao)
{
    const relac_TFontesUsuario fontes = relac_LerFontesUsuario(codigoUsuario);
    // Worked out once and passed on, as it is the same for all modules.
    const QStringList supervisaoSuite = relac_SupervisaoSuite(fontes);
    QList<TLinhaRelatorioAcesso> linhas;
    // Walks the table of modules, not the user's rows: rights for a module missing from the table
    // do not appear.
    for (const relac_TModulo &modulo : relac_Modulos())
        linhas += relac_LinhasDoUsuario(fontes, supervisaoSuite, modulo.Codigo, modulo.Nome, true);
    return relac_Filtradas(linhas, opcao);
}

QList<TLinhaRelatorioAcesso> AcessosDoGrupo(int codigoGrupo, const QString &opcao)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select AG.MODULO, M.NOME_MODULO, AG.ACESSOS "
                                     "from UVE_ACESSOS_GRUPO AG "
                                     "  inner join UVE_MODULOS M on (M.MODULO = AG.MODULO) "
                                     "where AG.CODIGO = :GRUPO "
                                     "order by AG.MODULO"));
    consulta.Vincular(QStringLiteral("GRUPO"), codigoGrupo);
    consulta.Executar();
    // Two lists in step: the module and the rights string at the same index belong together.
    QList<relac_TModulo> modulos;
    QStringList direitos;
    bool supervisaoSuite = false;
    // Reads every row before building any line, since the administration row may come after other
    // modules and its position 201 changes their result.
    while (consulta.Proximo()) {
        modulos.append({relac_Modulo(consulta.Valor(0)), consulta.Valor(1).toString()});
        direitos.append(consulta.Valor(2).toString());
        if (modulos.last().Codigo == ModuloAdministracao
            && relac_Digito(direitos.last(), relac_SupervisorSuite) == u'1')
            supervisaoSuite = true;
    }

    // The same steps as for a user, with one rights string per module. Only modules where the
    // group has a row are listed, also when it supervises the suite.
    QList<TLinhaRelatorioAcesso> linhas;
    for (int m = 0; m < modulos.size(); ++m) {
        const QString &acessos = direitos.at(m);
        const bool supervisaoModulo = relac_Digito(acessos, relac_SupervisorModulo) == u'1';
        const QHash<QString, QString> catalogo = relac_Catalogo(modulos.at(m).Codigo);
        for (int p = 1; p <= relac_UltimaPosicao; ++p) {
            const auto descricao = catalogo.constFind(relac_Posicao(p));
            if (descricao == catalogo.constEnd())
                continue;
            TLinhaRelatorioAcesso linha;
            linha.Modulo = modulos.at(m).Codigo;
            linha.DsModulo = modulos.at(m).Nome;
            linha.IdAcesso = p;
            linha.NomeAcesso = *descricao;
            if (supervisaoSuite) {
                linha.DsAcesso = QStringLiteral("Grupo com supervisão do Korvane") + relac_FimLinha;
                linha.Acesso = ValorAcessoSim;
            }
            if (supervisaoModulo) {
                linha.DsAcesso += QStringLiteral("Grupo com supervisão do módulo") + relac_FimLinha;
                linha.Acesso = ValorAcessoSim;
            }
            relac_AplicarDigito(relac_Digito(acessos, p), QStringLiteral("Concedido pelo grupo "),
                                QStringLiteral("Restringido pelo grupo "), linha.Acesso, linha.DsAcesso);
            // Puts back what a "9" in the step before may have taken, as suite supervision is
            // stronger than a restriction.
            if (supervisaoSuite)
                linha.Acesso = ValorAcessoSim;
            linhas.append(linha);
        }
    }
    return relac_Filtradas(linhas, opcao);
}

// Lists members of every status, with the status already as text, ready to print.
QList<TMembroGrupo> MembrosDoGrupo(int codigoGrupo)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select U.CODIGO_USUARIO, U.NOME, U.NOME_COMPLETO, U.INTRUSO "
                                     "from UVE_COMPONENTES_GRUPO CG "
                                     "  inner join UVE_USUARIOS U on (U.CODIGO_USUARIO = CG.CODIGO_USUARIO) "
                                     "where CG.CODIGO_GRUPO = :GRUPO "
                                     "order by U.NOME, U.CODIGO_USUARIO"));
    consulta.Vincular(QStringLiteral("GRUPO"), codigoGrupo);
    consulta.Executar();
    QList<TMembroGrupo> membros;
    while (consulta.Proximo()) {
        membros.append({consulta.Valor(0).toInt(), consulta.Valor(1).toString(), consulta.Valor(2).toString(),
                        TextoStatusUsuario(consulta.Valor(3).toString())});
    }
    return membros;
}

TAcessosModulo AcessosDoModulo(const QString &modulo, const TOpcoesStatus &status, const QString &opcao)
{
    const QString codigo = modulo.trimmed().toUpper();
    // Stays empty when the code is not in the table of modules.
    QString nomeModulo;
    for (const relac_TModulo &m : relac_Modulos()) {
        if (m.Codigo == codigo)
            nomeModulo = m.Nome;
    }

    TAcessosModulo resultado;
    for (const relac_TUsuarioModulo &usuario : relac_UsuariosDoModulo(codigo)) {
        if (!relac_AceitaStatus(usuario, status))
            continue;
        // Marks the user only when the option was asked for; without it the report prints his
        // ordinary status.
        if (status.PrimeiroAcesso && relac_SemPrimeiroAcesso(usuario))
            resultado.SemPrimeiroAcesso.insert(usuario.Codigo);
        const relac_TFontesUsuario fontes = relac_LerFontesUsuario(usuario.Codigo);
        QList<TLinhaRelatorioAcesso> linhas =
            relac_LinhasDoUsuario(fontes, relac_SupervisaoSuite(fontes), codigo, nomeModulo, false);
        // relac_LinhasDoUsuario knows only the rights, so the user's data is added to each row
        // here, before the rows of all users are joined. The status stays a letter, to be turned
        // into text by the report.
        for (TLinhaRelatorioAcesso &linha : linhas) {
            linha.IdUsuario = usuario.Codigo;
            linha.Usuario = usuario.Nome;
            linha.DsUsuario = usuario.NomeCompleto;
            linha.StUsuario = usuario.Intruso;
        }
        // A user whose rows are all filtered out leaves no trace in the list and so gets no
        // heading.
        resultado.Linhas += relac_Filtradas(linhas, opcao);
    }
    return resultado;
}

// With nothing ticked the list is empty, which relac_AceitaStatus takes as everyone unless first
// access was chosen. The inactive option stands for two letters.
QStringList StatusSelecionados(bool ativo, bool inativo, bool bloqueado, bool bloqueadoRH)
{
    QStringList status;
    if (ativo)
        status.append(QStringLiteral("N"));
    if (inativo)
        status += {QStringLiteral("I"), QStringLiteral("F")};
    if (bloqueado)
        status.append(QStringLiteral("S"));
    if (bloqueadoRH)
        status.append(QStringLiteral("R"));
    return status;
}

QList<TLinhaUsuarioPorAcesso> UsuariosPorAcesso(const QList<int> &posicoes, const QString &modulo)
{
    const QString codigo = modulo.trimmed().toUpper();
    const QHash<QString, QString> catalogo = relac_Catalogo(codigo);

    TConsulta consulta(AliasPadrao);
    // Only users with a positive code and status "N" are considered, so relac_OrigemDoAcesso need
    // not look at the status.
    consulta.Preparar(QStringLiteral("select CODIGO_USUARIO, NOME, NOME_COMPLETO from UVE_USUARIOS "
                                     "where CODIGO_USUARIO > 0 and INTRUSO = :ST_USUARIO "
                                     "order by NOME_COMPLETO, CODIGO_USUARIO"));
    consulta.Vincular(QStringLiteral("ST_USUARIO"), QStringLiteral("N"));
    consulta.Executar();
    struct TUsuario
    {
        int Codigo;
        QString Nome;
        QString NomeCompleto;
    };
    QList<TUsuario> usuarios;
    while (consulta.Proximo())
        usuarios.append({consulta.Valor(0).toInt(), consulta.Valor(1).toString(), consulta.Valor(2).toString()});

    // In step with the users by index. Reading the rights before the loop over positions keeps it
    // at two queries per user: 100 users cost 200, whether one position is asked for or twenty.
    QList<relac_TFontesUsuario> fontes;
    for (const TUsuario &usuario : usuarios)
        fontes.append(relac_LerFontesUsuario(usuario.Codigo));

    QList<TLinhaUsuarioPorAcesso> linhas;
    // Positions outside, users inside: all users of a position stand together, by full name, as
    // the report's headings need.
    for (int posicao : posicoes) {
        for (int u = 0; u < usuarios.size(); ++u) {
            const QString origem = relac_OrigemDoAcesso(fontes.at(u), codigo, posicao);
            if (origem.isEmpty())
                continue;
            TLinhaUsuarioPorAcesso linha;
            linha.IdAcesso = posicao;
            // Empty for a position without a catalogue line; its holders are listed all the same.
            linha.DsAcesso = catalogo.value(relac_Posicao(posicao));
            linha.IdUsuario = usuarios.at(u).Codigo;
            linha.Usuario = usuarios.at(u).Nome;
            linha.NomeCompleto = usuarios.at(u).NomeCompleto;
            linha.Origem = origem;
            linhas.append(linha);
        }
    }
    return linhas;
}

// Skips what is not a number from 1 to 255, drops repeats and sorts: "7, 3,x,3,300" gives 3 and 7.
// An empty text gives an empty list.
QList<int> PosicoesDaLista(const QString &lista)
{
    QList<int> posicoes;
    for (const QString &parte : lista.split(u',')) {
        bool ok = false;
        const int posicao = parte.trimmed().toInt(&ok);
        if (ok && posicao >= 1 && posicao <= relac_UltimaPosicao && !posicoes.contains(posicao))
            posicoes.append(posicao);
    }
    std::sort(posicoes.begin(), posicoes.end());
    return posicoes;
}
