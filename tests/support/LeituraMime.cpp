/*
 * Parses raw mail bytes into a tree of parts and answers questions about their headers. LerMime
 * cuts the headers from the body; for a multipart type it calls itself on each piece between
 * boundary lines, otherwise it undoes the transfer encoding into Corpo. Header values stay as they
 * were sent, so decoding happens on request: Parametro gives bytes, ParametroTexto and
 * DecodificarCabecalho give text. The quoted-printable decoder serves both bodies and the Q form
 * of encoded words.
 */
#include "LeituraMime.h"

#include <QMap>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

// Works on bytes alone and leaves the charset to the caller: "=C3=A7" comes out as two bytes, one
// character only once read as UTF-8.
QByteArray lmime_QuotedPrintable(const QByteArray &texto)
{
    QByteArray saida;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char c = texto.at(i);
        if (c != '=') {
            saida += c;
            continue;
        }
        // A soft line break vanishes together with its "="; the loop's own increment steps over
        // the "=", so only the line ending is skipped here.
        if (texto.mid(i + 1, 2) == "\r\n") {
            i += 2;
            continue;
        }
        if (texto.mid(i + 1, 1) == "\n") {
            i += 1;
            continue;
        }
        // "=41" becomes the byte 65, "A"; an "=" with no hexadecimal number after it, as in "=ZZ",
        // stays in the output, where a test can see it.
        bool ok = false;
        const int valor = texto.mid(i + 1, 2).toInt(&ok, 16);
        if (ok) {
            saida += char(valor);
            i += 2;
        } else {
            saida += c;
        }
    }
    return saida;
}

} // namespace

// LerMime stored the names in lower case, so only the argument is lowered. A missing header and
// one with an empty value both give an empty array; TemCabecalho tells them apart.
QByteArray TParteMime::Cabecalho(const QByteArray &nome) const
{
    for (const auto &[chave, valor] : Cabecalhos)
        if (chave == nome.toLower())
            return valor;
    return QByteArray();
}

bool TParteMime::TemCabecalho(const QByteArray &nome) const
{
    for (const auto &cabecalho : Cabecalhos)
        if (cabecalho.first == nome.toLower())
            return true;
    return false;
}

QByteArray TParteMime::Tipo() const
{
    // Splitting an empty value still gives one empty piece, so first() holds when the header is
    // missing.
    return Cabecalho("content-type").split(';').first().trimmed().toLower();
}

QByteArray TParteMime::Parametro(const QByteArray &cabecalho, const QByteArray &nome) const
{
    const QList<QByteArray> partes = Cabecalho(cabecalho).split(';');
    // Piece 0 is the header's main value, not a parameter.
    for (qsizetype i = 1; i < partes.size(); ++i) {
        const QByteArray parte = partes.at(i).trimmed();
        const qsizetype igual = parte.indexOf('=');
        if (igual < 0 || parte.left(igual).trimmed().toLower() != nome.toLower())
            continue;
        QByteArray valor = parte.mid(igual + 1).trimmed();
        // A lone quote both starts and ends with a quote; the size test leaves it as it came.
        if (valor.startsWith('"') && valor.endsWith('"') && valor.size() >= 2)
            valor = valor.mid(1, valor.size() - 2);
        return valor;
    }
    return QByteArray();
}

QString TParteMime::ParametroTexto(const QByteArray &cabecalho, const QByteArray &nome) const
{
    const QList<QByteArray> partes = Cabecalho(cabecalho).split(';');
    const QByteArray chave = nome.toLower();
    // The map sorts by piece number, so the pieces join in order however the header lists them.
    QMap<int, std::pair<QByteArray, bool>> pedacos;   // by number: the value, and whether it is %-encoded
    for (qsizetype i = 1; i < partes.size(); ++i) {
        const QByteArray parte = partes.at(i).trimmed();
        const qsizetype igual = parte.indexOf('=');
        if (igual < 0)
            continue;
        QByteArray nomeParte = parte.left(igual).trimmed().toLower();
        QByteArray valor = parte.mid(igual + 1).trimmed();
        if (valor.startsWith('"') && valor.endsWith('"') && valor.size() >= 2)
            valor = valor.mid(1, valor.size() - 2);
        if (!nomeParte.startsWith(chave + '*'))
            continue;
        nomeParte = nomeParte.mid(chave.size() + 1);
        // What follows "filename*" decides: nothing means a single encoded value, taken as piece
        // 0; "0*" is piece 0 encoded; "1" is piece 1 taken literally.
        const bool codificado = nomeParte.isEmpty() || nomeParte.endsWith('*');
        if (nomeParte.endsWith('*'))
            nomeParte.chop(1);
        pedacos.insert(nomeParte.isEmpty() ? 0 : nomeParte.toInt(), {valor, codificado});
    }
    if (pedacos.isEmpty())
        return DecodificarCabecalho(Parametro(cabecalho, nome));
    QByteArray bytes;
    QByteArray conjunto = "UTF-8";
    for (auto it = pedacos.cbegin(); it != pedacos.cend(); ++it) {
        QByteArray valor = it.value().first;
        // Only the first piece carries the charset and language. Cutting by their lengths plus the
        // two quotes keeps later apostrophes: "UTF-8'pt'd'agua" loses 5 + 2 + 2 characters and
        // leaves "d'agua".
        if (it.key() == 0 && it.value().second) {
            const QList<QByteArray> campos = valor.split('\'');
            if (campos.size() >= 3) {
                conjunto = campos.at(0);
                valor = valor.mid(campos.at(0).size() + campos.at(1).size() + 2);
            }
        }
        bytes += it.value().second ? QByteArray::fromPercentEncoding(valor) : valor;
    }
    // Decoded only after joining, since one character's bytes may be split between two pieces. An
    // unknown charset falls back to Latin-1, one character per byte.
    QStringDecoder decodificador(conjunto.constData());
    return decodificador.isValid() ? QString(decodificador(bytes)) : QString::fromLatin1(bytes);
}

