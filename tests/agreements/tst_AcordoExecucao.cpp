/*
 * Drives an agreement over debts in court execution, from the choice of processes to the saved
 * carnê, against the database servers that ServidoresDeTeste returns. SetUp puts the session date,
 * the parameters and a debtor in place; the tests then add processes and debts by SQL helpers and
 * open the agreement through Abrir. From there the order is Selecionar, Confirmar, the expense
 * steps, CalcularAcordo, EscolherPrevia and the save, since each stage feeds the next. Refusals
 * are compared by their message and results are read back by SQL. The session date, the factories
 * and the calculator's user count are shared by the whole process, so TearDown puts them back.
 */
#include "AcordoExecucao.h"

#include "AcessosTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "Calculo.h"
#include "FuncoesDB.h"
#include "CatalogoBanco.h"
#include "DadosTeste.h"
#include "DepositosJudiciais.h"
#include "DialogosEstritos.h"
#include "DialogosTeste.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "FuncoesDatas.h"
#include "Info.h"
#include "ProcessaAcordo.h"
#include "dmValoresExecucao.h"

#include <gtest/gtest.h>

#include <QDate>

#include <memory>
#include <tuple>

namespace tstAcordoExecucao {

// Divida stamps it on the debts and Abrir opens by it. That is how a process that was not passed
// to Abrir still appears in the list, such as p2 in EscolhaDosProcessos.
const QString Inscricao = QStringLiteral("8101");

// Cancels like the real deposits, but refuses the carnê named.
class TDepositoRecusando : public TDepositoJudicial
{
public:
    // Static because the factory builds the object itself and a test has no instance to configure.
    // The value outlives the test, so it is set before the type is registered.
    static inline int Recusado = 0;
    void CancelarAcordo(int carne, bool comPagamento, int lote, const QString &tela) override
    {
        // The real cancellation runs before the throw, so the refused carnê has already been
        // changed when the error leaves. Undoing the simulation therefore has to cover this carnê
        // as well as those cancelled before it.
        TDepositoJudicial::CancelarAcordo(carne, comPagamento, lote, tela);
        if (carne == Recusado)
            throw EKoltErro(QStringLiteral("Acordo com pendência."));
    }
};

// Cancels like the real deposits, but the connection drops at the carnê
// named.
class TDepositoSemConexao : public TDepositoJudicial
{
public:
    // Static for the same reason as Recusado: the instance comes out of the factory.
    static inline int Carne = 0;
    void CancelarAcordo(int carne, bool comPagamento, int lote, const QString &tela) override
    {
        // Thrown before the base call, so the named carnê is untouched while one handled earlier
        // is already cancelled. The error carries the type ConexaoPerdida so the test can check
        // that the kind survives the way up.
        if (carne == Carne)
            throw EBancoDados(EBancoDados::TTipo::ConexaoPerdida, QStringLiteral("A conexão caiu."), QString(), QString());
        TDepositoJudicial::CancelarAcordo(carne, comPagamento, lote, tela);
    }
};

// Fixture of the TEST_P cases. A new object is built for each test, so the queued dialog answers,
// the access keys and FAviso start fresh, unlike the process-wide state that SetUp changes.
class AcordoExecucao : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        // Info.Data is global, so the value found here is kept and TearDown puts it back for the
        // tests that follow.
        FDataSessao = Info.Data;
        // The session takes the server's day, not the local one. The tests compare due dates and
        // limits with the server's date, and two clocks on different days would shift them by one.
        Info.Data = ServerNow().date();
        // Both implementations go into process-wide factories. A test that needs another deposit
        // behaviour registers its own after this point, and TearDown removes whichever is there.
        RegistrarValoresExecucao();
        RegistrarDepositoJudicial();
        AtualizaGenerator(QStringLiteral("KOLT_CARNES_1"), QStringLiteral("KOLT_CARNES"), QStringLiteral("REFERENCIAL"));
        AtualizaGenerator(QStringLiteral("KOLT_PARCELAS_1"), QStringLiteral("KOLT_PARCELAS"), QStringLiteral("REFERENCIAL"));
        FDados = std::make_unique<TDadosTeste>(AliasPadrao);
        FDevedor = FDados->Pessoa(QStringLiteral("Executado"));
        // A permissive baseline: MinAcord 1 lets a debt of 100 pass, FORMINFO 1 lets a selection
        // be confirmed without a formula and PRACOIND "S" lets processes be chosen one by one. A
        // test overrides what it studies with Parametro, mostly before Abrir; changing a value
        // here can alter the outcome of tests that don't mention it.
        const QList<std::pair<QString, QString>> parametros = {
            {QStringLiteral("MinAcord"), QStringLiteral("1")},   {QStringLiteral("MinParc"), QStringLiteral("0")},
            {QStringLiteral("NPARC_EE"), QStringLiteral("12")},  {QStringLiteral("MIVAL_EE"), QStringLiteral("0")},
            {QStringLiteral("PRVMMSSE"), QStringLiteral("S")},   {QStringLiteral("DTPRIPAR"), QStringLiteral("S")},
            {QStringLiteral("DIAS1PAR"), QStringLiteral("0")},   {QStringLiteral("ATUA_DAT"), QStringLiteral("1")},
            {QStringLiteral("FORMINFO"), QStringLiteral("1")},   {QStringLiteral("ACPREAJU"), QStringLiteral("N")},
            {QStringLiteral("PRACOIND"), QStringLiteral("S")},   {QStringLiteral("ACORAPEN"), QStringLiteral("N")},
            {QStringLiteral("BLACREPR"), QStringLiteral("0")},   {QStringLiteral("ALTVPEXE"), QStringLiteral("0")},
            {QStringLiteral("GAREPGTO"), QStringLiteral("0")},   {QStringLiteral("GRUPAGTO"), QStringLiteral("0")},
            {QStringLiteral("TRAMPGTO"), QStringLiteral("0")},   {QStringLiteral("HONOPGTO"), QStringLiteral("0")},
            {QStringLiteral("FORMACOE"), QStringLiteral("0")},   {QStringLiteral("ACORDO"), QStringLiteral("1")},
            {QStringLiteral("PARC_RAT"), QStringLiteral("0")},   {QStringLiteral("TOL_VENC"), QString()}};
        for (const auto &[codigo, valor] : parametros)
            Parametro(codigo, valor);
    }
    void TearDown() override
    {
        // Brings the calculator's user count down to zero, so a test that ended early doesn't hand
        // its calculator to the next one. The loop relies on CalculoFinaliza lowering the count.
        while (CalculoUsuarios() > 0)
            CalculoFinaliza();
        Info.Data = FDataSessao;
        // Without this, a deposit double registered by one test would still be served to the next.
        TFabrica<IDepositoJudicial>::Remover();
        TFabrica<IValoresExecucao>::Remover();
        TesteBancoDividas::TearDown();
    }

    // Sets a KOLT parameter whether or not it exists yet: the old rows are deleted first, for
    // whatever COMPETENCIA, then one row with an empty COMPETENCIA is written. Calling it again in
    // the same test replaces the value.
    void Parametro(const QString &codigo, const QString &valor)
    {
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = :P"),
                    {{QStringLiteral("P"), codigo}});
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, VALOR, TAMANHO) "
                                   "values ('KOLT', :P, '', 'C', :V, 255)"),
                    {{QStringLiteral("P"), codigo}, {QStringLiteral("V"), valor}});
    }

    // An open execution process; mestre 0: its own master.
    int Processo(int numero, int mestre = 0)
    {
        const int id = FDados->Execucao(0, QString::number(numero), 2024);
        // A process without a master points to itself, and its id is known after the insert, hence
        // the second statement. In ApensadosJuntos the three processes share the id of mestre in
        // ID_MESTRE, which makes them one group.
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_EXECUCAO set ID_MESTRE = :M where ID_EXECUCAO = :E"),
                    {{QStringLiteral("M"), mestre > 0 ? mestre : id}, {QStringLiteral("E"), id}});
        return id;
    }

    // A filed debt of the inscription in the process.
    int Divida(int execucao, double valor)
    {
        // The amount is the part that varies, and the tests count on it reaching the agreement
        // with nothing added: in ValoresEditadosNaNota a debt of 900 must split into three
        // instalments of 300 for the numbers to hold.
        TDividaTeste divida;
        divida.Ano = QStringLiteral("2020");
        divida.Inscricao = Inscricao;
        divida.Devedor = FDevedor;
        divida.Ajuizamento = QStringLiteral("S");
        divida.Execucao = execucao;
        return FDados->Inscrever(divida, {{valor, 0, QDate(2020, 3, 10)}}).Divida;
    }

    // Opens the agreement with its processes already listed, so the caller can go straight to
    // Selecionar or Confirmar. Parameters that affect the opening must be written before this
    // call.
    std::unique_ptr<TAcordoExecucao> Abrir(int execucao, TModoAcordoExecucao modo = TModoAcordoExecucao::Novo,
                                           const QList<int> &conc = {})
    {
        TAcordoExecucao::TAbertura a;
        a.Modo = modo;
        // A redo gets no inscription; its processes come from conc instead, as RefazerNaoAtualiza
        // shows with {p1, p2}.
        a.Inscricao = modo == TModoAcordoExecucao::Refazer ? QString() : Inscricao;
        a.Devedor = FDevedor;
        a.Modulo = QStringLiteral("IPTU");
        a.IdExecucao = execucao;
        a.ConcExecucoes = conc;
        a.AtuaRefaz = modo == TModoAcordoExecucao::Refazer ? 3 : 0;
        auto acordo = std::make_unique<TAcordoExecucao>(a);
        // Lists by the grouping the agreement itself starts with, which depends on the parameters:
        // with ACORAPEN "S" it is PorApensamento. The tests read Processos and Selecionadas after
        // this.
        acordo->ListarProcessos(acordo->Agrupamento());
        return acordo;
    }

    // Through the expense page to the agreement's schedule of n instalments.
    void AtePaginaDeParcelas(TAcordoExecucao &acordo, int parcelas)
    {
        // The caller must have had a true Confirmar first. ConfirmarDespesas hands the expense
        // dates to the calculator before CalcularAcordo uses it, and EscolherPrevia needs the
        // forecast that CalcularAcordo fills, so parcelas must be one of its options.
        acordo.CalcularDespesas();
        acordo.ConfirmarDespesas();
        acordo.CalcularAcordo();
        acordo.EscolherPrevia(parcelas);
    }

    QVariant Valor(const QString &sql, const TValoresSQL &valores = {}) { return ValorUnicoSQL(AliasPadrao, sql, valores); }
    // Counts the whole table, so the tests compare it before and after an action instead of with a
    // fixed number.
    int Carnes() { return Valor(QStringLiteral("select count(1) from KOLT_CARNES")).toInt(); }

    // The message of the refusal the action throws; empty when none.
    template <typename TAcao>
    static QString Recusa(TAcao &&acao)
    {
        // Catches EKoltErro and types derived from it; an unrelated exception passes through and
        // fails the test. An action that succeeds gives an empty text, so comparing with QString()
        // asserts that nothing was refused.
        try {
            acao();
        } catch (const EKoltErro &erro) {
            return erro.Mensagem();
        }
        return QString();
    }

    // The save as the window runs it: the checks, the clerk's answer to
    // the agreement's confirmation, then the save. False when nothing was
    // saved; the checks' notice is kept in FAviso.
    bool Salvar(TAcordoExecucao &acordo, bool confirmar = true)
    {
        // The checks can throw, and then FAviso keeps its former text and the save is not reached.
        // The exception goes to the caller, which is why the tests wrap this method in Recusa or
        // Lancado.
        const TConferenciaAcordo conferencia = acordo.ConferirGravacao();
        FAviso = conferencia.Aviso;
        // The short circuit matters: a check that is not ready or a declined confirmation stops
        // before acordo.Salvar, so nothing is written and no later question is asked.
        return conferencia.Pronta && confirmar && acordo.Salvar(conferencia);
    }

    // Joined into the failure output of the assertions, so that a Confirmar returning false shows
    // what the dialogs had told the clerk.
    QStringList Mensagens() const
    {
        QStringList textos;
        for (const auto &m : FDialogos.mensagens)
            textos.append(m.texto);
        return textos;
    }

    // A pointer because it is built in SetUp, once the base has run, and not together with the
    // fixture.
    std::unique_ptr<TDadosTeste> FDados;
    int FDevedor = 0;
    QDate FDataSessao;
    // Holds the answers queued for questions still to come and records the questions and messages
    // already shown. An answer must be queued before the save that asks for it.
    TDialogosEstritos FDialogos;
    // The access keys the clerk holds. The tests that edit instalment values put
    // KOLT_GERE_ALTVPEXE here before calling AlterarValor.
    TAcessosTeste FAcessos;
    // Notice of the latest checks that returned. It is stored before the confirmation is weighed,
    // so it can be read even when the clerk declines.
    QString FAviso;
};

