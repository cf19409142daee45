/*
 * Settles agreement instalments by hand, changes their status, and builds the conditions, selects
 * and texts used to list agreements. Both writing paths open a transaction, lock the instalment
 * and its carnê through LerTravada, test their statuses, obtain the process through ProcessoDado
 * and only then write. Afterwards the carnê is brought into line with the rows of KOLT_PARCELAS:
 * its totals in both paths, its status where an instalment's status was changed. The Verificar
 * functions run the status tests alone; the writing functions repeat them on freshly locked rows,
 * since these may have changed in between.
 */
#include "ManutAcordos.h"

#include "Auditoria.h"
#include "BancoSQL.h"
#include "Constantes.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "FuncoesDivida.h"
#include "FuncoesMatematicas.h"
#include "Info.h"
#include "ManutCarneKOLT.h"
#include "Parametros.h"
#include "ParametrosPagamentos.h"
#include "ProcessoOcorrencia.h"
#include "BaixaParcela.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QTime>
#include <QVariant>

#include <optional>

namespace manut_acordos {

// An empty text passes, which lets the quick filter treat a blank field as not filled in.
bool SoDigitos(const QString &texto)
{
    for (const QChar c : texto)
        if (!c.isDigit())
            return false;
    return true;
}

// A code outside the table takes the text of entry 0, so a message can be built for whatever
// number the database holds.
QString StatusCarneTexto(int status)
{
    return status >= 0 && status < vt_Status_Carne.Count() ? vt_Status_Carne.Texto(status) : vt_Status_Carne.Texto(0);
}
QString StatusParcelaTexto(int status)
{
    return status >= 0 && status < vt_Status_Parcela.Count() ? vt_Status_Parcela.Texto(status) : QStringLiteral("Sem Pagamento");
}

// The dates are bound as date-times, so they are written with the time set to 00:00.
QDateTime Meianoite(const QDate &data) { return QDateTime(data, QTime(0, 0)); }

// Money compared exactly, in units of 1/10000.
qint64 Unidades(double valor) { return qRound64(valor * 10000.0); }

// The instalment and its carnê, locked for rewriting.
struct TParcelaLida
{
    int Referencial = 0;
    int Carne = 0;
    int Numero = 0;
    // Stays -1 for a null status. RecusarBaixa lets -1 through, while RecusarAlteracao refuses it
    // because it is not among the accepted codes.
    int Status = -1;
    int StatusCarne = -1;
    double Valor = 0;
    double VlrPago = 0;
    QDate Vencimento;
    int DividaBase = 0;
    QString Inscricao;
};

// Keeps a null apart from a stored 0, which toInt alone would merge.
int Inteiro(const QVariant &v, int nulo) { return ValorNulo(v) ? nulo : v.toInt(); }

// Call it with a transaction open, so that the locks last until the caller has written. The
// instalment is locked before its carnê; keep that order in new code, since taking the two in
// opposite orders can deadlock. Throws when either row is missing.
TParcelaLida LerTravada(int refParcela)
{
    const auto parcela = TravarLinha(AliasPadrao, QStringLiteral("KOLT_PARCELAS"),
                                     {QStringLiteral("REFERENCIAL_CARNE"), QStringLiteral("PARCELA"), QStringLiteral("STATUS"),
                                      QStringLiteral("VALOR"), QStringLiteral("VLR_PAGO"), QStringLiteral("VENCIMENTO")},
                                     {{QStringLiteral("REFERENCIAL"), refParcela}});
    if (!parcela)
        throw EKoltErro(QStringLiteral("Parcela %1 não encontrada.").arg(refParcela));
    TParcelaLida lida;
    lida.Referencial = refParcela;
    lida.Carne = (*parcela)[0].toInt();
    lida.Numero = (*parcela)[1].toInt();
    lida.Status = Inteiro((*parcela)[2], -1);
    lida.Valor = (*parcela)[3].toDouble();
    lida.VlrPago = (*parcela)[4].toDouble();
    lida.Vencimento = (*parcela)[5].toDateTime().date();
    const auto carne = TravarLinha(AliasPadrao, QStringLiteral("KOLT_CARNES"), {QStringLiteral("STATUS"), QStringLiteral("REFERENCIAL_DADOS")},
                                   {{QStringLiteral("REFERENCIAL"), lida.Carne}});
    if (!carne)
        throw EKoltErro(QStringLiteral("Não existem Carnê a ser alterado."));
    // A null carnê status counts as 0, which neither list of refused carnê statuses contains.
    lida.StatusCarne = Inteiro((*carne)[0], 0);
    lida.DividaBase = (*carne)[1].toInt();
    lida.Inscricao = ValorUnicoSQL(AliasPadrao, QStringLiteral("select D019 from KOLT_LDIVIDA where D000 = :D000"),
                                   {{QStringLiteral("D000"), lida.DividaBase}})
                         .toString()
                         .trimmed();
    return lida;
}

// Lists what is refused, so a status code not named here is accepted. Instalments in 4 or 5, the
// paid ones, stop here and cannot be settled twice.
void RecusarBaixa(const TParcelaLida &lida)
{
    const QList<int> carnesRecusados = {1, 6, 7, 8, 9, 10, 11};
    if (carnesRecusados.contains(lida.StatusCarne))
        throw EKoltErro(QStringLiteral("Operação cancelada, status do carnê: ") + StatusCarneTexto(lida.StatusCarne) + QStringLiteral(" !"));
    const QList<int> parcelasRecusadas = {4, 5, 6, 8, 9, 10};
    if (parcelasRecusadas.contains(lida.Status))
        throw EKoltErro(QStringLiteral("Operação cancelada, status da parcela: ") + StatusParcelaTexto(lida.Status) + QStringLiteral(" !"));
}

// Unlike RecusarBaixa, carnês in status 1 or 10 pass, so a paid instalment of a fully settled
// carnê can still be changed. For instalments the list names what is accepted, so an unknown code
// is refused.
void RecusarAlteracao(const TParcelaLida &lida)
{
    const QList<int> carnesRecusados = {6, 7, 8, 9, 11};
    if (carnesRecusados.contains(lida.StatusCarne))
        throw EKoltErro(QStringLiteral("Operação cancelada, status do carnê: ") + StatusCarneTexto(lida.StatusCarne) + QStringLiteral(" !"));
    const QList<int> parcelasAceitas = {0, 1, 3, 4, 5, 7};
    if (!parcelasAceitas.contains(lida.Status))
        throw EKoltErro(QStringLiteral("Não é possível alterar o status da parcela.\rA Parcela está ") + StatusParcelaTexto(lida.Status)
                        + QStringLiteral("."));
}

// With PROCESSO 0 the process is mandatory and asked now.
bool ProcessoDado(int refParcela, int motivo)
{
    if (TParametrosPagamentos::Ler().Processo.toInt() != 0)
        return true;
    // A process that was not recorded ends in an exception, which takes the caller out of its
    // transaction before anything about the instalment is written.
    if (GravarProcesso(QStringLiteral("KOLT"), refParcela, motivo, QStringLiteral("PROCESSO"), QString()))
        return true;
    throw EKoltErro(QStringLiteral("Preenchimento do processo é obrigatorio"));
}

} // namespace manut_acordos

