/*
 * Turns a carnê's value and its source of due dates into instalment rows. A TPlano is built in
 * memory first, dates before values, because the number of dates decides how many values are
 * needed; rows are touched only once the plan is complete. Parcelar does this for an existing
 * carnê, under a row lock, checks and a transaction. TParcelamentoCarneNovo shares the same
 * planning and insertion steps but leaves the undoing to the caller's unit of work. Index 0 of
 * both lists in the plan belongs to the single payment, so regular instalment i sits at index i.
 */
#include "Parcelamento.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "Excecoes.h"
#include "ExecucaoLote.h"
#include "FuncoesDB.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "Info.h"
#include "LoteSQL.h"
#include "TabelasCarne.h"

#include <QDateTime>
#include <QVariant>

#include <cmath>
#include <optional>

namespace parcelamento {

// The head of every message of the split, as the clerk and support know it.
const QString Cabecalho = QStringLiteral("Erro: uZeqFuncoes->Pacelar\n\n");

// Instalment statuses that count as paid: 4, 5, 6 and 12 (MURV: 1 and 2).
QString StatusPagos(const TTabelasCarne &tabelas)
{
    // The text goes straight into an SQL "in (...)" list, so it must stay a list of integers
    // separated by commas.
    return tabelas.Murv() ? QStringLiteral("1, 2") : QStringLiteral("4, 5, 6, 12");
}

// Amounts in ten-thousandths, as the money type keeps them, so that a
// count of instalments by the minimum is exact.
qint64 Escalado(double valor)
{
    // Rounds instead of truncating, so a product that lands just under a whole number does not
    // lose a unit: 33.33 gives 333300.
    return qint64(std::llround(valor * 10000));
}

// The due dates and values of the split: entry 0 the single payment, 1..n
// the regular instalments.
struct TPlano
{
    QList<QDate> Datas;     // 0..n
    QList<double> Valores;  // 0..n
    // Tells whether entry 0 is written. The entry is present in both lists even when this is
    // false, which keeps the indexes of the regular instalments fixed.
    bool Unica = false;

