#include "BaixaParcela.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "DepositoJudicial.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "GuiaQuitacao.h"
#include "Ocorrencia.h"
#include "Parametros.h"
#include "SolicitacaoCredito.h"
#include "StatusCarne.h"
#include "StatusDivida.h"
#include "TabelasCarne.h"
#include "TabelasModulo.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QTime>
#include <QVariant>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

const QString baixa_Guia = QStringLiteral("ZEQ");
const QString baixa_Kolt = QStringLiteral("KOLT");
const QString baixa_Tela = QStringLiteral("Baixar Parcela");
constexpr int baixa_MotivoCancelamento = 125;

enum baixa_TipoDetalhe { baixa_Acordo = 0, baixa_Divida = 1, baixa_Deposito = 2, baixa_GuiaAvulsa = 3 };

// What one posting call carries to every instalment it posts.
struct TContextoBaixa
{
    QDate Data;
    int Status = 0;
    QString Processo;
    int IdTpOcorrencia = -1;
    int IdOcorrencia = -1;
    QHash<QString, QList<int>> Postadas;   // the instalments posted by this call, by module

    // CANCDIV, read when a rule first asks for it.
    bool CancelaDivida();

private:
    std::optional<bool> FCancelaDivida;
};

QDateTime baixa_DataHora(const QDate &data)
{
    return QDateTime(data, QTime(0, 0));
}

QString baixa_Lista(const QList<int> &codigos)
{
    QStringList textos;
    for (int codigo : codigos)
        textos << QString::number(codigo);
    return textos.join(QLatin1Char(','));
}

// "coluna in (...)" for keys the program read itself, at most 100 to a
// list, the lists joined by "or".
QString baixa_CondicaoLista(const QString &coluna, const QList<int> &chaves)
{
    if (chaves.isEmpty())
        return QStringLiteral("(1 = 0)");
    if (chaves.size() == 1)
        return QStringLiteral("%1 = %2").arg(coluna).arg(chaves.first());
    QStringList grupos;
    for (qsizetype i = 0; i < chaves.size(); i += 100)
        grupos << QStringLiteral("%1 in (%2)").arg(coluna, baixa_Lista(chaves.mid(i, 100)));
    return QStringLiteral("(%1)").arg(grupos.join(QStringLiteral(" or ")));
}

bool baixa_CancelaDivida()
{
    return ParametroValor(QStringLiteral("CANCDIV"), baixa_Kolt, QStringLiteral("S")).toString().trimmed().toUpper()
           == QLatin1String("S");
}

bool TContextoBaixa::CancelaDivida()
{
    if (!FCancelaDivida)
        FCancelaDivida = baixa_CancelaDivida();
    return *FCancelaDivida;
}

// An instalment of a carnê as the posting reads it.
struct TParcelaDoCarne
{
    int Referencial = 0;
    QVariant Parcela;
    QVariant Status;
};

// An instalment and its carnê, both rows locked for this unit of work;
// when asked and the carnê exists, its instalments (the one posted among
// them) as they stand before the posting. Where only the carnê was locked
// (ParcelaTravada false), the instalment was read among them, and its
// update holds only while it is still as read.
struct TParcelaTravada
{
    int Carne = 0;
    int Numero = 0;
    int Status = 0;
    bool CarneExiste = false;
    int StatusCarne = 0;
    bool ParcelaTravada = true;
    QList<TParcelaDoCarne> Parcelas;
};

// The carnê's instalments as they stand, read once the carnê is locked:
// every posting and reversal of the carnê locks it first, so they stay so
// until this unit writes them.
QList<TParcelaDoCarne> baixa_ParcelasDoCarne(const TTabelasCarne &t, int carne)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select REFERENCIAL, PARCELA, STATUS from %1 where %2 = :CARNE")
                          .arg(t.Parcelas, t.LigacaoCarne));
    consulta.Vincular(QStringLiteral("CARNE"), carne);
    consulta.Executar();
    QList<TParcelaDoCarne> parcelas;
    while (consulta.Proximo())
        parcelas.append({InteiroOuZero(consulta.Valor(0)), consulta.Valor(1), consulta.Valor(2)});
    return parcelas;
}

// The instalment and its carnê, both locked by one statement where the
// server locks rows over a join; each is read as last committed once
// locked. None when the server cannot, or when no row comes: the
// instalment, its carnê or the link between them is missing, and the
// statements table by table answer as they always did.
std::optional<TParcelaTravada> baixa_TravarJuntas(const TTabelasCarne &t, int refParcela)
{
    const QString trava = TDialeto::DaConexao(AliasPadrao).TravaJuncao({QStringLiteral("C"), QStringLiteral("P")});
    if (trava.isEmpty())
        return std::nullopt;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select C.STATUS, P.%2, P.PARCELA, P.STATUS from %1 P "
                                     "join %3 C on C.REFERENCIAL = P.%2 where P.REFERENCIAL = :PARCELA")
                          .arg(t.Parcelas, t.LigacaoCarne, t.Carnes)
                      + trava);
    consulta.Vincular(QStringLiteral("PARCELA"), refParcela);
    consulta.Executar();
    if (!consulta.Proximo())
        return std::nullopt;
    TParcelaTravada lida;
    lida.CarneExiste = true;
    lida.StatusCarne = InteiroOuZero(consulta.Valor(0));
    lida.Carne = InteiroOuZero(consulta.Valor(1));
    lida.Numero = InteiroOuZero(consulta.Valor(2));
    lida.Status = InteiroOuZero(consulta.Valor(3));
    return lida;
}

// The carnê of the instalment, found through it in the same statement, is
// locked; lida says whether it exists and its status.
void baixa_TravarCarne(const TTabelasCarne &t, int refParcela, TParcelaTravada &lida)
{
    TConsulta carne(AliasPadrao);
    carne.Preparar(QStringLiteral("select REFERENCIAL, STATUS from %1 where REFERENCIAL = "
                                  "(select %2 from %3 where REFERENCIAL = :PARCELA)")
                       .arg(t.Carnes, t.LigacaoCarne, t.Parcelas)
                   + TDialeto::DaConexao(AliasPadrao).TravaLinha());
    carne.Vincular(QStringLiteral("PARCELA"), refParcela);
    carne.Executar();
    if (carne.Proximo()) {
        lida.CarneExiste = true;
        lida.Carne = InteiroOuZero(carne.Valor(0));
        lida.StatusCarne = InteiroOuZero(carne.Valor(1));
    }
}

