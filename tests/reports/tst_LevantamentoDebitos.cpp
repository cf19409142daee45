#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "Excecoes.h"
#include "LeituraPdf.h"
#include "LevantamentoComum.h"
#include "Q_Rel_LevantamentoDebitos.h"
#include "RelatorioLayout.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <memory>

// The debt survey by the situation of the debt on one inscription holding
// an origin instalment, an agreement and an open debt: the sections, the
// overdue and not yet due blocks, payments and discounts, and the PDF.

namespace tstLevantamentoDebitos {

const QDate levt_Hoje(2025, 6, 10);
const QString levt_Inscricao = QStringLiteral("77.001");

class LevantamentoDebitos : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        FDados = std::make_unique<TDadosTeste>(AliasPadrao);
        FDevedor = FDados->Pessoa(QStringLiteral("Contribuinte do Levantamento"));
        FDados->Imovel(levt_Inscricao, FDevedor);
    }

    TDividaTeste Divida(int status) const
    {
        TDividaTeste divida;
        divida.Modulo = QStringLiteral("IPTU");
        divida.Ano = QStringLiteral("2022");
        divida.Devedor = FDevedor;
        divida.Inscricao = levt_Inscricao;
        divida.Status = status;
        return divida;
    }

    // An unpaid origin instalment of 80 still in IPTU, overdue.
    void Origem()
    {
        FDados->Executar(QStringLiteral("insert into IPTU_DADOS_ANUAIS (REFERENCIAL, I000, COMPETENCIA) "
                                        "values (9101, '77.001', '2024')"));
        FDados->Tributo(QStringLiteral("Q1"), QStringLiteral("IPTU"), QStringLiteral("IPTU Levantamento"), 0);
        TCarneTeste carne;
        carne.Modulo = QStringLiteral("IPTU");
        carne.Dados = 9101;
        carne.Tributo = QStringLiteral("Q1");
        carne.Competencia = QStringLiteral("2024");
        carne.Status = 2;
        carne.Devedor = FDevedor;
        const int id = FDados->Carne(carne);
        FDados->Parcela(QStringLiteral("IPTU"), id, 1, QDate(2024, 3, 10), 80, 0);
    }

    // An agreement of two instalments of 100: one overdue, one due today.
    void Acordo()
    {
        const TInscricaoTeste inscrita = FDados->Inscrever(Divida(0), {{200, 0, QDate(2022, 4, 10)}});
        const TAcordoTeste acordo = FDados->Acordo({inscrita.Divida}, {100, 100}, 4, 1, QDate(2025, 1, 5));
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_PARCELAS set VENCIMENTO = :V where REFERENCIAL = :P"),
                    {{QStringLiteral("V"), QDateTime(QDate(2025, 2, 10), QTime())},
                     {QStringLiteral("P"), acordo.Parcelas[0]}});
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_PARCELAS set VENCIMENTO = :V where REFERENCIAL = :P"),
                    {{QStringLiteral("V"), QDateTime(levt_Hoje, QTime())}, {QStringLiteral("P"), acordo.Parcelas[1]}});
    }

    // An open debt whose instalment is worth T = 1000, a quarter paid, with
    // a discount of 10 % and one of 5.00, and an amendment of -20.
    void Aberta()
    {
        TDividaTeste divida = Divida(0);
        divida.FracaoPaga = 0.25;
        const TInscricaoTeste inscrita = FDados->Inscrever(divida, {{1020, 0, QDate(2023, 5, 10)}});
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update KOLT_DETALHE set SALDO_ADITADO = -20 where REF_LDIVIDA = :D"),
                    {{QStringLiteral("D"), inscrita.Divida}});
        FDados->Desconto(inscrita.Divida, inscrita.Parcelas[0], 10, 0, QDate(2024, 1, 1));
        FDados->Desconto(inscrita.Divida, inscrita.Parcelas[0], 0, 5, QDate(2024, 1, 1));
    }

    TOpcoesLevantamento Opcoes(int tipo, bool origem) const
    {
        TOpcoesLevantamento opcoes;
        opcoes.Modulo = QStringLiteral("IPTU");
        opcoes.Inscricao = levt_Inscricao;
        opcoes.TipoRel = tipo;
        opcoes.BuscaOrigem = origem;
        opcoes.DataServidor = levt_Hoje;
        return opcoes;
    }

    QString Pdf(TQ_Rel_LevantamentoDebitos &relatorio, const QString &nome)
    {
        const QString base =
            QDir(PastaImagensTeste()).filePath(nome + (Postgres() ? QStringLiteral("_pg") : QStringLiteral("_fb")));
        relatorio.Relatorio().SalvarPDF(base + QStringLiteral(".pdf"));
        const QImage pagina = relatorio.Relatorio().Imagens(100).first();
        EXPECT_GT(pagina.width(), pagina.height());
        pagina.save(base + QStringLiteral(".png"));
        return TextoDoPdf(base + QStringLiteral(".pdf"));
    }

    // The values of the lines of one kind and section, in order.
    static QList<double> Coluna(const TQ_Rel_LevantamentoDebitos &relatorio, int tipo, int secao, const char *campo)
    {
        QList<double> valores;
        TConjuntoDados &linhas = const_cast<TConjuntoDados &>(relatorio.Linhas());
        for (int i = 0; i < linhas.Quantidade(); ++i) {
            linhas.IrPara(i);
            if (linhas.Valor(QStringLiteral("TIPO")).toInt() == tipo && linhas.Valor(QStringLiteral("SECAO")).toInt() == secao)
                valores.append(linhas.Valor(QString::fromLatin1(campo)).toDouble());
        }
        return valores;
    }

    std::unique_ptr<TDadosTeste> FDados;
    int FDevedor = 0;
};

