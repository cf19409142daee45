/*
 * Drives the documents panel with real clicks against a test database and checks its list,
 * preview, messages, audit entries and stored rows. The fixture places one frame in a dialog and
 * swaps the desktop's file opener for a lambda that records each path it is given. Tests usually
 * store documents first and then call Abrir, because binding the frame is what loads the list and
 * previews the first row. Answers to questions and dialogs have to be arranged before the click
 * that needs them. Every test runs once for each configured database server.
 */
#include "AberturaArquivo.h"
#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoTeste.h"
#include "DialogosTeste.h"
#include "DocumentosOcorrencia.h"
#include "F_Padrao.h"
#include "FrameDocumentos.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "ArquivosHostis.h"
#include "PDFsHostis.h"
#include "ProcessoPDF.h"
#include "frmVisualizarPDF.h"

#include <gtest/gtest.h>

#include <chrono>

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A one-page PDF with a title, as a scanned certificate would come.
QByteArray framedoct_PDF(const QString &texto)
{
    // The writer, the buffer and the byte array are chained, so whatever is painted ends up in the
    // returned bytes with no file on disk. At 72 dots per inch one painter unit equals one point,
    // which makes the coordinates below plain page points.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter escritor(&buffer);
    escritor.setResolution(72);
    QPainter pintor(&escritor);
    pintor.setFont(QFont(QStringLiteral("Liberation Sans"), 24));
    pintor.drawText(QPointF(60, 100), texto);
    pintor.drawRect(QRectF(50, 60, 450, 600));
    // Ending the painter completes the PDF in the buffer. It has to happen before the return,
    // since the destructors of the painter and the writer run too late to be relied on for the
    // returned bytes.
    pintor.end();
    return bytes;
}

// A picture of the given size in the given format ("PNG", "JPEG").
QByteArray framedoct_Imagem(const QSize &tamanho, const char *formato)
{
    // RGB32 carries no transparency, so the same image can be encoded as PNG or as JPEG without
    // losing anything the tests look at.
    QImage imagem(tamanho, QImage::Format_RGB32);
    imagem.fill(QColor(70, 130, 180));
    QPainter pintor(&imagem);
    pintor.setPen(Qt::white);
    pintor.setFont(QFont(QStringLiteral("Liberation Sans"), 20));
    pintor.drawText(imagem.rect(), Qt::AlignCenter, QStringLiteral("Planta do lote"));
    pintor.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, formato);
    return bytes;
}

