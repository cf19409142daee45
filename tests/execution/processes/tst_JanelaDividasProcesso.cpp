// The debts page of the process window offscreen on both servers: the
// process's debts on their grid, the agreements of a debt grouped by carnê,
// the details with the gray inactive rows, the refusals while a due date is
// typed, the question before the window closes, and a removal through the
// buttons listed back under "Exibir dívidas excluídas".

#include "Acessos.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "DireitosTeste.h"
#include "Fabricas.h"
#include "FrameAcordosDivida.h"
#include "GradeKolt.h"
#include "Info.h"
#include "JanelaProcessoTeste.h"
#include "JanelaTeste.h"
#include "JanelasProcessosExecucao.h"
#include "ObjetosAcordoKOLT.h"
#include "PaginaDividasProcesso.h"
#include "ProcessoOcorrencia.h"
#include "frmProcessosExecucao.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <memory>

namespace {

// The fixture moves existing agreement debts into one new process and opens the window on it. The
// tests take the first debt for agreements and details and the last one for removal, so the
// ascending order of the list matters.
class JanelaDividasProcesso : public TesteJanela<TesteBancoDividas>
{
protected:
    void SetUp() override
    {
        TesteJanela::SetUp();
        // The access configuration is installed by pointer for the whole process, so TearDown has
        // to put it back to null or it would stay in force for later tests.
        InstalarAcessos(&ConfAcessos1());
        // The user logs in with the rights the page's buttons depend on; the tests expect
        // "Excluir" and "Editar" to be enabled from the start.
        EntrarComo(82, QStringLiteral("MARIA"),
                   {QStringLiteral("KOLT_GERE_PROEX"), QStringLiteral("KOLT_GERE_REMIDA"), QStringLiteral("KOLT_GERE_CADIV"),
                    QStringLiteral("KOLT_GERE_BADIT"), QStringLiteral("KOLT_GERE_DEDUC")});
        // This fills the factory that TearDown empties again with
        // TFabrica<IObjetosAcordoDivida>::Remover.
        RegistrarObjetosAcordoDivida();
        for (const auto &[modulo, parametro, valor] :
             {std::tuple{"VASK", "ZEQEPROT", "1"}, std::tuple{"KOLT", "PROC_DAT", "0"}}) {
            // Deleting before inserting leaves one row with the wanted value whether or not the
            // base data already had the parameter.
            ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_PARAMETROS where MODULO = :M and PARAMETRO = :P"),
                        {{QStringLiteral("M"), QString::fromLatin1(modulo)}, {QStringLiteral("P"), QString::fromLatin1(parametro)}});
            // The name :P is used twice, so the parameter's own name also serves as its
            // description.
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, DESCRICAO, TIPO, "
                                       "TAMANHO, VALOR) values (:M, :P, '', :P, 'C', 200, :V)"),
                        {{QStringLiteral("M"), QString::fromLatin1(modulo)},
                         {QStringLiteral("P"), QString::fromLatin1(parametro)},
                         {QStringLiteral("V"), QString::fromLatin1(valor)}});
        }
        // The debts of the canonical set's active agreement go into a new
        // process, with an inactive detail on the first.
        TDadosTeste dados(AliasPadrao);
        processo = dados.Execucao(0, QStringLiteral("5150"), 2023);
        // The process is made its own master: ID_MESTRE receives the id that was just created.
        dados.AlterarExecucao(processo, QStringLiteral("ID_MESTRE"), processo);
        dados.LoteDoProcesso(processo);
        // The list is read once, before the debts change process, and kept in D000 order. Both
        // tests use it later as the reference for counts and for the first and last debt.
        dividas = InteirosSQL(AliasPadrao, QStringLiteral("select D000 from KOLT_LDIVIDA where D012 > 0 and D029 = 1 "
                                                          "order by D000"), {});
        // Two debts are the minimum: the removal test takes away the last one and still needs
        // another to edit. A fatal failure in SetUp also keeps the test body from running on a
        // short list.
        ASSERT_GE(dividas.size(), 2);
        for (int d : dividas) {
            dados.AlterarDivida(d, QStringLiteral("ID_EXECUCAO"), processo);
            dados.AlterarDivida(d, QStringLiteral("D016"), QStringLiteral("S"));
        }
        // This is the row that "Exibir Inativos" later adds to the first debt's details, so the
        // count there grows by exactly one.
        dados.Detalhe(dividas.first(), 990001, 9, {12.5, 2.5, QDate(2019, 9, 10)}, 1);
        // The debt register's dictionary: a page and the grid's columns.
        const QString tabela = QStringLiteral("KOLT_LDivida");
        dados.SecaoDicionario(tabela, 1, QStringLiteral("Dados da Dívida"));
        int ordem = 0;
        // The position in this list gives both the field's place on the page and its grid order.
        // D000 has ordem 0 and offset 10, D017 has 1 and 40, and the last, D010, has 6 and 190.
        for (const auto &[campo, descricao] : {std::pair{"D000", "Ref. Dívida"}, std::pair{"D017", "IDA"},
                                               std::pair{"D029", "Situação"}, std::pair{"D016", "Ajuizamento"},
                                               std::pair{"D011", "Devedor"}, std::pair{"D026", "Livro"},
                                               std::pair{"D010", "Valor Atual"}}) {
            dados.CampoNaSecao(tabela, QString::fromLatin1(campo), QString::fromUtf8(descricao), QStringLiteral("N"), 1,
                               10 + 30 * ordem, 10, 120);
            // The increment sits in this second statement so that the field call above and the
            // grid order here use the same value of ordem.
            ExecutarSQL(AliasPadrao, QStringLiteral("update UVE_DICIONARIO_DADOS set ORDEM_GRID = :O where TABELA = :T "
                                                    "and NOME_CAMPO = :C"),
                        {{QStringLiteral("O"), ordem++}, {QStringLiteral("T"), tabela}, {QStringLiteral("C"), QString::fromLatin1(campo)}});
        }
    }
    // What SetUp registered globally is withdrawn first, and the base class tears down last, in
    // the reverse of the order in which things were set up.
    void TearDown() override
    {
        TFabrica<IObjetosAcordoDivida>::Remover();
        InstalarAcessos(nullptr);
        TesteJanela::TearDown();
    }

    // Opens the window through menu item 38 and searches for the fixture's process by its id. The
    // result is null both when the window does not open and when the search ends on another
    // process, so callers need a single ASSERT_NE.
    TfrmProcessosExecucao *AbrirNoProcesso(TPrincipalTeste &principal)
    {
        auto *janela = principal.AbrirPeloMenu<TfrmProcessosExecucao>(38);
        if (!janela)
            return nullptr;
        janela->cbFiltro->setCurrentIndex(janela->cbFiltro->findText(QStringLiteral("ID Execução")));
        janela->edValor->setText(QString::number(processo));
        janela->btOk->click();
        // Comparing the current process with the expected id catches a search that found nothing
        // or kept an older row.
        return janela->ProcessoAtual() == processo ? janela : nullptr;
    }

    int processo = 0;
    QList<int> dividas;
};

