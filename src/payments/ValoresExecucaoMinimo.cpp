/*
 * Reads execution processes from the database once and answers every later question from memory.
 * Carregar turns the list into ids and has Ler build one TExecucao for each, holding the amount in
 * execution and a map of expenses by account. The totals walk that map through Selecionadas and
 * ValorDespesaConta. Amounts are rounded to two places when read and again after each addition, so
 * Carregar must come before the totals, which give 0 on an empty object.
 */
#include "ValoresExecucaoMinimo.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "FuncoesMatematicas.h"

#include <QStringList>

namespace valoresExecucao {

constexpr int contaHonorarios = 21;
constexpr int contaGare = 23;
constexpr int contaGru = 24;

// The paid fraction of an expense: 1 when marked paid, else its fraction.
double Fracao(const QVariant &pago, const QVariant &fracao)
{
    // The paid mark takes precedence: with "S" the fraction is not looked at, even when it is null
    // or below 1.
    if (pago.toString().trimmed() == QStringLiteral("S"))
        return 1;
    return fracao.isNull() ? 0 : fracao.toDouble();
}

} // namespace valoresExecucao

// The ids are all parsed, and the processes all read, before FExecucoes is replaced, so an error
// midway keeps the previous load. Empty items are skipped, but one made of blanks is refused. The
// map holds an id once: "5,5" loads process 5 a single time and does not double its amounts.
void TValoresExecucaoMinimo::Carregar(QChar delimitador, const QString &execucoes)
{
    QList<int> ids;
    for (const QString &item : execucoes.split(delimitador, Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = item.trimmed().toInt(&ok);
        if (!ok)
            throw EKoltErro(QStringLiteral("Processo de execução inválido: \"%1\".").arg(item.trimmed()));
        ids.append(id);
    }
    QMap<int, TExecucao> lidas;
    for (const int id : ids)
        lidas.insert(id, Ler(id));
    FExecucoes = std::move(lidas);
}

TValoresExecucaoMinimo::TExecucao TValoresExecucaoMinimo::Ler(int idExecucao)
{
    using namespace valoresExecucao;
    TExecucao execucao;

    TConsulta processo(AliasPadrao);
    processo.Preparar(QStringLiteral("select HONORARIO_PAGO, FRACAO_HONO, GARE_PAGO, FRACAO_GARE, GRU_PAGO, FRACAO_GRU "
                                     "from KOLT_EXECUCAO where ID_EXECUCAO = :ID"));
    processo.Vincular(QStringLiteral("ID"), idExecucao);
    processo.Executar();
    // An unknown process gives an empty TExecucao. It is still stored under its id and adds 0 to
    // the totals.
    if (!processo.Proximo())
        return execucao;
    const double fracaoHono = Fracao(processo.Valor(0), processo.Valor(1));
    const double fracaoGare = Fracao(processo.Valor(2), processo.Valor(3));
    const double fracaoGru = Fracao(processo.Valor(4), processo.Valor(5));

    // Each debt is reduced by its own two fractions before the sum: 1000 with D052 = 0.1 and D038
    // = 0.2 gives 1000 * 0.9 * 0.8 = 720. Without debts the sums come back null and are read as 0.
    TConsulta dividas(AliasPadrao);
    dividas.Preparar(QStringLiteral(
        "select sum((coalesce(D009, 0) + coalesce(D034, 0) + coalesce(D035, 0) + coalesce(D036, 0)) "
        "* (1 - coalesce(D052, 0)) * (1 - coalesce(D038, 0))), sum(coalesce(D041, 0)), sum(coalesce(D070, 0)) "
        "from KOLT_LDIVIDA where ID_EXECUCAO = :ID"));
    dividas.Vincular(QStringLiteral("ID"), idExecucao);
    dividas.Executar();
    if (dividas.Proximo()) {
        execucao.EmExecucao = RoundDec(dividas.Valor(0).toDouble(), 2);
        // The fee is a tenth of the rounded amount: 720.00 gives 72.00, and a paid fraction of
        // 0.25 makes 18.00 of it paid.
        const double honorarios = RoundDec(execucao.EmExecucao / 10, 2);
        const double gare = RoundDec(dividas.Valor(1).toDouble(), 2);
        const double gru = RoundDec(dividas.Valor(2).toDouble(), 2);
        // These three are assigned, which replaces whatever the account holds, so they have to
        // come before the court costs, which are added.
        execucao.Despesas[contaHonorarios] = {honorarios, RoundDec(honorarios * fracaoHono, 2)};
        execucao.Despesas[contaGare] = {gare, RoundDec(gare * fracaoGare, 2)};
        execucao.Despesas[contaGru] = {gru, RoundDec(gru * fracaoGru, 2)};
    }

    TConsulta custas(AliasPadrao);
    custas.Preparar(QStringLiteral("select M.ID_CONTA, sum(%1), sum(%1 * coalesce(T.FRACAO_PAGA, 0)) "
                                   "from KOLT_EXECUCAO_TRAMITACAO T "
                                   "join KOLT_MOTIVO_TRAMITACOES M on (M.ID_MOTIVO_TRAMITACAO = T.ID_MOTIVO_TRAMITACAO) "
                                   "where T.ID_EXECUCAO = :ID and %2 group by M.ID_CONTA")
                        .arg(SqlValorDespesa(), SqlMotivoComDespesa()));
    custas.Vincular(QStringLiteral("ID"), idExecucao);
    custas.Executar();
    while (custas.Proximo()) {
        // The map creates a zeroed expense for an account seen for the first time. A motive on
        // account 21, 23 or 24 adds its costs to the amount set above.
        TDespesa &despesa = execucao.Despesas[custas.Valor(0).toInt()];
        despesa.Valor += RoundDec(custas.Valor(1).toDouble(), 2);
        despesa.Pago += RoundDec(custas.Valor(2).toDouble(), 2);
    }
    return execucao;
}

// The pointers lead into FExecucoes, so they hold only until the next Carregar. An id that was not
// loaded gives an empty list, and the sums built on it are 0.
QList<const TValoresExecucaoMinimo::TExecucao *> TValoresExecucaoMinimo::Selecionadas(int idExecucao) const
{
    QList<const TExecucao *> selecionadas;
    for (auto it = FExecucoes.cbegin(); it != FExecucoes.cend(); ++it)
        if (idExecucao == TodasAsExecucoes || it.key() == idExecucao)
            selecionadas.append(&it.value());
    return selecionadas;
}

double TValoresExecucaoMinimo::ValorTotalEmExecucao() const
{
    double total = 0;
    for (const TExecucao *execucao : Selecionadas(TodasAsExecucoes))
        total = RoundDec(total + execucao->EmExecucao, 2);
    return total;
}

double TValoresExecucaoMinimo::ValorTotalHono() const
{
    return ValorHonorarios(TodasAsExecucoes);
}

double TValoresExecucaoMinimo::ValorHonorarios(int idExecucao) const
{
    const double valor = ValorDespesaConta(idExecucao, valoresExecucao::contaHonorarios, false);
    const double pago = ValorDespesaConta(idExecucao, valoresExecucao::contaHonorarios, true);
    return RoundDec(valor - pago, 2);
}

double TValoresExecucaoMinimo::ValorDespesaConta(int idExecucao, int conta, bool despesaPaga) const
{
    using namespace valoresExecucao;
    double total = 0;
    for (const TExecucao *execucao : Selecionadas(idExecucao)) {
        for (auto it = execucao->Despesas.cbegin(); it != execucao->Despesas.cend(); ++it) {
            const bool fixa = it.key() == contaHonorarios || it.key() == contaGare || it.key() == contaGru;
            // With TodasAsContas the fixed accounts are skipped; with a given account the others
            // are. Asking for 21 therefore does return the fees.
            if (conta == TodasAsContas ? fixa : it.key() != conta)
                continue;
            total = RoundDec(total + (despesaPaga ? it.value().Pago : it.value().Valor), 2);
        }
    }
    return total;
}

// Registers a function that makes a new object at each call, so separate loads do not share their
// processes.
void RegistrarValoresExecucaoMinimo()
{
    TFabrica<IValoresExecucao>::Registrar([] { return std::make_unique<TValoresExecucaoMinimo>(); });
}