// Fixture holding one frame in one dialog. FFrame is a plain pointer because its Qt parent FJanela
// deletes it. Members are destroyed in reverse order, so the window and its frame go first, while
// the dialog double, the temporary folder and the list of opened paths still exist.
class FrameDocumentos : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        FPasta = PastaTemporariaTeste(QStringLiteral("framedoc"));
        GarantirPivotDocumentos();
        // The lambda reads FDesktopAbre at each call, so a test can make the desktop start failing
        // halfway through. It also holds this, which is why TearDown has to unregister it.
        TFabrica<IAberturaArquivo>::RegistrarChamada([this](const QString &arquivo) {
            FAbertos << arquivo;
            return FDesktopAbre;
        });
        // This title turns up in the expected audit texts as "Formulário: Marca d'água". Its
        // apostrophe therefore also proves that quotes survive the trip into the database.
        FJanela.setWindowTitle(QStringLiteral("Marca d'água"));
        FJanela.resize(900, 520);
        auto *layout = new QVBoxLayout(&FJanela);
        FFrame = new TFrameDocumentos(&FJanela);
        layout->addWidget(FFrame);
    }
    void TearDown() override
    {
        // Unregistered first, so that no opener pointing into this fixture outlives the test.
        TFabrica<IAberturaArquivo>::Remover();
        TesteBanco::TearDown();
    }

    int Guardar(const QString &descricao, const QByteArray &bytes, const QString &extensao, int registro)
    {
        // The returned key is what qrySalvarVinculo takes to link the document to further records.
        // Passing 0 as registro stores a document that none of the tested records owns directly.
        return qrySalvarDocumento(descricao, bytes, QStringLiteral("KOLT"), FTabela, registro, extensao);
    }
    QString Arquivo(const QString &nome, const QByteArray &conteudo)
    {
        // The file is closed when f goes out of scope, so its content is completely on disk by the
        // time the caller gets the path.
        const QString caminho = QDir(FPasta->path()).filePath(nome);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        return caminho;
    }
    static QByteArray Ler(const QString &caminho)
    {
        QFile f(caminho);
        // A file that cannot be opened reads as empty, so a comparison with real content fails as
        // an ordinary check.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The watermark window's binding: the layout's key, its manage right,
    // the query right, no audit text, modal.
    void Abrir(bool gerencia, bool pesquisa = true)
    {
        // The binding is always to record 7, so documents stored under another number must stay
        // out of the list. Calling this again rebinds the same frame with other rights. Events are
        // processed afterwards because the checks on isVisible need the window to be shown.
        FFrame->FrameOn(FTabela, 7, gerencia, pesquisa, QString(), true);
        FJanela.show();
        QApplication::processEvents();
    }
    QStringList Linhas() const
    {
        // Each row becomes "description|extension", for example "Planta|.png", so one comparison
        // covers content, order and row count.
        QStringList linhas;
        for (int i = 0; i < FFrame->grdDocumentos->rowCount(); ++i)
            linhas << FFrame->grdDocumentos->item(i, 0)->text() + u'|' + FFrame->grdDocumentos->item(i, 1)->text();
        return linhas;
    }
    QStringList Mensagens() const
    {
        // Nothing clears the recorded messages during a test, so the result is everything since
        // its start. Later checks therefore count on top of earlier ones.
        QStringList textos;
        for (const auto &m : FDialogos.mensagens)
            textos << m.titulo + u'|' + m.texto;
        return textos;
    }
    QString UltimaAuditoria()
    {
        // The entry with the highest key is taken as the latest one, which relies on the keys
        // growing as entries are written.
        return Banco()
            .Valor(QStringLiteral("select OCORRENCIA from UVE_AUDITORIA where REFERENCIAL = "
                                  "(select max(REFERENCIAL) from UVE_AUDITORIA)"))
            .toString();
    }
    void Gravar(const QString &nome)
    {
        // The suffix keeps the runs on the two database servers from overwriting each other's
        // pictures.
        FJanela.grab().save(QDir(PastaImagensTeste()).filePath(nome + (Postgres() ? QStringLiteral("_pg.png")
                                                                                 : QStringLiteral("_fb.png"))));
    }
    int Contar(const QString &sql) { return Banco().Valor(sql).toInt(); }

    TDialogosTeste FDialogos;
    std::unique_ptr<QTemporaryDir> FPasta;
    QStringList FAbertos;
    // What the replaced desktop opener answers; false plays a computer with no program for the
    // file type.
    bool FDesktopAbre = true;
    QDialog FJanela;
    TFrameDocumentos *FFrame = nullptr;
    const QString FTabela = QStringLiteral("UVE_RELATORIOS_ESPECIFICOS");
};

