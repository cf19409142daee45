/*
 * Prints small reports of numbered lines through the portrait and landscape bases and checks the
 * standard frame, the page numbering, the preview and the printer choice. The fixture fills the
 * global Info and the database alias with known values; a test then declares parameters or changes
 * those globals, builds a report, and reads the text of the resulting PDF page by page. The order
 * matters, because a report takes parameters and globals in when it is constructed, so they must
 * be set beforehand. Workstation options are the exception: they are applied to a finished report
 * object before it is printed.
 */
#include "ArquivoIni.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "EscolhaImpressora.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "LeituraPdf.h"
#include "Parametros.h"
#include "Q_Padrao.h"
#include "frmVisualizarRelatorio.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

// A report of numbered lines under one column title, on either base.
template <class TBase>
class TRelatorioLinhas : public TBase
{
public:
    explicit TRelatorioLinhas(int linhas = 3)
        : FLinhas(linhas)
    {
        // The base is a template parameter, so its members are found only through this->.
        this->ReportTitle = QStringLiteral("Relatório de Conferência");
        this->NomeRelatorio.Caption = QStringLiteral("UVE - 999");
    }

protected:
    // These three methods form the cursor the base drives: rewind, test, advance. Rewinding to 0
    // lets the same report run more than once, and with zero lines the end is true at once, so no
    // detail is drawn.
    void PrimeiroRegistro() override { FAtual = 0; }
    bool FimDosRegistros() const override { return FAtual >= FLinhas; }
    void ProximoRegistro() override { ++FAtual; }
    double AlturaTitulosColunas() const override { return 6; }
    void DesenharTitulosColunas(TPaginaRelatorio &pagina, const QRectF &area) override
    {
        pagina.Texto(area, QStringLiteral("Descrição da linha"), FonteRelatorio(9, true));
    }
    // The row height decides the page counts expected below: 40 lines fit one portrait page but
    // need two landscape ones, and 60 need two portrait pages. Changing it means rechecking those
    // numbers.
    double AlturaDetalhe() const override { return 5; }
    void DesenharDetalhe(TPaginaRelatorio &pagina, const QRectF &area) override
    {
        // FAtual counts from 0 and the text from 1, so a report of 60 runs from "Linha 1" to
        // "Linha 60".
        pagina.Texto(area, QStringLiteral("Linha %1").arg(FAtual + 1), FonteRelatorio(9));
    }

private:
    int FLinhas;
    int FAtual = 0;
};

using TRetratoLinhas = TRelatorioLinhas<TQ_Padrao>;
using TPaisagemLinhas = TRelatorioLinhas<TQ_Padrao_L>;

QByteArray FiguraPng(Qt::GlobalColor cor)
{
    QImage figura(120, 120, QImage::Format_RGB32);
    figura.fill(cor);
    QByteArray bytes;
    QBuffer saida(&bytes);
    saida.open(QIODevice::WriteOnly);
    // The format must be named, since a buffer has no file suffix from which Qt could guess it.
    figura.save(&saida, "PNG");
    return bytes;
}

void DeclararParametro(const QString &modulo, const QString &codigo, const QString &tipo, const QString &valor,
                       const QString &itens = QString())
{
    // A failed ASSERT returns from this helper only; the calling test is marked as failed but
    // carries on. The code is also passed as the parameter's description argument position, so
    // both texts are equal.
    ASSERT_TRUE(NovoParametro(modulo, codigo, codigo, tipo, 30, 0, valor, QStringLiteral("S"), QString(), QString(),
                              itens, QString()));
}

// The issuing user line of "UVEZ": shown or not, the time or not, its words.
void DeclararUsuarioRelatorio(const QString &valor)
{
    // The pieces of the value follow these items in order: "True|True|Impresso por" sets EXIBIR,
    // HORA and TEXTO.
    DeclararParametro(QStringLiteral("UVEZ"), QStringLiteral("USERRELF"), QStringLiteral("V"), valor,
                      QStringLiteral("EXIBIR|Exibir usuário|L;HORA|Exibir hora|L;TEXTO|Texto|C|30"));
}


} // namespace

