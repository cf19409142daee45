/*
 * Gives, lists and reverses discounts on the instalments of debts, and recalculates or cancels the
 * debts afterwards. A discount row holds a fixed amount or a percentage, and the totals DESCONTO
 * and PORCENTAGEM of KOLT_DETALHE are derived from the rows with ESTORNO 'N', so both must change
 * in the same unit of work. Balances run from LerParcelas through SaldoDe to Saldos, Saldo and
 * Maximo, and Aplicar limits a fixed amount by them. Aplicar works the new totals out in memory,
 * while Estornar has AtualizarTotais read them back from the rows. AtualizarDividas,
 * DividasZeradas and CancelarZeradas do not call one another: the caller chains them.
 */
#include "Descontos.h"

#include "Acessos.h"
#include "AtualizadorDivida.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CalculoDesconto.h"
#include "Excecoes.h"
#include "ExecucaoLote.h"
#include "Fabricas.h"
#include "FuncoesDB.h"
#include "FuncoesMatematicas.h"
#include "FuncoesTexto.h"
#include "Info.h"
#include "ListaChaves.h"
#include "LoteSQL.h"
#include "Parametros.h"
#include "ParametrosDividas.h"
#include "ParametrosPagamentos.h"
#include "ProcessoOcorrencia.h"
#include "StatusDivida.h"

#include <QHash>
#include <QPair>
#include <QSet>

#include <algorithm>
#include <memory>

namespace descontos {

const QString Modulo = QStringLiteral("KOLT");
// Serves both as the right that ConferirDireito checks and as the key under which the audit lines
// of discounts and reversals are written.
const QString Chave = QStringLiteral("KOLT_GERE_BDESC");
// Each motive marks the occurrence written on the debt: this one by Aplicar, the next by Estornar
// and the last by CancelarZeradas.
constexpr int MotivoDesconto = 208;
constexpr int MotivoEstorno = 209;
constexpr int MotivoCancelamento = 120;
// Items joined in one nested unit, without a savepoint each.
constexpr int ItensPorBloco = 200;

// The eight stored amounts of an instalment, nulls as 0.
const QString SomaDetalhe = QStringLiteral(
    "coalesce(d.SALDO_ADITADO, 0) + coalesce(d.SALDO_IMPOSTO, 0) + coalesce(d.SALDO_TAXA, 0) "
    "+ coalesce(d.VALOR_IMPOSTO, 0) + coalesce(d.VALOR_TAXA, 0) + coalesce(d.MULTA, 0) "
    "+ coalesce(d.JUROS, 0) + coalesce(d.CORRECAO, 0)");

// Runs the items on the batch unit inside the caller's unit, for an
// action done whole or not at all: the first refused item ends the run and
// its message is thrown, a stop gives up (EAbortado), a lost connection
// passes through; the caller's unit then undoes everything.
void ExecutarInteiro(const QString &titulo, int quantidade, const QString &texto, IControleProgresso *progresso,
                     const TExecucaoLote::TNomeItem &nome, const TExecucaoLote::TTrabalhoItem &trabalho)
{
    // Needs a unit of work already open in the caller, because this function only throws: undoing
    // the blocks that already ran is left to that unit.
    TExecucaoLote lote(AliasPadrao, progresso);
    lote.ConfirmarACada(ItensPorBloco);
    lote.PararNaPrimeiraRecusa(true);
    const TResultadoLote resultado = lote.Executar(quantidade, texto, nome, trabalho);
    // Refusals are looked at before the interruption, so a run stopped by a refused item reports
    // that item's reason and not the general cancellation text.
    if (!lote.Recusas().isEmpty())
        throw ERecusa(titulo, lote.Recusas().first().Motivo);
    if (resultado.Interrompido)
        throw EAbortado(QStringLiteral("Processamento cancelado."));
}

// Throws instead of returning false, so a caller needs no test of its own. Aplicar and Estornar
// call it before they open their unit of work, and nothing has been written when the right is
// missing.
void ConferirDireito()
{
    if (!Acessos().Conferir(Chave))
        throw ERecusa(QStringLiteral("Aplicar Desconto"), QStringLiteral("Usuário não tem acesso ao lançamento de descontos."));
}

QString Dinheiro(double valor)
{
    return ValorEmTexto(valor);
}

// DESCONTO and PORCENTAGEM of instalments from their rows in force, with
// the two statements prepared once for a run.
class TTotais
{
public:
    TTotais()
        : FLinhas(AliasPadrao)
        , FGrava(AliasPadrao)
    {
        // Only rows with ESTORNO 'N' count. The order by date and then key is the one TotaisDe
        // repeats in memory, so that both add the same numbers in the same sequence.
        FLinhas.Preparar(QStringLiteral("select VALOR, PORCENTAGEM from KOLT_DETALHE_DESCONTO "
                                        "where REF_LDIVIDA = :DIVIDA and REF_PARCELA = :PARCELA and ESTORNO = 'N' "
                                        "order by DT_LANCAMENTO, ID_DESCONTO"));
        FGrava.Preparar(QStringLiteral("update KOLT_DETALHE set DESCONTO = :DESCONTO, PORCENTAGEM = :PORCENTAGEM "
                                       "where REF_LDIVIDA = :DIVIDA and REF_PARCELA = :PARCELA"));
    }