// With only the query right the clerk sees, opens and exports, while every
// change is refused; the preview follows the row.
TEST_P(FrameDocumentos, SoPesquisa)
{
    const QByteArray pdf = framedoct_PDF(QStringLiteral("Certidão"));
    const QByteArray png = framedoct_Imagem(QSize(300, 200), "PNG");
    Guardar(QStringLiteral("Certidão"), pdf, QStringLiteral(".pdf"), 7);
    Guardar(QStringLiteral("Planta"), png, QStringLiteral(".png"), 7);
    // Belongs to record 8 and must not appear in the list of record 7.
    Guardar(QStringLiteral("Outro layout"), png, QStringLiteral(".png"), 8);
    Abrir(false);

    EXPECT_EQ(Linhas(), (QStringList{QStringLiteral("Certidão|.pdf"), QStringLiteral("Planta|.png")}));
    // No row has been chosen yet, so the viewer's existence shows that binding alone previews the
    // first row. The assertion stops the test before the null pointer would be used below.
    ASSERT_NE(FFrame->FormPDF, nullptr);
    EXPECT_TRUE(FFrame->pnlPDF->isVisible());
    EXPECT_EQ(FFrame->FormPDF->QuantidadePaginas(), 1);
    FFrame->grdDocumentos->setCurrentCell(1, 0);
    EXPECT_TRUE(FFrame->scrImagem->isVisible());
    EXPECT_FALSE(FFrame->pnlPDF->isVisible());

    // Each of the three buttons has to give its own refusal, hence three equal messages, and the
    // detail panel must stay closed.
    for (QPushButton *b : {FFrame->btNovo, FFrame->btEditar, FFrame->btExcluir})
        b->click();
    const QString negado = QStringLiteral("Atenção|O usuário não possui acesso de Gerenciar Documentos!");
    EXPECT_EQ(Mensagens(), (QStringList{negado, negado, negado}));
    EXPECT_FALSE(FFrame->pnlDetalhe->isVisible());

    FFrame->btVisualizar->click();
    ASSERT_EQ(FAbertos.size(), 1);
    EXPECT_EQ(Ler(FAbertos[0]), png);
    EXPECT_EQ(UltimaAuditoria(), QStringLiteral("Formulário: Marca d'água || Visualizou o Documento Digitalizado Planta"));

    const QString destino = QDir(FPasta->path()).filePath(QStringLiteral("planta copia.png"));
    // Called directly to skip the save dialog, which has its own test. The exported copy is also
    // handed to the desktop, so its path becomes the last one recorded.
    FFrame->ExportarPara(destino);
    EXPECT_EQ(Ler(destino), png);
    EXPECT_EQ(FAbertos.constLast(), destino);
    EXPECT_EQ(UltimaAuditoria(), QStringLiteral("Formulário: Marca d'água || Exportou o Documento Digitalizado Planta"));
    // Still the three refusals from above: viewing and exporting added no message.
    EXPECT_EQ(FDialogos.mensagens.size(), 3);
}

// A clerk with neither right sees the list but no page of any document:
// the preview reads nothing and says why, without a message per row; with
// the query right alone the same row is previewed.
TEST_P(FrameDocumentos, SemDireitoNaoPreVisualiza)
{
    Guardar(QStringLiteral("Certidão"), framedoct_PDF(QStringLiteral("Certidão")), QStringLiteral(".pdf"), 7);
    Guardar(QStringLiteral("Planta"), framedoct_Imagem(QSize(300, 200), "PNG"), QStringLiteral(".png"), 7);
    Abrir(false, false);

    const QString semPesquisa = QStringLiteral("O usuário não possui acesso de Pesquisar Documentos!");
    EXPECT_EQ(Linhas(), (QStringList{QStringLiteral("Certidão|.pdf"), QStringLiteral("Planta|.png")}));
    // Both a PDF row and a picture row are visited, since each uses a different preview area. A
    // null FormPDF and a null pixmap show that neither kind was loaded, which hidden widgets alone
    // would not prove.
    for (int linha : {0, 1}) {
        SCOPED_TRACE(linha);
        FFrame->grdDocumentos->setCurrentCell(linha, 0);
        QApplication::processEvents();
        EXPECT_EQ(FFrame->FormPDF, nullptr);
        EXPECT_FALSE(FFrame->pnlPDF->isVisible());
        EXPECT_FALSE(FFrame->scrImagem->isVisible());
        EXPECT_TRUE(FFrame->imgDocumento->pixmap().isNull());
        EXPECT_TRUE(FFrame->lblSemVisualizacao->isVisible());
        EXPECT_TRUE(FFrame->lblSemVisualizacao->text().contains(semPesquisa));
    }
    EXPECT_TRUE(FDialogos.mensagens.isEmpty());
    Gravar(QStringLiteral("frame_documentos_sem_direito"));

    // "Visualizar" and a click on the note give the one refusal.
    FFrame->btVisualizar->click();
    EXPECT_EQ(Mensagens(), QStringList{QStringLiteral("Atenção|") + semPesquisa});
    EXPECT_TRUE(FAbertos.isEmpty());

    // Rebinding with the query right must replace the note with the preview, without building a
    // new frame.
    Abrir(false, true);
    EXPECT_NE(FFrame->FormPDF, nullptr);
    EXPECT_TRUE(FFrame->pnlPDF->isVisible());
    EXPECT_FALSE(FFrame->lblSemVisualizacao->isVisible());
    FFrame->grdDocumentos->setCurrentCell(1, 0);
    EXPECT_TRUE(FFrame->scrImagem->isVisible());
    EXPECT_FALSE(FFrame->imgDocumento->pixmap().isNull());
}

