// The status actions on execution processes and the suspension of the
// listed processes, on both servers: the refusals before anything is
// written, what each action leaves in the process, its debts, its history
// and the change memory, the runs over a list with their log, and a failure
// or a stop in the middle undoing the whole run.

#include "AcoesExecucao.h"
#include "SuspensaoLoteExecucao.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "ControleProgresso.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "Info.h"
#include "ProcessoExecucao.h"
#include "ProcessoOcorrencia.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace {

// A bar that asks to stop once the first item is done.
class TParadaAposPrimeiro : public IControleProgresso
{
public:
    // Only the count of updates matters to the tests, so the texts and the size given at the start
    // are dropped.
    void InitProgress(int, const QString &, bool) override {}
    // Counts calls and ignores the text. ParadaSolicitada reads this count, so the run has to
    // report its progress before it sees the request to stop.
    void UpdateProgress(const QString & = QString()) override { ++FFeitos; }
    void EndProgress() override {}
    // False while nothing was reported, true from the first report on. The count never goes back,
    // so the request stands for the rest of the run.
    bool ParadaSolicitada() const override { return FFeitos >= 1; }

private:
    int FFeitos = 0;
};

// The ground shared by both suites: a fixed user, the PROCESSO parameter, builders for processes
// and debts, and scripted answers to the questions an action asks. The answers leave what they
// were asked in the fields below, where the tests read it. Each test runs once for each server in
// the instantiations at the end.
class AcoesExecucao : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        // Info is global, so it is copied before the user is changed and put back in TearDown.
        // Without that, user 31 would carry over into later tests.
        FInfo = Info;
        Info.Codigo_Usuario = 31;
        dados = std::make_unique<TDadosTeste>(AliasPadrao);
        Parametro(QStringLiteral("PROCESSO"), QStringLiteral("2"));
    }
    void TearDown() override
    {
        // The data builder goes before the base fixture is torn down, the reverse of the order in
        // SetUp.
        dados.reset();
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }

    void Parametro(const QString &codigo, const QString &valor)
    {
        // Deleting first lets a test set the same parameter again and again, as the loop over
        // PARCODCA and CANCELET does, and leaves one row with the last value.
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = :P"),
                    {{QStringLiteral("P"), codigo}});
        // The name P stands in two places, for the code and for the description, and is bound
        // once.
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, DESCRICAO, TIPO, "
                                   "TAMANHO, VALOR) values ('KOLT', :P, '', :P, 'C', 200, :V)"),
                    {{QStringLiteral("P"), codigo}, {QStringLiteral("V"), valor}});
    }

    // toInt gives 0 for a null as well as for a stored zero, so an expected 0 does not tell the
    // two apart.
    int Inteiro(const QString &sql) { return Banco().Valor(sql).toInt(); }
    int Contar(const QString &tabela, const QString &condicao)
    {
        // The arg with two strings fills both places in one pass, so a percent sign inside
        // condicao, as in a like pattern, is not read as a placeholder. The condition goes in as
        // plain SQL, so callers put in their own quotes.
        return Inteiro(QStringLiteral("select count(*) from %1 where %2").arg(tabela, condicao));
    }
    int Status(int processo)
    {
        return Inteiro(QStringLiteral("select STATUS from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(processo));
    }
    // D029 is the status of the debt. The tests below see it go to 6 on suspension, to 4 on
    // cancellation and back to 0 or 1 on reactivation.
    int D029(int divida) { return Inteiro(QStringLiteral("select D029 from KOLT_LDIVIDA where D000 = %1").arg(divida)); }

    // The year is fixed, and processes made without a number all share 4242. Tests with several
    // processes therefore tell them apart by the returned id, not by the number.
    int Processo(int status, const QString &numero = QStringLiteral("4242"))
    {
        return dados->Execucao(status, numero, 2022);
    }
    // A filed debt of the process, with an active origin instalment unless
    // told otherwise.
    int Divida(int processo, int status = 0, bool detalheAtivo = true)
    {
        TDividaTeste d;
        d.Modulo = QStringLiteral("KOLT");
        d.Ano = QStringLiteral("2019");
        d.Status = status;
        d.Ajuizamento = QStringLiteral("S");
        d.Execucao = processo;
        const int divida = dados->Divida(d, 100);
        // The instalment takes its number from the debt, so debt 12 gets 120 and two debts do not
        // collide. Its amount matches the 100 of the debt. The last argument is 0 for an active
        // instalment and 2 for an inactive one, which is what keeps a debt from being reactivated.
        dados->Detalhe(divida, divida * 10, 1, {100, 0, QDate(2019, 3, 10)}, detalheAtivo ? 0 : 2);
        return divida;
    }

    // Answers in place of the dialogs. The first two lambdas write into the fixture through this,
    // so the returned object must not outlive the test. Pass false to stop an action at its
    // confirmation, after the checks by status and before anything is written.
    TPerguntasAcaoExecucao Perguntas(bool confirma = true)
    {
        TPerguntasAcaoExecucao p;
        // Keeps the last text and countdown only, so a test that runs several actions has to read
        // or clear them in between.
        p.Confirmar = [this, confirma](const QString &texto, int segundos) {
            confirmacao = texto;
            segundosConfirmacao = segundos;
            return confirma;
        };
        p.Perguntar = [this](const QString &titulo, const QString &) {
            perguntas << titulo;
            return true;
        };
        p.EscolherReativacao = [] { return 0; };
        // A filled and confirmed dialog that returns the subject it was asked for. A test that
        // needs the dialog cancelled replaces this one function.
        p.InformarProcesso = [](int assunto) {
            TInfoOcorrencia info;
            info.Confirmado = true;
            info.CodSis = assunto;
            info.Data = QDateTime(QDate(2024, 5, 2), QTime(10, 0));
            info.Historico = QStringLiteral("por decisão");
            return info;
        };
        return p;
    }

    // The process as the list showed it, which need not match the database: tests pass an old
    // status here on purpose. The order differs from the braces below, where semNumero comes
    // before the number and carne comes last.
    TProcessoAcao Linha(int processo, int status, bool eletronico = false, int carne = 0, bool semNumero = false)
    {
        return {processo, status, eletronico, semNumero, QStringLiteral("4242/2022"), carne};
    }

    // The text of the refusal the action throws; empty when it ran.
    QString Recusa(TdmAcoesExecucao &acoes, const TProcessoAcao &linha, TTipoAcaoExecucao acao, bool confirma)
    {
        // Runs one process as a single action, not as a list. Only ERecusa is turned into text; an
        // exception of an unrelated type passes through and fails the test instead of looking like
        // a refusal.
        try {
            acoes.ExecutarAcao({linha}, acao, false, Perguntas(confirma));
        } catch (const ERecusa &e) {
            return e.Mensagem();
        }
        return QString();
    }

    std::unique_ptr<TDadosTeste> dados;
    TInfo FInfo;
    QString confirmacao;
    // The -1 means that no confirmation was asked yet, since 0 could be a real countdown.
    int segundosConfirmacao = -1;
    QStringList perguntas;
};

// Each case answers no to the confirmation, so no outcome of the loop writes anything. The message
// tells how far the action got: a text about the status means it stopped at the checks, the text
// about the user means it passed them and reached the question.
TEST_P(AcoesExecucao, RefusesByStatusBeforeAskingAndConfirmsWithTheTimedQuestion)
{
    struct TCaso
    {
        const char *nome;
        TTipoAcaoExecucao acao;
        int status;
        bool eletronico;
        int carne;
        QString parcodca;
        QString cancelet;
        QString esperado;   // refusal; empty: the confirmation is reached
    };
    // Expected where cancelling is allowed: the checks let the process through and only the answer
    // no stopped it.
    const QString abortoCancelar = QStringLiteral("Cancelamento do Processo de Execução abortado pelo usuário!");
    // The cases come in near pairs that differ in what decides. In agreement, PARCODCA 'S' with
    // carnê 0 passes, but carnê 77 is refused even with 'S'. An open electronic process passes
    // only with CANCELET 'S', while one with status 2 passes with 'N'.
    const QList<TCaso> casos{
        {"agreement without PARCODCA", taeCancelarProcesso, 1, false, 0, "N", "N",
         QStringLiteral("Não é possível Cancelar o Processo de Execução com Status de Em Acordo")},
        {"agreement with carnê", taeCancelarProcesso, 1, false, 77, "S", "N",
         QStringLiteral("Não é possível Cancelar o Processo de Execução com Status de Em Acordo")},
        {"agreement C.A.", taeCancelarProcesso, 1, false, 0, "S", "N", abortoCancelar},
        {"electronic open", taeCancelarProcesso, 0, true, 0, "N", "N",
         QStringLiteral("Processos de execução eletrônicos Em Aberto não podem ser cancelados!")},
        {"electronic open with CANCELET", taeCancelarProcesso, 0, true, 0, "N", "S", abortoCancelar},
        {"electronic being filed", taeCancelarProcesso, 2, true, 0, "N", "N", abortoCancelar},
        {"suspend settled", taeSuspenderDebitos, 3, false, 0, "N", "N",
         QStringLiteral("Não é possível Suspender o Débito da Execução com Status de Quitado")},
        {"suspend in agreement", taeSuspenderDebitos, 1, false, 0, "N", "N",
         QStringLiteral("Suspensão do Débito da Execução abortada pelo usuário!")},
        {"reactivate open", taeReativarDebitos, 0, false, 0, "N", "N",
         QStringLiteral("Não é possível Reativar o Débito da Execução com Status de Em Aberto")},
        {"cancel debts in agreement", taeCancelarDebitos, 1, false, 0, "N", "N",
         QStringLiteral("Não é possível Cancelar o Débito da Execução com Status de Em Acordo")},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Both parameters are written for every case, so a value set for one case does not decide
        // the next.
        Parametro(QStringLiteral("PARCODCA"), caso.parcodca);
        Parametro(QStringLiteral("CANCELET"), caso.cancelet);
        const int processo = Processo(caso.status);
        Divida(processo);
        // Created after the parameters are set, and anew for each case, so no value kept from an
        // earlier case can take part.
        TdmAcoesExecucao acoes;
        // The electronic mark and the carnê number are given only in the row, not stored by this
        // test, so it is the row that the checks go by.
        EXPECT_EQ(Recusa(acoes, Linha(processo, caso.status, caso.eletronico, caso.carne), caso.acao, false),
                  caso.esperado);
        EXPECT_EQ(Status(processo), caso.status);
    }

    // TEMPPERG gives the countdown, its declared 5 when missing; REACANSU
    // asks nothing.
    const int processo = Processo(0);
    Divida(processo);
    {
        TdmAcoesExecucao acoes;
        // The returned refusal is ignored here; the call is made for the text and the countdown it
        // leaves in the fixture.
        Recusa(acoes, Linha(processo, 0), taeSuspenderDebitos, false);
        EXPECT_EQ(segundosConfirmacao, 5);
        EXPECT_TRUE(confirmacao.startsWith(QStringLiteral("Confirma a Suspensão do Débito da Execução?\r\n")));
    }
    Parametro(QStringLiteral("TEMPPERG"), QStringLiteral("2"));
    {
        TdmAcoesExecucao acoes;
        Recusa(acoes, Linha(processo, 0), taeSuspenderDebitos, false);
        EXPECT_EQ(segundosConfirmacao, 2);
    }
    Parametro(QStringLiteral("REACANSU"), QStringLiteral("S"));
    // The two blocks before left their question here, so it is cleared for the check below to show
    // that this run asked nothing.
    confirmacao.clear();
    TdmAcoesExecucao acoes;
    // The answer would again be no, yet the action runs: an empty refusal and status 5 show that
    // the question was skipped rather than accepted.
    EXPECT_EQ(Recusa(acoes, Linha(processo, 0), taeSuspenderDebitos, false), QString());
    EXPECT_TRUE(confirmacao.isEmpty());
    EXPECT_EQ(Status(processo), 5);
}

// A full round trip. Cancelling moves the status, number, batch and sequence into the history, one
// row for each debt, and frees the debts; reactivating reads them back from there and removes
// those rows. Anything the cancellation failed to keep in the history would be missing at the end.
TEST_P(AcoesExecucao, CancellingAProcessBeingFiledClearsItsBatchPartiesAndNumber)
{
    const int processo = Processo(2);
    const int a = Divida(processo);
    const int b = Divida(processo);
    Banco().Executar(QStringLiteral("insert into ZEQ_LOTE (ID_LOTE, MODULO, STATUS) values (900, 'KOLT', 0)"));
    Banco().Executar(QStringLiteral("insert into ZEQ_LOTE_INSCRICOES (ID_LOTE, MODULO, ID_DIVIDA, INSCRITO, SEQUENCIA, "
                                    "SEQUENCIA_ANO) values (900, 'KOLT', %1, 'S', 7, 2022)")
                         .arg(a));
    // The sequence differs from the 7 of the first debt, so the check on the history can tell
    // whether each debt kept its own.
    Banco().Executar(QStringLiteral("insert into ZEQ_LOTE_INSCRICOES (ID_LOTE, MODULO, ID_DIVIDA, INSCRITO, SEQUENCIA, "
                                    "SEQUENCIA_ANO) values (900, 'KOLT', %1, 'S', 8, 2022)")
                         .arg(b));
    // The link from the process to its batch; the history must hold this 900 once the process
    // itself has lost it.
    Banco().Executar(QStringLiteral("update KOLT_EXECUCAO set ID_LOTE = 900 where ID_EXECUCAO = %1").arg(processo));
    Banco().Executar(QStringLiteral("insert into KOLT_PARTES_PROCESSO (ID_EXECUCAO, ID_PARTE) values (%1, 1)").arg(processo));
    Banco().Executar(QStringLiteral("insert into KOLT_PETICIONAMENTO (ID_PETICIONAMENTO, ID_EXECUCAO) values (55, %1)")
                         .arg(processo));

    TdmAcoesExecucao acoes;
    EXPECT_EQ(acoes.ExecutarAcao({Linha(processo, 2)}, taeCancelarProcesso, false, Perguntas()),
              QStringLiteral("Cancelamento do Processo de Execução realizado com sucesso!"));

    EXPECT_EQ(Status(processo), 4);
    // The number and year are emptied as well as the batch, which is why the row used to
    // reactivate the process below says it has no number.
    EXPECT_EQ(Contar(QStringLiteral("KOLT_EXECUCAO"),
                     QStringLiteral("ID_EXECUCAO = %1 and PR_EXECUCAO is null and PR_EXECUCAO_ANO is null and "
                                    "ID_LOTE is null and CANCELAMENTO_MANUAL = 1")
                         .arg(processo)),
              1);
    // The history holds the state from before the action, so the status is 2 and not 4, and there
    // is a row for each of the two debts.
    EXPECT_EQ(Contar(QStringLiteral("KOLT_EXECUCAO_HISTORICO"),
                     QStringLiteral("ID_EXECUCAO = %1 and ST_PROCESSO = 2 and ID_LOTE = 900 and PR_EXECUCAO = '4242'")
                         .arg(processo)),
              2);
    EXPECT_EQ(Inteiro(QStringLiteral("select SEQUENCIA from KOLT_EXECUCAO_HISTORICO where ID_DIVIDA = %1").arg(b)), 8);
    // The debts are released, not cancelled with the process: they lose the link to it and their
    // D016 goes from 'S' to 'N'.
    EXPECT_EQ(Contar(QStringLiteral("KOLT_LDIVIDA"), QStringLiteral("ID_EXECUCAO is null and D016 = 'N' and D000 in (%1, %2)")
                                                         .arg(a)
                                                         .arg(b)),
              2);
    // Both lines go, and the batch they leave empty goes with them.
    EXPECT_EQ(Contar(QStringLiteral("ZEQ_LOTE_INSCRICOES"), QStringLiteral("ID_LOTE = 900")), 0);
    EXPECT_EQ(Contar(QStringLiteral("ZEQ_LOTE"), QStringLiteral("ID_LOTE = 900")), 0);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_PARTES_PROCESSO"), QStringLiteral("ID_EXECUCAO = %1").arg(processo)), 0);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_PETICIONAMENTO"), QStringLiteral("ID_EXECUCAO = %1").arg(processo)), 0);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_LDIVIDA_M"),
                     QStringLiteral("CAMPO = 'D016' and VALOR_ATUAL = 'N' and CAMPO_CHAVE in (%1, %2)").arg(a).arg(b)),
              2);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_EXECUCAO_M"),
                     QStringLiteral("CAMPO_CHAVE = %1 and CAMPO = 'STATUS' and VALOR_ATUAL = '4'").arg(processo)),
              2);   // the action's own row and the recorded one

    // Reactivated, it gets back its status, number and year.
    EXPECT_EQ(acoes.ExecutarAcao({Linha(processo, 4, false, 0, true)}, taeReativarProcesso, false, Perguntas()),
              QStringLiteral("Reativamento do Processo de Execução realizado com sucesso!"));
    // The status returns to 2, the one kept in the history, and not simply to open.
    EXPECT_EQ(Contar(QStringLiteral("KOLT_EXECUCAO"),
                     QStringLiteral("ID_EXECUCAO = %1 and STATUS = 2 and PR_EXECUCAO = '4242' and PR_EXECUCAO_ANO = 2022")
                         .arg(processo)),
              1);
    // The history rows are used up by the reactivation, so a later cancellation starts from none.
    EXPECT_EQ(Contar(QStringLiteral("KOLT_EXECUCAO_HISTORICO"), QStringLiteral("ID_EXECUCAO = %1").arg(processo)), 0);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_LDIVIDA"), QStringLiteral("ID_EXECUCAO = %1 and D016 = 'S'").arg(processo)), 2);
    EXPECT_EQ(Contar(QStringLiteral("ZEQ_LOTE_INSCRICOES"), QStringLiteral("ID_LOTE = 900")), 2);
}

