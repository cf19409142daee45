/*
 * Builds one taxpayer with three kinds of debt (a tax carnê, an agreement over two debts, a debt
 * in execution) and checks which of them the list of due debts shows on a fixed date and what they
 * add up to. SetUp writes the rows through TDadosTeste and keeps the two person keys that the test
 * hands to Carregar. Debitos, Total and TituloConsulta then answer for the latest load, so their
 * checks must come before the next Carregar.
 */
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "DebitosContribuinte.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace {

class DebitosContribuinte : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        TDadosTeste dados(AliasPadrao);
        Pessoa = dados.Pessoa(QStringLiteral("JOANA DEVEDORA"));
        Ninguem = dados.Pessoa(QStringLiteral("SEM DEBITOS"));
        dados.Tributo(QStringLiteral("01"), QStringLiteral("IPTU"), QStringLiteral("IMPOSTO PREDIAL"), 0);
        const int imovel = dados.Imovel(QStringLiteral("01.002.003"), Pessoa);
        // The key 501 ties the carnê to the property: carne.Dados points to this row, and this row
        // points to the property, whose inscription 01.002.003 the test expects as the origin.
        dados.Executar(QStringLiteral("insert into IPTU_DADOS_ANUAIS (REFERENCIAL, REFERENCIAL_IMOVEIS) values (501, %1)").arg(imovel));
        TCarneTeste carne;
        carne.Dados = 501;
        carne.Tributo = QStringLiteral("01");
        carne.Competencia = QStringLiteral("2023");
        carne.Status = 2;
        const int c = dados.Carne(carne);
        const QDate vencida(2024, 1, 10);
        dados.Parcela(QStringLiteral("IPTU"), c, 0, vencida, 500, 0);           // single payment: not listed
        dados.Parcela(QStringLiteral("IPTU"), c, 1, vencida, 100, 0);           // owed
        dados.Parcela(QStringLiteral("IPTU"), c, 2, vencida, 110, 2);           // annulled, still owed
        dados.Parcela(QStringLiteral("IPTU"), c, 3, vencida, 120, 4);           // paid
        dados.Parcela(QStringLiteral("IPTU"), c, 4, QDate(2030, 1, 10), 130, 0); // not due yet

        // Two debts in one agreement: its instalments once.
        TDividaTeste divida;
        divida.Devedor = Pessoa;
        divida.Inscricao = QStringLiteral("DA-1");
        const int d1 = dados.Divida(divida, 300);
        divida.Inscricao = QStringLiteral("DA-2");
        const int d2 = dados.Divida(divida, 200);
        const TAcordoTeste acordo = dados.Acordo({d1, d2}, {250, 250}, 2, 1, QDate(2023, 12, 1));
        // The instalments are 250 each, and moving the last one to 2030 leaves a single 250 due on
        // the test's date.
        dados.Executar(QStringLiteral("update KOLT_PARCELAS set VENCIMENTO = '2030-02-01 00:00:00' where REFERENCIAL = %1")
                           .arg(acordo.Parcelas.last()));
        // A debt in execution without agreement, at its current value.
        divida.Inscricao = QStringLiteral("DA-3");
        divida.Status = 2;
        const int d3 = dados.Divida(divida, 80);
        // D010 now differs from the 80 inscribed, so the 95.5 expected in the list can only come
        // from D010.
        dados.AlterarDivida(d3, QStringLiteral("D010"), 95.5);
    }

    int Pessoa = 0;
    int Ninguem = 0;
};

TEST_P(DebitosContribuinte, ListaOsDebitosVencidos)
{
    TDebitosContribuinte debitos;
    debitos.Carregar(Pessoa, QDateTime(QDate(2025, 6, 1), QTime(12, 0)));
    TConjuntoDados &lista = debitos.Debitos();
    QStringList linhas;
    for (lista.Primeiro(); !lista.Fim(); lista.Proximo())
        linhas << QStringLiteral("%1|%2|%3|%4|%5")
                      .arg(lista.Valor(QStringLiteral("MODULO")).toString(), lista.Valor(QStringLiteral("INSCRICAO_ORIGEM")).toString(),
                           lista.Valor(QStringLiteral("PARCELA")).toString(), lista.Valor(QStringLiteral("V_STATUSCARNE")).toString())
                      .arg(lista.Valor(QStringLiteral("VALOR")).toDouble());
    EXPECT_EQ(linhas.size(), 4) << linhas.join(QLatin1Char('\n')).toStdString();
    // The filter matches part of a line; the bar after the instalment number keeps 1 from also
    // matching 10.
    EXPECT_TRUE(linhas.filter(QStringLiteral("IPTU|01.002.003|1|")).size() == 1);
    EXPECT_TRUE(linhas.filter(QStringLiteral("IPTU|01.002.003|2|")).size() == 1);
    EXPECT_EQ(linhas.filter(QStringLiteral("Dívida Ativa com Acordo|DA-1|1|")).size(), 1) << linhas.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(linhas.contains(QStringLiteral("Dívida Ativa sem Acordo|DA-3|0|Processo Em Execução|95.5")))
        << linhas.join(QLatin1Char('\n')).toStdString();
    // The 500, 120 and 130 instalments and the agreement's second 250 stay out, which leaves
    // 555.50.
    EXPECT_DOUBLE_EQ(debitos.Total(), 100 + 110 + 250 + 95.5);
    EXPECT_EQ(debitos.TituloConsulta(QStringLiteral("JOANA")),
              QStringLiteral("Débitos por Contribuinte\rContribuinte JOANA\rTotal Débitos = R$ 555,50"));

    // Loading the same object again must replace the earlier rows and total, not add to them.
    debitos.Carregar(Ninguem, QDateTime(QDate(2025, 6, 1), QTime(12, 0)));
    EXPECT_EQ(debitos.Debitos().rowCount(), 0);
    EXPECT_DOUBLE_EQ(debitos.Total(), 0);
}

INSTANTIATE_TEST_SUITE_P(Servidores, DebitosContribuinte, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
