// The windows of the receipts, the receipts by tribute, the debts to be
// filed, the agreements by carnê type and the amendments offscreen: their
// defaults, the refusals before a print with their captions and focus, a
// print that previews, and the export to a workbook.

#include "AberturaArquivo.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DialogosTeste.h"
#include "F_Aditamento.h"
#include "F_Baixas.h"
#include "F_Recebimento.h"
#include "F_TipoCarne1.h"
#include "Fabricas.h"
#include "FuncoesDatas.h"
#include "ImprimirGrade.h"
#include "JanelaTeste.h"
#include "JanelasImpressao.h"
#include "JanelasRelatorioTeste.h"
#include "LeituraPlanilha.h"
#include "Rel_Recebimentos.h"
#include "frmDividasAgrupadasPorAno.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QRadioButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>

#include "CampoData.h"

namespace tstJanelasRecebimentos {

// Adds to the base fixture a lookup of menu entries and the removal of the two export callbacks
// that a test may register.
class JanelasRecebimentos : public TesteJanelaRelatorio
{
protected:
    void TearDown() override
    {
        // The callbacks registered in Recebimentos refer to that test's local variables. Left in
        // place, a later export would call them after those variables are gone.
        TFabrica<IEscolhaArquivoExportacao>::Remover();
        TFabrica<IAberturaArquivo>::Remover();
        TesteJanelaRelatorio::TearDown();
    }

