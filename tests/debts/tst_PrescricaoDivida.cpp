// The prescription marks on both servers: declaring, withdrawing,
// prescribing and cancelling, each debt one unit with its occurrence and
// change memory; and the events that interrupt the prescription count.

#include "AcessosTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "DepositoJudicial.h"
#include "DepositosJudiciais.h"
#include "DialogosTeste.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "Info.h"
#include "PrescricaoDivida.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QString>

namespace {

class PrescricaoDivida : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        Dialogos.Estrito = true;   // the logic shows nothing it was not asked to
        // The global Info is copied before its user code changes, because TearDown must hand it
        // back as it was to the tests that follow.
        FInfo = Info;
        Info.Codigo_Usuario = 31;
        // This registration is global too, and TearDown removes it.
        RegistrarDepositoJudicial();
        // The process is given to the actions already filled in and confirmed. Its date, 2 March,
        // differs from the prescription date of 1 March, so a mix-up of the two would show in
        // D069.
        processo.Confirmado = true;
        processo.CodSis = 210;
        processo.Processo = QStringLiteral("12/2026");
        processo.Data = QDateTime(QDate(2026, 3, 2), QTime(9, 0));
        processo.Historico = QStringLiteral("Prescreveu a Dívida na data de 01/03/2026");
        // Processes outside the protocol are taken as typed.
        Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, TAMANHO, "
                                        "DECIMAIS, VALOR) values ('VASK', 'ZEQEPROT', '', 'C', 10, 0, '1')"));
    }
    void TearDown() override
    {
        // Undoes the set-up in reverse order, with the base last. GoogleTest also calls this after
        // a failed assertion in the test body, so the global state does not leak into the next
        // test.
        TFabrica<IDepositoJudicial>::Remover();
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }

    // Creates a debt of 80.00 for 2021, by default open, not filed and without an execution. Each
    // call takes a new inscription, PR-1, PR-2 and so on, so debts of one test never share one;
    // the counter starts again with each test because the fixture is built anew.
    int Divida(int status = 0, const QString &ajuizamento = QStringLiteral("N"), int execucao = 0)
    {
        TDividaTeste d;
        d.Ano = QStringLiteral("2021");
        d.Inscricao = QStringLiteral("PR-%1").arg(++FInscricoes);
        d.Status = status;
        d.Ajuizamento = ajuizamento;
        d.Execucao = execucao;
        return TDadosTeste(AliasPadrao).Divida(d, 80.0);
    }
    // Builds the row an action receives from the debt's present columns. Call it again before each
    // action: a row read earlier would still carry the old status or agreement. SituacaoExibida is
    // not filled here.
    TDividaAcao Linha(int divida)
    {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("select D000, D001, D012, D016, D019, D029 from KOLT_LDIVIDA where D000 = :D"));
        c.Vincular(QStringLiteral("D"), divida);
        c.Executar();
        // A non-fatal check, as GoogleTest's ASSERT macros cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(c.Proximo());
        TDividaAcao linha;
        linha.Divida = c.Valor(0).toInt();
        linha.Modulo = c.Valor(1).toString().trimmed();
        // A null D012 reads as 0, which stands for a debt without agreement.
        linha.Acordo = c.Valor(2).toInt();
        linha.Ajuizamento = c.Valor(3).toString().trimmed();
        linha.Inscricao = c.Valor(4).toString().trimmed();
        linha.Status = c.Valor(5).toInt();
        return linha;
    }
    QList<TDividaAcao> Linhas(const QList<int> &dividas)
    {
        QList<TDividaAcao> linhas;
        for (int d : dividas)
            linhas.append(Linha(d));
        return linhas;
    }
    int Inteiro(const QString &sql) { return Banco().Valor(sql).toInt(); }
    // Returns the variant and not a date, so the tests can tell a null mark from a stored one.
    QVariant Prescricao(int divida)
    {
        return Banco().Valor(QStringLiteral("select D069 from KOLT_LDIVIDA where D000 = %1").arg(divida));
    }
    // Counts the change memory of D069 alone, so a change of status or of another column does not
    // alter the number.
    int Memorias(int divida)
    {
        return Inteiro(QStringLiteral("select count(*) from KOLT_LDIVIDA_M where CAMPO_CHAVE = %1 and CAMPO = 'D069'")
                           .arg(divida));
    }
    // "anterior>novo" of each memory row of the debt's status, in order.
    QStringList MemoriasStatus(int divida)
    {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("select CONTEUDO_MODIFICADO, VALOR_ATUAL from KOLT_LDIVIDA_M "
                                  "where CAMPO_CHAVE = :D and CAMPO = 'D029' order by DATA"));
        c.Vincular(QStringLiteral("D"), divida);
        c.Executar();
        QStringList linhas;
        while (c.Proximo())
            linhas.append(c.Valor(0).toString().trimmed() + u'>' + c.Valor(1).toString().trimmed());
        return linhas;
    }
    int Ocorrencias(int divida)
    {
        return Inteiro(QStringLiteral("select count(*) from UVE_OCORRENCIAS where REF_ORIGEM = %1").arg(divida));
    }
    int Status(int divida)
    {
        return Inteiro(QStringLiteral("select D029 from KOLT_LDIVIDA where D000 = %1").arg(divida));
    }
    // Gives each log line as "debt:reason" in log order, so one comparison covers which debts were
    // refused, why and in what sequence. The tests reuse one TPrescricaoDivida for several actions
    // and expect just the lines of the last one.
    QStringList Motivos(const TPrescricaoDivida &p)
    {
        QStringList motivos;
        for (const TLinhaLogAcao &l : p.Log())
            motivos.append(QString::number(l.Divida) + u':' + l.Motivo);
        return motivos;
    }

    // Set at midnight, so the value read back from either server can be compared exactly, without
    // fractions of a second.
    const QDateTime data{QDate(2026, 3, 1), QTime(0, 0)};
    TInfoOcorrencia processo;
    // Number of the last inscription handed out by Divida.
    int FInscricoes = 0;
    TInfo FInfo;
    TDialogosTeste Dialogos;
    // Grants the key the actions ask for; the access test clears it.
    TAcessosTeste Acessos{{QStringLiteral("KOLT_GERE_PRESCANC")}};
};

