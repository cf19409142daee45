// The debt survey's option window offscreen: its defaults without an INI
// file, the options remembered per login, a kind that matches no item, the
// layout rule and the refusal of an empty inscription.

#include "AmbienteTeste.h"
#include "ArquivoIni.h"
#include "BancoTeste.h"
#include "DialogosTeste.h"
#include "Info.h"
#include "JanelaTeste.h"
#include "frmRelLevantamentoDebitos.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace tstFrmRelLevantamentoDebitos {

class JanelaLevantamento : public TesteJanela<TesteBancoDividas>
{
protected:
    void SetUp() override
    {
        TesteJanela::SetUp();
        FCaminhoModulo = Info.CaminhoModulo;
        FUsuario = Info.Usuario;
        Info.CaminhoModulo = FPasta.path();
        Info.Usuario = QStringLiteral("MARIA");
    }
    void TearDown() override
    {
        Info.CaminhoModulo = FCaminhoModulo;
        Info.Usuario = FUsuario;
        TesteJanela::TearDown();
    }

    QTemporaryDir FPasta;
    QString FCaminhoModulo;
    QString FUsuario;
};

TEST_P(JanelaLevantamento, PadroesEOpcoesLembradas)
{
    {
        TfrmRelLevantamentoDebitos janela;
        EXPECT_EQ(janela.windowTitle(), QStringLiteral("Levantamento de Débitos"));
        EXPECT_EQ(janela.cbbLayout->currentText(), QStringLiteral("Agrupado por Situação da Dívida"));
        EXPECT_EQ(janela.TextoTipoRelatorio(), QStringLiteral("Sintético"));
        EXPECT_EQ(janela.rgpModulo->checkedButton()->text(), QStringLiteral("IPTU"));
        EXPECT_FALSE(janela.chkOrigem->isChecked());
        EXPECT_TRUE(janela.rdgTipoRelatorio->isEnabled());
        Capturar(janela, QStringLiteral("levantamento_janela"));

        // The synthetic statement has no report kind.
        janela.cbbLayout->setCurrentIndex(2);
        EXPECT_FALSE(janela.rdgTipoRelatorio->isEnabled());
        janela.SelecionarTipoRelatorio(1);
        janela.chkOrigem->setChecked(true);
        janela.close();
    }
    const QString arquivo = TfrmRelLevantamentoDebitos::ArquivoOpcoes();
    EXPECT_EQ(LerIni(arquivo, QStringLiteral("MARIA"), QStringLiteral("Layout"), QString()), QStringLiteral("2"));
    EXPECT_EQ(LerIni(arquivo, QStringLiteral("MARIA"), QStringLiteral("Tipo de Relatorio"), QString()),
              QStringLiteral("Analítico"));
    EXPECT_EQ(LerIni(arquivo, QStringLiteral("MARIA"), QStringLiteral("Exibir Debito Origem"), QString()),
              QStringLiteral("S"));
    {
        TfrmRelLevantamentoDebitos janela;
        EXPECT_EQ(janela.cbbLayout->currentIndex(), 2);
        EXPECT_EQ(janela.ItemTipoRelatorio(), 1);
        EXPECT_TRUE(janela.chkOrigem->isChecked());
        EXPECT_FALSE(janela.rdgTipoRelatorio->isEnabled());
    }
    // Another login keeps its own section.
    Info.Usuario = QStringLiteral("JOAO");
    TfrmRelLevantamentoDebitos outra;
    EXPECT_EQ(outra.cbbLayout->currentIndex(), 0);
}

// A stored kind that matches no item selects none (the report then gets
// -1); an empty inscription is refused before anything prints.
TEST_P(JanelaLevantamento, TipoDesconhecidoEInscricaoVazia)
{
    GravarIni(TfrmRelLevantamentoDebitos::ArquivoOpcoes(), QStringLiteral("MARIA"), QStringLiteral("Tipo de Relatorio"),
              QStringLiteral("Outro"));
    TfrmRelLevantamentoDebitos janela;
    EXPECT_EQ(janela.ItemTipoRelatorio(), -1);
    TDialogosTeste dialogos;
    janela.btnImprimir->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("A Inscrição deve ser informada."));
}

INSTANTIATE_TEST_SUITE_P(Servidores, JanelaLevantamento, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace tstFrmRelLevantamentoDebitos
