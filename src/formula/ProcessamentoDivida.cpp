/*
 * Computes debts with a formula and stores the results. Processar takes the rows of an open data
 * set and ProcessarLista takes a list of debt keys read in slices; both pass through Executar,
 * which hands one debt at a time to a batch. For each active instalment the inputs go into the
 * shared parser, the formula runs and its outputs are rounded and summed. The debt is then written
 * on condition that it is still as it was read, and its instalments follow only if that write
 * succeeded. The batch and slice pointers are valid only during a run.
 */
#include "ProcessamentoDivida.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "ExecucaoLote.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "VariaveisFormula.h"
#include "VetorFormulas.h"

#include <QHash>
#include <QPair>
#include <QSet>

#include <algorithm>
#include <exception>
#include <utility>

namespace processamento_divida {

// Decimal places of the stored amounts.
constexpr int Casas = 2;
// Used on the outputs, on the sums and on the final total, so that they follow one rounding rule.
double Arredondar(double valor)
{
    return RoundDec(valor, Casas);
}

// An output of the formula as an amount: unassigned or null is 0.
double Saida(const TMathParser &parser, const QString &nome)
{
    // Tested before the conversion, so that a formula which leaves an output alone counts as 0
    // instead of reaching ParaNumero.
    const TValor valor = parser.GetVar(nome);
    if (valor.EhVazio() || valor.EhNulo())
        return 0;
    return Arredondar(valor.ParaNumero());
}

// Serves two cases: a debt its slice no longer gives, and a debt whose guarded update changed no
// row.
const QString MensagemAlterada =
    QStringLiteral("A dívida foi alterada ou excluída por outro usuário durante o processamento.");

// The error of a debt carried past the batch, so that it ends a run that is
// one unit of work instead of being refused.
struct TFalhaDaUnidade {
    // Held as a pointer to the exception so that Executar can rethrow the original object with its
    // own type.
    std::exception_ptr Erro;
};

// CondicaoFatia writes these names into the SQL and VincularFatia binds them, so both have to take
// them from here: XREF0, XREF1 and so on.
QString Marca(int i)
{
    return QStringLiteral("XREF%1").arg(i);
}

// Binds the full number of placeholders even for a short slice, so that one prepared statement
// serves slices of different length. The last debt fills the rest: for 7, 8, 9 the names XREF0 to
// XREF2 take 7, 8, 9 and later ones take 9. A repeated value in an IN list adds no rows. The list
// must not be empty, as the index would then be -1.
template <class TVincular>
void VincularFatia(const QList<int> &dividas, TVincular vincular)
{
    for (int i = 0; i < TProcessamentoDivida::DividasPorLeitura; ++i)
        vincular(Marca(i), dividas.at(qMin(i, int(dividas.size()) - 1)));
}

} // namespace processamento_divida

// For REF_LDIVIDA it gives "REF_LDIVIDA in (:XREF0,:XREF1,...)", with DividasPorLeitura
// placeholders. The column goes in as given, so it has to be a name from the program.
QString TProcessamentoDivida::CondicaoFatia(const QString &coluna)
{
    QStringList marcas;
    for (int i = 0; i < DividasPorLeitura; ++i)
        marcas.append(QLatin1Char(':') + processamento_divida::Marca(i));
    return coluna + QStringLiteral(" in (") + marcas.join(QLatin1Char(',')) + QLatin1Char(')');
}

void TProcessamentoDivida::VincularFatia(TConsulta &consulta, const QList<int> &dividas)
{
    processamento_divida::VincularFatia(dividas, [&consulta](const QString &nome, int divida) { consulta.Vincular(nome, divida); });
}

void TProcessamentoDivida::VincularFatia(TConjuntoDados &dados, const QList<int> &dividas)
{
    processamento_divida::VincularFatia(dividas,
                                 [&dados](const QString &nome, int divida) { dados.DefinirParametro(nome, divida); });
}

// The active instalments of the debts of a slice, read by one statement
// prepared once and kept as read until their debt is computed: the amended
// balance is split then, as TParcelasDivida splits it, so that a detail
// that cannot be split fails only its own debt.
class TParcelasFatiaDivida
{
public:
    TParcelasFatiaDivida()
        : FConsulta(AliasPadrao)
    {
        // Ler picks the columns by position, so a change of order here has to be made there as
        // well.
        FConsulta.Preparar(QStringLiteral(
            "select REF_LDIVIDA, REF_PARCELA, PARCELA, VENCIMENTO, VALOR_IMPOSTO, VALOR_TAXA, SALDO_IMPOSTO, "
            "SALDO_TAXA, SALDO_ADITADO, MULTA, JUROS, CORRECAO, DESCONTO from KOLT_DETALHE "
            "where (%1) and (STATUS = 0)")
                               .arg(TProcessamentoDivida::CondicaoFatia(QStringLiteral("REF_LDIVIDA"))));
    }

