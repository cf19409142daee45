#pragma once

#include "JanelasImpressao.h"

#include <memory>

class QPrinter;

// The printing engine's windows over Qt: the report preview, the
// user-parameter dialog, the layout designer, the PDF viewer and the
// machine's printers.
class TJanelasImpressaoQt : public IJanelasImpressao
{
public:
    bool Visualizar(const TPaginasPreparadas &paginas) override;
    bool ParametrosUsuario(QList<TLinhaParametroUsuario> &linhas) override;
    bool Designer(TDesignLayout &design) override;
    bool VisualizarPDF(const QByteArray &pdf) override;
    bool Imprimir(const TPaginasPreparadas &paginas, int idImpressora, int copias) override;

protected:
    // The printer of that index of QPrinterInfo::availablePrinters() (-1 or
    // an index out of range: the default printer). Tests give a printer
    // that writes a PDF file.
    virtual std::unique_ptr<QPrinter> NovaImpressora(int idImpressora);
    // Called with the printer once the job was sent (its copies set).
    virtual void Enviada(const QPrinter &) {}
};
