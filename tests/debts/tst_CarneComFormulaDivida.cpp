/*
 * Checks the instalment preview that a stored formula produces for a debt. Each test stores a
 * formula and a debt, calls CarneComFormulaDivida with limits and a discount, and compares both
 * the rows left in the preview dataset and the lists and total returned. The expected figures are
 * small enough to work out by hand.
 */
#include "CarneComFormulaDivida.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "Calculo.h"
#include "ConjuntoDados.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"

#include <gtest/gtest.h>

#include <QDate>

namespace {

// Stores formulas and debts for the tests and turns the preview into plain lists that can be
// compared whole.
class CarneComFormula : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        FDados = std::make_unique<TDadosTeste>(AliasPadrao);
    }
    void TearDown() override
    {
        // The calculation keeps a count of its users outside the fixture. The loop releases until
        // it reaches zero, however many a test left open, before the base class tears down.
        while (CalculoUsuarios() > 0)
            CalculoFinaliza();
        TesteBancoDividas::TearDown();
    }

    // A stored agreement formula with its lines (result, expression).
    int Formula(const QList<QPair<QString, QString>> &linhas)
    {
        // The next free code, 1 when the table is empty.
        const int codigo =
            Banco().Valor(QStringLiteral("select coalesce(max(CODIGO), 0) + 1 from UVE_FORMULAS_DE_CALCULO")).toInt();
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_FORMULAS_DE_CALCULO (CODIGO, MODULO, NOME, TIPO, COMPETENCIA, "
                                   "TABELA, ATIVO) values (:CODIGO, 'KOLT', 'Acordo', 1, '', '', 1)"),
                    {{QStringLiteral("CODIGO"), codigo}});
        int ordem = 0;
        for (const auto &[resultado, expressao] : linhas) {
            // Read again for each line, since the insert of the line before has raised the
            // maximum.
            const int item =
                Banco().Valor(QStringLiteral("select coalesce(max(REF_FORMULA_ITEM), 0) + 1 from UVE_FORMULA")).toInt();
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("insert into UVE_FORMULA (REF_FORMULA_ITEM, CODIGO, ORDEM, RESULTADO, EXPRESSAO) "
                                       "values (:ITEM, :CODIGO, :ORDEM, :RESULTADO, :EXPRESSAO)"),
                        {{QStringLiteral("ITEM"), item},
                         {QStringLiteral("CODIGO"), codigo},
                         {QStringLiteral("ORDEM"), ++ordem},
                         {QStringLiteral("RESULTADO"), resultado},
                         {QStringLiteral("EXPRESSAO"), expressao}});
        }
        return codigo;
    }

    // Creates a debt with a single instalment and returns the ids of both, as the discount totals
    // need the instalment too.
    TInscricaoTeste NovaDivida(double imposto, double taxa, double fracaoPaga = 0)
    {
        TDividaTeste divida;
        divida.Ano = QStringLiteral("2018");
        divida.Inscricao = QStringLiteral("7001");
        divida.FracaoPaga = fracaoPaga;
        return FDados->Inscrever(divida, {{imposto, taxa, QDate(2018, 3, 10)}});
    }

    // The preview's rows as (instalments, value, total).
    static QList<QList<double>> Linhas(TConjuntoDados &previa)
    {
        QList<QList<double>> linhas;
        // Starts from the first row whatever the cursor's position, and leaves the cursor at the
        // end.
        for (previa.Primeiro(); !previa.Fim(); previa.Proximo())
            linhas.append({previa.Valor(QStringLiteral("Parcelas")).toDouble(),
                           previa.Valor(QStringLiteral("Valor")).toDouble(),
                           previa.Valor(QStringLiteral("Total")).toDouble()});
        return linhas;
    }

    std::unique_ptr<TDadosTeste> FDados;
    TDialogosTeste FDialogos;
};

