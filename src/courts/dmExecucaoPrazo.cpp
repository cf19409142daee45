/*
 * Stores deadline reminders and the processes attached to them, and builds the queries that sort
 * those processes into on time, due soon and overdue. Writes go through one script object: Definir
 * sets parameters by name, then a statement is run by its position inside a transaction. Most
 * writers turn a refusal into a logged false, while CadastrarPrazo lets the error through. The
 * read side shares one class expression and one :HOJE parameter, so the counts per reminder and
 * the process list agree when given the same day.
 */
#include "dmExecucaoPrazo.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "FuncoesDatas.h"
#include "Info.h"

#include <QDateTime>
#include <QDebug>
#include <QTime>
#include <QVariant>

namespace {
namespace dmexecucaoprazo {

// The statements of the script, in their positions. %1 is the server's
// clock, %2 the server's date at midnight.
const char *const comandos[][2] = {
    {"AdicionarPrazo",
     "INSERT INTO KOLT_INTIMACAO_PRAZO (ID_INTIMACAO_PRAZO, ID_USUARIO, DS_PRAZO, DT_CADASTRO, QT_PRAZO, TP_DATA, "
     "ST_ALARME, INTERVALO_ALARME, OBS_PRAZO) VALUES (:ID_INTIMACAO_PRAZO, :ID_USUARIO, :DS_PRAZO, %1, :QT_PRAZO, 0, 1, "
     ":INTERVALO_ALARME, :OBS_PRAZO)"},
    {"ExcluirPrazo", "DELETE FROM KOLT_INTIMACAO_PRAZO WHERE ID_INTIMACAO_PRAZO = :ID_INTIMACAO_PRAZO"},
    {"StatusPrazo", "UPDATE KOLT_INTIMACAO_PRAZO SET ST_ALARME = :ST_ALARME WHERE ID_INTIMACAO_PRAZO = :ID_INTIMACAO_PRAZO"},
    {"EditarPrazo",
     "UPDATE KOLT_INTIMACAO_PRAZO SET DS_PRAZO = :DS_PRAZO, QT_PRAZO = :QT_PRAZO, INTERVALO_ALARME = :INTERVALO_ALARME, "
     "OBS_PRAZO = :OBS_PRAZO WHERE ID_INTIMACAO_PRAZO = :ID_INTIMACAO_PRAZO"},
    {"AdicionarExecucao",
     "INSERT INTO KOLT_INTIMACAO_PRAZO_DETALHE (ID_INTIMACAO_PRAZO, ID_EXECUCAO, ID_PROCURADOR, DT_PRAZO) "
     "VALUES (:ID_PRAZO, :ID_EXECUCAO, :ID_PROCURADOR, %2)"},
    {"RemoverExecucao", "DELETE FROM KOLT_INTIMACAO_PRAZO_DETALHE WHERE ID_DETALHE = :ID_DETALHE"},
};

// The processes attached to a reminder go with it.
const QString sqlExcluirDetalhes =
    QStringLiteral("DELETE FROM KOLT_INTIMACAO_PRAZO_DETALHE WHERE ID_INTIMACAO_PRAZO = :ID_INTIMACAO_PRAZO");

const QString geradorPrazo = QStringLiteral("KOLT_INTIMACAO_PRAZO_G01");

// The class of a detail D of reminder P on the day H.HOJE.
const QString sqlClasse = QStringLiteral(
    "CASE WHEN H.HOJE > $$dateadd(day, P.QT_PRAZO, D.DT_PRAZO)$$ THEN 2 "
    "WHEN H.HOJE >= $$dateadd(day, P.QT_PRAZO - P.INTERVALO_ALARME, D.DT_PRAZO)$$ THEN 1 ELSE 0 END");

// The day the classes are reckoned on, as a one-row table.
const QString sqlHoje = QStringLiteral(
    "(SELECT CAST(:HOJE AS TIMESTAMP) AS HOJE FROM ROJ_SEQUENCIA WHERE ID_SEQUENCIA = 1) H");

// A blank text becomes a null that still carries the string type; any other text is kept as typed,
// outer spaces included.
QVariant TextoOuNulo(const QString &texto)
{
    return texto.trimmed().isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(texto);
}

} // namespace dmexecucaoprazo
} // namespace

