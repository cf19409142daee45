#include "ValoresParcela.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "MathParser.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QString>

#include <array>

namespace {

// The canonical set (tribute "00": fine of 2 % from day 1 to 30, 10 % from
// day 31; rates TXJ of 1 % in January 2021 and 2 % in February) with a few
// instalments of its own, valued by that rule and by rules of their own.
class ValoresParcela : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        TDadosTeste dados(AliasPadrao);
        TTransacao transacao(AliasPadrao);

        // This module's instalments go by tribute "00": one due on a
        // Saturday, one before the rule began.
        TCarneTeste acordo;
        acordo.Modulo = QStringLiteral("KOLT");
        acordo.Tributo = QStringLiteral("77");
        const int carneKolt = dados.Carne(acordo);
        FSabado = dados.Parcela(QStringLiteral("KOLT"), carneKolt, 1, QDate(2024, 6, 15), 100.00, 0);
        FAntesDaRegra = dados.Parcela(QStringLiteral("KOLT"), carneKolt, 2, QDate(2018, 3, 1), 50.00, 0);

        // Tribute "77": an expression of each kind of lateness, the
        // variables the rule sees, and a fine placed after another ID.
        const int regra = dados.Regra(QDate(2020, 1, 1));
        dados.ExpressaoRegra(regra, 1, QStringLiteral("02"), 0, 1, 30, QStringLiteral("VALOR * 0.02"));
        dados.ExpressaoRegra(regra, 2, QStringLiteral("03"), 1, 1, 1, QStringLiteral("VALOR * 0.01 * MESES"));
        dados.ExpressaoRegra(regra, 3, QStringLiteral("03"), 1, 2, 999, QStringLiteral("999"));
        dados.ExpressaoRegra(regra, 4, QStringLiteral("04"), 0, 1, 99999,
                             QStringLiteral("DIAS_REAL * 1000 + DIAS + MESES_COMPLETO * 0.1"));
        dados.ExpressaoRegra(regra, 5, QStringLiteral("02"), 0, 31, 99999, QStringLiteral("VALOR * 0.5"));
        dados.Tributo(QStringLiteral("77"), QStringLiteral("IPTU"), QStringLiteral("Regra de teste"), regra);
        TCarneTeste iptu;
        iptu.Tributo = QStringLiteral("77");
        iptu.Status = 1;
        const int carneIptu = dados.Carne(iptu);
        FIptu = dados.Parcela(QStringLiteral("IPTU"), carneIptu, 1, QDate(2024, 6, 15), 200.00, 0);
        // The same instalment in a property revision's carnê.
        Banco().Executar(QStringLiteral("insert into IPTU_REVISOES_CARNES (REFERENCIAL, TRIBUTO, STATUS) "
                                        "values (60, '77', 1)"));
        Banco().Executar(QStringLiteral("insert into IPTU_REVISOES_PARCELAS (REFERENCIAL, REFERENCIAL_CARNE, PARCELA, "
                                        "VENCIMENTO, VALOR, STATUS) values (61, 60, 1, '2024-06-15', 200.00, 0)"));

        // Tribute "79": the fiscal-unit functions inside a rule.
        const int regraUnidades = dados.Regra(QDate(2020, 1, 1));
        dados.ExpressaoRegra(regraUnidades, 1, QStringLiteral("02"), 0, 1, 99999,
                             QStringLiteral("VALOR * UNIDADE_FISCAL('TXJ'; DATAPAGTO) / 100"));
        dados.ExpressaoRegra(regraUnidades, 2, QStringLiteral("03"), 0, 1, 99999,
                             QStringLiteral("UNIDADE_FISCAL_AC('TXJ'; VENCIMENTO_REAL - 31; DATAPAGTO)"));
        dados.ExpressaoRegra(regraUnidades, 3, QStringLiteral("04"), 0, 1, 99999,
                             QStringLiteral("UNIDADE_FISCAL_SOMA('TXJ'; VENCIMENTO_REAL - 31; DATAPAGTO)"));
        dados.Tributo(QStringLiteral("79"), QStringLiteral("BLQ"), QStringLiteral("Regra de unidades"), regraUnidades);
        TCarneTeste blq;
        blq.Modulo = QStringLiteral("BLQ");
        blq.Tributo = QStringLiteral("79");
        FBlq = dados.Parcela(QStringLiteral("BLQ"), dados.Carne(blq), 1, QDate(2021, 2, 1), 50.00, 0);

        TCarneTeste murv;
        murv.Modulo = QStringLiteral("MURV");
        murv.Tributo = QStringLiteral("79");
        FMurv = dados.Parcela(QStringLiteral("MURV"), dados.Carne(murv), 1, QDate(2020, 3, 10), 75.00, 0);

        FGuia = dados.Guia(QStringLiteral("KOLT"), QDate(2022, 7, 29), 100.00, 1);
        transacao.Confirmar();
    }

    int FSabado = 0;
    int FAntesDaRegra = 0;
    int FIptu = 0;
    int FBlq = 0;
    int FMurv = 0;
    int FGuia = 0;
};

