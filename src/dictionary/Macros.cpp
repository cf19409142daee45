/*
 * Runs stored macros: each one writes a fixed content, or the value of another column, into one
 * destination field of a chosen set of records. TTabelasMacro says which tables and fields a
 * module may touch, and ConferirMacro and ConferirSentencasMacro belong before SalvarMacro, which
 * does no checking of its own. For a run, CondicaoMacro joins the conditions, RegistrosDaMacro
 * turns them into a list of keys, and TProcessoMacro::Executar takes that list. Preparar comes
 * first in Executar and sets FTipoColuna and FFonte, on which the later value, comparison and
 * write steps depend. Ordinary tables are updated in place with a memory row, complementary ones
 * get a new version of the row.
 */
#include "Macros.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CadastroPadrao.h"
#include "CatalogoBanco.h"
#include "ConfAcessos.h"
#include "ConjuntoDados.h"
#include "Dialeto.h"
#include "FuncoesDB.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "Info.h"
#include "ServicosDicionario.h"
#include "TabelasModulo.h"

#include <QDate>
#include <QDateTime>
#include <QSqlField>
#include <QSqlRecord>

namespace {

// The tables each module may update, with their key columns and fixed
// columns. Only this program's module is listed: the other modules of the
// suite keep their own macros.
struct TLinhaModuloMacro
{
    const char *Modulo;
    const char *Tabela;
    const char *Chave;
};
// DoModulo compares the module name exactly, case included. A module without a row here gets no
// tables at all, not even complementary ones.
const TLinhaModuloMacro mac_TabelasModulos[] = {
    {"KOLT", "KOLT_LDivida", "D000"},
};

// The names come back without the "DIC_" prefix, which DoModulo adds.
const QString mac_SQLComplementares =
    QStringLiteral("SELECT TABELA FROM UVE_DICIONARIO_CADASTROS WHERE TABELA_PAI = :TabPai ORDER BY TABELA");

// CamposDestino reads these columns by position, 0 to 4, so their order is fixed. %1 widens the
// choice beyond the U000 to U999 fields: "0=0" lets in every field of the accepted types, a
// "nome_campo in (...)" list only the fixed ones.
const QString mac_SQLCamposDestino = QStringLiteral(
    "select Nome_Campo, Descricao_Campo, tipo, tamanho, decimais "
    "from uve_dicionario_dados "
    "where tabela = :xTabela "
    "  and ((tipo_dado = 0) or (tipo_dado = 16) or (tipo_dado = 1) or (tipo_dado = 17) or (tipo_dado = 2) or (tipo_dado = 18)) "
    "  and (((Nome_Campo >= 'U000') and (Nome_Campo <= 'U999')) or (%1)) "
    "order by nome_campo");

// Who sees a macro when he does not manage them: an open macro, or one
// that lists him.
const QString mac_SQLVisivel = QStringLiteral(
    " AND (CASE WHEN (SELECT COUNT(AMU.ID_USUARIO) FROM UVE_MACROS_USUARIOS AMU "
    "WHERE AMU.MACRO_MODULO = AM.MODULO AND AMU.MACRO_NOME = AM.NOME_MACRO) = 0 THEN 1 "
    "ELSE COALESCE((SELECT 1 FROM UVE_MACROS_USUARIOS AMU WHERE AMU.MACRO_MODULO = AM.MODULO "
    "AND AMU.MACRO_NOME = AM.NOME_MACRO AND AMU.ID_USUARIO = :USUARIO), 0) END) = 1");

// %1 takes mac_SQLVisivel or nothing. The :USUARIO placeholder exists only in the first case, so
// LerMacros binds it only then.
const QString mac_SQLMacros = QStringLiteral("SELECT AM.* FROM UVE_MACROS AM WHERE MODULO = :MODULO%1 ORDER BY CAMPO_DESTINO");
const QString mac_SQLMacro = QStringLiteral("SELECT AM.* FROM UVE_MACROS AM WHERE MODULO = :MODULO AND NOME_MACRO = :NOME");

const QString mac_SQLInserir = QStringLiteral(
    "INSERT INTO UVE_MACROS (MODULO, TABELA, NOME_MACRO, CAMPO_DESTINO, CONTEUDO, MACROWHERE) "
    "VALUES (:MODULO, :TABELA, :NOME, :CAMPO, :CONTEUDO, :MACROWHERE)");
// :ANTERIOR finds the row by its old name, because NOME_MACRO is itself among the columns changed.
const QString mac_SQLAlterar = QStringLiteral(
    "UPDATE UVE_MACROS SET TABELA = :TABELA, NOME_MACRO = :NOME, CAMPO_DESTINO = :CAMPO, CONTEUDO = :CONTEUDO, "
    "MACROWHERE = :MACROWHERE WHERE MODULO = :MODULO AND NOME_MACRO = :ANTERIOR");
// The user rows refer to the macro by module and name, so a rename that skipped them would leave
// the macro without its users.
const QString mac_SQLRenomearUsuarios = QStringLiteral(
    "UPDATE UVE_MACROS_USUARIOS SET MACRO_NOME = :NOME WHERE MACRO_MODULO = :MODULO AND MACRO_NOME = :ANTERIOR");
const QString mac_SQLExcluir = QStringLiteral("DELETE FROM UVE_MACROS WHERE MODULO = :MODULO AND NOME_MACRO = :NOME");
const QString mac_SQLExcluirUsuarios =
    QStringLiteral("DELETE FROM UVE_MACROS_USUARIOS WHERE MACRO_MODULO = :MODULO AND MACRO_NOME = :NOME");

// The left join keeps a listed user who has no row in UVE_USUARIOS; his code and name then come
// back null.
const QString mac_SQLUsuarios = QStringLiteral(
    "SELECT AU.CODIGO_USUARIO AS ID_USUARIO, AU.NOME_COMPLETO AS DS_USUARIO "
    "FROM UVE_MACROS_USUARIOS AMU "
    "LEFT JOIN UVE_USUARIOS AU ON (AU.CODIGO_USUARIO = AMU.ID_USUARIO) "
    "WHERE AMU.MACRO_MODULO = :MODULO AND AMU.MACRO_NOME = :NOME "
    "ORDER BY AU.NOME_COMPLETO");
// The join to UVE_MACROS_USUARIOS together with "AMU.ID_USUARIO IS NULL" leaves only users not yet
// listed for the macro. DISTINCT is needed because one user can reach the module by his own access
// and through several groups, which would repeat him.
const QString mac_SQLUsuariosDisponiveis = QStringLiteral(
    "SELECT DISTINCT AU.CODIGO_USUARIO AS ID, AU.NOME_COMPLETO AS NOME "
    "FROM UVE_USUARIOS AU "
    "LEFT JOIN UVE_ACESSOS_USUARIO AAU ON (AU.CODIGO_USUARIO = AAU.CODIGO) "
    "LEFT JOIN UVE_COMPONENTES_GRUPO ACG ON (AU.CODIGO_USUARIO = ACG.CODIGO_USUARIO) "
    "LEFT JOIN UVE_ACESSOS_GRUPO AAG ON (ACG.CODIGO_GRUPO = AAG.CODIGO) "
    "LEFT JOIN UVE_MACROS_USUARIOS AMU ON (AMU.ID_USUARIO = AU.CODIGO_USUARIO AND AMU.MACRO_MODULO = :MODULO "
    "AND TRIM(UPPER(AMU.MACRO_NOME)) = TRIM(UPPER(:MACRO))) "
    "WHERE AU.INTRUSO <> 'I' AND (AAU.MODULO = :MODULO OR AAG.MODULO = :MODULO) AND AMU.ID_USUARIO IS NULL "
    "ORDER BY AU.NOME_COMPLETO");
const QString mac_SQLAdicionarUsuario = QStringLiteral(
    "INSERT INTO UVE_MACROS_USUARIOS (MACRO_MODULO, MACRO_NOME, ID_USUARIO) VALUES (:MACRO_MODULO, :MACRO_NOME, :ID_USUARIO)");
const QString mac_SQLRemoverUsuario = QStringLiteral(
    "DELETE FROM UVE_MACROS_USUARIOS WHERE MACRO_MODULO = :MACRO_MODULO AND MACRO_NOME = :MACRO_NOME "
    "AND ID_USUARIO = :ID_USUARIO");
const QString mac_SQLListado = QStringLiteral(
    "SELECT COUNT(*) FROM UVE_MACROS_USUARIOS WHERE MACRO_MODULO = :MODULO AND MACRO_NOME = :NOME AND ID_USUARIO = :USUARIO");

const QString mac_SQLCampoDoDicionario = QStringLiteral(
    "SELECT NOME_CAMPO FROM UVE_DICIONARIO_DADOS WHERE UPPER(TABELA) = :TABELA AND UPPER(NOME_CAMPO) = :CAMPO");

const QString mac_TituloAtencao = QStringLiteral("Atenção");
const QString mac_TituloAtencao3 = QStringLiteral("Atenção!!!");
const QString mac_ConteudoInvalido = QStringLiteral("Conteúdo inválido.");

const QString mac_UsuariosTabela = QStringLiteral("UVE_MACROS_USUARIOS");

// Reads the current row of a query that selects all columns of UVE_MACROS. Names are trimmed so
// that later comparisons ignore padding; the content and the condition keep their spaces as
// stored.
TMacro mac_Ler(const TConsulta &consulta)
{
    TMacro macro;
    macro.Modulo = consulta.Valor(QStringLiteral("MODULO")).toString().trimmed();
    macro.Tabela = consulta.Valor(QStringLiteral("TABELA")).toString().trimmed();
    macro.Nome = consulta.Valor(QStringLiteral("NOME_MACRO")).toString().trimmed();
    macro.CampoDestino = consulta.Valor(QStringLiteral("CAMPO_DESTINO")).toString().trimmed();
    macro.Conteudo = TextoDoCampo(consulta.Valor(QStringLiteral("CONTEUDO")));
    macro.Where = TextoDoCampo(consulta.Valor(QStringLiteral("MACROWHERE")));
    return macro;
}

// The condition after "WHERE" that the macro's statements carry: the
// stored condition, and for a complementary table only the current rows.
QString mac_Selecao(const TMacro &macro, const TTabelaMacro &tabela)
{
    const QString condicao = macro.Where.trimmed();
    // The parentheses keep an OR in the stored condition from escaping the ATIVO test: "x = 1 OR y
    // = 2" becomes "a.ATIVO = 1 AND (x = 1 OR y = 2)". An ordinary table has no second condition,
    // so it needs none. Statements that use this text must give the table the alias "a".
    if (tabela.Complementar)
        return condicao.isEmpty() ? QStringLiteral(" WHERE a.ATIVO = 1 ")
                                  : QStringLiteral(" WHERE a.ATIVO = 1 AND (%1)").arg(condicao);
    return condicao.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicao;
}

// Only prepares the statement and never executes it, so no data changes. A statement that fails
// here reaches the user as EMacroInvalida with the given title and message.
void mac_Preparar(const QString &sql, const QString &titulo, const QString &mensagem)
{
    try {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(sql);
    } catch (const EKoltErro &) {
        throw EMacroInvalida(titulo, mensagem);
    }
}

// Reads a Brazilian date, day first, with or without a time: "5/3/2024" is 5 March 2024 at
// midnight. Text that fits none of the formats throws EErroConversao and never yields an invalid
// date.
QDateTime mac_DataBrasileira(const QString &texto)
{
    const QString data = texto.trimmed();
    for (const QString &formato : {QStringLiteral("dd/MM/yyyy"), QStringLiteral("d/M/yyyy"),
                                   QStringLiteral("dd/MM/yyyy hh:mm:ss"), QStringLiteral("dd/MM/yyyy hh:mm")}) {
        const QDateTime valor = QDateTime::fromString(data, formato);
        if (valor.isValid())
            return valor;
    }
    // startOfDay gives the first moment that exists on that day, which is not midnight where a
    // clock change skips it.
    const QDate dia = QDate::fromString(data, QStringLiteral("dd/MM/yyyy"));
    if (dia.isValid())
        return dia.startOfDay();
    throw EErroConversao(QStringLiteral("'%1' não é uma data válida.").arg(texto));
}

// Tells whether the driver delivered a real number, which NovoValor can take as it is. Numbers
// delivered as text answer false and are parsed instead.
bool mac_Numerico(const QVariant &valor)
{
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

} // namespace

// ---- Tables and columns

TTabelasMacro TTabelasMacro::DoModulo(const QString &modulo)
{
    TTabelasMacro lista;
    for (const TLinhaModuloMacro &linha : mac_TabelasModulos) {
        if (modulo == QLatin1String(linha.Modulo))
            lista.FTabelas.append({QString::fromLatin1(linha.Tabela), QString::fromLatin1(linha.Chave), {}, false});
    }
    // Without a table of its own the module gets no complementary tables either, so the dictionary
    // is not asked.
    if (lista.FTabelas.isEmpty())
        return lista;
    const QString principal = DicCamposLink(modulo).Tabela_Principal;
    if (principal.isEmpty())
        return lista;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(mac_SQLComplementares);
    consulta.Vincular(QStringLiteral("TabPai"), principal);
    consulta.Executar();
    // Complementary tables always use "Referencial" as key and are marked true in the last member,
    // which later selects the ATIVO filter and the versioned write.
    while (consulta.Proximo())
        lista.FTabelas.append({QStringLiteral("DIC_") + consulta.Valor(0).toString().trimmed(),
                               QStringLiteral("Referencial"), {}, true});
    return lista;
}

QStringList TTabelasMacro::Nomes() const
{
    QStringList nomes;
    for (const TTabelaMacro &tabela : FTabelas)
        nomes.append(tabela.Nome);
    return nomes;
}

// The pointer leads into FTabelas, so it is valid only while this object lives and its list does
// not change. Case and outer spaces in the name asked for are ignored; an unknown name gives
// nullptr.
const TTabelaMacro *TTabelasMacro::Tabela(const QString &nome) const
{
    for (const TTabelaMacro &tabela : FTabelas) {
        if (tabela.Nome.compare(nome.trimmed(), Qt::CaseInsensitive) == 0)
            return &tabela;
    }
    return nullptr;
}

QList<TCampoDestino> TTabelasMacro::CamposDestino(const QString &nomeTabela) const
{
    const TTabelaMacro *tabela = Tabela(nomeTabela);
    // One table without fixed columns may have any of its fields written;
    // beside complementary tables only the "U" fields and the fixed ones.
    QString fixos = QStringLiteral("0=0");
    // DoModulo leaves CamposFixos empty. A module with one table therefore opens all fields of the
    // accepted types, while one with complementary tables offers only U000 to U999, for its main
    // table as well.
    if (tabela && !(FTabelas.size() == 1 && tabela->CamposFixos.isEmpty())) {
        QStringList literais;
        for (const QString &campo : tabela->CamposFixos)
            literais.append(TextoLiteralSQL(campo));
        // "in ()" is not valid SQL, so a list with a single empty literal takes its place when
        // there are no fixed columns.
        fixos = QStringLiteral("nome_campo in (%1)")
                    .arg(literais.isEmpty() ? QStringLiteral("''") : literais.join(QStringLiteral(", ")));
    }
    QList<TCampoDestino> campos;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(mac_SQLCamposDestino.arg(fixos));
    // A name missing from the list is not refused: the dictionary is queried with the text as
    // given and with the open "0=0" condition.
    consulta.Vincular(QStringLiteral("xTabela"), tabela ? tabela->Nome : nomeTabela);
    consulta.Executar();
    while (consulta.Proximo()) {
        TCampoDestino campo;
        campo.Nome = consulta.Valor(0).toString().trimmed();
        campo.Descricao = consulta.Valor(1).toString().trimmed();
        // Upper case matters here, since ConferirMacro compares the type with "C" and "N" exactly.
        campo.Tipo = consulta.Valor(2).toString().trimmed().toUpper();
        campo.Tamanho = consulta.Valor(3).toInt();
        campo.Decimais = consulta.Valor(4).toInt();
        campos.append(campo);
    }
    return campos;
}

// ---- The stored macros

QList<TMacro> LerMacros(const QString &modulo, int usuario, bool gerencia, bool comUsuarios)
{
    // The visibility filter reads UVE_MACROS_USUARIOS, so with comUsuarios false the statement
    // must not mention that table and every macro of the module is listed. A user who manages
    // macros also sees them all.
    const bool restrito = comUsuarios && !gerencia;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(mac_SQLMacros.arg(restrito ? mac_SQLVisivel : QString()));
    consulta.Vincular(QStringLiteral("MODULO"), modulo);
    if (restrito)
        consulta.Vincular(QStringLiteral("USUARIO"), usuario);
    consulta.Executar();
    QList<TMacro> macros;
    while (consulta.Proximo())
        macros.append(mac_Ler(consulta));
    return macros;
}

TMacro LerMacro(const QString &modulo, const QString &nome)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(mac_SQLMacro);
    consulta.Vincular(QStringLiteral("MODULO"), modulo);
    consulta.Vincular(QStringLiteral("NOME"), nome);
    consulta.Executar();
    // A macro that is not found comes back as a default TMacro, not as an error, so the caller has
    // to test for it.
    return consulta.Proximo() ? mac_Ler(consulta) : TMacro();
}

