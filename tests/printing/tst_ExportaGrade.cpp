/*
 * Checks how a grid is exported to csv, txt, rtf, html, xls and xlsx. The fixture gives a test a
 * temporary folder and a small grid of awkward texts. The tests then either compare the bytes
 * written or read the result back through LerPlanilha, TZipArquivo or QXmlStreamReader. Two tests
 * go further and fill a TConjuntoDados, so that numbers and dates reach the spreadsheet typed
 * instead of as text. ValoresExibidos feeds both the workbook test and the cell text test, which
 * ties the two outputs to the same rounding. The last two suites need no files and have names of
 * their own, since googletest does not let TEST and TEST_F share a suite.
 */
#include "AmbienteTeste.h"
#include "ConjuntoDados.h"
#include "ExportaGrade.h"
#include "FuncoesMatematicas.h"
#include "LeituraPlanilha.h"
#include "PlanilhaXLSX.h"
#include "ValoresTeste.h"
#include "Win1252.h"
#include "ZipArquivo.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <memory>

// googletest builds a new fixture object for each test, so a test may write files or change FDados
// without affecting the next one.
class ExportaGrade : public testing::Test
{
protected:
    void SetUp() override
    {
        FPasta = PastaTemporariaTeste(QStringLiteral("exporta"));
        // A fatal failure in SetUp makes googletest skip the test body, so no test goes on to
        // write into a folder that was not created.
        ASSERT_TRUE(FPasta->isValid());

        // Texts that break naive writers: separators, quotes, markup,
        // accents and a character Windows-1252 lacks.
        FDados.Titulos = {QStringLiteral("Código"), QStringLiteral("Nome; Razão"), QStringLiteral("Valor Total")};
        // The cells are chosen so that quoting depends on the separator: "1.234,5" needs quotes
        // when the comma separates, the title "Nome; Razão" needs them when the semicolon does,
        // and the cell with a line break needs them in both cases.
        FDados.Linhas = {
            {QStringLiteral("1"), QStringLiteral("Ação \"Já\", & <Cia>"), QStringLiteral("1.234,5")},
            {QStringLiteral("2"), QStringLiteral("linha\nquebrada"), QStringLiteral("€ ≠")},
        };
    }

    // Only builds a path inside the temporary folder. Nothing is created, which lets a test ask
    // for a file in a folder that does not exist.
    QString Arquivo(const QString &nome) const { return FPasta->filePath(nome); }