TEST(AbatimentosPagamentos, PartePagaDescontoPercentualEValor)
{
    // 1000 x 0.25 = 250; 750 x 10 % = 75; plus 5.00.
    EXPECT_DOUBLE_EQ(AbatimentosPagamentos(1000, 0.25, 10, 5), 330);
    EXPECT_DOUBLE_EQ(AbatimentosPagamentos(1000, 0, 0, 0), 0);
    EXPECT_DOUBLE_EQ(AbatimentosPagamentos(100.01, 0.5, 0, 0), 50.01);
}

// The three sections with their blocks, the summary and the running total;
// the synthetic kind gives the same totals.
TEST_P(LevantamentoDebitos, SecoesBlocosEResumo)
{
    Origem();
    Acordo();
    Aberta();
    TQ_Rel_LevantamentoDebitos analitico(Opcoes(1, true));
    analitico.Abrir();
    EXPECT_TRUE(analitico.Cabecalho().Encontrado);
    EXPECT_EQ(analitico.Cabecalho().Nome, QStringLiteral("Contribuinte do Levantamento"));
    EXPECT_TRUE(analitico.SecaoImpressa(1));
    EXPECT_TRUE(analitico.SecaoImpressa(2));
    EXPECT_TRUE(analitico.SecaoImpressa(3));

    // The agreement instalment due today is not yet due and owes nothing more.
    const QList<double> aVencer = Coluna(analitico, 5, 2, "ATUAL");
    ASSERT_EQ(aVencer.size(), 1);
    EXPECT_DOUBLE_EQ(aVencer[0], 100);
    EXPECT_DOUBLE_EQ(Coluna(analitico, 5, 2, "MULTA")[0] + Coluna(analitico, 5, 2, "JUROS")[0] +
                         Coluna(analitico, 5, 2, "CORRECAO")[0],
                     0);

    // The open instalment: 1000 current value, 330 payments and discounts,
    // 670 owed; its amendment is negative.
    EXPECT_EQ(Coluna(analitico, 3, 3, "ATUAL"), QList<double>{1000});
    EXPECT_EQ(Coluna(analitico, 3, 3, "ABATIMENTOS"), QList<double>{330});
    EXPECT_EQ(Coluna(analitico, 3, 3, "DEVIDO"), QList<double>{670});
    EXPECT_EQ(Coluna(analitico, 3, 3, "ADITAMENTO_NEG"), QList<double>{-20});
    EXPECT_DOUBLE_EQ(analitico.TotalDebito().Abatimentos, 330);
    EXPECT_DOUBLE_EQ(analitico.TotalAVencer().Atual, 100);
    // Origin 80 + agreement (100 + the overdue one's value) + 670 owed.
    EXPECT_DOUBLE_EQ(analitico.Acumulado(), analitico.TotalDebito().Devido());

    TQ_Rel_LevantamentoDebitos sintetico(Opcoes(0, true));
    sintetico.Abrir();
    EXPECT_DOUBLE_EQ(sintetico.TotalDebito().Atual, analitico.TotalDebito().Atual);
    EXPECT_DOUBLE_EQ(sintetico.TotalVencido().Devido(), analitico.TotalVencido().Devido());
    EXPECT_EQ(Coluna(sintetico, 6, 3, "DEVIDO"), Coluna(analitico, 6, 3, "DEVIDO"));

    const QString texto = Pdf(analitico, QStringLiteral("levantamento_analitico"));
    for (const QString &trecho : {QStringLiteral("Lançamento origem não inscrito"), QStringLiteral("Dívida com acordo"),
                                  QStringLiteral("Dívida em aberto / sem acordo"), QStringLiteral("Total de Débito"),
                                  QStringLiteral("330,00"), QStringLiteral("670,00"), QStringLiteral("77.001")})
        EXPECT_TRUE(texto.contains(trecho)) << trecho.toStdString() << "\n" << texto.toStdString();
    // The synthetic kind prints no instalment: only the origin section
    // keeps its instalment captions.
    EXPECT_EQ(texto.count(QStringLiteral("Vencimento")), 3);
    const QString sinteticoTexto = Pdf(sintetico, QStringLiteral("levantamento_sintetico"));
    EXPECT_EQ(sinteticoTexto.count(QStringLiteral("Vencimento")), 1);
    EXPECT_FALSE(sinteticoTexto.contains(QStringLiteral("10/03/2024")));
    EXPECT_TRUE(sinteticoTexto.contains(QStringLiteral("670,00")));
}

