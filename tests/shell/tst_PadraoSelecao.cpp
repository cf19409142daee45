/*
 * Drives the modal selection dialog as a clerk would and checks what its static calls hand back,
 * over a data set in memory and over an SQL statement. Those calls return only once the dialog has
 * closed, so a callback is registered with QuandoAbrir first; it acts in the open window and ends
 * with the click that closes it. Checks inside the callback look at the widgets, and checks after
 * the call look at the result and at the row where the data set was left.
 */
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "JanelaModalTeste.h"
#include "frmPadraoSelecao.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>

namespace {

// Four reasons: ID, DS and a hidden field.
void PreencherMotivos(TConjuntoDados &motivos)
{
    TCampo id;
    id.Nome = QStringLiteral("ID");
    id.Tipo = QMetaType::Int;
    TCampo ds;
    ds.Nome = QStringLiteral("DS");
    ds.Rotulo = QStringLiteral("Descrição");
    TCampo oculto;
    oculto.Nome = QStringLiteral("OCULTO");
    oculto.Visivel = false;
    motivos.AdicionarCampo(id);
    motivos.AdicionarCampo(ds);
    motivos.AdicionarCampo(oculto);
    motivos.CriarDados();
    // The order follows neither ID's names nor the alphabet, so sorting by DS changes which row
    // stands at a position: unsorted, position 0 is Bravo; descending, it is Delta.
    const QList<QPair<int, QString>> linhas{
        {10, QStringLiteral("Bravo")}, {20, QStringLiteral("Delta")}, {30, QStringLiteral("Alfa")},
        {40, QStringLiteral("Charlie")}};
    for (const auto &[codigo, descricao] : linhas) {
        motivos.Adicionar();
        motivos.DefinirValor(QStringLiteral("ID"), codigo);
        motivos.DefinirValor(QStringLiteral("DS"), descricao);
        motivos.Gravar();
    }
    // Back to Bravo, so that a test finding row 20 current afterwards knows the dialog moved the
    // cursor there.
    motivos.Primeiro();
}

// Selects the grid's row at that position of the view (as sorted).
void EscolherLinhaDaGrade(TfrmPadraoSelecao *janela, int linhaVista,
                          QItemSelectionModel::SelectionFlags modo = QItemSelectionModel::ClearAndSelect)
{
    // The index comes from the grid's own model, so after a sort position 0 is the first row on
    // screen, not the first in the data set.
    const QModelIndex indice = janela->grdSelecao->model()->index(linhaVista, 0);
    // The Rows flag widens the selection from column 0 to the whole row. The default mode replaces
    // what was selected; Select adds to it.
    janela->grdSelecao->selectionModel()->setCurrentIndex(indice, modo | QItemSelectionModel::Rows);
}


} // namespace

// gtest builds a new fixture for each test, so one test may move the cursor or empty the data set
// without touching the next.
class PadraoSelecao : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, which would otherwise build
        // widgets without a QApplication and abort the process.
        ASSERT_TRUE(TemQApplication()) << "the window tests need a QApplication";
        PreencherMotivos(motivos);
    }

    TConjuntoDados motivos{QStringLiteral("motivos")};
};

