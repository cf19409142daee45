/*
 * Answers the printing engine's requests by opening windows over the active one or sending pages
 * to a printer, each with a bool as result. Imprimir gets its printer from NovaImpressora and
 * reports to Enviada after painting; both are virtual, so a subclass can swap the printer and
 * inspect the job.
 */
#include "JanelasImpressaoQt.h"

#include "EscolhaImpressora.h"
#include "F_Imprime_Rel_Gerado_Parametros.h"
#include "LayoutDocumento.h"
#include "PaginasPreparadas.h"
#include "frmDesignerLayout.h"
#include "frmVisualizarPDF.h"
#include "frmVisualizarRelatorio.h"

#include <QApplication>
#include <QPrinter>
#include <QPrinterInfo>

bool TJanelasImpressaoQt::Visualizar(const TPaginasPreparadas &paginas)
{
    QPrinter impressora(QPrinter::HighResolution);
    TfrmVisualizarRelatorio previa(paginas, impressora, true, QApplication::activeWindow());
    previa.setWindowState(previa.windowState() | Qt::WindowMaximized);
    previa.exec();
    // How the window was closed doesn't matter; the answer is what the preview itself recorded.
    return previa.Impresso();
}

bool TJanelasImpressaoQt::ParametrosUsuario(QList<TLinhaParametroUsuario> &linhas)
{
    return TF_Imprime_Rel_Gerado_Parametros::Executar(linhas);
}

bool TJanelasImpressaoQt::Designer(TDesignLayout &design)
{
    TLayoutDocumento layout;
    // With no stored layout the designer starts from a blank one carrying just the title;
    // otherwise the stored bytes decide everything, and design.Titulo is not used.
    if (design.Relatorio.isEmpty())
        layout.Titulo = design.Titulo;
    else
        layout = TLayoutDocumento::Ler(design.Relatorio);
    // On false, design.Relatorio keeps its previous bytes.
    if (!TfrmDesignerLayout::Desenhar(layout, design.Conjuntos, design.Impresso))
        return false;
    design.Relatorio = layout.Gravar();
    return true;
}

bool TJanelasImpressaoQt::VisualizarPDF(const QByteArray &pdf)
{
    return TfrmVisualizarPDF::Visualizar(pdf);
}

bool TJanelasImpressaoQt::Imprimir(const TPaginasPreparadas &paginas, int idImpressora, int copias)
{
    std::unique_ptr<QPrinter> impressora = NovaImpressora(idImpressora);
    // Stopping here sends nothing, and Enviada is not called.
    if (!GarantirDestinoImpressao(*impressora, QApplication::activeWindow()))
        return false;
    // Zero or negative copies print as one.
    impressora->setCopyCount(qMax(1, copias));
    // Pages replay their texts right only at the resolution they were
    // recorded at (PaginasPreparadas.h).
    impressora->setResolution(paginas.Resolucao());
    paginas.Imprimir(*impressora);
    Enviada(*impressora);
    return true;
}

std::unique_ptr<QPrinter> TJanelasImpressaoQt::NovaImpressora(int idImpressora)
{
    const QList<QPrinterInfo> impressoras = QPrinterInfo::availablePrinters();
    // The index is a position in the list just read: with three printers, 0 to 2 choose one, while
    // 3 falls to the default.
    if (idImpressora >= 0 && idImpressora < impressoras.size())
        return std::make_unique<QPrinter>(impressoras.at(idImpressora), QPrinter::HighResolution);
    return std::make_unique<QPrinter>(QPrinter::HighResolution);
}