    // Counts the regular instalments only: four dates give 3, and a plan with entry 0 alone gives
    // 0, which both callers refuse.
    int Quantidade() const { return int(Datas.size()) - 1; }
};

// Never returns, so the code after a call may rely on the refused condition being false, as
// TravarCarne does when it dereferences its optional.
[[noreturn]] void RecusarCarne(int refCarne, const QString &motivo)
{
    throw ERecusa(QStringLiteral("Erro"),
                  Cabecalho + QStringLiteral("Ref° Carnê: %1 - %2").arg(refCarne).arg(motivo));
}

// Locks the carnê for the split and gives its status.
int TravarCarne(const TTabelasCarne &tabelas, int refCarne)
{
    const std::optional<QVariantList> carne = TravarLinha(AliasPadrao, tabelas.Carnes, {QStringLiteral("STATUS")},
                                                          {{QStringLiteral("REFERENCIAL"), refCarne}});
    if (!carne)
        RecusarCarne(refCarne, QStringLiteral("Carnê não encontrado."));
    // A null STATUS reads as 0, which Gravar then stores as 1.
    return carne->at(0).toInt();
}

// A carnê with a bank reference number or a paid instalment keeps its
// instalments. The module code is compared as a longer text than the
// column holds: the property revisions' code is longer, and finds none.
void RecusarCarneEmUso(const TTabelasCarne &tabelas, int refCarne)
{
    TConsulta numero(AliasPadrao);
    numero.Preparar(QStringLiteral("select count(*) from %1 p where p.%2 = :CARNE and exists "
                                   "(select 1 from ZEQ_NUMERO z where z.REF_PARCELA = p.REFERENCIAL "
                                   "and z.MODULO = cast(:MODULO as varchar(20)))")
                        .arg(tabelas.Parcelas, tabelas.LigacaoCarne));
    numero.Vincular(QStringLiteral("CARNE"), refCarne);
    numero.Vincular(QStringLiteral("MODULO"), tabelas.Modulo);
    if (numero.ValorUnico().toInt() > 0)
        RecusarCarne(refCarne, QStringLiteral("Não foi possível utilizar este Aviso, existe Nosso Número gerado para "
                                              "a(s) parcela(s) desse carnê. Favor contatar o Suporte."));

    // Reached only when no bank number was found, so a carnê with both a number and a payment is
    // refused with the bank number's message.
    TConsulta pagas(AliasPadrao);
    pagas.Preparar(QStringLiteral("select count(*) from %1 where %2 = :CARNE and STATUS in (%3)")
                       .arg(tabelas.Parcelas, tabelas.LigacaoCarne, StatusPagos(tabelas)));
    pagas.Vincular(QStringLiteral("CARNE"), refCarne);
    if (pagas.ValorUnico().toInt() > 0)
        RecusarCarne(refCarne, QStringLiteral("Não foi possível utilizar este Aviso, existe(m) parcela(s) paga(s) "
                                              "nesse carnê."));
}

// The dates of a named schedule of the module (of IPTU for the property
// revisions), with its single payment.
void DatasDoPlano(const TTabelasCarne &tabelas, const QString &nome, bool ignoraVencidas, TPlano &plano)
{
    // Read once, so that the single payment and the instalments are measured against the same day.
    const QDate hoje = ServerToday();
    TConsulta cronograma(AliasPadrao);
    // Should several schedules of the module share the name, the one with the lowest REFERENCIAL
    // is used.
    cronograma.Preparar(QStringLiteral("select REFERENCIAL, INICIO, UNICA from UVE_VENCIMENTOS "
                                       "where MODULO = :MODULO and NOME = :NOME order by REFERENCIAL $$rows(1)$$"));
    cronograma.Vincular(QStringLiteral("MODULO"), tabelas.ModuloVencimentos());
    cronograma.Vincular(QStringLiteral("NOME"), nome);
    cronograma.Executar();
    if (cronograma.Proximo()) {
        const QDate inicio = cronograma.Valor(QStringLiteral("INICIO")).toDate();
        plano.Unica = cronograma.Valor(QStringLiteral("UNICA")).toString().trimmed() == QLatin1String("S")
                      && (!ignoraVencidas || inicio >= hoje);
        // Goes in whether or not there is a single payment: it fills entry 0, so that the dates
        // read below start at index 1.
        plano.Datas.append(inicio);

        TConsulta datas(AliasPadrao);
        datas.Preparar(QStringLiteral("select VENCIMENTO from UVE_VENCIMENTOS_DATAS where REFERENCIAL = :PLANO "
                                      "and PARCELAS > 0 %1 order by PARCELAS")
                           .arg(ignoraVencidas ? QStringLiteral("and VENCIMENTO >= :HOJE") : QString()));
        datas.Vincular(QStringLiteral("PLANO"), cronograma.Valor(QStringLiteral("REFERENCIAL")));
        // The parameter is in the statement only when the filter was added above, so it is bound
        // under the same condition.
        if (ignoraVencidas)
            datas.Vincular(QStringLiteral("HOJE"), hoje.startOfDay());
        datas.Executar();
        while (datas.Proximo())
            plano.Datas.append(datas.Valor(0).toDate());
    }
    // Covers both failures: no schedule of that name leaves 0 entries, and a schedule with no
    // usable date leaves 1, its INICIO.
    if (plano.Datas.size() < 2)
        throw EKoltErro(QStringLiteral("O Plano \"%1\" não existe ou não retornou nenhuma data de vencimento, "
                                       "favor verificá-lo.")
                            .arg(nome));
}

// The due dates 0..n by the kind of the argument.
void Datas(const TTabelasCarne &tabelas, const TVencimentosParcelamento &vencimento, int quantidadeParcelas,
           bool ignoraVencidas, TPlano &plano)
{
    // The given date fills entry 0 and also instalment 1. Each later date is worked out from the
    // one before it, so in a common year 31 January is followed by 28 February and then 28 March.
    if (const QDate *primeira = std::get_if<QDate>(&vencimento)) {
        plano.Datas.append(*primeira);
        QDate data = *primeira;
        for (int i = 1; i <= quantidadeParcelas; ++i) {
            plano.Datas.append(data);
            data = data.addMonths(1);
        }
    } else if (const QList<QDate> *lista = std::get_if<QList<QDate>>(&vencimento)) {
        // With 12 instalments asked and 10 dates in the list, 10 are planned. For an empty list
        // value(0) gives an invalid date instead of failing; the plan then holds entry 0 alone and
        // the caller refuses it.
        const qsizetype n = qMin(qsizetype(quantidadeParcelas), lista->size());
        plano.Datas.append(lista->value(0));
        plano.Datas.append(lista->mid(0, n));
    } else {
        DatasDoPlano(tabelas, std::get<QString>(vencimento), ignoraVencidas, plano);
    }
}

// The values 0..n by the kind of the argument; a total may lower n.
void Valores(const TValoresParcelamento &valor, double valorUnica, double valorMinimo, bool primeira,
             TPlano &plano)
{
    // Needs the dates already in the plan, since their number is the count asked of RatearValor.
    // When the minimum lowers that count, the last dates are dropped: 100.00 over 12 dates with a
    // minimum of 30.00 keeps entry 0 and the first 3.
    if (const double *total = std::get_if<double>(&valor)) {
        const TRateio rateio = RatearValor(*total, valorMinimo, plano.Quantidade());
        plano.Datas.resize(rateio.QuantidadeParcelas + 1);
        plano.Valores.append(valorUnica);
        for (int i = 1; i <= rateio.QuantidadeParcelas; ++i)
            plano.Valores.append(rateio.ValorParcela);
        // Overwrites one of the equal values just appended. With a single instalment both choices
        // are index 1, and it receives the whole total.
        plano.Valores[primeira ? 1 : rateio.QuantidadeParcelas] = rateio.ValorSobra;
        return;
    }
    // A list of values is taken as given: valorUnica, valorMinimo and primeira play no part in
    // this branch.
    const QList<double> &lista = std::get<QList<double>>(valor);
    const int n = plano.Quantidade();
    if (lista.size() < n)
        throw EKoltErro(Cabecalho + QStringLiteral("Foram informados %1 valor(es) para %2 parcela(s); informe o "
                                                   "valor de cada parcela.")
                                        .arg(lista.size())
                                        .arg(n));
    // The sum covers the whole list, surplus values included, so the single payment equals the
    // instalments together. Rounding at each step keeps binary error from piling up.
    double soma = 0;
    for (const double v : lista)
        soma = RoundDec(soma + v, 4);
    plano.Valores.append(soma);
    plano.Valores.append(lista.mid(0, n));
    // Surplus values join the last instalment: 10, 20, 30 and 40 over two instalments become 10
    // and 90, with 100 in entry 0.
    for (qsizetype i = n; i < lista.size(); ++i)
        plano.Valores[n] = RoundDec(plano.Valores[n] + lista[i], 4);
}

// The module's counter of instalment keys (KOLT_PARCELAS_1), when it has one.
QString ContadorParcelas(const TTabelasCarne &tabelas)
{
    // The catalogue lookup and the drawing of keys both take the name from here, so they cannot
    // come to disagree on it.
    return tabelas.Parcelas.toUpper() + QStringLiteral("_1");
}

// The counter exists: asked of the catalogue once per batch (LidoNoLote),
// not for every carnê a batch splits.
bool ExisteContadorParcelas(const TTabelasCarne &tabelas)
{
    const QString contador = ContadorParcelas(tabelas);
    // The counter's name is part of the key, so modules with different instalment tables do not
    // share an answer.
    return LidoNoLote(QStringLiteral("catalogo:generator:") + contador, [&contador] {
               return ExisteGenerator(AliasPadrao, contador);
           }).toBool();
}

// The keys of the plan's instalments, in the order they are written: from
// the counter in one step, else after the highest key, read once under the
// lock of the table's numbering (which holds until the unit ends, so the
// keys after it stay this plan's).
QList<int> ChavesParcelas(const TTabelasCarne &tabelas, bool contador, int quantidade)
{
    QList<int> chaves;
    // Returns before the counter or the table's numbering is touched, so an empty request uses up
    // no key.
    if (quantidade < 1)
        return chaves;
    if (!contador) {
        const int primeira =
            ProximoNumeroMacroTravado(AliasPadrao, tabelas.Parcelas, QStringLiteral("REFERENCIAL"), QString());
        for (int i = 0; i < quantidade; ++i)
            chaves.append(primeira + i);
        return chaves;
    }
    // The value returned is taken as the last key of the block: 103 for three keys means 101, 102
    // and 103.
    const int ultima = int(getGeneratorValor(ContadorParcelas(tabelas), quantidade));
    for (int chave = ultima - quantidade + 1; chave <= ultima; ++chave)
        chaves.append(chave);
    return chaves;
}

// The insert of one instalment, run for all of a carnê's at once.
QString SQLInserirParcela(const TTabelasCarne &tabelas)
{
    // The table and the link column are identifiers, which cannot be bound, so they are put into
    // the text; the values stay parameters so that one statement serves every row.
    return QStringLiteral("insert into %1 (REFERENCIAL, %2, PARCELA, VENCIMENTO, VALOR, STATUS) "
                          "values (:REFERENCIAL, :CARNE, :PARCELA, :VENCIMENTO, :VALOR, 0)")
        .arg(tabelas.Parcelas, tabelas.LigacaoCarne);
}

// Gathers the plan's instalments primeira..n, keyed in order by chaves,
// and writes them together.
void InserirParcelas(const TTabelasCarne &tabelas, int refCarne, const TPlano &plano, int primeira,
                     const QList<int> &chaves)
{
    TLoteSQL insercao(AliasPadrao, SQLInserirParcela(tabelas));
    // chaves must hold one key for each entry from primeira to n. With a single payment and three
    // instalments that is four keys, and entry 0 takes the first.
    for (int i = primeira; i <= plano.Quantidade(); ++i) {
        insercao.Vincular(QStringLiteral("REFERENCIAL"), chaves.at(i - primeira));
        insercao.Vincular(QStringLiteral("CARNE"), refCarne);
        insercao.Vincular(QStringLiteral("PARCELA"), i);
        insercao.Vincular(QStringLiteral("VENCIMENTO"), plano.Datas[i].startOfDay());
        // The plan may carry four decimal places; the amount is cut to cents only here, on its way
        // to the row.
        insercao.Vincular(QStringLiteral("VALOR"), RoundDec(plano.Valores[i], 2));
        insercao.AdicionarLinha();
    }
    insercao.Executar();
}

// Replaces the carnê's instalments with the plan.
void Gravar(const TTabelasCarne &tabelas, int refCarne, int statusCarne, int refDevedor, const TPlano &plano)
{
    // Deletes without looking at the rows, so it depends on RecusarCarneEmUso having passed while
    // the carnê was locked.
    TConsulta exclusao(AliasPadrao);
    exclusao.Preparar(QStringLiteral("delete from %1 where %2 = :CARNE").arg(tabelas.Parcelas, tabelas.LigacaoCarne));
    exclusao.Vincular(QStringLiteral("CARNE"), refCarne);
    exclusao.Executar();

    TConsulta carne(AliasPadrao);
    carne.Preparar(QStringLiteral("update %1 set STATUS = :STATUS, DEVEDOR = :DEVEDOR, RESPONSAVEL = :RESPONSAVEL, "
                                  "DATA_CRIACAO = :CRIACAO where REFERENCIAL = :CARNE")
                       .arg(tabelas.Carnes));
    // Statuses 0 and 1 are both stored as 1, while a higher one, such as 3, is kept.
    carne.Vincular(QStringLiteral("STATUS"), statusCarne > 1 ? statusCarne : 1);
    carne.Vincular(QStringLiteral("DEVEDOR"), refDevedor);
    carne.Vincular(QStringLiteral("RESPONSAVEL"), Info.Codigo_Usuario);
    carne.Vincular(QStringLiteral("CRIACAO"), ServerNow());
    carne.Vincular(QStringLiteral("CARNE"), refCarne);
    carne.ExecutarUmaLinha();

    const bool contador = ExisteContadorParcelas(tabelas);
    // The single payment, when there is one, is instalment 0.
    const int primeira = plano.Unica ? 0 : 1;
    // Three instalments need 3 + 1 - 1 = 3 keys, or 3 + 1 - 0 = 4 with the single payment.
    const QList<int> chaves = ChavesParcelas(tabelas, contador, plano.Quantidade() + 1 - primeira);
    InserirParcelas(tabelas, refCarne, plano, primeira, chaves);
}

} // namespace parcelamento

