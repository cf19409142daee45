#include "AcessosTeste.h"
#include "AjudaAcordo.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "Calculo.h"
#include "CancelamentoEmLote.h"
#include "CancelarAcordosVencidos.h"
#include "ConjuntoDados.h"
#include "ControleProgresso.h"
#include "DadosTeste.h"
#include "DepositosJudiciais.h"
#include "DialogosEstritos.h"
#include "DialogosTeste.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "FuncoesDatas.h"
#include "Info.h"
#include "JanelaProcessoTeste.h"
#include "LotesAcordosCancel.h"
#include "Parametros.h"
#include "ParametrosKolt.h"
#include "ProcessoOcorrencia.h"
#include "ReativacaoEmLote.h"
#include "ctrCancelamentoAcordo.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QList>
#include <QMap>
#include <QQueue>
#include <QSet>
#include <QString>

#include <functional>

namespace {

// The judicial deposits of the program, counting the runs of the
// cancellation formula.
class TDepositoContaFormula : public TDepositoJudicial
{
public:
    // Keeps a reference and not a copy, so objects made one after another by the factory write to
    // the same list, which has to outlive them.
    explicit TDepositoContaFormula(QList<int> &formulas) : FFormulas(formulas) {}
    // Takes the place of the base class's calculation: no formula is evaluated, the carnê is just
    // noted, so call order and repeats can be compared exactly.
    void CalculoFracaoFormula(int carneAcordo) override { FFormulas.append(carneAcordo); }

private:
    // Not owned; it is the fixture's FFormulas.
    QList<int> &FFormulas;
};

// The process dialog answering from a queue (an empty answer: closed
// without OK).
using TJanelaProcessoCancelamento = TJanelaProcessoTeste;

// A progress bar that runs a step after each item and may ask to stop.
class TProgressoTeste : public IControleProgresso
{
public:
    // Gets the number of items done, counted from 1, and may be left empty. Tests use it to change
    // the database, the factory or Parar between two agreements of a run.
    std::function<void(int feitos)> AposItem;
    // Restarts at 0 with each InitProgress, so the count passed to AposItem belongs to the current
    // run.
    int Feitos = 0;
    // Set from within AposItem. InitProgress does not clear it, so an object that has asked to
    // stop goes on asking.
    bool Parar = false;

    void InitProgress(int, const QString &, bool) override { Feitos = 0; }
    void UpdateProgress(const QString & = QString()) override
    {
        // Counted before the call, so the step after the first item sees 1 and not 0.
        ++Feitos;
        if (AposItem)
            AposItem(Feitos);
    }
    void EndProgress() override {}
    // The run has to ask; setting Parar interrupts nothing by itself, so the item in hand is
    // finished first.
    bool ParadaSolicitada() const override { return Parar; }
};

const QDate canct_Acordo(2024, 1, 10);   // instalment n falls due on the 10th, n months later

// Runs once per server given at the end. It also serves as the base of the two batch suites, which
// share its helpers and its clean-up.
class CancelamentoAcordos : public TesteBancoDividas
{
protected:
    // The base fixture goes first, since the later steps write parameters to the database. Info is
    // copied before the user code is changed, or TearDown would restore the changed value.
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        FInfo = Info;
        Info.Codigo_Usuario = 31;
        CarregaParametrosModulo();
        // The starting value for each test; ProcessoDoCancelamento overrides it with 0 (mandatory)
        // and 2 (optional).
        Parametro(QStringLiteral("PROC_ACO"), QStringLiteral("1"));
        // The lambda captures this fixture, so the registration must not outlive it: TearDown
        // removes it. Each object the factory makes appends to the same FFormulas.
        TFabrica<IDepositoJudicial>::Registrar([this] { return std::make_unique<TDepositoContaFormula>(FFormulas); });
    }
    void TearDown() override
    {
        // Removed before the base tears down, as the registered lambda points into this fixture.
        // It also takes away the replacement that ErroDesfazTudo registers.
        TFabrica<IDepositoJudicial>::Remover();
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }

    // A failed ASSERT_TRUE leaves just this helper: the calling test is marked as failed but runs
    // on with the parameter unset.
    void Parametro(const QString &codigo, const QString &valor)
    {
        ASSERT_TRUE(ParametroGrava(QStringLiteral("KOLT"), codigo, valor));
    }
    // A null column reads as 0 here. Tests that have to tell null from 0, as for D012, D075 and
    // D076, ask the QVariant with isNull instead.
    int Inteiro(const QString &sql) { return Banco().Valor(sql).toInt(); }
    // The values met most in these tests are 3 for an active agreement, 4 for one with payments
    // and 6 for a cancelled one.
    int StatusCarne(int carne) { return Inteiro(QStringLiteral("select STATUS from KOLT_CARNES where REFERENCIAL = %1").arg(carne)); }

    // A debt of its own inscription ("99." + number), filing as given.
    int Divida(const QString &inscricao, const QString &ajuizamento = QStringLiteral("N"))
    {
        // The inscription is what the tests later filter on, so callers pass a different one for
        // each debt they must tell apart.
        TDividaTeste d;
        d.Modulo = QStringLiteral("IPTU");
        d.Ano = QStringLiteral("2021");
        d.Inscricao = inscricao;
        d.Ajuizamento = ajuizamento;
        // Returns the debt's key, the D000 that the batch runs take and the queries look up.
        return TDadosTeste(AliasPadrao).Divida(d, 500.00);
    }
    // An active agreement of the debts, created on canct_Acordo, with
    // instalments of 50.00 (those numbered in pagas paid) and no history.
    int Acordo(const QList<int> &dividas, int parcelas, const QList<int> &pagas = {}, int status = 3)
    {
        // Equal values keep the paid amount of 50 below right for whichever instalment is marked
        // as paid.
        QList<double> valores;
        for (int i = 0; i < parcelas; ++i)
            valores.append(50.00);
        const TAcordoTeste acordo = TDadosTeste(AliasPadrao).Acordo(dividas, valores, status, 1, canct_Acordo);
        // Emptied so that history rows found later come from the code under test:
        // RecusaNoPrimeiroBlocoGuardaOsOutros expects exactly 2 for three agreements.
        Banco().Executar(QStringLiteral("delete from KOLT_ACORDOS_HISTORICO where REF_ACORDO = %1").arg(acordo.Carne));
        // A fixed date and time makes the creation filter independent of the day on which the
        // tests run.
        Banco().Executar(QStringLiteral("update KOLT_CARNES set DATA_CRIACAO = '2024-01-10 09:30:00' where REFERENCIAL = %1")
                             .arg(acordo.Carne));
        // pagas counts instalments from 1 while the list of keys counts from 0, hence paga - 1:
        // {1, 5} marks the entries 0 and 4. A number above parcelas would reach past the list.
        for (const int paga : pagas)
            Banco().Executar(QStringLiteral("update KOLT_PARCELAS set STATUS = 4, VLR_PAGO = 50 where REFERENCIAL = %1")
                                 .arg(acordo.Parcelas.at(paga - 1)));
        return acordo.Carne;
    }