// The first fee instalment differentiated only within PARCMAX1; the last
// absorbs the cents either way.
TEST(AcordoExecucaoHonorarios, PrimeiraParcelaDiferenciada)
{
    // calculadora is what the calculator proposed for the instalments and esperado what must come
    // out of it.
    struct TCaso {
        int parcelas;
        bool diferenciar;
        QList<double> calculadora;
        QList<double> esperado;
    };
    // First case: 40% of 1000 is 400 and the other 600 is split into two of 300. Second: 4
    // instalments exceed the limit of 3, so the calculator's values stay. Third: no
    // differentiation, but three times 333.33 is 999.99, so the last one takes the missing cent.
    // Fourth: a single instalment keeps the full 1000, not 40% of it.
    const QList<TCaso> casos = {
        {3, true, {333.33, 333.33, 333.34}, {400.00, 300.00, 300.00}},
        {4, true, {250.00, 250.00, 250.00, 250.00}, {250.00, 250.00, 250.00, 250.00}},
        {3, false, {333.33, 333.33, 333.33}, {333.33, 333.33, 333.34}},
        {1, true, {1000.00}, {1000.00}},
    };
    // The lists are compared for exact equality, so the function has to return values already
    // rounded to cents; a stray binary fraction would fail here.
    for (const TCaso &caso : casos)
        EXPECT_EQ(HonorariosDiferenciados(1000.00, caso.parcelas, caso.diferenciar, 40, 3, caso.calculadora), caso.esperado)
            << caso.parcelas;
}

