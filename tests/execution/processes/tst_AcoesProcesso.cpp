// The actions of the process window on one process and on the list, on both
// servers: the split into one process per debt, settlement by process and
// its reversal, the limits before an auction, the batch occurrence, the
// debts handed to discount and filing, the CDAs printed in groups with their
// frozen values, the printed list's filter line and the mirror's values.

#include "AcoesExecucao.h"
#include "DesmembramentoProcesso.h"
#include "EspelhoExecucao.h"
#include "ImpressaoCDA.h"
#include "LimitesLeilao.h"
#include "QuitacaoProcesso.h"
#include "TramitacaoLote.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "Excecoes.h"
#include "Info.h"
#include "ProcessoOcorrencia.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <algorithm>
#include <memory>

namespace {

// Fixture for actions that write to processes and their debts. A test builds its own rows through
// Processo and Divida, calls an action, then reads the tables back with the small query helpers.
// Refusals are compared as text through Recusa, and server failures are provoked with triggers, so
// that a test can show what a half-finished action leaves behind. The global Info supplies the
// user, which the fixture sets and puts back.
class AcoesProcesso : public TesteBancoDividas
{
protected:
    // Info is global, so it is copied before the user is changed. User 31 is the one that the
    // batch occurrence test later looks for in the rows written.
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        FInfo = Info;
        Info.Codigo_Usuario = 31;
        dados = std::make_unique<TDadosTeste>(AliasPadrao);
    }
    // Undoes SetUp in reverse: the data builder goes before the base takes down its database, and
    // Info is restored so that user 31 does not leak into later tests.
    void TearDown() override
    {
        dados.reset();
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }

    // Deletes before inserting, so a test can set the same parameter twice and the last value
    // wins, as with DUPLTRAM going from "N" to "S". The module counts as part of the key: ZEQEPROT
    // is set under VASK, the others under the default.
    void Parametro(const QString &codigo, const QString &valor, const QString &modulo = QStringLiteral("KOLT"))
    {
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_PARAMETROS where MODULO = :M and PARAMETRO = :P"),
                    {{QStringLiteral("M"), modulo}, {QStringLiteral("P"), codigo}});
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, DESCRICAO, TIPO, "
                                   "TAMANHO, VALOR) values (:M, :P, '', :P, 'C', 200, :V)"),
                    {{QStringLiteral("M"), modulo}, {QStringLiteral("P"), codigo}, {QStringLiteral("V"), valor}});
    }
    int Contar(const QString &tabela) { return Inteiro(QStringLiteral("select count(*) from %1").arg(tabela)); }
    // A null or a missing row reads as 0. Where 0 is the expected value, as for an open debt, the
    // check does not by itself prove that the row exists.
    int Inteiro(const QString &sql) { return Banco().Valor(sql).toInt(); }
    double Real(const QString &sql) { return Banco().Valor(sql).toDouble(); }
    int Status(int processo)
    {
        return Inteiro(QStringLiteral("select STATUS from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(processo));
    }
    int D029(int divida) { return Inteiro(QStringLiteral("select D029 from KOLT_LDIVIDA where D000 = %1").arg(divida)); }
    // The three pieces are pasted into the statement as they are, so callers quote text
    // themselves. An empty match updates nothing and raises no error, which would show only in
    // later checks.
    void Alterar(const QString &tabela, const QString &atribuicao, const QString &condicao)
    {
        Banco().Executar(QStringLiteral("update %1 set %2 where %3").arg(tabela, atribuicao, condicao));
    }

    // Processes share number 4242 of 2022 unless a test gives another. The split test depends on
    // this to make two of them sub-executions of one court process.
    int Processo(int status, const QString &numero = QStringLiteral("4242"))
    {
        return dados->Execucao(status, numero, 2022);
    }
    // Each debt is of 2019 and worth 100, the unit behind the expected sums: two debts give 200.
    // Debts of one process are made in call order, and tests that compare key order count on that.
    int Divida(int processo, int status = 0, const QString &modulo = QStringLiteral("KOLT"),
               const QString &inscricao = QStringLiteral("01.001"))
    {
        TDividaTeste d;
        d.Modulo = modulo;
        d.Ano = QStringLiteral("2019");
        d.Inscricao = inscricao;
        d.Status = status;
        d.Ajuizamento = QStringLiteral("S");
        d.Execucao = processo;
        return dados->Divida(d, 100);
    }
    // An answer from a clerk who confirmed the process dialog. A default TInfoOcorrencia is used
    // in the tests for the opposite, a clerk who left it.
    static TInfoOcorrencia Ocorrencia(int assunto = 0)
    {
        TInfoOcorrencia info;
        info.Confirmado = true;
        info.CodSis = assunto;
        info.Processo = QStringLiteral("77/2024");
        info.Data = QDateTime(QDate(2024, 5, 2), QTime(10, 0));
        info.Historico = QStringLiteral("por decisão");
        return info;
    }
    // Builds a list row without touching the database, so its status can differ from the stored
    // one and its key need not exist. Mind the order: semNumero is the last parameter here but the
    // fourth value of the row, ahead of the number text and the carnê.
    static TProcessoAcao Linha(int processo, int status, bool eletronico = false, int carne = 0, bool semNumero = false)
    {
        return {processo, status, eletronico, semNumero, QStringLiteral("4242/2022"), carne};
    }
    // Turns a refusal into its message, with an empty string meaning that nothing was refused.
    // Exceptions that are not an ERecusa pass through and fail the test, so a database error is
    // not mistaken for a refusal.
    template <typename F>
    static QString Recusa(F &&acao)
    {
        try {
            acao();
        } catch (const ERecusa &e) {
            return e.Mensagem();
        }
        return QString();
    }
    // The server refuses an insert into the table for that process.
    void RecusarInsercao(const QString &tabela, int processo)
    {
        // PostgreSQL needs a function for the trigger to call, while Firebird raises a named
        // exception from the trigger body. Both use set names, so a second call within one test
        // would clash. Inserts for other processes go through, which lets an action get halfway
        // before it fails.
        if (Postgres()) {
            Banco().Executar(QStringLiteral("create function acproc_recusa() returns trigger as $$ begin "
                                            "if new.ID_EXECUCAO = %1 then raise exception 'recusado'; end if; "
                                            "return new; end $$ language plpgsql").arg(processo));
            Banco().Executar(QStringLiteral("create trigger acproc_recusa before insert on %1 "
                                            "for each row execute procedure acproc_recusa()").arg(tabela));
        } else {
            Banco().Executar(QStringLiteral("create exception ACPROC_RECUSA 'recusado'"));
            Banco().Executar(QStringLiteral("create trigger ACPROC_RECUSA for %1 before insert as begin "
                                            "if (new.ID_EXECUCAO = %2) then exception ACPROC_RECUSA; end")
                                 .arg(tabela).arg(processo));
        }
    }

    std::unique_ptr<TDadosTeste> dados;
    // Copy of the global Info as it was before the test, given back in TearDown.
    TInfo FInfo;
};

// ---- Split

TEST_P(AcoesProcesso, SplitGivesEachDebtAProcessOfTheNextSubExecutions)
{
    // The asked process needs no protocol entry.
    Parametro(QStringLiteral("ZEQEPROT"), QStringLiteral("1"), QStringLiteral("VASK"));
    const int vara = 3;
    const int processo = Processo(0);
    // These are the values the new processes are expected to inherit: court 3, carnê 55 and
    // fraction 0.25. ID_MESTRE points to the process itself, and that one must not be inherited,
    // since each new process becomes its own master.
    Alterar(QStringLiteral("KOLT_EXECUCAO"),
            QStringLiteral("ID_VARA = %1, PR_SUBEXECUCAO = 0, ID_MESTRE = %2, ID_CARNE = 55, FRACAO_HONO = 0.25")
                .arg(vara).arg(processo),
            QStringLiteral("ID_EXECUCAO = %1").arg(processo));
    // Another sub-execution of the same court process already holds 4.
    const int irmao = Processo(0);
    // Same number and same court make this a sibling. Numbering must continue after its 4, not
    // after the 0 of the process being split, so three debts take 5, 6 and 7.
    Alterar(QStringLiteral("KOLT_EXECUCAO"), QStringLiteral("ID_VARA = %1, PR_SUBEXECUCAO = 4").arg(vara),
            QStringLiteral("ID_EXECUCAO = %1").arg(irmao));
    // The suspended debt is created first to get the lowest key, so it must land on the first new
    // process.
    const int suspensa = Divida(processo, 6);
    const int aberta1 = Divida(processo, 0);
    const int aberta2 = Divida(processo, 0);
    const int motivo = dados->MotivoTramitacao(QStringLiteral("Custas"), QStringLiteral("V"), 0, 22);

    // The court cost is tied to the last debt, so the third new process must receive it. Tying it
    // to the first would not tell a correct match from a default.
    TLinhaDesmembrada despesa;
    despesa.IdDivida = aberta2;
    despesa.IdUsuario = 31;
    despesa.IdMotivoTramitacao = motivo;
    despesa.Lancamento = QDateTime(QDate(2024, 1, 5), QTime(0, 0));
    despesa.Valor = 12.5;
    QList<int> assuntos;
    TDesmembramentoProcesso desmembramento(processo);
    // The question is recorded each time it is asked. Three debts must still cause a single
    // question, with subject 141, whose answer is then recorded on the three new processes.
    const TResultadoDesmembramento r =
        desmembramento.Desmembrar({despesa}, [&assuntos](int assunto, const QString &) {
            assuntos << assunto;
            return Ocorrencia();
        });

    // The results are indexed below, so both the success and the size are asserted before going
    // on.
    ASSERT_TRUE(r.Feito);
    EXPECT_EQ(assuntos, QList<int>{141});
    ASSERT_EQ(r.Processos.size(), 3);
    EXPECT_EQ(r.UltimaSubExecucao, 7);
    // The split process is left with status 6 and no debts; it is not deleted.
    EXPECT_EQ(Status(processo), 6);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_LDIVIDA where ID_EXECUCAO = %1").arg(processo)), 0);
    // In ascending debt key: the suspended debt first.
    const QList<int> dividas{suspensa, aberta1, aberta2};
    // The status of a new process follows its debt: the suspended debt, status 6, gives a process
    // of status 5, and the open ones give 0.
    const QList<int> status{5, 0, 0};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const int novo = r.Processos.at(i);
        EXPECT_EQ(Inteiro(QStringLiteral("select ID_EXECUCAO from KOLT_LDIVIDA where D000 = %1").arg(dividas.at(i))), novo);
        EXPECT_EQ(Status(novo), status.at(i));
        EXPECT_EQ(Inteiro(QStringLiteral("select PR_SUBEXECUCAO from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(novo)),
                  5 + i);
        EXPECT_EQ(Inteiro(QStringLiteral("select ID_MESTRE from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(novo)), novo);
        EXPECT_EQ(Inteiro(QStringLiteral("select ID_VARA from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(novo)), vara);
        EXPECT_EQ(Inteiro(QStringLiteral("select ID_CARNE from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(novo)), 55);
        EXPECT_DOUBLE_EQ(Real(QStringLiteral("select FRACAO_HONO from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(novo)),
                         0.25);
        // The filed value is that of the single debt, not of the three the old process held, which
        // would be 300.
        EXPECT_DOUBLE_EQ(Real(QStringLiteral("select VL_AJUIZADO from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(novo)),
                         100);
        // The asked process is recorded on every new process.
        EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from UVE_OCORRENCIAS where REF_ORIGEM = %1 and MOTIVO = 141")
                              .arg(novo)),
                  1);
    }
    EXPECT_EQ(Inteiro(QStringLiteral("select ID_EXECUCAO from KOLT_EXECUCAO_TRAMITACAO where ID_MOTIVO_TRAMITACAO = %1")
                          .arg(motivo)),
              r.Processos.at(2));
    // The change of the old process to status 6 leaves one row in its change history.
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_EXECUCAO_M where CAMPO_CHAVE = %1 and VALOR_ATUAL = '6'")
                          .arg(processo)),
              1);
}

// Each process breaks one rule and meets the others where it can, so the message shows which check
// spoke. The counts and statuses afterwards show that a refusal came before anything was written.
TEST_P(AcoesProcesso, SplitRefusalsWriteNothing)
{
    const int aberto = Processo(0);
    Alterar(QStringLiteral("KOLT_EXECUCAO"), QStringLiteral("ID_VARA = 1"), QStringLiteral("ID_EXECUCAO = %1").arg(aberto));
    Divida(aberto);
    Divida(aberto);
    const int eletronico = Processo(0);
    // Has a court and two debts, so the electronic flag is the sole ground for refusal.
    Alterar(QStringLiteral("KOLT_EXECUCAO"), QStringLiteral("ELETRONICO = 1, ID_VARA = 1"),
            QStringLiteral("ID_EXECUCAO = %1").arg(eletronico));
    Divida(eletronico);
    Divida(eletronico);
    const int umaDivida = Processo(0);
    Alterar(QStringLiteral("KOLT_EXECUCAO"), QStringLiteral("ID_VARA = 1"),
            QStringLiteral("ID_EXECUCAO = %1").arg(umaDivida));
    Divida(umaDivida);
    // Processo gives it the number 4242, and a numbered process needs a court. Two debts keep the
    // debt count check from speaking first.
    const int semVara = Processo(0);
    Divida(semVara);
    Divida(semVara);
    // It has no court either, yet the status message is expected: the status is checked ahead of
    // the court.
    const int quitado = Processo(3);
    Divida(quitado, 3);
    Divida(quitado, 3);
    // Counted after the processes of the test exist, so that a difference at the end can come only
    // from a split.
    const int execucoes = Contar(QStringLiteral("KOLT_EXECUCAO"));

    struct TCaso
    {
        const char *nome;
        int processo;
        QString esperado;
    };
    const QList<TCaso> casos{
        {"settled", quitado,
         QStringLiteral("Só é possível Desmembrar os Processos com Status \"Em Aberto\", \"Em Ajuizamento\" ou "
                        "\"Ajuizado Sem Processo\"!")},
        {"electronic", eletronico, QStringLiteral("Processo Eletrônico não pode ser desmembrado.")},
        {"one debt", umaDivida, QStringLiteral("Não há dívidas suficientes para o desmembramento.")},
        {"numbered without court", semVara,
         QStringLiteral("Processos com Nº do processo definido precisam ter a vara definida para poder ser "
                        "desmembrado")},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const int status = Status(caso.processo);
        // The answer offered here is a confirmed one, so the refusal cannot be put down to the
        // clerk leaving the dialog.
        EXPECT_EQ(Recusa([&] { TDesmembramentoProcesso(caso.processo).Desmembrar({}, [](int, const QString &) {
                      return Ocorrencia();
                  }); }),
                  caso.esperado);
        EXPECT_EQ(Status(caso.processo), status);
    }
    // Validar alone gives the same refusal, before a split is even started, and says nothing for a
    // process that can be split.
    EXPECT_EQ(Recusa([&] { TDesmembramentoProcesso(eletronico).Validar(); }),
              QStringLiteral("Processo Eletrônico não pode ser desmembrado."));
    EXPECT_EQ(Recusa([&] { TDesmembramentoProcesso(aberto).Validar(); }), QString());

    // The clerk leaving the process dialog undoes the status change.
    const TResultadoDesmembramento r =
        TDesmembramentoProcesso(aberto).Desmembrar({}, [](int, const QString &) { return TInfoOcorrencia(); });
    EXPECT_FALSE(r.Feito);
    EXPECT_EQ(Status(aberto), 0);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_EXECUCAO")), execucoes);
}

// The failure is placed late, on the second new process, so there is real work to undo: the status
// change, the first new process and its debt.
TEST_P(AcoesProcesso, SplitFailingOnACourtCostUndoesEverything)
{
    // With this parameter set, Desmembrar is called below with no function to ask for the
    // occurrence.
    Parametro(QStringLiteral("PROCDESM"), QStringLiteral("1"));
    // An empty number and, next, a null year make it a process without a number, so it can be
    // split without a court.
    const int processo = Processo(2, QString());
    Alterar(QStringLiteral("KOLT_EXECUCAO"), QStringLiteral("PR_EXECUCAO_ANO = null"),
            QStringLiteral("ID_EXECUCAO = %1").arg(processo));
    const int primeira = Divida(processo);
    const int segunda = Divida(processo);
    const int motivo = dados->MotivoTramitacao(QStringLiteral("Custas"), QStringLiteral("V"), 0, 22);
    TLinhaDesmembrada despesa;
    // The cost belongs to the second debt, which goes to the second new process. That matches the
    // process whose insert the trigger refuses.
    despesa.IdDivida = segunda;
    despesa.IdMotivoTramitacao = motivo;
    despesa.Valor = 3;
    // The new processes take the next keys: the second one's court cost fails.
    RecusarInsercao(QStringLiteral("KOLT_EXECUCAO_TRAMITACAO"), processo + 2);
    const int execucoes = Contar(QStringLiteral("KOLT_EXECUCAO"));
    const int memoria = Contar(QStringLiteral("KOLT_EXECUCAO_M"));

    // A server failure comes out as EKoltErro, so it is expected as an exception and not read
    // through Recusa.
    EXPECT_THROW(TDesmembramentoProcesso(processo).Desmembrar({despesa}, nullptr), EKoltErro);
    EXPECT_EQ(Status(processo), 2);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_EXECUCAO")), execucoes);
    // Both debts must be back on the old process, including the first one, whose own move had met
    // no error.
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_LDIVIDA where ID_EXECUCAO = %1 and D000 in (%2, %3)")
                          .arg(processo).arg(primeira).arg(segunda)),
              2);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_EXECUCAO_M")), memoria);
}

// ---- Settlement by process, its reversal, cancelling the debts

TEST_P(AcoesProcesso, SettlementByProcessAndItsReversal)
{
    // Follows one process through settlement, reversal and a settlement made another way, to show
    // which kind the reversal accepts.
    const int processo = Processo(0);
    const int a = Divida(processo, 0);
    const int b = Divida(processo, 0);
    // A cancelled debt sits among the open ones to prove that neither settlement nor reversal
    // touches it: its status stays 4 to the end.
    const int cancelada = Divida(processo, 4);

    // A process settled by a posting is not reverted.
    EXPECT_EQ(Recusa([&] { ValidarReversaoQuitacao(processo); }),
              QStringLiteral("Somente processos quitados podem ser revertidos!"));
    QuitarProcesso(processo, Ocorrencia(MotivoQuitacaoProcesso));
    EXPECT_EQ(D029(a), 3);
    EXPECT_EQ(D029(b), 3);
    EXPECT_EQ(D029(cancelada), 4);
    EXPECT_EQ(Status(processo), 3);
    // The two open debts each leave a history row from 0 to 3. The cancelled one leaves none, or
    // the count would be 3.
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_LDIVIDA_M where CAMPO = 'D029' and "
                                     "CONTEUDO_MODIFICADO = '0' and VALOR_ATUAL = '3'")),
              2);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from UVE_OCORRENCIAS where MOTIVO = 215 and REF_ORIGEM in (%1, %2)")
                          .arg(a).arg(b)),
              2);
    // It takes both reason codes because a settlement counts only while no reversal has followed
    // it: true here, false after the reversal below.
    EXPECT_TRUE(QuitadoPorProcesso(processo, MotivoQuitacaoProcesso, MotivoReversaoProcesso));
    EXPECT_EQ(Recusa([&] { ValidarQuitacaoProcesso(processo, QDate(2025, 1, 1)); }),
              QStringLiteral("Apenas Execução em aberto podem ser quitadas por processo!"));

    // Returns the number of debts reopened, two of the three. The cancelled debt is not counted.
    EXPECT_EQ(ReverterQuitacaoProcesso(processo, Ocorrencia(MotivoReversaoProcesso)), 2);
    EXPECT_EQ(D029(a), 0);
    EXPECT_EQ(D029(b), 0);
    EXPECT_EQ(D029(cancelada), 4);
    EXPECT_EQ(Status(processo), 0);
    EXPECT_FALSE(QuitadoPorProcesso(processo, MotivoQuitacaoProcesso, MotivoReversaoProcesso));

    // Settled again by its debts (a posting): no settlement after the reversal.
    Alterar(QStringLiteral("KOLT_LDIVIDA"), QStringLiteral("D029 = 3"), QStringLiteral("ID_EXECUCAO = %1 and D029 = 0").arg(processo));
    Alterar(QStringLiteral("KOLT_EXECUCAO"), QStringLiteral("STATUS = 3"), QStringLiteral("ID_EXECUCAO = %1").arg(processo));
    EXPECT_EQ(Recusa([&] { ReverterQuitacaoProcesso(processo, Ocorrencia(MotivoReversaoProcesso)); }),
              QStringLiteral("Somente processos quitados manualmente por processo podem ser revertidos!"));
    EXPECT_EQ(D029(a), 3);
}

// The first debt is settled without trouble and the second fails. Settlement has to be one unit,
// or the process would be left open with one debt paid.
TEST_P(AcoesProcesso, SettlementFailureUndoesEveryDebt)
{
    const int processo = Processo(0);
    const int a = Divida(processo, 0);
    const int b = Divida(processo, 0);
    // The memory row of the second debt cannot be written.
    if (Postgres()) {
        Banco().Executar(QStringLiteral("create function acproc_memoria() returns trigger as $$ begin "
                                        "if new.CAMPO_CHAVE = %1 then raise exception 'recusado'; end if; "
                                        "return new; end $$ language plpgsql").arg(b));
        // The trigger sits on the history table and looks at the debt key, so the error comes from
        // the record of the change and not from the debt row itself.
        Banco().Executar(QStringLiteral("create trigger acproc_memoria before insert on KOLT_LDIVIDA_M "
                                        "for each row execute procedure acproc_memoria()"));
    } else {
        Banco().Executar(QStringLiteral("create exception ACPROC_MEMORIA 'recusado'"));
        Banco().Executar(QStringLiteral("create trigger ACPROC_MEMORIA for KOLT_LDIVIDA_M before insert as begin "
                                        "if (new.CAMPO_CHAVE = %1) then exception ACPROC_MEMORIA; end").arg(b));
    }
    // Unlike the split, the settlement turns the server error into a refusal with its own message,
    // so Recusa can read it.
    EXPECT_EQ(Recusa([&] { QuitarProcesso(processo, Ocorrencia(MotivoQuitacaoProcesso)); }),
              QStringLiteral("Falha na quitação da divida!"));
    EXPECT_EQ(D029(a), 0);
    EXPECT_EQ(Status(processo), 0);
    // No occurrence may survive the undone settlement, neither under 139 nor under the 215 that is
    // written for each debt.
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from UVE_OCORRENCIAS where MOTIVO in (139, 215)")), 0);
    // The trigger is still in force, but the missing confirmation is noticed first, as the
    // different message shows.
    EXPECT_EQ(Recusa([&] { QuitarProcesso(processo, TInfoOcorrencia()); }),
              QStringLiteral("Impossível prosseguir sem a confirmação do número do processo!"));
}

// A process in agreement, status 1, may have its debts cancelled only if it has no carnê and its
// debts are closed. The cases vary the carnê and the debts one at a time.
TEST_P(AcoesProcesso, CancellingTheDebtsOfAProcessInAgreement)
{
    const QString emAcordo = QStringLiteral("Não é Possível Cancelar um Processo com o Status de \"Em Acordo\"!");
    // Its only debt is settled, yet it is refused: the carnê passed in the list row, 88, is
    // enough.
    const int comCarne = Processo(1);
    Divida(comCarne, 3);
    const int semCarneAberta = Processo(1);
    Divida(semCarneAberta, 3);
    // One debt of status 6 beside a settled one is enough to refuse. The next process pairs 3 with
    // 4 instead and passes.
    Divida(semCarneAberta, 6);
    const int semCarneQuitada = Processo(1);
    Divida(semCarneQuitada, 3);
    Divida(semCarneQuitada, 4);
    const int aberto = Processo(0);
    Divida(aberto, 0);
    EXPECT_EQ(Recusa([&] { ValidarCancelamentoDividas(Linha(comCarne, 1, false, 88)); }), emAcordo);
    EXPECT_EQ(Recusa([&] { ValidarCancelamentoDividas(Linha(semCarneAberta, 1)); }), emAcordo);
    EXPECT_EQ(Recusa([&] { ValidarCancelamentoDividas(Linha(semCarneQuitada, 1)); }), QString());
    EXPECT_EQ(Recusa([&] { ValidarCancelamentoDividas(Linha(aberto, 0)); }), QString());
}

// ---- Limits before an auction and the guide's debts

TEST_P(AcoesProcesso, AuctionLimitsOfAgreementAndPayoff)
{
    // The current day is passed in, so the results do not depend on when the test runs.
    const QDate hoje(2025, 3, 10);
    TLeilaoProcesso leilao;
    leilao.DataLeilao = QDateTime(QDate(2025, 3, 15), QTime(0, 0));

    // Unset, both go on.
    EXPECT_EQ(Recusa([&] { VerificarDiasLeilao(leilao, hoje); }), QString());
    EXPECT_EQ(Recusa([&] { VerificarQuitacaoLeilao(leilao, hoje, QStringLiteral("Atenção!")); }), QString());

    Parametro(QStringLiteral("DIASLEIL"), QStringLiteral("10"));
    Parametro(QStringLiteral("QUITLEIL"), QStringLiteral("3"));
    // The auction is on the 15th. Ten days before is the 5th, already past on the 10th, so the
    // agreement is refused. Three days before is the 12th, still ahead, so the message adds that a
    // payoff is possible until then.
    EXPECT_EQ(Recusa([&] { VerificarDiasLeilao(leilao, hoje); }),
              QStringLiteral("O Acordo não pode ser realizado, pois a data limite era 05/03/2025, 10 dias antes da data "
                             "do Leilão: 15/03/2025.\rMas a quitação pode ser realizada até a data 12/03/2025."));
    // The last day of the limit still lets the payoff through.
    EXPECT_EQ(Recusa([&] { VerificarQuitacaoLeilao(leilao, QDate(2025, 3, 12), QStringLiteral("Atenção!")); }),
              QString());
    // One day ahead and with a time: three days before 11/03 14:30 is 08/03 14:30, past on the
    // 10th. The time appears in the message here, whereas the midnight auction above shows dates
    // alone.
    TLeilaoProcesso amanha;
    amanha.DataLeilao = QDateTime(hoje.addDays(1), QTime(14, 30));
    // Caught by hand because Recusa keeps only the message, and the title is wanted too: it must
    // be the text the caller passed in.
    try {
        VerificarQuitacaoLeilao(amanha, hoje, QStringLiteral("Gerar Guia de Quitação"));
        ADD_FAILURE() << "not refused";
    } catch (const ERecusa &e) {
        EXPECT_EQ(e.Titulo(), QStringLiteral("Gerar Guia de Quitação"));
        EXPECT_EQ(e.Mensagem(), QStringLiteral("A Quitação não pode ser realizada, pois a data limite era 08/03/2025 "
                                               "14:30:00, 3 dias antes da data do Leilão: 11/03/2025 14:30:00."));
    }
    // No auction date lets both through; an auctioned process never takes an agreement.
    EXPECT_EQ(Recusa([&] { VerificarQuitacaoLeilao(TLeilaoProcesso(), hoje, QStringLiteral("Atenção!")); }), QString());
    EXPECT_EQ(Recusa([&] { VerificarDiasLeilao(TLeilaoProcesso(), hoje); }), QString());
    // No date is set, so the day limit cannot be what refuses this: being auctioned is a ground of
    // its own.
    TLeilaoProcesso arrematado;
    arrematado.Arrematado = true;
    EXPECT_EQ(Recusa([&] { VerificarDiasLeilao(arrematado, hoje); }),
              QStringLiteral("O Acordo não pode ser realizado, pois a dívida foi arrematada!"));

    // The settlement by process applies the payoff limit of its auction.
    const int processo = Processo(0);
    Divida(processo);
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_EXECUCAO set DT_LEILAO = :D where ID_EXECUCAO = :ID"),
                {{QStringLiteral("D"), amanha.DataLeilao}, {QStringLiteral("ID"), processo}});
    EXPECT_TRUE(Recusa([&] { ValidarQuitacaoProcesso(processo, hoje); })
                    .startsWith(QStringLiteral("A Quitação não pode ser realizada")));
}

// Five debts differ in module, inscription or status so that each wrong filter would let in or
// drop a known one. The inscription holds a quote, which would break the statement if it were
// pasted into it.
TEST_P(AcoesProcesso, GuideConditionTakesBothPropertyModulesAndBindsTheInscription)
{
    const int processo = Processo(0);
    const int iptu = Divida(processo, 0, QStringLiteral("IPTU"), QStringLiteral("01.02'x"));
    const int blq = Divida(processo, 0, QStringLiteral("BLQ"), QStringLiteral("01.02'x"));
    Divida(processo, 0, QStringLiteral("PONF"), QStringLiteral("01.02'x"));
    Divida(processo, 0, QStringLiteral("IPTU"), QStringLiteral("09.99"));
    const int suspensa = Divida(processo, 6, QStringLiteral("IPTU"), QStringLiteral("01.02'x"));

    // Asked with BLQ, the condition must also find the IPTU debt of the same inscription. PONF,
    // the other inscription and the suspended debt stay out.
    EXPECT_EQ(DividasCondicaoGuia(CondicaoGuiaProcesso(QStringLiteral("01.02'x"), QStringLiteral("BLQ"))),
              (QList<int>{iptu, blq}));
    // Text that looks like SQL is compared as an inscription, and since no debt has it the list is
    // empty.
    EXPECT_TRUE(DividasCondicaoGuia(CondicaoGuiaProcesso(QStringLiteral("x' or '1'='1"), QStringLiteral("IPTU")))
                    .isEmpty());
    // Pre-filed debts count with ACPREAJU, suspended ones with ATDIVSUS.
    Alterar(QStringLiteral("KOLT_LDIVIDA"), QStringLiteral("D016 = 'P'"), QStringLiteral("D000 = %1").arg(blq));
    EXPECT_EQ(DividasCondicaoGuia(CondicaoGuiaProcesso(QStringLiteral("01.02'x"), QStringLiteral("IPTU"))),
              QList<int>{iptu});
    Parametro(QStringLiteral("ACPREAJU"), QStringLiteral("S"));
    Parametro(QStringLiteral("ATDIVSUS"), QStringLiteral("S"));
    EXPECT_EQ(DividasCondicaoGuia(CondicaoGuiaProcesso(QStringLiteral("01.02'x"), QStringLiteral("IPTU"))),
              (QList<int>{iptu, blq, suspensa}));
}

// ---- Batch actions over the list

TEST_P(AcoesProcesso, BatchOccurrenceSkipsRepeatedReasonsInOneUnit)
{
    Parametro(QStringLiteral("DUPLTRAM"), QStringLiteral("N"));
    const int motivo = dados->MotivoTramitacao(QStringLiteral("Citação"), QStringLiteral("S"), 0, 22);
    QList<TProcessoAcao> lista;
    for (int i = 0; i < 10; ++i) {
        lista.append(Linha(Processo(0), 0));
        // Processes 0, 3 and 6 already have the reason; 9 is left out on purpose. So three of ten
        // are to be skipped and seven written.
        if (i % 3 == 0 && i < 9)
            dados->Tramitacao(lista.last().IdExecucao, motivo, 0, QDate(2024, 1, 1));
    }
    TTramitacaoLote tramitacao;
    tramitacao.Motivo = motivo;
    tramitacao.Data = QDateTime(QDate(2024, 6, 1), QTime(9, 0));
    tramitacao.Complemento = QStringLiteral("lote");

    // A failure on the fifth process leaves nothing written.
    const int antes = Contar(QStringLiteral("KOLT_EXECUCAO_TRAMITACAO"));
    // Process 4 has no earlier occurrence, so its insert is really attempted. By then 1 and 2 have
    // been written, and the unchanged count shows that they were undone.
    RecusarInsercao(QStringLiteral("KOLT_EXECUCAO_TRAMITACAO"), lista.at(4).IdExecucao);
    EXPECT_THROW(TramitarProcessos(lista, tramitacao, lista.first().IdExecucao), EKoltErro);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_EXECUCAO_TRAMITACAO")), antes);

    // The trigger still refuses that process, so it is replaced by a new one without the reason.
    // The list is again ten long with three to skip, hence 7.
    lista.removeAt(4);
    lista.append(Linha(Processo(0), 0));
    EXPECT_EQ(TramitarProcessos(lista, tramitacao, lista.first().IdExecucao), 7);
    // The rows must carry the given complement, the user set in SetUp and a paid fraction of 0.
    // The seeded occurrences have no such complement, so they do not add to the count.
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_EXECUCAO_TRAMITACAO where COMPLEMENTO = 'lote' and "
                                     "ID_USUARIO = 31 and FRACAO_PAGA = 0")),
              7);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_EXECUCAO_TRAMITACAO")), antes + 7);

    // With DUPLTRAM "S" every process takes it again.
    Parametro(QStringLiteral("DUPLTRAM"), QStringLiteral("S"));
    // Both processes already have the reason by now, the first from the seed and the second from
    // the run above, so 2 proves that repeats are accepted.
    EXPECT_EQ(TramitarProcessos(lista.mid(0, 2), tramitacao, lista.first().IdExecucao), 2);
}