TEST_P(AcoesExecucao, ActiveDepositAndCancelledDialogWriteNothing)
{
    const int processo = Processo(0);
    Divida(processo);
    Banco().Executar(QStringLiteral("insert into KOLT_DEPOSITOS_JUDICIAIS (ID_DEPOSITO_JUDICIAL, ID_EXECUCAO, "
                                    "ST_DEPOSITO_JUDICIAL) values (1, %1, 1)")
                         .arg(processo));
    TdmAcoesExecucao acoes;
    // The answer to the confirmation is yes here, so the refusal can only come from the deposit
    // and not from the user.
    EXPECT_EQ(Recusa(acoes, Linha(processo, 0), taeCancelarProcesso, true),
              QStringLiteral("O Processo se encontra em Depósito Judicial"));
    EXPECT_EQ(Status(processo), 0);

    TPerguntasAcaoExecucao p = Perguntas();
    // Returns the dialog data as constructed, without setting Confirmado, which the action takes
    // as a cancelled dialog. The deposit is still there, but the suspension gets as far as this
    // dialog.
    p.InformarProcesso = [](int) { return TInfoOcorrencia(); };
    try {
        acoes.ExecutarAcao({Linha(processo, 0)}, taeSuspenderDebitos, false, p);
        // Reached only if the action threw nothing; without it a run that went through would pass
        // the test unnoticed.
        FAIL() << "a cancelled process dialog must refuse";
    } catch (const ERecusa &e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Suspensão do Débito da Execução abortada pelo usuário!\r\n"
                                               "Preenchimento do processo é obrigatório"));
    }
    EXPECT_EQ(Status(processo), 0);
    // Together with the unchanged status this shows that neither refusal left a trace in the
    // change memory.
    EXPECT_EQ(Contar(QStringLiteral("KOLT_EXECUCAO_M"), QStringLiteral("CAMPO_CHAVE = %1").arg(processo)), 0);
}

