/*
 * Checks how the payments of an instalment plan are listed, and the texts shown for their status
 * and number. The fixture writes one carnê with five instalments and one bank movement for each,
 * and keeps their numbers as fields. Each database test fills a TConjuntoDados through one of the
 * two preparing functions and reduces it with Linhas to a map of instalment to guide, compared
 * with the rows expected. The base class SetUp has to run first, because the rows are written
 * through the connection it prepares.
 */
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "DadosTeste.h"
#include "DetalhesBaixa.h"
#include "Info.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QMap>
#include <QString>
#include <QVariant>

namespace {

// A plain TEST outside the fixture: it touches no table and runs once, not once per server.
TEST(DetalhesBaixaTextos, StatusDoMovimento)
{
    // For status 5 the second argument decides the text: 150 and 50 give different words. For
    // status 1 a null value there is accepted.
    EXPECT_EQ(TextoStatusMovimento(5, 150), QStringLiteral("Evento de Registro"));
    EXPECT_EQ(TextoStatusMovimento(5, 50), QStringLiteral("Estornado"));
    EXPECT_EQ(TextoStatusMovimento(1, QVariant()), QStringLiteral("Baixado"));
    EXPECT_EQ(TextoStatusContabil(1), QStringLiteral("Classificado (Parcial)"));
    // Zero stands for a single payment, so it has a word of its own instead of an ordinal.
    EXPECT_EQ(TextoNumeroParcela(0), QStringLiteral("Única"));
    EXPECT_EQ(TextoNumeroParcela(3), QStringLiteral("3ª"));
}

// A carnê whose instalments were paid in every way: directly, through a
// guide, after the debt register (status 12), by a movement of an unknown
// discrepancy, and an open one with a movement.
class DetalhesBaixa : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        // Info is global, so a copy is kept for TearDown to put back.
        FInfo = Info;
        TDadosTeste dados(AliasPadrao);
        TTransacao transacao(AliasPadrao);
        TCarneTeste carne;
        carne.Modulo = QStringLiteral("KOLT");
        carne.Status = 4;
        FCarne = dados.Carne(carne);
        const QDate dia(2024, 5, 10);
        // The last argument is the instalment's status; the tests tell the rows apart by the
        // values 4, 12 and 0 given here.
        FDireta = dados.Parcela(QStringLiteral("KOLT"), FCarne, 1, dia, 100.00, 4);
        FPelaGuia = dados.Parcela(QStringLiteral("KOLT"), FCarne, 2, dia.addMonths(1), 100.00, 4);
        FDoze = dados.Parcela(QStringLiteral("KOLT"), FCarne, 3, dia.addMonths(2), 100.00, 12);
        FDesconhecida = dados.Parcela(QStringLiteral("KOLT"), FCarne, 4, dia.addMonths(3), 100.00, 4);
        FAberta = dados.Parcela(QStringLiteral("KOLT"), FCarne, 5, dia.addMonths(4), 100.00, 0);
        FGuia = dados.Guia(QStringLiteral("KOLT"), dia.addMonths(1), 100.00, 6);
        dados.DetalheGuia(FGuia, 0, FPelaGuia, QStringLiteral("KOLT"), 100.00);
        Movimento(dados.MovimentoBancario(QStringLiteral("KOLT"), FDireta, dia, 100.00), 1);
        // This movement carries the guide's number, not the instalment's. A listing reaches
        // FPelaGuia only through the guide detail written above.
        Movimento(dados.MovimentoBancario(QStringLiteral("ZEQ"), FGuia, dia.addMonths(1), 100.00), 1);
        Movimento(dados.MovimentoBancario(QStringLiteral("KOLT"), FDoze, dia.addMonths(2), 100.00), 1);
        Movimento(dados.MovimentoBancario(QStringLiteral("KOLT"), FDesconhecida, dia.addMonths(3), 100.00), 77);
        Movimento(dados.MovimentoBancario(QStringLiteral("KOLT"), FAberta, dia.addMonths(4), 100.00), 1);
        transacao.Confirmar();
        // Only discrepancy 1 is described here; 77, given to FDesconhecida, gets no description.
        Banco().Executar(QStringLiteral("insert into FYQ_DISCREPANCIA (REFERENCIAL, DESCRICAO) values (1, 'SEM DISCREPANCIA')"));
    }
    void TearDown() override
    {
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }
    // Completes a movement after its creation: the discrepancy varies by case, while the status is
    // 1 for them all.
    void Movimento(int movimento, int discrepancia)
    {
        Banco().Executar(QStringLiteral("update FYQ_MOVIMENTOS set DISCREPANCIA = %1, STATUS = 1 where REF_MOVIMENTO = %2")
                             .arg(discrepancia)
                             .arg(movimento));
    }
    // Instalment -> guide number (0 for none) of the rows listed.
    static QMap<int, int> Linhas(TConjuntoDados &dados)
    {
        // Rows of the same instalment collapse into one entry, the last guide winning, so a row
        // count has to be checked on the dataset itself.
        QMap<int, int> linhas;
        for (dados.Primeiro(); !dados.Fim(); dados.Proximo())
            linhas.insert(dados.Valor(QStringLiteral("REFPARCELA")).toInt(), dados.Valor(QStringLiteral("GUIA")).toInt());
        return linhas;
    }

    int FCarne = 0, FDireta = 0, FPelaGuia = 0, FDoze = 0, FDesconhecida = 0, FAberta = 0, FGuia = 0;
    TInfo FInfo;
};

