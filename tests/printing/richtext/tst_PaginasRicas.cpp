/*
 * Follows rich text from RTF to its outputs: page counts, PDF, page images, HTML, Windows-1252
 * text and the memo of a report. Most tests build RTF bytes with the two helpers or take the
 * shared corpus, read them with TLeitorRTF and pass the document to TPaginadorRico or to an
 * exporter. Paginar gives the texts of each page, which PaginasPreparadasDoTextoRico turns into
 * something that can be saved or drawn. The PDF tests read the file back, so they check what
 * reached the page and not only what was planned.
 */
#include "AmbienteTeste.h"
#include "CorpusRico.h"
#include "DocumentoRico.h"
#include "EscritorRTF.h"
#include "ExportaRico.h"
#include "LeituraPdf.h"
#include "LeitorRTF.h"
#include "PaginadorRico.h"
#include "PaginaRelatorio.h"
#include "PaginasTextoRico.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>
#include <QPicture>
#include <QTextCursor>

namespace {

// An A4 text as the e-mail layouts use: margins 760 twips, header 254
// twips from the top, a header, a footer "Página X de Y", and the body.
QByteArray pric_Documento(const QByteArray &corpo)
{
    // The stored field results (1, 1, 2, 0) are fixed, and on a page other than the first they are
    // wrong on purpose to the reader: only recomputed fields can give the expected text. The paper
    // is 11906 by 16838 twips, which at 1440 to the inch is 210 by 297 mm. The body goes in
    // unescaped, so a caller may pass control words and whole groups.
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}"
           "\\paperw11906\\paperh16838\\margl760\\margr760\\margt760\\margb760\\headery254\\footery254"
           "{\\header\\pard\\qc\\plain\\f0\\fs20 Secretaria da Fazenda\\par}"
           "{\\footer\\pard\\qr\\plain\\f0\\fs18 P\\'e1gina {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} de "
           "{\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}}"
           " (seguinte {\\field{\\*\\fldinst NEXTPAGE}{\\fldrslt 2}}, anterior "
           "{\\field{\\*\\fldinst PREVPAGE}{\\fldrslt 0}})}"
           "\\pard\\plain\\f0\\fs24 " +
           corpo + "}";
}

QByteArray pric_Linhas(int quantidade)
{
    QByteArray corpo;
    // The space after \par ends the control word; without it the next line would read as one
    // unknown word, \parLinha.
    for (int i = 1; i <= quantidade; ++i)
        corpo += "Linha " + QByteArray::number(i) + " do texto\\par ";
    return corpo;
}

} // namespace

TEST(PaginasRicas, ContagemDePaginas)
{
    struct Caso
    {
        const char *nome;
        QByteArray corpo;
        int paginas;
    };
    // An empty body still takes one page. The 150 lines give 3 pages over the whole range of 50 to
    // 64 lines a page, as 150 / 50 = 3 and 150 / 64 = 2.3 rounds up, so a small difference in
    // fonts does not upset the case.
    const Caso casos[] = {
        {"uma linha", "Uma linha só.", 1},
        {"vazio", "", 1},
        // 50 to 64 lines fit on a page of 12-point Arial with these margins.
        {"150 linhas", pric_Linhas(150), 3},
        {"quebras de pagina", "um\\par\\page dois\\par\\page tres", 3},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(TPaginadorRico::ContarPaginas(TLeitorRTF::Ler(pric_Documento(c.corpo))), c.paginas);
    }
}