TdmExecucaoPrazo::TdmExecucaoPrazo(const QString &conexao)
    : FConexao(conexao.isEmpty() ? AliasPadrao : conexao)
    , scrPrazos(FConexao)
{
    const TDialeto dialeto = TDialeto::DaConexao(FConexao);
    // The order of the table gives each statement its position, and TComando refers to those
    // positions, so a statement added or moved here needs the same change in the enum. The
    // placeholders are filled by replace(), which leaves statements without them untouched.
    for (const auto &comando : dmexecucaoprazo::comandos)
        scrPrazos.AdicionarComando(QString::fromLatin1(comando[0]),
                                   QString::fromLatin1(comando[1])
                                       .replace(QStringLiteral("%1"), dialeto.Agora())
                                       .replace(QStringLiteral("%2"), QStringLiteral("CAST('TODAY' AS TIMESTAMP)")));
}

void TdmExecucaoPrazo::Definir(const QString &parametro, const QVariant &valor)
{
    scrPrazos.DefinirParametro(parametro, valor);
}

// Expects the parameters of the statement to be set already through Definir. The unit is confirmed
// only after the statement has run; an EKoltErro on the way skips the confirmation, is logged with
// the statement's name and comes back as false.
bool TdmExecucaoPrazo::Tentar(TComando comando)
{
    try {
        TTransacao transacao(FConexao);
        ExecStatement(scrPrazos, comando);
        transacao.Confirmar();
        return true;
    } catch (const EKoltErro &e) {
        qWarning().noquote() << "Lembretes de execução:" << scrPrazos.NomeComando(comando) << e.Mensagem();
        return false;
    }
}

bool TdmExecucaoPrazo::AdicionarExecucaoPrazo(int prazo, int execucao, int procurador)
{
    Definir(QStringLiteral("ID_PRAZO"), prazo);
    Definir(QStringLiteral("ID_EXECUCAO"), execucao);
    // An attorney of 0 or less means none and is stored as a null integer.
    Definir(QStringLiteral("ID_PROCURADOR"), procurador > 0 ? QVariant(procurador) : QVariant(QMetaType::fromType<int>()));
    return Tentar(cmdAdicionarExecucao);
}

bool TdmExecucaoPrazo::AtivaInativaPrazo(int prazo, bool ativar)
{
    Definir(QStringLiteral("ID_INTIMACAO_PRAZO"), prazo);
    Definir(QStringLiteral("ST_ALARME"), ativar ? 1 : 0);
    if (!Tentar(cmdStatusPrazo))
        return false;
    // Reached only when the change has been confirmed, so a refused one leaves no audit entry. The
    // prefix completes the verb: "Reativou" or "Inativou".
    AuditarNoPrograma(QStringLiteral("%1ativou o lembrete de execução de ID [%2]")
                          .arg(ativar ? QStringLiteral("Re") : QStringLiteral("In"))
                          .arg(prazo));
    return true;
}

bool TdmExecucaoPrazo::CadastrarPrazo(int prazo, int dias, int intervalo, const QString &nome,
                                      const QString &observacao)
{
    Definir(QStringLiteral("DS_PRAZO"), nome.trimmed());
    Definir(QStringLiteral("QT_PRAZO"), dias);
    Definir(QStringLiteral("INTERVALO_ALARME"), intervalo);
    Definir(QStringLiteral("OBS_PRAZO"), dmexecucaoprazo::TextoOuNulo(observacao));
    // The four values above serve both the insert and the update, so they are set once before the
    // branch. An edit leaves the creator, the creation date and the active state as they were,
    // since the update doesn't name those columns.
    TTransacao transacao(FConexao);
    if (prazo <= 0) {
        const int novo = int(getGeneratorValor(dmexecucaoprazo::geradorPrazo, 1));
        Definir(QStringLiteral("ID_INTIMACAO_PRAZO"), novo);
        Definir(QStringLiteral("ID_USUARIO"), Info.Codigo_Usuario);
        ExecStatement(scrPrazos, cmdAdicionarPrazo);
        AuditarNoPrograma(QStringLiteral("Incluiu novo lembrete de execução. [%1] - %2").arg(novo).arg(nome.trimmed()));
        FIDCadastrado = novo;
    } else {
        Definir(QStringLiteral("ID_INTIMACAO_PRAZO"), prazo);
        ExecStatement(scrPrazos, cmdEditarPrazo);
        AuditarNoPrograma(QStringLiteral("Editou lembrete de execução. ID [%1]").arg(prazo));
        FIDCadastrado = prazo;
    }
    transacao.Confirmar();
    return true;
}