// Nothing chosen is refused; the chosen process gives its debts once each.
TEST_P(AcordoExecucao, EscolhaDosProcessos)
{
    const int p1 = Processo(11), p2 = Processo(12);
    const int d1 = Divida(p1, 100), d2 = Divida(p1, 200);
    // The second process is there to be listed but not chosen, so its debt must be absent from
    // Dividas below.
    Divida(p2, 300);
    auto acordo = Abrir(p1);
    EXPECT_EQ(acordo->Processos().Quantidade(), 2);
    EXPECT_FALSE(acordo->TodasDividas());
    EXPECT_EQ(acordo->Cabecalho(), QStringLiteral("Selecione o Processo de Execução Fiscal"));

    // Selecionar replaces the former selection, so the empty list clears whatever was marked. The
    // refusal that follows leaves the agreement usable, and the same object is confirmed next.
    acordo->Selecionar({});
    EXPECT_EQ(Recusa([&] { acordo->Confirmar(); }), QStringLiteral("Escolha pelo menos um processo!!!"));

    acordo->Selecionar({p1});
    ASSERT_TRUE(acordo->Confirmar()) << Mensagens().join(u'|').toStdString();
    // The comparison includes the order: the debts come as they were created, d1 before d2.
    EXPECT_EQ(acordo->Dividas(), (QList<int>{d1, d2}));
    EXPECT_EQ(acordo->Execucoes(), (QList<int>{p1}));
}

// Each process shows its court's number and the signed sum of its debts'
// amendments (reversals left out), which the paid or discounted part counts.
TEST_P(AcordoExecucao, VaraEAditamentosDosProcessos)
{
    const int p1 = Processo(21), p2 = Processo(22);
    const int d1 = Divida(p1, 100), d2 = Divida(p1, 200);
    Divida(p2, 300);
    // The id 7701 and the number 3 differ on purpose: VARA must show NR_VARA, not the key stored
    // in the process.
    ExecutarSQL(AliasPadrao, QStringLiteral("insert into KOLT_VARAS (ID_VARA, NR_VARA) values (7701, 3)"), {});
    FDados->AlterarExecucao(p1, QStringLiteral("ID_VARA"), 7701);
    int id = 7700;
    // The expected sums show that TIPO_LANCAMENTO 0 adds and 1 subtracts: d1 gives 40, d2 gives 15
    // - 5 = 10, and the process 50. The reversed row carries 1000 so that counting it would be
    // plain in the total.
    for (const auto &[divida, tipo, estorno, valor] :
         {std::tuple{d1, 0, "N", 40.0}, std::tuple{d2, 0, "N", 15.0}, std::tuple{d2, 1, "N", 5.0},
          std::tuple{d1, 0, "S", 1000.0}}) {
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_DETALHE_ADITAMENTOS (ID_ADITAMENTO, REF_LDIVIDA, ESTORNO, "
                                   "TIPO_LANCAMENTO, VALOR) values (:ID, :D, :E, :T, :V)"),
                    {{QStringLiteral("ID"), ++id}, {QStringLiteral("D"), divida},
                     {QStringLiteral("E"), QString::fromLatin1(estorno)}, {QStringLiteral("T"), tipo},
                     {QStringLiteral("V"), valor}});
    }
    auto acordo = Abrir(p1);
    TConjuntoDados &processos = acordo->Processos();
    // The data set has a current row: Localizar moves to p1 and the Valor calls read from there.
    // Reading p2 later needs another Localizar first.
    ASSERT_TRUE(processos.Localizar(QStringLiteral("ID_EXECUCAO"), p1));
    EXPECT_EQ(processos.Valor(QStringLiteral("VARA")).toInt(), 3);
    EXPECT_DOUBLE_EQ(processos.Valor(QStringLiteral("VL_ADITAMENTOS")).toDouble(), 50.0);
    // The debts have no payment or discount of their own here, so this column equals the
    // amendments alone.
    EXPECT_DOUBLE_EQ(processos.Valor(QStringLiteral("VL_PAG_DESC")).toDouble(), 50.0);
    // DividasProcesso holds the debts of the process opened last, so this has to come before
    // looking for d2.
    acordo->AbrirDividasProcesso(p1);
    ASSERT_TRUE(acordo->DividasProcesso().Localizar(QStringLiteral("D000"), d2));
    EXPECT_DOUBLE_EQ(acordo->DividasProcesso().Valor(QStringLiteral("ADITAMENTO")).toDouble(), 10.0);
    EXPECT_EQ(processos.Campo(QStringLiteral("VL_ADITAMENTOS")).RotuloExibido(), QStringLiteral("Aditamento"));
    ASSERT_TRUE(processos.Localizar(QStringLiteral("ID_EXECUCAO"), p2));
    // Checked as null because toInt would turn a missing court into 0 and hide the difference.
    EXPECT_TRUE(ValorNulo(processos.Valor(QStringLiteral("VARA"))));
    EXPECT_DOUBLE_EQ(processos.Valor(QStringLiteral("VL_ADITAMENTOS")).toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(processos.Valor(QStringLiteral("VL_PAG_DESC")).toDouble(), 0.0);
}

// With ACORAPEN "S" the attached processes go together: one of a group of
// three is refused; the whole group passes.
TEST_P(AcordoExecucao, ApensadosJuntos)
{
    Parametro(QStringLiteral("ACORAPEN"), QStringLiteral("S"));
    const int mestre = Processo(20);
    const int a1 = Processo(21, mestre), a2 = Processo(22, mestre);
    for (const int p : {mestre, a1, a2})
        Divida(p, 100);
    // Opening one attached process is enough: the listing brings and marks its master and the
    // other attached one, three in all.
    auto acordo = Abrir(a1);
    EXPECT_TRUE(acordo->ApensamentoDisponivel());
    EXPECT_EQ(acordo->Agrupamento(), TAgrupamentoExecucao::PorApensamento);
    EXPECT_EQ(acordo->Selecionadas().size(), 3);

    // Listing by inscription allows one process to be marked alone, but Confirmar still looks at
    // the groups. The rule therefore doesn't depend on the grouping shown.
    acordo->ListarProcessos(TAgrupamentoExecucao::PorInscricao);
    acordo->Selecionar({a1});
    EXPECT_EQ(Recusa([&] { acordo->Confirmar(); }), QStringLiteral("Favor Selecionar os Processos Apensados!"));
    acordo->Selecionar({mestre, a1, a2});
    EXPECT_TRUE(acordo->Confirmar()) << Mensagens().join(u'|').toStdString();
}