    // Reads the rows and writes the totals without taking a lock itself. The caller must already
    // hold one that keeps other sessions from changing the instalment's rows in between, as
    // AtualizarTotais does.
    void Gravar(int divida, int parcela)
    {
        FLinhas.Vincular(QStringLiteral("DIVIDA"), divida);
        FLinhas.Vincular(QStringLiteral("PARCELA"), parcela);
        FLinhas.Executar();
        QVariant valor;   // null when no row is in force
        double restante = 100;
        // Percentages compound on what the earlier ones left instead of being added: rows of 10
        // and 20 take restante from 100 to 90 and then to 72, so 28 is stored, not 30. Fixed
        // amounts are simply summed and do not touch restante.
        while (FLinhas.Proximo()) {
            valor = valor.toDouble() + FLinhas.Valor(0).toDouble();
            restante -= restante * FLinhas.Valor(1).toDouble() / 100;
        }
        // Without a row in force DESCONTO goes back to null, not 0, and it is bound as a null of
        // type double so that the parameter keeps its type. PORCENTAGEM becomes 0 in that case.
        FGrava.Vincular(QStringLiteral("DESCONTO"), ValorNulo(valor) ? QVariant(QMetaType(QMetaType::Double)) : valor);
        FGrava.Vincular(QStringLiteral("PORCENTAGEM"), 100 - restante);
        FGrava.Vincular(QStringLiteral("DIVIDA"), divida);
        FGrava.Vincular(QStringLiteral("PARCELA"), parcela);
        FGrava.ExecutarUmaLinha();
    }

private:
    TConsulta FLinhas;
    TConsulta FGrava;
};

// A discount row in force of an instalment.
struct TLinhaEmVigor
{
    QDateTime Lancamento;
    int Id = 0;
    double Valor = 0;
    double Porcentagem = 0;
};

// An instalment with its base, its debt's fraction paid and its discount
// rows in force, in the order of their keys.
struct TParcelaLida
{
    int Divida = 0;
    int Parcela = 0;
    // The sum of the eight stored amounts, before any discount.
    double Base = 0;
    // D038 of the debt, a share of the whole and not a percentage: 0.5 means half paid. A null
    // reads as 0, nothing paid.
    double Fracao = 0;
    QList<TLinhaEmVigor> Linhas;
};

// The instalments of the debts (only those listed, when any are), debt
// after debt in the list's order, read for a slice of debts at once.
QList<TParcelaLida> LerParcelas(const QList<int> &dividas, const QList<int> &parcelas)
{
    // An empty set means no filter, so every instalment of the debts is returned.
    const QSet<int> somente(parcelas.cbegin(), parcelas.cend());
    QHash<int, QList<TParcelaLida>> lidas;
    QList<int> chaves;
    // The keys go to the query once each, even when a debt is repeated in the list. A debt without
    // instalments keeps its empty entry here and adds nothing to the result.
    for (const int divida : dividas) {
        if (!lidas.contains(divida)) {
            lidas.insert(divida, {});
            chaves.append(divida);
        }
    }
    // Only %1 is filled here. The marker %2 stays in the text for the condition that LerPorFatias
    // builds from the column and the keys passed with it.
    LerPorFatias(AliasPadrao,
                 QStringLiteral("select d.REF_LDIVIDA, d.REF_PARCELA, %1 as BASE, coalesce(l.D038, 0), x.ID_DESCONTO, "
                                "coalesce(x.VALOR, 0), coalesce(x.PORCENTAGEM, 0), x.DT_LANCAMENTO "
                                "from KOLT_DETALHE d join KOLT_LDIVIDA l on l.D000 = d.REF_LDIVIDA "
                                "left join KOLT_DETALHE_DESCONTO x on x.REF_LDIVIDA = d.REF_LDIVIDA "
                                "and x.REF_PARCELA = d.REF_PARCELA and x.ESTORNO = 'N' "
                                "where %2 "
                                "order by d.REF_LDIVIDA, d.REF_PARCELA, x.ID_DESCONTO")
                     .arg(SomaDetalhe),
                 QStringLiteral("d.REF_LDIVIDA"), chaves, [&lidas, &somente](const TConsulta &c) {
                     const int divida = c.Valor(0).toInt();
                     const int parcela = c.Valor(1).toInt();
                     if (!somente.isEmpty() && !somente.contains(parcela))
                         return;
                     QList<TParcelaLida> &daDivida = lidas[divida];
                     // The left join repeats an instalment once per discount row, so a new entry
                     // starts only when the number changes. This relies on the query's order by
                     // debt and instalment; in another order one instalment would be split into
                     // several entries.
                     if (daDivida.isEmpty() || daDivida.last().Parcela != parcela)
                         daDivida.append({divida, parcela, c.Valor(2).toDouble(), c.Valor(3).toDouble(), {}});
                     // An instalment without a discount in force still comes back once from the
                     // left join, with a null ID_DESCONTO. It is kept with no rows, since its
                     // whole base is open to a discount.
                     if (!ValorNulo(c.Valor(4)))
                         daDivida.last().Linhas.append(
                             {c.Valor(7).toDateTime(), c.Valor(4).toInt(), c.Valor(5).toDouble(), c.Valor(6).toDouble()});
                 });
    QList<TParcelaLida> lista;
    // Walks the caller's list, not the unique keys, so a debt listed twice gives its instalments
    // twice. Aplicar depends on this order and repetition when it plans its keys.
    for (const int divida : dividas)
        lista.append(lidas.value(divida));
    return lista;
}

// What is left of the base after the discounts, less the share already paid. A base of 100 with 20
// discounted leaves 80, and with a fraction of 0.5 the balance is 40. Rounding is done before the
// fraction is applied, so the result may carry more than two decimals until Saldo or Maximo rounds
// it.
TSaldoParcela SaldoDe(const TParcelaLida &lida)
{
    QList<QPair<double, double>> linhas;
    for (const TLinhaEmVigor &linha : lida.Linhas)
        linhas.append({linha.Valor, linha.Porcentagem});
    const double valor = RoundDec(lida.Base - TCalculoDesconto::Acumular(lida.Base, linhas), 2);
    return {lida.Divida, lida.Parcela, valor - valor * lida.Fracao};
}

// DESCONTO and PORCENTAGEM of an instalment from its rows in force, as
// TTotais sums them: in the order of their dates and keys.
QPair<double, double> TotaisDe(QList<TLinhaEmVigor> linhas)
{
    // LerParcelas delivers the rows by key alone and Aplicar appends the new ones at the end, so
    // they are put here into the order of TTotais. The key decides between rows of the same
    // moment.
    std::stable_sort(linhas.begin(), linhas.end(), [](const TLinhaEmVigor &a, const TLinhaEmVigor &b) {
        return a.Lancamento != b.Lancamento ? a.Lancamento < b.Lancamento : a.Id < b.Id;
    });
    double valor = 0;
    double restante = 100;
    for (const TLinhaEmVigor &linha : std::as_const(linhas)) {
        valor = valor + linha.Valor;
        restante -= restante * linha.Porcentagem / 100;
    }
    return {valor, 100 - restante};
}

} // namespace descontos

