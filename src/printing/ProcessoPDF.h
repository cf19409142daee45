#pragma once

#include "Excecoes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// A PDF from outside that the program's PDF reader could not open: damaged,
// built to hang or crash a reader, too large for its limits, or simply not
// a PDF. Mensagem() says so to the clerk, and that the program itself was
// not affected.
class EPDFRecusado : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};

// The limits one run of the reader works within.
struct TLimitesProcessoPDF
{
    int Segundos = 20;
    qint64 Memoria = qint64(1536) * 1024 * 1024;
};

// Every PDF that comes from outside is opened, drawn and merged by the
// program's own reader, kolt-pdf, in a process of its own, with a time and
// a memory limit: a document that makes the reader hang, crash or exhaust
// its memory ends that process, never the program. The reader's results
// are files in a private temporary folder (DocumentoPDF.h, MesclaPDF.h) or
// its standard output.
class TProcessoPDF
{
public:
    // The reader: beside the program's own executable, or else where the
    // build put it.
    static QString Programa();

    // Runs the reader with the arguments (see kolt-pdf) within Limites, and
    // segundosExtras more for a long job, and gives what it wrote to its
    // standard output. Throws EPDFRecusado when it refused the document,
    // crashed, ran out of memory or time (then it is ended), and EKoltErro
    // when it could not be started at all.
    static QByteArray Executar(const QStringList &argumentos, int segundosExtras = 0);

    // The limits of every run (the tests shorten them).
    static TLimitesProcessoPDF Limites;

    // The clerk's message for a document the reader could not open, with
    // the reason ("ele está protegido por senha").
    static QString Mensagem(const QString &motivo);
};
