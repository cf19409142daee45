/*
 * Checks two ways of taking an amount off a debt: a deduction entered by hand, kept in
 * KOLT_DEDUCOES, and a credit booked as a deposit, which becomes paid fraction in D038. The
 * fixture registers the debt updater and the judicial deposit, and its helpers supply a formula, a
 * valid entry and a confirmed process, which the refusal cases spoil one field at a time. Formula
 * parameters are set before the call that depends on them; afterwards the tests compare the stored
 * rows, the lists and the occurrences.
 */
#include "AtualizaDivida.h"
#include "Deducoes.h"
#include "DepositosJudiciais.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "ValoresDividaTeste.h"

#include <gtest/gtest.h>

namespace {

class Deducoes : public TesteValoresDivida
{
protected:
    void SetUp() override
    {
        TesteValoresDivida::SetUp();
        // Registrations belong to the factory and not to the fixture, so they outlive the test
        // object unless TearDown removes them.
        TFabrica<IAtualizaDivida>::Registrar([] { return std::make_unique<TAtualizaDivida>(); });
        RegistrarDepositoJudicial();
    }
    void TearDown() override
    {
        TFabrica<IDepositoJudicial>::Remover();
        TFabrica<IAtualizaDivida>::Remover();
        TesteValoresDivida::TearDown();
    }

    // An update formula of KOLT whose correction is the first output's
    // expression and every other output 0.
    int Formula(const QString &correcao)
    {
        TDadosTeste dados(AliasPadrao);
        const int formula = dados.Formula(QStringLiteral("KOLT"), QStringLiteral("Dedução"), 2,
                                          QStringLiteral("P_CORRECAO"), correcao, QStringLiteral("KOLT_LDivida"));
        // P_CORRECAO is the first output, so the seven others take the orders 2 to 8.
        int ordem = 2;
        for (const char *saida : {"P_MULTA", "P_JUROS", "P_CORRIGIDO", "P_JUROS_CONT", "P_GARE", "P_GRU", "P_HONORARIOS"}) {
            // The next key is read again on each pass because the insert before it has raised the
            // maximum; on an empty table coalesce makes it 1.
            const int item = Inteiro(QStringLiteral("select coalesce(max(REF_FORMULA_ITEM), 0) + 1 from UVE_FORMULA"));
            Banco().Executar(QStringLiteral("insert into UVE_FORMULA (REF_FORMULA_ITEM, CODIGO, ORDEM, RESULTADO, EXPRESSAO) "
                                            "values (%1, %2, %3, '%4', '0')")
                                 .arg(item)
                                 .arg(formula)
                                 .arg(ordem++)
                                 .arg(QLatin1String(saida)));
        }
        return formula;
    }