TEST_P(AcoesProcesso, BatchOccurrenceGivesAnElectronicProcessOneRowPerParty)
{
    const int motivo = dados->MotivoTramitacao(QStringLiteral("Intimação"), QStringLiteral("S"), 0, 22);
    const int eletronico = Processo(0);
    const int semPartes = Processo(0);
    const int comum = Processo(0);
    // Gives the electronic process parties 1 to 3, held by persons 101 to 103.
    for (int parte = 1; parte <= 3; ++parte)
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_PARTES_PROCESSO (ID_EXECUCAO, ID_PARTE, ID_PESSOA) values (:E, :P, :P2)"),
                    {{QStringLiteral("E"), eletronico}, {QStringLiteral("P"), parte}, {QStringLiteral("P2"), 100 + parte}});
    TTramitacaoLote tramitacao;
    tramitacao.Motivo = motivo;
    tramitacao.Data = QDateTime(QDate(2024, 6, 1), QTime(9, 0));
    tramitacao.PorParte = true;
    // The total is in rows, not processes: three for the parties, none for the electronic process
    // without parties and one for the ordinary process.
    EXPECT_EQ(TramitarProcessos({Linha(eletronico, 0, true), Linha(semPartes, 0, true), Linha(comum, 0)}, tramitacao,
                                eletronico),
              4);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_EXECUCAO_TRAMITACAO where ID_EXECUCAO = %1").arg(eletronico)),
              3);
    // With PorParte set, an electronic process with no parties gets nothing at all; it does not
    // fall back to one row for the process.
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_EXECUCAO_TRAMITACAO where ID_EXECUCAO = %1").arg(semPartes)),
              0);
}