    // The overdue filter over the fixture's debts only.
    TFiltroAcordosVencidos Filtro(const QDate &vencimentoAte, int numero, int condicao = cpIgual)
    {
        // The creation limit lies after the agreements' date of 10 January 2024, so it excludes
        // none of them; what decides is the due date window and the number of instalments.
        TFiltroAcordosVencidos f;
        f.Criacao = QDate(2024, 12, 31);
        f.Vencimento = vencimentoAte;
        f.NumeroParcelas = numero;
        f.Condicao = condicao;
        // Keeps agreements of other data in the test database out of the counters. A test that
        // needs a single agreement replaces it with an exact inscription.
        f.FiltroDicionario = QStringLiteral("A.D019 like '99.%'");
        return f;
    }
    // The server refuses to cancel that carnê (a trigger raises).
    void RecusarCancelamento(int carne)
    {
        // The refusal comes from the server in the middle of the run's transaction, so the tests
        // see a real rollback. It fires just for the change to status 6 of this one carnê;
        // creating it and updating the others go through. The names are fixed, so a second call
        // while the first trigger exists would fail.
        if (Postgres()) {
            Banco().Executar(QStringLiteral("create function canct_recusa() returns trigger as $$ begin "
                                            "if new.STATUS = 6 and new.REFERENCIAL = %1 then raise exception 'recusado'; end if; "
                                            "return new; end $$ language plpgsql").arg(carne));
            // PostgreSQL keeps the body in a function, which must exist before the trigger that
            // calls it.
            Banco().Executar(QStringLiteral("create trigger canct_recusa before update on KOLT_CARNES "
                                            "for each row execute procedure canct_recusa()"));
        } else {
            // This server raises a named exception, so it has to be created before the trigger
            // that refers to it.
            Banco().Executar(QStringLiteral("create exception CANCT_RECUSA 'recusado'"));
            Banco().Executar(QStringLiteral("create trigger CANCT_RECUSA for KOLT_CARNES before update as begin "
                                            "if (new.STATUS = 6 and new.REFERENCIAL = %1) then exception CANCT_RECUSA; end")
                                 .arg(carne));
        }
    }
    // Collects the agreements in the run's dataset as a set, so the expectations do not depend on
    // the order of the rows. It moves the dataset's cursor but starts from the first row, so it
    // can be called again on the same run.
    QSet<int> Listados(TCancelamentoAcordosVencidos &run)
    {
        QSet<int> carnes;
        TConjuntoDados &dados = run.Acordos();
        for (dados.Primeiro(); !dados.Fim(); dados.Proximo())
            carnes.insert(dados.Valor(QStringLiteral("NUMACORDO")).toInt());
        return carnes;
    }

    // Grows over the whole test and is not cleared between runs, so a later check still sees the
    // entries of an earlier run.
    QList<int> FFormulas;
    // The process-wide Info as it was before the test, put back in TearDown.
    TInfo FInfo;
};

// Adds nothing to the fixture; a type of its own gives these tests a suite name, which needs its
// own instantiation at the end.
class CancelamentoEmLote : public CancelamentoAcordos
{
};
// Separate for the same reason as the suite above: own name, same preparation and clean-up.
class ReativacaoEmLote : public CancelamentoAcordos
{
};

// ---- The overdue test

// The count of unpaid instalments due in the window against the chosen
// number, plain or consecutive, as a table of instalment numbers.
TEST(PodeCancelarAcordo, ContagemDasParcelasVencidas)
{
    // Plain counting compares the size of the list with total: four overdue is not "greater than
    // 4", five is not "equal to 4". Consecutive counting looks for a run of neighbouring numbers:
    // {1, 4, 5, 6, 9} has five overdue yet matches 3 because of 4, 5, 6, while {2, 3, 5} breaks
    // after 3. With "greater than" the consecutive test fails even for six in a row.
    const struct Caso {
        const char *nome;
        QList<int> vencidas;
        // The number of overdue instalments chosen in the filter, not how many the agreement has.
        int total;
        bool consecutivas;
        int condicao;
        bool esperado;
    } casos[] = {
        {"igual a 4 com 4", {1, 2, 3, 4}, 4, false, cpIgual, true},
        {"igual a 4 com 5", {1, 2, 3, 4, 5}, 4, false, cpIgual, false},
        {"maior que 3 com 4", {1, 3, 5, 7}, 3, false, cpMaior, true},
        {"maior ou igual a 4 com 3", {1, 2, 3}, 4, false, cpMaiorIgual, false},
        {"consecutivas 2, 3, 4", {2, 3, 4}, 3, true, cpIgual, true},
        {"consecutivas 2, 3, 5", {2, 3, 5}, 3, true, cpIgual, false},
        {"consecutivas dentro de mais vencidas", {1, 4, 5, 6, 9}, 3, true, cpIgual, true},
        {"consecutivas maior que nunca", {1, 2, 3, 4, 5, 6}, 3, true, cpMaior, false},
        {"nenhuma vencida", {}, 1, false, cpMaiorIgual, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(PodeCancelar(c.vencidas, c.total, c.consecutivas, c.condicao), c.esperado);
    }
}

// The same test over the database: which agreements a simulation lists.
TEST_P(CancelamentoAcordos, SimulacaoListaPelasParcelasVencidas)
{
    // Instalment 1 falls due on 10 February 2024, so up to 31 May four are due (February to May)
    // and up to 30 June five. With 1 paid, June leaves 2 to 5, again four. Paying 1 and 5 leaves
    // the run 2, 3, 4; paying 1 and 4 leaves 2, 3, 5, which has no three in a row.
    const struct Caso {
        const char *nome;
        int parcelas;
        QList<int> pagas;
        // Last due date counted, itself included: with 10 May the instalment of that same day
        // makes the fourth.
        QDate ate;
        int numero;
        int condicao;
        bool consecutivas;
        bool listado;
    } casos[] = {
        {"igual a 4, exatamente 4 vencidas", 10, {}, QDate(2024, 5, 31), 4, cpIgual, false, true},
        {"igual a 4, 5 vencidas", 10, {}, QDate(2024, 6, 30), 4, cpIgual, false, false},
        {"o último dia conta inteiro", 10, {}, QDate(2024, 5, 10), 4, cpIgual, false, true},
        {"pagas não contam", 10, {1}, QDate(2024, 6, 30), 4, cpIgual, false, true},
        {"consecutivas 2, 3, 4", 10, {1, 5}, QDate(2024, 6, 30), 3, cpIgual, true, true},
        {"consecutivas 2, 3, 5", 10, {1, 4}, QDate(2024, 6, 30), 3, cpIgual, true, false},
        {"consecutivas maior que", 10, {}, QDate(2024, 12, 31), 3, cpMaior, true, false},
    };
    // The rows share one database and earlier agreements stay in it. A new inscription per row,
    // matched exactly by the filter below, keeps each run to its own agreement.
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString inscricao = QStringLiteral("99.%1").arg(++n);
        const int carne = Acordo({Divida(inscricao)}, c.parcelas, c.pagas);
        TFiltroAcordosVencidos f = Filtro(c.ate, c.numero, c.condicao);
        f.Consecutivas = c.consecutivas;
        f.FiltroDicionario = QStringLiteral("A.D019 = '%1'").arg(inscricao);
        TCancelamentoAcordosVencidos run;
        // true asks for a simulation and -1 stands for no batch chosen.
        run.Processar(f, true, -1, TInfoOcorrencia());
        EXPECT_EQ(Listados(run).contains(carne), c.listado);
        // An agreement counts as found before its instalments are judged, so this is 1 also for
        // the rows that are not listed.
        EXPECT_EQ(run.Contadores().Encontrados, 1);
        // A simulation keeps the same counters as a real run: the one agreement found ends up
        // either as cancelled or as passed over, never in both.
        EXPECT_EQ(run.Contadores().Cancelados + run.Contadores().Ignorados, 1);
        // Still active, whichever way the row went: the simulation has not touched the carnê.
        EXPECT_EQ(StatusCarne(carne), 3);
    }
}

