// The staff and courts windows offscreen on both servers, opened from
// their menu Tags: a member saved through the details page with his
// digits and certificate, the refused deactivation shown after the save;
// a court saved with its staff, a removed link kept by Cancelar, the
// refusal to leave the details page while editing. Pictures go to the
// test pictures folder.

#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CertificadoProcurador.h"
#include "ConjuntoDados.h"
#include "Despachante.h"
#include "DialogosTeste.h"
#include "DireitosTeste.h"
#include "Fabricas.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "JanelaTeste.h"
#include "JanelasExecucaoLotes.h"
#include "frmProcuradores.h"
#include "frmVara.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QPointer>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include <memory>

namespace {

// Fixture for the window tests, run once for each server in ServidoresDeTeste(). Each test starts
// with the user logged in and a fresh main window, seeds its rows by SQL, opens a window by its
// menu Tag, clicks the real buttons and then compares window, recorded messages and tables.
class JanelasProcuradoresVaras : public TesteJanela<TesteBancoDividas>
{
protected:
    // The base comes first, then the login with its two rights, and last the main window that
    // registers the windows the menu can open.
    void SetUp() override
    {
        TesteJanela::SetUp();
        EntrarComo(82, QStringLiteral("MARTA"), {QStringLiteral("KOLT_GERE_PROCU"), QStringLiteral("KOLT_GERE_CVARA")});
        FPrincipal = std::make_unique<TPrincipalTeste>(RegistrarJanelasExecucaoLotes, QSize(1000, 700));
    }
    // Undoes SetUp in reverse. The child windows close while the main window that holds them still
    // exists, and the base is torn down last. The certificate selector is removed after every
    // test, although only Procuradores registers one, because a registration left in the factory
    // would carry over into the next test.
    void TearDown() override
    {
        FPrincipal->Area->closeAllSubWindows();
        LimparRegistroJanelas();
        FPrincipal.reset();
        TFabrica<ISeletorCertificado>::Remover();
        TesteJanela::TearDown();
    }

    // QLineEdit::setText emits textChanged but not textEdited, which Qt keeps for input by the
    // user. The signal is emitted by hand so that code listening for typing runs as well.
    static void Digitar(QLineEdit *editor, const QString &texto)
    {
        editor->setText(texto);
        emit editor->textEdited(texto);
    }
    // Writes the row straight to the table, so no rule of the window applies. The member is
    // active, has a complete OAB and holds no digit; Membro(1) is named "Membro 1".
    void Membro(int id)
    {
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_PROCURADORES (ID_PROCURADOR, NOME, ATIVO, NR_OAB, UF_OAB) "
                                   "values (:ID, :NOME, 'S', '5555', 'SP')"),
                    {{QStringLiteral("ID"), id}, {QStringLiteral("NOME"), QStringLiteral("Membro %1").arg(id)}});
    }
    // Gives an empty text when nothing was shown, since last() may not be called on an empty list.
    // It returns the latest message, which may come from an earlier step if the last click showed
    // none.
    QString UltimaMensagem(const TDialogosTeste &dialogos) const
    {
        return dialogos.mensagens.isEmpty() ? QString() : dialogos.mensagens.last().texto;
    }

    // Owns the main window. TearDown resets it by hand, because the member itself would be
    // destroyed only after the base teardown.
    std::unique_ptr<TPrincipalTeste> FPrincipal;
};

