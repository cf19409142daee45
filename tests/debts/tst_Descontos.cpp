/*
 * Checks how a discount, given as a value or as a percentage, becomes one row per instalment in
 * KOLT_DETALHE_DESCONTO and how those rows are summed up in KOLT_DETALHE. Valor and Porcentagem
 * build the entry, Aplicar writes it, and Listar reads the rows back. An empty list of instalments
 * selects debt mode, which takes in all instalments of the debts given; a filled list selects
 * instalment mode. The remaining tests cover reversal, a failure halfway through, and the offer to
 * cancel debts whose value has reached zero.
 */
#include "Banco.h"
#include "CalculoDesconto.h"
#include "Descontos.h"
#include "Excecoes.h"
#include "ValoresDividaTeste.h"

#include <gtest/gtest.h>

namespace {

class Descontos : public TesteValoresDivida
{
protected:
    TNovoDesconto Valor(double valor)
    {
        TNovoDesconto novo;
        novo.ProcessoNumero = QStringLiteral("15");
        novo.ProcessoAno = QStringLiteral("2024");
        novo.Lancamento = QDateTime(QDate(2024, 5, 2), QTime(9, 0));
        novo.Valor = valor;
        novo.Obs = QStringLiteral("Desconto concedido");
        return novo;
    }
    TNovoDesconto Porcentagem(double porcentagem, const QDateTime &lancamento)
    {
        // A percentage entry starts from a value of 0, so only one of the two amounts is filled.
        TNovoDesconto novo = Valor(0);
        novo.Porcentagem = porcentagem;
        novo.Lancamento = lancamento;
        return novo;
    }

    QList<double> Valores(int divida)
    {
        QList<double> valores;
        // The empty list takes in every instalment of the debt, and true includes reversed rows,
        // so nothing stored is left out of the comparison.
        for (const TLinhaDesconto &l : TDescontos::Listar({divida}, {}, true))
            valores.append(l.ValorGravado);
        return valores;
    }
    int Linhas(int divida)
    {
        // Counts in the table itself instead of through Listar, so that no filter of the list can
        // hide a row that should not be there.
        return Inteiro(QStringLiteral("select count(*) from KOLT_DETALHE_DESCONTO where REF_LDIVIDA = %1").arg(divida));
    }
};

// Debt mode spreads the value over the balances, each share in cents, the
// remainder not redistributed.
TEST_P(Descontos, ModoDividaRateiaPeloSaldo)
{
    // The two numbers of each instalment add up to its balance.
    struct TCaso {
        QList<QPair<double, double>> parcelas;
        double valor;
        QList<double> esperado;
    };
    // In the first case the balances are 30.00 and 70.00, so 100 splits into exactly those. In the
    // second each share is 10 * 10 / 30 = 3.33; the three make 9.99, and the missing cent is given
    // to none.
    const QList<TCaso> casos = {
        {{{20.00, 10.00}, {50.00, 20.00}}, 100, {30.00, 70.00}},
        {{{10.00, 0}, {10.00, 0}, {10.00, 0}}, 10, {3.33, 3.33, 3.33}},
    };
    int n = 0;
    for (const TCaso &caso : casos) {
        // Each case gets its own inscription, 55.1 and then 55.2, because both debts live in the
        // same database.
        const TInscricaoTeste divida = Divida(caso.parcelas, QStringLiteral("55.%1").arg(++n));
        TDescontos::Aplicar({divida.Divida}, {}, Valor(caso.valor));
        EXPECT_EQ(Valores(divida.Divida), caso.esperado);
        // The instalment keeps the sum of its value rows.
        EXPECT_DOUBLE_EQ(Real(QStringLiteral("select DESCONTO from KOLT_DETALHE where REF_LDIVIDA = %1 and REF_PARCELA = %2")
                                  .arg(divida.Divida)
                                  .arg(divida.Parcelas[0])),
                         caso.esperado[0]);
        // One occurrence of motive 208 on the debt.
        EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from UVE_OCORRENCIAS where REF_ORIGEM = %1 and MOTIVO = 208")
                              .arg(divida.Divida)),
                  1);
    }
}