// The other options: the total of instalments, the filing situation and
// the book, and complementary carnês, which are never listed themselves.
TEST_P(CancelamentoAcordos, OpcoesDoFiltro)
{
    // Four agreements that differ in one respect each: 10 or 12 instalments, a debt filed as "S",
    // and a debt with a book in D002. The cases below can then attribute a missing agreement to
    // one option.
    const int dez = Acordo({Divida(QStringLiteral("99.10"))}, 10);
    const int doze = Acordo({Divida(QStringLiteral("99.12"))}, 12);
    const int executada = Acordo({Divida(QStringLiteral("99.20"), QStringLiteral("S"))}, 10);
    const int dividaLivro = Divida(QStringLiteral("99.30"));
    // The book number is what takes this debt out of the amicable collection; its filing stays at
    // "N" like that of dez.
    Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set D002 = 5 where D000 = %1").arg(dividaLivro));
    const int inscrita = Acordo({dividaLivro}, 10);
    // Has no debts of its own. The update below ties it to dez through CARNE_ANTERIOR and the same
    // REFERENCIAL_DADOS. Its three instalments are overdue too, so the overdue test alone would
    // not keep it off the list.
    const int complementar = TDadosTeste(AliasPadrao).Acordo({}, {50, 50, 50}, 3, 1, canct_Acordo).Carne;
    Banco().Executar(QStringLiteral("update KOLT_CARNES set CARNE_ANTERIOR = %1, REFERENCIAL_DADOS = "
                                    "(select REFERENCIAL_DADOS from KOLT_CARNES where REFERENCIAL = %1), "
                                    "DATA_CRIACAO = '2024-01-10 10:00:00' where REFERENCIAL = %2")
                         .arg(dez)
                         .arg(complementar));

    {
        SCOPED_TRACE("Parcelas do acordo menor que 12");
        // By the end of 2024 each of these agreements has an overdue instalment, so "at least 1"
        // lets them pass and the option under test decides alone. The next two cases use the same
        // base.
        TFiltroAcordosVencidos f = Filtro(QDate(2024, 12, 31), 1, cpMaiorIgual);
        f.FiltrarTotalParcelas = true;
        // Strictly less than 12: the three agreements of 10 instalments stay and doze, with
        // exactly 12, drops out.
        f.CondicaoTotal = cpMenor;
        f.TotalParcelas = 12;
        TCancelamentoAcordosVencidos run;
        run.Processar(f, true, -1, TInfoOcorrencia());
        EXPECT_EQ(Listados(run), QSet<int>({dez, executada, inscrita}));
        // One is counted as passed over although both doze and complementar are absent from the
        // list.
        EXPECT_EQ(run.Contadores().Ignorados, 1);
        EXPECT_FALSE(Listados(run).contains(complementar));
    }
    {
        SCOPED_TRACE("Cobrança Amigável sozinha");
        TFiltroAcordosVencidos f = Filtro(QDate(2024, 12, 31), 1, cpMaiorIgual);
        // Alone it leaves out the debt in execution and the one with a book, and keeps dez and
        // doze whatever their number of instalments.
        f.CobrancaAmigavel = true;
        TCancelamentoAcordosVencidos run;
        run.Processar(f, true, -1, TInfoOcorrencia());
        EXPECT_EQ(Listados(run), QSet<int>({dez, doze}));
    }
    {
        SCOPED_TRACE("todas as situações: sem restrição");
        TFiltroAcordosVencidos f = Filtro(QDate(2024, 12, 31), 1, cpMaiorIgual);
        // With the four situations chosen together the list is the same as with none excluded:
        // executada and inscrita come back.
        f.CobrancaAmigavel = f.DividaAtiva = f.ExecucaoFiscal = f.EmAjuizamento = true;
        TCancelamentoAcordosVencidos run;
        run.Processar(f, true, -1, TInfoOcorrencia());
        EXPECT_EQ(Listados(run), QSet<int>({dez, doze, executada, inscrita}));
    }
}

// A real run cancels into the batch, records the process's occurrence and
// runs the cancellation formula after each commit while the database has
// no PROC_FRACAOPAGA; an agreement the server refuses is undone alone and
// logged, the others of its chunk kept; a stop asked between agreements
// starts nothing more.
TEST_P(CancelamentoAcordos, ProcessarCancelaUmPorUm)
{
    // A value other than 0 turns the cancellation formula on; the recording deposit object then
    // shows for which carnês it was called.
    Parametro(QStringLiteral("FORMCANA"), QStringLiteral("5"));
    QList<int> carnes;
    for (int i = 1; i <= 4; ++i)
        carnes.append(Acordo({Divida(QStringLiteral("99.4%1").arg(i))}, 6));
    // Occurrences may exist already, so the test compares the difference and not the total.
    const int ocorrenciasAntes = Inteiro(QStringLiteral("select count(*) from UVE_OCORRENCIAS"));

    // The server refuses to cancel the second agreement; the clerk stops
    // the run after the third.
    RecusarCancelamento(carnes[1]);
    TProgressoTeste progresso;
    // The refused agreement counts as an item too: cancelled, refused and cancelled make 3, and
    // the stop then leaves the fourth agreement untouched.
    progresso.AposItem = [&](int feitos) {
        if (feitos == 3)
            progresso.Parar = true;
    };
    // The run gets a pointer to the progress object, which therefore has to live at least as long
    // as the run is working.
    TCancelamentoAcordosVencidos run(&progresso);
    // false makes it a real run and 88 is the batch number written to the cancelled carnês.
    const TResultadoLote resultado = run.Processar(Filtro(QDate(2024, 12, 31), 1, cpMaiorIgual), false, 88, TInfoOcorrencia());

    EXPECT_TRUE(resultado.Interrompido);
    EXPECT_EQ(StatusCarne(carnes[0]), 6);
    // Back at 3 because the server refused it; carnes[3] below is at 3 because the run never
    // reached it.
    EXPECT_EQ(StatusCarne(carnes[1]), 3);
    EXPECT_EQ(StatusCarne(carnes[2]), 6);
    EXPECT_EQ(StatusCarne(carnes[3]), 3);
    for (const int carne : {carnes[0], carnes[2]})
        EXPECT_EQ(Inteiro(QStringLiteral("select ID_LOTE_CANCELAMENTO from KOLT_CARNES where REFERENCIAL = %1").arg(carne)), 88);
    // After a real run the list holds the agreements actually cancelled, not those found at the
    // start.
    EXPECT_EQ(Listados(run), QSet<int>({carnes[0], carnes[2]}));
    EXPECT_EQ(run.Contadores().Cancelados, 2);
    EXPECT_EQ(run.Contadores().Erros, 1);
    // ASSERT and not EXPECT, as first() on the next line needs an entry.
    ASSERT_EQ(run.LogErros().size(), 1);
    // Just the beginning is compared: the reason after the number comes from the server and its
    // wording is not fixed here.
    EXPECT_TRUE(run.LogErros().first().startsWith(QStringLiteral("Não foi possível cancelar o acordo: %1").arg(carnes[1])));
    // One occurrence for each agreement cancelled; the one written for the refused agreement must
    // have been undone with it.
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from UVE_OCORRENCIAS")) - ocorrenciasAntes, 2);
    // The formula ran once per committed agreement, in the order of the cancellations, and not for
    // the refused one.
    EXPECT_EQ(FFormulas, QList<int>({carnes[0], carnes[2]}));
}

// The agreements are listed before the run: one whose overdue instalments
// another station posted since, or that received a payment when the run
// wants agreements without one, is refused with its reason and stays
// active; one still as listed is cancelled.
TEST_P(CancelamentoAcordos, AcordoAlteradoDepoisDaLista)
{
    QList<int> carnes;
    for (int i = 1; i <= 3; ++i)
        carnes.append(Acordo({Divida(QStringLiteral("99.5%1").arg(i))}, 6));
    TProgressoTeste progresso;
    // Acts once, between the first agreement and the second, when the list has been made and two
    // agreements are still waiting.
    progresso.AposItem = [&](int feitos) {
        if (feitos != 1)
            return;
        // A connection of its own makes the payments arrive as another station's, outside the
        // run's transaction. The second agreement has all its instalments paid and so nothing
        // overdue. The third has just instalment 6 paid: 1 to 5 remain overdue, so it can be
        // refused only for having received a payment.
        ExecutarEmOutraConexao(
            Banco().Parametros(),
            {QStringLiteral("update KOLT_PARCELAS set STATUS = 4, VLR_PAGO = VALOR where REFERENCIAL_CARNE = %1").arg(carnes[1]),
             QStringLiteral("update KOLT_PARCELAS set STATUS = 4, VLR_PAGO = VALOR where REFERENCIAL_CARNE = %1 and PARCELA = 6")
                 .arg(carnes[2])});
    };
    TFiltroAcordosVencidos f = Filtro(QDate(2024, 12, 31), 1, cpMaiorIgual);
    // At listing time none of the three has a payment, so they are all listed; the condition has
    // to be tested again when each one's turn comes.
    f.SemPagamento = true;
    TCancelamentoAcordosVencidos run(&progresso);
    run.Processar(f, false, -1, TInfoOcorrencia());

    EXPECT_EQ(StatusCarne(carnes[0]), 6);
    EXPECT_EQ(StatusCarne(carnes[1]), 3);
    EXPECT_EQ(StatusCarne(carnes[2]), 3);
    EXPECT_EQ(Listados(run), QSet<int>({carnes[0]}));
    // The whole text is compared here, as the reasons come from the program and not from the
    // server. A single arg fills both places of %1 with the same carnê number.
    EXPECT_EQ(run.LogErros(),
              (QStringList{QStringLiteral("Não foi possível cancelar o acordo: %1 - O acordo %1 não tem mais as parcelas "
                                          "vencidas em aberto que o listaram.").arg(carnes[1]),
                           QStringLiteral("Não foi possível cancelar o acordo: %1 - O acordo %1 recebeu pagamento desde "
                                          "a listagem.").arg(carnes[2])}));
}

