/*
 * Reads and writes stored SQL statements and their per-column settings, and learns a statement's
 * result columns by running it. Queries go through TConsulta, and rows of statements and settings
 * become structs by column name. A change to an existing statement or its settings opens a
 * TTransacao, has sent_ConferirAlteracao lock the row and check the author, writes, and ends with
 * Confirmar. ColunasDaSentenca feeds SincronizarConfigCampos and GravarConfigCampo, and both call
 * it before they open their transaction. The session's user and the marker values come from the
 * shared Info.
 */
#include "SentencasSQL.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "ConjuntoDados.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "ExecucaoSentenca.h"
#include "FuncoesDB.h"
#include "Info.h"

#include <QSqlField>
#include <algorithm>
#include <QSqlRecord>

namespace {

const QString sent_Tabela = QStringLiteral("UVE_SENTENCAS_SQL");

// Ends in a space because LerSentencas and LerSentenca append their "order by" or "where" clause
// directly to it. It includes AUTOR, so both fill TSentencaSQL::Autor.
const QString sent_SQLLista = QStringLiteral(
    "select REFERENCIAL, MODULO, DESCRICAO, APLICACAO, RELATORIO, USUARIO, CAMPOCHAVE, XML_USUARIOS, AUTOR "
    "from UVE_SENTENCAS_SQL ");

const QString sent_SQLCampos = QStringLiteral(
    "select REFERENCIAL_SENTENCA, CAMPO, CAPTION, PREVIEW, COD_USUARIO, GRAFICO, MASCARA "
    "from UVE_SQL_CAMPOS where REFERENCIAL_SENTENCA = :REF");

TConfigCampo sent_CampoDaConsulta(const TConsulta &c)
{
    TConfigCampo campo;
    campo.ReferencialSentenca = c.Valor(QStringLiteral("REFERENCIAL_SENTENCA")).toInt();
    campo.Campo = c.Valor(QStringLiteral("CAMPO")).toString();
    campo.Caption = c.Valor(QStringLiteral("CAPTION")).toString();
    campo.Preview = c.Valor(QStringLiteral("PREVIEW")).toInt();
    campo.CodUsuario = c.Valor(QStringLiteral("COD_USUARIO")).toInt();
    // Trimmed so that a padded value still compares equal to the plain role: "Y " becomes "Y", and
    // a blank-filled one becomes empty.
    campo.Grafico = c.Valor(QStringLiteral("GRAFICO")).toString().trimmed();
    campo.Mascara = c.Valor(QStringLiteral("MASCARA")).toString();
    return campo;
}

// The markers and their values, by upper-case name.
QList<QPair<QString, QVariant>> sent_Marcadores(bool comUsuario)
{
    // Built anew at each call, so a statement gets the values Info holds at that moment.
    QList<QPair<QString, QVariant>> marcadores{
        {QStringLiteral("COMPETENCIA"), Info.Competencia},
        {QStringLiteral("ANTERIOR"), Info.Competencia_Ant},
        {QStringLiteral("SUPLEMENTAR"), Info.Suplementar},
    };
    // Without the user, ":USUARIO" stays unbound and ParametrosSemValor reports it like any other
    // open parameter.
    if (comUsuario)
        marcadores.append({QStringLiteral("USUARIO"), Info.Codigo_Usuario});
    return marcadores;
}

// The author rule shared by the window's question (PodeAlterarSentenca) and the check before a
// write. Author 0 means not recorded, so it is ruled out explicitly: a session whose user code is
// 0 must not match such a statement. With author 7, user 7 or a supervisor passes; with author 0,
// only a supervisor does.
bool sent_PodeAlterar(int autor)
{
    return Info.SysAdmin || (autor != 0 && autor == Info.Codigo_Usuario);
}

// Locks the statement's row and refuses the change unless the session's
// user is its author, as the database holds it, or a suite supervisor.
// Call inside the transaction that makes the change.
void sent_ConferirAlteracao(const QString &conexao, int referencial)
{
    // The author is read through the row lock and not taken from the caller's struct, which may be
    // older than the stored row.
    const std::optional<QVariantList> linha =
        TravarLinha(conexao, sent_Tabela, {QStringLiteral("AUTOR")}, {{QStringLiteral("REFERENCIAL"), referencial}});
    if (!linha)
        throw EKoltErro(QStringLiteral("Consulta %1 não encontrada.").arg(referencial));
    // A null AUTOR converts to 0, the "not recorded" case, which leaves the change to supervisors.
    if (!sent_PodeAlterar(linha->at(0).toInt()))
        throw EAlteracaoSentencaNegada(
            QStringLiteral("Somente o autor da consulta ou um supervisor pode alterá-la."));
}

} // namespace

