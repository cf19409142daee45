#pragma once

#include "LayoutDocumento.h"
#include "ValidacaoLayout.h"

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <utility>

class TConjuntoDados;
class TPaginasPreparadas;

// The designer's rules that need no window: where each band sits on the
// page view, the millimetre grid, the components the palette makes, and
// the changes the page view applies (each called inside one
// TEdicaoLayout::Alterar step).
namespace OperacoesDesigner {

// The strip above each band that names it, and the gap between bands, in
// millimetres of the page view.
constexpr double AlturaTituloBanda = 5;
constexpr double EspacoEntreBandas = 2;

// The band indexes of the layout in the order a page prints them (by kind;
// bands of one kind keep their order in the layout).
QList<int> OrdemDasBandas(const TLayoutDocumento &layout);
// The top of a band's drawing area on the page view (below its strip).
double TopoDaBanda(const TLayoutDocumento &layout, int banda);
// The band whose strip or area holds the point of the page view; -1: none.
int BandaEm(const TLayoutDocumento &layout, const QPointF &ponto);
// The text of a band's strip: its kind, its name and its data set.
QString TituloDaBanda(const TBandaLayout &banda);

// The nearest multiple of passo (passo 0 or less: the value itself).
double NaGrade(double valor, double passo);
// The box moved to the grid (top-left corner) and kept out of negative
// positions.
QRectF CaixaNaGrade(const QRectF &caixa, double passo);

// The palette's name of a kind ("Texto", "Campo" ...).
QString NomeDoTipo(TTipoComponente tipo);
// The kinds the palette offers, in its order.
QList<TTipoComponente> TiposDaPaleta();
// A name no component of the layout has: the kind's prefix and the first
// free number ("Campo1", "Campo2" ...).
QString NomeLivre(const TLayoutDocumento &layout, TTipoComponente tipo);
// A new component of that kind at the point (band coordinates) with the
// kind's usual size and a free name.
TComponenteLayout NovoComponente(const TLayoutDocumento &layout, TTipoComponente tipo, const QPointF &ponto);
// What a field dragged from the field list carries: the UTF-8 text
// "<data set>\n<field>".
QByteArray DadosCampoArrastado(const QString &conjunto, const QString &campo);
// The data set and field of a dragged field; false when the text is not one.
bool CampoArrastado(const QByteArray &dados, QString &conjunto, QString &campo);
// The MIME type of a dragged field.
QString TipoMimeCampo();

// What the page view draws for a component while designing: a field as
// "[DATASET.FIELD]", an expression as "[expression]"; fixed texts as they
// print.
QString TextoDeDesenho(const TComponenteLayout &componente);

// The caller's data sets as the field list and the checks see them.
QList<TCamposConjunto> CamposDosConjuntos(const QList<std::pair<QString, TConjuntoDados *>> &conjuntos);

// The pages the layout prints over the data sets, through the layout
// engine with the report functions: what the designer's preview shows.
// Throws EKoltErro with the engine's message for a layout that cannot run.
TPaginasPreparadas PrepararPrevia(const TLayoutDocumento &layout,
                                  const QList<std::pair<QString, TConjuntoDados *>> &conjuntos);

} // namespace OperacoesDesigner
