// "Configurações de Execução Eletrônica" offscreen: the tabs that need
// earlier settings refuse to open, each tab's "&Salvar" writes its own
// settings (a new local court announced first), and tab 0's blank fields
// come back in one box.

#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "ConfiguracaoAjuizamento.h"
#include "DialogosTeste.h"
#include "GradeKolt.h"
#include "JanelaTeste.h"
#include "frmConfigEnvioAjuizamento.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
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

// "Partes do Processo": a party type is edited in its own record cycle;
// "Todos" only for an exclusive type; the row written is the one of its
// module (ids repeat across modules); a cancelled edit writes nothing; an
// edit in progress is asked about when the window closes.
TEST_P(JanelaConfigEnvioAjuizamento, TiposDeParteEditadosPorModulo)
{
    Executar(QStringLiteral("insert into DRYX_SOCIOS_TP (MODULO, ID_SOCIO_TP, DS_SOCIO_TP, EXCLUSIVO, ORDEM_AJUIZAMENTO, "
                            "TODOS) values ('IPTU', 1, 'Proprietário', 'S', 1, 'S')"));
    Executar(QStringLiteral("insert into DRYX_SOCIOS_TP (MODULO, ID_SOCIO_TP, DS_SOCIO_TP, EXCLUSIVO, ORDEM_AJUIZAMENTO, "
                            "TODOS) values ('PONF', 1, 'Sócio', 'N', 4, 'S')"));
    const auto tipo = [](const char *modulo) {
        return ValorUnicoSQL(AliasPadrao,
                             QStringLiteral("select EXCLUSIVO || '|' || ORDEM_AJUIZAMENTO || '|' || TODOS from "
                                            "DRYX_SOCIOS_TP where MODULO = :M and ID_SOCIO_TP = 1"),
                             {{QStringLiteral("M"), QString::fromLatin1(modulo)}})
            .toString();
    };
    TDialogosTeste dialogos;
    TfrmConfigEnvioAjuizamento janela(nullptr);
    janela.resize(900, 760);
    janela.show();
    EXPECT_TRUE(janela.btnEditarParte->isEnabled());
    EXPECT_FALSE(janela.btnSalvarParte->isEnabled());
    EXPECT_FALSE(janela.cbExclusivo->isEnabled());

    ASSERT_TRUE(janela.qryPartes->Localizar(QStringLiteral("MODULO"), QStringLiteral("PONF")));
    janela.btnEditarParte->click();
    EXPECT_EQ(janela.edtTipoParte->text(), QStringLiteral("Sócio"));
    EXPECT_FALSE(janela.grdPartes->isEnabled());
    EXPECT_FALSE(janela.btnEditarParte->isEnabled());
    EXPECT_TRUE(janela.spnOrdem->isEnabled());
    EXPECT_FALSE(janela.cbTodos->isEnabled());
    janela.cbExclusivo->setCurrentText(QStringLiteral("Sim"));
    EXPECT_TRUE(janela.cbTodos->isEnabled());
    janela.spnOrdem->setValue(2);
    janela.cbTodos->setCurrentText(QStringLiteral("Não"));
    Capturar(janela, QStringLiteral("config_envio_ajuizamento_partes"));

    // Closing with the edit open asks; "Cancelar" keeps the window and the edit.
    dialogos.botoes.enqueue(IDialogos::mrCancelar);
    janela.close();
    EXPECT_TRUE(janela.isVisible());
    ASSERT_EQ(dialogos.mensagensBotoes.size(), 1);
    EXPECT_TRUE(dialogos.mensagensBotoes[0].texto.startsWith(QStringLiteral("Existem alterações não salvas")));

    janela.btnSalvarParte->click();
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(tipo("PONF"), QStringLiteral("S|2|N"));
    EXPECT_EQ(tipo("IPTU"), QStringLiteral("S|1|S"));
    EXPECT_TRUE(janela.grdPartes->isEnabled());
    EXPECT_FALSE(janela.cbExclusivo->isEnabled());
    ASSERT_TRUE(janela.qryPartes->Localizar(QStringLiteral("MODULO"), QStringLiteral("PONF")));
    EXPECT_EQ(janela.qryPartes->Valor(QStringLiteral("EXCLUSIVO")).toString(), QStringLiteral("Sim"));

    janela.btnEditarParte->click();
    janela.spnOrdem->setValue(9);
    janela.btnCancelarParte->click();
    EXPECT_EQ(janela.spnOrdem->value(), 2);
    EXPECT_EQ(tipo("PONF"), QStringLiteral("S|2|N"));

    // The type removed meanwhile: the save is refused and the edit stays.
    janela.btnEditarParte->click();
    Executar(QStringLiteral("delete from DRYX_SOCIOS_TP where MODULO = 'PONF'"));
    janela.btnSalvarParte->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].texto,
              QStringLiteral("O tipo de parte 1 do módulo PONF não existe mais. Feche e abra a janela para ver a lista atual."));
    EXPECT_TRUE(janela.btnSalvarParte->isEnabled());
    janela.btnCancelarParte->click();
    janela.close();
    EXPECT_FALSE(janela.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Servidores, JanelaConfigEnvioAjuizamento, testing::ValuesIn(ServidoresDeTeste()),
                         NomeServidorTeste);

} // namespace
