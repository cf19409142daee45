// The protocol lookup windows offscreen on both servers: the list of an
// inscription's processes with the chosen one's details beside it, the
// refusals of the lookup, and the checks of the details search.

#include "AmbienteTeste.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "DialogosTeste.h"
#include "Excecoes.h"
#include "GradeKolt.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "ProtocoloTeste.h"
#include "frmConsultaProcesso.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

namespace {

class JanelaConsultaProcesso : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        ASSERT_TRUE(TemQApplication());
        CriarProtocoloTeste(Banco());
    }
    void TearDown() override
    {
        // A lookup left open goes (with its details window, which is a
        // top-level widget of its own: hence the guarded pointers).
        QList<QPointer<TfrmConsultaProcesso>> abertas;
        for (QWidget *janela : QApplication::topLevelWidgets()) {
            if (auto *consulta = qobject_cast<TfrmConsultaProcesso *>(janela))
                abertas.append(consulta);
        }
        for (const QPointer<TfrmConsultaProcesso> &janela : abertas)
            delete janela.data();
        TesteBanco::TearDown();
    }

    // The lookup window left open, if any.
    static TfrmConsultaProcesso *Aberta()
    {
        for (QWidget *janela : QApplication::topLevelWidgets()) {
            auto *consulta = qobject_cast<TfrmConsultaProcesso *>(janela);
            if (consulta != nullptr && consulta->isVisible())
                return consulta;
        }
        return nullptr;
    }

    static void Esperar()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void Capturar(QWidget &janela, const QString &nome)
    {
        janela.grab().save(QDir(PastaImagensTeste()).filePath(nome + (Postgres() ? QStringLiteral("_pg.png")
                                                                                 : QStringLiteral("_fb.png"))));
    }
};

