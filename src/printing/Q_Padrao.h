#pragma once

#include "RelatorioBandas.h"

#include <QImage>
#include <QString>
#include <QVariant>

class TArquivoIni;
class TLayoutDocumento;

// The report bases: every fixed report of the program derives from one of
// them and gets the same frame on every page:
//   - page header: the client's logo and name, the slogan, the module's
//     titles and long name, the report's title (ReportTitle) and the issue
//     date, with a rule under them;
//   - page footer: the report's name, the issuing user, the page number (and
//     on the portrait base the test-database mark), between two rules;
//   - summary, at the bottom of the last page: the number of printed rows.
// The constructor fills the frame from the session (Info), the parameters
// HABTHUMB and HABETTPG of the module and USERRELF of "UVEZ", and the
// server's clock; database errors reach the creator of the report.
//
// The elements keep the names report classes address them by; a class
// switches an element off with Enabled or changes its Caption, sets
// ReportTitle and NomeRelatorio, and adds its column titles and detail rows
// (RelatorioBandas.h).

struct TElementoRelatorio
{
    QString Caption;
    bool Enabled = true;
};

struct TFiguraRelatorio
{
    QImage Picture;
    bool Enabled = true;
};

struct TFormaRelatorio
{
    bool Enabled = true;
};

// What the two bases share.
class TRelatorioPadrao : public TRelatorioBandas
{
public:
    // Page header.
    TFiguraRelatorio Logotipo;
    TElementoRelatorio lbltitulo1;
    TElementoRelatorio lblSlogan;
    TElementoRelatorio lblTitulo2;
    TElementoRelatorio lblTitulo3;
    TElementoRelatorio lblNome;
    TElementoRelatorio lblDATA;
    TFormaRelatorio QRShape1;
    // Page footer. A report without a name leaves NomeRelatorio empty.
    TFormaRelatorio QRShape2;
    TElementoRelatorio NomeRelatorio;
    TElementoRelatorio QRLabelUsuarioFixo;
    TElementoRelatorio QRSysData_Pagina{QStringLiteral("Página:")};
    TElementoRelatorio QRExpr5;
    TFormaRelatorio QRShape4;
    // Summary.
    TElementoRelatorio lblqreg{QStringLiteral("Registro(s) Impresso(s)")};

    // The preview shows page thumbnails and its search panel (HABTHUMB).
    bool ExibirMiniaturas = true;
    // Page numbers show the total, as 3/10 (HABETTPG); the pages are then
    // counted before every run, so each report runs twice.
    bool ExibirTotalPaginas = false;
    int PageCount = 0;

    // The printed page-number text for the element's text of a page.
    virtual QString QRSysData_PaginaPrint(const QString &texto) const;
    // The summary element holding the number of printed rows.
    virtual TElementoRelatorio &ContagemRegistros() = 0;
    virtual bool Paisagem() const = 0;
    // The report's name shows: switched on and not empty.
    bool NomeImpresso() const;
    bool MostrarMiniaturas() const override { return ExibirMiniaturas; }

protected:
    explicit TRelatorioPadrao(QPageLayout::Orientation orientacao);

    void AntesDeExecutar() override;
    double AlturaCabecalhoPagina() const override;
    void DesenharCabecalhoPagina(TPaginaRelatorio &pagina, const QRectF &area) override;
    double AlturaRodapePagina() const override;
    void DesenharRodapePagina(TPaginaRelatorio &pagina, const QRectF &area) override;
    double AlturaSumario() const override;
    void DesenharSumario(TPaginaRelatorio &pagina, const QRectF &area) override;

    // The portrait base adds the page total and the test-database mark.
    virtual void DesenharTotalPaginas(TPaginaRelatorio &, double, double) {}
    virtual void DesenharMarcaBancoTeste(TPaginaRelatorio &, const QRectF &) {}

    bool RodapeEmDuasLinhas() const;

private:
    bool FContandoPaginas = false;
};

// Portrait base (A4).
class TQ_Padrao : public TRelatorioPadrao
{
public:
    TQ_Padrao();

    // Column Usar_Imagem of the module's row of UVE_Modulos: "S" puts the
    // module's banner picture in place of the logo, titles and date. Null
    // when the column or the row is missing.
    QVariant Usar_Imagem;
    TFiguraRelatorio QRDBImage_Padrao{QImage(), false};
    // The page total as " de N", just right of the page number; off unless
    // the preview's printing options switch it on.
    TElementoRelatorio QRLabel_Pagina{QString(), false};
    // The test-database mark: the alias's own name, bold, right.
    TElementoRelatorio qlblBdTeste{QString(), false};
    TElementoRelatorio QRSysData1;

    QString QRSysData_PaginaPrint(const QString &texto) const override;
    TElementoRelatorio &ContagemRegistros() override { return QRSysData1; }
    bool Paisagem() const override { return false; }

protected:
    void DesenharCabecalhoPagina(TPaginaRelatorio &pagina, const QRectF &area) override;
    void DesenharTotalPaginas(TPaginaRelatorio &pagina, double x, double y) override;
    void DesenharMarcaBancoTeste(TPaginaRelatorio &pagina, const QRectF &linha) override;
};

// Landscape base (A4 landscape): no banner and no test-database mark.
class TQ_Padrao_L : public TRelatorioPadrao
{
public:
    TQ_Padrao_L();

    TElementoRelatorio lblqregcount;

    TElementoRelatorio &ContagemRegistros() override { return lblqregcount; }
    bool Paisagem() const override { return true; }
};

// The alias of the main database: the one chosen at login, else the
// configured one.
QString AliasBancoPrincipal();
// The test-database mark for an alias: empty for the production alias
// "QELM2000" (any case), else the alias's own name after "QELM2000_"
// followed by a blank.
QString MarcaBancoTeste(const QString &alias);

// The workstation's local configuration file "QelmConf.ini" (printer and
// report header options), in the program's folder.
QString ArquivoConfiguracaoLocal();

// The workstation's print options (section "IMPRESSORA" of the local
// configuration file) applied to a report about to be previewed or
// printed: the date, the summary, the page number and the report name are
// switched off when their key ("ImpData", "ImpSumario", "ImpPag",
// "ImpNome") holds anything but "S" (a missing key is "S"). On the
// portrait base the date then shows the server's time with " hh:nn" when
// "ImpHora" is "S", and with the page number on, the page total " de N"
// shows when the module's parameter IMPTOTPG is "S" (the report is counted
// once for it). The rule over the footer shows exactly when the name and the
// page number both show.
void AplicarOpcoesImpressao(TRelatorioPadrao &relatorio, const TArquivoIni &configuracao);

// The standard frame of a report base, as it stands (after
// AplicarOpcoesImpressao, when the caller applied it), added to a layout
// built in code: the page header, the page footer and the summary bands
// with the same texts in the same places, so a layout prints the frame the
// report classes print. The layout takes the base's page set-up and title.
void AdicionarMolduraPadrao(TLayoutDocumento &layout, TRelatorioPadrao &base);
