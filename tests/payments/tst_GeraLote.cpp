/*
 * Tests the object that writes a guide: a header, its details and its movements. A TGeraLote has
 * its number from the start; LoteDet and LoteMov are filled and saved one record at a time, and
 * the guide's own Save then writes the whole, or Abort gives it up. The type decides whether
 * details or movements make up the value. The tests read the three tables back by the guide's
 * number, on each test server, and also check that a refused, aborted or failed guide leaves no
 * rows.
 */
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CatalogoBanco.h"
#include "DadosTeste.h"
#include "Excecoes.h"
#include "GeraLote.h"
#include "Info.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QList>
#include <QString>

namespace {

class GeraLote : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        // Info is global, so the whole of it is kept here and put back in TearDown; otherwise user
        // 31 would pass to the tests that follow.
        FInfo = Info;
        Info.Codigo_Usuario = 31;
        // The canonical set writes its guides by key; a database's
        // generators stand at its highest numbers.
        AtualizaGenerator(QStringLiteral("ZEQ_LOTE_PARCELAS_T01"), QStringLiteral("ZEQ_LOTE_PARCELAS"), QStringLiteral("REFERENCIAL"));
        AtualizaGenerator(QStringLiteral("ZEQ_LOTE_PARCELAS_DET_T01"), QStringLiteral("ZEQ_LOTE_PARCELAS_DET"),
                          QStringLiteral("REFERENCIAL"));
    }
    void TearDown() override
    {
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }

    int Contar(const QString &tabela, int guia)
    {
        // The header is found by its own key, the details and movements by their reference to it.
        const QString coluna = tabela == QLatin1String("ZEQ_LOTE_PARCELAS") ? QStringLiteral("REFERENCIAL")
                                                                           : QStringLiteral("REF_LOTE");
        return Banco().Valor(QStringLiteral("select count(*) from %1 where %2 = %3").arg(tabela, coluna).arg(guia)).toInt();
    }
    int Linhas(int guia)
    {
        // Adds up the three tables, so 0 means that neither the header nor a detail or movement
        // was left behind.
        return Contar(QStringLiteral("ZEQ_LOTE_PARCELAS"), guia) + Contar(QStringLiteral("ZEQ_LOTE_PARCELAS_DET"), guia)
               + Contar(QStringLiteral("ZEQ_LOTE_PARCELAS_MOV"), guia);
    }
    QVariant Campo(int guia, const QString &coluna)
    {
        return Banco().Valor(QStringLiteral("select %1 from ZEQ_LOTE_PARCELAS where REFERENCIAL = %2").arg(coluna).arg(guia));
    }

    static void Detalhe(TGeraLote &guia, int origem, double valor, double correcao, double multa, double juros)
    {
        // Each call sets the fields it uses again, so the result does not depend on what the
        // previous Save left in the record.
        guia.LoteDet().RefOrigem = origem;
        guia.LoteDet().Modulo = QStringLiteral("IPTU");
        guia.LoteDet().DefinirValor(valor);
        guia.LoteDet().DefinirCorrecao(correcao);
        guia.LoteDet().DefinirMulta(multa);
        guia.LoteDet().DefinirJuros(juros);
        // Only adds the detail to the guide; as the failure test shows, the database sees it at
        // the guide's own Save.
        guia.LoteDet().Save();
    }
    static void Movimento(TGeraLote &guia, int conta, double valor)
    {
        guia.LoteMov().Conta = conta;
        guia.LoteMov().DefinirValor(valor);
        guia.LoteMov().Save();
    }

    TInfo FInfo;
};

