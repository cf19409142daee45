// The person unification window offscreen, on both servers: opened by the
// menu (refused while the administration module is older than 9.23), the
// three steps through its widgets, and pictures of them.

#include "../PessoasTeste.h"

#include "AmbienteTeste.h"
#include "AssistenteUnificacao.h"
#include "ConjuntoDados.h"
#include "DadosPessoa.h"
#include "Despachante.h"
#include "DialogosTeste.h"
#include "DireitosTeste.h"
#include "GradeKolt.h"
#include "JanelaModalTeste.h"
#include "JanelasPessoas.h"
#include "frmUnificacaoPessoas.h"
#include "JanelaTeste.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Fixture for the window tests, run once for each test server. SetUp seeds six persons: 1 to 5
// share one name and differ in kind and document, while 6 has another name and is left for the
// picker. The tests rely on these ids and counts, so a change to the seed changes the expected 5,
// 6 and 3 below. Global state that SetUp or a test replaces is put back in TearDown.
class JanelaUnificacao : public TTestePessoas
{
protected:
    void SetUp() override
    {
        TTestePessoas::SetUp();
        // A fatal ASSERT in the base SetUp returns from that function and not from this one, so
        // the failure has to be asked for before the database is used here.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(TemQApplication());
        // The old path is kept before Info.Caminho is replaced, because Info is global and
        // TearDown has to give the same value back to later tests.
        FCaminho = Info.Caminho;
        FPasta = PastaTemporariaTeste(QStringLiteral("unificacao"));
        // QTemporaryDir::path() ends without a slash, so one is added here.
        Info.Caminho = FPasta->path() + u'/';
        // User 80 is the one to whom the menu test later grants the unification key.
        CriarUsuarioTeste(80, QStringLiteral("MARIA"));
        // The administration module's version is the new database's own.
        Banco().Executar(QStringLiteral("update ROJ_ESTADO set DS_ESTADO = 'ESTADO DE TESTE' where ID_ESTADO = 98"));
        // The CPF and CNPJ rows go in before the persons that point at them by id. ID_TP_ENTIDADE
        // is 2 with a CPF, 1 with a CNPJ, 3 with a CD_ESPECIAL and 0 for the person with no
        // document. The doubled quote in D''ÁVILA is SQL for one apostrophe, which the search has
        // to cope with. Person 1 alone has an address, read back from the labels of step 2.
        for (const char *sql : {
                 "insert into ROJ_PESSOA_FISICA (ID_PESSOA_FISICA, CPF, MAE) values (1, '52998224725', 'ANA')",
                 "insert into ROJ_PESSOA_FISICA (ID_PESSOA_FISICA, CPF) values (2, '11144477735')",
                 "insert into ROJ_PESSOA_JURIDICA (ID_PESSOA_JURIDICA, CNPJ) values (3, '11222333000181')",
                 "insert into ROJ_PESSOA (ID_PESSOA, ID_TP_ENTIDADE, NOME_RAZAO, ID_PESSOA_FISICA) values (1, 2, 'JOÃO D''ÁVILA', 1)",
                 "insert into ROJ_PESSOA (ID_PESSOA, ID_TP_ENTIDADE, NOME_RAZAO, ID_PESSOA_FISICA) values (2, 2, 'JOÃO D''ÁVILA', 2)",
                 "insert into ROJ_PESSOA (ID_PESSOA, ID_TP_ENTIDADE, NOME_RAZAO, ID_PESSOA_JURIDICA) values (3, 1, 'JOÃO D''ÁVILA', 3)",
                 "insert into ROJ_PESSOA (ID_PESSOA, ID_TP_ENTIDADE, NOME_RAZAO, CD_ESPECIAL) values (4, 3, 'JOÃO D''ÁVILA', 'E-4')",
                 "insert into ROJ_PESSOA (ID_PESSOA, ID_TP_ENTIDADE, NOME_RAZAO) values (5, 0, 'JOÃO D''ÁVILA')",
                 "insert into ROJ_PESSOA (ID_PESSOA, ID_TP_ENTIDADE, NOME_RAZAO, CD_ESPECIAL) values (6, 3, 'OUTRO', 'E-6')",
                 "insert into ROJ_ENDERECO (ID_ENDERECO, ID_PESSOA, PRINCIPAL, DS_LOGRADOURO, NR_ENDERECO, BAIRRO,"
                 " ID_MUNICIPIO) values (1, 1, 1, 'DAS FLORES', '10', 'CENTRO', 9800001)",
             })
            Banco().Executar(QString::fromUtf8(sql));
    }
    // The picker factory and the access rights are static or global and would outlive the test, so
    // a picker registered in one test would still answer in the next. The base TearDown comes
    // last, after this class has undone its own part.
    void TearDown() override
    {
        TFabrica<ISeletorPessoaUnificacao>::Remover();
        ConfAcessos1().Limpar();
        Info.Caminho = FCaminho;
        TTestePessoas::TearDown();
    }

