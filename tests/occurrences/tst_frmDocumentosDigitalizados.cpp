/*
 * Drives the scanned-documents window offscreen against each test server. The fixture replaces the
 * desktop opener and both file dialogs with callbacks that answer from, or record into, its own
 * members, so nothing outside the test is started. Tests store documents first, since the window
 * reads them when FrameOn runs, then click buttons and trigger actions found by object name or
 * text. Results are read back from the current page, the status line, the cards, the recorded
 * dialogs and the database rows. TearDown withdraws the callbacks before the fixture goes.
 */
#include "AberturaArquivo.h"
#include "AmbienteTeste.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DialogosTeste.h"
#include "DocumentosTeste.h"
#include "DocumentosDigitalizados.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "frmDocumentosDigitalizados.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

namespace {

// A one-page PDF drawn here, so the fixture needs no file of its own.
QByteArray frmdocteste_PDF(const QString &texto)
{
    // The inner block ends before bytes is returned: pintor is destroyed first, which finishes the
    // painting and writes the end of the PDF, while pdf and buffer still exist. Returned from
    // inside the block, the file could lack its closing part.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        QPainter pintor(&pdf);
        pintor.drawText(200, 200, texto);
    }
    return bytes;
}

// One flat colour makes any sampled pixel predictable. The same colour and format give the same
// bytes again, which lets a test rebuild the expected content instead of keeping a copy.
QByteArray frmdocteste_Imagem(const QColor &cor, const char *formato)
{
    QImage imagem(120, 80, QImage::Format_RGB32);
    imagem.fill(cor);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, formato);
    return bytes;
}

// A bold word and "ção" in the code page of Windows-1252.
const QByteArray frmdocteste_RTF = QByteArrayLiteral(
    "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}}\\f0 Texto {\\b forte} e a\\'e7\\'e3o.\\par}");

class JanelaDocumentosDigitalizados : public TesteBanco
{
protected:
    void SetUp() override
    {
        // The base comes first because the tests need its database. A failed ASSERT here makes
        // gtest skip the test body, yet TearDown still runs, so removing the callbacks must work
        // even when they were not set.
        TesteBanco::SetUp();
        ASSERT_TRUE(TemQApplication());
        // The program runs in Brazilian Portuguese: the file types' names
        // come in it (the isolation puts the locale back afterwards).
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        // Stands in for the desktop: it notes the path and reports success, so a test can tell
        // which file was handed over and that none was.
        TFabrica<IAberturaArquivo>::RegistrarChamada([this](const QString &arquivo) {
            abertos.append(arquivo);
            return true;
        });
        TfrmDocumentosDigitalizados::DefinirDialogosArquivo(
            [this](QWidget *, const QString &, const QString &, const QString &) {
                // The dialog for picking a file takes the next queued path. An empty queue gives
                // an empty string, the answer of a cancelled dialog, so a test must fill the queue
                // before it clicks.
                return arquivosEscolhidos.isEmpty() ? QString() : arquivosEscolhidos.takeFirst();
            },
            [this](QWidget *, const QString &, const QString &filtro, const QString &nome) {
                // The save dialog accepts the suggested name inside the temporary folder:
                // "Certidão.png" becomes that name under FPasta, where the test then reads the
                // exported file.
                filtrosSalvar.append(filtro);
                return nome.isEmpty() ? QString() : FPasta.filePath(nome);
            });
    }
    void TearDown() override
    {
        // The callbacks hold this fixture's address and are kept outside it, so they are withdrawn
        // here; left in place, the next window to use them would reach a destroyed object.
        TfrmDocumentosDigitalizados::DefinirDialogosArquivo(nullptr, nullptr);
        TFabrica<IAberturaArquivo>::Remover();
        TesteBanco::TearDown();
    }

