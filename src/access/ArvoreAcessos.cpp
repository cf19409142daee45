/*
 * Builds the trees of groups, users and modules as flat row lists, and decides which modules an
 * administrator reaches. A row has level 0 for a root, 1 for a folder and 2 for an item, and
 * stands right after what it belongs to, so the order of the rows is the structure. Each builder
 * runs a filtered query for the roots, reads the child rows of all roots into hashes, and then
 * joins both while walking the roots. LerEscopoAcessos prepares the scope that the builders and
 * PodeGerirMembros test through Alcanca.
 */
#include "ArvoreAcessos.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Dialeto.h"

#include <QHash>
#include <QMultiHash>

namespace {

// Counted from 1, hence index 199 in mid. AcoesAcessos.cpp keeps its own constant with the same
// value, and the two must change together.
constexpr int arv_PosicaoSupervisorModulo = 200;

// The search text as a LIKE pattern matching it anywhere, with "%", "_"
// and "\" taken literally.
QString arv_PadraoContem(const QString &texto)
{
    // The outer signs are added after the escaping, so they alone act as wildcards. A search for
    // 50% becomes %50\%%.
    return QStringLiteral("%") + EscaparLike(texto) + QStringLiteral("%");
}

// A LIKE condition over a column of the main connection with a bound
// pattern. The pattern is cast so that a text longer than the column is
// compared, not refused.
QString arv_Contem(const QString &coluna, const QString &parametro)
{
    constexpr int tamanhoPadrao = 400;
    // The marker gets its colon here, while Vincular takes the name without it: P1 becomes :P1 in
    // the text. The escape clause is needed because the pattern marks literal signs with a
    // backslash. The column name is joined into the statement, so it must be a fixed name.
    return coluna + QStringLiteral(" like ")
        + TDialeto::DaConexao(AliasPadrao).TextoVinculado(QLatin1Char(':') + parametro, tamanhoPadrao)
        + QStringLiteral(" escape '\\'");
}

QString arv_Texto(const TConsulta &c, int coluna)
{
    return c.Valor(coluna).toString().trimmed();
}

// An item of a folder, read before the tree is put together.
struct TItemArvore
{
    // Left invalid for modules, which are identified by Nome instead of a number.
    QVariant Id;
    QString Nome;
    QString Descricao;
    // Its meaning depends on the list: 1 for a group's modules, 0 for a group's members, the
    // status letter for a module's users, and invalid where nothing is needed.
    QVariant Extra;
    bool Existe = true;   // module rows: the module is in UVE_MODULOS
};

void arv_Adicionar(QList<TLinhaArvore> &linhas, int nivel, const QVariant &id, const QString &nome,
                   const QString &descricao, const QVariant &extra)
{
    linhas.append({nivel, id, nome, descricao, extra});
}

// Items always get level 2, so the call must come right after the folder row they belong to.
// Existe is not passed on; it serves only the check of the scope.
void arv_AdicionarItens(QList<TLinhaArvore> &linhas, const QList<TItemArvore> &itens)
{
    for (const TItemArvore &item : itens)
        arv_Adicionar(linhas, 2, item.Id, item.Nome, item.Descricao, item.Extra);
}

// The rights rows of groups (CODIGO, MODULO, NOME_MODULO, module exists)
// keyed by the group code, in module order.
QHash<int, QList<TItemArvore>> arv_ModulosPorGrupo()
{
    // Reads the rights of all groups at once, so the tree needs no query per group. The left join
    // keeps a rights row whose module is no longer in UVE_MODULOS, with an empty description.
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral(
        "select ag.codigo, ag.modulo, m.nome_modulo, m.modulo from uve_acessos_grupo ag "
        "left join uve_modulos m on (m.modulo = ag.modulo) order by ag.codigo, ag.modulo"));
    c.Executar();
    QHash<int, QList<TItemArvore>> modulos;
    while (c.Proximo()) {
        // Existence is read from the joined key and not from the name, since a registered module
        // could have a null name.
        TItemArvore item{QVariant(), arv_Texto(c, 1), arv_Texto(c, 2), 1, !c.Valor(3).isNull()};
        modulos[c.Valor(0).toInt()].append(item);
    }
    return modulos;
}

// Keeps the incoming order. Modules missing from UVE_MODULOS are tested like the others, so they
// stay visible to whoever reaches them.
QList<TItemArvore> arv_NoEscopo(const TEscopoAcessos &escopo, const QList<TItemArvore> &modulos)
{
    QList<TItemArvore> dentro;
    for (const TItemArvore &m : modulos)
        if (escopo.Alcanca(m.Nome))
            dentro.append(m);
    return dentro;
}