// One line per page, thousands of pages: the count is exact as long as the
// layout can place the body, and beyond that the text is refused.
TEST(PaginasRicas, ContagemDeMilharesDePaginas)
{
    const auto documento = [](const QByteArray &pagina, int paginas) {
        // Each repetition ends in \page, the last one too. The expected count equals the number of
        // repetitions, so a break with nothing after it must not open one more page. For the A4
        // case the body is 16838 - 2 * 1134 = 14570 twips, or 971.33 pixels at 15 twips each; a
        // third of a pixel lost per page would add up to about 1667 pixels over 5000 pages, more
        // than a page.
        return TLeitorRTF::Ler("{\\rtf1" + pagina + QByteArray("x\\par\\page ").repeated(paginas) + "}");
    };
    // A4 with 2 cm margins: the body's height is no whole number of pixels.
    EXPECT_EQ(TPaginadorRico::ContarPaginas(documento("\\paperh16838\\margt1134\\margb1134 ", 5000)), 5000);
    // The tallest page: 16,000 of them take more than 2^25 pixels.
    const TDocumentoRico longo = documento("\\paperh31680\\margt0\\margb0 ", 16000);
    // At 15 twips to the pixel a page of 31680 twips is 2112 pixels, and 16000 of them make
    // 33,792,000, just over 2^25 = 33,554,432. The exception is caught by hand because
    // EXPECT_THROW would not let the message be read.
    try {
        TPaginadorRico::ContarPaginas(longo);
        ADD_FAILURE() << "Um texto longo demais foi paginado.";
    } catch (const ETextoRicoInvalido &erro) {
        EXPECT_TRUE(erro.Mensagem().contains(QStringLiteral("longo demais"))) << erro.Mensagem().toStdString();
    }
    EXPECT_THROW(TPaginadorRico::Paginar(longo), ETextoRicoInvalido);
}

TEST(PaginasRicas, PDFComCabecalhoRodapeECampos)
{
    const TDocumentoRico doc = TLeitorRTF::Ler(pric_Documento(pric_Linhas(150)));
    const TPaginasRicas paginas = TPaginadorRico::Paginar(doc);
    ASSERT_EQ(paginas.Quantidade(), 3);
    // Index 1 is the second page: the fields give 2, the total 3, the next 3 and the previous 1,
    // none of them the result stored in the RTF.
    EXPECT_TRUE(paginas.Textos.at(1).contains(QStringLiteral("Página 2 de 3 (seguinte 3, anterior 1)")))
        << paginas.Textos.at(1).join(QLatin1Char('|')).toStdString();

    auto pasta = PastaTemporariaTeste(QStringLiteral("pdf-rico"));
    const QString arquivo = pasta->filePath(QStringLiteral("texto.pdf"));
    PaginasPreparadasDoTextoRico(paginas, QStringLiteral("Texto")).SalvarPDF(arquivo);
    // The size is in millimetres, A4 as the twips of the paper ask.
    EXPECT_EQ(TamanhoDaPagina(arquivo), QSize(210, 297));
    const QStringList textos = PaginasDoPdf(arquivo);
    ASSERT_EQ(textos.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QString &texto = textos.at(i);
        EXPECT_TRUE(texto.contains(QStringLiteral("Secretaria da Fazenda")));
        EXPECT_TRUE(texto.contains(QStringLiteral("Página %1 de 3").arg(i + 1)));
        // The header stands above the body, the footer below it.
        EXPECT_LT(texto.indexOf(QStringLiteral("Secretaria")), texto.indexOf(QStringLiteral("Linha ")));
        EXPECT_GT(texto.indexOf(QStringLiteral("Página")), texto.lastIndexOf(QStringLiteral("do texto")));
    }
    EXPECT_TRUE(textos.at(0).contains(QStringLiteral("Linha 1 do texto")));
    EXPECT_FALSE(textos.at(1).contains(QStringLiteral("Linha 1 do texto\n")));
    EXPECT_TRUE(textos.at(2).contains(QStringLiteral("Linha 150 do texto")));
}

