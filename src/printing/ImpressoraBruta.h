#pragma once

#include "Fabricas.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class TArquivoIni;

// The raw printing of the system (a matrix printer prints the bytes in its
// own font): the print queues the system knows, and one raw job of bytes
// sent to one of them from memory. The program registers the CUPS form;
// tests register a double that keeps the bytes.
class IImpressoraBruta
{
public:
    virtual ~IImpressoraBruta() = default;

    // The names of the queues the system knows.
    virtual QStringList Filas() = 0;
    // Sends the bytes, unchanged, as one raw job to the queue. Throws
    // EKoltErro when the system refuses the job.
    virtual void Enviar(const QString &fila, const QByteArray &dados, const QString &titulo) = 0;
};

// The lines of a text report as the printer takes them: Windows-1252, each
// line ended by CR LF; nothing for no line.
QByteArray BytesTextoBruto(const QStringList &linhas);

// The queue a raw print goes to: the value of "Porta" in the section
// "IMPRESSORA" of the local configuration when it is there and not
// "default", else the printer the clerk chose. A missing key is written
// with "default" (and the file saved).
QString DestinoImpressaoBruta(TArquivoIni &configuracao, const QString &impressoraEscolhida);

// Prints the lines raw on the destination, copias times (at least once).
// False when the destination is no queue the system knows or a job was
// refused; the later copies are then not sent.
bool ImprimirTextoBruto(const QStringList &linhas, const QString &destino, int copias, const QString &titulo);
