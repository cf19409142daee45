/*
 * Keeps a credit account per business: requests for credit, and the movements that carry its
 * running balance. A paid loose guide enters through SolicitacaoGuiaAvulsa and its reversal
 * through CancelarGuiaAvulsa; both read the guide, fill a TSolicitacaoCredito and let Registrar
 * insert the request. Registrar can go straight on to Aprovar, which locks the last movement, adds
 * a new one through TMovimentoSolicitacao and marks the request approved. TdmCredito holds the
 * statements they share. The balance is not stored apart: it is the final balance of the
 * business's last movement, so each movement must start from the one before it.
 */
#include "SolicitacaoCredito.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "Info.h"

#include <QVariant>

namespace {

// solicitacao_LerMovimento reads these columns by position, 0 to 8; a change in the order here
// must be made there too.
const QString solicitacao_ColunasMovimento = QStringLiteral(
    "M.ID_EXTRATO_MOVIMENTO, M.ID_EXTRATO_SOLICITACAO, M.ID_PARCELA, M.TP_OPERACAO, M.ID_USUARIO, "
    "M.VL_LANCAMENTO, M.VL_SALDO_INICIO, M.VL_SALDO_FINAL, M.DT_HR_MOVIMENTO");

TRecordMovimentoSolicitacao solicitacao_LerMovimento(const TConsulta &consulta)
{
    TRecordMovimentoSolicitacao movimento;
    movimento.IDMovimento = InteiroOuZero(consulta.Valor(0));
    movimento.IDSolicitacao = InteiroOuZero(consulta.Valor(1));
    movimento.IDParcela = InteiroOuZero(consulta.Valor(2));
    // InsereMovimento stores the enum's number and this casts it back, so renumbering
    // TTipoOperacao would change the meaning of stored rows.
    movimento.TipoOperacao = static_cast<TTipoOperacao>(InteiroOuZero(consulta.Valor(3)));
    movimento.CodigoUsuario = InteiroOuZero(consulta.Valor(4));
    movimento.Valor = NumeroOuZero(consulta.Valor(5));
    movimento.SaldoInicial = NumeroOuZero(consulta.Valor(6));
    movimento.SaldoFinal = NumeroOuZero(consulta.Valor(7));
    movimento.Data = consulta.Valor(8).toDateTime();
    return movimento;
}

// What a loose guide pays in the services-tax module: its first detail
// that is a services-tax instalment, with the business and the carnê's
// notice number.
struct TGuiaAvulsa
{
    int Mobiliario = 0;
    int Aviso = 0;
    int Parcela = 0;
    double ValorDetalhe = 0;
};

// The inner joins drop details whose origin is not a services-tax instalment; the lowest
// REFERENCIAL among the rest wins. Null parts count as 0, so a value of 80 with null correction, 5
// of interest and 2 of fine gives 87. No such detail gives nullopt.
std::optional<TGuiaAvulsa> solicitacao_LerGuia(int guia)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "select DA.REFERENCIAL_MOBILIARIO, C.AVISO, P.REFERENCIAL, "
        "coalesce(D.VALOR, 0) + coalesce(D.CORRECAO, 0) + coalesce(D.JUROS, 0) + coalesce(D.MULTA, 0) "
        "from ZEQ_LOTE_PARCELAS_DET D "
        "join PONF_PARCELAS P on P.REFERENCIAL = D.REF_ORIGEM "
        "join PONF_CARNES C on C.REFERENCIAL = P.REFERENCIAL_CARNE "
        "join PONF_DADOS_ANUAIS DA on DA.REFERENCIAL = C.REFERENCIAL_DADOS "
        // "+ 0": the first row is found by the filter's index, not by a walk of the primary key.
        "where D.REF_LOTE = :GUIA order by D.REFERENCIAL + 0 $$rows(1)$$"));
    consulta.Vincular(QStringLiteral("GUIA"), guia);
    consulta.Executar();
    if (!consulta.Proximo())
        return std::nullopt;
    TGuiaAvulsa lida;
    lida.Mobiliario = InteiroOuZero(consulta.Valor(0));
    lida.Aviso = InteiroOuZero(consulta.Valor(1));
    lida.Parcela = InteiroOuZero(consulta.Valor(2));
    lida.ValorDetalhe = NumeroOuZero(consulta.Valor(3));
    return lida;
}