// Page 1 shows its own header and footer (\titlepg), the others the common
// ones; page fields in the body show the page they fall on. Writing and
// reading again keeps both.
TEST(PaginasRicas, PrimeiraPaginaPropriaECamposNoCorpo)
{
    // These header and footer groups come after the body's own \pard\plain\f0\fs24. Their font
    // sizes end with their braces, so the body text that follows is still in 12 points.
    const QByteArray corpo = "\\titlepg{\\headerf\\pard\\qc\\plain\\f0\\fs20 Capa do processo\\par}"
                             "{\\footerf\\pard\\plain\\f0\\fs18 Primeira folha}"
                             "In\\'edcio na folha {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par " +
                             pric_Linhas(150) +
                             "Fim na folha {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} de "
                             "{\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}}\\par";
    const TDocumentoRico lido = TLeitorRTF::Ler(pric_Documento(corpo));
    ASSERT_TRUE(lido.PrimeiraPaginaPropria);
    const TDocumentoRico relido = TLeitorRTF::Ler(TEscritorRTF::Gravar(lido));
    EXPECT_TRUE(relido.PrimeiraPaginaPropria);
    EXPECT_EQ(relido.CabecalhoPrimeira().toPlainText(), QStringLiteral("Capa do processo"));
    EXPECT_EQ(relido.RodapePrimeira().toPlainText(), QStringLiteral("Primeira folha"));

    // The document read from the source and the one written and read again must paginate alike, so
    // both go through the same checks.
    for (const TDocumentoRico *doc : {&lido, &relido}) {
        const TPaginasRicas paginas = TPaginadorRico::Paginar(*doc);
        ASSERT_EQ(paginas.Quantidade(), 3);
        // A page's texts come in pieces. Joining them with a bar keeps a phrase from matching
        // across two pieces, as no phrase looked for holds a bar.
        const QString primeira = paginas.Textos.at(0).join(QLatin1Char('|'));
        const QString segunda = paginas.Textos.at(1).join(QLatin1Char('|'));
        const QString ultima = paginas.Textos.at(2).join(QLatin1Char('|'));
        EXPECT_TRUE(primeira.contains(QStringLiteral("Capa do processo"))) << primeira.toStdString();
        EXPECT_TRUE(primeira.contains(QStringLiteral("Primeira folha")));
        EXPECT_FALSE(primeira.contains(QStringLiteral("Secretaria da Fazenda")));
        EXPECT_FALSE(primeira.contains(QStringLiteral("Página")));
        EXPECT_TRUE(primeira.contains(QStringLiteral("Início na folha 1")));
        EXPECT_TRUE(segunda.contains(QStringLiteral("Secretaria da Fazenda"))) << segunda.toStdString();
        EXPECT_TRUE(segunda.contains(QStringLiteral("Página 2 de 3")));
        EXPECT_FALSE(segunda.contains(QStringLiteral("Capa do processo")));
        // The stored results here are both 1, so "3 de 3" can only come from the fields being
        // worked out for this page.
        EXPECT_TRUE(ultima.contains(QStringLiteral("Fim na folha 3 de 3"))) << ultima.toStdString();
    }

    auto pasta = PastaTemporariaTeste(QStringLiteral("pdf-rico-primeira"));
    const QString arquivo = pasta->filePath(QStringLiteral("texto.pdf"));
    PaginasPreparadasDoTextoRico(TPaginadorRico::Paginar(lido), QStringLiteral("Texto")).SalvarPDF(arquivo);
    const QStringList textos = PaginasDoPdf(arquivo);
    ASSERT_EQ(textos.size(), 3);
    EXPECT_TRUE(textos.at(0).contains(QStringLiteral("Capa do processo")));
    EXPECT_FALSE(textos.at(0).contains(QStringLiteral("Secretaria da Fazenda")));
    EXPECT_TRUE(textos.at(2).contains(QStringLiteral("Fim na folha 3 de 3")));
}

// A page of the corpus as a picture, for a person to look at.
TEST(PaginasRicas, PaginaDoCorpusComoImagem)
{
    const TDocumentoRico doc = TLeitorRTF::Ler(CorpusCompleto());
    const TPaginasPreparadas preparadas = PaginasPreparadasDoTextoRico(doc);
    ASSERT_EQ(preparadas.Quantidade(), 1);
    // At 100 dots per inch the 210 mm of A4 are 210 / 25.4 * 100 = 827 pixels; the margin of 2
    // allows for rounding.
    const QImage imagem = preparadas.Imagem(0, 100);
    EXPECT_NEAR(imagem.width(), 827, 2);
    EXPECT_TRUE(imagem.save(QDir(PastaImagensTeste()).filePath(QStringLiteral("texto_rico_corpus.png"))));
    // The PNG of the corpus (green, a black corner) is drawn on the page.
    bool verde = false;
    for (int y = 0; y < imagem.height() && !verde; y += 2)
        for (int x = 0; x < imagem.width() && !verde; x += 2)
            verde = imagem.pixelColor(x, y) == QColor(Qt::green);
    EXPECT_TRUE(verde);
    EXPECT_TRUE(preparadas.TextosDasPaginas().at(0).contains(QStringLiteral("Prefeitura Municipal")));
}