using namespace parcelamento;

TRateio RatearValor(double valor, double valorMinimo, int quantidadeParcelasInicial)
{
    // The finite test is needed on its own: NaN compares false with everything and would pass the
    // range test. Below the limit the scaled amount stays under 1e17, well inside a qint64.
    if (!std::isfinite(valor) || std::fabs(valor) >= ValorMaximoParcelamento)
        throw EErroFaixa(QStringLiteral("O valor %1 não pode ser parcelado: fora da faixa de valores de um carnê.")
                             .arg(valor, 0, 'f', 2));
    TRateio rateio;
    rateio.QuantidadeParcelas = quantidadeParcelasInicial;
    // Both amounts are compared as whole ten-thousandths, where 100 is one cent. A minimum of
    // zero, or one that is not finite, becomes that cent, and a huge one is capped before scaling
    // so that it cannot overflow.
    const qint64 total = Escalado(valor);
    // No instalment of less than a cent.
    const qint64 minimo = std::isfinite(valorMinimo) ? qMax(Escalado(qMin(valorMinimo, ValorMaximoParcelamento)), qint64(100))
                                                     : qint64(100);
    // A zero or negative total also ends here, as one instalment. Otherwise the integer division
    // counts the whole minimums that fit: 100.00 with a minimum of 30.00 is 1000000 / 300000 = 3.
    if (minimo >= total)
        rateio.QuantidadeParcelas = 1;
    else if (minimo > 0)
        rateio.QuantidadeParcelas = int(qMin(qint64(rateio.QuantidadeParcelas), total / minimo));
    // The division above gives at least 1, so only a requested count below 1 is refused here,
    // before it could be used as a divisor.
    if (rateio.QuantidadeParcelas < 1)
        throw EErroFaixa(QStringLiteral("Quantidade de parcelas inválida: %1.").arg(rateio.QuantidadeParcelas));
    rateio.ValorParcela = total == 0 ? 0 : RoundDec(valor / rateio.QuantidadeParcelas, 2);
    // The rest may fall on either side of the common value: 100.00 in three gives 33.33 with a
    // rest of 33.34, and 200.00 in three gives 66.67 with a rest of 66.66.
    rateio.ValorSobra = RoundDec(valor - (rateio.QuantidadeParcelas - 1) * rateio.ValorParcela, 4);
    return rateio;
}

