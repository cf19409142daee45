/*
 * Prints the chart of accounts as a table, with a heading row and one line of text per account.
 * Headings and details are drawn by separate methods that walk the same column table, so they line
 * up without sharing any position. The values come from DataSet, which must be set before a detail
 * is drawn.
 */
#include "QReport1_Contas.h"

#include "ConjuntoDados.h"
#include "PlanoContas.h"

#include <array>

namespace {

struct TColunaContas
{
    const char *Titulo;
    double Largura;   // share of the line's width
};

// The shares add up to 1.00 and fill the line exactly; widening one column means narrowing
// another. The order must match the texts listed in DesenharDetalhe.
const std::array<TColunaContas, 9> qrcontas_Colunas = {{
    {"Nome", 0.13},
    {"Variável", 0.11},
    {"Descrição", 0.30},
    {"Número", 0.07},
    {"Tipo", 0.10},
    {"Ativa", 0.06},
    {"Lançar", 0.07},
    {"Passa", 0.07},
    {"Associa", 0.09},
}};

} // namespace

TQReport1_Contas::TQReport1_Contas()
{
    ReportTitle = QStringLiteral("Plano de Contas");
    NomeRelatorio.Caption = QStringLiteral("QReport1_Contas");
}

// Ignores case and surrounding blanks, so " s " gives "Sim"; an empty value or another code gives
// an empty text.
QString TQReport1_Contas::SimNao(const QVariant &valor)
{
    const QString texto = valor.toString().trimmed().toUpper();
    if (texto == QStringLiteral("S"))
        return QStringLiteral("Sim");
    if (texto == QStringLiteral("N"))
        return QStringLiteral("Não");
    return QString();
}

double TQReport1_Contas::AlturaTitulosColunas() const
{
    return 6;
}

void TQReport1_Contas::DesenharTitulosColunas(TPaginaRelatorio &pagina, const QRectF &area)
{
    double x = area.left();
    for (const TColunaContas &coluna : qrcontas_Colunas) {
        const double largura = area.width() * coluna.Largura;
        pagina.Texto(QRectF(x, area.top(), largura - 1, area.height()), QString::fromUtf8(coluna.Titulo),
                     FonteRelatorio(9, true));
        x += largura;
    }
    pagina.Linha(area.bottom() - 0.3, area.left(), area.right(), 0.2);
}

double TQReport1_Contas::AlturaDetalhe() const
{
    return 5;
}

void TQReport1_Contas::DesenharDetalhe(TPaginaRelatorio &pagina, const QRectF &area)
{
    // What each column prints; "Lançar" and "Associa" keep the list's
    // yes-no reading, so their codes print as nothing.
    const QStringList textos{
        DataSet->Valor(QStringLiteral("NOME")).toString().trimmed(),
        DataSet->Valor(QStringLiteral("VARIAVEL")).toString().trimmed(),
        DataSet->Valor(QStringLiteral("DESCRICAO")).toString().trimmed(),
        DataSet->Valor(QStringLiteral("CONTA")).toString(),
        PlanoContas::NomeTipo(DataSet->Valor(QStringLiteral("TIPO"))),
        SimNao(DataSet->Valor(QStringLiteral("ATIVA"))),
        SimNao(DataSet->Valor(QStringLiteral("RECEBE_LANCAMENTO"))),
        SimNao(DataSet->Valor(QStringLiteral("PASSA_PROXIMO_MES"))),
        QString()};
    double x = area.left();
    // Indexes textos by column number, so a new column needs its text at the same place there.
    for (int i = 0; i < static_cast<int>(qrcontas_Colunas.size()); ++i) {
        const double largura = area.width() * qrcontas_Colunas.at(i).Largura;
        pagina.Texto(QRectF(x, area.top(), largura - 1, area.height()), textos.at(i), FonteRelatorio(8));
        x += largura;
    }
}
