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

#include <utility>

namespace {

constexpr int processamento_Casas = 2;
double processamento_Arredondar(double valor)
{
    return RoundDec(valor, processamento_Casas);
}

// An output of the formula as an amount: unassigned or null is 0.
double processamento_Saida(const TMathParser &parser, const QString &nome)
{
    const TValor valor = parser.GetVar(nome);
    if (valor.EhVazio() || valor.EhNulo())
        return 0;
    return processamento_Arredondar(valor.ParaNumero());
}

} // namespace

TProcessamentoDivida::TProcessamentoDivida(TFormulaRec &formula, IControleProgresso *progresso,
                                           const QString &legendaChave, TAvaliacao avaliacao)
    : FFormula(formula)
    , FProgresso(progresso)
    , FLegendaChave(legendaChave)
    , FAvaliacao(std::move(avaliacao))
    , FSaidasZeradas(SaidasZeradas(formula.Tipo))
    , FParcelas(std::make_unique<TParcelasDivida>(AliasPadrao, TDivisaoSaldoAditado::UnidadeInteira))
    , FGravaParcela(std::make_unique<TConsulta>(AliasPadrao))
    , FGravaDivida(std::make_unique<TConsulta>(AliasPadrao))
{
    for (const QString &resultado : formula.Lista_Re) {
        if (EhTemporaria(resultado) && !FTemporarias.contains(resultado))
            FTemporarias.append(resultado);
    }
    const TDialeto dialeto = TDialeto::DaConexao(AliasPadrao);
    // The inscription and the book values take the first computation's
    // amounts, when all three of each are still null; afterwards they keep
    // theirs.
    FGravaParcela->Preparar(QStringLiteral(
        "UPDATE KOLT_DETALHE SET MULTA = :XMULTA, JUROS = :XJUROS, CORRECAO = :XCORRECAO, "
        "VALOR_MULTA_INSC = CASE WHEN VALOR_MULTA_INSC IS NULL AND VALOR_JUROS_INSC IS NULL AND CORRECAO_INSC IS NULL "
        "THEN CAST(:MULTA_INSC AS DOUBLE PRECISION) ELSE COALESCE(VALOR_MULTA_INSC, 0) END, "
        "VALOR_JUROS_INSC = CASE WHEN VALOR_MULTA_INSC IS NULL AND VALOR_JUROS_INSC IS NULL AND CORRECAO_INSC IS NULL "
        "THEN CAST(:JUROS_INSC AS DOUBLE PRECISION) ELSE COALESCE(VALOR_JUROS_INSC, 0) END, "
        "CORRECAO_INSC = CASE WHEN VALOR_MULTA_INSC IS NULL AND VALOR_JUROS_INSC IS NULL AND CORRECAO_INSC IS NULL "
        "THEN CAST(:CORRECAO_INSC AS DOUBLE PRECISION) ELSE COALESCE(CORRECAO_INSC, 0) END, "
        "VALOR_MULTA_LIVRO = CASE WHEN VALOR_MULTA_LIVRO IS NULL AND VALOR_JUROS_LIVRO IS NULL AND CORRECAO_LIVRO IS NULL "
        "THEN CAST(:MULTA_LIVRO AS DOUBLE PRECISION) ELSE COALESCE(VALOR_MULTA_LIVRO, 0) END, "
        "VALOR_JUROS_LIVRO = CASE WHEN VALOR_MULTA_LIVRO IS NULL AND VALOR_JUROS_LIVRO IS NULL AND CORRECAO_LIVRO IS NULL "
        "THEN CAST(:JUROS_LIVRO AS DOUBLE PRECISION) ELSE COALESCE(VALOR_JUROS_LIVRO, 0) END, "
        "CORRECAO_LIVRO = CASE WHEN VALOR_MULTA_LIVRO IS NULL AND VALOR_JUROS_LIVRO IS NULL AND CORRECAO_LIVRO IS NULL "
        "THEN CAST(:CORRECAO_LIVRO AS DOUBLE PRECISION) ELSE COALESCE(CORRECAO_LIVRO, 0) END, "
        "VALOR_CORRIGIDO = :CORRIGIDO, VALOR_JUROS_CONT = :JUROS_CONT "
        "WHERE (REF_LDIVIDA = :XREF_LDIVIDA) AND (REF_PARCELA = :XREF_PARCELA)"));
    // D025 from the server's clock as the statement runs (a time fixed in
    // the text would be fixed with the plan of the reused statement). The
    // state of execution and the paid fraction the totals were computed
    // with, the total and the status read with them must still be the
    // row's: a debt another clerk changed since the debts were read is not
    // written (no row changes, and the debt fails, keeping that clerk's
    // values).
    FGravaDivida->Preparar(QStringLiteral(
        "UPDATE KOLT_LDIVIDA SET D010 = :XTOTAL, D025 = %1, D034 = :XMULTA, D035 = :XJUROS, D036 = :XCORRECAO, "
        "D041 = :XGARE, D070 = :XGRU, D042 = :XHONORARIO, D047 = :XCORRIGIDO, D048 = :XJUROS_CONT, "
        "D055 = CASE WHEN D016 = 'S' THEN CAST(:XFORM_EXECUCAO AS INTEGER) ELSE D055 END, "
        "D054 = CASE WHEN D016 = 'S' THEN D054 ELSE CAST(:XFORM_DIVIDA AS INTEGER) END "
        "WHERE (D000 = :XREF_LDIVIDA) AND (COALESCE(D016, '') = :XD016) "
        "AND (COALESCE(D038, 0) = CAST(:XD038 AS DOUBLE PRECISION)) "
        "AND (COALESCE(D010, 0) = CAST(:XD010 AS DOUBLE PRECISION)) "
        "AND (COALESCE(D029, -1) = CAST(:XD029 AS INTEGER))").arg(dialeto.Agora()));
}