// The export goes through the save dialog; a cancelled dialog writes and
// audits nothing.
TEST_P(FrameDocumentos, ExportarPeloDialogo)
{
    const QByteArray pdf = framedoct_PDF(QStringLiteral("Certidão"));
    Guardar(QStringLiteral("Certidão"), pdf, QStringLiteral(".pdf"), 7);
    Abrir(false);
    // The count is taken after the setup, so any audit rows written by storing the document do not
    // disturb the comparisons below.
    const int linhasAuditoria = Contar(QStringLiteral("select count(*) from UVE_AUDITORIA"));

    // Arranged before the click, because the handler has to act while the dialog is open.
    QuandoAbrir<QFileDialog>([](QFileDialog *dialogo) { dialogo->reject(); });
    FFrame->btExportar->click();
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_AUDITORIA")), linhasAuditoria);

    const QString destino = QDir(FPasta->path()).filePath(QStringLiteral("certidao.pdf"));
    QString titulo;
    QString proposto;
    QuandoAbrir<QFileDialog>([&](QFileDialog *dialogo) {
        titulo = dialogo->windowTitle();
        // The dialog offers the document's name once it has read its
        // folder; the clerk's choice comes after that.
        QDeadlineTimer prazo(5000);
        // Waits up to five seconds in slices of 20 ms. value(0) gives an empty string while
        // nothing is selected, so the loop goes on without indexing an empty list.
        while (!prazo.hasExpired()
               && !dialogo->selectedFiles().value(0).endsWith(QStringLiteral("/Certidão.pdf")))
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        proposto = QFileInfo(dialogo->selectedFiles().value(0)).fileName();
        // Typed into the name field, as the clerk would (selectFile leaves
        // a field that has the focus alone).
        auto *nome = dialogo->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        // The object name belongs to the name field of Qt's own file dialog, so this step needs
        // that dialog and not the platform's native one.
        ASSERT_NE(nome, nullptr);
        nome->setText(destino);
        // QFileDialog makes accept protected while QDialog leaves it public. The cast allows the
        // call, and since accept is virtual the file dialog's version still runs.
        static_cast<QDialog *>(dialogo)->accept();
    });
    FFrame->btExportar->click();
    EXPECT_EQ(titulo, QStringLiteral("Selecione o local para salvar o Documento:"));
    EXPECT_EQ(proposto, QStringLiteral("Certidão.pdf"));
    EXPECT_EQ(Ler(destino), pdf);
    EXPECT_EQ(FAbertos, QStringList{destino});
    // Compared with the count taken before both rounds, so one extra row means that the cancelled
    // round added none.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_AUDITORIA")), linhasAuditoria + 1);
}