// Where the server locks one table a statement (Firebird), and a lock is
// a write of its own there: the carnê is locked and its instalments read,
// the posted one among them, which is left unlocked (its update holds only
// while it is as read). None when the carnê or the instalment among its
// instalments is missing: the instalment is then locked as well.
std::optional<TParcelaTravada> baixa_TravarCarneLerParcelas(const TTabelasCarne &t, int refParcela)
{
    TParcelaTravada lida;
    baixa_TravarCarne(t, refParcela, lida);
    if (!lida.CarneExiste)
        return std::nullopt;
    lida.Parcelas = baixa_ParcelasDoCarne(t, lida.Carne);
    const auto propria = std::find_if(lida.Parcelas.cbegin(), lida.Parcelas.cend(),
                                      [refParcela](const TParcelaDoCarne &p) { return p.Referencial == refParcela; });
    if (propria == lida.Parcelas.cend() || ValorNulo(propria->Status))
        return std::nullopt;
    lida.Numero = InteiroOuZero(propria->Parcela);
    lida.Status = InteiroOuZero(propria->Status);
    lida.ParcelaTravada = false;
    return lida;
}

// The carnê is locked first, found through the instalment in the same
// statement, then the instalment.
std::optional<TParcelaTravada> baixa_TravarUmaAUma(const TTabelasCarne &t, int refParcela)
{
    TParcelaTravada lida;
    baixa_TravarCarne(t, refParcela, lida);
    const auto parcela = TravarLinha(AliasPadrao, t.Parcelas, {t.LigacaoCarne, QStringLiteral("PARCELA"), QStringLiteral("STATUS")},
                                     {{QStringLiteral("REFERENCIAL"), refParcela}});
    if (!parcela)
        return std::nullopt;
    lida.Carne = InteiroOuZero(parcela->at(0));
    lida.Numero = InteiroOuZero(parcela->at(1));
    lida.Status = InteiroOuZero(parcela->at(2));
    return lida;
}

// Every posting and reversal of a carnê locks it before its instalment, so
// each waits for the one before it and reads the carnê's instalments (read
// apart, after the locks) as it left them.
// travarParcela asks for the instalment's own lock even where the carnê's
// would do.
std::optional<TParcelaTravada> baixa_TravarParcela(const TTabelasCarne &t, int refParcela, bool comIrmas,
                                                   bool travarParcela = true)
{
    std::optional<TParcelaTravada> lida = baixa_TravarJuntas(t, refParcela);
    if (!lida && comIrmas && !travarParcela)
        lida = baixa_TravarCarneLerParcelas(t, refParcela);
    if (!lida)
        lida = baixa_TravarUmaAUma(t, refParcela);
    if (lida && lida->CarneExiste && comIrmas && lida->ParcelaTravada)
        lida->Parcelas = baixa_ParcelasDoCarne(t, lida->Carne);
    return lida;
}

// ---- The debt register

// D009 of the debt from its active details; the debt is cancelled when it
// is open (D029 0) and nothing is left.
void baixa_RecalcularDivida(int divida)
{
    TravarLinha(AliasPadrao, QStringLiteral("KOLT_LDIVIDA"), {QStringLiteral("D029")},
                {{QStringLiteral("D000"), divida}});
    const double valor =
        RoundDec(NumeroOuZero(ValorUnicoSQL(
                     AliasPadrao,
                     QStringLiteral("select sum(coalesce(VALOR_IMPOSTO, 0) + coalesce(VALOR_TAXA, 0)) "
                                    "from KOLT_DETALHE where REF_LDIVIDA = :DIVIDA and coalesce(STATUS, 0) = 0"),
                     {{QStringLiteral("DIVIDA"), divida}})),
                 2);
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set D009 = :VALOR where D000 = :DIVIDA"),
                {{QStringLiteral("VALOR"), valor}, {QStringLiteral("DIVIDA"), divida}});
    if (valor == 0)
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update KOLT_LDIVIDA set D029 = 4, CANCELAMENTO_MANUAL = 0, D039 = :AGORA "
                                   "where D000 = :DIVIDA and D029 = 0"),
                    {{QStringLiteral("AGORA"), ServerNow()}, {QStringLiteral("DIVIDA"), divida}});
}

void baixa_Ocorrencia(const TContextoBaixa &ctx, int divida, const QString &texto)
{
    TOcorrencia ocorrencia;
    ocorrencia.Incluir(divida, baixa_MotivoCancelamento, ctx.IdTpOcorrencia, ctx.IdOcorrencia, ctx.Processo,
                       ServerNow(), texto, QStringLiteral("KOCD"), false);
}

// The execution of a debt cancelled with nothing left closes (4) when none
// of its debts is open any more.
void baixa_EncerrarExecucaoDaDivida(int divida)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select D029, D009, ID_EXECUCAO from KOLT_LDIVIDA where D000 = :DIVIDA"));
    consulta.Vincular(QStringLiteral("DIVIDA"), divida);
    consulta.Executar();
    if (!consulta.Proximo())
        return;
    const int execucao = InteiroOuZero(consulta.Valor(2));
    if (InteiroOuZero(consulta.Valor(0)) != 4 || NumeroOuZero(consulta.Valor(1)) != 0 || execucao <= 0)
        return;
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_EXECUCAO set STATUS = 4, CANCELAMENTO_MANUAL = 0 "
                               "where ID_EXECUCAO = :EXECUCAO and not exists (select 1 from KOLT_LDIVIDA "
                               "where ID_EXECUCAO = :EXECUCAO and D029 in (0, 1))"),
                {{QStringLiteral("EXECUCAO"), execucao}});
}