// With the procedure PROC_FRACAOPAGA the formula is not run; a simulation
// writes nothing and asks nothing. A later run sees the catalogue and the
// parameter as they stand then.
TEST_P(CancelamentoAcordos, FormulaSoSemProcedimento)
{
    // The formula is turned on, so its absence in the first real run can be due to the procedure
    // alone.
    Parametro(QStringLiteral("FORMCANA"), QStringLiteral("5"));
    // What matters is that the name exists in the catalogue, so the body just returns 0.
    // PostgreSQL takes a function with an out parameter, the other server a procedure that can be
    // selected from.
    if (Postgres())
        Banco().Executar(QStringLiteral("create function PROC_FRACAOPAGA(CARNE integer, out FRACAO double precision) "
                                        "as $$ select 0::double precision $$ language sql"));
    else
        Banco().Executar(QStringLiteral("create procedure PROC_FRACAOPAGA (CARNE integer) returns (FRACAO double precision) "
                                        "as begin FRACAO = 0; suspend; end"));
    const int carne = Acordo({Divida(QStringLiteral("99.50"))}, 6);

    // Runs first because the agreement has to be still active for the real run that follows.
    TCancelamentoAcordosVencidos simulacao;
    simulacao.Processar(Filtro(QDate(2024, 12, 31), 1, cpMaiorIgual), true, -1, TInfoOcorrencia());
    EXPECT_EQ(Listados(simulacao), QSet<int>({carne}));
    EXPECT_EQ(StatusCarne(carne), 3);

    TCancelamentoAcordosVencidos run;
    run.Processar(Filtro(QDate(2024, 12, 31), 1, cpMaiorIgual), false, -1, TInfoOcorrencia());
    EXPECT_EQ(StatusCarne(carne), 6);
    EXPECT_TRUE(FFormulas.isEmpty());

    // A run reads the parameter and the catalogue once, and the next run
    // reads them again: the procedure dropped, the formula follows; the
    // parameter back at 0, it does not.
    Banco().Executar(Postgres() ? QStringLiteral("drop function PROC_FRACAOPAGA(integer)")
                                : QStringLiteral("drop procedure PROC_FRACAOPAGA"));
    // A new debt and agreement, since the first one is now cancelled and would not be listed
    // again.
    const int segundo = Acordo({Divida(QStringLiteral("99.51"))}, 6);
    TCancelamentoAcordosVencidos semProcedimento;
    semProcedimento.Processar(Filtro(QDate(2024, 12, 31), 1, cpMaiorIgual), false, -1, TInfoOcorrencia());
    EXPECT_EQ(StatusCarne(segundo), 6);
    // The first carnê is absent: its run still found the procedure.
    EXPECT_EQ(FFormulas, QList<int>({segundo}));
    Parametro(QStringLiteral("FORMCANA"), QStringLiteral("0"));
    const int terceiro = Acordo({Divida(QStringLiteral("99.52"))}, 6);
    TCancelamentoAcordosVencidos semFormula;
    semFormula.Processar(Filtro(QDate(2024, 12, 31), 1, cpMaiorIgual), false, -1, TInfoOcorrencia());
    EXPECT_EQ(StatusCarne(terceiro), 6);
    // Unchanged since the run before: terceiro was cancelled without adding an entry, because the
    // parameter is 0.
    EXPECT_EQ(FFormulas, QList<int>({segundo}));
}

// The checks made before a run starts. A filtered grid stops a real run but not a simulation,
// while with LOTCANAC at "S" a missing batch stops the simulation as well.
TEST_P(CancelamentoAcordos, RecusasAntesDoProcessamento)
{
    // Returns the text of the refusal, or an empty string when Conferir lets the run through.
    const auto recusa = [](bool simulacao, bool filtrada, int lote) {
        const auto e = Lancado<ERecusa>([&] { TCancelamentoAcordosVencidos::Conferir(simulacao, filtrada, lote); });
        return e ? e->Mensagem() : QString();
    };
    EXPECT_EQ(recusa(false, true, -1),
              QStringLiteral("Não é permitido processar cancelamento (Sem simulação) com filtro efetuado no grid"));
    EXPECT_EQ(recusa(true, true, -1), QString());
    Parametro(QStringLiteral("LOTCANAC"), QStringLiteral("S"));
    EXPECT_EQ(recusa(true, false, -1), QStringLiteral("É necessário escolher um Lote de Cancelamento!"));
    // Any batch chosen satisfies the check here: this test has created none with the number 3.
    EXPECT_EQ(recusa(true, false, 3), QString());
}

// ---- Batches of cancelled agreements

TEST_P(CancelamentoAcordos, LotesNumeradosPorAnoEProtegidos)
{
    // Saving a batch asks for a right. This key is enough for it, as UVE_USERS_SUPER is in
    // ListaDoLote; the end of the test shows the refusal without either.
    TAcessosTeste acessos({QStringLiteral("KOLT_GERE_ACOTP")});
    const int ano = ServerNow().date().year();
    // Two batches that must not influence the numbering: 7 from last year and, below, 9 from
    // another module. If either counted, the first new batch would get 8 or 10 instead of 1.
    Banco().Executar(QStringLiteral("insert into UVE_LOTES (ID_LOTE_TIPO, DS_LOTE, SEQUENCIA, SEQUENCIA_ANO, MODULO, ST_LOTE) "
                                    "values (1, 'do ano passado', 7, %1, 'KOLT', 1)").arg(ano - 1));
    Banco().Executar(QStringLiteral("insert into UVE_LOTES (ID_LOTE_TIPO, DS_LOTE, SEQUENCIA, SEQUENCIA_ANO, MODULO, ST_LOTE) "
                                    "values (1, 'de outro módulo', 9, %1, 'IPTU', 1)").arg(ano));
    const int outroModulo = Inteiro(QStringLiteral("select ID_LOTE from UVE_LOTES where MODULO = 'IPTU'"));

    TLoteCancelamento lote = LotesAcordosCancel::Novo();
    EXPECT_EQ(lote.Sequencia, 1);
    // Quote, semicolon, dashes, accents and the euro sign have to come back unchanged, which tests
    // both the passing of the text to SQL and its encoding.
    lote.Descricao = QStringLiteral("Campanha ' ; -- ção €");
    const int primeiro = LotesAcordosCancel::Gravar(lote);
    // Asked for after the first batch was saved, since the next number builds on the stored ones:
    // 1 is taken, so this one gets 2.
    TLoteCancelamento segundo = LotesAcordosCancel::Novo();
    segundo.Descricao = QStringLiteral("Segundo");
    const int id2 = LotesAcordosCancel::Gravar(segundo);
    EXPECT_GT(primeiro, 0);
    EXPECT_EQ(LotesAcordosCancel::Ler(primeiro).Sequencia, 1);
    EXPECT_EQ(LotesAcordosCancel::Ler(primeiro).Descricao, QStringLiteral("Campanha ' ; -- ção €"));
    EXPECT_EQ(LotesAcordosCancel::Ler(id2).Numero(), QStringLiteral("2/%1").arg(ano));

    // Named by a carnê: kept.
    const int carne = Acordo({Divida(QStringLiteral("99.60"))}, 3);
    // Puts the batch number on a carnê, which is what makes Excluir refuse this batch below.
    CancelaAcordo(carne, QStringLiteral("Lote Vencida"), true, primeiro);
    const auto vinculado = Lancado<ERecusa>([&] { LotesAcordosCancel::Excluir(primeiro); });
    ASSERT_TRUE(vinculado.has_value());
    EXPECT_EQ(vinculado->Mensagem(), QStringLiteral("Não é possível excluir o lote, pois o mesmo possui acordos "
                                                    "cancelados viculado a ele!"));
    // Refused although the key is held: a batch of another module is not this module's to delete.
    EXPECT_TRUE(Lancado<ERecusa>([&] { LotesAcordosCancel::Excluir(outroModulo); }).has_value());
    // No carnê names this batch, so it goes; of the three asked for below, primeiro and
    // outroModulo remain.
    LotesAcordosCancel::Excluir(id2);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from UVE_LOTES where ID_LOTE in (%1, %2, %3)")
                          .arg(primeiro).arg(id2).arg(outroModulo)), 2);

    // Without the keys nothing changes.
    TAcessosTeste semChaves;
    // Novo still works without the key; the refusal comes when the batch is saved.
    TLoteCancelamento terceiro = LotesAcordosCancel::Novo();
    terceiro.Descricao = QStringLiteral("Terceiro");
    EXPECT_TRUE(Lancado<ERecusa>([&] { LotesAcordosCancel::Gravar(terceiro); }).has_value());
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from UVE_LOTES where DS_LOTE = 'Terceiro'")), 0);
}