TEST_P(JanelaDividasProcesso, PaginaSubPaginasEEdicao)
{
    TPrincipalTeste principal(RegistrarJanelasProcessosExecucao, QSize(1280, 800));
    TDialogosTeste dialogos;
    TJanelaProcessoTeste processoDialogo;
    // The answers for the process dialog are set before the window opens, so a step that asks for
    // a process gets 15/2024 without a person at the screen.
    processoDialogo.AceitarSempre(QStringLiteral("15"), QStringLiteral("2024"), QDateTime(QDate(2024, 6, 3), QTime(0, 0)));
    auto *janela = AbrirNoProcesso(principal);
    ASSERT_NE(janela, nullptr);
    // The ampersand in the expected text is Qt's mnemonic marker and is part of what tabText
    // returns.
    ASSERT_EQ(janela->pcExecucao->tabText(2), QStringLiteral("Dí&vidas do Processo"));
    janela->pcExecucao->setCurrentIndex(2);
    TPaginaDividasProcesso *pagina = janela->paginaDividas;
    // The later steps work through paginaDividas, so this confirms that tab 2 really holds that
    // page and not another widget.
    ASSERT_EQ(janela->pcExecucao->currentWidget(), pagina);
    ASSERT_EQ(pagina->Dividas()->Quantidade(), dividas.size());
    EXPECT_TRUE(pagina->btExcluir->isEnabled());
    EXPECT_TRUE(pagina->btEditar->isEnabled());
    EXPECT_FALSE(pagina->btSalvar->isVisible());
    Capturar(*principal.Principal.window(), QStringLiteral("dividas_processo_lista"));

    // The agreements of the first debt, grouped by carnê and expanded.
    ASSERT_TRUE(pagina->Dividas()->Localizar(QStringLiteral("D000"), dividas.first()));
    // Indice turns the sub-page's enum value into its tab position, so the test does not depend on
    // the order of the tabs.
    pagina->pcDividas->setCurrentIndex(pagina->Indice(TPaginaDividasProcesso::spAcordos));
    ASSERT_EQ(pagina->pcDividas->currentIndex(), pagina->Indice(TPaginaDividasProcesso::spAcordos));
    EXPECT_GT(pagina->FrameAcordos->grdAcordos->model()->rowCount(), 0);
    EXPECT_TRUE(pagina->FrameAcordos->lblFormula->text().startsWith(QStringLiteral("Fórmula do Acordo / Dívida: ")));
    EXPECT_FALSE(pagina->FrameAcordos->pnlBotoes->isVisible());
    Capturar(*principal.Principal.window(), QStringLiteral("dividas_processo_acordos"));

    // The details: the inactive one only with "Exibir Inativos".
    pagina->pcDividas->setCurrentIndex(pagina->Indice(TPaginaDividasProcesso::spDetalhes));
    ASSERT_EQ(pagina->pcDividas->currentIndex(), pagina->Indice(TPaginaDividasProcesso::spDetalhes));
    // The count is taken while the box is still unchecked and serves as the base for the
    // comparison after it is ticked.
    const int ativos = pagina->Detalhes().Quantidade();
    EXPECT_GT(ativos, 0);
    EXPECT_TRUE(pagina->lbBanda->text().startsWith(QStringLiteral("Dívida")));
    pagina->ckInativos->setChecked(true);
    EXPECT_EQ(pagina->Detalhes().Quantidade(), ativos + 1);
    Capturar(*principal.Principal.window(), QStringLiteral("dividas_processo_detalhes"));

    // A due date in edit keeps the clerk on the page and on the sub-page,
    // and the window asks before it closes.
    pagina->grdDetalhes->setCurrentIndex(pagina->grdDetalhes->model()->index(0, 0));
    ASSERT_TRUE(pagina->btEditarDetalhe->isEnabled());
    pagina->btEditarDetalhe->click();
    ASSERT_TRUE(pagina->CicloDetalhe().EmEdicao());
    EXPECT_TRUE(pagina->edVencimento->isVisible());
    // Two ways of leaving are tried, first to another sub-page and then to another page of the
    // window. After each the index must still be the old one, which shows that the change was
    // undone and not merely reported.
    pagina->pcDividas->setCurrentIndex(pagina->Indice(TPaginaDividasProcesso::spPrincipal));
    EXPECT_EQ(pagina->pcDividas->currentIndex(), pagina->Indice(TPaginaDividasProcesso::spDetalhes));
    janela->pcExecucao->setCurrentIndex(0);
    EXPECT_EQ(janela->pcExecucao->currentIndex(), 2);
    EXPECT_TRUE(dialogos.mensagens.last().texto.startsWith(QStringLiteral("Você esta alterando o detalhe de uma dívida!")));
    // "No" drops the changes: ConfirmarAlteracoesPendentes returns true, so closing may go on, and
    // the detail is no longer in edit.
    dialogos.botoes.enqueue(IDialogos::mrNao);
    EXPECT_TRUE(janela->ConfirmarAlteracoesPendentes());
    EXPECT_TRUE(dialogos.mensagensBotoes.last().texto.startsWith(QStringLiteral("Existem alterações não salvas")));
    EXPECT_FALSE(pagina->CicloDetalhe().EmEdicao());
}