// Tag 34: a new member with two digits and a certificate; then saved
// inactive while he is the only active member of a court: the message
// names the court after the save and he stays active.
TEST_P(JanelasProcuradoresVaras, Procuradores)
{
    Membro(1);
    // Digit 0 is taken by member 1, which is what disables its check box for the new member below.
    Banco().Executar(QStringLiteral("insert into KOLT_PROCURADORES_FAIXA (FAIXA, ID_PROCURADOR) values (0, 1)"));
    // Answers with a fixed name in place of a selection dialog, and must be registered before
    // btEscolherCertificado is clicked.
    TFabrica<ISeletorCertificado>::RegistrarChamada([] { return QStringLiteral("Ana Procuradora"); });

    TDialogosTeste dialogos;
    auto *janela = FPrincipal->AbrirPeloMenu<TfrmProcuradores>(34);
    // ASSERT and not EXPECT: the lines below dereference the pointer.
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Cadastro de Funcionários da Procuradoria"));
    ASSERT_EQ(janela->quPadrao->Quantidade(), 1);
    EXPECT_EQ(janela->quPadrao->Valor(QStringLiteral("FAIXA")).toString().trimmed(), QStringLiteral("0"));

    janela->btNovo->click();
    ASSERT_TRUE(janela->Ciclo().EmEdicao());
    EXPECT_TRUE(janela->ckAtivo->isChecked());
    // A digit held by another member cannot be chosen: 0 belongs to member 1, while 4 is still
    // free.
    EXPECT_FALSE(janela->ckFaixas.at(0)->isEnabled());
    EXPECT_TRUE(janela->ckFaixas.at(4)->isEnabled());
    Digitar(janela->edNome, QStringLiteral("Ana Procuradora"));
    Digitar(janela->edNrOab, QStringLiteral("123456"));
    // The OAB number is filled in but its UF is not, so the save is refused and the edit stays
    // open with the typed values.
    janela->btSalvar->click();
    EXPECT_TRUE(janela->Ciclo().EmEdicao());
    EXPECT_TRUE(UltimaMensagem(dialogos).contains(QStringLiteral("UF da OAB"))) << UltimaMensagem(dialogos).toStdString();

    Digitar(janela->edUfOab, QStringLiteral("SP"));
    janela->ckFaixas.at(4)->setChecked(true);
    janela->ckFaixas.at(7)->setChecked(true);
    janela->btEscolherCertificado->click();
    EXPECT_EQ(janela->edCertificado->text(), QStringLiteral("Ana Procuradora"));
    Capturar(*janela, QStringLiteral("frmProcuradores"));
    janela->btSalvar->click();
    ASSERT_FALSE(janela->Ciclo().EmEdicao()) << UltimaMensagem(dialogos).toStdString();
    EXPECT_EQ(janela->quPadrao->Quantidade(), 2);
    // The new member is expected to get the id after 1, so his rows are looked up under 2. The
    // order by makes the comparison with the list 4, 7 independent of the order in which the rows
    // were stored.
    EXPECT_EQ(InteirosSQL(AliasPadrao, QStringLiteral("select FAIXA from KOLT_PROCURADORES_FAIXA where ID_PROCURADOR = 2 "
                                                      "order by FAIXA"),
                          {}),
              (QList<int>{4, 7}));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select CERTIFICADO from KOLT_PROCURADORES where ID_PROCURADOR = 2")).toString(),
              QStringLiteral("Ana Procuradora"));

    // Member 1 alone in court 12.
    Banco().Executar(QStringLiteral("insert into KOLT_VARAS (ID_VARA, NR_VARA, ST_VARA) values (700, 12, 1)"));
    // The link is active and the only one of court 700, which makes member 1 its sole active
    // member. The message further down names the court by its number 12, not by its id 700.
    Banco().Executar(QStringLiteral("insert into KOLT_PROCURADORES_VARAS (ID_PROCURADOR, ID_VARA, ST_PROCURADOR_VARA) "
                                    "values (1, 700, 1)"));
    // Editar works on the current record of the list, so the list is first moved to member 1.
    ASSERT_TRUE(janela->quPadrao->Localizar(QStringLiteral("ID_PROCURADOR"), 1));
    janela->btEditar->click();
    ASSERT_TRUE(janela->Ciclo().EmEdicao());
    // The view is now reversed: his own digit 0 is checked, and 4 is locked because member 2 took
    // it above.
    EXPECT_TRUE(janela->ckFaixas.at(0)->isChecked());
    EXPECT_FALSE(janela->ckFaixas.at(4)->isEnabled());
    janela->ckAtivo->setChecked(false);
    janela->btSalvar->click();
    ASSERT_FALSE(janela->Ciclo().EmEdicao());
    EXPECT_EQ(UltimaMensagem(dialogos), QStringLiteral("Funcionário da Procuradoria não pode ser inativado por ser o único "
                                                       "ativo da(s) vara(s)\r\n12\r\n"));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select ATIVO from KOLT_PROCURADORES where ID_PROCURADOR = 1")).toString(),
              QStringLiteral("S"));
    // The refused deactivation leaves his digit row in place, neither lost nor doubled.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from KOLT_PROCURADORES_FAIXA where ID_PROCURADOR = 1")).toInt(), 1);

    // Delete asks first; a member without processes goes.
    ASSERT_TRUE(janela->quPadrao->Localizar(QStringLiteral("ID_PROCURADOR"), 2));
    // The answer is queued before the click, since the question is asked and answered while
    // click() runs.
    dialogos.respostas.enqueue(true);
    janela->btExcluir->click();
    EXPECT_EQ(janela->quPadrao->Quantidade(), 1);
    // His two digit rows, 4 and 7, go with him, so both digits are free again.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from KOLT_PROCURADORES_FAIXA where ID_PROCURADOR = 2")).toInt(), 0);
}