TEST(PaginasRicas, ExportaHTMLComEnderecosDasImagens)
{
    const TDocumentoRico doc = TLeitorRTF::Ler(CorpusCompleto());
    QList<int> indices;
    QList<QSize> tamanhos;
    // The exporter hands over each picture with its index and puts the string returned here into
    // the src of its img tag. Index 0 therefore shows up as cid:id1.bmp.
    const QString html = ExportarHTML(doc, [&](int indice, const QImage &imagem) {
        indices.append(indice);
        tamanhos.append(imagem.size());
        return QStringLiteral("cid:id%1.bmp").arg(indice + 1);
    });
    EXPECT_EQ(indices, (QList<int>{0, 1}));
    // These are the pixels of the stored pictures, not the 96x48 and 48x48 at which the text shows
    // them.
    EXPECT_EQ(tamanhos, (QList<QSize>{QSize(40, 20), QSize(30, 30)}));
    EXPECT_TRUE(html.contains(QStringLiteral("src=\"cid:id1.bmp\"")));
    EXPECT_TRUE(html.contains(QStringLiteral("src=\"cid:id2.bmp\"")));
    EXPECT_LT(html.indexOf(QStringLiteral("cid:id1")), html.indexOf(QStringLiteral("cid:id2")));
    EXPECT_TRUE(html.contains(QStringLiteral("href=\"https://exemplo.gov.br/\"")));
}

TEST(PaginasRicas, ExportaTextoEmWin1252)
{
    const QByteArray texto = ExportarTextoWin1252(TLeitorRTF::Ler("{\\rtf1\\ansi a\\u231?\\'e3o\\par \\'80 5}"));
    EXPECT_EQ(texto, QByteArray("a\xe7\xe3o\r\n\x80 5"));
    EXPECT_EQ(ExportarTextoWin1252(TDocumentoRico::DeTextoSimples(QStringLiteral("ção"))), QByteArray("\xe7\xe3o"));
}

// The engine's rich Memo reads RTF through this layer: its page holds the
// words, never the control words; RTF that does not read prints as stored,
// and HTML stays HTML.
TEST(PaginasRicas, MemoRicoDoRelatorio)
{
    struct Caso
    {
        const char *nome;
        QString texto;
        QString impresso;
    };
    const Caso casos[] = {
        {"rtf", QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Texto {\\b rico} \\'e7\\par segunda}"),
         QStringLiteral("Texto rico ç\nsegunda")},
        {"rtf com imagem",
         QStringLiteral("{\\rtf1 antes {\\pict\\pngblip %1}depois}").arg(QString::fromLatin1(
             CorpusHexImagem("PNG", Qt::red, QSize(4, 4)))),
         QStringLiteral("antes ") + QChar::ObjectReplacementCharacter + QStringLiteral("depois")},
        {"rtf quebrado", QStringLiteral("{\\rtf1 sem fim"), QStringLiteral("{\\rtf1 sem fim")},
        {"html", QStringLiteral("<b>negrito</b> e fim"), QStringLiteral("negrito e fim")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        QPicture figura;
        QPainter pintor(&figura);
        // The page measures 190 by 270 mm, and the scale is the picture's dots per inch over 25.4,
        // that is, dots per millimetre. The painter records into the QPicture, so nothing needs a
        // printer or a window.
        TPaginaRelatorio pagina(pintor, QSizeF(190, 270), figura.logicalDpiY() / 25.4, 1);
        const QRectF caixa(10, 10, 100, 40);
        // One line of 10-point type is already about 3.5 mm high (10 / 72 * 25.4), so a height
        // over 3 means that at least a line was measured.
        EXPECT_GT(pagina.AlturaTextoRico(c.texto, QFont(QStringLiteral("Arial"), 10), true, 100), 3);
        pagina.TextoRico(caixa, c.texto, QFont(QStringLiteral("Arial"), 10), true);
        pintor.end();
        // One call adds one text, whatever its formats; the ASSERT also guards first() against an
        // empty list.
        ASSERT_EQ(pagina.Textos().size(), 1);
        EXPECT_EQ(pagina.Textos().first(), c.impresso);
    }
}
