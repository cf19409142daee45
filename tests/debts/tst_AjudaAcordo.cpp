/*
 * Checks the helpers for payment agreements: bringing a cancelled agreement back, working out the
 * first instalment's due date, and following a business's predecessors and successors. The
 * reactivation tests build a cancelled agreement in the database, call the helper and read the
 * tables again. The judicial deposits are replaced through the factory by a recorder, whose calls
 * end up in a list held by the fixture, so their arguments and order can be compared. The due date
 * is tested as a plain calculation on a date and a set of parameters, and once more with
 * parameters stored and read back.
 */
#include "AjudaAcordo.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "DepositoJudicial.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "Info.h"
#include "Parametros.h"
#include "ParametrosKolt.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace {

const QString ajudaact_Tela = QStringLiteral("Manutenção de Acordos");

// What the agreement helpers asked of the judicial deposits; the paid
// fractions stay as the helpers left them.
struct TChamadasDeposito
{
    // One text per call, in the order made, so comparing the list checks the sequence as well as
    // the arguments.
    QStringList Chamadas;
};

// Stands in for the deposits. The factory builds a new object on request, so the record is kept
// outside it, by reference. Only the two calls a reactivation is expected to make are recorded;
// the others do nothing and answer false or 0.
class TDepositoGravado : public IDepositoJudicial
{
public:
    explicit TDepositoGravado(TChamadasDeposito &chamadas)
        : FChamadas(chamadas)
    {
    }
    bool QuitarGuiaDepositoJudicial(int) override { return false; }
    void ReverterGuiaDepositoJudicial(int) override {}
    void CancelarAcordo(int, bool, int, const QString &) override {}
    int LancarDepositoJudicial(const TLancamentoDeposito &) override { return 0; }
    void InativarDepositoJudicial(int) override {}
    void ReativarAcordo(int carneAcordo, const QString &tela) override
    {
        FChamadas.Chamadas.append(QStringLiteral("Reativar %1 %2").arg(carneAcordo).arg(tela));
    }
    // Two debts 12 and 13 with action 3 and a true flag are recorded as "Recalcular 12,13 3 S".
    void RecalcularFracao(const QList<int> &dividas, int tipoAcao, bool cancelamentoPrincipal) override
    {
        QStringList textos;
        for (const int d : dividas)
            textos.append(QString::number(d));
        FChamadas.Chamadas.append(QStringLiteral("Recalcular %1 %2 %3")
                                      .arg(textos.join(QLatin1Char(',')))
                                      .arg(tipoAcao)
                                      .arg(cancelamentoPrincipal ? QStringLiteral("S") : QStringLiteral("N")));
    }
    void CalculoFracaoFormula(int) override {}
    bool ExisteDepositoPendente(int) override { return false; }
    bool ValidaDepositoFuturo(const QList<int> &, const QDateTime &) override { return false; }

private:
    // Not owned: the list belongs to the fixture and must outlive the recorder.
    TChamadasDeposito &FChamadas;
};