// The execution whose own agreement carnê is the carnê; 0 when none.
int baixa_ExecucaoDoCarne(int carne)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select ID_EXECUCAO from KOLT_EXECUCAO where ID_CARNE = :CARNE "
                                     // "+ 0": the first row is found by the filter's index, not by a walk of the primary key.
                                     "order by ID_EXECUCAO + 0 $$rows(1)$$"));
    consulta.Vincular(QStringLiteral("CARNE"), carne);
    consulta.Executar();
    return consulta.Proximo() ? InteiroOuZero(consulta.Valor(0)) : 0;
}

// The agreement carnê of KOLT paid: the prescription count of its debts
// starts again and, when it settles the agreement, the debts and their
// executions follow.
void baixa_AcordoPago(const TContextoBaixa &ctx, int refParcela, int numero, int carne, int novoStatus)
{
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set D074 = :DATA where D012 = :CARNE"),
                {{QStringLiteral("DATA"), baixa_DataHora(ctx.Data)}, {QStringLiteral("CARNE"), carne}});
    if (novoStatus != 10)
        return;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select C.CARNE_ANTERIOR, (select count(*) from KOLT_CARNES O "
                                     "where O.REFERENCIAL_DADOS = C.REFERENCIAL_DADOS and O.REFERENCIAL <> C.REFERENCIAL "
                                     "and O.STATUS in (2, 3, 4, 5)) from KOLT_CARNES C where C.REFERENCIAL = :CARNE"));
    consulta.Vincular(QStringLiteral("CARNE"), carne);
    consulta.Executar();
    if (!consulta.Proximo() || InteiroOuZero(consulta.Valor(1)) > 0)
        return;
    const int anterior = InteiroOuZero(consulta.Valor(0));
    const int acordo = anterior > 0 ? anterior : carne;
    const QList<std::pair<QString, QVariant>> doAcordo{{QStringLiteral("ACORDO"), acordo}};

    const bool quitado = ValidarQuitacaoExecucao(refParcela);
    if (quitado)
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update KOLT_LDIVIDA set D029 = 3 where D012 = :ACORDO and D029 = 1 and D012 > 0"),
                    doAcordo);
    const bool ajuizado = InteiroOuZero(ValorUnicoSQL(AliasPadrao,
                                                      QStringLiteral("select count(*) from KOLT_LDIVIDA "
                                                                     "where D012 = :ACORDO and D016 = 'S'"),
                                                      doAcordo)) > 0;
    if (!ajuizado)
        return;
    const QList<int> execucoes = InteirosSQL(AliasPadrao,
                                             QStringLiteral("select distinct ID_EXECUCAO from KOLT_LDIVIDA "
                                                            "where D012 = :ACORDO and ID_EXECUCAO is not null"),
                                             doAcordo);
    for (int execucao : execucoes)
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update KOLT_EXECUCAO set STATUS = 4, CANCELAMENTO_MANUAL = 0 "
                                   "where ID_EXECUCAO = :EXECUCAO and STATUS = 1 and ID_CARNE is null "
                                   "and not exists (select 1 from KOLT_LDIVIDA where ID_EXECUCAO = :EXECUCAO "
                                   "and D029 in (0, 1, 2, 6))"),
                    {{QStringLiteral("EXECUCAO"), execucao}});
    if (!quitado)
        return;
    const QList<int> proprias = InteirosSQL(AliasPadrao,
                                            QStringLiteral("select ID_EXECUCAO from KOLT_EXECUCAO "
                                                           "where ID_CARNE = :ACORDO and STATUS = 1"),
                                            doAcordo);
    for (int execucao : proprias)
        ExecutarSQL(
            AliasPadrao,
            QStringLiteral(
                "update KOLT_EXECUCAO set STATUS = case "
                "when not exists (select 1 from KOLT_LDIVIDA where ID_EXECUCAO = :EXECUCAO and D029 in (0, 1, 2, 6)) "
                "then 3 "
                "when not exists (select 1 from KOLT_LDIVIDA where ID_EXECUCAO = :EXECUCAO and D029 = 1) then 0 "
                "else 1 end where ID_EXECUCAO = :EXECUCAO"),
            {{QStringLiteral("EXECUCAO"), execucao}});
    // The court costs are those of the execution the agreement belongs to.
    updateExecucaoTramitacao(acordo, numero, baixa_ExecucaoDoCarne(acordo));
}

// A regular instalment posted with status 12 after its inscription: its
// detail in the debt register goes inactive and the debt follows.
void baixa_PosInscricao(TContextoBaixa &ctx, const QString &modulo, int refParcela, int numero, int carne)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select D.REF_LDIVIDA from KOLT_DETALHE D join KOLT_LDIVIDA L on L.D000 = D.REF_LDIVIDA "
                                     "where D.REF_PARCELA = :PARCELA and L.D001 = :MODULO order by D.REF_LDIVIDA $$rows(1)$$"));
    consulta.Vincular(QStringLiteral("PARCELA"), refParcela);
    consulta.Vincular(QStringLiteral("MODULO"), modulo);
    consulta.Executar();
    const int divida = consulta.Proximo() ? InteiroOuZero(consulta.Valor(0)) : 0;
    if (divida > 0) {
        if (ctx.CancelaDivida()) {
            ExecutarSQL(
                AliasPadrao,
                QStringLiteral("update KOLT_DETALHE set STATUS = 1, CANCELAMENTO_MANUAL = 0, DATA_INATIVACAO = :HOJE "
                               "where REF_LDIVIDA = :DIVIDA and REF_PARCELA = :PARCELA"),
                {{QStringLiteral("HOJE"), baixa_DataHora(ServerNow().date())},
                 {QStringLiteral("DIVIDA"), divida},
                 {QStringLiteral("PARCELA"), refParcela}});
            baixa_RecalcularDivida(divida);
            baixa_Ocorrencia(ctx, divida,
                             QStringLiteral("Cancelado o detalhe da Dívida por motivo de baixa no módulo de Origem"));
        }
        baixa_EncerrarExecucaoDaDivida(divida);
    }
    updateExecucaoTramitacao(carne, numero, baixa_ExecucaoDoCarne(carne));
}

