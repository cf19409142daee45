/*
 * Cancels and reactivates agreements, cancels a debt together with its agreement, and pays and
 * reverses a deposit's guide, checking the rows each operation leaves. The tests build the
 * execution first where there is one, then the debt, then the agreement, because each needs the
 * key of the one before. The outcome is read from a few columns: STATUS of the carnê and of the
 * execution, and D029 (status), D012 (agreement) and D038 (paid fraction) of the debt. SetUp
 * registers the deposit implementation and changes the global Info, and TearDown undoes both.
 */
#include "AjudaAcordo.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "DepositoJudicialMinimo.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "Info.h"
#include "Parametros.h"
#include "ParametrosKolt.h"
#include "StatusDivida.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QList>
#include <QString>

namespace {

// The operations put this text in brackets at the start of their audit lines, so the expected
// audits are built from it.
const QString depmint_Tela = QStringLiteral("Acordos");

class DepositoJudicialMinimo : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        // Info is global, so the whole of it is copied before the user code changes; TearDown puts
        // the copy back for the tests that follow.
        FInfo = Info;
        Info.Codigo_Usuario = 31;
        RegistrarDepositoJudicialMinimo();
    }
    void TearDown() override
    {
        TFabrica<IDepositoJudicial>::Remover();
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }

    // A null reads as 0 here, so a test that must tell null from 0 asks the value itself with
    // isNull.
    int Inteiro(const QString &sql) { return Banco().Valor(sql).toInt(); }
    double Real(const QString &sql) { return Banco().Valor(sql).toDouble(); }
    int StatusCarne(int carne) { return Inteiro(QStringLiteral("select STATUS from KOLT_CARNES where REFERENCIAL = %1").arg(carne)); }

    int Execucao(int status)
    {
        return TDadosTeste(AliasPadrao).Execucao(status, QStringLiteral("0005555-00.2023.8.19.0001"), 2023);
    }

    // An execution of 0 stands for a debt without one. The flag in Ajuizamento follows from the
    // same argument, so the two cannot disagree. The debt has one instalment of 80.00 plus 20.00.
    int Divida(int status, int execucao)
    {
        TDadosTeste dados(AliasPadrao);
        TDividaTeste d;
        d.Ano = QStringLiteral("2019");
        d.Inscricao = QStringLiteral("66.001");
        d.Status = status;
        d.Ajuizamento = execucao > 0 ? QStringLiteral("S") : QStringLiteral("N");
        d.Execucao = execucao;
        return dados.Inscrever(d, {{80.00, 20.00, QDate(2019, 3, 10)}}).Divida;
    }

    // A carnê of the agreement that complements it, with one instalment.
    int Complementar(int acordo, int status, int statusParcela)
    {
        TDadosTeste dados(AliasPadrao);
        TCarneTeste carne;
        carne.Modulo = QStringLiteral("KOLT");
        carne.Status = status;
        const int ref = dados.Carne(carne);
        dados.Parcela(QStringLiteral("KOLT"), ref, 1, QDate(2023, 3, 1), 30, statusParcela);
        // CARNE_ANTERIOR holds the agreement's key, and it is this link that makes the carnê a
        // complement of the agreement.
        Banco().Executar(QStringLiteral("update KOLT_CARNES set CARNE_ANTERIOR = %1 where REFERENCIAL = %2").arg(acordo).arg(ref));
        return ref;
    }

    int Auditorias(const QString &texto)
    {
        // The whole text is compared, blanks included, so a count of 1 also fixes the wording. The
        // text goes between quotes in the statement and must hold no apostrophe.
        return Inteiro(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA = '%1'").arg(texto));
    }

    void CriarProcedimentoFracao()
    {
        // The two servers need different forms: PostgreSQL gets a function, the other a selectable
        // procedure, which returns its row by suspend. Both answer 0 for whatever carnê they are
        // given.
        if (Postgres())
            Banco().Executar(QStringLiteral("create function PROC_FRACAOPAGA(CARNE integer) returns double precision "
                                            "as $$ select 0::double precision $$ language sql"));
        else
            Banco().Executar(QStringLiteral("create procedure PROC_FRACAOPAGA (CARNE integer) returns (FRACAO double precision) "
                                            "as begin FRACAO = 0; suspend; end"));
    }

    TInfo FInfo;
};

