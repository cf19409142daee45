#include "DialogosTeste.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "SelecaoPasta.h"
#include "frmSelecaoPasta.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

TEST(SelecaoPastaRegras, PastaComUmaBarraNoFim)
{
    struct TCaso {
        const char *nome;
        QString pasta;
        QString esperada;
    };
    const QList<TCaso> casos{
        {"sem barra", QStringLiteral("/tmp/saida"), QStringLiteral("/tmp/saida/")},
        {"com barra", QStringLiteral("/tmp/saida/"), QStringLiteral("/tmp/saida/")},
        {"barra dobrada", QStringLiteral("/tmp/saida//"), QStringLiteral("/tmp/saida/")},
        {"raiz", QStringLiteral("/"), QStringLiteral("/")},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(PastaComSeparador(caso.pasta), caso.esperada);
    }
}

// A new folder is created inside the folder under a plain name; the window
// is told when the name is no folder's, already taken or cannot be made.
TEST(SelecaoPastaRegras, NovaPastaSemFalarComOFuncionario)
{
    QTemporaryDir temporaria;
    ASSERT_TRUE(temporaria.isValid());
    const QString pasta = QDir(temporaria.path()).canonicalPath();
    TDialogosTeste dialogos;
    struct TCaso {
        const char *nome;
        QString digitado;
        TNovaPasta esperado;
        QString nova;
    };
    const QList<TCaso> casos{
        {"nome simples", QStringLiteral(" Saida "), TNovaPasta::Criada, pasta + QStringLiteral("/Saida")},
        {"caminho reduzido ao nome", QStringLiteral("../fora"), TNovaPasta::Criada, pasta + QStringLiteral("/fora")},
        {"já existe", QStringLiteral("Saida"), TNovaPasta::JaExiste, QString()},
        {"ponto", QStringLiteral(".."), TNovaPasta::SemNome, QString()},
        {"vazio", QStringLiteral("  "), TNovaPasta::SemNome, QString()},
        {"dentro de um arquivo", QStringLiteral("x"), TNovaPasta::Invalida, QString()},
    };
    QFile arquivo(pasta + QStringLiteral("/arquivo"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString dentro = caso.esperado == TNovaPasta::Invalida ? pasta + QStringLiteral("/arquivo") : pasta;
        QString nova;
        EXPECT_EQ(CriarNovaPasta(dentro, caso.digitado, nova), caso.esperado);
        EXPECT_EQ(nova, caso.nova);
        if (!caso.nova.isEmpty()) {
            EXPECT_TRUE(QFileInfo(caso.nova).isDir());
        }
    }
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

class SelecaoPasta : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TemQApplication()) << "the window tests need a QApplication";
        ASSERT_TRUE(temporaria.isValid());
        pasta = QDir(temporaria.path()).canonicalPath();
    }

    QTemporaryDir temporaria;
    QString pasta;
    TDialogosTeste dialogos;
};