    // Replaces the previous slice: the rows are grouped by debt, and then each group is sorted. No
    // split is made here, so a bad instalment does not stop the reading of the others.
    void Ler(const QList<int> &dividas)
    {
        FLinhas.clear();
        TProcessamentoDivida::VincularFatia(FConsulta, dividas);
        FConsulta.Executar();
        while (FConsulta.Proximo()) {
            TLinha linha;
            linha.Parcela.RefParcela = FConsulta.Valor(1).toInt();
            linha.Parcela.Parcela = FConsulta.Valor(2).toInt();
            linha.Parcela.Vencimento = FConsulta.Valor(3).toDateTime();
            linha.ValorImposto = FConsulta.Valor(4).toDouble();
            linha.ValorTaxa = FConsulta.Valor(5).toDouble();
            linha.SaldoImposto = FConsulta.Valor(6).toDouble();
            linha.SaldoTaxa = FConsulta.Valor(7).toDouble();
            linha.SaldoAditado = FConsulta.Valor(8).toDouble();
            linha.Parcela.Multa = FConsulta.Valor(9).toDouble();
            linha.Parcela.Juros = FConsulta.Valor(10).toDouble();
            linha.Parcela.Correcao = FConsulta.Valor(11).toDouble();
            linha.Parcela.Desconto = FConsulta.Valor(12).toDouble();
            // The first instalment of a debt creates its list. A debt without active instalments
            // gets no entry, and Parcelas then returns an empty list.
            FLinhas[FConsulta.Valor(0).toInt()].append(linha);
        }
        // Releases the result while keeping the statement prepared for the next slice.
        FConsulta.Query().finish();
        // By instalment key, in C++: Firebird would walk its whole key
        // index in order to give a list of debts sorted.
        for (QList<TLinha> &linhas : FLinhas)
            std::sort(linhas.begin(), linhas.end(), [](const TLinha &a, const TLinha &b) {
                // Fixes the order in which a debt's instalments are computed and later written.
                return a.Parcela.RefParcela < b.Parcela.RefParcela;
            });
    }

    // The debt's instalments, by instalment key, split. Throws EKoltErro
    // when a split cannot be computed.
    QList<TParcelaDivida> Parcelas(int refDivida) const
    {
        // Works on copies, so the rows stay as read and a second call for the same debt gives the
        // same result.
        QList<TParcelaDivida> parcelas;
        for (const TLinha &linha : FLinhas.value(refDivida)) {
            TParcelaDivida parcela = linha.Parcela;
            // The tax and fee amounts the formula receives come from this split, not straight from
            // the stored columns.
            const TPrincipalParcela principal =
                DividirSaldoAditado(linha.ValorImposto, linha.ValorTaxa, linha.SaldoImposto, linha.SaldoTaxa,
                                    linha.SaldoAditado, TDivisaoSaldoAditado::UnidadeInteira);
            parcela.ValorImposto = principal.Imposto;
            parcela.ValorTaxa = principal.Taxa;
            parcelas.append(parcela);
        }
        return parcelas;
    }

private:
    // A row as read. Parcela already has its key, date and charges, but its ValorImposto and
    // ValorTaxa are filled in only by Parcelas; the plain numbers below are what the split needs.
    struct TLinha {
        TParcelaDivida Parcela;
        double ValorImposto = 0;
        double ValorTaxa = 0;
        double SaldoImposto = 0;
        double SaldoTaxa = 0;
        double SaldoAditado = 0;
    };
    TConsulta FConsulta;
    QHash<int, QList<TLinha>> FLinhas;
};

// The debts of a list read a slice at a time: the slice's debts into the
// data set the formula reads, their active instalments, and which of them
// have discounts not reversed.
class TFatiasDivida
{
public:
    // Keeps references to the data set and the list, so both must outlive this object. The %1 of
    // sqlFatia is replaced by a condition on a.D000, so that statement has to give the debt table
    // the alias a and return D000.
    TFatiasDivida(TConjuntoDados &dados, const QList<int> &dividas, const QString &sqlFatia, bool descontos)
        : FDados(dados)
        , FDividas(dividas)
        , FSql(sqlFatia.arg(TProcessamentoDivida::CondicaoFatia(QStringLiteral("a.D000"))))
    {
        // Without a discount calculation the statement is not prepared, and Ler leaves the set of
        // discounts empty.
        if (descontos) {
            FDescontos = std::make_unique<TConsulta>(AliasPadrao);
            FDescontos->Preparar(QStringLiteral("select distinct REF_LDIVIDA, REF_PARCELA from KOLT_DETALHE_DESCONTO "
                                                "where (%1) and ESTORNO = 'N'")
                                     .arg(TProcessamentoDivida::CondicaoFatia(QStringLiteral("REF_LDIVIDA"))));
        }
    }