// Supplies known client, module and user texts for the page frame, and restores the two globals it
// changes, Info and the alias, after each test.
class Relatorios : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // Laying out pages and opening windows needs a QApplication, so the test stops here
        // without one.
        ASSERT_TRUE(TemQApplication()) << "the report tests need a QApplication";
        ASSERT_TRUE(pasta.isValid());
        FInfoSalvo = Info;
        FAliasSalvo = BancoSQL.Alias;
        // The tests look for these texts in the PDF, by the same Info fields, so each needs a
        // distinct value.
        Info.ModuloExtenso = QStringLiteral("Dívida Ativa");
        Info.Titulo2 = QStringLiteral("Secretaria Municipal da Fazenda");
        Info.Titulo3 = QStringLiteral("Departamento de Tributação");
        Info.NomeUsuario = QStringLiteral("Maria da Conceição");
        Info.Cliente.ClienteExtenso = QStringLiteral("Prefeitura Municipal de Água Clara");
        Info.Cliente.Slogan = QStringLiteral("Trabalho e progresso");
        Info.Cliente.Logotipo = FiguraPng(Qt::darkGreen);
        Info.Caminho = pasta.path();
        // The production alias is the starting point, so the test-database mark appears only where
        // a test sets another alias.
        BancoSQL.Alias = QStringLiteral("QELM2000");
    }
    void TearDown() override
    {
        Info = FInfoSalvo;
        BancoSQL.Alias = FAliasSalvo;
        TesteBanco::TearDown();
    }

    // Saves the report in the temporary folder and returns one string of text per page. Calls that
    // keep the default name write to the same file, so a test that inspects the file afterwards
    // gives it a name of its own.
    QStringList Pdf(TRelatorioBandas &relatorio, const QString &nome = QStringLiteral("relatorio.pdf"))
    {
        const QString arquivo = pasta.filePath(nome);
        relatorio.SalvarPDF(arquivo);
        return PaginasDoPdf(arquivo);
    }

    // Deleted with its contents when the fixture is destroyed, so the PDFs need no clean-up.
    QTemporaryDir pasta;

private:
    TInfo FInfoSalvo;
    QString FAliasSalvo;
};

// Every page carries the standard header and footer; with the total on,
// pages read "Página: n/2"; the user line has its own words and the date
// its time; the count of printed rows closes the last page only.
TEST_P(Relatorios, CabecalhoRodapeENumeracaoNoPdf)
{
    // Declared before the report exists, because the constructor is what reads the page total
    // setting.
    DeclararParametro(QStringLiteral("KOLT"), QStringLiteral("HABETTPG"), QStringLiteral("L"), QStringLiteral("S"));
    DeclararUsuarioRelatorio(QStringLiteral("True|True|Impresso por"));

    TRetratoLinhas relatorio(60);
    const QStringList paginas = Pdf(relatorio, QStringLiteral("retrato.pdf"));
    // An ASSERT, because the checks below index both pages.
    ASSERT_EQ(paginas.size(), 2);
    EXPECT_EQ(relatorio.PageCount, 2);
    EXPECT_EQ(relatorio.RegistrosImpressos(), 60);
    // A4 portrait, width first, in millimetres.
    EXPECT_EQ(TamanhoDaPagina(pasta.filePath(QStringLiteral("retrato.pdf"))), QSize(210, 297));

    const QRegularExpression dataComHora(QStringLiteral("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d"));
    for (int i = 0; i < paginas.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const QString &pagina = paginas.at(i);
        for (const QString &texto : {Info.Cliente.ClienteExtenso, Info.Cliente.Slogan, Info.Titulo2, Info.Titulo3,
                                     Info.ModuloExtenso, QStringLiteral("Relatório de Conferência"),
                                     QStringLiteral("Descrição da linha"), QStringLiteral("UVE - 999"),
                                     QStringLiteral("Impresso por Maria da Conceição"),
                                     QStringLiteral("Página: %1/2").arg(i + 1)})
            EXPECT_TRUE(pagina.contains(texto)) << texto.toStdString();
        EXPECT_TRUE(dataComHora.match(pagina).hasMatch());
        // Comparing with i == 1 checks both sides at once: the count is absent from the first page
        // and present on the second.
        EXPECT_EQ(pagina.contains(QStringLiteral("60 Registro(s) Impresso(s)")), i == 1);
    }
    // The word boundary keeps "Linha 10" to "Linha 19" from passing as "Linha 1".
    EXPECT_TRUE(paginas.at(0).contains(QRegularExpression(QStringLiteral("Linha 1\\b"))));
    EXPECT_TRUE(paginas.at(1).contains(QStringLiteral("Linha 60")));
}