// Each system reads its instalment where it lives and values it by its
// rule; lateness counts from the first business day on or after the due
// date, and each component takes the first matching range of its ID.
TEST_P(ValoresParcela, ValoraPorSistemaEAtraso)
{
    struct TCaso
    {
        const char *nome;
        QString sistema;
        int parcela;
        QDate pagamento;
        std::array<double, 5> esperado;
    };
    const TCaso casos[] = {
        {"sábado pago na segunda: valor de face", QStringLiteral("KOLT"), FSabado, QDate(2024, 6, 17),
         {100, 100, 0, 0, 0}},
        {"dia 30 na primeira faixa", QStringLiteral("KOLT"), FSabado, QDate(2024, 7, 17), {102, 100, 2, 0, 0}},
        {"dia 31 na faixa seguinte do mesmo ID", QStringLiteral("KOLT"), FSabado, QDate(2024, 7, 18),
         {110, 100, 10, 0, 0}},
        {"regra começa depois do pagamento", QStringLiteral("KOLT"), FAntesDaRegra, QDate(2018, 12, 31),
         {50, 50, 0, 0, 0}},
        {"parcela inexistente", QStringLiteral("KOLT"), 999999, QDate(2024, 7, 18), {0, 0, 0, 0, 0}},
        // Business due date 17/06 (Monday): 49 days, 1 month (the 5th is
        // before the 17th), 51 real days, 2 months counted whole. The fine
        // of ORDEM 5 follows another ID and is never used.
        {"tributo do carnê e suas variáveis", QStringLiteral("IPTU"), FIptu, QDate(2024, 8, 5),
         {51251.2, 200, 0, 2, 51049.2}},
        {"revisão do IPTU pelo tributo do carnê", QStringLiteral("IPTU_REVISOES"), 61, QDate(2024, 8, 5),
         {51251.2, 200, 0, 2, 51049.2}},
        // TXJ: 2 % in force on 01/03/2021; 1 % and 2 % compound to 3.02 and
        // add up to 3.
        {"funções de unidade fiscal", QStringLiteral("KOLT (BLQ)"), FBlq, QDate(2021, 3, 1), {57.02, 50, 1, 3.02, 3}},
        {"MURV pelo tributo 00", QStringLiteral("MURV"), FMurv, QDate(2020, 3, 20), {76.5, 75, 1.5, 0, 0}},
        {"guia de pagamento", QStringLiteral("ZEQ"), FGuia, QDate(2022, 8, 10), {102, 100, 2, 0, 0}},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const std::array<double, 5> valores = CalculaValores(caso.sistema, caso.pagamento, caso.parcela).Vetor();
        for (size_t i = 0; i < valores.size(); ++i)
            EXPECT_NEAR(valores[i], caso.esperado[i], 1e-9) << "índice " << i;
    }
}

// A faulty expression reaches the caller rather than valuing the
// instalment at its face value.
TEST_P(ValoresParcela, ErroDaExpressaoChegaAoChamador)
{
    Banco().Executar(QStringLiteral("update ZEQ_REGRAS_EXPRESSOES set EXPRESSAO = 'VALOR * (' "
                                    "where ID = '02' and FAIXA_INI = 1 and FAIXA_FIM = 30"));
    EXPECT_THROW(CalculaValores(QStringLiteral("KOLT"), QDate(2024, 7, 1), FSabado), EParserError);
}

TEST_P(ValoresParcela, UnidadesFiscais)
{
    const QString txj = QStringLiteral("TXJ");
    EXPECT_EQ(UnidadeFiscal(txj, QDate(2020, 12, 31)), 0.0);
    EXPECT_EQ(UnidadeFiscal(txj, QDate(2021, 1, 31)), 1.0);
    EXPECT_EQ(UnidadeFiscal(txj, QDate(2021, 2, 1)), 2.0);
    EXPECT_NEAR(UnidadeFiscalAc(txj, QDate(2021, 1, 1), QDate(2021, 2, 1)), 3.02, 1e-9);
    EXPECT_EQ(UnidadeFiscalAc(txj, QDate(2021, 1, 2), QDate(2021, 1, 31)), 0.0);
    EXPECT_EQ(UnidadeFiscalSoma(txj, QDate(2021, 1, 1), QDate(2021, 2, 1)), 3.0);
    EXPECT_EQ(UnidadeFiscalSoma(QStringLiteral("NADA"), QDate(2000, 1, 1), QDate(2030, 1, 1)), 0.0);

    // From a formula, with the dates as the language writes them.
    TMathParser parser;
    parser.RegisterUserFunction(QStringLiteral("UNIDADE_FISCAL_AC"), FuncaoUnidadeFiscalAc);
    EXPECT_NEAR(parser.Exec(QStringLiteral("UNIDADE_FISCAL_AC('TXJ'; '01/01/2021'; '01/02/2021')")).ParaNumero(), 3.02,
                1e-9);
}

INSTANTIATE_TEST_SUITE_P(Servidores, ValoresParcela, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
