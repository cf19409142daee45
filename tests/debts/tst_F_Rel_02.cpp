#include "F_Rel_02.h"

#include "JanelaModalTeste.h"
#include "AmbienteTeste.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "ImpressaoGrade.h"
#include "ImprimirGrade.h"
#include "Info.h"
#include "IsolamentoTeste.h"
#include "JanelasImpressao.h"
#include "PaginasPreparadas.h"
#include "LeituraPdf.h"
#include "frmPrintGridConfig.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// The preview as the engine reaches it: the texts of its pages.
class TJanelasRelTeste : public IJanelasImpressao
{
public:
    bool Visualizar(const TPaginasPreparadas &paginas) override
    {
        for (const QStringList &pagina : paginas.TextosDasPaginas())
            Textos << pagina.join(u' ');
        return false;
    }
    QStringList Textos;
};

class DebitosContribuinteJanela : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        if (!TemQApplication())
            GTEST_SKIP() << "needs a QApplication";
        FInfo = Info;
        TDadosTeste dados(AliasPadrao);
        Pessoa = dados.Pessoa(QStringLiteral("JOSE DEVEDOR"));
        Ninguem = dados.Pessoa(QStringLiteral("NINGUEM"));
        TDividaTeste divida;
        divida.Devedor = Pessoa;
        divida.Inscricao = QStringLiteral("DA-EXEC");
        divida.Status = 2;
        dados.Divida(divida, 120.25);
        divida.Inscricao = QStringLiteral("DA-ABERTA");
        divida.Status = 0;
        dados.Divida(divida, 79.5);
    }
    void TearDown() override
    {
        Info = FInfo;
        TesteBanco::TearDown();
    }
    TInfo FInfo;
    int Pessoa = 0;
    int Ninguem = 0;
};

// Nobody's debts: an empty list and no expand buttons. A taxpayer's: the
// footer's sum is the total the printed query states.
TEST_P(DebitosContribuinteJanela, SomasEConsulta)
{
    const std::unique_ptr<QTemporaryDir> pasta = PastaTemporariaTeste(QStringLiteral("rel02"));
    Info.CaminhoModulo = pasta->path() + u'/';
    TDialogosTeste dialogos;
    TF_Rel_02 janela;
    janela.show();
    janela.EscolherPessoa(Ninguem, QStringLiteral("NINGUEM"));
    EXPECT_EQ(janela.Debitos().Debitos().rowCount(), 0);
    EXPECT_FALSE(janela.btnExpandir->isVisible());
    EXPECT_FALSE(janela.btnRetrair->isVisible());

    janela.EscolherPessoa(Pessoa, QStringLiteral("JOSE DEVEDOR"));
    ASSERT_EQ(janela.Debitos().Debitos().rowCount(), 2);
    EXPECT_TRUE(janela.btnExpandir->isVisible());
    EXPECT_EQ(janela.TotalRodape(), QStringLiteral("199,75"));
    janela.grab().save(QDir(PastaImagensTeste()).filePath(Postgres() ? QStringLiteral("debitos_contribuinte_pg.png")
                                                                     : QStringLiteral("debitos_contribuinte_fb.png")));

    QList<TImpressaoGrade> impressoes;
    TFabrica<IVisualizacaoImpressao>::RegistrarChamada([&](QWidget *, const TImpressaoGrade &impressao) {
        impressoes.append(impressao);
    });
    QuandoAbrir<TfrmPrintGridConfig>([](TfrmPrintGridConfig *config) { config->btnImprimir->click(); });
    janela.Consulta();
    TFabrica<IVisualizacaoImpressao>::Remover();
    ASSERT_EQ(impressoes.size(), 1);
    const QString pdf = pasta->filePath(QStringLiteral("consulta.pdf"));
    ASSERT_GT(GerarPDFImpressaoGrade(impressoes.first(), pdf), 0);
    const QString texto = TextoDoPdf(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("Total Débitos = R$ ") + janela.TotalRodape())) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Execução"))) << texto.toStdString();
}

// The report: the taxpayer's property with its debts under it and the
// list's total.
TEST_P(DebitosContribuinteJanela, Relatorio)
{
    TDadosTeste dados(AliasPadrao);
    dados.Imovel(QStringLiteral("DA-EXEC"), Pessoa);
    TJanelasRelTeste janelas;
    TFabrica<IJanelasImpressao>::Registrar([&janelas] { return std::make_unique<TJanelasImpressaoDe>(janelas); });
    TDialogosTeste dialogos;
    TF_Rel_02 janela;
    janela.show();
    janela.EscolherPessoa(Pessoa, QStringLiteral("JOSE DEVEDOR"));
    janela.Relatorio(false);
    TFabrica<IJanelasImpressao>::Remover();
    EXPECT_TRUE(dialogos.mensagens.isEmpty()) << dialogos.mensagens.first().texto.toStdString();
    const QString texto = janelas.Textos.join(QStringLiteral(" "));
    EXPECT_TRUE(texto.contains(QStringLiteral("DA-EXEC"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("120,25"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("79,50"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Total = R$199,75"))) << texto.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Servidores, DebitosContribuinteJanela, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