// Every row of a discount carries the clerk's note whole, the rows after
// the first as well as the first.
TEST_P(Descontos, NotaEmTodasAsLinhas)
{
    const TInscricaoTeste primeira = Divida({{20.00, 0}, {30.00, 0}}, QStringLiteral("56.1"));
    const TInscricaoTeste segunda = Divida({{40.00, 0}}, QStringLiteral("56.2"));
    TNovoDesconto novo = Porcentagem(10, QDateTime(QDate(2024, 5, 2), QTime(9, 0)));
    // The note mixes accents, the euro sign, SQL wildcards, quotes, a backslash, a comment mark
    // and a line break. Pasted into a statement, its apostrophe would end the literal, so it must
    // travel as data to come back equal.
    novo.Obs = QStringLiteral("Acordo ção € 50%_ 'a' \\ ;--\r\nsegunda linha");
    TDescontos::Aplicar({primeira.Divida, segunda.Divida}, {}, novo);
    const QList<TLinhaDesconto> linhas = TDescontos::Listar({primeira.Divida, segunda.Divida}, {}, true);
    // Two instalments of the first debt and one of the second make three rows, so the comparison
    // also crosses from one debt to the next.
    ASSERT_EQ(linhas.size(), 3);
    for (const TLinhaDesconto &linha : linhas)
        EXPECT_EQ(linha.Obs, novo.Obs) << linha.Id;
}

// Instalment mode gives the value to each instalment; the largest value is
// the smallest balance; a value above it is refused, nothing written.
TEST_P(Descontos, ModoParcelaDaOValorACadaUma)
{
    const TInscricaoTeste divida = Divida({{10.00, 2.00}, {15.00, 0}, {30.00, 0}});
    // The balances are 12.00, 15.00 and 30.00. As each instalment receives the full value, the
    // smallest balance is the limit.
    EXPECT_DOUBLE_EQ(TDescontos::Maximo({divida.Divida}, divida.Parcelas), 12.00);
    // A cent over the limit fits the other two instalments, but the whole discount is refused and
    // they get no row either.
    EXPECT_THROW(TDescontos::Aplicar({divida.Divida}, divida.Parcelas, Valor(12.01)), ERecusa);
    EXPECT_EQ(Linhas(divida.Divida), 0);

    TDescontos::Aplicar({divida.Divida}, divida.Parcelas, Valor(10));
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(Valores(divida.Divida), (QList<double>{10.00, 10.00, 10.00}));
    const QList<TDividaDesconto> dividas = TDescontos::Dividas({divida.Divida});
    ASSERT_EQ(dividas.size(), 1);
    EXPECT_EQ(dividas[0].InscOrigem, QStringLiteral("55.001"));
    // Balances after it: 2.00, 5.00, 20.00.
    EXPECT_DOUBLE_EQ(TDescontos::Saldo({divida.Divida}), 27.00);
}

// Percentages compound: two rows of 10 % on 100.00 give 10.00 then 9.00,
// the instalment's PORCENTAGEM 19; 10 % then 20 % give 28.
TEST_P(Descontos, PorcentagensSobreORestante)
{
    const TInscricaoTeste divida = Divida({{100.00, 0}, {100.00, 0}});
    const int p1 = divida.Parcelas[0];
    const int p2 = divida.Parcelas[1];
    const QDateTime d1(QDate(2024, 5, 2), QTime(9, 0));
    TDescontos::Aplicar({divida.Divida}, {p1}, Porcentagem(10, d1));
    // The minute between the two dates settles which percentage applies first; the second one
    // works on what the first has left.
    TDescontos::Aplicar({divida.Divida}, {p1}, Porcentagem(10, d1.addSecs(60)));
    TDescontos::Aplicar({divida.Divida}, {p2}, Porcentagem(10, d1));
    TDescontos::Aplicar({divida.Divida}, {p2}, Porcentagem(20, d1.addSecs(60)));

    EXPECT_DOUBLE_EQ(CalculaDesconto(divida.Divida, p1), 19.00);
    // 20 % of the remaining 90.00 is 18.00, and 10 + 18 = 28, where a plain sum of the percentages
    // would give 30.
    EXPECT_DOUBLE_EQ(CalculaDesconto(divida.Divida, p2), 28.00);
    const QList<TLinhaDesconto> linhas = TDescontos::Listar({divida.Divida}, {p1}, false);
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_DOUBLE_EQ(linhas[0].Valor, 10.00);
    EXPECT_DOUBLE_EQ(linhas[1].Valor, 9.00);
    // A percentage row stores no amount. The 10.00 and 9.00 in Valor are worked out when listing,
    // so they depend on the rows that come before.
    EXPECT_DOUBLE_EQ(linhas[0].ValorGravado, 0);
    const QString detalhe = QStringLiteral("select PORCENTAGEM from KOLT_DETALHE where REF_LDIVIDA = %1 and REF_PARCELA = %2");
    EXPECT_NEAR(Real(detalhe.arg(divida.Divida).arg(p1)), 19, 1e-9);
    EXPECT_NEAR(Real(detalhe.arg(divida.Divida).arg(p2)), 28, 1e-9);
    // A debt without discount rows gives 0.
    const TInscricaoTeste outra = Divida({{50.00, 0}}, QStringLiteral("55.900"));
    EXPECT_DOUBLE_EQ(CalculaDesconto(outra.Divida, outra.Parcelas[0]), 0);
}