class AjudaAcordo : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        // Info is shared by the whole program, so it is copied before the user is changed and put
        // back in TearDown; otherwise user 31 would reach the tests that follow.
        FInfo = Info;
        Info.Codigo_Usuario = 31;
        // The lambda holds the fixture's address, so the registration must be removed before the
        // fixture goes, which TearDown does first.
        TFabrica<IDepositoJudicial>::Registrar([this] { return std::make_unique<TDepositoGravado>(FChamadas); });
    }
    void TearDown() override
    {
        TFabrica<IDepositoJudicial>::Remover();
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }

    int Inteiro(const QString &sql) { return Banco().Valor(sql).toInt(); }
    double Real(const QString &sql) { return Banco().Valor(sql).toDouble(); }

    // A debt cancelled out of an agreement: open again, without D012, with
    // the paid fraction given and the history row of what it had paid.
    struct TCancelado
    {
        int Acordo = 0;
        int Divida = 0;
    };
    // Returns the agreement and its debt. The debt of 90 + 30 = 120 is split into two instalments
    // of 60 on a carnê of status 6, and valorQuitado is the fraction the agreement's history says
    // was paid.
    TCancelado Cancelado(double fracaoPaga, double valorQuitado, const QDate &data = QDate(2021, 5, 3))
    {
        TDadosTeste dados(AliasPadrao);
        TDividaTeste d;
        d.Ano = QStringLiteral("2020");
        d.Inscricao = QStringLiteral("55.001");
        d.FracaoPaga = fracaoPaga;
        const int divida = dados.Inscrever(d, {{90.00, 30.00, QDate(2020, 4, 10)}}).Divida;
        const int acordo = dados.Acordo({divida}, {60.00, 60.00}, 6, 0, data, valorQuitado).Carne;
        // Only the debt's link is cleared. The history row stays, and it is what a later
        // reactivation works from.
        dados.AlterarDivida(divida, QStringLiteral("D012"), 0);
        // Fixes the creation time in 2021, so that an agreement created in 2022 is later whatever
        // the day the test runs.
        Banco().Executar(QStringLiteral("update KOLT_CARNES set DATA_CRIACAO = '%1 09:00:00' where REFERENCIAL = %2")
                             .arg(data.toString(Qt::ISODate))
                             .arg(acordo));
        return {acordo, divida};
    }

    TChamadasDeposito FChamadas;
    TInfo FInfo;
};

// Each refusal of a reactivation: into the caller's list with nothing
// changed, or raised with its own error class and text.
TEST_P(AjudaAcordo, ReativaAcordoRecusas)
{
    TDadosTeste dados(AliasPadrao);

    // No history: an agreement never cancelled.
    TCarneTeste novo;
    novo.Modulo = QStringLiteral("KOLT");
    novo.Status = 2;
    // The carnê is created alone, with no agreement and so no history row.
    const int semHistorico = dados.Carne(novo);

    // One debt now in another agreement.
    const TCancelado outro = Cancelado(0, 0.25);
    // The debt of the cancelled agreement now points to this carnê, which a reactivation would
    // have to take it from.
    const int atual = dados.Carne(novo);
    dados.AlterarDivida(outro.Divida, QStringLiteral("D012"), atual);

    // A later agreement of the same debt, itself cancelled, with a paid
    // instalment.
    const TCancelado anterior = Cancelado(0, 0.25);
    const TAcordoTeste posterior = dados.Acordo({anterior.Divida}, {50.00}, 6, 0, QDate(2022, 1, 5));
    // The debt is released from the later agreement as well; left linked, it would be a case of
    // "another agreement" and the payment would not be what is tested.
    dados.AlterarDivida(anterior.Divida, QStringLiteral("D012"), 0);
    Banco().Executar(QStringLiteral("update KOLT_CARNES set DATA_CRIACAO = '2022-01-05 10:00:00' where REFERENCIAL = %1")
                         .arg(posterior.Carne));
    // Status 4 makes the later agreement's instalment a paid one.
    Banco().Executar(QStringLiteral("update KOLT_PARCELAS set STATUS = 4 where REFERENCIAL = %1").arg(posterior.Parcelas[0]));

    struct TCaso
    {
        const char *nome;
        int acordo;
        QString texto;
        QString mensagem;
    };
    // Raised texts carry this heading for two of the cases; the one without history is raised with
    // its bare text. The caller's list gets the text without a heading in all three.
    const QString cabeca = QStringLiteral("Acordo não pode ser reativado\r");
    const QList<TCaso> casos{
        {"sem histórico", semHistorico, QStringLiteral("Não existe acordo cancelado para esta divida"),
         QStringLiteral("Não existe acordo cancelado para esta divida")},
        {"outro acordo", outro.Acordo, QStringLiteral("Existe outro acordo para esta dívida"),
         cabeca + QStringLiteral("Existe outro acordo para esta dívida")},
        {"posterior com pagamento", anterior.Acordo, QStringLiteral("Existe acordo posterior com pagamento"),
         cabeca + QStringLiteral("Existe acordo posterior com pagamento")},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A new list for every case, as the comparison is with exactly one text.
        QStringList erros;
        EXPECT_FALSE(ReativaAcordo(caso.acordo, ajudaact_Tela, &erros));
        EXPECT_EQ(erros, QStringList{caso.texto});
        // Without a list the same refusal is raised. The common base class is caught here to read
        // the text; the particular classes are checked after the loop.
        try {
            ReativaAcordo(caso.acordo, ajudaact_Tela);
            ADD_FAILURE() << "sem recusa";
        } catch (const EKoltErro &e) {
            EXPECT_EQ(e.Mensagem(), caso.mensagem);
        }
    }
    EXPECT_THROW(ReativaAcordo(outro.Acordo, ajudaact_Tela), EKOLTOutroAcordo);
    EXPECT_THROW(ReativaAcordo(anterior.Acordo, ajudaact_Tela), EKOLTAcordoPosterior);
    // Nothing changed.
    EXPECT_EQ(Inteiro(QStringLiteral("select D012 from KOLT_LDIVIDA where D000 = %1").arg(outro.Divida)), atual);
    // The history must survive a refusal, or the agreement could not be reactivated once the
    // obstacle is gone.
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_ACORDOS_HISTORICO where REF_ACORDO = %1").arg(outro.Acordo)), 1);
    EXPECT_EQ(Inteiro(QStringLiteral("select STATUS from KOLT_CARNES where REFERENCIAL = %1").arg(anterior.Acordo)), 6);
    EXPECT_TRUE(FChamadas.Chamadas.isEmpty());
}

