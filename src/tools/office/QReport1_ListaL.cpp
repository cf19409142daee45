/*
 * Draws column titles and one line per record from a single table of columns, so both stay aligned
 * and a column is changed in one place.
 */
#include "QReport1_ListaL.h"

#include "ConjuntoDados.h"

#include <array>

namespace {

struct TColunaListaTelef
{
    const char *Campo;
    const char *Titulo;
    double Largura;   // share of the line's width
};

// The shares add up to 1.00 (0.13 + 0.09 + 0.13 + 0.22 + 0.20 + 0.23); widening one column means
// narrowing another.
const std::array<TColunaListaTelef, 6> listatelef_Colunas = {{
    {"TELEFONE", "Telefone", 0.13},
    {"RAMAL", "Ramal", 0.09},
    {"CELULAR", "Celular", 0.13},
    {"NOME", "Nome", 0.22},
    {"LOCAL", "Local", 0.20},
    {"EMAIL", "E-Mail", 0.23},
}};

} // namespace

TQReport1_ListaL::TQReport1_ListaL()
{
    ReportTitle = QStringLiteral("Lista Telefônica");
    NomeRelatorio.Caption = QStringLiteral("QReport1_Lista");
}

double TQReport1_ListaL::AlturaTitulosColunas() const
{
    return 6;
}

void TQReport1_ListaL::DesenharTitulosColunas(TPaginaRelatorio &pagina, const QRectF &area)
{
    double x = area.left();
    for (const TColunaListaTelef &coluna : listatelef_Colunas) {
        const double largura = area.width() * coluna.Largura;
        pagina.Texto(QRectF(x, area.top(), largura - 1, area.height()), QString::fromUtf8(coluna.Titulo),
                     FonteRelatorio(9, true));
        x += largura;
    }
    pagina.Linha(area.bottom() - 0.3, area.left(), area.right(), 0.2);
}

double TQReport1_ListaL::AlturaDetalhe() const
{
    return 5;
}

void TQReport1_ListaL::DesenharDetalhe(TPaginaRelatorio &pagina, const QRectF &area)
{
    double x = area.left();
    for (const TColunaListaTelef &coluna : listatelef_Colunas) {
        const double largura = area.width() * coluna.Largura;
        // Reads the record DataSet stands on, so DataSet must be set before drawing; a null field
        // prints as a blank cell.
        const QString texto = DataSet->Valor(QString::fromLatin1(coluna.Campo)).toString().trimmed();
        pagina.Texto(QRectF(x, area.top(), largura - 1, area.height()), texto, FonteRelatorio(8));
        x += largura;
    }
}