TProcessamentoDivida::~TProcessamentoDivida() = default;

int TProcessamentoDivida::Processar(TConjuntoDados &dados, bool individual, QStringList &log)
{
    const int inicio = dados.Linha();
    const int quantidade = dados.Fim() || inicio < 0 ? 0 : individual ? 1 : dados.Quantidade() - inicio;
    FHoje = TValor::Data(DataParaNumero(ServerNow().date()));
    const QString campoChave = FFormula.Campo_Chave.isEmpty() ? QStringLiteral("D000") : FFormula.Campo_Chave;
    auto irPara = [&](int indice) {
        if (dados.Linha() != inicio + indice)
            dados.IrPara(inicio + indice);
    };
    TExecucaoLote lote(AliasPadrao, FProgresso);
    lote.ConfirmarACada(FDividasPorConfirmacao);
    FLote = &lote;
    TResultadoLote resultado;
    try {
        resultado = lote.Executar(
            quantidade, QStringLiteral("Processando"),
            [&](int indice) {
                irPara(indice);
                return dados.Valor(campoChave).toString();
            },
            [&](int indice) {
                irPara(indice);
                ProcessarDivida(dados);
            });
    } catch (...) {
        FLote = nullptr;
        throw;
    }
    FLote = nullptr;
    for (const TRecusaLote &recusa : lote.Recusas()) {
        irPara(recusa.Indice);
        log.append(FLegendaChave + QStringLiteral(" : ") + dados.Valor(QStringLiteral("D000")).toString()
                   + QStringLiteral(" Erro: ") + recusa.Motivo);
    }
    return resultado.Concluidos + resultado.Recusados;
}

void TProcessamentoDivida::VerificarParada() const
{
    if (FLote && FLote->ParadaSolicitada())
        throw EAbortado(QStringLiteral("Processamento cancelado."));
}

