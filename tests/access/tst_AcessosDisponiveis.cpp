/*
 * Checks the window that lists which rights a user has, comparing its rows with ones built from
 * the same catalogue functions. Most checks read the window's models directly, both the source
 * model in its filling order and the proxy that the grid shows. The last test opens the window
 * modally and works it from a timer callback, with printing replaced by a function that records
 * its arguments.
 */
#include "CatalogoAcessos.h"
#include "ConfAcessos.h"
#include "DialogosTeste.h"
#include "frmAcessosDisponiveis.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTimer>

namespace {

using TLinhaJanela = QPair<QString, QString>;   // description, "Sim" / "Não"

// Reads both columns as displayed, in the order of the model given: the source model gives the
// filling order, the proxy the sorted and filtered one.
QList<TLinhaJanela> LinhasDoModelo(const QAbstractItemModel &modelo)
{
    QList<TLinhaJanela> linhas;
    for (int i = 0; i < modelo.rowCount(); ++i)
        linhas.append({modelo.index(i, 0).data().toString(), modelo.index(i, 1).data().toString()});
    return linhas;
}

// The first catalogue line of the module at that position, or an empty string if there is none.
QString LinhaDaPosicao(const QString &modulo, int posicao)
{
    for (const QString &linha : PREENCHERACESSO(modulo))
        if (PosicaoDaLinha(linha) == posicao)
            return linha;
    return QString();
}

// The rows the window must show for the granted lines: granted first in
// their order, then the module's other lines in catalogue order.
QList<TLinhaJanela> LinhasEsperadas(const QStringList &concedidas)
{
    // Granted lines are taken whatever their module, which is how lines of UVEZ get in; the second
    // loop adds only lines of KOLT. Whole lines are compared, so the same key at another position
    // counts as a different line.
    QList<TLinhaJanela> linhas;
    for (const QString &linha : concedidas)
        linhas.append({DescricaoDaLinha(linha).left(70), QStringLiteral("Sim")});
    for (const QString &linha : PREENCHERACESSO(QStringLiteral("KOLT")))
        if (!concedidas.contains(linha))
            linhas.append({DescricaoDaLinha(linha).left(70), QStringLiteral("Não")});
    return linhas;
}

} // namespace

// Common ground for the tests: a widget application must exist, and no print function may outlast
// its test.
class AcessosDisponiveis : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no widget is created
        // without an application.
        ASSERT_NE(qobject_cast<QApplication *>(QCoreApplication::instance()), nullptr)
            << "the window tests need a QApplication";
    }
    // The function installed by the modal test captures a local list by reference, so it must be
    // gone before another test could print.
    void TearDown() override { TF_AcessosDisponiveis::DefinirImpressao(nullptr); }
};

// Granted lines show "Sim", every other line of the module "Não"; a key at
// two positions shows twice with the state of each position; the
// administration lines show only when granted. The grid shows the "Não"
// rows first, each group in its own order.
TEST_F(AcessosDisponiveis, SimParaConcedidasNaoParaAsDemais)
{
    // Four lines of KOLT and two of UVEZ, deliberately not in order of position, so that a window
    // sorting the granted lines would be noticed.
    const QStringList concedidas{
        LinhaDaPosicao(QStringLiteral("KOLT"), 200), LinhaDaPosicao(QStringLiteral("KOLT"), 1),
        LinhaDaPosicao(QStringLiteral("KOLT"), 23),  LinhaDaPosicao(QStringLiteral("KOLT"), 188),
        LinhaDaPosicao(QStringLiteral("UVEZ"), 171), LinhaDaPosicao(QStringLiteral("UVEZ"), 201),
    };
    TF_AcessosDisponiveis janela;
    janela.Preencher(concedidas, QStringLiteral("KOLT"));

    const QList<TLinhaJanela> esperadas = LinhasEsperadas(concedidas);
    // The 195 lines of KOLT each appear once, 4 granted and 191 not, and the 2 granted lines of
    // UVEZ are added.
    ASSERT_EQ(esperadas.size(), 195 + 2);
    EXPECT_EQ(LinhasDoModelo(*janela.Linhas()->sourceModel()), esperadas);

    // mid(6) takes the 191 "Não" rows and the next line appends the 6 granted ones. Comparing
    // whole lists also proves that sorting by access keeps the order inside each group.
    QList<TLinhaJanela> naGrade = esperadas.mid(concedidas.size());
    naGrade += esperadas.mid(0, concedidas.size());
    EXPECT_EQ(LinhasDoModelo(*janela.Linhas()), naGrade);

    const QList<TLinhaJanela> mostradas = LinhasDoModelo(*janela.Linhas());
    // Literal texts, so that an error shared by the window and LinhasEsperadas would still show.
    EXPECT_TRUE(mostradas.contains(TLinhaJanela("Cadastro de Pessoas: Gerenciar", "Sim")));
    EXPECT_TRUE(mostradas.contains(TLinhaJanela("Alteração e Inclusão de Pessoas: Gerenciar", "Não")));
    EXPECT_TRUE(mostradas.contains(TLinhaJanela("Supervisor do Korvane", "Sim")));
    // The field holds 70 characters.
    EXPECT_TRUE(mostradas.contains(
        TLinhaJanela("Cancelamentos de Acordos com Número Específico de Parcelas Vencidas: G", "Não")));
}