// Declaring twice: the second lists "Dívida já prescrita" and changes
// nothing; withdrawing clears the mark with its memory row.
TEST_P(PrescricaoDivida, DeclararDuasVezesERemover)
{
    const int divida = Divida();
    TPrescricaoDivida p;
    // The flag after the rows is false for the single current debt and true for the debts of a
    // filter; it also decides whether the log title is singular or plural.
    EXPECT_TRUE(p.Declarar({Linha(divida)}, false, data, processo));
    EXPECT_EQ(Prescricao(divida).toDateTime(), data);
    // The registration date is kept to be compared after the refused second call.
    const QVariant registro =
        Banco().Valor(QStringLiteral("select DT_PRESCRICAO from KOLT_LDIVIDA where D000 = %1").arg(divida));
    EXPECT_FALSE(registro.isNull());

    // A date five days later makes an overwrite visible: D069 would then read 6 March in place of
    // 1 March.
    EXPECT_FALSE(p.Declarar({Linha(divida)}, false, data.addDays(5), processo));
    EXPECT_EQ(Motivos(p), QStringList{QStringLiteral("%1:Dívida já prescrita").arg(divida)});
    EXPECT_EQ(p.TituloLog(), QStringLiteral("Dívida não foi prescrita"));
    EXPECT_EQ(Prescricao(divida).toDateTime(), data);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select DT_PRESCRICAO from KOLT_LDIVIDA where D000 = %1").arg(divida)),
              registro);
    // One memory row and one occurrence, both from the first call; the refused one adds neither.
    EXPECT_EQ(Memorias(divida), 1);
    EXPECT_EQ(Ocorrencias(divida), 1);

    EXPECT_TRUE(p.Remover({Linha(divida)}, false, processo));
    EXPECT_TRUE(Prescricao(divida).isNull());
    // One row for the declaration and one for the withdrawal. The second withdrawal then finds no
    // mark to clear and is refused.
    EXPECT_EQ(Memorias(divida), 2);
    EXPECT_FALSE(p.Remover({Linha(divida)}, false, processo));
    EXPECT_EQ(Motivos(p), QStringList{QStringLiteral("%1:Dívida sem prescrição").arg(divida)});
}