// Checks the macro before it is saved and also changes it: the destination takes the dictionary's
// spelling and a text content may gain quotes. The caller must save the object it passed in. The
// first rule broken throws and the later ones are not tested.
void ConferirMacro(TMacro &macro, const TCampoDestino *campo)
{
    if (!campo || campo->Nome.isEmpty())
        throw EMacroInvalida(mac_TituloAtencao, QStringLiteral("Campo Destino Inválido"));
    macro.CampoDestino = campo->Nome;
    // A text with a comma is stored as a quoted SQL literal. Preparar takes the quotes off again
    // through ConteudoSemAspas before the value is written.
    if (campo->Tipo == QStringLiteral("C") && macro.Conteudo.contains(u','))
        macro.Conteudo = TextoLiteralSQL(macro.Conteudo);
    if (campo->Tipo == QStringLiteral("N")) {
        if (macro.Conteudo.contains(u'\'')) {
            // The content is emptied before the exception, so the caller's macro has lost the
            // refused text when the message appears.
            macro.Conteudo.clear();
            throw EMacroInvalida(mac_TituloAtencao, QStringLiteral("Texto em campo numérico não é permitido!"));
        }
        const int virgula = macro.Conteudo.indexOf(u',');
        // The digits after the comma must match the field's decimals exactly. "12,50" has 5
        // characters and its comma at index 2, so 5 - 2 - 1 = 2 decimals, right for a field with
        // 2; "12,5" gives 1 and is refused. A content without a comma passes, which also lets a
        // column name through.
        if (virgula >= 0 && macro.Conteudo.size() - virgula - 1 != campo->Decimais)
            throw EMacroInvalida(mac_TituloAtencao, QStringLiteral("Valor decimal inválido."));
    }
    if (macro.Nome.trimmed().isEmpty())
        throw EMacroInvalida(mac_TituloAtencao, QStringLiteral("Nome da Macro Invalido"));
    if (macro.Conteudo.trimmed().isEmpty())
        throw EMacroInvalida(mac_TituloAtencao, QStringLiteral("Conteúdo não preenchida"));
}