TEST_P(AcoesProcesso, DiscountAndFilingTakeTheirShareOfTheList)
{
    const int p1 = Processo(0);
    const int p2 = Processo(0);
    // The debts alternate between the processes, so sorting by key alone would give d1, d2, d3,
    // d4. The expected list follows the processes as asked, p2 then p1, and the key within each.
    const int d1 = Divida(p1);
    const int d2 = Divida(p2);
    const int d3 = Divida(p1);
    const int d4 = Divida(p2);
    EXPECT_EQ(DividasParaDesconto({p2, p1}), (QList<int>{d2, d4, d1, d3}));
    EXPECT_EQ(Recusa([] { DividasParaDesconto({}); }), QStringLiteral("Não existem processos à receber desconto"));

    // Both rows are in agreement and have a number, so neither qualifies and the empty result is a
    // refusal instead of an empty list.
    EXPECT_EQ(Recusa([&] { ProcessosParaAjuizar({Linha(p1, 1), Linha(p2, 1)}); }),
              QStringLiteral("Nenhum Processo com Status Em Ajuizamento ou com dívidas sem penhora ou arresto para "
                             "Ajuizar!"));
    // The keys are made up, since the choice is made on the rows. Status 2 qualifies with a
    // number, and status 0 only without one; status 1 is left out even without a number.
    EXPECT_EQ(ProcessosParaAjuizar({Linha(1, 2), Linha(2, 0), Linha(3, 0, false, 0, true), Linha(4, 1, false, 0, true)}),
              (QList<int>{1, 3}));
}