// A one-page report shows no "/1"; without USERRELF there is no user line
// and the date has no time; an empty report still prints its frame; a
// client without a logo prints the titles alone.
TEST_P(Relatorios, UmaPaginaSemTotalESemUsuario)
{
    DeclararParametro(QStringLiteral("KOLT"), QStringLiteral("HABETTPG"), QStringLiteral("L"), QStringLiteral("S"));

    // Zero lines still give one page, so this covers the empty report and the single page
    // together.
    TRetratoLinhas relatorio(0);
    const QStringList paginas = Pdf(relatorio);
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_TRUE(paginas.at(0).contains(QStringLiteral("Página: 1")));
    // The total is switched on above, yet a report of one page must leave it out.
    EXPECT_FALSE(paginas.at(0).contains(QStringLiteral("Página: 1/")));
    EXPECT_FALSE(paginas.at(0).contains(QStringLiteral("Emitido por")));
    EXPECT_FALSE(relatorio.QRLabelUsuarioFixo.Enabled);
    // The caption is filled in with its default words even though the label is disabled and
    // nothing is printed.
    EXPECT_EQ(relatorio.QRLabelUsuarioFixo.Caption, QStringLiteral("Emitido por Maria da Conceição"));
    EXPECT_TRUE(paginas.at(0).contains(ServerNow().toString(QStringLiteral("dd/MM/yyyy"))));
    // Ten characters are exactly dd/MM/yyyy, so no time was added.
    EXPECT_EQ(relatorio.lblDATA.Caption.size(), 10);
    EXPECT_TRUE(paginas.at(0).contains(QStringLiteral("0 Registro(s) Impresso(s)")));
    EXPECT_TRUE(relatorio.Logotipo.Enabled);

    // Cleared before the second report is built; the first already has its logo.
    Info.Cliente.Logotipo.clear();
    TRetratoLinhas semLogotipo(0);
    EXPECT_FALSE(semLogotipo.Logotipo.Enabled);
    // value(0) gives an empty string when there are no pages, so the check fails instead of
    // reading out of range.
    EXPECT_TRUE(Pdf(semLogotipo).value(0).contains(Info.Cliente.ClienteExtenso));

    // The folders in this path do not exist, so the file cannot be opened and the failure must
    // reach the caller as an exception.
    EXPECT_THROW(semLogotipo.SalvarPDF(pasta.filePath(QStringLiteral("nao/existe/relatorio.pdf"))), EKoltErro);
}

// The portrait footer marks a test database with the alias's own name;
// the production alias and the landscape base have no mark.
TEST_P(Relatorios, MarcaDeBancoDeTeste)
{
    struct TCaso {
        const char *nome;
        QString alias;
        bool marcado;
    };
    const QList<TCaso> casos{
        {"alias de teste", QStringLiteral("QELM2000_TESTE"), true},
        {"alias de produção", QStringLiteral("QELM2000"), false},
        {"produção em minúsculas", QStringLiteral("qelm2000"), false},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Set before the report is built, since the mark's Enabled is already checked before any
        // printing.
        BancoSQL.Alias = caso.alias;
        TRetratoLinhas retrato(3);
        EXPECT_EQ(retrato.qlblBdTeste.Enabled, caso.marcado);
        const QString pagina = Pdf(retrato).value(0);
        // Anchored at the end of the page text: the mark must follow the page number and be the
        // last thing printed.
        EXPECT_EQ(pagina.contains(QRegularExpression(QStringLiteral("Página: 1\\s+TESTE\\s*$"))), caso.marcado)
            << pagina.toStdString();
    }
    // The same test alias that marks the portrait page must leave the landscape page unmarked.
    BancoSQL.Alias = QStringLiteral("QELM2000_TESTE");
    TPaisagemLinhas paisagem(3);
    EXPECT_FALSE(Pdf(paisagem).value(0).contains(QStringLiteral("TESTE")));
}