// The in-memory counterpart of PodeGerirMembros; the two must follow the same rule, or the folder
// flag would disagree with the action. With modules A, B and C, where C is not in UVE_MODULOS, a
// scope of A and B gives true and a scope of A alone gives false.
bool arv_TodosNoEscopo(const TEscopoAcessos &escopo, const QList<TItemArvore> &modulos)
{
    if (escopo.AcessoTotal)
        return true;
    for (const TItemArvore &m : modulos)
        if (m.Existe && !escopo.Alcanca(m.Nome))
            return false;
    return true;
}

// Members of every group who are not inactive, keyed by group, by login.
QHash<int, QList<TItemArvore>> arv_MembrosPorGrupo()
{
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral(
        "select cg.codigo_grupo, u.codigo_usuario, u.nome, u.nome_completo from uve_componentes_grupo cg "
        "join uve_usuarios u on (u.codigo_usuario = cg.codigo_usuario) "
        "where u.intruso <> 'I' order by cg.codigo_grupo, u.nome, u.codigo_usuario"));
    c.Executar();
    // The query sorts by login within each group, and appending keeps that order in each list.
    QHash<int, QList<TItemArvore>> membros;
    while (c.Proximo())
        membros[c.Valor(0).toInt()].append({c.Valor(1).toInt(), arv_Texto(c, 2), arv_Texto(c, 3), 0});
    return membros;
}

} // namespace

bool TEscopoAcessos::Alcanca(const QString &modulo) const
{
    // Supervisionados holds trimmed upper-case codes, so the argument gets the same treatment: "
    // fin01 " is looked up as "FIN01". With total access the set is not consulted.
    return AcessoTotal || Supervisionados.contains(modulo.trimmed().toUpper());
}

TEscopoAcessos LerEscopoAcessos(int usuario, bool acessoTotal)
{
    TEscopoAcessos escopo;
    escopo.Usuario = usuario;
    escopo.AcessoTotal = acessoTotal;
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("select modulo, acessos from uve_acessos_usuario where codigo = :USUARIO"));
    c.Vincular(QStringLiteral("USUARIO"), usuario);
    c.Executar();
    while (c.Proximo()) {
        // Taken without trimming, because the test below counts positions from the start of the
        // text. A text shorter than 200 characters yields an empty piece and gives no supervision.
        const QString acessos = c.Valor(1).toString();
        if (acessos.mid(arv_PosicaoSupervisorModulo - 1, 1) == QLatin1String("1"))
            escopo.Supervisionados.insert(arv_Texto(c, 0).toUpper());
    }
    // The result is a snapshot: rights changed in the database afterwards show only when the scope
    // is read again.
    return escopo;
}

QList<TLinhaArvore> ArvoreGrupos(const TEscopoAcessos &escopo, const QString &pesquisa)
{
    QString sql = QStringLiteral("select g.codigo_grupo, g.nome_grupo, g.descricao from uve_grupo_usuarios g "
                                 "where g.codigo_grupo > 0");
    // This one flag governs both the condition and the binding, so the markers P1 and P2 are bound
    // only when the text contains them. The parentheses around the "or" keep the condition on the
    // group code valid for both searches.
    const bool filtrar = !pesquisa.trimmed().isEmpty();
    if (filtrar)
        sql += QStringLiteral(" and (") + arv_Contem(QStringLiteral("g.nome_grupo"), QStringLiteral("P1")) +
               QStringLiteral(" or ") + arv_Contem(QStringLiteral("g.descricao"), QStringLiteral("P2")) +
               QStringLiteral(")");
    sql += QStringLiteral(" order by g.nome_grupo, g.descricao, g.codigo_grupo");
    TConsulta c(AliasPadrao);
    c.Preparar(sql);
    if (filtrar) {
        c.Vincular(QStringLiteral("P1"), arv_PadraoContem(pesquisa));
        c.Vincular(QStringLiteral("P2"), arv_PadraoContem(pesquisa));
    }
    c.Executar();

    // The root query has already been executed and is read only further down; these two calls use
    // queries of their own, so its position is not disturbed.
    const QHash<int, QList<TItemArvore>> modulos = arv_ModulosPorGrupo();
    const QHash<int, QList<TItemArvore>> membros = arv_MembrosPorGrupo();
    QList<TLinhaArvore> linhas;
    while (c.Proximo()) {
        const int grupo = c.Valor(0).toInt();
        const QString nome = arv_Texto(c, 1);
        // value gives an empty list for a group without rights rows and, unlike the index
        // operator, adds nothing to the hash.
        const QList<TItemArvore> dosGrupo = modulos.value(grupo);
        const QList<TItemArvore> visiveis = arv_NoEscopo(escopo, dosGrupo);
        // Without total access, a group shows only if at least one of its modules is within the
        // scope. With total access, a group without modules shows too.
        if (!escopo.AcessoTotal && visiveis.isEmpty())
            continue;
        arv_Adicionar(linhas, 0, grupo, nome, arv_Texto(c, 2), 0);
        arv_Adicionar(linhas, 1, IdPrimeiraPasta, QStringLiteral("Módulos"), QStringLiteral("Módulos do grupo ") + nome, 0);
        arv_AdicionarItens(linhas, visiveis);
        // The flag of this folder tells whether the members may be managed. It is computed from
        // all modules of the group and not from the visible ones, which would pass the test by
        // definition. The members are listed either way.
        arv_Adicionar(linhas, 1, IdSegundaPasta, QStringLiteral("Usuários"), QStringLiteral("Usuários do grupo ") + nome,
                      arv_TodosNoEscopo(escopo, dosGrupo) ? 1 : 0);
        arv_AdicionarItens(linhas, membros.value(grupo));
    }
    return linhas;
}