// The minimum instalment ends the list before the discount and passes a
// number over after it; the agreement's total stays the formula's.
TEST_P(CarneComFormula, LimitesEDesconto)
{
    const int divida = NovaDivida(100, 20).Divida;
    const int formula = Formula({{QStringLiteral("P_TOTAL"), QStringLiteral("I_Valor_Imposto + I_Valor_Taxa")}});
    struct TCaso { double desconto; QList<QList<double>> linhas; };
    // The total is 120 and the minimum 50. Without discount, 120 / 3 = 40 ends the list after two
    // rows. With 30 off, one instalment is 90, but two would be 90 / 2 = 45, so that number is
    // passed over.
    for (const TCaso &caso : {TCaso{0, {{1, 120, 120}, {2, 60, 120}}}, TCaso{30, {{1, 90, 90}}}}) {
        TConjuntoDados previa;
        const TResultadoFormulaDivida r =
            CarneComFormulaDivida(formula, 0, QStringLiteral("IPTU"), 12, 50, {divida}, caso.desconto, previa);
        EXPECT_EQ(Linhas(previa), caso.linhas) << caso.desconto;
        EXPECT_DOUBLE_EQ(r.TotalAcordo, 120) << caso.desconto;
        // The returned list has an entry for each number up to the limit of 12, including those
        // the preview leaves out.
        EXPECT_EQ(r.ListaValor.size(), 12);
    }
}

// P_TOTAL given instalment by instalment: the total of n instalments is
// the sum of the first n, each rounded to cents, and the last instalment is
// what is left of that total.
TEST_P(CarneComFormula, TotalPorParcela)
{
    const int divida = NovaDivida(100, 0).Divida;
    const int formula = Formula({{QStringLiteral("P_TOTAL"), QStringLiteral("ARRAY(100.004;50;50)")}});
    TConjuntoDados previa;
    const TResultadoFormulaDivida r =
        CarneComFormulaDivida(formula, 0, QStringLiteral("IPTU"), 3, 0, {divida}, 0, previa);
    // 100.004 rounds to 100, so the totals are 100, 150 and 200, and the value shown is the total
    // over the number: 150 / 2 = 75, 200 / 3 = 66.6667 to four places. The extra parentheses keep
    // the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(Linhas(previa), (QList<QList<double>>{{1, 100, 100}, {2, 75, 150}, {3, 66.6667, 200}}));
    // Index 2 holds the three-instalment plan: the last one is 200 - 100 - 50 = 50.
    EXPECT_EQ(r.ListaValor.value(2), (QList<double>{100, 50, 50}));
    EXPECT_EQ(r.ListaValor.value(1), (QList<double>{100, 50}));
    EXPECT_DOUBLE_EQ(r.TotalAcordo, 200);
}

// The paid fraction reduces every part but the value discount; the carnê
// type's own limits replace the ones given.
TEST_P(CarneComFormula, FracaoPagaETipoDeCarne)
{
    const TInscricaoTeste inscricao = NovaDivida(100, 0, 0.5);
    FDados->TotaisDesconto(inscricao.Divida, inscricao.Parcelas.first(), 10, 0);
    // The factor 1000 keeps the two parts apart in one figure: half of 100 gives 50 * 1000 =
    // 50000, plus the whole discount of 10 makes 50010. A halved discount would show as 50005.
    const int formula = Formula({{QStringLiteral("P_TOTAL"), QStringLiteral("I_Valor_Imposto * 1000 + I_Desconto")}});
    TConjuntoDados previa;
    CarneComFormulaDivida(formula, 0, QStringLiteral("IPTU"), 1, 0, {inscricao.Divida}, 0, previa);
    EXPECT_EQ(Linhas(previa), (QList<QList<double>>{{1, 50010, 50010}}));

    Banco().Executar(QStringLiteral("insert into KOLT_TIPO_CARNE (REFERENCIAL, DESCRICAO, USAR_PARAMETROS, MAX_PARC, "
                                    "VALOR_MIN_ACORDO, VALOR_MIN_PARC) values (77, 'Tipo', 'S', 2, 0, 0)"));
    // The call still asks for at most 1 instalment, so two rows can only come from the type's own
    // MAX_PARC of 2. They also show that the row of the earlier call is gone from the reused
    // dataset.
    CarneComFormulaDivida(formula, 77, QStringLiteral("IPTU"), 1, 0, {inscricao.Divida}, 0, previa);
    EXPECT_EQ(previa.Quantidade(), 2);
}

// Repeats the tests for each server given by ServidoresDeTeste.
INSTANTIATE_TEST_SUITE_P(Servidores, CarneComFormula, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