    // Goes through the program's own class rather than plain SQL, so the rows are the ones the
    // window would meet. The extension is passed on as given, with or without its dot.
    qint64 Documento(const QString &tabela, qint64 registro, const QString &descricao, const QString &extensao,
                     const QByteArray &conteudo)
    {
        return DocumentosDigitalizados().Adicionar(QStringLiteral("KOLT"), tabela, registro, descricao, extensao,
                                                   conteudo);
    }

    // Execution 500: two documents of its own, one of its debt 12, one of
    // an occurrence.
    void MontarExecucao()
    {
        // These two rows link the other owners to execution 500: the debt through ID_EXECUCAO, the
        // occurrence through REF_ORIGEM. The documents stored below under 12 and 9001 carry no
        // reference to 500 themselves.
        Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, ID_EXECUCAO) values (12, 500)"));
        Banco().Executar(QStringLiteral("insert into UVE_OCORRENCIAS (REFERENCIAL, REF_ORIGEM, TIPO, DATA, "
                                        "PROCESSO) values (9001, 500, 'KO01', '2023-07-15 09:00:00', 'P-77')"));
        Documento(QStringLiteral("KOLT_EXECUCAO"), 500, QStringLiteral("Petição inicial"), QStringLiteral(".pdf"),
                  frmdocteste_PDF(QStringLiteral("Petição")));
        // Given without a dot, unlike its neighbours; the card must still read "Fachada do
        // imóvel.jpeg".
        Documento(QStringLiteral("KOLT_EXECUCAO"), 500, QStringLiteral("Fachada do imóvel"), QStringLiteral("jpeg"),
                  frmdocteste_Imagem(Qt::darkCyan, "JPEG"));
        // The table name is in mixed case here and in capitals in the insert above; the document
        // is still expected under "Dívida 12".
        Documento(QStringLiteral("KOLT_LDivida"), 12, QStringLiteral("Certidão"), QStringLiteral(".png"),
                  frmdocteste_Imagem(Qt::darkRed, "PNG"));
        Documento(QStringLiteral("UVE_OCORRENCIAS"), 9001, QStringLiteral("Notificação"), QStringLiteral(".pdf"),
                  frmdocteste_PDF(QStringLiteral("Notificação")));
    }

    // The fixed size keeps the saved images comparable between runs. The two flags are the rights
    // under test, and the last text reappears at the end of the audit line that Remover checks.
    void Abrir(TfrmDocumentosDigitalizados &janela, bool gerencia = true, bool pesquisa = true)
    {
        janela.resize(900, 620);
        janela.show();
        janela.FrameOn(QStringLiteral("KOLT_EXECUCAO"), 500, gerencia, pesquisa,
                       QStringLiteral("Processo de Execução 500"));
    }

    // Searches the whole tree below the window by object name and type. EXPECT is used because
    // ASSERT cannot leave a function that returns a value; the name is streamed so that the
    // failure tells which widget was sought.
    template <typename T>
    static T *Filho(QWidget &janela, const char *nome)
    {
        T *filho = janela.findChild<T *>(QLatin1String(nome));
        EXPECT_NE(filho, nullptr) << nome;
        return filho;
    }
    // Toolbar actions are matched by their exact visible text, so renaming one in the window means
    // changing it here too.
    static QAction *Acao(QWidget &janela, const char *barra, const QString &texto)
    {
        for (QAction *acao : Filho<QToolBar>(janela, barra)->actions()) {
            if (acao->text() == texto)
                return acao;
        }
        ADD_FAILURE() << "sem a ação " << texto.toStdString();
        return nullptr;
    }
    // The page is identified by object name rather than index, so the stack may be reordered
    // without touching the tests.
    static QString Pagina(QWidget &janela)
    {
        return Filho<QStackedWidget>(janela, "pgcDocumento")->currentWidget()->objectName();
    }
    static QString Status(QWidget &janela) { return Filho<QLabel>(janela, "lblStatus")->text(); }
    // click() does nothing on a disabled button, so a wrongly disabled one shows up in the checks
    // that follow, not here.
    static void Clicar(QWidget &janela, const char *botao) { Filho<QPushButton>(janela, botao)->click(); }

    // Pending events run first so that layout and repainting are done before the grab. The suffix
    // keeps one server's image from overwriting the other's.
    void Gravar(QWidget &janela, const QString &nome)
    {
        QCoreApplication::processEvents();
        janela.grab().save(QDir(PastaImagensTeste()).filePath(nome + (Postgres() ? QStringLiteral("_pg.png")
                                                                                 : QStringLiteral("_fb.png"))));
    }
    QString Arquivo(const QString &nome, const QByteArray &conteudo)
    {
        return ArquivoDocumentoTeste(FPasta, nome, conteudo);
    }
    // The text becomes the condition of the count; "1 = 1" therefore counts all the documents in
    // the table.
    int Contar(const QString &condicao) { return ContarDocumentosTeste(Banco(), condicao); }

    QStringList abertos;
    QStringList arquivosEscolhidos;
    QStringList filtrosSalvar;
    // Holds the files to be picked and the exported ones; the folder is deleted with the fixture.
    QTemporaryDir FPasta;
};