using namespace manut_acordos;

// Each filled field adds a condition and its bound value together, so the names in the text and
// the entries in valores stay matched. The text uses the aliases div and car, which
// SQLListaAcordos defines.
QString CondicaoFiltroRapido(const TFiltroRapidoAcordos &filtro, TValoresSQL &valores)
{
    QStringList partes;
    const QString devedor = filtro.Devedor.trimmed();
    const QString acordo = filtro.Acordo.trimmed();
    // Nine digits at most keep toInt within range: 999999999 fits in a 32-bit int, while ten
    // digits may not.
    if (!SoDigitos(devedor) || !SoDigitos(acordo) || devedor.size() > 9 || acordo.size() > 9)
        throw EKoltErro(QStringLiteral("O código do devedor e o número do acordo aceitam somente dígitos."));
    if (!devedor.isEmpty()) {
        partes << QStringLiteral("(div.D011 = :DEVEDOR)");
        valores.append({QStringLiteral("DEVEDOR"), devedor.toInt()});
    }
    if (!filtro.Inscricao.trimmed().isEmpty()) {
        partes << QStringLiteral("(div.D019 = :INSCRICAO)");
        valores.append({QStringLiteral("INSCRICAO"), filtro.Inscricao.trimmed()});
    }
    if (!acordo.isEmpty()) {
        partes << QStringLiteral("(div.D012 = :ACORDO)");
        valores.append({QStringLiteral("ACORDO"), acordo.toInt()});
    }
    QStringList status;
    if (filtro.Aberto)
        status << QStringLiteral("2, 3");
    if (filtro.ComPagto)
        status << QStringLiteral("4, 5");
    if (filtro.Cancelado)
        status << QStringLiteral("6");
    if (filtro.Quitado)
        status << QStringLiteral("10");
    // With no status ticked nothing may be listed. The condition returned has no parameters, so
    // the values gathered above must go as well.
    if (status.isEmpty()) {
        valores.clear();
        return QStringLiteral("(0=1)");
    }
    const QString composta = filtro.Composta.trimmed();
    // The parentheses keep an "or" inside the composed condition from escaping the other
    // conditions. The neutral forms 0=0 and (0=0) are left out.
    if (!composta.isEmpty() && composta != QLatin1String("0=0") && composta != QLatin1String("(0=0)"))
        partes << QStringLiteral("(") + composta + QStringLiteral(")");
    partes << QStringLiteral("(car.STATUS in (") + status.join(QStringLiteral(", ")) + QStringLiteral("))");
    return partes.join(QStringLiteral(" and "));
}

