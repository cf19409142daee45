/*
 * Drives the sending of layout e-mails through TfrmEnvioEmail::EnviarEmail, with a local SMTP
 * double receiving the messages and TDialogosTeste recording what the user would be told. The
 * dialog is expected only when a layout or a server has to be chosen. Since it is modal, whatever
 * acts on it must be set up before EnviarEmail is called. Results are checked on three sides: the
 * return value, the recorded messages and the mail that reached the double.
 */
#include "EnvioEmailTeste.h"

#include "AmbienteTeste.h"
#include "ControleProgressoJanela.h"
#include "DialogosTeste.h"
#include "Progresso.h"
#include "JanelaModalTeste.h"
#include "frmEnvioEmail.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

using TModo = TServidorSmtpTeste::TModo;

// Shares the fixture TesteEnvioEmail and adds a guard for the cases where no window may appear.
class frmEnvioEmail : public TesteEnvioEmail
{
protected:
    // Fails, and closes it, should the dialog show when it must not.
    void DialogoProibido()
    {
        auto *relogio = new QTimer(ObjetosDoTeste());
        relogio->setInterval(20);
        // EnviarEmail would not return while a modal dialog stayed open, so the check has to come
        // from a timer running inside the dialog's own event loop. Rejecting it turns a hang into
        // a reported failure.
        QObject::connect(relogio, &QTimer::timeout, [] {
            if (auto *janela = qobject_cast<TfrmEnvioEmail *>(QApplication::activeModalWidget())) {
                ADD_FAILURE() << "the dialog showed";
                janela->reject();
            }
        });
        relogio->start();
    }
};

TEST_P(frmEnvioEmail, UmLayoutEUmServidorEnviamSemMostrar)
{
    TDialogosTeste dialogos;
    TServidorSmtpTeste dupla(ConfiguracaoDupla(TModo::Simples));
    // Server 1 points at the double's port, and as the only server it leaves nothing to choose.
    Servidor(1, dupla.Porta());
    DialogoProibido();
    EXPECT_TRUE(TfrmEnvioEmail::EnviarEmail(TChavesEnvioEmail::Todos(), 0, {}, 0));
    EXPECT_EQ(dupla.Mensagens().size(), 3);
    // The row without an address is listed, then the count confirmed.
    ASSERT_EQ(dialogos.alertas.size(), 1);
    // A row without an address does not stop the others: row 3 is reported and three messages
    // still go out.
    EXPECT_EQ(dialogos.alertas.first().linhas,
              QList<QVariantList>({{QStringLiteral("Linha 3: "), QStringLiteral("A linha não tem endereço de e-mail.")}}));
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.first().texto, QStringLiteral("Envio concluído: 3 e-mails enviados."));
    // Emptied so that the size and first() below speak of the second call alone.
    dialogos.mensagens.clear();

    // One record whose address is empty: the message, nothing sent.
    EXPECT_FALSE(TfrmEnvioEmail::EnviarEmail(qint64(3), 1, {}, 1));
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.first().titulo, QStringLiteral("Enviar E-Mail"));
    EXPECT_EQ(dialogos.mensagens.first().texto, QStringLiteral("E-mail inválido para envio!"));
    // The double keeps counting across calls, so an unchanged 3 means the second call sent
    // nothing.
    EXPECT_EQ(dupla.Mensagens().size(), 3);
}