// The card column of an execution: own documents, the debt's, the
// occurrence's; another owner's document is opened and exported, not
// edited or removed.
TEST_P(JanelaDocumentosDigitalizados, CartoesDaExecucao)
{
    MontarExecucao();
    TDialogosTeste dialogos;
    TfrmDocumentosDigitalizados janela;
    Abrir(janela);

    auto *cartoes = Filho<QListWidget>(janela, "lstCards");
    ASSERT_EQ(cartoes->count(), 4);
    QStringList vistos;
    // The group heading is kept in the item's data under UserRole + 1, apart from the card's text.
    // Joined, they read like "Dívida 12: Certidão.png", so one comparison checks grouping, order
    // and names.
    for (int i = 0; i < cartoes->count(); ++i)
        vistos.append(cartoes->item(i)->data(Qt::UserRole + 1).toString().trimmed() + QStringLiteral(": ")
                      + cartoes->item(i)->text());
    // The execution's own documents come first, then the debt's, then the occurrence's. Within one
    // owner the latest comes first: "Fachada do imóvel" was stored after "Petição inicial".
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("Cadastro: Fachada do imóvel.jpeg"),
                                   QStringLiteral("Cadastro: Petição inicial.pdf"),
                                   QStringLiteral("Dívida 12: Certidão.png"),
                                   QStringLiteral("Ocorrência (Cadastro) P-77: Notificação.pdf")}));
    // FrameOn selects the first card by itself, hence position 1 and the picture page without a
    // click.
    EXPECT_EQ(Status(janela), QStringLiteral("  Documento  1 de  4  "));
    EXPECT_EQ(Pagina(janela), QStringLiteral("tsImagem"));
    EXPECT_TRUE(Filho<QPushButton>(janela, "btnEditar")->isEnabled());
    Gravar(janela, QStringLiteral("documentos_digitalizados_cartoes"));

    cartoes->setCurrentRow(1);
    EXPECT_EQ(Pagina(janela), QStringLiteral("tsPDF"));

    // The debt's document.
    Acao(janela, "tbNavegacao", QStringLiteral("Próximo"))->trigger();
    // The move started from row 1, so the current row is 2; the status counts from one and shows
    // 3.
    EXPECT_EQ(Status(janela), QStringLiteral("  Documento  3 de  4  "));
    EXPECT_EQ(Pagina(janela), QStringLiteral("tsImagem"));
    EXPECT_FALSE(Filho<QPushButton>(janela, "btnEditar")->isEnabled());
    EXPECT_FALSE(Filho<QPushButton>(janela, "btnRemover")->isEnabled());
    QAction *exportar = Acao(janela, "tbArquivo", QStringLiteral("Exportar"));
    QAction *abrir = Acao(janela, "tbArquivo", QStringLiteral("Abrir"));
    ASSERT_TRUE(exportar->isEnabled());
    ASSERT_TRUE(abrir->isEnabled());
    exportar->trigger();
    QFile exportado(FPasta.filePath(QStringLiteral("Certidão.png")));
    ASSERT_TRUE(exportado.open(QIODevice::ReadOnly));
    // Equality of bytes shows that the export writes the stored content as it is, without encoding
    // the picture again.
    EXPECT_EQ(exportado.readAll(), frmdocteste_Imagem(Qt::darkRed, "PNG"));
    abrir->trigger();
    ASSERT_EQ(abertos.size(), 1);
    // The name of the file handed to the opener is left free; the extension is checked because the
    // desktop chooses the program by it.
    EXPECT_TRUE(abertos.at(0).endsWith(QStringLiteral(".png")));
    // The file must still exist after the action returns, since a real program would read it
    // later.
    QFile aberto(abertos.at(0));
    ASSERT_TRUE(aberto.open(QIODevice::ReadOnly));
    EXPECT_EQ(aberto.readAll(), frmdocteste_Imagem(Qt::darkRed, "PNG"));

    Acao(janela, "tbNavegacao", QStringLiteral("Último"))->trigger();
    EXPECT_EQ(Pagina(janela), QStringLiteral("tsPDF"));
    EXPECT_FALSE(Filho<QPushButton>(janela, "btnRemover")->isEnabled());
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

