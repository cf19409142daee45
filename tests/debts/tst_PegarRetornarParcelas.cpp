/*
 * Runs database tests, once for each test server, on instalments moving between an origin module
 * and the debt register. One half lists the instalments a module can still offer and splits an
 * instalment's value into tax and fee. The other half returns details of a debt to their module
 * and reads the carnê, instalment, movement, audit and debt tables back to see what was written.
 * The fixture builds IPTU carnês row by row, so each test must create its carnês before the debt
 * details that refer to their instalments.
 */
#include "CatalogoBanco.h"
#include "Excecoes.h"
#include "PegarParcelas.h"
#include "RetornaParcelaOrigem.h"
#include "ValoresDividaTeste.h"

#include <gtest/gtest.h>

namespace {

class PegarRetornarParcelas : public TesteValoresDivida
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the statements below already use the database.
        TesteValoresDivida::SetUp();
        // The module row is inserted only when absent, so a database that already has IPTU does
        // not get it twice.
        if (Inteiro(QStringLiteral("select count(*) from UVE_MODULOS where MODULO = 'IPTU'")) == 0)
            Banco().Executar(QStringLiteral("insert into UVE_MODULOS (MODULO, NOME_MODULO) values ('IPTU', 'IPTU')"));
    }

    // A property's yearly data of the inscription and a printed IPTU carnê
    // of it with instalments of the given statuses (10.00 each, numbered
    // from 1), with movements of tax and fee.
    struct TCarne {
        // The carnê's reference together with the references of its instalments in number order,
        // so Parcelas[0] is instalment 1.
        int Carne = 0;
        QList<int> Parcelas;
    };
    // Writes the yearly data first, then the carnê that points at it, then instalments and
    // movements that point at the carnê. Instalment i + 1 is dated the 10th of month 3 + i: five
    // statuses give numbers 1 to 5 dated March to July 2020. More than ten statuses would pass
    // December and make an invalid date.
    TCarne Carne(const QString &inscricao, const QList<int> &status, double imposto, double taxa)
    {
        TDadosTeste dados(AliasPadrao);
        // The next free reference is the highest plus one; coalesce makes it 1 on an empty table.
        const int anuais = Inteiro(QStringLiteral("select coalesce(max(REFERENCIAL), 0) + 1 from IPTU_DADOS_ANUAIS"));
        Banco().Executar(QStringLiteral("insert into IPTU_DADOS_ANUAIS (REFERENCIAL, I000, COMPETENCIA) values (%1, '%2', '202000')")
                             .arg(anuais)
                             .arg(inscricao));
        TCarneTeste c;
        c.Dados = anuais;
        c.Competencia = QStringLiteral("202000");
        c.Status = 2;
        TCarne carne;
        carne.Carne = dados.Carne(c);
        for (int i = 0; i < status.size(); ++i)
            carne.Parcelas.append(dados.Parcela(QStringLiteral("IPTU"), carne.Carne, i + 1, QDate(2020, 3 + i, 10), 10.00, status[i]));
        // An amount of zero writes no row at all, so calling with 0 and 0 gives a carnê without
        // movements, which the split test needs as a case of its own.
        if (imposto > 0)
            dados.Movimento(QStringLiteral("IPTU"), carne.Carne, 9101, imposto);
        if (taxa > 0)
            dados.Movimento(QStringLiteral("IPTU"), carne.Carne, 9102, taxa);
        return carne;
    }
    // Gives the two account numbers used by Carne different types, 0 for tax and 1 for fee, under
    // competence 202000 only. The split test calls it before dividing a value.
    void Contas()
    {
        Banco().Executar(QStringLiteral("insert into ZEQ_PLANO_CONTAS (MODULO, CONTA, DESCRICAO, TIPO, ATIVA, COMPETENCIA) "
                                        "values ('IPTU', 9101, 'Imposto', 0, 'S', '202000')"));
        Banco().Executar(QStringLiteral("insert into ZEQ_PLANO_CONTAS (MODULO, CONTA, DESCRICAO, TIPO, ATIVA, COMPETENCIA) "
                                        "values ('IPTU', 9102, 'Taxa', 1, 'S', '202000')"));
    }
};