// The current debt's refusals before the date.
TEST_P(PrescricaoDivida, RecusasAntesDaData)
{
    // The row exists only in memory, as these checks read nothing but the fields given to them.
    // Each step removes the cause of the previous refusal and leaves the next one in place, which
    // also fixes the order of the checks: with agreement 7 and status 1 together, the agreement is
    // reported first.
    TDividaAcao divida;
    divida.Divida = 1;
    divida.Acordo = 7;
    divida.Status = 1;
    // Gives the refusal's message, or an empty string when nothing was refused, so a missing
    // refusal fails the comparison instead of passing unnoticed.
    const auto recusa = [](const std::function<void()> &f) {
        try {
            f();
        } catch (const ERecusa &e) {
            return e.Mensagem();
        }
        return QString();
    };
    EXPECT_EQ(recusa([&] { TPrescricaoDivida::ConferirDeclaracao(divida); }),
              QStringLiteral("Divida em acordo...\r\nCancele o acordo primeiro!"));
    divida.Acordo = 0;
    EXPECT_EQ(recusa([&] { TPrescricaoDivida::ConferirDeclaracao(divida); }),
              QStringLiteral("Somente dívidas em aberto podem ser prescritas!"));
    divida.Status = 0;
    // The status is open by now, so it is the displayed situation that causes the refusal.
    divida.SituacaoExibida = QStringLiteral("Aguardando Protesto");
    EXPECT_EQ(recusa([&] { TPrescricaoDivida::ConferirDeclaracao(divida); }),
              QStringLiteral("Dívida aguardando protesto."));
    // The same row is refused by the other action with its own wording.
    EXPECT_EQ(recusa([&] { TPrescricaoDivida::ConferirPrescreverCancelar(divida); }),
              QStringLiteral("Dívida não pode ser prescrita pois está aguardando protesto."));
    divida.SituacaoExibida.clear();
    // The displayed situation is cleared first, so the status is the only cause left. Status 3 is
    // neither open nor in agreement, the two this action accepts.
    divida.Status = 3;
    EXPECT_EQ(recusa([&] { TPrescricaoDivida::ConferirPrescreverCancelar(divida); }),
              QStringLiteral("Não é possível prescrever dívida com situação diferente de Em Aberto ou Em Acordo!"));
}

// The filter: each debt checked in order; those declared get their
// occurrence and, as the single declaration, their change memory. The
// withdrawal refuses a cancelled debt even when it carries a date.
TEST_P(PrescricaoDivida, FiltradasComMemoria)
{
    const int aberta = Divida();
    // Only the status says agreement here; no agreement is created, so the refusal comes from the
    // status.
    const int acordo = Divida(1);
    const int prescrita = Divida();
    const int cancelada = Divida(4);
    TDadosTeste(AliasPadrao).AlterarDivida(prescrita, QStringLiteral("D069"), data);
    TDadosTeste(AliasPadrao).AlterarDivida(cancelada, QStringLiteral("D069"), data);
    TPrescricaoDivida p;
    // One of the three debts is declared, and that is enough for true; the two refused ones are
    // known only through the log.
    EXPECT_TRUE(p.Declarar(Linhas({aberta, acordo, prescrita}), true, data, processo));
    EXPECT_EQ(Motivos(p), (QStringList{QStringLiteral("%1:Dívida em situação diferente de Em Aberto").arg(acordo),
                                       QStringLiteral("%1:Dívida já prescrita").arg(prescrita)}));
    EXPECT_EQ(p.TituloLog(), QStringLiteral("Dívidas que não foram prescritas"));
    EXPECT_EQ(Memorias(aberta), 1);
    EXPECT_EQ(Ocorrencias(aberta), 1);
    EXPECT_EQ(Ocorrencias(acordo), 0);

    // The cancelled debt carries a date that could be cleared, yet its status refuses the
    // withdrawal and the date stays.
    EXPECT_TRUE(p.Remover(Linhas({aberta, cancelada}), true, processo));
    EXPECT_EQ(Motivos(p), QStringList{QStringLiteral("%1:Dívida cancelada").arg(cancelada)});
    EXPECT_TRUE(Prescricao(aberta).isNull());
    EXPECT_FALSE(Prescricao(cancelada).isNull());
    EXPECT_EQ(Memorias(aberta), 2);
}