    // Returns the raw bytes, without text mode, so that \r\n and the code page can be compared
    // exactly. A file that cannot be opened gives an empty array, the same as an empty file; a
    // comparison with expected content then fails instead of crashing.
    static QByteArray Ler(const QString &arquivo)
    {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Owned by the fixture, so the QTemporaryDir object outlives the test body and the paths made
    // by Arquivo stay usable throughout the test.
    std::unique_ptr<QTemporaryDir> FPasta;
    TDadosGrade FDados;
};


// The file's extension picks the format, ignoring case; csv separates by ","
// in the older grid and by ";" in the newer; an unknown extension, and xlsx
// in the older grid, get HTML.
TEST_F(ExportaGrade, FormatoPelaExtensaoESeparadorPeloTipoDeGrade)
{
    ExportarDadosGrade(FDados, Arquivo(QStringLiteral("x.CSV")), TTipoGrade::Antiga);
    ExportarDadosGrade(FDados, Arquivo(QStringLiteral("y.csv")), TTipoGrade::Nova);
    // Records end in \r\n, while the break inside "linha\nquebrada" stays a lone \n within the
    // quotes. Inner quotes are doubled. The expected text passes through ParaWin1252 too, so this
    // comparison alone would not show how a character outside the code page is replaced.
    EXPECT_EQ(Ler(Arquivo(QStringLiteral("x.CSV"))),
              ParaWin1252(QStringLiteral("Código,Nome; Razão,Valor Total\r\n"
                                         "1,\"Ação \"\"Já\"\", & <Cia>\",\"1.234,5\"\r\n"
                                         "2,\"linha\nquebrada\",€ ≠\r\n")));
    // Compared with the comma version the quotes move: the title with the semicolon gains them and
    // 1.234,5 loses them, because the comma no longer separates anything.
    EXPECT_EQ(Ler(Arquivo(QStringLiteral("y.csv"))),
              ParaWin1252(QStringLiteral("Código;\"Nome; Razão\";Valor Total\r\n"
                                         "1;\"Ação \"\"Já\"\", & <Cia>\";1.234,5\r\n"
                                         "2;\"linha\nquebrada\";€ ≠\r\n")));
    // Pins the actual bytes: the euro sign is 0x80 in Windows-1252 and the missing character
    // becomes a question mark. The blank after \x80 also ends the hexadecimal escape in the C++
    // literal.
    EXPECT_TRUE(Ler(Arquivo(QStringLiteral("y.csv"))).endsWith("\x80 ?\r\n"));   // Windows-1252 lacks the ≠

    // One name has an extension no format claims and the other has none at all; both must take the
    // same fallback. The page is decoded as UTF-8, so here the ≠ survives, unlike in the csv.
    for (const char *nome : {"consulta.dat", "semextensao"}) {
        SCOPED_TRACE(nome);
        ExportarDadosGrade(FDados, Arquivo(QString::fromLatin1(nome)), TTipoGrade::Nova);
        const QString html = QString::fromUtf8(Ler(Arquivo(QString::fromLatin1(nome))));
        EXPECT_TRUE(html.startsWith(QStringLiteral("<!DOCTYPE html>")));
        EXPECT_TRUE(html.contains(QStringLiteral("<td>Ação &quot;Já&quot;, &amp; &lt;Cia&gt;</td>")));
        EXPECT_TRUE(html.contains(QStringLiteral("<td>€ ≠</td>")));
    }
    // The same extension is asked of both grids, the second time in upper case, so the grid type
    // alone decides between HTML and XLSX.
    EXPECT_EQ(FormatoPorExtensao(QStringLiteral("a.xlsx"), TTipoGrade::Antiga), TFormatoExportacao::HTML);
    EXPECT_EQ(FormatoPorExtensao(QStringLiteral("a.XLSX"), TTipoGrade::Nova), TFormatoExportacao::XLSX);
}

// txt: tab-separated, a blank closing each line, line breaks inside a cell
// made blanks; rtf: a real RTF document whose lines are the tab-separated
// cells; xls: the spreadsheet XML, a grid without values as texts.
TEST_F(ExportaGrade, TextoRtfEXls)
{
    // The title line ends with the extra blank as well. The line break in the cell has to become a
    // blank, because a real one would split the record into two lines.
    EXPECT_EQ(ConteudoTXT(FDados), ParaWin1252(QStringLiteral("Código\tNome; Razão\tValor Total \r\n"
                                                              "1\tAção \"Já\", & <Cia>\t1.234,5 \r\n"
                                                              "2\tlinha quebrada\t€ ≠ \r\n")));

    const QByteArray rtf = ConteudoRTF(FDados);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    // Accented letters are written as \' and the two hexadecimal digits of their Windows-1252
    // byte: ó is f3 and ã is e3. The braces limit the bold to the title line.
    EXPECT_TRUE(rtf.contains("{\\b C\\'f3digo\\tab Nome; Raz\\'e3o\\tab Valor Total}\\par"));
    // The two ways out of ASCII side by side: the euro exists in the code page and is written as
    // byte 80, while ≠ is U+2260, decimal 8800, and goes as a Unicode escape followed by the ?
    // that simpler readers show.
    EXPECT_TRUE(rtf.contains("\\'80 \\u8800?\\par"));
    // The group opened by {\rtf1 at the start has to be closed at the end; blanks or line ends
    // after the brace are accepted.
    EXPECT_TRUE(rtf.trimmed().endsWith('}'));

    const QByteArray xls = ConteudoXLS(FDados);
    // Reading with a real XML parser, instead of searching for text, also proves that the markup
    // inside the cells was escaped: a bare & or <Cia> would end the loop with an error, reported
    // after it.
    QXmlStreamReader xml(xls);
    QStringList textos;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Data")) {
            EXPECT_EQ(xml.attributes().value(QLatin1String("ss:Type")), QLatin1String("String"));
            // readElementText moves the reader to the closing tag of Data, so the loop goes on
            // with the next cell.
            textos.append(xml.readElementText());
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // Three titles plus two rows of three cells make nine texts. Index 4 is therefore the second
    // cell of the first data row: 3 titles + 1.
    EXPECT_EQ(textos.size(), 9);
    EXPECT_EQ(textos.value(4), QStringLiteral("Ação \"Já\", & <Cia>"));
}

// The workbook of a grid that only has texts: a zip a spreadsheet program
// opens, the titles in bold, every text as it was (UTF-8, markup and line
// breaks kept).
TEST_F(ExportaGrade, XlsxDeTextosGuardaOsTextos)
{
    const QString arquivo = Arquivo(QStringLiteral("Consulta.xlsx"));
    ExportarDadosGrade(FDados, arquivo, TTipoGrade::Nova);

    TZipArquivo zip(Ler(arquivo));
    QStringList partes;
    for (int i = 0; i < zip.Count(); ++i)
        partes.append(zip.Nome(i));
    // The parts are looked up by name, so their order in the zip does not matter and further parts
    // would not fail the test.
    for (const char *parte : {"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
                              "xl/styles.xml", "xl/worksheets/sheet1.xml"})
        EXPECT_TRUE(partes.contains(QString::fromLatin1(parte))) << parte;
    EXPECT_TRUE(ExtrairArquivoDoZIP(zip, QStringLiteral("xl/workbook.xml")).contains("name=\"Planilha1\""));

    // The map is keyed by cell reference, such as "B2". The size check below makes sure that no
    // cell beyond the nine expected was written.
    const QMap<QString, TCelulaLida> celulas = LerPlanilha(Ler(arquivo));
    EXPECT_EQ(celulas.size(), 9);
    const QStringList colunas = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(celulas.value(colunas[c] + u'1').Conteudo, FDados.Titulos.at(c));
        EXPECT_TRUE(celulas.value(colunas[c] + u'1').Negrito);
        for (int l = 0; l < 2; ++l) {
            // Data row l is found at sheet row l + 2, because sheet rows count from 1 and the
            // first holds the titles: l = 0 is A2, B2 and C2.
            const TCelulaLida celula = celulas.value(colunas[c] + QString::number(l + 2));
            EXPECT_EQ(celula.Conteudo, FDados.Linhas.at(l).at(c));
            // Even "1" and "1.234,5" must stay texts here: the grid holds strings only, and the
            // export must not guess numbers from their look.
            EXPECT_FALSE(celula.Numero);
            EXPECT_FALSE(celula.Negrito);
        }
    }
}

