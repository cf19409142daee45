// "Configurações de Execução Eletrônica" offscreen: the tabs that need
// earlier settings refuse to open, each tab's "&Salvar" writes its own
// settings (a new local court announced first), and tab 0's blank fields
// come back in one box.

#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConfiguracaoAjuizamento.h"
#include "DialogosTeste.h"
#include "JanelaTeste.h"
#include "frmConfigEnvioAjuizamento.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

class JanelaConfigEnvioAjuizamento : public TesteJanela<TesteBanco>
{
protected:
    void SetUp() override
    {
        TesteJanela<TesteBanco>::SetUp();
        FEstado = Info.Cliente.Estado;
        Info.Cliente.Estado = QStringLiteral("SP");
        Executar(QStringLiteral("insert into KOLT_TJSP_FOROS (ID_FORO, DS_FORO, DS_MUNICIPIO) values "
                                "(100, 'Foro Central', 'São Paulo')"));
        Executar(QStringLiteral("insert into KOLT_TJSP_VARAS (ID_FORO, ID_VARA, ID_COMPETENCIA, DS_VARA, DS_COMPETENCIA) "
                                "values (100, 5, 12, '1ª Vara das Execuções Fiscais', 'Execução Fiscal')"));
    }
    void TearDown() override
    {
        Info.Cliente.Estado = FEstado;
        TesteJanela<TesteBanco>::TearDown();
    }
    static void Executar(const QString &sql) { ExecutarSQL(AliasPadrao, sql, {}); }

    QString FEstado;
};

TEST_P(JanelaConfigEnvioAjuizamento, AbasNaOrdemESalvarDeCadaAba)
{
    TDialogosTeste dialogos;
    TfrmConfigEnvioAjuizamento janela(nullptr);
    janela.resize(900, 760);
    janela.show();
    Capturar(janela, QStringLiteral("config_envio_ajuizamento"));
    EXPECT_TRUE(janela.btnSincronizar->isVisible());
    EXPECT_TRUE(janela.pcAbas->isTabEnabled(TfrmConfigEnvioAjuizamento::abaForo));

    // Without a forum the competence tab stays closed.
    janela.pcAbas->setCurrentIndex(TfrmConfigEnvioAjuizamento::abaCompetencia);
    EXPECT_EQ(janela.pcAbas->currentIndex(), TfrmConfigEnvioAjuizamento::abaGeral);
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Configurar Competência"));
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("É necessário foro definido para configurar competência."));

    janela.pcAbas->setCurrentIndex(TfrmConfigEnvioAjuizamento::abaForo);
    janela.btnSalvar->click();
    EXPECT_EQ(LerConfiguracao(1, QString()), QStringLiteral("100"));

    // The vara: announced for 10 seconds, then created once.
    janela.pcAbas->setCurrentIndex(TfrmConfigEnvioAjuizamento::abaCompetencia);
    ASSERT_EQ(janela.pcAbas->currentIndex(), TfrmConfigEnvioAjuizamento::abaCompetencia);
    dialogos.botoes.enqueue(IDialogos::mrOK);
    janela.btnSalvar->click();
    ASSERT_EQ(dialogos.mensagensBotoes.size(), 1);
    EXPECT_EQ(dialogos.mensagensBotoes[0].titulo, QStringLiteral("Criação de vara para ajuizamento eletrônico"));
    EXPECT_EQ(dialogos.mensagensBotoes[0].segundos, 10);
    janela.btnSalvar->click();
    EXPECT_EQ(dialogos.mensagensBotoes.size(), 1);
    EXPECT_EQ(ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from KOLT_VARAS where NR_VARA = 5"), {}).toInt(), 1);
    EXPECT_EQ(LerConfiguracao(2, QString()), QStringLiteral("12"));

    // Tab 0 with blank required fields: one box, nothing saved.
    janela.pcAbas->setCurrentIndex(TfrmConfigEnvioAjuizamento::abaGeral);
    janela.edtNome->setText(QStringLiteral("Prefeitura"));
    janela.edtLogradouro->clear();
    janela.edtNumero->clear();
    dialogos.mensagens.clear();
    janela.btnSalvar->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Campo Não Preenchido"));
    EXPECT_TRUE(dialogos.mensagens[0].texto.startsWith(QStringLiteral("Logradouro não preenchido!")));
    EXPECT_EQ(LerConfiguracao(6, QString()), QString());
}

INSTANTIATE_TEST_SUITE_P(Servidores, JanelaConfigEnvioAjuizamento, testing::ValuesIn(ServidoresDeTeste()),
                         NomeServidorTeste);

} // namespace