// The list of a batch: one row per agreement it gathered, with its
// cancellation date; a reactivated one stays with its current status and no
// date (its history went at reactivation).
TEST_P(CancelamentoAcordos, ListaDoLote)
{
    TAcessosTeste acessos({QStringLiteral("UVE_USERS_SUPER")});
    TLoteCancelamento lote = LotesAcordosCancel::Novo();
    lote.Descricao = QStringLiteral("Lista");
    const int id = LotesAcordosCancel::Gravar(lote);
    // Both agreements go into the same batch and one is then reactivated, so the list has to show
    // the two outcomes side by side.
    const int cancelado = Acordo({Divida(QStringLiteral("99.130"))}, 3);
    const int reativado = Acordo({Divida(QStringLiteral("99.131"))}, 3);
    CancelaAcordo(cancelado, QStringLiteral("Lote Vencida"), true, id);
    CancelaAcordo(reativado, QStringLiteral("Lote Vencida"), true, id);
    ReativaAcordo(reativado, QStringLiteral("Lote"), nullptr);

    TConsulta lista(AliasPadrao);
    // The statement carries a named parameter, so it has to be prepared before ID_LOTE is bound
    // and bound before it is executed.
    lista.Preparar(LotesAcordosCancel::SQLConsultaLote());
    lista.Vincular(QStringLiteral("ID_LOTE"), id);
    lista.Executar();
    QMap<int, std::pair<int, bool>> linhas;   // carnê: status, with a cancellation date
    while (lista.Proximo())
        linhas.insert(lista.Valor(QStringLiteral("REFERENCIAL")).toInt(),
                      {lista.Valor(QStringLiteral("STATUS")).toInt(), !lista.Valor(QStringLiteral("DATA_CANCELAMENTO")).isNull()});
    ASSERT_EQ(linhas.size(), 2);
    // Compares status and date together: 6 with a cancellation date for the one still cancelled, 3
    // without a date for the reactivated one.
    EXPECT_EQ(linhas.value(cancelado), std::make_pair(6, true));
    EXPECT_EQ(linhas.value(reativado), std::make_pair(3, false));
}

// ---- Batch cancellation

// The first debt of an agreement cancels it for all; the others are passed
// over without occurrence or marking. The run's number follows the highest.
TEST_P(CancelamentoEmLote, PrimeiraDividaCancelaOAcordo)
{
    Parametro(QStringLiteral("FORMCANA"), QStringLiteral("5"));
    const int a = Divida(QStringLiteral("99.70"));
    const int b = Divida(QStringLiteral("99.71"));
    const int c = Divida(QStringLiteral("99.72"));
    const int acordo = Acordo({a, b}, 4);
    const int outro = Acordo({c}, 4);
    // coalesce gives 0 when no debt carries a run number yet, so the first run ever is number 1.
    const int anterior = Inteiro(QStringLiteral("select coalesce(max(D076), 0) from KOLT_LDIVIDA"));
    const int ocorrenciasAntes = Inteiro(QStringLiteral("select count(*) from UVE_OCORRENCIAS"));

    TCancelamentoEmLote run;
    run.Executar({a, b, c}, false, TInfoOcorrencia(), QString());

    EXPECT_EQ(StatusCarne(acordo), 6);
    EXPECT_EQ(StatusCarne(outro), 6);
    // Counts agreements, not debts: three debts were handed in, and a and b share one agreement.
    EXPECT_EQ(run.Cancelados(), 2);
    EXPECT_EQ(run.NumeroExecucao(), anterior + 1);
    EXPECT_EQ(Inteiro(QStringLiteral("select D076 from KOLT_LDIVIDA where D000 = %1").arg(a)), anterior + 1);
    EXPECT_EQ(Inteiro(QStringLiteral("select D076 from KOLT_LDIVIDA where D000 = %1").arg(c)), anterior + 1);
    // Asked with isNull because Inteiro would read an unmarked debt as 0. The debt passed over
    // carries neither the run number nor D075.
    EXPECT_TRUE(Banco().Valor(QStringLiteral("select D076 from KOLT_LDIVIDA where D000 = %1").arg(b)).isNull());
    EXPECT_TRUE(Banco().Valor(QStringLiteral("select D075 from KOLT_LDIVIDA where D000 = %1").arg(b)).isNull());
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from UVE_OCORRENCIAS")) - ocorrenciasAntes, 2);
    EXPECT_EQ(FFormulas, QList<int>({acordo, outro}));
    // The summary line sets the agreements cancelled, 2, against the debts handed in, 3.
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA like 'Cancelou 2 acordo(s) de 3%'")), 1);
}

