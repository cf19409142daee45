/*
 * Carries out the operations on agreements and their instalments: settling, annulling,
 * reactivating, cancelling and remaking them, and preparing the rows of a payoff guide. The rules
 * of each operation lie in the TManutParcela or TManutCarne object the caller passes in; the
 * functions here fill its fields, pick the method and do the work around it. After an instalment
 * operation succeeds, UpdateExecucao brings the status of the agreement's executions into line
 * with its debt. Whole-agreement operations run inside a TTransacao, and any return before
 * Confirmar leaves the unit unconfirmed.
 */
#include "FrameAcordos.h"

#include "AcordoDivida.h"
#include "AjudaExecucao.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "Constantes.h"
#include "DepositoJudicial.h"
#include "Excecoes.h"
#include "FuncoesMatematicas.h"
#include "ManutCarne.h"
#include "ManutParcelaAcordo.h"
#include "ParametrosDividas.h"

#include <QVariant>

namespace frame_acordos {

// A status outside the list gives an empty text, which covers the -1 that UpdateExecucao uses for
// a null status.
QString TextoStatusExecucao(int status)
{
    return status >= 0 && status < vt_Status_Processo_Execucao.Count() ? vt_Status_Processo_Execucao.Texto(status) : QString();
}

// The main carnê of an agreement: the one a complementary carnê points to.
int CarnePrincipal(int carne)
{
    // Goes back one step only: the carnê found is not itself checked for a CARNE_ANTERIOR.
    const int anterior = InteiroOuZero(ValorUnicoSQL(AliasPadrao,
                                               QStringLiteral("select CARNE_ANTERIOR from KOLT_CARNES where REFERENCIAL = :CARNE"),
                                               {{QStringLiteral("CARNE"), carne}}));
    return anterior > 0 ? anterior : carne;
}

const QString MensagemReativacao =
    QStringLiteral("Não é Possível Reativar o Acordo, a(s) Dívida(s) do Acordo pode(m) estar:\r\n"
                   "Cancelada(s), em outra Execução, em outro Acordo, Processo de Execução Cancelado ou Existe Depósito "
                   "Judicial em Aberto.");

// A debt of the carnê's history that left its execution since, or is no
// longer open.
bool HistoricoImpedeReativacao(int carne)
{
    // The coalesce to -1 makes two nulls equal and a null different from a number. A plain "<>"
    // would yield unknown when one side is null, and a debt that left or entered an execution
    // would go uncounted.
    const int mudouExecucao = ValorUnicoSQL(
        AliasPadrao,
        QStringLiteral("select count(*) from KOLT_ACORDOS_HISTORICO h join KOLT_LDIVIDA d on d.D000 = h.REF_DIVIDA "
                       "where h.REF_ACORDO = :CARNE and coalesce(h.ID_EXECUCAO, -1) <> coalesce(d.ID_EXECUCAO, -1)"),
        {{QStringLiteral("CARNE"), carne}}).toInt();
    if (mudouExecucao > 0)
        return true;
    return ValorUnicoSQL(AliasPadrao,
                         QStringLiteral("select count(*) from KOLT_ACORDOS_HISTORICO h join KOLT_LDIVIDA d on d.D000 = h.REF_DIVIDA "
                                        "where h.REF_ACORDO = :CARNE and d.D029 <> 0"),
                         {{QStringLiteral("CARNE"), carne}})
               .toInt()
           > 0;
}

} // namespace frame_acordos

using namespace frame_acordos;