TEST_F(AcessosDisponiveis, TodasConcedidasSoSim)
{
    const QStringList concedidas = PREENCHERACESSO(QStringLiteral("KOLT")) + PREENCHERACESSO(QStringLiteral("UVEZ"));
    TF_AcessosDisponiveis janela;
    janela.Preencher(concedidas, QStringLiteral("KOLT"));

    const QList<TLinhaJanela> mostradas = LinhasDoModelo(*janela.Linhas());
    // The 195 lines of KOLT plus 22 of UVEZ; with everything granted, the module adds no "Não"
    // row.
    EXPECT_EQ(mostradas.size(), 217);
    for (const TLinhaJanela &linha : mostradas)
        EXPECT_EQ(linha.second, QStringLiteral("Sim")) << linha.first.toStdString();
}

// A user with no key gets the message and no window; the rights component
// reaches this window through the one it has installed.
TEST_F(AcessosDisponiveis, SemAcessosSoMensagem)
{
    // Has to exist before the call, so that the message is collected in mensagens.
    TDialogosTeste dialogos;
    TFabrica<IJanelaAcessosDisponiveis>::RegistrarChamada(MostrarAcessosDisponiveis);
    TConfAcessos acessos;
    acessos.AcessosDisponiveis();
    // Removed before the checks, because a failing ASSERT leaves the test at once and would keep
    // the registration for later tests.
    TFabrica<IJanelaAcessosDisponiveis>::Remover();

    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.at(0).titulo, QStringLiteral("Atenção!!!"));
    EXPECT_EQ(dialogos.mensagens.at(0).texto, QStringLiteral("O Usuário não possui acessos."));
    EXPECT_TRUE(F_AcessosDisponiveis.isNull());
}

// The window as the clerk meets it: modal, its columns, the filter row,
// printing under the window's caption and "Fechar".
TEST_F(AcessosDisponiveis, JanelaModalFiltroImprimirFechar)
{
    // linhas starts at -1, which no real row count can equal.
    struct TImpressao { QString titulo; QString filtro; bool esticar = false; int margem = 0; int linhas = -1; };
    QList<TImpressao> impressoes;
    // Records the arguments and the rows the grid has at that moment, so the effect of the filters
    // on printing can be checked.
    TF_AcessosDisponiveis::DefinirImpressao(
        [&impressoes](QTableView &grade, const QString &titulo, const QString &filtro, bool esticar, int margem) {
            impressoes.append({titulo, filtro, esticar, margem, grade.model()->rowCount()});
        });

    bool vista = false;
    // Queued before the window opens, because ExibirAcessosDisponiveis blocks while it is shown;
    // the window's own event loop then runs this callback.
    QTimer::singleShot(0, [&] {
        TF_AcessosDisponiveis *janela = F_AcessosDisponiveis;
        ASSERT_NE(janela, nullptr);
        // An ASSERT in here leaves only the callback, so the test checks this flag afterwards to
        // know that the window was found.
        vista = true;
        // If a check below leaves early, this still closes the window; otherwise the modal call
        // would not return and the test would hang.
        const auto fecharSempre = qScopeGuard([janela] {
            if (janela->isVisible())
                janela->reject();
        });
        EXPECT_TRUE(janela->isVisible());
        EXPECT_TRUE(janela->isModal());
        EXPECT_EQ(janela->windowTitle(), QStringLiteral("Acesssos Disponíveis ao Usuário"));
        EXPECT_EQ(janela->minimumSize(), QSize(417, 208));

        auto *grade = janela->findChild<QTableView *>(QStringLiteral("grdAcessos"));
        ASSERT_NE(grade, nullptr);
        EXPECT_EQ(grade->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Descrição"));
        EXPECT_EQ(grade->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Acesso"));
        EXPECT_EQ(grade->columnWidth(0), 310);
        EXPECT_EQ(grade->columnWidth(1), 75);
        EXPECT_EQ(grade->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);

        // Lower case on purpose: the filter must find "Pessoas" too. Of the four matches the
        // granted one comes last, as in the unfiltered grid.
        janela->findChild<QLineEdit *>(QStringLiteral("edtFiltroDescricao"))->setText(QStringLiteral("pessoas"));
        EXPECT_EQ(LinhasDoModelo(*grade->model()),
                  (QList<TLinhaJanela>{{"Cadastro de Pessoas: Consultar", "Não"},
                                       {"Alteração e Inclusão de Pessoas: Gerenciar", "Não"},
                                       {"Unificação de Pessoas: Gerenciar", "Não"},
                                       {"Cadastro de Pessoas: Gerenciar", "Sim"}}));
        // The two filters apply together: of the four rows only the granted one remains.
        janela->findChild<QLineEdit *>(QStringLiteral("edtFiltroPossui"))->setText(QStringLiteral("sim"));
        EXPECT_EQ(grade->model()->rowCount(), 1);

        // Printed while both filters are active, which is why a single row is expected in the
        // record.
        janela->findChild<QPushButton *>(QStringLiteral("btnImprimir"))->click();
        // Closes the window and so lets the blocked call below return.
        janela->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
    });
    // Only position 23 is granted, the line "Cadastro de Pessoas: Gerenciar" that the filters
    // above leave.
    ExibirAcessosDisponiveis({LinhaDaPosicao(QStringLiteral("KOLT"), 23)}, QStringLiteral("KOLT"));

    EXPECT_TRUE(vista);
    // The global pointer must be empty again once the window has closed.
    EXPECT_TRUE(F_AcessosDisponiveis.isNull());
    ASSERT_EQ(impressoes.size(), 1);
    EXPECT_EQ(impressoes.at(0).titulo, QStringLiteral("Acesssos Disponíveis ao Usuário"));
    // The filter text handed to printing is empty even though both filter fields are filled; the
    // filtering shows only in the row count.
    EXPECT_EQ(impressoes.at(0).filtro, QString());
    EXPECT_TRUE(impressoes.at(0).esticar);
    EXPECT_EQ(impressoes.at(0).margem, 30000);
    EXPECT_EQ(impressoes.at(0).linhas, 1);
}