// Judges by the author held in the struct, without asking the database. It suits enabling
// controls; the functions that write check again against the stored row. A struct read without
// AUTOR has author 0, so here only a supervisor gets true.
bool PodeAlterarSentenca(const TSentencaSQL &sentenca)
{
    return sent_PodeAlterar(sentenca.Autor);
}

// Reads by column name, so the order of the columns in the query does not matter. AUTOR is the one
// column that may be absent; Autor then keeps its default of 0.
TSentencaSQL SentencaDaConsulta(const TConsulta &c)
{
    TSentencaSQL s;
    s.Referencial = c.Valor(QStringLiteral("REFERENCIAL")).toInt();
    s.Modulo = c.Valor(QStringLiteral("MODULO")).toString();
    s.Descricao = c.Valor(QStringLiteral("DESCRICAO")).toString();
    s.Aplicacao = c.Valor(QStringLiteral("APLICACAO")).toString();
    s.Relatorio = TextoDoCampo(c.Valor(QStringLiteral("RELATORIO")));
    s.Usuario = c.Valor(QStringLiteral("USUARIO")).toInt();
    s.CampoChave = c.Valor(QStringLiteral("CAMPOCHAVE")).toString();
    s.XmlUsuarios = TextoDoCampo(c.Valor(QStringLiteral("XML_USUARIOS")));
    // The monitor's list does not read the author: it changes nothing.
    if (c.Registro().indexOf(QStringLiteral("AUTOR")) >= 0)
        s.Autor = c.Valor(QStringLiteral("AUTOR")).toInt();
    return s;
}


// ---- Kinds of columns

TClasseColuna ClasseDaColuna(const QSqlField &campo)
{
    switch (campo.metaType().id()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return TClasseColuna::Inteiro;
    case QMetaType::Float:
    case QMetaType::Double:
        // The drivers give exact numerics (NUMERIC/DECIMAL) as doubles with
        // their scale as the precision; plain floats have none.
        return campo.precision() > 0 ? TClasseColuna::Decimal : TClasseColuna::Flutuante;
    case QMetaType::QDate:
        return TClasseColuna::Data;
    // A time without a date shares the class of date and time; there is no class for time alone.
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        return TClasseColuna::DataHora;
    case QMetaType::Bool:
        return TClasseColuna::Logico;
    case QMetaType::QString:
        // Unbounded text (PostgreSQL text) is a memo.
        return campo.length() < 0 ? TClasseColuna::Memo : TClasseColuna::Texto;
    case QMetaType::QByteArray:
        return TClasseColuna::Binario;
    default:
        return TClasseColuna::Outro;
    }
}

// Decimal is not accepted: a column reported with a scale, such as NUMERIC(10,2), is refused as
// chart values, while an integer or plain float column passes.
bool ColunaNumericaGrafico(TClasseColuna classe)
{
    return classe == TClasseColuna::Inteiro || classe == TClasseColuna::Flutuante;
}

// ---- Markers and running

void VincularMarcadores(TConjuntoDados &consulta, bool comUsuario)
{
    // The names are taken from the text first, so that a marker is bound only where the statement
    // uses it.
    const QStringList nomes = NomesParametrosSQL(consulta.SQL());
    for (const auto &[marcador, valor] : sent_Marcadores(comUsuario)) {
        if (nomes.contains(marcador, Qt::CaseInsensitive))
            consulta.DefinirParametro(marcador, valor);
    }
}

// Tests isValid and not isNull: in Qt a typed null QVariant is valid, so a parameter deliberately
// set to null, as ColunasDaSentenca does, no longer counts as missing. A name is listed once
// whatever its case: for ":Data" and ":DATA", both unset, the result holds just "Data", the first
// spelling.
QStringList ParametrosSemValor(const TConjuntoDados &consulta)
{
    QStringList faltam;
    for (const QString &nome : NomesParametrosSQL(consulta.SQL())) {
        if (!consulta.Parametro(nome).isValid() && !faltam.contains(nome, Qt::CaseInsensitive))
            faltam.append(nome);
    }
    return faltam;
}