    // Makes the debt at that position the current row, its slice read when
    // another one was; false when the slice no longer gives it.
    bool IrPara(int indice)
    {
        // Integer division gives the slice. If slices held 50 debts, position 120 would fall in
        // slice 2, which covers positions 100 to 149. Positions taken in order therefore read each
        // slice once, while jumping back and forth would read again.
        const int fatia = indice / TProcessamentoDivida::DividasPorLeitura;
        if (fatia != FFatia)
            Ler(fatia);
        // Found by key and not by position, because the query may return its rows in another order
        // or leave out a debt deleted meanwhile.
        const auto linha = FLinhas.constFind(FDividas.at(indice));
        if (linha == FLinhas.constEnd())
            return false;
        // The data set is moved only when it stands on another row.
        if (FDados.Linha() != *linha)
            FDados.IrPara(*linha);
        return true;
    }

    QList<TParcelaDivida> Parcelas(int refDivida) const { return FParcelas.Parcelas(refDivida); }
    // Depends on the slice of that debt being the one loaded, as does Parcelas; IrPara has to come
    // first.
    bool ComDesconto(int refDivida, int refParcela) const { return FComDesconto.contains({refDivida, refParcela}); }

private:
    // Loads the data set, the instalments and the discounts for the same list of debts, so the
    // three always speak of one slice.
    void Ler(int fatia)
    {
        // Marks no slice as loaded until the end. If one of the reads throws, the next IrPara
        // reads again instead of using a half-filled slice.
        FFatia = -1;
        const QList<int> dividas =
            FDividas.mid(fatia * TProcessamentoDivida::DividasPorLeitura, TProcessamentoDivida::DividasPorLeitura);
        // Closed before the statement is replaced; the parameters are bound after it is set and
        // before it is opened.
        FDados.Fechar();
        FDados.DefinirSQL(FSql);
        TProcessamentoDivida::VincularFatia(FDados, dividas);
        FDados.Abrir();
        FLinhas.clear();
        // One pass over the open data set notes the row of each debt. It leaves the current row at
        // the end, and IrPara then moves to the debt it wants.
        for (FDados.Primeiro(); !FDados.Fim(); FDados.Proximo())
            FLinhas.insert(FDados.Valor(QStringLiteral("D000")).toInt(), FDados.Linha());
        FParcelas.Ler(dividas);
        FComDesconto.clear();
        if (FDescontos) {
            TProcessamentoDivida::VincularFatia(*FDescontos, dividas);
            FDescontos->Executar();
            while (FDescontos->Proximo())
                FComDesconto.insert({FDescontos->Valor(0).toInt(), FDescontos->Valor(1).toInt()});
            FDescontos->Query().finish();
        }
        FFatia = fatia;
    }

    TConjuntoDados &FDados;
    const QList<int> &FDividas;
    QString FSql;
    // Slice now loaded, or -1 for none.
    int FFatia = -1;
    QHash<int, int> FLinhas;   // row of the data set by D000
    TParcelasFatiaDivida FParcelas;
    // Null when discounts are not worked out from their rows.
    std::unique_ptr<TConsulta> FDescontos;
    // Pairs of debt and instalment key that have a discount not reversed.
    QSet<QPair<int, int>> FComDesconto;
};

// The amounts of one instalment, with its values at inscription.
struct TProcessamentoDivida::TSaidas : TSomasDivida {
    double MultaInsc = 0;
    double JurosInsc = 0;
    double CorrecaoInsc = 0;
};