// The refusal of an action, its problems one per line.
ERecusa solicitacao_Recusa(const QString &titulo, const QStringList &problemas)
{
    return ERecusa(titulo, QStringLiteral("O preenchimento do(s) campo(s) listado(s) está errado ou nulo:\n")
                               + problemas.join(QLatin1Char('\n')));
}

} // namespace

// ---- TdmCredito

void TdmCredito::AtualizaSolicitacao(int idSolicitacao, TStatusSolicitacao status)
{
    // The status is stored as the enum's number, while GetValorCreditoParcela and Registrar write
    // 1 and 0 straight into their SQL; the three must stay in step.
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "update PONF_EXTRATO_SOLICITACAO set ST_SOLICITACAO = :STATUS where ID_EXTRATO_SOLICITACAO = :ID"));
    consulta.Vincular(QStringLiteral("STATUS"), static_cast<int>(status));
    consulta.Vincular(QStringLiteral("ID"), idSolicitacao);
    consulta.ExecutarUmaLinha();
}

// Net credit approved for an instalment. Requests still at status 0 are left out, and reversals
// count as negative amounts: 100.00 approved and then -100.00 approved gives 0, which lets the
// instalment be credited again. The rounding keeps leftover fractions from spoiling the callers'
// comparisons with 0.
double TdmCredito::GetValorCreditoParcela(int idMobiliario, int idParcela)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "select sum(VALOR) from PONF_EXTRATO_SOLICITACAO "
        "where ID_MOBILIARIO = :MOBILIARIO and ID_PARCELA = :PARCELA and TP_LANCAMENTO = :TIPO "
        "and ST_SOLICITACAO = 1"));
    consulta.Vincular(QStringLiteral("MOBILIARIO"), idMobiliario);
    consulta.Vincular(QStringLiteral("PARCELA"), idParcela);
    consulta.Vincular(QStringLiteral("TIPO"), TipoLancamentoGuiaAvulsa);
    return RoundDec(NumeroOuZero(consulta.ValorUnico()), 2);
}

void TdmCredito::InsereMovimento(const TRecordMovimentoSolicitacao &movimento)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "insert into PONF_EXTRATO_MOVIMENTO (ID_EXTRATO_MOVIMENTO, ID_EXTRATO_SOLICITACAO, VL_LANCAMENTO, "
        "VL_SALDO_INICIO, VL_SALDO_FINAL, TP_OPERACAO, ID_PARCELA, DT_HR_MOVIMENTO, ID_USUARIO) "
        "values (:ID, :SOLICITACAO, :VALOR, :INICIO, :FINAL, :OPERACAO, :PARCELA, :DATA, :USUARIO)"));
    consulta.Vincular(QStringLiteral("ID"), movimento.IDMovimento);
    consulta.Vincular(QStringLiteral("SOLICITACAO"), movimento.IDSolicitacao);
    consulta.Vincular(QStringLiteral("VALOR"), movimento.Valor);
    consulta.Vincular(QStringLiteral("INICIO"), movimento.SaldoInicial);
    consulta.Vincular(QStringLiteral("FINAL"), movimento.SaldoFinal);
    consulta.Vincular(QStringLiteral("OPERACAO"), static_cast<int>(movimento.TipoOperacao));
    // A movement without an instalment is stored with a typed null and not with 0.
    consulta.Vincular(QStringLiteral("PARCELA"),
                      movimento.IDParcela > 0 ? QVariant(movimento.IDParcela) : QVariant(QMetaType::fromType<int>()));
    consulta.Vincular(QStringLiteral("DATA"), movimento.Data);
    consulta.Vincular(QStringLiteral("USUARIO"), movimento.CodigoUsuario);
    consulta.Executar();
}

int TdmCredito::PegarProximoIDMovimento()
{
    return static_cast<int>(getGeneratorValor(QStringLiteral("PONF_EXTRATO_MOVIMENTO_G01"), 1));
}

int TdmCredito::PegarProximoIDSolicitacaoCredito()
{
    return static_cast<int>(getGeneratorValor(QStringLiteral("PONF_EXTRATO_SOLICITACAO_G01"), 1));
}