// Without the origin box the origin section never prints; debts only in
// agreement print their section and the three summary rows.
TEST_P(LevantamentoDebitos, SoAcordoSemOrigem)
{
    Origem();
    Acordo();
    TQ_Rel_LevantamentoDebitos relatorio(Opcoes(1, false));
    relatorio.Abrir();
    EXPECT_FALSE(relatorio.SecaoImpressa(1));
    EXPECT_TRUE(relatorio.SecaoImpressa(2));
    EXPECT_FALSE(relatorio.SecaoImpressa(3));
    const QString texto = Pdf(relatorio, QStringLiteral("levantamento_so_acordo"));
    EXPECT_FALSE(texto.contains(QStringLiteral("Lançamento origem")));
    for (const QString &trecho : {QStringLiteral("Total vencido"), QStringLiteral("Total à vencer"),
                                  QStringLiteral("Total de Débito")})
        EXPECT_TRUE(texto.contains(trecho)) << trecho.toStdString();
}

// A ZOC inscription that is no whole number is refused before any statement.
TEST_P(LevantamentoDebitos, InscricaoZocNaoNumerica)
{
    TOpcoesLevantamento opcoes = Opcoes(1, true);
    opcoes.Modulo = QStringLiteral("ZOC");
    opcoes.Inscricao = QStringLiteral("12A");
    TQ_Rel_LevantamentoDebitos relatorio(opcoes);
    try {
        relatorio.Abrir();
        FAIL() << "aceitou";
    } catch (const ERecusa &e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("A Inscrição do módulo ZOC deve ser um número inteiro."));
    }
}

INSTANTIATE_TEST_SUITE_P(Servidores, LevantamentoDebitos, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace tstLevantamentoDebitos
