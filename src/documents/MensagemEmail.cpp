#include "MensagemEmail.h"

#include "FuncoesTexto.h"

#include <QMimeDatabase>
#include <QMimeType>
#include <QRegularExpression>

QStringList EnderecosEmail(const QString &lista)
{
    QStringList enderecos;
    static const QRegularExpression separadores(QStringLiteral("[;,]"));
    for (const QString &parte : lista.split(separadores)) {
        const QString endereco = parte.trimmed();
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

QString TextoCabecalhoEmail(const QString &texto)
{
    QString limpo;
    limpo.reserve(texto.size());
    for (const QChar c : texto)
        limpo += (c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control ||
                  c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
                     ? QChar(u' ')
                     : c;
    bool ascii = true;
    for (const QChar c : limpo)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii)
        return limpo;
    // Encoded words of at most 39 bytes of UTF-8 (52 of Base64), never
    // splitting a character; one per folded line, so that even the first,
    // after the header's name, stays within 78 characters.
    QStringList palavras;
    QByteArray pedaco;
    for (qsizetype i = 0; i < limpo.size(); ++i) {
        qsizetype fim = i + 1;
        if (limpo.at(i).isHighSurrogate() && fim < limpo.size())
            ++fim;
        const QByteArray caractere = limpo.mid(i, fim - i).toUtf8();
        if (pedaco.size() + caractere.size() > 39) {
            palavras.append(QStringLiteral("=?UTF-8?B?%1?=").arg(QString::fromLatin1(pedaco.toBase64())));
            pedaco.clear();
        }
        pedaco += caractere;
        i = fim - 1;
    }
    if (!pedaco.isEmpty())
        palavras.append(QStringLiteral("=?UTF-8?B?%1?=").arg(QString::fromLatin1(pedaco.toBase64())));
    return palavras.join(QStringLiteral("\r\n "));
}

QString TipoMimeAnexo(const QString &nomeArquivo)
{
    const QMimeType tipo = QMimeDatabase().mimeTypeForFile(nomeArquivo, QMimeDatabase::MatchExtension);
    if (!tipo.isValid() || tipo.isDefault())
        return QStringLiteral("application/octet-stream");
    return tipo.name();
}