// The landscape base prints on an A4 landscape page with the same frame.
TEST_P(Relatorios, PaisagemTemOMesmoQuadro)
{
    TPaisagemLinhas relatorio(40);
    const QStringList paginas = Pdf(relatorio, QStringLiteral("paisagem.pdf"));
    // The 40 lines that fit one portrait page spill onto a second page here, and the frame is
    // checked on that last page because the row count is printed there.
    ASSERT_EQ(paginas.size(), 2);
    EXPECT_EQ(TamanhoDaPagina(pasta.filePath(QStringLiteral("paisagem.pdf"))), QSize(297, 210));
    for (const QString &texto : {Info.Cliente.ClienteExtenso, Info.ModuloExtenso, QStringLiteral("UVE - 999"),
                                 QStringLiteral("Página: 2"), QStringLiteral("40 Registro(s) Impresso(s)")})
        EXPECT_TRUE(paginas.at(1).contains(texto)) << texto.toStdString();
}

// A module row with Usar_Imagem "S" puts its banner in place of the logo,
// titles and date on the portrait base only; without the column nothing
// changes.
TEST_P(Relatorios, FaixaDoModulo)
{
    {
        // Built while the column does not exist yet; the inner block destroys this report before
        // the table is altered.
        TRetratoLinhas semColuna(1);
        EXPECT_TRUE(semColuna.Usar_Imagem.isNull());
        EXPECT_FALSE(semColuna.QRDBImage_Padrao.Enabled);
    }
    Banco().Executar(QStringLiteral("alter table UVE_MODULOS add USAR_IMAGEM char(1)"));
    // The binary column has a different type on each server: bytea on PostgreSQL, a blob of
    // sub_type 0 on the other.
    Banco().Executar(Postgres() ? QStringLiteral("alter table UVE_MODULOS add IMAGEM bytea")
                                : QStringLiteral("alter table UVE_MODULOS add IMAGEM blob sub_type 0 segment size 80"));
    QSqlQuery gravar(Banco().Conexao());
    ASSERT_TRUE(gravar.prepare(
        QStringLiteral("update UVE_MODULOS set USAR_IMAGEM = 'S', IMAGEM = :IMAGEM where MODULO = 'KOLT'")));
    // The image is bound as bytes rather than written into the SQL text, so one statement serves
    // both servers.
    gravar.bindValue(QStringLiteral(":IMAGEM"), FiguraPng(Qt::darkBlue));
    ASSERT_TRUE(gravar.exec());

    TRetratoLinhas retrato(1);
    EXPECT_EQ(retrato.Usar_Imagem.toString(), QStringLiteral("S"));
    EXPECT_TRUE(retrato.QRDBImage_Padrao.Enabled);
    EXPECT_FALSE(retrato.QRDBImage_Padrao.Picture.isNull());
    const QString pagina = Pdf(retrato, QStringLiteral("faixa.pdf")).value(0);
    EXPECT_FALSE(pagina.contains(Info.Cliente.ClienteExtenso));
    EXPECT_FALSE(pagina.contains(Info.Titulo2));
    // The banner replaces the client's titles but not the report's own title.
    EXPECT_TRUE(pagina.contains(QStringLiteral("Relatório de Conferência")));

    // The module row still asks for the banner, yet the landscape page keeps the client's name.
    TPaisagemLinhas paisagem(1);
    EXPECT_TRUE(Pdf(paisagem).value(0).contains(Info.Cliente.ClienteExtenso));
}

