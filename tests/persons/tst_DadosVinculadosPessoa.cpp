// What the other modules hold for a person of the technical register: the
// lists of the older register's tabs, on both servers.

#include "DadosVinculadosTeste.h"

#include "ConjuntoDados.h"
#include "DadosVinculadosPessoa.h"

#include <QStringList>

namespace {

// Adds to the shared fixture a reader for whole columns. Tests on it are TEST_P, so they run once
// for each server named at the end.
class DadosVinculadosPessoa : public TesteDadosVinculados
{
protected:
    // The values of a field in every row, as the grid shows them.
    static QStringList Coluna(const TConjuntoDados &dados, const QString &campo)
    {
        QStringList valores;
        // The field's column is looked up once and then read by row index, which does not depend
        // on the current record. Rows keep their order, so comparing two lists checks order and
        // count as well as values.
        const int indice = dados.IndiceCampo(campo);
        for (int linha = 0; linha < dados.rowCount(); ++linha)
            valores.append(dados.data(dados.index(linha, indice)).toString());
        return valores;
    }
};

// Each list holds the person's rows and no one else's; a person without
// data in the modules gets empty lists.
TEST_P(DadosVinculadosPessoa, ListasDaPessoa)
{
    // The same dataset serves one opening after the other, so every check must come before the
    // next Abrir call replaces the rows.
    TConjuntoDados dados;

    AbrirImoveisPessoa(dados, 10);
    // The whole list is compared: a row of another person, a missing one or a changed order fails
    // here.
    EXPECT_EQ(Coluna(dados, QStringLiteral("SIGLA")), (QStringList{QStringLiteral("01.001"), QStringLiteral("01.002")}));
    EXPECT_EQ(Coluna(dados, QStringLiteral("TIPO")),
              (QStringList{QStringLiteral("Proprietario"), QStringLiteral("Compromissario")}));
    // Valor reads the current record, unlike Coluna, so the first row is made current before its
    // address fields are checked.
    dados.Primeiro();
    EXPECT_EQ(dados.Valor(QStringLiteral("PREFIXO")).toString(), QStringLiteral("RUA"));
    EXPECT_EQ(dados.Valor(QStringLiteral("TITULO")).toString(), QStringLiteral("SANTO"));
    EXPECT_EQ(dados.Valor(QStringLiteral("ENDERECO")).toString(), QStringLiteral("DAS FLORES"));
    EXPECT_EQ(dados.Valor(QStringLiteral("NUMERO")).toString(), QStringLiteral("12"));
    EXPECT_EQ(dados.Valor(QStringLiteral("COMPLEMTO")).toString(), QStringLiteral("APTO 1"));
    EXPECT_EQ(dados.Valor(QStringLiteral("BAIRRO")).toString(), QStringLiteral("CENTRO"));

    AbrirComercioPessoa(dados, 10);
    EXPECT_EQ(Coluna(dados, QStringLiteral("INCRICAO")), QStringList{QStringLiteral("500")});
    EXPECT_EQ(Coluna(dados, QStringLiteral("CNPJ")), QStringList{QStringLiteral("11222333000181")});
    // The partners of the businesses 11 owns.
    AbrirSociosPessoa(dados, 11);
    // The name carries a quote and an accent, so a text cut or badly decoded on the way would show
    // here.
    EXPECT_EQ(Coluna(dados, QStringLiteral("NOME")), QStringList{QStringLiteral("ANA D'ÁVILA")});
    EXPECT_EQ(Coluna(dados, QStringLiteral("CPF")), QStringList{QStringLiteral("52998224725")});

    AbrirEducacaoPessoa(dados, 10);
    // Fatal on purpose: the lines below read the current record and mean nothing without exactly
    // one row.
    ASSERT_EQ(dados.Quantidade(), 1);
    EXPECT_EQ(dados.Valor(QStringLiteral("A001")).toString(), QStringLiteral("ANA D'ÁVILA"));
    EXPECT_EQ(dados.Valor(QStringLiteral("DOCMATRICULA")).toString(), QStringLiteral("M-77"));
    EXPECT_EQ(dados.Valor(QStringLiteral("CURSO")).toString(), QStringLiteral("INFORMÁTICA"));
    EXPECT_EQ(dados.Valor(QStringLiteral("T005")).toString(), QStringLiteral("T1"));
    EXPECT_EQ(dados.Valor(QStringLiteral("P001")).toString(), QStringLiteral("ESCOLA MUNICIPAL"));

    // Paid over the value, and still to pay.
    AbrirTributosPessoa(dados, 10);
    EXPECT_EQ(Coluna(dados, QStringLiteral("PARCELA")), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    // QStringList(2, text) is a list with the same text twice, one for each instalment.
    EXPECT_EQ(Coluna(dados, QStringLiteral("TRIBUTO")),
              QStringList(2, QStringLiteral("91 - TAXA DO TESTE")));
    EXPECT_EQ(Coluna(dados, QStringLiteral("MODULO")), QStringList(2, QStringLiteral("IPTU")));
    // Read together with the next line. Instalment 1 was paid 20 over its value, so 20 is the
    // difference and 0 is due; instalment 2 has no difference and still owes 100.
    EXPECT_EQ(Coluna(dados, QStringLiteral("DIFERENCA")), (QStringList{QStringLiteral("20"), QStringLiteral("0")}));
    EXPECT_EQ(Coluna(dados, QStringLiteral("APAGAR")), (QStringList{QStringLiteral("0"), QStringLiteral("100")}));
    dados.Primeiro();
    EXPECT_EQ(dados.Valor(QStringLiteral("DATA_PAGTO")).toDate(), QDate(2024, 1, 9));

    // The two lambdas fill in the extra argument of the debts and the credits, so that the seven
    // lists can be opened through one signature. The dataset still holds the two tax rows of
    // person 10 when the loop starts, so the first count of 0 also shows that old rows go away.
    for (const auto &abrir : std::initializer_list<std::function<void(TConjuntoDados &, const QVariant &)>>{
             &AbrirImoveisPessoa, &AbrirComercioPessoa, &AbrirSociosPessoa, &AbrirTributosPessoa,
             &AbrirEducacaoPessoa,
             [](TConjuntoDados &d, const QVariant &p) { AbrirDividaPessoa(d, p, false); },
             [](TConjuntoDados &d, const QVariant &p) { AbrirCreditosPessoa(d, p, Info.Competencia); }}) {
        abrir(dados, 14);
        // Separates a list that was opened and has no rows from a dataset that was not opened.
        EXPECT_TRUE(dados.Ativo());
        EXPECT_EQ(dados.Quantidade(), 0);
    }
}

// "Apenas pendentes" keeps the debts open or in agreement; the status and
// execution stage show as texts.
TEST_P(DadosVinculadosPessoa, DividaApenasPendentes)
{
    TConjuntoDados dados;
    AbrirDividaPessoa(dados, 10, false);
    // The three columns are read in the same row order, so they pair up by position: debt 4 is "Em
    // Execução" in both status and stage, while debt 5 is "Cancelado" with the stage "Em
    // Ajuizamento".
    EXPECT_EQ(Coluna(dados, QStringLiteral("D000")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                           QStringLiteral("5")}));
    EXPECT_EQ(Coluna(dados, QStringLiteral("D029")),
              (QStringList{QStringLiteral("Em Aberto"), QStringLiteral("Em Acordo"), QStringLiteral("Quitado"),
                           QStringLiteral("Em Execução"), QStringLiteral("Cancelado")}));
    EXPECT_EQ(Coluna(dados, QStringLiteral("D016")),
              (QStringList{QStringLiteral("Não Ajuizado"), QStringLiteral("Não Ajuizado"),
                           QStringLiteral("Não Ajuizado"), QStringLiteral("Em Execução"),
                           QStringLiteral("Em Ajuizamento")}));

    AbrirDividaPessoa(dados, 10, true);
    // Of the five debts above, 3, 4 and 5 drop out, being paid off, in execution and cancelled.
    EXPECT_EQ(Coluna(dados, QStringLiteral("D000")), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
}

// Only the credits of the competence with something left are listed, the
// remaining payables first; a value cancelled out to the cent, even by
// fractions a double does not hold exactly, is not.
TEST_P(DadosVinculadosPessoa, CreditosComSaldo)
{
    TConjuntoDados dados;
    AbrirCreditosPessoa(dados, 10, QStringLiteral("202401"));
    EXPECT_EQ(Coluna(dados, QStringLiteral("TIPO")),
              (QStringList{QStringLiteral("Resto a Pagar"), QStringLiteral("Empenho")}));
    // Type, commitment and year pair up by row: commitment 4 of 2023 is the remaining payable and
    // comes before commitment 8 of 2024.
    EXPECT_EQ(Coluna(dados, QStringLiteral("EMPENHO")), (QStringList{QStringLiteral("4"), QStringLiteral("8")}));
    EXPECT_EQ(Coluna(dados, QStringLiteral("ANO")), (QStringList{QStringLiteral("2023"), QStringLiteral("2024")}));
    // Localizar makes the commitment's row current for the Valor calls below; without it they
    // would read another row, hence the ASSERT.
    ASSERT_TRUE(dados.Localizar(QStringLiteral("EMPENHO"), 8));
    EXPECT_DOUBLE_EQ(dados.Valor(QStringLiteral("VALOR")).toDouble(), 50.0);
    EXPECT_DOUBLE_EQ(dados.Valor(QStringLiteral("CANCELAMENTO")).toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(dados.Valor(QStringLiteral("PAGO")).toDouble(), 20.0);
    EXPECT_DOUBLE_EQ(dados.Valor(QStringLiteral("REVERTIDO")).toDouble(), 5.0);
    // 50 of value, less 10 cancelled, less 20 paid, plus 5 reverted, leaves 25.
    EXPECT_DOUBLE_EQ(dados.Valor(QStringLiteral("SALDO")).toDouble(), 25.0);
    EXPECT_EQ(dados.Valor(QStringLiteral("DATA_LANCAMENTO")).toDate(), QDate(2024, 2, 1));
    ASSERT_TRUE(dados.Localizar(QStringLiteral("EMPENHO"), 4));
    EXPECT_DOUBLE_EQ(dados.Valor(QStringLiteral("SALDO")).toDouble(), 12.5);

    // Another competence: only that competence's commitment.
    AbrirCreditosPessoa(dados, 10, QStringLiteral("202301"));
    EXPECT_EQ(Coluna(dados, QStringLiteral("VALOR")), QStringList{QStringLiteral("999")});
}

// The sums on their own, without a database, so this is a plain TEST and does not repeat for each
// server.
TEST(DadosVinculadosContas, SaldoEDiferencas)
{
    struct Caso {
        const char *nome;
        double valor, cancelamento, pago, revertido, saldo;
    };
    // The balances follow value - cancelled - paid + reverted: 30 - 30 - 5 + 5 gives 0 and 50 - 10
    // - 20 + 5 gives 25. In doubles 0.1 + 0.2 is slightly more than 0.3, yet the balance must
    // still be 0. Paying 15 on 10 gives -5: an overpayment stays negative and is not cut to 0.
    for (const Caso &c : {Caso{"quitado", 100, 0, 100, 0, 0}, Caso{"frações", 0.3, 0, 0.1 + 0.2, 0, 0},
                          Caso{"cancelado e revertido", 30, 30, 5, 5, 0},
                          Caso{"estornado", 50, 10, 20, 5, 25}, Caso{"pago a mais", 10, 0, 15, 0, -5}}) {
        // Adds the case's name to a failure, which otherwise would show only the numbers.
        SCOPED_TRACE(c.nome);
        EXPECT_DOUBLE_EQ(SaldoCredito(c.valor, c.cancelamento, c.pago, c.revertido), c.saldo);
    }
    // A null that still has the type double, as an unpaid instalment may have. It counts as
    // nothing paid: the full 100 is due and there is no difference.
    const QVariant nulo(QMetaType(QMetaType::Double));
    EXPECT_DOUBLE_EQ(ValorAPagar(100.0, nulo), 100.0);
    EXPECT_DOUBLE_EQ(DiferencaPaga(100.0, nulo), 0.0);
    // 120.1 paid on 100 is 20.1 over, and the amount due then stops at 0 instead of going to
    // -20.1.
    EXPECT_DOUBLE_EQ(DiferencaPaga(100.0, 120.1), 20.1);
    EXPECT_DOUBLE_EQ(ValorAPagar(100.0, 120.1), 0.0);
}

// The first name after the prefix must be the fixture's class, or its TEST_P cases would not run.
// NomeServidorTeste makes the server part of the test name.
INSTANTIATE_TEST_SUITE_P(Servidores, DadosVinculadosPessoa, testing::ValuesIn(ServidoresDeTeste()),
                         NomeServidorTeste);

} // namespace