// The single payment of an origin module paid: every detail of the
// carnê's regular instalments in the debt register goes inactive.
void baixa_UnicaDeOrigem(const TContextoBaixa &ctx, const TTabelasCarne &t, int carne)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select D.REF_LDIVIDA, D.REF_PARCELA from KOLT_DETALHE D "
                                     "join KOLT_LDIVIDA L on L.D000 = D.REF_LDIVIDA "
                                     "join %1 P on P.REFERENCIAL = D.REF_PARCELA "
                                     "where P.%2 = :CARNE and P.PARCELA > 0 and L.D001 = :MODULO "
                                     "order by D.REF_LDIVIDA, D.REF_PARCELA")
                          .arg(t.Parcelas, t.LigacaoCarne));
    consulta.Vincular(QStringLiteral("CARNE"), carne);
    consulta.Vincular(QStringLiteral("MODULO"), t.Modulo);
    consulta.Executar();
    QList<std::pair<int, int>> detalhes;
    while (consulta.Proximo())
        detalhes.append({InteiroOuZero(consulta.Valor(0)), InteiroOuZero(consulta.Valor(1))});

    QList<int> dividas;
    for (const auto &[divida, parcela] : detalhes) {
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update KOLT_DETALHE set STATUS = 1, CANCELAMENTO_MANUAL = 0 "
                                   "where REF_LDIVIDA = :DIVIDA and REF_PARCELA = :PARCELA"),
                    {{QStringLiteral("DIVIDA"), divida}, {QStringLiteral("PARCELA"), parcela}});
        baixa_RecalcularDivida(divida);
        baixa_Ocorrencia(ctx, divida,
                         QStringLiteral("Cancelado o detalhe da Dívida por motivo de baixa na unica no módulo de Origem"));
        if (!dividas.contains(divida))
            dividas.append(divida);
    }
    for (int divida : dividas)
        baixa_EncerrarExecucaoDaDivida(divida);
}

// ---- Posting

// The status a sibling of the posted instalment takes: a single payment
// (PARCELA 0) still open when a regular instalment is paid, a regular
// instalment still open when the single payment is paid; none otherwise.
std::optional<int> baixa_StatusIrma(const TCodigosStatus &c, int numeroPostada, const TParcelaDoCarne &irma)
{
    if (ValorNulo(irma.Parcela) || ValorNulo(irma.Status) || InteiroOuZero(irma.Status) != 0)
        return std::nullopt;
    const int numero = InteiroOuZero(irma.Parcela);
    if (numeroPostada > 0 ? numero == 0 : numero > 0)
        return numeroPostada > 0 ? c.UnicaPorParcelas : c.ParcelaPelaUnica;
    return std::nullopt;
}

// What is still open in the carnê besides what this call posted, and what
// went to the debt register (11), counted over its instalments as the
// posting leaves them: the rows read under the carnê's lock with the
// posted one and its siblings' new statuses.
std::pair<int, int> baixa_ResumoCarne(const TCodigosStatus &c, const TParcelaTravada &lida, int refParcela,
                                      int statusPostada, const QList<int> &postadas)
{
    int abertas = 0;
    int emDivida = 0;
    for (const TParcelaDoCarne &parcela : lida.Parcelas) {
        QVariant depois = parcela.Status;
        if (parcela.Referencial == refParcela)
            depois = statusPostada;
        else if (const auto irma = baixa_StatusIrma(c, lida.Numero, parcela))
            depois = *irma;
        if (ValorNulo(depois))
            continue;
        const int status = InteiroOuZero(depois);
        if (c.ParcelaAbertaPostagem.contains(status) && !postadas.contains(parcela.Referencial))
            ++abertas;
        if (status == 11)
            ++emDivida;
    }
    return {abertas, emDivida};
}

// Whether the sibling update would touch a row: without a carnê row its
// instalments were not read, and the update runs as it always did.
bool baixa_MudaIrmas(const TCodigosStatus &c, const TParcelaTravada &lida, int refParcela)
{
    if (!lida.CarneExiste)
        return true;
    for (const TParcelaDoCarne &parcela : lida.Parcelas)
        if (parcela.Referencial != refParcela && baixa_StatusIrma(c, lida.Numero, parcela))
            return true;
    return false;
}

// The writes of one posting to the instalments and the carnê, each to
// other rows, computed from what was read under the locks: one statement
// where the server joins writes (TDialeto::EscritasJuntas), else one by
// one in the order given.
class TEscritasBaixa
{
public:
    void Adicionar(const QString &sql, const TValoresSQL &valores)
    {
        FSentencas << sql;
        for (const auto &valor : valores)
            if (std::none_of(FValores.cbegin(), FValores.cend(), [&](const auto &v) { return v.first == valor.first; }))
                FValores.append(valor);
        FValoresPorSentenca.append(valores);
    }

    void Executar()
    {
        const QString juntas = TDialeto::DaConexao(AliasPadrao).EscritasJuntas(FSentencas);
        if (!juntas.isEmpty()) {
            ExecutarSQL(AliasPadrao, juntas, FValores);
            return;
        }
        for (qsizetype i = 0; i < FSentencas.size(); ++i)
            ExecutarSQL(AliasPadrao, FSentencas.at(i), FValoresPorSentenca.at(i));
    }

private:
    QStringList FSentencas;
    QList<TValoresSQL> FValoresPorSentenca;
    TValoresSQL FValores;   // every placeholder once, for the joined statement
};

