#pragma once

#include "ConjuntoDados.h"
#include "FuncoesMatematicas.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <optional>

class IControleProgresso;

// What a monetary update of instalments adds to each base: an index
// multiplier, a fixed amount and the variation of a fiscal unit, each an
// increment over the same base, then rounded and held within limits.
struct TParametrosReajuste
{
    // The base: the previous instalment of the same carnê, or the row's
    // own current value (VALOR) or original value (VL_ORIGINAL).
    bool ValorAnterior = false;
    bool UsarOriginal = false;
    // The period of the fiscal unit: 0 from the due date to today, 1 from
    // the carnê's creation to today, 2 from the creation to the due date.
    int DataBase = 0;
    bool UsarIndice = true;
    double Indice = 1;
    bool UsarFixo = false;
    double Fixo = 0;
    bool UsarUnidade = false;
    QString SiglaUnidade;
    int TipoUnidade = 0;   // 0 unit values, 1 compounded rates, 2 summed rates
    TArredondamento Arredonda = TA_Cientifico;
    int Decimais = 2;
    double Minimo = 0;     // 0: no limit
    double Maximo = 0;     // 0: no limit
    QDate Hoje;            // the server's date
};

// The messages of the checks that keep a calculation from running, in the
// order they are shown; empty when it may run.
QStringList ProblemasCalculo(const TParametrosReajuste &parametros, bool listaVazia, bool jaCalculado);

// The corrected value of a base: B + (B x index - B) + fixed + fiscal-unit
// increment, rounded by arredondamento, then raised to the minimum and cut
// to the maximum (each when above 0). incrementoUnidade is the fiscal unit's
// share, 0 when none is used.
double ValorReajustado(const TParametrosReajuste &parametros, double base, double incrementoUnidade);

// The open instalments of a module and their monetary update: the search
// fills an in-memory list, Calcular fills each row's corrected value
// (Valor_Atualizado), Aplicar writes the history and the new values.
//
// Listed: instalments numbered above 0, at status 0, 3 or 7, of carnês at
// status 1 to 5, narrowed by a condition of the filter composer and by due
// dates. The base "previous instalment" is the instalment of the same carnê
// with the highest number below this one's (above 0); without one, the
// row's own value.
class TAtualizacaoMonetaria
{
public:
    explicit TAtualizacaoMonetaria(const QString &modulo);

    TConjuntoDados &Parcelas() { return FParcelas; }
    bool Calculado() const { return FCalculado; }
    const TParametrosReajuste &Parametros() const { return FParametros; }

    // Reloads the list. condicao is the filter composer's SQL condition
    // (blank: nothing is listed); the bounds are bound as dates. When a
    // calculation is in force the new rows are computed with its parameters.
    void Pesquisar(const QString &condicao, const std::optional<QDate> &vencimentoInicial,
                   const std::optional<QDate> &vencimentoFinal);
    // Computes every row with these parameters and keeps them in force.
    // Throws EKoltErro when a fiscal unit has no value at a period's start
    // or has a kind without rule; nothing is then in force.
    void Calcular(const TParametrosReajuste &parametros);
    // Drops the calculation in force (the corrected values empty).
    void Descalcular();
    // Writes, in one unit of work on AliasPadrao, a history row per listed
    // instalment (its base, the corrected value, expressao and the user)
    // and the new VALOR, keeping in VL_ORIGINAL the first value an
    // instalment had. Each update is conditioned on the values read by the
    // search: when another user changed an instalment meanwhile, nothing is
    // written and EKoltErro says so. On success the list holds the new
    // values and the calculation is dropped. Returns the rows updated.
    int Aplicar(const QString &expressao, IControleProgresso *progresso);

private:
    double IncrementoUnidade(double base, const QDate &vencimento, const QDate &criacao);
    double ValorUnidadeEm(const QDate &data);
    void CalcularLinhas();

    QString FModulo;
    QString FSQL;
    QString FTabelaParcelas;
    TConjuntoDados FParcelas;
    TParametrosReajuste FParametros;
    bool FCalculado = false;
    QHash<QDate, double> FValoresUnidade;   // kind 0 values, per day, for one calculation
};