void Parcelar(const QString &modulo, int refCarne, int quantidadeParcelas, int refDevedor,
              const TValoresParcelamento &valor, const TVencimentosParcelamento &vencimento, double valorUnica,
              double valorMinimo, bool primeira, bool ignoraVencidas)
{
    const TTabelasCarne tabelas = TabelasCarne(modulo);
    TTransacao transacao(AliasPadrao);
    // The lock comes before the checks, so that what they find still holds when Gravar replaces
    // the rows.
    const int statusCarne = TravarCarne(tabelas, refCarne);
    RecusarCarneEmUso(tabelas, refCarne);

    TPlano plano;
    plano.Unica = valorUnica > 0;
    Datas(tabelas, vencimento, quantidadeParcelas, ignoraVencidas, plano);
    if (plano.Quantidade() < 1)
        RecusarCarne(refCarne, QStringLiteral("Nenhuma parcela a gerar."));
    Valores(valor, valorUnica, valorMinimo, primeira, plano);

    // Planning stays outside this block because RecusarCarne already puts Cabecalho on its
    // message, and wrapping it would repeat the head. Confirmar is inside, so an error it raises
    // is reported like a failed write.
    try {
        Gravar(tabelas, refCarne, statusCarne, refDevedor, plano);
        transacao.Confirmar();
    } catch (const EKoltErro &erro) {
        transacao.Desfazer();
        throw EKoltErro(Cabecalho + erro.Mensagem());
    }
}

