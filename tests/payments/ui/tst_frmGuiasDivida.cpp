#include "../GuiaDividaTeste.h"

#include "AmbienteTeste.h"
#include "ConjuntoDados.h"
#include "GradeKolt.h"
#include "GuiaQuitacaoLote.h"
#include "JanelaModalTeste.h"
#include "frmGeraGuiaQuitacao.h"
#include "frmGeraGuiaQuitacaoDiv.h"
#include "frmGuiaQuitacaoLote.h"
#include "FuncoesDatas.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPushButton>

namespace {

class JanelasGuiaDivida : public TesteGuiaDivida
{
protected:
    void SetUp() override
    {
        if (!TemQApplication())
            GTEST_SKIP() << "sem QApplication";
        TesteGuiaDivida::SetUp();
    }
    int DividaMarcada(const QString &origem, const QString &inscricao, double valor)
    {
        const int divida = Divida(inscricao, {{valor, 0}}, origem);
        FDados->AlterarDivida(divida, QStringLiteral("D045"), QStringLiteral("J90"));
        return divida;
    }
    static void Foto(QWidget &janela, const QString &nome)
    {
        janela.grab().save(QDir(PastaImagensTeste()).filePath(nome + QStringLiteral(".png")));
    }
};

// The batch window lists the condition's debts grouped by inscription and,
// on "Processar", writes one guide per group and offers to print them.
TEST_P(JanelasGuiaDivida, LoteAgrupadoGeraUmaGuiaPorGrupo)
{
    FormulasPadrao();
    const int a1 = DividaMarcada(QStringLiteral("IPTU"), QStringLiteral("93.1"), 30);
    const int a2 = DividaMarcada(QStringLiteral("IPTU"), QStringLiteral("93.1"), 12.5);
    const int b = DividaMarcada(QStringLiteral("IPTU"), QStringLiteral("93.2"), 40);

    TfrmGuiaQuitacaoLote janela(QStringLiteral("a.D045 = :MARCA"), {{QStringLiteral("MARCA"), QStringLiteral("J90")}});
    janela.Lote().Ler();
    janela.Mostrar();
    janela.resize(1100, 420);
    janela.show();
    QApplication::processEvents();
    Foto(janela, QStringLiteral("guia_quitacao_lote"));
    EXPECT_EQ(janela.Dividas().rowCount(), 3);
    EXPECT_TRUE(janela.grdDividas->Agrupada());

    FDialogos.respostas.enqueue(false);   // do not print
    janela.btnProcessar->click();
    ASSERT_EQ(janela.Lote().Guias().size(), 2);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(distinct REF_LOTE) from ZEQ_LOTE_PARCELAS_DET where REF_ORIGEM in "
                                     "(%1, %2, %3) and TIPO = 1")
                          .arg(a1)
                          .arg(a2)
                          .arg(b)),
              2);
    ASSERT_FALSE(FDialogos.mensagens.isEmpty());
    EXPECT_EQ(FDialogos.mensagens.last().texto, QStringLiteral("Guias geradas com sucesso."));
    EXPECT_EQ(FDialogos.perguntas.size(), 1);
}

// Nothing listed: the clerk is told and nothing is generated.
TEST_P(JanelasGuiaDivida, LoteVazio)
{
    TfrmGuiaQuitacaoLote janela(QStringLiteral("a.D045 = :MARCA"), {{QStringLiteral("MARCA"), QStringLiteral("NADA")}});
    janela.Lote().Ler();
    janela.btnProcessar->click();
    ASSERT_EQ(FDialogos.mensagens.size(), 1);
    EXPECT_EQ(FDialogos.mensagens.first().texto, QStringLiteral("Não há dívidas para a geração de guia de quitação!"));
}