// The result's shape follows the fields asked and the extra text box; the
// data set stands on the chosen row afterwards.
TEST_F(PadraoSelecao, SelecionarDevolveValorOuListaConformeOsCampos)
{
    struct TCaso {
        const char *nome;
        QString campos;
        QString adicional;
        QString digitado;
        QVariant esperado;
    };
    // View position 1 is chosen in all cases, hence 20 and Delta. The caption of the extra box,
    // not the text typed in it, adds the last element: in the fourth case one field and an empty
    // text still give a list of two.
    const QList<TCaso> casos{
        {"um campo: o próprio valor", QStringLiteral("ID"), QString(), QString(), 20},
        {"dois campos: lista de dois", QStringLiteral("ID;DS"), QString(), QString(),
         QVariantList{20, QStringLiteral("Delta")}},
        {"com texto adicional: lista de três, texto aparado", QStringLiteral("ID;DS"), QStringLiteral("Observação"),
         QStringLiteral("  urgente \n"), QVariantList{20, QStringLiteral("Delta"), QStringLiteral("urgente")}},
        {"texto adicional vazio", QStringLiteral("ID"), QStringLiteral("Observação"), QString(),
         QVariantList{20, QString()}},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        bool painelVisivel = false;
        QString titulo;
        QuandoAbrir<TfrmPadraoSelecao>([&](TfrmPadraoSelecao *janela) {
            titulo = janela->windowTitle();
            // isVisibleTo asks whether the panel would show along with the dialog, whatever the
            // state of the dialog itself.
            painelVisivel = janela->pnlCampoAdicional->isVisibleTo(janela);
            EXPECT_EQ(janela->lblCampoAdicional->text(), caso.adicional);
            EscolherLinhaDaGrade(janela, 1);
            janela->memCampoAdicional->setPlainText(caso.digitado);
            janela->btnSelecionar->click();
        });
        const QVariant resultado =
            TfrmPadraoSelecao::Selecionar(QStringLiteral("Selecione o motivo"), caso.campos, motivos, caso.adicional);
        EXPECT_EQ(resultado, caso.esperado);
        EXPECT_EQ(titulo, QStringLiteral("Selecione o motivo"));
        EXPECT_EQ(painelVisivel, !caso.adicional.isEmpty());
        EXPECT_EQ(motivos.Valor(QStringLiteral("ID")), 20);
        // Without this the next case would start on row 20 and its cursor check would pass even if
        // the dialog moved nothing.
        motivos.Primeiro();
    }
}

// Cancel gives Null (or false) whatever the clerk did in the grid.
TEST_F(PadraoSelecao, CancelarDevolveNulo)
{
    const auto cancelarAposEscolher = [](TfrmPadraoSelecao *janela) {
        // A row is selected before the cancel, so the null result cannot come from an empty
        // selection.
        EscolherLinhaDaGrade(janela, 2);
        janela->btnCancelar->click();
    };
    QuandoAbrir<TfrmPadraoSelecao>(cancelarAposEscolher);
    EXPECT_TRUE(TfrmPadraoSelecao::Selecionar(QStringLiteral("x"), QStringLiteral("ID;DS"), motivos,
                                              QStringLiteral("Obs")).isNull());
    QuandoAbrir<TfrmPadraoSelecao>(cancelarAposEscolher);
    EXPECT_FALSE(TfrmPadraoSelecao::SelecionarRegistro(QStringLiteral("x"), QStringLiteral("ID"), motivos));
    QuandoAbrir<TfrmPadraoSelecao>(cancelarAposEscolher);
    EXPECT_TRUE(TfrmPadraoSelecao::SelecionarRegistros(QStringLiteral("x"), QStringLiteral("ID"), motivos).isNull());
}