void TProcessamentoDivida::ProcessarDivida(TConjuntoDados &dados)
{
    const int refDivida = dados.Valor(QStringLiteral("D000")).toInt();
    // A debt without an execution state is compared as an empty text: a
    // null text would be bound as NULL and match no row.
    QString d016 = dados.Valor(QStringLiteral("D016")).toString();
    if (d016.isNull())
        d016 = QStringLiteral("");
    const double fracaoPaga = dados.Valor(QStringLiteral("D038")).toDouble();
    const QVariant status = dados.Valor(QStringLiteral("D029"));
    FLida = {dados.Valor(QStringLiteral("D010")).toDouble(), ValorNulo(status) ? -1 : status.toInt()};
    CalcularDivida(refDivida, d016, fracaoPaga);
}

void TProcessamentoDivida::CalcularDivida(int refDivida, const QString &d016, double fracaoPaga)
{
    const bool execucao = d016 == QLatin1String("S");
    TMathParser &parser = *FFormula.Parser;
    TTotais totais;
    TErroExecucao erro;
    for (const TParcelaDivida &parcela : FParcelas->Ler(refDivida)) {
        VerificarParada();
        DefinirEntradas(refDivida, parcela);
        for (const QString &temporaria : FTemporarias)
            parser.SetVar(temporaria, TValor::Inteiro(0));
        ZerarParametros(FSaidasZeradas, parser);
        FAvaliacao(FFormula, erro);
        if (!erro.Vazio())
            throw EKoltErro(erro.Mensagem);
        VerificarParada();
        TTotais saidas;
        saidas.Imposto = parcela.ValorImposto;
        saidas.Taxa = parcela.ValorTaxa;
        saidas.Desconto = parcela.Desconto;
        LerSaidas(execucao, saidas);
        totais.Somar(saidas);
        GravarParcela(refDivida, parcela.RefParcela, saidas);
    }
    GravarDivida(refDivida, d016, fracaoPaga, totais);
}

void TProcessamentoDivida::DefinirEntradas(int refDivida, const TParcelaDivida &parcela)
{
    TMathParser &parser = *FFormula.Parser;
    parser.SetVar(QStringLiteral("I_RefParcela"), TValor::Inteiro(parcela.RefParcela));
    parser.SetVar(QStringLiteral("I_NParcela"), TValor::Inteiro(parcela.Parcela));
    parser.SetVar(QStringLiteral("I_DVencimento"),
                  TValor::Data(parcela.Vencimento.isValid() ? DataHoraParaNumero(parcela.Vencimento) : 0));
    parser.SetVar(QStringLiteral("I_Valor_Imposto"), TValor::Numero(parcela.ValorImposto));
    parser.SetVar(QStringLiteral("I_Valor_Taxa"), TValor::Numero(parcela.ValorTaxa));
    parser.SetVar(QStringLiteral("I_Multa"), TValor::Numero(parcela.Multa));
    parser.SetVar(QStringLiteral("I_Juros"), TValor::Numero(parcela.Juros));
    parser.SetVar(QStringLiteral("I_Correcao"), TValor::Numero(parcela.Correcao));
    parser.SetVar(QStringLiteral("I_Desconto"), TValor::Numero(parcela.Desconto));
    parser.SetVar(QStringLiteral("I_RefDivida"), TValor::Inteiro(refDivida));
    parser.SetVar(QStringLiteral("I_Hoje"), FHoje);
}

// The instalment's outputs, rounded; the guides and the fees only for a
// debt in execution.
void TProcessamentoDivida::LerSaidas(bool execucao, TTotais &saidas) const
{
    const TMathParser &parser = *FFormula.Parser;
    saidas.Multa = processamento_Saida(parser, QStringLiteral("P_MULTA"));
    saidas.Juros = processamento_Saida(parser, QStringLiteral("P_JUROS"));
    saidas.Correcao = processamento_Saida(parser, QStringLiteral("P_CORRECAO"));
    saidas.Corrigido = processamento_Saida(parser, QStringLiteral("P_CORRIGIDO"));
    saidas.JurosCont = processamento_Saida(parser, QStringLiteral("P_JUROS_CONT"));
    if (execucao) {
        saidas.Gare = processamento_Saida(parser, QStringLiteral("P_GARE"));
        saidas.Gru = processamento_Saida(parser, QStringLiteral("P_GRU"));
        saidas.Honorarios = processamento_Saida(parser, QStringLiteral("P_HONORARIOS"));
    }
}