// Returns the debts in the order asked, leaving out those that do not exist. The result can
// therefore be shorter than the list, and positions in the two must not be matched.
QList<TDividaDesconto> TDescontos::Dividas(const QList<int> &dividas)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "select l.D000, l.D001, l.D017, l.D028, l.D019, p.NOME_RAZAO, l.D010, l.D029, l.D016, l.D045, "
        "e.PR_EXECUCAO, e.PR_EXECUCAO_ANO "
        "from KOLT_LDIVIDA l left join ROJ_PESSOA p on p.ID_PESSOA = l.D011 "
        "left join KOLT_EXECUCAO e on e.ID_EXECUCAO = l.ID_EXECUCAO "
        "where l.D000 = :DIVIDA"));
    QList<TDividaDesconto> lista;
    for (const int divida : dividas) {
        consulta.Vincular(QStringLiteral("DIVIDA"), divida);
        consulta.Executar();
        if (!consulta.Proximo())
            continue;
        TDividaDesconto d;
        d.Divida = consulta.Valor(0).toInt();
        d.Origem = consulta.Valor(1).toString();
        d.Ida = consulta.Valor(2).toString() + u'/' + consulta.Valor(3).toString();
        d.InscOrigem = consulta.Valor(4).toString();
        d.Devedor = consulta.Valor(5).toString();
        d.VlAtual = consulta.Valor(6).toDouble();
        d.Situacao = consulta.Valor(7).toInt();
        d.EmExecucao = consulta.Valor(8).toString();
        d.AnoBase = consulta.Valor(9).toString();
        if (!ValorNulo(consulta.Valor(10)))
            d.PrExecucao = consulta.Valor(10).toString() + u'/' + consulta.Valor(11).toString();
        // Only the first row is read, so the result is closed here before the same prepared
        // statement is run for the next debt.
        consulta.Query().finish();
        lista.append(d);
    }
    return lista;
}

