#pragma once

#include "LayoutDocumento.h"
#include "RelatorioLayout.h"

#include <QColor>
#include <QHash>
#include <QString>

class TConjuntoDados;

// What the agreement reports share: the band layouts they build in code
// (texts, fields and money in the sizes they print at) and a layout run
// whose named bands paint their rows on alternating backgrounds.

namespace RelAcordo {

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
// An amount as the reports print it: rounded to cents, ",0.00".
QString TextoMoeda(double valor);
// The sum of a numeric field over every row of the data set, each row's
// value as it stands; the current row is kept.
double Soma(TConjuntoDados &dados, const QString &campo);
// The last row of the data set is the current one (and it has rows).
bool NaUltimaLinha(const TConjuntoDados &dados);
// A data set of one row, for the headings and totals printed once between
// the lists of a report.
void CriarLinhaUnica(TConjuntoDados &dados);

} // namespace RelAcordo

// What the forecast reports print under the page header: the inscription
// line, the contributor, the person responsible and the address.
struct TCabecalhoPrevisao
{
    QString Titulo;
    QString Inscricao;
    QString Contribuinte;
    QString Responsavel;
    QString Endereco;
    QString Bairro;
    QString Cidade;
    QString Estado;
};

// Adds the forecast header as a band under the page header of every page;
// spaced puts a blank before the colons ("Contribuinte :").
void AdicionarCabecalhoPrevisao(TLayoutDocumento &layout, const TCabecalhoPrevisao &cabecalho, double largura,
                                bool espacado);

// A layout run in which some bands alternate the background of their rows
// between two colours, the first row in the first colour; a band may start
// over on every page.
class TRelatorioAcordo : public TRelatorioLayout
{
public:
    using TRelatorioLayout::TRelatorioLayout;

    void Alternar(const QString &banda, const QColor &primeira, const QColor &segunda, bool recomecarNaPagina);

protected:
    QList<TBanda> Bandas() override;
    void AntesDeExecutar() override;
    void FundoDaPagina(TPaginaRelatorio &pagina) override;

private:
    struct TAlternancia
    {
        QColor Primeira;
        QColor Segunda;
        bool RecomecarNaPagina = false;
        int Linhas = 0;
    };
    QHash<QString, TAlternancia> FAlternancias;
};
