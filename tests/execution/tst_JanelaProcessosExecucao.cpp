// The execution process window offscreen on both servers: opened by the
// menu, the quick filter's search, the list grouped with its expand and
// collapse buttons, the details page edited and saved, the filter the
// court-filing windows leave, a process found again beyond the rows read,
// the unsaved details at close, and the grid layout of a login that is no
// plain file name.

#include "AmbienteTeste.h"
#include "Acessos.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CadastroDividas.h"
#include "DM_Geral.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "DireitosTeste.h"
#include "Fabricas.h"
#include "GradeKolt.h"
#include "Info.h"
#include "JanelaTeste.h"
#include "PaginaDividasProcesso.h"
#include "RodapeGrade.h"
#include "Configuracao.h"
#include "LayoutGrade.h"
#include "MenusProcessosExecucao.h"
#include "JanelasProcessosExecucao.h"
#include "ServicosDicionario.h"
#include "frmProcessosExecucao.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Each test starts with 24 processes, one of them settled, that share a debtor, a court and an
// attorney, each with a debt of its own. The user is 82, MARIA, with the rights KOLT_GERE_PROEX
// and KOLT_GERE_ALPRO; one test signs in again to get others.
class JanelaProcessosExecucao : public TesteJanela<TesteBancoDividas>
{
protected:
    void SetUp() override
    {
        TesteJanela::SetUp();
        InstalarAcessos(&ConfAcessos1());
        EntrarComo(82, QStringLiteral("MARIA"), {QStringLiteral("KOLT_GERE_PROEX"), QStringLiteral("KOLT_GERE_ALPRO")});
        TDadosTeste dados(AliasPadrao);
        // The court and the attorney both get id 1, and the third insert ties them together. The
        // processes below refer to both by that id.
        ExecutarSQL(AliasPadrao, QStringLiteral("insert into KOLT_VARAS (ID_VARA, NR_VARA, DS_VARA) values (1, 101, 'Primeira Vara')"), {});
        ExecutarSQL(AliasPadrao, QStringLiteral("insert into KOLT_PROCURADORES (ID_PROCURADOR, NOME, ATIVO) values (1, 'Ana Souza', 'S')"), {});
        ExecutarSQL(AliasPadrao, QStringLiteral("insert into KOLT_PROCURADORES_VARAS (ID_PROCURADOR_VARA, ID_PROCURADOR, "
                                                "ID_VARA, ST_PROCURADOR_VARA) values (1, 1, 1, 1)"), {});
        const int devedor = dados.Pessoa(QStringLiteral("Carlos Pereira"));
        for (int i = 0; i < 24; ++i) {
            // Every third process gets status 2 and the others 0: i = 0 and 1 give 0, i = 2 gives
            // 2, i = 5 gives 2. Both count as pending, and having two values gives the grouping by
            // SITUACAO something to separate.
            const int id = dados.Execucao(i % 3 == 2 ? 2 : 0, QString::number(4000 + i), 2021);
            // Each process is made its own master and gets a forum protocol of its own, 700 + i of
            // 2021. The composed filter later searches for 705 and expects the process at index 5.
            // GARE_PAGO and HONORARIO_PAGO start at 'N', which the details test relies on.
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("update KOLT_EXECUCAO set ID_MESTRE = ID_EXECUCAO, ID_VARA = 1, ID_PROCURADOR = 1, "
                                       "PT_FORUM = :P, PT_FORUM_ANO = 2021, GARE_PAGO = 'N', HONORARIO_PAGO = 'N', "
                                       "PR_SUBEXECUCAO = 0, VL_AJUIZADO = 150.5 where ID_EXECUCAO = :E"),
                        {{QStringLiteral("P"), 700 + i}, {QStringLiteral("E"), id}});
            TDividaTeste divida;
            divida.Ano = QStringLiteral("2020");
            divida.Devedor = devedor;
            // The inscription differs from debt to debt, from 01.02.0 to 01.02.23, while the
            // debtor is the same person for all.
            divida.Inscricao = QStringLiteral("01.02.%1").arg(i);
            divida.Execucao = id;
            divida.Ajuizamento = QStringLiteral("S");
            dados.Divida(divida, 100 + i);
            processos.append(id);
        }
        // One settled: only an unticked "Apenas Pendentes" shows it.
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_EXECUCAO set STATUS = 3 where ID_EXECUCAO = :E"),
                    {{QStringLiteral("E"), processos.first()}});
    }
    void TearDown() override
    {
        InstalarAcessos(nullptr);
        TesteJanela::TearDown();
    }

    // Chooses an entry by its visible text, so the tests do not depend on its position. findText
    // gives -1 for a text that is not there. The assertion leaves only this helper and not the
    // test that called it, which goes on with the old choice and a recorded failure.
    static void Escolher(QComboBox *lista, const QString &texto)
    {
        const int i = lista->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString();
        lista->setCurrentIndex(i);
    }

    // Ids in the order of creation, so that processos.at(i) is the process numbered 4000 + i with
    // forum protocol 700 + i. The first one is the settled one.
    QList<int> processos;
};