// An agreement cancelled through the judicial deposits: the agreement and
// its open complementary carnês to 6 with the batch (a settled one stays),
// one history row per carnê and debt with what that carnê paid and the
// agreement's own execution, the debt back to open without the agreement,
// one audit line per carnê, and the execution reopened. The paid fraction
// is recomputed when the database has the procedure PROC_FRACAOPAGA, and
// left to the cancellation formula when it has not.
TEST_P(DepositoJudicialMinimo, CancelaAcordo)
{
    CarregaParametrosModulo();
    // With FORMCANA set, a cancellation without the procedure leaves D038 alone, which is why the
    // first pass expects 0.0 there.
    ASSERT_TRUE(ParametroGrava(QStringLiteral("KOLT"), QStringLiteral("FORMCANA"), QStringLiteral("5")));
    // The order matters: the procedure is created in the second pass and is not dropped, so the
    // pass without it must come first.
    for (const bool procedimento : {false, true}) {
        SCOPED_TRACE(procedimento ? "com PROC_FRACAOPAGA" : "sem PROC_FRACAOPAGA");
        if (procedimento)
            CriarProcedimentoFracao();
        TDadosTeste dados(AliasPadrao);
        const int execucao = Execucao(1);
        const int divida = Divida(1, execucao);
        const TAcordoTeste acordo = dados.Acordo({divida}, {50.00, 50.00}, 4, 1, QDate(2023, 2, 1));
        // One of two instalments of 50.00 is paid, so the agreement is half paid: 50 / 100 = 0.5.
        Banco().Executar(QStringLiteral("update KOLT_PARCELAS set STATUS = 4 where REFERENCIAL = %1").arg(acordo.Parcelas[0]));
        // Only the agreement gets a notice number; the complementary carnê keeps none, which shows
        // in its audit line.
        Banco().Executar(QStringLiteral("update KOLT_CARNES set AVISO = 123 where REFERENCIAL = %1").arg(acordo.Carne));
        Banco().Executar(QStringLiteral("update KOLT_EXECUCAO set ID_CARNE = %1 where ID_EXECUCAO = %2").arg(acordo.Carne).arg(execucao));
        const int honorarios = Complementar(acordo.Carne, 2, 0);
        // This one is settled, with its instalment paid: the cancellation must pass it by, without
        // a new status or a history row.
        const int quitado = Complementar(acordo.Carne, 10, 4);

        // The third argument permits cancelling a carnê with payment, needed because the agreement
        // is in status 4; the last is the batch number.
        CancelaAcordo(acordo.Carne, depmint_Tela, true, 77);

        // Both cancelled carnês get the batch and a history row for the same debt, although only
        // the agreement is linked to the debt by D012.
        for (const int carne : {acordo.Carne, honorarios}) {
            EXPECT_EQ(StatusCarne(carne), 6);
            EXPECT_EQ(Inteiro(QStringLiteral("select ID_LOTE_CANCELAMENTO from KOLT_CARNES where REFERENCIAL = %1").arg(carne)), 77);
            EXPECT_EQ(Inteiro(QStringLiteral("select ID_EXECUCAO from KOLT_ACORDOS_HISTORICO where REF_ACORDO = %1 and REF_DIVIDA = %2")
                                  .arg(carne).arg(divida)), execucao);
        }
        EXPECT_EQ(StatusCarne(quitado), 10);
        EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_ACORDOS_HISTORICO where REF_ACORDO = %1").arg(quitado)), 0);
        // VALOR_QUITADO holds a fraction and not an amount: 0.5 for the half-paid agreement, 0.0
        // for the complement, whose only instalment is open.
        EXPECT_DOUBLE_EQ(Real(QStringLiteral("select VALOR_QUITADO from KOLT_ACORDOS_HISTORICO where REF_ACORDO = %1").arg(acordo.Carne)), 0.5);
        EXPECT_DOUBLE_EQ(Real(QStringLiteral("select VALOR_QUITADO from KOLT_ACORDOS_HISTORICO where REF_ACORDO = %1").arg(honorarios)), 0.0);

        EXPECT_TRUE(Banco().Valor(QStringLiteral("select D012 from KOLT_LDIVIDA where D000 = %1").arg(divida)).isNull());
        EXPECT_EQ(Inteiro(QStringLiteral("select D029 from KOLT_LDIVIDA where D000 = %1").arg(divida)), 0);
        // In the memory row CONTEUDO_MODIFICADO is the value before the change and VALOR_ATUAL the
        // one after it, here from 1 to 0.
        EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_LDIVIDA_M where CAMPO_CHAVE = %1 and CAMPO = 'D029' "
                                         "and CONTEUDO_MODIFICADO = '1' and VALOR_ATUAL = '0'").arg(divida)), 1);
        const QString sufixo = QStringLiteral(" exec:[%1] div:[%2]").arg(execucao).arg(divida);
        EXPECT_EQ(Auditorias(QStringLiteral("(%1)Cancelou Acordo %2 aviso 123").arg(depmint_Tela).arg(acordo.Carne) + sufixo), 1);
        // Without a notice number the blank after "aviso" meets the blank that opens the suffix,
        // so two blanks are expected.
        EXPECT_EQ(Auditorias(QStringLiteral("(%1)Cancelou Acordo %2 aviso ").arg(depmint_Tela).arg(honorarios) + sufixo), 1);
        EXPECT_EQ(Inteiro(QStringLiteral("select STATUS from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(execucao)), 0);

        // The procedure itself answers 0; the 0.5 expected with it equals the fraction in the
        // agreement's history row.
        EXPECT_DOUBLE_EQ(Real(QStringLiteral("select D038 from KOLT_LDIVIDA where D000 = %1").arg(divida)), procedimento ? 0.5 : 0.0);
    }
}

// Refusals name the agreement carnê's fault and write nothing; a carnê
// with payment is cancelled only with the caller's permission.
TEST_P(DepositoJudicialMinimo, CancelaAcordoRecusas)
{
    struct TCaso
    {
        const char *nome;
        int status;       // -1: no carnê
        bool comPagamento;
        QString recusa;   // empty: cancelled
    };
    // The same status 4 appears with and without permission, so the permission alone decides
    // between the two outcomes. Status 2 is cancelled even without permission, as it has no
    // payment to protect.
    const QList<TCaso> casos{
        {"carnê inexistente", -1, true, QStringLiteral("Carnê Principal inválido")},
        {"com pagamento sem permissão", 4, false, QStringLiteral("Carnê Principal com Pagamento")},
        {"com pagamento permitido", 4, true, QString()},
        {"já cancelado", 6, true, QStringLiteral("Status inválido para Cancelamento do Carnê Principal")},
        {"suspenso", 12, true, QStringLiteral("Status inválido para Cancelamento do Carnê Principal")},
        {"impresso", 2, false, QString()},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TDadosTeste dados(AliasPadrao);
        const int divida = Divida(1, 0);
        const TAcordoTeste acordo = dados.Acordo({divida}, {50.00}, caso.status < 0 ? 2 : caso.status, 1, QDate(2023, 2, 1));
        // The case without a carnê still builds a valid agreement in status 2, but asks for a key
        // that no carnê has; the agreement built must then stay linked to its debt.
        const int carne = caso.status < 0 ? 999999 : acordo.Carne;
        if (caso.recusa.isEmpty()) {
            CancelaAcordo(carne, depmint_Tela, caso.comPagamento, -1);
            EXPECT_EQ(StatusCarne(carne), 6);
            // A batch of -1 means no batch, and the column stays null instead of storing -1.
            EXPECT_TRUE(Banco().Valor(QStringLiteral("select ID_LOTE_CANCELAMENTO from KOLT_CARNES where REFERENCIAL = %1").arg(carne)).isNull());
            continue;
        }
        try {
            CancelaAcordo(carne, depmint_Tela, caso.comPagamento, -1);
            // ADD_FAILURE records the miss and goes on, so the remaining checks and cases still
            // run; FAIL would leave the test.
            ADD_FAILURE() << "sem recusa";
        } catch (const EKoltErro &e) {
            EXPECT_EQ(e.Mensagem(), caso.recusa);
        }
        // The comparison uses acordo.Carne and not carne, which is 999999 in the case without a
        // carnê.
        EXPECT_EQ(Inteiro(QStringLiteral("select D012 from KOLT_LDIVIDA where D000 = %1").arg(divida)), acordo.Carne);
        if (caso.status >= 0) {
            EXPECT_EQ(StatusCarne(carne), caso.status);
        }
    }
}

// Cancelling a debt with its agreement: the agreement goes first, and the
// debt's memory runs from the agreement (1) to open (0) to cancelled (4).
// An agreement that refuses leaves the debt as it was.
TEST_P(DepositoJudicialMinimo, CancelarDividaComAcordo)
{
    TDadosTeste dados(AliasPadrao);
    const int divida = Divida(1, 0);
    const TAcordoTeste acordo = dados.Acordo({divida}, {50.00}, 4, 1, QDate(2023, 2, 1));

    try {
        // This call and the accepted one below differ only in the fifth argument, the permission
        // to cancel an agreement with payment.
        CancelarDivida(divida, depmint_Tela, true, true, false, false);
        ADD_FAILURE() << "sem recusa";
    } catch (const EKoltErro &e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Carnê Principal com Pagamento"));
    }
    EXPECT_EQ(Inteiro(QStringLiteral("select D029 from KOLT_LDIVIDA where D000 = %1").arg(divida)), 1);
    // No memory row may remain either, so the refusal must come before the debt's change or undo
    // it.
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_LDIVIDA_M where CAMPO_CHAVE = %1").arg(divida)), 0);
    EXPECT_EQ(StatusCarne(acordo.Carne), 4);

    EXPECT_TRUE(CancelarDivida(divida, depmint_Tela, true, true, true, false));

    EXPECT_EQ(StatusCarne(acordo.Carne), 6);
    EXPECT_EQ(Inteiro(QStringLiteral("select D029 from KOLT_LDIVIDA where D000 = %1").arg(divida)), 4);
    EXPECT_TRUE(Banco().Valor(QStringLiteral("select D012 from KOLT_LDIVIDA where D000 = %1").arg(divida)).isNull());
    // Released and cancelled by one change: one memory row of the status.
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_LDIVIDA_M where CAMPO_CHAVE = %1 and CAMPO = 'D029'")
                          .arg(divida)), 1);
    // The single row goes straight from 1 to 4; the open status 0 between them leaves no row of
    // its own.
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_LDIVIDA_M where CAMPO_CHAVE = %1 and CAMPO = 'D029' and "
                                     "CONTEUDO_MODIFICADO = '1' and VALOR_ATUAL = '4'")
                          .arg(divida)), 1);
}