// Copies the status (D029) of the agreement's debt to its executions, with an audit entry and a
// history record for each change. Gives true only when some execution changed; momento is the text
// put in brackets at the end of the audit entry.
bool UpdateExecucao(int carne, const QString &momento)
{
    // The early returns below leave this unit unconfirmed, which loses nothing since they all come
    // before the first update.
    TTransacao unidade(AliasPadrao);
    const int principal = CarnePrincipal(carne);
    TConsulta base(AliasPadrao);
    // The debt must match from both sides: the carnê points to it by REFERENCIAL_DADOS and its
    // D012 points back to the carnê. Without such a debt there is no status to copy.
    base.Preparar(QStringLiteral("select d.D029 from KOLT_LDIVIDA d join KOLT_CARNES c on c.REFERENCIAL = :CARNE "
                                 "where d.D000 = c.REFERENCIAL_DADOS and d.D012 = :CARNE"));
    base.Vincular(QStringLiteral("CARNE"), principal);
    base.Executar();
    if (!base.Proximo())
        return false;
    const int status = InteiroOuZero(base.Valor(0));
    // Only 0, 1 and 2 are passed on to executions; with any other debt status they keep what they
    // have.
    if (status < 0 || status > 2)
        return false;

    TConsulta execucoes(AliasPadrao);
    execucoes.Preparar(QStringLiteral("select ID_EXECUCAO, STATUS from KOLT_EXECUCAO where ID_CARNE = :CARNE and ID_CARNE > 0 "
                                      "order by ID_EXECUCAO"));
    execucoes.Vincular(QStringLiteral("CARNE"), principal);
    execucoes.Executar();
    // Changes are gathered before anything is written, so the updates do not touch the table while
    // it is being read and an empty list ends the work at once. With debt status 1 and executions
    // at null, 1 and 2, the first and third are kept, as -1 and 2.
    QList<std::pair<int, int>> mudam;
    while (execucoes.Proximo()) {
        // A null becomes -1, which differs from every accepted status, so an execution without a
        // status always receives one.
        const int anterior = execucoes.Valor(1).isNull() ? -1 : execucoes.Valor(1).toInt();
        if (anterior != status)
            mudam.append({execucoes.Valor(0).toInt(), anterior});
    }
    if (mudam.isEmpty())
        return false;
    TAuditoria auditor;
    for (const auto &[execucao, anterior] : mudam) {
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_EXECUCAO set STATUS = :STATUS where ID_EXECUCAO = :EXECUCAO"),
                    {{QStringLiteral("STATUS"), status}, {QStringLiteral("EXECUCAO"), execucao}});
        const QString de = TextoStatusExecucao(anterior);
        const QString para = TextoStatusExecucao(status);
        auditor.Auditar(QStringLiteral("Alterou o Status da Execução ") + QString::number(execucao) + QStringLiteral(" de ") + de
                        + QStringLiteral(" para ") + para + QStringLiteral("(") + momento + QStringLiteral(")"));
        CriaHistorico(execucao, QStringLiteral("STATUS"), QStringLiteral("Alteração de Status"), de, para);
    }
    unidade.Confirmar();
    return true;
}

// Names the operation for the audit text of UpdateExecucao. A statusBaixa of 1 decides before
// escolha is looked at, the same precedence GravarParcelas applies when it picks the method.
QString MomentoOperacao(int statusBaixa, int escolha, bool grupo)
{
    if (statusBaixa == 1)
        return grupo ? QStringLiteral("Baixar Grupo") : QString();
    switch (escolha) {
    case EscolhaParcela::Restituicao:
        return grupo ? QStringLiteral("Restituir Pagamento (Grupo)") : QStringLiteral("Restituir Pagamento");
    case EscolhaParcela::Anular:
        return grupo ? QStringLiteral("Anular Parcelas (Grupo)") : QStringLiteral("Anular");
    case EscolhaParcela::PagamentoCancelado:
        return grupo ? QStringLiteral("Cancelar Pagamento (Grupo)") : QStringLiteral("Cancela Pagamento");
    case EscolhaParcela::DataPagamento:
        return grupo ? QStringLiteral("Alterar Data de Pagamento (Grupo)") : QStringLiteral("Altera Data Pagamento");
    case EscolhaParcela::ValorParcela:
        return grupo ? QString() : QStringLiteral("Altera Valor da Parcela");
    default:
        return QString();
    }
}