// ---- Printing

TEST_P(AcoesProcesso, DirectCdaPrintingSendsGroupsOfFiveHundredWithFrozenValues)
{
    // The model has no default: an unset parameter is refused, and a set one is read as a number.
    EXPECT_EQ(Recusa([] { TImpressaoCDA::ModeloCDA(); }),
              QStringLiteral("Definir Modelo da CDA no Parâmetro [ \"PREX_CDA\" ]."));
    Parametro(QStringLiteral("PREX_CDA"), QStringLiteral("4"));
    EXPECT_EQ(TImpressaoCDA::ModeloCDA(), 4);

    // 1,200 open processes, written in one unit.
    QList<int> processos;
    {
        // The first process takes its key from the helper and the other 1,199 follow on from it,
        // which keeps the whole range known.
        const int primeiro = Processo(0);
        processos.append(primeiro);
        TTransacao transacao(AliasPadrao);
        for (int id = primeiro + 1; id < primeiro + 1200; ++id) {
            ExecutarSQL(AliasPadrao, QStringLiteral("insert into KOLT_EXECUCAO (ID_EXECUCAO, STATUS) values (:ID, 0)"),
                        {{QStringLiteral("ID"), id}});
            processos.append(id);
        }
        // Confirmed inside its own block, so the processes are stored before the next statement
        // selects from them to create the debts.
        transacao.Confirmar();
    }
    // One debt in each process; the fine (D034) is what the CDA freezes.
    Banco().Executar(QStringLiteral(
        "insert into KOLT_LDIVIDA (D000, D001, D004, D009, D010, D029, D016, D034, D038, ID_EXECUCAO) "
        "select ID_EXECUCAO + 1000000, 'KOLT', '2019', 100, 100, 0, 'S', 7, 0.5, ID_EXECUCAO from KOLT_EXECUCAO "
        "where ID_EXECUCAO >= %1").arg(processos.first()));

    QList<QSet<int>> trabalhos;
    TImpressaoCDA impressao;
    // The function passed in stands for the printer: it is called once for each group, with the
    // table holding that group's rows.
    const TResultadoLote fim = impressao.Preparar(
        processos,
        [&trabalhos](TConjuntoDados &tabela) {
            // Processes are gathered in a set, so a size of 500 also proves that no process came
            // twice in the group.
            QSet<int> grupo;
            for (tabela.Primeiro(); !tabela.Fim(); tabela.Proximo()) {
                EXPECT_EQ(tabela.Valor(QStringLiteral("ID_DIVIDA")), tabela.Valor(QStringLiteral("D000")));
                // D049 already holds the fine of 7 copied from D034, so the values are frozen
                // before the group is printed, not after.
                EXPECT_DOUBLE_EQ(tabela.Valor(QStringLiteral("D049")).toDouble(), 7);
                grupo.insert(tabela.Valor(QStringLiteral("ID_EXECUCAO")).toInt());
            }
            trabalhos.append(grupo);
        },
        nullptr);
    // Counts the groups, not the processes: 1,200 make 500, 500 and 200.
    EXPECT_EQ(fim.Concluidos, 3);
    ASSERT_EQ(trabalhos.size(), 3);
    EXPECT_EQ(trabalhos.at(0).size(), 500);
    EXPECT_EQ(trabalhos.at(1).size(), 500);
    EXPECT_EQ(trabalhos.at(2).size(), 200);
    EXPECT_TRUE(trabalhos.at(2).contains(processos.last()));
    // When the rows have been handed over for printing the table ends empty. Without a print
    // function, as in the next calls, the rows stay in it to be read.
    EXPECT_EQ(impressao.Tabela().Quantidade(), 0);

    // A group's rows come by process, whatever the order of the list.
    QList<int> invertidos = processos.mid(0, 250);
    std::reverse(invertidos.begin(), invertidos.end());
    TImpressaoCDA ordenada;
    ordenada.Preparar(invertidos, nullptr, nullptr);
    ASSERT_EQ(ordenada.Tabela().Quantidade(), 250);
    int anterior = 0;
    for (ordenada.Tabela().Primeiro(); !ordenada.Tabela().Fim(); ordenada.Tabela().Proximo()) {
        const int processo = ordenada.Tabela().Valor(QStringLiteral("ID_EXECUCAO")).toInt();
        // Strictly ascending, so a repeated process would fail as well as one out of order.
        EXPECT_LT(anterior, processo);
        anterior = processo;
    }

    // A second print keeps what the first froze.
    Alterar(QStringLiteral("KOLT_LDIVIDA"), QStringLiteral("D034 = 9, D038 = 0.75"), QStringLiteral("D000 > 1000000"));
    TImpressaoCDA previa;
    previa.Preparar(processos.mid(0, 3), nullptr, nullptr);
    EXPECT_EQ(previa.Tabela().Quantidade(), 3);
    // The count covers the 1,200 debts: the three prepared again kept 7 and 0.5, and the rest show
    // that the first run had frozen all its groups.
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_LDIVIDA where D000 > 1000000 and D049 = 7 and "
                                     "D052 = 0.5 and D053 is not null")),
              1200);
}