// The debts come back with their paid fraction less what the agreement had
// paid, never below 0; the carnê is "with payment" when anything was paid,
// "delivered" otherwise; the history goes; the deposits recompute after.
TEST_P(AjudaAcordo, ReativaAcordoDevolveDividas)
{
    // The paid fraction of the debt before, the part the agreement had paid, the fraction expected
    // after and the status expected on the carnê.
    struct TCaso
    {
        const char *nome;
        double fracao;
        double quitado;
        double fracaoDepois;
        int statusCarne;
    };
    // The fraction after is the one before less the agreement's part: 0.6 - 0.25 = 0.35, while 0.1
    // - 0.25 would be -0.15 and stops at 0. The status follows the agreement's part and not what
    // is left: 0.25 paid gives 4 even where the fraction ends at 0, and nothing paid gives 3.
    const QList<TCaso> casos{
        {"pagou tudo que tinha", 0.25, 0.25, 0.0, 4},
        {"nunca negativa", 0.1, 0.25, 0.0, 4},
        {"outro pagamento fica", 0.6, 0.25, 0.35, 4},
        {"nada pago", 0.0, 0.0, 0.0, 3},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The whole list is compared below, so the calls of the previous case must be gone.
        FChamadas.Chamadas.clear();
        const TCancelado c = Cancelado(caso.fracao, caso.quitado);

        EXPECT_TRUE(ReativaAcordo(c.Acordo, ajudaact_Tela));

        // Compared with a tolerance because 0.6 - 0.25 is not exact in binary floating point.
        EXPECT_NEAR(Real(QStringLiteral("select D038 from KOLT_LDIVIDA where D000 = %1").arg(c.Divida)), caso.fracaoDepois, 1e-9);
        EXPECT_EQ(Inteiro(QStringLiteral("select D029 from KOLT_LDIVIDA where D000 = %1").arg(c.Divida)), 1);
        EXPECT_EQ(Inteiro(QStringLiteral("select D012 from KOLT_LDIVIDA where D000 = %1").arg(c.Divida)), c.Acordo);
        EXPECT_EQ(Inteiro(QStringLiteral("select STATUS from KOLT_CARNES where REFERENCIAL = %1").arg(c.Acordo)), caso.statusCarne);
        EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_ACORDOS_HISTORICO where REF_ACORDO = %1").arg(c.Acordo)), 0);
        // Exactly two calls, the reactivation of the deposits before the recalculation, which gets
        // the debt, action 3 and a true flag.
        EXPECT_EQ(FChamadas.Chamadas, (QStringList{QStringLiteral("Reativar %1 %2").arg(c.Acordo).arg(ajudaact_Tela),
                                                   QStringLiteral("Recalcular %1 3 S").arg(c.Divida)}));
    }
}