TEST_P(DetalhesBaixa, BaixasDoAcordo)
{
    TConjuntoDados dados;
    PrepararBaixasAcordo(dados, FCarne, true, StatusParcelasComBaixa);
    EXPECT_EQ(Linhas(dados), (QMap<int, int>{{FDireta, 0}, {FPelaGuia, FGuia}}))
        << "status 12 and 0 filtered out, an unknown discrepancy never listed";

    // An empty status list means no status filter: FDoze and FAberta appear, while FDesconhecida
    // stays out because of its discrepancy.
    PrepararBaixasAcordo(dados, FCarne, true, {});
    EXPECT_EQ(Linhas(dados), (QMap<int, int>{{FDireta, 0}, {FPelaGuia, FGuia}, {FDoze, 0}, {FAberta, 0}}));

    // With false the number is read as an instalment, not a carnê, so a single row is expected.
    PrepararBaixasAcordo(dados, FPelaGuia, false, StatusParcelasComBaixa);
    ASSERT_EQ(dados.Quantidade(), 1);
    dados.Primeiro();
    // Trimmed so that blank padding from the column does not matter.
    EXPECT_EQ(dados.Valor(QStringLiteral("ORIGEM")).toString().trimmed(), QStringLiteral("Guia"));
    EXPECT_EQ(dados.Valor(QStringLiteral("NOMEPARCELA")).toString(), QStringLiteral("2ª"));
    EXPECT_EQ(dados.Valor(QStringLiteral("STATUSMOVIMENTO")).toString(), QStringLiteral("Baixado"));
    EXPECT_DOUBLE_EQ(dados.Valor(QStringLiteral("VALORPAGO")).toDouble(), 100.00);
}

TEST_P(DetalhesBaixa, JanelaDoCarne)
{
    TConjuntoDados dados;
    PrepararDetalhesBaixaCarne(dados, FCarne, StatusParcelasJanelaBaixa);
    EXPECT_EQ(Linhas(dados), (QMap<int, int>{{FDireta, 0}, {FPelaGuia, FGuia}, {FDoze, 0}, {FDesconhecida, 0}}))
        << "the window lists status 12 and any discrepancy, never an open instalment";
}

INSTANTIATE_TEST_SUITE_P(Servidores, DetalhesBaixa, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
