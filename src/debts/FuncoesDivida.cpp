/*
 * Routines that keep a debt in step with what surrounds it: its agreement carnê, its payment
 * guides and the revisions that suspended it. The debt's status (D029) is either worked out from
 * the carnê's status or restored from the one saved with the revision. Each public routine that
 * writes opens its own TTransacao and must reach Confirmar, also on an early return; the helpers
 * in the anonymous namespace rely on the caller's. The others only read: they list debts by a
 * filter, look for a guide, or ask for a process as the parameters tell.
 */
#include "FuncoesDivida.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "Info.h"
#include "Parametros.h"
#include "ParametrosPagamentos.h"
#include "ProcessoOcorrencia.h"

#include <QList>
#include <QStringList>
#include <QTime>

#include <exception>
#include <optional>

namespace {

// Carnê statuses this file reads (the carnê table of the payment core).
constexpr int funcdiv_CarneQuitado = 10;

// Debt statuses (D029).
constexpr int funcdiv_DividaEmAberto = 0;
constexpr int funcdiv_DividaEmAcordo = 1;
constexpr int funcdiv_DividaAjuizada = 2;
constexpr int funcdiv_DividaQuitada = 3;
constexpr int funcdiv_DividaAnistiada = 5;
constexpr int funcdiv_DividaSuspensa = 6;

// The debt status an agreement carnê's status gives; nullopt for a status
// outside the carnê table.
std::optional<int> funcdiv_StatusDaDivida(int statusCarne, int complementares)
{
    // Carnê statuses 0 to 5 all leave the debt in agreement. Statuses 6, 7 and 8 would end in the
    // default branch, but funcdiv_CarneAcordo filters them out beforehand.
    if (statusCarne >= 0 && statusCarne <= 5)
        return funcdiv_DividaEmAcordo;
    switch (statusCarne) {
    case 9:
        return funcdiv_DividaAnistiada;
    case funcdiv_CarneQuitado:
        // A paid carnê settles the debt only when no complementary one is pending: status 10 with
        // 0 pending gives 3, with 2 pending it gives 1.
        return complementares == 0 ? funcdiv_DividaQuitada : funcdiv_DividaEmAcordo;
    case 11:
        return funcdiv_DividaAjuizada;
    case 12:
        return funcdiv_DividaSuspensa;
    default:
        return std::nullopt;
    }
}

// The agreement carnê's status and the count of its complementary carnês
// still to be paid (printed, delivered, with payment or with cancelled
// payments); nullopt when the carnê is missing, cancelled, replaced or in
// the debt register.
struct TCarneAcordo
{
    int Status = 0;
    int Complementares = 0;
};

std::optional<TCarneAcordo> funcdiv_CarneAcordo(int acordo)
{
    TConsulta carne(AliasPadrao);
    // The subquery counts the other carnês sharing REFERENCIAL_DADOS, leaving out the carnê itself
    // so that it is not taken for its own complement.
    carne.Preparar(QStringLiteral(
        "select C.STATUS, "
        "(select count(*) from KOLT_CARNES O where O.REFERENCIAL_DADOS = C.REFERENCIAL_DADOS "
        "and O.REFERENCIAL <> C.REFERENCIAL and O.STATUS in (2, 3, 4, 5)) "
        "from KOLT_CARNES C where C.REFERENCIAL = :CARNE and C.STATUS not in (6, 7, 8)"));
    carne.Vincular(QStringLiteral("CARNE"), acordo);
    carne.Executar();
    if (!carne.Proximo())
        return std::nullopt;
    return TCarneAcordo{InteiroOuZero(carne.Valor(0)), InteiroOuZero(carne.Valor(1))};
}

// The revisions due to end, with their process.
struct TRevisaoVencida
{
    int Id = 0;
    QString Numero;
    QString Ano;
};

QList<TRevisaoVencida> funcdiv_RevisoesVencidas()
{
    // Days that must have passed since a notification's conclusion, 30 unless REV-FIM says
    // otherwise. A notification concluded 29 days ago is left for a later run. Text that is no
    // number becomes 0, which removes the waiting time.
    const int dias = ParametroValor(QStringLiteral("REV-FIM"), Info.Modulo, QStringLiteral("30")).toInt();
    TConsulta revisoes(AliasPadrao);
    // A revision with several concluded notifications ends once.
    revisoes.Preparar(QStringLiteral(
        "select distinct R.ID_REVISAO, R.NR_PROCESSO, R.ANO_PROCESSO "
        "from IPTU_REVISAO_NOTIFICACAO N left join IPTU_REVISOES R on R.ID_REVISAO = N.ID_REVISAO "
        "where N.ST_NOTIFICACAO = 1 and R.ST_REVISAO in (0, 3, 4) "
        "and udf_daysbetween(N.DT_CONCLUSAO, %1) >= :DIAS "
        "order by R.ID_REVISAO").arg(TDialeto::DaConexao(AliasPadrao).Agora()));
    revisoes.Vincular(QStringLiteral("DIAS"), dias);
    revisoes.Executar();
    QList<TRevisaoVencida> lista;
    while (revisoes.Proximo())
        lista.append({InteiroOuZero(revisoes.Valor(0)), revisoes.Valor(1).toString(), revisoes.Valor(2).toString()});
    return lista;
}

// The debts a revision suspended, with the status each had before.
QList<std::pair<int, int>> funcdiv_DividasSuspensas(int revisao)
{
    TConsulta suspensas(AliasPadrao);
    suspensas.Preparar(QStringLiteral("select ID_DIVIDA, ST_DIVIDA from IPTU_REVISAO_DIVIDA_SUSP where ID_REVISAO = :REVISAO"));
    suspensas.Vincular(QStringLiteral("REVISAO"), revisao);
    suspensas.Executar();
    QList<std::pair<int, int>> dividas;
    while (suspensas.Proximo())
        dividas.append({InteiroOuZero(suspensas.Valor(0)), InteiroOuZero(suspensas.Valor(1))});
    return dividas;
}

// Ends one revision: marks it, gives its debts back the status they had, then writes the audit
// line. It confirms nothing itself; FinalizarProcessoRevisao holds the transaction for all of
// them.
void funcdiv_FinalizarRevisao(const TRevisaoVencida &revisao)
{
    TConsulta revisaoFim(AliasPadrao);
    revisaoFim.Preparar(QStringLiteral("update IPTU_REVISOES set ST_REVISAO = 1 where ID_REVISAO = :REVISAO"));
    revisaoFim.Vincular(QStringLiteral("REVISAO"), revisao.Id);
    revisaoFim.Executar();

    // A debt no longer suspended (paid, cancelled meanwhile) keeps its status.
    for (const auto &[divida, status] : funcdiv_DividasSuspensas(revisao.Id)) {
        TConsulta restaurar(AliasPadrao);
        // The status test sits in the update itself, so no separate read is needed. A debt saved
        // with status 2 and now at 6 returns to 2 and loses its D039; one now at 3 is not touched.
        restaurar.Preparar(QStringLiteral("update KOLT_LDIVIDA set D029 = :STATUS, D039 = null "
                                          "where D000 = :DIVIDA and D029 = :SUSPENSA"));
        restaurar.Vincular(QStringLiteral("STATUS"), status);
        restaurar.Vincular(QStringLiteral("DIVIDA"), divida);
        restaurar.Vincular(QStringLiteral("SUSPENSA"), funcdiv_DividaSuspensa);
        restaurar.Executar();
    }

    AuditarAcessoNoPrograma(QStringLiteral("IPTU_GERE_REVIS"),
                            QStringLiteral("Finalizou a revisão ") + QString::number(revisao.Id)
                                + QStringLiteral(", processo: ") + revisao.Numero + u'/' + revisao.Ano
                                + QStringLiteral(" | (Revisões Cadastrais)"));
}

} // namespace