void TProcessamentoDivida::GravarParcela(int refDivida, int refParcela, const TTotais &parcela)
{
    TConsulta &grava = *FGravaParcela;
    grava.Vincular(QStringLiteral("XMULTA"), parcela.Multa);
    grava.Vincular(QStringLiteral("XJUROS"), parcela.Juros);
    grava.Vincular(QStringLiteral("XCORRECAO"), parcela.Correcao);
    grava.Vincular(QStringLiteral("MULTA_INSC"), parcela.Multa);
    grava.Vincular(QStringLiteral("JUROS_INSC"), parcela.Juros);
    grava.Vincular(QStringLiteral("CORRECAO_INSC"), parcela.Correcao);
    grava.Vincular(QStringLiteral("MULTA_LIVRO"), parcela.Multa);
    grava.Vincular(QStringLiteral("JUROS_LIVRO"), parcela.Juros);
    grava.Vincular(QStringLiteral("CORRECAO_LIVRO"), parcela.Correcao);
    grava.Vincular(QStringLiteral("CORRIGIDO"), parcela.Corrigido);
    grava.Vincular(QStringLiteral("JUROS_CONT"), parcela.JurosCont);
    grava.Vincular(QStringLiteral("XREF_LDIVIDA"), refDivida);
    grava.Vincular(QStringLiteral("XREF_PARCELA"), refParcela);
    grava.ExecutarUmaLinha();
}

// The totals rounded; the total due after the paid fraction, from the
// rounded totals.
void TProcessamentoDivida::GravarDivida(int refDivida, const QString &d016, double fracaoPaga, const TTotais &totais)
{
    const double imposto = processamento_Arredondar(totais.Imposto);
    const double taxa = processamento_Arredondar(totais.Taxa);
    const double multa = processamento_Arredondar(totais.Multa);
    const double juros = processamento_Arredondar(totais.Juros);
    const double correcao = processamento_Arredondar(totais.Correcao);
    const double desconto = processamento_Arredondar(totais.Desconto);
    const double total =
        processamento_Arredondar((imposto + taxa + multa + juros + correcao - desconto) * (1 - fracaoPaga));
    TConsulta &grava = *FGravaDivida;
    grava.Vincular(QStringLiteral("XTOTAL"), total);
    grava.Vincular(QStringLiteral("XMULTA"), multa);
    grava.Vincular(QStringLiteral("XJUROS"), juros);
    grava.Vincular(QStringLiteral("XCORRECAO"), correcao);
    grava.Vincular(QStringLiteral("XGARE"), processamento_Arredondar(totais.Gare));
    grava.Vincular(QStringLiteral("XGRU"), processamento_Arredondar(totais.Gru));
    grava.Vincular(QStringLiteral("XHONORARIO"), processamento_Arredondar(totais.Honorarios));
    grava.Vincular(QStringLiteral("XCORRIGIDO"), processamento_Arredondar(totais.Corrigido));
    grava.Vincular(QStringLiteral("XJUROS_CONT"), processamento_Arredondar(totais.JurosCont));
    grava.Vincular(QStringLiteral("XFORM_EXECUCAO"), FFormula.Codigo);
    grava.Vincular(QStringLiteral("XFORM_DIVIDA"), FFormula.Codigo);
    grava.Vincular(QStringLiteral("XREF_LDIVIDA"), refDivida);
    grava.Vincular(QStringLiteral("XD016"), d016);
    grava.Vincular(QStringLiteral("XD038"), fracaoPaga);
    grava.Vincular(QStringLiteral("XD010"), FLida.Total);
    grava.Vincular(QStringLiteral("XD029"), FLida.Status);
    grava.Executar();
    if (grava.LinhasAfetadas() != 1)
        throw EKoltErro(QStringLiteral("A dívida foi alterada ou excluída por outro usuário durante o processamento."));
}