// An agreement guide (type 0) is valued by its details, whatever its
// movements add up to; movements of 0 or less are dropped; the header
// carries the user, status 1 and, without a calculation date, the due date.
TEST_P(GeraLote, GuiaDeAcordoValidaPelosDetalhes)
{
    // After the module and the due date come carnê 55, type 0, responsible 0 and an invalid
    // calculation date. The last two are stored as null and as the due date.
    TGeraLote guia(QStringLiteral("IPTU"), QDate(2024, 6, 28), 55, 0, 0, QDate());
    Detalhe(guia, 501, 100.0, 10.0, 2.0, 1.0);
    // Interest of 0.005 is rounded to 0.00, a tie going to the even cent, so this detail is worth
    // 50 and the interest of the guide adds up to 1.
    Detalhe(guia, 502, 50.0, 0.0, 0.0, 0.005);
    Movimento(guia, 7001, 60.0);
    Movimento(guia, 7002, 0.0);
    Movimento(guia, 7003, -4.0);
    // The zero and the -4 are left out, not subtracted. The total of 60 differs from the details
    // on purpose, so the value stored below shows which of the two was used.
    EXPECT_DOUBLE_EQ(guia.LoteMov().TotalMovimentos(), 60.0);
    guia.Save();
    const int numero = guia.Lote().Referencial();
    ASSERT_GT(numero, 0);

    // 100 + 10 + 2 + 1 is 113, and with the 50 of the second detail 163.
    EXPECT_DOUBLE_EQ(Campo(numero, QStringLiteral("VALOR")).toDouble(), 163.0);
    EXPECT_EQ(Campo(numero, QStringLiteral("STATUS")).toInt(), 1);
    EXPECT_DOUBLE_EQ(Campo(numero, QStringLiteral("VALOR_PAGO")).toDouble(), 0.0);
    EXPECT_EQ(Campo(numero, QStringLiteral("USUARIO")).toInt(), 31);
    EXPECT_EQ(Campo(numero, QStringLiteral("MODULO")).toString().trimmed(), QStringLiteral("IPTU"));
    EXPECT_EQ(Campo(numero, QStringLiteral("REF_CARNE")).toInt(), 55);
    EXPECT_TRUE(Campo(numero, QStringLiteral("RESPONSAVEL_GUIA")).isNull());
    EXPECT_EQ(Campo(numero, QStringLiteral("DT_CALCULO")).toDateTime().date(), QDate(2024, 6, 28));
    EXPECT_FALSE(Campo(numero, QStringLiteral("DATA_CRIACAO")).isNull());
    EXPECT_EQ(Contar(QStringLiteral("ZEQ_LOTE_PARCELAS_DET"), numero), 2);
    EXPECT_EQ(Contar(QStringLiteral("ZEQ_LOTE_PARCELAS_MOV"), numero), 1);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select sum(JUROS) from ZEQ_LOTE_PARCELAS_DET where REF_LOTE = %1").arg(numero)).toDouble(),
              1.0);
}

// A debt guide (type 1) is valued by its movements: with none it is
// refused and nothing is written; with some, the details add nothing.
TEST_P(GeraLote, GuiaDeDividaValidaPelosMovimentos)
{
    {
        // Type 1 and no carnê, given as -1. The detail of 100 does not save this guide: its only
        // movement is 0 and is dropped, which leaves it without movements.
        TGeraLote guia(QStringLiteral("KOLT"), QDate(2024, 6, 28), -1, 1, 0, QDate(2024, 6, 1));
        Detalhe(guia, 601, 100.0, 0, 0, 0);
        Movimento(guia, 7001, 0.0);
        try {
            guia.Save();
            ADD_FAILURE() << "a guide without movements was saved";
        } catch (const EAbortado &erro) {
            EXPECT_EQ(erro.Mensagem(), QStringLiteral("Não é possível gerar uma Guia com valor zerado ou sem movimentos."));
        }
        // The number can still be read after the refused Save, which makes it possible to look for
        // rows left under it.
        EXPECT_EQ(Linhas(guia.Lote().Referencial()), 0);
    }
    const int responsavel = TDadosTeste(AliasPadrao).Pessoa(QStringLiteral("Responsável pela Guia"));
    TGeraLote guia(QStringLiteral("KOLT"), QDate(2024, 6, 28), -1, 1, responsavel, QDate(2024, 6, 1));
    Detalhe(guia, 601, 100.0, 0, 0, 0);
    Movimento(guia, 7001, 60.0);
    Movimento(guia, 7002, 40.5);
    guia.Save();
    const int numero = guia.Lote().Referencial();
    // 60 + 40.5 from the movements; the detail of 100 has no part in it.
    EXPECT_DOUBLE_EQ(Campo(numero, QStringLiteral("VALOR")).toDouble(), 100.5);
    EXPECT_EQ(Campo(numero, QStringLiteral("RESPONSAVEL_GUIA")).toInt(), responsavel);
    EXPECT_EQ(Campo(numero, QStringLiteral("DT_CALCULO")).toDateTime().date(), QDate(2024, 6, 1));
    EXPECT_EQ(Contar(QStringLiteral("ZEQ_LOTE_PARCELAS_MOV"), numero), 2);
}

