// The log window offscreen: what it shows for an empty list (a picture
// goes to the test pictures folder), and its text file: Windows-1252 lines,
// the question before a file is replaced, and nothing written when the
// clerk cancels.

#include "frmLog.h"

#include "AmbienteTeste.h"
#include "DialogosTeste.h"
#include "JanelaModalTeste.h"
#include "Win1252.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

namespace {

QByteArray frmlogt_Ler(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

void frmlogt_Gravar(const QString &arquivo, const QByteArray &conteudo)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

// The next save dialog takes the file, or is cancelled when it is empty.
void frmlogt_Escolher(const QString &arquivo)
{
    QuandoAbrir<QFileDialog>([arquivo](QFileDialog *dialogo) {
        EXPECT_EQ(dialogo->windowTitle(), QStringLiteral("Salvar Log"));
        EXPECT_EQ(dialogo->defaultSuffix(), QStringLiteral("txt"));
        if (arquivo.isEmpty()) {
            dialogo->reject();
            return;
        }
        // Typed into the name box, as a clerk does (selecting a file that
        // exists waits on the dialog's folder listing).
        auto *nome = dialogo->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(nome, nullptr);
        nome->setText(arquivo);
        static_cast<QDialog *>(dialogo)->accept();
    });
}

} // namespace

// An empty list: the description over an empty memo, the three standard
// pictures, the confirmation hidden and the focus on "Fechar"; the window
// opened by ExibirLog closes with "Fechar".
TEST(JanelaLog, ListaVaziaMostraADescricao)
{
    ASSERT_TRUE(TemQApplication());
    TfrmLog janela;
    janela.Preencher(QStringLiteral("Dívidas não inscritas em livro: "), {});
    janela.show();
    QApplication::processEvents();

    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Log"));
    EXPECT_EQ(janela.lblDescricao->text(), QStringLiteral("Dívidas não inscritas em livro: "));
    EXPECT_TRUE(janela.memDescricao->toPlainText().isEmpty());
    EXPECT_TRUE(janela.memDescricao->isReadOnly());
    EXPECT_TRUE(janela.btnConfirmar->isHidden());
    EXPECT_FALSE(janela.btnSalvar->isHidden());
    for (QPushButton *botao : {janela.btnConfirmar, janela.btnSalvar, janela.btnFechar})
        EXPECT_FALSE(botao->icon().isNull()) << botao->text().toStdString();
    EXPECT_EQ(QApplication::focusWidget(), janela.btnFechar);
    // A click on the memo leaves the focus on "Fechar": the memo never
    // holds the caret.
    janela.memDescricao->setFocus();
    const QPointF ponto(10, 10);
    QMouseEvent clique(QEvent::MouseButtonPress, ponto, janela.memDescricao->viewport()->mapToGlobal(ponto),
                       Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(janela.memDescricao->viewport(), &clique);
    EXPECT_EQ(QApplication::focusWidget(), janela.btnFechar);
    janela.grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("frmLog_vazio.png")));

    bool abriu = false;
    QuandoAbrir<TfrmLog>([&abriu](TfrmLog *log) {
        abriu = log->lblDescricao->text() == QStringLiteral("Falhas") && log->memDescricao->toPlainText() == QStringLiteral("1\n2");
        log->btnFechar->click();
    });
    TfrmLog::ExibirLog(QStringLiteral("Falhas"), {QStringLiteral("1"), QStringLiteral("2")});
    EXPECT_TRUE(abriu);
}

// "Salvar" writes the lines as Windows-1252, each ended by CR LF, adding
// the default extension; a file that exists is replaced only after Yes;
// a cancelled dialog writes nothing. The window stays open throughout.
TEST(JanelaLog, SalvarPerguntaAntesDeSubstituir)
{
    ASSERT_TRUE(TemQApplication());
    TDialogosTeste dialogos;
    const std::unique_ptr<QTemporaryDir> pasta = PastaTemporariaTeste(QStringLiteral("frmlog"));
    const QDir dir(pasta->path());
    const QString novo = dir.filePath(QStringLiteral("novo"));
    const QString existente = dir.filePath(QStringLiteral("existente.txt"));
    const QString cancelado = dir.filePath(QStringLiteral("cancelado.txt"));

    TfrmLog janela;
    janela.Preencher(QStringLiteral("Dívidas não processadas: "),
                     {QStringLiteral("1001 - Execução já ajuizada"), QStringLiteral("1002 - €")});
    janela.show();
    const QByteArray esperado = ParaWin1252(QStringLiteral("1001 - Execução já ajuizada\r\n1002 - €\r\n"));
    ASSERT_EQ(esperado.at(esperado.size() - 3), '\x80');

    frmlogt_Escolher(novo);
    janela.btnSalvarClick();
    EXPECT_EQ(frmlogt_Ler(novo + QStringLiteral(".txt")), esperado);
    EXPECT_TRUE(dialogos.perguntas.isEmpty());

    struct Caso
    {
        const char *nome;
        bool resposta;
        QByteArray depois;
    };
    const Caso casos[] = {
        {"Não mantém o arquivo", false, QByteArray("anterior")},
        {"Sim o substitui", true, esperado},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        frmlogt_Gravar(existente, "anterior");
        dialogos.perguntas.clear();
        dialogos.respostas.enqueue(c.resposta);
        frmlogt_Escolher(existente);
        janela.btnSalvarClick();
        ASSERT_EQ(dialogos.perguntas.size(), 1);
        EXPECT_TRUE(dialogos.perguntas.first().contains(QStringLiteral("existente.txt")));
        EXPECT_EQ(frmlogt_Ler(existente), c.depois);
    }

    dialogos.perguntas.clear();
    frmlogt_Escolher(QString());
    janela.btnSalvarClick();
    EXPECT_FALSE(QFile::exists(cancelado));
    EXPECT_EQ(dir.entryList(QDir::Files).size(), 2);
    EXPECT_TRUE(dialogos.perguntas.isEmpty());
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    EXPECT_TRUE(janela.isVisible());
}