// The posted instalment's own write: where it was not locked, it holds
// only while the instalment is still in its carnê with the status read,
// and runs alone first; false when another station changed it meanwhile.
bool baixa_GravarParcela(const TContextoBaixa &ctx, const TTabelasCarne &t, const TParcelaTravada &lida,
                         int refParcela, double valor, TEscritasBaixa &escritas)
{
    const QString colunaValor = t.Murv() ? QStringLiteral("VALOR_PAGTO") : QStringLiteral("VLR_PAGO");
    const QString sql =
        QStringLiteral("update %1 set DATA_PAGTO = :DATA, %2 = :VALOR, STATUS = :STATUS where REFERENCIAL = :PARCELA")
            .arg(t.Parcelas, colunaValor);
    const TValoresSQL valores{{QStringLiteral("DATA"), baixa_DataHora(ctx.Data)},
                              {QStringLiteral("VALOR"), RoundDec(valor, 2)},
                              {QStringLiteral("STATUS"), ctx.Status},
                              {QStringLiteral("PARCELA"), refParcela}};
    if (lida.ParcelaTravada) {
        escritas.Adicionar(sql, valores);
        return true;
    }
    TConsulta grava(AliasPadrao);
    grava.Preparar(sql + QStringLiteral(" and STATUS = :STATUS_LIDO and %1 = :CARNE_LIDO").arg(t.LigacaoCarne));
    for (const auto &valor : valores)
        grava.Vincular(valor.first, valor.second);
    grava.Vincular(QStringLiteral("STATUS_LIDO"), lida.Status);
    grava.Vincular(QStringLiteral("CARNE_LIDO"), lida.Carne);
    grava.Executar();
    return grava.LinhasAfetadas() == 1;
}

// Posts one instalment of a module with the value given. travarParcela
// locks the instalment itself, as a second attempt does when another
// station changed it between the read and the write.
void baixa_PostarParcela(TContextoBaixa &ctx, const QString &modulo, int refParcela, double valor,
                         bool travarParcela = false)
{
    const TTabelasCarne t = TabelasCarne(modulo);
    const TCodigosStatus &c = CodigosStatus(t.Modulo);
    const auto lida = baixa_TravarParcela(t, refParcela, true, travarParcela);
    if (!lida)
        throw EKoltErro(QStringLiteral("A parcela %1 do módulo %2 não foi encontrada.").arg(refParcela).arg(t.Modulo));
    TEscritasBaixa escritas;
    if (!baixa_GravarParcela(ctx, t, *lida, refParcela, valor, escritas)) {
        baixa_PostarParcela(ctx, modulo, refParcela, valor, true);
        return;
    }
    QList<int> &postadas = ctx.Postadas[t.Modulo];
    if (!postadas.contains(refParcela))
        postadas.append(refParcela);

    const TValoresSQL doCarne{{QStringLiteral("CARNE"), lida->Carne}};
    if (baixa_MudaIrmas(c, *lida, refParcela)) {
        if (lida->Numero > 0)
            escritas.Adicionar(QStringLiteral("update %1 set STATUS = %2 where %3 = :CARNE and PARCELA = 0 and STATUS = 0")
                                   .arg(t.Parcelas)
                                   .arg(c.UnicaPorParcelas)
                                   .arg(t.LigacaoCarne),
                               doCarne);
        else
            escritas.Adicionar(QStringLiteral("update %1 set STATUS = %2 where %3 = :CARNE and PARCELA > 0 and STATUS = 0")
                                   .arg(t.Parcelas)
                                   .arg(c.ParcelaPelaUnica)
                                   .arg(t.LigacaoCarne),
                               doCarne);
    }

    if (!lida->CarneExiste) {
        escritas.Executar();
        return;
    }
    const auto [abertas, emDivida] = baixa_ResumoCarne(c, *lida, refParcela, ctx.Status, postadas);
    int novoStatus = lida->StatusCarne;
    if (t.Murv()) {
        if (QList<int>{0, 1, 5}.contains(lida->StatusCarne))
            novoStatus = abertas == 0 ? c.CarneQuitado : c.CarneComPagamento;
    } else if (lida->StatusCarne < 6) {
        if (abertas > 0)
            novoStatus = c.CarneComPagamento;
        else
            novoStatus = emDivida > 0 ? c.CarneEmDivida : c.CarneQuitado;
    }
    escritas.Adicionar(QStringLiteral("update %1 set STATUS = :STATUS_CARNE where REFERENCIAL = :CARNE").arg(t.Carnes),
                       {{QStringLiteral("STATUS_CARNE"), novoStatus}, {QStringLiteral("CARNE"), lida->Carne}});
    escritas.Executar();

    if (t.Modulo == baixa_Kolt)
        baixa_AcordoPago(ctx, refParcela, lida->Numero, lida->Carne, novoStatus);

    if (lida->Numero > 0 && ctx.Status == 12)
        baixa_PosInscricao(ctx, t.Modulo, refParcela, lida->Numero, lida->Carne);
    else if (lida->Numero == 0 && t.Modulo != baixa_Kolt && t.Modulo != baixa_Guia && ctx.CancelaDivida())
        baixa_UnicaDeOrigem(ctx, t, lida->Carne);
}

// A detail of a guide.
struct TDetalheGuia
{
    int Origem = 0;
    QString Modulo;
    int Tipo = 0;
    double Total = 0;
};

QList<TDetalheGuia> baixa_DetalhesGuia(int guia)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select REF_ORIGEM, MODULO, TIPO, "
                                     "coalesce(VALOR, 0) + coalesce(CORRECAO, 0) + coalesce(MULTA, 0) + coalesce(JUROS, 0) "
                                     "from ZEQ_LOTE_PARCELAS_DET where REF_LOTE = :GUIA order by REFERENCIAL"));
    consulta.Vincular(QStringLiteral("GUIA"), guia);
    consulta.Executar();
    QList<TDetalheGuia> detalhes;
    while (consulta.Proximo()) {
        TDetalheGuia detalhe;
        detalhe.Origem = InteiroOuZero(consulta.Valor(0));
        detalhe.Modulo = consulta.Valor(1).toString().trimmed().toUpper();
        detalhe.Tipo = InteiroOuZero(consulta.Valor(2));
        detalhe.Total = NumeroOuZero(consulta.Valor(3));
        detalhes.append(detalhe);
    }
    return detalhes;
}