// Returns a condition even for an empty composition, so the result can directly follow an "and".
QString CondicaoComposicaoAcordos(const QString &composta)
{
    const QString c = composta.trimmed();
    if (c.isEmpty() || c == QLatin1String("0=0") || c == QLatin1String("(0=0)"))
        return QStringLiteral("(0=0)");
    return QStringLiteral("(") + c + QStringLiteral(")");
}

// Only instalment 0 paid after its due date takes the full value in place of the typed one. Due
// 10/03 and paid 11/03 gives valor; paid on 10/03 itself, or with either date invalid, gives
// digitado.
double ValorPagoAposData(int numeroParcela, double valor, double digitado, const QDate &vencimento, const QDate &pagamento)
{
    if (numeroParcela == 0 && pagamento.isValid() && vencimento.isValid() && pagamento > vencimento)
        return valor;
    return digitado;
}

// A negative parcela asks for the occurrences of the carnê, any other for those of the instalment.
// With the module KOLT the type becomes KOCA or KOPA, and the origin is the matching key. Any
// earlier content of valores is replaced.
QString SQLProcessosAcordo(int carne, int parcela, TValoresSQL &valores)
{
    const QString prefixo = Info.Modulo.left(2).toUpper();
    valores = {{QStringLiteral("TIPO"), prefixo + (parcela < 0 ? QStringLiteral("CA") : QStringLiteral("PA"))},
               {QStringLiteral("ORIGEM"), parcela < 0 ? carne : parcela}};
    return QStringLiteral("select PROCESSO, DATA, HISTORICO from UVE_OCORRENCIAS where TIPO = :TIPO and REF_ORIGEM = :ORIGEM "
                          "order by DATA, REFERENCIAL");
}

// The condition is appended right after "and", so it must not be empty, and the caller binds its
// values. Requiring car.REFERENCIAL drops debts that have no carnê, whatever the left join brings.
QString SQLListaAcordos(const QString &condicao)
{
    return QStringLiteral("select div.D000, div.D001, div.D019, div.D012, div.D029, div.D011, pes.NOME_RAZAO, car.REFERENCIAL as CARNE, "
                          "car.AVISO, car.STATUS, car.TIPO_CARNE "
                          "from KOLT_LDIVIDA div "
                          "left join KOLT_CARNES car on car.REFERENCIAL_DADOS = div.D000 "
                          "left join ROJ_PESSOA pes on pes.ID_PESSOA = div.D011 "
                          "where car.REFERENCIAL is not null and ")
           + condicao + QStringLiteral(" order by div.D000");
}

