/*
 * Turns a debt into the amounts a guide formula takes, runs the formula and returns the revenue
 * accounts with their values. TLeitorDividaGuia sums the active instalments and scales them by the
 * debt's open fraction. TFormulaGuia sets such amounts as parser variables and reads two arrays
 * back after each run. The formula's code comes from a module parameter or, failing that, from the
 * clerk's choice.
 */
#include "FormulaGuia.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Calculo.h"
#include "CatalogoBanco.h"
#include "Dialogos.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "ListaChaves.h"
#include "Parametros.h"
#include "ParcelasDivida.h"
#include "Valor.h"

#include <QStringList>

namespace {

double formulaguia_Numero(const TConsulta &consulta, int coluna)
{
    return consulta.Valor(coluna).toDouble();
}

// The list of the formula's array variable; empty when it holds no array.
TListaValores formulaguia_Vetor(const TMathParser &parser, const QString &nome)
{
    const TValor valor = parser.GetVar(nome);
    return valor.EhVetor() ? valor.ValorVetor() : TListaValores();
}

} // namespace

// ---- Values

void TValoresGuiaDivida::Somar(const TValoresGuiaDivida &outro)
{
    Imposto += outro.Imposto;
    Taxa += outro.Taxa;
    Multa += outro.Multa;
    Juros += outro.Juros;
    Correcao += outro.Correcao;
    Desconto += outro.Desconto;
}

// Each amount is rounded by itself, so the parts may differ by a cent from a rounded total: two
// amounts of 10.01 at 0.3 give 3.00 each, 6.00 together, while 20.02 at 0.3 gives 6.01.
TValoresGuiaDivida TValoresGuiaDivida::Fracao(double fator) const
{
    TValoresGuiaDivida resultado;
    resultado.Imposto = RoundDec(Imposto * fator, 2);
    resultado.Taxa = RoundDec(Taxa * fator, 2);
    resultado.Multa = RoundDec(Multa * fator, 2);
    resultado.Juros = RoundDec(Juros * fator, 2);
    resultado.Correcao = RoundDec(Correcao * fator, 2);
    // The discount passes through neither scaled nor rounded.
    resultado.Desconto = Desconto;
    return resultado;
}

TValoresGuiaDivida TValoresGuiaDivida::Arredondado() const
{
    return Fracao(1.0);
}

TLeitorDividaGuia::TLeitorDividaGuia(const QString &conexao)
    : FSomas(std::make_unique<TConsulta>(conexao))
    , FDivida(std::make_unique<TConsulta>(conexao))
{
    // Somas reads these columns by position, 0 to 4 for the principal and 5 to 9 from MULTA to
    // PORCENTAGEM, so a change to the list must be matched there.
    FSomas->Preparar(QStringLiteral(
        "select VALOR_IMPOSTO, VALOR_TAXA, SALDO_IMPOSTO, SALDO_TAXA, SALDO_ADITADO, MULTA, JUROS, CORRECAO, "
        "DESCONTO, PORCENTAGEM from KOLT_DETALHE where (REF_LDIVIDA = :DIVIDA) and (STATUS = 0)"));
    // A null D038 counts as nothing paid, which leaves the open fraction at 1.
    FDivida->Preparar(QStringLiteral("select 1 - coalesce(D038, 0), D001, D016 from KOLT_LDIVIDA where D000 = :DIVIDA"));
}

TLeitorDividaGuia::~TLeitorDividaGuia() = default;

TValoresGuiaDivida TLeitorDividaGuia::Somas(int refDivida, bool comPorcentagem)
{
    TValoresGuiaDivida somas;
    FSomas->Vincular(QStringLiteral("DIVIDA"), refDivida);
    FSomas->Executar();
    while (FSomas->Proximo()) {
        // The amended balance is split per instalment, before the percentage is applied, so the
        // split in cents works on the stored amounts.
        const TPrincipalParcela principal = DividirSaldoAditado(
            formulaguia_Numero(*FSomas, 0), formulaguia_Numero(*FSomas, 1), formulaguia_Numero(*FSomas, 2),
            formulaguia_Numero(*FSomas, 3), formulaguia_Numero(*FSomas, 4), TDivisaoSaldoAditado::Centavos);
        // A PORCENTAGEM of 20 gives a factor of 0.8, so a fine of 50.00 adds 40.00. The discount
        // below is added without this factor.
        const double fator = comPorcentagem ? 1.0 - formulaguia_Numero(*FSomas, 9) / 100.0 : 1.0;
        somas.Imposto += principal.Imposto * fator;
        somas.Taxa += principal.Taxa * fator;
        somas.Multa += formulaguia_Numero(*FSomas, 5) * fator;
        somas.Juros += formulaguia_Numero(*FSomas, 6) * fator;
        somas.Correcao += formulaguia_Numero(*FSomas, 7) * fator;
        somas.Desconto += formulaguia_Numero(*FSomas, 8);
    }
    return somas;
}

