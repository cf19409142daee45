#pragma once

#include "Excecoes.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <QStringList>

#include <memory>

class QProcess;

// A PDF from outside that the program's PDF reader could not open: damaged,
// built to hang or crash a reader, too large for its limits, or simply not
// a PDF. Mensagem() says so to the clerk, and that the program itself was
// not affected.
class EPDFRecusado : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};

// The limits the reader works within: its memory for as long as it runs,
// its time for each request.
struct TLimitesProcessoPDF
{
    int Segundos = 20;
    qint64 Memoria = qint64(1536) * 1024 * 1024;

    bool operator==(const TLimitesProcessoPDF &) const = default;
};

// Every PDF that comes from outside is opened, drawn and merged by the
// program's own reader, kolt-pdf, in a process of its own whose memory is
// capped: a document that makes the reader hang, crash or exhaust its
// memory ends that process, never the program. One reader serves a whole
// run (a batch's merges, a document on screen): it is started on the first
// request, takes the requests one after another over its pipes, and is
// ended with this object. A request that ends the reader or passes its time
// is refused, and the next request starts a fresh reader. The reader's
// results are files in a private temporary folder (DocumentoPDF.h,
// MesclaPDF.h) or its answer.
class TProcessoPDF
{
public:
    TProcessoPDF();
    ~TProcessoPDF();

    TProcessoPDF(const TProcessoPDF &) = delete;
    TProcessoPDF &operator=(const TProcessoPDF &) = delete;

    // The reader: beside the program's own executable, or else where the
    // build put it.
    static QString Programa();

    // Has the reader do one request (the arguments, see kolt-pdf) within
    // Limites.Segundos, and segundosExtras more for a long job, and gives
    // its answer. Throws EPDFRecusado when it refused the document,
    // crashed, ran out of memory or time (then it is ended), and EKoltErro
    // when it could not be started at all.
    QByteArray Executar(const QStringList &argumentos, int segundosExtras = 0);

    // The process id of the reader serving now; 0 while none runs.
    qint64 Identificador() const;

    // The limits of every reader (the tests shorten them). A reader started
    // under other limits is replaced on the next request.
    static TLimitesProcessoPDF Limites;

    // Writes the document where the reader will read it, in a private
    // temporary folder. The file lives only as long as the request, so it
    // is not forced to the disk: a merge writes thousands. Throws EKoltErro
    // when it cannot be written whole; the caller removes what was left.
    static void GravarDocumento(const QString &caminho, const QByteArray &pdf);

    // The clerk's message for a document the reader could not open, with
    // the reason ("ele está protegido por senha").
    static QString Mensagem(const QString &motivo);

private:
    void Iniciar();
    void Encerrar();
    QByteArray Ler(qint64 tamanho, const QDeadlineTimer &prazo, int segundos);
    [[noreturn]] void Falhou(int segundos, bool passouDoTempo);

    std::unique_ptr<QProcess> FProcesso;
    TLimitesProcessoPDF FLimitesDoLeitor;
};