TEST_P(JanelaProcessosExecucao, PesquisaAgrupamentoEDetalhes)
{
    TPrincipalTeste principal(RegistrarJanelasProcessosExecucao, QSize(1280, 760));
    TDialogosTeste dialogos;
    auto *janela = principal.AbrirPeloMenu<TfrmProcessosExecucao>(38);
    ASSERT_NE(janela, nullptr);
    // The global pointer has to refer to the window that the menu has just opened.
    EXPECT_EQ(frmProcessosExecucao, janela);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Processos de Execução Fiscal"));
    // FILEXFIS: opens empty on "Inscrição de Origem".
    EXPECT_EQ(janela->cbFiltro->currentText(), QStringLiteral("Inscrição de Origem"));
    // No search is run on opening, so the list stays empty until the user presses the button.
    EXPECT_TRUE(janela->Processos().Vazio());
    EXPECT_EQ(janela->pcExecucao->tabText(0), QStringLiteral("&Processos"));
    EXPECT_EQ(janela->pcExecucao->tabText(1), QStringLiteral("&Detalhes"));

    // A value with a letter in "Número do Lote" is refused and the list stays.
    Escolher(janela->cbFiltro, QStringLiteral("Número do Lote"));
    janela->edValor->setText(QStringLiteral("1a"));
    janela->btOk->click();
    ASSERT_FALSE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Conteúdo Inválido."));
    EXPECT_EQ(dialogos.mensagens.last().titulo, QStringLiteral("Filtro Rápido"));

    // The list's first page only: the rows come as the grid needs them.
    janela->Processos().DefinirLinhasPorPagina(10);
    Escolher(janela->cbFiltro, QStringLiteral("Pesquisa Total"));
    EXPECT_FALSE(janela->edValor->isVisible());
    janela->btOk->click();
    EXPECT_EQ(janela->TextoFiltroRapido(), QStringLiteral("Pesquisa Total"));
    EXPECT_LE(janela->Processos().QuantidadeLida(), 10);
    EXPECT_FALSE(janela->Processos().TodasLidas());
    // Every pending process, the settled one left out.
    EXPECT_EQ(janela->Processos().Quantidade(),
              ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from KOLT_EXECUCAO where STATUS <= 2 or STATUS = 5"), {})
                  .toInt());

    janela->grdProcessos->AgruparPorColuna(QStringLiteral("SITUACAO"));
    EXPECT_TRUE(janela->btExpandir->isVisible());
    EXPECT_TRUE(janela->btRetrair->isVisible());
    janela->grdProcessos->ExpandirTudo();
    Capturar(*principal.Principal.window(), QStringLiteral("frmProcessosExecucao_lista_agrupada"));

    // The details of the current process, edited and saved.
    janela->grdProcessos->DefinirAgrupamento({});
    const int id = processos.at(1);
    // The details page works on the current process, so the right one must be current before the
    // page is opened. Index 1 is a pending process of status 0, numbered 4001.
    ASSERT_TRUE(janela->Processos().Localizar(QStringLiteral("ID_EXECUCAO"), id));
    janela->pcExecucao->setCurrentIndex(1);
    // The text comes from the 'N' that SetUp stored in GARE_PAGO.
    EXPECT_EQ(janela->lbPagamentoGare->text(), QStringLiteral("GARE sem Pagamento"));
    ASSERT_TRUE(janela->btEditar->isEnabled());
    janela->btEditar->click();
    ASSERT_TRUE(janela->CicloDetalhes().EmEdicao());
    EXPECT_TRUE(janela->edProcesso->isEnabled());
    // The filter is off during the edit, so the list cannot change under the process being edited.
    EXPECT_FALSE(janela->btFiltrar->isEnabled());
    janela->edProcesso->setText(QStringLiteral("4999-A"));
    janela->ckHonorarioPago->setChecked(true);
    Capturar(*principal.Principal.window(), QStringLiteral("frmProcessosExecucao_detalhes_edicao"));
    // Leaving the page while editing is refused with its message.
    janela->pcExecucao->setCurrentIndex(0);
    // The tab goes back to the details, and the edit is still open for the save below.
    EXPECT_EQ(janela->pcExecucao->currentIndex(), 1);
    EXPECT_TRUE(dialogos.mensagens.last().texto.startsWith(QStringLiteral("Você está alterando Detalhes de um Processo!")));
    janela->btSalvar->click();
    EXPECT_FALSE(janela->CicloDetalhes().EmEdicao());
    // The value is read from the database and trimmed, so that blanks padding the column would not
    // make the comparison fail. The letter shows that the process number is kept as text.
    EXPECT_EQ(ValorUnicoSQL(AliasPadrao, QStringLiteral("select PR_EXECUCAO from KOLT_EXECUCAO where ID_EXECUCAO = :E"),
                            {{QStringLiteral("E"), id}})
                  .toString()
                  .trimmed(),
              QStringLiteral("4999-A"));
    // SetUp stored 'N' here, so an 'S' can only come from the box ticked during the edit.
    EXPECT_EQ(ValorUnicoSQL(AliasPadrao, QStringLiteral("select HONORARIO_PAGO from KOLT_EXECUCAO where ID_EXECUCAO = :E"),
                            {{QStringLiteral("E"), id}})
                  .toString(),
              QStringLiteral("S"));
    // Saving leads back to the list, and the process that was edited is still the current one
    // although its number has changed.
    EXPECT_EQ(janela->pcExecucao->currentIndex(), 0);
    EXPECT_EQ(janela->ProcessoAtual(), id);
}