// PRACOIND "N", or a debt in an active seizure, takes every process, never
// in a simulation; a seized debt not released and a protest without return
// keep the agreement from going on, listed for the window; a released one
// does not.
TEST_P(AcordoExecucao, TodosOsProcessosEPenhora)
{
    // Process 31 holds a plain debt and the protested one, process 32 the seized debt and the
    // released one. Each process thus ends up with one reason to be refused.
    const int p1 = Processo(31), p2 = Processo(32);
    Divida(p1, 100);
    const int penhorada = Divida(p2, 100);
    const int liberada = Divida(p2, 100);
    const int protestada = Divida(p1, 100);
    // The scopes below end each agreement before the next is opened and before the parameter
    // changes again.
    Parametro(QStringLiteral("PRACOIND"), QStringLiteral("N"));
    {
        auto acordo = Abrir(p1);
        EXPECT_TRUE(acordo->TodasDividas());
        EXPECT_EQ(acordo->Selecionadas(), (QList<int>{p1, p2}));
        EXPECT_TRUE(acordo->Cabecalho().contains(QStringLiteral("da Inscrição")));
    }
    {
        auto simulacao = Abrir(p1, TModoAcordoExecucao::Simulacao);
        EXPECT_FALSE(simulacao->TodasDividas());
    }
    // Back to "S", so that TodasDividas being true further down can come from the seizure alone.
    Parametro(QStringLiteral("PRACOIND"), QStringLiteral("S"));
    ExecutarSQL(AliasPadrao, QStringLiteral("insert into KOLT_PENHORA (ID_PENHORA, NR_PENHORA, ANO_PENHORA, ST_PENHORA, TP_PENHORA) "
                                            "values (1, 7, 2024, 0, 0)"), {});
    // Both debts sit in the same seizure lot, 7/2024. LIBERAR_ACORDO is the difference: 0 blocks
    // the agreement and 1 lets the debt through, so only penhorada may appear in the list.
    ExecutarSQL(AliasPadrao, QStringLiteral("insert into KOLT_PENHORA_DETALHE (ID_PENHORA, ID_DIVIDA, LIBERAR_ACORDO) "
                                            "values (1, :D, 0)"), {{QStringLiteral("D"), penhorada}});
    ExecutarSQL(AliasPadrao, QStringLiteral("insert into KOLT_PENHORA_DETALHE (ID_PENHORA, ID_DIVIDA, LIBERAR_ACORDO) "
                                            "values (1, :D, 1)"), {{QStringLiteral("D"), liberada}});
    ExecutarSQL(AliasPadrao, QStringLiteral("insert into KOLT_PROTESTO (ID_PROTESTO, ID_BANCO, CONTA, TP_LOTE) "
                                            "values (901, 1, '1', 0)"), {});
    // DT_RETORNO is left out, and it is this missing return date that makes the protest count as
    // pending.
    ExecutarSQL(AliasPadrao, QStringLiteral("insert into KOLT_PROTESTO_DIVIDA (ID_PROTESTO_DIVIDA, ID_PROTESTO, ID_DIVIDA, ID_PESSOA) "
                                            "values (901, 901, :D, :P)"),
                {{QStringLiteral("D"), protestada}, {QStringLiteral("P"), FDevedor}});
    auto acordo = Abrir(p1);
    EXPECT_TRUE(acordo->TodasDividas());
    // These obstacles make Confirmar return false and fill Impedimentos instead of throwing, so
    // several can be shown at once.
    EXPECT_FALSE(acordo->Confirmar());
    QStringList log;
    for (const TRecusaLote &impedimento : acordo->Impedimentos())
        log.append(impedimento.Item + QLatin1Char(' ') + impedimento.Motivo);
    // The order is part of the check: the protest, reported for the whole process, comes before
    // the seizure, reported for the single debt with its lot.
    EXPECT_EQ(log, (QStringList{QStringLiteral("31/2024 Processo contém dívida(s) em protesto."),
                                QStringLiteral("32/2024, dívida %1 Processo contém dívida em penhora e bloqueada para "
                                               "geração de acordo. Lote de Penhora: 7/2024")
                                    .arg(penhorada)}));

    // Once the protest is back the process is free of it.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_PROTESTO_DIVIDA set DT_RETORNO = :D"),
                {{QStringLiteral("D"), ServerNow()}});
    // The same object is confirmed again and the list is rebuilt, not extended: one entry remains
    // out of two, where appending would give three.
    EXPECT_FALSE(acordo->Confirmar());
    EXPECT_EQ(acordo->Impedimentos().size(), 1);
}

// A deposit waiting for its guide refuses its process; a deposit dated
// after now that paid part of a chosen debt refuses the agreement.
TEST_P(AcordoExecucao, DepositosJudiciais)
{
    const int p1 = Processo(35), p2 = Processo(36);
    const int d1 = Divida(p1, 100);
    Divida(p2, 100);
    // The deposit is dated in the past, so the refusal that follows comes from its status and not
    // from the rule on later dates.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_DEPOSITOS_JUDICIAIS (ID_DEPOSITO_JUDICIAL, ID_EXECUCAO, DT_DEPOSITO_JUDICIAL, "
                               "VL_DEPOSITO_JUDICIAL, ST_DEPOSITO_JUDICIAL) values (801, :E, :D, 50, 2)"),
                {{QStringLiteral("E"), p2}, {QStringLiteral("D"), QDateTime(QDate(2024, 1, 10), QTime(0, 0))}});
    auto acordo = Abrir(p1);
    // The process with the waiting deposit is not the one the agreement was opened with; being
    // selected is enough to refuse it. The message names its id, not its number.
    acordo->Selecionar({p1, p2});
    EXPECT_EQ(Recusa([&] { acordo->Confirmar(); }),
              QStringLiteral("Não é possivel criar o Acordo pois o seguinte ID Execução: %1 possui Depósito Judicial em "
                             "Aberto.")
                  .arg(p2));

    TLancamentoDeposito futuro;
    futuro.Execucao = p1;
    futuro.Tipo = 1;
    futuro.Dividas = {d1};
    // Five days ahead of the server's date keeps the deposit later than the agreement, and 10 out
    // of 100 leaves the debt partly open.
    futuro.Data = ServerToday().addDays(5);
    futuro.Valor = 10;
    // Launched through the registered deposit service instead of a plain insert, so that its
    // effect on d1 is recorded too.
    DepositoJudicial()->LancarDepositoJudicial(futuro);
    // p2 is dropped, otherwise its waiting deposit would still be in the selection and could
    // refuse it before the date is looked at.
    acordo->Selecionar({p1});
    EXPECT_EQ(Recusa([&] { acordo->Confirmar(); }),
              QStringLiteral("Não é possivel criar o Acordo pois existe, Depósito Judicial lançado com data posterior à "
                             "criação do Acordo."));
}

// The formula's carnê type is taken with the formula; a type with limits of
// its own gives the calculator its instalments and type.
TEST_P(AcordoExecucao, TipoDeCarneDaFormula)
{
    const int p = Processo(37);
    Divida(p, 300);
    // MAX_PARC 2 differs from the 12 of NPARC_EE in the baseline, so finding 2 in the calculator
    // shows that the carnê type's own limit was taken.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_TIPO_CARNE (REFERENCIAL, DESCRICAO, DATA_VALIDADE, USAR_PARAMETROS, MAX_PARC, "
                               "VALOR_MIN_PARC) values (50, 'Execução em 2', :V, 'S', 2, 0)"),
                {{QStringLiteral("V"), QDateTime(QDate(2099, 12, 31), QTime(0, 0))}});
    const int comTipo =
        FDados->Formula(QStringLiteral("KOLT"), QStringLiteral("Com tipo"), 4, QStringLiteral("VALOR"), QStringLiteral("1"));
    const int semTipo =
        FDados->Formula(QStringLiteral("KOLT"), QStringLiteral("Sem tipo"), 4, QStringLiteral("VALOR"), QStringLiteral("1"));
    ExecutarSQL(AliasPadrao, QStringLiteral("update UVE_FORMULAS_DE_CALCULO set TIPO_CARNE = 50 where CODIGO = :C"),
                {{QStringLiteral("C"), comTipo}});
    auto acordo = Abrir(p);
    EXPECT_EQ(acordo->TipoCarne(), 0);
    // The formula is set and then switched on before the type is read. From here on a change of
    // formula moves the type by itself: semTipo brings it back to 0 and comTipo sets 50 again.
    acordo->DefinirFormula(comTipo);
    acordo->DefinirUsarFormula(true);
    EXPECT_EQ(acordo->TipoCarne(), 50);
    acordo->DefinirFormula(semTipo);
    EXPECT_EQ(acordo->TipoCarne(), 0);
    acordo->DefinirFormula(comTipo);
    acordo->Selecionar({p});
    ASSERT_TRUE(acordo->Confirmar());
    // Type and limit are read from the calculator after Confirmar, which comes before its use in
    // the expense and instalment pages.
    EXPECT_EQ(acordo->Calculadora().TipoCarne, 50);
    EXPECT_EQ(acordo->Calculadora().MaxParcela, 2);
}

