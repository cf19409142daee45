/*
 * Runs batches through TExecucaoLote and plays the clerk from inside the callback that does an
 * item's work, the moment when a run is truly under way. Progress and stop requests pass through a
 * control object: one tied to a module window's bar, one with a window of its own, and none at all
 * in the refusal test. Answers to the stop question are queued beforehand, so nothing waits for a
 * person. The first two tests then compare the run's result with the rows really written.
 */
#include "Banco.h"
#include "ControleProgressoJanela.h"
#include "BancoTeste.h"
#include "Dialogos.h"
#include "DialogosQt.h"
#include "DialogosTeste.h"
#include "ExecucaoLote.h"
#include "Excecoes.h"
#include "AmbienteTeste.h"
#include "F_Padrao.h"
#include "FormAlerta.h"
#include "GradeKolt.h"
#include "JanelaModalTeste.h"
#include "Progresso.h"
#include "TravaFechamento.h"
#include "cxProgressControl.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

// A batch run from a module window placed in the main window's MDI area,
// with the clerk acting in the middle of it: the windows refuse to close
// while it runs, and the stop button ends it between items.

namespace {

class TJanelaLoteTeste : public TF_Padrao
{
public:
    TJanelaLoteTeste()
        : TF_Padrao(QStringLiteral("Atualização de Parcelas"))
    {
        barra = new QProgressBar(this);
        parar = new QPushButton(QStringLiteral("&Parar"), this);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(barra);
        layout->addWidget(parar);
        controle = std::make_unique<TcxProgressControl>(barra, parar);
    }

    QProgressBar *barra = nullptr;
    QPushButton *parar = nullptr;
    // Destroyed before the base class deletes the child widgets, so the control goes while the bar
    // and button it was given still exist.
    std::unique_ptr<TcxProgressControl> controle;
};

} // namespace

class ProgressoLote : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // The primary key makes an item that ran twice fail on its second insert.
        Banco().Executar(QStringLiteral("create table TX_LOTE_JANELA (ID integer not null primary key)"));
    }

    int Gravados() { return Banco().Valor(QStringLiteral("select count(*) from TX_LOTE_JANELA")).toInt(); }
};

// Of indexes 0 to 4, index 1 tries to close both windows and gets "Não" to its stop, and index 2
// gets "Sim". Index 2 still finishes, so three rows are written and indexes 3 and 4 do not start.
TEST_P(ProgressoLote, JanelaNaoFechaNoMeioEPararEncerraEntreItens)
{
    ASSERT_TRUE(TemQApplication());
    TDialogosTeste dialogos;
    QMainWindow principal;
    auto *area = new QMdiArea;
    principal.setCentralWidget(area);
    principal.show();
    auto *janela = new TJanelaLoteTeste;
    // The QPointer turns null when the sub-window is destroyed, which the end of the test relies
    // on.
    QPointer<QMdiSubWindow> sub = area->addSubWindow(janela);
    sub->show();
    EXPECT_FALSE(janela->parar->isEnabled()) << "nada a parar antes do processamento";

    // The clerk acts through the windows while items 1 and 2 run: answers
    // "Não" to the stop question the first time and "Sim" the second.
    dialogos.respostas << false << true;
    // Both start as true, so the checks below pass only if a close was tried and refused.
    bool fechouSub = true;
    bool fechouPrincipal = true;
    QString textoBarra;
    TExecucaoLote lote(AliasPadrao, janela->controle.get());
    const TResultadoLote resultado = lote.Executar(
        5, QStringLiteral("Atualizando"), [](int indice) { return QStringLiteral("Parcela %1").arg(indice + 1); },
        [&](int indice) {
            TConsulta consulta(AliasPadrao);
            consulta.Preparar(QStringLiteral("insert into TX_LOTE_JANELA (ID) values (:ID)"));
            consulta.Vincular(QStringLiteral("ID"), indice + 1);
            consulta.Executar();
            if (indice == 1) {
                textoBarra = janela->barra->text();
                fechouSub = sub->close();
                fechouPrincipal = principal.close();
                janela->parar->click();
            }
            if (indice == 2)
                janela->parar->click();
        });

    EXPECT_FALSE(fechouSub);
    EXPECT_FALSE(fechouPrincipal);
    EXPECT_TRUE(sub && sub->isVisible());
    EXPECT_TRUE(principal.isVisible());
    // One warning for each refused close. It is an ASSERT because the next line reads element 0.
    ASSERT_EQ(dialogos.mensagens.size(), 2);
    EXPECT_EQ(dialogos.mensagens[0].texto, TTravaFechamento::Aviso);
    EXPECT_EQ(dialogos.perguntas,
              (QStringList{QStringLiteral("Deseja Encerrar o Processamento?"),
                           QStringLiteral("Deseja Encerrar o Processamento?")}));
    // The text was read while index 1 ran, when the bar still spoke of the item before it: "1 de
    // 5" and "Parcela 1". The times vary from run to run and are left out of the comparison.
    EXPECT_TRUE(textoBarra.startsWith(QStringLiteral("Atualizando - 1 de 5. Tempo Decorrido: ")))
        << textoBarra.toStdString();
    EXPECT_TRUE(textoBarra.endsWith(QStringLiteral(" - Parcela 1"))) << textoBarra.toStdString();

    EXPECT_TRUE(resultado.Interrompido);
    EXPECT_EQ(resultado.Concluidos, 3);
    EXPECT_EQ(Gravados(), 3);
    EXPECT_FALSE(janela->parar->isEnabled());
    EXPECT_TRUE(janela->barra->isHidden());

    // The run over, the window closes as usual.
    EXPECT_TRUE(sub->close());
    // Closing only schedules the deletion, and no event loop runs here to carry it out. The module
    // window dies with its sub-window, so janela must not be used after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sub.isNull());
    // Still two: the close after the run raised no warning.
    EXPECT_EQ(dialogos.mensagens.size(), 2);
}