// Joins the D004 of the agreement's debts with slashes, as in 2019/2020. The grouping includes
// D028, so the same D004 under two D028 values appears twice.
QString CompetenciaAcordo(int acordo)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select D004 from KOLT_LDIVIDA where D012 = :D012 group by D012, D028, D004"));
    consulta.Vincular(QStringLiteral("D012"), acordo);
    consulta.Executar();
    QStringList anos;
    while (consulta.Proximo())
        anos << consulta.Valor(0).toString().trimmed();
    return anos.join(QLatin1Char('/'));
}

QString TipoAcordoTexto(int tipoCarne)
{
    const QString descricao = TPesqCarneKOLT::BuscarDesTipoCarneAlternativo(tipoCarne);
    if (!descricao.isEmpty())
        return descricao;
    // The double remainder brings negative codes into 0 to 15 as well: 18 gives 2, and -1 gives
    // 15. Codes above 15 reuse the text of their remainder and gain the " Retro." ending, so 18
    // reads as type 2 with that ending.
    const int codigo = ((tipoCarne % 16) + 16) % 16;
    QString texto = codigo < vt_Tipo_Carne.Count() ? vt_Tipo_Carne.Texto(codigo).mid(3) : QString();
    if (tipoCarne > 15)
        texto += QStringLiteral(" Retro.");
    return texto;
}

// The transaction is there for the locks LerTravada takes. Nothing is written, so it is left
// without Confirmar.
void VerificarBaixaAcordo(int refParcela)
{
    TTransacao transacao(AliasPadrao);
    RecusarBaixa(LerTravada(refParcela));
}

void VerificarAlteracaoAcordo(int refParcela)
{
    TTransacao transacao(AliasPadrao);
    RecusarAlteracao(LerTravada(refParcela));
}

bool BaixaManualAcordo(int refParcela, double valorPago, const QDate &dataPagamento)
{
    // Compared in ten-thousandths, so an amount that rounds to zero is refused too: 0.00004
    // becomes 0.
    if (Unidades(valorPago) <= 0)
        throw EKoltErro(QStringLiteral("Valor pago deve ser maior do que 0."));
    if (!dataPagamento.isValid())
        throw EKoltErro(QStringLiteral("Data de Pagamento inválida!"));
    TTransacao transacao(AliasPadrao);
    const TParcelaLida lida = LerTravada(refParcela);
    RecusarBaixa(lida);
    if (!ProcessoDado(refParcela, 100))
        return false;
    BaixarParcela(QStringLiteral("KOLT"), refParcela, dataPagamento, RoundDec(valorPago, 4), 4, QString(), -1, -1);
    TAuditoria auditor;
    auditor.AuditarAcesso(QStringLiteral("KOLT_GERE_MANAC"), QStringLiteral("Baixa Manual Insc. Divida %1, Insc. Origem %2, Acordo %3, Parcela %4")
                                                                 .arg(lida.DividaBase)
                                                                 .arg(lida.Inscricao)
                                                                 .arg(lida.Carne)
                                                                 .arg(lida.Numero));
    // Has to follow BaixarParcela, because the totals are summed again from the instalments and
    // must include this payment.
    AtualizarTotaisCarneAcordo(lida.Carne);
    transacao.Confirmar();
    return true;
}