// The complementary carnês get the status their instalments give, and
// their history goes with the agreement's.
TEST_P(AjudaAcordo, ReativaAcordoComplementares)
{
    TDadosTeste dados(AliasPadrao);
    const TCancelado c = Cancelado(0, 0);
    struct TCaso
    {
        const char *nome;
        QList<QPair<int, int>> parcelas;   // number, status
        int esperado;
    };
    // Statuses 4, 5 and 12 count as paid. Instalment 0 is the single payment: once paid it settles
    // the carnê (10) although 1 and 2 are still open. Otherwise all paid gives 10, and one paid
    // beside an open one gives 4. An instalment in status 11 gives 8, and with nothing paid the
    // result is 2, as it is where only statuses 8 and 2 are found.
    const QList<TCaso> casos{
        {"sem parcelas válidas", {{1, 8}, {2, 2}}, 2},
        {"única paga", {{0, 5}, {1, 0}, {2, 0}}, 10},
        {"todas pagas", {{1, 4}, {2, 12}}, 10},
        {"uma paga, outra aberta", {{1, 4}, {2, 0}}, 4},
        {"aberta", {{1, 0}, {2, 3}}, 2},
        {"em dívida ativa", {{1, 11}, {2, 0}}, 8},
    };
    // Filled in the order of the cases, so one index serves both lists in the check at the end.
    QList<int> carnes;
    for (const TCaso &caso : casos) {
        TCarneTeste carne;
        carne.Modulo = QStringLiteral("KOLT");
        carne.Status = 6;
        const int ref = dados.Carne(carne);
        for (const auto &[numero, status] : caso.parcelas)
            dados.Parcela(QStringLiteral("KOLT"), ref, numero, QDate(2021, 6, 1).addMonths(numero), 10, status);
        // This link to the agreement makes the carnê one of its complementary ones.
        Banco().Executar(QStringLiteral("update KOLT_CARNES set CARNE_ANTERIOR = %1 where REFERENCIAL = %2").arg(c.Acordo).arg(ref));
        dados.HistoricoAcordo(ref, c.Divida, QDate(2021, 5, 3), 0);
        carnes.append(ref);
    }

    // A single call must settle the six carnês, each by its own instalments.
    EXPECT_TRUE(ReativaAcordo(c.Acordo, ajudaact_Tela));

    for (int i = 0; i < casos.size(); ++i)
        EXPECT_EQ(Inteiro(QStringLiteral("select STATUS from KOLT_CARNES where REFERENCIAL = %1").arg(carnes[i])), casos[i].esperado)
            << casos[i].nome;
    // Counted by debt and not by agreement, so it covers the rows of the agreement and those of
    // its complementary carnês.
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_ACORDOS_HISTORICO where REF_DIVIDA = %1").arg(c.Divida)), 0);
}

// One situation for the first due date: the day it is worked out, the parameters in force and the
// date expected. An empty list of fixed days leaves the other parameters to decide.
struct TCasoVencimento
{
    const char *nome;
    QDate hoje;
    QStringList fixos;
    int dia;
    double tolerancia;
    double diasPrimeira;
    bool proximoMes;
    bool venceHoje;
    QDate esperado;
};

// A list of fixed days switched on, with one day's item.
QStringList ajudaact_Fixos(int dia, const QString &item)
{
    // The switch takes index 0, so the item for day d sits at index d. Days other than the one
    // asked for stand for themselves.
    QStringList fixos{QStringLiteral("S")};
    for (int d = 1; d <= 31; ++d)
        fixos.append(d == dia ? item : QString::number(d));
    return fixos;
}

