/*
 * Tests the RTF reader and writer and the functions that find and fill tags in RTF source. Sources
 * are read into a TDocumentoRico, whose Qt documents are then searched by the helpers for the
 * format or paragraph that holds a given text. The round trips feed the writer's bytes to the
 * reader again and compare the two documents. Broken and mutated input must end in a document or
 * in ETextoRicoInvalido. The merge tests work on the source as a string, where a tag can be
 * replaced only if its position is known, and read the result back to see what a user would see.
 */
#include "CorpusRico.h"
#include "DocumentoRico.h"
#include "EscritorRTF.h"
#include "LeitorRTF.h"
#include "MesclagemRTF.h"
#include "PaginadorRico.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QTextCursor>
#include <QTextList>
#include <QTextTable>

namespace {

QString trico_Texto(const QByteArray &rtf)
{
    return TLeitorRTF::Ler(rtf).Texto();
}

// The fragment that holds the text, and its format.
QTextCharFormat trico_FormatoDe(const QTextDocument &documento, const QString &texto)
{
    // The text has to lie within one fragment. Where a change of format splits it, no fragment
    // holds the whole and the search fails, so callers look for words in a single style. The first
    // match wins.
    for (QTextBlock bloco = documento.begin(); bloco.isValid(); bloco = bloco.next()) {
        for (auto it = bloco.begin(); !it.atEnd(); ++it) {
            if (it.fragment().text().contains(texto))
                return it.fragment().charFormat();
        }
    }
    // ADD_FAILURE does not stop the test; the caller goes on with a default format, and the
    // failure names the text that was missing.
    ADD_FAILURE() << "no fragment holds " << texto.toStdString();
    return {};
}

// The block returned is a handle into the document, so the document has to outlive it. When
// nothing matches it is an invalid block, whose textList() is null; the recorded failure keeps
// that from passing for a paragraph without a list.
QTextBlock trico_BlocoDe(const QTextDocument &documento, const QString &texto)
{
    for (QTextBlock bloco = documento.begin(); bloco.isValid(); bloco = bloco.next()) {
        if (bloco.text().contains(texto))
            return bloco;
    }
    ADD_FAILURE() << "no paragraph holds " << texto.toStdString();
    return {};
}

// Gives the format by value, unlike trico_BlocoDe, so the result can outlive the document.
QTextBlockFormat trico_ParagrafoDe(const QTextDocument &documento, const QString &texto)
{
    for (QTextBlock bloco = documento.begin(); bloco.isValid(); bloco = bloco.next()) {
        if (bloco.text().contains(texto))
            return bloco.blockFormat();
    }
    ADD_FAILURE() << "no paragraph holds " << texto.toStdString();
    return {};
}

} // namespace

