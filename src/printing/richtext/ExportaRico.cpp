/*
 * Exports the body in two ways: as HTML, by renaming the pictures in a clone and letting Qt write
 * the page, and as Windows-1252 text, by tidying Qt's plain text.
 */
#include "ExportaRico.h"

#include "Win1252.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QVariant>

#include <memory>

QString ExportarHTML(const TDocumentoRico &documento, const TEnderecoImagem &enderecoImagem)
{
    // The names are changed in a clone, so the caller's document keeps its own.
    std::unique_ptr<QTextDocument> copia(documento.Corpo().clone());
    // Each picture character, in order, gets its address as its name.
    int indice = 0;
    for (QTextBlock bloco = copia->begin(); bloco.isValid(); bloco = bloco.next()) {
        for (auto it = bloco.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragmento = it.fragment();
            if (!fragmento.charFormat().isImageFormat())
                continue;
            // Neighbouring pictures of equal format can share a fragment, one character for each.
            for (int i = 0; i < fragmento.length(); ++i) {
                QTextImageFormat formato = fragmento.charFormat().toImageFormat();
                const QImage imagem =
                    copia->resource(QTextDocument::ImageResource, QUrl(formato.name())).value<QImage>();
                // With no function given, the picture keeps its name.
                formato.setName(enderecoImagem ? enderecoImagem(indice, imagem) : formato.name());
                ++indice;
                QTextCursor cursor(copia.get());
                cursor.setPosition(fragmento.position() + i);
                cursor.setPosition(fragmento.position() + i + 1, QTextCursor::KeepAnchor);
                cursor.setCharFormat(formato);
            }
        }
    }
    return copia->toHtml();
}

QByteArray ExportarTextoWin1252(const TDocumentoRico &documento)
{
    QString texto = documento.Corpo().toPlainText();
    texto.remove(QChar::ObjectReplacementCharacter);
    texto.replace(QChar::LineSeparator, QLatin1Char('\n'));
    texto.replace(QChar(0x00A0), QLatin1Char(' '));
    // Comes after the line separators have become \n, so that both kinds of break end as CR LF.
    texto.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return ParaWin1252(texto);
}