// The pointers lead into Partes, so they hold only while this part lives and its lists are not
// changed.
QList<const TParteMime *> TParteMime::Todas() const
{
    QList<const TParteMime *> todas;
    for (const TParteMime &parte : Partes) {
        todas.append(&parte);
        todas += parte.Todas();
    }
    return todas;
}

TParteMime LerMime(const QByteArray &mensagem)
{
    TParteMime parte;
    qsizetype fimCabecalhos = mensagem.indexOf("\r\n\r\n");
    qsizetype separador = 4;
    // A part without headers begins with the blank line itself; searching on would take a later
    // blank line in its body for the end of the headers.
    if (mensagem.startsWith("\r\n")) {
        fimCabecalhos = 0;
        separador = 2;
    }
    // With no blank line, the whole input is read as headers and the body is empty.
    if (fimCabecalhos < 0) {
        fimCabecalhos = mensagem.size();
        separador = 0;
    }
    const QList<QByteArray> linhas = mensagem.left(fimCabecalhos).split('\n');
    for (QByteArray linha : linhas) {
        if (linha.endsWith('\r'))
            linha.chop(1);
        if ((linha.startsWith(' ') || linha.startsWith('\t')) && !parte.Cabecalhos.isEmpty()) {
            parte.Cabecalhos.last().second += ' ' + linha.trimmed();
            continue;
        }
        const qsizetype doisPontos = linha.indexOf(':');
        if (doisPontos > 0)
            parte.Cabecalhos.append({linha.left(doisPontos).trimmed().toLower(), linha.mid(doisPontos + 1).trimmed()});
    }
    const QByteArray corpo = mensagem.mid(fimCabecalhos + separador);
    if (parte.Tipo().startsWith("multipart/")) {
        const QByteArray limite = "--" + parte.Parametro("content-type", "boundary");
        qsizetype posicao = corpo.indexOf(limite);
        while (posicao >= 0) {
            qsizetype inicio = posicao + limite.size();
            if (corpo.mid(inicio, 2) == "--")
                break;
            // Goes past the rest of the boundary line, so that the part starts on the line below
            // it.
            inicio = corpo.indexOf('\n', inicio) + 1;
            // The line ending before a boundary belongs to the boundary, so the part's body does
            // not include it; the + 2 below then puts posicao on the next boundary's dashes.
            const qsizetype proximo = corpo.indexOf("\r\n" + limite, inicio);
            if (proximo < 0)
                break;
            parte.Partes.append(LerMime(corpo.mid(inicio, proximo - inicio)));
            posicao = proximo + 2;
        }
        return parte;
    }
    const QByteArray codificacao = parte.Cabecalho("content-transfer-encoding").trimmed().toLower();
    if (codificacao == "base64")
        parte.Corpo = QByteArray::fromBase64(QByteArray(corpo).replace("\r\n", ""));
    else if (codificacao == "quoted-printable")
        parte.Corpo = lmime_QuotedPrintable(corpo);
    else
        parte.Corpo = corpo;
    return parte;
}

QString DecodificarCabecalho(const QByteArray &valor)
{
    static const QRegularExpression palavra(QStringLiteral("=\\?([^?]+)\\?([BbQq])\\?([^?]*)\\?="));
    const QString texto = QString::fromLatin1(valor);
    QString saida;
    qsizetype desde = 0;
    bool ultimaCodificada = false;
    for (auto it = palavra.globalMatch(texto); it.hasNext();) {
        const QRegularExpressionMatch achado = it.next();
        const QString entre = texto.mid(desde, achado.capturedStart() - desde);
        // Blanks between two encoded words are not part of the text.
        if (!(ultimaCodificada && entre.trimmed().isEmpty()))
            saida += entre;
        // Underscores become blanks before the decoding, so that an underscore sent as "=5F"
        // survives.
        QByteArray bytes = achado.captured(3).toLatin1();
        if (achado.captured(2).toUpper() == QLatin1String("B"))
            bytes = QByteArray::fromBase64(bytes);
        else
            bytes = lmime_QuotedPrintable(bytes.replace('_', ' '));
        QStringDecoder decodificador(achado.captured(1).toLatin1().constData());
        saida += decodificador.isValid() ? QString(decodificador(bytes)) : QString::fromLatin1(bytes);
        desde = achado.capturedEnd();
        ultimaCodificada = true;
    }
    saida += texto.mid(desde);
    return saida;
}
