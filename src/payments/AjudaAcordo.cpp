#include "AjudaAcordo.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CadastroPadrao.h"
#include "DepositoJudicial.h"
#include "FuncoesDatas.h"
#include "Parametros.h"
#include "ParametrosPagamentos.h"
#include "ServicosDicionario.h"

#include <QList>
#include <QVariant>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

const QString ajudaac_NaoPodeReativar = QStringLiteral("Acordo não pode ser reativado");
const QString ajudaac_OutroAcordo = QStringLiteral("Existe outro acordo para esta dívida");
const QString ajudaac_AcordoPosterior = QStringLiteral("Existe acordo posterior com pagamento");

// Carnê statuses an agreement gets back.
constexpr int ajudaac_Entregue = 3;
constexpr int ajudaac_ComPagamento = 4;
constexpr int ajudaac_Impresso = 2;
constexpr int ajudaac_Quitado = 10;
constexpr int ajudaac_EmDividaAtiva = 8;

// A refusal: into the caller's list, or raised.
template <class TErro>
bool ajudaac_Recusar(QStringList *erro, const QString &motivo, const QString &mensagem)
{
    if (erro) {
        erro->append(motivo);
        return false;
    }
    throw TErro(mensagem);
}

// A history row of the agreement: the debt and what the agreement paid.
struct TLinhaHistorico
{
    int Divida = 0;
    double Quitado = 0;
};

QList<TLinhaHistorico> ajudaac_Historico(int acordo)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select REF_DIVIDA, VALOR_QUITADO from KOLT_ACORDOS_HISTORICO "
                                     "where REF_ACORDO = :ACORDO order by REF_DIVIDA, DATA"));
    consulta.Vincular(QStringLiteral("ACORDO"), acordo);
    consulta.Executar();
    QList<TLinhaHistorico> linhas;
    while (consulta.Proximo())
        linhas.append({consulta.Valor(0).toInt(), ValorNulo(consulta.Valor(1)) ? 0.0 : consulta.Valor(1).toDouble()});
    return linhas;
}

// One of the agreement's debts is now in an agreement that is not this one
// (the carnê this one replaced counts as this one).
bool ajudaac_EmOutroAcordo(int acordo)
{
    const QVariant outros = ValorUnicoSQL(
        AliasPadrao,
        QStringLiteral(
            "select count(*) from KOLT_ACORDOS_HISTORICO H "
            "join KOLT_LDIVIDA L on L.D000 = H.REF_DIVIDA "
            "join KOLT_CARNES C on C.REFERENCIAL = H.REF_ACORDO "
            "where H.REF_ACORDO = :ACORDO and L.D012 > 0 and L.D012 <> "
            "case when C.CARNE_ANTERIOR is null or C.CARNE_ANTERIOR = 0 then C.REFERENCIAL else C.CARNE_ANTERIOR end"),
        {{QStringLiteral("ACORDO"), acordo}});
    return InteiroOuZero(outros) > 0;
}

// A later agreement of the same debts, not one of this agreement's
// complementary carnês, has a paid instalment.
bool ajudaac_PosteriorComPagamento(int acordo)
{
    // One row per debt of the agreement, each walked by a key from the
    // debt's history to its carnês: a join or an IN over the history as a
    // whole lets the server read all of it for every agreement.
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "select A.DATA_CRIACAO, (select max(C.DATA_CRIACAO) from KOLT_ACORDOS_HISTORICO H2 "
        "join KOLT_CARNES C on C.REFERENCIAL = H2.REF_ACORDO "
        "where H2.REF_DIVIDA = H.REF_DIVIDA "
        "and (C.CARNE_ANTERIOR is null or C.CARNE_ANTERIOR <> :COMPLEMENTO) "
        "and exists (select 1 from KOLT_PARCELAS P where P.REFERENCIAL_CARNE = C.REFERENCIAL "
        "and P.STATUS in (4, 5))) "
        "from KOLT_ACORDOS_HISTORICO H join KOLT_CARNES A on A.REFERENCIAL = H.REF_ACORDO "
        "where H.REF_ACORDO = :ACORDO"));
    consulta.Vincular(QStringLiteral("COMPLEMENTO"), acordo);
    consulta.Vincular(QStringLiteral("ACORDO"), acordo);
    consulta.Executar();
    while (consulta.Proximo()) {
        const QVariant criacao = consulta.Valor(0);
        const QVariant ultimo = consulta.Valor(1);
        if (!ValorNulo(criacao) && !ValorNulo(ultimo) && ultimo.toDateTime() > criacao.toDateTime())
            return true;
    }
    return false;
}