QList<TColunaResultado> ColunasDaSentenca(const QString &conexao, const QString &sql)
{
    TConjuntoDados consulta(QStringLiteral("Sentenca"));
    consulta.DefinirConexao(conexao);
    consulta.DefinirSQL(sql);
    // The user is not bound here, so ":USUARIO" falls to the loop below and runs as a null text.
    // In a statement with ":COMPETENCIA" and ":USUARIO", the first gets its value from Info and
    // the second is null.
    VincularMarcadores(consulta, false);
    // The markers must be bound before this loop, otherwise they too would be listed as missing
    // and set to null. The list is complete before the first parameter is set, so the loop does
    // not disturb it.
    for (const QString &nome : ParametrosSemValor(consulta))
        consulta.DefinirParametro(nome, QVariant(QMetaType(QMetaType::QString)));
    QList<TColunaResultado> colunas;
    const QSqlRecord registro = RegistroSentencaArmazenada(consulta);
    // Goes by position and not by name, so two result columns with the same name each get their
    // own entry.
    for (int i = 0; i < registro.count(); ++i)
        colunas.append({registro.fieldName(i), ClasseDaColuna(registro.field(i))});
    return colunas;
}

// ---- The register

void AtualizarEsquemaSentencas(const QString &conexao)
{
    {
        // The inner braces end this transaction object before the second one is created.
        TTransacao transacao(conexao);
        CreateTableField(conexao, sent_Tabela, QStringLiteral("XML_USUARIOS"),
                         TDialeto::DaConexao(conexao).TipoTextoLongo());
        transacao.Confirmar();
    }
    // Firebird wants each change of a table committed before the next.
    TTransacao transacao(conexao);
    CreateTableField(conexao, sent_Tabela, QStringLiteral("AUTOR"), QStringLiteral("INTEGER"));
    transacao.Confirmar();
}

QList<TSentencaSQL> LerSentencas(const QString &conexao)
{
    TConsulta c(conexao);
    c.Preparar(sent_SQLLista + QStringLiteral("order by MODULO, DESCRICAO"));
    c.Executar();
    QList<TSentencaSQL> lista;
    while (c.Proximo())
        lista.append(SentencaDaConsulta(c));
    return lista;
}

TSentencaSQL LerSentenca(const QString &conexao, int referencial)
{
    TConsulta c(conexao);
    c.Preparar(sent_SQLLista + QStringLiteral("where REFERENCIAL = :REF"));
    c.Vincular(QStringLiteral("REF"), referencial);
    c.Executar();
    if (!c.Proximo())
        throw EKoltErro(QStringLiteral("Consulta %1 não encontrada.").arg(referencial));
    return SentencaDaConsulta(c);
}

// Referencial 0 marks a new statement, which has no stored author to check. The allowed users
// (XML_USUARIOS) are in neither the insert nor the update: GravarUsuariosSentenca writes them
// separately, so saving the text does not touch them.
void GravarSentenca(const QString &conexao, TSentencaSQL &sentenca)
{
    TTransacao transacao(conexao);
    const bool nova = sentenca.Referencial == 0;
    // The number is taken inside the transaction that inserts the row. An existing statement is
    // locked and checked instead, before anything is written.
    if (nova)
        sentenca.Referencial =
            ProximoNumero(conexao, QStringLiteral("UVE_Sentencas_Sql"), QStringLiteral("referencial"), false, QString());
    else
        sent_ConferirAlteracao(conexao, sentenca.Referencial);
    TConsulta c(conexao);
    c.Preparar(nova ? QStringLiteral("insert into UVE_SENTENCAS_SQL (REFERENCIAL, MODULO, DESCRICAO, APLICACAO, "
                                     "RELATORIO, USUARIO, CAMPOCHAVE, AUTOR) values (:REF, :MODULO, :DESCRICAO, "
                                     ":APLICACAO, :RELATORIO, :USUARIO, :CAMPOCHAVE, :AUTOR)")
                    : QStringLiteral("update UVE_SENTENCAS_SQL set MODULO = :MODULO, DESCRICAO = :DESCRICAO, "
                                     "APLICACAO = :APLICACAO, RELATORIO = :RELATORIO, USUARIO = :USUARIO, "
                                     "CAMPOCHAVE = :CAMPOCHAVE where REFERENCIAL = :REF"));
    c.Vincular(QStringLiteral("REF"), sentenca.Referencial);
    c.Vincular(QStringLiteral("MODULO"), TextoOuNulo(sentenca.Modulo));
    c.Vincular(QStringLiteral("DESCRICAO"), TextoOuNulo(sentenca.Descricao));
    c.Vincular(QStringLiteral("APLICACAO"), TextoOuNulo(sentenca.Aplicacao));
    c.Vincular(QStringLiteral("RELATORIO"), TextoOuNulo(sentenca.Relatorio));
    c.Vincular(QStringLiteral("USUARIO"), sentenca.Usuario);
    c.Vincular(QStringLiteral("CAMPOCHAVE"), TextoOuNulo(sentenca.CampoChave));
    // Only the insert has the :AUTOR placeholder; an update leaves the stored author as it is.
    if (nova)
        c.Vincular(QStringLiteral("AUTOR"), Info.Codigo_Usuario);
    c.Executar();
    transacao.Confirmar();
    // Set after the commit, so the caller's struct shows the session's user as author only once
    // the row is stored.
    if (nova)
        sentenca.Autor = Info.Codigo_Usuario;
}