TEST_P(AcoesProcesso, PrintedListNamesItsSearch)
{
    struct TCaso
    {
        const char *nome;
        QString rapido;
        QString composto;
        QString esperado;
    };
    // "Pesquisa Total" counts as no quick filter, so it is left out of the line. Parentheses
    // appear only when two filters are joined.
    const QList<TCaso> casos{
        {"none", QString(), QString(), QStringLiteral("Pesquisa não realizada.")},
        {"composer only", QString(), QStringLiteral("Ano = 2019"), QStringLiteral("Filtro: Ano = 2019")},
        {"total search", QStringLiteral("Pesquisa Total"), QStringLiteral("Ano = 2019"), QStringLiteral("Filtro: Ano = 2019")},
        {"both", QStringLiteral("Devedor: ANA"), QStringLiteral("Ano = 2019"),
         QStringLiteral("Filtro: (Devedor: ANA) e (Ano = 2019)")},
        {"quick only", QStringLiteral("Devedor: ANA"), QString(), QStringLiteral("Filtro: Devedor: ANA")},
    };
    for (const TCaso &caso : casos)
        EXPECT_EQ(LinhaFiltroConsulta(caso.rapido, caso.composto), caso.esperado) << caso.nome;

    // The label "Filtro: " takes 8 characters, so the text is 150 long. It is cut after 108, that
    // is 100 characters of the filter, leaving 42. With the break between them the line measures
    // 151.
    const QString longo = QString(142, QLatin1Char('x'));
    const QString linha = LinhaFiltroConsulta(longo, QString());
    ASSERT_EQ(linha.split(QLatin1Char('\r')).size(), 2);
    EXPECT_EQ(linha.split(QLatin1Char('\r')).first().size(), 108);
    EXPECT_EQ(linha.size(), 151);
    // With true the header says that nothing was found and puts the filter line after it.
    EXPECT_EQ(CabecalhoConsulta(true, QStringLiteral("Pesquisa não realizada.")),
              QStringLiteral("Processos de Execução Fiscal\rNão existe Execuções para este Filtro: \rPesquisa não "
                             "realizada."));

    TFiltroProcessos porDevedor;
    // The report needs the quick search by batch: a default filter is refused, and one with
    // BuscaLote set gives back its batch number.
    EXPECT_EQ(Recusa([&] { LoteDividasEmAjuizamento(porDevedor); }),
              QStringLiteral("Esse relatório só pode ser emitido se utilizado o filtro rápido por Número do Lote!"));
    TFiltroProcessos porLote;
    porLote.BuscaLote = true;
    porLote.Lote = 12;
    EXPECT_EQ(LoteDividasEmAjuizamento(porLote), 12);
}