// An expense's due dates: the first within the agreement's limits, each
// later one not before the one before; a kept date moves the later ones a
// month apart, a refused one leaves the schedule.
TEST_P(AcordoExecucao, VencimentosDasDespesas)
{
    // Allows the fees up to three instalments, which the test needs: one to stay, one to move and
    // one to follow.
    Parametro(QStringLiteral("NPARC_HO"), QStringLiteral("3"));
    const int p = Processo(38);
    Divida(p, 3000);
    auto acordo = Abrir(p);
    acordo->Selecionar({p});
    ASSERT_TRUE(acordo->Confirmar());
    acordo->CalcularDespesas();
    ASSERT_GE(acordo->Despesa(0).Previa.size(), 3);
    // The expense is counted from 0 and the second argument is the number of instalments. Expense
    // 0 is the fees, as the calculator's HonorariosVencimento confirms at the end.
    acordo->EscolherPreviaDespesa(0, 3);
    // A copy, not a reference, because the schedule inside the agreement changes below and the old
    // dates are still needed.
    const QList<TParcelaVencimento> antes = acordo->Despesa(0).Vencimentos;
    ASSERT_EQ(antes.size(), 3);
    const QDate hoje = acordo->DataAcordo().date();
    struct TCaso {
        int parcela;
        QDate data;
        QString recusa;
    };
    // With DTPRIPAR "S" the first instalment has a window of a single day: yesterday and tomorrow
    // are both refused. The third case takes the day before the first due date, to show that the
    // second instalment is bound by its neighbour.
    const QList<TCaso> casos = {
        {1, hoje.addDays(-1), QStringLiteral("Esta data não pode ser menor que a data do Acordo.")},
        // DTPRIPAR "S": the first instalment falls due on the agreement's date.
        {1, hoje.addDays(1),
         QStringLiteral("Esta parcela não pode ter o vencimento superior à ") + hoje.toString(QStringLiteral("dd/MM/yyyy")) +
             QStringLiteral(".")},
        {2, antes.at(0).Vencimento.addDays(-1), QStringLiteral("Esta data não pode ser menor que a anterior.")},
    };
    for (const TCaso &caso : casos) {
        EXPECT_EQ(Recusa([&] { acordo->AlterarVencimentoDespesa(0, caso.parcela, caso.data); }), caso.recusa);
        // Instalments are numbered from 1 but the list from 0, hence the - 1. The date must be
        // back to what it was, so the cases don't influence one another.
        EXPECT_EQ(acordo->Despesa(0).Vencimentos.at(caso.parcela - 1).Vencimento, antes.at(caso.parcela - 1).Vencimento);
    }
    // Three days after the old date is allowed, as it is later than the first instalment. If the
    // second fell on 10 May, it moves to 13 May and the third goes to 13 June; the first stays.
    const QDate nova = antes.at(1).Vencimento.addDays(3);
    acordo->AlterarVencimentoDespesa(0, 2, nova);
    EXPECT_EQ(acordo->Despesa(0).Vencimentos.at(0).Vencimento, antes.at(0).Vencimento);
    EXPECT_EQ(acordo->Despesa(0).Vencimentos.at(1).Vencimento, nova);
    EXPECT_EQ(acordo->Despesa(0).Vencimentos.at(2).Vencimento, nova.addMonths(1));

    // The dates reach the calculator with the expense page.
    acordo->ConfirmarDespesas();
    EXPECT_EQ(acordo->Calculadora().HonorariosVencimento(3), nova.addMonths(1));
}

// FORMINFO 0 with valid formulas and none chosen: refused, the box ticked.
TEST_P(AcordoExecucao, FormulaObrigatoria)
{
    const int p = Processo(41);
    Divida(p, 100);
    // Replaces the 1 from the baseline, with which the other tests confirm without choosing a
    // formula.
    Parametro(QStringLiteral("FORMINFO"), QStringLiteral("0"));
    FDados->Formula(QStringLiteral("KOLT"), QStringLiteral("Acordo Exec"), 4, QStringLiteral("VALOR"), QStringLiteral("1"));
    auto acordo = Abrir(p);
    acordo->Selecionar({p});
    EXPECT_EQ(Recusa([&] { acordo->Confirmar(); }),
              QStringLiteral("Você deve selecionar uma fórmula de cálculo para prosseguir com o acordo."));
    EXPECT_TRUE(acordo->UsarFormula());
}

// The redo takes every process of the agreement, locks the grid and
// brings nothing up to date: no D055.
TEST_P(AcordoExecucao, RefazerNaoAtualiza)
{
    Parametro(QStringLiteral("ATUA_DAT"), QStringLiteral("0"));
    const int p1 = Processo(51), p2 = Processo(52);
    const int d = Divida(p1, 100);
    Divida(p2, 100);
    // Read before the opening, because the opening itself is what must leave D025 alone; the test
    // goes no further than Abrir.
    const QVariant antes = Valor(QStringLiteral("select D025 from KOLT_LDIVIDA where D000 = :D"), {{QStringLiteral("D"), d}});
    auto acordo = Abrir(p1, TModoAcordoExecucao::Refazer, {p1, p2});
    EXPECT_TRUE(acordo->GradeBloqueada());
    EXPECT_EQ(acordo->Selecionadas(), (QList<int>{p1, p2}));
    // An opening without dialogs also means that no update was announced to the clerk.
    EXPECT_TRUE(Mensagens().isEmpty()) << Mensagens().join(u'|').toStdString();
    EXPECT_TRUE(ValorNulo(Valor(QStringLiteral("select D055 from KOLT_LDIVIDA where D000 = :D"), {{QStringLiteral("D"), d}})));
    EXPECT_EQ(Valor(QStringLiteral("select D025 from KOLT_LDIVIDA where D000 = :D"), {{QStringLiteral("D"), d}}), antes);
}