// Reversed rows are read even when they are not wanted, and the filters act only when a row is
// added to the list. The rows come grouped by debt and, within it, by instalment and key, which
// the running base needs.
QList<TLinhaDesconto> TDescontos::Listar(const QList<int> &dividas, const QList<int> &parcelas, bool estornados)
{
    const QSet<int> somente(parcelas.cbegin(), parcelas.cend());
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "select x.ID_DESCONTO, x.REF_LDIVIDA, x.REF_PARCELA, d.PARCELA, x.DT_LANCAMENTO, x.USUARIO, x.ESTORNO, "
        "x.PROCESSO_NUMERO, x.PROCESSO_ANO, coalesce(x.VALOR, 0), coalesce(x.PORCENTAGEM, 0), x.OBS, "
        "e.PR_EXECUCAO, e.PR_EXECUCAO_ANO, %1 as BASE "
        "from KOLT_DETALHE_DESCONTO x "
        "join KOLT_DETALHE d on d.REF_LDIVIDA = x.REF_LDIVIDA and d.REF_PARCELA = x.REF_PARCELA "
        "join KOLT_LDIVIDA l on l.D000 = x.REF_LDIVIDA "
        "left join KOLT_EXECUCAO e on e.ID_EXECUCAO = l.ID_EXECUCAO "
        "where x.REF_LDIVIDA = :DIVIDA "
        "order by x.REF_PARCELA, x.ID_DESCONTO").arg(descontos::SomaDetalhe));
    QList<TLinhaDesconto> lista;
    for (const int divida : dividas) {
        consulta.Vincular(QStringLiteral("DIVIDA"), divida);
        consulta.Executar();
        // Starts over for each debt, since the next one may begin with the same instalment number
        // the last one ended with and would otherwise inherit its base.
        int parcelaAtual = -1;
        double base = 0;
        while (consulta.Proximo()) {
            TLinhaDesconto l;
            l.Id = consulta.Valor(0).toInt();
            l.Divida = consulta.Valor(1).toInt();
            l.RefParcela = consulta.Valor(2).toInt();
            l.Parcela = consulta.Valor(3).toInt();
            l.Lancamento = consulta.Valor(4).toDateTime();
            l.Usuario = consulta.Valor(5).toInt();
            l.Estornado = consulta.Valor(6).toString() == u"S";
            l.ProcessoNumero = consulta.Valor(7).toString();
            l.ProcessoAno = consulta.Valor(8).toString();
            l.ValorGravado = consulta.Valor(9).toDouble();
            l.Porcentagem = consulta.Valor(10).toDouble();
            l.Obs = consulta.Valor(11).toString();
            if (!ValorNulo(consulta.Valor(12)))
                l.PrExecucao = consulta.Valor(12).toString() + u'/' + consulta.Valor(13).toString();
            if (l.RefParcela != parcelaAtual) {
                parcelaAtual = l.RefParcela;
                base = consulta.Valor(14).toDouble();
            }
            // The value of a row depends on those before it. On a base of 200, a row of 10% is
            // worth 20 and leaves 180, a fixed 30 leaves 150, and another 10% is then worth 15.
            // One of the two terms is 0 when the row has only an amount or only a percentage.
            l.Valor = RoundDec(l.ValorGravado + base / 100 * l.Porcentagem, 2);
            // A reversed row gives nothing to the rows after it.
            if (!l.Estornado)
                base -= l.Valor;
            if ((somente.isEmpty() || somente.contains(l.RefParcela)) && (estornados || !l.Estornado))
                lista.append(l);
        }
    }
    return lista;
}

QList<TSaldoParcela> TDescontos::Saldos(const QList<int> &dividas, const QList<int> &parcelas)
{
    QList<TSaldoParcela> saldos;
    for (const descontos::TParcelaLida &lida : descontos::LerParcelas(dividas, parcelas))
        saldos.append(descontos::SaldoDe(lida));
    return saldos;
}

double TDescontos::Saldo(const QList<int> &dividas)
{
    double total = 0;
    for (const TSaldoParcela &s : Saldos(dividas))
        total += s.Saldo;
    return RoundDec(total, 2);
}

