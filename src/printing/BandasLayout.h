#pragma once

#include "LayoutDocumento.h"

#include <QRectF>
#include <QString>

// The pieces the fixed reports build their band layouts from in code:
// texts, fields and money in the sizes they print at, empty bands filled
// before they join a layout, and rules across a band.

namespace BandasLayout {

// Money prints with thousands separators and two decimals.
inline const QString MascaraMoeda = QStringLiteral(",0.00");
// Sizes in millimetres and points.
constexpr double Linha = 4;
constexpr double Pontos = 7;

TComponenteLayout Texto(const QString &texto, const QRectF &caixa, bool negrito = false,
                        Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter);
TComponenteLayout Campo(const QString &dados, const QString &campo, const QRectF &caixa,
                        Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter,
                        const QString &mascara = QString());
// A money field, right-aligned.
TComponenteLayout Moeda(const QString &dados, const QString &campo, const QRectF &caixa);
// A band not yet in a layout: filled first, then appended in print order
// (a reference into the layout's list would not outlive the next band).
TBandaLayout NovaBanda(TTipoBanda tipo, const QString &nome, double altura);
// A horizontal rule across the band at y.
TComponenteLayout Regua(double y, double largura);
// An amount as the reports print it: rounded to cents, then written by the
// one money formatter (ValorEmTexto), as a MascaraMoeda field shows it.
QString TextoMoeda(double valor);

} // namespace BandasLayout