void GravarUsuariosSentenca(const QString &conexao, int referencial, const QString &pacote)
{
    TTransacao transacao(conexao);
    // Has to come before the update: it holds the row and stops with an exception if the user may
    // not change the statement or the row is gone.
    sent_ConferirAlteracao(conexao, referencial);
    TConsulta c(conexao);
    c.Preparar(QStringLiteral("update UVE_SENTENCAS_SQL set XML_USUARIOS = :XML where REFERENCIAL = :REF"));
    c.Vincular(QStringLiteral("XML"), TextoOuNulo(pacote));
    c.Vincular(QStringLiteral("REF"), referencial);
    c.Executar();
    transacao.Confirmar();
}

QList<TConfigCampo> LerConfigCampos(const QString &conexao, int referencial)
{
    TConsulta c(conexao);
    c.Preparar(sent_SQLCampos);
    c.Vincular(QStringLiteral("REF"), referencial);
    c.Executar();
    QList<TConfigCampo> campos;
    while (c.Proximo())
        campos.append(sent_CampoDaConsulta(c));
    return campos;
}

// Compares the columns the text gives now with the settings rows stored, inserts what is new and
// removes what is gone. Rows that remain are not rewritten, so their captions, masks and chart
// roles survive a change of the text.
void SincronizarConfigCampos(const QString &conexao, int referencial, const QString &sql)
{
    // Both lists are read before the transaction starts, for the reason given in
    // GravarConfigCampo: the statement's run wants none pending.
    const QList<TColunaResultado> colunas = ColunasDaSentenca(conexao, sql);
    const QList<TConfigCampo> existentes = LerConfigCampos(conexao, referencial);

    TTransacao transacao(conexao);
    sent_ConferirAlteracao(conexao, referencial);
    for (const TColunaResultado &coluna : colunas) {
        const bool existe = std::any_of(existentes.begin(), existentes.end(),
                                        [&coluna](const TConfigCampo &c) { return c.Campo == coluna.Nome; });
        if (existe)
            continue;
        TConsulta insere(conexao);
        // :CAMPO stands twice in the values, so one binding fills both the name and the first
        // caption. The zeros and the null mean no preview line, no single owner and no place in
        // the chart.
        insere.Preparar(QStringLiteral("insert into UVE_SQL_CAMPOS (REFERENCIAL_SENTENCA, CAMPO, CAPTION, PREVIEW, "
                                       "COD_USUARIO, GRAFICO, MASCARA) values (:REF, :CAMPO, :CAMPO, 0, 0, null, :MASCARA)"));
        insere.Vincular(QStringLiteral("REF"), referencial);
        insere.Vincular(QStringLiteral("CAMPO"), coluna.Nome);
        // Only plain floats start with a mask; Decimal and integer columns start without one.
        insere.Vincular(QStringLiteral("MASCARA"), TextoOuNulo(coluna.Classe == TClasseColuna::Flutuante
                                                                         ? QStringLiteral(",0.00")
                                                                         : QString()));
        insere.Executar();
    }
    for (const TConfigCampo &campo : existentes) {
        const bool naConsulta = std::any_of(colunas.begin(), colunas.end(), [&campo](const TColunaResultado &c) {
            return c.Nome.compare(campo.Campo, Qt::CaseInsensitive) == 0;
        });
        if (!naConsulta)
            ExcluirConfigCampo(conexao, referencial, campo.Campo);
    }
    transacao.Confirmar();
}