// A reversal flags the row and takes it out of the totals; a second
// reversal of it is refused and undoes the whole run.
TEST_P(Descontos, EstornoRecalculaTotais)
{
    const TInscricaoTeste divida = Divida({{100.00, 0}, {50.00, 0}});
    TDescontos::Aplicar({divida.Divida}, divida.Parcelas, Valor(10));
    const QList<TLinhaDesconto> linhas = TDescontos::Listar({divida.Divida}, {}, false);
    ASSERT_EQ(linhas.size(), 2);

    TInfoOcorrencia processo;
    processo.Processo = QStringLiteral("3/2024");
    processo.Data = QDateTime(QDate(2024, 6, 1), QTime(8, 0));
    TDescontos::Estornar({linhas[0]}, processo);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select ESTORNO from KOLT_DETALHE_DESCONTO where ID_DESCONTO = %1").arg(linhas[0].Id)).toString(),
              QStringLiteral("S"));
    // With its only row reversed the instalment's total goes back to null, not to 0.
    EXPECT_TRUE(Banco().Valor(QStringLiteral("select DESCONTO from KOLT_DETALHE where REF_LDIVIDA = %1 and REF_PARCELA = %2")
                                  .arg(divida.Divida)
                                  .arg(linhas[0].RefParcela))
                    .isNull());
    EXPECT_EQ(TDescontos::Listar({divida.Divida}, {}, false).size(), 1);
    EXPECT_EQ(TDescontos::Listar({divida.Divida}, {}, true).size(), 2);

    // The order is the point: the first row is still valid and is reversed before the second is
    // refused, so its N below proves that the work already done was undone. The other way round,
    // the refusal would come first and prove nothing.
    EXPECT_THROW(TDescontos::Estornar({linhas[1], linhas[0]}, processo), ERecusa);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select ESTORNO from KOLT_DETALHE_DESCONTO where ID_DESCONTO = %1").arg(linhas[1].Id)).toString(),
              QStringLiteral("N"));
    // Only the successful reversal leaves an occurrence; the one of the refused run is undone with
    // it.
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from UVE_OCORRENCIAS where REF_ORIGEM = %1 and MOTIVO = 209")
                          .arg(divida.Divida)),
              1);
}

// A discount over several debts writes the instalments' totals a slice of
// debts at a time: each equals what the instalment's own recomputation
// gives from its rows, whichever order their dates put the new row in
// (here before rows given earlier, but dated later); every row keeps the
// clerk's note and process.
TEST_P(Descontos, TotaisDeVariasDividasComoParcelaAParcela)
{
    const TInscricaoTeste a = Divida({{100.00, 10.00}, {33.33, 0}}, QStringLiteral("55.101"));
    const TInscricaoTeste b = Divida({{70.00, 0}}, QStringLiteral("55.102"));
    const TInscricaoTeste c = Divida({{10.00, 5.55}, {20.00, 0}, {1.00, 0}}, QStringLiteral("55.103"));
    const QDateTime antes(QDate(2024, 5, 2), QTime(9, 0));
    // This percentage is dated three days after antes, and the value given next five days after.
    // The discounts applied below are dated earlier, so on these instalments the new rows go in
    // before existing ones and the compounding has to be worked out afresh.
    TDescontos::Aplicar({a.Divida}, {a.Parcelas[0]}, Porcentagem(12.5, antes.addDays(3)));
    TNovoDesconto depois = Valor(1.11);
    depois.Lancamento = antes.addDays(5);
    TDescontos::Aplicar({c.Divida}, {c.Parcelas[0], c.Parcelas[1]}, depois);

    TDescontos::Aplicar({a.Divida, b.Divida, c.Divida}, {}, Porcentagem(7, antes));
    // In debt mode the 9.99 is spread over the balances of all three debts together, while the 7 %
    // before it applies to each instalment.
    TDescontos::Aplicar({a.Divida, b.Divida, c.Divida}, {}, Valor(9.99));

    const QString totais = QStringLiteral("select DESCONTO, PORCENTAGEM from KOLT_DETALHE "
                                          "where REF_LDIVIDA = %1 and REF_PARCELA = %2");
    for (const TInscricaoTeste &divida : {a, b, c}) {
        for (const int parcela : divida.Parcelas) {
            SCOPED_TRACE(parcela);
            TConsulta lida(AliasPadrao);
            lida.Preparar(totais.arg(divida.Divida).arg(parcela));
            lida.Executar();
            ASSERT_TRUE(lida.Proximo());
            // The totals as Aplicar left them are kept first, because AtualizarTotais writes over
            // the same columns.
            const QVariant desconto = lida.Valor(0);
            const QVariant porcentagem = lida.Valor(1);
            // The result is closed before AtualizarTotais updates the row just read; the prepared
            // statement stays usable and is run again for the second reading.
            lida.Query().finish();
            TDescontos::AtualizarTotais(divida.Divida, parcela);
            lida.Executar();
            ASSERT_TRUE(lida.Proximo());
            EXPECT_EQ(lida.Valor(0), desconto);
            EXPECT_EQ(lida.Valor(1), porcentagem);
            lida.Query().finish();
        }
    }
    const QList<TLinhaDesconto> linhas = TDescontos::Listar({a.Divida, b.Divida, c.Divida}, {}, true);
    // One row from the 12.5 %, two from the 1.11, and six from each of the two discounts over all
    // instalments (2 + 1 + 3) make 15.
    ASSERT_EQ(linhas.size(), 15);
    for (const TLinhaDesconto &linha : linhas) {
        SCOPED_TRACE(linha.Id);
        EXPECT_EQ(linha.Obs, QStringLiteral("Desconto concedido"));
        EXPECT_EQ(linha.ProcessoNumero.trimmed(), QStringLiteral("15"));
        EXPECT_EQ(linha.ProcessoAno, QStringLiteral("2024"));
    }
}

