#include "AmbienteTeste.h"
#include "ConjuntoDados.h"
#include "ExportaGrade.h"
#include "PlanilhaXLSX.h"
#include "Win1252.h"
#include "ZipArquivo.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <memory>

class ExportaGrade : public testing::Test
{
protected:
    void SetUp() override
    {
        FPasta = PastaTemporariaTeste(QStringLiteral("exporta"));
        ASSERT_TRUE(FPasta->isValid());

        // Texts that break naive writers: separators, quotes, markup,
        // accents and a character Windows-1252 lacks.
        FDados.Titulos = {QStringLiteral("Código"), QStringLiteral("Nome; Razão"), QStringLiteral("Valor Total")};
        FDados.Linhas = {
            {QStringLiteral("1"), QStringLiteral("Ação \"Já\", & <Cia>"), QStringLiteral("1.234,5")},
            {QStringLiteral("2"), QStringLiteral("linha\nquebrada"), QStringLiteral("€ ≠")},
        };
    }

    QString Arquivo(const QString &nome) const { return FPasta->filePath(nome); }

    static QByteArray Ler(const QString &arquivo)
    {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::unique_ptr<QTemporaryDir> FPasta;
    TDadosGrade FDados;
};

namespace {

// The texts of the cells of a sheet, row by row, read back from the
// workbook's XML.
QList<QStringList> expg_CelulasDaPlanilha(const QByteArray &planilha)
{
    QList<QStringList> linhas;
    QXmlStreamReader xml(planilha);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("row"))
            linhas.append(QStringList());
        else if (xml.name() == QLatin1String("t") && !linhas.isEmpty())
            linhas.last().append(xml.readElementText());
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return linhas;
}

} // namespace

// The file's extension picks the format, ignoring case; csv separates by ","
// in the older grid and by ";" in the newer; an unknown extension, and xlsx
// in the older grid, get HTML.
TEST_F(ExportaGrade, FormatoPelaExtensaoESeparadorPeloTipoDeGrade)
{
    ExportarDadosGrade(FDados, Arquivo(QStringLiteral("x.CSV")), TTipoGrade::Antiga);
    ExportarDadosGrade(FDados, Arquivo(QStringLiteral("y.csv")), TTipoGrade::Nova);
    EXPECT_EQ(Ler(Arquivo(QStringLiteral("x.CSV"))),
              ParaWin1252(QStringLiteral("Código,Nome; Razão,Valor Total\r\n"
                                         "1,\"Ação \"\"Já\"\", & <Cia>\",\"1.234,5\"\r\n"
                                         "2,\"linha\nquebrada\",€ ≠\r\n")));
    EXPECT_EQ(Ler(Arquivo(QStringLiteral("y.csv"))),
              ParaWin1252(QStringLiteral("Código;\"Nome; Razão\";Valor Total\r\n"
                                         "1;\"Ação \"\"Já\"\", & <Cia>\";1.234,5\r\n"
                                         "2;\"linha\nquebrada\";€ ≠\r\n")));
    EXPECT_TRUE(Ler(Arquivo(QStringLiteral("y.csv"))).endsWith("\x80 ?\r\n"));   // Windows-1252 lacks the ≠

    for (const char *nome : {"consulta.dat", "semextensao"}) {
        SCOPED_TRACE(nome);
        ExportarDadosGrade(FDados, Arquivo(QString::fromLatin1(nome)), TTipoGrade::Nova);
        const QString html = QString::fromUtf8(Ler(Arquivo(QString::fromLatin1(nome))));
        EXPECT_TRUE(html.startsWith(QStringLiteral("<!DOCTYPE html>")));
        EXPECT_TRUE(html.contains(QStringLiteral("<td>Ação &quot;Já&quot;, &amp; &lt;Cia&gt;</td>")));
        EXPECT_TRUE(html.contains(QStringLiteral("<td>€ ≠</td>")));
    }
    EXPECT_EQ(FormatoPorExtensao(QStringLiteral("a.xlsx"), TTipoGrade::Antiga), TFormatoExportacao::HTML);
    EXPECT_EQ(FormatoPorExtensao(QStringLiteral("a.XLSX"), TTipoGrade::Nova), TFormatoExportacao::XLSX);
}

