#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// A PDF of a kit as its renderer gave it: the bytes and the page count.
struct TDocumentoKit
{
    QByteArray Bytes;
    int Paginas = 0;
};

// The court's size limits of a filing kit.
class TTamanhoKit
{
public:
    static constexpr qint64 MaximoArquivos = 83886080;   // the archive's entries, 80 MiB
    static constexpr qint64 MaximoPDF = 31457280;        // one PDF, 30 MiB
    static constexpr qint64 MaximoPagina = 307200;       // a PDF's average page, 300 KiB

    // The archive's local headers and compressed data: its size up to the
    // start of its central directory (the whole size when none is found).
    static qint64 TamanhoEntradas(const QByteArray &zip);

    // The first check that fails, in the court's order: the archive, the
    // petition (size, average page), then (São Paulo) each CDA; nothing
    // when all pass. A count of 0 pages is taken as 1.
    static std::optional<QString> Conferir(qint64 tamanhoEntradas, const TDocumentoKit &peticao,
                                           const QList<TDocumentoKit> &cdas, bool rioDeJaneiro);
    // One PDF's checks: its size, then its average page.
    static std::optional<QString> ConferirPDF(qint64 tamanho, int paginas, bool peticao);
};