QList<TLinhaArvore> ArvoreUsuarios(const TEscopoAcessos &escopo, const QString &pesquisa, bool incluirInativos)
{
    // The left join keeps users without a complement row; it is there so that a numeric search can
    // also look at chapa.
    QString sql = QStringLiteral(
        "select u.codigo_usuario, u.nome, u.nome_completo, u.intruso from uve_usuarios u "
        "left join uve_usuario_complemento uc on (uc.codigo_usuario = u.codigo_usuario) "
        "where u.codigo_usuario > 0");
    // In SQL a null status fails this comparison as well, so such a user appears only when the
    // inactive ones are included.
    if (!incluirInativos)
        sql += QStringLiteral(" and u.intruso <> 'I'");
    const QString texto = pesquisa.trimmed();
    // A text that converts to an int is searched as an exact number, any other as part of the
    // login or full name. So "0123" looks for 123, while "99999999999" overflows int, fails to
    // convert and is searched as text.
    bool numero = false;
    const int valor = texto.toInt(&numero);
    if (!texto.isEmpty()) {
        if (numero)
            sql += QStringLiteral(" and (u.codigo_usuario = :N1 or uc.chapa = :N2)");
        else
            sql += QStringLiteral(" and (") + arv_Contem(QStringLiteral("u.nome"), QStringLiteral("P1")) +
                   QStringLiteral(" or ") + arv_Contem(QStringLiteral("u.nome_completo"), QStringLiteral("P2")) +
                   QStringLiteral(")");
    }
    sql += QStringLiteral(" order by u.nome, u.codigo_usuario");
    TConsulta c(AliasPadrao);
    c.Preparar(sql);
    // Must repeat the choice made when the condition was built: N1 and N2 exist only in the
    // numeric form, P1 and P2 only in the text form.
    if (!texto.isEmpty() && numero) {
        c.Vincular(QStringLiteral("N1"), valor);
        c.Vincular(QStringLiteral("N2"), valor);
    } else if (!texto.isEmpty()) {
        c.Vincular(QStringLiteral("P1"), arv_PadraoContem(texto));
        c.Vincular(QStringLiteral("P2"), arv_PadraoContem(texto));
    }
    c.Executar();

    TConsulta m(AliasPadrao);
    // Reads the modules of all users, whatever the search. The surplus is harmless, since only the
    // users returned by the root query are looked up.
    m.Preparar(QStringLiteral(
        "select au.codigo, au.modulo, mo.nome_modulo from uve_acessos_usuario au "
        "left join uve_modulos mo on (mo.modulo = au.modulo) order by au.codigo, au.modulo"));
    m.Executar();
    QHash<int, QList<TItemArvore>> modulos;
    while (m.Proximo())
        modulos[m.Valor(0).toInt()].append({QVariant(), arv_Texto(m, 1), arv_Texto(m, 2), QVariant()});

    TConsulta g(AliasPadrao);
    // The inner join leaves out memberships whose group row does not exist, so each item has a
    // group name to show.
    g.Preparar(QStringLiteral(
        "select cg.codigo_usuario, gu.codigo_grupo, gu.nome_grupo, gu.descricao from uve_componentes_grupo cg "
        "join uve_grupo_usuarios gu on (gu.codigo_grupo = cg.codigo_grupo) "
        "order by cg.codigo_usuario, gu.nome_grupo, gu.codigo_grupo"));
    g.Executar();
    QHash<int, QList<TItemArvore>> grupos;
    while (g.Proximo())
        grupos[g.Valor(0).toInt()].append({g.Valor(1).toInt(), arv_Texto(g, 2), arv_Texto(g, 3), QVariant()});

    QList<TLinhaArvore> linhas;
    while (c.Proximo()) {
        const int usuario = c.Valor(0).toInt();
        const QString login = arv_Texto(c, 1);
        // The root carries the status letter as its extra value.
        arv_Adicionar(linhas, 0, usuario, login, arv_Texto(c, 2), arv_Texto(c, 3));
        arv_Adicionar(linhas, 1, IdPrimeiraPasta, QStringLiteral("Módulos"), QStringLiteral("Módulos do usuário ") + login,
                      QVariant());
        // Only the modules are limited by the scope. The user himself and his groups are listed
        // even when this folder stays empty.
        arv_AdicionarItens(linhas, arv_NoEscopo(escopo, modulos.value(usuario)));
        arv_Adicionar(linhas, 1, IdSegundaPasta, QStringLiteral("Grupos"), QStringLiteral("Grupos do usuário ") + login,
                      QVariant());
        arv_AdicionarItens(linhas, grupos.value(usuario));
    }
    return linhas;
}