// An annulment needs an instalment that is not paid; the other changes need one in status 4 or 5.
// The argument valor matters only for a refund, and an invalid novoVencimento keeps the present
// due date.
bool AlterarStatusParcelaAcordo(int refParcela, TAlteracaoStatusAcordo alteracao, double valor, const QDate &novoVencimento,
                                const QString &tela)
{
    if (alteracao == TAlteracaoStatusAcordo::Nenhuma)
        throw EKoltErro(QStringLiteral("Deve-se selecionar o status a ser alterado."));
    TTransacao transacao(AliasPadrao);
    const TParcelaLida lida = LerTravada(refParcela);
    RecusarAlteracao(lida);
    const bool pago = lida.Status == 4 || lida.Status == 5;
    if (alteracao != TAlteracaoStatusAcordo::Anulada && !pago)
        throw EKoltErro(QStringLiteral("Não é possível alterar o status da parcela.\rA Parcela está ") + StatusParcelaTexto(lida.Status)
                        + QStringLiteral("."));
    if (alteracao == TAlteracaoStatusAcordo::Anulada && pago)
        throw EKoltErro(QStringLiteral("Não é possível alterar o status da parcela.\rA Parcela está ") + StatusParcelaTexto(lida.Status)
                        + QStringLiteral("."));
    // Whole units of 1/10000 are compared so that binary fractions cannot make a refund of the
    // exact paid amount look larger than it.
    if (alteracao == TAlteracaoStatusAcordo::Restituicao && (Unidades(valor) > Unidades(lida.VlrPago) || Unidades(valor) <= 0))
        throw EKoltErro(QStringLiteral("Valor para restituição deve ser menor ou igual ao valor pago."));

    const int motivo = alteracao == TAlteracaoStatusAcordo::Restituicao ? 101 : alteracao == TAlteracaoStatusAcordo::Anulada ? 103 : 105;
    if (!ProcessoDado(refParcela, motivo))
        return false;

    double vlrPago = lida.VlrPago;
    int status = 0;
    switch (alteracao) {
    case TAlteracaoStatusAcordo::Restituicao:
        // A refund of everything clears the paid value and gives status 7. A partial one keeps the
        // rest and gives 6: with 100.00 paid and 30.00 refunded, 70.00 remains.
        if (Unidades(valor) == Unidades(lida.VlrPago)) {
            vlrPago = 0;
            status = 7;
        } else {
            vlrPago = RoundDec(lida.VlrPago - RoundDec(valor, 4), 4);
            status = 6;
        }
        break;
    case TAlteracaoStatusAcordo::Anulada:
        vlrPago = 0;
        status = 2;
        break;
    // Here the paid value stays as it was read; only the status changes to 3.
    default:
        status = 3;
        break;
    }
    const QDate hoje = ServerNow().date();
    QDate vencimento = lida.Vencimento;
    // The audit line is made only when the date really changes, and it needs the old date, which
    // lida still holds.
    if (novoVencimento.isValid() && novoVencimento != lida.Vencimento) {
        TAuditoria auditor;
        auditor.Auditar(tela + QStringLiteral(":Alterou a data do vencimento da parcela nº ") + QString::number(lida.Numero)
                        + QStringLiteral(" de:") + lida.Vencimento.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" para :")
                        + novoVencimento.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" Para o Referencial do carnê:")
                        + QString::number(lida.Carne));
        vencimento = novoVencimento;
    }
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_PARCELAS set VLR_PAGO = :VLR_PAGO, DATA_PAGTO = :DATA_PAGTO, STATUS = :STATUS, "
                               "VENCIMENTO = :VENCIMENTO where REFERENCIAL = :REFERENCIAL"),
                {{QStringLiteral("VLR_PAGO"), vlrPago},
                 {QStringLiteral("DATA_PAGTO"), Meianoite(hoje)},
                 {QStringLiteral("STATUS"), status},
                 {QStringLiteral("VENCIMENTO"), Meianoite(vencimento)},
                 {QStringLiteral("REFERENCIAL"), refParcela}});
    // These read the instalments back from the table, so they must come after the update above and
    // before Confirmar.
    RecalcularStatusCarneAcordo(lida.Carne);
    AtualizarTotaisCarneAcordo(lida.Carne);
    // A carnê with a null REFERENCIAL_DADOS is read as debt 0 and has no debt to bring up to date.
    if (lida.DividaBase > 0)
        AtualizarStatusDivida(lida.DividaBase);
    transacao.Confirmar();
    return true;
}