// Only instalments of status 0, 1, 3 or 7 that the debt does not hold as an
// active or inactive detail are offered; an excluded detail does not hide
// one.
TEST_P(PegarRetornarParcelas, PickerOfereceSoAsLivres)
{
    // Status 4, at index 1, is the one that must be filtered out by status alone.
    const TCarne carne = Carne(QStringLiteral("55.001"), {0, 4, 1, 3, 7}, 0, 0);
    const TInscricaoTeste divida = Divida({{10.00, 0}});
    TDadosTeste dados(AliasPadrao);
    // The last argument is the detail's status: 1 still holds the instalment and hides it, while 2
    // on the next line is an excluded detail and leaves its instalment on offer.
    dados.Detalhe(divida.Divida, carne.Parcelas[2], 3, {10.00, 0, QDate(2020, 5, 10)}, 1);
    dados.Detalhe(divida.Divida, carne.Parcelas[3], 4, {10.00, 0, QDate(2020, 6, 10)}, 2);

    QList<int> oferecidas;
    for (const TParcelaOferecida &p : TPegarParcelas::Listar(QStringLiteral("IPTU"), QStringLiteral("55.001"),
                                                             QStringLiteral("2020"), QString()))
        oferecidas.append(p.RefParcela);
    // Of the five, index 1 falls by its status and index 2 by its detail. The lists are compared
    // in order, so the offer must also follow the instalment numbers.
    EXPECT_EQ(oferecidas, (QList<int>{carne.Parcelas[0], carne.Parcelas[3], carne.Parcelas[4]}));
    // The carnê is of competence 202000, so asking for 201900 finds nothing, although the same
    // year and inscription gave three rows above.
    EXPECT_TRUE(TPegarParcelas::Listar(QStringLiteral("IPTU"), QStringLiteral("55.001"), QStringLiteral("2020"),
                                       QStringLiteral("201900"))
                    .isEmpty());
}

// Tax 200 and fee 100 split 10.00 as 6.67 and 3.33; ZOC and BLQ are all
// fee; a carnê without movements is all tax.
TEST_P(PegarRetornarParcelas, PickerDivideImpostoETaxa)
{
    Contas();
    const TCarne comMovimentos = Carne(QStringLiteral("55.002"), {0}, 200, 100);
    const TCarne semMovimentos = Carne(QStringLiteral("55.003"), {0}, 0, 0);
    struct TCaso {
        QString modulo;
        int carne;
        QString competencia;
        double imposto;
        double taxa;
    };
    // The fee takes 10.00 * 100 / 300 = 3.33 and the tax 6.67, so the parts still add up to 10.00.
    // The same carnê asked for competence 201900 falls back to all tax, like the carnê that has no
    // movements. The ZOC and BLQ cases reuse the IPTU carnê's number to show that the module alone
    // decides there.
    const QList<TCaso> casos = {
        {QStringLiteral("IPTU"), comMovimentos.Carne, QString(), 6.67, 3.33},
        {QStringLiteral("IPTU"), comMovimentos.Carne, QStringLiteral("202000"), 6.67, 3.33},
        {QStringLiteral("IPTU"), comMovimentos.Carne, QStringLiteral("201900"), 10.00, 0},
        {QStringLiteral("ZOC"), comMovimentos.Carne, QString(), 0, 10.00},
        {QStringLiteral("BLQ"), comMovimentos.Carne, QString(), 0, 10.00},
        {QStringLiteral("IPTU"), semMovimentos.Carne, QString(), 10.00, 0},
    };
    for (const TCaso &caso : casos) {
        // The offered instalment is filled by hand instead of coming from Listar, so the split is
        // tested apart from the filter.
        TParcelaOferecida p;
        p.RefParcela = 1;
        p.RefCarne = caso.carne;
        p.Parcela = 1;
        p.Valor = 10.00;
        const TInfoParcela info = TPegarParcelas::Dividir(caso.modulo, p, caso.competencia);
        // This comparison allows only a tiny floating-point difference, so an unrounded 6.6666
        // would fail: the split must be rounded to cents.
        EXPECT_DOUBLE_EQ(info.ValorImposto, caso.imposto) << caso.modulo.toStdString() << caso.competencia.toStdString();
        EXPECT_DOUBLE_EQ(info.ValorTaxa, caso.taxa) << caso.modulo.toStdString() << caso.competencia.toStdString();
    }
    // For IPTU a chosen year is completed to a competence, 2020 to 202000; for BLQ the chosen text
    // passes unchanged. With the last argument true the result is empty, whatever text was shown.
    EXPECT_EQ(TPegarParcelas::CompetenciaEscolhida(QStringLiteral("IPTU"), QStringLiteral("2020"), false), QStringLiteral("202000"));
    EXPECT_EQ(TPegarParcelas::CompetenciaEscolhida(QStringLiteral("BLQ"), QStringLiteral("PLANO1"), false), QStringLiteral("PLANO1"));
    EXPECT_TRUE(TPegarParcelas::CompetenciaEscolhida(QStringLiteral("IPTU"), QStringLiteral("Todas"), true).isEmpty());
}

