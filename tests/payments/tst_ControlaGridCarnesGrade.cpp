/*
 * Sends real mouse clicks to a grouped grid and checks which instalments the controller accepts,
 * what it tells the clerk and how it colours the status. SetUp writes each instalment to the
 * database and a matching row to an item model, then shows the grid and attaches the controller to
 * it. From there a click changes the grid's selection, and the controller either rewrites FGrupo
 * or refuses with a message that FDialogos records. Grid positions are looked up again for each
 * click, because group rows shift them away from the model's rows.
 */
#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ControlaGridCarnesGrade.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "GradeKolt.h"
#include "Info.h"
#include "JanelaModalTeste.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QItemSelectionModel>
#include <QStandardItemModel>
#include <QString>
#include <QStringList>
#include <QTest>

namespace {

// The instalments of two KOLT carnês in a grid grouped by carnê, as the
// agreement grid of the register shows them.
class ControlaGridCarnesGrade : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        ASSERT_TRUE(TemQApplication());
        // Kept so that TearDown can put the global Info back for the tests that follow.
        FInfo = Info;
        TDadosTeste dados(AliasPadrao);
        TCarneTeste carne;
        carne.Modulo = QStringLiteral("KOLT");
        carne.Competencia = QStringLiteral("2024");
        carne.Status = 4;
        CarneA = dados.Carne(carne);
        CarneB = dados.Carne(carne);
        FModelo.setHorizontalHeaderLabels({QStringLiteral("refparcela"), QStringLiteral("RefCarne"),
                                           QStringLiteral("V_Nome_Parcela"), QStringLiteral("V_Status_Parcela")});
        // Creates the instalment in the database and its model row under the same key, which
        // LinhaDaParcela later searches for. The status text is given separately and not derived
        // from the stored number.
        const auto parcela = [&](int ref, int numero, int status, const QString &texto) {
            const int chave = dados.Parcela(QStringLiteral("KOLT"), ref, numero, QDate(2024, 3, 10), 50.0, status);
            FModelo.appendRow({new QStandardItem(QString::number(chave)), new QStandardItem(QString::number(ref)),
                               new QStandardItem(numero == 0 ? QStringLiteral("Única") : QString::number(numero)),
                               new QStandardItem(texto)});
            return chave;
        };
        Paga = parcela(CarneA, 1, 4, QStringLiteral("Baixa Manual"));
        PosDivida = parcela(CarneA, 2, 12, QStringLiteral("Baixa após Dívida"));
        Inscrita = parcela(CarneA, 3, 11, QStringLiteral("Em Acordo (Cobrança Amigavel)"));
        OutroCarne = parcela(CarneB, 1, 4, QStringLiteral("Baixa Manual"));

        FGrade.setModel(&FModelo);
        FGrade.resize(700, 300);
        FGrade.DefinirAgrupamento({{QStringLiteral("RefCarne"), false}});
        // The instalments must be laid out as open rows, since the clicks aim at their cells.
        FGrade.ExpandirTudo();
        FGrade.show();
        // Cell rectangles and clicks depend on a window that is really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&FGrade));
        // The grid and the list are handed over before Configuar; both stay owned by the fixture.
        FControle.dxDBGrid = &FGrade;
        FControle.ManutParcela = &FGrupo;
        FControle.Configuar();
    }
    void TearDown() override
    {
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }

    // The grid's row of an instalment, and of its carnê's group.
    int LinhaDaParcela(int ref)
    {
        // Rows without a valid source index are passed over. The instalment Paga, for example, is
        // row 0 of the model but sits below its group's row in the grid.
        for (int l = 0; l < FGrade.model()->rowCount(); ++l) {
            const QModelIndex origem = FGrade.IndiceOrigem(FGrade.model()->index(l, 0));
            if (origem.isValid() && origem.data().toInt() == ref)
                return l;
        }
        return -1;
    }
    int LinhaDoGrupo(int carne)
    {
        // Starts at a known instalment of the carnê and climbs to the nearest group row above it.
        // Any key other than CarneA is taken as CarneB.
        const int primeira = LinhaDaParcela(carne == CarneA ? Paga : OutroCarne);
        for (int l = primeira; l >= 0; --l)
            if (FGrade.LinhaDeGrupo(l))
                return l;
        return -1;
    }
    void Clicar(int linha, Qt::KeyboardModifiers teclas = Qt::NoModifier)
    {
        const int coluna = FGrade.IndiceColuna(QStringLiteral("V_Status_Parcela"));
        // visualRect answers in viewport coordinates, so the click goes to the viewport and not to
        // the grid itself.
        const QRect celula = FGrade.visualRect(FGrade.model()->index(linha, coluna));
        QTest::mouseClick(FGrade.viewport(), Qt::LeftButton, teclas, celula.center());
    }
    static QStringList Refs(const QList<int> &refs)
    {
        QStringList textos;
        for (int ref : refs)
            textos.append(QString::number(ref));
        return textos;
    }

    TInfo FInfo;
    TDialogosTeste FDialogos;
    // Members are destroyed in reverse order, so FControle goes before the list and the grid it
    // points to, and the grid before its model. Keep this order when adding members.
    QStandardItemModel FModelo;
    TGradeKolt FGrade;
    QStringList FGrupo;
    TControlaGridCarnesGrade FControle;
    int CarneA = 0, CarneB = 0;
    int Paga = 0, PosDivida = 0, Inscrita = 0, OutroCarne = 0;
};