// The debt payoff window lists the current debt's companions with their
// sums, paints the seized one, refuses it, and makes the guide of the
// others.
TEST_P(JanelasGuiaDivida, QuitacaoDeDividas)
{
    FormulasPadrao();
    const int a = Divida(QStringLiteral("98.1"), {{30, 10}});
    const int b = Divida(QStringLiteral("98.1"), {{25, 0}}, QStringLiteral("BLQ"));
    const int penhorada = Divida(QStringLiteral("98.1"), {{5, 0}});
    Penhorar(penhorada, 3, 2025);

    TfrmGeraGuiaQuitacaoDiv janela;
    janela.Abrir(a, false);
    janela.resize(900, 360);
    janela.show();
    QApplication::processEvents();
    Foto(janela, QStringLiteral("guia_quitacao_dividas"));
    ASSERT_EQ(janela.Dividas().rowCount(), 3);

    janela.grdDividas->selectAll();
    janela.btnGerarClick();
    ASSERT_EQ(FDialogos.alertas.size(), 1);
    EXPECT_EQ(FDialogos.alertas.first().titulo, QStringLiteral("Validação do Acordo"));
    EXPECT_EQ(janela.GuiaGerada(), 0);

    janela.grdDividas->clearSelection();
    janela.grdDividas->selectRow(0);
    janela.grdDividas->selectionModel()->select(janela.grdDividas->model()->index(1, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    FDialogos.respostas.enqueue(false);   // do not print
    janela.btnGerarClick();
    ASSERT_GT(janela.GuiaGerada(), 0);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from ZEQ_LOTE_PARCELAS_DET where REF_LOTE = %1 and REF_ORIGEM in "
                                     "(%2, %3)")
                          .arg(janela.GuiaGerada())
                          .arg(a)
                          .arg(b)),
              2);
    EXPECT_EQ(FDialogos.mensagens.last().texto, QStringLiteral("Guia Gerada com Sucesso."));
}

// The agreement payoff window groups the instalments by carnê with their
// count and sums; nothing selected is refused; the selected instalments
// make one guide.
TEST_P(JanelasGuiaDivida, QuitacaoDeAcordo)
{
    const int d1 = Divida(QStringLiteral("99.1"), {{300, 0}});
    const int d2 = Divida(QStringLiteral("99.2"), {{300, 0}});
    const TAcordoTeste primeiro = FDados->Acordo({d1}, {100, 100, 100}, 0, 1, QDate(2024, 1, 10));
    const TAcordoTeste segundo = FDados->Acordo({d2}, {150, 150}, 0, 1, QDate(2024, 1, 10));

    TfrmGeraGuiaQuitacao janela;
    int id = 0;
    for (const TAcordoTeste &acordo : {primeiro, segundo}) {
        for (int i = 0; i < acordo.Parcelas.size(); ++i) {
            TParcelaGuiaAcordo parcela;
            parcela.IDGeraGuia = ++id;
            parcela.RefCarne = acordo.Carne;
            parcela.RefOrigem = acordo.Parcelas.at(i);
            parcela.NumParc = QString::number(i + 1);
            parcela.Vencimento = ServerToday().addDays(30 * (i + 1));
            parcela.Valor = acordo.Carne == primeiro.Carne ? 100 : 150;
            parcela.Total = parcela.Valor;
            janela.AdicionarParcela(parcela);
        }
    }
    janela.resize(640, 420);
    janela.show();
    QApplication::processEvents();
    Foto(janela, QStringLiteral("guia_quitacao_acordo"));
    EXPECT_TRUE(janela.btnGerar->isEnabled());

    janela.btnGerarClick();
    ASSERT_FALSE(FDialogos.mensagens.isEmpty());
    EXPECT_EQ(FDialogos.mensagens.last().texto, QStringLiteral("Selecione pelo menos uma Parcela!"));

    janela.grdParcelas->selectAll();
    FDialogos.respostas.enqueue(false);   // do not print
    janela.btnGerarClick();
    ASSERT_GT(janela.GuiaGerada(), 0);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from ZEQ_LOTE_PARCELAS_DET where REF_LOTE = %1 and TIPO = 0")
                          .arg(janela.GuiaGerada())),
              5);
    EXPECT_EQ(janela.Geracao().RefCarneGuia, -1);
}

INSTANTIATE_TEST_SUITE_P(Servidores, JanelasGuiaDivida, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
