/*
 * Supplies rich-text tests with an RTF source built in memory and with ways to inspect the
 * document read from it. CorpusCompleto writes the source, embedding pictures that CorpusHexImagem
 * encodes. CorpusAssinatura turns a QTextDocument into plain text, so two readings can be compared
 * as strings and a difference shows where it lies. The functions are inline, so several test
 * sources can include them without clashing at link time.
 */
#pragma once

#include "DocumentoRico.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <QVariant>

// The small corpus the rich-text tests read: RTF sources as a word
// processor writes them, with pictures made on the spot.

// A picture in a format, as the hex digits RTF carries.
inline QByteArray CorpusHexImagem(const char *formato, QColor cor, QSize tamanho)
{
    QImage imagem(tamanho, QImage::Format_RGB32);
    imagem.fill(cor);
    // The black quarter at the top left makes a flipped or rotated picture detectable: at 40 x 20
    // it covers 20 x 10 pixels. The painter is a temporary, so it has finished with the image
    // before the save below.
    QPainter(&imagem).fillRect(0, 0, tamanho.width() / 2, tamanho.height() / 2, Qt::black);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, formato);
    // Two hex digits per byte, the form RTF expects for picture data that is not marked as binary.
    return bytes.toHex();
}

// Styles, fonts, colours, alignment, indents, tabs, a table (with two
// paragraphs in a cell), a PNG and a JPEG, header and footer with
// "Página X de Y", a hyperlink, a bookmark, protected text and "ç ã € ¿".
inline QByteArray CorpusCompleto()
{
    // Measures are in twips, 1440 to the inch, so the PNG of 40 x 20 pixels is shown at 1 x 0.5
    // inch. The picw and pich values repeat the QSize passed to CorpusHexImagem and must change
    // with it. ls1 leads through the override table to the bulleted list 7 and ls2 to the numbered
    // list 9, while the item with pntext uses the older list form. The hex escapes are bytes of
    // code page 1252, where 80 is the euro sign.
    QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman Times New "
        "Roman;}{\\f2\\fmodern Courier New;}}\n"
        "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;\\red255\\green255\\blue0;}\n"
        "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23\\levelstartat1{\\leveltext\\'01\\'b7;}"
        "{\\levelnumbers;}\\fi-360\\li720}{\\listlevel\\levelnfc23{\\leveltext\\'01o;}{\\levelnumbers;}\\fi-360"
        "\\li1440}{\\listname ;}\\listid7}\n"
        "{\\list\\listtemplateid2{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}"
        "\\fi-360\\li720}\\listid9}}\n"
        "{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}{\\listoverride\\listid9"
        "\\listoverridecount0\\ls2}}\n"
        "{\\*\\generator Editor de teste;}{\\info{\\title Corpus}{\\author Fulano}}\n"
        "\\paperw11906\\paperh16838\\margl760\\margr760\\margt1440\\margb1440\\headery254\\footery254\n"
        "{\\header\\pard\\qc\\plain\\f0\\fs20 Prefeitura Municipal\\par}\n"
        "{\\footer\\pard\\qr\\plain\\f0\\fs18 P\\'e1gina {\\field{\\*\\fldinst { PAGE }}{\\fldrslt 1}} de "
        "{\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 9}}}\n"
        "\\pard\\qc\\plain\\f1\\fs32\\b T\\'edtulo do documento\\par\n"
        "\\pard\\qj\\li720\\ri360\\fi-360\\sb120\\sa120\\plain\\f0\\fs24 Texto com {\\b negrito}, {\\i "
        "it\\'e1lico}, {\\ul sublinhado}, {\\strike riscado} e {\\cf1 vermelho} em {\\f2\\fs20 Courier} sobre "
        "{\\highlight3 amarelo}.\\par\n"
        "\\pard\\tx2880\\tqr\\tx8640\\plain\\f0\\fs24 Coluna\\tab Meio\\tab Valor\\par\n"
        "\\trowd\\trgaph108\\cellx3000\\cellx6000\n"
        "\\pard\\intbl\\plain\\f0\\fs24 A1\\cell {\\b B1}\\cell\\row\n"
        "\\trowd\\trgaph108\\cellx3000\\cellx6000\n"
        "\\pard\\intbl A2\\par linha2\\cell B2\\cell\\row\n"
        "\\pard\\plain\\f0\\fs24 Link: {\\field{\\*\\fldinst HYPERLINK \"https://exemplo.gov.br/\"}{\\fldrslt "
        "{\\ul\\cf2 portal}}} e {\\*\\bkmkstart marca}{\\*\\bkmkend marca}marcador, {\\protect texto "
        "protegido}.\\par\n"
        "\\pard {\\pict\\pngblip\\picw40\\pich20\\picwgoal1440\\pichgoal720\n" +
        CorpusHexImagem("PNG", Qt::green, QSize(40, 20)) +
        "}{\\pict\\jpegblip\\picw30\\pich30\\picwgoal720\\pichgoal720\n" + CorpusHexImagem("JPEG", Qt::blue, QSize(30, 30)) +
        "}\\par\n"
        "{\\listtext\\pard\\plain\\f0 \\'b7\\tab}\\pard\\fi-360\\li720\\ls1\\ilvl0 Primeiro item\\par\n"
        "{\\listtext\\pard\\plain o\\tab}\\pard\\fi-360\\li1440\\ls1\\ilvl1 Subitem\\par\n"
        "{\\listtext 1.\\tab}\\pard\\fi-360\\li720\\ls2 Cl\\'e1usula um\\par\n"
        "{\\listtext 2.\\tab}\\pard\\fi-360\\li720\\ls2 Cl\\'e1usula dois\\par\n"
        "{\\pntext\\f0 a)\\tab}\\pard\\fi-360\\li720{\\*\\pn\\pnlvlbody\\pnlcltr\\pnstart1{\\pntxta )}}"
        "Al\\'ednea antiga\\par\n"
        "\\pard Acentos: \\'e7 \\'e3 \\'80 \\'bf\\par\n"
        "\\pard\\qr {\\*\\desconhecido n\\'e3o aparece}Fim.\n"
        "}";
    // The last paragraph, "Fim.", has no par before the closing brace, so a reader has to finish
    // it by itself; the unknown starred group in front of it is one that readers skip, text
    // included.
    return rtf;
}

