/*
 * Checks the additions and reductions posted to a debt's instalments, on the database servers
 * under test. A test creates a debt, posts entries through TAditamentos and then reads both the
 * totals it returns and the balance columns of KOLT_DETALHE, so that the computed and the stored
 * figures are held against each other. The principal is passed in by the caller, so it must agree
 * with the instalment created: 80 + 20 gives the 100 used throughout.
 */
#include "Aditamentos.h"
#include "Excecoes.h"
#include "ValoresDividaTeste.h"

#include <gtest/gtest.h>

namespace {

class Aditamentos : public TesteValoresDivida
{
protected:
    // Builds an entry whose process number and year are acceptable, so a test that spoils one
    // field is refused for that field alone. A percentage is given with a value of 0.
    TNovoAditamento Novo(int tipo, double valor, double porcentagem = 0, int forma = aditamento::Rateio)
    {
        TNovoAditamento n;
        n.Tipo = tipo;
        n.Forma = forma;
        n.ProcessoNumero = QStringLiteral("123");
        n.ProcessoAno = QStringLiteral("2024");
        n.Valor = valor;
        n.Porcentagem = porcentagem;
        return n;
    }
    QVariantList Saldos(int divida, int parcela)
    {
        // A column still null reads as 0, so an instalment with no entry of that kind compares
        // equal to 0.0.
        const QString sql = QStringLiteral("select coalesce(%1, 0) from KOLT_DETALHE where REF_LDIVIDA = %2 and REF_PARCELA = %3");
        QVariantList v;
        for (const QString &c : {QStringLiteral("SALDO_ADITADO"), QStringLiteral("SALDO_IMPOSTO"), QStringLiteral("SALDO_TAXA")})
            v.append(Real(sql.arg(c).arg(divida).arg(parcela)));
        return v;
    }
};

// Principal 100 with an increase of 20: balance 120; a decrease beyond it
// is refused and writes nothing, one that reaches 0 is kept; a percentage
// is taken on the balance.
TEST_P(Aditamentos, UmaParcelaSaldoEPorcentagem)
{
    const TInscricaoTeste d = Divida({{80.00, 20.00}});
    const int p = d.Parcelas[0];
    TAditamentos::Aditar(d.Divida, p, 100, Novo(aditamento::Acrescimo, 20));
    EXPECT_DOUBLE_EQ(TAditamentos::Totais(d.Divida, p, 100).Saldo, 120);
    EXPECT_EQ(Saldos(d.Divida, p), (QVariantList{20.0, 0.0, 0.0}));

    // Caught by hand because the text of the refusal is checked along with its class.
    try {
        TAditamentos::Aditar(d.Divida, p, 100, Novo(aditamento::Decrescimo, 130));
        FAIL() << "a decrease beyond the balance was accepted";
    } catch (const ERecusa &e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Valor inválido do lançamento."));
    }
    // Reversed rows are asked for too, so a size of 1 shows that the refused decrease left no row
    // of either kind.
    EXPECT_EQ(TAditamentos::Listar(d.Divida, p, true).size(), 1);

    // 10% of the balance of 120 gives 12.00; on the principal it would be 10.00.
    const int pct = TAditamentos::Aditar(d.Divida, p, 100, Novo(aditamento::Acrescimo, 0, 10));
    EXPECT_DOUBLE_EQ(Real(QStringLiteral("select VALOR from KOLT_DETALHE_ADITAMENTOS where ID_ADITAMENTO = %1").arg(pct)), 12.00);
    // Takes the 12 back out, so the balance is 120 again and the next decrease of 120 lands
    // exactly on 0. The stored column keeps only the entries: 20 - 120 = -100.
    TAditamentos::Estornar(pct);
    TAditamentos::Aditar(d.Divida, p, 100, Novo(aditamento::Decrescimo, 120));
    EXPECT_DOUBLE_EQ(TAditamentos::Totais(d.Divida, p, 100).Saldo, 0);
    EXPECT_EQ(Saldos(d.Divida, p), (QVariantList{-100.0, 0.0, 0.0}));
}

// Reversing a tax increase lowers only SALDO_IMPOSTO; a row reversed twice
// is refused; the occurrences are 206 and 207.
TEST_P(Aditamentos, EstornoPorForma)
{
    const TInscricaoTeste d = Divida({{80.00, 20.00}});
    const int p = d.Parcelas[0];
    const int imposto = TAditamentos::Aditar(d.Divida, p, 100, Novo(aditamento::Acrescimo, 15, 0, aditamento::Imposto));
    TAditamentos::Aditar(d.Divida, p, 100, Novo(aditamento::Acrescimo, 7, 0, aditamento::Taxa));
    EXPECT_EQ(Saldos(d.Divida, p), (QVariantList{0.0, 15.0, 7.0}));
    TAditamentos::Estornar(imposto);
    EXPECT_EQ(Saldos(d.Divida, p), (QVariantList{0.0, 0.0, 7.0}));
    EXPECT_THROW(TAditamentos::Estornar(imposto), ERecusa);
    // One occurrence although Estornar was called twice: the refused second call writes none.
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from UVE_OCORRENCIAS where REF_ORIGEM = %1 and MOTIVO = 207").arg(d.Divida)), 1);
    // Reversed rows are listed only when asked, and count in no total.
    EXPECT_EQ(TAditamentos::Listar(d.Divida, p, false).size(), 1);
    EXPECT_EQ(TAditamentos::Listar(d.Divida, p, true).size(), 2);
    EXPECT_DOUBLE_EQ(TAditamentos::Totais(d.Divida, p, 100).Acrescimo, 7);
}

// Several instalments: value 50 refuses the one with principal 40; a
// percentage is taken on each principal; refusals of the entry.
TEST_P(Aditamentos, VariasParcelas)
{
    const TInscricaoTeste d = Divida({{80.00, 20.00}, {30.00, 10.00}, {60.00, 0}});
    // The text is instalment, principal and number, with a decimal comma. The number is what the
    // list of refusals shows, as in "Parcela nº 2".
    const QList<TParcelaAditamento> parcelas = TAditamentos::LerParcelas(
        {QStringLiteral("%1;100,00;1").arg(d.Parcelas[0]), QStringLiteral("%1;40,00;2").arg(d.Parcelas[1]),
         QStringLiteral("%1;60,00;3").arg(d.Parcelas[2])});
    // A refused instalment does not stop the others: 50 goes onto the principal of 100 while the
    // one of 40 is only named in the result.
    EXPECT_EQ(TAditamentos::AditarVarias(d.Divida, parcelas, Novo(aditamento::Acrescimo, 50)),
              QStringList{QStringLiteral("Parcela nº 2")});
    EXPECT_EQ(Saldos(d.Divida, d.Parcelas[0]), (QVariantList{50.0, 0.0, 0.0}));
    EXPECT_EQ(Saldos(d.Divida, d.Parcelas[1]), (QVariantList{0.0, 0.0, 0.0}));

    // 10% of the principal of 100 adds 10 to the 50 already there. Taken on the balance of 150 it
    // would add 15 and give 65.
    TAditamentos::AditarVarias(d.Divida, {parcelas[0]}, Novo(aditamento::Acrescimo, 0, 10));
    EXPECT_EQ(Saldos(d.Divida, d.Parcelas[0]), (QVariantList{60.0, 0.0, 0.0}));

    struct TCaso {
        TNovoAditamento novo;
        const char *porque;
    };
    TNovoAditamento semAno = Novo(aditamento::Acrescimo, 5);
    semAno.ProcessoAno.clear();
    TNovoAditamento letras = Novo(aditamento::Acrescimo, 5);
    letras.ProcessoNumero = QStringLiteral("12a");
    const QList<TCaso> recusas = {{semAno, "sem ano"}, {Novo(aditamento::Acrescimo, 0), "sem valor"}, {letras, "letras"}};
    // Counted over the whole table, so a row written for one of the three instalments before the
    // refusal would show.
    const int antes = Inteiro(QStringLiteral("select count(*) from KOLT_DETALHE_ADITAMENTOS"));
    for (const TCaso &caso : recusas)
        EXPECT_THROW(TAditamentos::AditarVarias(d.Divida, parcelas, caso.novo), ERecusa) << caso.porque;
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_DETALHE_ADITAMENTOS")), antes);
    // 1.234,56 reads as 1234.56.
    EXPECT_DOUBLE_EQ(TAditamentos::LerParcelas({QStringLiteral("1;1.234,56;1")})[0].Principal, 1234.56);
}

// Without the right nothing is written.
TEST_P(Aditamentos, SemDireito)
{
    const TInscricaoTeste d = Divida({{80.00, 20.00}});
    // The rights are emptied after the debt exists, so the refusal can only concern the entry
    // itself.
    Direitos().chaves.clear();
    EXPECT_THROW(TAditamentos::Aditar(d.Divida, d.Parcelas[0], 100, Novo(aditamento::Acrescimo, 5)), ERecusa);
    EXPECT_EQ(TAditamentos::Listar(d.Divida, d.Parcelas[0], true).size(), 0);
}

INSTANTIATE_TEST_SUITE_P(Servidores, Aditamentos, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
