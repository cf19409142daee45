/*
 * Runs the SQL typed in an editor and logs it in ROJ_SQL, which must exist before the first run.
 * The transaction held in FTransacao decides what may run: without it only texts starting with
 * SELECT or WITH pass. History rows written while it is open are also kept in memory, because a
 * rollback removes them from the table and Rollback then inserts them again.
 */
#include "ConsoleSQL.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "Dialeto.h"
#include "Dialogos.h"
#include "FuncoesDB.h"
#include "FuncoesDatas.h"
#include "Info.h"
#include "VariaveisSessao.h"

#include <utility>

namespace {

const QString consql_MensagemScript =
    QStringLiteral("Para executar scripts é necessário abrir transação com banco de dados!");

} // namespace

TConsoleSQL::TConsoleSQL(const QString &nomeJanela)
    : FNomeJanela(nomeJanela)
{
}

TConsoleSQL::~TConsoleSQL() = default;

void TConsoleSQL::CriarTabelaHistorico()
{
    // An existing table is left as it is, so repeated calls do no harm.
    if (ExisteTabela(AliasPadrao, QStringLiteral("ROJ_SQL")))
        return;
    // DATA takes the server's time of each insert.
    const QSqlDatabase conexao = QSqlDatabase::database(AliasPadrao, false);
    const TDialeto dialeto = TDialeto::DaConexao(conexao);
    ExecutarTexto(conexao,
                  QStringLiteral("CREATE TABLE ROJ_SQL(\n"
                                 "   ID INTEGER NOT NULL,\n"
                                 "   MODULO VARCHAR(4),\n"
                                 "   FRM_NAME VARCHAR(60),\n"
                                 "   SQL %1,\n"
                                 "   PARAM %1,\n"
                                 "   DATA TIMESTAMP DEFAULT %2,\n"
                                 "   MAQUINA VARCHAR(30))")
                      .arg(dialeto.TipoTextoLongo(), dialeto.Agora()));
}

bool TConsoleSQL::EhScript(const QString &sql)
{
    // A text without identifiers gives an empty string here and so counts as a script.
    const QString primeira = TExecutorSQL::Identificadores(sql).value(0);
    return primeira != u"SELECT" && primeira != u"WITH";
}

// ---- Transaction switch

bool TConsoleSQL::PodeAbrirTransacao() const
{
    // A transaction already open on the connection, even one begun elsewhere, also prevents
    // opening.
    return Info.SysAdmin && !FTransacao && !TransacaoAberta(AliasPadrao);
}

bool TConsoleSQL::AbrirTransacao()
{
    if (!PodeAbrirTransacao())
        return false;
    FTransacao = std::make_unique<TTransacao>(AliasPadrao);
    return true;
}

void TConsoleSQL::Commit()
{
    if (!FTransacao)
        return;
    // Moving the pointer out first leaves the console without a transaction even if Confirmar
    // throws.
    std::unique_ptr<TTransacao> transacao = std::move(FTransacao);
    FHistoricoNaTransacao.clear();
    transacao->Confirmar();
}

void TConsoleSQL::Rollback()
{
    if (!FTransacao)
        return;
    std::unique_ptr<TTransacao> transacao = std::move(FTransacao);
    transacao->Desfazer();
    // Must follow Desfazer: rows inserted earlier would be undone with the rest.
    RegravarHistorico();
}

void TConsoleSQL::Encerrar(bool gravar)
{
    if (!FTransacao)
        return;
    if (gravar)
        Commit();
    else
        Rollback();
}

// ---- Running