// Tag 52: a new court with a member; then in an edit a stored link is
// removed and the edit cancelled: the link stays. Leaving the details
// page while editing is refused with the message.
TEST_P(JanelasProcuradoresVaras, Varas)
{
    Membro(1);
    Membro(2);
    Banco().Executar(QStringLiteral("insert into UVE_MUNICIPIOS (CODIGO_MUNICIPIO, NOME_MUNICIPIO, UF) "
                                    "values ('9999001', 'COMARCA DE TESTE', 'SP')"));

    TDialogosTeste dialogos;
    auto *janela = FPrincipal->AbrirPeloMenu<TfrmVara>(52);
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Vara"));
    // Replaces the choice of members by the user. The list comes by reference, so the marks reach
    // the caller; all free members are marked and true confirms the choice.
    janela->EscolherProcuradores = [](QList<TProcuradorVara> &livres) {
        for (TProcuradorVara &membro : livres)
            membro.Adicionar = true;
        return true;
    };

    janela->btNovo->click();
    ASSERT_TRUE(janela->Ciclo().EmEdicao());
    // The number is already shown before the first save and serves as ID_VARA in the queries
    // below. toInt() gives 0 for text that is no number, which the next check catches.
    const int id = janela->edNumero->text().toInt();
    EXPECT_GT(id, 0);
    // findData gives -1 for an unknown code, which would leave the combo without a selection; the
    // municipality inserted above prevents that.
    janela->cbMunicipio->setCurrentIndex(janela->cbMunicipio->findData(QStringLiteral("9999001")));
    // "S/N" is text in a numeric field; the check after the save expects it stored as -1.
    janela->edNrEndereco->setText(QStringLiteral("S/N"));
    janela->btSalvar->click();
    EXPECT_EQ(UltimaMensagem(dialogos), QStringLiteral("Necessário ao menos 1 Procurador por Vara !"));
    ASSERT_TRUE(janela->Ciclo().EmEdicao());

    // Members 1 and 2 are both free, so the grid gets two rows. With more than one row a removal
    // is allowed.
    janela->btAdicionaP->click();
    EXPECT_EQ(janela->grProcuradores->rowCount(), 2);
    EXPECT_TRUE(janela->btExcluirP->isEnabled());
    // The page change is tried from code; the window answers with the message and goes back to
    // page 1, the details.
    janela->PageControl1->setCurrentIndex(0);
    EXPECT_EQ(UltimaMensagem(dialogos), QStringLiteral("Salve ou cancele as alterações."));
    EXPECT_EQ(janela->PageControl1->currentIndex(), 1);
    EXPECT_FALSE(janela->chInativas->isVisible());
    Capturar(*janela, QStringLiteral("frmVara"));
    janela->btSalvar->click();
    ASSERT_FALSE(janela->Ciclo().EmEdicao()) << UltimaMensagem(dialogos).toStdString();
    ASSERT_EQ(janela->quPadrao->Quantidade(), 1);
    EXPECT_EQ(janela->quPadrao->Valor(QStringLiteral("NOME_MUNICIPIO")).toString().trimmed(), QStringLiteral("COMARCA DE TESTE"));
    EXPECT_EQ(ValorUnicoSQL(AliasPadrao, QStringLiteral("select NR_ENDERECO from KOLT_VARAS where ID_VARA = :V"),
                            {{QStringLiteral("V"), id}})
                  .toInt(),
              -1);
    // Kept as a text because the same count is taken twice: 2 after the save and still 2 after the
    // cancelled removal.
    const QString vinculos = QStringLiteral("select count(*) from KOLT_PROCURADORES_VARAS where ID_VARA = %1").arg(id);
    EXPECT_EQ(Banco().Valor(vinculos).toInt(), 2);
    Capturar(*janela, QStringLiteral("frmVara_lista"));

    janela->btEditar->click();
    ASSERT_TRUE(janela->Ciclo().EmEdicao());
    ASSERT_EQ(janela->grProcuradores->rowCount(), 2);
    // The removal acts on the current row of the grid, so one is selected first.
    janela->grProcuradores->setCurrentCell(0, 0);
    dialogos.respostas.enqueue(true);
    janela->btExcluirP->click();
    EXPECT_EQ(janela->grProcuradores->rowCount(), 1);
    // With one row left the button is disabled, as a court needs at least one member.
    EXPECT_FALSE(janela->btExcluirP->isEnabled());
    janela->btCancelar->click();
    EXPECT_FALSE(janela->Ciclo().EmEdicao());
    // The removal changed only the grid; the stored links are untouched until a save.
    EXPECT_EQ(Banco().Valor(vinculos).toInt(), 2);

    // The last active member cannot be inactivated.
    janela->btEditar->click();
    // Row 0 is inactivated without objection because row 1 is still active. The button then offers
    // the opposite action for the current row, hence "&Ativar".
    janela->grProcuradores->setCurrentCell(0, 0);
    janela->btAtivar->click();
    EXPECT_EQ(janela->btAtivar->text(), QStringLiteral("&Ativar"));
    // Row 1 is now the only active one, so the same click is refused and the caption stays
    // "&Inativar".
    janela->grProcuradores->setCurrentCell(1, 0);
    janela->btAtivar->click();
    EXPECT_EQ(UltimaMensagem(dialogos),
              QStringLiteral("Procurador não pode ser inativado por ser o único procurador ativo na vara selecionada"));
    EXPECT_EQ(janela->btAtivar->text(), QStringLiteral("&Inativar"));
    janela->btCancelar->click();

    // A court a process points to is kept.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_EXECUCAO (ID_EXECUCAO, STATUS, ID_VARA, ID_PROCURADOR) values (9701, 0, :V, 1)"),
                {{QStringLiteral("V"), id}});
    // The process inserted above points to this court, so the deletion ends in a message and the
    // list keeps its one record.
    janela->btExcluir->click();
    EXPECT_TRUE(UltimaMensagem(dialogos).startsWith(QStringLiteral("Não é possível excluir a vara")));
    EXPECT_EQ(janela->quPadrao->Quantidade(), 1);
}