// The 2003 spreadsheet of a data set holds numbers and dates typed, each in
// its number format, as the workbook does; texts stay texts.
TEST_F(ExportaGrade, XlsDeUmConjuntoDeDadosGuardaNumerosEDatas)
{
    TConjuntoDados dados(QStringLiteral("memDados"));
    // Fields become columns in the order of these calls, so CODIGO is column A and NOME column D
    // in the cases below. The label repeats the name, which is why A1 is expected to hold
    // "CODIGO".
    const auto campo = [&dados](const char *nome, QMetaType::Type tipo, const QString &formato) {
        TCampo c;
        c.Nome = QString::fromLatin1(nome);
        c.Tipo = tipo;
        c.Rotulo = c.Nome;
        c.FormatoExibicao = formato;
        dados.AdicionarCampo(c);
    };
    campo("CODIGO", QMetaType::Int, QString());
    campo("DATA", QMetaType::QDate, QString());
    campo("VALOR", QMetaType::Double, QStringLiteral(",0.00"));
    campo("NOME", QMetaType::QString, QString());
    dados.CriarDados();
    dados.Adicionar();
    dados.DefinirValor(QStringLiteral("CODIGO"), 7);
    dados.DefinirValor(QStringLiteral("DATA"), QDate(2024, 5, 31));
    dados.DefinirValor(QStringLiteral("VALOR"), 1428.666);
    dados.DefinirValor(QStringLiteral("NOME"), QStringLiteral("Ação & <Cia>"));
    dados.Gravar();

    const QString arquivo = Arquivo(QStringLiteral("dados.xls"));
    // Here the data set is first turned into a TDadosGrade by DadosDoModelo and then takes the
    // ordinary export path. The types must survive that step for the cells to come out as numbers
    // and dates.
    ExportarDadosGrade(DadosDoModelo(dados), arquivo, TTipoGrade::Nova);
    const QMap<QString, TCelulaLida> celulas = LerPlanilha(Ler(arquivo));
    struct TCaso { const char *celula; const char *conteudo; bool numero; const char *formato; };
    // 1428.666 is written as 1428.67, rounded to the two places of its display format ",0.00", and
    // that format becomes "#,##0.00". The date is written as an ISO date and time and still counts
    // as a number. The integer has no display format and gets "0".
    const TCaso casos[] = {
        {"A1", "CODIGO", false, "General"},
        {"A2", "7", true, "0"},
        {"B2", "2024-05-31T00:00:00.000", true, "dd/mm/yyyy"},
        {"C2", "1428.67", true, "#,##0.00"},
        {"D2", "Ação & <Cia>", false, "General"},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.celula);
        const TCelulaLida celula = celulas.value(QString::fromLatin1(caso.celula));
        EXPECT_EQ(celula.Conteudo, QString::fromUtf8(caso.conteudo));
        EXPECT_EQ(celula.Numero, caso.numero);
        EXPECT_EQ(celula.Formato, QString::fromLatin1(caso.formato));
    }
    EXPECT_TRUE(celulas.value(QStringLiteral("A1")).Negrito);
}