// Prepares the two updates once, to be bound again for each row. The formula is held by reference
// and its parser is shared, so the formula must outlive this object.
TProcessamentoDivida::TProcessamentoDivida(TFormulaRec &formula, IControleProgresso *progresso,
                                           const QString &legendaChave, TAvaliacao avaliacao, TOpcoes opcoes)
    : FFormula(formula)
    , FProgresso(progresso)
    , FLegendaChave(legendaChave)
    , FAvaliacao(std::move(avaliacao))
    , FOpcoes(std::move(opcoes))
    , FSaidasZeradas(SaidasZeradas(formula.Tipo))
    , FParcelas(std::make_unique<TParcelasDivida>(AliasPadrao, TDivisaoSaldoAditado::UnidadeInteira))
    , FGravaParcela(std::make_unique<TConsulta>(AliasPadrao))
    , FGravaDivida(std::make_unique<TConsulta>(AliasPadrao))
{
    // Collects the temporary results once each, for ProcessarDivida to zero before each
    // instalment. In Atualizacao the list stays empty.
    if (!Atualizacao()) {
        for (const QString &resultado : formula.Lista_Re) {
            if (EhTemporaria(resultado) && !FTemporarias.contains(resultado))
                FTemporarias.append(resultado);
        }
    }
    // The inscription values take the first computation's amounts, and
    // keep theirs afterwards; the book values take them while all three
    // are still null.
    const QString inscricaoVazia =
        Atualizacao() ? QStringLiteral("COALESCE(VALOR_MULTA_INSC, 0) = 0 AND COALESCE(VALOR_JUROS_INSC, 0) = 0 "
                                       "AND COALESCE(CORRECAO_INSC, 0) = 0")
                      : QStringLiteral("VALOR_MULTA_INSC IS NULL AND VALOR_JUROS_INSC IS NULL AND CORRECAO_INSC IS NULL");
    // Each CASE tests its three columns together, so one value already present keeps the whole
    // group and turns its nulls into 0. Take a stored fine of 0 with interest and correction null:
    // Atualizacao fills the three inscription columns, while the other mode leaves them as 0, 0
    // and 0. The casts give the placeholders a type inside the CASE.
    FGravaParcela->Preparar(QStringLiteral(
        "UPDATE KOLT_DETALHE SET MULTA = :XMULTA, JUROS = :XJUROS, CORRECAO = :XCORRECAO, "
        "VALOR_MULTA_INSC = CASE WHEN %1 "
        "THEN CAST(:MULTA_INSC AS DOUBLE PRECISION) ELSE COALESCE(VALOR_MULTA_INSC, 0) END, "
        "VALOR_JUROS_INSC = CASE WHEN %1 "
        "THEN CAST(:JUROS_INSC AS DOUBLE PRECISION) ELSE COALESCE(VALOR_JUROS_INSC, 0) END, "
        "CORRECAO_INSC = CASE WHEN %1 "
        "THEN CAST(:CORRECAO_INSC AS DOUBLE PRECISION) ELSE COALESCE(CORRECAO_INSC, 0) END, "
        "VALOR_MULTA_LIVRO = CASE WHEN VALOR_MULTA_LIVRO IS NULL AND VALOR_JUROS_LIVRO IS NULL AND CORRECAO_LIVRO IS NULL "
        "THEN CAST(:MULTA_LIVRO AS DOUBLE PRECISION) ELSE COALESCE(VALOR_MULTA_LIVRO, 0) END, "
        "VALOR_JUROS_LIVRO = CASE WHEN VALOR_MULTA_LIVRO IS NULL AND VALOR_JUROS_LIVRO IS NULL AND CORRECAO_LIVRO IS NULL "
        "THEN CAST(:JUROS_LIVRO AS DOUBLE PRECISION) ELSE COALESCE(VALOR_JUROS_LIVRO, 0) END, "
        "CORRECAO_LIVRO = CASE WHEN VALOR_MULTA_LIVRO IS NULL AND VALOR_JUROS_LIVRO IS NULL AND CORRECAO_LIVRO IS NULL "
        "THEN CAST(:CORRECAO_LIVRO AS DOUBLE PRECISION) ELSE COALESCE(CORRECAO_LIVRO, 0) END, "
        "VALOR_CORRIGIDO = :CORRIGIDO, VALOR_JUROS_CONT = :JUROS_CONT "
        "WHERE (REF_LDIVIDA = :XREF_LDIVIDA) AND (REF_PARCELA = :XREF_PARCELA)").arg(inscricaoVazia));
    // D025 the reference date, or the server's clock as the statement runs
    // (a time fixed in the text would be fixed with the plan of the reused
    // statement). The state of execution and the paid fraction the totals
    // were computed with, the total and the status read with them must
    // still be the row's: a debt another clerk changed since it was read is
    // not written (no row changes).
    const QString data = FOpcoes.Referencia.isValid() ? QStringLiteral(":XDATA")
                                                      : TDialeto::DaConexao(AliasPadrao).Agora();
    // Decides which column takes the formula's code: D055 when the condition holds, D054 when it
    // does not. The other one keeps its value.
    const QString execucao = Atualizacao() ? QStringLiteral("ID_EXECUCAO IS NOT NULL") : QStringLiteral("D016 = 'S'");
    // The defaults in the where clause have to match what ProcessarDivida puts in TLida for a null
    // column: 0 for D038 and D010, -1 for D029. Otherwise an unchanged debt with a null there
    // would be taken for a changed one.
    FGravaDivida->Preparar(QStringLiteral(
        "UPDATE KOLT_LDIVIDA SET D010 = :XTOTAL, D025 = %1, D034 = :XMULTA, D035 = :XJUROS, D036 = :XCORRECAO, "
        "D041 = :XGARE, D070 = :XGRU, D042 = :XHONORARIO, D047 = :XCORRIGIDO, D048 = :XJUROS_CONT, "
        "D055 = CASE WHEN %2 THEN CAST(:XFORM_EXECUCAO AS INTEGER) ELSE D055 END, "
        "D054 = CASE WHEN %2 THEN D054 ELSE CAST(:XFORM_DIVIDA AS INTEGER) END "
        "WHERE (D000 = :XREF_LDIVIDA) AND (COALESCE(D016, '') = :XD016) "
        "AND (COALESCE(D038, 0) = CAST(:XD038 AS DOUBLE PRECISION)) "
        "AND (COALESCE(D010, 0) = CAST(:XD010 AS DOUBLE PRECISION)) "
        "AND (COALESCE(D029, -1) = CAST(:XD029 AS INTEGER))").arg(data, execucao));
}