// The first instalment's due date: the fixed days, the due day with its
// tolerance, the month's end, today.
TEST(CalculaVencimento1Parcela, Casos)
{
    // The calculation gets today as an argument and needs no database, so this is a plain test,
    // not run per server.
    const QDate dia15(2025, 1, 15);
    const QDate dia25(2025, 1, 25);
    // For a fixed day the digits are the day and each "+" is a month: "20++" on 15 January gives
    // 20 March, and "31+" on the 31st is cut to 28 February. Fixed days win even over "due today".
    // With them off, the due day plus its tolerance counts: 10 + 3 gives 13 February when the next
    // month is allowed, and 31 January when it is not. The tolerance loses its fraction: 20 + 3.9
    // gives the 23rd.
    const QList<TCasoVencimento> casos{
        {"fixo 20 dois meses depois", dia15, ajudaact_Fixos(15, QStringLiteral("20++")), 0, 0, 0, false, false, QDate(2025, 3, 20)},
        {"fixo sem dígitos é o dia", dia15, ajudaact_Fixos(15, QStringLiteral("+")), 0, 0, 0, false, false, QDate(2025, 2, 15)},
        {"fixo que o mês não tem", QDate(2025, 1, 31), ajudaact_Fixos(31, QStringLiteral("31+")), 0, 0, 0, false, false,
         QDate(2025, 2, 28)},
        {"fixo ganha de hoje", dia15, ajudaact_Fixos(15, QStringLiteral("20")), 0, 0, 0, false, true, QDate(2025, 1, 20)},
        {"fixos desligados", dia15, QStringList{QStringLiteral("N"), QStringLiteral("20++")}, 20, 0, 0, false, false,
         QDate(2025, 1, 20)},
        {"dia 10 no dia 25, próximo mês", dia25, {}, 10, 0, 0, true, false, QDate(2025, 2, 10)},
        {"com tolerância e dias", dia25, {}, 10, 3, 5, true, false, QDate(2025, 2, 13)},
        {"sem próximo mês, fim do mês", dia25, {}, 10, 3, 5, false, false, QDate(2025, 1, 31)},
        {"dia ainda por vir", QDate(2025, 1, 5), {}, 20, 3.9, 5, false, false, QDate(2025, 1, 23)},
        {"sem dia é hoje", dia15, {}, 0, 0, 0, false, false, dia15},
        {"vence hoje", dia25, {}, 10, 3, 5, true, true, dia25},
    };
    for (const TCasoVencimento &caso : casos) {
        TParametrosVencimentoAcordo p;
        p.DiasFixos = caso.fixos;
        p.DiaVencimento = caso.dia;
        p.Tolerancia = caso.tolerancia;
        p.DiasPrimeira = caso.diasPrimeira;
        p.ProximoMes = caso.proximoMes;
        p.VenceHoje = caso.venceHoje;
        EXPECT_EQ(CalculaVencimento1Parcela(caso.hoje, p), caso.esperado) << caso.nome;
    }
}

