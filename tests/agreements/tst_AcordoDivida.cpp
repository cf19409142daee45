// The register's actions on whole agreements, on both servers: which
// agreements the register may change, the cancellation with its debts and
// executions as one unit, the reactivation and its refusal, the update
// mode of a redo and the redo held around the wizard.

#include "AcordoDivida.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "DepositosJudiciais.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "Info.h"
#include "JanelaProcessoTeste.h"
#include "ManutCarneKOLT.h"
#include "ProcessoOcorrencia.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QList>
#include <QString>

#include <memory>

namespace {

// The deposits as the program has them, noting the formula runs.
class TDepositoAnotaFormula : public TDepositoJudicial
{
public:
    // The list belongs to the fixture and not to the deposit: the factory makes a new deposit for
    // each request, and the notes must outlive it.
    explicit TDepositoAnotaFormula(QList<int> &formulas) : FFormulas(formulas) {}
    // Notes the carnê instead of calculating, so a case can tell whether the formula ran, and for
    // which agreement, by comparing the list.
    void CalculoFracaoFormula(int carneAcordo) override { FFormulas.append(carneAcordo); }

private:
    QList<int> &FFormulas;
};

// The process dialog left without a process.
using TProcessoRecusado = TJanelaProcessoTeste;

// Two debts in one agreement of two instalments: the first with its only
// detail deactivated, the second with an active one and in an execution
// in agreement.
class AcordoDivida : public TesteBancoDividas
{
protected:
    // Builds the state that the cases start from: agreement in status 3, both debts linked to it,
    // execution in status 1. The cases where an action is refused or given up check that these
    // values are back.
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        // Info is shared by the whole program, so it is copied before the user code is changed and
        // given back in TearDown.
        FInfo = Info;
        Info.Codigo_Usuario = 31;
        // With 1 the carnê maintenance accepts a cancellation without a process;
        // CancelamentoRecusadoNaoDeixaMeioFeito sets 0 to make it refuse.
        Parametro(QStringLiteral("PROC_ACO"), QStringLiteral("1"));
        // The function captures this fixture, so TearDown must remove it before the fixture is
        // destroyed.
        TFabrica<IDepositoJudicial>::Registrar([this] { return std::make_unique<TDepositoAnotaFormula>(FFormulas); });
        FManut.Processo = QStringLiteral("PROC_ACO");
        FManut.AuditoriaForm = QStringLiteral("Dívida");