TResultadoSQL TConsoleSQL::Executar(const QString &texto, int editor)
{
    if (texto.trimmed().isEmpty())
        return {};
    // Variables are replaced before the script test, so the test judges the text that will really
    // run.
    const QString sql = SubstituirVariaveis(texto);
    if (EhScript(sql) && !ComTransacao()) {
        if (!Info.SysAdmin)
            throw ESQLNaoPermitido(QStringLiteral("Somente consultas (SELECT) podem ser executadas."));
        throw ERecusa(QStringLiteral("Alerta"), consql_MensagemScript);
    }

    QHash<QString, QVariant> parametros;
    QStringList linhasParametros;
    // Answers are remembered under the upper-case name and offered again next time, while binding
    // keeps the spelling of the SQL: ":cliente" is remembered as CLIENTE but bound as "cliente".
    for (const QString &nome : TExecutorSQL::Parametros(sql)) {
        const QString chave = nome.toUpper();
        QString valor = FValores.value(chave);
        Dialogos().EntrarTexto(QStringLiteral("Parâmetros"), chave, valor);
        FValores.insert(chave, valor);
        parametros.insert(nome, valor);
        linhasParametros << chave + QStringLiteral(" = ") + valor;
    }

    const TModoSQL modo = ComTransacao() && Info.SysAdmin ? TModoSQL::Alteracao : TModoSQL::SomenteLeitura;
    TResultadoSQL resultado = TExecutorSQL(AliasPadrao, modo).Executar(sql, parametros);
    // Running the same text again in the same editor adds no row, even with other parameter
    // values. The comparison uses the text as typed, before substitution, and a statement that
    // throws never gets here.
    if (!FUltimoExecutado.contains(editor) || FUltimoExecutado.value(editor) != texto) {
        GravarHistorico(texto, linhasParametros);
        FUltimoExecutado.insert(editor, texto);
    }
    return resultado;
}

// ---- History

void TConsoleSQL::GravarHistorico(const QString &texto, const QStringList &linhasParametros)
{
    TLinhaHistorico linha{texto, linhasParametros, QDateTime()};
    // Inside the transaction the time is fixed now, since a row inserted again after a rollback
    // would otherwise carry the time of the rollback.
    if (ComTransacao())
        linha.Data = ServerNow();
    InserirHistorico(linha);
    if (ComTransacao())
        FHistoricoNaTransacao.append(linha);
}

// The rows the rollback took away, again, each with the time it was run.
void TConsoleSQL::RegravarHistorico()
{
    // The list is emptied before the inserts, so a later rollback cannot write the same rows
    // twice.
    const QList<TLinhaHistorico> linhas = std::exchange(FHistoricoNaTransacao, {});
    for (const TLinhaHistorico &linha : linhas)
        InserirHistorico(linha);
}

// A row without a time takes the server's current one.
void TConsoleSQL::InserirHistorico(const TLinhaHistorico &linha)
{
    // Taking the number and inserting the row share one transaction.
    TTransacao transacao(AliasPadrao);
    const int id = ProximoNumero(AliasPadrao, QStringLiteral("ROJ_SQL"), QStringLiteral("ID"), false, QString());
    TConsulta consulta(AliasPadrao);
    // The :data placeholder exists only when the time is valid; the binding below must keep the
    // same test.
    consulta.Preparar(QStringLiteral("insert into roj_sql(id, modulo, frm_name, sql, param, data, maquina)\n"
                                     "  values(:id, :modulo, :frm_name, :sql, :param, %1, :maquina)")
                          .arg(linha.Data.isValid() ? QStringLiteral(":data")
                                                    : TDialeto::DaConexao(consulta.Conexao()).Agora()));
    consulta.Vincular(QStringLiteral("id"), id);
    // The cuts to 4, 60 and 30 characters match the column sizes in CriarTabelaHistorico.
    consulta.Vincular(QStringLiteral("modulo"), Info.Modulo.left(4));
    consulta.Vincular(QStringLiteral("frm_name"), FNomeJanela.left(60));
    consulta.Vincular(QStringLiteral("sql"), linha.Texto);
    consulta.Vincular(QStringLiteral("param"), linha.Parametros.join(u'\n'));
    if (linha.Data.isValid())
        consulta.Vincular(QStringLiteral("data"), linha.Data);
    consulta.Vincular(QStringLiteral("maquina"), Info.NomeComputador.left(30));
    consulta.Executar();
    transacao.Confirmar();
}

QString TConsoleSQL::SQLHistorico()
{
    // The caller binds :modulo, which must be cut to 4 characters like the stored value. The id
    // orders rows of the same instant.
    return QStringLiteral("select ID, DATA, MAQUINA, FRM_NAME, SQL, PARAM\n"
                          "from roj_sql\n"
                          "where modulo = :modulo\n"
                          "order by data desc, id desc");
}