// Instalments of two carnês go back as two new printed carnês, one audit
// line each; the origin carnês keep annulled copies that the details point
// at; the debt's D009 follows its remaining active details.
TEST_P(PegarRetornarParcelas, RetornoDeDoisCarnes)
{
    const TCarne a = Carne(QStringLiteral("55.010"), {11, 11}, 20, 0);
    const TCarne b = Carne(QStringLiteral("55.010"), {11, 11}, 20, 0);
    AtualizaGenerator(QStringLiteral("IPTU_CARNES_1"), QStringLiteral("IPTU_CARNES"), QStringLiteral("REFERENCIAL"));
    TDadosTeste dados(AliasPadrao);
    TDividaTeste d;
    d.Ano = QStringLiteral("2020");
    d.Inscricao = QStringLiteral("55.010");
    // The debt starts at 40, the sum of the four details of 10.00 added below.
    const int divida = dados.Divida(d, 40);
    // Each detail gets the number its instalment has in its own carnê: 1 for the first of either
    // carnê, 2 for the others.
    for (const int parcela : a.Parcelas + b.Parcelas)
        dados.Detalhe(divida, parcela, parcela == a.Parcelas[0] || parcela == b.Parcelas[0] ? 1 : 2, {10.00, 0, QDate(2020, 3, 10)});

    // One instalment of each carnê goes back and one stays, at different positions, so a mix-up
    // between carnês or numbers would show in the checks.
    const QList<int> novos = TRetornaParcelaOrigem::Retornar(divida, QStringLiteral("IPTU"), {a.Parcelas[1], b.Parcelas[0]});
    ASSERT_EQ(novos.size(), 2);
    for (const int novo : novos) {
        EXPECT_EQ(Inteiro(QStringLiteral("select STATUS from IPTU_CARNES where REFERENCIAL = %1").arg(novo)), 2);
        // The new carnê carries both numbers of its origin, but only the returned one is open.
        EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from IPTU_PARCELAS where REFERENCIAL_CARNE = %1").arg(novo)), 2);
        EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from IPTU_PARCELAS where REFERENCIAL_CARNE = %1 and STATUS = 0").arg(novo)), 1);
        // The movements keep the full 20 of the origin carnê; they are not reduced to the share of
        // the returned instalment.
        EXPECT_DOUBLE_EQ(Real(QStringLiteral("select sum(VALOR) from IPTU_MOVIMENTOS where REFERENCIAL_CARNE = %1").arg(novo)), 20);
        // The space between the carnê number and the wildcard stops carnê 12 from also matching a
        // line about carnê 123.
        EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA like 'Retornou detalhes da dívida %1 "
                                         "para o módulo origem no Carnê %2 %'")
                              .arg(divida)
                              .arg(novo)),
                  1);
    }
    // The returned instalment keeps its reference, open in the new carnê.
    EXPECT_EQ(Inteiro(QStringLiteral("select STATUS from IPTU_PARCELAS where REFERENCIAL = %1").arg(a.Parcelas[1])), 0);
    // The instalment row itself moves to the new carnê, so the origin carnê is left with a copy
    // under another reference.
    EXPECT_NE(Inteiro(QStringLiteral("select REFERENCIAL_CARNE from IPTU_PARCELAS where REFERENCIAL = %1").arg(a.Parcelas[1])), a.Carne);
    // The origin carnê shows both numbers, the returned one annulled, and the
    // detail points at that copy, returned.
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from IPTU_PARCELAS where REFERENCIAL_CARNE = %1").arg(a.Carne)), 2);
    // The copy is looked up by carnê and number, since a.Parcelas[1] now names the row in the new
    // carnê.
    const int copia = Inteiro(QStringLiteral("select REFERENCIAL from IPTU_PARCELAS where REFERENCIAL_CARNE = %1 and PARCELA = 2").arg(a.Carne));
    EXPECT_EQ(Inteiro(QStringLiteral("select STATUS from IPTU_PARCELAS where REFERENCIAL = %1").arg(copia)), 2);
    EXPECT_EQ(Inteiro(QStringLiteral("select STATUS from KOLT_DETALHE where REF_LDIVIDA = %1 and REF_PARCELA = %2").arg(divida).arg(copia)), 2);
    // Four details less the two returned leave two active, and 2 * 10.00 gives the 20 expected in
    // D009 below.
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_DETALHE where REF_LDIVIDA = %1 and STATUS = 0").arg(divida)), 2);
    EXPECT_DOUBLE_EQ(Real(QStringLiteral("select D009 from KOLT_LDIVIDA where D000 = %1").arg(divida)), 20);
}

