/*
 * Tests the embedded PDF viewer: size limits, searching, page choice, the document list, and
 * documents that cannot be read or drawn. Most tests put a TfrmVisualizarPDF into a plain host
 * widget with Incorporar and hand it either a small PDF made by vispdft_PDF or a broken one.
 * TDialogosTeste collects the messages and questions that would otherwise wait for a person.
 * Drawing happens in the background, so tests that depend on it show the host and run the event
 * loop for a fixed time before looking. The reader's limits are static and shared by all tests, so
 * whoever changes them puts them back.
 */
#include "DialogosTeste.h"
#include "JanelaModalTeste.h"
#include "ArquivosHostis.h"
#include "PDFsHostis.h"
#include "PaginasPDF.h"
#include "ProcessoPDF.h"
#include "frmVisualizarPDF.h"

#include <gtest/gtest.h>

#include <chrono>

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPdfWriter>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

// A PDF of one text per page.
QByteArray vispdft_PDF(const QStringList &paginas)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter escritor(&buffer);
    // At 72 dots per inch one unit is one point, so the text position and the font size use the
    // same measure.
    escritor.setResolution(72);
    QPainter pintor(&escritor);
    for (int i = 0; i < paginas.size(); ++i) {
        // The writer already starts on a page; calling newPage for the first text too would leave
        // a blank page in front and shift every page number.
        if (i > 0)
            escritor.newPage();
        pintor.setFont(QFont(QStringLiteral("Liberation Sans"), 14));
        pintor.drawText(QPointF(50, 80), paginas.at(i));
    }
    // Ending the painter finishes the file. Bytes returned before that would lack the closing part
    // that a reader needs.
    pintor.end();
    return bytes;
}

} // namespace

TEST(VisualizarPDF, LimitesDeTamanhoPorArquivoEPorPagina)
{
    struct Caso {
        const char *nome;
        qint64 bytes;
        int paginas;
        bool valido;
    };
    // Both limits must hold. 103 pages allow 103 x 307200 = 31641600 bytes, enough for 30 MiB,
    // while 102 allow only 31334400. At 500 pages the average is small, so the extra byte breaks
    // the total limit. A count of 0 is taken as 1, which allows exactly 307200.
    const Caso casos[] = {
        {"30 MiB em 103 páginas", 31457280, 103, true},
        {"30 MiB em 102 páginas", 31457280, 102, false},
        {"um byte a mais", 31457281, 500, false},
        {"sem páginas conta uma, dentro", 307200, 0, true},
        {"sem páginas conta uma, fora", 307201, 0, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(TfrmVisualizarPDF::TamanhoValido(c.bytes, c.paginas, 31457280, 307200), c.valido);
    }
}

TEST(VisualizarPDF, ArquivoQueNaoAbreAvisaESalvaOsMesmosBytes)
{
    // Widgets cannot be created without a QApplication.
    ASSERT_TRUE(TemQApplication());
    TDialogosTeste dialogos;
    // Starts like a PDF but has no valid content. QByteArrayLiteral takes its length from the
    // literal, so the zero byte and what follows it are kept.
    const QByteArray estragado = QByteArrayLiteral("%PDF-1.4 isto não é um PDF \x00\xff de verdade");
    const QString erro = QStringLiteral(
        "Não é possível abrir o arquivo desejado. Ele pode estar corrompido, ser inválido ou inexistente!");

    QWidget sem;
    sem.setLayout(new QVBoxLayout);
    // With false the user may not save, so the failure shows one message and asks no question.
    TfrmVisualizarPDF *semDireito = TfrmVisualizarPDF::Incorporar(&sem, false, estragado);
    EXPECT_FALSE(semDireito->Sucesso);
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    const QString motivo = QStringLiteral(
        "\r\n\r\nNão foi possível abrir o documento PDF: ele não é um PDF válido. O programa não foi afetado.");
    EXPECT_EQ(dialogos.mensagens.first().texto, erro + motivo);
    EXPECT_EQ(dialogos.mensagens.first().titulo, QStringLiteral("Carregar arquivo PDF"));
    EXPECT_TRUE(dialogos.perguntas.isEmpty());

    QWidget com;
    com.setLayout(new QVBoxLayout);
    // The answer has to be queued first, because the question comes up while Incorporar is still
    // running.
    dialogos.respostas.enqueue(false);
    TfrmVisualizarPDF *comDireito = TfrmVisualizarPDF::Incorporar(&com, true, estragado);
    EXPECT_FALSE(comDireito->Sucesso);
    ASSERT_EQ(dialogos.perguntas.size(), 1);
    EXPECT_TRUE(dialogos.perguntas.first().startsWith(erro + motivo + QStringLiteral("\r\n\r\nDeseja tentar salvar")));

    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("documento.pdf"));
    // The viewer keeps the bytes it could not open, so they can still be saved unchanged after
    // Sucesso became false.
    EXPECT_EQ(comDireito->ImpDocumento(QStringLiteral("pdf"), QStringLiteral("Arquivo PDF (*.pdf)"), 1, arquivo), arquivo);
    QFile salvo(arquivo);
    ASSERT_TRUE(salvo.open(QIODevice::ReadOnly));
    EXPECT_EQ(salvo.readAll(), estragado);
    // These few bytes are far below both limits, so the refusal comes from the document being
    // unreadable, not from its size.
    EXPECT_FALSE(TfrmVisualizarPDF::ValidarTamanhoArquivo(estragado, 31457280, 307200));
}