// The largest fixed amount Aplicar accepts. Without listed instalments the amount is spread over
// the debts, so their whole balance is the limit. With them each one receives the full amount, so
// the smallest balance governs: 80 and 50 allow 50 on each.
double TDescontos::Maximo(const QList<int> &dividas, const QList<int> &parcelas)
{
    if (parcelas.isEmpty())
        return Saldo(dividas);
    double menor = 0;
    for (const TSaldoParcela &s : Saldos(dividas, parcelas)) {
        if (menor == 0 || menor > s.Saldo)
            menor = s.Saldo;
    }
    return RoundDec(menor, 2);
}

void TDescontos::AtualizarTotais(int divida, int parcela)
{
    TTransacao unidade(AliasPadrao);
    // The instalment is locked before its discount rows are read, so that two sessions cannot each
    // write totals from rows the other has just changed. An instalment that does not belong to the
    // debt gives no row to lock and is an error.
    const auto detalhe = TravarLinha(AliasPadrao, QStringLiteral("KOLT_DETALHE"), {QStringLiteral("DESCONTO")},
                                     {{QStringLiteral("REF_LDIVIDA"), divida}, {QStringLiteral("REF_PARCELA"), parcela}});
    if (!detalhe)
        throw EKoltErro(QStringLiteral("A parcela %1 não é detalhe da dívida %2.").arg(parcela).arg(divida));
    descontos::TTotais totais;
    totais.Gravar(divida, parcela);
    unidade.Confirmar();
}