// The progress window of a batch asks the batch's own stop question, once
// per "&Cancelar": No goes on, Yes ends the run between items.
TEST_P(ProgressoLote, CancelarDaJanelaPerguntaUmaVez)
{
    ASSERT_TRUE(TemQApplication());
    TDialogosTeste dialogos;
    dialogos.respostas << false << true;
    QWidget dono;
    TControleProgressoJanela progresso(&dono, QStringLiteral("Atualização"),
                                       {QStringLiteral("Aviso"), QStringLiteral("Deseja Cancelar a Atualização?")});
    TExecucaoLote lote(AliasPadrao, &progresso);
    const TResultadoLote resultado = lote.Executar(
        5, QStringLiteral("Atualizando"), [](int indice) { return QString::number(indice); },
        [&](int indice) {
            ExecutarSQL(AliasPadrao, QStringLiteral("insert into TX_LOTE_JANELA (ID) values (:ID)"),
                        {{QStringLiteral("ID"), indice + 1}});
            // The "No" at index 0 lets the run reach index 2, whose "Yes" ends it after that item:
            // three done, two questions.
            if (indice == 0 || indice == 2) {
                // Inside a lambda a failed ASSERT leaves only this item's callback, not the test.
                ASSERT_NE(progresso.Janela(), nullptr);
                progresso.Janela()->Cancelar->click();
            }
        });
    EXPECT_EQ(dialogos.perguntas, (QStringList{QStringLiteral("Deseja Cancelar a Atualização?"),
                                               QStringLiteral("Deseja Cancelar a Atualização?")}));
    EXPECT_TRUE(resultado.Interrompido);
    EXPECT_EQ(resultado.Concluidos, 3);
    EXPECT_EQ(Gravados(), 3);
}

// The refusal log as the clerk reads it: the program's alert window, one
// row per refused item with its reason.
TEST_P(ProgressoLote, RecusasNaJanelaDeAlerta)
{
    ASSERT_TRUE(TemQApplication());
    // The program's dialogs, the alert window shown without waiting.
    struct TDialogosAlerta : TDialogosQt
    {
        // Installs itself for as long as it lives, so Dialogos() below reaches this object and the
        // override of FormAlertaGrid.
        TDialogosAlerta() { InstalarDialogos(this); }
        ~TDialogosAlerta() override { InstalarDialogos(nullptr); }
        // Starts at -1 to tell a window that was never opened from one with an empty grid.
        int linhas = -1;
        int vezes = 0;
        QStringList titulos;
        QString aviso;
        bool FormAlertaGrid(TConjuntoDados &dados, const QString &titulo, const QString &textoAviso, const QString &,
                            const QList<int> &grupos, const QString &tituloRel, int alturaAviso) override
        {
            ++vezes;
            aviso = textoAviso;
            // The window lives only until the return, so its rows, titles and picture are taken
            // here.
            TFormAlert janela(dados, titulo, textoAviso, grupos, tituloRel, alturaAviso);
            janela.resize(640, 260);
            janela.show();
            linhas = janela.Grade->model()->rowCount();
            for (int coluna = 0; coluna < janela.Grade->model()->columnCount(); ++coluna)
                titulos << janela.Grade->model()->headerData(coluna, Qt::Horizontal).toString();
            janela.grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("RecusasLote.png")));
            return true;
        }
    } dialogos;

    // A null control runs the batch without progress display or stop button.
    TExecucaoLote lote(AliasPadrao, nullptr);
    lote.Executar(
        4, QString(), [](int indice) { return QStringLiteral("Parcela %1/4").arg(indice + 1); },
        [](int indice) {
            // Indexes 1 and 3 throw. The second refusal proves that the run goes on after the
            // first, which gives two rows and "2 itens".
            if (indice % 2 == 1)
                throw EKoltErro(QStringLiteral("A parcela já está paga."));
        });
    Dialogos().MostrarRecusas(lote.Recusas(), QStringLiteral("Atualização de Parcelas"));
    EXPECT_EQ(dialogos.linhas, 2);
    EXPECT_EQ(dialogos.titulos, (QStringList{QStringLiteral("Item"), QStringLiteral("Motivo")}));
    EXPECT_EQ(dialogos.aviso, QStringLiteral("2 itens não foram processados."));
    // A run without refusals shows nothing.
    Dialogos().MostrarRecusas({}, QStringLiteral("Atualização de Parcelas"));
    // Still one, from the first call.
    EXPECT_EQ(dialogos.vezes, 1);
}

INSTANTIATE_TEST_SUITE_P(Servidores, ProgressoLote, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
