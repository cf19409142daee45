/*
 * Checks a filing kit against the court's limits and answers the first failure as a message.
 * TamanhoEntradas measures the archive for the size that Conferir takes, and Conferir then runs
 * ConferirPDF on the petition and, outside Rio de Janeiro, on each CDA.
 */
#include "TamanhoKit.h"

#include <QtEndian>

qint64 TTamanhoKit::TamanhoEntradas(const QByteArray &zip)
{
    // The end record: signature, then at +16 the central directory's offset.
    const qsizetype fim = zip.lastIndexOf(QByteArrayLiteral("PK\x05\x06"));
    // 22 bytes is the end record without its comment; a shorter tail holds no complete record, so
    // the whole size counts.
    if (fim < 0 || fim + 22 > zip.size())
        return zip.size();
    const quint32 inicio = qFromLittleEndian<quint32>(zip.constData() + fim + 16);
    return inicio <= quint32(zip.size()) ? qint64(inicio) : zip.size();
}

std::optional<QString> TTamanhoKit::ConferirPDF(qint64 tamanho, int paginas, bool peticao)
{
    if (tamanho > MaximoPDF)
        return peticao ? QStringLiteral("Arquivo de Petição maior que o tamanho máximo permitido (30 MB)")
                       : QStringLiteral("Arquivo de CDA maior que o tamanho máximo permitido (30 MB)");
    // Divided as double, so fractions count: 614401 bytes in 2 pages average 307200.5 and fail,
    // where an integer division would give 307200 and pass.
    if (tamanho / double(paginas > 0 ? paginas : 1) > double(MaximoPagina))
        return peticao ? QStringLiteral("Arquivo de Petição com página de tamanho maior que o permitido (300 KB)")
                       : QStringLiteral("Arquivo de CDA com página de tamanho maior que o permitido (300 KB)");
    return std::nullopt;
}

std::optional<QString> TTamanhoKit::Conferir(qint64 tamanhoEntradas, const TDocumentoKit &peticao,
                                             const QList<TDocumentoKit> &cdas, bool rioDeJaneiro)
{
    if (tamanhoEntradas > MaximoArquivos)
        return QStringLiteral("Total de arquivos maior que o tamanho máximo permitido (80 MB)");
    if (auto falha = ConferirPDF(peticao.Bytes.size(), peticao.Paginas, true))
        return falha;
    if (rioDeJaneiro)
        return std::nullopt;
    for (const TDocumentoKit &cda : cdas)
        if (auto falha = ConferirPDF(cda.Bytes.size(), cda.Paginas, false))
            return falha;
    return std::nullopt;
}