TProcessamentoDivida::~TProcessamentoDivida() = default;

// Begins at the current row and goes to the end, or takes that row alone when individual is set.
// On row 3 of 10 rows, counted from 0, it covers 7 debts. Refusals go to log, and the count
// returned includes them. The starting row is not restored afterwards.
int TProcessamentoDivida::Processar(TConjuntoDados &dados, bool individual, QStringList &log)
{
    const int inicio = dados.Linha();
    // An empty data set, or one standing past its end, gives 0 debts.
    const int quantidade = dados.Fim() || inicio < 0 ? 0 : individual ? 1 : dados.Quantidade() - inicio;
    const QString campoChave = FFormula.Campo_Chave.isEmpty() ? QStringLiteral("D000") : FFormula.Campo_Chave;
    // Positions in the batch count from the starting row, so the start is added back. A move to
    // the row already current is skipped.
    auto irPara = [&](int indice) {
        if (dados.Linha() != inicio + indice)
            dados.IrPara(inicio + indice);
    };
    const TResultadoLote resultado = Executar(
        quantidade, QStringLiteral("Processando"),
        [&](int indice) {
            irPara(indice);
            return dados.Valor(campoChave).toString();
        },
        [&](int indice) {
            irPara(indice);
            return true;
        },
        dados);
    // Done after the batch, as a refusal keeps just its position and reason; the data set has to
    // return to that row to give the debt's number.
    for (const TRecusaLote &recusa : FRecusas) {
        irPara(recusa.Indice);
        log.append(FLegendaChave + QStringLiteral(" : ") + dados.Valor(QStringLiteral("D000")).toString()
                   + QStringLiteral(" Erro: ") + recusa.Motivo);
    }
    return resultado.Concluidos + resultado.Recusados;
}

// Reads through the slices instead of relying on rows the caller opened: dados is closed and
// opened again with sqlFatia, and ends on the last slice read. The refusals stay in FRecusas and
// are not logged here.
TResultadoLote TProcessamentoDivida::ProcessarLista(TConjuntoDados &dados, const QList<int> &dividas,
                                                    const QString &sqlFatia, const QString &texto)
{
    // Discount rows are read only when there is a function to work discounts out from them.
    TFatiasDivida fatias(dados, dividas, sqlFatia, bool(FOpcoes.DescontoParcela));
    // Points to a local object, so it has to be cleared on the normal return and on an exception
    // alike. While it is set, ProcessarDivida and Desconto use the slice instead of querying for
    // each instalment.
    FFatias = &fatias;
    try {
        const TResultadoLote resultado = Executar(
            int(dividas.size()), texto, [&dividas](int indice) { return QString::number(dividas.at(indice)); },
            [&fatias](int indice) { return fatias.IrPara(indice); }, dados);
        FFatias = nullptr;
        return resultado;
    } catch (...) {
        FFatias = nullptr;
        throw;
    }
}

// The common path of both entry points. irPara brings the debt at a position into dados and
// returns false when it is gone. Depending on UmaUnidade, a debt that fails is either left to the
// batch or ends the whole run.
TResultadoLote TProcessamentoDivida::Executar(int quantidade, const QString &texto,
                                              const TExecucaoLote::TNomeItem &nome,
                                              const std::function<bool(int indice)> &irPara, TConjuntoDados &dados)
{
    // Fixed once per run, so a run that passes midnight uses one date throughout. A given
    // reference keeps its time of day, whereas the server's clock is cut to the date.
    FHoje = FOpcoes.Referencia.isValid() ? TValor::Data(DataHoraParaNumero(FOpcoes.Referencia))
                                         : TValor::Data(DataParaNumero(ServerNow().date()));
    FRecusas.clear();
    std::unique_ptr<TTransacao> unidade;
    // Opened before the batch and confirmed after it, so that the debts stand or fall together.
    if (FOpcoes.UmaUnidade)
        unidade = std::make_unique<TTransacao>(AliasPadrao);
    TExecucaoLote lote(AliasPadrao, FProgresso);
    lote.ConfirmarACada(FDividasPorConfirmacao);
    // Lets VerificarParada and ProcessarDivida reach the batch. It points to a local, so each way
    // out below clears it.
    FLote = &lote;
    TResultadoLote resultado;
    try {
        const auto item = [&](int indice) {
            // Refused without calling ProcessarDivida, since dados does not hold the debt's row.
            if (!irPara(indice)) {
                lote.RecusarAntesDeEscrever(processamento_divida::MensagemAlterada);
                return;
            }
            ProcessarDivida(dados);
        };
        resultado = lote.Executar(quantidade, texto, nome, [&](int indice) {
            if (!FOpcoes.UmaUnidade) {
                item(indice);
                return;
            }
            try {
                item(indice);
            } catch (const EKoltErro &) {
                // Wrapped in a type that is not an EKoltErro, so that it is not handled as the
                // refusal of a single debt.
                throw processamento_divida::TFalhaDaUnidade{std::current_exception()};
            }
        });
    } catch (const processamento_divida::TFalhaDaUnidade &falha) {
        FLote = nullptr;
        // The caller receives the first debt's own error, not the wrapper.
        std::rethrow_exception(falha.Erro);
    } catch (...) {
        FLote = nullptr;
        throw;
    }
    FLote = nullptr;
    // Kept past the life of the batch, because Processar writes its log from them.
    FRecusas = lote.Recusas();
    if (unidade) {
        // A cancelled single unit throws before Confirmar. Without UmaUnidade the interruption is
        // simply told in the result.
        if (resultado.Interrompido)
            throw EAbortado(QStringLiteral("Processamento cancelado."));
        unidade->Confirmar();
    }
    return resultado;
}

