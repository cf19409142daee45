/*
 * Prints grids to PDF files in a temporary folder and judges them by the text and page data read
 * back from those files. The fixture fills the global Info, builds a grid of 70 rows in FImpressao
 * and lets CabecalhoImpressaoGrade add header and footer. Each case then changes the rows, widths
 * or orientation, prints, and searches the extracted text for words, their positions or the page
 * numbers. The last test prints nothing and compares the header texts and margins directly. Info
 * is global, so both the fixture and that test put it back.
 */
#include "AmbienteTeste.h"
#include "ImpressaoGrade.h"
#include "Info.h"
#include "LeituraPdf.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <memory>

class ImpressaoGrade : public testing::Test
{
protected:
    void SetUp() override
    {
        FPasta = PastaTemporariaTeste(QStringLiteral("impressao"));
        ASSERT_TRUE(FPasta->isValid());

        // The copy must come before the assignments below, as TearDown restores Info from it.
        FInfo = Info;
        Info.Cliente.ClienteExtenso = QStringLiteral("Prefeitura Municipal de Vila Serena");
        Info.ModuloExtenso = QStringLiteral("Dívida Ativa");
        Info.Titulo2 = QStringLiteral("Secretaria de Finanças");
        Info.Titulo3 = QStringLiteral("Departamento de Tributos");
        Info.Usuario = QStringLiteral("MARIA");
        Info.NomeComputador = QStringLiteral("ESTACAO07");
        QImage marca(40, 20, QImage::Format_RGB32);
        marca.fill(QColor(230, 230, 250));
        // The buffer writes straight into MarcaDAgua, so the field ends up holding an encoded PNG
        // file, not raw pixels.
        QBuffer png(&Info.Cliente.MarcaDAgua);
        png.open(QIODevice::WriteOnly);
        marca.save(&png, "PNG");

        FImpressao.Colunas = {{QStringLiteral("Inscrição"), 90, Qt::AlignLeft},
                              {QStringLiteral("Contribuinte"), 260, Qt::AlignLeft},
                              {QStringLiteral("Valor Total"), 110, Qt::AlignRight}};
        // Row 7, for example, reads "INS-0007", "Contribuinte número 7", "70,00". The fixed width
        // of the number keeps "INS-0001" from matching another row.
        for (int i = 1; i <= 70; ++i)
            FImpressao.Linhas.append({QStringLiteral("INS-%1").arg(i, 4, 10, QLatin1Char('0')),
                                      QStringLiteral("Contribuinte número %1").arg(i),
                                      QStringLiteral("%1,00").arg(i * 10)});
        // Font and size decide how many rows fit on a page; the two pages expected from these 70
        // rows depend on them.
        FImpressao.Fonte = QFont(QStringLiteral("DejaVu Sans"), 9);
        // Info has to be filled by now, because the client, module and user shown in the header
        // are not among the arguments. The CR LF splits the title in two lines, and the fixed date
        // makes the footer text predictable.
        CabecalhoImpressaoGrade(FImpressao, QStringLiteral("Lista de Débitos\r\nExercício 2024"),
                                QStringLiteral("Situação = Aberto"), QDateTime(QDate(2024, 5, 31), QTime(14, 5, 9)));
    }

    void TearDown() override { Info = FInfo; }

    QString Arquivo(const QString &nome) const { return FPasta->filePath(nome); }

    std::unique_ptr<QTemporaryDir> FPasta;
    TInfo FInfo;
    TImpressaoGrade FImpressao;
};

// Every page carries the standard header (client, module titles, the two
// title lines, user and computer), the column titles and the footer with
// the filter, "Página n de N" and the server's date and time.
TEST_F(ImpressaoGrade, PaginasComCabecalhoRodapeETitulosDasColunas)
{
    const QString arquivo = Arquivo(QStringLiteral("grade.pdf"));
    // The function returns the number of pages. A wrong count stops the case here, since the pages
    // are read by index below.
    ASSERT_EQ(GerarPDFImpressaoGrade(FImpressao, arquivo), 2);
    // A form feed separates the pages in the extracted text; skipping empty parts drops the piece
    // after a closing one.
    const QStringList paginas = TextoDoPdf(arquivo).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(paginas.size(), 2);
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(p + 1);
        const QString &texto = paginas.at(p);
        for (const QString &esperado :
             {QStringLiteral("Prefeitura Municipal de Vila Serena"), QStringLiteral("Dívida Ativa"),
              QStringLiteral("Secretaria de Finanças"), QStringLiteral("Departamento de Tributos"),
              QStringLiteral("Lista de Débitos"), QStringLiteral("Exercício 2024"), QStringLiteral("MARIA"),
              QStringLiteral("ESTACAO07"), QStringLiteral("QELM for Windows"), QStringLiteral("Situação = Aberto"),
              QStringLiteral("31/05/2024 14:05:09"), QStringLiteral("Inscrição"), QStringLiteral("Contribuinte"),
              QStringLiteral("Valor Total"), QStringLiteral("Página %1 de 2").arg(p + 1)})
            EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString();
    }
    // The first and the last row show that neither end of the list is lost; 700,00 is row 70 times
    // 10.
    EXPECT_TRUE(paginas.at(0).contains(QStringLiteral("INS-0001")));
    EXPECT_TRUE(paginas.at(1).contains(QStringLiteral("INS-0070")));
    EXPECT_TRUE(paginas.at(1).contains(QStringLiteral("700,00")));
    // A4 is 210 x 297 mm, which at 72 points to the inch comes to about 595 x 842.
    EXPECT_TRUE(InformacoesDoPdf(arquivo).contains(QStringLiteral("595 x 842 pts (A4)")));
}