// Abort leaves nothing but the numbers drawn, which are not drawn again; a
// write that fails half-way leaves nothing of the guide either.
TEST_P(GeraLote, AbortEFalhaNaoDeixamGuia)
{
    int abortada = 0;
    {
        TGeraLote guia(QStringLiteral("KOLT"), QDate(2024, 6, 28), -1, 0, 0, QDate());
        Detalhe(guia, 701, 10.0, 0, 0, 0);
        // The number is taken before Abort and kept outside the block, to search for rows and to
        // compare with the next guide's number.
        abortada = guia.Lote().Referencial();
        guia.Abort();
        // An aborted guide accepts no more details: saving one raises an error instead of being
        // silently ignored.
        EXPECT_THROW(guia.LoteDet().Save(), EKoltErro);
    }
    EXPECT_EQ(Linhas(abortada), 0);

    TGeraLote guia(QStringLiteral("KOLT"), QDate(2024, 6, 28), -1, 0, 0, QDate());
    EXPECT_GT(guia.Lote().Referencial(), abortada);
    Detalhe(guia, 702, 10.0, 0, 0, 0);
    guia.LoteDet().Modulo = QStringLiteral("MODULO LONGO");   // wider than the column
    // Does not fail yet, although the module is too long, because the column's width is only met
    // when the guide is written.
    guia.LoteDet().Save();
    try {
        guia.Save();
        ADD_FAILURE() << "o módulo largo demais não falhou";
    } catch (const EBancoDados &erro) {
        // The second detail of the batch is the one refused.
        EXPECT_TRUE(erro.Mensagem().startsWith(QStringLiteral("Linha 2 do lote: "))) << erro.Mensagem().toStdString();
    }
    // The first detail was valid and came before the one refused, so 0 rows shows that the write
    // is undone as a whole.
    EXPECT_EQ(Linhas(guia.Lote().Referencial()), 0);
}

// The amounts are rounded to cents with ties to even on the decimal value.
TEST_P(GeraLote, ValoresArredondadosParaOPar)
{
    struct TCaso
    {
        double valor;
        double esperado;
    };
    // 0.125 lies midway between 0.12 and 0.13 and goes to the even 0.12, while 0.375 goes to 0.38.
    // As doubles 1.015 and 2.675 lie just below the half and plain binary rounding would give 1.01
    // and 2.67; taken as decimals they are ties and give 1.02 and 2.68. 0.1251 is past the half,
    // no tie, and goes up to 0.13.
    const QList<TCaso> casos{{0.125, 0.12}, {0.375, 0.38}, {1.005, 1.00}, {1.015, 1.02}, {2.675, 2.68},
                             {-0.125, -0.12}, {0.1251, 0.13}, {0.004, 0.0},  {1e9 + 0.005, 1e9}};
    TGeraLote guia(QStringLiteral("KOLT"), QDate(2024, 6, 28), -1, 0, 0, QDate());
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.valor);
        guia.LoteDet().DefinirValor(caso.valor);
        guia.LoteDet().DefinirCorrecao(caso.valor);
        guia.LoteDet().DefinirMulta(caso.valor);
        guia.LoteDet().DefinirJuros(caso.valor);
        guia.LoteMov().DefinirValor(caso.valor);
        // Compared exactly, without a tolerance: the rounded amount has to be the very double that
        // the literal gives.
        EXPECT_EQ(guia.LoteDet().Valor(), caso.esperado);
        EXPECT_EQ(guia.LoteDet().Correcao(), caso.esperado);
        EXPECT_EQ(guia.LoteDet().Multa(), caso.esperado);
        EXPECT_EQ(guia.LoteDet().Juros(), caso.esperado);
        EXPECT_EQ(guia.LoteMov().Valor(), caso.esperado);
    }
    // Only the setters are under test, so the guide is given up and nothing is written.
    guia.Abort();
}

INSTANTIATE_TEST_SUITE_P(Servidores, GeraLote, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