// Prescribe and cancel: a debt in agreement needs the Yes; with it the debt
// is cancelled, and its agreement only when the debt is not filed.
TEST_P(PrescricaoDivida, PrescreverECancelarAcordo)
{
    TDadosTeste dados(AliasPadrao);
    const int livre = Divida();
    const int ajuizada = Divida(0, QStringLiteral("S"));
    // Two instalments of 40.00 cover the debt's 80.00. Creating the agreement also moves the debt
    // from status 0 to 1, which is why the rows are read with Linha only afterwards.
    const int acordoLivre = dados.Acordo({livre}, {40.0, 40.0}, 3, 1, QDate(2025, 5, 1)).Carne;
    const int acordoAjuizada = dados.Acordo({ajuizada}, {40.0, 40.0}, 3, 1, QDate(2025, 5, 1)).Carne;
    const auto carne = [&](int c) {
        return Inteiro(QStringLiteral("select STATUS from KOLT_CARNES where REFERENCIAL = %1").arg(c));
    };

    TPrescricaoDivida p;
    // The second flag is the answer about the agreement. With false the debt is logged and left in
    // its agreement, and the same call with true goes through below.
    EXPECT_FALSE(p.PrescreverECancelar({Linha(livre)}, false, false, true, data, processo));
    EXPECT_EQ(Motivos(p), QStringList{QStringLiteral("%1:Dívida em Acordo").arg(livre)});
    EXPECT_EQ(Status(livre), 1);
    EXPECT_TRUE(Prescricao(livre).isNull());

    // Released from the agreement and cancelled by one update: one memory
    // row of its status (the agreement's paid-fraction recalculation then
    // resets and rewrites D038 alone).
    EXPECT_TRUE(p.PrescreverECancelar({Linha(livre)}, false, true, true, data, processo));
    EXPECT_EQ(Status(livre), 4);
    EXPECT_EQ(Prescricao(livre).toDateTime(), data);
    EXPECT_EQ(carne(acordoLivre), 6);   // cancelled
    EXPECT_EQ(Memorias(livre), 1);
    // Releasing and cancelling in two updates would leave "1>0" and "0>4" here instead.
    EXPECT_EQ(MemoriasStatus(livre), QStringList{QStringLiteral("1>4")});
    // The link to the agreement is gone, and the two checks below expect the cancellation to be
    // marked as manual and D039 to be filled.
    EXPECT_TRUE(Banco().Valor(QStringLiteral("select D012 from KOLT_LDIVIDA where D000 = %1").arg(livre)).isNull());
    EXPECT_EQ(Inteiro(QStringLiteral("select CANCELAMENTO_MANUAL from KOLT_LDIVIDA where D000 = %1").arg(livre)), 1);
    EXPECT_FALSE(Banco().Valor(QStringLiteral("select D039 from KOLT_LDIVIDA where D000 = %1").arg(livre)).isNull());

    EXPECT_TRUE(p.PrescreverECancelar({Linha(ajuizada)}, false, true, true, data, processo));
    EXPECT_EQ(Status(ajuizada), 4);
    // The filed debt is cancelled like the other, but its agreement's carnê stays at 3, where the
    // unfiled one went to 6.
    EXPECT_EQ(carne(acordoAjuizada), 3);
}

// A failing debt of the filter rolls back alone, mark and all, and the walk
// goes on.
TEST_P(PrescricaoDivida, FalhaDeUmaDividaDoFiltro)
{
    const int primeira = Divida();
    const int falha = Divida();
    const int terceira = Divida();
    // Makes the database itself reject the occurrence of this one debt, so the failure arises
    // inside the real write and not in a check made before it.
    Banco().Executar(QStringLiteral("alter table UVE_OCORRENCIAS add constraint TESTE_PRESC check (REF_ORIGEM <> %1)")
                         .arg(falha));
    TPrescricaoDivida p;
    const bool feito = p.PrescreverECancelar(Linhas({primeira, falha, terceira}), true, false, false, data, processo);
    // Dropped before any result is checked, so a failed assertion cannot leave the constraint
    // behind for later tests.
    Banco().Executar(QStringLiteral("alter table UVE_OCORRENCIAS drop constraint TESTE_PRESC"));
    // The result is still true, because the debts before and after the failing one were written.
    EXPECT_TRUE(feito);
    EXPECT_EQ(Motivos(p), QStringList{QStringLiteral("%1:Problema ao Prescrever e Cancelar a Divida").arg(falha)});
    EXPECT_EQ(p.TituloLog(), QStringLiteral("Dívidas não prescritas"));
    for (int d : {primeira, terceira}) {
        EXPECT_EQ(Status(d), 4);
        EXPECT_FALSE(Prescricao(d).isNull());
    }
    // Status, mark and memory all stand as before, so they must share one transaction with the
    // occurrence that failed.
    EXPECT_EQ(Status(falha), 0);
    EXPECT_TRUE(Prescricao(falha).isNull());
    EXPECT_EQ(Memorias(falha), 0);
}