// With only the query right the clerk exports; opening, adding and
// changing stay closed.
TEST_P(JanelaDocumentosDigitalizados, SoConsulta)
{
    MontarExecucao();
    TDialogosTeste dialogos;
    TfrmDocumentosDigitalizados janela;
    Abrir(janela, false, true);
    EXPECT_TRUE(Acao(janela, "tbArquivo", QStringLiteral("Exportar"))->isEnabled());
    EXPECT_FALSE(Acao(janela, "tbArquivo", QStringLiteral("Abrir"))->isEnabled());
    EXPECT_FALSE(Filho<QPushButton>(janela, "btnAbrirCom")->isEnabled());
    EXPECT_FALSE(Filho<QPushButton>(janela, "btnAdicionar")->isEnabled());
    EXPECT_FALSE(Filho<QPushButton>(janela, "btnEditar")->isEnabled());

    // This window is never shown: FrameOn alone fills the state. Execution 999 has no documents,
    // so even the export, allowed by the query right, has nothing to act on and is disabled.
    TfrmDocumentosDigitalizados vazia;
    vazia.FrameOn(QStringLiteral("KOLT_EXECUCAO"), 999, false, true);
    EXPECT_EQ(Status(vazia), QStringLiteral("  Sem documentos  "));
    EXPECT_EQ(Pagina(vazia), QStringLiteral("tsVazio"));
    EXPECT_FALSE(Acao(vazia, "tbArquivo", QStringLiteral("Exportar"))->isEnabled());
}

