/*
 * Prepares the parts of an e-mail that go into its envelope and headers: addresses, header texts,
 * parameters and attachment types. Header texts and parameters first lose their control
 * characters, then stay plain when they are ASCII and fit, and are encoded otherwise. The results
 * may hold "\r\n " folds of their own and must go into the header as they are. EnderecosEmail
 * merely splits a list; whether an address is acceptable is a separate question for
 * EnderecoEmailValido.
 */
#include "MensagemEmail.h"

#include "FuncoesTexto.h"

#include <QMimeDatabase>
#include <QMimeType>
#include <QRegularExpression>

#include <algorithm>
#include <cctype>

QStringList EnderecosEmail(const QString &lista)
{
    // Split at ";" and "," outside a quoted name and outside "<...>".
    QStringList partes;
    QString parte;
    bool aspas = false;
    bool colchete = false;
    for (const QChar c : lista) {
        if (c == u'"' && !colchete)
            aspas = !aspas;
        else if (c == u'<' && !aspas)
            colchete = true;
        else if (c == u'>' && !aspas)
            colchete = false;
        if ((c == u';' || c == u',') && !aspas && !colchete) {
            partes.append(parte);
            parte.clear();
        } else {
            parte += c;
        }
    }
    // The last address has no separator after it; an empty list adds one empty part here, dropped
    // below.
    partes.append(parte);
    // "Nome <a@b.br>" is taken by its address.
    static const QRegularExpression comNome(QStringLiteral("^[^<>]*<([^<>]*)>$"));
    QStringList enderecos;
    for (const QString &texto : std::as_const(partes)) {
        QString endereco = texto.trimmed();
        const QRegularExpressionMatch achado = comNome.match(endereco);
        // A text of another shape, such as one with a stray bracket, is kept whole for
        // EnderecoEmailValido to judge.
        if (achado.hasMatch())
            endereco = achado.captured(1).trimmed();
        if (!endereco.isEmpty())
            enderecos.append(endereco);
    }
    return enderecos;
}

bool EnderecoEmailValido(const QString &endereco)
{
    static const QRegularExpression formato(QStringLiteral(
        "^[A-Za-z0-9.!#$%&'*+/=?^_`{|}~-]+@[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?"
        "(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)+$"));
    return endereco.size() <= 254 && ValidarEmail(endereco) && formato.match(endereco).hasMatch();
}

namespace mensagemEmail {

// Lines of a header stay within this many characters; the first leaves room
// for the header's name ("Subject: ").
constexpr qsizetype LinhaMaxima = 78;
constexpr qsizetype PrimeiraLinha = LinhaMaxima - 12;

// An ASCII text folded at its blanks ("\r\n" before a blank); empty when a
// word alone is too long for a line.
QString DobradoNosBrancos(const QString &texto)
{
    if (texto.size() <= PrimeiraLinha)
        return texto;
    QString dobrado;
    qsizetype linha = 0;
    qsizetype limite = PrimeiraLinha;
    const QStringList palavras = texto.split(QLatin1Char(' '));
    for (qsizetype i = 0; i < palavras.size(); ++i) {
        const QString &palavra = palavras.at(i);
        // The longest word accepted has 76 characters. The empty result tells TextoCabecalhoEmail
        // to use encoded words instead.
        if (palavra.size() + 1 > LinhaMaxima - 1)
            return QString();
        // With 60 characters on the first line, a word of 6 makes 60 + 1 + 6 = 67, above 66, and
        // opens a new line. The blank moves to the start of that line, so unfolding gives back the
        // same text.
        if (i > 0 && linha + 1 + palavra.size() > limite) {
            dobrado += QStringLiteral("\r\n");
            linha = 0;
            limite = LinhaMaxima;
        }
        if (i > 0) {
            dobrado += QLatin1Char(' ');
            ++linha;
        }
        dobrado += palavra;
        linha += palavra.size();
    }
    return dobrado;
}

// Encoded words of at most 39 bytes of UTF-8 (52 of Base64), never
// splitting a character; one per folded line, so that even the first,
// after the header's name, stays within 78 characters.
QString PalavrasCodificadas(const QString &texto)
{
    QStringList palavras;
    QByteArray pedaco;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        qsizetype fim = i + 1;
        // Both halves of a surrogate pair are converted together; alone, neither has a valid UTF-8
        // form.
        if (texto.at(i).isHighSurrogate() && fim < texto.size())
            ++fim;
        const QByteArray caractere = texto.mid(i, fim - i).toUtf8();
        // 39 bytes become 52 Base64 characters without padding, and 64 with the "=?UTF-8?B?" and
        // "?=" around them.
        if (pedaco.size() + caractere.size() > 39) {
            palavras.append(QStringLiteral("=?UTF-8?B?%1?=").arg(QString::fromLatin1(pedaco.toBase64())));
            pedaco.clear();
        }
        pedaco += caractere;
        i = fim - 1;
    }
    if (!pedaco.isEmpty())
        palavras.append(QStringLiteral("=?UTF-8?B?%1?=").arg(QString::fromLatin1(pedaco.toBase64())));
    // Readers drop the blank between neighbouring encoded words, so the fold adds nothing to the
    // text.
    return palavras.join(QStringLiteral("\r\n "));
}