bool TdmExecucaoPrazo::ExcluirPrazo(int prazo)
{
    try {
        TTransacao transacao(FConexao);
        // The details go before the reminder they refer to, in the same unit as its deletion and
        // the audit call. This statement is not part of the script, so it brings its own parameter
        // and the script's is set separately below.
        ExecutarSQL(FConexao, dmexecucaoprazo::sqlExcluirDetalhes, {{QStringLiteral("ID_INTIMACAO_PRAZO"), prazo}});
        Definir(QStringLiteral("ID_INTIMACAO_PRAZO"), prazo);
        ExecStatement(scrPrazos, cmdExcluirPrazo);
        AuditarNoPrograma(QStringLiteral("Excluiu o lembrete de execução de ID [%1]").arg(prazo));
        transacao.Confirmar();
        return true;
    } catch (const EKoltErro &e) {
        qWarning().noquote() << "Lembretes de execução: ExcluirPrazo" << e.Mensagem();
        return false;
    }
}

bool TdmExecucaoPrazo::RemoverExecucaoPrazo(int detalhe)
{
    Definir(QStringLiteral("ID_DETALHE"), detalhe);
    return Tentar(cmdRemoverExecucao);
}

void TdmExecucaoPrazo::LerProcessos(TConjuntoDados &dados, const QList<int> &classes, const QDate &hoje)
{
    dados.Fechar();
    dados.DefinirSQL(SQLProcessos(classes));
    // Midnight matters, as the attachment dates are stored at midnight too. Attached on 1 March
    // with QT_PRAZO 10 and INTERVALO_ALARME 3, a process is due on 11 March: class 0 up to the
    // 7th, 1 from the 8th to the 11th, 2 from the 12th. With a time of day in HOJE, the 11th
    // itself would already count as overdue.
    dados.DefinirParametro(QStringLiteral("HOJE"), QDateTime(hoje, QTime(0, 0)));
    dados.Abrir();
    dados.LerTodas();
}

QDate TdmExecucaoPrazo::Hoje() const
{
    return ServerNow().date();
}

QString TdmExecucaoPrazo::SQLLembretes(bool inativos)
{
    // The first arg call fills %1 and %2 and leaves %3, the class to count, for the two calls
    // below, which make one subquery for due soon and one for overdue. Joining the one-row day
    // table doesn't multiply the details. An inactive reminder counts 0 in both, though it may be
    // listed.
    const QString contagem = QStringLiteral(
        "(SELECT COUNT(*) FROM KOLT_INTIMACAO_PRAZO_DETALHE D CROSS JOIN %1 "
        " WHERE D.ID_INTIMACAO_PRAZO = P.ID_INTIMACAO_PRAZO AND P.ST_ALARME = 1 AND %2 = %3)")
                                 .arg(dmexecucaoprazo::sqlHoje, dmexecucaoprazo::sqlClasse);
    return QStringLiteral(
               "SELECT P.ID_INTIMACAO_PRAZO, U.NOME_COMPLETO, P.DT_CADASTRO, P.DS_PRAZO, P.QT_PRAZO, P.ST_ALARME, "
               "P.INTERVALO_ALARME, P.OBS_PRAZO, P.TP_DATA, %1 AS VENCENDO, %2 AS VENCIDAS "
               "FROM KOLT_INTIMACAO_PRAZO P LEFT JOIN UVE_USUARIOS U ON (U.CODIGO_USUARIO = P.ID_USUARIO) %3 "
               "ORDER BY P.DS_PRAZO, P.ID_INTIMACAO_PRAZO")
        .arg(contagem.arg(tpVencendo), contagem.arg(tpVencido),
             inativos ? QString() : QStringLiteral("WHERE P.ST_ALARME = 1"));
}

