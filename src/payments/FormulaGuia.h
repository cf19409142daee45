#pragma once

#include "ExecucaoLote.h"
#include "PenhoraProtesto.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>

class TConsulta;
struct TFormulaRec;

// What every payment guide of debts shares: the values of a debt that feed
// the guide formula, the formula's contract, and the checks that keep a
// debt out of a guide (seizure, protest).

// The amounts of a debt for a guide, summed over its active origin
// instalments (KOLT_DETALHE, STATUS 0). The amended balance is split
// between tax and fee in cents.
struct TValoresGuiaDivida
{
    double Imposto = 0;
    double Taxa = 0;
    double Multa = 0;
    double Juros = 0;
    double Correcao = 0;
    double Desconto = 0;   // read, not used by the guides

    void Somar(const TValoresGuiaDivida &outro);
    // The five amounts times the factor, each rounded to cents.
    TValoresGuiaDivida Fracao(double fator) const;
    // Each of the five amounts rounded to cents.
    TValoresGuiaDivida Arredondado() const;
};

// The debt row a guide needs.
struct TDividaGuia
{
    bool Existe = false;
    double FracaoAberta = 1;      // 1 - D038
    QString Modulo;               // D001
    QString StatusExecucao;       // D016; empty when null
};

// Reads debts for guides with statements prepared once and reused.
class TLeitorDividaGuia
{
public:
    explicit TLeitorDividaGuia(const QString &conexao);
    ~TLeitorDividaGuia();

    // The sums of the debt's active origin instalments. With
    // comPorcentagem each instalment counts (1 - PORCENTAGEM/100) of its
    // amounts (an instalment discounted 100 % adds nothing).
    TValoresGuiaDivida Somas(int refDivida, bool comPorcentagem);
    TDividaGuia Divida(int refDivida);
    // The sums with the discount percentage, times the open fraction,
    // each rounded to cents; the debt's row in dados when given.
    TValoresGuiaDivida ValoresAbertos(int refDivida, TDividaGuia *dados = nullptr);

private:
    std::unique_ptr<TConsulta> FSomas;
    std::unique_ptr<TConsulta> FDivida;
};

// The inputs of a guide formula (kinds 1 and 4).
struct TEntradaFormulaGuia
{
    QString Modulo;               // _Modulo
    QString Dividas;              // I_DIVIDAS: the debts joined by ","
    TValoresGuiaDivida Valores;   // I_Valor_Imposto ... I_Correcao
    int RefDivida = 0;            // I_RefDivida, set when above 0
    QDate Vencimento;             // I_DVencimento, set when valid
};

// The formula's answer: revenue accounts and their values, index by index.
struct TContasGuia
{
    QList<int> Contas;
    QList<double> Valores;

    bool Vazia() const { return Contas.isEmpty(); }
    // The value at the index, 0 beyond the values.
    double Valor(int indice) const { return indice < Valores.size() ? Valores.at(indice) : 0.0; }
};

// A guide formula prepared once and run once per guide (or per debt). The
// formula engine stays open while the object lives.
class TFormulaGuia
{
public:
    // Throws the engine's errors when the formula does not compile.
    explicit TFormulaGuia(int codigo);
    ~TFormulaGuia();

    TFormulaGuia(const TFormulaGuia &) = delete;
    TFormulaGuia &operator=(const TFormulaGuia &) = delete;

    int Codigo() const { return FCodigo; }
    // Runs the formula and reads I_CONTAS and I_CONTAS_VALOR (empty when the
    // formula gives no array). Throws the formula's errors.
    TContasGuia Calcular(const TEntradaFormulaGuia &entrada);

private:
    int FCodigo;
    std::unique_ptr<TFormulaRec> FFormula;
};

// Formula kinds of the guides.
inline constexpr int tipoFormulaGuiaDivida = 1;
inline constexpr int tipoFormulaGuiaExecucao = 4;

// The guide formula of a module parameter of "KOLT" (FORMDIVA, FORMEXEA);
// -1 when not set.
int FormulaGuiaParametro(const QString &codigo);
// Lets the clerk choose a valid guide formula of the kind (1 or 4) of this
// module; the code, or -1 when there is none or the choice was cancelled.
int EscolherFormulaGuia(int tipo);
// The parameter's formula when above 0, otherwise the clerk's choice.
int FormulaGuiaOuEscolha(const QString &parametro, int tipo);

// A debt that keeps a guide from being made, and why.
struct TBloqueioGuia
{
    int RefDivida = 0;
    QString Log;
};

// The blocks as a batch's refused items (the debt, the reason), the one
// list the windows show them in.
QList<TRecusaLote> RecusasDosBloqueios(const QList<TBloqueioGuia> &bloqueios);

// The debts keep the update formula that valued them (D054), written a
// hundred references a statement, every value bound.
void GravarFormulaAtualizacao(const QList<int> &dividas, int formula);

// Joins references with ",".
QString JuntarReferencias(const QList<int> &referencias);

// The 5 % share of traffic-fine debts (origin "WEXL") that goes to the
// national traffic-safety fund, credited on its own account.
inline constexpr int contaFunset = 30;
bool OrigemFunset(const QString &modulo);
// The fund's part of an amount: 5 %, rounded to cents.
double ParteFunset(double valor);
