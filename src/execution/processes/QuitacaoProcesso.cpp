/*
 * Moves a process's debts between open (0) and settled (3) in D029, leaving an occurrence and a
 * change memory entry for each debt. Settling and reverting take the same path: checks without a
 * lock, then a transaction that locks the process row, checks its status again, locks the debts
 * and writes. The occurrences are also the state a reversal relies on, since their dates tell
 * whether a record was settled by process. A refusal reaches the caller as it was raised, while
 * other errors of the unit are replaced by the action's own message.
 */
#include "QuitacaoProcesso.h"

#include "AcoesExecucao.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "Info.h"
#include "LimitesLeilao.h"
#include "ProcessoOcorrencia.h"
#include "ServicosDicionario.h"
#include "StatusDivida.h"

#include <QDateTime>
#include <QList>
#include <QVariant>

#include <optional>

namespace {

const QString quit_Memoria = QStringLiteral("KOLT_LDIVIDA_M");
const QString quit_Confirmacao = QStringLiteral("Impossível prosseguir sem a confirmação do número do processo!");

// Takes no lock, so the answer may be out of date when it is used; settling and reverting ask
// again through quit_StatusTravado before they write.
int quit_Status(int idExecucao)
{
    return ValorUnicoSQL(AliasPadrao, QStringLiteral("select STATUS from KOLT_EXECUCAO where ID_EXECUCAO = :ID"),
                         {{QStringLiteral("ID"), idExecucao}})
        .toInt();
}

// The D000 order is also the order in which quit_DividasTravadas takes its locks, so two runs over
// the same debts queue up instead of each holding a row the other waits for.
QList<int> quit_Dividas(int idExecucao, int status)
{
    return InteirosSQL(AliasPadrao,
                       QStringLiteral("select D000 from KOLT_LDIVIDA where ID_EXECUCAO = :ID and D029 = :STATUS "
                                      "order by D000"),
                       {{QStringLiteral("ID"), idExecucao}, {QStringLiteral("STATUS"), status}});
}

// The process's debts of that status, each locked until the unit ends:
// a debt another clerk changed between the read and its lock is left out.
QList<int> quit_DividasTravadas(int idExecucao, int status)
{
    QList<int> travadas;
    for (const int divida : quit_Dividas(idExecucao, status)) {
        const std::optional<QVariantList> linha =
            TravarLinha(AliasPadrao, QStringLiteral("KOLT_LDIVIDA"), {QStringLiteral("D029"), QStringLiteral("ID_EXECUCAO")},
                        {{QStringLiteral("D000"), divida}});
        // Both columns are compared because the debt may have changed status or process before its
        // lock was granted. With 0 asked, a debt listed as 0 that now reads 3 is dropped, and so
        // is one whose row is gone.
        if (linha && linha->at(0).toInt() == status && linha->at(1).toInt() == idExecucao)
            travadas.append(divida);
    }
    return travadas;
}

// The process's status, its row locked until the unit ends.
int quit_StatusTravado(int idExecucao)
{
    const std::optional<QVariantList> linha = TravarLinha(AliasPadrao, QStringLiteral("KOLT_EXECUCAO"),
                                                          {QStringLiteral("STATUS")},
                                                          {{QStringLiteral("ID_EXECUCAO"), idExecucao}});
    // The -1 for a missing row equals neither 0 nor 3, so both callers refuse such a process.
    return linha ? linha->at(0).toInt() : -1;
}

// Turns a false from GravaProc into an exception, which takes the caller out of its transaction
// before the commit. The type is passed apart from the process's data because debts use the type
// of their own motive.
void quit_Ocorrencia(int refOrigem, int motivo, const TInfoOcorrencia &processo, int tipo, bool verificar)
{
    if (!GravaProc(Info.Modulo, refOrigem, motivo, processo.Processo, processo.Data, processo.Historico, false, tipo,
                   processo.IdOcorrencia, verificar, nullptr))
        throw EKoltErro(QStringLiteral("O processo informado foi recusado."));
}

} // namespace