// The maintenance objects ask for the process before they open their own
// unit; an outer unit here would hold it open while the clerk types.
QString GravarParcelas(TManutParcela &manut, const TEntradaParcelas &e, bool execucao)
{
    // The one value typed goes to both the paid value and the instalment value, because the
    // operation is chosen only further down.
    manut.DefinirValorPago(e.Valor);
    manut.DefinirValorParcela(e.Valor);
    manut.DefinirDataPagamento(e.DataPagamento);
    manut.DefinirDataVencimento(e.Vencimento);
    manut.Referencial = e.Parcela;
    manut.RefCarne = e.Carne;
    manut.ParcelaAcordo = e.Numero;
    manut.idExecucao = e.Execucao;
    const int total = int(e.Selecionadas.size());
    // Two or more selected make a group. With none selected the single path works on e.Parcela,
    // set above; with exactly one, the selection replaces it.
    const bool grupo = total >= 2;
    QString mensagem;
    bool feito = false;

    if (!grupo) {
        if (total == 1)
            manut.Referencial = e.Selecionadas.first().toInt();
        if (e.StatusBaixa == 1) {
            feito = manut.Baixar();
        } else {
            switch (e.Escolha) {
            case EscolhaParcela::Restituicao:
                feito = manut.RestituirPagamento();
                break;
            case EscolhaParcela::Anular:
                feito = manut.Anular();
                break;
            case EscolhaParcela::PagamentoCancelado:
                feito = manut.CancelarPagamento();
                break;
            case EscolhaParcela::DataPagamento:
                feito = manut.AlterarDataPgto();
                break;
            case EscolhaParcela::ValorParcela:
                // A value change leaves the execution as it is.
                if (!manut.AlterarVlrParcela())
                    throw EKoltErro(QStringLiteral("Não foi Possível Alterar o Valor da Parcela!"));
                return QString();
            default:
                return QString();
            }
        }
        // The message stays empty when the operation reports failure, so the caller can tell that
        // there is nothing to announce.
        if (feito)
            mensagem = QStringLiteral("Alteração efetuada com sucesso");
    } else {
        manut.Referenciais = e.Selecionadas;
        // Emptied first because its size is reported in the group message; entries of an earlier
        // run would be counted again.
        manut.LogGrupo.clear();
        if (e.StatusBaixa == 1) {
            feito = manut.BaixarGrupo();
        } else {
            // the group forms of the choices: annul 0, cancel payment 1,
            // restitute 3, payment date 4; a value has none
            static const int codigos[] = {3, 0, 1, 4};
            // Escolha is used as the position in codigos, so this test also keeps the index within
            // its four entries. Restitution, the first choice, gives code 3.
            if (e.Escolha < EscolhaParcela::Restituicao || e.Escolha > EscolhaParcela::DataPagamento)
                return QString();
            feito = manut.AlterarGrupo(codigos[e.Escolha]);
        }
        if (feito)
            mensagem = MensagemGrupo(total, int(manut.LogGrupo.size()), e.StatusBaixa == 1);
    }
    // Runs only after a successful operation, since it reads the debt status that operation may
    // have changed. It is given any carnê of the agreement and finds the main one itself.
    if (feito && execucao)
        UpdateExecucao(e.Carne, MomentoOperacao(e.StatusBaixa, e.Escolha, grupo));
    return mensagem;
}

// Reactivates one instalment or a group. An empty result means nothing was selected or the
// operation did not succeed, and then the executions are not touched either.
QString ReativarParcelas(TManutParcela &manut, const QStringList &selecionadas, int carne, bool execucao)
{
    const int total = int(selecionadas.size());
    if (total == 0)
        return QString();
    QString mensagem;
    if (total == 1) {
        manut.Referencial = selecionadas.first().toInt();
        if (!manut.ReativarParcela())
            return QString();
        mensagem = QStringLiteral("Alteração de status efetuada com sucesso");
    } else {
        manut.Referenciais = selecionadas;
        manut.LogGrupo.clear();
        // 2 is the group code of reactivation, the one missing from the list in GravarParcelas.
        if (!manut.AlterarGrupo(2))
            return QString();
        mensagem = MensagemGrupo(total, int(manut.LogGrupo.size()), false);
    }
    if (execucao)
        UpdateExecucao(carne, total == 1 ? QStringLiteral("Reativar Parcela") : QStringLiteral("Reativar Parcela (Grupo)"));
    return mensagem;
}

// Gives the value to propose for a payment date, or nothing when the value shown can stay. With
// the due date on the 10th and today the 8th, paying on the 15th recalculates, paying on the 5th
// gives valor back and paying on the 8th gives no value.
std::optional<double> ValorNaDataPagamento(int refParcela, int numero, double valor, double desconto,
                                           const QDate &vencimento, const QDate &pagamento, const QDate &hoje)
{
    // Number 0 is settled before any date is looked at: 1000.00 with a discount of 50.00 gives
    // 950.00 even when paid late.
    if (numero == 0)
        return RoundDec(valor - desconto, 2);
    // Comes before the comparison with today, so a payment made today on an overdue instalment is
    // still recalculated. Paying on the due date itself is not late.
    if (pagamento.isValid() && vencimento.isValid() && pagamento > vencimento)
        return ValorInicialBaixa(refParcela, pagamento);
    if (pagamento != hoje)
        return valor;
    return std::nullopt;
}