// A save without description and file lists both and writes nothing; the
// clerk stays in the edit, picks a ".jpeg" (stored as ".jpe" and shown as a
// picture) and saves.
TEST_P(FrameDocumentos, NovoDocumento)
{
    Abrir(true);
    FFrame->btNovo->click();
    EXPECT_TRUE(FFrame->pnlDetalhe->isVisible());
    EXPECT_TRUE(FFrame->btSalvar->isVisible());
    EXPECT_FALSE(FFrame->btFechar->isVisible());
    FFrame->btSalvar->click();
    ASSERT_EQ(Mensagens(), QStringList{QStringLiteral("Atenção|Não foi possível salvar o Documento, pois os campos "
                                                      "abaixo são obrigatórios:\n\nDescrição do Documento,\nArquivo")});
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_DOCUMENTO_DIGITALIZADO")), 0);
    EXPECT_TRUE(FFrame->pnlDetalhe->isVisible());

    const QByteArray jpeg = framedoct_Imagem(QSize(640, 480), "JPEG");
    FFrame->edtDescricao->setText(QStringLiteral("Planta ção"));
    // Hands over the path directly in place of a file dialog. The expected extension ".jpe" is the
    // first four characters of ".jpeg", dot included, and edtCaminho shows the folder without the
    // file name.
    FFrame->CarregarArquivo(Arquivo(QStringLiteral("planta.jpeg"), jpeg));
    EXPECT_EQ(FFrame->lblExtensao->text(), QStringLiteral(".jpe"));
    EXPECT_EQ(FFrame->edtCaminho->text(), FPasta->path());
    EXPECT_TRUE(FFrame->scrImagem->isVisible());
    FFrame->btSalvar->click();

    // The one message is the earlier refusal, so the successful save is silent.
    EXPECT_EQ(FDialogos.mensagens.size(), 1);
    EXPECT_EQ(Linhas(), QStringList{QStringLiteral("Planta ção|.jpe")});
    EXPECT_FALSE(FFrame->pnlDetalhe->isVisible());
    EXPECT_TRUE(FFrame->grdDocumentos->isEnabled());
    EXPECT_TRUE(FFrame->scrImagem->isVisible());
    EXPECT_EQ(Banco().Valor(QStringLiteral("select EXTENSAO from UVE_DOCUMENTO_DIGITALIZADO")), QStringLiteral(".jpe"));

    // At its own size the picture keeps its pixels; unticked it fits the area.
    FFrame->chkTamanhoOriginal->setChecked(true);
    EXPECT_EQ(FFrame->imgDocumento->pixmap().size(), QSize(640, 480));
    FFrame->chkTamanhoOriginal->setChecked(false);
    EXPECT_LE(FFrame->imgDocumento->pixmap().width(), FFrame->scrImagem->viewport()->width());

    // A JPEG kept as ".jpe" still opens.
    FFrame->btVisualizar->click();
    ASSERT_EQ(FAbertos.size(), 1);
    EXPECT_TRUE(FAbertos[0].endsWith(QStringLiteral(".jpe")));
}

// A document linked to the record is listed like an own one; deleting it
// (after "Sim") removes it from every record.
TEST_P(FrameDocumentos, ExcluirVinculado)
{
    Guardar(QStringLiteral("Própria"), "1", QStringLiteral(".txt"), 7);
    // Stored under record 0, so it reaches records 7 and 9 through the two links alone.
    const int compartilhado = Guardar(QStringLiteral("Compartilhada"), "2", QStringLiteral(".txt"), 0);
    qrySalvarVinculo(compartilhado, 7);
    qrySalvarVinculo(compartilhado, 9);
    Abrir(true);
    ASSERT_EQ(Linhas(), (QStringList{QStringLiteral("Própria|.txt"), QStringLiteral("Compartilhada|.txt")}));
    EXPECT_TRUE(FFrame->lblSemVisualizacao->isVisible());
    EXPECT_EQ(FFrame->grdDocumentos->width(), 400);

    FFrame->grdDocumentos->setCurrentCell(1, 0);
    // The queued false answers "no" to the next question, and the list must keep both rows. The
    // later true answers "yes" to the same question.
    FDialogos.respostas.enqueue(false);
    FFrame->btExcluir->click();
    EXPECT_EQ(Linhas().size(), 2);
    FDialogos.respostas.enqueue(true);
    FFrame->btExcluir->click();
    EXPECT_EQ(FDialogos.perguntas,
              (QStringList{QStringLiteral("Deseja realmente excluir este Documento?"),
                           QStringLiteral("Deseja realmente excluir este Documento?")}));
    EXPECT_EQ(Linhas(), QStringList{QStringLiteral("Própria|.txt")});
    // Record 9 knew the document by its link, so its empty list shows that the deletion reached
    // beyond the record on screen.
    EXPECT_EQ(DocumentosDoRegistro(QStringLiteral("KOLT"), FTabela, 9).size(), 0);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_DOC_DIGIT_ORIGEM")), 0);

    FFrame->grdDocumentos->setCurrentCell(0, 0);
    FDialogos.respostas.enqueue(true);
    FFrame->btExcluir->click();
    EXPECT_TRUE(Linhas().isEmpty());
    // With the list empty, both buttons must refuse with a message. No answer is queued for them,
    // and just the last two messages are compared.
    FFrame->btEditar->click();
    FFrame->btExcluir->click();
    EXPECT_EQ(Mensagens().mid(Mensagens().size() - 2),
              (QStringList{QStringLiteral("Atenção|Não há documentos a serem editados!"),
                           QStringLiteral("Atenção|Não há documentos a serem excluídos!")}));
}

