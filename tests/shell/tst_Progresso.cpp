#include "ContagemProgresso.h"
#include "DialogosTeste.h"
#include "JanelaModalTeste.h"
#include "Progresso.h"
#include "cxProgressControl.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

// A clock the test moves by hand.
struct TRelogioTeste {
    QDateTime agora = QDateTime(QDate(2024, 5, 10), QTime(8, 0, 0));
    void Avancar(int segundos) { agora = agora.addSecs(segundos); }
};

} // namespace

// The counter text with and without times; the estimate is the average
// time per item times the items left and moves at most once per elapsed
// second.
TEST(ContagemProgresso, TextoComTemposEEstimativa)
{
    TRelogioTeste relogio;
    TContagemProgresso contagem;
    contagem.Relogio = [&] { return relogio.agora; };

    EXPECT_EQ(contagem.InitProgress(250, QStringLiteral("Gerando"), true),
              QStringLiteral("Gerando - 1 de 250. Tempo Decorrido: 0 - Tempo Restante Estimado: 0"));
    EXPECT_EQ(contagem.InitProgress(250, QStringLiteral("Gerando"), false), QStringLiteral("Gerando - 1 de 250"));
    EXPECT_EQ(contagem.UpdateProgress(QStringLiteral(" (lote 7)")), QStringLiteral("Gerando - 1 de 250 (lote 7)"));

    contagem.InitProgress(10, QStringLiteral("Atualizando Parcelas"), true);
    relogio.Avancar(4);
    contagem.UpdateProgress(QString());
    relogio.Avancar(6);
    EXPECT_EQ(contagem.UpdateProgress(QString()),
              QStringLiteral("Atualizando Parcelas - 2 de 10. Tempo Decorrido: 10s - Tempo Restante Estimado: 40s"));
    // Same elapsed second: the last estimate stays although the average fell.
    EXPECT_EQ(contagem.UpdateProgress(QString()),
              QStringLiteral("Atualizando Parcelas - 3 de 10. Tempo Decorrido: 10s - Tempo Restante Estimado: 40s"));
    relogio.Avancar(3590);
    EXPECT_EQ(contagem.UpdateProgress(QString()),
              QStringLiteral("Atualizando Parcelas - 4 de 10. Tempo Decorrido: 1h - Tempo Restante Estimado: 1h 30m"));
}

// The control writes into the window's own bar, "%" signs included, and
// hides it at the end.
TEST(ProgressoControle, EscreveNaBarraEEscondeNoFim)
{
    ASSERT_TRUE(TemQApplication());
    QProgressBar barra;
    barra.setVisible(false);
    TcxProgressControl controle(&barra);
    controle.InitProgress(4, QStringLiteral("Exportando"), false);
    EXPECT_FALSE(barra.isHidden());
    EXPECT_EQ(barra.maximum(), 4);
    EXPECT_EQ(barra.text(), QStringLiteral("Exportando - 1 de 4"));
    controle.UpdateProgress(QStringLiteral(" - 50% %p"));
    EXPECT_EQ(barra.value(), 1);
    EXPECT_EQ(barra.text().remove(QChar(0x200B)), QStringLiteral("Exportando - 1 de 4 - 50% %p"));
    controle.EndProgress();
    EXPECT_TRUE(barra.isHidden());
}

// Cancel asks first; after a Yes the bar stands still until Continua.
TEST(ProgressoJanela, CancelarParaAteContinuar)
{
    ASSERT_TRUE(TemQApplication());
    TDialogosTeste dialogos;
    QPointer<TProgresso> janela = new TProgresso;
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Processando..."));
    janela->Texto(QStringLiteral("Inscrição"), QStringLiteral("Inscrevendo dívidas"));
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Inscrição"));
    EXPECT_EQ(janela->Mensagem->text(), QStringLiteral("Inscrevendo dívidas"));
    janela->Maximo(10);
    janela->Atualiza(1);

    dialogos.respostas.enqueue(false);
    janela->Cancelar->click();
    EXPECT_TRUE(janela->Rodando());
    dialogos.respostas.enqueue(true);
    janela->Cancelar->click();
    EXPECT_EQ(dialogos.perguntas, QStringList(2, QStringLiteral("Deseja Encerrar o Processamento?")));
    EXPECT_FALSE(janela->Rodando());
    janela->Atualiza(1);
    EXPECT_EQ(janela->barra->value(), 1);
    janela->Continua();
    janela->Atualiza(1);
    EXPECT_EQ(janela->barra->value(), 2);
    janela->Maximo(5);
    EXPECT_EQ(janela->barra->value(), 0);
    janela->Finaliza();
    janela->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(janela.isNull());
}

// A close while running only hides the window and stops the run; the next
// close frees it.
TEST(ProgressoJanela, FecharDuasVezesLibera)
{
    ASSERT_TRUE(TemQApplication());
    QPointer<TProgresso> janela = new TProgresso;
    Progresso = janela;
    janela->Finaliza();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(janela.isNull());
    EXPECT_FALSE(janela->isVisible());
    EXPECT_FALSE(janela->Rodando());
    janela->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(janela.isNull());
    EXPECT_TRUE(Progresso.isNull());
}
