#pragma once

#include "Q_Padrao.h"

// The printed lines of a formula: its name over the columns "Resultado" and
// "Expressão", one line per line of the formula in step order (DataSet:
// the editor's lines, with RESULTADO and EXPRESSAO), on Letter paper across.
class TQReport1_Formulas : public TQ_Padrao_L
{
public:
    explicit TQReport1_Formulas(const QString &nomeFormula);

protected:
    double AlturaTitulosColunas() const override;
    void DesenharTitulosColunas(TPaginaRelatorio &pagina, const QRectF &area) override;
    double AlturaDetalhe() const override;
    void DesenharDetalhe(TPaginaRelatorio &pagina, const QRectF &area) override;

private:
    QString FNomeFormula;
};