// Removing a debt through the buttons: the question, the process, the
// success message; the removed-debts list then holds it.
TEST_P(JanelaDividasProcesso, RemocaoPelaPagina)
{
    TPrincipalTeste principal(RegistrarJanelasProcessosExecucao, QSize(1280, 800));
    TDialogosTeste dialogos;
    TJanelaProcessoTeste processoDialogo;
    processoDialogo.AceitarSempre(QStringLiteral("15"), QStringLiteral("2024"), QDateTime(QDate(2024, 6, 3), QTime(0, 0)));
    auto *janela = AbrirNoProcesso(principal);
    ASSERT_NE(janela, nullptr);
    janela->pcExecucao->setCurrentIndex(2);
    TPaginaDividasProcesso *pagina = janela->paginaDividas;
    // The last debt is removed so that the first, with its extra detail, stays in the process.
    ASSERT_TRUE(pagina->Dividas()->Localizar(QStringLiteral("D000"), dividas.last()));
    // With the selection cleared only the current row left by Localizar remains, and the removal
    // has to act on that row. The ID_DIVIDA check below confirms that it did.
    pagina->grdDividas->selectionModel()->clearSelection();
    // The yes must be waiting before the click, because the question is answered during it.
    dialogos.respostas.enqueue(true);
    pagina->btExcluir->click();
    EXPECT_EQ(dialogos.mensagens.last().texto,
              QStringLiteral("Remoção de dívidas do processo de execução realizado com sucesso!"));
    // One removal asks for the process data once, and the request carries subject 132.
    ASSERT_EQ(processoDialogo.pedidos.size(), 1);
    EXPECT_EQ(processoDialogo.pedidos.first().Assunto, 132);
    EXPECT_EQ(pagina->Dividas()->Quantidade(), dividas.size() - 1);
    pagina->ckExcluidas->setChecked(true);
    ASSERT_TRUE(pagina->grdExcluidas->isVisible());
    ASSERT_EQ(pagina->Excluidas().Quantidade(), 1);
    // The removed row keeps the debt's own id, which is how it is matched with the one chosen
    // above.
    EXPECT_EQ(pagina->Excluidas().Valor(QStringLiteral("ID_DIVIDA")).toInt(), dividas.last());
    Capturar(*principal.Principal.window(), QStringLiteral("dividas_processo_excluidas"));

    // A debt in edit keeps the clerk on the page until it is cancelled;
    // leaving then closes the list.
    ASSERT_TRUE(pagina->btEditar->isEnabled());
    pagina->btEditar->click();
    ASSERT_TRUE(pagina->CicloDivida().EmEdicao());
    EXPECT_TRUE(pagina->btSalvar->isVisible());
    janela->pcExecucao->setCurrentIndex(0);
    EXPECT_EQ(janela->pcExecucao->currentIndex(), 2);
    EXPECT_TRUE(dialogos.mensagens.last().texto.startsWith(QStringLiteral("Você está alterando uma Dívida do Processo!")));
    // "Cancelar" at the close question keeps the edit.
    dialogos.botoes.enqueue(IDialogos::mrCancelar);
    // Here false means the window must stay open. It is the counterpart of the "No" answer in the
    // other test, which returns true and ends the edit.
    EXPECT_FALSE(janela->ConfirmarAlteracoesPendentes());
    EXPECT_TRUE(pagina->CicloDivida().EmEdicao());
    pagina->btCancelar->click();
    EXPECT_FALSE(pagina->CicloDivida().EmEdicao());
    // The same page change that was refused during the edit now succeeds, and it also unticks the
    // box for removed debts, so the page starts from its normal list next time.
    janela->pcExecucao->setCurrentIndex(0);
    EXPECT_EQ(janela->pcExecucao->currentIndex(), 0);
    EXPECT_FALSE(pagina->ckExcluidas->isChecked());
}

// Both cases run once for each server returned by ServidoresDeTeste, with the name generator
// labelling the runs.
INSTANTIATE_TEST_SUITE_P(Servidores, JanelaDividasProcesso, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