// The filter's debts are confirmed together; when one fails, the others of
// its chunk are done again one by one: each is still written, logged and
// counted once.
TEST_P(PrescricaoDivida, FalhaNoMeioDoFiltroContaCadaDividaUmaVez)
{
    // The failing debt is third on purpose: before it come one debt that is written and one that
    // is refused. Both are met again when the chunk is redone, so a leftover from the first pass
    // would show as a second memory row, occurrence or log line.
    const int primeira = Divida();
    const int acordo = Divida(1);
    const int falha = Divida();
    const int ultima = Divida();
    Banco().Executar(QStringLiteral("alter table UVE_OCORRENCIAS add constraint TESTE_PRESC check (REF_ORIGEM <> %1)")
                         .arg(falha));
    TPrescricaoDivida p;
    const bool feito = p.Declarar(Linhas({primeira, acordo, falha, ultima}), true, data, processo);
    Banco().Executar(QStringLiteral("alter table UVE_OCORRENCIAS drop constraint TESTE_PRESC"));
    EXPECT_TRUE(feito);
    const QStringList motivos = Motivos(p);
    // Fatal, because the two positions read below must exist; the joined log is printed to show
    // what came instead.
    ASSERT_EQ(motivos.size(), 2) << motivos.join(u'|').toStdString();
    EXPECT_EQ(motivos.at(0), QStringLiteral("%1:Dívida em situação diferente de Em Aberto").arg(acordo));
    // Only the debt's number is compared, and the text of the reason is left open.
    EXPECT_TRUE(motivos.at(1).startsWith(QStringLiteral("%1:").arg(falha)));
    for (int d : {primeira, ultima}) {
        EXPECT_EQ(Prescricao(d).toDateTime(), data);
        // A count of exactly 1 shows that the first pass was rolled back before the debt was done
        // again; 2 would mean it was written twice.
        EXPECT_EQ(Memorias(d), 1);
        EXPECT_EQ(Ocorrencias(d), 1);
    }
    EXPECT_TRUE(Prescricao(falha).isNull());
    EXPECT_EQ(Memorias(falha), 0);
}

// The protocol refusing the process at the first debt stops the walk:
// nothing is written for any debt.
TEST_P(PrescricaoDivida, ProtocoloRecusaOProcesso)
{
    const int primeira = Divida();
    const int segunda = Divida();
    // Takes back the setting made in SetUp, so a process that was only typed in is no longer
    // accepted.
    Banco().Executar(QStringLiteral("update UVE_PARAMETROS set VALOR = '0' where MODULO = 'VASK' and PARAMETRO = 'ZEQEPROT'"));
    // The dialogs are strict in this fixture, so the one expected notice has to be allowed
    // beforehand.
    Dialogos.mensagensPermitidas = 1;   // the occurrence's own notice of the protocol
    TPrescricaoDivida p;
    EXPECT_FALSE(p.Declarar(Linhas({primeira, segunda}), true, data, processo));
    for (int d : {primeira, segunda}) {
        EXPECT_TRUE(Prescricao(d).isNull());
        EXPECT_EQ(Ocorrencias(d), 0);
    }
    // One message for two debts shows that the second was not attempted. The check is fatal
    // because the next one reads the first message.
    ASSERT_EQ(Dialogos.mensagens.size(), 1);
    EXPECT_EQ(Dialogos.mensagens.at(0).texto,
              QStringLiteral("Ocorrência não possui Registro no Protocolo, Ocorrência Cancelada."));
}

// The actions check their key themselves.
TEST_P(PrescricaoDivida, ConfereAChave)
{
    const int divida = Divida();
    // Removes the only key the fixture grants.
    Acessos.chaves.clear();
    TPrescricaoDivida p;
    EXPECT_THROW(p.Declarar({Linha(divida)}, false, data, processo), ERecusa);
    // Both actions are tried, one for a single debt and one as a filter: the missing key is a
    // refusal by exception, not a line in the log.
    EXPECT_THROW(p.PrescreverECancelar({Linha(divida)}, true, false, false, data, processo), ERecusa);
    EXPECT_TRUE(Prescricao(divida).isNull());
}