// With neither right the cards are listed with their types' icons, and no
// page of any document shows: the preview says why, without a message box;
// with the query right alone the same cards are previewed.
TEST_P(JanelaDocumentosDigitalizados, SemDireitoNaoPreVisualiza)
{
    MontarExecucao();
    TDialogosTeste dialogos;
    TfrmDocumentosDigitalizados janela;
    Abrir(janela, false, false);
    auto *cartoes = Filho<QListWidget>(janela, "lstCards");
    ASSERT_EQ(cartoes->count(), 4);
    const QString recusa = QStringLiteral("O usuário não possui acesso para abrir Documentos Digitalizados!");
    // The first card is a picture: its thumbnail would show it.
    const auto mostraFoto = [](QListWidget *lista) {
        // The centre pixel is compared with dark cyan (0, 128, 128) by the sum of the channel
        // differences, because JPEG and scaling shift colours slightly. A pixel (2, 126, 130)
        // gives 6 and counts as the photo; white gives 255 + 127 + 127 = 509 and does not.
        const QImage miniatura = lista->item(0)->icon().pixmap(48).toImage();
        const QColor centro = miniatura.pixelColor(miniatura.width() / 2, miniatura.height() / 2);
        const QColor foto(Qt::darkCyan);
        return qAbs(centro.red() - foto.red()) + qAbs(centro.green() - foto.green())
                   + qAbs(centro.blue() - foto.blue()) < 30;
    };
    EXPECT_FALSE(mostraFoto(cartoes));
    // Pictures and PDFs are shown on different pages, so the refusal is checked on each card and
    // not just on the first.
    for (int linha = 0; linha < cartoes->count(); ++linha) {
        SCOPED_TRACE(linha);
        cartoes->setCurrentRow(linha);
        EXPECT_EQ(Pagina(janela), QStringLiteral("tsSemAcesso"));
        EXPECT_TRUE(Filho<QLabel>(janela, "lblSemAcesso")->text().contains(recusa));
    }
    // No viewer exists inside the PDF page, so a refused document is not merely hidden behind the
    // visible page.
    EXPECT_EQ(janela.findChild<QWidget *>(QStringLiteral("tsPDF"))->findChildren<QWidget *>().size(), 0);
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    Gravar(janela, QStringLiteral("documentos_digitalizados_sem_direito"));

    // The counterpart with the same data: it shows that the refusal came from the missing right
    // and not from documents that could not be displayed.
    TfrmDocumentosDigitalizados consulta;
    Abrir(consulta, false, true);
    EXPECT_TRUE(mostraFoto(Filho<QListWidget>(consulta, "lstCards")));
    EXPECT_EQ(Pagina(consulta), QStringLiteral("tsImagem"));
    Filho<QListWidget>(consulta, "lstCards")->setCurrentRow(1);
    EXPECT_EQ(Pagina(consulta), QStringLiteral("tsPDF"));
}