// "Last" means the highest movement id, not the latest date, so the ids must be handed out in
// rising order. The join is needed because the business is kept on the request and not on the
// movement.
std::optional<TRecordMovimentoSolicitacao> TdmCredito::PegarUltimoMovimentoDoMobiliario(int idMobiliario)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select %1 from PONF_EXTRATO_MOVIMENTO M "
                                     "join PONF_EXTRATO_SOLICITACAO S on S.ID_EXTRATO_SOLICITACAO = M.ID_EXTRATO_SOLICITACAO "
                                     "where S.ID_MOBILIARIO = :MOBILIARIO "
                                     "order by M.ID_EXTRATO_MOVIMENTO desc $$rows(1)$$")
                          .arg(solicitacao_ColunasMovimento));
    consulta.Vincular(QStringLiteral("MOBILIARIO"), idMobiliario);
    consulta.Executar();
    if (!consulta.Proximo())
        return std::nullopt;
    return solicitacao_LerMovimento(consulta);
}

std::optional<TRecordMovimentoSolicitacao> TdmCredito::TravarUltimoMovimentoDoMobiliario(int idMobiliario)
{
    // Lock the last movement, then make sure no later one was committed
    // while waiting for the lock; a later one is locked in its turn.
    auto ultimo = PegarUltimoMovimentoDoMobiliario(idMobiliario);
    // Say movement 10 is read and, during the wait for its lock, another transaction commits 11.
    // The second read gives 11, so the loop locks 11 and reads once more, ending when the row read
    // is the row just locked. A business without movements skips the loop and gives nullopt.
    while (ultimo) {
        TravarLinha(AliasPadrao, QStringLiteral("PONF_EXTRATO_MOVIMENTO"), {QStringLiteral("ID_EXTRATO_MOVIMENTO")},
                    {{QStringLiteral("ID_EXTRATO_MOVIMENTO"), ultimo->IDMovimento}});
        auto depois = PegarUltimoMovimentoDoMobiliario(idMobiliario);
        if (depois && depois->IDMovimento == ultimo->IDMovimento)
            return depois;
        ultimo = depois;
    }
    return std::nullopt;
}

// ---- TMovimentoSolicitacao

TMovimentoSolicitacao::TMovimentoSolicitacao(int AIDSolicitacao, bool AAprovar)
    : FIDSolicitacao(AIDSolicitacao)
    , FAprovar(AAprovar)
{
}

// Gathers all the problems instead of stopping at the first, so the user sees them in one message.
// A zero amount is refused only when the movement was created to approve.
QStringList TMovimentoSolicitacao::CheckPost() const
{
    QStringList problemas;
    if (FCodigoUsuario == 0)
        problemas << QStringLiteral("Usuário não definido para a operação.");
    if (FAprovar && FValorLancamento == 0)
        problemas << QStringLiteral("Valor de Lançamento não definido.");
    if (!FDataMovimento.isValid())
        problemas << QStringLiteral("Data de Movimento não definida.");
    if (FTipoOperacao == TTipoOperacao::toIndefinido)
        problemas << QStringLiteral("Tipo de Operação não definida.");
    return problemas;
}

bool TMovimentoSolicitacao::Inserir(TTipoOperacao ATipoOperacao, TStatusSolicitacao AStatusSolicitacao)
{
    // Set before the check, because CheckPost refuses an undefined operation type.
    FTipoOperacao = ATipoOperacao;
    const QStringList problemas = CheckPost();
    if (!problemas.isEmpty())
        throw solicitacao_Recusa(QStringLiteral("Inserir Movimento"), problemas);

    FIDMovimentoSolicitacao = FDmCredito.PegarProximoIDMovimento();
    // Replaces the caller's date with the server's time; the caller's date only had to be valid
    // for CheckPost.
    FDataMovimento = ServerNow();
    // From a balance of 50 and an amount of 20, an approval ends at 70. Cancelling an approved
    // request ends at 30, while cancelling one that was not approved leaves 50, since its amount
    // never entered the balance. Other operations record a movement without changing the balance.
    switch (FTipoOperacao) {
    case TTipoOperacao::toAprovado:
        FSaldoFinal = RoundDec(FSaldoInicial + FValorLancamento, 2);
        break;
    case TTipoOperacao::toCancelado:
        FSaldoFinal = AStatusSolicitacao == TStatusSolicitacao::Aprovada ? RoundDec(FSaldoInicial - FValorLancamento, 2)
                                                                          : FSaldoInicial;
        break;
    default:
        FSaldoFinal = FSaldoInicial;
        break;
    }

    TRecordMovimentoSolicitacao movimento;
    movimento.IDMovimento = FIDMovimentoSolicitacao;
    movimento.IDSolicitacao = FIDSolicitacao;
    movimento.IDParcela = FIDParcela;
    movimento.TipoOperacao = FTipoOperacao;
    movimento.CodigoUsuario = FCodigoUsuario;
    movimento.Valor = FValorLancamento;
    movimento.SaldoInicial = FSaldoInicial;
    movimento.SaldoFinal = FSaldoFinal;
    movimento.Data = FDataMovimento;
    FDmCredito.InsereMovimento(movimento);
    return true;
}