// A discount over three instalments whose third row the database refuses
// leaves none of the three.
TEST_P(Descontos, FalhaNaTerceiraLinhaDesfazTudo)
{
    const TInscricaoTeste divida = Divida({{10.00, 0}, {10.00, 0}, {10.00, 0}});
    // The constraint refuses just the key of the third instalment, so the first two are acceptable
    // to the database and only undoing the whole discount can leave no rows.
    Banco().Executar(QStringLiteral("alter table KOLT_DETALHE_DESCONTO add constraint TESTE_DESCONTO_CK "
                                    "check (REF_PARCELA <> %1)")
                         .arg(divida.Parcelas[2]));
    EXPECT_THROW(TDescontos::Aplicar({divida.Divida}, divida.Parcelas, Valor(5)), EKoltErro);
    EXPECT_EQ(Linhas(divida.Divida), 0);
    // The instalments' totals and the occurrence belong to the same unit of work as the rows, so
    // they must be absent too.
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_DETALHE where REF_LDIVIDA = %1 and DESCONTO is not null")
                          .arg(divida.Divida)),
              0);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from UVE_OCORRENCIAS where REF_ORIGEM = %1").arg(divida.Divida)), 0);
}

// ATUADIVI 1 updates nothing; only open zeroed debts are offered, and the
// offer (the window asked) cancels them with the process given.
TEST_P(Descontos, DividasZeradas)
{
    Parametro(QStringLiteral("ATUADIVI"), QStringLiteral("1"));
    const TInscricaoTeste aberta = Divida({{10.00, 0}}, QStringLiteral("55.101"));
    const TInscricaoTeste acordo = Divida({{10.00, 0}}, QStringLiteral("55.102"));
    TDadosTeste dados(AliasPadrao);
    // D010 is set to 0 directly, without a discount. Both debts are then zeroed and differ only in
    // D029, so the status alone keeps the second one off the list.
    dados.AlterarDivida(aberta.Divida, QStringLiteral("D010"), 0.0);
    dados.AlterarDivida(acordo.Divida, QStringLiteral("D010"), 0.0);
    dados.AlterarDivida(acordo.Divida, QStringLiteral("D029"), 1);
    EXPECT_FALSE(TDescontos::AtualizarDividas({aberta.Divida, acordo.Divida}));

    const QList<int> zeradas = TDescontos::DividasZeradas({aberta.Divida, acordo.Divida});
    EXPECT_EQ(zeradas, QList<int>{aberta.Divida});

    // The process window has no acceptance prepared yet, so the cancellation is refused and the
    // debt stays in status 0.
    EXPECT_THROW(TDescontos::CancelarZeradas(zeradas), ERecusa);   // the process was not given
    EXPECT_EQ(Inteiro(QStringLiteral("select D029 from KOLT_LDIVIDA where D000 = %1").arg(aberta.Divida)), 0);

    // The acceptance must be prepared before the call, which asks for the process while it runs;
    // the request is then kept in pedidos, where the suggested history text can be read.
    Processo().Aceitar();
    EXPECT_TRUE(TDescontos::CancelarZeradas(zeradas));
    ASSERT_FALSE(Processo().pedidos.isEmpty());
    EXPECT_EQ(Processo().pedidos.last().Historico, QStringLiteral("Cancelamento de Dívida ao zerar seu valor dando desconto"));
    EXPECT_EQ(Inteiro(QStringLiteral("select D029 from KOLT_LDIVIDA where D000 = %1").arg(aberta.Divida)), 4);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from UVE_OCORRENCIAS where REF_ORIGEM = %1 and MOTIVO = 120")
                          .arg(aberta.Divida)),
              1);
}

INSTANTIATE_TEST_SUITE_P(Servidores, Descontos, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