// Each kind on its page; texts read-only; a file that does not display, or
// that the desktop is never given, lands on the page that only offers to
// open it.
TEST_P(JanelaDocumentosDigitalizados, PaginasPorTipo)
{
    // The latest document is listed first, so the cards run opposite to these calls: row 0 is
    // "despacho", 1 "nota", 2 "cortado" and 3 "instalador".
    Documento(QStringLiteral("KOLT_EXECUCAO"), 500, QStringLiteral("instalador"), QStringLiteral(".exe"),
              QByteArrayLiteral("MZ\x90\x00"));
    // Thirty bytes end inside the font table, with its braces still open and before any text of
    // the document.
    Documento(QStringLiteral("KOLT_EXECUCAO"), 500, QStringLiteral("cortado"), QStringLiteral(".rtf"),
              frmdocteste_RTF.left(30));
    // The bytes e7 and e3 are "ç" and "ã" in Windows-1252 and do not form valid UTF-8 here, so
    // reading "Observação" back proves which encoding was applied.
    Documento(QStringLiteral("KOLT_EXECUCAO"), 500, QStringLiteral("nota"), QStringLiteral(".txt"),
              QByteArrayLiteral("Observa\xe7\xe3o do fiscal"));
    Documento(QStringLiteral("KOLT_EXECUCAO"), 500, QStringLiteral("despacho"), QStringLiteral(".rtf"),
              frmdocteste_RTF);
    TDialogosTeste dialogos;
    TfrmDocumentosDigitalizados janela;
    Abrir(janela);
    auto *cartoes = Filho<QListWidget>(janela, "lstCards");
    auto *texto = Filho<QTextEdit>(janela, "rchDocumento");

    // The rtf: its text, the bold run, read-only.
    EXPECT_EQ(Pagina(janela), QStringLiteral("tsTexto"));
    EXPECT_TRUE(texto->isReadOnly());
    EXPECT_TRUE(texto->toPlainText().contains(QStringLiteral("Texto forte e ação.")));
    bool negrito = false;
    // A fragment is a run of characters with one format. "forte" is a fragment of its own just
    // because its format differs; were the bold lost, it would merge with its neighbours and the
    // comparison would not match.
    for (QTextBlock bloco = texto->document()->begin(); bloco.isValid(); bloco = bloco.next()) {
        for (auto trecho = bloco.begin(); !trecho.atEnd(); ++trecho) {
            if (trecho.fragment().text() == QStringLiteral("forte"))
                negrito = trecho.fragment().charFormat().fontWeight() >= QFont::Bold;
        }
    }
    EXPECT_TRUE(negrito);
    Gravar(janela, QStringLiteral("documentos_digitalizados_texto"));

    cartoes->setCurrentRow(1);
    EXPECT_EQ(Pagina(janela), QStringLiteral("tsTexto"));
    // The same text widget now holds the second document, so full equality also shows that nothing
    // of the rtf remained.
    EXPECT_EQ(texto->toPlainText(), QStringLiteral("Observação do fiscal"));

    cartoes->setCurrentRow(2);
    EXPECT_EQ(Pagina(janela), QStringLiteral("tsOutros"));
    // isVisibleTo tells whether the button would show whenever the window does, so the answer does
    // not depend on the window's own state.
    EXPECT_TRUE(Filho<QPushButton>(janela, "btnAbrirCom")->isVisibleTo(&janela));

    cartoes->setCurrentRow(3);
    EXPECT_EQ(Pagina(janela), QStringLiteral("tsOutros"));
    EXPECT_FALSE(Filho<QPushButton>(janela, "btnAbrirCom")->isVisibleTo(&janela));
    EXPECT_TRUE(Filho<QLabel>(janela, "lblSemPrograma")->isVisibleTo(&janela));
    // The action can still be triggered for this type, so the refusal must come from the opening
    // itself: the opener receives nothing and one message appears.
    Acao(janela, "tbArquivo", QStringLiteral("Abrir"))->trigger();
    EXPECT_TRUE(abertos.isEmpty());
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.at(0).titulo, QStringLiteral("Abrir Documento"));
    // Just the first line is fixed; the reason after the line break is left free.
    EXPECT_TRUE(dialogos.mensagens.at(0).texto.startsWith(
        QStringLiteral("Não foi possível realizar a leitura do documento.\n")));
    Gravar(janela, QStringLiteral("documentos_digitalizados_outros"));
}

// Adding with only a file: the file's name is the description; a ".jpeg"
// is kept as "jpeg" and listed as ".jpeg". The description refuses the
// characters a file name cannot hold.
TEST_P(JanelaDocumentosDigitalizados, AdicionarComArquivo)
{
    TDialogosTeste dialogos;
    TfrmDocumentosDigitalizados janela;
    int adicionados = 0;
    janela.OnAdicionar = [&adicionados](TfrmDocumentosDigitalizados *) { ++adicionados; };
    Abrir(janela);
    Clicar(janela, "btnAdicionar");
    auto *descricao = Filho<QLineEdit>(janela, "edtDescricao");
    EXPECT_TRUE(descricao->isVisibleTo(&janela));
    // The cards are locked during editing, so the selection cannot move away from the document
    // being edited.
    EXPECT_FALSE(Filho<QListWidget>(janela, "lstCards")->isEnabled());

    arquivosEscolhidos = {Arquivo(QStringLiteral("Planta baixa.jpeg"), frmdocteste_Imagem(Qt::blue, "JPEG"))};
    Clicar(janela, "btnArquivo");
    EXPECT_EQ(descricao->text(), QStringLiteral("Planta baixa"));
    EXPECT_EQ(Pagina(janela), QStringLiteral("tsImagem"));
    Gravar(janela, QStringLiteral("documentos_digitalizados_edicao"));

    descricao->setFocus();
    // A space, nine forbidden characters and a "2" are typed at the end. The space and the digit
    // survive, turning "Planta baixa" into "Planta baixa 2".
    Digitar(descricao, QStringLiteral(" \\/:*?\"<>|2"));
    EXPECT_EQ(descricao->text(), QStringLiteral("Planta baixa 2"));

    Clicar(janela, "btnSalvar");
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(adicionados, 1);
    // The owner's columns are part of the condition, so the row must also belong to the execution
    // given to FrameOn.
    EXPECT_EQ(Contar(QStringLiteral("DS_DOCUMENTO = 'Planta baixa 2' and EXTENSAO = 'jpeg' and "
                                    "TABELA = 'KOLT_EXECUCAO' and ID_REG_TABELA = 500")),
              1);
    auto *cartoes = Filho<QListWidget>(janela, "lstCards");
    ASSERT_EQ(cartoes->count(), 1);
    EXPECT_EQ(cartoes->item(0)->text(), QStringLiteral("Planta baixa 2.jpeg"));
    EXPECT_TRUE(cartoes->isEnabled());
    EXPECT_FALSE(descricao->isVisibleTo(&janela));
}