// The class is computed in an inner select because a WHERE can't use an alias of its own select
// list. TIPOAPENSAMENTO is 0 for a process under another master, 1 for one that more than one row
// names as master, and 2 otherwise; a row naming itself is counted, so a process that is merely
// its own master stays 2.
QString TdmExecucaoPrazo::SQLProcessos(const QList<int> &classes)
{
    QStringList filtro;
    // Each class left out becomes -1, a value the class expression never gives: {1, 2} yields
    // "-1,1,2". The IN list therefore is never empty, an empty selection returns no rows, and
    // numbers outside the three classes are ignored.
    for (int classe : {tpNoPrazo, tpVencendo, tpVencido})
        filtro << QString::number(classes.contains(classe) ? classe : -1);
    // The number of a process whose number is gone: the greatest of its
    // history rows, marked.
    return QStringLiteral(
               "SELECT * FROM (SELECT D.ID_DETALHE, D.ID_EXECUCAO, E.PROCESSO_CNJ, E.STATUS, E.ST_JURIDICO, "
               " ES.DS_STATUS AS DS_ST_JURIDICO, D.ID_PROCURADOR, PR.NOME AS DS_PROCURADOR, P.DS_PRAZO, P.OBS_PRAZO, "
               " D.DT_PRAZO, $$dateadd(day, P.QT_PRAZO, D.DT_PRAZO)$$ AS DT_VENCIMENTO, %1 AS TP_PRAZO, "
               " CASE WHEN E.PR_EXECUCAO IS NOT NULL AND TRIM(E.PR_EXECUCAO) <> '' "
               "  THEN TRIM(E.PR_EXECUCAO) || '/' || COALESCE(CAST(E.PR_EXECUCAO_ANO AS VARCHAR(6)), '') "
               "  ELSE (SELECT MAX(TRIM(EH.PR_EXECUCAO) || '/' || COALESCE(CAST(EH.PR_EXECUCAO_ANO AS VARCHAR(6)), '')) "
               "        FROM KOLT_EXECUCAO_HISTORICO EH WHERE EH.ID_EXECUCAO = E.ID_EXECUCAO) || '(EXCLUÍDO)' END AS PROCESSO, "
               " (SELECT TRIM(M.PR_EXECUCAO) || '/' || COALESCE(CAST(M.PR_EXECUCAO_ANO AS VARCHAR(6)), '') "
               "  FROM KOLT_EXECUCAO M WHERE M.ID_EXECUCAO = E.ID_MESTRE) AS PROCESSO_MESTRE, "
               " CASE WHEN E.ID_MESTRE IS NOT NULL AND E.ID_MESTRE <> E.ID_EXECUCAO THEN 0 "
               "  WHEN (SELECT COUNT(*) FROM KOLT_EXECUCAO A WHERE A.ID_MESTRE = E.ID_EXECUCAO) > 1 THEN 1 "
               "  ELSE 2 END AS TIPOAPENSAMENTO "
               "FROM KOLT_INTIMACAO_PRAZO_DETALHE D "
               "JOIN KOLT_INTIMACAO_PRAZO P ON (P.ID_INTIMACAO_PRAZO = D.ID_INTIMACAO_PRAZO) "
               "JOIN KOLT_EXECUCAO E ON (E.ID_EXECUCAO = D.ID_EXECUCAO) "
               "LEFT JOIN KOLT_EXECUCAO_STATUS ES ON (ES.ID_STATUS = E.ST_JURIDICO) "
               "LEFT JOIN KOLT_PROCURADORES PR ON (PR.ID_PROCURADOR = D.ID_PROCURADOR) "
               "CROSS JOIN %2 "
               "WHERE P.ST_ALARME = 1) X WHERE X.TP_PRAZO IN (%3) "
               "ORDER BY X.DS_PRAZO, X.DT_VENCIMENTO, X.ID_DETALHE")
        .arg(dmexecucaoprazo::sqlClasse, dmexecucaoprazo::sqlHoje, filtro.join(QLatin1Char(',')));
}