bool QuitadoPorProcesso(int refOrigem, int motivoQuitacao, int motivoReversao)
{
    // Settled at 10:00 and reverted at 11:00 gives false; settled again at 12:00 gives true. The
    // comparison is strict, so equal times count as not settled. Without any reversal the maximum
    // is null, and the 1899 date stands in for it so that a settlement still compares as later.
    return ValorUnicoSQL(AliasPadrao,
                         QStringLiteral("select count(*) from UVE_OCORRENCIAS O\n"
                                        "where O.REF_ORIGEM = :REF and O.MOTIVO = :QUITACAO and O.ULT_ALTERACAO > \n"
                                        "  coalesce((select max(R.ULT_ALTERACAO) from UVE_OCORRENCIAS R\n"
                                        "            where R.REF_ORIGEM = :REF_R and R.MOTIVO = :REVERSAO), :ZERO)"),
                         {{QStringLiteral("REF"), refOrigem},
                          {QStringLiteral("QUITACAO"), motivoQuitacao},
                          {QStringLiteral("REF_R"), refOrigem},
                          {QStringLiteral("REVERSAO"), motivoReversao},
                          {QStringLiteral("ZERO"), QDateTime(QDate(1899, 12, 30), QTime(0, 0))}})
               .toInt()
           > 0;
}

void ValidarQuitacaoProcesso(int idExecucao, const QDate &hoje)
{
    // The auction limit comes first, so its refusal is the one shown when the status would be
    // refused too.
    VerificarQuitacaoLeilao(LeilaoDoProcesso(idExecucao), hoje, QStringLiteral("Atenção!"));
    if (quit_Status(idExecucao) != 0)
        throw ERecusa(QStringLiteral("Aviso"), QStringLiteral("Apenas Execução em aberto podem ser quitadas por processo!"));
}

void QuitarProcesso(int idExecucao, const TInfoOcorrencia &processo)
{
    if (!processo.Confirmado)
        throw ERecusa(QStringLiteral("Aviso"), quit_Confirmacao);
    // Refuses early, before a transaction is opened and a lock waited for.
    if (quit_Status(idExecucao) != 0)
        throw ERecusa(QStringLiteral("Aviso"), QStringLiteral("Apenas Execução em aberto podem ser quitadas por processo!"));
    try {
        TTransacao transacao(AliasPadrao);
        // Checked again under the lock: another clerk may have changed it.
        if (quit_StatusTravado(idExecucao) != 0)
            throw ERecusa(QStringLiteral("Aviso"),
                          QStringLiteral("Apenas Execução em aberto podem ser quitadas por processo!"));
        // The locked list is taken before anything is written, and the occurrences and the memory
        // entries both work from it.
        const QList<int> dividas = quit_DividasTravadas(idExecucao, 0);
        const int tipoDivida = RetornaTPOcorrencia(MotivoQuitacaoDivida);
        for (const int divida : dividas)
            quit_Ocorrencia(divida, MotivoQuitacaoDivida, processo, tipoDivida, false);
        quit_Ocorrencia(idExecucao, MotivoQuitacaoProcesso, processo, processo.TipoOcorrencia, true);
        // One moment for the whole settlement, so the memory entries of its debts carry the same
        // time. The new value (3) is passed before the former one (0).
        const QDateTime momento = ServerNow();
        for (const int divida : dividas)
            TF_Mem::AdicionarMemoria(quit_Memoria, divida, QString(), QStringLiteral("3"), QStringLiteral("0"),
                                     QStringLiteral("D029"), momento);
        // The condition on D029 leaves debts in other statuses, such as suspended (6), untouched.
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set D029 = 3 where ID_EXECUCAO = :ID and D029 = 0"),
                    {{QStringLiteral("ID"), idExecucao}});
        // Must follow the update: the status is recomputed from the debts, which would still be
        // open before it.
        AtualizarSTProcessoExecucao(idExecucao, QStringLiteral("Cadastro da Execução - Quitação por Processo"), false);
        transacao.Confirmar();
    } catch (const ERecusa &) {
        // Keeps the caption and text of the refusal, such as the one for a status changed before
        // the lock.
        throw;
    } catch (const EKoltErro &) {
        throw ERecusa(QStringLiteral("Aviso"), QStringLiteral("Falha na quitação da divida!"));
    }
}

