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
#include "frmMotivoTramitacoes.h"
#include "frmTiposProcuradoria.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>

#include <memory>

namespace {

// Opens three register windows of the execution module from their menu Tags and works them as a
// clerk would, on each test server. Every test follows one path: a TPrincipalTeste holds the menu
// and the MDI area, AbrirPeloMenu returns the window, buttons and actions are triggered, and the
// result is read from the window's dataset or straight from the table. Boxes are answered from the
// queues of TDialogosTeste, which must be filled before the click that asks. User 81 is logged in
// by SetUp, and tests that need other rights grant them before opening the window. Each test ends
// by closing its windows and clearing the window registry.
class JanelasExecucaoCadastros : public TesteJanela<TesteBancoDividas>
{
protected:
    void SetUp() override
    {
        TesteJanela::SetUp();
        // These two keys serve the block list and the staff types. The reasons test replaces them
        // with its own, always for the same user number 81.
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
    // Stands in for the dialog that picks a person, and returns the id created above.
    janela->EscolherPessoa = [pessoa] { return pessoa; };

    // 0 is a purpose choice closed without choosing. A text is queued too, so a missing reason
    // cannot be what stops the write.
    janela->EscolherOpcoes = [] { return 0; };
    dialogos.textos.enqueue(QStringLiteral("sem opção"));
    janela->acNovaPessoa->trigger();
    EXPECT_EQ(janela->Pessoas().Quantidade(), 0);

    janela->EscolherOpcoes = [] { return 4; };
    dialogos.textos.enqueue(QStringLiteral("Decisão judicial"));
    janela->acNovaPessoa->trigger();
    // Fatal on purpose, because the indexes below point at row 0.
    ASSERT_EQ(janela->Pessoas().Quantidade(), 1);
    const QModelIndex situacao = janela->Pessoas().index(0, janela->Pessoas().IndiceCampo(QStringLiteral("ST_BLOQUEIO")));
    // DisplayRole gives the words the grid shows and not the stored code; in the same way the
    // purpose 4 reads "Ajuizamento".
    EXPECT_EQ(janela->Pessoas().data(situacao, Qt::DisplayRole).toString(), QStringLiteral("Bloqueado"));
    const QModelIndex opcoes = janela->Pessoas().index(0, janela->Pessoas().IndiceCampo(QStringLiteral("TP_BLOQUEIO")));
    EXPECT_EQ(janela->Pessoas().data(opcoes, Qt::DisplayRole).toString(), QStringLiteral("Ajuizamento"));
    EXPECT_TRUE(janela->btnDesbloquear->isEnabled());
    EXPECT_TRUE(janela->btnOpcoes->isEnabled());
    // Blocking the selected person again only makes sense once he is unblocked, so this action and
    // btnDesbloquear are enabled in turn.
    EXPECT_FALSE(janela->acPessoaSelecionada->isEnabled());
    Capturar(*janela, QStringLiteral("frmListaBloqueioExecucao"));

    dialogos.respostas.enqueue(true);
    // An empty text is accepted here, and the unblock still goes through.
    dialogos.textos.enqueue(QString());
    janela->btnDesbloquear->click();
    EXPECT_EQ(janela->Pessoas().data(situacao, Qt::DisplayRole).toString(), QStringLiteral("Desbloqueado"));
    EXPECT_FALSE(janela->btnOpcoes->isEnabled());
    EXPECT_TRUE(janela->acPessoaSelecionada->isEnabled());

    janela->pgcLista->setCurrentIndex(1);
    // One row for the block and one for the unblock; the attempt without a purpose left no trace.
    EXPECT_EQ(janela->Historico().Quantidade(), 2);
    EXPECT_FALSE(janela->btnDesbloquear->isEnabled());
    Capturar(*janela, QStringLiteral("frmListaBloqueioExecucao_historico"));
    principal.Area->closeAllSubWindows();
    // Drops the registrations made for this test's main window, so the next test starts with its
    // own.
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
    // The attorney's type is the only row at this point, so the edit below is sure to act on it.
    ASSERT_EQ(janela->quPadrao->Quantidade(), 1);
    janela->btEditar->click();
    ASSERT_FALSE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Não é possível editar o tipo Procurador!"));
    EXPECT_FALSE(janela->Ciclo().EmEdicao());

    janela->btNovo->click();
    ASSERT_TRUE(janela->Ciclo().EmEdicao());
    // The defaults of a new type: active, and without the right to the initial petition.
    EXPECT_TRUE(janela->ckAtivo->isChecked());
    EXPECT_FALSE(janela->ckPeticionaInicial->isChecked());
    janela->edTipo->setText(QStringLiteral("Assessor"));
    // setText does not emit textEdited, so the signal is sent by hand, as if the clerk had typed.
    emit janela->edTipo->textEdited(janela->edTipo->text());
    janela->ckPeticionaIntermediario->setChecked(true);
    Capturar(*janela, QStringLiteral("frmTiposProcuradoria"));
    janela->btSalvar->click();
    // A refused save leaves the register in edition, and the last box's text then explains the
    // failure.
    EXPECT_FALSE(janela->Ciclo().EmEdicao()) << (dialogos.mensagens.isEmpty() ? std::string()
                                                                             : dialogos.mensagens.last().texto.toStdString());
    EXPECT_EQ(janela->quPadrao->Quantidade(), 2);
    // Read from the table by its description, which shows that the tick went into its own column
    // and not merely into the form.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select AC_PETICIONA_INTERMEDIARIO from KOLT_PROCURADORES_TIPOS "
                                           "where DS_TIPO = 'Assessor'"))
                  .toInt(),
              1);
    principal.Area->closeAllSubWindows();

    // The query key takes the place of the manage key and does not join it, as the disabled btNovo
    // shows. The window is opened anew under these rights.
    ConcederChavesTeste(81, {QStringLiteral("KOLT_PESQ_PROCU")});
    auto *consulta = principal.AbrirPeloMenu<TfrmTiposProcuradoria>(80);
    ASSERT_NE(consulta, nullptr);
    EXPECT_FALSE(consulta->btNovo->isEnabled());
    principal.Area->closeAllSubWindows();
    LimparRegistroJanelas();
}