TDividaGuia TLeitorDividaGuia::Divida(int refDivida)
{
    TDividaGuia divida;
    FDivida->Vincular(QStringLiteral("DIVIDA"), refDivida);
    FDivida->Executar();
    // When no row is found the defaults stay: Existe false and an open fraction of 1.
    if (FDivida->Proximo()) {
        divida.Existe = true;
        divida.FracaoAberta = formulaguia_Numero(*FDivida, 0);
        divida.Modulo = FDivida->Valor(1).toString().trimmed().left(4);
        divida.StatusExecucao = FDivida->Valor(2).toString().trimmed();
    }
    return divida;
}

// Rounding happens once, at the end, on the sums. With a tax sum of 200.00 and a D038 of 0.25, the
// open fraction of 0.75 gives 150.00. A debt without a row is taken at its full sums.
TValoresGuiaDivida TLeitorDividaGuia::ValoresAbertos(int refDivida, TDividaGuia *dados)
{
    const TDividaGuia divida = Divida(refDivida);
    if (dados)
        *dados = divida;
    return Somas(refDivida, true).Fracao(divida.Existe ? divida.FracaoAberta : 1.0);
}

// ---- The formula

TFormulaGuia::TFormulaGuia(int codigo)
    : FCodigo(codigo)
{
    // The engine has to be open before the formula is prepared. A constructor that throws never
    // gets its destructor run, so the catch block closes the engine itself.
    CalculoInicia();
    try {
        FFormula = std::make_unique<TFormulaRec>(IniciaFormula(codigo, nullptr));
    } catch (...) {
        CalculoFinaliza();
        throw;
    }
}

TFormulaGuia::~TFormulaGuia()
{
    // The formula is released while the engine is still open, the reverse of the constructor's
    // order.
    FinalizaFormula(*FFormula);
    CalculoFinaliza();
}

TContasGuia TFormulaGuia::Calcular(const TEntradaFormulaGuia &entrada)
{
    // The same parser serves each run of this object, so the inputs are set again here before the
    // formula is calculated.
    TMathParser &parser = *FFormula->Parser;
    parser.SetVar(QStringLiteral("I_NParcela"), TValor::Inteiro(1));
    parser.SetVar(QStringLiteral("_Modulo"), TValor::Texto(entrada.Modulo));
    parser.SetVar(QStringLiteral("I_DIVIDAS"), TValor::Texto(entrada.Dividas));
    parser.SetVar(QStringLiteral("I_Valor_Imposto"), TValor::Numero(entrada.Valores.Imposto));
    parser.SetVar(QStringLiteral("I_Valor_Taxa"), TValor::Numero(entrada.Valores.Taxa));
    parser.SetVar(QStringLiteral("I_Multa"), TValor::Numero(entrada.Valores.Multa));
    parser.SetVar(QStringLiteral("I_Juros"), TValor::Numero(entrada.Valores.Juros));
    parser.SetVar(QStringLiteral("I_Correcao"), TValor::Numero(entrada.Valores.Correcao));
    if (entrada.RefDivida > 0)
        parser.SetVar(QStringLiteral("I_RefDivida"), TValor::Inteiro(entrada.RefDivida));
    if (entrada.Vencimento.isValid())
        parser.SetVar(QStringLiteral("I_DVencimento"), TValor::Data(DataParaNumero(entrada.Vencimento)));
    // A run that does not give the arrays must not read the last run's.
    parser.SetVar(QStringLiteral("I_CONTAS"), TValor::Nulo());
    parser.SetVar(QStringLiteral("I_CONTAS_VALOR"), TValor::Nulo());
    CalcularFormula(*FFormula);

    TContasGuia contas;
    const TListaValores codigos = formulaguia_Vetor(parser, QStringLiteral("I_CONTAS"));
    const TListaValores valores = formulaguia_Vetor(parser, QStringLiteral("I_CONTAS_VALOR"));
    // The account codes decide the length. Two codes with a single value of 5.0 give 5.0 and 0.0,
    // and values beyond the last code are dropped.
    for (size_t i = 0; i < codigos.size(); ++i) {
        contas.Contas.append(codigos.at(i).ParaInteiro());
        contas.Valores.append(i < valores.size() ? valores.at(i).ParaNumero() : 0.0);
    }
    return contas;
}