    TNovaDeducao Nova(double valor)
    {
        TNovaDeducao n;
        n.Modulo = QStringLiteral("IPTU");
        n.InscricaoOrigem = QStringLiteral("55.001");
        n.Parcela = 1;
        n.Vencimento = QDate(2020, 3, 10);
        n.Valor = valor;
        n.Processo = QStringLiteral("77/2024");
        n.Data = QDate(2024, 5, 2);
        return n;
    }
    // With false only Confirmado changes, so a refusal of an otherwise valid entry is due to the
    // missing confirmation alone.
    TInfoOcorrencia Processo(bool confirmado = true)
    {
        TInfoOcorrencia p;
        p.Confirmado = confirmado;
        p.Processo = QStringLiteral("8/2024");
        p.Data = QDateTime(QDate(2024, 5, 2), QTime(9, 0));
        p.Historico = QStringLiteral("pago em outro órgão");
        return p;
    }
    double D010(int divida) { return Real(QStringLiteral("select D010 from KOLT_LDIVIDA where D000 = %1").arg(divida)); }
    // The trailing underscore is needed, since a member function cannot bear the name of its own
    // class.
    int Deducoes_(int divida) { return Inteiro(QStringLiteral("select count(*) from KOLT_DEDUCOES where ID_DIVIDA = %1").arg(divida)); }
};

// A deduction typed by hand keeps no instalment reference; with FORMDED 0
// it is still written, with the warning; cancelled once, it cannot be
// cancelled again.
TEST_P(Deducoes, SimplesSemFormula)
{
    Parametro(QStringLiteral("FORMDED"), QStringLiteral("0"));
    const TInscricaoTeste d = Divida({{80.00, 20.00}});
    const TDeducaoGravada gravada = TDeducoes::Deduzir(d.Divida, Nova(40), Processo());
    const int id = gravada.Id;
    EXPECT_TRUE(Banco().Valor(QStringLiteral("select ID_PARCELA from KOLT_DEDUCOES where ID_DEDUCAO = %1").arg(id)).isNull());
    EXPECT_FALSE(gravada.Calculada);
    // The warning travels in the result, as Calculada false; no dialog message is shown.
    EXPECT_TRUE(Dialogo().mensagens.isEmpty());
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from UVE_OCORRENCIAS where REF_ORIGEM = %1 and MOTIVO = 217").arg(d.Divida)), 1);

    TDeducoes::Cancelar(id);
    // The second argument asks for cancelled rows too: cancelling keeps the row and only drops it
    // from the default list.
    EXPECT_EQ(TDeducoes::Listar(d.Divida, false).size(), 0);
    ASSERT_EQ(TDeducoes::Listar(d.Divida, true).size(), 1);
    EXPECT_TRUE(TDeducoes::Listar(d.Divida, true)[0].Cancelada);
    EXPECT_THROW(TDeducoes::Cancelar(id), ERecusa);
}

// The entry's refusals write nothing; a formula that fails leaves no
// deduction row and no occurrence.
TEST_P(Deducoes, SimplesRecusasEFormulaQueFalha)
{
    const TInscricaoTeste d = Divida({{80.00, 20.00}});
    TNovaDeducao semVencimento = Nova(10);
    semVencimento.Vencimento = QDate();
    TNovaDeducao semProcesso = Nova(10);
    semProcesso.Processo.clear();
    // Each entry is wrong in one respect: no due date, a value of 0, no process.
    for (const TNovaDeducao &n : {semVencimento, Nova(0), semProcesso})
        EXPECT_THROW(TDeducoes::Deduzir(d.Divida, n, Processo()), ERecusa);
    EXPECT_THROW(TDeducoes::Deduzir(d.Divida, Nova(10), Processo(false)), ERecusa);

    // The parameter names a formula that exists but calls an unknown function, so the failure
    // comes while calculating, after the entry has passed its own checks.
    Parametro(QStringLiteral("FORMDED"), QString::number(Formula(QStringLiteral("FUNCAO_INEXISTENTE(1)"))));
    try {
        TDeducoes::Deduzir(d.Divida, Nova(10), Processo());
        // FAIL leaves the test at once, so the counts below are reached only after a refusal.
        FAIL() << "a failing formula was accepted";
    } catch (const ERecusa &e) {
        EXPECT_TRUE(e.Mensagem().startsWith(QStringLiteral("Erro ao processar o cálculo da dedução."))) << e.what();
    }
    EXPECT_EQ(Deducoes_(d.Divida), 0);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from UVE_OCORRENCIAS where REF_ORIGEM = %1").arg(d.Divida)), 0);
}

// The credit maximum is D010 at the chosen date; calculating at another
// date leaves today's D010; booking a credit within it turns it into paid
// fraction, and inactivating it gives the fraction back.
TEST_P(Deducoes, CreditoPelaDataEscolhida)
{
    // The credit is distributed by the judicial deposits, which bring the
    // debts to date by the execution formula: the same one here.
    const QString formula = QString::number(Formula(QStringLiteral("(I_Hoje - 43000) / 100")));
    Parametro(QStringLiteral("FORMDIVI"), formula);
    Parametro(QStringLiteral("FORMEXEC"), formula);
    const TInscricaoTeste d = Divida({{80.00, 20.00}});
    // Both dates start from the server's day, not from the clock of the machine running the test.
    const QDate hoje = ServerToday();
    const QDate antes = hoje.addYears(-1);
    const double hojeNumero = DataHoraParaNumero(QDateTime(hoje, QTime(0, 0)));
    const double antesNumero = DataHoraParaNumero(QDateTime(antes, QTime(0, 0)));
    const double valorHoje = RoundDec(100 + (hojeNumero - 43000) / 100, 2);
    const double valorAntes = RoundDec(100 + (antesNumero - 43000) / 100, 2);

    const double d010Antes = D010(d.Divida);
    EXPECT_DOUBLE_EQ(TDeducoes::ValorEm(d.Divida, antes), valorAntes);
    EXPECT_DOUBLE_EQ(D010(d.Divida), d010Antes);   // nothing stored changed

    // One cent above the maximum is already refused, and the refusal leaves no deposit behind.
    EXPECT_THROW(TDeducoes::DeduzirCredito(d.Divida, antes, valorAntes + 0.01, Processo()), ERecusa);
    EXPECT_EQ(TDeducoes::ListarCredito(d.Divida, true).size(), 0);

    // Half of the value at the chosen date is a fraction of 0.5 whatever today's value is. With
    // the numbers above, 58.175 of 116.35 is booked, and today's 120.00 falls to 60.00, not to
    // 61.83.
    const int deposito = TDeducoes::DeduzirCredito(d.Divida, antes, valorAntes / 2, Processo());
    EXPECT_NEAR(Real(QStringLiteral("select D038 from KOLT_LDIVIDA where D000 = %1").arg(d.Divida)), 0.5, 1e-9);
    // The tolerance lets the two roundings to cents differ by one cent.
    EXPECT_NEAR(D010(d.Divida), RoundDec(valorHoje / 2, 2), 0.011);
    ASSERT_EQ(TDeducoes::ListarCredito(d.Divida, false).size(), 1);
    EXPECT_EQ(TDeducoes::ListarCredito(d.Divida, false)[0].Id, deposito);

    TDeducoes::InativarCredito(d.Divida, deposito, Processo());
    // D038 may be null or 0 once the fraction is given back; coalesce accepts both.
    EXPECT_NEAR(Real(QStringLiteral("select coalesce(D038, 0) from KOLT_LDIVIDA where D000 = %1").arg(d.Divida)), 0, 1e-9);
    EXPECT_DOUBLE_EQ(D010(d.Divida), valorHoje);
    EXPECT_EQ(TDeducoes::ListarCredito(d.Divida, false).size(), 0);
    EXPECT_EQ(TDeducoes::ListarCredito(d.Divida, true).size(), 1);
    // One occurrence comes from the booking and one from the inactivation; the refused credit adds
    // none.
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from UVE_OCORRENCIAS where REF_ORIGEM = %1 and MOTIVO = 217").arg(d.Divida)), 2);
}

INSTANTIATE_TEST_SUITE_P(Servidores, Deducoes, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