    // Compares the whole caption, including the ampersand of a shortcut, so "&Simples" has to be
    // given as it is in the menu. The button must already have its menu; a caption that is not
    // found gives nullptr.
    static QAction *Item(QPushButton *botao, const QString &texto)
    {
        for (QAction *acao : botao->menu()->actions())
            if (acao->text() == texto)
                return acao;
        return nullptr;
    }
};

// Both dates start at the server's day; "Escolha Data" follows option 4;
// the reversed period is refused under each action's caption and nothing is
// audited; a print previews and audits; the export writes a workbook with
// the payments and is audited.
TEST_P(JanelasRecebimentos, Recebimentos)
{
    TF_Baixas janela;
    EXPECT_EQ(DataDoCampo(janela.DE_Inicial), ServerNow().date());
    EXPECT_EQ(DataDoCampo(janela.DE_Final), ServerNow().date());
    EXPECT_FALSE(janela.grpData->isEnabled());
    janela.rdgListarPor->button(4)->click();
    EXPECT_TRUE(janela.grpData->isEnabled());
    // Moves the date choice away from its first option, so that the return to option 0 below can
    // be seen to reset it and not just to disable the group.
    janela.rdgData->button(1)->click();
    janela.rdgListarPor->button(0)->click();
    EXPECT_FALSE(janela.grpData->isEnabled());
    EXPECT_EQ(janela.rdgData->checkedId(), 0);
    Capturar(janela, QStringLiteral("recebimentos_janela"));

    // A text that is no date: the message, and the server's date.
    {
        // A known date that is not the server's. If the invalid entry just kept the old value, the
        // last check of this block would find 2031.
        MostrarDataNoCampo(janela.DE_Inicial, QDate(2031, 3, 1));
        TDialogosTeste dialogos;
        // The digits spell 31/02/2031, a day that February does not have. They are sent as single
        // key presses, as if typed, each with the key code counted up from Key_0.
        for (const QChar c : QStringLiteral("31022031")) {
            QKeyEvent tecla(QEvent::KeyPress, Qt::Key_0 + c.digitValue(), Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(janela.DE_Inicial, &tecla);
        }
        // Tab ends the entry. The whole sequence, eight digits and the Tab, must give exactly one
        // message.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(janela.DE_Inicial, &tab);
        ASSERT_EQ(dialogos.mensagens.size(), 1);
        EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Data Inválida"));
        EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Data informada é inválida!"));
        EXPECT_EQ(DataDoCampo(janela.DE_Inicial), ServerNow().date());
    }

    // The text is the common beginning of the print's and the export's audit lines, so one count
    // shows that neither refusal was audited.
    const int antes = AuditoriasIniciadas(QStringLiteral("Imprimiu relatório"));
    // Reversed by a single day, 11 March against 10 March, the smallest difference that has to be
    // refused.
    MostrarDataNoCampo(janela.DE_Inicial, QDate(2031, 3, 11));
    MostrarDataNoCampo(janela.DE_Final, QDate(2031, 3, 10));
    {
        TDialogosTeste dialogos;
        // The order matters for the checks: message 0 belongs to the print and message 1 to the
        // export. Each action has its own caption, text and icon for the same reversed period.
        Item(janela.btnImprimir, QStringLiteral("Analítico"))->trigger();
        janela.BT_Exportar1->click();
        ASSERT_EQ(dialogos.mensagens.size(), 2);
        EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Imprimir Recebimentos"));
        EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Data inicial maior que a data final!"));
        EXPECT_EQ(dialogos.mensagens[0].icone, IDialogos::TIcone::Aviso);
        EXPECT_EQ(dialogos.mensagens[1].titulo, QStringLiteral("Exportar Recebimentos"));
        EXPECT_EQ(dialogos.mensagens[1].texto,
                  QStringLiteral("Data inicial maior que a data final. Selecione o período novamente."));
        EXPECT_EQ(dialogos.mensagens[1].icone, IDialogos::TIcone::Erro);
    }
    EXPECT_EQ(AuditoriasIniciadas(QStringLiteral("Imprimiu relatório")), antes);
    EXPECT_EQ(FPrevias.Previas, 0);

    MostrarDataNoCampo(janela.DE_Inicial, QDate(2020, 1, 1));
    MostrarDataNoCampo(janela.DE_Final, QDate(2030, 12, 31));
    Item(janela.btnImprimir, QStringLiteral("Sintético"))->trigger();
    EXPECT_EQ(FPrevias.Previas, 1);
    EXPECT_EQ(AuditoriasIniciadas(QStringLiteral("Imprimiu relatório sintético de recebimentos")), 1);

    // The folder is deleted with its contents when this object goes out of scope, so the workbook
    // has to be read before the test ends.
    QTemporaryDir pasta;
    const QString destino = pasta.filePath(QStringLiteral("Consulta.xlsx"));
    QStringList pedidos;
    // Stands in for the choice of the file: it notes the extension asked for and gives the path at
    // once. The window asks for "XLS" even though the file given ends in .xlsx.
    TFabrica<IEscolhaArquivoExportacao>::RegistrarChamada([&](QWidget *, TTipoGrade, const QString &extensao) {
        pedidos << extensao;
        return destino;
    });
    QStringList abertos;
    // Notes the file that would be opened and answers true, so no outside program starts.
    TFabrica<IAberturaArquivo>::RegistrarChamada([&](const QString &arquivo) {
        abertos << arquivo;
        return true;
    });
    janela.BT_Exportar1->click();
    EXPECT_EQ(pedidos, QStringList{QStringLiteral("XLS")});
    EXPECT_EQ(abertos, QStringList{destino});
    QFile arquivo(destino);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    // The workbook is read back from disk; the captions in A1 and D1 show that it was really
    // written with its columns.
    const QMap<QString, TCelulaLida> celulas = LerPlanilha(arquivo.readAll());
    EXPECT_EQ(celulas.value(QStringLiteral("A1")).Conteudo, QStringLiteral("Inscrição"));
    EXPECT_EQ(celulas.value(QStringLiteral("D1")).Conteudo, QStringLiteral("Valor Pago"));
    // The audit text carries the two dates set above, 01/01/2020 and 31/12/2030, so it also proves
    // which period was exported.
    EXPECT_EQ(AuditoriasIniciadas(QStringLiteral("Imprimiu relatório - Relação de Pagamento (Automática + Manual) de "
                                        "01/01/2020 à 31/12/2030")),
              1);
}

// No origin is refused and the focus goes to the list; "Todas as Origens"
// ticks and locks the list, unticking it unticks every line.
TEST_P(JanelasRecebimentos, RecebimentosPorTributo)
{
    TF_Recebimento janela;
    EXPECT_EQ(DataDoCampo(janela.dtInicial), ServerNow().date().addDays(-30));
    Capturar(janela, QStringLiteral("recebimentos_tributo_janela"));
    janela.show();
    janela.ckTodas->setChecked(true);
    EXPECT_FALSE(janela.ckOrigem->isEnabled());
    // The list is locked, yet the options must still return all four origins.
    EXPECT_EQ(janela.Opcoes(false).Origens.size(), 4);
    // Unticking has to clear the lines too. If it left them marked, the print below would go ahead
    // instead of being refused.
    janela.ckTodas->setChecked(false);
    TDialogosTeste dialogos;
    Item(janela.spdImprimir, QStringLiteral("&Simples"))->trigger();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Nenhuma origem selecionada."));
    janela.ckOrigem->item(1)->setCheckState(Qt::Checked);
    Item(janela.spdImprimir, QStringLiteral("&Detalhado"))->trigger();
    // Exactly one preview: the refused "&Simples" did not reach it, the "&Detalhado" did.
    EXPECT_EQ(FPrevias.Previas, 1);
}

// The years start at the server's year; each refusal puts the focus on
// its field; a print previews.
TEST_P(JanelasRecebimentos, DividasAAjuizar)
{
    TfrmDividasAgrupadasPorAno janela;
    EXPECT_EQ(janela.edAnoIni->value(), ServerNow().date().year());
    EXPECT_EQ(janela.edModulo->currentText(), QStringLiteral("BLQ"));
    Capturar(janela, QStringLiteral("dividas_ajuizar_janela"));
    janela.show();
    TDialogosTeste dialogos;
    // The last year is one less than the first, the smallest reversed range.
    janela.edAnoFim->setValue(janela.edAnoIni->value() - 1);
    janela.bbImprimir->click();
    // focusWidget() is asked of the window, which remembers the child last given the focus, so the
    // check does not depend on the window being active offscreen.
    EXPECT_EQ(janela.focusWidget(), janela.edAnoFim);
    // The years are corrected first, so that the values, 200 as minimum and 100 as maximum, are
    // what is refused next.
    janela.edAnoFim->setValue(janela.edAnoIni->value());
    janela.edValMin->setValue(200);
    janela.edValMax->setValue(100);
    janela.bbImprimir->click();
    EXPECT_EQ(janela.focusWidget(), janela.edValMax);
    ASSERT_EQ(dialogos.mensagens.size(), 2);
    EXPECT_EQ(dialogos.mensagens[1].texto, QStringLiteral("O valor máximo do débito não pode ser menor que valor mínimo."));
    EXPECT_EQ(dialogos.mensagens[1].icone, IDialogos::TIcone::Informacao);
    // A maximum of 0 is accepted although the minimum is still 200: zero is not taken as a maximum
    // below the minimum.
    janela.edValMax->setValue(0);
    janela.bbImprimir->click();
    EXPECT_EQ(FPrevias.Previas, 1);
}

// The list holds the register's types and the five fixed kinds; each
// selection shows its options; a refusal; the question asked before the
// preview.
TEST_P(JanelasRecebimentos, AcordosPorTipo)
{
    TF_TipoCarne1 janela;
    ASSERT_GE(janela.grdTipos->rowCount(), 5);
    EXPECT_EQ(janela.grdTipos->item(janela.grdTipos->rowCount() - 1, 1)->text(), QStringLiteral("Inicial"));
    // The window has to be shown before the checks below, because isVisible() is false for the
    // children of a hidden window.
    janela.show();
    EXPECT_TRUE(janela.cbQuitado->isVisible());
    janela.cbFiltro->setCurrentIndex(3);
    EXPECT_TRUE(janela.cbIntercalado->isVisible());
    EXPECT_FALSE(janela.cbQuitado->isVisible());
    Capturar(janela, QStringLiteral("acordos_tipo_janela"));
    TDialogosTeste dialogos;
    // Ticking this option without typing a number of instalments is what brings the refusal.
    janela.cbIntercalado->setChecked(true);
    janela.Btn_Visualizar->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Atenção!!!"));
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Por Favor, informe o número de Parcelas."));
    EXPECT_EQ(janela.focusWidget(), janela.edtParcelas);
    janela.cbFiltro->setCurrentIndex(1);
    janela.btnTodos->click();
    // The answer must be queued before the click, since the question is asked and answered inside
    // it.
    dialogos.respostas.enqueue(true);
    janela.Btn_Visualizar->click();
    // The whole list is compared, so this also shows that the refused attempt above asked nothing.
    EXPECT_EQ(dialogos.perguntas,
              QStringList{QStringLiteral("O processo de visualização pode ser demorado. Deseja continuar?")});
    EXPECT_EQ(FPrevias.Previas, 1);
}

// An empty inscription is refused and keeps the focus.
TEST_P(JanelasRecebimentos, Aditamento)
{
    TF_Aditamento janela;
    Capturar(janela, QStringLiteral("aditamento_janela"));
    janela.show();
    TDialogosTeste dialogos;
    janela.btnVisualizar->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Atenção!"));
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Você tem que informar um número de Inscrição válido."));
    EXPECT_EQ(janela.focusWidget(), janela.Edit1);
    // Having some text is enough to reach the preview, though this test creates no amendment for
    // this inscription.
    janela.Edit1->setText(QStringLiteral("SEM-ADITAMENTO"));
    janela.btnVisualizar->click();
    EXPECT_EQ(FPrevias.Previas, 1);
}

// Repeats each test of this fixture for each server returned by ServidoresDeTeste().
INSTANTIATE_TEST_SUITE_P(Servidores, JanelasRecebimentos, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace tstJanelasRecebimentos