// A cancelled agreement reactivated through the deposits: its debt comes
// back, the carnê gets "with payment", and the reactivation is audited.
TEST_P(DepositoJudicialMinimo, CancelaEReativaAcordo)
{
    TDadosTeste dados(AliasPadrao);
    const int execucao = Execucao(1);
    const int divida = Divida(1, execucao);
    const TAcordoTeste acordo = dados.Acordo({divida}, {50.00, 50.00}, 4, 1, QDate(2023, 2, 1));
    Banco().Executar(QStringLiteral("update KOLT_PARCELAS set STATUS = 4 where REFERENCIAL = %1").arg(acordo.Parcelas[0]));
    CancelaAcordo(acordo.Carne, depmint_Tela, true, -1);
    // An ASSERT, because the 0.0 expected after the reactivation would prove nothing if the
    // cancellation had not first raised the fraction to 0.5.
    ASSERT_DOUBLE_EQ(Real(QStringLiteral("select D038 from KOLT_LDIVIDA where D000 = %1").arg(divida)), 0.5);

    EXPECT_TRUE(ReativaAcordo(acordo.Carne, depmint_Tela));

    EXPECT_EQ(StatusCarne(acordo.Carne), 4);
    EXPECT_EQ(Inteiro(QStringLiteral("select D029 from KOLT_LDIVIDA where D000 = %1").arg(divida)), 1);
    EXPECT_EQ(Inteiro(QStringLiteral("select D012 from KOLT_LDIVIDA where D000 = %1").arg(divida)), acordo.Carne);
    EXPECT_DOUBLE_EQ(Real(QStringLiteral("select D038 from KOLT_LDIVIDA where D000 = %1").arg(divida)), 0.0);
    // The cancellation took the execution from 1 to 0, so 1 here shows that the reactivation set
    // it back.
    EXPECT_EQ(Inteiro(QStringLiteral("select STATUS from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(execucao)), 1);
    // The carnê has no notice number, hence the two blanks after "aviso".
    EXPECT_EQ(Auditorias(QStringLiteral("(%1)Reativou o acordo %2 aviso  exec:[%3] div:[%4]")
                             .arg(depmint_Tela).arg(acordo.Carne).arg(execucao).arg(divida)), 1);
}

// A deposit's guide paid applies its fractions to the debts; reversed, the
// deposit waits for its guide again, without fractions. A reversal of a
// deposit that is not there fails, inside the caller's unit of work.
TEST_P(DepositoJudicialMinimo, GuiaDoDeposito)
{
    const int execucao = Execucao(0);
    const int divida = Divida(2, execucao);
    // Status 2 is a deposit waiting for its guide. Its 30 against a debt of 100.00 agrees with the
    // fraction 0.3 inserted next; until the guide is paid, that fraction is not in the debt's
    // D038.
    Banco().Executar(QStringLiteral("insert into KOLT_DEPOSITOS_JUDICIAIS (ID_DEPOSITO_JUDICIAL, ID_EXECUCAO, VL_DEPOSITO_JUDICIAL, "
                                    "ST_DEPOSITO_JUDICIAL) values (501, %1, 30, 2)").arg(execucao));
    Banco().Executar(QStringLiteral("insert into KOLT_DEPOSITOS_JUDICIAIS_FRACAO (ID_DEPOSITO_JUDICIAL_FRACAO, ID_DEPOSITO_JUDICIAL, "
                                    "ID_DIVIDA, FRACAO_PAGA) values (601, 501, %1, 0.3)").arg(divida));
    const auto deposito = DepositoJudicial();
    // Both lambdas query the database at each call, so the same expression can be checked before
    // and after each step.
    const auto status = [this] {
        return Inteiro(QStringLiteral("select ST_DEPOSITO_JUDICIAL from KOLT_DEPOSITOS_JUDICIAIS where ID_DEPOSITO_JUDICIAL = 501"));
    };
    const auto fracao = [this, divida] { return Real(QStringLiteral("select D038 from KOLT_LDIVIDA where D000 = %1").arg(divida)); };

    EXPECT_TRUE(deposito->QuitarGuiaDepositoJudicial(501));
    EXPECT_EQ(status(), 1);
    EXPECT_DOUBLE_EQ(fracao(), 0.3);
    // Paying again answers false because the deposit no longer waits, and an unknown deposit
    // answers false too; the reversal of an unknown one throws instead.
    EXPECT_FALSE(deposito->QuitarGuiaDepositoJudicial(501));
    EXPECT_FALSE(deposito->QuitarGuiaDepositoJudicial(999));

    deposito->ReverterGuiaDepositoJudicial(501);
    EXPECT_EQ(status(), 2);
    // The fraction rows are deleted, not just taken off the debt, so paying this guide again would
    // need a new distribution first.
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_DEPOSITOS_JUDICIAIS_FRACAO where ID_DEPOSITO_JUDICIAL = 501")), 0);
    EXPECT_DOUBLE_EQ(fracao(), 0.0);

    // The transaction is opened before the failing call so that the call runs inside it; as a
    // local object it ends with the test body, before TearDown.
    TTransacao chamador(AliasPadrao);
    EXPECT_THROW(deposito->ReverterGuiaDepositoJudicial(999), EKoltErro);
}

INSTANTIATE_TEST_SUITE_P(Servidores, DepositoJudicialMinimo, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