TParcelamentoCarneNovo::TParcelamentoCarneNovo(const QString &modulo)
    : FModulo(modulo)
{
    // An object serves one module; the answer kept here is what GravarParcelas hands to
    // ChavesParcelas for each carnê.
    const TTabelasCarne tabelas = TabelasCarne(modulo);
    FContador = ExisteContadorParcelas(tabelas);
}

TParcelamentoCarneNovo::~TParcelamentoCarneNovo() = default;

void TParcelamentoCarneNovo::GravarParcelas(int refCarne, int quantidadeParcelas, const TValoresParcelamento &valor,
                                            const QList<QDate> &vencimentos, double valorMinimo)
{
    const TTabelasCarne tabelas = TabelasCarne(FModulo);
    TPlano plano;
    // The list of dates selects the list branch of Datas, where ignoraVencidas has no effect.
    Datas(tabelas, vencimentos, quantidadeParcelas, false, plano);
    if (plano.Quantidade() < 1)
        RecusarCarne(refCarne, QStringLiteral("Nenhuma parcela a gerar."));
    // With primeira false, the rest of a divided total falls on the last instalment.
    Valores(valor, 0, valorMinimo, false, plano);
    try {
        // plano.Unica is left false and writing starts at 1, so the keys needed are exactly
        // Quantidade(). Nothing is undone here on failure; the caller has to abandon its own unit.
        InserirParcelas(tabelas, refCarne, plano, 1, ChavesParcelas(tabelas, FContador, plano.Quantidade()));
    } catch (const EKoltErro &erro) {
        throw EKoltErro(Cabecalho + erro.Mensagem());
    }
}