// Landscape pages are A4 lying; with the row height fitted a long text wraps
// inside its cell and is printed whole, without it each row is one line cut
// short.
TEST_F(ImpressaoGrade, PaisagemEAlturaDasLinhas)
{
    // FIM closes the text, so finding it on the page means that the whole text was printed.
    const QString longo = QStringLiteral("Contribuinte com razão social muito comprida que não cabe na largura da "
                                         "coluna e precisa de várias linhas para aparecer inteira FIM");
    FImpressao.Linhas = {{QStringLiteral("INS-0001"), longo, QStringLiteral("1,00")}};
    FImpressao.Paisagem = true;

    const QString ajustado = Arquivo(QStringLiteral("ajustado.pdf"));
    GerarPDFImpressaoGrade(FImpressao, ajustado);
    EXPECT_TRUE(InformacoesDoPdf(ajustado).contains(QStringLiteral("842 x 595 pts (A4)")));
    QString texto = TextoDoPdf(ajustado).simplified();
    EXPECT_TRUE(texto.contains(QStringLiteral("FIM")));

    FImpressao.AjustarLinhas = false;
    const QString cortado = Arquivo(QStringLiteral("cortado.pdf"));
    GerarPDFImpressaoGrade(FImpressao, cortado);
    texto = TextoDoPdf(cortado);
    EXPECT_FALSE(texto.contains(QStringLiteral("FIM")));
    // The row is shortened, not left out: its beginning is still there.
    EXPECT_TRUE(texto.contains(QStringLiteral("Contribuinte com")));
}

// The column widths: "Auto ajustar largura" and "Ajustar para caber na
// página" spread narrow columns over the whole page width; "Largura padrão"
// keeps them (only shrinking what does not fit), so the same grid prints
// narrower.
TEST_F(ImpressaoGrade, LarguraDasColunas)
{
    // The mark stands in the last, right-aligned column, so its place on the line tells how far
    // the grid reaches to the right.
    FImpressao.Linhas = {{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("FIMDALINHA")}};
    // Prints the same grid with the given width mode and returns the character position of the
    // mark. This needs the extraction that keeps the horizontal layout, asked for with the second
    // argument of TextoDoPdf.
    auto posicaoDoFim = [this](TLarguraColunas largura, const QString &nome) {
        FImpressao.Largura = largura;
        const QString arquivo = Arquivo(nome);
        GerarPDFImpressaoGrade(FImpressao, arquivo);
        for (const QString &linha : TextoDoPdf(arquivo, true).split(u'\n')) {
            if (linha.contains(QStringLiteral("FIMDALINHA")))
                return linha.indexOf(QStringLiteral("FIMDALINHA"));
        }
        // The cast gives both returns the type of indexOf, which the lambda needs to deduce a
        // single return type.
        return qsizetype(-1);
    };
    const qsizetype esticado = posicaoDoFim(TLarguraColunas::AjustarLargura, QStringLiteral("esticado.pdf"));
    const qsizetype cabido = posicaoDoFim(TLarguraColunas::AjustarParaCaber, QStringLiteral("cabido.pdf"));
    const qsizetype natural = posicaoDoFim(TLarguraColunas::Padrao, QStringLiteral("natural.pdf"));
    // Without this check a missing mark, -1, would let the comparisons below pass for any position
    // from 10 on.
    ASSERT_GT(natural, 0);
    EXPECT_GT(esticado, natural + 10);
    EXPECT_GT(cabido, natural + 10) << "ajustar para caber ocupa a largura da página";
}