    // Deleting before inserting leaves exactly one UVEZ row whatever was there before, so a test
    // can call this repeatedly with other versions. The version is pasted into the SQL text, so it
    // must not contain a quote.
    void VersaoUVEZ(const QString &versao)
    {
        Banco().Executar(QStringLiteral("delete from UVE_VERSOES where MODULO = 'UVEZ'"));
        Banco().Executar(QStringLiteral("insert into UVE_VERSOES (MODULO, VERSAO) values ('UVEZ', '%1')").arg(versao));
    }
    // The suffix names the server, so the run on one does not overwrite the pictures of the other.
    // The result of save is not looked at: a picture that cannot be written does not fail the
    // test.
    void Capturar(QWidget &janela, const QString &nome)
    {
        janela.grab().save(QDir(PastaImagensTeste()).filePath(nome + (Postgres() ? QStringLiteral("_pg.png")
                                                                                 : QStringLiteral("_fb.png"))));
    }
    // A click on the cell of a person's row in the column of that field.
    static void Clicar(TGradeKolt *grade, int idPessoa, const QString &campo)
    {
        // The search for the person goes through the source data set and not the grid, whose row
        // order may differ.
        auto *lista = qobject_cast<TConjuntoDados *>(grade->ModeloOrigem());
        ASSERT_NE(lista, nullptr);
        for (int linha = 0; linha < lista->Quantidade(); ++linha) {
            // Column 0 of the list holds the person's id.
            if (lista->data(lista->index(linha, 0), Qt::EditRole).toInt() != idPessoa)
                continue;
            // The source index is translated to the grid's own before its position on screen is
            // asked for.
            const QModelIndex celula = grade->IndiceNaGrade(lista->index(linha, grade->IndiceColuna(campo)));
            // visualRect gives viewport coordinates, so the cell has to be scrolled into view
            // first or the click would land outside the visible area. The click is sent to the
            // viewport because that is the widget in which an item view gets its mouse events.
            grade->scrollTo(celula);
            QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(celula).center());
            return;
        }
        ADD_FAILURE() << "pessoa fora da lista: " << idPessoa;
    }
    // Finds the label by its object name inside the given box. A missing label gives an empty
    // string, so the caller's comparison fails with a message instead of dereferencing null.
    static QString Rotulo(QGroupBox *caixa, const char *nome)
    {
        auto *rotulo = caixa->findChild<QLabel *>(QString::fromLatin1(nome));
        return rotulo ? rotulo->text() : QString();
    }

    // Deletes the folder when the fixture is destroyed, which is after TearDown has pointed
    // Info.Caminho back to the old path.
    std::unique_ptr<QTemporaryDir> FPasta;
    QString FCaminho;
};

// Tag 69 opens the window for a holder of the unification key, unless the
// administration module is older than 9.23.
TEST_P(JanelaUnificacao, AbertaPeloMenu)
{
    TPrincipalTeste principal(&RegistrarJanelasPessoas);
    TDespachante &despachante = principal.Despachante;
    QMdiArea *area = principal.Area;
    ConcederChavesTeste(80, {QStringLiteral("KOLT_GERE_UNICON")});

    TDialogosTeste dialogos;
    // One minor version below the limit: the menu call must open nothing and show one warning.
    VersaoUVEZ(QStringLiteral("9.22"));
    despachante.AbreModulo(69);
    EXPECT_TRUE(area->subWindowList().isEmpty());
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(dialogos.mensagens[0].icone, IDialogos::TIcone::Aviso);

    // 10.0 is above 9.23 as a version but below it as text, since '1' sorts before '9'. The window
    // opening here shows that the parts are compared as numbers.
    VersaoUVEZ(QStringLiteral("10.0"));
    despachante.AbreModulo(69);
    ASSERT_EQ(area->subWindowList().size(), 1);
    auto *janela = qobject_cast<TfrmUnificacaoPessoas *>(area->subWindowList().first()->widget());
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Unificação de Pessoas"));
    EXPECT_EQ(janela->pnlDescricao->text(), QStringLiteral("Seleção de Pessoas para a Pré-Unificação"));
    area->closeAllSubWindows();
    LimparRegistroJanelas();
}