        TDadosTeste dados(AliasPadrao);
        TTransacao transacao(AliasPadrao);
        FExecucao = dados.Execucao(1, QStringLiteral("100/2023"), 2023);
        TDividaTeste divida;
        divida.Modulo = QStringLiteral("KOLT");
        divida.Ano = QStringLiteral("2022");
        FSemDetalhe = dados.Divida(divida, 100.00);
        // The same record serves both debts, and the execution is set only after the first is
        // created, so only FComDetalhe belongs to it. Swapping these lines would put both debts in
        // the execution.
        divida.Execucao = FExecucao;
        FComDetalhe = dados.Divida(divida, 100.00);
        // The two details differ only in the last argument, 1 for the deactivated one and 0 for
        // the active one. That alone makes the two debts end differently when the agreement is
        // cancelled.
        dados.Detalhe(FSemDetalhe, 0, 1, {60.00, 40.00, QDate(2022, 3, 10)}, 1);
        dados.Detalhe(FComDetalhe, 0, 1, {60.00, 40.00, QDate(2022, 3, 10)}, 0);
        FAcordo = dados.Acordo({FSemDetalhe, FComDetalhe}, {100.00, 100.00}, 3, 1, QDate::currentDate().addDays(-10)).Carne;
        // Without this the data would be undone when the transaction goes out of scope.
        transacao.Confirmar();
    }
    void TearDown() override
    {
        TFabrica<IDepositoJudicial>::Remover();
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }
    // Deletes before inserting, so a case can give a new value to a parameter that SetUp has
    // already set and still leave a single row for it.
    void Parametro(const QString &codigo, const QString &valor)
    {
        Banco().Executar(QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = '%1'").arg(codigo));
        Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, TAMANHO, "
                                        "DECIMAIS, VALOR) values ('KOLT', '%1', '', 'C', 1, 0, '%2')")
                             .arg(codigo, valor));
    }
    int Inteiro(const QString &sql) { return Banco().Valor(sql).toInt(); }
    // The debt's status as the cases use it: 0 open, 1 in agreement, 4 cancelled.
    int D029(int divida) { return Inteiro(QStringLiteral("select D029 from KOLT_LDIVIDA where D000 = %1").arg(divida)); }
    // The agreement the debt is in. Null and 0 read the same, both meaning none.
    int D012(int divida) { return Inteiro(QStringLiteral("select coalesce(D012, 0) from KOLT_LDIVIDA where D000 = %1").arg(divida)); }
    // Status 6 is a cancelled agreement.
    int StatusCarne(int carne) { return Inteiro(QStringLiteral("select STATUS from KOLT_CARNES where REFERENCIAL = %1").arg(carne)); }
    // 0 is an open execution, 1 an execution in agreement.
    int StatusExecucao() { return Inteiro(QStringLiteral("select STATUS from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(FExecucao)); }
    // Each server needs its own syntax for the same routine, which always gives a fraction of 0.
    // The Firebird version needs suspend to return a row when it is selected from. The case that
    // uses it depends on the routine being there, not on the value.
    void CriarProcedimentoFracao()
    {
        if (Postgres())
            Banco().Executar(QStringLiteral("create function PROC_FRACAOPAGA(CARNE integer, out FRACAO double precision) "
                                            "as $$ select 0::double precision $$ language sql"));
        else
            Banco().Executar(QStringLiteral("create procedure PROC_FRACAOPAGA (CARNE integer) returns (FRACAO double precision) "
                                            "as begin FRACAO = 0; suspend; end"));
    }

    TInfo FInfo;
    TManutCarneKOLT FManut;
    QList<int> FFormulas;
    int FExecucao = 0, FSemDetalhe = 0, FComDetalhe = 0, FAcordo = 0;
};

TEST_P(AcordoDivida, CancelamentoLevaDividasEExecucao)
{
    // The parameter has the same value in FormulaSoSemProcedimento, so the two cases differ only
    // in whether PROC_FRACAOPAGA exists.
    Parametro(QStringLiteral("FORMCANA"), QStringLiteral("5"));
    const QList<TDividaDoAcordo> dividas = DividasComDetalhes(FAcordo);
    // The debt whose only detail is deactivated still counts as part of the agreement.
    ASSERT_EQ(dividas.size(), 2);
    EXPECT_EQ(PerguntaCancelamentoAcordo(dividas),
              QStringLiteral("Deseja realmente cancelar esse acordo de Cobrança Amigavel? Se sim, deve ser inscrito em dívida ativa "
                             "após o cancelamento."));

    ASSERT_TRUE(CancelarAcordoDivida(FAcordo, FManut));
    EXPECT_EQ(StatusCarne(FAcordo), 6);
    EXPECT_EQ(D029(FSemDetalhe), 4) << "every detail deactivated: the debt is cancelled with the agreement";
    EXPECT_EQ(D029(FComDetalhe), 0);
    EXPECT_EQ(StatusExecucao(), 0) << "no open debt and one in agreement: the execution is open again";
    EXPECT_EQ(FFormulas, QList<int>{FAcordo}) << "no PROC_FRACAOPAGA: the cancellation formula runs";
}

TEST_P(AcordoDivida, FormulaSoSemProcedimento)
{
    Parametro(QStringLiteral("FORMCANA"), QStringLiteral("5"));
    CriarProcedimentoFracao();
    ASSERT_TRUE(CancelarAcordoDivida(FAcordo, FManut));
    EXPECT_EQ(StatusCarne(FAcordo), 6);
    // With the procedure present the cancellation still goes through, but the formula is not
    // called.
    EXPECT_TRUE(FFormulas.isEmpty());
}

// The carnê maintenance refuses (no process given where one is required):
// the debts and the execution are left as they were.
TEST_P(AcordoDivida, CancelamentoRecusadoNaoDeixaMeioFeito)
{
    Parametro(QStringLiteral("PROC_ACO"), QStringLiteral("0"));
    TProcessoRecusado processo;
    // The refusal may come as a false result or as an exception; both end as false here, and what
    // matters is the state checked below.
    bool feito = true;
    try {
        feito = CancelarAcordoDivida(FAcordo, FManut);
    } catch (const EKoltErro &) {
        feito = false;
    }
    EXPECT_FALSE(feito);
    EXPECT_EQ(StatusCarne(FAcordo), 3);
    EXPECT_EQ(D029(FSemDetalhe), 1);
    EXPECT_EQ(D012(FSemDetalhe), FAcordo);
    EXPECT_EQ(StatusExecucao(), 1);
}

TEST_P(AcordoDivida, ReativacaoDevolveExecucaoAoAcordo)
{
    ASSERT_TRUE(CancelarAcordoDivida(FAcordo, FManut));
    // The cancellation left this debt in status 4, and a debt of the agreement in that status
    // stands in the way of reactivation, so it is opened again first.
    Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set D029 = 0 where D000 = %1").arg(FSemDetalhe));
    // Makes sure the execution really left the agreement, or the final check for 1 would prove
    // nothing.
    ASSERT_EQ(StatusExecucao(), 0);
    EXPECT_TRUE(DividasImpedemReativacao(FAcordo).isEmpty());
    ASSERT_TRUE(ReativarAcordoDivida(FAcordo, FManut));
    EXPECT_NE(StatusCarne(FAcordo), 6);
    EXPECT_EQ(D012(FComDetalhe), FAcordo);
    EXPECT_EQ(D029(FComDetalhe), 1);
    EXPECT_EQ(StatusExecucao(), 1);
}

// A debt now in another agreement keeps the agreement cancelled; the
// message lists at most 25 debts.
TEST_P(AcordoDivida, ReativacaoRecusadaListaDividas)
{
    ASSERT_TRUE(CancelarAcordoDivida(FAcordo, FManut));
    TDadosTeste dados(AliasPadrao);
    // The second debt moves to a new agreement, which is enough by itself to block the return of
    // the first.
    const int outro = dados.Acordo({FComDetalhe}, {50.00}, 3, 1, QDate::currentDate()).Carne;
    QList<int> outras;
    // Thirty more cancelled debts, tied to the agreement only by its history, take the number of
    // blocking debts past the limit of 25.
    for (int i = 0; i < 30; ++i) {
        TDividaTeste divida;
        divida.Modulo = QStringLiteral("KOLT");
        divida.Ano = QStringLiteral("2021");
        divida.Status = 4;
        const int ref = dados.Divida(divida, 10.00);
        dados.HistoricoAcordo(FAcordo, ref, QDate::currentDate(), 0);
        outras << ref;
    }
    const QList<int> invalidas = DividasImpedemReativacao(FAcordo);
    EXPECT_EQ(invalidas.size(), 25);
    // The list may be cut before it reaches this debt, so it passes either when listed or when its
    // number lies beyond the last one listed.
    EXPECT_TRUE(invalidas.contains(FComDetalhe) || FComDetalhe > invalidas.last());
    try {
        // Must throw ERecusa; reaching the next line means the agreement was reactivated and fails
        // the case.
        ReativarAcordoDivida(FAcordo, FManut);
        ADD_FAILURE() << "reativou";
    } catch (const ERecusa &e) {
        EXPECT_TRUE(e.Mensagem().startsWith(QStringLiteral("Não é Possível Reativar o Acordo, a(s) Dívida(s) do Acordo pode(m) estar:")));
        EXPECT_TRUE(e.Mensagem().contains(QString::number(invalidas.first())));
    }
    EXPECT_EQ(StatusCarne(FAcordo), 6);
    // The refused reactivation must not take the debt away from its new agreement.
    EXPECT_EQ(D012(FComDetalhe), outro);
}

TEST_P(AcordoDivida, ModoDoRefazer)
{
    struct Caso
    {
        const char *atuarefa;
        int diasVencida;   // the first open instalment falls due this many days from today
        int modo;
    };
    // Without the parameter the mode is 3, and with 2 it is 2, both tried with an overdue
    // instalment. With 1 the due date decides: due today (0) or in three days gives 1, while one
    // day overdue (-1) gives 3.
    const Caso casos[] = {{"", -5, 3}, {"2", -5, 2}, {"1", 0, 1}, {"1", 3, 1}, {"1", -1, 3}};
    const int primeira = Inteiro(QStringLiteral("select min(REFERENCIAL) from KOLT_PARCELAS where REFERENCIAL_CARNE = %1").arg(FAcordo));
    for (const Caso &c : casos) {
        // An empty text stands for a parameter that doesn't exist, so its row is deleted instead
        // of being stored empty.
        if (*c.atuarefa)
            Parametro(QStringLiteral("ATUAREFA"), QString::fromLatin1(c.atuarefa));
        else
            Banco().Executar(QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = 'ATUAREFA'"));
        Banco().Executar(QStringLiteral("update KOLT_PARCELAS set VENCIMENTO = '%1' where REFERENCIAL = %2")
                             .arg(QDate::currentDate().addDays(c.diasVencida).toString(Qt::ISODate))
                             .arg(primeira));
        EXPECT_EQ(ModoAtualizacaoRefazer(FAcordo), c.modo) << c.atuarefa << " " << c.diasVencida;
    }
}

// The wizard confirms: the old agreement stays cancelled; it gives up: the
// old agreement is back untouched; a save of the wizard that fails is
// undone alone and leaves the cancellation in place.
TEST_P(AcordoDivida, RefazerDentroDeUmaUnidade)
{
    // Starts at a value that is no mode, so a wizard that was never called would show up in the
    // check for 3.
    int modoDado = -1;
    // The function plays the wizard: it receives the update mode, runs after the cancellation, and
    // its answer decides whether the cancellation is kept. False brings back the agreement's
    // status, the debt's link and the execution.
    EXPECT_FALSE(RefazerAcordoDivida(FComDetalhe, FAcordo, FManut, [&](int modo) {
        modoDado = modo;
        EXPECT_EQ(StatusCarne(FAcordo), 6) << "the wizard sees the agreement cancelled";
        return false;
    }));
    EXPECT_EQ(modoDado, 3);
    EXPECT_EQ(StatusCarne(FAcordo), 3);
    EXPECT_EQ(D012(FComDetalhe), FAcordo);
    EXPECT_EQ(StatusExecucao(), 1);

    EXPECT_TRUE(RefazerAcordoDivida(FComDetalhe, FAcordo, FManut, [&](int) {
        try {
            // This transaction lives inside the one that holds the redo. The exception leaves it
            // before any Confirmar, so its update is undone, and it is caught within the function
            // so that the redo itself doesn't see a failure.
            TTransacao gravacao(AliasPadrao);
            ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set D029 = 3 where D000 = :D"), {{QStringLiteral("D"), FComDetalhe}});
            throw EKoltErro(QStringLiteral("falhou a gravação"));
        } catch (const EKoltErro &) {
        }
        EXPECT_EQ(StatusCarne(FAcordo), 6) << "the failed save undid only itself";
        EXPECT_NE(D029(FComDetalhe), 3);
        return true;
    }));
    EXPECT_EQ(StatusCarne(FAcordo), 6);
    // After a confirmed redo the debt is free of the old agreement; this wizard made no new one,
    // so the link stays at 0.
    EXPECT_EQ(D012(FComDetalhe), 0);
}

TEST_P(AcordoDivida, RefazerMultaDeTransitoRecusado)
{
    // This value of D001 is what makes the redo refuse the debt.
    Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set D001 = 'WEXL' where D000 = %1").arg(FComDetalhe));
    bool chamado = false;
    // The assignment both notes the call and would confirm the wizard. The refusal must come
    // before the wizard runs, and the agreement must keep its status.
    EXPECT_THROW(RefazerAcordoDivida(FComDetalhe, FAcordo, FManut, [&](int) { return chamado = true; }), ERecusa);
    EXPECT_FALSE(chamado);
    EXPECT_EQ(StatusCarne(FAcordo), 3);
}

// The register may change an agreement of a debt filed after it was made,
// or of a debt that left its execution before it; not an agreement made in
// the execution.
TEST_P(AcordoDivida, AcordosQueORegistroAltera)
{
    struct Caso
    {
        const char *d016;
        int ajuizadoDias;   // filing, in days from the agreement's creation; 0: no execution history
        int historicoDias;  // the debt's execution history date, likewise
        bool pode;
    };
    // Counting from 2024-03-01, the third row is filed on 25 February with history on 27 February,
    // before the agreement, and may change. The fourth has the same filing but history on 4 March,
    // after it, and may not. The rows with S have no history, so the filing date alone decides: 6
    // March may, 25 February may not.
    const Caso casos[] = {
        {"N", 0, 0, true}, {"N", 5, -20, true}, {"N", -5, -3, true}, {"N", -5, 3, false}, {"S", 5, 0, true}, {"S", -5, 0, false},
    };
    const QDate criacao(2024, 3, 1);
    // Fixes the creation date, since the offsets of the table are counted from it.
    Banco().Executar(QStringLiteral("update KOLT_CARNES set DATA_CRIACAO = '2024-03-01' where REFERENCIAL = %1").arg(FAcordo));
    for (const Caso &c : casos) {
        // Clears the history left by the previous row, which would otherwise count for this one.
        Banco().Executar(QStringLiteral("delete from KOLT_EXECUCAO_HISTORICO"));
        Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set D016 = '%1' where D000 = %2").arg(QString::fromLatin1(c.d016)).arg(FComDetalhe));
        Banco().Executar(QStringLiteral("update KOLT_EXECUCAO set DT_ENVIO_FORUM = '%1' where ID_EXECUCAO = %2")
                             .arg(criacao.addDays(c.ajuizadoDias).toString(Qt::ISODate))
                             .arg(FExecucao));
        if (c.historicoDias != 0)
            Banco().Executar(QStringLiteral("insert into KOLT_EXECUCAO_HISTORICO (ID_EXECUCAO, ID_DIVIDA, DATA_HISTORICO) values (%1, %2, '%3')")
                                 .arg(FExecucao)
                                 .arg(FComDetalhe)
                                 .arg(criacao.addDays(c.historicoDias).toString(Qt::ISODate)));
        EXPECT_EQ(ValidaAcordoDivida(FComDetalhe, FAcordo), c.pode) << c.d016 << " " << c.ajuizadoDias << " " << c.historicoDias;
    }
}

TEST_P(AcordoDivida, TrocaDoResponsavel)
{
    TDadosTeste dados(AliasPadrao);
    const int pessoa = dados.Pessoa(QStringLiteral("Responsável Novo"));
    TCarneTeste carne;
    carne.Modulo = QStringLiteral("KOLT");
    carne.Dados = FComDetalhe;
    const int complementar = dados.Carne(carne);
    // Ties the second carnê to the agreement through CARNE_ANTERIOR, the link by which the change
    // of responsible must find it.
    Banco().Executar(QStringLiteral("update KOLT_CARNES set CARNE_ANTERIOR = %1 where REFERENCIAL = %2").arg(FAcordo).arg(complementar));
    TrocarResponsavelAcordo(FAcordo, pessoa);
    // The person was created in this case and had no carnê, so 2 means that the agreement and the
    // linked carnê both changed hands.
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_CARNES where RESPONSAVEL_CARNE = %1").arg(pessoa)), 2);
}

INSTANTIATE_TEST_SUITE_P(Servidores, AcordoDivida, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