// An agreement the server refuses in the middle of the first chunk is
// undone alone, with its occurrence and audit lines; the others of the
// chunk are written once each and carry one run number, drawn again after
// the chunk that first wrote it was undone.
TEST_P(CancelamentoEmLote, RecusaNoPrimeiroBlocoGuardaOsOutros)
{
    const int a = Divida(QStringLiteral("99.75"));
    const int b = Divida(QStringLiteral("99.76"));
    const int c = Divida(QStringLiteral("99.77"));
    const int primeiro = Acordo({a}, 4);
    const int recusado = Acordo({b}, 4);
    const int terceiro = Acordo({c}, 4);
    // The refusal hits the second of three, so work already done for the first is in the same
    // chunk when the error comes.
    RecusarCancelamento(recusado);
    const int anterior = Inteiro(QStringLiteral("select coalesce(max(D076), 0) from KOLT_LDIVIDA"));
    const int ocorrenciasAntes = Inteiro(QStringLiteral("select count(*) from UVE_OCORRENCIAS"));

    TCancelamentoEmLote run;
    run.Executar({a, b, c}, false, TInfoOcorrencia(), QString());

    EXPECT_EQ(StatusCarne(primeiro), 6);
    EXPECT_EQ(StatusCarne(recusado), 3);
    EXPECT_EQ(StatusCarne(terceiro), 6);
    EXPECT_EQ(run.Cancelados(), 2);
    ASSERT_EQ(run.Recusas().size(), 1);
    // The refusal names the debt that was handed in, not the agreement's carnê.
    EXPECT_EQ(run.Recusas().first().Item, QString::number(b));
    // The undone attempt leaves no gap: the number is still one above the highest before the run,
    // and a and c share it.
    EXPECT_EQ(run.NumeroExecucao(), anterior + 1);
    EXPECT_EQ(Inteiro(QStringLiteral("select D076 from KOLT_LDIVIDA where D000 = %1").arg(a)), anterior + 1);
    EXPECT_EQ(Inteiro(QStringLiteral("select D076 from KOLT_LDIVIDA where D000 = %1").arg(c)), anterior + 1);
    EXPECT_TRUE(Banco().Valor(QStringLiteral("select D076 from KOLT_LDIVIDA where D000 = %1").arg(b)).isNull());
    // The refused debt still points to its agreement; a cancellation that goes through clears
    // D012.
    EXPECT_EQ(Inteiro(QStringLiteral("select D012 from KOLT_LDIVIDA where D000 = %1").arg(b)), recusado);
    // One row for each agreement cancelled. A first or third agreement written again without
    // undoing the earlier attempt would make it more than 2.
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_ACORDOS_HISTORICO where REF_ACORDO in (%1, %2, %3)")
                          .arg(primeiro)
                          .arg(recusado)
                          .arg(terceiro)),
              2);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from UVE_OCORRENCIAS")) - ocorrenciasAntes, 2);
    // The space after the number keeps one carnê from matching another that begins with the same
    // digits, such as 12 and 123.
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA like '%Cancelou Acordo %1 %'")
                          .arg(recusado)),
              0);
    // Exactly 1 shows that redoing the chunk did not leave a second line.
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA like '%Cancelou Acordo %1 %'")
                          .arg(primeiro)),
              1);
}

// The list's condition on both servers: filing "S" lists only debts in
// execution, and without "Carnês com Pagamento" an agreement with an
// instalment at 4, 5 or 12 is left out.
TEST_P(CancelamentoEmLote, CondicaoDaLista)
{
    // One debt for each situation: not filed, in execution, being filed ("P"), and not filed but
    // with a payment. The shared beginning 99.8 lets the query below pick out these four.
    const int aberta = Divida(QStringLiteral("99.80"));
    const int executada = Divida(QStringLiteral("99.81"), QStringLiteral("S"));
    const int ajuizando = Divida(QStringLiteral("99.82"), QStringLiteral("P"));
    const int paga = Divida(QStringLiteral("99.83"));
    Acordo({aberta}, 3);
    Acordo({executada}, 3);
    Acordo({ajuizando}, 3);
    const int comPagamento = Acordo({paga}, 3);
    // A single instalment at 12 is enough to count as a payment; the agreement itself stays at 3.
    Banco().Executar(QStringLiteral("update KOLT_PARCELAS set STATUS = 12 where REFERENCIAL_CARNE = %1 and PARCELA = 2")
                         .arg(comPagamento));
    // Condicao returns a piece of SQL that is joined to a where clause, so it is tested by running
    // it on each server and not by comparing its text.
    const auto listadas = [&](bool emExecucao, bool comPagto) {
        const QList<int> dividas = InteirosSQL(AliasPadrao,
                                               QStringLiteral("select D000 from KOLT_LDIVIDA where D019 like '99.8%' and ")
                                                   + TCancelamentoEmLote::Condicao(emExecucao, comPagto),
                                               TValoresSQL());
        return QSet<int>(dividas.begin(), dividas.end());
    };
    // The debt filed as "P" appears in none of the three lists: it is neither in execution nor
    // unfiled.
    EXPECT_EQ(listadas(true, true), QSet<int>({executada}));
    EXPECT_EQ(listadas(false, false), QSet<int>({aberta}));
    EXPECT_EQ(listadas(false, true), QSet<int>({aberta, paga}));
}

// ---- Batch reactivation

TEST_P(ReativacaoEmLote, ReativaOuRecusaCadaDivida)
{
    const int a = Divida(QStringLiteral("99.90"));
    const int b = Divida(QStringLiteral("99.91"));
    const int semHistorico = Divida(QStringLiteral("99.92"));
    const int c = Divida(QStringLiteral("99.93"));
    const int d = Divida(QStringLiteral("99.94"));
    // a and b in one agreement, with a payment: back at 4.
    const int pago = Acordo({a, b}, 4, {1}, 4);
    // Cancelled while instalment 1 is paid, so that the reactivation has to choose between 3 and
    // 4.
    CancelaAcordo(pago, QStringLiteral("Lote"), true, -1);
    // c and d in one agreement; d went on into a later one, still active.
    const int partilhado = Acordo({c, d}, 4);
    CancelaAcordo(partilhado, QStringLiteral("Lote"), true, -1);
    const int posterior = Acordo({d}, 4);
    // Cancelled as well before the run, and partilhado is refused all the same: that d went into a
    // later agreement is enough, whatever became of it.
    CancelaAcordo(posterior, QStringLiteral("Lote"), true, -1);

    TReativacaoEmLote run;
    // b comes after a, by whose turn the shared agreement is active again; it is neither counted a
    // second time nor refused. A refusal does not stop the run: c is still judged after
    // semHistorico.
    run.Executar({a, b, semHistorico, c});

    // Back at 4 and not 3, because one of its instalments is paid.
    EXPECT_EQ(StatusCarne(pago), 4);
    // The reactivation ties each debt of the agreement to it again, b included, although a was the
    // one that started it.
    EXPECT_EQ(Inteiro(QStringLiteral("select D012 from KOLT_LDIVIDA where D000 = %1").arg(b)), pago);
    EXPECT_EQ(StatusCarne(partilhado), 6);
    EXPECT_EQ(run.Reativados(), 1);
    // The refusals stand in the order of the debts handed in. A debt without a cancelled agreement
    // shows Ref_Acordo = 0.
    EXPECT_EQ(run.Recusas(),
              QStringList({QStringLiteral("D000 = %1 - Ref_Acordo = 0 - Não existe acordo cancelado para esta divida").arg(semHistorico),
                           QStringLiteral("D000 = %1 - Ref_Acordo = %2 - Existe outro acordo para esta dívida").arg(c).arg(partilhado)}));
}

// One transaction for the run: an error undoes what the run had done.
// The list's codes as the clerk reads them; books and people unknown or
// absent read as the list shows them.
TEST_P(ReativacaoEmLote, TextosDaLista)
{
    // The key 9301 and the book number 77 differ on purpose, so a text showing the key instead of
    // the number would be noticed.
    Banco().Executar(QStringLiteral("insert into KOLT_LIVROS (REFERENCIAL, LIVRO, ANO) values (9301, 77, 2024)"));
    const int pessoa = TDadosTeste(AliasPadrao).Pessoa(QStringLiteral("Maria da Reativação"));
    TTextosReativacao textos;
    // Stands for a null column, as the list would read it.
    const QVariant nulo;
    // The two book columns treat a missing book differently: D002 null, 0 or unknown reads "Sem
    // Livro", whereas D026 null, -1 or unknown stays empty. A null D016 reads like "N".
    const struct {
        const char *caso;
        QString obtido;
        QString esperado;
    } casos[] = {
        {"D016 P", TTextosReativacao::Ajuizamento(QStringLiteral("P")), QStringLiteral("Em Ajuizamento")},
        {"D016 S", TTextosReativacao::Ajuizamento(QStringLiteral("S")), QStringLiteral("Em Execução")},
        {"D016 N", TTextosReativacao::Ajuizamento(QStringLiteral("N")), QStringLiteral("Não Ajuizado")},
        {"D016 nulo", TTextosReativacao::Ajuizamento(nulo), QStringLiteral("Não Ajuizado")},
        {"D029 nulo", TTextosReativacao::Status(nulo), QString()},
        {"D002 livro", textos.LivroDivida(9301), QStringLiteral("77")},
        {"D002 nulo", textos.LivroDivida(nulo), QStringLiteral("Sem Livro")},
        {"D002 zero", textos.LivroDivida(0), QStringLiteral("Sem Livro")},
        {"D002 sem livro", textos.LivroDivida(9399), QStringLiteral("Sem Livro")},
        {"D026 livro", textos.LivroExecucao(9301), QStringLiteral("77")},
        {"D026 -1", textos.LivroExecucao(-1), QString()},
        {"D026 nulo", textos.LivroExecucao(nulo), QString()},
        {"D026 sem livro", textos.LivroExecucao(9399), QString()},
        {"D011 pessoa", textos.Pessoa(pessoa), QStringLiteral("Maria da Reativação")},
        {"D011 nulo", textos.Pessoa(nulo), QString()},
        {"D011 sem pessoa", textos.Pessoa(-5), QString()},
    };
    for (const auto &c : casos)
        EXPECT_EQ(c.obtido, c.esperado) << c.caso;
    // Asks just for some text for a known status; the wording is not fixed here.
    EXPECT_FALSE(TTextosReativacao::Status(1).isEmpty());
}