// Each round suspends a process with four debts in different states and then reactivates it. The
// debts show which ones each step touches, and the final status of the process shows how it is
// chosen: 2 without a number, 0 with one, 1 when its debt is in agreement.
TEST_P(AcoesExecucao, SuspensionSkipsSettledDebtsAndReactivationSetsTheStatusByNumberAndAgreement)
{
    struct TCaso
    {
        const char *nome;
        bool semNumero;
        bool acordo;
        int esperado;
    };
    for (const TCaso &caso : {TCaso{"without number", true, false, 2}, TCaso{"with number", false, false, 0},
                              TCaso{"all in agreement", false, true, 1}}) {
        SCOPED_TRACE(caso.nome);
        // A new process and new debts in each round, so the counts by key are not mixed with rows
        // of the round before.
        const int processo = Processo(0);
        const int aberta = Divida(processo);
        const int paga = Divida(processo, 3);
        const int cancelada = Divida(processo, 4, false);
        // Already suspended before the action and without an active instalment, so it must stay at
        // 6 through both steps.
        const int suspensa = Divida(processo, 6, false);
        if (caso.acordo)
            Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set D012 = 55 where D000 = %1").arg(aberta));
        TdmAcoesExecucao acoes;
        acoes.ExecutarAcao({Linha(processo, 0)}, taeSuspenderDebitos, false, Perguntas());
        EXPECT_EQ(Status(processo), 5);
        EXPECT_EQ(D029(aberta), 6);
        EXPECT_EQ(D029(paga), 3);
        EXPECT_EQ(D029(cancelada), 4);
        EXPECT_EQ(D029(suspensa), 6);
        // Two rows for the one debt that changed, and below none for the three others: a debt that
        // is skipped leaves no record.
        EXPECT_EQ(Contar(QStringLiteral("KOLT_LDIVIDA_M"), QStringLiteral("CAMPO_CHAVE = %1").arg(aberta)), 2);
        EXPECT_EQ(Contar(QStringLiteral("KOLT_LDIVIDA_M"),
                         QStringLiteral("CAMPO_CHAVE in (%1, %2, %3)").arg(paga).arg(cancelada).arg(suspensa)),
                  0);

        // Sets the mark of a manual cancellation first, so the round also shows that the status is
        // chosen by number and agreement with the mark present.
        Banco().Executar(QStringLiteral("update KOLT_EXECUCAO set CANCELAMENTO_MANUAL = 1 where ID_EXECUCAO = %1")
                             .arg(processo));
        acoes.ExecutarAcao({Linha(processo, 5, false, 0, caso.semNumero)}, taeReativarDebitos, false, Perguntas());
        EXPECT_EQ(Status(processo), caso.esperado);
        // The debt follows the process: with D012 filled it returns to 1, otherwise to 0.
        EXPECT_EQ(D029(aberta), caso.acordo ? 1 : 0);
        EXPECT_EQ(D029(paga), 3);
        // Without an active origin instalment a debt stays as it was.
        EXPECT_EQ(D029(cancelada), 4);
        EXPECT_EQ(D029(suspensa), 6);
    }
}

