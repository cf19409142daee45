/*
 * Drives the TF_Rel_02 window against a test database, once per server in ServidoresDeTeste(). One
 * test checks the on-screen list, its footer and the printed query, the other the report with its
 * blocks and their order. The fixture seeds two debts of one person; the tests choose that person,
 * print to a PDF and look for the seeded amounts in its text. Printing is caught through TFabrica
 * registrations, which must be in place before Consulta or Relatorio is called and are removed
 * right after. The global Info is shared state, so the fixture keeps a copy and puts it back.
 */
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
#include <QFile>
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
        // GTEST_SKIP returns from SetUp at this point, so no rows are written and the test body
        // does not run.
        if (!TemQApplication())
            GTEST_SKIP() << "needs a QApplication";
        FInfo = Info;
        TDadosTeste dados(AliasPadrao);
        Pessoa = dados.Pessoa(QStringLiteral("JOSE DEVEDOR"));
        Ninguem = dados.Pessoa(QStringLiteral("NINGUEM"));
        // One struct serves both debts: the debtor stays, while the inscription and status change
        // between the calls. Status 2 at 120.25 is the debt later expected as "Execução"; status 0
        // at 79.5 is the open one.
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
    // The folder is deleted when this pointer goes out of scope, so it has to outlive the reading
    // of the PDF. QTemporaryDir gives its path without a final slash, hence the one added below.
    const std::unique_ptr<QTemporaryDir> pasta = PastaTemporariaTeste(QStringLiteral("rel02"));
    Info.CaminhoModulo = pasta->path() + u'/';
    TDialogosTeste dialogos;
    TF_Rel_02 janela;
    // isVisible() is true only when the parents are shown too, so without this the check on
    // btnExpandir further down would fail.
    janela.show();
    janela.EscolherPessoa(Ninguem, QStringLiteral("NINGUEM"));
    EXPECT_EQ(janela.Debitos().Debitos().rowCount(), 0);
    EXPECT_FALSE(janela.btnExpandir->isVisible());
    EXPECT_FALSE(janela.btnRetrair->isVisible());

    // The same window goes from a person without debts to one with two, so the list and the
    // buttons must follow the new choice.
    janela.EscolherPessoa(Pessoa, QStringLiteral("JOSE DEVEDOR"));
    ASSERT_EQ(janela.Debitos().Debitos().rowCount(), 2);
    EXPECT_TRUE(janela.btnExpandir->isVisible());
    // 120.25 + 79.50 = 199.75, written with a decimal comma.
    EXPECT_EQ(janela.TotalRodape(), QStringLiteral("199,75"));
    // Kept for looking at, no check depends on it. The file name differs by server so that one run
    // does not overwrite the other's picture.
    janela.grab().save(QDir(PastaImagensTeste()).filePath(Postgres() ? QStringLiteral("debitos_contribuinte_pg.png")
                                                                     : QStringLiteral("debitos_contribuinte_fb.png")));

    QList<TImpressaoGrade> impressoes;
    // The job is copied into the list, so it can still be rendered after Consulta returns. The
    // lambda holds a reference to the local list and is therefore removed as soon as the call is
    // over.
    TFabrica<IVisualizacaoImpressao>::RegistrarChamada([&](QWidget *, const TImpressaoGrade &impressao) {
        impressoes.append(impressao);
    });
    // Has to be set before Consulta, since the settings dialog opens during that call and waits
    // for its print button.
    QuandoAbrir<TfrmPrintGridConfig>([](TfrmPrintGridConfig *config) { config->btnImprimir->click(); });
    janela.Consulta();
    TFabrica<IVisualizacaoImpressao>::Remover();
    ASSERT_EQ(impressoes.size(), 1);
    const QString pdf = pasta->filePath(QStringLiteral("consulta.pdf"));
    ASSERT_GT(GerarPDFImpressaoGrade(impressoes.first(), pdf), 0);
    const QString texto = TextoDoPdf(pdf);
    // The footer was fixed at 199,75 above, so this looks for "Total Débitos = R$ 199,75" and ties
    // the printed sum to the screen's.
    EXPECT_TRUE(texto.contains(QStringLiteral("Total Débitos = R$ ") + janela.TotalRodape())) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Execução"))) << texto.toStdString();
}