// txt: tab-separated, a blank closing each line, line breaks inside a cell
// made blanks; rtf: a real RTF document whose lines are the tab-separated
// cells; xls: the spreadsheet XML with every cell as text.
TEST_F(ExportaGrade, TextoRtfEXls)
{
    EXPECT_EQ(ConteudoTXT(FDados), ParaWin1252(QStringLiteral("Código\tNome; Razão\tValor Total \r\n"
                                                              "1\tAção \"Já\", & <Cia>\t1.234,5 \r\n"
                                                              "2\tlinha quebrada\t€ ≠ \r\n")));

    const QByteArray rtf = ConteudoRTF(FDados);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    EXPECT_TRUE(rtf.contains("{\\b C\\'f3digo\\tab Nome; Raz\\'e3o\\tab Valor Total}\\par"));
    EXPECT_TRUE(rtf.contains("\\'80 \\u8800?\\par"));
    EXPECT_TRUE(rtf.trimmed().endsWith('}'));

    const QByteArray xls = ConteudoXLS(FDados);
    QXmlStreamReader xml(xls);
    QStringList textos;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Data")) {
            EXPECT_EQ(xml.attributes().value(QLatin1String("ss:Type")), QLatin1String("String"));
            textos.append(xml.readElementText());
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(textos.size(), 9);
    EXPECT_EQ(textos.value(4), QStringLiteral("Ação \"Já\", & <Cia>"));
}

// The workbook is a zip with the parts a spreadsheet program needs; the
// sheet holds the titles (bold) and the rows as inline text cells, every
// column formatted as text.
TEST_F(ExportaGrade, XlsxEhUmZipComOsValoresDaPlanilha)
{
    const QString arquivo = Arquivo(QStringLiteral("Consulta.xlsx"));
    ExportarDadosGrade(FDados, arquivo, TTipoGrade::Nova);

    TZipArquivo zip(Ler(arquivo));
    QStringList partes;
    for (int i = 0; i < zip.Count(); ++i)
        partes.append(zip.Nome(i));
    for (const char *parte : {"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
                              "xl/styles.xml", "xl/worksheets/sheet1.xml"})
        EXPECT_TRUE(partes.contains(QString::fromLatin1(parte))) << parte;

    const QByteArray planilha = ExtrairArquivoDoZIP(zip, QStringLiteral("xl/worksheets/sheet1.xml"));
    const QList<QStringList> celulas = expg_CelulasDaPlanilha(planilha);
    ASSERT_EQ(celulas.size(), 3);
    EXPECT_EQ(celulas.at(0), FDados.Titulos);
    EXPECT_EQ(celulas.at(1), FDados.Linhas.at(0));
    EXPECT_EQ(celulas.at(2), FDados.Linhas.at(1));
    EXPECT_TRUE(planilha.contains("<c r=\"B1\" s=\"2\" t=\"inlineStr\">"));
    EXPECT_TRUE(planilha.contains("max=\"16384\""));
    const QByteArray estilos = ExtrairArquivoDoZIP(zip, QStringLiteral("xl/styles.xml"));
    EXPECT_TRUE(estilos.contains("numFmtId=\"49\" fontId=\"1\""));   // the title row: text, bold
}