// Has the database prepare the two kinds of statement the macro implies, an update and a read,
// both under its stored condition. A mistake in the condition thus shows when the macro is defined
// and not first during a run.
void ConferirSentencasMacro(const TMacro &macro, const TTabelaMacro &tabela)
{
    QString nomeTabela;
    QString campo;
    try {
        // Names cannot be bound as parameters and go into the text of the statement, so NomeSQL
        // has to accept them first.
        nomeTabela = NomeSQL(tabela.Nome);
        campo = NomeSQL(macro.CampoDestino);
    } catch (const ENomeSQLInvalido &) {
        throw EMacroInvalida(mac_TituloAtencao, QStringLiteral("Erro ao montar a macro."));
    }
    const QString selecao = mac_Selecao(macro, tabela);
    mac_Preparar(QStringLiteral("UPDATE %1 a SET %2 = :Valor%3").arg(nomeTabela, campo, selecao), mac_TituloAtencao,
                 QStringLiteral("Erro ao montar a macro."));
    mac_Preparar(QStringLiteral("SELECT %1 FROM %2 a%3").arg(campo, nomeTabela, selecao), mac_TituloAtencao3,
                 mac_ConteudoInvalido);
}

// Stores the macro, its renamed user rows and the audit line under one transaction. An exception
// at any step leaves before Confirmar, so a macro is not renamed without its users. nomeAnterior
// and the ANTERIOR parameter matter only when nova is false.
void SalvarMacro(const TMacro &macro, bool nova, const QString &nomeAnterior, const QString &legenda)
{
    TTransacao transacao(AliasPadrao);
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(nova ? mac_SQLInserir : mac_SQLAlterar);
    // These six parameters exist in both statements; only the update also has ANTERIOR.
    consulta.Vincular(QStringLiteral("MODULO"), macro.Modulo);
    consulta.Vincular(QStringLiteral("TABELA"), macro.Tabela);
    consulta.Vincular(QStringLiteral("NOME"), macro.Nome.trimmed());
    consulta.Vincular(QStringLiteral("CAMPO"), macro.CampoDestino);
    consulta.Vincular(QStringLiteral("CONTEUDO"), macro.Conteudo);
    consulta.Vincular(QStringLiteral("MACROWHERE"), TextoOuNulo(macro.Where.trimmed()));
    if (nova) {
        consulta.Executar();
    } else {
        consulta.Vincular(QStringLiteral("ANTERIOR"), nomeAnterior);
        consulta.ExecutarUmaLinha();
        // The names are compared with case, so changing only the case of a letter also counts as a
        // rename. The users table may be absent from a database, hence the second test.
        if (nomeAnterior != macro.Nome.trimmed() && TabelaUsuariosMacro()) {
            TConsulta usuarios(AliasPadrao);
            usuarios.Preparar(mac_SQLRenomearUsuarios);
            usuarios.Vincular(QStringLiteral("NOME"), macro.Nome.trimmed());
            usuarios.Vincular(QStringLiteral("MODULO"), macro.Modulo);
            usuarios.Vincular(QStringLiteral("ANTERIOR"), nomeAnterior);
            usuarios.Executar();
        }
    }
    AuditarAcessoNoPrograma(ConfAcessos1().ConferirChaves(ChaveGerenciarMacro),
                            QStringLiteral("Formulário: %1 || %2 a Macro '%3'")
                                .arg(legenda, nova ? QStringLiteral("Incluiu") : QStringLiteral("Alterou"),
                                     macro.Nome.trimmed()));
    transacao.Confirmar();
}