// The parameters as the module keeps them: the fixed days a composite
// whose switch is a logical field.
TEST_P(AjudaAcordo, ParametrosDoVencimento)
{
    CarregaParametrosModulo();
    // Read once before anything is stored, to show that the "S" found later comes from the stored
    // value. value(0) also copes with an empty list.
    EXPECT_TRUE(TParametrosVencimentoAcordo::Ler().DiasFixos.value(0) != QLatin1String("S"));
    // The stored text has 32 parts joined by "|": the switch, then days 1 to 31, with "20++" in
    // the place of day 15.
    QStringList valor{QStringLiteral("True")};
    for (int d = 1; d <= 31; ++d)
        valor.append(d == 15 ? QStringLiteral("20++") : QString::number(d));
    ASSERT_TRUE(ParametroGrava(QStringLiteral("KOLT"), QStringLiteral("DTFIXAAC"), valor.join(QLatin1Char('|'))));
    ASSERT_TRUE(ParametroGrava(QStringLiteral("KOLT"), QStringLiteral("DIAVNPAC"), QStringLiteral("10")));
    ASSERT_TRUE(ParametroGrava(QStringLiteral("KOLT"), QStringLiteral("TOL_VENC"), QStringLiteral("3")));
    ASSERT_TRUE(ParametroGrava(QStringLiteral("KOLT"), QStringLiteral("DIAS1PAR"), QStringLiteral("5")));
    ASSERT_TRUE(ParametroGrava(QStringLiteral("KOLT"), QStringLiteral("PRVMMSSE"), QStringLiteral("N")));

    const TParametrosVencimentoAcordo p = TParametrosVencimentoAcordo::Ler();
    EXPECT_EQ(p.DiaVencimento, 10);
    EXPECT_EQ(p.Tolerancia, 3.0);
    EXPECT_EQ(p.DiasPrimeira, 5.0);
    EXPECT_FALSE(p.ProximoMes);
    EXPECT_FALSE(p.VenceHoje);
    // The stored due day is 10, so 20 March can only come from the item of day 15. That shows both
    // that "True" was read as switched on and that the days kept their positions.
    EXPECT_EQ(CalculaVencimento1Parcela(QDate(2025, 1, 15), p), QDate(2025, 3, 20));
}

// The chain of businesses before and after one, nearest first; a chain
// that loops back ends at the first inscription already listed.
TEST_P(AjudaAcordo, ProcuraInscAnteSuc)
{
    TDadosTeste dados(AliasPadrao);
    const int pessoa = dados.Pessoa(QStringLiteral("Empresa em Círculo"));
    // The last two arguments are the business before and the one after, 0 for none. 200 and 210
    // name each other as predecessor, and 310 and 320 do the same with 300 leading into them.
    dados.Empresa(200, QStringLiteral("200"), pessoa, 210, 0);
    dados.Empresa(210, QStringLiteral("210"), pessoa, 200, 0);
    dados.Empresa(300, QStringLiteral("300"), pessoa, 310, 0);
    dados.Empresa(310, QStringLiteral("310"), pessoa, 320, 0);
    dados.Empresa(320, QStringLiteral("320"), pessoa, 310, 0);

    const auto lista = [](std::initializer_list<const char *> textos) {
        QStringList l;
        for (const char *t : textos)
            l.append(QString::fromUtf8(t));
        return l;
    };
    // "A" follows the predecessors, "S" the successors, and "T" gives the predecessors first and
    // then the successors, each part nearest first.
    EXPECT_EQ(ProcuraInscAnteSuc(QStringLiteral("100"), QStringLiteral("T")), lista({"90", "80", "110"}));
    EXPECT_EQ(ProcuraInscAnteSuc(QStringLiteral("100"), QStringLiteral("A")), lista({"90", "80"}));
    EXPECT_EQ(ProcuraInscAnteSuc(QStringLiteral("100"), QStringLiteral("S")), lista({"110"}));
    EXPECT_EQ(ProcuraInscAnteSuc(QStringLiteral("80"), QStringLiteral("T")), lista({"90", "100", "110"}));
    EXPECT_TRUE(ProcuraInscAnteSuc(QStringLiteral("999"), QStringLiteral("T")).isEmpty());
    EXPECT_TRUE(ProcuraInscAnteSuc(QStringLiteral("200"), QStringLiteral("S")).isEmpty());
    // From 200 the chain goes to 210 and back to 200. The starting business counts as already
    // seen, so only 210 is listed.
    EXPECT_EQ(ProcuraInscAnteSuc(QStringLiteral("200"), QStringLiteral("A")), lista({"210"}));
    // Here the loop does not pass through the start: 310, 320, then 310 again, where it stops.
    EXPECT_EQ(ProcuraInscAnteSuc(QStringLiteral("300"), QStringLiteral("T")), lista({"310", "320"}));
}

INSTANTIATE_TEST_SUITE_P(Servidores, AjudaAcordo, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