TEST(VisualizarPDF, PesquisaVaiAPaginaDoTermo)
{
    ASSERT_TRUE(TemQApplication());
    TDialogosTeste dialogos;
    QWidget hospede;
    hospede.setLayout(new QVBoxLayout);
    hospede.resize(1000, 700);
    TfrmVisualizarPDF *visor = TfrmVisualizarPDF::Incorporar(
        &hospede, true, vispdft_PDF({QStringLiteral("Capa do processo"), QStringLiteral("Certidão de Dívida Ativa")}));
    ASSERT_TRUE(visor->Sucesso);
    EXPECT_EQ(visor->QuantidadePaginas(), 2);
    EXPECT_TRUE(visor->lblTamanho->text().startsWith(QStringLiteral("Tamanho: ")));

    // The page says "Dívida" with a capital, so the search must ignore case.
    visor->edtTermo->setText(QStringLiteral("dívida"));
    EXPECT_TRUE(visor->Pesquisar());
    EXPECT_EQ(visor->PaginaAtual(), 2);
    EXPECT_EQ(visor->lblPagina->text(), QStringLiteral("Página 2 de 2"));

    visor->edtTermo->setText(QStringLiteral("penhora"));
    EXPECT_FALSE(visor->Pesquisar());
    // One message in total also shows that the successful search before it said nothing.
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.first().texto, QStringLiteral("Termo não encontrado!"));

    // The pages are drawn in the background: wait for them before the
    // picture a person looks at.
    hospede.show();
    QDeadlineTimer prazo(1500);
    while (!prazo.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // The picture is saved beside the test program for a person to look at; no check depends on
    // it.
    const QString png = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("visualizar_pdf.png"));
    hospede.grab().save(png);
    // The page in sight came drawn by the reader, at the zoom in use, with
    // its text in ink.
    const QImage pagina = visor->Visualizador->Desenho(1);
    ASSERT_FALSE(pagina.isNull());
    // Desenho counts pages from 0, so 1 is page 2, the one the search went to. The tolerance of 40
    // pixels leaves room for margins around the page.
    EXPECT_NEAR(pagina.width(), visor->Visualizador->viewport()->width(), 40);
    // One pixel darker than 100 on the 0 to 255 grey scale is enough, and both loops stop there. A
    // blank page would have none.
    bool tinta = false;
    for (int y = 0; y < pagina.height() && !tinta; ++y) {
        for (int x = 0; x < pagina.width() && !tinta; ++x)
            tinta = qGray(pagina.pixel(x, y)) < 100;
    }
    EXPECT_TRUE(tinta);
}