// Deletes the macro and its user rows together, by module and name. User rows left behind would
// attach themselves to a later macro with the same name.
void ExcluirMacro(const TMacro &macro, const QString &legenda)
{
    TTransacao transacao(AliasPadrao);
    const bool usuarios = TabelaUsuariosMacro();
    for (const QString &sql : {mac_SQLExcluir, mac_SQLExcluirUsuarios}) {
        // The statement for the user rows is recognised by its text and skipped where that table
        // does not exist.
        if (sql == mac_SQLExcluirUsuarios && !usuarios)
            continue;
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(sql);
        consulta.Vincular(QStringLiteral("MODULO"), macro.Modulo);
        consulta.Vincular(QStringLiteral("NOME"), macro.Nome);
        consulta.Executar();
    }
    AuditarAcessoNoPrograma(ConfAcessos1().ConferirChaves(ChaveGerenciarMacro),
                            QStringLiteral("Formulário: %1 || Excluiu a Macro '%2'").arg(legenda, macro.Nome));
    transacao.Confirmar();
}

// ---- Users of a macro

bool TabelaUsuariosMacro()
{
    return ExisteTabela(AliasPadrao, mac_UsuariosTabela);
}

QList<TUsuarioMacro> UsuariosDaMacro(const TMacro &macro)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(mac_SQLUsuarios);
    consulta.Vincular(QStringLiteral("MODULO"), macro.Modulo);
    consulta.Vincular(QStringLiteral("NOME"), macro.Nome);
    consulta.Executar();
    QList<TUsuarioMacro> usuarios;
    // The code of a user without a row in UVE_USUARIOS is null, which toInt turns into 0, with an
    // empty name.
    while (consulta.Proximo())
        usuarios.append({consulta.Valor(0).toInt(), consulta.Valor(1).toString().trimmed()});
    return usuarios;
}