// The workstation's options switch frame elements off; the page total in
// words comes from IMPTOTPG.
TEST_P(Relatorios, OpcoesDeImpressaoDaEstacao)
{
    struct TCaso {
        const char *caso;
        QStringList linhas;   // of section IMPRESSORA
        bool data, hora, sumario, pagina, nome;
    };
    const QList<TCaso> casos{
        {"sem arquivo", {}, true, false, true, true, true},
        {"data com hora", {QStringLiteral("ImpHora=S")}, true, true, true, true, true},
        {"sem data", {QStringLiteral("ImpData=N"), QStringLiteral("ImpHora=S")}, false, false, true, true, true},
        {"sem sumário", {QStringLiteral("ImpSumario=N")}, true, false, false, true, true},
        {"sem página", {QStringLiteral("ImpPag=N")}, true, false, true, false, true},
        {"sem nome", {QStringLiteral("ImpNome=n")}, true, false, true, true, false},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.caso);
        // Removes the options written by the previous case, so each case starts from the defaults.
        QFile::remove(ArquivoConfiguracaoLocal());
        // Splits at the first equals sign: "ImpHora=S" is stored as key ImpHora with value S.
        for (const QString &linha : caso.linhas)
            GravarIni(ArquivoConfiguracaoLocal(), QStringLiteral("IMPRESSORA"), linha.section(u'=', 0, 0),
                      linha.section(u'=', 1));
        TRetratoLinhas relatorio(2);
        AplicarOpcoesImpressao(relatorio, TArquivoIni(ArquivoConfiguracaoLocal()));
        EXPECT_EQ(relatorio.lblDATA.Enabled, caso.data);
        // The caption has 16 characters with the time, as in "15/03/2026 10:30", and 10 without
        // it. The time is checked only when the date is shown, so in "sem data" the ImpHora option
        // has no say.
        if (caso.data) {
            EXPECT_EQ(relatorio.lblDATA.Caption.size(), caso.hora ? 16 : 10);
        }
        EXPECT_EQ(relatorio.QRSysData1.Enabled, caso.sumario);
        EXPECT_EQ(relatorio.lblqreg.Enabled, caso.sumario);
        EXPECT_EQ(relatorio.QRSysData_Pagina.Enabled, caso.pagina);
        EXPECT_EQ(relatorio.NomeRelatorio.Enabled, caso.nome);
        // This shape goes with both elements: it is on only while the report name and the page
        // number are both printed.
        EXPECT_EQ(relatorio.QRShape2.Enabled, caso.nome && caso.pagina);
        // No case declares IMPTOTPG, so the total in words stays off.
        EXPECT_FALSE(relatorio.QRLabel_Pagina.Enabled);

        TPaisagemLinhas paisagem(2);
        AplicarOpcoesImpressao(paisagem, TArquivoIni(ArquivoConfiguracaoLocal()));
        // The landscape base keeps its row count in a different label, but the same option
        // controls it.
        EXPECT_EQ(paisagem.lblqregcount.Enabled, caso.sumario);
        EXPECT_EQ(paisagem.QRSysData_Pagina.Enabled, caso.pagina);
    }

    // The last case left ImpNome=n behind, which would otherwise apply to the report below.
    QFile::remove(ArquivoConfiguracaoLocal());
    DeclararParametro(QStringLiteral("KOLT"), QStringLiteral("IMPTOTPG"), QStringLiteral("L"), QStringLiteral("S"));
    DeclararParametro(QStringLiteral("KOLT"), QStringLiteral("HABETTPG"), QStringLiteral("L"), QStringLiteral("S"));
    TRetratoLinhas relatorio(60);
    AplicarOpcoesImpressao(relatorio, TArquivoIni(ArquivoConfiguracaoLocal()));
    // The caption already holds the total before anything is saved, so the page count is known by
    // the time the options are applied.
    EXPECT_EQ(relatorio.QRLabel_Pagina.Caption, QStringLiteral(" de 2"));
    const QStringList paginas = Pdf(relatorio, QStringLiteral("total.pdf"));
    ASSERT_EQ(paginas.size(), 2);
    // With both total settings on, the words win: "1 de 2" rather than "1/2".
    EXPECT_TRUE(paginas.at(0).contains(QStringLiteral("Página: 1 de 2"))) << paginas.at(0).toStdString();
    EXPECT_TRUE(paginas.at(1).contains(QStringLiteral("Página: 2 de 2")));
}

