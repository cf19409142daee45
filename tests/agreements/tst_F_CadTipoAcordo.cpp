// The agreement-types window offscreen on both servers: opened by its menu
// Tag for a consulting clerk, a new type typed with the refusals met on the
// way, the edit button on the last row and never on type 20, and the
// unsaved-edits question when the program is left. Pictures of both pages
// go to the test pictures folder.

#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CampoData.h"
#include "ConjuntoDados.h"
#include "Despachante.h"
#include "DialogosEstritos.h"
#include "DireitosTeste.h"
#include "F_CadTipoAcordo.h"
#include "GradeKolt.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "JanelaTeste.h"
#include "JanelasAcordos.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

namespace {

class JanelaTipoAcordo : public TesteJanela<TesteBancoDividas>
{
protected:
    void SetUp() override
    {
        TesteJanela::SetUp();
        EntrarComo(80, QStringLiteral("MARIA"), {QStringLiteral("KOLT_GERE_TACOR")});
        Banco().Executar(QStringLiteral("delete from KOLT_TIPO_CARNE"));
        // By description: 21, then 20, then 22 last.
        Tipo(21, QStringLiteral("ACORDO ESPECIAL"));
        Tipo(20, QStringLiteral("MEIO DO CAMINHO"));
        Tipo(22, QStringLiteral("ZELADORIA"));
    }

    void Tipo(int codigo, const QString &descricao)
    {
        Banco().Executar(QStringLiteral("insert into KOLT_TIPO_CARNE (REFERENCIAL, DESCRICAO, DATA_VALIDADE) "
                                        "values (%1, '%2', '2030-12-31 00:00:00')")
                             .arg(codigo)
                             .arg(descricao));
    }

    // Puts the list on the row of a type, as a click on it would.
    static void IrPara(TF_CadTipoAcordo &janela, int codigo)
    {
        ASSERT_TRUE(janela.quPadrao->Localizar(QStringLiteral("REFERENCIAL"), codigo));
        janela.BotoesNavegacao();
    }

    static void Digitar(QLineEdit *campo, const QString &texto)
    {
        campo->setText(texto);
        emit campo->textEdited(texto);
    }