// ---- TSolicitacaoCredito

TSolicitacaoCredito::TSolicitacaoCredito(int AIDMobiliario)
    : FIDMobiliario(AIDMobiliario)
{
    // Read without a lock, so this balance is only a first view; Aprovar reads it again. A
    // business without movements starts at 0.
    FMovimentoOld = FDmCredito.PegarUltimoMovimentoDoMobiliario(AIDMobiliario);
    FSaldoInicial = FMovimentoOld ? FMovimentoOld->SaldoFinal : 0.0;
}

// Checks only approvals; any other action passes with an empty list. The amount is compared with 0
// alone, so the negative credit of a reversal is accepted.
QStringList TSolicitacaoCredito::CheckPost() const
{
    QStringList problemas;
    if (FAcaoSolicitacao == TAcaoSolicitacao::asAprovar) {
        if (FIDSolicitacaoCredito == 0)
            problemas << QStringLiteral("ID Solicitação não definido.");
        if (FValorCredito == 0)
            problemas << QStringLiteral("Valor do Crédito zerado.");
        if (FCodigoUsuario == 0)
            problemas << QStringLiteral("Usuário não definido para a operação.");
    }
    return problemas;
}

bool TSolicitacaoCredito::Aprovar()
{
    FAcaoSolicitacao = TAcaoSolicitacao::asAprovar;
    const QStringList problemas = CheckPost();
    if (!problemas.isEmpty())
        throw solicitacao_Recusa(QStringLiteral("Aprovar Solicitação"), problemas);

    // Movement and status change share this unit and are confirmed together; an exception on the
    // way leaves before Confirmar.
    TTransacao unidade(AliasPadrao);
    // The balance the approval starts from is the last movement's, read
    // again under its lock.
    FMovimentoOld = FDmCredito.TravarUltimoMovimentoDoMobiliario(FIDMobiliario);
    // The balance from the constructor may be out of date by now. Starting from it would write a
    // final balance that ignores a movement committed in between.
    FSaldoInicial = FMovimentoOld ? FMovimentoOld->SaldoFinal : 0.0;

    TMovimentoSolicitacao movimento(FIDSolicitacaoCredito, FAprovar);
    movimento.FCodigoUsuario = FCodigoUsuario;
    movimento.FIDParcela = FIDParcela;
    movimento.FValorLancamento = FValorCredito;
    movimento.FDataMovimento = FDataSolicitacao;
    movimento.FSaldoInicial = FSaldoInicial;
    // Always an approval, even for a reversal: from 100 with a credit of -30 it ends at 70.
    movimento.Inserir(TTipoOperacao::toAprovado, FStatusSolicitacao);
    FSaldoFinal = movimento.FSaldoFinal;

    FStatusSolicitacao = TStatusSolicitacao::Aprovada;
    FDmCredito.AtualizaSolicitacao(FIDSolicitacaoCredito, FStatusSolicitacao);
    unidade.Confirmar();
    return true;
}