int FormulaGuiaParametro(const QString &codigo)
{
    bool ok = false;
    // Text that is not a whole number, a blank one included, also gives -1. A stored 0 is returned
    // as 0, and FormulaGuiaOuEscolha treats it like a missing parameter.
    const int formula = ParametroValor(codigo, QStringLiteral("KOLT"), QStringLiteral("-1")).toString().trimmed().toInt(&ok);
    return ok ? formula : -1;
}

int EscolherFormulaGuia(int tipo)
{
    TConsulta formulas(AliasPadrao);
    formulas.Preparar(QStringLiteral(
        "select a.CODIGO, a.NOME from UVE_FORMULAS_DE_CALCULO a "
        "where (a.MODULO = :MODULO) and (a.TIPO = :TIPO) "
        "and (a.DT_VALIDADE is null or a.DT_VALIDADE >= :HOJE) order by a.NOME, a.CODIGO"));
    formulas.Vincular(QStringLiteral("MODULO"), QStringLiteral("KOLT"));
    formulas.Vincular(QStringLiteral("TIPO"), tipo);
    // Today is bound at midnight, so a formula whose DT_VALIDADE is today's date is still offered.
    formulas.Vincular(QStringLiteral("HOJE"), QDateTime(ServerToday(), QTime(0, 0)));
    formulas.Executar();
    QList<int> codigos;
    QStringList nomes;
    // Both lists grow together, so the position chosen among the names is also the position of the
    // code.
    while (formulas.Proximo()) {
        codigos.append(formulas.Valor(0).toInt());
        nomes.append(formulas.Valor(1).toString().trimmed());
    }
    // With nothing to offer, the clerk sees no dialog.
    if (codigos.isEmpty())
        return -1;
    const int escolha = Dialogos().Escolher(QStringLiteral("Selecionar Fórmula"), QStringLiteral("Fórmula de guia"), nomes);
    // An answer outside the list becomes -1 instead of an index.
    return escolha >= 0 && escolha < codigos.size() ? codigos.at(escolha) : -1;
}

int FormulaGuiaOuEscolha(const QString &parametro, int tipo)
{
    const int formula = FormulaGuiaParametro(parametro);
    return formula > 0 ? formula : EscolherFormulaGuia(tipo);
}

QList<TRecusaLote> RecusasDosBloqueios(const QList<TBloqueioGuia> &bloqueios)
{
    QList<TRecusaLote> recusas;
    // The size before each append numbers the items 0, 1, 2 in the order of the blocks.
    for (const TBloqueioGuia &bloqueio : bloqueios)
        recusas.append({int(recusas.size()), QString::number(bloqueio.RefDivida), bloqueio.Log});
    return recusas;
}

void GravarFormulaAtualizacao(const QList<int> &dividas, int formula)
{
    // ExecutarPorFatias puts the condition on D000 in place of %1 for each slice, while FORMULA
    // keeps the same value throughout.
    ExecutarPorFatias(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set D054 = :FORMULA where %1"),
                      QStringLiteral("D000"), dividas, {{QStringLiteral("FORMULA"), formula}});
}

QString JuntarReferencias(const QList<int> &referencias)
{
    QStringList textos;
    textos.reserve(referencias.size());
    for (int referencia : referencias)
        textos.append(QString::number(referencia));
    // References 12 and 15 give "12,15" without a space; an empty list gives an empty text.
    return textos.join(QLatin1Char(','));
}

bool OrigemFunset(const QString &modulo)
{
    return modulo.trimmed().compare(QLatin1String("WEXL"), Qt::CaseInsensitive) == 0;
}

double ParteFunset(double valor)
{
    // An amount of 123.45 gives 6.1725, rounded to 6.17.
    return RoundDec(valor * 0.05, 2);
}