TEST_P(AcoesExecucao, ReactivationIsRefusedWhenTheDebtsWentElsewhere)
{
    const int processo = Processo(0);
    const int divida = Divida(processo);
    TdmAcoesExecucao acoes;
    // The cancellation frees the debt, which is what makes it possible for another process to take
    // it below.
    acoes.ExecutarAcao({Linha(processo, 0)}, taeCancelarProcesso, false, Perguntas());
    const int outro = Processo(0, QStringLiteral("999"));
    Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set ID_EXECUCAO = %1 where D000 = %2").arg(outro).arg(divida));
    // The result counts what stands in the way, so 0 means the process can be reactivated and any
    // positive value refuses it.
    EXPECT_GT(TdmAcoesExecucao::ValidaReativacaoProcesso(processo), 0);
    // The expected text is taken from the action object itself, so the test checks which refusal
    // is given without repeating its wording.
    EXPECT_EQ(Recusa(acoes, Linha(processo, 4, false, 0, true), taeReativarProcesso, true),
              acoes.RetornarMensagem(tmaStatus, taeReativarProcesso, false));
    EXPECT_EQ(Status(processo), 4);

    // A later agreement on the debt refuses it too.
    Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set ID_EXECUCAO = null where D000 = %1").arg(divida));
    // With the debt free again nothing stands in the way, so the 1 found below can only come from
    // the agreement.
    EXPECT_EQ(TdmAcoesExecucao::ValidaReativacaoProcesso(processo), 0);
    // A date far ahead is sure to fall after the cancellation, which the test made just now with
    // the current time.
    Banco().Executar(QStringLiteral("insert into KOLT_ACORDOS_HISTORICO (REF_ACORDO, REF_DIVIDA, DATA) values "
                                    "(12, %1, '2999-01-01')")
                         .arg(divida));
    EXPECT_EQ(TdmAcoesExecucao::ValidaReativacaoProcesso(processo), 1);
}