// A page chosen while the embedded viewer is still hidden (a search made
// before the hosting window opens) is the page shown once it appears.
TEST(VisualizarPDF, PaginaEscolhidaAntesDeAparecerContinuaAoAparecer)
{
    ASSERT_TRUE(TemQApplication());
    QWidget hospede;
    hospede.setLayout(new QVBoxLayout);
    hospede.resize(1000, 700);
    TfrmVisualizarPDF *visor = TfrmVisualizarPDF::Incorporar(
        &hospede, true, vispdft_PDF({QStringLiteral("um"), QStringLiteral("dois"), QStringLiteral("três")}));
    ASSERT_TRUE(visor->Sucesso);
    visor->spnPagina->setValue(3);
    EXPECT_EQ(visor->PaginaAtual(), 3);

    hospede.show();
    // Showing the host brings layout and resize events. They need time to run, since these are
    // what could send the viewer back to another page.
    QDeadlineTimer prazo(700);
    while (!prazo.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // The current page, the label and the spin box must still agree after the window appears.
    EXPECT_EQ(visor->PaginaAtual(), 3);
    EXPECT_EQ(visor->lblPagina->text(), QStringLiteral("Página 3 de 3"));
    EXPECT_EQ(visor->spnPagina->value(), 3);
}

TEST(VisualizarPDF, ListaMostraOPrimeiroDocumentoAdicionado)
{
    ASSERT_TRUE(TemQApplication());
    QWidget hospede;
    hospede.setLayout(new QVBoxLayout);
    TfrmVisualizarPDF *visor = TfrmVisualizarPDF::Incorporar(&hospede, true);
    // The viewer was embedded without a document, so the first one added is opened at once.
    visor->AdicionarPDF(1, QStringLiteral("Petição inicial"), vispdft_PDF({QStringLiteral("um")}));
    EXPECT_TRUE(visor->Sucesso);
    EXPECT_EQ(visor->QuantidadePaginas(), 1);
    visor->AdicionarPDF(2, QStringLiteral("Anexos"), vispdft_PDF({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(visor->QuantidadePaginas(), 1) << "the second document waits to be chosen";
    // Rows count from 0, so this picks the second document, the one with three pages.
    visor->lstDocumentos->setCurrentRow(1);
    EXPECT_EQ(visor->QuantidadePaginas(), 3);
    // The zoom reads as a Brazilian clerk writes a percentage.
    visor->spnZoom->setValue(100);
    EXPECT_EQ(visor->spnZoom->text(), QStringLiteral("100%"));
}

// A PDF built to hang or crash a reader costs the clerk a message, never the
// program: the reader is ended at its time limit, and the same viewer shows
// the next document.
TEST(VisualizarPDF, DocumentoHostilNaoPrendeOPrograma)
{
    ASSERT_TRUE(TemQApplication());
    const TVigia vigia(QStringLiteral("O PDF no visualizador"), std::chrono::seconds(120));
    // Kept so that the normal limit can be put back before the last document.
    const int segundos = TProcessoPDF::Limites.Segundos;
    // The expected message below says "5 segundos", so the two numbers must change together.
    TProcessoPDF::Limites.Segundos = 5;
    struct Caso
    {
        const char *nome;
        QByteArray bytes;
        bool abre;
        QString motivo;
    };
    // The first document must run into the time limit. The second is just as odd but can be read,
    // so it has to open.
    const Caso casos[] = {
        {"árvore de páginas que contém a si mesma", PDFArvoreQueContemASiMesma(), false,
         QStringLiteral("Não foi possível abrir o documento PDF: ele está danificado ou é complexo demais (a leitura "
                        "passou de 5 segundos e foi interrompida). O programa não foi afetado.")},
        {"200.000 dicionários aninhados", PDFDicionariosAninhados(), true, QString()},
    };
    QWidget hospede;
    hospede.setLayout(new QVBoxLayout);
    TfrmVisualizarPDF *visor = TfrmVisualizarPDF::Incorporar(&hospede, false);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A new collector for each document, so the message count starts at zero every time.
        TDialogosTeste dialogos;
        EXPECT_EQ(visor->Atualizar(c.bytes), c.abre);
        if (!c.abre) {
            ASSERT_EQ(dialogos.mensagens.size(), 1);
            EXPECT_TRUE(dialogos.mensagens.first().texto.endsWith(QStringLiteral("\r\n\r\n") + c.motivo))
                << dialogos.mensagens.first().texto.toStdString();
        }
    }
    TProcessoPDF::Limites.Segundos = segundos;
    // The same viewer opens an ordinary document after the failure, which shows that nothing of
    // the interrupted reading stays behind.
    EXPECT_TRUE(visor->Atualizar(vispdft_PDF({QStringLiteral("um"), QStringLiteral("dois")})));
    EXPECT_EQ(visor->QuantidadePaginas(), 2);
}

// A page the reader fails to draw once the document is open (here: its
// memory cut short) stays blank, and the clerk is told once.
TEST(VisualizarPDF, PaginaQueOLeitorNaoDesenhaAvisaUmaVez)
{
    ASSERT_TRUE(TemQApplication());
    TDialogosTeste dialogos;
    QWidget hospede;
    hospede.setLayout(new QVBoxLayout);
    hospede.resize(1000, 700);
    TfrmVisualizarPDF *visor = TfrmVisualizarPDF::Incorporar(
        &hospede, true, vispdft_PDF({QStringLiteral("um"), QStringLiteral("dois"), QStringLiteral("três")}));
    ASSERT_TRUE(visor->Sucesso);
    const qint64 memoria = TProcessoPDF::Limites.Memoria;
    // Lowered only after the document has opened. Set earlier, the limit could make the opening
    // fail instead of the drawing.
    TProcessoPDF::Limites.Memoria = qint64(16) * 1024 * 1024;
    hospede.show();
    QDeadlineTimer prazo(1000);
    while (!prazo.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // Asks for another page while memory is still short. Its failure must not add a second
    // message.
    visor->spnPagina->setValue(3);
    prazo = QDeadlineTimer(500);
    while (!prazo.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // Restored before the ASSERT below, which could leave the test early and pass the small limit
    // on to later tests.
    TProcessoPDF::Limites.Memoria = memoria;

    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.first().titulo, QStringLiteral("Visualização de PDF"));
    EXPECT_TRUE(dialogos.mensagens.first().texto.endsWith(QStringLiteral("O programa não foi afetado.")));
    // Index 2 is page 3. It has no drawing, yet it stays the current page.
    EXPECT_TRUE(visor->Visualizador->Desenho(2).isNull());
    EXPECT_EQ(visor->PaginaAtual(), 3);
}