// AtualizarFiltro: nothing stored leaves the window alone; the filter a
// court-filing window stored chooses the item, clears "Apenas Pendentes",
// and the caller's "OK" lists the process whatever its status.
TEST_P(JanelaProcessosExecucao, AtualizarFiltroERefresh)
{
    // The data module holds the last filter: SetUltimoFiltro leaves one there and AtualizarFiltro
    // picks it up. It has to exist before the window is asked to look.
    TDM_Geral modulo;
    TPrincipalTeste principal(RegistrarJanelasProcessosExecucao, QSize(1200, 700));
    TDialogosTeste dialogos;
    auto *janela = principal.AbrirPeloMenu<TfrmProcessosExecucao>(38);
    ASSERT_NE(janela, nullptr);
    const QString antes = janela->cbFiltro->currentText();
    janela->AtualizarFiltro();
    EXPECT_EQ(janela->cbFiltro->currentText(), antes);
    EXPECT_TRUE(janela->ckPendentes->isChecked());

    // The first process is the settled one, on purpose: with "Apenas Pendentes" still ticked the
    // search below would not list it.
    modulo.SetUltimoFiltro(QStringLiteral("ID Execução"), QString::number(processos.first()));
    janela->AtualizarFiltro();
    EXPECT_FALSE(janela->ckPendentes->isChecked());
    EXPECT_EQ(janela->cbFiltro->currentText(), QStringLiteral("ID Execução"));
    EXPECT_EQ(janela->edValor->text(), QString::number(processos.first()));
    // AtualizarFiltro only fills in the item and the value; the search itself runs with this
    // click.
    janela->btOk->click();
    ASSERT_EQ(janela->Processos().Quantidade(), 1);
    EXPECT_EQ(janela->ProcessoAtual(), processos.first());

    // A process beyond the first page is found again after the refresh.
    janela->Processos().DefinirLinhasPorPagina(5);
    Escolher(janela->cbFiltro, QStringLiteral("Pesquisa Total"));
    janela->btOk->click();
    // With 5 rows a page, Localizar has to reach rows that the search has not read yet. The
    // refresh then reads the list again and must bring the same process back as the current one.
    ASSERT_TRUE(janela->Processos().Localizar(QStringLiteral("ID_EXECUCAO"), processos.at(20)));
    janela->RefreshDataSetExecucao();
    EXPECT_EQ(janela->ProcessoAtual(), processos.at(20));
}