TEST(TextoRico, CorpusLidoComSeusFormatos)
{
    const TDocumentoRico doc = TLeitorRTF::Ler(CorpusCompleto());
    const QTextDocument &corpo = doc.Corpo();

    EXPECT_TRUE(doc.Texto().contains(QStringLiteral("Acentos: ç ã € ¿")));
    EXPECT_FALSE(doc.Texto().contains(QStringLiteral("aparece"))) << "unknown {\\*...} groups are skipped";
    EXPECT_FALSE(doc.Texto().contains(QStringLiteral("Fulano"))) << "the info group is not text";
    EXPECT_EQ(doc.Pagina.MargemEsquerda, 760);
    EXPECT_EQ(doc.Pagina.DistanciaCabecalho, 254);
    EXPECT_EQ(doc.Cabecalho().toPlainText(), QStringLiteral("Prefeitura Municipal"));
    // The stored results of the fields stay in the text as they were read, "1" and "9". What makes
    // them fields is the property on their format, checked next.
    EXPECT_EQ(doc.Rodape().toPlainText(), QStringLiteral("Página 1 de 9"));
    EXPECT_EQ(trico_FormatoDe(doc.Rodape(), QStringLiteral("9")).property(PropriedadeCampoPagina).toInt(),
              int(TCampoPagina::TotalPaginas));

    EXPECT_EQ(trico_FormatoDe(corpo, QStringLiteral("negrito")).fontWeight(), QFont::Bold);
    EXPECT_TRUE(trico_FormatoDe(corpo, QStringLiteral("itálico")).fontItalic());
    EXPECT_TRUE(trico_FormatoDe(corpo, QStringLiteral("sublinhado")).fontUnderline());
    EXPECT_TRUE(trico_FormatoDe(corpo, QStringLiteral("riscado")).fontStrikeOut());
    EXPECT_EQ(trico_FormatoDe(corpo, QStringLiteral("vermelho")).foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(trico_FormatoDe(corpo, QStringLiteral("amarelo")).background().color(), QColor(255, 255, 0));
    EXPECT_EQ(trico_FormatoDe(corpo, QStringLiteral("Courier")).fontFamilies().toStringList(),
              QStringList{QStringLiteral("Courier New")});
    EXPECT_EQ(trico_FormatoDe(corpo, QStringLiteral("Courier")).fontPointSize(), 10);
    EXPECT_EQ(trico_FormatoDe(corpo, QStringLiteral("Título")).fontPointSize(), 16);
    EXPECT_EQ(trico_FormatoDe(corpo, QStringLiteral("portal")).anchorHref(), QStringLiteral("https://exemplo.gov.br/"));
    EXPECT_EQ(trico_FormatoDe(corpo, QStringLiteral("marcador")).anchorNames(), QStringList{QStringLiteral("marca")});
    EXPECT_TRUE(trico_FormatoDe(corpo, QStringLiteral("protegido")).property(PropriedadeProtegido).toBool());

    // alignment() may carry vertical flags as well, so the mask leaves the horizontal part alone
    // for the comparison.
    EXPECT_EQ(trico_ParagrafoDe(corpo, QStringLiteral("Título")).alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    const QTextBlockFormat recuado = trico_ParagrafoDe(corpo, QStringLiteral("negrito"));
    EXPECT_EQ(recuado.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    EXPECT_EQ(PixelsParaTwips(recuado.leftMargin()), 720);
    EXPECT_EQ(PixelsParaTwips(recuado.textIndent()), -360);
    const QList<QTextOption::Tab> tabs = trico_ParagrafoDe(corpo, QStringLiteral("Coluna")).tabPositions();
    // The ASSERT guards the at(1) calls that follow.
    ASSERT_EQ(tabs.size(), 2);
    EXPECT_EQ(PixelsParaTwips(tabs.at(1).position), 8640);
    EXPECT_EQ(tabs.at(1).type, QTextOption::RightTab);

    QTextTable *tabela = CorpusPrimeiraTabela(corpo);
    ASSERT_NE(tabela, nullptr);
    EXPECT_EQ(tabela->rows(), 2);
    EXPECT_EQ(tabela->columns(), 2);
    QTextCursor celula = tabela->cellAt(1, 0).firstCursorPosition();
    // Selects from the first to the last position of the cell. In selectedText() Qt marks a
    // paragraph break with U+2029 and not with a line feed, hence the separator in the expected
    // text.
    celula.setPosition(tabela->cellAt(1, 0).lastPosition(), QTextCursor::KeepAnchor);
    EXPECT_EQ(celula.selectedText(), QStringLiteral("A2") + QChar::ParagraphSeparator + QStringLiteral("linha2"))
        << "\\par inside a cell";

    // Lists: \ls and \ilvl through the tables of lists, and the older \pn;
    // the numbers and bullets are the lists', not text.
    struct
    {
        const char *Texto;
        QTextListFormat::Style Estilo;
        int Recuo;
        const char *Item;
    } const listas[] = {
        {"Primeiro item", QTextListFormat::ListDisc, 1, nullptr},
        {"Subitem", QTextListFormat::ListCircle, 2, nullptr},
        {"Cláusula um", QTextListFormat::ListDecimal, 1, "1."},
        {"Cláusula dois", QTextListFormat::ListDecimal, 1, "2."},
        {"Alínea antiga", QTextListFormat::ListLowerAlpha, 1, "a."},
    };
    for (const auto &caso : listas) {
        const QTextBlock bloco = trico_BlocoDe(corpo, QString::fromUtf8(caso.Texto));
        ASSERT_NE(bloco.textList(), nullptr) << caso.Texto;
        EXPECT_EQ(bloco.textList()->format().style(), caso.Estilo) << caso.Texto;
        EXPECT_EQ(bloco.textList()->format().indent(), caso.Recuo) << caso.Texto;
        // The bulleted cases have no Item, since only a numbered list has a text to compare. "1."
        // and "2." also show that the two clauses belong to one list that goes on counting.
        if (caso.Item) {
            EXPECT_EQ(bloco.textList()->itemText(bloco), QString::fromUtf8(caso.Item)) << caso.Texto;
        }
        // The comparison is with the whole paragraph, so a bullet or number left in the text would
        // make it fail.
        EXPECT_EQ(bloco.text(), QString::fromUtf8(caso.Texto));
    }
    EXPECT_EQ(trico_BlocoDe(corpo, QStringLiteral("Acentos")).textList(), nullptr);
    EXPECT_EQ(trico_BlocoDe(corpo, QStringLiteral("Coluna")).textList(), nullptr);

    const QString assinatura = CorpusAssinatura(corpo);
    // The signature gives a picture's own pixels and then the size at which it is shown.
    EXPECT_TRUE(assinatura.contains(QStringLiteral("img=40x20 em 96x48"))) << assinatura.toStdString();
    EXPECT_TRUE(assinatura.contains(QStringLiteral("img=30x30 em 48x48"))) << assinatura.toStdString();
}

// Read, write, read: the same text, formats, header, footer, page and pages;
// and writing the second reading gives the same bytes.
TEST(TextoRico, CorpusIdaEVolta)
{
    const TDocumentoRico primeiro = TLeitorRTF::Ler(CorpusCompleto());
    const QByteArray escrito = TEscritorRTF::Gravar(primeiro);
    const TDocumentoRico segundo = TLeitorRTF::Ler(escrito);

    EXPECT_EQ(segundo.Texto(), primeiro.Texto());
    // A signature sums up a document's content and formats in one string, so that two documents
    // can be compared at once; equal plain text alone would not show a lost format.
    EXPECT_EQ(CorpusAssinatura(segundo.Corpo()), CorpusAssinatura(primeiro.Corpo()));
    EXPECT_EQ(CorpusAssinatura(segundo.Cabecalho()), CorpusAssinatura(primeiro.Cabecalho()));
    EXPECT_EQ(CorpusAssinatura(segundo.Rodape()), CorpusAssinatura(primeiro.Rodape()));
    EXPECT_EQ(segundo.Pagina, primeiro.Pagina);
    EXPECT_EQ(TPaginadorRico::ContarPaginas(segundo), TPaginadorRico::ContarPaginas(primeiro));
    // The first writing may put the source in another form, but from then on nothing may drift: a
    // text opened and saved many times keeps the same bytes.
    EXPECT_EQ(TEscritorRTF::Gravar(segundo), escrito);
    EXPECT_TRUE(escrito.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    // The cast matters where char is signed: there a byte from 0x80 up is negative and would pass
    // the comparison.
    for (const char c : escrito)
        ASSERT_LT(uchar(c), 0x80) << "the source is 7-bit";
}

TEST(TextoRico, DocumentoFeitoNoEditorIdaEVolta)
{
    TDocumentoRico doc;
    QTextCursor cursor(&doc.Corpo());
    QTextCharFormat negrito;
    negrito.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("Cabeça {chave} \\barra\\ "), negrito);
    cursor.insertText(QStringLiteral("Ω e 漢 fora do 1252\tcom tab"));
    cursor.insertBlock();
    QTextTable *tabela = cursor.insertTable(2, 3);
    // Only the last cell, row 1 and column 2, gets text. The other five stay empty, and the row
    // and column counts below show that empty cells are not lost.
    tabela->cellAt(1, 2).firstCursorPosition().insertText(QStringLiteral("canto"));
    // insertTable leaves the cursor in the first cell; moving to the end takes it to the paragraph
    // after the table, which then gets the centred format.
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("depois"));
    QTextBlockFormat centro;
    centro.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(centro);

    const TDocumentoRico lido = TLeitorRTF::Ler(TEscritorRTF::Gravar(doc));
    EXPECT_EQ(lido.Texto(), doc.Texto());
    QTextTable *lida = CorpusPrimeiraTabela(lido.Corpo());
    ASSERT_NE(lida, nullptr);
    EXPECT_EQ(lida->rows(), 2);
    EXPECT_EQ(lida->columns(), 3);
    EXPECT_EQ(trico_FormatoDe(lido.Corpo(), QStringLiteral("Cabeça")).fontWeight(), QFont::Bold);
    EXPECT_EQ(trico_ParagrafoDe(lido.Corpo(), QStringLiteral("depois")).alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
}

// A tag typed in one style stands together in the source; with its first
// letter bold, control words split it, which the merge then reports.
TEST(TextoRico, EtiquetasContiguasNoFonte)
{
    struct Caso
    {
        const char *nome;
        QString etiqueta;
        QString abertura, fechamento;
    };
    const Caso casos[] = {
        {"campo", QStringLiteral("[[NOME]]"), QStringLiteral("[["), QStringLiteral("]]")},
        {"parametro", QStringLiteral("<<PARAM>>"), QStringLiteral("<<"), QStringLiteral(">>")},
        {"laco", QStringLiteral("[> FOR DEBITOS */]"), QStringLiteral("[>"), QStringLiteral("*/]")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A long paragraph, so that a writer that wraps lines would do it.
        const QString texto = QStringLiteral("Prezado(a) %1, ").arg(c.etiqueta).repeated(20);
        TDocumentoRico simples = TDocumentoRico::DeTextoSimples(texto);
        const QString fonte = QString::fromLatin1(TEscritorRTF::Gravar(simples));
        // The search runs over the RTF source, not over the plain text, so Inicio and Fim are
        // positions in that string. Fim is one past the closing delimiter, which makes Fim -
        // Inicio the length of the whole tag.
        const QList<TDelimitadorRTF> pares = LocalizarDelimitadores(fonte, c.abertura, c.fechamento);
        ASSERT_EQ(pares.size(), 20);
        for (const TDelimitadorRTF &par : pares) {
            EXPECT_TRUE(par.Inteira);
            EXPECT_EQ(fonte.mid(par.Inicio, par.Fim - par.Inicio), c.etiqueta);
        }
        EXPECT_EQ(TLeitorRTF::Ler(fonte.toLatin1()).Texto(), texto);

        TDocumentoRico partida = TDocumentoRico::DeTextoSimples(c.etiqueta);
        QTextCursor cursor(&partida.Corpo());
        // Marks the one character after the opening delimiter: the N of [[NOME]], the P of
        // <<PARAM>>, and the space in the loop tag. Making it bold forces control words into the
        // middle of the tag.
        cursor.setPosition(c.abertura.size());
        cursor.setPosition(c.abertura.size() + 1, QTextCursor::KeepAnchor);
        QTextCharFormat negrito;
        negrito.setFontWeight(QFont::Bold);
        cursor.mergeCharFormat(negrito);
        const QString fontePartida = QString::fromLatin1(TEscritorRTF::Gravar(partida));
        EXPECT_FALSE(fontePartida.contains(c.etiqueta));
        const QList<TDelimitadorRTF> partidos = LocalizarDelimitadores(fontePartida, c.abertura, c.fechamento);
        ASSERT_EQ(partidos.size(), 1);
        // A split tag is still found, once, but it is marked as not whole, so a caller can tell it
        // from one that stands together in the source.
        EXPECT_FALSE(partidos.first().Inteira);
        // Only the source is split; the reader still gives the tag as one text.
        EXPECT_EQ(TLeitorRTF::Ler(fontePartida.toLatin1()).Texto(), c.etiqueta);
    }
}

TEST(TextoRico, LeituraDeCaracteresEGrupos)
{
    struct Caso
    {
        const char *nome;
        QByteArray rtf;
        QString texto;
    };
    const Caso casos[] = {
        {"hexa 1252", "{\\rtf1\\ansi\\ansicpg1252 a\\'e7\\'e3o}", QStringLiteral("ação")},
        {"unicode com substituto", "{\\rtf1\\ansi\\uc1 \\u231?\\u227?o}", QStringLiteral("ção")},
        {"unicode com hexa substituto", "{\\rtf1\\ansi\\uc1\\u8364\\'80 euro}", QStringLiteral("€ euro")},
        {"uc0 sem substituto", "{\\rtf1\\ansi\\uc0\\u231 a}", QStringLiteral("ça")},
        {"uc2", "{\\rtf1\\ansi\\uc2\\u231??a}", QStringLiteral("ça")},
        {"unicode negativo", "{\\rtf1\\ansi\\u-3913?}", QString(QChar(0xF0B7))},
        {"grupo desconhecido marcado", "{\\rtf1 a{\\*\\desconhecido {x} y}b}", QStringLiteral("ab")},
        {"palavra desconhecida", "{\\rtf1 a{\\qualquercoisa b}c}", QStringLiteral("abc")},
        {"escapes", "{\\rtf1 \\{x\\}\\\\ y\\~z}", QStringLiteral("{x}\\ y z")},
        {"objeto mostra o resultado",
         "{\\rtf1 a{\\object\\objemb{\\*\\objclass Excel}{\\*\\objdata 0102}texto{\\result visto}}b}",
         QStringLiteral("avistob")},
        {"metarquivo com alternativa",
         "{\\rtf1 {\\*\\shppict{\\pict\\pngblip 00}}{\\nonshppict{\\pict\\wmetafile8 0102}}}",
         QString(QChar::ObjectReplacementCharacter)},
        {"par na celula", "{\\rtf1\\trowd\\cellx1000\\cellx2000\\pard\\intbl um\\par dois\\cell tres\\cell\\row}",
         QStringLiteral("\num\ndois\ntres\n")},
        {"quebra de linha", "{\\rtf1 a\\line b\\tab c}", QStringLiteral("a\nb\tc")},
        {"caracteres de controle crus", "{\\rtf1 a\x01\x1e\\u1?b}", QStringLiteral("ab")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        QString lido;
        // The assignment is made inside the macro, so lido has to be declared before it. ASSERT
        // leaves the test at the first source that does not read.
        ASSERT_NO_THROW(lido = trico_Texto(c.rtf));
        // Picture characters are taken out on both sides, so this compares words alone; the check
        // after the loop looks at the placeholder. remove() changes its string in place, hence the
        // copy of the expected text, which is const here.
        EXPECT_EQ(lido.remove(QChar::ObjectReplacementCharacter),
                  QString(c.texto).remove(QChar::ObjectReplacementCharacter));
    }
    // The picture that cannot be decoded shows a placeholder, never nothing.
    EXPECT_TRUE(trico_Texto("{\\rtf1 {\\pict\\wmetafile8\\picwgoal600\\pichgoal600 0102}}")
                    .contains(QChar::ObjectReplacementCharacter));
}

// Bad input gives an error or a document, never a crash or a hang.
TEST(TextoRico, EntradasRuins)
{
    struct Caso
    {
        const char *nome;
        QByteArray rtf;
    };
    // The two cases with a limit go exactly one past it, using the reader's own constants, so they
    // follow if a limit is changed. The nesting case opens 5000 groups, which the reader refuses
    // although every brace is closed.
    const Caso casos[] = {
        {"vazio", ""},
        {"nao e rtf", "texto simples"},
        {"chaves abertas", "{\\rtf1 {\\b texto"},
        {"aninhado demais", "{\\rtf1 " + QByteArray(5000, '{') + "x" + QByteArray(5000, '}') + "}"},
        {"paragrafos demais", "{\\rtf1 " + QByteArray("\\par").repeated(TLeitorRTF::LimiteParagrafos + 1) + "}"},
        {"linhas de tabela demais",
         "{\\rtf1 " + QByteArray("\\intbl x\\cell\\row ").repeated(TLeitorRTF::LimiteLinhasTabela + 1) + "}"},
        {"hexa cortado", "{\\rtf1 a\\'e"},
        {"barra no fim", "{\\rtf1 a\\"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_THROW(TLeitorRTF::Ler(c.rtf), ETextoRicoInvalido);
    }
    const QByteArray corpus = CorpusCompleto();
    // Cuts the corpus after 1, 98, 195 bytes and so on. Wherever the cut falls, the outermost
    // group is left open, so the reader must refuse each piece instead of returning half a
    // document.
    for (int corte = 1; corte < corpus.size(); corte += 97) {
        SCOPED_TRACE(corte);
        EXPECT_THROW(TLeitorRTF::Ler(corpus.left(corte)), ETextoRicoInvalido);
    }
    // What follows the closing brace is not part of the text.
    EXPECT_EQ(trico_Texto("{\\rtf1 a}}b}"), QStringLiteral("a"));
    // Numbers beyond any sense are bounded, not obeyed.
    const TDocumentoRico enorme = TLeitorRTF::Ler(
        "{\\rtf1\\paperw99999999999\\margl-5\\fs999999999 {\\pict\\pngblip\\picwgoal99999999\\pichgoal-4 00}x\\bin3 abc}");
    // The source asks for a width of 99999999999 twips, too big for a 32-bit integer, and a left
    // margin of -5. The width is held to 31680 twips, which is 22 inches, and the margin does not
    // go below zero.
    EXPECT_LE(enorme.Pagina.Largura, 31680);
    EXPECT_GE(enorme.Pagina.MargemEsquerda, 0);
}

TEST(TextoRico, MutacoesDoCorpusNaoDerrubam)
{
    const QByteArray corpus = CorpusCompleto();
    const QByteArray pecas[] = {"{", "}", "\\", "\\par ", "\\cell ", "\\row ", "\\trowd ", "\\cellx99999 ",
                                "\\u-1?", "\\'", "\\bin5 ", "\\*", "\\field ", "\\fldrslt ", "\\pict ", "\\intbl ",
                                "\\header ", "\\page ", "\\uc9 ", "9999999999"};
    // The fixed seed gives the same 300 mutants on each run, so the index in the trace is enough
    // to find a failing one again. Adding or removing a draw changes the mutants that follow.
    QRandomGenerator aleatorio(20261214);
    int documentos = 0;
    for (int i = 0; i < 300; ++i) {
        QByteArray mutante = corpus;
        // The limit is drawn again at each test of the condition. One change is certain, as 0 < 1
        // + n holds for n from 0 to 3, and a fifth is impossible, as 4 < 1 + 3 does not hold.
        for (int m = 0; m < 1 + int(aleatorio.bounded(4)); ++m) {
            // The position is from 0 to size - 1, so it is a valid index for the overwriting case.
            const int posicao = int(aleatorio.bounded(qint64(mutante.size())));
            switch (aleatorio.bounded(3)) {
            case 0:
                // Takes out 1 to 40 bytes; QByteArray stops at its end if fewer are left.
                mutante.remove(posicao, 1 + int(aleatorio.bounded(40)));
                break;
            case 1:
                mutante.insert(posicao, pecas[aleatorio.bounded(int(std::size(pecas)))]);
                break;
            default:
                // Puts any byte value here, zero and those above 0x7F included.
                mutante[posicao] = char(aleatorio.bounded(256));
            }
        }
        SCOPED_TRACE(i);
        try {
            const TDocumentoRico lido = TLeitorRTF::Ler(mutante);
            // What was read writes and reads again.
            const TDocumentoRico relido = TLeitorRTF::Ler(TEscritorRTF::Gravar(lido));
            // Compares words only: a mutant's formats may be odd, but its text must come through a
            // writing and a reading unchanged.
            EXPECT_EQ(relido.Texto(), lido.Texto());
            ++documentos;
        } catch (const ETextoRicoInvalido &) {
        }
    }
    // Without this the test would pass even if the reader refused all the mutants, and the writing
    // would never be tried.
    EXPECT_GT(documentos, 0) << "some mutants must still be documents";
}

TEST(TextoRico, EscaparRTFNaMesclagem)
{
    struct Caso
    {
        const char *nome;
        QString valor;
    };
    const Caso casos[] = {
        {"controle", QStringLiteral("a\\b{c}é")},
        {"fora do 1252", QStringLiteral("Ω 漢 €")},
        {"espacos e tab", QStringLiteral("  x\ty  ")},
        {"parece palavra de controle", QStringLiteral("\\par \\b x")},
    };
    // The template comes from the writer itself, so the tag stands in source as a saved document
    // would have it. It is const, and each case fills a copy of its own.
    const QString modelo = QString::fromLatin1(TEscritorRTF::Gravar(TDocumentoRico::DeTextoSimples(
        QStringLiteral("Valor: [[V]]."))));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QList<TDelimitadorRTF> pares = LocalizarDelimitadores(modelo, QStringLiteral("[["), QStringLiteral("]]"));
        ASSERT_EQ(pares.size(), 1);
        QString mesclado = modelo;
        // The value goes into the source in place of the tag's characters, so it has to be escaped
        // first: a raw "\par \b x" would act as control words and a raw brace would upset the
        // groups.
        mesclado.replace(pares.first().Inicio, pares.first().Fim - pares.first().Inicio, EscaparRTF(c.valor));
        // toLatin1 would turn Omega or the Chinese character into a question mark, so the
        // comparison also shows that EscaparRTF left nothing outside Latin-1. The full stop after
        // the value shows that an escape at its end does not swallow the next character.
        EXPECT_EQ(TLeitorRTF::Ler(mesclado.toLatin1()).Texto(), QStringLiteral("Valor: ") + c.valor + ".");
    }
}

TEST(TextoRico, DelimitadoresNoFonte)
{
    const QList<TDelimitadorRTF> pares = LocalizarDelimitadores(
        QStringLiteral("a [[UM]] b [[D{\\b O}IS]] c [[SEM FIM"), QStringLiteral("[["), QStringLiteral("]]"));
    // The opening without a closing at the end gives no entry, which leaves two.
    ASSERT_EQ(pares.size(), 2);
    EXPECT_EQ(pares.at(0).Conteudo, QStringLiteral("UM"));
    // In "a [[UM]] b" the first bracket is at index 2 and the last at 7, so Fim is 8, one past the
    // tag.
    EXPECT_EQ(pares.at(0).Inicio, 2);
    EXPECT_EQ(pares.at(0).Fim, 8);
    EXPECT_TRUE(pares.at(0).Inteira);
    // The second tag has a group and a \b between its delimiters, so it is found but not whole.
    EXPECT_FALSE(pares.at(1).Inteira);
}

TEST(TextoRico, TextoSimplesOuRTF)
{
    // Text that is not RTF is taken literally, so its braces stay and its line feed separates
    // paragraphs.
    EXPECT_EQ(LerTextoOuRTF(QStringLiteral("linha 1\nlinha {2}")).Texto(), QStringLiteral("linha 1\nlinha {2}"));
    EXPECT_EQ(LerTextoOuRTF(QStringLiteral("{\\rtf1 a\\'e7\\par b}")).Texto(), QStringLiteral("aç\nb"));
    // An accented letter may also stand unescaped in RTF held in a QString, and it must come
    // through as the same letter.
    EXPECT_EQ(LerTextoOuRTF(QStringLiteral("{\\rtf1 cêdilha crua}")).Texto(), QStringLiteral("cêdilha crua"));
}

// Each kind of picture shows as an image of its size; a metafile, which is
// never played, shows a placeholder of the size the text asks.
TEST(TextoRico, ImagensDeCadaTipo)
{
    const QByteArray bmp = QByteArray::fromHex(CorpusHexImagem("BMP", Qt::red, QSize(12, 8)));
    struct Caso
    {
        const char *nome;
        QByteArray grupo;
        QSize tamanho;
    };
    // The metafile is sized by what the text asks: 1500 by 750 twips at 15 to the pixel make 100
    // by 50. The others have the 12 by 8 pixels of the picture they carry.
    const Caso casos[] = {
        {"png", "{\\pict\\pngblip " + CorpusHexImagem("PNG", Qt::red, QSize(12, 8)) + "}", QSize(12, 8)},
        {"jpeg", "{\\pict\\jpegblip " + CorpusHexImagem("JPEG", Qt::red, QSize(12, 8)) + "}", QSize(12, 8)},
        // a device-independent bitmap is the BMP file without its first 14 bytes
        {"dib", "{\\pict\\dibitmap0 " + bmp.mid(14).toHex() + "}", QSize(12, 8)},
        {"metarquivo", "{\\pict\\wmetafile8\\picwgoal1500\\pichgoal750 0100090000}", QSize(100, 50)},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const TDocumentoRico doc = TLeitorRTF::Ler("{\\rtf1 " + c.grupo + "}");
        // Qt keeps an inline picture in the text as one U+FFFC character, so looking for that
        // character finds its format.
        const QTextCharFormat formato = trico_FormatoDe(doc.Corpo(), QString(QChar::ObjectReplacementCharacter));
        ASSERT_TRUE(formato.isImageFormat());
        // The format holds only a name; the pixels are a resource of the document under that name.
        // If there were no image there, value<QImage>() would give a null one, and its size of 0
        // by 0 would fail the check.
        const QImage imagem =
            doc.Corpo().resource(QTextDocument::ImageResource, QUrl(formato.toImageFormat().name())).value<QImage>();
        EXPECT_EQ(imagem.size(), c.tamanho);
    }
}