// Returns the data set already open and owned by the caller. Both parameters must be set before
// Abrir; MODULO is set once although the statement names it several times.
std::unique_ptr<TConjuntoDados> UsuariosDisponiveisMacro(const TMacro &macro)
{
    auto dados = std::make_unique<TConjuntoDados>(QStringLiteral("UsuariosMacro"));
    dados->DefinirSQL(mac_SQLUsuariosDisponiveis);
    dados->DefinirParametro(QStringLiteral("MODULO"), macro.Modulo);
    dados->DefinirParametro(QStringLiteral("MACRO"), macro.Nome);
    dados->Abrir();
    return dados;
}

namespace {

// Adds or removes a user row of a macro, with its audit line.
void mac_MudarUsuario(const QString &sql, const TMacro &macro, int usuario, const QString &auditoria)
{
    TTransacao transacao(AliasPadrao);
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    consulta.Vincular(QStringLiteral("MACRO_MODULO"), macro.Modulo);
    consulta.Vincular(QStringLiteral("MACRO_NOME"), macro.Nome);
    consulta.Vincular(QStringLiteral("ID_USUARIO"), usuario);
    consulta.Executar();
    // The user number goes in first because each arg fills the lowest marker left. The macro name
    // comes last, so a "%1" inside it stays as written.
    AuditarNoPrograma(auditoria.arg(usuario).arg(macro.Nome));
    transacao.Confirmar();
}

} // namespace

void AdicionarUsuarioMacro(const TMacro &macro, int usuario)
{
    mac_MudarUsuario(mac_SQLAdicionarUsuario, macro, usuario, QStringLiteral("Adicionou o usuário [%1] à macro [%2]"));
}

void RemoverUsuarioMacro(const TMacro &macro, int usuario)
{
    mac_MudarUsuario(mac_SQLRemoverUsuario, macro, usuario, QStringLiteral("Removeu o usuário [%1] da macro [%2]"));
}

// The key for managing macros is enough by itself. Without it the user must be listed for this
// macro, so where the users table does not exist only those who manage macros can run one.
// TProcessoMacro::Preparar repeats this test at the start of each run.
bool PodeExecutarMacro(const TMacro &macro)
{
    if (ConfAcessos1().ConferirChave(ChaveGerenciarMacro))
        return true;
    if (!TabelaUsuariosMacro())
        return false;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(mac_SQLListado);
    consulta.Vincular(QStringLiteral("MODULO"), macro.Modulo);
    consulta.Vincular(QStringLiteral("NOME"), macro.Nome);
    consulta.Vincular(QStringLiteral("USUARIO"), Info.Codigo_Usuario);
    return consulta.ValorUnico().toInt() > 0;
}

// ---- Choosing the records

QString CondicaoMacro(const TMacro &macro, const TTabelaMacro &tabela, const QString &filtro)
{
    // The result is never empty, because RegistrosDaMacro puts it straight after WHERE. For a
    // complementary table with the filter "a.U001 = 3" and no stored condition it is "a.ATIVO = 1
    // AND (a.U001 = 3)"; with nothing to restrict it is "(0=0)". Each part has its own parentheses
    // so that an OR inside it stays inside.
    QStringList partes;
    if (tabela.Complementar)
        partes.append(QStringLiteral("a.ATIVO = 1"));
    if (!filtro.trimmed().isEmpty())
        partes.append(QStringLiteral("(%1)").arg(filtro.trimmed()));
    if (!macro.Where.trimmed().isEmpty())
        partes.append(QStringLiteral("(%1)").arg(macro.Where.trimmed()));
    return partes.isEmpty() ? QStringLiteral("(0=0)") : partes.join(QStringLiteral(" AND "));
}