// The first agreement is reactivated and the second fails with an error, not with a refusal; the
// first must then be cancelled again, which shows that the run commits nothing on the way.
TEST_P(ReativacaoEmLote, ErroDesfazTudo)
{
    const int a = Divida(QStringLiteral("99.95"));
    const int b = Divida(QStringLiteral("99.96"));
    const int primeiro = Acordo({a}, 3);
    CancelaAcordo(primeiro, QStringLiteral("Lote"), true, -1);
    const int segundo = Acordo({b}, 3);
    CancelaAcordo(segundo, QStringLiteral("Lote"), true, -1);

    TProgressoTeste progresso;
    // The second agreement's carnê is gone when its turn comes.
    progresso.AposItem = [&](int feitos) {
        // From the second agreement on, the factory hands out an empty pointer, so the
        // reactivation finds no deposits object and ends in an error.
        if (feitos == 1)
            TFabrica<IDepositoJudicial>::Registrar([] { return std::unique_ptr<IDepositoJudicial>(); });
    };
    TReativacaoEmLote run(&progresso);
    // The error leaves Executar itself, unlike the refusals, which are gathered in Recusas while
    // the run goes on.
    EXPECT_TRUE(Lancado<EKoltErro>([&] { run.Executar({a, b}); }).has_value());
    EXPECT_EQ(StatusCarne(primeiro), 6);
    EXPECT_EQ(StatusCarne(segundo), 6);
    // Checks the debt as well as the carnê: a is detached from its agreement again, as after the
    // cancellation.
    EXPECT_TRUE(Banco().Valor(QStringLiteral("select D012 from KOLT_LDIVIDA where D000 = %1").arg(a)).isNull());
}

// ---- The wizard

// Screens answering from a script; screen 3 cancels when told to.
class TTelasTeste : public ITelasCancelamentoAcordo
{
public:
    // One answer per screen shown, taken in order: 1 goes on and -1 goes back. The script has to
    // match the path, so a screen visited twice needs two answers.
    QQueue<int> resultados;
    QQueue<QString> numeros;     // typed on screen 2
    // What is typed on screen 2: 0 for an agreement number, 1 for an inscription.
    int opcao = 0;
    QList<int> telas;            // screens shown, in order
    QList<int> acordosTela03;
    bool cancelarNaTela03 = false;

    int Tela01(QString &retorno) override
    {
        telas.append(1);
        retorno = QStringLiteral("1");
        return Proximo();
    }
    int Tela02(int &opcaoTela, QString &numero) override
    {
        telas.append(2);
        opcaoTela = opcao;
        // With no number left the argument stays as the wizard passed it.
        if (!numeros.isEmpty())
            numero = numeros.dequeue();
        return Proximo();
    }
    int Tela03(int acordo, QString &desfecho) override
    {
        telas.append(3);
        acordosTela03.append(acordo);
        const int r = Proximo();
        // Cancels just when the answer is to go on, so a visit answered with -1 leaves the
        // agreement alone even with the flag set. The text returned ends up as the result of
        // CarregarTelas.
        if (r == 1 && cancelarNaTela03)
            desfecho = TctrCancelamentoAcordo::CancelarAcordo(acordo);
        return r;
    }

private:
    // A script that has run out answers 0, which is neither on nor back.
    int Proximo() { return resultados.isEmpty() ? 0 : resultados.dequeue(); }
};

// Follows the wizard through its screens. A refusal leaves CarregarTelas as an exception, and the
// list of screens shown proves how far it got.
TEST_P(CancelamentoAcordos, AssistentePorNumeroEInscricao)
{
    TDialogosEstritos dialogos;
    const int divida = Divida(QStringLiteral("99.100"));
    const int carne = Acordo({divida}, 3);
    {
        SCOPED_TRACE("inscrição sem dívidas");
        TTelasTeste telas;
        telas.opcao = 1;
        telas.numeros << QStringLiteral("00000000000000000000000001");
        telas.resultados << 1 << 1;
        const auto recusa = Lancado<ERecusa>([&] { TctrCancelamentoAcordo(telas).CarregarTelas(); });
        ASSERT_TRUE(recusa.has_value());
        EXPECT_EQ(recusa->Mensagem(), QStringLiteral("Número de Inscrição não encontrado, tente novamente."));
        EXPECT_EQ(telas.telas, QList<int>({1, 2}));
        // The refusal is thrown and not shown: the logic opened no dialog of its own.
        EXPECT_TRUE(dialogos.mensagens.isEmpty());
    }
    {
        SCOPED_TRACE("inscrição com dívidas");
        TTelasTeste telas;
        telas.opcao = 1;
        telas.numeros << QStringLiteral("99.100");
        telas.resultados << 1 << 1;
        // An inscription that has debts passes screen 2 but does not lead to screen 3; the wizard
        // ends with this fixed text.
        EXPECT_EQ(TctrCancelamentoAcordo(telas).CarregarTelas(), TctrCancelamentoAcordo::MetodoNaoImplementado);
        EXPECT_EQ(telas.telas, QList<int>({1, 2}));
    }
    {
        SCOPED_TRACE("acordo inexistente");
        TTelasTeste telas;
        telas.numeros << QStringLiteral("999999");
        telas.resultados << 1 << 1;
        const auto recusa = Lancado<ERecusa>([&] { TctrCancelamentoAcordo(telas).CarregarTelas(); });
        ASSERT_TRUE(recusa.has_value());
        EXPECT_EQ(recusa->Mensagem(), QStringLiteral("Número de Acordo não encontrado, tente novamente."));
        EXPECT_EQ(telas.telas, QList<int>({1, 2}));
    }
    {
        SCOPED_TRACE("o acordo, voltar, depois cancelado");
        TTelasTeste telas;
        telas.numeros << QString::number(carne) << QString::number(carne);
        // Screen 1 on, screen 2 on, screen 3 back, screen 2 on, screen 3 on, which gives 1, 2, 3,
        // 2, 3. Screen 2 comes up twice, hence the two numbers above.
        telas.resultados << 1 << 1 << -1 << 1 << 1;
        telas.cancelarNaTela03 = true;
        EXPECT_EQ(TctrCancelamentoAcordo(telas).CarregarTelas(), QStringLiteral("Acordo %1 cancelado com sucesso!").arg(carne));
        EXPECT_EQ(telas.telas, QList<int>({1, 2, 3, 2, 3}));
        EXPECT_EQ(StatusCarne(carne), 6);
    }
    {
        SCOPED_TRACE("número além de 32 bits");
        // 9999999999 is above 2147483647, the highest 32-bit integer: a conversion error, not the
        // answer that there is no such agreement.
        EXPECT_TRUE(Lancado<EErroConversao>([] { TctrCancelamentoAcordo::ExisteAcordoNum(QStringLiteral("9999999999")); })
                        .has_value());
    }
}