// A new court typed in and dropped by "Não" as the window closes: the
// window closes without reacting to its data set any more.
TEST_P(JanelasProcuradoresVaras, FecharComVaraNovaNaoSalva)
{
    Membro(1);
    // One stored court gives the base for the last check: a count of 1 means that the new one was
    // not written.
    Banco().Executar(QStringLiteral("insert into KOLT_VARAS (ID_VARA, NR_VARA, DS_VARA, ST_VARA) values (7, 7, 'Vara', 1)"));
    TDialogosTeste dialogos;
    auto *janela = FPrincipal->AbrirPeloMenu<TfrmVara>(52);
    ASSERT_NE(janela, nullptr);
    ASSERT_EQ(janela->quPadrao->Quantidade(), 1);
    janela->btNovo->click();
    ASSERT_TRUE(janela->Ciclo().Inserindo());
    // QPointer turns null when the subwindow is destroyed, so its deletion can be checked without
    // touching a dangling pointer.
    QPointer<QMdiSubWindow> sub = janela->SubJanela();
    // Queued first, because FecharJanela asks about the unsaved changes before it returns.
    dialogos.botoes.enqueue(IDialogos::mrNao);
    janela->FecharJanela();
    // Closed, it no longer shows the record its data set moves to.
    janela->edDescricao->setText(QStringLiteral("fechada"));
    // Both signals are raised by hand. A handler still connected would write the record's
    // description over "fechada". This has to happen before the deferred deletion below, while the
    // window object still exists.
    emit janela->quPadraoEdicao->RegistroMudou();
    emit janela->quPadrao->RegistroMudou();
    EXPECT_EQ(janela->edDescricao->text(), QStringLiteral("fechada"));
    // No event loop runs here, so deletions requested with deleteLater would stay pending. This
    // call carries them out at once, for objects of any receiver.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sub.isNull());
    // One question and no more: closing must not ask a second time.
    ASSERT_EQ(dialogos.mensagensBotoes.size(), 1);
    EXPECT_TRUE(dialogos.mensagensBotoes.first().texto.startsWith(QStringLiteral("Existem alterações não salvas")));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from KOLT_VARAS")).toInt(), 1);
}

// Without this instantiation the TEST_P bodies would not run. Each runs once per server value, and
// NomeServidorTeste supplies the suffix of the test name.
INSTANTIATE_TEST_SUITE_P(Servidores, JanelasProcuradoresVaras, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