// The lowest instalment status other than 2 decides the carnê's. Statuses 5, 4 and 2 give 4 as the
// lowest, and the annulled one turns the result into 10; without it the carnê gets 4. When the
// lowest is 0, 1 or 7, or every instalment is annulled, the carnê is left alone.
void RecalcularStatusCarneAcordo(int carne)
{
    const QList<int> status = InteirosSQL(AliasPadrao,
                                          QStringLiteral("select STATUS from KOLT_PARCELAS where REFERENCIAL_CARNE = :CARNE order by STATUS desc"),
                                          {{QStringLiteral("CARNE"), carne}});
    const bool anulada = status.contains(2);
    int menor = 0;
    // The list is in descending order, so the last value kept is the lowest.
    for (int s : status)
        if (s != 2)
            menor = s;

    const QDateTime hoje = Meianoite(ServerNow().date());
    // The exists clause makes the update depend on an instalment still being in one of the given
    // statuses. The carnê's key is bound under two names because it appears twice in the
    // statement.
    const auto gravar = [&](int novo, const QString &condicao, const QString &existem) {
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update KOLT_CARNES set STATUS = :STATUS, PAGTO = :PAGTO where REFERENCIAL = :CARNE") + condicao
                        + QStringLiteral(" and exists (select 1 from KOLT_PARCELAS p where p.REFERENCIAL_CARNE = :CARNE2 and p.STATUS in (")
                        + existem + QStringLiteral("))"),
                    {{QStringLiteral("STATUS"), novo},
                     {QStringLiteral("PAGTO"), hoje},
                     {QStringLiteral("CARNE"), carne},
                     {QStringLiteral("CARNE2"), carne}});
    };
    TTransacao transacao(AliasPadrao);
    if (menor == 8) {
        // POSICAO separates the two updates: a carnê matches one or the other, and neither of them
        // changes that column.
        gravar(2, QStringLiteral(" and POSICAO is null"), QStringLiteral("8"));
        gravar(3, QStringLiteral(" and POSICAO is not null"), QStringLiteral("8"));
    } else if (menor == 3) {
        gravar(5, QString(), QStringLiteral("3"));
    } else if (QList<int>{4, 5, 6, 9, 10}.contains(menor)) {
        gravar(anulada ? 10 : 4, QString(), QStringLiteral("4, 5, 6, 9, 10"));
    }
    transacao.Confirmar();
}

void AtualizarTotaisCarneAcordo(int carne)
{
    TConsulta soma(AliasPadrao);
    soma.Preparar(QStringLiteral("select sum(VALOR), sum(VLR_PAGO) from KOLT_PARCELAS where REFERENCIAL_CARNE = :CARNE"));
    soma.Vincular(QStringLiteral("CARNE"), carne);
    soma.Executar();
    // A sum without grouping returns one row even when there are no instalments, so the result of
    // Proximo needs no test.
    soma.Proximo();
    const QVariant valor = soma.Valor(0);
    const QVariant pago = soma.Valor(1);
    // The sum is null when no instalment holds a paid value. The carnê then gets nulls instead of
    // zeros, and its PAGTO is not touched.
    if (ValorNulo(pago)) {
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_CARNES set VLR_PAGO = null, DIF_PAGAMENTO = null where REFERENCIAL = :CARNE"),
                    {{QStringLiteral("CARNE"), carne}});
        return;
    }
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_CARNES set VLR_PAGO = :PAGO, DIF_PAGAMENTO = :DIF, PAGTO = :PAGTO where REFERENCIAL = :CARNE"),
                {{QStringLiteral("PAGO"), RoundDec(pago.toDouble(), 2)},
                 {QStringLiteral("DIF"), RoundDec(valor.toDouble() - pago.toDouble(), 2)},
                 {QStringLiteral("PAGTO"), Meianoite(ServerNow().date())},
                 {QStringLiteral("CARNE"), carne}});
}