// The refusals leave the origin module and the debt untouched.
TEST_P(PegarRetornarParcelas, RetornoRecusas)
{
    const TCarne a = Carne(QStringLiteral("55.020"), {11, 11}, 20, 0);
    TDadosTeste dados(AliasPadrao);
    TDividaTeste d;
    d.Ano = QStringLiteral("2020");
    d.Inscricao = QStringLiteral("55.020");
    const int divida = dados.Divida(d, 20);
    dados.Detalhe(divida, a.Parcelas[0], 1, {10.00, 0, QDate(2020, 3, 10)});
    dados.Detalhe(divida, a.Parcelas[1], 2, {10.00, 0, QDate(2020, 4, 10)});
    // Counted before the first attempt, so the comparison at the end covers all four refusals
    // together.
    const int carnesAntes = Inteiro(QStringLiteral("select count(*) from IPTU_CARNES"));

    struct TCaso {
        QString modulo;
        QList<int> parcelas;
        QString mensagem;
    };
    // Nothing chosen, everything chosen, and a module that cannot take instalments back. Two
    // details are needed for the last case: with a single one, choosing it would already mean
    // choosing them all.
    const QList<TCaso> casos = {
        {QStringLiteral("IPTU"), {}, QStringLiteral("Selecione ao menos uma parcela para prosseguir")},
        {QStringLiteral("IPTU"), a.Parcelas, QStringLiteral("Não é possível selecionar todos os detalhes da dívida")},
        {QStringLiteral("KOLT"), {a.Parcelas[0]}, QStringLiteral("Módulo Inválido para Retornar a Origem")},
    };
    for (const TCaso &caso : casos) {
        try {
            TRetornaParcelaOrigem::Retornar(divida, caso.modulo, caso.parcelas);
            // Reached only when no refusal came. It records a failure without leaving the loop, so
            // the remaining cases still run.
            ADD_FAILURE() << caso.mensagem.toStdString();
        } catch (const ERecusa &e) {
            EXPECT_EQ(e.Mensagem(), caso.mensagem);
        }
    }
    // Changed only after the loop, so the messages above are not affected. The choice that
    // follows, one of two instalments of a valid module, is then refused because of D029 alone.
    dados.AlterarDivida(divida, QStringLiteral("D029"), 1);
    EXPECT_THROW(TRetornaParcelaOrigem::Retornar(divida, QStringLiteral("IPTU"), {a.Parcelas[0]}), ERecusa);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from IPTU_CARNES")), carnesAntes);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_DETALHE where REF_LDIVIDA = %1 and STATUS = 0").arg(divida)), 2);
}

// Every test above runs once for each server in the list, with the server's name as part of the
// test name.
INSTANTIATE_TEST_SUITE_P(Servidores, PegarRetornarParcelas, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