// Works out the status from the agreement carnê named in D012 and writes it to every debt of that
// agreement, not just the one asked for. Debts without an agreement keep theirs.
void AtualizarStatusDivida(int AReferencial)
{
    TTransacao unidade(AliasPadrao);
    TConsulta divida(AliasPadrao);
    divida.Preparar(QStringLiteral("select D012 from KOLT_LDIVIDA where D000 = :DIVIDA"));
    divida.Vincular(QStringLiteral("DIVIDA"), AReferencial);
    const int acordo = InteiroOuZero(divida.ValorUnico());
    if (acordo == 0) {
        unidade.Confirmar();
        return;
    }

    // Two empty answers mean different things here. No usable carnê leaves the starting value, so
    // the debts go back to open (0); a carnê whose status has no translation empties the optional,
    // and nothing is written.
    std::optional<int> status = funcdiv_DividaEmAberto;
    if (const auto carne = funcdiv_CarneAcordo(acordo))
        status = funcdiv_StatusDaDivida(carne->Status, carne->Complementares);
    if (status) {
        TConsulta escrever(AliasPadrao);
        escrever.Preparar(QStringLiteral("update KOLT_LDIVIDA set D029 = :STATUS where D012 = :ACORDO"));
        escrever.Vincular(QStringLiteral("STATUS"), *status);
        escrever.Vincular(QStringLiteral("ACORDO"), acordo);
        escrever.Executar();
    }
    unidade.Confirmar();
}