void AtualizaVencimentos(int carne, int parcela, const QDate &inicial, const QDate &novo, bool replicar,
                         const QString &auditoriaForm)
{
    if (!replicar) {
        // The earliest date among the later instalments is the limit, whichever of them holds it.
        // Number 0 is left out here too. With replicar the check is skipped altogether.
        const QVariant posterior = ValorUnicoSQL(
            AliasPadrao,
            QStringLiteral("select min(VENCIMENTO) from KOLT_PARCELAS where REFERENCIAL_CARNE = :CARNE and PARCELA <> 0 "
                           "and PARCELA > :PARCELA"),
            {{QStringLiteral("CARNE"), carne}, {QStringLiteral("PARCELA"), parcela}});
        // Null means no later instalment, so any date passes. With the next one due on 10 May, 9
        // May is accepted and 10 May refused.
        if (!posterior.isNull() && novo >= posterior.toDateTime().date())
            throw ERecusa(QStringLiteral("Atenção!"),
                          QStringLiteral("A Data do Vencimento não pode ser maior ou igual ao da Parcela posterior e nem igual a "
                                         "Parcela selecionada, sem replicar as alterações nas próximas parcelas!!!"));
    }
    AlterarVencimentos(carne, parcela, inicial, novo, replicar, auditoriaForm);
}

// The debts whose D012 names the agreement, as "12,15,40" in ascending order; empty when there are
// none.
QString DividasDoAcordo(int acordo)
{
    const QList<int> dividas = InteirosSQL(AliasPadrao, QStringLiteral("select D000 from KOLT_LDIVIDA where D012 = :ACORDO order by D000"),
                                           {{QStringLiteral("ACORDO"), acordo}});
    QStringList lista;
    for (const int divida : dividas)
        lista << QString::number(divida);
    return lista.join(u',');
}

// Cancels the agreement and gives the list of its debts. No value means the cancellation did not
// happen, while an empty list means it did, for an agreement without debts.
std::optional<QString> CancelarAcordoExecucao(int carne, int referencialAcordo, TManutCarne &manut)
{
    TTransacao unidade(AliasPadrao);
    // Read before Cancelar, because the list depends on D012 still linking the debts to the
    // agreement.
    const QString dividas = DividasDoAcordo(referencialAcordo);
    manut.Referencial = carne;
    if (!manut.Cancelar())
        return std::nullopt;
    // Queued rather than called here, so that the calculation runs on a confirmed cancellation and
    // not on one that may still be undone. The number is captured by value and stays valid however
    // late it runs.
    if (FormulaCancelamentoAcordo())
        unidade.AposConfirmar([referencialAcordo] { DepositoJudicial()->CalculoFracaoFormula(referencialAcordo); });
    unidade.Confirmar();
    return dividas;
}

// Unlike CarnePrincipal, moves to the previous carnê only when a debt in that carnê's history is
// free of any agreement (D012 null or 0). Otherwise the carnê given is the one to reactivate.
int CarneReativacao(int carne)
{
    const int anterior = InteiroOuZero(ValorUnicoSQL(
        AliasPadrao,
        QStringLiteral("select c.CARNE_ANTERIOR from KOLT_CARNES c where c.REFERENCIAL = :CARNE and exists ("
                       "select 1 from KOLT_ACORDOS_HISTORICO h join KOLT_LDIVIDA d on d.D000 = h.REF_DIVIDA "
                       "where h.REF_ACORDO = c.CARNE_ANTERIOR and coalesce(d.D012, 0) = 0)"),
        {{QStringLiteral("CARNE"), carne}}));
    return anterior > 0 ? anterior : carne;
}