// A process of a business with a predecessor shows the succession, and the
// link searches the predecessor's inscription.
TEST_P(JanelaProcessosExecucao, SucessaoTributaria)
{
    TDadosTeste dados(AliasPadrao);
    const int pessoa = dados.Pessoa(QStringLiteral("Loja Antiga"));
    // The two businesses point at each other: 9001 has nothing before it and 9002 after it, and
    // 9002 has 9001 before it. Both belong to the same person.
    dados.Empresa(9001, QStringLiteral("77.001"), pessoa, 0, 9002);
    dados.Empresa(9002, QStringLiteral("77.002"), pessoa, 9001);
    TDividaTeste divida;
    divida.Modulo = QStringLiteral("PONF");
    divida.Ano = QStringLiteral("2020");
    divida.Inscricao = QStringLiteral("77.002");
    divida.Execucao = processos.at(4);
    divida.Ajuizamento = QStringLiteral("S");
    dados.Divida(divida, 10);
    // The debt that SetUp gave this process is removed, so that only the PONF debt with
    // inscription 77.002 is left to say which business it belongs to.
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from KOLT_LDIVIDA where ID_EXECUCAO = :E and D001 <> 'PONF'"),
                {{QStringLiteral("E"), processos.at(4)}});

    TPrincipalTeste principal(RegistrarJanelasProcessosExecucao, QSize(1200, 700));
    TDialogosTeste dialogos;
    auto *janela = principal.AbrirPeloMenu<TfrmProcessosExecucao>(38);
    ASSERT_NE(janela, nullptr);
    // The window opens on "Inscrição de Origem", so typing the value is enough and no item has to
    // be chosen.
    janela->edValor->setText(QStringLiteral("77.002"));
    janela->btOk->click();
    ASSERT_EQ(janela->Processos().Quantidade(), 1);
    EXPECT_TRUE(janela->lbSucessao->isVisible());
    EXPECT_TRUE(janela->lbSucessao->text().contains(QStringLiteral("A empresa possui sucessão tributária.")));
    EXPECT_TRUE(janela->lbSucessao->text().contains(QStringLiteral("Ir Para antecessora: 77.001")));
    // The signal is sent by hand in place of a mouse click on the link; its text is the
    // inscription that the link carries.
    emit janela->lbSucessao->linkActivated(QStringLiteral("77.001"));
    EXPECT_EQ(janela->edValor->text(), QStringLiteral("77.001"));
    // Business 77.001 was created without any debt, so searching for it empties the list and
    // brings up the message.
    EXPECT_TRUE(janela->Processos().Vazio());
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Não existe Débito Pendente para a pesquisa efetuada"));
    // Nothing found for the predecessor: its own succession is read from
    // the value searched, and it has a successor.
    EXPECT_TRUE(janela->lbSucessao->text().contains(QStringLiteral("Ir para sucessora: 77.002")));
}

