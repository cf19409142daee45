#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class TConjuntoDados;

// The preview of an agreement: one row per offered number of instalments,
// with the value of one instalment and the agreement's total after the
// discount. The new-agreement wizard and the batch agreement window show it.

// Creates the empty in-memory preview: Referencial (integer), Parcelas
// (integer), Valor and Total (money).
void CriarPreviaAcordo(TConjuntoDados &previa);

// The instalment values an agreement formula gave for each number of
// instalments: element n - 1 for n instalments, empty when the formula gave
// one total only.
using TListaValoresAcordo = QList<QList<double>>;

// What the agreement formula left besides the preview.
struct TResultadoFormulaDivida
{
    double TotalAcordo = 0;          // the formula's total of the last row offered, before the discount
    TListaValoresAcordo ListaValor;  // one slot per possible number of instalments
    bool TemContaComplementar = false; // the formula defines I_CONTA_COMP
    QStringList Contas;              // "account=value" of the last run, one per account of the chart
};

// Fills the preview with the agreement formula's totals: the debts' origin
// instalments (active details, the paid fraction D038 taken off every part
// but the value discount) go into the formula as I_Valor_Imposto,
// I_Valor_Taxa, I_Multa, I_Juros, I_Correcao and I_Desconto, with
// I_NParcela, I_Dividas, _Modulo and I_Hoje (the server's date as a day
// number), once for every number of instalments from 1 up to the maximum;
// P_TOTAL (a value, or the instalments one by one) is rounded to cents.
// A number whose instalment falls below the minimum ends the list (before
// the discount) or is passed over (after it, except one instalment with a
// total). The limits are maximoParcelas and minimoValor when both are
// given, replaced by the carnê type's own when it uses them, and the
// module's MaxParc ["1"] and MinParc ["0"] when neither is given. A type
// that does not exist, or 0, reads as no type.
// The preview is left on its first row. A formula that fails raises its
// error; the preview then holds the rows made before it.
TResultadoFormulaDivida CarneComFormulaDivida(int formula, int tipoCarne, const QString &modulo,
                                              const QVariant &maximoParcelas, const QVariant &minimoValor,
                                              const QList<int> &dividas, double desconto, TConjuntoDados &previa);