// A refused save tells everything missing in one box and keeps the clerk
// in edit mode with what was typed and picked.
TEST_P(JanelaDocumentosDigitalizados, SalvarRecusado)
{
    TDialogosTeste dialogos;
    TfrmDocumentosDigitalizados janela;
    Abrir(janela);
    Clicar(janela, "btnAdicionar");
    // Nothing was typed or picked, so both complaints are due, joined by a line break in one
    // message.
    Clicar(janela, "btnSalvar");
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.at(0).titulo, QStringLiteral("Salvar Documento"));
    EXPECT_EQ(dialogos.mensagens.at(0).texto,
              QStringLiteral("A descrição do documento é obrigatória!\nNão há documento carregado!"));

    auto *descricao = Filho<QLineEdit>(janela, "edtDescricao");
    descricao->setFocus();
    Digitar(descricao, QStringLiteral("Contrato"));
    Clicar(janela, "btnSalvar");
    ASSERT_EQ(dialogos.mensagens.size(), 2);
    EXPECT_EQ(dialogos.mensagens.at(1).texto, QStringLiteral("Não há documento carregado!"));
    EXPECT_TRUE(descricao->isVisibleTo(&janela));
    EXPECT_EQ(descricao->text(), QStringLiteral("Contrato"));
    // Neither refused save left a row behind.
    EXPECT_EQ(Contar(QStringLiteral("1 = 1")), 0);

    arquivosEscolhidos = {Arquivo(QStringLiteral("c.pdf"), frmdocteste_PDF(QStringLiteral("c")))};
    Clicar(janela, "btnArquivo");
    // A picked file names the document just when the description is empty: here "Contrato" stays
    // and "c" is not used.
    EXPECT_EQ(descricao->text(), QStringLiteral("Contrato"));
    Clicar(janela, "btnSalvar");
    // The count is still 2, so the third save raised no message.
    EXPECT_EQ(dialogos.mensagens.size(), 2);
    EXPECT_EQ(Contar(QStringLiteral("DS_DOCUMENTO = 'Contrato' and EXTENSAO = '.pdf'")), 1);
}