// Below MinAcord: no forecast, one instalment of 0, the save refused.
TEST_P(AcordoExecucao, AbaixoDoMinimoDoAcordo)
{
    // Far above the debt of 100, so the minimum is missed whatever the calculation adds.
    Parametro(QStringLiteral("MinAcord"), QStringLiteral("100000"));
    const int p = Processo(61);
    Divida(p, 100);
    auto acordo = Abrir(p);
    acordo->Selecionar({p});
    ASSERT_TRUE(acordo->Confirmar());
    acordo->CalcularDespesas();
    acordo->ConfirmarDespesas();
    // The steps are called one by one here because AtePaginaDeParcelas would go on to pick a
    // forecast, and there is none.
    acordo->CalcularAcordo();
    EXPECT_TRUE(acordo->Previa().isEmpty());
    // The schedule still holds one line instead of being empty, so code that reads the first
    // instalment keeps working.
    ASSERT_EQ(acordo->Vencimentos().Quantidade(), 1);
    EXPECT_EQ(acordo->Vencimentos().Parcelas().first().Valor, 0.0);
    const int antes = Carnes();
    EXPECT_EQ(Recusa([&] { Salvar(*acordo); }),
              QStringLiteral("Valor do acordo menor do que Valor mínimo permitido no Parâmetro MinAcord."));
    EXPECT_EQ(Carnes(), antes);
}

// GAREPGTO 2: GARE in the first instalment, fixed, with no grids.
TEST_P(AcordoExecucao, GareNaPrimeiraParcela)
{
    Parametro(QStringLiteral("GAREPGTO"), QStringLiteral("2"));
    const int p = Processo(71);
    const int d = Divida(p, 100);
    FDados->AlterarDivida(d, QStringLiteral("D041"), 30.0);
    auto acordo = Abrir(p);
    acordo->Selecionar({p});
    ASSERT_TRUE(acordo->Confirmar());
    acordo->CalcularDespesas();
    // Expense 1 is the GARE. This is a reference into the agreement, valid while acordo lives.
    const TEsquemaDespesa &gare = acordo->Despesa(1);
    EXPECT_EQ(gare.TextoForma(), QStringLiteral("Incluir valor na primeira parcela do acordo"));
    EXPECT_TRUE(gare.FormaFixa);
    EXPECT_FALSE(gare.Habilitado);
    // The amount goes into the agreement's first instalment, so the expense has neither a forecast
    // nor due dates of its own.
    EXPECT_TRUE(gare.Previa.isEmpty());
    EXPECT_TRUE(gare.Vencimentos.isEmpty());
}

// The save writes the agreement over the chosen processes' debts; with no
// formula and no D055 the carnê's formula columns stay empty, with D055
// they take it.
TEST_P(AcordoExecucao, SalvarGravaAcordo)
{
    const int p1 = Processo(81), p2 = Processo(82);
    const int d1 = Divida(p1, 300), d2 = Divida(p2, 300);
    // Two different values, so that a swap between the columns would show when the second carnê is
    // read.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set D055 = 9, D054 = 4 where D000 = :D"),
                {{QStringLiteral("D"), d2}});
    auto acordo = Abrir(p1);
    acordo->Selecionar({p1});
    ASSERT_TRUE(acordo->Confirmar());
    AtePaginaDeParcelas(*acordo, 2);
    ASSERT_TRUE(Salvar(*acordo));
    const int carne = acordo->CarneGravado();
    EXPECT_EQ(Valor(QStringLiteral("select count(1) from KOLT_PARCELAS where REFERENCIAL_CARNE = :C"),
                    {{QStringLiteral("C"), carne}}).toInt(), 2);
    // D029 turns to 1 once the debt is under the agreement; ConexaoPerdidaAoSalvar expects 0 for
    // one whose save failed.
    EXPECT_EQ(Valor(QStringLiteral("select D029 from KOLT_LDIVIDA where D000 = :D"), {{QStringLiteral("D"), d1}}).toInt(), 1);
    EXPECT_EQ(Valor(QStringLiteral("select ID_CARNE from KOLT_EXECUCAO where ID_EXECUCAO = :E"),
                    {{QStringLiteral("E"), p1}}).toInt(), carne);
    // Tested for null and not through toInt, which would read an empty column as 0.
    EXPECT_TRUE(ValorNulo(Valor(QStringLiteral("select FORM_EXEC from KOLT_CARNES where REFERENCIAL = :C"),
                                {{QStringLiteral("C"), carne}})));

    auto segundo = Abrir(p2);
    segundo->Selecionar({p2});
    ASSERT_TRUE(segundo->Confirmar());
    AtePaginaDeParcelas(*segundo, 1);
    ASSERT_TRUE(Salvar(*segundo));
    TConsulta colunas(AliasPadrao);
    colunas.Preparar(QStringLiteral("select FORM_EXEC, FORM_ATUAL_DIV, FORM_AC_EXEC from KOLT_CARNES where REFERENCIAL = :C"));
    colunas.Vincular(QStringLiteral("C"), segundo->CarneGravado());
    colunas.Executar();
    ASSERT_TRUE(colunas.Proximo());
    // D055 goes to FORM_EXEC and D054 to FORM_ATUAL_DIV. FORM_AC_EXEC stays null because no
    // formula was chosen for this agreement, whatever the debt carries.
    EXPECT_EQ(colunas.Valor(0).toInt(), 9);
    EXPECT_EQ(colunas.Valor(1).toInt(), 4);
    EXPECT_TRUE(ValorNulo(colunas.Valor(2)));
}

// A connection lost while the agreement is written reaches the window with
// its kind, not as the agreement's own failure; nothing is kept.
TEST_P(AcordoExecucao, ConexaoPerdidaAoSalvar)
{
    if (!Postgres())
        GTEST_SKIP() << "só o PostgreSQL simula a queda da conexão por um gatilho";
    const int p = Processo(83);
    const int d = Divida(p, 300);
    auto acordo = Abrir(p);
    acordo->Selecionar({p});
    ASSERT_TRUE(acordo->Confirmar());
    AtePaginaDeParcelas(*acordo, 2);
    const int antes = Carnes();
    // Armed after the pages have run and the count was taken, so that the drop hits the insert of
    // the carnê during the save.
    Banco().QuedaAoInserir(QStringLiteral("KOLT_CARNES"));
    const auto erro = Lancado<EBancoDados>([&] { Salvar(*acordo); });
    ASSERT_TRUE(erro.has_value());
    EXPECT_EQ(erro->Tipo(), EBancoDados::TTipo::ConexaoPerdida) << erro->Mensagem().toStdString();
    // The number stays 0 and the transaction is closed although acordo is still alive: the failed
    // save has to clean up by itself instead of leaving it to the destructor.
    EXPECT_EQ(acordo->CarneGravado(), 0);
    EXPECT_FALSE(EmTransacao());
    EXPECT_EQ(Carnes(), antes);
    EXPECT_EQ(Valor(QStringLiteral("select D029 from KOLT_LDIVIDA where D000 = :D"), {{QStringLiteral("D"), d}}).toInt(), 0);
}

