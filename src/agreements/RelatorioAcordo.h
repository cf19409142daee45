#pragma once

#include "BandasLayout.h"
#include "LayoutDocumento.h"
#include "RelatorioLayout.h"

#include <QColor>
#include <QHash>
#include <QString>

class TConjuntoDados;

// What the agreement reports share: the band pieces of every fixed report,
// a few helpers over their data sets, and a layout run whose named bands
// paint their rows on alternating backgrounds.

namespace RelAcordo {

// The band pieces every fixed report builds with.
using namespace BandasLayout;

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