void TDescontos::Aplicar(const QList<int> &dividas, const QList<int> &parcelas, const TNovoDesconto &novo,
                         IControleProgresso *progresso)
{
    const QString titulo = QStringLiteral("Preenchimento Obrigatório");
    descontos::ConferirDireito();
    // A percentage above 0 takes precedence: the amount is then neither checked nor stored, and
    // the rows get 0 in VALOR.
    const bool porcentagem = novo.Porcentagem > 0;
    if (dividas.isEmpty())
        throw ERecusa(QStringLiteral("Novo Desconto"), QStringLiteral("Selecione dívida(s) para aplicar desconto!"));
    if (!porcentagem && novo.Valor <= 0)
        throw ERecusa(titulo, QStringLiteral("Necessário o preenchimento do campo Valor!"));
    if (novo.Porcentagem > 100)
        throw ERecusa(titulo, QStringLiteral("A porcentagem do desconto deve estar entre 0 e 100!"));
    const bool somenteParcelas = !parcelas.isEmpty();
    const double valor = porcentagem ? 0 : RoundDec(novo.Valor, 2);

    TTransacao unidade(AliasPadrao);
    // One audit line per row inside this unit: a failed line undoes it all.
    const TAuditoriaSemPontoSalvamento auditoriaNaUnidade;
    // The balances are read inside the unit, after the key lock below: a
    // second clerk giving a discount to the same debts waits for this one.
    int id = ProximoNumeroTravado(AliasPadrao, QStringLiteral("KOLT_DETALHE_DESCONTO"),
                                  QStringLiteral("ID_DESCONTO"), false, QString());
    const QList<descontos::TParcelaLida> lidas = descontos::LerParcelas(dividas, parcelas);
    QList<TSaldoParcela> saldos;
    for (const descontos::TParcelaLida &lida : lidas)
        saldos.append(descontos::SaldoDe(lida));
    double fator = 0;
    if (!porcentagem) {
        // A fixed amount is checked against the balances read under the key lock, before anything
        // is written. A percentage skips this, as it is already held to at most 100 and is taken
        // from what remains.
        const double maximo = Maximo(dividas, parcelas);
        if (maximo <= 0)
            throw ERecusa(QStringLiteral("Novo Desconto"), QStringLiteral("Não há saldo para receber desconto."));
        if (valor > maximo)
            throw ERecusa(QStringLiteral("Novo Desconto"),
                          QStringLiteral("O valor do desconto não pode ser maior que R$ %1.")
                              .arg(descontos::Dinheiro(maximo)));
        // The amount is shared in proportion to the balances: 50 over a total of 200 gives 0.25,
        // and an instalment with 80 gets 20. The divisor cannot be 0, because in this case maximo
        // is that same balance and was found above 0.
        if (!somenteParcelas)
            fator = valor / Saldo(dividas);
    }

    // Each debt is an item of the batch: its occurrence and its rows. The
    // discount is given whole or not at all: a refused debt, a stop or a
    // lost connection undoes the unit. The rows' keys are planned before
    // the run, so that a chunk run again writes the same rows.
    // Saldos lists the instalments debt after debt, in the list's order.
    QList<QList<TSaldoParcela>> saldosDoItem;
    QList<int> primeiroId;
    qsizetype proximo = 0;
    // Gives each debt the first key of a consecutive range. Starting at 501, debts of 3 and 2
    // instalments get 501 and 504, and id ends at 506, one past the last key used. A debt without
    // instalments takes no key but still gets its occurrence.
    for (const int divida : dividas) {
        QList<TSaldoParcela> daDivida;
        while (proximo < saldos.size() && saldos.at(proximo).Divida == divida)
            daDivida.append(saldos.at(proximo++));
        primeiroId.append(id);
        id += int(daDivida.size());
        saldosDoItem.append(daDivida);
    }
    // The row with this key is the one that carries the note, so it has to be the first one
    // written.
    const int idPrimeiro = primeiroId.isEmpty() ? id : primeiroId.first();
    const QString processo = novo.ProcessoNumero + u'/' + novo.ProcessoAno;
    // The occurrence type of the motive, read once for every debt.
    const int tipoOcorrencia = RetornaTPOcorrencia(descontos::MotivoDesconto);
    // The note is the same long text on every row: sent once where that
    // costs less (TInsercaoTextoRepetido), the row planned first carrying it.
    TInsercaoTextoRepetido linhasDaDivida(
        AliasPadrao, QStringLiteral("KOLT_DETALHE_DESCONTO"),
        {{QStringLiteral("ID_DESCONTO"), QStringLiteral("integer")},
         {QStringLiteral("REF_LDIVIDA"), QStringLiteral("integer")},
         {QStringLiteral("REF_PARCELA"), QStringLiteral("integer")},
         {QStringLiteral("DT_LANCAMENTO"), QStringLiteral("timestamp")},
         {QStringLiteral("USUARIO"), QStringLiteral("integer")},
         {QStringLiteral("ESTORNO"), QString(), QStringLiteral("'N'")},
         {QStringLiteral("PROCESSO_NUMERO"), QStringLiteral("varchar(6)")},
         {QStringLiteral("PROCESSO_ANO"), QStringLiteral("varchar(4)")},
         {QStringLiteral("VALOR"), QStringLiteral("double precision")},
         {QStringLiteral("PORCENTAGEM"), QStringLiteral("double precision")}},
        QStringLiteral("OBS"), novo.Obs, idPrimeiro);
    // Listed instalments each get the full amount; otherwise each gets its share rounded to cents.
    // The totals below call this again, so the amount stored in a row and the one added to its
    // instalment's total come from the same calculation.
    const auto valorDaLinha = [&](const TSaldoParcela &saldo) {
        return porcentagem ? 0 : somenteParcelas ? valor : RoundDec(saldo.Saldo * fator, 2);
    };
    const auto inserir = [&](int idLinha, const TSaldoParcela &saldo) {
        linhasDaDivida.Vincular(QStringLiteral("ID_DESCONTO"), idLinha);
        linhasDaDivida.Vincular(QStringLiteral("REF_LDIVIDA"), saldo.Divida);
        linhasDaDivida.Vincular(QStringLiteral("REF_PARCELA"), saldo.RefParcela);
        linhasDaDivida.Vincular(QStringLiteral("DT_LANCAMENTO"), novo.Lancamento);
        linhasDaDivida.Vincular(QStringLiteral("USUARIO"), Info.Codigo_Usuario);
        // The process number and year are cut to the widths declared for their columns above. The
        // occurrence receives them whole, in processo.
        linhasDaDivida.Vincular(QStringLiteral("PROCESSO_NUMERO"), novo.ProcessoNumero.left(6));
        linhasDaDivida.Vincular(QStringLiteral("PROCESSO_ANO"), novo.ProcessoAno.left(4));
        linhasDaDivida.Vincular(QStringLiteral("VALOR"), valorDaLinha(saldo));
        linhasDaDivida.Vincular(QStringLiteral("PORCENTAGEM"), porcentagem ? novo.Porcentagem : 0.0);
        linhasDaDivida.AdicionarLinha();
    };
    descontos::ExecutarInteiro(
        QStringLiteral("Novo Desconto"), int(dividas.size()), QStringLiteral("Criando descontos"), progresso,
        [&](int indice) { return QStringLiteral("Dívida %1").arg(dividas.at(indice)); },
        [&](int indice) {
            const int divida = dividas.at(indice);
            GravaProc(descontos::Modulo, divida, descontos::MotivoDesconto, processo, novo.Lancamento, novo.Obs, true,
                      tipoOcorrencia, 0, false, nullptr);
            // Counts from the planned key on a local copy, so an item that is run again starts
            // from the same number instead of going on from where it stopped.
            int idLinha = primeiroId.at(indice);
            for (const TSaldoParcela &saldo : saldosDoItem.at(indice))
                inserir(idLinha++, saldo);
            linhasDaDivida.Executar();
        });
    QStringList auditorias;
    // The keys run without gaps from idPrimeiro up to, but not including, id, so the range alone
    // names every row inserted.
    for (int idLinha = idPrimeiro; idLinha < id; ++idLinha)
        auditorias.append(QStringLiteral("Inseriu o desconto número %1 - Cadastro de Descontos").arg(idLinha));
    // The discount rows of these debts are written only under the key lock
    // drawn above, so their totals need no further lock.
    // Each instalment's totals from the rows in force read above, under the
    // lock, and the row this discount gave it; sent together, without
    // waiting for each answer where the server can.
    TLoteSQL totais(AliasPadrao, QStringLiteral("update KOLT_DETALHE set DESCONTO = :DESCONTO, "
                                                "PORCENTAGEM = :PORCENTAGEM where REF_LDIVIDA = :DIVIDA and "
                                                "REF_PARCELA = :PARCELA"));
    // A debt listed twice gave its instalments a row each time.
    QHash<QPair<int, int>, QList<descontos::TLinhaEmVigor>> novas;
    // Row i was planned with key idPrimeiro + i, because the keys were handed out in the order of
    // lidas. Both lists must keep the same order and length, or a total would include the row of
    // another instalment.
    for (qsizetype i = 0; i < lidas.size(); ++i)
        novas[{lidas.at(i).Divida, lidas.at(i).Parcela}].append(
            {novo.Lancamento, idPrimeiro + int(i), valorDaLinha(saldos.at(i)), porcentagem ? novo.Porcentagem : 0.0});
    for (qsizetype i = 0; i < lidas.size(); ++i) {
        // The rows read before the insert are joined with the new ones, so nothing has to be read
        // back. An instalment that appears twice gets both new rows in each pass, and its second
        // update writes the same totals again.
        const QPair<double, double> total =
            descontos::TotaisDe(lidas.at(i).Linhas + novas.value({lidas.at(i).Divida, lidas.at(i).Parcela}));
        totais.Vincular(QStringLiteral("DESCONTO"), total.first);
        totais.Vincular(QStringLiteral("PORCENTAGEM"), total.second);
        totais.Vincular(QStringLiteral("DIVIDA"), lidas.at(i).Divida);
        totais.Vincular(QStringLiteral("PARCELA"), lidas.at(i).Parcela);
        totais.AdicionarLinha();
    }
    totais.Executar();
    TAuditoria auditoria;
    auditoria.AuditarVarios(descontos::Chave, auditorias);
    unidade.Confirmar();
}

