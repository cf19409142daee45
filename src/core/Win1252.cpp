#include "Win1252.h"

#include <QList>

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace {

// One conversion through iconv. With substituir set, an input sequence the
// target cannot hold is replaced by '?' (and its length skipped); otherwise
// the conversion stops and reports failure.
bool ConverterIconv(const char *de, const char *para, const QByteArray &entrada,
                    QByteArray &saida, bool substituir, int larguraEntrada)
{
    iconv_t cd = iconv_open(para, de);
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("iconv sem suporte a WINDOWS-1252");

    saida.resize(entrada.size() * 4 + 4);
    char *in = const_cast<char *>(entrada.constData());
    size_t inLeft = size_t(entrada.size());
    char *out = saida.data();
    size_t outLeft = size_t(saida.size());
    bool ok = true;
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &out, &outLeft) != size_t(-1))
            break;
        if ((errno == EILSEQ || errno == EINVAL) && substituir) {
            *out++ = '?';
            --outLeft;
            const size_t pular = std::min(inLeft, size_t(larguraEntrada));
            in += pular;
            inLeft -= pular;
            continue;
        }
        ok = false;
        break;
    }
    saida.resize(saida.size() - int(outLeft));
    iconv_close(cd);
    return ok;
}

} // namespace

QByteArray ParaWin1252(const QString &texto)
{
    // UTF-32 input lets a refused character be skipped as one unit.
    const QList<uint> ucs4 = texto.toUcs4();
    const QByteArray utf32(reinterpret_cast<const char *>(ucs4.constData()), ucs4.size() * 4);
    QByteArray saida;
    ConverterIconv("UTF-32LE", "WINDOWS-1252", utf32, saida, true, 4);
    return saida;
}

QString DeWin1252(const QByteArray &bytes)
{
    QByteArray saida;
    // The five undefined bytes of the code page are kept as their Latin-1
    // values so that no byte is lost.
    if (!ConverterIconv("WINDOWS-1252", "UTF-8", bytes, saida, false, 1))
        return QString::fromLatin1(bytes);
    return QString::fromUtf8(saida);
}

bool CabeEmWin1252(const QString &texto)
{
    const QList<uint> ucs4 = texto.toUcs4();
    const QByteArray utf32(reinterpret_cast<const char *>(ucs4.constData()), ucs4.size() * 4);
    QByteArray saida;
    return ConverterIconv("UTF-32LE", "WINDOWS-1252", utf32, saida, false, 4);
}

QByteArray XmlEmLatin1(const QString &texto)
{
    QByteArray bytes;
    bytes.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char32_t codigo = texto.at(i).isHighSurrogate() && i + 1 < texto.size()
            ? QChar::surrogateToUcs4(texto.at(i), texto.at(i + 1))
            : texto.at(i).unicode();
        if (codigo > 0xFFFF)
            ++i;
        if (codigo <= 0xFF)
            bytes.append(static_cast<char>(codigo));
        else
            bytes.append("&#" + QByteArray::number(static_cast<quint32>(codigo)) + ';');
    }
    return bytes;
}