// The same list of three is run three times: stopped, failing and complete. The first two must
// leave the first process as it was, which also lets the next run start from the same state.
TEST_P(AcoesExecucao, RunOverTheListLogsRefusalsAndUndoesItselfOnFailureOrStop)
{
    const int a = Processo(0);
    const int quitado = Processo(3);
    const int b = Processo(2);
    const int da = Divida(a);
    Divida(quitado);
    const int db = Divida(b);
    const QList<TProcessoAcao> lista{Linha(a, 0), Linha(quitado, 3), Linha(b, 2)};

    // A stop after the first process leaves nothing of the run.
    {
        TdmAcoesExecucao acoes;
        TParadaAposPrimeiro parada;
        // The stop comes out as an exception of its own, EAbortado, and not as a refusal. The
        // checks after it show the first process open again although the bar had already counted
        // an item.
        EXPECT_THROW(acoes.ExecutarAcao(lista, taeCancelarDebitos, true, Perguntas(), &parada), EAbortado);
        EXPECT_EQ(Status(a), 0);
        EXPECT_EQ(D029(da), 0);
    }
    // A failing statement at the last process undoes the first.
    Banco().Executar(QStringLiteral("alter table KOLT_LDIVIDA add constraint CK_TESTE_ACOES check (D029 <> 4 or D000 <> %1)")
                         .arg(db));
    {
        // The constraint rejects only status 4 on the debt of the last process. The rows already
        // stored satisfy it, so it can be added, and the run gets through the first process before
        // it fails.
        TdmAcoesExecucao acoes;
        try {
            acoes.ExecutarAcao(lista, taeCancelarDebitos, true, Perguntas());
            FAIL() << "the failing debt must undo the run";
        } catch (const ERecusa &e) {
            // The caller gets one general message instead of the text of the database error.
            EXPECT_EQ(e.Mensagem(), QStringLiteral("Falha ao concluir a operação, a mesma será desfeita!"));
        }
        EXPECT_EQ(Status(a), 0);
        EXPECT_EQ(D029(da), 0);
    }
    // Taken away so that the next run over the same list can cancel this debt.
    Banco().Executar(QStringLiteral("alter table KOLT_LDIVIDA drop constraint CK_TESTE_ACOES"));

    TdmAcoesExecucao acoes;
    // A process refused by its status does not stop a run over a list or change the final message;
    // it is only reported in the log.
    EXPECT_EQ(acoes.ExecutarAcao(lista, taeCancelarDebitos, true, Perguntas()),
              QStringLiteral("Cancelamento do Débito da Execução realizado com sucesso!"));
    EXPECT_EQ(Status(a), 4);
    EXPECT_EQ(Status(b), 4);
    EXPECT_EQ(D029(db), 4);
    // An assertion that ends the test, because first() below needs an entry in the log.
    ASSERT_EQ(acoes.Log().size(), 1);
    EXPECT_EQ(acoes.Log().first().IdExecucao, quitado);
    EXPECT_EQ(acoes.Log().first().Status, QStringLiteral("Quitado"));
    EXPECT_EQ(TdmAcoesExecucao::TituloLog(taeCancelarDebitos), QStringLiteral("Inscrições não processadas"));
}