// The caller sets instalment, amount and date first; the id, user and status are set here. The row
// goes in at status 0, and without AAprovar it stays there and moves no balance.
void TSolicitacaoCredito::Registrar(const QString &AObservacao, bool AAprovar)
{
    TTransacao unidade(AliasPadrao);
    FIDSolicitacaoCredito = FDmCredito.PegarProximoIDSolicitacaoCredito();
    FCodigoUsuario = Info.Codigo_Usuario;
    FObservacao = AObservacao;
    FStatusSolicitacao = TStatusSolicitacao::Pendente;

    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "insert into PONF_EXTRATO_SOLICITACAO (ID_EXTRATO_SOLICITACAO, REF_ORIGEM, TP_LANCAMENTO, ID_PARCELA, "
        "VALOR, ST_SOLICITACAO, ID_MOBILIARIO, DT_SOLICITACAO, OBS) "
        "values (:ID, null, :TIPO, :PARCELA, :VALOR, 0, :MOBILIARIO, :DATA, :OBS)"));
    consulta.Vincular(QStringLiteral("ID"), FIDSolicitacaoCredito);
    consulta.Vincular(QStringLiteral("TIPO"), TipoLancamentoGuiaAvulsa);
    consulta.Vincular(QStringLiteral("PARCELA"), FIDParcela);
    consulta.Vincular(QStringLiteral("VALOR"), FValorCredito);
    consulta.Vincular(QStringLiteral("MOBILIARIO"), FIDMobiliario);
    consulta.Vincular(QStringLiteral("DATA"), FDataSolicitacao);
    consulta.Vincular(QStringLiteral("OBS"), FObservacao);
    consulta.Executar();
    // Runs inside this unit, after the insert, because Aprovar updates the row just written. If it
    // refuses, for instance for a zero amount, the exception passes Confirmar by and the request
    // is not confirmed either.
    if (consulta.LinhasAfetadas() == 1 && AAprovar)
        Aprovar();
    unidade.Confirmar();
}

std::unique_ptr<TSolicitacaoCredito> TSolicitacaoCredito::SolicitacaoGuiaAvulsa(int AIdGuiaAvulsa, double AValorCredito,
                                                                                bool AAprovar)
{
    // nullptr means only that the guide pays no services-tax instalment. When the instalment
    // already has credit, the object still comes back, filled in but not registered, so a non-null
    // result does not prove a new request.
    const auto guia = solicitacao_LerGuia(AIdGuiaAvulsa);
    if (!guia)
        return nullptr;
    auto solicitacao = std::make_unique<TSolicitacaoCredito>(guia->Mobiliario);
    solicitacao->FIDParcela = guia->Parcela;
    solicitacao->FValorCredito = RoundDec(AValorCredito, 2);
    solicitacao->FDataSolicitacao = ServerNow();
    // A credit already approved for the instalment is not given twice.
    if (solicitacao->FDmCredito.GetValorCreditoParcela(guia->Mobiliario, guia->Parcela) == 0)
        solicitacao->Registrar(
            QStringLiteral("Crédito Gerado Automaticamente com o Pagamento da Guia Avulsa %1").arg(guia->Aviso),
            AAprovar);
    return solicitacao;
}

std::unique_ptr<TSolicitacaoCredito> TSolicitacaoCredito::CancelarGuiaAvulsa(int AidGuiaAvulsa, bool AAprovar)
{
    const auto guia = solicitacao_LerGuia(AidGuiaAvulsa);
    if (!guia)
        return nullptr;
    auto solicitacao = std::make_unique<TSolicitacaoCredito>(guia->Mobiliario);
    solicitacao->FIDParcela = guia->Parcela;
    // The reversal is an ordinary request with a negative amount, taken from the guide's own
    // detail: 87.00 becomes -87.00, and its approval lowers the balance by that much.
    solicitacao->FValorCredito = -RoundDec(guia->ValorDetalhe, 2);
    solicitacao->FDataSolicitacao = ServerNow();
    // Only a credit that is approved and still standing is reversed. Once the reversal is approved
    // and the sum is back at 0, a second call registers nothing.
    if (solicitacao->FDmCredito.GetValorCreditoParcela(guia->Mobiliario, guia->Parcela) > 0)
        solicitacao->Registrar(
            QStringLiteral("Estorno de Crédito por Reversão de Baixa Automática da Guia Avulsa %1").arg(guia->Aviso),
            AAprovar);
    return solicitacao;
}