    QVariant Valor(const QString &sql) { return Banco().Valor(sql); }
};

// Tag 28 opens the window for a clerk who may only consult: the types are
// listed by description, nothing may be added, edited or stepped through.
TEST_P(JanelaTipoAcordo, ConsultaPeloMenu)
{
    ConcederChavesTeste(80, {QStringLiteral("KOLT_PESQ_TACOR")});
    TPrincipalTeste principal(RegistrarJanelasAcordos, QSize(900, 600));

    TDialogosEstritos dialogos{false};
    principal.Despachante.AbreModulo(28);
    ASSERT_EQ(principal.Area->subWindowList().size(), 1);
    auto *janela = qobject_cast<TF_CadTipoAcordo *>(principal.Area->subWindowList().first()->widget());
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Cadastro de Tipo de Carnê"));
    EXPECT_EQ(janela->PageControl1->tabText(0), QStringLiteral("&Tipo do acordo"));
    ASSERT_EQ(janela->quPadrao->Quantidade(), 3);
    EXPECT_EQ(janela->quPadrao->Valor(QStringLiteral("REFERENCIAL")).toInt(), 21);
    EXPECT_FALSE(janela->btNovo->isEnabled());
    EXPECT_FALSE(janela->btEditar->isEnabled());
    EXPECT_FALSE(janela->btProximo->isEnabled());
    EXPECT_FALSE(janela->btPesquisar->isVisible());
    EXPECT_FALSE(janela->btImprimir->isVisible());
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    Capturar(*janela, QStringLiteral("F_CadTipoAcordo_Lista"));
    principal.Area->closeAllSubWindows();
    LimparRegistroJanelas();
}

// "E&ditar" follows the type under the cursor: on the last row it works,
// on type 20 it is off and refused, wherever the list came from.
TEST_P(JanelaTipoAcordo, EditarNaUltimaLinhaNuncaNoVinte)
{
    TDialogosEstritos dialogos{false};
    TF_CadTipoAcordo janela;
    janela.show();
    EXPECT_FALSE(janela.btAnterior->isEnabled());
    EXPECT_TRUE(janela.btProximo->isEnabled());

    janela.btProximo->click();
    EXPECT_EQ(janela.quPadrao->Valor(QStringLiteral("REFERENCIAL")).toInt(), 20);
    EXPECT_FALSE(janela.btEditar->isEnabled());
    EXPECT_FALSE(janela.CicloEditar());

    janela.btProximo->click();
    EXPECT_EQ(janela.quPadrao->Valor(QStringLiteral("REFERENCIAL")).toInt(), 22);
    EXPECT_FALSE(janela.btProximo->isEnabled());
    EXPECT_TRUE(janela.btEditar->isEnabled());
    janela.btEditar->click();
    EXPECT_EQ(janela.PageControl1->currentWidget(), janela.tsDetalhes);
    EXPECT_EQ(janela.edReferencial->text(), QStringLiteral("22"));
    EXPECT_TRUE(janela.edDescricao->isEnabled());
    EXPECT_FALSE(janela.edMaxParcelas->isEnabled());
    janela.btCancelar->click();

    IrPara(janela, 20);
    EXPECT_FALSE(janela.btEditar->isEnabled());
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

// A new type: its code at once, the limits only when they are used, no
// save without validity, no way back to the list or out of the window
// while it is typed; then saved under the next code because another
// workstation took its code meanwhile.
TEST_P(JanelaTipoAcordo, NovoTipo)
{
    TDialogosEstritos dialogos{false};
    TF_CadTipoAcordo janela;
    janela.show();
    janela.btNovo->click();
    EXPECT_EQ(janela.PageControl1->currentWidget(), janela.tsDetalhes);
    EXPECT_EQ(janela.edReferencial->text(), QStringLiteral("23"));
    EXPECT_TRUE(janela.btSalvar->isVisible());
    EXPECT_EQ(janela.btSalvar->text(), QStringLiteral("&Gravar"));
    EXPECT_FALSE(janela.btNovo->isVisible());
    EXPECT_FALSE(janela.ckUsarParametros->isChecked());
    EXPECT_FALSE(janela.edMaxParcelas->isEnabled());
    janela.ckUsarParametros->setChecked(true);
    EXPECT_TRUE(janela.edMaxParcelas->isEnabled());
    EXPECT_TRUE(janela.edMinimoParcela->isEnabled());
    Digitar(janela.edDescricao, QStringLiteral("REFIS 2025"));
    janela.edMaxParcelas->setValue(10);
    janela.edMinimoParcela->setValue(35.5);

    janela.btSalvar->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("ATENÇÃO!!!"));
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Data de validade é de preenchimento obrigatório"));
    EXPECT_TRUE(janela.Ciclo().EmEdicao());

    janela.PageControl1->setCurrentIndex(0);
    EXPECT_EQ(janela.PageControl1->currentWidget(), janela.tsDetalhes);
    janela.close();
    EXPECT_TRUE(janela.isVisible());
    ASSERT_EQ(dialogos.mensagens.size(), 3);
    for (int i : {1, 2}) {
        EXPECT_EQ(dialogos.mensagens[i].titulo, QStringLiteral("Erro"));
        EXPECT_EQ(dialogos.mensagens[i].texto, QStringLiteral("Salve ou cancele as alterações."));
    }
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from KOLT_TIPO_CARNE")).toInt(), 3);

    MostrarDataNoCampo(janela.edValidade, QDate(2031, 6, 30));
    Capturar(janela, QStringLiteral("F_CadTipoAcordo_Detalhes"));
    Tipo(23, QStringLiteral("DA OUTRA ESTACAO"));
    janela.btSalvar->click();
    ASSERT_EQ(dialogos.mensagens.size(), 4);
    EXPECT_EQ(dialogos.mensagens[3].texto, QStringLiteral("Houve uma gravação simultânea\rReferencial foi gravado como 24"));
    EXPECT_FALSE(janela.Ciclo().EmEdicao());
    EXPECT_EQ(janela.PageControl1->currentWidget(), janela.tsPrincipal);
    EXPECT_EQ(janela.quPadrao->Valor(QStringLiteral("REFERENCIAL")).toInt(), 24);

    const QString onde = QStringLiteral(" from KOLT_TIPO_CARNE where REFERENCIAL = 24");
    EXPECT_EQ(Valor(QStringLiteral("select DESCRICAO") + onde).toString(), QStringLiteral("REFIS 2025"));
    EXPECT_EQ(Valor(QStringLiteral("select USAR_PARAMETROS") + onde).toString(), QStringLiteral("S"));
    EXPECT_EQ(Valor(QStringLiteral("select MAX_PARC") + onde).toInt(), 10);
    EXPECT_DOUBLE_EQ(Valor(QStringLiteral("select VALOR_MIN_PARC") + onde).toDouble(), 35.5);
    EXPECT_EQ(Valor(QStringLiteral("select DATA_VALIDADE") + onde).toDateTime().date(), QDate(2031, 6, 30));
}

// Leaving the program while a type is being edited asks the unsaved-edits
// question instead of refusing; "Sim" saves the type.
TEST_P(JanelaTipoAcordo, SairDoProgramaPergunta)
{
    TDialogosEstritos dialogos{false};
    TF_CadTipoAcordo janela;
    janela.show();
    ASSERT_TRUE(janela.CicloEditar());
    Digitar(janela.edDescricao, QStringLiteral("ACORDO ESPECIAL II"));
    dialogos.botoes.enqueue(IDialogos::mrSim);
    EXPECT_TRUE(janela.ConfirmarAlteracoesPendentes());
    ASSERT_EQ(dialogos.mensagensBotoes.size(), 1);
    EXPECT_EQ(dialogos.mensagensBotoes[0].texto,
              QStringLiteral("Existem alterações não salvas em Cadastro de Tipo de Carnê. Deseja salvá-las?"));
    EXPECT_FALSE(janela.Ciclo().EmEdicao());
    EXPECT_EQ(Valor(QStringLiteral("select DESCRICAO from KOLT_TIPO_CARNE where REFERENCIAL = 21")).toString(),
              QStringLiteral("ACORDO ESPECIAL II"));
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Servidores, JanelaTipoAcordo, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