// True when at least one guide with a status below 6 has a detail of type 1 pointing to this debt.
// REF_ORIGEM is matched together with MODULO, because the number alone does not say which module
// it belongs to.
bool ExisteGuiaQuitacao(int Ref_Divida)
{
    TConsulta guias(AliasPadrao);
    guias.Preparar(QStringLiteral(
        "select count(*) from ZEQ_LOTE_PARCELAS_DET D join ZEQ_LOTE_PARCELAS G on G.REFERENCIAL = D.REF_LOTE "
        "where D.MODULO = 'KOLT' and D.TIPO = 1 and D.REF_ORIGEM = :DIVIDA and G.STATUS < 6"));
    guias.Vincular(QStringLiteral("DIVIDA"), Ref_Divida);
    return InteiroOuZero(guias.ValorUnico()) > 0;
}

// Sets to 6 every guide that holds a detail of this debt. Only status 6 is passed over, whereas
// ExisteGuiaQuitacao counts just those below 6.
void CancelaGuiaDivida(int Ref_Divida)
{
    TTransacao unidade(AliasPadrao);
    TConsulta existe(AliasPadrao);
    // Only existence matters, so one row is enough; with none, the unit is closed without an
    // update.
    existe.Preparar(QStringLiteral(
        "select D.REF_LOTE from ZEQ_LOTE_PARCELAS_DET D join ZEQ_LOTE_PARCELAS G on G.REFERENCIAL = D.REF_LOTE "
        "where D.MODULO = 'KOLT' and D.TIPO = 1 and D.REF_ORIGEM = :DIVIDA and G.STATUS <> 6")
                    + TDialeto::DaConexao(AliasPadrao).LimitaLinhas(1));
    existe.Vincular(QStringLiteral("DIVIDA"), Ref_Divida);
    if (ValorNulo(existe.ValorUnico())) {
        unidade.Confirmar();
        return;
    }
    TConsulta cancelar(AliasPadrao);
    // The status belongs to the guide, not to its details, so a guide that also carries other
    // debts changes for them too.
    cancelar.Preparar(QStringLiteral(
        "update ZEQ_LOTE_PARCELAS set STATUS = 6 where STATUS <> 6 and REFERENCIAL in "
        "(select D.REF_LOTE from ZEQ_LOTE_PARCELAS_DET D where D.MODULO = 'KOLT' and D.TIPO = 1 and D.REF_ORIGEM = :DIVIDA)"));
    cancelar.Vincular(QStringLiteral("DIVIDA"), Ref_Divida);
    cancelar.Executar();
    unidade.Confirmar();
}

