#pragma once

#include "CodigoRapido.h"
#include "LayoutDocumento.h"
#include "MathParser.h"
#include "RelatorioBandas.h"

#include <QFont>
#include <QHash>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

// A stored layout run by the report engine over the caller's data sets.
//
// The caller names its data sets as the layout refers to them ("TB_Dados",
// "Tb_ParamSys", "Tb_ParamUser", "qryCertidao" or its own names; "DS_" and
// the name is the same data set). The master is the data set the detail
// band names, else the first one given; a layout with no data set at all
// prints its detail band once. Every data set is registered on the run's
// formula parser by its name (SET->FIELD), with the variables PAGINA and
// PAGECOUNT (the page count, which takes a counting run first; 0 when
// ContarPaginas is off).
//
// Calculated variables are evaluated on every row: VariavelCalculada, when
// the caller gives it and answers a valid value, else the parser; a text
// beginning with "BARRA=" (any case) is evaluated from its seventh
// character (at most 5000) and its value also becomes the content of every
// barcode of the layout.
//
// The layout's queries (<Consulta>) run once, before the first page, each
// as one read-only statement (TExecutorSQL, always rolled back), on
// ConexaoConsultas or, when it is empty, on the report connection
// (AliasRel, opened and closed through DM_Geral); their ":NAME" parameters
// take the fields of that name of the data sets' current rows (in the
// order given). Each result is a data set under the query's name.
//
// A sub-detail prints the rows of its data set that belong to the current
// master row. When its data set is one of the layout's queries whose
// parameters name fields of the master, the query runs again for every
// master row with that row's values (on the same connection, held open
// until the run ends); this holds for older layouts too, which printed the
// first master's rows under every master. When the band names link fields
// (CamposMestre, CamposDetalhe), only the rows whose link fields hold the
// master's values print. A sub-detail with neither prints every row of its
// data set under each master row, as a caller's data set linked by
// TConjuntoDados::DefinirMestre does by itself.
//
// Before the first page everything the layout names is checked (data sets,
// fields, expressions), so a faulty layout fails with a clear message and
// prints nothing.
class TRelatorioLayout : public TRelatorioBandas
{
public:
    explicit TRelatorioLayout(const TLayoutDocumento &layout);
    ~TRelatorioLayout() override;

    // Not owned; the data set must outlive the run.
    void AdicionarDados(const QString &nome, TConjuntoDados *dados);
    // A function of the layout's expressions (the report functions).
    void AdicionarFuncao(const QString &nome, TRotinaFuncao rotina);

    // The data sets on a parser as the layout's expressions name them: the
    // master first as TB_Link (so its fields may be named alone), then each
    // by its name and by "DS_" and its name; and the variables PAGINA (1)
    // and PAGECOUNT. The layout checks of the designer register the same.
    static void RegistrarConjuntos(TMathParser &parser, TConjuntoDados *mestre,
                                   const QList<std::pair<QString, QPointer<TConjuntoDados>>> &conjuntos,
                                   int totalPaginas);

    std::function<QVariant(const QString &nome, const QString &texto)> VariavelCalculada;
    // Called with every page finished, before its footer (the page canvas).
    std::function<void(TPaginaRelatorio &)> AoFimDaPagina;
    // Called on every new page before anything else is drawn (a watermark).
    std::function<void(TPaginaRelatorio &)> AoIniciarPagina;
    bool ContarPaginas = true;
    QString ConexaoConsultas;

    const TLayoutDocumento &Layout() const { return FLayout; }
    TMathParser &Parser() { return *FParser; }
    int PageCount() const { return FTotalPaginas; }
    // The content a "BARRA=" variable gave the barcodes; empty when none.
    QString ConteudoBarras() const { return FConteudoBarras; }

protected:
    void AntesDeExecutar() override;
    void DepoisDeExecutar() override;
    QList<TBanda> Bandas() override;
    void PrimeiroRegistro() override;
    bool FimDosRegistros() const override;
    void ProximoRegistro() override;
    void FimDaPagina(TPaginaRelatorio &pagina) override;
    void FundoDaPagina(TPaginaRelatorio &pagina) override;

private:
    TConjuntoDados *Conjunto(const QString &nome) const;
    TConjuntoDados *ConjuntoDoComponente(const TComponenteLayout &componente) const;
    QByteArray Compilado(const QString &expressao);
    TValor Avaliar(const QString &expressao);
    void Conferir();
    void ConferirLigacao(const TBanda &subDetalhe);
    void ConferirDadosDoDetalhe(const TBandaLayout &detalhe);
    void ExecutarConsultas();
    QHash<QString, QVariant> ParametrosConsulta(const QString &sql) const;
    const TConsultaLayout *ConsultaRelidaPorLinha(TConjuntoDados *dados) const;
    bool Reler(const TConsultaLayout &consulta, TConjuntoDados &dados, QHash<QString, QVariant> &lidos);
    std::function<QList<int>()> LinhasDoMestre(const TBanda &subDetalhe);
    bool UsaTotalPaginas() const;
    void CalcularVariaveis();
    void AcumularSomas();
    double AlturaExpandida(const TBandaLayout &banda);
    void DesenharBanda(TPaginaRelatorio &pagina, const TBandaLayout &banda, const QRectF &area);
    void DesenharComponente(TPaginaRelatorio &pagina, const TComponenteLayout &c, const QRectF &area);
    QColor CorDaLinha(const TComponenteLayout &c, const QString &campo, const QColor &fixa) const;
    QString TextoSistema(const TComponenteLayout &c, const TPaginaRelatorio &pagina) const;

    TLayoutDocumento FLayout;
    std::unique_ptr<TMathParser> FParser;
    QList<std::pair<QString, QPointer<TConjuntoDados>>> FConjuntos;
    TConjuntoDados *FMestre = nullptr;
    bool FSemMestre = false;
    bool FLinhaUnicaImpressa = false;
    QHash<QString, QByteArray> FCompilados;
    // The typed form of each expression, made at its first evaluation.
    QHash<QString, std::shared_ptr<TCodigoRapido>> FRapidos;
    QHash<const TComponenteLayout *, double> FSomas;
    // The data row last added to the totals: a row drawn by several detail
    // bands counts once.
    int FLinhaSomada = -1;
    // The components that total their expression, found by Conferir.
    QList<const TComponenteLayout *> FSomados;
    // The font of each text component, made once per report.
    QHash<const TComponenteLayout *, QFont> FFontes;
    std::vector<std::unique_ptr<TConjuntoDados>> FResultados;
    bool FConsultasExecutadas = false;
    // The report connection held open by queries read again per master row.
    bool FConexaoRelidas = false;
    TPaginaRelatorio *FPaginaAtual = nullptr;
    QString FConteudoBarras;
    int FTotalPaginas = 0;
    bool FContando = false;
};