// Called before and after each evaluation, which is always before the debt's first write, so a
// stop leaves the current debt unwritten. Outside a run there is no batch and nothing is thrown.
void TProcessamentoDivida::VerificarParada() const
{
    if (FLote && FLote->ParadaSolicitada())
        throw EAbortado(QStringLiteral("Processamento cancelado."));
}

// Computes the instalments first and writes afterwards, so a formula error in the last one leaves
// nothing of this debt written. A debt without active instalments skips the loop and still has its
// own row updated. dados must already stand on the debt, and FLote must be set.
void TProcessamentoDivida::ProcessarDivida(TConjuntoDados &dados)
{
    TLida lida;
    lida.Divida = dados.Valor(QStringLiteral("D000")).toInt();
    lida.Modulo = dados.Valor(QStringLiteral("D001")).toString();
    lida.D016 = dados.Valor(QStringLiteral("D016")).toString();
    // A null text would be bound as null, and the comparison in the update would then match no
    // row.
    if (lida.D016.isNull())
        lida.D016 = QStringLiteral("");
    lida.FracaoPaga = dados.Valor(QStringLiteral("D038")).toDouble();
    lida.Total = dados.Valor(QStringLiteral("D010")).toDouble();
    const QVariant status = dados.Valor(QStringLiteral("D029"));
    // The same -1 that the update gives a null D029, which keeps null apart from a status of 0.
    lida.Status = ValorNulo(status) ? -1 : status.toInt();

    // Decides whether the guides and fees are read from the formula.
    const bool execucao = Atualizacao() || lida.D016 == QLatin1String("S");
    TMathParser &parser = *FFormula.Parser;
    TTotais totais;
    // The instalments are written after the debt, once its write showed it
    // unchanged since it was read.
    QList<QPair<int, TSaidas>> gravar;
    TErroExecucao erro;
    // Both sources divide the amended balance in the same way; only the number of queries differs.
    const QList<TParcelaDivida> parcelas = FFatias ? FFatias->Parcelas(lida.Divida) : FParcelas->Ler(lida.Divida);
    for (const TParcelaDivida &parcela : parcelas) {
        VerificarParada();
        DefinirEntradas(lida, parcela);
        // The parser keeps its variables from one instalment to the next, so a temporary not reset
        // here would carry over the previous amount.
        for (const QString &temporaria : FTemporarias)
            parser.SetVar(temporaria, TValor::Inteiro(0));
        // Reset before the evaluation for the same reason: an output this instalment does not
        // assign must not repeat the last one's.
        ZerarParametros(FSaidasZeradas, parser);
        FAvaliacao(FFormula, erro);
        // Throwing here ends the debt before any write.
        if (!erro.Vazio())
            throw EKoltErro(erro.Mensagem);
        // Runs while the parser still holds this instalment's values, and before the outputs are
        // read.
        if (FOpcoes.AoCalcular)
            FOpcoes.AoCalcular(FFormula);
        VerificarParada();
        TSaidas saidas;
        saidas.Imposto = parcela.ValorImposto;
        saidas.Taxa = parcela.ValorTaxa;
        saidas.Desconto = Desconto(lida.Divida, parcela);
        LerSaidas(execucao, saidas);
        totais.Somar(saidas);
        gravar.append({parcela.RefParcela, saidas});
    }
    // No instalment has been written yet at this point, so the refusal leaves the other clerk's
    // change as it is.
    if (!GravarDivida(lida, totais)) {
        FLote->RecusarAntesDeEscrever(processamento_divida::MensagemAlterada);
        return;
    }
    for (const auto &[refParcela, saidas] : gravar)
        GravarParcela(lida.Divida, refParcela, saidas);
}