// Answers the references of the debts found as "12,15,40", or an empty text when there are none,
// which a caller must check before placing it in an SQL list. Only open debts count, plus
// suspended ones (6) when ATDIVSUS is S. An AExec other than P or N sets no condition on D016.
QString ConcatenarDividas(const QString &AFiltro, const QString &AExec, const QVariantMap &AParametros)
{
    const bool suspensas = ParametroValor(QStringLiteral("ATDIVSUS"), QStringLiteral("KOLT"), QStringLiteral("N")).toString()
                           == QLatin1String("S");
    QString sql = QStringLiteral("select d.D000 from KOLT_LDIVIDA d where d.D029 in (%1)")
                      .arg(suspensas ? QStringLiteral("0, 6") : QStringLiteral("0"));
    // The parentheses keep an "or" inside the filter from escaping the status condition. The
    // filter must name the table by its alias d, or not at all, and its markers are bound from
    // AParametros.
    if (!AFiltro.trimmed().isEmpty())
        sql += QStringLiteral(" and (") + AFiltro + u')';
    if (AExec == QLatin1String("P"))
        sql += QStringLiteral(" and d.D016 <> 'N'");
    else if (AExec == QLatin1String("N"))
        sql += QStringLiteral(" and d.D016 = 'N'");

    TConsulta dividas(AliasPadrao);
    dividas.Preparar(sql);
    for (auto it = AParametros.cbegin(); it != AParametros.cend(); ++it)
        dividas.Vincular(it.key(), it.value());
    dividas.Executar();
    QStringList referencias;
    while (dividas.Proximo())
        referencias.append(QString::number(InteiroOuZero(dividas.Valor(0))));
    return referencias.join(u',');
}

// Parameter value 1 means no process is asked for: the answer is true with process and history
// empty and the other arguments as they came, so true does not promise a process number.
bool InformaProcesso(int &IdTpOcorrencia, int &IdOcorrencia, QString &xHistorico, int Assunto, QDateTime &xData,
                     QString &xProcesso)
{
    xProcesso.clear();
    xHistorico.clear();
    const int parametro = TParametrosPagamentos::Ler().Processo.toInt();
    if (parametro == 1)
        return true;
    // The sixth argument is true only for parameter 0, which is also what a value that is no
    // number turns into.
    return PegarProcesso(IdTpOcorrencia, IdOcorrencia, xProcesso, xData, xHistorico, parametro == 0, Assunto, nullptr);
}

void FinalizarProcessoRevisao()
{
    try {
        // One transaction covers all the revisions: a failure in any of them skips Confirmar for
        // the whole run. Being declared inside the try, it is already destroyed when a handler
        // runs.
        TTransacao transacao(AliasPadrao);
        for (const TRevisaoVencida &revisao : funcdiv_RevisoesVencidas())
            funcdiv_FinalizarRevisao(revisao);
        transacao.Confirmar();
    } catch (const EKoltErro &erro) {
        // Both handlers throw EKoltErro with the routine's name in front, so callers deal with one
        // type whichever of the two was raised.
        throw EKoltErro(QStringLiteral("Erro: Kolt_Funcoes->FinalizarProcessoRevisao\r") + erro.Mensagem());
    } catch (const std::exception &erro) {
        throw EKoltErro(QStringLiteral("Erro: Kolt_Funcoes->FinalizarProcessoRevisao\r") + QString::fromUtf8(erro.what()));
    }
}

void MontarLote(int IDdivida, int IDlote, int Tipoacao)
{
    TTransacao unidade(AliasPadrao);
    TConsulta lote(AliasPadrao);
    lote.Preparar(QStringLiteral("insert into KOLT_LOTE_ACOES (ID_DIVIDA, ID_LOTE, DATA_OPERACAO, ID_USUARIO, ID_OPERACAO) "
                                 "values (:DIVIDA, :LOTE, :DATA, :USUARIO, :OPERACAO)"));
    lote.Vincular(QStringLiteral("DIVIDA"), IDdivida);
    lote.Vincular(QStringLiteral("LOTE"), IDlote);
    // The day comes from the server's clock, with the time set to midnight, so actions of one day
    // carry equal values whatever the workstation's clock says.
    lote.Vincular(QStringLiteral("DATA"), QDateTime(ServerNow().date(), QTime(0, 0)));
    lote.Vincular(QStringLiteral("USUARIO"), Info.Codigo_Usuario);
    lote.Vincular(QStringLiteral("OPERACAO"), Tipoacao);
    lote.Executar();
    unidade.Confirmar();
}