// The composer: a limit without a condition lists that many processes; a
// condition the server refuses says so and keeps the list it had.
TEST_P(JanelaProcessosExecucao, FiltroComposto)
{
    TPrincipalTeste principal(RegistrarJanelasProcessosExecucao, QSize(1200, 700));
    TDialogosTeste dialogos;
    auto *janela = principal.AbrirPeloMenu<TfrmProcessosExecucao>(38);
    ASSERT_NE(janela, nullptr);
    // Without this the limit and the conditions would apply to the pending processes only, and not
    // to all 24.
    janela->ckPendentes->setChecked(false);
    QString condicao;
    int limite = 0;
    // This replaces the filter dialog with a function that fills in its result. It holds condicao
    // and limite by reference, so changing either variable changes what the next click on
    // btFiltrar receives. AcaoBotao at 1 makes the window apply the filter.
    TFabrica<IDialogoFiltro>::RegistrarChamada([&](TConstrutorDeFiltro &c) {
        c.LinhaRetornoSQL = condicao;
        c.Limite = limite;
        c.AcaoBotao = 1;
    });
    limite = 7;
    janela->btFiltrar->click();
    EXPECT_EQ(janela->Processos().Quantidade(), 7);

    // The limit goes back to 0 so that the single row found below is due to the condition alone.
    // The protocol 705 is 700 + 5, hence the process at index 5.
    limite = 0;
    condicao = QStringLiteral("(E.PT_FORUM = 705)");
    janela->btFiltrar->click();
    ASSERT_EQ(janela->Processos().Quantidade(), 1);
    EXPECT_EQ(janela->ProcessoAtual(), processos.at(5));

    condicao = QStringLiteral("(E.COLUNA_INEXISTENTE = 1)");
    janela->btFiltrar->click();
    // The registered function refers to local variables, so it is taken out once the last filter
    // has run.
    TFabrica<IDialogoFiltro>::Remover();
    ASSERT_FALSE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Construção de Filtro Inválido."));
    EXPECT_EQ(dialogos.mensagens.last().titulo, QStringLiteral("Filtro de Execuções"));
    // The refused condition leaves the result of the previous filter in place, both the one row
    // and the current process.
    EXPECT_EQ(janela->Processos().Quantidade(), 1);
    EXPECT_EQ(janela->ProcessoAtual(), processos.at(5));
}