// Refusals of the save write nothing: no responsible person with
// BLACREPR 1; an open payoff guide answered No (asked after the
// agreement's own confirmation), the guide staying open.
TEST_P(AcordoExecucao, SalvarRecusado)
{
    const int p = Processo(91);
    const int d = Divida(p, 300);
    // The guide covers the same debt for its full 300 and starts with status 1, which is what
    // makes the save ask about it.
    const int guia = FDados->Guia(QStringLiteral("KOLT"), ServerToday(), 300, 1);
    FDados->DetalheGuia(guia, 1, d, QStringLiteral("KOLT"), 300);
    Parametro(QStringLiteral("BLACREPR"), QStringLiteral("1"));
    auto acordo = Abrir(p);
    acordo->Selecionar({p});
    ASSERT_TRUE(acordo->Confirmar());
    AtePaginaDeParcelas(*acordo, 1);
    const int antes = Carnes();
    // Refused for the missing responsible person before the guide is mentioned: the count of one
    // question after the next save shows that none was asked here.
    EXPECT_EQ(Recusa([&] { Salvar(*acordo); }), QStringLiteral("O responsável não foi preenchido"));

    acordo->Responsavel = FDevedor;
    acordo->NomeResponsavel = QStringLiteral("Executado");
    // One answer is enough, since the agreement's own confirmation comes from the parameter of
    // Salvar and not from the dialogs.
    FDialogos.respostas.enqueue(false);  // the guides, once the agreement is confirmed
    EXPECT_FALSE(Salvar(*acordo));
    ASSERT_EQ(FDialogos.perguntas.size(), 1);
    EXPECT_TRUE(FDialogos.perguntas.last().startsWith(QStringLiteral("Esse Processo Cancelará")));
    EXPECT_EQ(Carnes(), antes);
    EXPECT_EQ(Valor(QStringLiteral("select STATUS from ZEQ_LOTE_PARCELAS where REFERENCIAL = :G"),
                    {{QStringLiteral("G"), guia}}).toInt(), 1);

    // Yes: the guide cancelled with the agreement written.
    FDialogos.respostas.enqueue(true);
    // The same object is saved again: neither the refusal nor the No leaves it unusable.
    EXPECT_TRUE(Salvar(*acordo));
    EXPECT_GE(Valor(QStringLiteral("select STATUS from ZEQ_LOTE_PARCELAS where REFERENCIAL = :G"),
                    {{QStringLiteral("G"), guia}}).toInt(), 6);
}

// BLACREPR 2: a person without postal code is refused with the CEP
// message; with a complete address the person answers for the term.
TEST_P(AcordoExecucao, ResponsavelComEnderecoCompleto)
{
    Parametro(QStringLiteral("BLACREPR"), QStringLiteral("2"));
    const int p = Processo(93);
    Divida(p, 300);
    auto acordo = Abrir(p);
    const int pessoa = FDados->Pessoa(QStringLiteral("Responsável"));
    const int endereco = FDados->Endereco(pessoa, 1, QStringLiteral("Rua A"), QStringLiteral("10"));
    // Fills in the district so that the postal code is what the address still lacks.
    ExecutarSQL(AliasPadrao, QStringLiteral("update ROJ_ENDERECO set BAIRRO = 'Centro' where ID_ENDERECO = :E"),
                {{QStringLiteral("E"), endereco}});
    EXPECT_EQ(Recusa([&] { acordo->DefinirResponsavel(pessoa); }),
              QStringLiteral("CEP do responsável pelo termo é obrigatório!"));
    // A refused person is not kept, so a save after this would still find nobody responsible.
    EXPECT_EQ(acordo->Responsavel, 0);
    ExecutarSQL(AliasPadrao, QStringLiteral("update ROJ_ENDERECO set CEP = '13000000' where ID_ENDERECO = :E"),
                {{QStringLiteral("E"), endereco}});
    EXPECT_TRUE(acordo->DefinirResponsavel(pessoa));
    EXPECT_EQ(acordo->NomeResponsavel, QStringLiteral("Responsável"));
}

// PRVMMSSE "N" and DIAS1PAR 10 with the first due date next month: the
// message names the earlier limit and the date moves there.
TEST_P(AcordoExecucao, PrimeiroVencimentoNoMes)
{
    const int p = Processo(95);
    Divida(p, 300);
    auto acordo = Abrir(p);
    acordo->Selecionar({p});
    ASSERT_TRUE(acordo->Confirmar());
    AtePaginaDeParcelas(*acordo, 1);
    // Changed after the schedule was built under the looser baseline. The save must therefore read
    // both parameters again, which is what the test relies on.
    Parametro(QStringLiteral("PRVMMSSE"), QStringLiteral("N"));
    Parametro(QStringLiteral("DIAS1PAR"), QStringLiteral("10"));
    const QDate hoje = ServerToday();
    // The 5th of next month: first day of this month, plus a month, plus 4 days. It lies past the
    // end of the current month whatever day the test runs.
    acordo->Vencimentos().CorrigirPrimeiroVencimento(QDate(hoje.year(), hoje.month(), 1).addMonths(1).addDays(4));
    // The earlier of ten days from now and the end of the month. On 5 January it is the 15th; on
    // 28 January ten days would reach 7 February, so it is the 31st.
    const QDate limite = qMin(hoje.addDays(10), UltimoDiadoMes(hoje));
    EXPECT_EQ(Recusa([&] { Salvar(*acordo); }),
              QStringLiteral("A data de vencimento da primeira parcela não pode ser maior que ") +
                  limite.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("!"));
    // The refusal also corrects the schedule, so the date is already within the limit when the
    // clerk tries again.
    EXPECT_EQ(acordo->Vencimentos().Parcelas().first().Vencimento, limite);
}

// Edited values: replicate mode tells the changed total and the note lists
// the changed instalments; spread mode tells nothing.
TEST_P(AcordoExecucao, ValoresEditadosNaNota)
{
    FAcessos.chaves = QStringList{QStringLiteral("KOLT_GERE_ALTVPEXE")};
    const int p = Processo(97);
    Divida(p, 900);
    for (const QString &modo : {QStringLiteral("1"), QStringLiteral("2")}) {
        SCOPED_TRACE(modo.toStdString());
        Parametro(QStringLiteral("ALTVPEXE"), modo);
        // The messages of the first round are dropped, so that each mode starts with an empty
        // record.
        FDialogos.mensagens.clear();
        auto acordo = Abrir(p);
        acordo->Selecionar({p});
        ASSERT_TRUE(acordo->Confirmar());
        AtePaginaDeParcelas(*acordo, 3);
        // Instalments are numbered from 1 here, and each starts at 300. Mode "1" repeats 500 in
        // the later ones and the total becomes 1500 instead of 900; mode "2" keeps 900 by
        // spreading the other 400 as 200 and 200.
        ASSERT_TRUE(acordo->Vencimentos().AlterarValor(1, 500));
        EXPECT_FALSE(Salvar(*acordo, false));   // the agreement declined: nothing written
        const bool avisou = FAviso.contains(QStringLiteral("Valor Total Atual é diferente"));
        if (modo == u"1") {
            EXPECT_TRUE(avisou);
            EXPECT_TRUE(acordo->Calculadora().ParcelasModificadas.startsWith(QStringLiteral("Parcelas Modificadas:")));
            EXPECT_TRUE(acordo->Calculadora().ParcelasModificadas.contains(QStringLiteral("500,00")));
        } else {
            EXPECT_FALSE(avisou);
            EXPECT_TRUE(acordo->Calculadora().ParcelasModificadas.isEmpty());
            // Index 1 is the second instalment, which took its share of the spread; half a cent of
            // tolerance covers the division.
            EXPECT_NEAR(acordo->Vencimentos().Parcelas().at(1).Valor, 200.0, 0.005);
        }
    }
}

