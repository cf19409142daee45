/*
 * Lays out the printed listing of one formula as two text columns under its name. The constructor
 * fixes the title, the report name and the paper; the heading band then prints the name and the
 * column titles, and each detail line prints RESULTADO and EXPRESSAO from DataSet. Headings and
 * details split the width by the same share, which keeps them aligned.
 */
#include "QReport1_Formulas.h"

#include "ConjuntoDados.h"
#include "PaginaRelatorio.h"

#include <QPageSize>

namespace {

// Share of the line's width taken by the result column.
constexpr double relform_Resultado = 0.25;

} // namespace

TQReport1_Formulas::TQReport1_Formulas(const QString &nomeFormula)
    : FNomeFormula(nomeFormula)
{
    ReportTitle = QStringLiteral("Relatório de Formula de Cálculo");
    NomeRelatorio.Caption = QStringLiteral("QReport1_Formulas");
    // The listing's own paper: Letter across (279.4 x 215.9 mm), where the
    // bases print on A4.
    Pagina = QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                         QPageLayout::Millimeter);
}

double TQReport1_Formulas::AlturaTitulosColunas() const
{
    // The name takes the first 7, a gap of 1 follows and the headings take 6. An offset changed in
    // DesenharTitulosColunas has to be matched here.
    return 14;
}

void TQReport1_Formulas::DesenharTitulosColunas(TPaginaRelatorio &pagina, const QRectF &area)
{
    pagina.Texto(QRectF(area.left(), area.top(), area.width(), 7), FNomeFormula, FonteRelatorio(15, true));
    // On an area 259.4 mm wide (Letter across less two 10 mm margins) the results get 64.85 mm and
    // the expressions the other 194.55 mm.
    const double largura = area.width() * relform_Resultado;
    const QRectF titulos(area.left(), area.top() + 8, area.width(), 6);
    pagina.Texto(QRectF(titulos.left(), titulos.top(), largura - 1, titulos.height()), QStringLiteral("Resultado"),
                 FonteRelatorio(9, true));
    pagina.Texto(QRectF(titulos.left() + largura, titulos.top(), titulos.width() - largura, titulos.height()),
                 QStringLiteral("Expressão"), FonteRelatorio(9, true));
    pagina.Linha(area.bottom() - 0.3, area.left(), area.right(), 0.2);
}

double TQReport1_Formulas::AlturaDetalhe() const
{
    return 5;
}

void TQReport1_Formulas::DesenharDetalhe(TPaginaRelatorio &pagina, const QRectF &area)
{
    const double largura = area.width() * relform_Resultado;
    // The 1 taken off the width leaves a gap, so a long result does not touch the expression.
    pagina.Texto(QRectF(area.left(), area.top(), largura - 1, area.height()),
                 DataSet->Valor(QStringLiteral("RESULTADO")).toString(), FonteRelatorio(8));
    pagina.Texto(QRectF(area.left() + largura, area.top(), area.width() - largura, area.height()),
                 DataSet->Valor(QStringLiteral("EXPRESSAO")).toString(), FonteRelatorio(8));
}