// The debts of the origin modules the guide has emptied (no active detail
// left), open and outside any execution, are cancelled.
void baixa_CancelarDividasDaGuia(int guia)
{
    const QList<int> dividas =
        InteirosSQL(AliasPadrao,
                    QStringLiteral("select distinct D.REF_LDIVIDA from ZEQ_LOTE_PARCELAS_DET G "
                                   "join KOLT_DETALHE D on D.REF_PARCELA = G.REF_ORIGEM "
                                   "join KOLT_LDIVIDA L on L.D000 = D.REF_LDIVIDA and L.D001 = G.MODULO "
                                   "where G.REF_LOTE = :GUIA and G.TIPO in (0, 3)"),
                    {{QStringLiteral("GUIA"), guia}});
    if (dividas.isEmpty())
        return;
    ExecutarSQL(
        AliasPadrao,
        QStringLiteral(
            "update KOLT_LDIVIDA set D029 = 4, CANCELAMENTO_MANUAL = 0, D039 = :AGORA "
            "where %1 and D029 = 0 and ID_EXECUCAO is null and not exists "
            "(select 1 from KOLT_DETALHE D where D.REF_LDIVIDA = KOLT_LDIVIDA.D000 and coalesce(D.STATUS, 0) = 0)")
            .arg(baixa_CondicaoLista(QStringLiteral("D000"), dividas)),
        {{QStringLiteral("AGORA"), ServerNow()}});
}

void baixa_PostarGuia(TContextoBaixa &ctx, int guia, double valor)
{
    const auto linha = TravarLinha(AliasPadrao, QStringLiteral("ZEQ_LOTE_PARCELAS"), {QStringLiteral("VALOR")},
                                   {{QStringLiteral("REFERENCIAL"), guia}});
    if (!linha)
        throw EKoltErro(QStringLiteral("A guia %1 não foi encontrada.").arg(guia));
    const QList<TDetalheGuia> detalhes = baixa_DetalhesGuia(guia);
    if (detalhes.isEmpty())
        throw EKoltErro(QStringLiteral("A guia %1 não possui detalhes a baixar.").arg(guia));

    const double valorGuia = NumeroOuZero(linha->at(0));
    const double razao = valorGuia != 0 ? valor / valorGuia : 1.0;
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update ZEQ_LOTE_PARCELAS set VALOR_PAGO = :VALOR, DTPAGTO = :DATA, STATUS = 10 "
                               "where REFERENCIAL = :GUIA"),
                {{QStringLiteral("VALOR"), RoundDec(valor, 2)},
                 {QStringLiteral("DATA"), baixa_DataHora(ctx.Data)},
                 {QStringLiteral("GUIA"), guia}});

    for (const TDetalheGuia &detalhe : detalhes) {
        const double postado = RoundDec(detalhe.Total * razao, 2);
        switch (detalhe.Tipo) {
        case baixa_Divida: {
            const int execucao = InteiroOuZero(
                ValorUnicoSQL(AliasPadrao, QStringLiteral("select ID_EXECUCAO from KOLT_LDIVIDA where D000 = :DIVIDA"),
                              {{QStringLiteral("DIVIDA"), detalhe.Origem}}));
            ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set D029 = 3 where D000 = :DIVIDA"),
                        {{QStringLiteral("DIVIDA"), detalhe.Origem}});
            if (execucao > 0)
                AtualizarSTProcessoExecucao(execucao, baixa_Tela, false);
            break;
        }
        case baixa_Deposito:
            DepositoJudicial()->QuitarGuiaDepositoJudicial(detalhe.Origem);
            break;
        case baixa_GuiaAvulsa:
            TSolicitacaoCredito::SolicitacaoGuiaAvulsa(guia, postado, true);
            baixa_PostarParcela(ctx, detalhe.Modulo, detalhe.Origem, postado);
            break;
        default:
            baixa_PostarParcela(ctx, detalhe.Modulo, detalhe.Origem, postado);
            break;
        }
    }
    if (ctx.CancelaDivida())
        baixa_CancelarDividasDaGuia(guia);
}

// ---- Reversal

bool baixa_TemParcelas(const QString &modulo)
{
    if (modulo.isEmpty())
        return false;
    if (modulo.toUpper() == QLatin1String("MURV"))
        return true;
    return !DicCamposLink(modulo.toUpper()).Tabela_Parcelas.isEmpty();
}

// What the reversal finds of an origin: the carnê of an instalment (or
// of a debt's agreement), the deposit itself; none when there is nothing.
std::optional<int> baixa_Procurar(const TDetalheGuia &detalhe)
{
    QVariant achado;
    switch (detalhe.Tipo) {
    case baixa_Divida:
        achado = ValorUnicoSQL(AliasPadrao, QStringLiteral("select D012 from KOLT_LDIVIDA where D000 = :CHAVE"),
                               {{QStringLiteral("CHAVE"), detalhe.Origem}});
        break;
    case baixa_Deposito:
        achado = ValorUnicoSQL(AliasPadrao,
                               QStringLiteral("select ID_DEPOSITO_JUDICIAL from KOLT_DEPOSITOS_JUDICIAIS "
                                              "where ID_DEPOSITO_JUDICIAL = :CHAVE"),
                               {{QStringLiteral("CHAVE"), detalhe.Origem}});
        break;
    default: {
        if (!baixa_TemParcelas(detalhe.Modulo))
            return std::nullopt;
        const TTabelasCarne t = TabelasCarne(detalhe.Modulo);
        achado = ValorUnicoSQL(
            AliasPadrao, QStringLiteral("select %1 from %2 where REFERENCIAL = :CHAVE").arg(t.LigacaoCarne, t.Parcelas),
            {{QStringLiteral("CHAVE"), detalhe.Origem}});
        break;
    }
    }
    if (ValorNulo(achado))
        return std::nullopt;
    return InteiroOuZero(achado);
}

// The earliest bank movement left of the target, other than the one being
// undone.
struct TMovimentoBancario
{
    QDate Data;
    double Valor = 0;
};

std::optional<TMovimentoBancario> baixa_MovimentoRestante(int refMovimento, int refParcela, const QString &modulo)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select DATA_PAGTO, VALOR_PAGO from FYQ_MOVIMENTOS "
                                     "where MODULO = :MODULO and REF_PARCELA = :PARCELA and REF_MOVIMENTO <> :MOVIMENTO "
                                     "and STATUS = 1 order by DATA_PAGTO, REF_MOVIMENTO"));
    consulta.Vincular(QStringLiteral("MODULO"), modulo);
    consulta.Vincular(QStringLiteral("PARCELA"), refParcela);
    consulta.Vincular(QStringLiteral("MOVIMENTO"), refMovimento);
    consulta.Executar();
    if (!consulta.Proximo())
        return std::nullopt;
    return TMovimentoBancario{consulta.Valor(0).toDateTime().date(), NumeroOuZero(consulta.Valor(1))};
}