// The interruptions: none for a debt never in agreement; the current
// agreement, its paid instalments, the cancelled agreement and its paid
// instalments, newest first; the same rows through the debt's execution.
TEST_P(PrescricaoDivida, Interrupcoes)
{
    TDadosTeste dados(AliasPadrao);
    const int execucao = dados.Execucao(0, QStringLiteral("0009"), 2026);
    // This debt shares the execution with the next one but has no agreement, so it must add no row
    // to the query by execution at the end.
    const int nunca = Divida(0, QStringLiteral("N"), execucao);
    EXPECT_TRUE(InterrupcoesPrescricao(nunca, false).isEmpty());

    const int divida = Divida(0, QStringLiteral("N"), execucao);
    // Of the two agreements, this one is made with status 5 and must be reported as cancelled; the
    // later one, with 3, as current.
    const TAcordoTeste antigo = dados.Acordo({divida}, {30.0, 30.0}, 5, 1, QDate(2022, 2, 1));
    Banco().Executar(QStringLiteral("update KOLT_CARNES set DATA_CRIACAO = '2022-02-01 00:00:00' where REFERENCIAL = %1")
                         .arg(antigo.Carne));
    // One instalment is paid and the other is not. The current agreement below repeats this with
    // status 12 in place of 4, so both statuses must count as paid.
    Banco().Executar(QStringLiteral("update KOLT_PARCELAS set STATUS = 4, DATA_PAGTO = '2022-03-10 00:00:00' "
                                    "where REFERENCIAL = %1")
                         .arg(antigo.Parcelas.at(0)));
    const TAcordoTeste atual = dados.Acordo({divida}, {30.0, 30.0}, 3, 1, QDate(2024, 6, 1));
    Banco().Executar(QStringLiteral("update KOLT_PARCELAS set STATUS = 12, DATA_PAGTO = '2024-07-10 00:00:00' "
                                    "where REFERENCIAL = %1")
                         .arg(atual.Parcelas.at(0)));

    const QList<TInterrupcaoPrescricao> linhas = InterrupcoesPrescricao(divida, false);
    // Each row is flattened to history, reference and date, so one list comparison covers content
    // and order.
    QStringList textos;
    for (const TInterrupcaoPrescricao &l : linhas)
        textos.append(QStringLiteral("%1 %2 %3").arg(l.Historico).arg(l.Referencia).arg(l.Data.date().toString(Qt::ISODate)));
    // Two agreements with one creation and one paid instalment each make four rows; the unpaid
    // instalments give none. The dates run from July 2024 back to February 2022.
    EXPECT_EQ(textos, (QStringList{
                          QStringLiteral("Pagamento de Parcela - Acordo Atual %1 2024-07-10").arg(atual.Parcelas.at(0)),
                          QStringLiteral("Criação de Acordo - Atual %1 2024-06-01").arg(atual.Carne),
                          QStringLiteral("Pagamento de Parcela - Acordo Cancelado %1 2022-03-10").arg(antigo.Parcelas.at(0)),
                          QStringLiteral("Criação de Acordo - Cancelado %1 2022-02-01").arg(antigo.Carne)}));
    // With true the number is read as an execution, not a debt. The local name hides the fixture's
    // process data.
    const QList<TInterrupcaoPrescricao> processo = InterrupcoesPrescricao(execucao, true);
    // Fatal, since the loop uses the same index in both lists.
    ASSERT_EQ(processo.size(), linhas.size());
    for (int i = 0; i < linhas.size(); ++i) {
        // The query by execution must also say which debt each row belongs to, as one execution
        // can hold several; here all four belong to the debt with agreements.
        EXPECT_EQ(processo.at(i).Divida, divida);
        EXPECT_EQ(processo.at(i).AnoCobranca, QStringLiteral("2021"));
        EXPECT_EQ(processo.at(i).Historico, linhas.at(i).Historico);
        EXPECT_EQ(processo.at(i).Referencia, linhas.at(i).Referencia);
        EXPECT_EQ(processo.at(i).Data, linhas.at(i).Data);
    }
}

// Repeats the whole suite on each test server, since the marks rely on the transactions and
// constraints of the server itself.
INSTANTIATE_TEST_SUITE_P(Servidores, PrescricaoDivida, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