// A stored program is never written out nor handed to the desktop; a
// document with no program to open it says so; a picture that does not
// load falls back to the placeholder.
TEST_P(FrameDocumentos, AbrirSoTiposConhecidos)
{
    Guardar(QStringLiteral("instalador"), "MZ\x90", QStringLiteral(".exe"), 7);
    Guardar(QStringLiteral("Ofício"), "texto", QStringLiteral(".doc"), 7);
    // The escape ends at P, which is not a hexadecimal digit, so this is one byte followed by
    // three letters. The extension promises a picture, but the content is too short to load as
    // one.
    Guardar(QStringLiteral("Foto cortada"), "\x89PNG", QStringLiteral(".png"), 7);
    Abrir(true);
    EXPECT_TRUE(FFrame->lblSemVisualizacao->isVisible());
    FFrame->grdDocumentos->setCurrentCell(2, 0);
    EXPECT_TRUE(FFrame->lblSemVisualizacao->isVisible());
    EXPECT_FALSE(FFrame->scrImagem->isVisible());
    FFrame->grdDocumentos->setCurrentCell(0, 0);
    FFrame->btVisualizar->click();
    // An empty list means the program was refused before it reached the desktop opener, and the
    // message must name the extension.
    EXPECT_TRUE(FAbertos.isEmpty());
    ASSERT_EQ(FDialogos.mensagens.size(), 1);
    EXPECT_TRUE(FDialogos.mensagens[0].texto.contains(QStringLiteral(".exe")));

    FFrame->grdDocumentos->setCurrentCell(1, 0);
    FDesktopAbre = false;
    const int linhasAuditoria = Contar(QStringLiteral("select count(*) from UVE_AUDITORIA"));
    FFrame->btVisualizar->click();
    EXPECT_EQ(FAbertos.size(), 1);
    EXPECT_EQ(Mensagens().constLast(),
              QStringLiteral("Abrir Arquivo|Não existe programa associado para abrir esse tipo de arquivo."));
    // The path was handed over but the opener failed, and a failed opening must leave no audit
    // entry.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_AUDITORIA")), linhasAuditoria);
}