void baixa_ReverterParcelaAvulsa(int refMovimento, int refParcela, const QString &modulo)
{
    if (!baixa_TemParcelas(modulo))
        return;
    const TTabelasCarne t = TabelasCarne(modulo);
    const QVariant carne = ValorUnicoSQL(
        AliasPadrao, QStringLiteral("select %1 from %2 where REFERENCIAL = :PARCELA").arg(t.LigacaoCarne, t.Parcelas),
        {{QStringLiteral("PARCELA"), refParcela}});
    if (ValorNulo(carne))
        return;
    const auto movimento = baixa_MovimentoRestante(refMovimento, refParcela, modulo);
    if (movimento) {
        BaixarParcela(t.Modulo, refParcela, movimento->Data, movimento->Valor, QString(), -1, -1);
    } else {
        AtualizarParcelas(refParcela, t.Modulo, baixa_Acordo);
    }
    if (InteiroOuZero(carne) > 0)
        AtualizaCarne(t.Modulo, InteiroOuZero(carne));
}

void baixa_ReverterGuia(int refMovimento, int guia)
{
    const QList<TDetalheGuia> detalhes = baixa_DetalhesGuia(guia);
    if (detalhes.isEmpty())
        return;
    bool avulsa = false;
    bool soDepositos = true;
    for (const TDetalheGuia &detalhe : detalhes) {
        avulsa = avulsa || detalhe.Tipo == baixa_GuiaAvulsa;
        soDepositos = soDepositos && detalhe.Tipo == baixa_Deposito;
    }
    if (avulsa)
        TSolicitacaoCredito::CancelarGuiaAvulsa(guia, true);

    // First pass: what exists is reversed; the carnês touched are kept to
    // be reconciled at the end.
    QList<bool> revertidos;
    QList<std::pair<QString, int>> carnes;
    for (const TDetalheGuia &detalhe : detalhes) {
        const auto achado = baixa_Procurar(detalhe);
        revertidos.append(achado.has_value());
        if (!achado)
            continue;
        AtualizarParcelas(detalhe.Origem, detalhe.Tipo == baixa_Divida ? baixa_Kolt : detalhe.Modulo, detalhe.Tipo);
        if ((detalhe.Tipo == baixa_Acordo || detalhe.Tipo == baixa_GuiaAvulsa || detalhe.Tipo == baixa_Divida) && *achado > 0)
            carnes.append({detalhe.Tipo == baixa_Divida ? baixa_Kolt : detalhe.Modulo, *achado});
    }
    if (soDepositos)
        return;

    const auto movimento = baixa_MovimentoRestante(refMovimento, guia, baixa_Guia);
    if (movimento) {
        BaixarParcela(baixa_Guia, guia, movimento->Data, movimento->Valor, QString(), -1, -1);
    } else {
        // Second pass: what the first pass did not find (a debt without an
        // agreement carnê) is reopened now that nothing pays the guide.
        for (qsizetype i = 0; i < detalhes.size(); ++i)
            if (!revertidos[i] && detalhes[i].Tipo != baixa_Deposito)
                AtualizarParcelas(detalhes[i].Origem, detalhes[i].Tipo == baixa_Divida ? baixa_Kolt : detalhes[i].Modulo,
                                  detalhes[i].Tipo);
        AtualizaCarne(baixa_Guia, guia);
    }
    for (const auto &[modulo, carne] : carnes)
        if (baixa_TemParcelas(modulo))
            AtualizaCarne(modulo, carne);
}

// ---- Undoing the payment of one origin

void baixa_ReverterDivida(int divida)
{
    const auto linha = TravarLinha(AliasPadrao, QStringLiteral("KOLT_LDIVIDA"), {QStringLiteral("ID_EXECUCAO")},
                                   {{QStringLiteral("D000"), divida}});
    if (!linha)
        return;
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_LDIVIDA set D029 = case when exists (select 1 from KOLT_CARNES C "
                               "where C.REFERENCIAL_DADOS = :DIVIDA and C.STATUS not in (6, 10)) then 1 else 0 end "
                               "where D000 = :DIVIDA"),
                {{QStringLiteral("DIVIDA"), divida}});
    const int execucao = InteiroOuZero(linha->at(0));
    if (execucao > 0)
        ExecutarSQL(
            AliasPadrao,
            QStringLiteral("update KOLT_EXECUCAO set STATUS = case when exists (select 1 from KOLT_LDIVIDA "
                           "where ID_EXECUCAO = :EXECUCAO and (D029 is null or D029 not in (3, 4))) then 0 else 3 end "
                           "where ID_EXECUCAO = :EXECUCAO"),
            {{QStringLiteral("EXECUCAO"), execucao}});
}

