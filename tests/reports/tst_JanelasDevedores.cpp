// The windows of the history of postings, the debtors under agreement and
// the largest debtors offscreen: their defaults, the tribute choice, the
// refusals and questions before a print, and a print that previews and
// audits.

#include "AmbienteTeste.h"
#include "ArquivoIni.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "F_MaiorDevedor.h"
#include "F_RelDevedores.h"
#include "Fabricas.h"
#include "Info.h"
#include "JanelaTeste.h"
#include "JanelasImpressao.h"
#include "JanelasRelatorioTeste.h"
#include "frmPesqInscricao.h"
#include "frmRelExtratoPagamento.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <optional>

namespace tstJanelasDevedores {

// Each test runs with a temporary module alive inside the base fixture's set-up and tear-down. The
// preview counter that the tests compare is inherited, and its absolute values (0, then 1) rely on
// it starting at zero in each test.
class JanelasDevedores : public TesteJanelaRelatorio
{
protected:
    void SetUp() override
    {
        // The base goes first, so the module is created on top of whatever the base has prepared.
        TesteJanelaRelatorio::SetUp();
        FModulo.emplace();
    }
    void TearDown() override
    {
        // Released in the reverse order of SetUp: the module must go while the base's set-up still
        // stands.
        FModulo.reset();
        TesteJanelaRelatorio::TearDown();
    }

    // Optional because googletest constructs the fixture before it calls SetUp; a plain member
    // would be built before the base set-up and destroyed after the base tear-down.
    std::optional<TModuloTemporario> FModulo;
};

// "Filtrar Todos os Tributos" ignores the ticked items; the combo with
// nothing ticked covers every tribute; the options are remembered; a
// cancelled search empties the inscription and the print asks for it.
TEST_P(JanelasDevedores, HistoricoDeLancamentos)
{
    // Both tributes belong to IPTU, the module the window starts on, and are stored before the
    // window is built so that its combo can list them.
    TDadosTeste dados(AliasPadrao);
    dados.Tributo(QStringLiteral("01"), QStringLiteral("IPTU"), QStringLiteral("Imposto Predial"), 0);
    dados.Tributo(QStringLiteral("02"), QStringLiteral("IPTU"), QStringLiteral("Coleta de Lixo"), 0);
    {
        // The inner block destroys this window before the options file is read and a second window
        // is opened on it.
        TfrmRelExtratoPagamento janela;
        EXPECT_EQ(janela.windowTitle(), QStringLiteral("Histórico de Lançamentos"));
        EXPECT_EQ(janela.TextoTipoRelatorio(), QStringLiteral("Sintético"));
        EXPECT_EQ(janela.rgpModulo->checkedButton()->text(), QStringLiteral("IPTU"));
        EXPECT_EQ(janela.rdgSitParcela->checkedButton()->text(), QStringLiteral("Todas"));
        EXPECT_FALSE(janela.cmbBarraPesquisaTributo->isEnabled());
        EXPECT_FALSE(janela.chbFiltraTdPeriodo->isChecked());
        Capturar(janela, QStringLiteral("historico_lancamentos_janela"));

        auto *itens = static_cast<QStandardItemModel *>(janela.cmbBarraPesquisaTributo->model());
        // Stays -1 when no item carries the code "02"; the assertion then stops the test before
        // item(lixo) would give a null pointer.
        int lixo = -1;
        for (int i = 0; i < itens->rowCount(); ++i)
            if (itens->item(i)->data(Qt::UserRole).toString() == QLatin1String("02"))
                lixo = i;
        ASSERT_GE(lixo, 0);
        itens->item(lixo)->setCheckState(Qt::Checked);
        // The item is ticked but the "all tributes" box is still on, so the list is empty, meaning
        // no restriction. Clearing the box turns the same tick into {"02"}.
        EXPECT_TRUE(janela.TributosMarcados().isEmpty());
        janela.chbFiltraTdTributo->setChecked(false);
        EXPECT_TRUE(janela.cmbBarraPesquisaTributo->isEnabled());
        EXPECT_EQ(janela.TributosMarcados(), QStringList{QStringLiteral("02")});
        itens->item(lixo)->setCheckState(Qt::Unchecked);
        EXPECT_TRUE(janela.TributosMarcados().isEmpty());

        // Index 1 is the type that the file later holds as "Analítico". Both this and the ticked
        // box differ from what is wanted as a default, so the file must have been written for the
        // checks to pass.
        janela.SelecionarTipoRelatorio(1);
        janela.chkCancelados->setChecked(true);
        janela.close();
    }
    const QString arquivo = TfrmRelExtratoPagamento::ArquivoOpcoes();
    EXPECT_TRUE(arquivo.endsWith(QStringLiteral("HistoricoLancamento.ini")));
    // The fallback is an empty string, so a missing key fails the comparison instead of passing
    // unnoticed.
    EXPECT_EQ(LerIni(arquivo, QStringLiteral("MARIA"), QStringLiteral("Tipo de Relatorio"), QString()),
              QStringLiteral("Analítico"));
    EXPECT_EQ(LerIni(arquivo, QStringLiteral("MARIA"), QStringLiteral("Somar Lançamentos Cancelados no Total Geral"),
                     QString()),
              QStringLiteral("S"));

    // A new window has to take the ticked box from the file, as nothing else carries it over from
    // the first one.
    TfrmRelExtratoPagamento janela;
    EXPECT_TRUE(janela.chkCancelados->isChecked());
    janela.edtProcuraInscricao->setText(QStringLiteral("EX-1"));
    janela.btnImprimir->click();
    EXPECT_EQ(FPrevias.Previas, 1);

    auto *pesquisar = janela.edtProcuraInscricao->findChild<QAction *>(QStringLiteral("btnPesquisaInscricao"));
    ASSERT_NE(pesquisar, nullptr);
    // The reply is registered before the action is triggered, so that it is ready when the search
    // dialog opens.
    QuandoAbrir<TfrmPesqInscricao>([](TfrmPesqInscricao *dialogo) { dialogo->btnCancelar->click(); });
    pesquisar->trigger();
    EXPECT_EQ(janela.edtProcuraInscricao->text(), QString());
    TDialogosTeste dialogos;
    janela.btnImprimir->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("A Inscrição deve ser informada."));
    // Still the one preview from the print of EX-1: the refused print added none.
    EXPECT_EQ(FPrevias.Previas, 1);
}