// The three steps through the window's widgets: the search box takes only
// what its field takes, the results move with the "Todos" combo, the
// "Principal" tick marks the others, the picker adds a person, and a
// unification that goes through starts over at step 1.
TEST_P(JanelaUnificacao, TresPassos)
{
    // Records messages and questions instead of showing them. A question with no queued answer
    // counts as No, which the confirmation at the end of this test relies on.
    TDialogosTeste dialogos;
    TfrmUnificacaoPessoas janela;
    janela.resize(1100, 720);
    // The window is shown at a fixed size so that the grids are laid out and Clicar can find a
    // cell by its position.
    janela.show();
    // The pages count from 0, so index 0 is step 1.
    EXPECT_EQ(janela.pgcPassos->currentIndex(), 0);
    EXPECT_FALSE(janela.btnPasso1Pesquisar->isEnabled());

    // A CPF takes digits only, eleven at most; another field clears the box.
    janela.cbxCampoPesquisa->setCurrentIndex(1);
    // Without the letter and the dot thirteen digits are typed, 5299822472599. The box keeps the
    // first eleven and drops the last two.
    Digitar(janela.edtPesquisa, QStringLiteral("5a29.9822472599"));
    EXPECT_EQ(janela.edtPesquisa->text(), QStringLiteral("52998224725"));
    // Changing the field does not clear the box in every case: going to index 0 keeps the digits,
    // going on to index 4 empties it.
    janela.cbxCampoPesquisa->setCurrentIndex(0);
    EXPECT_EQ(janela.edtPesquisa->text(), QStringLiteral("52998224725"));
    janela.cbxCampoPesquisa->setCurrentIndex(4);
    EXPECT_TRUE(janela.edtPesquisa->text().isEmpty());

    janela.cbxCampoPesquisa->setCurrentIndex(0);
    // The double quote is dropped and the apostrophe stays. The search must then find persons 1 to
    // 5, whose name holds that apostrophe, and not 6.
    Digitar(janela.edtPesquisa, QStringLiteral("JOÃO \"D'"));
    EXPECT_EQ(janela.edtPesquisa->text(), QStringLiteral("JOÃO D'"));
    ASSERT_TRUE(janela.btnPasso1Pesquisar->isEnabled());
    janela.btnPasso1Pesquisar->click();
    EXPECT_EQ(janela.Assistente().Resultados().Quantidade(), 5);
    EXPECT_EQ(janela.lblPasso1Quantidade->text(), QStringLiteral("Quantidade de Pessoas: 5"));
    Capturar(janela, QStringLiteral("frmUnificacaoPessoas_passo1"));

    // Qt emits activated when a user picks an entry, not on setCurrentIndex, so the signal is
    // emitted by hand. Entry 1 adds all the results, after which the combo goes back to entry 0
    // and there is nobody left for the add button.
    janela.cbxPasso1Adicionar->setCurrentIndex(1);
    emit janela.cbxPasso1Adicionar->activated(1);
    EXPECT_EQ(janela.cbxPasso1Adicionar->currentIndex(), 0);
    EXPECT_EQ(janela.Assistente().Selecionadas().Quantidade(), 5);
    EXPECT_FALSE(janela.btnPasso1Adicionar->isEnabled());
    janela.btnPasso1Avancar->click();
    EXPECT_EQ(janela.pgcPassos->currentIndex(), 1);
    EXPECT_EQ(janela.pnlDescricao->text(), QStringLiteral("Definir Pessoa Principal para a Unificação"));

    // No principal is set yet, so this first tick takes effect without a question.
    Clicar(janela.grdPasso2Pessoas, 1, QStringLiteral("SELECIONADO"));
    EXPECT_EQ(janela.Assistente().Principal().IDPessoa, 1);
    EXPECT_EQ(Rotulo(janela.gbPrincipal2, "lblNome"), QStringLiteral("JOÃO D'ÁVILA"));
    // Street and number come from the one address row of the seed, joined as "DAS FLORES, 10".
    EXPECT_EQ(Rotulo(janela.gbPrincipal2, "lblLogradouro"), QStringLiteral("DAS FLORES, 10"));
    EXPECT_EQ(Rotulo(janela.gbPrincipal2, "lblEstado"), QStringLiteral("ESTADO DE TESTE (ZZ)"));

    // A special person from the picker stays compatible.
    TFabrica<ISeletorPessoaUnificacao>::RegistrarChamada([](QWidget *) {
        // The picker is replaced by a function that returns at once. Its data repeats row 6 of the
        // seed, kind 3 with code E-6, so window and database agree on the person.
        TDadosPessoa pessoa;
        pessoa.IDPessoa = 6;
        pessoa.Nome = QStringLiteral("OUTRO");
        pessoa.TipoPessoa = 3;
        pessoa.CDEspecial = QStringLiteral("E-6");
        return pessoa;
    });
    janela.btnPasso2Adicionar->click();
    EXPECT_EQ(janela.Assistente().Selecionadas().Quantidade(), 6);
    Capturar(janela, QStringLiteral("frmUnificacaoPessoas_passo2"));

    janela.btnPasso2Avancar->click();
    ASSERT_EQ(janela.pgcPassos->currentIndex(), 2);
    // Of the six selected, 1 is the principal, 2 has another CPF and 3 has a CNPJ. The remaining
    // three carry neither document.
    EXPECT_EQ(janela.Assistente().Unificacao().Quantidade(), 3);   // 4, 5 and 6
    EXPECT_EQ(Rotulo(janela.gbPrincipal3, "lblDocumento"), QStringLiteral("52998224725"));
    // Removing moves the row to the removed list and adding it back restores the count of 3, so
    // the later confirmation is asked over the full list.
    janela.grdPasso3Unificacao->selectRow(0);
    janela.btnPasso3Remover->click();
    EXPECT_EQ(janela.Assistente().Removidas().Quantidade(), 1);
    Capturar(janela, QStringLiteral("frmUnificacaoPessoas_passo3"));
    janela.grdPasso3Removidas->selectRow(0);
    janela.btnPasso3Adicionar->click();
    EXPECT_EQ(janela.Assistente().Unificacao().Quantidade(), 3);

    // Not confirmed: nothing happens.
    janela.btnPasso3Confirmar->click();
    EXPECT_EQ(janela.pgcPassos->currentIndex(), 2);
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    // value(0) gives an empty string when nothing was asked, so the check fails cleanly. Being the
    // first entry, it also shows that none of the earlier steps asked anything.
    EXPECT_TRUE(dialogos.perguntas.value(0).startsWith(QStringLiteral("Confirma a unificação dos contribuintes?")));

    janela.btnPasso3Voltar->click();
    EXPECT_EQ(janela.pgcPassos->currentIndex(), 1);
    // Going back a step keeps the principal chosen there.
    EXPECT_EQ(janela.Assistente().Principal().IDPessoa, 1);
    janela.btnPasso2Voltar->click();
    EXPECT_EQ(janela.pgcPassos->currentIndex(), 0);
    EXPECT_EQ(janela.pnlDescricao->text(), QStringLiteral("Seleção de Pessoas para a Pré-Unificação"));
}

