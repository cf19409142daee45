#include "CodigosAcordo.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "Excecoes.h"

#include <gtest/gtest.h>

namespace {

// The payment forms are stored one above their value, as the module's
// *PGTO parameters offer them ("Selecionar" is 0).
TEST(CodigosAcordo, FormaDePagamentoGravadaUmAcima)
{
    const struct {
        TFormaPagamento forma;
        int gravada;
    } casos[] = {
        {TFormaPagamento::fpCarne, 1},
        {TFormaPagamento::fpParcela, 2},
        {TFormaPagamento::fpRateio, 3},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.gravada);
        EXPECT_EQ(FormaPagamentoGravada(c.forma), c.gravada);
        EXPECT_EQ(FormaPagamentoDaGravada(c.gravada), c.forma);
    }
    for (int gravada : {0, 4, -1})
        EXPECT_THROW(FormaPagamentoDaGravada(gravada), EErroFaixa) << gravada;
}

// The fixed accounts of each origin module and part, and the formula's
// variables beside them; the traffic-fines module is "any other" here.
TEST(CodigosAcordo, ContasEVariaveisPorModuloDeOrigem)
{
    const struct {
        const char *modulo;
        TParteDivida parte;
        int conta;
        const char *variavel;
    } casos[] = {
        {"IPTU", TParteDivida::Principal, 1, "C_IPTUPRIN"},
        {"IPTU", TParteDivida::Juros, 4, "C_IPTUJUR"},
        {"PONF", TParteDivida::Principal, 5, "C_ISSPRIN"},
        {"PONF", TParteDivida::Multa, 7, "C_ISSMUL"},
        {"BLQ", TParteDivida::Principal, 9, "C_RUSKPRIN"},
        {"BLQ ", TParteDivida::Juros, 12, "C_RUSKJUR"},
        {"ZOC", TParteDivida::Principal, 13, "C_OUTRPRIN"},
        {"WEXL", TParteDivida::Correcao, 14, "C_OUTRCORR"},
        {"", TParteDivida::Juros, 16, "C_OUTRJUR"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.modulo);
        const QString modulo = QString::fromLatin1(c.modulo);
        EXPECT_EQ(ContaImpostoAcordo(modulo, c.parte), c.conta);
        EXPECT_EQ(VariavelContaAcordo(modulo, c.parte), QString::fromLatin1(c.variavel));
    }
    EXPECT_EQ(ContaTaxaAcordo(TParteDivida::Principal), 17);
    EXPECT_EQ(ContaTaxaAcordo(TParteDivida::Juros), 20);
}

using CodigosAcordoBanco = TesteBanco;

// The fixed accounts are rows of the chart every database is given, and the
// formula finds each under its variable. The chart names the accounts of
// BLQ "C_CONT...", not by the formula's prefix "RUSK": only their numbers
// are checked.
TEST_P(CodigosAcordoBanco, ContasFixasEstaoNoPlanoDoModulo)
{
    TConsulta conta(AliasPadrao);
    conta.Preparar(QStringLiteral("select VARIAVEL from ZEQ_PLANO_CONTAS where MODULO = 'KOLT' and CONTA = :CONTA"));
    const auto variavel = [&conta](int numero) {
        conta.Vincular(QStringLiteral("CONTA"), numero);
        return conta.ValorUnico().toString().trimmed();
    };
    for (const char *modulo : {"IPTU", "PONF", "ZOC"}) {
        for (TParteDivida parte :
             {TParteDivida::Principal, TParteDivida::Correcao, TParteDivida::Multa, TParteDivida::Juros}) {
            const QString origem = QString::fromLatin1(modulo);
            SCOPED_TRACE(modulo);
            EXPECT_EQ(variavel(ContaImpostoAcordo(origem, parte)), VariavelContaAcordo(origem, parte));
        }
    }
    for (int numero : {ContaImpostoAcordo(QStringLiteral("BLQ"), TParteDivida::Principal),
                       ContaTaxaAcordo(TParteDivida::Principal), ContaTaxaAcordo(TParteDivida::Juros)})
        EXPECT_FALSE(variavel(numero).isEmpty()) << numero;
    EXPECT_EQ(variavel(ContaAcordo::Honorarios), QStringLiteral("C_HONO"));
    EXPECT_EQ(variavel(ContaAcordo::Gare), QStringLiteral("C_GARE"));
    EXPECT_EQ(variavel(ContaAcordo::Gru), QStringLiteral("C_GRU"));
}

INSTANTIATE_TEST_SUITE_P(Servidores, CodigosAcordoBanco, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