// The status a complementary carnê gets back from its instalments.
int ajudaac_StatusComplementar(int carne)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "select count(*), "
        "sum(case when PARCELA = 0 and STATUS in (4, 5, 6, 12) then 1 else 0 end) "
        "from KOLT_PARCELAS where REFERENCIAL_CARNE = :CARNE and STATUS not in (8, 2)"));
    consulta.Vincular(QStringLiteral("CARNE"), carne);
    consulta.Executar();
    consulta.Proximo();
    if (InteiroOuZero(consulta.Valor(0)) == 0)
        return ajudaac_Impresso;
    // Settled: every regular instalment of the carnê counts as paid, or
    // its one single payment is paid.
    const QVariant regulares =
        ValorUnicoSQL(AliasPadrao,
                      QStringLiteral("select sum(case when STATUS in (2, 4, 5, 6, 9, 12) then 0 else 1 end) "
                                     "from KOLT_PARCELAS where REFERENCIAL_CARNE = :CARNE and PARCELA > 0"),
                      {{QStringLiteral("CARNE"), carne}});
    if (InteiroOuZero(regulares) == 0 || InteiroOuZero(consulta.Valor(1)) == 1)
        return ajudaac_Quitado;

    TConsulta parcelas(AliasPadrao);
    parcelas.Preparar(QStringLiteral("select PARCELA, STATUS from KOLT_PARCELAS "
                                     "where REFERENCIAL_CARNE = :CARNE and STATUS not in (8, 2) order by STATUS desc, PARCELA"));
    parcelas.Vincular(QStringLiteral("CARNE"), carne);
    parcelas.Executar();
    while (parcelas.Proximo()) {
        const int numero = parcelas.Valor(0).toInt();
        const int status = InteiroOuZero(parcelas.Valor(1));
        if (numero == 0 && (status == 4 || status == 5))
            return ajudaac_Quitado;
        switch (status) {
        case 0:
        case 3:
            return ajudaac_Impresso;
        case 1:
        case 4:
        case 5:
        case 6:
        case 7:
        case 10:
            return ajudaac_ComPagamento;
        case 9:
            return ajudaac_Quitado;
        case 11:
        case 12:
            return ajudaac_EmDividaAtiva;
        default:
            break;
        }
    }
    return ajudaac_Impresso;
}

// The change memory of a debt back in the agreement, from its row before
// (D012, D029, D038).
void ajudaac_MemoriaDevolvida(int acordo, int divida, const QVariantList &antes, double fracao)
{
    const QDateTime momento = ServerNow();
    const QString tabela = QStringLiteral("KOLT_LDIVIDA_M");
    TF_Mem::AdicionarMemoria(tabela, divida, QString(), QStringLiteral("1"), QString::number(InteiroOuZero(antes.at(1))),
                             QStringLiteral("D029"), momento);
    TF_Mem::AdicionarMemoria(tabela, divida, QString(), QString::number(acordo),
                             ValorNulo(antes.at(0)) ? QString() : antes.at(0).toString(), QStringLiteral("D012"), momento);
    TF_Mem::AdicionarMemoria(tabela, divida, QString(), TextoMemoria(fracao), TextoMemoria(antes.at(2)),
                             QStringLiteral("D038"), momento);
}

double ajudaac_FracaoDevolvida(const QVariantList &antes, const TLinhaHistorico &linha)
{
    const double atual = ValorNulo(antes.at(2)) ? 0.0 : antes.at(2).toDouble();
    return std::max(atual - linha.Quitado, 0.0);
}