QStringList ParametrosMacro(const QString &condicao)
{
    return NomesParametrosSQL(condicao);
}

// Collects the keys of the matching rows in key order, as one complete list, before anything is
// written. The rows a run changes therefore cannot alter which rows it visits.
QVariantList RegistrosDaMacro(const TTabelaMacro &tabela, const QString &condicao,
                              const QHash<QString, QVariant> &parametros)
{
    QVariantList chaves;
    try {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("SELECT a.%1 FROM %2 a WHERE %3 ORDER BY a.%1")
                              .arg(NomeSQL(tabela.CampoChave), NomeSQL(tabela.Nome), condicao));
        // The names are taken from the condition itself, so every placeholder gets a value. One
        // that is missing from the hash is bound as null, and a comparison with null matches no
        // row.
        for (const QString &nome : NomesParametrosSQL(condicao))
            consulta.Vincular(nome, parametros.value(nome));
        consulta.Executar();
        while (consulta.Proximo())
            chaves.append(consulta.Valor(0));
    } catch (const EKoltErro &) {
        throw EMacroInvalida(QStringLiteral("Parametro Inválido"),
                             QStringLiteral("Erro ao executar Sentença!\rVerifique o(s) parâmetro(s) passado(s)!"));
    }
    return chaves;
}

// ---- The run

QString ConteudoSemAspas(const QString &conteudo)
{
    // Quotes of one kind directly inside the other are taken as deliberate: '"abc"' starts with a
    // single quote and has a double one before its last character, so it stays as it is. Otherwise
    // all quotes go, inner ones too: 'a, b' becomes a, b. The size test keeps the index of the
    // second last character from going below zero.
    if (conteudo.size() >= 2) {
        const QChar primeiro = conteudo.front();
        const QChar penultimo = conteudo.at(conteudo.size() - 2);
        if ((primeiro == u'\'' && penultimo == u'"') || (primeiro == u'"' && penultimo == u'\''))
            return conteudo;
    }
    QString limpo = conteudo;
    limpo.remove(u'\'');
    limpo.remove(u'"');
    return limpo;
}

// The process works on its own copies, so Preparar can change the content without touching the
// caller's macro.
TProcessoMacro::TProcessoMacro(TMacro macro, TTabelaMacro tabela, QString tipo, QString legenda)
    : FMacro(std::move(macro)), FTabela(std::move(tabela)), FTipo(std::move(tipo)), FLegenda(std::move(legenda))
{
}

// Checks the names and the statements once, before any record is read,
// and learns the destination's kind of value and the source column.
void TProcessoMacro::Preparar()
{
    if (!PodeExecutarMacro(FMacro))
        throw EMacroInvalida(mac_TituloAtencao,
                             QStringLiteral("Você não tem permissão para executar a macro '%1'.").arg(FMacro.Nome));
    // These types are written through a bound parameter, where quotes would end up in the data.
    // For other types the content stays as stored.
    if (FTipo == QStringLiteral("C") || FTipo == QStringLiteral("S") || FTipo == QStringLiteral("D"))
        FMacro.Conteudo = ConteudoSemAspas(FMacro.Conteudo);
    QString tabela;
    QString campo;
    try {
        tabela = NomeSQL(FTabela.Nome);
        campo = NomeSQL(FMacro.CampoDestino);
        // The result is not kept: the call only checks the key's name, which the statements below
        // insert directly.
        NomeSQL(FTabela.CampoChave);
    } catch (const ENomeSQLInvalido &) {
        throw EMacroInvalida(mac_TituloAtencao3, mac_ConteudoInvalido);
    }
    QSqlRecord colunas;
    try {
        TConsulta leitura(AliasPadrao);
        leitura.Preparar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :CHAVE")
                             .arg(campo.toLower(), tabela.toLower(), FTabela.CampoChave.toLower()));
        // No row has a null key: the run only learns the column's type.
        leitura.Vincular(QStringLiteral("CHAVE"), QVariant());
        leitura.Executar();
        // The record describes the selected columns even when no row came back.
        colunas = leitura.Registro();
    } catch (const EKoltErro &) {
        throw EMacroInvalida(mac_TituloAtencao3, mac_ConteudoInvalido);
    }
    // Only floating-point columns count as Numero and only dates as DataHora. Whatever else the
    // driver reports, integers included, is handled as Texto, written and compared in text form.
    const int tipo = colunas.isEmpty() ? QMetaType::UnknownType : colunas.field(0).metaType().id();
    FTipoColuna = tipo == QMetaType::Double || tipo == QMetaType::Float   ? TTipoColuna::Numero
                  : tipo == QMetaType::QDateTime || tipo == QMetaType::QDate ? TTipoColuna::DataHora
                                                                            : TTipoColuna::Texto;

    // A content that names a column of the table copies that column.
    FFonte.clear();
    // With a content of "u001", a field U001 in the dictionary becomes the source, in the
    // dictionary's spelling; any other content is a literal value. If the dictionary cannot be
    // read, the content is also taken literally.
    try {
        TConsulta dicionario(AliasPadrao);
        dicionario.Preparar(mac_SQLCampoDoDicionario);
        dicionario.Vincular(QStringLiteral("TABELA"), FTabela.Nome.toUpper());
        dicionario.Vincular(QStringLiteral("CAMPO"), FMacro.Conteudo.trimmed().toUpper());
        dicionario.Executar();
        if (dicionario.Proximo())
            FFonte = dicionario.Valor(0).toString().trimmed();
    } catch (const EKoltErro &) {
        FFonte.clear();
    }
    if (!FFonte.isEmpty()) {
        try {
            TConsulta fonte(AliasPadrao);
            // Prepared but not executed: it only proves that the source column can be read before
            // the first record is touched.
            fonte.Preparar(QStringLiteral("SELECT %1 AS Conteudo FROM %2 WHERE %3 = :CHAVE")
                               .arg(NomeSQL(FFonte), tabela, FTabela.CampoChave));
        } catch (const EKoltErro &) {
            throw EMacroInvalida(mac_TituloAtencao3, QStringLiteral("Erro ao acessar o Conteúdo %1 da tabela %2")
                                                         .arg(FMacro.Conteudo, FTabela.Nome));
        }
    }
}