QString SemControle(const QString &texto)
{
    QString limpo;
    limpo.reserve(texto.size());
    // A line break left in the value would end the header and start another. Each character
    // becomes one blank, so "\r\n" turns into two.
    for (const QChar c : texto)
        limpo += (c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control ||
                  c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
                     ? QChar(u' ')
                     : c;
    return limpo;
}

bool Ascii(const QString &texto)
{
    return std::all_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace mensagemEmail

QString TextoCabecalhoEmail(const QString &texto)
{
    using namespace mensagemEmail;
    const QString limpo = SemControle(texto);
    if (Ascii(limpo)) {
        const QString dobrado = DobradoNosBrancos(limpo);
        // An empty result means that folding failed, unless the text itself was empty.
        if (!dobrado.isEmpty() || limpo.isEmpty())
            return dobrado;
    }
    return PalavrasCodificadas(limpo);
}

QString ParametroCabecalhoEmail(const QString &nome, const QString &valor)
{
    using namespace mensagemEmail;
    const QString limpo = SemControle(valor);
    // A quote or backslash would need escaping inside the quotes, so such values take the encoded
    // form. With the name "filename" (8), a value of up to 66 characters stays plain: 8 + 66 + 4 =
    // 78.
    const bool simples = Ascii(limpo) && !limpo.contains(QLatin1Char('"')) && !limpo.contains(QLatin1Char('\\'))
                         && nome.size() + limpo.size() + 4 <= LinhaMaxima;
    if (simples)
        return nome + QStringLiteral("=\"") + limpo + QLatin1Char('"');
    // UTF-8, each byte outside the characters a parameter value allows as
    // %XX, in numbered pieces that never split a %XX.
    static const QByteArray permitidos("!#$&+-.^_`|~");
    QStringList pedacos;
    QString pedaco;
    for (const char byte : limpo.toUtf8()) {
        const uchar b = uchar(byte);
        // The test against 0x80 keeps isalnum's locale from letting a byte beyond ASCII through.
        // In "%%1" the first "%" stays and "%1" is replaced, so "é" gives "%C3%A9".
        const QString codigo = (std::isalnum(b) && b < 0x80) || permitidos.contains(char(b))
                                   ? QString(QLatin1Char(char(b)))
                                   : QStringLiteral("%%1").arg(int(b), 2, 16, QLatin1Char('0')).toUpper();
        if (pedaco.size() + codigo.size() > 48) {
            pedacos.append(pedaco);
            pedaco.clear();
        }
        pedaco += codigo;
    }
    pedacos.append(pedaco);
    if (pedacos.size() == 1)
        return nome + QStringLiteral("*=UTF-8''") + pedacos.first();
    QStringList partes;
    // The character set is named in piece 0 alone, as RFC 2231 has it. The piece goes in with the
    // last arg, since a later one could take its %XX for a place marker.
    for (qsizetype i = 0; i < pedacos.size(); ++i)
        partes.append(QStringLiteral("%1*%2*=%3%4").arg(nome).arg(i).arg(i == 0 ? QStringLiteral("UTF-8''") : QString(),
                                                                          pedacos.at(i)));
    return partes.join(QStringLiteral(";\r\n "));
}

QString TipoMimeAnexo(const QString &nomeArquivo)
{
    // Goes by the name alone, so the attachment need not exist as a file.
    const QMimeType tipo = QMimeDatabase().mimeTypeForFile(nomeArquivo, QMimeDatabase::MatchExtension);
    if (!tipo.isValid() || tipo.isDefault())
        return QStringLiteral("application/octet-stream");
    return tipo.name();
}