QList<TLinhaArvore> ArvoreModulos(const TEscopoAcessos &escopo, const QString &pesquisa)
{
    QString sql = QStringLiteral("select m.modulo, m.nome_modulo from uve_modulos m");
    const QString texto = pesquisa.trimmed();
    if (!texto.isEmpty())
        sql += QStringLiteral(" where (") + arv_Contem(QStringLiteral("m.modulo"), QStringLiteral("P1")) +
               QStringLiteral(" or ") + arv_Contem(QStringLiteral("m.nome_modulo"), QStringLiteral("P2")) +
               QStringLiteral(")");
    sql += QStringLiteral(" order by m.modulo");
    TConsulta c(AliasPadrao);
    c.Preparar(sql);
    if (!texto.isEmpty()) {
        c.Vincular(QStringLiteral("P1"), arv_PadraoContem(texto));
        c.Vincular(QStringLiteral("P2"), arv_PadraoContem(texto));
    }
    c.Executar();

    TConsulta u(AliasPadrao);
    u.Preparar(QStringLiteral(
        "select au.modulo, us.codigo_usuario, us.nome, us.nome_completo, us.intruso from uve_acessos_usuario au "
        "join uve_usuarios us on (us.codigo_usuario = au.codigo) "
        "where us.intruso <> 'I' order by au.modulo, us.nome, us.codigo_usuario"));
    u.Executar();
    // Keyed by the trimmed module code. The lookup below is case-sensitive, unlike Alcanca, so
    // keys and lookups must both come from arv_Texto.
    QHash<QString, QList<TItemArvore>> usuarios;
    while (u.Proximo())
        usuarios[arv_Texto(u, 0)].append({u.Valor(1).toInt(), arv_Texto(u, 2), arv_Texto(u, 3), arv_Texto(u, 4)});

    TConsulta g(AliasPadrao);
    g.Preparar(QStringLiteral(
        "select ag.modulo, gu.codigo_grupo, gu.nome_grupo, gu.descricao from uve_acessos_grupo ag "
        "join uve_grupo_usuarios gu on (gu.codigo_grupo = ag.codigo) "
        "order by ag.modulo, gu.nome_grupo, gu.codigo_grupo"));
    g.Executar();
    QHash<QString, QList<TItemArvore>> grupos;
    while (g.Proximo())
        grupos[arv_Texto(g, 0)].append({g.Valor(1).toInt(), arv_Texto(g, 2), arv_Texto(g, 3), QVariant()});

    QList<TLinhaArvore> linhas;
    while (c.Proximo()) {
        const QString modulo = arv_Texto(c, 0);
        // Filtered here and not in the statement, so that Alcanca remains the single place that
        // decides what is in scope.
        if (!escopo.Alcanca(modulo))
            continue;
        // A module has no numeric code, so the id is invalid and the row is identified by its
        // name.
        arv_Adicionar(linhas, 0, QVariant(), modulo, arv_Texto(c, 1), QVariant());
        arv_Adicionar(linhas, 1, IdPrimeiraPasta, QStringLiteral("Usuários"), QStringLiteral("Usuários do módulo ") + modulo,
                      QVariant());
        arv_AdicionarItens(linhas, usuarios.value(modulo));
        arv_Adicionar(linhas, 1, IdSegundaPasta, QStringLiteral("Grupos"), QStringLiteral("Grupos do módulo ") + modulo,
                      QVariant());
        arv_AdicionarItens(linhas, grupos.value(modulo));
    }
    return linhas;
}