// Sets the inputs again for each instalment, including those that belong to the debt, so a formula
// that assigned one of them does not affect the next.
void TProcessamentoDivida::DefinirEntradas(const TLida &lida, const TParcelaDivida &parcela)
{
    TMathParser &parser = *FFormula.Parser;
    parser.SetVar(QStringLiteral("I_RefParcela"), TValor::Inteiro(parcela.RefParcela));
    parser.SetVar(QStringLiteral("I_NParcela"), TValor::Inteiro(parcela.Parcela));
    // A missing due date reaches the formula as day 0.
    parser.SetVar(QStringLiteral("I_DVencimento"),
                  TValor::Data(parcela.Vencimento.isValid() ? DataHoraParaNumero(parcela.Vencimento) : 0));
    parser.SetVar(QStringLiteral("I_Valor_Imposto"), TValor::Numero(parcela.ValorImposto));
    parser.SetVar(QStringLiteral("I_Valor_Taxa"), TValor::Numero(parcela.ValorTaxa));
    parser.SetVar(QStringLiteral("I_Multa"), TValor::Numero(parcela.Multa));
    parser.SetVar(QStringLiteral("I_Juros"), TValor::Numero(parcela.Juros));
    parser.SetVar(QStringLiteral("I_Correcao"), TValor::Numero(parcela.Correcao));
    parser.SetVar(QStringLiteral("I_Desconto"), TValor::Numero(parcela.Desconto));
    parser.SetVar(QStringLiteral("I_RefDivida"), TValor::Inteiro(lida.Divida));
    parser.SetVar(QStringLiteral("I_Hoje"), FHoje);
    // These two variables are given to the formula in this mode only.
    if (Atualizacao()) {
        parser.SetVar(QStringLiteral("I_DIVIDAS"), TValor::Texto(FOpcoes.ListaDividas));
        parser.SetVar(QStringLiteral("_MODULO"), TValor::Texto(lida.Modulo));
    }
}

// The stored discount, or the one worked out from the discount rows.
double TProcessamentoDivida::Desconto(int refDivida, const TParcelaDivida &parcela) const
{
    if (!FOpcoes.DescontoParcela)
        return parcela.Desconto;
    // The slice already knows which instalments have discount rows, which spares a calculation for
    // those that have none.
    if (FFatias && !FFatias->ComDesconto(refDivida, parcela.RefParcela))
        return 0;
    return FOpcoes.DescontoParcela(refDivida, parcela.RefParcela);
}

// The instalment's outputs, rounded; the guides and the fees only where
// execucao says. An inscription output of 0 stands for its output.
void TProcessamentoDivida::LerSaidas(bool execucao, TSaidas &saidas) const
{
    // Reads what the evaluation just left in the parser, so it has to run before the next
    // instalment resets it.
    const TMathParser &parser = *FFormula.Parser;
    saidas.Multa = processamento_divida::Saida(parser, QStringLiteral("P_MULTA"));
    saidas.Juros = processamento_divida::Saida(parser, QStringLiteral("P_JUROS"));
    saidas.Correcao = processamento_divida::Saida(parser, QStringLiteral("P_CORRECAO"));
    saidas.Corrigido = processamento_divida::Saida(parser, QStringLiteral("P_CORRIGIDO"));
    saidas.JurosCont = processamento_divida::Saida(parser, QStringLiteral("P_JUROS_CONT"));
    if (execucao) {
        saidas.Gare = processamento_divida::Saida(parser, QStringLiteral("P_GARE"));
        saidas.Gru = processamento_divida::Saida(parser, QStringLiteral("P_GRU"));
        saidas.Honorarios = processamento_divida::Saida(parser, QStringLiteral("P_HONORARIOS"));
    }
    if (Atualizacao()) {
        saidas.MultaInsc = processamento_divida::Saida(parser, QStringLiteral("P_MULTA_INSC"));
        saidas.JurosInsc = processamento_divida::Saida(parser, QStringLiteral("P_JUROS_INSC"));
        saidas.CorrecaoInsc = processamento_divida::Saida(parser, QStringLiteral("P_CORRECAO_INSC"));
    }
    // With P_MULTA_INSC at 0 and P_MULTA at 12.34, the inscription fine becomes 12.34. Outside
    // Atualizacao the inscription outputs are not read, so the three values equal the current
    // ones. Comparing with exact 0 works because Saida has rounded the amount.
    if (saidas.MultaInsc == 0)
        saidas.MultaInsc = saidas.Multa;
    if (saidas.JurosInsc == 0)
        saidas.JurosInsc = saidas.Juros;
    if (saidas.CorrecaoInsc == 0)
        saidas.CorrecaoInsc = saidas.Correcao;
}