// A cell's text is never broken inside a word or a number, whatever the
// widths the grid had on the screen: a narrow column is widened to its
// widest word (its title's too), and when the words of all the columns do
// not fit the page the text is printed smaller; a long description still
// wraps between its words.
TEST_F(ImpressaoGrade, PalavrasENumerosNuncaPartidos)
{
    const QStringList palavras = {QStringLiteral("Parcela"), QStringLiteral("1.682,60"), QStringLiteral("Vencimento"),
                                  QStringLiteral("31/12/2024"), QStringLiteral("Contribuinte"),
                                  QStringLiteral("Responsabilidade")};
    // Six columns of 18 pixels are too narrow for their own words; 14 and 20 columns have more
    // words side by side than the page can take at the normal letter size.
    const struct {
        const char *nome;
        int colunas;
        int largura;   // on the screen, pixels
        TLarguraColunas ajuste;
        bool paisagem;
    } casos[] = {
        {"estreitas, ajustar para caber", 6, 18, TLarguraColunas::AjustarParaCaber, false},
        {"estreitas, largura padrão", 6, 18, TLarguraColunas::Padrao, false},
        {"muitas colunas, letra menor", 14, 60, TLarguraColunas::AjustarParaCaber, false},
        {"muitas colunas em paisagem", 20, 60, TLarguraColunas::AjustarLargura, true},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Working on a copy keeps the header and font of the fixture and gives each case the same
        // start.
        TImpressaoGrade impressao = FImpressao;
        impressao.Colunas.clear();
        impressao.Linhas.clear();
        impressao.Largura = caso.ajuste;
        impressao.Paisagem = caso.paisagem;
        QStringList linha;
        // The titles go round the six words and each cell takes the word after its title, so a
        // column must fit two different words. Column 4, for example, has "Contribuinte" over
        // "Responsabilidade", and column 5 starts again with "Parcela" in its cell.
        for (int c = 0; c < caso.colunas; ++c) {
            impressao.Colunas.append({palavras.at(c % palavras.size()), caso.largura, Qt::AlignLeft});
            linha.append(palavras.at((c + 1) % palavras.size()));
        }
        impressao.Linhas = {linha};
        // The first row was already copied into Linhas, so only the second one gets the long
        // description, in place of "1.682,60".
        linha[0] = QStringLiteral("Imposto sobre a propriedade predial e territorial urbana do exercício");
        impressao.Linhas.append(linha);
        const QString arquivo = Arquivo(QStringLiteral("palavras.pdf"));
        // One page matters for the counts below: the column titles are repeated on each page and
        // would be found more often on two.
        ASSERT_EQ(GerarPDFImpressaoGrade(impressao, arquivo), 1);
        // KOLT_TEST_IMAGENS keeps the printouts for a look.
        if (const QString pasta = qEnvironmentVariable("KOLT_TEST_IMAGENS"); !pasta.isEmpty()) {
            QDir().mkpath(pasta);
            const QString copia = pasta + QStringLiteral("/palavras_%1.pdf").arg(int(&caso - casos));
            // QFile::copy does not overwrite, so the copy of an earlier run has to go first.
            QFile::remove(copia);
            QFile::copy(arquivo, copia);
        }
        const QString texto = TextoDoPdf(arquivo);
        // A word broken over two lines is not found whole, so the count falls short. With six
        // columns "Parcela" is expected three times, one title and a cell in each row, but
        // "1.682,60" only twice, because the description took its place in the second row.
        for (const QString &palavra : palavras) {
            qsizetype esperadas = 0;
            for (const TColunaImpressao &coluna : std::as_const(impressao.Colunas))
                esperadas += coluna.Titulo == palavra ? 1 : 0;
            for (const QStringList &textos : std::as_const(impressao.Linhas))
                esperadas += textos.count(palavra);
            EXPECT_EQ(texto.count(palavra), esperadas) << palavra.toStdString();
        }
        EXPECT_TRUE(texto.simplified().contains(QStringLiteral("do exercício")));
    }
}

// The first pass counts the pages for "[Total Pages]" and the second prints
// them: on any device resolution both agree, also with rows of many
// wrapped lines, so no footer promises a page that is not there.
TEST_F(ImpressaoGrade, TotalDePaginasConfereEmQualquerResolucao)
{
    // The name is repeated one to five times, depending on the row: row 4 has it five times and
    // row 5 once. Rows of uneven height make the page breaks fall at irregular places.
    FImpressao.Linhas.clear();
    for (int i = 1; i <= 90; ++i)
        FImpressao.Linhas.append({QStringLiteral("INS-%1").arg(i, 4, 10, QLatin1Char('0')),
                                  QStringLiteral("Contribuinte de nome comprido ").repeated(1 + i % 5),
                                  QStringLiteral("%1,00").arg(i)});
    for (const int dpi : {72, 300, 1200}) {
        SCOPED_TRACE(dpi);
        const QString arquivo = Arquivo(QStringLiteral("resolucao%1.pdf").arg(dpi));
        int paginas = 0;
        {
            // The inner block destroys the writer before the file is read, so the PDF is finished
            // and closed by then.
            QPdfWriter pdf(arquivo);
            pdf.setResolution(dpi);
            paginas = DesenharImpressaoGrade(FImpressao, pdf);
        }
        const QStringList lidas = PaginasDoPdf(arquivo);
        // Several page breaks are needed for the two passes to have a chance to disagree.
        ASSERT_GT(paginas, 2);
        ASSERT_EQ(lidas.size(), paginas);
        // Both marks take the same number, so with 7 pages the last footer must read "Página 7 de
        // 7". The number returned, the pages in the file and the printed total all have to agree.
        EXPECT_TRUE(lidas.last().contains(QStringLiteral("Página %1 de %1").arg(paginas)));
        EXPECT_TRUE(lidas.last().contains(QStringLiteral("INS-0090")));
    }
}