// The preview shows the pages with thumbnails and finds a text; HABTHUMB
// "N" hides the side panel.
TEST_P(Relatorios, VisualizacaoComMiniaturasEPesquisa)
{
    TRetratoLinhas relatorio(60);
    QPrinter impressora(QPrinter::HighResolution);
    TfrmVisualizarRelatorio janela(relatorio, impressora);
    // isVisible() is true only inside a shown window, so the panel checks mean something only
    // after show().
    janela.show();
    EXPECT_EQ(janela.QuantidadePaginas(), 2);
    EXPECT_EQ(janela.lstMiniaturas->count(), 2);
    EXPECT_TRUE(janela.lstMiniaturas->isVisible());
    EXPECT_EQ(janela.PaginaAtual(), 1);
    // The page prints "Linha 55" with a capital, so the search ignores case; a match also moves
    // the preview to the page that holds it.
    EXPECT_TRUE(janela.Pesquisar(QStringLiteral("linha 55")));
    EXPECT_EQ(janela.PaginaAtual(), 2);
    EXPECT_EQ(janela.lblPagina->text(), QStringLiteral("Página 2 de 2"));
    EXPECT_FALSE(janela.Pesquisar(QStringLiteral("linha 61")));
    // A failed search leaves the current page where it was.
    EXPECT_EQ(janela.PaginaAtual(), 2);

    DeclararParametro(QStringLiteral("KOLT"), QStringLiteral("HABTHUMB"), QStringLiteral("L"), QStringLiteral("N"));
    TRetratoLinhas semMiniaturas(1);
    TfrmVisualizarRelatorio outra(semMiniaturas, impressora);
    // Shown as well, since in an unshown window the panel would count as invisible whatever the
    // parameter said.
    outra.show();
    EXPECT_FALSE(outra.lstMiniaturas->isVisible());
    EXPECT_EQ(outra.lstMiniaturas->count(), 0);
}

// CreatePreview asks the printer first: a cancel shows no preview; the
// orientation chosen there becomes the report's, and the title is given.
TEST_P(Relatorios, CreatePreviewPerguntaAImpressora)
{
    // Set up before the call because the dialog opens inside CreatePreview, which returns only
    // after it is answered.
    QuandoAbrir<QPrintDialog>([](QPrintDialog *dialogo) { dialogo->reject(); });
    CreatePreview<TRetratoLinhas>(QStringLiteral("Título dado"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    QString titulo;
    int paginas = 0;
    QuandoAbrir<QPrintDialog>([&](QPrintDialog *dialogo) {
        // Setting the orientation on the dialog's own printer is how the clerk's choice reaches
        // the report.
        dialogo->printer()->setPageOrientation(QPageLayout::Landscape);
        dialogo->done(QDialog::Accepted);
        // Registered from within the first action, because the preview opens only after the
        // printer dialog has been accepted.
        QuandoAbrir<TfrmVisualizarRelatorio>([&](TfrmVisualizarRelatorio *janela) {
            titulo = janela->windowTitle();
            paginas = janela->QuantidadePaginas();
            janela->accept();
        });
    });
    // The factory form lets the test choose 40 lines; the form that takes the type alone builds
    // the report with its default of 3.
    CreatePreview([] { return std::unique_ptr<TRelatorioPadrao>(new TRetratoLinhas(40)); },
                  QStringLiteral("Título dado"));
    EXPECT_EQ(titulo, QStringLiteral("Título dado"));
    EXPECT_EQ(paginas, 2);   // 40 lines fill one portrait page but not one landscape page
}

// One print dialog per report: the printer chosen before the preview (a PDF
// file here) is where "Imprimir" sends the pages, without asking again.
TEST_P(Relatorios, CreatePreviewImprimeOndeFoiEscolhido)
{
    // Hides the fixture's folder of the same name; the PDF goes to this local one.
    QTemporaryDir pasta;
    const QString destino = pasta.filePath(QStringLiteral("relatorio.pdf"));
    int escolhas = 0;
    // Stands in for the printer dialog: it sends the output to a PDF file and returns true for a
    // confirmed choice. The count shows whether printing asks a second time.
    TFabrica<IEscolhaImpressora>::RegistrarChamada([&](QPrinter &impressora, QWidget *) {
        ++escolhas;
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(destino);
        return true;
    });
    QuandoAbrir<TfrmVisualizarRelatorio>([](TfrmVisualizarRelatorio *janela) {
        janela->ImprimirClick();
        janela->accept();
    });
    EXPECT_TRUE(CreatePreview([] { return std::unique_ptr<TRelatorioPadrao>(new TRetratoLinhas(40)); },
                              QStringLiteral("Título dado")));
    // The registered function holds references to this test's local variables, so it must be
    // removed before they go out of scope.
    TFabrica<IEscolhaImpressora>::Remover();
    EXPECT_EQ(escolhas, 1);
    // The orientation was not changed, so the 40 lines fit on a single portrait page.
    EXPECT_EQ(PaginasDoPdf(destino).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Servidores, Relatorios, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