// The proposed name is the module code; a colon typed in the name box is
// refused; a typed folder without its "/" is created and the path is the
// folder with one "/" and the file name.
TEST_F(SelecaoPasta, ObtemCaminhoCriaAPastaDigitada)
{
    QString nomeProposto;
    QuandoAbrir<TfrmSelecaoPasta>([&](TfrmSelecaoPasta *janela) {
        EXPECT_EQ(janela->edtCaminho->text(), pasta + u'/');
        nomeProposto = janela->edtNomeArq->text();
        janela->edtNomeArq->clear();
        Digitar(janela->edtNomeArq, QStringLiteral("lote:07"));
        janela->edtCaminho->setText(pasta + QStringLiteral("/remessas"));
        janela->rdbReferencial->setChecked(true);
        janela->BT_Confirmar->click();
    });
    QString caminho = pasta;
    bool sufixo = true;
    EXPECT_EQ(TfrmSelecaoPasta::ObtemCaminho(caminho, sufixo, QString()), 1);
    EXPECT_EQ(nomeProposto, Info.Modulo);
    EXPECT_EQ(caminho, pasta + QStringLiteral("/remessas/lote07"));
    EXPECT_FALSE(sufixo);
    EXPECT_TRUE(QFileInfo(pasta + QStringLiteral("/remessas")).isDir());
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

// A folder that cannot be created and an empty file name keep the dialog
// open with their warnings; cancel gives 2 and still sets the path.
TEST_F(SelecaoPasta, AvisosMantemODialogoAberto)
{
    QuandoAbrir<TfrmSelecaoPasta>([&](TfrmSelecaoPasta *janela) {
        janela->edtCaminho->setText(pasta + QStringLiteral("/nao/existe"));
        janela->BT_Confirmar->click();
        EXPECT_TRUE(janela->isVisible());
        EXPECT_EQ(janela->edtCaminho->text(), pasta + u'/');

        janela->edtNomeArq->clear();
        janela->BT_Confirmar->click();
        EXPECT_TRUE(janela->isVisible());

        janela->edtNomeArq->setText(QStringLiteral("certidoes"));
        janela->BT_Cancelar->click();
    });
    QString caminho = pasta;
    bool sufixo = false;
    EXPECT_EQ(TfrmSelecaoPasta::ObtemCaminho(caminho, sufixo, QStringLiteral("guias")), 2);
    EXPECT_EQ(caminho, pasta + QStringLiteral("/certidoes"));
    EXPECT_TRUE(sufixo);
    EXPECT_FALSE(QFileInfo::exists(pasta + QStringLiteral("/nao")));

    ASSERT_EQ(dialogos.mensagens.size(), 2);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Atenção!"));
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Pasta de Destino Inválida!!"));
    EXPECT_EQ(dialogos.mensagens[1].titulo, QStringLiteral("Atenção!!"));
    EXPECT_EQ(dialogos.mensagens[1].texto, QStringLiteral("Defina um nome de arquivo!!"));
}

// "&Nova Pasta" asks again while the name exists, keeps a typed path inside
// the folder and moves the tree to the new folder.
TEST_F(SelecaoPasta, NovaPasta)
{
    QDir(pasta).mkdir(QStringLiteral("existente"));
    dialogos.textos << QStringLiteral("existente") << QStringLiteral("../fora");
    QString caixa;
    QuandoAbrir<TfrmSelecaoPasta>([&](TfrmSelecaoPasta *janela) {
        janela->BT_NovaPasta->click();
        caixa = janela->edtCaminho->text();
        janela->BT_Cancelar->click();
    });
    QString caminho = pasta;
    bool sufixo = false;
    TfrmSelecaoPasta::ObtemCaminho(caminho, sufixo, QStringLiteral("x"));

    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Já existe uma pasta com o nome especificado!"));
    EXPECT_TRUE(QFileInfo(pasta + QStringLiteral("/fora")).isDir());
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(pasta).dir().filePath(QStringLiteral("fora"))));
    EXPECT_EQ(caixa, pasta + QStringLiteral("/fora/"));
}

// The plain form: label "Caminho:", no file name; the root gives one "/";
// cancel gives an empty text.
TEST_F(SelecaoPasta, SelecionarCaminho)
{
    QuandoAbrir<TfrmSelecaoPasta>([](TfrmSelecaoPasta *janela) {
        EXPECT_EQ(janela->lblDestino->text(), QStringLiteral("Caminho:"));
        EXPECT_FALSE(janela->pnlArquivo->isVisibleTo(janela));
        janela->IrParaPasta(QStringLiteral("/"));
        janela->BT_Confirmar->click();
    });
    EXPECT_EQ(TfrmSelecaoPasta::SelecionarCaminho(), QStringLiteral("/"));

    // A folder typed in the box is the one given back (created when new).
    const QString digitada = pasta + QStringLiteral("/digitada");
    QuandoAbrir<TfrmSelecaoPasta>([&](TfrmSelecaoPasta *janela) {
        janela->IrParaPasta(pasta);
        janela->edtCaminho->setText(digitada);
        janela->BT_Confirmar->click();
    });
    EXPECT_EQ(TfrmSelecaoPasta::SelecionarCaminho(), digitada + QStringLiteral("/"));
    EXPECT_TRUE(QFileInfo(digitada).isDir());

    QuandoAbrir<TfrmSelecaoPasta>([](TfrmSelecaoPasta *janela) { janela->BT_Cancelar->click(); });
    EXPECT_EQ(TfrmSelecaoPasta::SelecionarCaminho(), QString());
}