void baixa_ReverterParcela(int refParcela, const QString &modulo)
{
    const TTabelasCarne t = TabelasCarne(modulo);
    const TCodigosStatus &c = CodigosStatus(t.Modulo);
    const auto lida = baixa_TravarParcela(t, refParcela, false);
    if (!lida)
        return;
    const bool cancelaDivida = baixa_CancelaDivida();

    int restaurar = 0;
    if (t.Modulo != baixa_Kolt) {
        const int origem = InteiroOuZero(
            ValorUnicoSQL(AliasPadrao,
                          QStringLiteral("select count(*) from KOLT_DETALHE D "
                                         "join KOLT_LDIVIDA L on L.D000 = D.REF_LDIVIDA "
                                         "where D.REF_PARCELA = :PARCELA and L.D001 = :MODULO "
                                         "and coalesce(D.STATUS, 0) < 2"),
                          {{QStringLiteral("PARCELA"), refParcela}, {QStringLiteral("MODULO"), t.Modulo}}));
        if (origem > 0)
            restaurar = c.ParcelaOrigemDivida;
    }
    const QList<std::pair<QString, QVariant>> doCarne{{QStringLiteral("CARNE"), lida->Carne}};

    // With only this instalment paid, the single payment can be paid again.
    const int pagas =
        InteiroOuZero(ValorUnicoSQL(AliasPadrao,
                                    QStringLiteral("select count(*) from %1 where %2 = :CARNE and STATUS in (%3)")
                                        .arg(t.Parcelas, t.LigacaoCarne, baixa_Lista(c.UnicaPaga)),
                                    doCarne));
    if (pagas == 1) {
        const QString travada = t.Murv() ? QStringLiteral("STATUS = %1").arg(c.UnicaPorParcelas)
                                         : QStringLiteral("STATUS not in (0, 2, 8, 13)");
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update %1 set STATUS = 0 where %2 = :CARNE and PARCELA = 0 and %3")
                        .arg(t.Parcelas, t.LigacaoCarne, travada),
                    doCarne);
    }

    if (cancelaDivida) {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("select D.REF_LDIVIDA from KOLT_DETALHE D join KOLT_LDIVIDA L on L.D000 = D.REF_LDIVIDA "
                                         "where D.REF_PARCELA = :PARCELA and L.D001 = :MODULO "
                                         "and coalesce(D.CANCELAMENTO_MANUAL, 0) <> 1 order by D.REF_LDIVIDA $$rows(1)$$"));
        consulta.Vincular(QStringLiteral("PARCELA"), refParcela);
        consulta.Vincular(QStringLiteral("MODULO"), t.Modulo);
        consulta.Executar();
        if (consulta.Proximo()) {
            const int divida = InteiroOuZero(consulta.Valor(0));
            ExecutarSQL(
                AliasPadrao,
                QStringLiteral(
                    "update KOLT_DETALHE set STATUS = 0 where REF_LDIVIDA = :DIVIDA and REF_PARCELA = :PARCELA"),
                {{QStringLiteral("DIVIDA"), divida}, {QStringLiteral("PARCELA"), refParcela}});
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("update KOLT_LDIVIDA set D029 = case when D012 is null then 0 else 1 end "
                                       "where D000 = :DIVIDA and coalesce(CANCELAMENTO_MANUAL, 0) <> 1"),
                        {{QStringLiteral("DIVIDA"), divida}});
        }
    }

    const QString colunaValor = t.Murv() ? QStringLiteral("VALOR_PAGTO") : QStringLiteral("VLR_PAGO");
    ExecutarSQL(
        AliasPadrao,
        QStringLiteral("update %1 set %2 = null, DATA_PAGTO = null, STATUS = :STATUS where REFERENCIAL = :PARCELA")
            .arg(t.Parcelas, colunaValor),
        {{QStringLiteral("STATUS"), restaurar}, {QStringLiteral("PARCELA"), refParcela}});

    if (RestTotal(lida->Carne, t.Modulo))
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update %1 set STATUS = :STATUS where %2 = :CARNE and PARCELA = 0 and STATUS = %3")
                        .arg(t.Parcelas, t.LigacaoCarne)
                        .arg(c.UnicaPorParcelas),
                    {{QStringLiteral("STATUS"), restaurar}, {QStringLiteral("CARNE"), lida->Carne}});
    if (lida->Numero == 0)
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update %1 set STATUS = :STATUS where %2 = :CARNE and PARCELA > 0 and STATUS = %3")
                        .arg(t.Parcelas, t.LigacaoCarne)
                        .arg(c.ParcelaPelaUnica),
                    {{QStringLiteral("STATUS"), restaurar}, {QStringLiteral("CARNE"), lida->Carne}});
}

} // namespace

void BaixarParcela(const QString &Modulo, int Ref_Parcela, const QDate &Data_Pagto, double Valor, int StParc,
                   const QString &Processo, int IDTPOcorrencia, int IDOcorrencia)
{
    TContextoBaixa ctx;
    ctx.Data = Data_Pagto;
    ctx.Status = StParc;
    ctx.Processo = Processo;
    ctx.IdTpOcorrencia = IDTPOcorrencia;
    ctx.IdOcorrencia = IDOcorrencia;

    TTransacao unidade(AliasPadrao);
    if (Modulo.trimmed().toUpper() == baixa_Guia)
        baixa_PostarGuia(ctx, Ref_Parcela, Valor);
    else
        baixa_PostarParcela(ctx, Modulo, Ref_Parcela, Valor);
    unidade.Confirmar();
}

void BaixarParcela(const QString &Modulo, int Ref_Parcela, const QDate &Data_Pagto, double Valor,
                   const QString &Processo, int IDTPOcorrencia, int IDOcorrencia)
{
    Q_UNUSED(Processo);
    Q_UNUSED(IDTPOcorrencia);
    Q_UNUSED(IDOcorrencia);
    BaixarParcela(Modulo, Ref_Parcela, Data_Pagto, Valor, CodigosStatus(Modulo.trimmed().toUpper()).ParcelaAutomatica,
                  QString(), -1, -1);
}

void ReverterBaixaMovimento(int ARefMovimento, int ARefParcela, const QString &AModulo, int Zeq_Numero)
{
    TTransacao unidade(AliasPadrao);
    const QString modulo = AModulo.trimmed().toUpper();
    if (modulo == baixa_Guia) {
        const QString alvo = Zeq_Numero != 0 ? RetornaModuloGuia(Zeq_Numero) : RetornaModuloRefGuia(ARefParcela);
        if (!alvo.trimmed().isEmpty())
            baixa_ReverterGuia(ARefMovimento, ARefParcela);
    } else {
        baixa_ReverterParcelaAvulsa(ARefMovimento, ARefParcela, modulo);
    }
    unidade.Confirmar();
}

void AtualizarParcelas(int ARefParcela, const QString &AModulo, int ATipo)
{
    TTransacao unidade(AliasPadrao);
    switch (ATipo) {
    case baixa_Deposito:
        DepositoJudicial()->ReverterGuiaDepositoJudicial(ARefParcela);
        break;
    case baixa_Divida:
        baixa_ReverterDivida(ARefParcela);
        break;
    default:
        baixa_ReverterParcela(ARefParcela, AModulo.trimmed().toUpper());
        break;
    }
    unidade.Confirmar();
}