// Exported from a data set, a workbook holds what the grid showed, typed:
// amounts are numbers rounded as the grid rounds them, in the column's
// display format; dates are dates; texts are texts; an empty cell stays empty.
TEST_F(ExportaGrade, XlsxDeUmConjuntoDeDadosGuardaNumerosEDatas)
{
    TConjuntoDados dados(QStringLiteral("memDados"));
    // Unlike the test above, the label is given apart from the name. CODIGO gets an empty one, and
    // its title cell must then fall back to the field name.
    const auto campo = [&dados](const char *nome, QMetaType::Type tipo, const QString &rotulo, const QString &formato) {
        TCampo c;
        c.Nome = QString::fromLatin1(nome);
        c.Tipo = tipo;
        c.Rotulo = rotulo;
        c.FormatoExibicao = formato;
        dados.AdicionarCampo(c);
    };
    campo("CODIGO", QMetaType::Int, QString(), QString());
    campo("DATA", QMetaType::QDate, QStringLiteral("Vencimento"), QString());
    campo("VALOR", QMetaType::Double, QStringLiteral("Valor"), QStringLiteral("R$ #,##0.00"));
    campo("NOME", QMetaType::QString, QStringLiteral("Nome"), QString());
    campo("LIVRE", QMetaType::Double, QStringLiteral("Livre"), QString());
    campo("HORA", QMetaType::QDateTime, QStringLiteral("Hora"), QString());
    campo("QTDE", QMetaType::Double, QStringLiteral("Quantidade"), QStringLiteral("0.###"));
    dados.CriarDados();
    const std::vector<TValorExibido> valores = ValoresExibidos();
    for (const TValorExibido &v : valores) {
        // The index comes from the distance between v and the start of the vector. This works only
        // because v is a reference into valores; with a copy as loop variable the subtraction
        // would be meaningless.
        const int i = int(&v - valores.data());
        dados.Adicionar();
        // Odd rows get a fraction and even rows a whole number: row 1 holds 1.25 and row 2 holds
        // 2. The check of column G relies on the same parity.
        dados.DefinirValor(QStringLiteral("QTDE"), i % 2 ? i + 0.25 : double(i));
        dados.DefinirValor(QStringLiteral("CODIGO"), 7);
        dados.DefinirValor(QStringLiteral("DATA"), QDate(2024, 5, 31));
        dados.DefinirValor(QStringLiteral("VALOR"), v.Valor);
        dados.DefinirValor(QStringLiteral("NOME"), QStringLiteral("Ação € <b>"));
        // As a double this sum is 0.30000000000000004. Column E must show 0.3 although no display
        // format asks for rounding.
        dados.DefinirValor(QStringLiteral("LIVRE"), 0.1 + 0.2);
        dados.DefinirValor(QStringLiteral("HORA"), QDateTime(QDate(2024, 5, 31), QTime(12, 0)));
        dados.Gravar();
    }
    dados.Adicionar();   // a row of nulls
    dados.Gravar();

    const QString arquivo = Arquivo(QStringLiteral("dados.xlsx"));
    ExpXLSX(dados, arquivo);
    const QMap<QString, TCelulaLida> celulas = LerPlanilha(Ler(arquivo));
    // The grid's texts are taken from the same data set, so that the workbook's number and the
    // text on screen can be compared row by row.
    const TDadosGrade grade = DadosDoModelo(dados);

    EXPECT_EQ(celulas.value(QStringLiteral("A1")).Conteudo, QStringLiteral("CODIGO"));
    EXPECT_EQ(celulas.value(QStringLiteral("C1")).Conteudo, QStringLiteral("Valor"));
    for (int l = 0; l < int(valores.size()); ++l) {
        SCOPED_TRACE(valores.at(l).Nome);
        const QString linha = QString::number(l + 2);
        const TCelulaLida codigo = celulas.value(u'A' + linha);
        EXPECT_TRUE(codigo.Numero);
        EXPECT_EQ(codigo.Conteudo, QStringLiteral("7"));

        // 31/05/2024 is day 45443 of the spreadsheet's count.
        const TCelulaLida data = celulas.value(u'B' + linha);
        EXPECT_TRUE(data.Numero);
        EXPECT_EQ(data.Conteudo, QStringLiteral("45443"));
        EXPECT_EQ(data.Formato, QStringLiteral("dd/mm/yyyy"));
        // The time is the fraction of the day: 12:00 is 12/24, so the cell holds 45443 + 0.5. Only
        // the format tells it from a plain date.
        const TCelulaLida hora = celulas.value(u'F' + linha);
        EXPECT_EQ(hora.Conteudo, QStringLiteral("45443.5"));
        EXPECT_EQ(hora.Formato, QStringLiteral("dd/mm/yyyy hh:mm:ss"));

        // The amount: the number the grid shows, in the grid's format.
        const TCelulaLida valor = celulas.value(u'C' + linha);
        EXPECT_TRUE(valor.Numero);
        // The currency symbol has to be quoted in the cell format, so that a spreadsheet takes it
        // as literal text before the number.
        EXPECT_EQ(valor.Formato, QStringLiteral("\"R$ \"#,##0.00"));
        // The expected amount is parsed back from its Brazilian text, so the cell must hold the
        // rounded number and not the full binary value. If that text could not be parsed, -1 would
        // stand in for it and a different amount would fail the check.
        EXPECT_EQ(valor.Conteudo.toDouble(), NumeroBrasileiro(QString::fromUtf8(valores.at(l).DuasCasas)).value_or(-1));
        EXPECT_EQ(grade.Linhas.at(l).at(2), QStringLiteral("R$ ") + QString::fromUtf8(valores.at(l).DuasCasas));

        EXPECT_EQ(celulas.value(u'D' + linha).Conteudo, QStringLiteral("Ação € <b>"));
        EXPECT_FALSE(celulas.value(u'D' + linha).Numero);
        EXPECT_EQ(celulas.value(u'E' + linha).Conteudo, QStringLiteral("0.3"));
        EXPECT_EQ(celulas.value(u'E' + linha).Formato, QStringLiteral("General"));

        // Optional decimals: a whole number shows no decimal point.
        const TCelulaLida quantidade = celulas.value(u'G' + linha);
        // Row 3 holds 3.25 and keeps "0.###"; row 4 holds 4 and changes to "0", since "0.###"
        // would make a spreadsheet show "4." with the point left over. The format is thus chosen
        // cell by cell, not once for the column.
        EXPECT_EQ(quantidade.Conteudo, l % 2 ? QString::number(l) + QStringLiteral(".25") : QString::number(l));
        EXPECT_EQ(quantidade.Formato, l % 2 ? QStringLiteral("0.###") : QStringLiteral("0"));
    }
    // The row of nulls was added last, after the amounts: with 5 amounts they fill rows 2 to 6 and
    // the nulls would be row 7. The cells must be absent from the sheet, not present with an empty
    // text.
    const QString nulos = QString::number(int(valores.size()) + 2);
    for (const QChar coluna : QStringLiteral("ABCDEFG"))
        EXPECT_FALSE(celulas.contains(coluna + nulos)) << qPrintable(coluna + nulos);
}