// ExpXLSX writes every column of a data set with its labels and the texts
// the grid shows.
TEST_F(ExportaGrade, ExpXLSXDeUmConjuntoDeDados)
{
    TConjuntoDados dados(QStringLiteral("memDados"));
    TCampo codigo;
    codigo.Nome = QStringLiteral("CODIGO");
    codigo.Tipo = QMetaType::Int;
    TCampo data;
    data.Nome = QStringLiteral("DATA");
    data.Tipo = QMetaType::QDate;
    data.Rotulo = QStringLiteral("Vencimento");
    TCampo valor;
    valor.Nome = QStringLiteral("VALOR");
    valor.Tipo = QMetaType::Double;
    dados.AdicionarCampo(codigo);
    dados.AdicionarCampo(data);
    dados.AdicionarCampo(valor);
    dados.CriarDados();
    dados.Adicionar();
    dados.DefinirValor(QStringLiteral("CODIGO"), 7);
    dados.DefinirValor(QStringLiteral("DATA"), QDate(2024, 5, 31));
    dados.DefinirValor(QStringLiteral("VALOR"), 1234567.5);
    dados.Gravar();

    const QString arquivo = Arquivo(QStringLiteral("dados.xlsx"));
    ExpXLSX(dados, arquivo);
    const QList<QStringList> celulas =
        expg_CelulasDaPlanilha(ExtrairArquivoDoZIP(Ler(arquivo), QStringLiteral("xl/worksheets/sheet1.xml")));
    ASSERT_EQ(celulas.size(), 2);
    EXPECT_EQ(celulas.at(0), (QStringList{QStringLiteral("CODIGO"), QStringLiteral("Vencimento"), QStringLiteral("VALOR")}));
    EXPECT_EQ(celulas.at(1), (QStringList{QStringLiteral("7"), QStringLiteral("31/05/2024"), QStringLiteral("1.234.567,5")}));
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
        EXPECT_TRUE(erro.Mensagem().contains(semPasta));
    }
    EXPECT_FALSE(QFileInfo::exists(semPasta));

    // A folder where nothing may be written, holding an older export.
    const QString pasta = Arquivo(QStringLiteral("somenteleitura"));
    ASSERT_TRUE(QDir().mkpath(pasta));
    const QString antigo = pasta + QStringLiteral("/Consulta.xlsx");
    {
        QFile f(antigo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("antigo");
    }
    QFile::setPermissions(pasta, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QFile::setPermissions(antigo, QFileDevice::ReadOwner);
    const bool protegida = !QFileInfo(pasta).isWritable() && !QFileInfo(antigo).isWritable();
    if (protegida) {   // root writes anywhere; then only the first half applies
        EXPECT_THROW(ExportarDadosGrade(FDados, antigo, TTipoGrade::Nova), EExportacaoGrade);
        EXPECT_EQ(Ler(antigo), QByteArray("antigo"));
        EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
    QFile::setPermissions(pasta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The save dialog's filter, and the type preselected from the proposed
// extension.
TEST(ExportaGradeDialogo, FiltroEPosicaoDaExtensao)
{
    EXPECT_EQ(FiltroExportacao(TTipoGrade::Antiga),
              QStringLiteral("Arquivos do Excel|*.xls|Arquivos RichText|*.rtf|Arquivos HTML|*.html|"
                             "Arquivo Texto|*.txt|Arquivo CSV|*.csv"));
    EXPECT_EQ(FiltroExportacao(TTipoGrade::Nova),
              QStringLiteral("Arquivos do Excel (até 65635 linhas)|*.xls|Arquivos do Excel (até 1048576 linhas)|*.xlsx|"
                             "Arquivos RichText|*.rtf|Arquivos HTML|*.html|Arquivo Texto|*.txt|Arquivo CSV|*.csv"));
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
    const QList<Caso> casos = {
        {"nulo", QVariant(), QString(), QString()},
        {"soma com resíduo", 0.1 + 0.2, QString(), QStringLiteral("0,3")},
        {"valor calculado", 89 * 123.45, QString(), QStringLiteral("10.987,05")},
        {"negativo", -1234.5, QString(), QStringLiteral("-1.234,5")},
        {"inteiro", 1234567, QString(), QStringLiteral("1234567")},
        {"moeda", 1234.5, QStringLiteral("#,##0.00"), QStringLiteral("1.234,50")},
        {"moeda com símbolo", 7.0, QStringLiteral("R$ #,##0.00"), QStringLiteral("R$ 7,00")},
        {"decimais opcionais", 1234.5678, QStringLiteral("0.###"), QStringLiteral("1234,568")},
        {"inteiro agrupado", 1234567, QStringLiteral("#,##0"), QStringLiteral("1.234.567")},
        {"data", QDate(2024, 2, 9), QString(), QStringLiteral("09/02/2024")},
        {"data e hora", QDateTime(QDate(2024, 2, 9), QTime(7, 5, 3)), QString(), QStringLiteral("09/02/2024 07:05:03")},
        {"lógico", true, QString(), QStringLiteral("Sim")},
        {"texto", QStringLiteral("Ação"), QStringLiteral("#,##0.00"), QStringLiteral("Ação")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(TextoCelula(c.valor, c.formato), c.esperado);
    }
}
