#pragma once

#include "Fabricas.h"
#include "ParametrosUsuario.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

#include <utility>

class TConjuntoDados;
class TPaginasPreparadas;

// What the layout designer opens and hands back.
struct TDesignLayout
{
    // The stored design; empty for a layout never designed, which opens as
    // a new design titled Titulo. On a true answer: the design to keep.
    QByteArray Relatorio;
    QString Titulo;
    // The data sets the layout prints over, by the names it uses (not
    // owned): the designer lists their fields and previews over them.
    QList<std::pair<QString, TConjuntoDados *>> Conjuntos;
    // Set when the clerk printed from a preview opened in the designer.
    bool Impresso = false;
};

// The windows the printing engine opens in the middle of a print: the
// preview, the user-parameter dialog, the layout designer, the PDF viewer
// and the printer of a direct print. The engine sits below the widgets, so
// it reaches them through this interface; the program registers the
// windows' library's (TJanelasImpressaoQt) and tests register scripted
// ones. While none is registered a silent one answers: nothing printed,
// parameters as they are, no designer, no printer.
class IJanelasImpressao
{
public:
    virtual ~IJanelasImpressao() = default;

    // The prepared pages in a modal preview; true when the clerk printed
    // them from it.
    virtual bool Visualizar(const TPaginasPreparadas &paginas);
    // The user-parameter dialog ("Parâmetros do Relatório do Usuário"):
    // the clerk changes the values of the visible rows; false when he
    // cancelled. The silent one keeps the values and answers true.
    virtual bool ParametrosUsuario(QList<TLinhaParametroUsuario> &linhas);
    // Opens the layout designer on the design; true when the clerk closed
    // it with a design to keep (design.Relatorio then holds it). The silent
    // one refuses with ERecusa ("Imprimir Relatório", "Designer de layouts
    // não disponível.").
    virtual bool Designer(TDesignLayout &design);
    // The PDF in the modal PDF viewer; true when the clerk printed or saved
    // it.
    virtual bool VisualizarPDF(const QByteArray &pdf);
    // Prints the pages at once on the printer of that index of the
    // machine's printers (-1: the default printer) with that number of
    // copies; true when the job was sent.
    virtual bool Imprimir(const TPaginasPreparadas &paginas, int idImpressora, int copias);
};

// The registered windows (the silent ones while none is registered).
std::unique_ptr<IJanelasImpressao> JanelasImpressao();

// What a factory gives for windows that live elsewhere (a test's scripted
// ones, which keep what they were given): hands each call to them.
class TJanelasImpressaoDe : public IJanelasImpressao
{
public:
    explicit TJanelasImpressaoDe(IJanelasImpressao &janelas) : FJanelas(janelas) {}
    bool Visualizar(const TPaginasPreparadas &paginas) override { return FJanelas.Visualizar(paginas); }
    bool ParametrosUsuario(QList<TLinhaParametroUsuario> &linhas) override
    {
        return FJanelas.ParametrosUsuario(linhas);
    }
    bool Designer(TDesignLayout &design) override { return FJanelas.Designer(design); }
    bool VisualizarPDF(const QByteArray &pdf) override { return FJanelas.VisualizarPDF(pdf); }
    bool Imprimir(const TPaginasPreparadas &paginas, int idImpressora, int copias) override
    {
        return FJanelas.Imprimir(paginas, idImpressora, copias);
    }

private:
    IJanelasImpressao &FJanelas;
};

// The message of a designer that is not there yet.
QString MensagemDesignerIndisponivel();