// More rows than a sheet holds are refused with a clear message.
TEST_F(ExportaGrade, XlsxRecusaLinhasDemais)
{
    TDadosGrade grande;
    grande.Titulos = {QStringLiteral("A")};
    // A sheet has 1048576 rows and the titles take one, which leaves 1048575 for records; this
    // grid has one too many. The rows are copies of one implicitly shared list, so a million of
    // them cost little memory.
    grande.Linhas.fill(QStringList{QString()}, MaximoRegistrosXLSX + 1);
    try {
        ConteudoXLSX(grande);
        // FAIL leaves the test at once when no exception came. The catch is written out because
        // the message itself has to be compared, which EXPECT_THROW would not allow.
        FAIL() << "no error";
    } catch (const EExportacaoGrade &erro) {
        EXPECT_EQ(erro.Mensagem(), QStringLiteral("A planilha comporta no máximo 1048575 registros; a grade tem 1048576."));
    }
}

// A file that cannot be written gives a clear error and leaves nothing
// behind; an existing file stays as it was.
TEST_F(ExportaGrade, CaminhoSemGravacaoNaoDeixaArquivo)
{
    const QString semPasta = Arquivo(QStringLiteral("nao/existe/Consulta.csv"));
    try {
        ExportarDadosGrade(FDados, semPasta, TTipoGrade::Nova);
        FAIL() << "no error";
    } catch (const EExportacaoGrade &erro) {
        EXPECT_TRUE(erro.Mensagem().startsWith(QStringLiteral("Não foi possível gravar o arquivo \""))) << erro.what();
        // The message has to name the complete path, so that the user sees which file failed.
        EXPECT_TRUE(erro.Mensagem().contains(semPasta));
    }
    EXPECT_FALSE(QFileInfo::exists(semPasta));

    // A folder where nothing may be written, holding an older export.
    const QString pasta = Arquivo(QStringLiteral("somenteleitura"));
    ASSERT_TRUE(QDir().mkpath(pasta));
    const QString antigo = pasta + QStringLiteral("/Consulta.xlsx");
    {
        // The inner block closes the file, so its content is on disk before the permissions below
        // are taken away.
        QFile f(antigo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("antigo");
    }
    // Without write permission on the folder no entry can be created, renamed or removed in it, so
    // neither writing directly nor swapping in a temporary file can succeed. Read and execute
    // stay, because the checks still list the folder and open the old file.
    QFile::setPermissions(pasta, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QFile::setPermissions(antigo, QFileDevice::ReadOwner);
    const bool protegida = !QFileInfo(pasta).isWritable() && !QFileInfo(antigo).isWritable();
    if (protegida) {   // root writes anywhere; then only the first half applies
        EXPECT_THROW(ExportarDadosGrade(FDados, antigo, TTipoGrade::Nova), EExportacaoGrade);
        EXPECT_EQ(Ler(antigo), QByteArray("antigo"));
        // Hidden files are counted as well, so a temporary file left beside the target would be
        // noticed: only the old export may remain.
        EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
    // Write permission is given back because the temporary folder's contents cannot be deleted
    // without it. The checks above are EXPECTs, which go on after a failure, so this line is still
    // reached.
    QFile::setPermissions(pasta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The save dialog's filter, and the type preselected from the proposed
// extension.
TEST(ExportaGradeDialogo, FiltroEPosicaoDaExtensao)
{
    // The filter is a chain of description|pattern pairs. The newer grid puts the xlsx pair in
    // second place, which shifts the positions of the pairs after it.
    EXPECT_EQ(FiltroExportacao(TTipoGrade::Antiga),
              QStringLiteral("Arquivos do Excel|*.xls|Arquivos RichText|*.rtf|Arquivos HTML|*.html|"
                             "Arquivo Texto|*.txt|Arquivo CSV|*.csv"));
    EXPECT_EQ(FiltroExportacao(TTipoGrade::Nova),
              QStringLiteral("Arquivos do Excel (até 65635 linhas)|*.xls|Arquivos do Excel (até 1048576 linhas)|*.xlsx|"
                             "Arquivos RichText|*.rtf|Arquivos HTML|*.html|Arquivo Texto|*.txt|Arquivo CSV|*.csv"));
    // Positions count pairs from zero: HTML is the third pair of the older grid, hence 2, and CSV
    // the sixth of the newer, hence 5. An extension the grid does not offer, such as XLSX in the
    // older one, falls back to the first pair.
    EXPECT_EQ(IndiceFiltroExportacao(TTipoGrade::Antiga, QStringLiteral("HTML")), 2);
    EXPECT_EQ(IndiceFiltroExportacao(TTipoGrade::Nova, QStringLiteral("CSV")), 5);
    EXPECT_EQ(IndiceFiltroExportacao(TTipoGrade::Antiga, QStringLiteral("XLSX")), 0);
}

// Cell texts as the grid shows them; numbers without the noise of binary
// fractions, or by the field's display format.
TEST(ExportaGradeTexto, TextoDaCelula)
{
    struct Caso {
        const char *nome;
        QVariant valor;
        QString formato;
        QString esperado;
    };
    // The type held by the QVariant picks the rule. A double without a format gets grouping and at
    // least two decimals, yet 1.2345 keeps its four; an int gets no grouping. "0.###" rounds
    // 1234.5678 to 1234,568. A date and time drops its time part only at exact midnight, so one
    // second later it is shown. A number format given to a date or a text is ignored.
    const QList<Caso> casos = {
        {"nulo", QVariant(), QString(), QString()},
        {"soma com resíduo", 0.1 + 0.2, QString(), QStringLiteral("0,30")},
        {"valor calculado", 89 * 123.45, QString(), QStringLiteral("10.987,05")},
        {"negativo", -1234.5, QString(), QStringLiteral("-1.234,50")},
        {"valor sem máscara", 918.2, QString(), QStringLiteral("918,20")},
        {"valor inteiro em fração", 1058.0, QString(), QStringLiteral("1.058,00")},
        {"taxa com mais casas", 1.2345, QString(), QStringLiteral("1,2345")},
        {"valor grande", 123456789.5, QString(), QStringLiteral("123.456.789,50")},
        {"inteiro", 1234567, QString(), QStringLiteral("1234567")},
        {"moeda", 1234.5, QStringLiteral("#,##0.00"), QStringLiteral("1.234,50")},
        {"moeda com símbolo", 7.0, QStringLiteral("R$ #,##0.00"), QStringLiteral("R$ 7,00")},
        {"decimais opcionais", 1234.5678, QStringLiteral("0.###"), QStringLiteral("1234,568")},
        {"inteiro agrupado", 1234567, QStringLiteral("#,##0"), QStringLiteral("1.234.567")},
        {"data", QDate(2024, 2, 9), QString(), QStringLiteral("09/02/2024")},
        {"data e hora", QDateTime(QDate(2024, 2, 9), QTime(7, 5, 3)), QString(), QStringLiteral("09/02/2024 07:05:03")},
        {"data em coluna de data e hora", QDateTime(QDate(2026, 12, 16), QTime(0, 0)), QString(),
         QStringLiteral("16/12/2026")},
        {"um segundo após a meia-noite", QDateTime(QDate(2026, 12, 16), QTime(0, 0, 1)), QString(),
         QStringLiteral("16/12/2026 00:00:01")},
        {"data e hora mostrada como data", QDateTime(QDate(2024, 2, 9), QTime(7, 5, 3)), QStringLiteral("dd/MM/yyyy"),
         QStringLiteral("09/02/2024")},
        {"data com formato de número", QDate(2024, 2, 9), QStringLiteral("#,##0.00"), QStringLiteral("09/02/2024")},
        {"lógico", true, QString(), QStringLiteral("Sim")},
        {"texto", QStringLiteral("Ação"), QStringLiteral("#,##0.00"), QStringLiteral("Ação")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(TextoCelula(c.valor, c.formato), c.esperado);
    }
    // Amounts: the digits of the value rounded by RoundDec, whatever the
    // binary value says.
    for (const TValorExibido &c : ValoresExibidos()) {
        SCOPED_TRACE(c.Nome);
        EXPECT_EQ(TextoCelula(c.Valor, QStringLiteral("#,##0.00")), QString::fromUtf8(c.DuasCasas));
        // "0.00" asks for no grouping, so the expected text is the same one without the thousands
        // points: 1.234,50 would become 1234,50.
        EXPECT_EQ(TextoCelula(c.Valor, QStringLiteral("0.00")), QString::fromUtf8(c.DuasCasas).remove(u'.'));
    }
}