// Edited values are checked before the agreement's question: spreading a
// rest that leaves nothing is refused with its instalment, nothing
// written; editing one by one may change the total, and the carnê's total
// is then the sum of its instalments.
TEST_P(AcordoExecucao, ValoresEditadosConferidos)
{
    FAcessos.chaves = QStringList{QStringLiteral("KOLT_GERE_ALTVPEXE")};
    const int p = Processo(98);
    Divida(p, 900);
    Parametro(QStringLiteral("ALTVPEXE"), QStringLiteral("2"));
    auto espalhado = Abrir(p);
    espalhado->Selecionar({p});
    ASSERT_TRUE(espalhado->Confirmar());
    AtePaginaDeParcelas(*espalhado, 3);
    // The first instalment alone exceeds the debt: 900 - 1000 leaves -100, or -50 for each of the
    // other two. The edit itself is accepted; the save is what refuses it, naming the first
    // instalment at fault.
    ASSERT_TRUE(espalhado->Vencimentos().AlterarValor(1, 1000));
    const int antes = Carnes();
    // Cleared so that the check below speaks about this save alone.
    FDialogos.perguntas.clear();
    EXPECT_EQ(Recusa([&] { Salvar(*espalhado); }), QStringLiteral("Parcela 2: o valor deve ser maior que zero."));
    EXPECT_TRUE(FDialogos.perguntas.isEmpty());
    EXPECT_EQ(Carnes(), antes);

    Parametro(QStringLiteral("ALTVPEXE"), QStringLiteral("1"));
    auto acordo = Abrir(p);
    acordo->Selecionar({p});
    ASSERT_TRUE(acordo->Confirmar());
    AtePaginaDeParcelas(*acordo, 3);
    // The 350 is carried on to the third instalment: 300 + 350 + 350 = 1000. Both the carnê's
    // total and the sum of the stored instalments must follow that and not the 900 of the debt.
    ASSERT_TRUE(acordo->Vencimentos().AlterarValor(2, 350));
    ASSERT_TRUE(Salvar(*acordo));
    const int carne = acordo->CarneGravado();
    EXPECT_DOUBLE_EQ(Valor(QStringLiteral("select TOTAL from KOLT_CARNES where REFERENCIAL = :C"), {{QStringLiteral("C"), carne}})
                         .toDouble(),
                     1000);
    EXPECT_DOUBLE_EQ(Valor(QStringLiteral("select sum(VALOR) from KOLT_PARCELAS where REFERENCIAL_CARNE = :C"),
                           {{QStringLiteral("C"), carne}}).toDouble(),
                     1000);
}

// A simulation with the active agreements: they are cancelled for it and
// all back, unchanged, once it ends; also when one cancellation fails
// after another succeeded.
TEST_P(AcordoExecucao, SimulacaoNaoGuardaNada)
{
    const int p = Processo(99);
    const int d1 = Divida(p, 100), d2 = Divida(p, 100);
    // Each debt gets an agreement of its own in force, so the simulation has two carnês to cancel
    // and can fail between them.
    const int a1 = FDados->Acordo({d1}, {100}, 1, 1, QDate(2024, 1, 10)).Carne;
    const int a2 = FDados->Acordo({d2}, {100}, 1, 1, QDate(2024, 1, 10)).Carne;
    auto status = [&](int carne) {
        return Valor(QStringLiteral("select STATUS from KOLT_CARNES where REFERENCIAL = :C"), {{QStringLiteral("C"), carne}}).toInt();
    };
    {
        auto simulacao = Abrir(p, TModoAcordoExecucao::Simulacao);
        ASSERT_EQ(Recusa([&] { simulacao->IniciarSimulacao(true); }), QString());
        // Read while the simulation lives: 6 is the cancelled status. The return to 1 below comes
        // with the end of the scope, when the object is destroyed.
        EXPECT_EQ(status(a1), 6);
        EXPECT_EQ(status(a2), 6);
        // Even with the confirmation given, a simulation saves nothing and reports false instead
        // of throwing.
        EXPECT_FALSE(Salvar(*simulacao));
    }
    EXPECT_EQ(status(a1), 1);
    EXPECT_EQ(status(a2), 1);
    EXPECT_EQ(Valor(QStringLiteral("select D029 from KOLT_LDIVIDA where D000 = :D"), {{QStringLiteral("D"), d1}}).toInt(), 1);

    // The second carnê is the one refused, so that a1 has already been cancelled when the error
    // comes and has to be restored too.
    TDepositoRecusando::Recusado = a2;
    TFabrica<IDepositoJudicial>::Registrar([] { return std::make_unique<TDepositoRecusando>(); });
    auto simulacao = Abrir(p, TModoAcordoExecucao::Simulacao);
    // The refusal names the carnê in brackets, so the clerk knows which agreement stood in the
    // way.
    EXPECT_TRUE(Recusa([&] { simulacao->IniciarSimulacao(true); }).contains(QStringLiteral("[%1]").arg(a2)));
    // The simulation object is still in scope here, so the failed start must have closed its
    // transaction itself.
    EXPECT_FALSE(EmTransacao());
    EXPECT_EQ(status(a1), 1);
    EXPECT_EQ(status(a2), 1);
}

// A connection lost while the simulation cancels the agreements in force
// ends it with that error, not as a refusal of the carnê, and nothing of
// it stays.
TEST_P(AcordoExecucao, SimulacaoSemConexao)
{
    const int p = Processo(99);
    const int d1 = Divida(p, 100), d2 = Divida(p, 100);
    const int a1 = FDados->Acordo({d1}, {100}, 1, 1, QDate(2024, 1, 10)).Carne;
    const int a2 = FDados->Acordo({d2}, {100}, 1, 1, QDate(2024, 1, 10)).Carne;
    // Again the second carnê, so that there is a finished cancellation of a1 to undo.
    TDepositoSemConexao::Carne = a2;
    TFabrica<IDepositoJudicial>::Registrar([] { return std::make_unique<TDepositoSemConexao>(); });
    auto simulacao = Abrir(p, TModoAcordoExecucao::Simulacao);
    const auto erro = Lancado<EBancoDados>([&] { simulacao->IniciarSimulacao(true); });
    ASSERT_TRUE(erro.has_value());
    EXPECT_EQ(erro->Tipo(), EBancoDados::TTipo::ConexaoPerdida);
    // The text arrives exactly as thrown, without the carnê number that a refusal gets. Together
    // with the type this lets the caller tell a lost connection from an agreement that can't be
    // cancelled.
    EXPECT_EQ(erro->Mensagem(), QStringLiteral("A conexão caiu."));
    EXPECT_FALSE(EmTransacao());
    // a1 was cancelled and restored, while a2 was not reached; both must end in force.
    for (const int carne : {a1, a2})
        EXPECT_EQ(Valor(QStringLiteral("select STATUS from KOLT_CARNES where REFERENCIAL = :C"), {{QStringLiteral("C"), carne}})
                      .toInt(),
                  1);
}

// Repeats the TEST_P cases for each server and names them after it. The list is taken when the
// tests are registered, before any SetUp runs. The plain TEST on fees stays outside and runs once,
// without a database.
INSTANTIATE_TEST_SUITE_P(Servidores, AcordoExecucao, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace tstAcordoExecucao
