#include "EscolhaImpressora.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

bool EscolherImpressora(QPrinter &impressora, QWidget *pai)
{
    if (TFabrica<IEscolhaImpressora>::Registrada())
        return TFabrica<IEscolhaImpressora>::Criar()->Executar(impressora, pai);
    QPrintDialog dialogo(&impressora, pai);
    dialogo.setWindowTitle(QStringLiteral("Imprimir"));
    return dialogo.exec() == QDialog::Accepted;
}

bool GarantirDestinoImpressao(QPrinter &impressora, QWidget *pai)
{
    // Without any printer Qt makes a new printer a PDF writer with no file.
    const bool temDestino = impressora.outputFormat() == QPrinter::PdfFormat
                                ? !impressora.outputFileName().isEmpty()
                                : !QPrinterInfo::availablePrinters().isEmpty();
    // A PDF printer without a file name has no destination, even where the machine has real
    // printers.
    if (temDestino)
        return true;
    return EscolherImpressora(impressora, pai);
}