// The grid shows the visible fields under their labels; after sorting by a
// title the chosen line is still the row the clerk sees.
TEST_F(PadraoSelecao, GradeOrdenadaDevolveALinhaVista)
{
    QuandoAbrir<TfrmPadraoSelecao>([](TfrmPadraoSelecao *janela) {
        QTableView *grade = janela->grdSelecao;
        EXPECT_FALSE(grade->isColumnHidden(0));
        // Column 2 is OCULTO. Hiding a column does not renumber the others, so DS stays at 1.
        EXPECT_TRUE(grade->isColumnHidden(2));
        EXPECT_EQ(grade->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Descrição"));
        // The view now reads Delta, Charlie, Bravo, Alfa. Taking view position 0 for a data set
        // position would give Bravo instead of Delta.
        grade->sortByColumn(1, Qt::DescendingOrder);
        EscolherLinhaDaGrade(janela, 0);
        janela->btnSelecionar->click();
    });
    EXPECT_TRUE(TfrmPadraoSelecao::SelecionarRegistro(QStringLiteral("x"), QStringLiteral("ID"), motivos));
    EXPECT_EQ(motivos.Valor(QStringLiteral("DS")), QStringLiteral("Delta"));
}

// Several rows come back in the order they were selected; none is Null.
TEST_F(PadraoSelecao, SelecionarRegistrosNaOrdemDaSelecao)
{
    QuandoAbrir<TfrmPadraoSelecao>([](TfrmPadraoSelecao *janela) {
        EXPECT_EQ(janela->grdSelecao->selectionMode(), QAbstractItemView::ExtendedSelection);
        EscolherLinhaDaGrade(janela, 3);
        // Position 3 (ID 40) is already selected and Select keeps it while adding position 0 (ID
        // 10). The expected list is therefore 40, 10 and not the data set's order 10, 40.
        EscolherLinhaDaGrade(janela, 0, QItemSelectionModel::Select);
        janela->btnSelecionar->click();
    });
    EXPECT_EQ(TfrmPadraoSelecao::SelecionarRegistros(QStringLiteral("x"), QStringLiteral("ID"), motivos),
              QVariant(QVariantList{40, 10}));

    QuandoAbrir<TfrmPadraoSelecao>([](TfrmPadraoSelecao *janela) {
        // Confirming with nothing selected gives the same null as a cancel.
        janela->grdSelecao->clearSelection();
        janela->btnSelecionar->click();
    });
    EXPECT_TRUE(TfrmPadraoSelecao::SelecionarRegistros(QStringLiteral("x"), QStringLiteral("ID"), motivos).isNull());
}

// A field that the data set lacks fails after OK, and the dialog is gone;
// an empty data set gives the field's null value.
TEST_F(PadraoSelecao, CampoInexistenteEConjuntoVazio)
{
    QuandoAbrir<TfrmPadraoSelecao>([](TfrmPadraoSelecao *janela) { janela->btnSelecionar->click(); });
    EXPECT_THROW(TfrmPadraoSelecao::Selecionar(QStringLiteral("x"), QStringLiteral("ID;NAOEXISTE"), motivos),
                 EKoltErro);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // The rows go but ID is still a known field; an unknown one would throw as above.
    motivos.Esvaziar();
    QuandoAbrir<TfrmPadraoSelecao>([](TfrmPadraoSelecao *janela) { janela->btnSelecionar->click(); });
    const QVariant resultado = TfrmPadraoSelecao::Selecionar(QStringLiteral("x"), QStringLiteral("ID"), motivos);
    EXPECT_TRUE(resultado.isNull());
}

class PadraoSelecaoSQL : public TesteBanco
{
};

// The statement runs on the main connection; one that fails throws before
// any dialog shows.
TEST_P(PadraoSelecaoSQL, SelecionarPorSQL)
{
    ASSERT_TRUE(TemQApplication());
    QuandoAbrir<TfrmPadraoSelecao>([](TfrmPadraoSelecao *janela) {
        EXPECT_EQ(janela->grdSelecao->model()->rowCount(), 1);
        EscolherLinhaDaGrade(janela, 0);
        janela->btnSelecionar->click();
    });
    const QVariant resultado = TfrmPadraoSelecao::Selecionar(
        QStringLiteral("Módulo"), QStringLiteral("MODULO;NOME_MODULO"),
        QStringLiteral("select MODULO, NOME_MODULO from UVE_MODULOS where MODULO = 'KOLT'"));
    EXPECT_EQ(resultado, QVariant(QVariantList{QStringLiteral("KOLT"), QStringLiteral("Dívida Ativa")}));

    // No callback is registered for this call, since the exception has to come before a window
    // that would need closing.
    EXPECT_THROW(TfrmPadraoSelecao::Selecionar(QStringLiteral("x"), QStringLiteral("ID"),
                                               QStringLiteral("select ID from TABELA_QUE_NAO_EXISTE")),
                 EKoltErro);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Repeats the SQL test for each server that ServidoresDeTeste() lists.
INSTANTIATE_TEST_SUITE_P(Servidores, PadraoSelecaoSQL, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