// The value to write, from the content or from the source column's value.
QVariant TProcessoMacro::NovoValor(const QVariant &fonte) const
{
    // A filled FFonte means the value is copied from the record, and only then does the parameter
    // count; otherwise FMacro.Conteudo gives the same value for every record. The column's type
    // decides the conversion, and text that does not convert throws EErroConversao.
    const bool copia = !FFonte.isEmpty();
    switch (FTipoColuna) {
    case TTipoColuna::Numero: {
        if (copia && ValorNulo(fonte))
            return QVariant();
        if (copia && mac_Numerico(fonte))
            return fonte.toDouble();
        const QString texto = copia ? TextoDoCampo(fonte) : FMacro.Conteudo;
        const std::optional<double> numero = NumeroBrasileiro(texto);
        if (!numero)
            throw EErroConversao(QStringLiteral("'%1' não é um valor numérico válido.").arg(texto));
        return *numero;
    }
    case TTipoColuna::DataHora: {
        if (copia && (ValorNulo(fonte) || fonte.typeId() == QMetaType::QDateTime || fonte.typeId() == QMetaType::QDate))
            return ValorNulo(fonte) ? QVariant() : QVariant(fonte.toDateTime());
        const QString texto = copia ? TextoDoCampo(fonte) : FMacro.Conteudo;
        // An empty text is a null date, and Gravar lets that clear a stored one.
        return texto.trimmed().isEmpty() ? QVariant() : QVariant(mac_DataBrasileira(texto));
    }
    case TTipoColuna::Texto:
        break;
    }
    if (copia)
        return ValorNulo(fonte) ? QVariant() : QVariant(TextoDoCampo(fonte).trimmed());
    return FMacro.Conteudo;
}

// Whether the record changes: a new value that differs from the stored
// one, or a date cleared.
bool TProcessoMacro::Gravar(const QVariant &antigo, const QVariant &novo) const
{
    // A null clears only a date that has a value. A number or a text is never replaced by null, so
    // copying from an empty source column leaves such a record alone.
    if (ValorNulo(novo))
        return FTipoColuna == TTipoColuna::DataHora && !ValorNulo(antigo);
    if (ValorNulo(antigo))
        return true;
    switch (FTipoColuna) {
    case TTipoColuna::Numero:
        return antigo.toDouble() != novo.toDouble();
    case TTipoColuna::DataHora:
        return antigo.toDateTime() != novo.toDateTime();
    case TTipoColuna::Texto:
        break;
    }
    // Outer spaces do not count as a difference, so padding in the stored text causes no write and
    // no new version.
    return TextoDoCampo(antigo).trimmed() != TextoDoCampo(novo).trimmed();
}

void TProcessoMacro::Executar(const QVariantList &chaves)
{
    // Counter and refusals start afresh, so the same object can run again. Preparar comes before
    // the audit line, so a run refused there is not recorded as executed.
    FAlterados = 0;
    FRecusas.clear();
    Preparar();
    AuditarAcessoNoPrograma(ConfAcessos1().ConferirChaves(ChaveGerenciarMacro),
                            QStringLiteral("Formulário: %1 || Executou a 'Macro%2'").arg(FLegenda, FMacro.Nome));
    if (FTabela.Complementar)
        ExecutarComplementar(chaves);
    else
        ExecutarComum(chaves);
}

// Every record and its memory row in one transaction: all or nothing.
void TProcessoMacro::ExecutarComum(const QVariantList &chaves)
{
    const QString tabelaMemoria = FTabela.Nome + QStringLiteral("_M");
    TF_Mem::GarantirTabelaMemoria(tabelaMemoria, 0);
    // The order is fixed: the destination's old value is item 0 of the row read, and the source
    // column, when there is one, item 1.
    QStringList colunas{FMacro.CampoDestino};
    if (!FFonte.isEmpty())
        colunas.append(FFonte);
    const QString atualizar = QStringLiteral("UPDATE %1 SET %2 = :VALOR WHERE %3 = :CHAVE")
                                  .arg(NomeSQL(FTabela.Nome), NomeSQL(FMacro.CampoDestino), NomeSQL(FTabela.CampoChave));
    // The memory row tells where the new value came from: the source column's name for a copy,
    // otherwise the content.
    const QString valorAtual = FFonte.isEmpty() ? FMacro.Conteudo : FFonte;

    TTransacao transacao(AliasPadrao);
    // Taken once, so that all memory rows of the run carry the same moment.
    const QDateTime momento = ServerNow();
    for (const QVariant &chave : chaves) {
        const std::optional<QVariantList> linha = TravarLinha(AliasPadrao, FTabela.Nome, colunas,
                                                              {{FTabela.CampoChave, chave}});
        // A key whose row is no longer found is passed over without an error or a refusal.
        if (!linha)
            continue;
        const QVariant antigo = linha->at(0);
        const QVariant novo = NovoValor(FFonte.isEmpty() ? QVariant() : linha->at(1));
        if (!Gravar(antigo, novo))
            continue;
        try {
            TConsulta update(AliasPadrao);
            update.Preparar(atualizar);
            update.Vincular(QStringLiteral("VALOR"), novo);
            update.Vincular(QStringLiteral("CHAVE"), chave);
            update.ExecutarUmaLinha();
        } catch (const EBancoDados &) {
            // This leaves the loop before Confirmar, so one refused record also gives up the
            // updates made before it.
            throw EMacroInvalida(mac_TituloAtencao3, mac_ConteudoInvalido);
        }
        // "NULO" tells a null old value from an empty text in the memory row. The key must be
        // numeric here, since toLongLong gives 0 for anything else.
        GravarLinhaMemoria(tabelaMemoria, chave.toLongLong(), FMacro.CampoDestino, momento,
                           ValorNulo(antigo) ? QStringLiteral("NULO") : TextoMemoria(antigo), valorAtual);
        ++FAlterados;
    }
    transacao.Confirmar();
}