// A process another clerk changed after the list was read is left as it is
// and logged with what it now is; the others are done.
TEST_P(AcoesExecucao, ProcessChangedAfterTheListIsLeftAndLogged)
{
    const int a = Processo(0);
    const int mudado = Processo(0);
    const int da = Divida(a);
    const int dm = Divida(mudado);
    // The rows are made before the update below, so they still say 0 for a process that is already
    // 3 in the database.
    const QList<TProcessoAcao> lista{Linha(a, 0), Linha(mudado, 0)};
    Banco().Executar(QStringLiteral("update KOLT_EXECUCAO set STATUS = 3 where ID_EXECUCAO = %1").arg(mudado));
    TdmAcoesExecucao acoes;
    acoes.ExecutarAcao(lista, taeSuspenderDebitos, true, Perguntas());
    EXPECT_EQ(Status(a), 5);
    EXPECT_EQ(D029(da), 6);
    EXPECT_EQ(Status(mudado), 3);
    EXPECT_EQ(D029(dm), 0);
    ASSERT_EQ(acoes.Log().size(), 1);
    EXPECT_EQ(acoes.Log().first().IdExecucao, mudado);
    // The log gives the status found in the database, 3, and not the 0 of the row.
    EXPECT_EQ(acoes.Log().first().Status, TextoStatusProcesso(3));

    // The single action refuses it, writing nothing.
    const QString recusa = Recusa(acoes, Linha(mudado, 0), taeCancelarDebitos, true);
    // Only the beginning is compared; the whole text is shown if the check fails.
    EXPECT_TRUE(recusa.startsWith(QStringLiteral("A situação do processo foi alterada por outro usuário"))) << recusa.toStdString();
    EXPECT_EQ(D029(dm), 0);
}

// ---- Suspension of the listed processes

class SuspensaoLote : public AcoesExecucao
{
protected:
    // Builds the list as the window would hold it. The fields have to exist before CriarDados, and
    // each row is opened by Adicionar and closed by Gravar. The status is given by the caller and
    // not read from the database, so a test can later change the process and leave the list
    // behind.
    void Preencher(TConjuntoDados &lista, const QList<std::pair<int, int>> &processos)
    {
        lista.AdicionarCampo(NovoCampo(QStringLiteral("ID_EXECUCAO"), QMetaType::Int, QStringLiteral("Id")));
        lista.AdicionarCampo(NovoCampo(QStringLiteral("STATUS"), QMetaType::Int, QStringLiteral("Situação")));
        lista.AdicionarCampo(NovoCampo(QStringLiteral("PROCESSO"), QMetaType::QString, QStringLiteral("Processo")));
        lista.CriarDados();
        for (const auto &[id, status] : processos) {
            lista.Adicionar();
            lista.DefinirValor(QStringLiteral("ID_EXECUCAO"), id);
            lista.DefinirValor(QStringLiteral("STATUS"), status);
            lista.DefinirValor(QStringLiteral("PROCESSO"), QStringLiteral("4242/2022"));
            lista.Gravar();
        }
    }
    // Leaves the administrative process and the history text unset; the tests that need them fill
    // them in afterwards.
    TInfoOcorrencia Ocorrencia()
    {
        TInfoOcorrencia info;
        info.Confirmado = true;
        info.Data = QDateTime(QDate(2024, 5, 2), QTime(10, 0));
        return info;
    }
};