void ValidarReversaoQuitacao(int idExecucao)
{
    const QString titulo = QStringLiteral("Validar Processo");
    if (quit_Status(idExecucao) != 3)
        throw ERecusa(titulo, QStringLiteral("Somente processos quitados podem ser revertidos!"));
    // Status 3 alone does not tell how the process was settled; the occurrences do.
    if (!QuitadoPorProcesso(idExecucao, MotivoQuitacaoProcesso, MotivoReversaoProcesso))
        throw ERecusa(titulo, QStringLiteral("Somente processos quitados manualmente por processo podem ser revertidos!"));
}

int ReverterQuitacaoProcesso(int idExecucao, const TInfoOcorrencia &processo)
{
    const QString titulo = QStringLiteral("Reverter Quitação de Execução");
    if (!processo.Confirmado)
        throw ERecusa(QStringLiteral("Reverter Quitação de Processo de Execução"), quit_Confirmacao);
    ValidarReversaoQuitacao(idExecucao);
    int revertidas = 0;
    try {
        TTransacao transacao(AliasPadrao);
        const int tipoDivida = RetornaTPOcorrencia(MotivoReversaoDivida);
        const QDateTime momento = ServerNow();
        // Only the status is asked again under the lock; whether the settlement was by process is
        // asked for each debt in the loop.
        if (quit_StatusTravado(idExecucao) != 3)
            throw ERecusa(QStringLiteral("Validar Processo"), QStringLiteral("Somente processos quitados podem ser revertidos!"));
        for (const int divida : quit_DividasTravadas(idExecucao, 3)) {
            // A debt settled in another way stays at 3. With three debts at 3 and only two of them
            // settled by process, those two go back to 0 and the result is 2.
            if (!QuitadoPorProcesso(divida, MotivoQuitacaoDivida, MotivoReversaoDivida))
                continue;
            quit_Ocorrencia(divida, MotivoReversaoDivida, processo, tipoDivida, false);
            // Updated one by one, since not every debt at 3 has to qualify.
            ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set D029 = 0 where D000 = :D and D029 = 3"),
                        {{QStringLiteral("D"), divida}});
            TF_Mem::AdicionarMemoria(quit_Memoria, divida, QString(), QStringLiteral("0"), QStringLiteral("3"),
                                     QStringLiteral("D029"), momento);
            ++revertidas;
        }
        // With no debt reverted the process keeps its status and gets no occurrence, and the
        // caller receives 0.
        if (revertidas > 0) {
            AtualizarSTProcessoExecucao(idExecucao,
                                        QStringLiteral("Cadastro da Execução - Reversão de Quitação por Processo"), false);
            quit_Ocorrencia(idExecucao, MotivoReversaoProcesso, processo, processo.TipoOcorrencia, true);
        }
        transacao.Confirmar();
    } catch (const ERecusa &) {
        throw;
    } catch (const EKoltErro &) {
        throw ERecusa(titulo, QStringLiteral("Falha na reversão de quitação de execução por processo"));
    }
    return revertidas;
}

void ValidarCancelamentoDividas(const TProcessoAcao &processo)
{
    // Only a process in agreement (1) is checked here; any other status passes.
    if (processo.Status != 1)
        return;
    const QString mensagem = QStringLiteral("Não é Possível Cancelar um Processo com o Status de \"Em Acordo\"!");
    if (processo.IdCarne != 0)
        throw ERecusa(QStringLiteral("Cancelar Débito"), mensagem);
    // Debts at 3 and 4 alone give 0 and pass, while a single one at 6 is enough to refuse.
    const int ativas =
        ValorUnicoSQL(AliasPadrao,
                      QStringLiteral("select count(*) from KOLT_LDIVIDA where ID_EXECUCAO = :ID and D029 in (0, 1, 2, 6)"),
                      {{QStringLiteral("ID"), processo.IdExecucao}})
            .toInt();
    if (ativas > 0)
        throw ERecusa(QStringLiteral("Cancelar Débito"), mensagem);
}