// The same process is valued twice: first open, where the costs are summed from its debts, then in
// agreement, where they come from the movements of a carnê.
TEST_P(AcoesProcesso, MirrorCostsFromTheDebtsOrFromTheAgreement)
{
    const int processo = Processo(0);
    const int a = Divida(processo);
    const int b = Divida(processo);
    dados->AlterarDivida(a, QStringLiteral("D041"), 10.0);
    dados->AlterarDivida(a, QStringLiteral("D070"), 2.0);
    dados->AlterarDivida(a, QStringLiteral("D042"), 30.0);
    dados->AlterarDivida(b, QStringLiteral("D041"), 5.0);
    dados->AlterarDivida(b, QStringLiteral("D070"), 0.0);
    dados->AlterarDivida(b, QStringLiteral("D042"), 20.0);
    // The values 250 and 8.5 are given with the process and are not worked out from the debts.
    // They add up to the total of 258.5.
    TProcessoEspelho espelho{processo, 0, 250, 8.5, a};
    TValoresEspelho v = ValoresEspelho(espelho);
    EXPECT_DOUBLE_EQ(v.ValorOrigem, 200);
    // D041 and D070 of both debts together: 10 + 2 + 5 + 0. The fees are D042, 30 + 20, and the
    // costs add the three parts: 17 + 50 + 8.5 = 75.5.
    EXPECT_DOUBLE_EQ(v.GruGare, 17);
    EXPECT_DOUBLE_EQ(v.Honorarios, 50);
    EXPECT_DOUBLE_EQ(v.Tramitacoes, 8.5);
    EXPECT_DOUBLE_EQ(v.Custas, 75.5);
    EXPECT_DOUBLE_EQ(v.ValorTotal, 258.5);

    // In agreement: the accounts of the current debt's carnê, a cancelled
    // carnê left out.
    const TAcordoTeste acordo = dados->Acordo({a, b}, {100, 100}, 2, 1, QDate(2024, 2, 1));
    // This carnê also covers debt a, the current one, so a lookup by debt alone would find it too.
    // Its movement of 1000 would make the fees stand out as wrong.
    const TAcordoTeste cancelado = dados->Acordo({a}, {100}, 6, 1, QDate(2023, 2, 1));
    // Account 21 gives the fees and 22 the proceedings, while 23 and 24 are added, 3 + 1.5.
    // Account 1 must be ignored, or its 99 would raise the costs above 50.5.
    for (const auto &[conta, valor] : QList<std::pair<int, double>>{{21, 40}, {22, 6}, {23, 3}, {24, 1.5}, {1, 99}})
        dados->Movimento(QStringLiteral("KOLT"), acordo.Carne, conta, valor);
    dados->Movimento(QStringLiteral("KOLT"), cancelado.Carne, 21, 1000);
    // Status 1 is what switches the source. The 8.5 given earlier is still in the structure, but
    // the proceedings now come from account 22.
    espelho.Status = 1;
    v = ValoresEspelho(espelho);
    EXPECT_DOUBLE_EQ(v.Honorarios, 40);
    EXPECT_DOUBLE_EQ(v.Tramitacoes, 6);
    EXPECT_DOUBLE_EQ(v.GruGare, 4.5);
    EXPECT_DOUBLE_EQ(v.Custas, 50.5);
}

} // namespace

// Runs the tests once for each server in the list, which is how both branches of the trigger
// helpers come into use.
INSTANTIATE_TEST_SUITE_P(Servidores, AcoesProcesso, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