// Statuses 0 and 2 qualify and 1 does not, so of the three listed processes two are kept. Among
// their debts the settled and the cancelled one must be passed over.
TEST_P(SuspensaoLote, ListsOpenAndFilingProcessesAndSuspendsTheirOpenDebts)
{
    const int aberto = Processo(0);
    const int ajuizando = Processo(2);
    const int acordo = Processo(1);
    const int d1 = Divida(aberto);
    const int paga = Divida(aberto, 3);
    const int cancelada = Divida(aberto, 4);
    // A debt in agreement, to show that it is suspended like an open one and that its old status
    // is recorded.
    const int d2 = Divida(ajuizando, 1);
    TConjuntoDados lista(QStringLiteral("Processos"));
    Preencher(lista, {{aberto, 0}, {ajuizando, 2}, {acordo, 1}});
    const QList<TProcessoSuspensao> processos = TSuspensaoLoteExecucao::Qualificados(lista);
    ASSERT_EQ(processos.size(), 2);
    EXPECT_EQ(TSuspensaoLoteExecucao::Pergunta(2), QStringLiteral("Deseja realmente suspender o(s) 2 processo(s) listado(s)?"));

    // The last argument is the access key under which the run writes its audit lines.
    TSuspensaoLoteExecucao::Suspender(processos, Ocorrencia(), QStringLiteral("KOLT_GERE_PROEX"));
    EXPECT_EQ(Status(aberto), 5);
    EXPECT_EQ(Status(ajuizando), 5);
    EXPECT_EQ(Status(acordo), 1);
    EXPECT_EQ(D029(d1), 6);
    EXPECT_EQ(D029(d2), 6);
    EXPECT_EQ(D029(paga), 3);
    EXPECT_EQ(D029(cancelada), 4);
    // The change memory holds the old value and the new one: this debt went from 1 to 6.
    EXPECT_EQ(Contar(QStringLiteral("KOLT_LDIVIDA_M"),
                     QStringLiteral("CAMPO_CHAVE = %1 and CAMPO = 'D029' and CONTEUDO_MODIFICADO = '1' and "
                                    "VALOR_ATUAL = '6'")
                         .arg(d2)),
              1);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_LDIVIDA_M"), QStringLiteral("CAMPO_CHAVE = %1 and CAMPO = 'D039'").arg(d1)), 1);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_LDIVIDA_M"), QStringLiteral("CAMPO_CHAVE in (%1, %2)").arg(paga).arg(cancelada)),
              0);
    // The suspension also fills D039 of the debt, a change with a row of its own in the change
    // memory.
    EXPECT_EQ(Contar(QStringLiteral("KOLT_LDIVIDA"), QStringLiteral("D000 = %1 and D039 is not null").arg(d1)), 1);
}

TEST_P(SuspensaoLote, FailureAtTheThirdProcessLeavesTheFirstTwoUnsuspended)
{
    const int p1 = Processo(0);
    const int p2 = Processo(0);
    // The last in the list, so the two before it have been handled when the constraint refuses its
    // status 5.
    const int p3 = Processo(2);
    Divida(p1);
    Divida(p2);
    Divida(p3);
    Banco().Executar(QStringLiteral("alter table KOLT_EXECUCAO add constraint CK_TESTE_SUSP check (STATUS <> 5 or "
                                    "ID_EXECUCAO <> %1)")
                         .arg(p3));
    TConjuntoDados lista(QStringLiteral("Processos"));
    Preencher(lista, {{p1, 0}, {p2, 0}, {p3, 2}});
    // The error reaches the caller instead of being returned as a refusal: refusals are for
    // processes that are skipped, while a failed statement ends the run.
    EXPECT_THROW(TSuspensaoLoteExecucao::Suspender(TSuspensaoLoteExecucao::Qualificados(lista), Ocorrencia(),
                                                   QStringLiteral("KOLT_GERE_PROEX")),
                 EKoltErro);
    // EXPECT_THROW does not end the test when it fails, so the constraint is removed in either
    // case.
    Banco().Executar(QStringLiteral("alter table KOLT_EXECUCAO drop constraint CK_TESTE_SUSP"));
    EXPECT_EQ(Status(p1), 0);
    EXPECT_EQ(Status(p2), 0);
    // Counts the whole table, not just these debts: the data is set up without writing to the
    // change memory, so a single row would come from the undone run.
    EXPECT_EQ(Contar(QStringLiteral("KOLT_LDIVIDA_M"), QStringLiteral("1 = 1")), 0);
}