bool ReativarAcordoExecucao(int carne, int idExecucao, bool execucao, TManutCarne &manut)
{
    TTransacao unidade(AliasPadrao);
    // Both obstacles are tested inside the unit and before Reativar, so a refusal leaves nothing
    // changed.
    if (HistoricoImpedeReativacao(carne) || DepositoJudicial()->ExisteDepositoPendente(idExecucao))
        throw ERecusa(QStringLiteral("Atenção!!!"), MensagemReativacao);
    const int acordo = CarneReativacao(carne);
    manut.Referencial = acordo;
    if (!manut.Reativar())
        return false;
    // Must follow Reativar: the executions are found through debts whose D012 names the agreement,
    // and those links have to be back in place first.
    if (execucao)
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update KOLT_EXECUCAO set ID_CARNE = :CARNE where ID_EXECUCAO in "
                                   "(select d.ID_EXECUCAO from KOLT_LDIVIDA d where d.D012 = :CARNE)"),
                    {{QStringLiteral("CARNE"), acordo}});
    unidade.Confirmar();
    return true;
}

QList<int> ExecucoesDoCarne(int carne)
{
    return InteirosSQL(AliasPadrao, QStringLiteral("select ID_EXECUCAO from KOLT_EXECUCAO where ID_CARNE = :CARNE order by ID_EXECUCAO"),
                       {{QStringLiteral("CARNE"), carne}});
}

bool RefazerAcordoExecucao(int carne, bool execucao, TManutCarne &manut,
                           const std::function<bool(const QList<int> &execucoes)> &assistente)
{
    // Read before the cancellation, which may detach the executions from the carnê; the assistant
    // needs the list to build the new agreement.
    const QList<int> execucoes = ExecucoesDoCarne(carne);
    TTransacao unidade(AliasPadrao);
    manut.Referencial = carne;
    if (!manut.Cancelar())
        return false;
    // Only the execution agreement window makes the new agreement: without
    // it the cancellation is undone rather than left half done.
    if (!execucao || !assistente(execucoes))
        return false;
    // Reached only when the assistant reports success, so the cancellation and the new agreement
    // are confirmed together. The assistant works while this unit is open.
    unidade.Confirmar();
    return true;
}

// Collects the unpaid rows for a payoff guide. It moves the current row of carnes and leaves it on
// the last one, so a caller that needs its position must restore it.
QList<TParcelaGuiaAcordo> ParcelasGuiaQuitacao(TConjuntoDados &carnes)
{
    QList<TParcelaGuiaAcordo> parcelas;
    for (int i = 0; i < carnes.Quantidade(); ++i) {
        carnes.IrPara(i);
        // The choice rests on the exact display text of the status; changing that wording
        // elsewhere would leave the guide empty.
        if (carnes.Valor(QStringLiteral("V_Status_Parcela")).toString() != QLatin1String("Sem Pagamento"))
            continue;
        TParcelaGuiaAcordo parcela;
        // Numbers only the rows taken, without gaps: if the second of four rows is paid, the
        // others become 1, 2 and 3.
        parcela.IDGeraGuia = int(parcelas.size()) + 1;
        parcela.NumParc = carnes.Valor(QStringLiteral("V_Nome_Parcela")).toString();
        parcela.Vencimento = carnes.Valor(QStringLiteral("VENCIMENTO")).toDateTime().date();
        parcela.RefOrigem = carnes.Valor(QStringLiteral("REFPARCELA")).toInt();
        parcela.RefCarne = carnes.Valor(QStringLiteral("REFCARNE")).toInt();
        parcela.Valor = RoundDec(carnes.Valor(QStringLiteral("VALOR")).toDouble(), 2);
        parcela.Correcao = RoundDec(carnes.Valor(QStringLiteral("CORRECAO")).toDouble(), 2);
        parcela.Multa = RoundDec(carnes.Valor(QStringLiteral("MULTA")).toDouble(), 2);
        parcela.Juros = RoundDec(carnes.Valor(QStringLiteral("JUROS")).toDouble(), 2);
        // Added from the rounded parts so that the total agrees with the figures beside it. Parts
        // of 100.004, 2.004, 1.004 and 0.004 give 103.00, while the unrounded sum of 103.016 would
        // give 103.02.
        parcela.Total = RoundDec(parcela.Valor + parcela.Correcao + parcela.Multa + parcela.Juros, 2);
        parcelas.append(parcela);
    }
    return parcelas;
}