// The window asks before the wizard acts, and shows the wizard's refusals
// under the titles the clerk knows: nobody to advance with, one person
// only, another principal, a person to remove.
TEST_P(JanelaUnificacao, PerguntasAntesDasAcoes)
{
    TDialogosTeste dialogos;
    TfrmUnificacaoPessoas janela;
    janela.show();
    janela.btnPasso1Avancar->click();
    // An ASSERT and not an EXPECT, because the lines below index the list.
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Avançar"));
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Selecione ao menos uma pessoa para avançar"));
    EXPECT_EQ(dialogos.mensagens[0].icone, IDialogos::TIcone::Aviso);

    Digitar(janela.edtPesquisa, QStringLiteral("NINGUÉM"));
    janela.btnPasso1Pesquisar->click();
    ASSERT_EQ(dialogos.mensagens.size(), 2);
    EXPECT_EQ(dialogos.mensagens[1].titulo, QStringLiteral("Pesquisar"));
    EXPECT_EQ(dialogos.mensagens[1].texto, QStringLiteral("Nenhuma Pessoa foi Encontrada com o Filtro Efetuado"));

    // One person: asked whether to go on; No stays at step 1.
    janela.edtPesquisa->clear();
    // The box was emptied just before, as it still held the name that found nobody.
    Digitar(janela.edtPesquisa, QStringLiteral("JOÃO D'"));
    janela.btnPasso1Pesquisar->click();
    janela.grdPasso1Pessoas->selectRow(0);
    janela.btnPasso1Adicionar->click();
    ASSERT_EQ(janela.Assistente().Selecionadas().Quantidade(), 1);
    // No answer is queued, so the question is answered No and the window stays on page 0.
    janela.btnPasso1Avancar->click();
    EXPECT_TRUE(dialogos.perguntas.value(0).startsWith(QStringLiteral("Apenas uma pessoa foi selecionada nesse passo:")));
    EXPECT_EQ(janela.pgcPassos->currentIndex(), 0);
    // Adds the rest of the results. With more than one person selected the next advance asks
    // nothing, so the count of questions stays at 1.
    emit janela.cbxPasso1Adicionar->activated(1);
    janela.btnPasso1Avancar->click();
    EXPECT_EQ(dialogos.perguntas.size(), 1);
    ASSERT_EQ(janela.pgcPassos->currentIndex(), 1);

    // Another principal: asked; No keeps the first.
    Clicar(janela.grdPasso2Pessoas, 1, QStringLiteral("SELECIONADO"));
    ASSERT_EQ(janela.Assistente().Principal().IDPessoa, 1);
    // Asked and answered No by default, so person 1 stays. The queued true below serves the next
    // click, which then changes the principal to 4.
    Clicar(janela.grdPasso2Pessoas, 4, QStringLiteral("SELECIONADO"));
    EXPECT_EQ(dialogos.perguntas.last(),
              QStringLiteral("Já existe uma pessoa definida como principal!\r\n\r\nDeseja alterar a pessoa principal?"));
    EXPECT_EQ(janela.Assistente().Principal().IDPessoa, 1);
    dialogos.respostas.enqueue(true);
    Clicar(janela.grdPasso2Pessoas, 4, QStringLiteral("SELECIONADO"));
    EXPECT_EQ(janela.Assistente().Principal().IDPessoa, 4);

    // The principal is refused without a question; another person is
    // removed when the clerk confirms the question naming it.
    const int perguntas = dialogos.perguntas.size();
    // The position in the list of ids is used as the row in the data set of selected persons, then
    // translated to the grid's row, which may differ.
    const int principal = janela.Assistente().IdsSelecionados().indexOf(QStringLiteral("4"));
    janela.grdPasso2Pessoas->selectRow(janela.grdPasso2Pessoas->IndiceNaGrade(
        janela.Assistente().Selecionadas().index(principal, 0)).row());
    janela.btnPasso2Remover->click();
    // The count taken before the click is unchanged: the refusal comes before any question could
    // be asked.
    EXPECT_EQ(dialogos.perguntas.size(), perguntas);
    EXPECT_EQ(dialogos.mensagens.last().titulo, QStringLiteral("Atenção"));
    EXPECT_TRUE(dialogos.mensagens.last().texto.startsWith(
        QStringLiteral("A Pessoa Selecionada como Principal não pode ser Removida")));
    const int outra = janela.Assistente().IdsSelecionados().indexOf(QStringLiteral("1"));
    janela.grdPasso2Pessoas->selectRow(janela.grdPasso2Pessoas->IndiceNaGrade(
        janela.Assistente().Selecionadas().index(outra, 0)).row());
    // One answer is queued for one question. Person 1 can be removed now because the principal has
    // become 4.
    dialogos.respostas.enqueue(true);
    janela.btnPasso2Remover->click();
    EXPECT_EQ(dialogos.perguntas.last(), QStringLiteral("Deseja realmete excluir a pessoa selecionada?\r\nJOÃO D'ÁVILA"));
    EXPECT_FALSE(janela.Assistente().IdsSelecionados().contains(QStringLiteral("1")));
}

} // namespace

// Runs the TEST_P cases above once for each entry of ServidoresDeTeste, with the server's name in
// the test's name.
INSTANTIATE_TEST_SUITE_P(Servidores, JanelaUnificacao, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