// From a property-tax debt both processes of the inscription are listed and
// the first one's details fill the right half; a tramitation not received
// reads "Não Recebido"; another process of the list shows its own details;
// closing frees the window.
TEST_P(JanelaConsultaProcesso, ProcessosDaInscricao)
{
    TDialogosTeste dialogos;
    TfrmConsultaProcesso::BuscaProcessoPorInscricao(InscricaoProtocoloTeste, QStringLiteral("IPTU"));
    QPointer<TfrmConsultaProcesso> janela = Aberta();
    ASSERT_TRUE(janela);
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    EXPECT_TRUE(janela->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(janela->gbInscricao->isVisible());
    EXPECT_FALSE(janela->Detalhes()->isVisible());
    EXPECT_TRUE(janela->Detalhes()->gbDetalhes->isVisible());
    EXPECT_GE(janela->minimumWidth(), 600);
    ASSERT_EQ(janela->quProcessos->Quantidade(), 2);

    TfrmConsultaProcessoDetalhes *detalhes = janela->Detalhes();
    EXPECT_EQ(detalhes->gbDetalhes->title(), QStringLiteral("Processo 0000000123/2020"));
    EXPECT_EQ(detalhes->lblNomeInteressado->text(), QStringLiteral("José D'Ávila"));
    EXPECT_EQ(detalhes->lblNomeInteressado->toolTip(), QStringLiteral("José D'Ávila"));
    EXPECT_EQ(detalhes->lblLocalizacao->text(), QStringLiteral("PROC - Procuradoria Fiscal"));
    EXPECT_EQ(detalhes->lblInscricao->text(), InscricaoProtocoloTeste);
    EXPECT_EQ(detalhes->pcDetalhes->tabText(0), QStringLiteral("Despachos (1)"));
    EXPECT_EQ(detalhes->pcDetalhes->tabText(1), QStringLiteral("Tramitações (2)"));
    EXPECT_EQ(detalhes->lblDespachoUsuario->text(), QStringLiteral("Ana Souza"));
    EXPECT_EQ(detalhes->mmHistorico->toPlainText(), QStringLiteral("Deferido em parte"));
    EXPECT_EQ(detalhes->lblEnviadoPor->text(), QStringLiteral("Ana Souza - 04/02/2020 09:00:00"));
    EXPECT_EQ(detalhes->lblRecebidoPor->text(), QStringLiteral("Rui Lima - 05/02/2020 11:00:00"));
    Capturar(*janela, QStringLiteral("frmConsultaProcesso"));

    detalhes->grdTramitacoes->selectRow(1);
    EXPECT_EQ(detalhes->lblDestino->text(), QStringLiteral("ARQ - Arquivo"));
    EXPECT_EQ(detalhes->lblRecebidoPor->text(), QStringLiteral("Não Recebido"));
    detalhes->pcDetalhes->setCurrentIndex(1);
    Capturar(*janela, QStringLiteral("frmConsultaProcesso_Tramitacoes"));

    janela->grdProcessos->selectRow(1);
    EXPECT_EQ(detalhes->gbDetalhes->title(), QStringLiteral("Processo 0000000007/2021"));
    EXPECT_EQ(detalhes->pcDetalhes->tabText(0), QStringLiteral("Despachos (0)"));
    EXPECT_EQ(detalhes->lblDespachoUsuario->text(), QString());

    // Another window of the program that becomes active hands the focus
    // back to the lookup while it is open.
    QWidget outra;
    outra.show();
    outra.activateWindow();
    for (int i = 0; i < 20 && QApplication::activeWindow() != janela; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(QApplication::activeWindow(), janela.data());

    janela->btFechar->click();
    Esperar();
    EXPECT_FALSE(janela);
}

// An empty inscription is refused before any window opens; one the
// protocol lacks for the module closes the window with a message.
TEST_P(JanelaConsultaProcesso, Recusas)
{
    TDialogosTeste dialogos;
    EXPECT_THROW(TfrmConsultaProcesso::BuscaProcessoPorInscricao(QStringLiteral("  "), QStringLiteral("IPTU")),
                 EAbortado);
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Selecione uma inscrição para efetuar a procura"));
    EXPECT_EQ(Aberta(), nullptr);

    // Process 8/2021 belongs to the services-tax module only.
    TfrmConsultaProcesso::BuscaProcessoPorInscricao(QStringLiteral("99"), QStringLiteral("IPTU"));
    Esperar();
    EXPECT_EQ(Aberta(), nullptr);
    ASSERT_EQ(dialogos.mensagens.size(), 2);
    EXPECT_EQ(dialogos.mensagens[1].texto, QStringLiteral("Inscrição não encontrada no Protocolo!"));

    TfrmConsultaProcesso::BuscaProcessoPorInscricao(QStringLiteral("99"), QStringLiteral("PONF"));
    ASSERT_NE(Aberta(), nullptr);
    EXPECT_EQ(Aberta()->quProcessos->Quantidade(), 1);
    EXPECT_EQ(dialogos.mensagens.size(), 2);
}

// The details search tells the clerk what is wrong with the text, and
// leaves nothing of the previous process behind.
TEST_P(JanelaConsultaProcesso, PesquisaDosDetalhes)
{
    TDialogosTeste dialogos;
    TfrmConsultaProcessoDetalhes detalhes;
    detalhes.Pesquisar(QStringLiteral("123/2020"));
    EXPECT_EQ(detalhes.pcDetalhes->tabText(1), QStringLiteral("Tramitações (2)"));
    ASSERT_TRUE(dialogos.mensagens.isEmpty());

    const struct
    {
        const char *texto;
        const char *mensagem;
    } casos[] = {
        {"", "Não há processo informado para pesquisa!"},
        {"123", "Informe o ano do processo!"},
        {"x/2020", "Processo inválido!"},
        {"123/99", "Ano do Processo inválido!"},
        {"999/2020", "Processo informado não encontrado!"},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.texto);
        dialogos.mensagens.clear();
        detalhes.Pesquisar(QString::fromLatin1(caso.texto));
        ASSERT_EQ(dialogos.mensagens.size(), 1);
        EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Pesquisar Processo"));
        EXPECT_EQ(dialogos.mensagens[0].texto, QString::fromUtf8(caso.mensagem));
        EXPECT_EQ(dialogos.mensagens[0].icone, IDialogos::TIcone::Aviso);
    }
    // The unknown process emptied the details.
    EXPECT_EQ(detalhes.gbDetalhes->title(), QString());
    EXPECT_EQ(detalhes.lblNomeInteressado->text(), QString());
    EXPECT_EQ(detalhes.pcDetalhes->tabText(1), QStringLiteral("Tramitacoes"));
    EXPECT_FALSE(detalhes.quTramitacoes->Ativo());
}

INSTANTIATE_TEST_SUITE_P(Servidores, JanelaConsultaProcesso, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