// Runs only after GravarDivida has accepted the debt. The inscription and book amounts are bound
// for each instalment, and the statement itself decides whether the row takes them or keeps its
// own.
void TProcessamentoDivida::GravarParcela(int refDivida, int refParcela, const TSaidas &saidas)
{
    TConsulta &grava = *FGravaParcela;
    grava.Vincular(QStringLiteral("XMULTA"), saidas.Multa);
    grava.Vincular(QStringLiteral("XJUROS"), saidas.Juros);
    grava.Vincular(QStringLiteral("XCORRECAO"), saidas.Correcao);
    grava.Vincular(QStringLiteral("MULTA_INSC"), saidas.MultaInsc);
    grava.Vincular(QStringLiteral("JUROS_INSC"), saidas.JurosInsc);
    grava.Vincular(QStringLiteral("CORRECAO_INSC"), saidas.CorrecaoInsc);
    // The book group takes the current amounts, not the inscription ones.
    grava.Vincular(QStringLiteral("MULTA_LIVRO"), saidas.Multa);
    grava.Vincular(QStringLiteral("JUROS_LIVRO"), saidas.Juros);
    grava.Vincular(QStringLiteral("CORRECAO_LIVRO"), saidas.Correcao);
    grava.Vincular(QStringLiteral("CORRIGIDO"), saidas.Corrigido);
    grava.Vincular(QStringLiteral("JUROS_CONT"), saidas.JurosCont);
    grava.Vincular(QStringLiteral("XREF_LDIVIDA"), refDivida);
    grava.Vincular(QStringLiteral("XREF_PARCELA"), refParcela);
    grava.ExecutarUmaLinha();
}

// The total due after the paid fraction: from the rounded sums (Tela), or
// from the sums as computed (Atualizacao).
double TProcessamentoDivida::Total(double fracaoPaga, const TTotais &totais) const
{
    // The modes can differ by a cent. With tax 10.004, fee 10.004 and nothing paid, rounding each
    // sum first gives 10.00 + 10.00 = 20.00, while the raw sums give 20.008, rounded to 20.01.
    const auto parte = [this](double valor) { return Atualizacao() ? valor : processamento_divida::Arredondar(valor); };
    // The discount is subtracted before the paid fraction is applied: charges of 140 less a
    // discount of 10, with 0.25 paid, give 130 * 0.75 = 97.50.
    return processamento_divida::Arredondar((parte(totais.Imposto) + parte(totais.Taxa) + parte(totais.Multa)
                                      + parte(totais.Juros) + parte(totais.Correcao) - parte(totais.Desconto))
                                     * (1 - fracaoPaga));
}

// Writes the totals together with the values the debt had when read, which the where clause
// compares with the row. False means that the row has changed or gone, and nothing was written.
bool TProcessamentoDivida::GravarDivida(const TLida &lida, const TTotais &totais)
{
    TConsulta &grava = *FGravaDivida;
    grava.Vincular(QStringLiteral("XTOTAL"), Total(lida.FracaoPaga, totais));
    // The placeholder exists only when the constructor found a valid reference, so this test has
    // to stay the same as the one there.
    if (FOpcoes.Referencia.isValid())
        grava.Vincular(QStringLiteral("XDATA"), FOpcoes.Referencia);
    grava.Vincular(QStringLiteral("XMULTA"), processamento_divida::Arredondar(totais.Multa));
    grava.Vincular(QStringLiteral("XJUROS"), processamento_divida::Arredondar(totais.Juros));
    grava.Vincular(QStringLiteral("XCORRECAO"), processamento_divida::Arredondar(totais.Correcao));
    grava.Vincular(QStringLiteral("XGARE"), processamento_divida::Arredondar(totais.Gare));
    grava.Vincular(QStringLiteral("XGRU"), processamento_divida::Arredondar(totais.Gru));
    grava.Vincular(QStringLiteral("XHONORARIO"), processamento_divida::Arredondar(totais.Honorarios));
    grava.Vincular(QStringLiteral("XCORRIGIDO"), processamento_divida::Arredondar(totais.Corrigido));
    grava.Vincular(QStringLiteral("XJUROS_CONT"), processamento_divida::Arredondar(totais.JurosCont));
    // Both placeholders take the same code; the condition in the statement picks the column that
    // uses it.
    grava.Vincular(QStringLiteral("XFORM_EXECUCAO"), FFormula.Codigo);
    grava.Vincular(QStringLiteral("XFORM_DIVIDA"), FFormula.Codigo);
    grava.Vincular(QStringLiteral("XREF_LDIVIDA"), lida.Divida);
    grava.Vincular(QStringLiteral("XD016"), lida.D016);
    // Bound unrounded, because it is compared with the stored number as it was read.
    grava.Vincular(QStringLiteral("XD038"), lida.FracaoPaga);
    grava.Vincular(QStringLiteral("XD010"), lida.Total);
    grava.Vincular(QStringLiteral("XD029"), lida.Status);
    grava.Executar();
    // D000 selects the debt, so no affected row means that one of the compared values no longer
    // matches or the debt was deleted.
    return grava.LinhasAfetadas() == 1;
}