void TDescontos::Estornar(const QList<TLinhaDesconto> &linhas, const TInfoOcorrencia &processo,
                          IControleProgresso *progresso)
{
    if (linhas.isEmpty())
        throw ERecusa(QStringLiteral("Estornar Descontos"), QStringLiteral("Não há descontos para estornar!"));
    descontos::ConferirDireito();
    TTransacao unidade(AliasPadrao);
    TConsulta estorna(AliasPadrao);
    // The condition on ESTORNO makes the update itself the test: a row reversed meanwhile by
    // someone else, or listed twice in this call, affects no line and is refused below.
    estorna.Preparar(QStringLiteral("update KOLT_DETALHE_DESCONTO set ESTORNO = 'S' "
                                    "where ID_DESCONTO = :ID and ESTORNO = 'N'"));
    TAuditoria auditoria;
    // Each row is an item of the batch, the process written with the first
    // row of each debt; the reversal is whole or not at all.
    descontos::ExecutarInteiro(
        QStringLiteral("Estornar Descontos"), int(linhas.size()), QStringLiteral("Estornando descontos"), progresso,
        [&](int indice) { return QStringLiteral("Desconto %1").arg(linhas.at(indice).Id); },
        [&](int indice) {
            const TLinhaDesconto &linha = linhas.at(indice);
            // Compares only with the row before, so the rows must come grouped by debt, as Listar
            // returns them. In the order A, B, A the process would be written twice for A.
            if (indice == 0 || linhas.at(indice - 1).Divida != linha.Divida)
                GravaProc(descontos::Modulo, linha.Divida, descontos::MotivoEstorno, processo.Processo, processo.Data,
                          processo.Historico, true, processo.TipoOcorrencia, processo.IdOcorrencia, false, nullptr);
            estorna.Vincular(QStringLiteral("ID"), linha.Id);
            estorna.Executar();
            if (estorna.LinhasAfetadas() != 1)
                throw ERecusa(QStringLiteral("Estornar Descontos"),
                              QStringLiteral("O desconto %1 já foi estornado.").arg(linha.Id));
            // Must follow the update, since the totals count only rows still marked 'N'. When the
            // last one is reversed, DESCONTO returns to null and PORCENTAGEM to 0. Its unit of
            // work is nested in the one of the whole reversal.
            AtualizarTotais(linha.Divida, linha.RefParcela);
            auditoria.AuditarAcesso(
                descontos::Chave, QStringLiteral("Estornou o desconto de id [%1] - Cadastro de Descontos").arg(linha.Id));
        });
    unidade.Confirmar();
}