// Removing asks first; "Não" keeps the document, "Sim" removes it and
// writes the program's line.
TEST_P(JanelaDocumentosDigitalizados, Remover)
{
    Documento(QStringLiteral("KOLT_EXECUCAO"), 500, QStringLiteral("Velho"), QStringLiteral(".pdf"),
              frmdocteste_PDF(QStringLiteral("v")));
    TDialogosTeste dialogos;
    TfrmDocumentosDigitalizados janela;
    int removidos = 0;
    janela.OnRemover = [&removidos](TfrmDocumentosDigitalizados *) { ++removidos; };
    Abrir(janela);

    // The answer is queued before the click because the question is asked, and answered, while the
    // click is running.
    dialogos.respostas.enqueue(false);
    Clicar(janela, "btnRemover");
    EXPECT_EQ(dialogos.perguntas,
              QStringList{QStringLiteral("Deseja realmente remover o documento digitalizado selecionado?")});
    EXPECT_EQ(Contar(QStringLiteral("1 = 1")), 1);

    dialogos.respostas.enqueue(true);
    Clicar(janela, "btnRemover");
    EXPECT_EQ(Contar(QStringLiteral("1 = 1")), 0);
    EXPECT_EQ(removidos, 1);
    EXPECT_EQ(Status(janela), QStringLiteral("  Sem documentos  "));
    EXPECT_FALSE(Filho<QPushButton>(janela, "btnRemover")->isEnabled());
    // The line joins description and extension into "Velho.pdf" and ends with the text Abrir gave
    // to FrameOn. Standing alone, the window signs with its own title.
    EXPECT_EQ(UltimaAuditoriaTeste(Banco()),
              QStringLiteral("Formulário: Documentos Digitalizados || Removeu  Documento Digitalizado Velho.pdf"
                             " | Processo de Execução 500"));
}

// Embedded in a tab with the record buttons: editing hides what browsing
// shows and cancelling brings it back; "&Fechar" closes the window that
// holds the tab.
TEST_P(JanelaDocumentosDigitalizados, EmbutidaEditarCancelarFechar)
{
    Documento(QStringLiteral("KOLT_EXECUCAO"), 500, QStringLiteral("Velho"), QStringLiteral(".pdf"),
              frmdocteste_PDF(QStringLiteral("v")));
    TDialogosTeste dialogos;
    QWidget dono;
    dono.setWindowTitle(QStringLiteral("Execução Fiscal"));
    dono.resize(900, 620);
    // The owner is shown first because isVisible, used below, is true just when the parents are
    // visible too.
    dono.show();
    TfrmDocumentosDigitalizados *janela = TfrmDocumentosDigitalizados::CreateFrame(&dono, true);
    // No closing text is passed here, so the audit line expected below ends right after the
    // description.
    janela->FrameOn(QStringLiteral("KOLT_EXECUCAO"), 500, true, true);
    EXPECT_TRUE(janela->isVisible());
    EXPECT_TRUE(janela->btnRegistroProximo->isVisible());

    Clicar(*janela, "btnEditar");
    EXPECT_EQ(Filho<QLineEdit>(*janela, "edtDescricao")->text(), QStringLiteral("Velho"));
    // The audit line names the window that holds the tab.
    EXPECT_EQ(UltimaAuditoriaTeste(Banco()),
              QStringLiteral("Formulário: Execução Fiscal || Editar o Documento Digitalizado Velho"));
    EXPECT_FALSE(janela->btnRegistroProximo->isVisible());
    EXPECT_FALSE(Filho<QToolBar>(*janela, "tbArquivo")->isVisible());
    EXPECT_EQ(Pagina(*janela), QStringLiteral("tsPDF"));

    Clicar(*janela, "btnCancelar");
    EXPECT_FALSE(Filho<QLineEdit>(*janela, "edtDescricao")->isVisible());
    EXPECT_TRUE(janela->btnRegistroProximo->isVisible());
    EXPECT_TRUE(Filho<QToolBar>(*janela, "tbArquivo")->isVisible());
    // Cancelling leaves the stored document as it was.
    EXPECT_EQ(Contar(QStringLiteral("DS_DOCUMENTO = 'Velho'")), 1);

    Clicar(*janela, "btnFechar");
    EXPECT_FALSE(dono.isVisible());
}

// Runs the whole suite once for each server in the list, with NomeServidorTeste supplying the name
// that tells the runs apart in the report.
INSTANTIATE_TEST_SUITE_P(Servidores, JanelaDocumentosDigitalizados, testing::ValuesIn(ServidoresDeTeste()),
                         NomeServidorTeste);

} // namespace
