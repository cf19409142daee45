// The execution registers' windows offscreen on both servers: the block
// list's actions over a person and the staff types' register, opened from
// their menu Tags. Pictures go to the test pictures folder.

#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "DadosTeste.h"
#include "Despachante.h"
#include "DialogosTeste.h"
#include "DireitosTeste.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "JanelaTeste.h"
#include "JanelasExecucaoLotes.h"
#include "frmListaBloqueioExecucao.h"
#include "frmTiposProcuradoria.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>

#include <memory>

namespace {

class JanelasExecucaoCadastros : public TesteJanela<TesteBancoDividas>
{
protected:
    void SetUp() override
    {
        TesteJanela::SetUp();
        EntrarComo(81, QStringLiteral("JOANA"), {QStringLiteral("KOLT_GERE_LSTBLQE"), QStringLiteral("KOLT_GERE_PROCU")});
    }
};

// Tag 84: a new person blocked for lawsuits is listed "Bloqueado" with his
// purpose; a closed purpose choice writes nothing; unblock, the history
// page and the purposes change follow the latest row.
TEST_P(JanelasExecucaoCadastros, ListaDeBloqueio)
{
    TDadosTeste dados(AliasPadrao);
    const int pessoa = dados.Pessoa(QStringLiteral("Contribuinte Bloqueado"));
    TPrincipalTeste principal(RegistrarJanelasExecucaoLotes, QSize(1000, 640));

    TDialogosTeste dialogos;
    auto *janela = principal.AbrirPeloMenu<TfrmListaBloqueioExecucao>(84);
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Lista de Bloqueio"));
    janela->EscolherPessoa = [pessoa] { return pessoa; };

    janela->EscolherOpcoes = [] { return 0; };
    dialogos.textos.enqueue(QStringLiteral("sem opção"));
    janela->acNovaPessoa->trigger();
    EXPECT_EQ(janela->Pessoas().Quantidade(), 0);

    janela->EscolherOpcoes = [] { return 4; };
    dialogos.textos.enqueue(QStringLiteral("Decisão judicial"));
    janela->acNovaPessoa->trigger();
    ASSERT_EQ(janela->Pessoas().Quantidade(), 1);
    const QModelIndex situacao = janela->Pessoas().index(0, janela->Pessoas().IndiceCampo(QStringLiteral("ST_BLOQUEIO")));
    EXPECT_EQ(janela->Pessoas().data(situacao, Qt::DisplayRole).toString(), QStringLiteral("Bloqueado"));
    const QModelIndex opcoes = janela->Pessoas().index(0, janela->Pessoas().IndiceCampo(QStringLiteral("TP_BLOQUEIO")));
    EXPECT_EQ(janela->Pessoas().data(opcoes, Qt::DisplayRole).toString(), QStringLiteral("Ajuizamento"));
    EXPECT_TRUE(janela->btnDesbloquear->isEnabled());
    EXPECT_TRUE(janela->btnOpcoes->isEnabled());
    EXPECT_FALSE(janela->acPessoaSelecionada->isEnabled());
    Capturar(*janela, QStringLiteral("frmListaBloqueioExecucao"));

    dialogos.respostas.enqueue(true);
    dialogos.textos.enqueue(QString());
    janela->btnDesbloquear->click();
    EXPECT_EQ(janela->Pessoas().data(situacao, Qt::DisplayRole).toString(), QStringLiteral("Desbloqueado"));
    EXPECT_FALSE(janela->btnOpcoes->isEnabled());
    EXPECT_TRUE(janela->acPessoaSelecionada->isEnabled());

    janela->pgcLista->setCurrentIndex(1);
    EXPECT_EQ(janela->Historico().Quantidade(), 2);
    EXPECT_FALSE(janela->btnDesbloquear->isEnabled());
    Capturar(*janela, QStringLiteral("frmListaBloqueioExecucao_historico"));
    principal.Area->closeAllSubWindows();
    LimparRegistroJanelas();
}

// Tag 80: the attorney's type refuses the edit; a new type is saved and
// listed; without the manage right nothing may be added.
TEST_P(JanelasExecucaoCadastros, TiposDeFuncionarios)
{
    TPrincipalTeste principal(RegistrarJanelasExecucaoLotes, QSize(900, 600));

    TDialogosTeste dialogos;
    auto *janela = principal.AbrirPeloMenu<TfrmTiposProcuradoria>(80);
    ASSERT_NE(janela, nullptr);
    ASSERT_EQ(janela->quPadrao->Quantidade(), 1);
    janela->btEditar->click();
    ASSERT_FALSE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Não é possível editar o tipo Procurador!"));
    EXPECT_FALSE(janela->Ciclo().EmEdicao());

    janela->btNovo->click();
    ASSERT_TRUE(janela->Ciclo().EmEdicao());
    EXPECT_TRUE(janela->ckAtivo->isChecked());
    EXPECT_FALSE(janela->ckPeticionaInicial->isChecked());
    janela->edTipo->setText(QStringLiteral("Assessor"));
    emit janela->edTipo->textEdited(janela->edTipo->text());
    janela->ckPeticionaIntermediario->setChecked(true);
    Capturar(*janela, QStringLiteral("frmTiposProcuradoria"));
    janela->btSalvar->click();
    EXPECT_FALSE(janela->Ciclo().EmEdicao()) << (dialogos.mensagens.isEmpty() ? std::string()
                                                                             : dialogos.mensagens.last().texto.toStdString());
    EXPECT_EQ(janela->quPadrao->Quantidade(), 2);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select AC_PETICIONA_INTERMEDIARIO from KOLT_PROCURADORES_TIPOS "
                                           "where DS_TIPO = 'Assessor'"))
                  .toInt(),
              1);
    principal.Area->closeAllSubWindows();

    ConcederChavesTeste(81, {QStringLiteral("KOLT_PESQ_PROCU")});
    auto *consulta = principal.AbrirPeloMenu<TfrmTiposProcuradoria>(80);
    ASSERT_NE(consulta, nullptr);
    EXPECT_FALSE(consulta->btNovo->isEnabled());
    principal.Area->closeAllSubWindows();
    LimparRegistroJanelas();
}

INSTANTIATE_TEST_SUITE_P(Servidores, JanelasExecucaoCadastros, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