// "Fechar" closes the modal window holding the panel, or the module window
// around it.
TEST_P(FrameDocumentos, Fechar)
{
    Abrir(true);
    FFrame->btFechar->click();
    EXPECT_FALSE(FJanela.isVisible());

    auto *modulo = new TF_Padrao(QStringLiteral("Ocorrências"));
    // The window has to survive its own closing, because isVisible is read afterwards and the test
    // deletes it itself.
    modulo->setAttribute(Qt::WA_DeleteOnClose, false);
    // The frame sits one level below the window, so "Fechar" has to find the window beyond the
    // frame's direct parent.
    auto *pagina = new QWidget(modulo);
    auto *layout = new QVBoxLayout(modulo);
    layout->addWidget(pagina);
    auto *frame = new TFrameDocumentos(pagina);
    (new QVBoxLayout(pagina))->addWidget(frame);
    // The text passed here must come back at the end of the audit entry for "Novo". The last
    // argument is false, unlike in Abrir, because this host is not a modal dialog.
    frame->FrameOn(QStringLiteral("UVE_OCORRENCIAS"), 5, true, true, QStringLiteral("Processo 1/2024"), false);
    modulo->show();
    frame->btNovo->click();
    EXPECT_EQ(UltimaAuditoria(),
              QStringLiteral("Formulário: Ocorrências || Incluir novo Documento Digitalizado | Processo 1/2024"));
    // The edit is left first, since "Fechar" is hidden while a document is being edited.
    frame->btCancelar->click();
    frame->btFechar->click();
    EXPECT_FALSE(modulo->isVisible());
    delete modulo;
}

// Pictures for a person to look at: the panel over a PDF and over a
// picture.
TEST_P(FrameDocumentos, Imagens)
{
    Guardar(QStringLiteral("Certidão de dívida ativa"), framedoct_PDF(QStringLiteral("Certidão de Dívida Ativa")),
            QStringLiteral(".pdf"), 7);
    Guardar(QStringLiteral("Planta do lote"), framedoct_Imagem(QSize(800, 500), "PNG"), QStringLiteral(".png"), 7);
    Abrir(true);
    // The viewer draws its pages in the background.
    QDeadlineTimer desenho(1500);
    // Runs for the full 1.5 seconds without an early exit; the time is there for the drawing to
    // finish before the window is grabbed.
    while (!desenho.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    Gravar(QStringLiteral("frame_documentos_pdf"));
    FFrame->grdDocumentos->setCurrentCell(1, 0);
    QApplication::processEvents();
    Gravar(QStringLiteral("frame_documentos_imagem"));
    FFrame->btEditar->click();
    QApplication::processEvents();
    Gravar(QStringLiteral("frame_documentos_edicao"));
    EXPECT_TRUE(FFrame->scrImagem->isVisible());
}

// A stored attachment built to hang a PDF reader costs the clerk a message
// when its row is shown, and the panel goes on to the next row.
TEST_P(FrameDocumentos, AnexoQuePrendeOLeitorSoAvisa)
{
    // Created before the attachment is stored, so it is alive for the whole test, including the
    // reading of the PDF.
    const TVigia vigia(QStringLiteral("O anexo PDF"), std::chrono::seconds(120));
    Guardar(QStringLiteral("Certidão"), PDFArvoreQueContemASiMesma(), QStringLiteral(".pdf"), 7);
    Guardar(QStringLiteral("Planta"), framedoct_Imagem(QSize(300, 200), "PNG"), QStringLiteral(".png"), 7);
    // The limits are shared by the whole process, so the old value is kept and put back for the
    // tests that follow. Five seconds apply just around Abrir, because binding the frame already
    // previews the first row and thereby reads the attachment.
    const int segundos = TProcessoPDF::Limites.Segundos;
    TProcessoPDF::Limites.Segundos = 5;
    Abrir(false);
    TProcessoPDF::Limites.Segundos = segundos;

    ASSERT_NE(FFrame->FormPDF, nullptr);
    // The viewer object exists even after a failed reading; Sucesso is what tells the two outcomes
    // apart.
    EXPECT_FALSE(FFrame->FormPDF->Sucesso);
    ASSERT_EQ(Mensagens().size(), 1);
    EXPECT_TRUE(Mensagens().first().endsWith(QStringLiteral("O programa não foi afetado."))) << Mensagens().first().toStdString();
    FFrame->grdDocumentos->setCurrentCell(1, 0);
    EXPECT_TRUE(FFrame->scrImagem->isVisible());
}

// Repeats each TEST_P above for every server that ServidoresDeTeste returns, and NomeServidorTeste
// supplies the part of the test name that tells them apart.
INSTANTIATE_TEST_SUITE_P(Servidores, FrameDocumentos, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