TEST_P(frmEnvioEmail, DoisServidoresMostramSoODe)
{
    TDialogosTeste dialogos;
    TServidorSmtpTeste dupla(ConfiguracaoDupla(TModo::Simples));
    // Server 1 gets a port where the double is not listening. Only the choice of server 2 can
    // therefore bring a message to it.
    Servidor(1, 1);
    Servidor(2, dupla.Porta());
    Layout(2, QStringLiteral("Outro"), CorpoLayout(QStringLiteral("x")));
    // The expectations in the callback run only if the dialog opens; without this flag a dialog
    // that never showed would go unnoticed there.
    bool mostrou = false;
    QuandoAbrir<TfrmEnvioEmail>([&](TfrmEnvioEmail *janela) {
        mostrou = true;
        EXPECT_EQ(janela->windowTitle(), QStringLiteral("Envio de E-Mail"));
        EXPECT_FALSE(janela->lblLayout->isVisible());
        EXPECT_FALSE(janela->cbxLayout->isVisible());
        EXPECT_TRUE(janela->lblServidor->isVisible());
        EXPECT_EQ(janela->lblServidor->text(), QStringLiteral("De:"));
        EXPECT_EQ(janela->cbxServidor->count(), 2);
        janela->grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("frmEnvioEmail-de.png")));
        // No server chosen yet.
        janela->btnEnviar->click();
        EXPECT_TRUE(janela->isVisible());
        janela->cbxServidor->setCurrentIndex(1);
        janela->btnEnviar->click();
    });
    // With 1 as the second argument the layout row stays hidden although two layouts exist; the
    // call further down passes 0 and shows it.
    EXPECT_TRUE(TfrmEnvioEmail::EnviarEmail(qint64(2), 1, {{QByteArray("x"), QStringLiteral("nota.txt")}}, 0));
    EXPECT_TRUE(mostrou);
    // One message comes from the click without a server, the other from the finished sending.
    ASSERT_EQ(dialogos.mensagens.size(), 2);
    EXPECT_EQ(dialogos.mensagens.first().texto, QStringLiteral("Selecione um E-Mail de envio!!"));
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Envio concluído: 1 e-mail enviado."));
    ASSERT_EQ(dupla.Mensagens().size(), 1);
    EXPECT_TRUE(dupla.Mensagens().first().Dados.contains("nota.txt"));

    // Nothing given: both rows; "&Cancelar" sends nothing.
    QuandoAbrir<TfrmEnvioEmail>([&](TfrmEnvioEmail *janela) {
        EXPECT_TRUE(janela->cbxLayout->isVisible());
        EXPECT_TRUE(janela->cbxServidor->isVisible());
        janela->grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("frmEnvioEmail-ambos.png")));
        // A server is chosen but no layout, so the button must complain about the layout and leave
        // the dialog open for the cancel.
        janela->cbxServidor->setCurrentIndex(1);
        janela->btnEnviar->click();
        EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Selecione um Layout!!"));
        janela->btnCancelar->click();
    });
    EXPECT_FALSE(TfrmEnvioEmail::EnviarEmail(TChavesEnvioEmail::Todos(), 0, {}, 0));
    EXPECT_EQ(dupla.Mensagens().size(), 1);
}

TEST_P(frmEnvioEmail, SemServidorAvisa)
{
    TDialogosTeste dialogos;
    // With no server registered the warning must come instead of the dialog, not after it.
    DialogoProibido();
    EXPECT_FALSE(TfrmEnvioEmail::EnviarEmail(TChavesEnvioEmail::Todos(), 0, {}, 0));
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.first().titulo, QStringLiteral("Envio de E-mail"));
    EXPECT_EQ(dialogos.mensagens.first().texto, QStringLiteral("Não há servidor de e-mail cadastrado!"));
    EXPECT_EQ(dialogos.mensagens.first().icone, IDialogos::TIcone::Aviso);
}

// The sending's progress: the "Processando..." window without "&Cancelar".
TEST(ProgressoEnvioEmail, SemCancelar)
{
    TControleProgressoJanela progresso(nullptr, QStringLiteral("Envio de E-mail"));
    // Hidden before InitProgress, so the button is already absent when the progress starts.
    progresso.OcultarCancelar();
    progresso.InitProgress(3, QStringLiteral("Enviando e-mails..."), true);
    progresso.UpdateProgress(QStringLiteral("ana@kolt.test"));
    // A null window must end the test here, since the next lines dereference it.
    ASSERT_NE(progresso.Janela(), nullptr);
    EXPECT_FALSE(progresso.Janela()->Cancelar->isVisible());
    EXPECT_FALSE(progresso.ParadaSolicitada());
    progresso.Janela()->grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("ProgressoEnvioEmail.png")));
    progresso.EndProgress();
}

// Each TEST_P above runs once for every entry of ServidoresDeTeste(), with NomeServidorTeste
// naming the runs. ProgressoEnvioEmail is a plain TEST and runs once.
INSTANTIATE_TEST_SUITE_P(Servidores, frmEnvioEmail, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