// The report's preview saved as a PDF.
class TJanelasRelPdf : public IJanelasImpressao
{
public:
    explicit TJanelasRelPdf(QString arquivo) : Arquivo(std::move(arquivo)) {}
    bool Visualizar(const TPaginasPreparadas &paginas) override
    {
        paginas.SalvarPDF(Arquivo);
        return false;
    }
    QString Arquivo;
};

// The report: each of the taxpayer's registrations with its street, sector,
// district and region (one without a street still prints), and under each
// the blocks that have rows: "Dívida Ativa" (the overdue agreement
// instalments that are neither paid, cancelled nor posted after the
// register, and the debt without agreement at its value, with the debt's
// situation), "IPTU" of the property, "ISS" of the business, and the
// taxpayer's "ZOC" guides under each; the list's total. Read back from the
// PDF.
TEST_P(DebitosContribuinteJanela, Relatorio)
{
    TDadosTeste dados(AliasPadrao);
    // The street is found by key: the property's I002 = 9001 points to DRYX_LOGRA, whose 7 points
    // to the district row with B000 = 7.
    dados.Executar(QStringLiteral("insert into DRYX_BAIRROS (B000, B001, B002) values (7, 'CENTRO VELHO', 'REGIAO NORTE')"));
    dados.Executar(QStringLiteral("insert into DRYX_LOGRA (REFERENCIAL, L003, L004, L005, L006) values "
                                  "(9001, 'RUA', 'DAS ACACIAS', 7, 12)"));
    // Carries the same inscription as the fixture's 120.25 debt, which is how that debt comes to
    // be printed under this property. SEM-RUA below gets no I002 update and so has no street.
    const int imovel = dados.Imovel(QStringLiteral("DA-EXEC"), Pessoa);
    dados.Executar(QStringLiteral("update DRYX_IMOVEIS set I002 = 9001 where REFERENCIAL = %1").arg(imovel));
    dados.Imovel(QStringLiteral("SEM-RUA"), Pessoa);
    const QDate vencida(2024, 1, 10);

    // An agreement of a debt of the property: its overdue instalments that
    // are owed (0, 7), not paid (4), posted after the register (12) or due
    // later.
    TDividaTeste divida;
    divida.Devedor = Pessoa;
    divida.Inscricao = QStringLiteral("DA-EXEC");
    const int emAcordo = dados.Divida(divida, 500);
    const TAcordoTeste acordo = dados.Acordo({emAcordo}, {101.11, 102.22, 103.33, 104.44, 105.55}, 2, 1, QDate(2023, 6, 1));
    // Matched by position with the instalments: 101.11 (0) and 103.33 (7) are printed, 102.22 (4)
    // and 104.44 (12) are not. The fifth, 105.55, has the status of the first and is left out by
    // its 2031 due date alone.
    const QList<int> status{0, 4, 7, 12, 0};
    for (int i = 0; i < acordo.Parcelas.size(); ++i)
        dados.Executar(QStringLiteral("update KOLT_PARCELAS set STATUS = %1, VENCIMENTO = '%2' where REFERENCIAL = %3")
                           .arg(status[i])
                           .arg(i == 4 ? QStringLiteral("2031-01-10 00:00:00") : QStringLiteral("2024-01-10 00:00:00"))
                           .arg(acordo.Parcelas[i]));

    // The chain is property, yearly data 601, carnê, instalment. The carne struct is reused below,
    // so competence 2023 and status 2 also hold for the PONF and ZOC carnês.
    dados.Executar(QStringLiteral("insert into IPTU_DADOS_ANUAIS (REFERENCIAL, REFERENCIAL_IMOVEIS) values (601, %1)").arg(imovel));
    TCarneTeste carne;
    carne.Dados = 601;
    carne.Competencia = QStringLiteral("2023");
    carne.Status = 2;
    dados.Parcela(QStringLiteral("IPTU"), dados.Carne(carne), 1, vencida, 55.10, 0);

    dados.Empresa(701, QStringLiteral("EMP-77"), Pessoa, 0, 0);
    dados.Executar(QStringLiteral("insert into PONF_DADOS_ANUAIS (REFERENCIAL, REFERENCIAL_MOBILIARIO) values (702, 701)"));
    carne.Modulo = QStringLiteral("PONF");
    carne.Dados = 702;
    dados.Parcela(QStringLiteral("PONF"), dados.Carne(carne), 1, vencida, 33.30, 0);

    // C001 ties the guide to the person and not to a registration, which is why its block is
    // repeated under each one.
    dados.Executar(QStringLiteral("insert into ZOC_CADASTRO_GUIAS (REFERENCIAL, C000, C001) values (801, 'G-801', %1)").arg(Pessoa));
    carne.Modulo = QStringLiteral("ZOC");
    carne.Dados = 801;
    dados.Parcela(QStringLiteral("ZOC"), dados.Carne(carne), 1, vencida, 44.40, 0);

    const std::unique_ptr<QTemporaryDir> pasta = PastaTemporariaTeste(QStringLiteral("rel02r"));
    const QString pdf = QDir(PastaImagensTeste()).filePath(Postgres() ? QStringLiteral("debitos_contribuinte_rel_pg.pdf")
                                                                      : QStringLiteral("debitos_contribuinte_rel_fb.pdf"));
    // Without this, a PDF left by an earlier run could be read as the result of this one.
    QFile::remove(pdf);
    TJanelasRelPdf janelas(pdf);
    // The factory makes a new wrapper per request around the local janelas, which must stay alive
    // until Remover.
    TFabrica<IJanelasImpressao>::Registrar([&janelas] { return std::make_unique<TJanelasImpressaoDe>(janelas); });
    TDialogosTeste dialogos;
    TF_Rel_02 janela;
    janela.show();
    janela.EscolherPessoa(Pessoa, QStringLiteral("JOSE DEVEDOR"));
    janela.Relatorio(false);
    TFabrica<IJanelasImpressao>::Remover();
    // The text after << is evaluated only when the check fails, so first() is not reached on an
    // empty list.
    EXPECT_TRUE(dialogos.mensagens.isEmpty()) << dialogos.mensagens.first().texto.toStdString();

    const QString texto = TextoDoPdf(pdf);
    ASSERT_FALSE(texto.isEmpty());
    // Collapses line breaks and repeated spaces, so that a text of several words is found even
    // where the page layout splits it.
    const QString simples = texto.simplified();
    for (const char *esperado : {"DA-EXEC", "SEM-RUA", "EMP-77", "RUA", "DAS ACACIAS", "CENTRO VELHO", "REGIAO NORTE",
                                 "101,11", "103,33", "Em Acordo", "120,25", "Em Execução", "55,10", "33,30", "44,40",
                                 "Situação do acordo", "Situação do carnê"})
        EXPECT_TRUE(simples.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    // The first three are the agreement instalments that are not owed or not yet due; 79,50 is
    // DA-ABERTA, for which this test creates no property or business.
    for (const char *ausente : {"102,22", "104,44", "105,55", "79,50"})
        EXPECT_FALSE(simples.contains(QString::fromLatin1(ausente))) << ausente << "\n" << texto.toStdString();
    // Each block once where it has rows; the guides under each registration.
    EXPECT_EQ(simples.count(QStringLiteral("Dívida Ativa")), 1) << texto.toStdString();
    EXPECT_EQ(simples.count(QStringLiteral("IPTU")), 1) << texto.toStdString();
    EXPECT_EQ(simples.count(QStringLiteral("ISS")), 1) << texto.toStdString();
    // One under each of DA-EXEC, EMP-77 and SEM-RUA.
    EXPECT_EQ(simples.count(QStringLiteral("ZOC")), 3) << texto.toStdString();
    // The blocks under the registration they belong to.
    const qsizetype exec = simples.indexOf(QStringLiteral("DA-EXEC"));
    const qsizetype empresa = simples.indexOf(QStringLiteral("EMP-77"));
    const qsizetype semRua = simples.indexOf(QStringLiteral("SEM-RUA"));
    // Position stands for ownership: DA-EXEC, 55,10, EMP-77, 33,30, SEM-RUA must come in this
    // order. indexOf gives -1 for a missing text, but the loop above already reports that case.
    EXPECT_LT(exec, simples.indexOf(QStringLiteral("55,10")));
    EXPECT_LT(simples.indexOf(QStringLiteral("55,10")), empresa);
    EXPECT_LT(empresa, simples.indexOf(QStringLiteral("33,30")));
    EXPECT_LT(simples.indexOf(QStringLiteral("33,30")), semRua);
    EXPECT_TRUE(simples.contains(QStringLiteral("Total = R$") + janela.TotalRodape())) << texto.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Servidores, DebitosContribuinteJanela, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