// What screen 2 may hand on: each refusal with its text, nothing thrown for
// a number that leads somewhere.
TEST_P(CancelamentoAcordos, SelecaoDoAssistente)
{
    // Has no agreement, and its inscription is accepted all the same: the choice by inscription
    // asks for a debt, not for an agreement.
    Divida(QStringLiteral("99.130"));
    const int carne = Acordo({Divida(QStringLiteral("99.131"))}, 3);
    // Blanks count as nothing typed, for either option. An agreement number is looked up among
    // agreements and an inscription among debts, each with its own refusal.
    const struct {
        int opcao;
        QString numero;
        const char *recusa;   // empty: accepted
    } casos[] = {
        {0, QString(), "Você tem que informar um númedo de acordo ou uma inscrição para prosseguir."},
        {1, QStringLiteral("  "), "Você tem que informar um númedo de acordo ou uma inscrição para prosseguir."},
        {0, QStringLiteral("999999"), "Número de Acordo não encontrado, tente novamente."},
        {1, QString(26, u'9'), "Número de Inscrição não encontrado, tente novamente."},
        {0, QString::number(carne), ""},
        {1, QStringLiteral("99.130"), ""},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.numero.toStdString());
        const auto recusa = Lancado<ERecusa>([&] { TctrCancelamentoAcordo::ConferirSelecao(caso.opcao, caso.numero); });
        if (*caso.recusa == '\0') {
            EXPECT_FALSE(recusa.has_value());
        } else {
            ASSERT_TRUE(recusa.has_value());
            // The table holds the texts as char pointers, so the accents have to be read as UTF-8
            // before comparing.
            EXPECT_EQ(recusa->Mensagem(), QString::fromUtf8(caso.recusa));
            EXPECT_EQ(recusa->Titulo(), QStringLiteral("Atenção!!!"));
        }
    }
    EXPECT_TRUE(Lancado<EErroConversao>([] { TctrCancelamentoAcordo::ConferirSelecao(0, QStringLiteral("9999999999")); })
                    .has_value());
}

// The cancellation formula of the module gets the cancelled carnê as
// I_RefCarne: its line divides by zero for carnê 42 only.
TEST_P(CancelamentoAcordos, FormulaDeCancelamentoRecebeOCarne)
{
    // The formula's failure is told by the deposits, outside this logic.
    TDialogosEstritos dialogos(false);
    // One above the highest code in use, so the formula cannot clash with one already in the
    // table.
    const int codigo = Banco().Valor(QStringLiteral("select coalesce(max(CODIGO), 0) + 1 from UVE_FORMULAS_DE_CALCULO")).toInt();
    Banco().Executar(QStringLiteral("insert into UVE_FORMULAS_DE_CALCULO (CODIGO, MODULO, NOME, TIPO, COMPETENCIA, TABELA, "
                                    "ATIVO) values (%1, 'KOLT', 'Cancelamento', 5, '', 'KOLT_LDivida', 1)")
                         .arg(codigo));
    const int item = Banco().Valor(QStringLiteral("select coalesce(max(REF_FORMULA_ITEM), 0) + 1 from UVE_FORMULA")).toInt();
    // For carnê 41 the line gives 1 / -1, a valid result; for 42 the divisor is 0. A failure at 42
    // alone proves that the carnê number reached the formula.
    Banco().Executar(QStringLiteral("insert into UVE_FORMULA (REF_FORMULA_ITEM, CODIGO, ORDEM, RESULTADO, EXPRESSAO) "
                                    "values (%1, %2, 1, 'T_X', '1 / (I_RefCarne - 42)')")
                         .arg(item)
                         .arg(codigo));
    // The parameter holds the code of the formula to run, here the one just inserted.
    Parametro(QStringLiteral("FORMCANA"), QString::number(codigo));
    // Made directly and not through the factory, which in this fixture would return the object
    // that records calls and calculates nothing.
    TDepositoJudicial deposito;
    deposito.CalculoFracaoFormula(41);
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    EXPECT_ANY_THROW(deposito.CalculoFracaoFormula(42));
    ASSERT_FALSE(dialogos.mensagens.isEmpty());
    EXPECT_TRUE(dialogos.mensagens.last().texto.startsWith(QStringLiteral("Erro na Linha '")))
        << dialogos.mensagens.last().texto.toStdString();
    // Reads 0 even though the second calculation ended in an error.
    EXPECT_EQ(CalculoUsuarios(), 0);
}

// Screen 3 offers the cancellation only for an agreement printed,
// delivered or with payments.
TEST_P(CancelamentoAcordos, DemonstrativoHabilitaPelaSituacao)
{
    // Values on both sides of the range 2 to 5: 1 below it, 6 and 10 above it.
    for (const int status : {1, 2, 3, 4, 5, 6, 10}) {
        SCOPED_TRACE(status);
        // The status is added to the inscription, so status 1 gives 99.111 and status 10 gives
        // 99.1110, and no two rows share a debt.
        const int carne = Acordo({Divida(QStringLiteral("99.11%1").arg(status))}, 3, {}, status);
        const TDemonstrativoAcordo d = TctrCancelamentoAcordo::Demonstrativo(carne);
        EXPECT_EQ(d.PodeCancelar, status >= 2 && status <= 5);
        // The statement is filled for each status, also where cancelling is not offered.
        EXPECT_EQ(d.TotalParcelas, 3);
        EXPECT_EQ(d.Parcelas->Quantidade(), 3);
    }
}

// The process as PROC_ACO asks: mandatory (0) refused without one;
// optional (2) cancelled ends the cancellation quietly, and confirmed with
// its fields left empty lets it through.
TEST_P(CancelamentoAcordos, ProcessoDoCancelamento)
{
    // Its queue starts empty, so the first two requests are answered as closed without OK; an
    // answer is queued only for the third.
    TJanelaProcessoCancelamento janela;
    const int carne = Acordo({Divida(QStringLiteral("99.120"))}, 3);
    Parametro(QStringLiteral("PROC_ACO"), QStringLiteral("0"));
    const auto recusa = Lancado<ERecusa>([&] { TctrCancelamentoAcordo::CancelarAcordo(carne); });
    ASSERT_TRUE(recusa.has_value());
    EXPECT_EQ(recusa->Mensagem(), QStringLiteral("É necessário definir um processo para cancelar acordos!"));
    EXPECT_EQ(StatusCarne(carne), 3);
    Parametro(QStringLiteral("PROC_ACO"), QStringLiteral("2"));
    // Thrown as EAbortado and not as ERecusa: the clerk gave up, so there is no text to show, and
    // the agreement stays active.
    EXPECT_THROW(TctrCancelamentoAcordo::CancelarAcordo(carne), EAbortado);
    EXPECT_EQ(StatusCarne(carne), 3);
    // Accepted with nothing filled in, which is enough when the process is optional.
    TRespostaProcesso vazio;
    vazio.Aceito = true;
    janela.respostas.enqueue(vazio);
    TctrCancelamentoAcordo::CancelarAcordo(carne);
    EXPECT_EQ(StatusCarne(carne), 6);
    // Each attempt opened the dialog once, the two that ended without a cancellation included.
    ASSERT_EQ(janela.pedidos.size(), 3);
    EXPECT_TRUE(janela.pedidos[0].Obrigatorio);
    EXPECT_FALSE(janela.pedidos[1].Obrigatorio);
    EXPECT_EQ(janela.pedidos[1].Assunto, 110);
}

} // namespace

// Instantiation goes by suite: the derived fixtures do not inherit it, so each needs its own line
// or its tests would not run on any server. PodeCancelarAcordo is a plain TEST without a database
// and runs once.
INSTANTIATE_TEST_SUITE_P(Servidores, CancelamentoAcordos, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
INSTANTIATE_TEST_SUITE_P(Servidores, CancelamentoEmLote, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
INSTANTIATE_TEST_SUITE_P(Servidores, ReativacaoEmLote, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