// Tag 37: a reason without ATIVO is listed; an empty description with a
// fixed kind and no value is refused in one box with nothing written; a
// reason "Sem Valor" is stored at 0; a quantity reason shows its value as
// ",0.00" on the detail page; a reason in use is refused before the
// question; read-only holders add nothing.
TEST_P(JanelasExecucaoCadastros, MotivosDeTramitacao)
{
    ConcederChavesTeste(81, {QStringLiteral("KOLT_GERE_MOTRA")});
    TDadosTeste dados(AliasPadrao);
    // Kind "V", which the grid must show as "Variável". It is also the reason put in use further
    // down to refuse its deletion.
    const int semAtivo = dados.MotivoTramitacao(QStringLiteral("Citação"), QStringLiteral("V"), 10, 0);
    const auto contar = [this] { return Banco().Valor(QStringLiteral("select count(*) from KOLT_MOTIVO_TRAMITACOES")).toInt(); };
    // Counted after the reason above was inserted, so it includes it. The count comes from the
    // table and does not depend on which rows the window lists.
    const int antes = contar();
    TPrincipalTeste principal(RegistrarJanelasExecucaoLotes, QSize(1000, 640));

    TDialogosTeste dialogos;
    auto *janela = principal.AbrirPeloMenu<TfrmMotivoTramitacoes>(37);
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Motivos de Tramitações"));
    // Localizar moves the dataset to the row, and Linha on the next line depends on it.
    ASSERT_TRUE(janela->quPadrao->Localizar(QStringLiteral("ID_MOTIVO_TRAMITACAO"), semAtivo));
    const QModelIndex ativo = janela->quPadrao->index(janela->quPadrao->Linha(), janela->quPadrao->IndiceCampo(QStringLiteral("POSSUI_VALOR")));
    EXPECT_EQ(janela->quPadrao->data(ativo, Qt::DisplayRole).toString(), QStringLiteral("Variável"));

    janela->btNovo->click();
    ASSERT_TRUE(janela->Ciclo().EmEdicao());
    EXPECT_EQ(janela->cbTipoValor->currentText(), QStringLiteral("Sem Valor"));
    EXPECT_FALSE(janela->edValor->isEnabled());
    janela->cbTipoValor->setCurrentIndex(2);   // "Fixo"
    ASSERT_TRUE(janela->edValor->isEnabled());
    janela->edValor->clear();
    // clear is silent too, so the emptied value has to be announced by hand.
    emit janela->edValor->textEdited(QString());
    janela->btSalvar->click();
    ASSERT_FALSE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(dialogos.mensagens.last().titulo, QStringLiteral("Salvar Motivo"));
    // Both missing fields come in one box, a line each, in place of two boxes in a row.
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Defina o Motivo\nDefina o Valor"));
    EXPECT_TRUE(janela->Ciclo().EmEdicao());
    EXPECT_EQ(contar(), antes);

    janela->edDescricao->setText(QStringLiteral("Publicação"));
    emit janela->edDescricao->textEdited(janela->edDescricao->text());
    // The same edition goes on after the refusal; going back to "Sem Valor" lifts the demand for a
    // value.
    janela->cbTipoValor->setCurrentIndex(0);   // "Sem Valor"
    janela->btSalvar->click();
    ASSERT_FALSE(janela->Ciclo().EmEdicao()) << dialogos.mensagens.last().texto.toStdString();
    EXPECT_EQ(contar(), antes + 1);
    EXPECT_DOUBLE_EQ(Banco().Valor(QStringLiteral("select VALOR from KOLT_MOTIVO_TRAMITACOES where DESCRICAO = 'Publicação'")).toDouble(), 0.0);
    // trimmed keeps the blank padding of a fixed-width column from failing the comparison.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select POSSUI_VALOR from KOLT_MOTIVO_TRAMITACOES where DESCRICAO = 'Publicação'"))
                  .toString()
                  .trimmed(),
              QStringLiteral("S"));
    const int novo = Banco().Valor(QStringLiteral("select ID_MOTIVO_TRAMITACAO from KOLT_MOTIVO_TRAMITACOES "
                                                  "where DESCRICAO = 'Publicação'")).toInt();

    // Edited into a quantity reason of 1.234,50 (shown as typed money).
    janela->btEditar->click();
    ASSERT_TRUE(janela->Ciclo().EmEdicao());
    janela->cbTipoValor->setCurrentIndex(3);   // "Quantitativo"
    // Typed without a thousands separator: "1234,5" is stored as 1234.5 and shown on the detail
    // page as "1.234,50".
    janela->edValor->setText(QStringLiteral("1234,5"));
    emit janela->edValor->textEdited(janela->edValor->text());
    janela->cbAtivo->setCurrentIndex(1);       // "Não"
    janela->btSalvar->click();
    ASSERT_FALSE(janela->Ciclo().EmEdicao());
    EXPECT_DOUBLE_EQ(Banco().Valor(QStringLiteral("select VALOR from KOLT_MOTIVO_TRAMITACOES where DESCRICAO = 'Publicação'")).toDouble(),
                     1234.5);
    // Inactive now: listed again only with "Exibir Inativos".
    EXPECT_EQ(janela->quPadrao->Quantidade(), antes);
    // The inactive reason comes back into the list, so it goes from antes to antes + 1 rows.
    janela->chkExibirInativos->setChecked(true);
    EXPECT_EQ(janela->quPadrao->Quantidade(), antes + 1);
    ASSERT_TRUE(janela->quPadrao->Localizar(QStringLiteral("ID_MOTIVO_TRAMITACAO"), novo));
    janela->PageControl1->setCurrentWidget(janela->tsDetalhes);
    EXPECT_EQ(janela->edValor->text(), QStringLiteral("1.234,50"));
    EXPECT_EQ(janela->cbAtivo->currentText(), QStringLiteral("Não"));
    Capturar(*janela, QStringLiteral("frmMotivoTramitacoes"));
    janela->PageControl1->setCurrentWidget(janela->tsPrincipal);

    // In use: refused, and no question asked.
    const int processo = dados.Execucao(0, QStringLiteral("7"), 2023);
    // This movement puts the reason in use.
    dados.Tramitacao(processo, semAtivo, 10, QDate(2023, 1, 1));
    ASSERT_TRUE(janela->quPadrao->Localizar(QStringLiteral("ID_MOTIVO_TRAMITACAO"), semAtivo));
    // Remembered so that the check below can show that the refusal came without any question; no
    // answer is queued for one either.
    const qsizetype perguntas = dialogos.perguntas.size();
    janela->btExcluir->click();
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Não é possível excluir um motivo de tramitação em uso!"));
    EXPECT_EQ(dialogos.perguntas.size(), perguntas);
    EXPECT_EQ(contar(), antes + 1);
    // Free: deleted after "Sim".
    ASSERT_TRUE(janela->quPadrao->Localizar(QStringLiteral("ID_MOTIVO_TRAMITACAO"), novo));
    dialogos.respostas.enqueue(true);
    janela->btExcluir->click();
    // Back to the first count: "Publicação" is gone, and the reason in use is still there.
    EXPECT_EQ(contar(), antes);
    principal.Area->closeAllSubWindows();

    ConcederChavesTeste(81, {QStringLiteral("KOLT_PESQ_MOTRA")});
    auto *consulta = principal.AbrirPeloMenu<TfrmMotivoTramitacoes>(37);
    ASSERT_NE(consulta, nullptr);
    EXPECT_FALSE(consulta->btNovo->isEnabled());
    // A holder of the query key may open the window but neither add nor delete.
    EXPECT_FALSE(consulta->btExcluir->isEnabled());
    principal.Area->closeAllSubWindows();
    LimparRegistroJanelas();
}

INSTANTIATE_TEST_SUITE_P(Servidores, JanelasExecucaoCadastros, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