// Compares exactly, so the letter must arrive trimmed and in upper case. What matches none of the
// three letters, an empty text included, is shown as "Inativo".
QString GetIntruso(const QString &intruso)
{
    if (intruso == QLatin1String("N"))
        return QStringLiteral("Ativo");
    if (intruso == QLatin1String("S"))
        return QStringLiteral("Bloqueado");
    if (intruso == QLatin1String("R"))
        return QStringLiteral("Bloqueado pelo RH");
    return QStringLiteral("Inativo");
}

// Reduces the status letters to three states: "S" and "R" share the blocked one, and "F" counts as
// active together with "N".
TSituacaoUsuario SituacaoUsuario(const QString &intruso)
{
    if (intruso == QLatin1String("N") || intruso == QLatin1String("F"))
        return TSituacaoUsuario::Ativo;
    if (intruso == QLatin1String("S") || intruso == QLatin1String("R"))
        return TSituacaoUsuario::Bloqueado;
    return TSituacaoUsuario::Inativo;
}

bool PodeGerirMembros(const TEscopoAcessos &escopo, int grupo)
{
    if (escopo.AcessoTotal)
        return true;
    // Reads the group's modules afresh, so a module registered since the tree was built counts.
    // The inner join drops rights rows whose module is not in UVE_MODULOS, which therefore cannot
    // stand in the way. The first module out of scope settles the answer.
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("select ag.modulo from uve_acessos_grupo ag "
                              "join uve_modulos m on (m.modulo = ag.modulo) where ag.codigo = :GRUPO"));
    c.Vincular(QStringLiteral("GRUPO"), grupo);
    c.Executar();
    while (c.Proximo())
        if (!escopo.Alcanca(arv_Texto(c, 0)))
            return false;
    return true;
}

bool ExisteGrupoDoModulo(const QString &modulo)
{
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("select count(*) from uve_acessos_grupo where modulo = :MODULO"));
    c.Vincular(QStringLiteral("MODULO"), modulo);
    c.Executar();
    // An aggregate without grouping returns a row even when nothing matches, so the decision rests
    // on the count; Proximo must still come first to reach that row.
    return c.Proximo() && c.Valor(0).toInt() > 0;
}

void PreencherDocumentosFuncionarios()
{
    // Selects only rows with a chapa and no document yet, so rows filled by an earlier run are not
    // taken up again.
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral(
        "select a.codigo_usuario, f.c031 from uve_usuario_complemento a "
        "join hul_cadastro_funcionarios f on (f.c000 = a.chapa) "
        "where a.chapa is not null and a.documento is null"));
    c.Executar();
    QList<QPair<int, QString>> documentos;
    while (c.Proximo()) {
        // The cut to 14 characters comes before the digits are picked, so separators use up part
        // of that length: "AB-123 456 789 000" is cut after the 9 and gives "123456789".
        QString digitos;
        for (const QChar ch : c.Valor(1).toString().left(14))
            if (ch.isDigit())
                digitos += ch;
        // The results are gathered first and written afterwards, so the table is not updated while
        // the query over it is still being read.
        documentos.append({c.Valor(0).toInt(), digitos});
    }
    // With nothing to fill, no transaction is opened.
    if (documentos.isEmpty())
        return;
    TTransacao transacao(AliasPadrao);
    TConsulta u(AliasPadrao);
    // The condition on the null document is repeated so that a value stored after the reading
    // above is not overwritten.
    u.Preparar(QStringLiteral(
        "update uve_usuario_complemento set documento = :DOC where codigo_usuario = :USUARIO and documento is null"));
    // The statement is prepared once and only its values are bound again for each user. Confirming
    // after the loop makes the whole batch one unit.
    for (const auto &[usuario, documento] : documentos) {
        u.Vincular(QStringLiteral("DOC"), documento);
        u.Vincular(QStringLiteral("USUARIO"), usuario);
        u.Executar();
    }
    transacao.Confirmar();
}