// The debt comes back to the agreement under the row's lock.
void ajudaac_DevolverTravada(int acordo, const TLinhaHistorico &linha)
{
    const auto divida = TravarLinha(AliasPadrao, QStringLiteral("KOLT_LDIVIDA"),
                                    {QStringLiteral("D012"), QStringLiteral("D029"), QStringLiteral("D038")},
                                    {{QStringLiteral("D000"), linha.Divida}});
    if (!divida || InteiroOuZero(divida->at(0)) != 0)
        return;
    const double fracao = ajudaac_FracaoDevolvida(*divida, linha);
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_LDIVIDA set D029 = 1, D012 = :ACORDO, D038 = :FRACAO "
                               "where D000 = :DIVIDA and (D012 is null or D012 = 0)"),
                {{QStringLiteral("ACORDO"), acordo},
                 {QStringLiteral("FRACAO"), fracao},
                 {QStringLiteral("DIVIDA"), linha.Divida}});
    ajudaac_MemoriaDevolvida(acordo, linha.Divida, *divida, fracao);
}

// The debt comes back to the agreement, its paid fraction less what the
// agreement had paid, unless another agreement holds it now. Firebird
// writes pages out in the middle of a walk for a row one transaction
// changes twice (a lock taken by a select is a change): the row is read
// without the lock and changed by one update that holds while it is as
// read; when it no longer is, the debt takes the way under the lock.
void ajudaac_DevolverDivida(int acordo, const TLinhaHistorico &linha)
{
    TConsulta leitura(AliasPadrao);
    leitura.Preparar(QStringLiteral("select D012, D029, D038 from KOLT_LDIVIDA where D000 = :DIVIDA"));
    leitura.Vincular(QStringLiteral("DIVIDA"), linha.Divida);
    leitura.Executar();
    if (!leitura.Proximo())
        return;
    const QVariantList lida{leitura.Valor(0), leitura.Valor(1), leitura.Valor(2)};
    if (InteiroOuZero(lida.at(0)) != 0)
        return;
    const double fracao = ajudaac_FracaoDevolvida(lida, linha);
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("update KOLT_LDIVIDA set D029 = 1, D012 = :ACORDO, D038 = :FRACAO "
                                     "where D000 = :DIVIDA and (D012 is null or D012 = 0) "
                                     "and coalesce(D029, 0) = :LIDO and coalesce(D038, -1) = :LIDA"));
    consulta.Vincular(QStringLiteral("ACORDO"), acordo);
    consulta.Vincular(QStringLiteral("FRACAO"), fracao);
    consulta.Vincular(QStringLiteral("DIVIDA"), linha.Divida);
    consulta.Vincular(QStringLiteral("LIDO"), InteiroOuZero(lida.at(1)));
    consulta.Vincular(QStringLiteral("LIDA"), ValorNulo(lida.at(2)) ? -1.0 : lida.at(2).toDouble());
    consulta.Executar();
    if (consulta.LinhasAfetadas() == 0) {
        ajudaac_DevolverTravada(acordo, linha);
        return;
    }
    ajudaac_MemoriaDevolvida(acordo, linha.Divida, lida, fracao);
}

// The digits of a text as a number; -1 when it has none.
int ajudaac_Digitos(const QString &texto)
{
    QString digitos;
    for (const QChar c : texto)
        if (c.isDigit())
            digitos.append(c);
    return digitos.isEmpty() ? -1 : digitos.toInt();
}

// The inscription of the business next to the one of inscription
// inscricao, through its column M059 (before) or M060 (after).
QString ajudaac_Vizinha(const QString &inscricao, const QString &coluna)
{
    const QVariant vizinha = ValorUnicoSQL(
        AliasPadrao,
        QStringLiteral("select V.M000 from DRYX_MOBILIARIO B join DRYX_MOBILIARIO V on V.REFERENCIAL = B.%1 "
                       // "+ 0": the first row is found by the filter's index, not by a walk of the primary key.
                       "where B.M000 = :INSCRICAO order by B.REFERENCIAL + 0 $$rows(1)$$")
            .arg(coluna),
        {{QStringLiteral("INSCRICAO"), inscricao}});
    return ValorNulo(vizinha) ? QString() : vizinha.toString().trimmed();
}