// One transaction per record: a record that fails is undone alone, its key
// is noted, and the run goes on.
void TProcessoMacro::ExecutarComplementar(const QVariantList &chaves)
{
    // The new version copies every "U" column of the old one.
    QStringList colunasU;
    QStringList campos;
    dbFieldList(AliasPadrao, FTabela.Nome.toUpper(), campos);
    for (const QString &linha : campos) {
        // Each entry of the list begins with the column name, followed by a semicolon and more
        // data; only the name is needed.
        const QString nome = linha.section(u';', 0, 0).trimmed();
        if (nome.startsWith(u'U', Qt::CaseInsensitive))
            colunasU.append(NomeSQL(nome));
    }
    QStringList colunas{FMacro.CampoDestino};
    if (!FFonte.isEmpty())
        colunas.append(FFonte);
    for (const QVariant &chave : chaves) {
        try {
            // The transaction lives for one pass of the loop. Leaving by continue skips Confirmar,
            // which is right because nothing was written by then.
            TTransacao transacao(AliasPadrao);
            const std::optional<QVariantList> linha = TravarLinha(AliasPadrao, FTabela.Nome, colunas,
                                                                  {{FTabela.CampoChave, chave}});
            if (!linha)
                continue;
            const QVariant novo = NovoValor(FFonte.isEmpty() ? QVariant() : linha->at(1));
            if (!Gravar(linha->at(0), novo))
                continue;
            NovaVersao(chave, novo, colunasU);
            transacao.Confirmar();
            // Counted after Confirmar, so FAlterados holds only changes that were kept.
            ++FAlterados;
        } catch (const EBancoDados &) {
            FRecusas.append(QStringLiteral("Não foi possível fazer a alteração!\r\n[Referencial] = ") + chave.toString());
        }
    }
}

namespace {

// %3 is the same column list in both halves, so each value lands in its own column. REF_ORIGEM and
// ID_PRINCIPAL carry over and tie the versions together. ATIVO is 1, and the user and time of
// change are null, because this copy has not been replaced yet.
const QString mac_SQLNovaVersao = QStringLiteral(
    "INSERT INTO %1 (REFERENCIAL, REF_ORIGEM, ATIVO, ID_USUARIO, DT_ALTERACAO, ID_PRINCIPAL%3) "
    "SELECT CAST(:REF AS INTEGER), REF_ORIGEM, 1, CAST(NULL AS INTEGER), CAST(NULL AS TIMESTAMP), ID_PRINCIPAL%3 "
    "FROM %1 WHERE %2 = :REFER");
const QString mac_SQLValorNovaVersao = QStringLiteral("UPDATE %1 SET %2 = :VALOR WHERE %3 = :REF");
// With ATIVO at 2 the old row no longer meets the "ATIVO = 1" test of CondicaoMacro, so later runs
// see only the new version.
const QString mac_SQLSubstituida = QStringLiteral(
    "UPDATE %1 SET ATIVO = 2, ID_USUARIO = :ID_USU, DT_ALTERACAO = :AGORA WHERE %2 = :REFER");

} // namespace

// The record's new current row, under the next key of the table's
// generator, with the new value; the old row is superseded.
void TProcessoMacro::NovaVersao(const QVariant &chave, const QVariant &novo, const QStringList &colunasU)
{
    // The three statements only make sense together: without the last there would be two current
    // rows, without the first none. The caller's transaction holds them, and this method does not
    // confirm it.
    const QString tabela = NomeSQL(FTabela.Nome);
    const QString campoChave = NomeSQL(FTabela.CampoChave);
    const qint64 referencial = getGeneratorValor(tabela + QStringLiteral("_G01"), 1);
    // The leading comma belongs to the list, so the template stays valid when there are no "U"
    // columns: %3 is then simply empty.
    const QString extras = colunasU.isEmpty() ? QString() : QStringLiteral(", ") + colunasU.join(QStringLiteral(", "));

    TConsulta copia(AliasPadrao);
    copia.Preparar(mac_SQLNovaVersao.arg(tabela, campoChave, extras));
    copia.Vincular(QStringLiteral("REF"), referencial);
    copia.Vincular(QStringLiteral("REFER"), chave);
    copia.ExecutarUmaLinha();

    // The copy still holds the old value wherever the destination is a "U" column. The new one is
    // written here by the new key, leaving the old row's value as history.
    TConsulta valor(AliasPadrao);
    valor.Preparar(mac_SQLValorNovaVersao.arg(tabela, NomeSQL(FMacro.CampoDestino), campoChave));
    valor.Vincular(QStringLiteral("VALOR"), novo);
    valor.Vincular(QStringLiteral("REF"), referencial);
    valor.ExecutarUmaLinha();

    TConsulta antiga(AliasPadrao);
    antiga.Preparar(mac_SQLSubstituida.arg(tabela, campoChave));
    antiga.Vincular(QStringLiteral("ID_USU"), Info.Codigo_Usuario);
    antiga.Vincular(QStringLiteral("AGORA"), ServerNow());
    antiga.Vincular(QStringLiteral("REFER"), chave);
    antiga.ExecutarUmaLinha();
}