// Closing while the details are edited asks the unsaved-edits question;
// the layout of a login holding "/" and ".." is written inside DATA/KOLT.
TEST_P(JanelaProcessosExecucao, FecharComEdicaoELayout)
{
    const QString usuario = Info.Usuario;
    // From DATA/KOLT this login, read as a path, would climb two folders and end in "fora" beside
    // DATA. It is set before the window opens, and the old login goes back at the end because Info
    // is shared with the other tests.
    Info.Usuario = QStringLiteral("../../fora/x");
    TPrincipalTeste principal(RegistrarJanelasProcessosExecucao, QSize(1200, 700));
    TDialogosTeste dialogos;
    auto *janela = principal.AbrirPeloMenu<TfrmProcessosExecucao>(38);
    ASSERT_NE(janela, nullptr);
    Escolher(janela->cbFiltro, QStringLiteral("Pesquisa Total"));
    janela->btOk->click();
    janela->pcExecucao->setCurrentIndex(1);
    janela->btEditar->click();
    ASSERT_TRUE(janela->CicloDetalhes().EmEdicao());
    // Cancel answers the question with "do not close": the result is false and the edit goes on
    // with what was typed.
    dialogos.botoes.enqueue(IDialogos::mrCancelar);
    EXPECT_FALSE(janela->ConfirmarAlteracoesPendentes());
    EXPECT_TRUE(janela->CicloDetalhes().EmEdicao());
    // The edit is given up before the window closes, so that FecharJanela meets no pending
    // question and goes straight to writing the layout.
    janela->btCancelar->click();
    janela->FecharJanela();
    const QString dados = QDir(Info.Caminho).filePath(QStringLiteral("DATA/KOLT"));
    bool dentro = false;
    // The test does not assume the folder name made from the login, so it looks for ProcExec.ini
    // in each folder directly under DATA/KOLT. NoDotAndDotDot keeps "." and ".." out of the list;
    // with them, a file outside that level could count as found.
    for (const QString &arquivo : QDir(dados).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        dentro = dentro || QFileInfo::exists(QDir(QDir(dados).filePath(arquivo)).filePath(QStringLiteral("ProcExec.ini")));
    EXPECT_TRUE(dentro);
    EXPECT_FALSE(QFileInfo::exists(QDir(Info.Caminho).filePath(QStringLiteral("fora"))));
    Info.Usuario = usuario;
}

// "Cancelar Processo" follows the current process's own debts: a process
// that lends its debtor from another one in the same forum protocol
// (status 6) or holds no debt leaves it disabled.
TEST_P(JanelaProcessosExecucao, CancelarProcessoSegueDividas)
{
    // Signs in again over the user of SetUp, because the cancelling needs the right
    // KOLT_GERE_CANPE, which MARIA does not have.
    EntrarComo(83, QStringLiteral("JOANA"), {QStringLiteral("KOLT_GERE_PROEX"), QStringLiteral("KOLT_GERE_CANPE")});
    TDadosTeste dados(AliasPadrao);
    const int semDividas = dados.Execucao(0, QStringLiteral("5000"), 2021);
    const int desmembrado = dados.Execucao(6, QStringLiteral("5001"), 2021);
    // Protocol 701 of 2021 is the one SetUp gave to the process at index 1, so the process of
    // status 6 finds a debtor there while holding no debt itself.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_EXECUCAO set PT_FORUM = 701, PT_FORUM_ANO = 2021 where ID_EXECUCAO = :E"),
                {{QStringLiteral("E"), desmembrado}});
    TPrincipalTeste principal(RegistrarJanelasProcessosExecucao, QSize(1200, 700));
    TDialogosTeste dialogos;
    auto *janela = principal.AbrirPeloMenu<TfrmProcessosExecucao>(38);
    ASSERT_NE(janela, nullptr);
    // Status 6 does not count as pending, so the separated process would be missing from the list
    // with the box ticked.
    janela->ckPendentes->setChecked(false);
    Escolher(janela->cbFiltro, QStringLiteral("Pesquisa Total"));
    janela->btOk->click();
    QAction *cancelar = TMenusProcessosExecucao::Item(janela->Menus()->mnIndividuais,
                                                      QStringLiteral("Cancelar Processo (voltar o débito para Dívida)"));
    ASSERT_NE(cancelar, nullptr);
    // Two processes without debts stand between two that have one. The last case shows that the
    // action comes back on after having been off.
    const QList<std::pair<int, bool>> casos{{processos.at(1), true}, {semDividas, false}, {desmembrado, false},
                                            {processos.at(2), true}};
    for (const auto &[id, habilitado] : casos) {
        // Moving to the process is all that is done here: the action has to follow the current row
        // without any menu being opened.
        ASSERT_TRUE(janela->Processos().Localizar(QStringLiteral("ID_EXECUCAO"), id)) << id;
        EXPECT_EQ(cancelar->isEnabled(), habilitado) << id;
    }
}