bool TDescontos::AtualizarDividas(const QList<int> &dividas, QList<TRecusaLote> *recusas)
{
    // The parameter has three outcomes: 1 turns the recalculation off, 0 runs it as mandatory, and
    // another value runs it without that demand.
    const int atualiza = TParametrosPagamentos::Ler().AtualizacaoDividas.toInt();
    if (atualiza == 1 || dividas.isEmpty())
        return false;
    QStringList lista;
    for (const int divida : dividas)
        lista.append(QString::number(divida));
    const std::unique_ptr<IAtualizaDivida> atualizador = TFabrica<IAtualizaDivida>::Criar();
    atualizador->SetFormulaPadrao(TParametrosDividas::Ler().FormulaExecucao);
    atualizador->SetConcatenacaoD000(lista.join(u','));
    atualizador->SetCalculoObrigatorio(atualiza == 0);
    TTransacao unidade(AliasPadrao);
    atualizador->Preparar();
    atualizador->Calcular();
    unidade.Confirmar();
    // The refused debts are added to whatever the caller's list already holds, and only after the
    // commit. The result is true even when there are some: it tells that the recalculation ran,
    // not that each debt was updated.
    if (recusas != nullptr)
        recusas->append(atualizador->Recusas());
    return true;
}

QList<int> TDescontos::DividasZeradas(const QList<int> &dividas)
{
    TConsulta consulta(AliasPadrao);
    // Looks at the stored D010, with null counting as 0, and not at the balance after discounts. A
    // discount that takes the whole value therefore shows here only once D010 itself has been
    // updated.
    consulta.Preparar(QStringLiteral("select D000 from KOLT_LDIVIDA where D000 = :DIVIDA and D029 = 0 "
                                     "and coalesce(D010, 0) = 0"));
    QList<int> zeradas;
    for (const int divida : dividas) {
        consulta.Vincular(QStringLiteral("DIVIDA"), divida);
        if (!ValorNulo(consulta.ValorUnico()))
            zeradas.append(divida);
    }
    return zeradas;
}

bool TDescontos::CancelarZeradas(const QList<int> &zeradas)
{
    if (zeradas.isEmpty())
        return false;
    const QString tituloCancelado = QStringLiteral("Cancelamento de Dívidas Zeradas");
    const QString cancelado = QStringLiteral("Processo de Cancelamento de Dívidas Zeradas Cancelado pelo Usuário");
    const bool obrigatorio = TParametrosDividas::Ler().ProcessoCadastro == 0;
    // The process is obtained before the unit of work opens, so giving up at this point leaves
    // nothing to undo. It is mandatory when the parameter ProcessoCadastro is 0.
    TInfoOcorrencia processo =
        PegarProcesso(obrigatorio, descontos::MotivoCancelamento,
                      QStringLiteral("Cancelamento de Dívida ao zerar seu valor dando desconto"), nullptr);
    if (!processo.Confirmado)
        throw ERecusa(tituloCancelado, cancelado);
    processo.CodSis = descontos::MotivoCancelamento;
    TTransacao unidade(AliasPadrao);
    // The first debt is written apart because its result decides the whole: a 0 ends the operation
    // before another debt is touched. The others reuse the same process data.
    if (GravarProcesso(descontos::Modulo, zeradas.first(), processo, QString(), true) == 0)
        throw ERecusa(tituloCancelado, cancelado);
    for (int i = 1; i < zeradas.size(); ++i)
        GravarProcesso(descontos::Modulo, zeradas[i], processo, QString(), false);
    // The debts are cancelled only after each has its process written, all in one unit, so an
    // error in one cancellation undoes the others and their processes too.
    for (const int divida : zeradas)
        CancelarDivida(divida, QStringLiteral("Desconto"), false, false, true, false);
    unidade.Confirmar();
    return true;
}