// Changes an existing row and does not create one; rows come from SincronizarConfigCampos. The sql
// argument is the statement's text, needed to learn the class of the column.
void GravarConfigCampo(const QString &conexao, const TConfigCampo &campo, const QString &sql)
{
    const QList<TColunaResultado> colunas = ColunasDaSentenca(conexao, sql);
    if (campo.Grafico == QLatin1String("Y")) {
        const auto coluna = std::find_if(colunas.begin(), colunas.end(), [&campo](const TColunaResultado &c) {
            return c.Nome.compare(campo.Campo, Qt::CaseInsensitive) == 0;
        });
        // A column the result does not hold is refused just like one that is not numeric. The
        // exception leaves before the transaction is opened, so nothing has been written.
        if (coluna == colunas.end() || !ColunaNumericaGrafico(coluna->Classe)) {
            throw ERecusa(QStringLiteral("Validar Campo"), QStringLiteral("Campo não pode ser definido como eixo Y"));
        }
    }
    // The statement's columns are read first: the read-only run wants no
    // transaction pending on the connection.
    TTransacao transacao(conexao);
    sent_ConferirAlteracao(conexao, campo.ReferencialSentenca);
    TConsulta c(conexao);
    c.Preparar(QStringLiteral("update UVE_SQL_CAMPOS set CAPTION = :CAPTION, PREVIEW = :PREVIEW, "
                              "COD_USUARIO = :COD_USUARIO, GRAFICO = :GRAFICO, MASCARA = :MASCARA "
                              "where REFERENCIAL_SENTENCA = :REF and CAMPO = :CAMPO"));
    c.Vincular(QStringLiteral("CAPTION"), TextoOuNulo(campo.Caption));
    c.Vincular(QStringLiteral("PREVIEW"), campo.Preview);
    c.Vincular(QStringLiteral("COD_USUARIO"), campo.CodUsuario);
    c.Vincular(QStringLiteral("GRAFICO"), TextoOuNulo(campo.Grafico.trimmed()));
    c.Vincular(QStringLiteral("MASCARA"), TextoOuNulo(campo.Mascara));
    c.Vincular(QStringLiteral("REF"), campo.ReferencialSentenca);
    c.Vincular(QStringLiteral("CAMPO"), campo.Campo);
    c.Executar();
    transacao.Confirmar();
}

// Removes only the settings row; the statement and its text stay as they are.
// SincronizarConfigCampos uses it for columns that left the result.
void ExcluirConfigCampo(const QString &conexao, int referencial, const QString &campo)
{
    TTransacao transacao(conexao);
    sent_ConferirAlteracao(conexao, referencial);
    TConsulta c(conexao);
    c.Preparar(QStringLiteral("delete from UVE_SQL_CAMPOS where REFERENCIAL_SENTENCA = :REF and CAMPO = :CAMPO"));
    c.Vincular(QStringLiteral("REF"), referencial);
    c.Vincular(QStringLiteral("CAMPO"), campo);
    c.Executar();
    transacao.Confirmar();
}

QList<TUsuarioPermitido> UsuariosParaEscolha(const QString &conexao)
{
    // The pseudo-user is put in before the query runs, so it stands first whatever the names are,
    // and is there even if UVE_USUARIOS is empty.
    QList<TUsuarioPermitido> usuarios{{0, QStringLiteral("Uso  Geral"), QString()}};
    TConsulta c(conexao);
    c.Preparar(QStringLiteral("select CODIGO_USUARIO, NOME, NOME_COMPLETO from UVE_USUARIOS order by NOME"));
    c.Executar();
    while (c.Proximo())
        usuarios.append({c.Valor(0).toInt(), c.Valor(1).toString(), c.Valor(2).toString()});
    return usuarios;
}

QList<QPair<QString, QString>> ModulosParaEscolha(const QString &conexao)
{
    QList<QPair<QString, QString>> modulos;
    TConsulta c(conexao);
    // "distinct" applies to the pair, so a module code stored with two different names appears
    // twice.
    c.Preparar(QStringLiteral("select distinct MODULO, NOME_MODULO from UVE_MODULOS order by NOME_MODULO"));
    c.Executar();
    while (c.Proximo())
        modulos.append({c.Valor(0).toString(), c.Valor(1).toString()});
    return modulos;
}