// A tree list indents each level under its parent; one-line rows keep the
// indent too.
TEST_F(ImpressaoGrade, ArvoreRecuaCadaNivel)
{
    FImpressao.Linhas = {{QStringLiteral("RAIZ"), QString(), QString()},
                         {QStringLiteral("FILHO"), QString(), QString()},
                         {QStringLiteral("NETO"), QString(), QString()}};
    // One level for each row, in the same order as Linhas.
    FImpressao.Niveis = {0, 1, 2};
    for (const bool ajustar : {true, false}) {
        SCOPED_TRACE(ajustar);
        FImpressao.AjustarLinhas = ajustar;
        const QString arquivo = Arquivo(QStringLiteral("arvore.pdf"));
        GerarPDFImpressaoGrade(FImpressao, arquivo);
        const QString texto = TextoDoPdf(arquivo, true);
        // -1 stands for a name not found. Checking the root is enough: each of the others must lie
        // further right than the one before, which -1 cannot.
        qsizetype coluna[3] = {-1, -1, -1};
        const QStringList nomes = {QStringLiteral("RAIZ"), QStringLiteral("FILHO"), QStringLiteral("NETO")};
        for (const QString &linha : texto.split(u'\n')) {
            for (int n = 0; n < 3; ++n) {
                if (linha.contains(nomes.at(n)))
                    coluna[n] = linha.indexOf(nomes.at(n));
            }
        }
        ASSERT_GE(coluna[0], 0);
        EXPECT_GT(coluna[1], coluna[0]);
        EXPECT_GT(coluna[2], coluna[1]);
    }
}

TEST(ImpressaoGradeCabecalho, CompetenciaEMolduraDeArvoreOuGrafico)
{
    struct Caso {
        const char *competencia;
        const char *esperado;
    };
    // The last two digits are the month, and 00 stands for the whole year, so "202400" shows only
    // 2024. A value without a month part, or an empty one, gives no text.
    for (const Caso &c : {Caso{"202405", "Competência: 05 / 2024"}, Caso{"202400", "Competência: 2024"},
                          Caso{"2024", ""}, Caso{"", ""}}) {
        SCOPED_TRACE(c.competencia);
        EXPECT_EQ(TextoCompetencia(QString::fromLatin1(c.competencia)), QString::fromUtf8(c.esperado));
    }

    // A plain TEST has no TearDown, so the copy is kept here and put back at the end.
    const TInfo guardado = Info;
    Info.Competencia = QStringLiteral("202405");
    Info.Usuario = QStringLiteral("JOAO");
    Info.NomeComputador = QStringLiteral("PC1");
    const QDateTime agora(QDate(2024, 6, 1), QTime(8, 0, 0));
    TImpressaoGrade grafico;
    Cabecalho(grafico, QStringLiteral("Gráfico"), QStringLiteral("Todos"), true, 30000,
              TTipoImpressao::ArvoreOuGrafico, agora);
    // The margin asked for is 30000 in both calls: a tree or chart replaces it with its own 25000
    // above and 18000 below, while the grid further down keeps it.
    EXPECT_EQ(grafico.MargemSuperior, 25000);
    EXPECT_EQ(grafico.MargemInferior, 18000);
    EXPECT_EQ(grafico.Cabecalho.Esquerda, QStringLiteral("QELM for Windows"));
    EXPECT_EQ(grafico.Cabecalho.Direita, QStringLiteral("Competência: 05 / 2024"));
    EXPECT_EQ(grafico.Rodape.Direita, QStringLiteral("JOAO / PC1"));
    TImpressaoGrade grade;
    Cabecalho(grade, QStringLiteral("Lista"), QStringLiteral("Todos"), false, 30000, TTipoImpressao::Grade, agora);
    EXPECT_EQ(grade.MargemSuperior, 30000);
    EXPECT_EQ(grade.Cabecalho.Esquerda, QString());
    // The date and time come first, then the filter, parted by a lone carriage return and a blank.
    EXPECT_EQ(grade.Rodape.Esquerda, QStringLiteral("01/06/2024 08:00:00\r Todos"));
    // The checks above are all EXPECT, which go on after a failure, so a failed one does not keep
    // Info from being restored.
    Info = guardado;
}