// Declining the question prints nothing; a finished pass previews and
// audits.
TEST_P(JanelasDevedores, RelatorioDeDevedores)
{
    TF_RelDevedores janela;
    EXPECT_EQ(janela.ComboBox1->currentText(), QStringLiteral("Não"));
    EXPECT_FALSE(janela.btnCancelar->isVisible());
    Capturar(janela, QStringLiteral("relatorio_devedores_janela"));
    const QString auditoria = QStringLiteral("Imprimiu relatório de devedores");
    // Audit entries are compared with a count taken beforehand, so earlier entries with the same
    // text don't disturb the result.
    const int antes = Auditorias(auditoria);
    TDialogosTeste dialogos;
    // Answers are queued before the click that asks for them: false declines the first print, true
    // lets the second go on.
    dialogos.respostas.enqueue(false);
    janela.BT_Imprimir->click();
    EXPECT_EQ(FPrevias.Previas, 0);
    dialogos.respostas.enqueue(true);
    janela.BT_Imprimir->click();
    EXPECT_EQ(FPrevias.Previas, 1);
    EXPECT_EQ(Auditorias(auditoria), antes + 1);
    EXPECT_TRUE(janela.BT_Fechar->isEnabled());
}

// No debt option is refused; N = 0 asks whether to list every debtor, and
// the print audits "Imprimiu relação dos Devedores".
TEST_P(JanelasDevedores, MaioresDevedores)
{
    TF_MaiorDevedor janela;
    EXPECT_TRUE(janela.ckgOpcoes[0]->isChecked());
    EXPECT_TRUE(janela.ckgOpcoes[2]->isChecked());
    EXPECT_EQ(janela.edtHonorario->value(), 10);
    EXPECT_GT(janela.lstTributos->count(), 0);
    Capturar(janela, QStringLiteral("maiores_devedores_janela"));

    TDialogosTeste dialogos;
    // Option 0 stays ticked and the print is still refused, so that option alone doesn't count as
    // a choice of debts.
    janela.ckgOpcoes[2]->setChecked(false);
    janela.btnImprimir->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Deve-se indicar ao menos uma das opções de dívidas a listar."));

    janela.ckgOpcoes[2]->setChecked(true);
    // One answer is enough here, because declining ends the print before a preview.
    dialogos.respostas.enqueue(false);
    janela.btnImprimir->click();
    EXPECT_EQ(FPrevias.Previas, 0);
    const QString auditoria = QStringLiteral("Imprimiu relação dos Devedores");
    const int antes = Auditorias(auditoria);
    // The accepted print gets two answers, one for each question it may ask on the way to the
    // preview.
    dialogos.respostas.enqueue(true);
    dialogos.respostas.enqueue(true);
    janela.btnImprimir->click();
    EXPECT_EQ(FPrevias.Previas, 1);
    EXPECT_EQ(Auditorias(auditoria), antes + 1);
}

// Runs every test of the fixture once for each server that ServidoresDeTeste() returns.
INSTANTIATE_TEST_SUITE_P(Servidores, JanelasDevedores, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace tstJanelasDevedores