// A listed process cancelled by another clerk before the run is left as it
// is and shown as not suspended; the other is suspended.
TEST_P(SuspensaoLote, ProcessChangedAfterTheListIsLeftAndShown)
{
    const int p1 = Processo(0);
    const int p2 = Processo(2);
    const int d1 = Divida(p1);
    const int d2 = Divida(p2);
    TConjuntoDados lista(QStringLiteral("Processos"));
    Preencher(lista, {{p1, 0}, {p2, 2}});
    // Taken while both processes still qualify. The updates that follow play the other clerk, and
    // the run has to find the change by itself.
    const QList<TProcessoSuspensao> processos = TSuspensaoLoteExecucao::Qualificados(lista);
    Banco().Executar(QStringLiteral("update KOLT_EXECUCAO set STATUS = 4 where ID_EXECUCAO = %1").arg(p1));
    Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set D029 = 4 where D000 = %1").arg(d1));
    // Created before the run so that it catches an alert the run might show.
    TDialogosTeste dialogos;
    const QList<TRecusaLote> recusas =
        TSuspensaoLoteExecucao::Suspender(processos, Ocorrencia(), QStringLiteral("KOLT_GERE_PROEX"));
    EXPECT_EQ(Status(p1), 4);
    EXPECT_EQ(D029(d1), 4);
    EXPECT_EQ(Status(p2), 5);
    EXPECT_EQ(D029(d2), 6);
    ASSERT_EQ(recusas.size(), 1);
    // The position counts from 0, and the changed process was the first of the two.
    EXPECT_EQ(recusas.first().Indice, 0);
    EXPECT_EQ(recusas.first().Motivo,
              QStringLiteral("A situação do processo foi alterada por outro usuário (%1).").arg(TextoStatusProcesso(4)));
    EXPECT_TRUE(dialogos.alertas.isEmpty()) << "the window shows the refusals";
    EXPECT_EQ(Contar(QStringLiteral("KOLT_LDIVIDA_M"), QStringLiteral("CAMPO_CHAVE = %1").arg(d1)), 0);
}

// Without an administrative process the run goes on: an occurrence on each
// debt, dated, and an audit line per process, but none on the processes.
TEST_P(SuspensaoLote, WithoutAnAdministrativeProcessRecordsNothingOnTheProcesses)
{
    struct TCaso
    {
        const char *nome;
        QString processo;
        QDateTime data;   // invalid: no dialog was shown
        int ocorrenciasProcesso;
    };
    const QDateTime dia(QDate(2024, 5, 2), QTime(10, 0));
    // A lone slash is a process field left empty and counts as no process, just like a null text.
    // Only 77/2024 gives an occurrence on each process.
    const QList<TCaso> casos{{"left blank", QStringLiteral("/"), dia, 0},
                             {"not asked", QString(), QDateTime(), 0},
                             {"given", QStringLiteral("77/2024"), dia, 1}};
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const int p1 = Processo(0);
        const int p2 = Processo(2);
        const int d1 = Divida(p1);
        const int d2 = Divida(p2);
        TConjuntoDados lista(QStringLiteral("Processos"));
        Preencher(lista, {{p1, 0}, {p2, 2}});
        TInfoOcorrencia info = Ocorrencia();
        info.Processo = caso.processo;
        info.Data = caso.data;
        info.Historico = QStringLiteral("suspensão geral");
        TSuspensaoLoteExecucao::Suspender(TSuspensaoLoteExecucao::Qualificados(lista), info,
                                          QStringLiteral("KOLT_GERE_PROEX"));
        // DATA must be filled in every case, also in the one where the given date is invalid, so
        // the run has to supply a date of its own.
        for (const int divida : {d1, d2})
            EXPECT_EQ(Contar(QStringLiteral("UVE_OCORRENCIAS"),
                             QStringLiteral("TIPO = 'KOCD' and REF_ORIGEM = %1 and DATA is not null and "
                                            "HISTORICO = 'suspensão geral'")
                                 .arg(divida)),
                      1);
        for (const int processo : {p1, p2}) {
            EXPECT_EQ(Status(processo), 5);
            // REF_ORIGEM holds a debt or a process depending on TIPO. The condition on TIPO keeps
            // a debt with the same number as the process out of the count.
            EXPECT_EQ(Contar(QStringLiteral("UVE_OCORRENCIAS"),
                             QStringLiteral("TIPO <> 'KOCD' and REF_ORIGEM = %1 and MOTIVO = 133").arg(processo)),
                      caso.ocorrenciasProcesso);
            // The space before the last percent sign closes the number, so process 12 does not
            // also match the line of process 123.
            EXPECT_EQ(Contar(QStringLiteral("UVE_AUDITORIA"),
                             QStringLiteral("CHAVE_DO_ACESSO = 'KOLT_GERE_PROEX' and OCORRENCIA like "
                                            "'Suspendeu o Débito da Execução de nº 4242/2022 |ID_Execucao: %1 %'")
                                 .arg(processo)),
                      1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Servidores, AcoesExecucao, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
// The derived fixture needs its own line: it inherits the helpers of AcoesExecucao but not its
// tests or its instantiation.
INSTANTIATE_TEST_SUITE_P(Servidores, SuspensaoLote, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