// A description of a document's text and formats, position by position,
// that two readings of the same content share (pictures by their size, not
// their resource names).
inline QString CorpusAssinatura(const QTextDocument &documento)
{
    QString saida;
    // Goes through all blocks in document order, those inside table cells included; the table's
    // own structure is not written down.
    for (QTextBlock bloco = documento.begin(); bloco.isValid(); bloco = bloco.next()) {
        const QTextBlockFormat p = bloco.blockFormat();
        // Lengths are multiplied by 15 to get back to twips, given 96 units to the inch (1440 /
        // 96): a margin of 48 is written as 720. Rounding hides the tiny differences of
        // floating-point conversion.
        saida += QStringLiteral("[P al=%1 li=%2 ri=%3 fi=%4 sb=%5 sa=%6 tab=")
                     .arg(int(p.alignment() & Qt::AlignHorizontal_Mask))
                     .arg(qRound(p.leftMargin() * 15))
                     .arg(qRound(p.rightMargin() * 15))
                     .arg(qRound(p.textIndent() * 15))
                     .arg(qRound(p.topMargin() * 15))
                     .arg(qRound(p.bottomMargin() * 15));
        for (const QTextOption::Tab &t : p.tabPositions())
            saida += QStringLiteral("%1/%2,").arg(qRound(t.position * 15)).arg(int(t.type));
        // Written only for a block that belongs to a list. itemText gives the marker as displayed,
        // so a numbering that restarts or skips shows up as well.
        if (const QTextList *lista = bloco.textList()) {
            saida += QStringLiteral(" lista=%1/%2 %3")
                         .arg(int(lista->format().style()))
                         .arg(lista->format().indent())
                         .arg(lista->itemText(bloco));
        }
        saida += QStringLiteral(" pb=%1]").arg(int(p.pageBreakPolicy()));
        for (auto it = bloco.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat c = f.charFormat();
            // Fills what the fragment leaves unset from the document's default font, so a font
            // stated outright and the same one inherited give equal signatures.
            const QFont fonte = c.font().resolve(documento.defaultFont());
            // A missing brush is written as nothing rather than as a colour, which keeps "no
            // colour set" apart from an explicit black or white.
            saida += QStringLiteral("{%1|%2 %3 b%4 i%5 u%6 s%7 cor=%8 fundo=%9")
                         .arg(f.text(), fonte.family())
                         .arg(fonte.pointSizeF())
                         .arg(fonte.bold())
                         .arg(fonte.italic())
                         .arg(fonte.underline())
                         .arg(fonte.strikeOut())
                         .arg(c.foreground().style() == Qt::NoBrush ? QString() : c.foreground().color().name(),
                              c.background().style() == Qt::NoBrush ? QString() : c.background().color().name());
            // A property the fragment does not have reads as 0, so ordinary text shows campo=0 and
            // prot=0.
            saida += QStringLiteral(" href=%1 nomes=%2 campo=%3 prot=%4")
                         .arg(c.anchorHref(), c.anchorNames().join(QLatin1Char(',')))
                         .arg(c.property(PropriedadeCampoPagina).toInt())
                         .arg(c.property(PropriedadeProtegido).toBool());
            if (c.isImageFormat()) {
                const QTextImageFormat imagem = c.toImageFormat();
                const QImage original =
                    documento.resource(QTextDocument::ImageResource, QUrl(imagem.name())).value<QImage>();
                // Both sizes count: the pixels of the stored picture and the size it is displayed
                // at. A picture whose resource cannot be found appears as 0x0.
                saida += QStringLiteral(" img=%1x%2 em %3x%4")
                             .arg(original.width())
                             .arg(original.height())
                             .arg(qRound(imagem.width()))
                             .arg(qRound(imagem.height()));
            }
            saida += QLatin1Char('}');
        }
        saida += QLatin1Char('\n');
    }
    return saida;
}

// The first table of the document.
inline QTextTable *CorpusPrimeiraTabela(const QTextDocument &documento)
{
    // Only frames directly under the root are looked at. For a plain block currentFrame is null,
    // the cast gives null too, and the search goes on.
    for (auto it = documento.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (auto *tabela = qobject_cast<QTextTable *>(it.currentFrame()))
            return tabela;
    }
    // Callers have to check for null before using the table.
    return nullptr;
}