// Walks the chain from inicio, appending each inscription until the chain
// ends or comes back to one already met.
void ajudaac_Cadeia(const QString &inicio, const QString &coluna, QStringList &lista)
{
    QString atual = inicio;
    for (;;) {
        const QString proxima = ajudaac_Vizinha(atual, coluna);
        if (proxima.isEmpty() || proxima == inicio || lista.contains(proxima))
            return;
        lista.append(proxima);
        atual = proxima;
    }
}

} // namespace

void CancelaAcordo(int RefCarne, const QString &ATelaAuditoria, bool CancelaComPagto, int idLote,
                   const TColunasDivida &AColunas)
{
    TTransacao unidade(AliasPadrao);
    if (AColunas.Divida > 0)
        DepositoJudicial()->CancelarAcordoComColunas(RefCarne, CancelaComPagto, idLote, ATelaAuditoria, AColunas);
    else
        DepositoJudicial()->CancelarAcordo(RefCarne, CancelaComPagto, idLote, ATelaAuditoria);
    unidade.Confirmar();
}

bool ReativaAcordo(int xAcordo, const QString &ATelaAuditoria, QStringList *Erro)
{
    TTransacao unidade(AliasPadrao);
    // A refusal comes before anything is written, and ends the unit as
    // done: inside a batch item whose units join it without savepoint, an
    // unconfirmed one would doom the item.
    const QList<TLinhaHistorico> historico = ajudaac_Historico(xAcordo);
    if (historico.isEmpty()) {
        unidade.Confirmar();
        const QString texto = QStringLiteral("Não existe acordo cancelado para esta divida");
        return ajudaac_Recusar<EKoltErro>(Erro, texto, texto);
    }
    if (ajudaac_EmOutroAcordo(xAcordo)) {
        unidade.Confirmar();
        return ajudaac_Recusar<EKOLTOutroAcordo>(Erro, ajudaac_OutroAcordo,
                                                 ajudaac_NaoPodeReativar + QLatin1Char('\r') + ajudaac_OutroAcordo);
    }
    if (ajudaac_PosteriorComPagamento(xAcordo)) {
        unidade.Confirmar();
        return ajudaac_Recusar<EKOLTAcordoPosterior>(Erro, ajudaac_AcordoPosterior,
                                                     ajudaac_NaoPodeReativar + QLatin1Char('\r') + ajudaac_AcordoPosterior);
    }

    QList<int> dividas;
    bool pago = false;
    for (const TLinhaHistorico &linha : historico) {
        dividas.append(linha.Divida);
        pago = pago || linha.Quitado > 0;
    }

    // The complementary carnês and the history of them all go.
    QList<int> complementares;
    {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("select REFERENCIAL from KOLT_CARNES where CARNE_ANTERIOR = :ACORDO order by REFERENCIAL"));
        consulta.Vincular(QStringLiteral("ACORDO"), xAcordo);
        consulta.Executar();
        while (consulta.Proximo())
            complementares.append(consulta.Valor(0).toInt());
    }
    const QString apagaHistorico = QStringLiteral("delete from KOLT_ACORDOS_HISTORICO where REF_ACORDO = :CARNE");
    for (const int carne : complementares)
        ExecutarSQL(AliasPadrao, apagaHistorico, {{QStringLiteral("CARNE"), carne}});
    ExecutarSQL(AliasPadrao, apagaHistorico, {{QStringLiteral("CARNE"), xAcordo}});

    for (const TLinhaHistorico &linha : historico)
        ajudaac_DevolverDivida(xAcordo, linha);

    const QString statusCarne = QStringLiteral("update KOLT_CARNES set STATUS = :STATUS where REFERENCIAL = :CARNE");
    for (const int carne : complementares)
        ExecutarSQL(AliasPadrao, statusCarne,
                    {{QStringLiteral("STATUS"), ajudaac_StatusComplementar(carne)}, {QStringLiteral("CARNE"), carne}});
    ExecutarSQL(AliasPadrao, statusCarne,
                {{QStringLiteral("STATUS"), pago ? ajudaac_ComPagamento : ajudaac_Entregue},
                 {QStringLiteral("CARNE"), xAcordo}});

    const std::unique_ptr<IDepositoJudicial> deposito = DepositoJudicial();
    deposito->ReativarAcordo(xAcordo, ATelaAuditoria);
    deposito->RecalcularFracao(dividas, 3, true);
    unidade.Confirmar();
    return true;
}