// A right click on the rows opens the list's menu, on the titles and the
// footer the column chooser.
TEST_P(JanelaProcessosExecucao, MenusDoClique)
{
    TPrincipalTeste principal(RegistrarJanelasProcessosExecucao, QSize(1200, 700));
    TDialogosTeste dialogos;
    auto *janela = principal.AbrirPeloMenu<TfrmProcessosExecucao>(38);
    ASSERT_NE(janela, nullptr);
    TGradeKolt *grade = janela->grdProcessos;
    // With this policy Qt builds the context menu from the widget's own actions, so the test can
    // read them without opening a menu. The titles and the footer use the custom policy, where the
    // menu is made on request.
    EXPECT_EQ(grade->contextMenuPolicy(), Qt::ActionsContextMenu);
    QStringList linhas;
    for (QAction *acao : grade->actions())
        linhas << acao->objectName();
    EXPECT_TRUE(linhas.contains(QStringLiteral("padraoCopiar")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("padraoSubMenuExportar")));
    EXPECT_EQ(grade->horizontalHeader()->contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_EQ(grade->Rodape()->contextMenuPolicy(), Qt::CustomContextMenu);

    // The footer's menu: the columns to show or hide and the moves of the
    // column under the click.
    const int coluna = grade->IndiceColuna(QStringLiteral("PROCESSO"));
    ASSERT_GE(coluna, 0);
    // Two pixels inside the left edge of the column, so that the position falls on PROCESSO and
    // the menu offers the moves of that column.
    const int x = grade->horizontalHeader()->sectionViewportPosition(coluna) + 2;
    // The caller owns the menu that MenuRodape returns, and the pointer frees it at the end of the
    // test.
    std::unique_ptr<QMenu> menu(janela->MenuRodape(x));
    QAction *processo = menu->findChild<QAction *>(QStringLiteral("padraoColunaPROCESSO"));
    ASSERT_NE(processo, nullptr);
    EXPECT_TRUE(processo->isChecked());
    QAction *direita = menu->findChild<QAction *>(QStringLiteral("padraoMoverDireita"));
    ASSERT_NE(direita, nullptr);
    EXPECT_TRUE(direita->isEnabled());
    // Removing the tick hides the column at once, with no need to show the menu.
    processo->setChecked(false);
    EXPECT_TRUE(grade->isColumnHidden(coluna));
}

// The debts grid takes the layout kept in "Cadastro.ini" beside the list's.
TEST_P(JanelaProcessosExecucao, LayoutDaGradeDeDividas)
{
    const QString pasta = QFileInfo(ArquivoLayoutGrades()).absolutePath();
    // Checked before anything is written, so that the folder created below lies inside the
    // module's settings folder.
    ASSERT_TRUE(pasta.startsWith(PastaConfiguracoesModulo()));
    QString coluna;
    // The first round hides a column and saves the layout; the second opens a new window and
    // expects the column hidden. The main window is built and destroyed in each round, so the
    // setting can only travel through the file. The column's name is kept outside the loop for
    // that reason.
    for (int rodada = 0; rodada < 2; ++rodada) {
        TPrincipalTeste principal(RegistrarJanelasProcessosExecucao, QSize(1200, 700));
        TDialogosTeste dialogos;
        auto *janela = principal.AbrirPeloMenu<TfrmProcessosExecucao>(38);
        ASSERT_NE(janela, nullptr);
        Escolher(janela->cbFiltro, QStringLiteral("Pesquisa Total"));
        janela->btOk->click();
        janela->pcExecucao->setCurrentIndex(2);
        ASSERT_EQ(janela->pcExecucao->currentIndex(), 2);
        TGradeKolt *dividas = janela->paginaDividas->grdDividas;
        if (rodada == 0) {
            // Takes the first visible column other than D000 and stops as soon as it has a name.
            // The test thus works with whichever columns the grid shows by default.
            for (int c = 0; c < dividas->model()->columnCount() && coluna.isEmpty(); ++c)
                if (!dividas->isColumnHidden(c) && dividas->NomeColuna(c) != QStringLiteral("D000"))
                    coluna = dividas->NomeColuna(c);
            ASSERT_FALSE(coluna.isEmpty());
            dividas->setColumnHidden(dividas->IndiceColuna(coluna), true);
            // The folder may not exist yet, so it is created before the layout is saved into it.
            ASSERT_TRUE(QDir().mkpath(pasta));
            dividas->SalvarLayout(QDir(pasta).filePath(QStringLiteral("Cadastro.ini")), QStringLiteral("Cadastro"));
        } else {
            EXPECT_TRUE(dividas->isColumnHidden(dividas->IndiceColuna(coluna))) << coluna.toStdString();
        }
        janela->FecharJanela();
    }
}

// The debt's generated pages show the texts of the coded fields while the
// debt is looked at, and the stored values while it is edited.
TEST_P(JanelaProcessosExecucao, TextosNasPaginasDaDivida)
{
    TDadosTeste dados(AliasPadrao);
    const QString tabela = QStringLiteral("KOLT_LDivida");
    // The dictionary gets one section with three fields before the window opens, since the debt's
    // pages are generated from it. D016 is a text field, D029 and D011 are numeric ones.
    dados.SecaoDicionario(tabela, 1, QStringLiteral("Dados da Dívida"));
    dados.CampoNaSecao(tabela, QStringLiteral("D016"), QStringLiteral("Ajuizamento"), QStringLiteral("C"), 1, 10, 10, 120);
    dados.CampoNaSecao(tabela, QStringLiteral("D029"), QStringLiteral("Situação"), QStringLiteral("N"), 1, 40, 10, 120);
    dados.CampoNaSecao(tabela, QStringLiteral("D011"), QStringLiteral("Devedor"), QStringLiteral("N"), 1, 70, 10, 200);
    TPrincipalTeste principal(RegistrarJanelasProcessosExecucao, QSize(1200, 700));
    TDialogosTeste dialogos;
    auto *janela = principal.AbrirPeloMenu<TfrmProcessosExecucao>(38);
    ASSERT_NE(janela, nullptr);
    Escolher(janela->cbFiltro, QStringLiteral("Pesquisa Total"));
    janela->btOk->click();
    // This process has exactly one debt, the one from SetUp, so it is clear which debt the page
    // shows.
    ASSERT_TRUE(janela->Processos().Localizar(QStringLiteral("ID_EXECUCAO"), processos.at(1)));
    janela->pcExecucao->setCurrentIndex(2);
    TPaginaDividasProcesso *pagina = janela->paginaDividas;
    const int divida = pagina->DividaAtual();
    ASSERT_GT(divida, 0);
    // The status is read from the database and turned into text by the same class the application
    // has for it, so the test does not fix which status a new debt receives.
    const int status = ValorUnicoSQL(AliasPadrao, QStringLiteral("select D029 from KOLT_LDIVIDA where D000 = :D"),
                                     {{QStringLiteral("D"), divida}})
                           .toInt();
    // What is stored differs from what is shown: D016 holds "S" and reads "Em Execução", and D011
    // holds the number of the person and reads the name.
    const QList<std::pair<const char *, QString>> casos{{"D016", QStringLiteral("Em Execução")},
                                                        {"D029", TCadastroDividas::TextoStatus(status)},
                                                        {"D011", QStringLiteral("Carlos Pereira")}};
    // A number box shows its text in the line edit inside it.
    const auto caixa = [pagina](const QString &campo) -> QLineEdit * {
        QWidget *controle = pagina->pcDividas->findChild<QWidget *>(campo);
        auto *linha = qobject_cast<QLineEdit *>(controle);
        return linha || !controle ? linha : controle->findChild<QLineEdit *>();
    };
    for (const auto &[campo, texto] : casos) {
        QLineEdit *controle = caixa(QString::fromLatin1(campo));
        ASSERT_NE(controle, nullptr) << campo;
        EXPECT_EQ(controle->text(), texto) << campo;
    }
    // A name shown in a numeric field is aligned to the left, like text.
    EXPECT_TRUE(caixa(QStringLiteral("D011"))->alignment() & Qt::AlignLeft);
    Capturar(*principal.Principal.window(), QStringLiteral("frmProcessosExecucao_dividas_textos"));

    ASSERT_TRUE(pagina->btEditar->isEnabled());
    pagina->btEditar->click();
    ASSERT_TRUE(pagina->CicloDivida().EmEdicao());
    // During the edit the box shows the stored letter, so that what is typed and saved is the code
    // and not its text.
    EXPECT_EQ(caixa(QStringLiteral("D016"))->text(), QStringLiteral("S"));
    EXPECT_NE(caixa(QStringLiteral("D011"))->text(), QStringLiteral("Carlos Pereira"));
    pagina->btCancelar->click();
    EXPECT_FALSE(pagina->CicloDivida().EmEdicao());
    EXPECT_EQ(caixa(QStringLiteral("D016"))->text(), QStringLiteral("Em Execução"));
    // The database still holds "S" after the edit was cancelled: the text shown in the box did not
    // find its way into the record.
    EXPECT_EQ(ValorUnicoSQL(AliasPadrao, QStringLiteral("select D016 from KOLT_LDIVIDA where D000 = :D"),
                            {{QStringLiteral("D"), divida}})
                  .toString(),
              QStringLiteral("S"));
}

// Runs the tests of the fixture once for each server under test, with the server in the name of
// each run.
INSTANTIATE_TEST_SUITE_P(Servidores, JanelaProcessosExecucao, testing::ValuesIn(ServidoresDeTeste()),
                         NomeServidorTeste);

} // namespace