// Clicks of the clerk on the grouped grid: a group row adds no reference,
// a row of another carnê is refused under "Atenção!!!" and clears the
// selection.
TEST_P(ControlaGridCarnesGrade, SelecaoNaGradeAgrupada)
{
    ASSERT_EQ(FGrade.selectionMode(), QAbstractItemView::ExtendedSelection);
    ASSERT_GE(LinhaDoGrupo(CarneA), 0);

    Clicar(LinhaDaParcela(Paga));
    EXPECT_EQ(FGrupo, Refs({Paga}));
    // In extended selection a click with Ctrl toggles one row and keeps the others, so the group
    // row joins the selection while the list stays at one reference.
    Clicar(LinhaDoGrupo(CarneA), Qt::ControlModifier);
    EXPECT_TRUE(FGrade.selectionModel()->isRowSelected(LinhaDoGrupo(CarneA)));
    EXPECT_EQ(FGrupo, Refs({Paga}));
    Clicar(LinhaDaParcela(PosDivida), Qt::ControlModifier);
    EXPECT_EQ(FGrupo, Refs({Paga, PosDivida}));
    EXPECT_TRUE(FDialogos.mensagens.isEmpty());

    // Dropping a row never refuses.
    Clicar(LinhaDaParcela(Paga), Qt::ControlModifier);
    // Ctrl on a row already selected removes it, leaving PosDivida alone.
    EXPECT_EQ(FGrupo, Refs({PosDivida}));

    Clicar(LinhaDaParcela(OutroCarne), Qt::ControlModifier);
    // Asserted, not just expected, because the next lines index the list.
    ASSERT_EQ(FDialogos.mensagens.size(), 1);
    EXPECT_EQ(FDialogos.mensagens[0].titulo, QStringLiteral("Atenção!!!"));
    EXPECT_EQ(FDialogos.mensagens[0].texto,
              QStringLiteral("Grupos devem possuir todas as parcelas pertencentes ao mesmo carnê"));
    // The refusal empties both sides: the list of references and the grid's own selection.
    EXPECT_TRUE(FGrupo.isEmpty());
    EXPECT_TRUE(FGrade.LinhasSelecionadasOrigem().isEmpty());

    // An instalment in the debt register does not join paid ones.
    Clicar(LinhaDaParcela(Paga));
    // Same carnê this time, so the carnê rule is met and the differing statuses, 4 and 11, cause
    // the refusal.
    Clicar(LinhaDaParcela(Inscrita), Qt::ControlModifier);
    ASSERT_EQ(FDialogos.mensagens.size(), 2);
    EXPECT_EQ(FDialogos.mensagens[1].texto, QStringLiteral("Grupos devem possuir parcelas com status igual"));
}

// The status text in its group's colour, by the text shown.
TEST_P(ControlaGridCarnesGrade, CoresDoStatus)
{
    const int coluna = FGrade.IndiceColuna(QStringLiteral("V_Status_Parcela"));
    const auto cor = [&](int ref) { return FGrade.EstiloCelula(FGrade.model()->index(LinhaDaParcela(ref), coluna)).Texto; };
    EXPECT_EQ(cor(Paga), QColor(0x00, 0x80, 0x80));
    // The stored status is 11, yet the colour follows the text "Em Acordo (Cobrança Amigavel)",
    // which gives blue.
    EXPECT_EQ(cor(Inscrita), QColor(0x00, 0x00, 0xff));
    // An invalid colour means the cell asks for none: the colouring is confined to the status
    // column.
    EXPECT_FALSE(FGrade.EstiloCelula(FGrade.model()->index(LinhaDaParcela(Paga), 0)).Texto.isValid());
    // The picture is for looking at; no expectation depends on it.
    FGrade.grab().save(PastaImagensTeste() + QStringLiteral("/controla_grid_carnes.png"));
}

INSTANTIATE_TEST_SUITE_P(Servidores, ControlaGridCarnesGrade, testing::ValuesIn(ServidoresDeTeste()),
                         NomeServidorTeste);

} // namespace