TParametrosVencimentoAcordo TParametrosVencimentoAcordo::Ler()
{
    const QString modulo = QStringLiteral("KOLT");
    TParametrosVencimentoAcordo p;
    const QVariant fixos = ParametroValor(QStringLiteral("DTFIXAAC"), modulo, QStringLiteral("NULL"));
    if (!ValorNulo(fixos))
        for (const QVariant &item : fixos.toList())
            p.DiasFixos.append(item.toString());
    p.DiaVencimento = ParametroValor(QStringLiteral("DIAVNPAC"), modulo, QStringLiteral("0")).toInt();
    p.Tolerancia = ParametroValor(QStringLiteral("TOL_VENC"), modulo, QStringLiteral("0")).toDouble();
    p.DiasPrimeira = ParametroValor(QStringLiteral("DIAS1PAR"), modulo, QStringLiteral("0")).toDouble();
    p.ProximoMes = ParametroValor(QStringLiteral("PRVMMSSE"), modulo, QStringLiteral("N")).toString() == QLatin1String("S");
    p.VenceHoje = TParametrosPagamentos::Ler().DataPrimeiraParcela;
    return p;
}

QDate CalculaVencimento1Parcela(const QDate &hoje, const TParametrosVencimentoAcordo &p)
{
    if (!p.DiasFixos.isEmpty() && p.DiasFixos.first().trimmed().toUpper() == QLatin1String("S")) {
        const QString item = p.DiasFixos.value(hoje.day());
        const int digitos = ajudaac_Digitos(item);
        const int dia = digitos < 0 ? hoje.day() : digitos;
        const QDate mes = QDate(hoje.year(), hoje.month(), 1).addMonths(static_cast<int>(item.count(u'+')));
        // A day the month lacks falls on its last day.
        return QDate(mes.year(), mes.month(), std::clamp(dia, 1, mes.daysInMonth()));
    }

    QDate vencimento = hoje;
    if (p.DiaVencimento >= 1) {
        if (p.DiaVencimento >= hoje.day()) {
            vencimento = hoje.addDays(p.DiaVencimento - hoje.day());
        } else {
            const QDate proximo = hoje.addMonths(1);
            vencimento = proximo.addDays(p.DiaVencimento - proximo.day());
        }
    }
    vencimento = vencimento.addDays(std::min(static_cast<qint64>(p.DiasPrimeira), static_cast<qint64>(p.Tolerancia)));
    if (!p.ProximoMes)
        vencimento = std::min(vencimento, QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
    if (p.VenceHoje)
        return hoje;
    return vencimento;
}

QDate CalculaVencimento1Parcela()
{
    return CalculaVencimento1Parcela(ServerNow().date(), TParametrosVencimentoAcordo::Ler());
}

QStringList ProcuraInscAnteSuc(const QString &ProcuraInsc, const QString &Seleciona)
{
    QStringList lista;
    if (Seleciona != QLatin1String("S"))
        ajudaac_Cadeia(ProcuraInsc, QStringLiteral("M059"), lista);
    if (Seleciona != QLatin1String("A"))
        ajudaac_Cadeia(ProcuraInsc, QStringLiteral("M060"), lista);
    return lista;
}