void TParcelamentoCarneNovo::Parcelar(int refCarne, int quantidadeParcelas, int refDevedor,
                                      const TValoresParcelamento &valor, const QList<QDate> &vencimentos,
                                      double valorMinimo, const QDateTime &criacao)
{
    const TTabelasCarne tabelas = TabelasCarne(FModulo);
    try {
        TConsulta carne(AliasPadrao);
        // Applies the same status rule as Gravar, but inside the statement, because this path does
        // not read the carnê first; a null STATUS counts as 0 and becomes 1.
        carne.Preparar(QStringLiteral("update %1 set STATUS = case when coalesce(STATUS, 0) > 1 then STATUS else 1 end, "
                                      "DEVEDOR = :DEVEDOR, RESPONSAVEL = :RESPONSAVEL, DATA_CRIACAO = :CRIACAO "
                                      "where REFERENCIAL = :CARNE")
                           .arg(tabelas.Carnes));
        carne.Vincular(QStringLiteral("DEVEDOR"), refDevedor);
        carne.Vincular(QStringLiteral("RESPONSAVEL"), Info.Codigo_Usuario);
        carne.Vincular(QStringLiteral("CRIACAO"), criacao);
        carne.Vincular(QStringLiteral("CARNE"), refCarne);
        carne.ExecutarUmaLinha();
    } catch (const EKoltErro &erro) {
        throw EKoltErro(Cabecalho + erro.Mensagem());
    }
    // Called outside the try block because GravarParcelas puts the head on its own errors, which
    // would otherwise carry it twice.
    GravarParcelas(refCarne, quantidadeParcelas, valor, vencimentos, valorMinimo);
}
