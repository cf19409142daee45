// The window of certificates emitted in a period, offscreen on both
// servers, opened from its menu Tag: dates swapped on leaving them, the
// search, the count in the footer. Pictures go to the test pictures folder.

#include "BancoTeste.h"
#include "GradeKolt.h"
#include "JanelaTeste.h"
#include "JanelasInscricao.h"
#include "frmCertidoesEmitidas.h"

#include "CampoData.h"
#include "ConjuntoDados.h"
#include "DadosTeste.h"

#include <gtest/gtest.h>

#include <QDateTimeEdit>
#include <QLabel>
#include <QPushButton>

namespace {

// Seeds a database with three certificates of different ages and drives the window over them, so
// that the period alone decides how many rows a search brings. SetUp runs before each case,
// logging a user in and inserting the rows; each case then opens its own window through the menu,
// sets the two dates and clicks the search button. Dates are counted from the current day, as the
// window's own starting date is.
class JanelaCertidoesEmitidas : public TesteJanela<TesteBanco>
{
protected:
    void SetUp() override
    {
        TesteJanela::SetUp();
        EntrarComo(82, QStringLiteral("CARLA"), {QStringLiteral("KOLT_PESQ_CEREMT")});
        TDadosTeste dados(AliasPadrao);
        const int dono = dados.Pessoa(QStringLiteral("Maria da Silva"));
        const int imovel = dados.Imovel(QStringLiteral("IMO-1"), dono);
        const QDate hoje = QDate::currentDate();
        // The rows fall today, 20 days ago and 40 days ago, numbered 1 to 3. The expected counts
        // rest on this spacing, so changing the step or the number of rows changes them.
        for (int i = 0; i < 3; ++i)
            Banco().Executar(QStringLiteral("insert into UVE_DOCUMENTOS_EMISSAO (REFERENCIAL, REF_ORIGEM, TIPO, NUMERO, ANO, "
                                            "DATA, USUARIO, MODULO) values (%1, %2, 1, %1, '%3', '%4 10:00:00', 82, 'IPTU')")
                                 .arg(i + 1)
                                 .arg(imovel)
                                 .arg(hoje.year())
                                 .arg(hoje.addDays(-i * 20).toString(QStringLiteral("yyyy-MM-dd"))));
    }
};

TEST_P(JanelaCertidoesEmitidas, PesquisaNoPeriodoTrocado)
{
    TPrincipalTeste principal(RegistrarJanelasInscricao, {1000, 640});
    auto *janela = principal.AbrirPeloMenu<TfrmCertidoesEmitidas>(72);
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->Subtitulo(), QStringLiteral("Nenhuma Pesquisa Efetuada"));
    const QDate hoje = QDate::currentDate();
    EXPECT_EQ(DataDoCampo(janela->dtInicial), hoje.addMonths(-1));

    // The period typed backwards: the last 30 days.
    MostrarDataNoCampo(janela->dtInicial, hoje);
    MostrarDataNoCampo(janela->dtFinal, hoje.addDays(-30));
    // Setting the dates from code moves no focus, so the swap is asked for directly. Afterwards
    // the start is 30 days ago and the end is today.
    janela->OrdenarDatas();
    EXPECT_EQ(DataDoCampo(janela->dtInicial), hoje.addDays(-30));
    janela->btnPesquisar->click();
    ASSERT_NE(janela->grdCertidoes->model(), nullptr);
    // The rows at 0 and 20 days are inside and the one at 40 is out. Today's row is stamped 10:00,
    // so a count of 2 also shows that the last day is taken beyond its midnight.
    EXPECT_EQ(janela->grdCertidoes->model()->rowCount(), 2);
    EXPECT_EQ(janela->grdCertidoes->TextoRodape(QStringLiteral("INSCRICAO")), QStringLiteral("2"));
    EXPECT_TRUE(janela->Subtitulo().startsWith(QStringLiteral("Emitidas entre ")));
    Capturar(*janela->window(), QStringLiteral("certidoes_emitidas"));
    EXPECT_FALSE(janela->lblNenhuma->isVisibleTo(janela));
}

// Before any search and after one that finds nothing the grid says so;
// a search that finds rows hides the text.
TEST_P(JanelaCertidoesEmitidas, GradeVaziaDizQueNadaFoiEncontrado)
{
    TPrincipalTeste principal(RegistrarJanelasInscricao, {1000, 640});
    auto *janela = principal.AbrirPeloMenu<TfrmCertidoesEmitidas>(72);
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->lblNenhuma->text(), QStringLiteral("<Nenhuma Certidão Encontrada>"));
    // isVisibleTo asks whether the label would show along with its window, so the answer doesn't
    // depend on the window being on screen.
    EXPECT_TRUE(janela->lblNenhuma->isVisibleTo(janela));

    const QDate antes = QDate::currentDate().addYears(-5);
    MostrarDataNoCampo(janela->dtInicial, antes);
    MostrarDataNoCampo(janela->dtFinal, antes.addDays(10));
    janela->btnPesquisar->click();
    ASSERT_NE(janela->grdCertidoes->model(), nullptr);
    EXPECT_EQ(janela->grdCertidoes->model()->rowCount(), 0);
    EXPECT_TRUE(janela->lblNenhuma->isVisibleTo(janela));
    Capturar(*janela->window(), QStringLiteral("certidoes_emitidas_vazia"));

    // Only the end moves; the start stays five years back, so the period now spans the seeded rows
    // and the text has to go.
    MostrarDataNoCampo(janela->dtFinal, QDate::currentDate());
    janela->btnPesquisar->click();
    EXPECT_GT(janela->grdCertidoes->model()->rowCount(), 0);
    EXPECT_FALSE(janela->lblNenhuma->isVisibleTo(janela));
}

INSTANTIATE_TEST_SUITE_P(Servidores, JanelaCertidoesEmitidas, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
