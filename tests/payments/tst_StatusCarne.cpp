/*
 * Checks how a carnê's status follows from the statuses of its instalments, and what cancelling,
 * suspending, reversing and settling write to instalments, guides, debts and executions. Most
 * tests walk a table of cases: each builds its own carnê through the fixture, calls the function
 * under test and reads the rows back with SQL, so one case does not disturb another. MURV has its
 * own status codes and link column, hence the separate MURV cases. DescStatusParc also depends on
 * the global Info.Modulo, which the fixture saves and puts back.
 */
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "Info.h"
#include "StatusCarne.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

namespace {

// An instalment of a case: its number (0 the single payment) and status.
using statuscarnet_Parcela = QPair<int, int>;

// A table name cannot be bound as a parameter, so it is built as text: IPTU and _CARNES give
// IPTU_CARNES, passed through NomeSQL.
QString statuscarnet_Tabela(const QString &modulo, const QString &sufixo)
{
    return NomeSQL(modulo + sufixo);
}

// The column by which an instalment row points to its carnê; only MURV differs from the rest.
QString statuscarnet_Ligacao(const QString &modulo)
{
    return modulo == QLatin1String("MURV") ? QStringLiteral("REF_CARNE") : QStringLiteral("REFERENCIAL_CARNE");
}

class StatusCarne : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        // DescStatusParc's test changes Info.Modulo, and the global outlives the test.
        FInfo = Info;
    }
    void TearDown() override
    {
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }

    // A carnê of the module with the instalments given.
    int Carne(const QString &modulo, int status, int tipo, const QList<statuscarnet_Parcela> &parcelas)
    {
        TDadosTeste dados(AliasPadrao);
        TCarneTeste carne;
        carne.Modulo = modulo;
        carne.Competencia = QStringLiteral("2024");
        carne.Status = status;
        carne.TipoCarne = tipo;
        const int ref = dados.Carne(carne);
        // The date follows the instalment's number: 0 falls on 10 March 2024 and 2 on 10 May. Each
        // instalment is worth 10.0, and an empty list leaves the carnê without any.
        for (const auto &[numero, st] : parcelas)
            dados.Parcela(modulo, ref, numero, QDate(2024, 3, 10).addMonths(numero), 10.0, st);
        return ref;
    }

    // The trailing underscore is needed because a member with the fixture's own name would be
    // taken for a constructor. A carnê that does not exist would read as 0.
    int StatusCarne_(const QString &modulo, int carne)
    {
        return Banco()
            .Valor(QStringLiteral("select STATUS from %1 where REFERENCIAL = %2")
                       .arg(statuscarnet_Tabela(modulo, QStringLiteral("_CARNES")))
                       .arg(carne))
            .toInt();
    }

    // The time is dropped because the tests compare whole days. A null PAGTO becomes an invalid
    // date, which equals no real day, so a carnê left unstamped fails the comparison.
    QDate Pagto(const QString &modulo, int carne)
    {
        return Banco()
            .Valor(QStringLiteral("select PAGTO from %1 where REFERENCIAL = %2")
                       .arg(statuscarnet_Tabela(modulo, QStringLiteral("_CARNES")))
                       .arg(carne))
            .toDateTime()
            .date();
    }

    // The instalments' statuses in the order of their numbers.
    QList<int> Parcelas(const QString &modulo, int carne)
    {
        // The table and column names go in as text while the key is bound. The single payment,
        // being number 0, comes first in the list whenever the carnê has one.
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("select STATUS from %1 where %2 = :CARNE order by PARCELA")
                              .arg(statuscarnet_Tabela(modulo, QStringLiteral("_PARCELAS")), statuscarnet_Ligacao(modulo)));
        consulta.Vincular(QStringLiteral("CARNE"), carne);
        consulta.Executar();
        QList<int> status;
        while (consulta.Proximo())
            status.append(consulta.Valor(0).toInt());
        return status;
    }

    TInfo FInfo;
};

// One call of UpdateCarne. The flags ativo and suspender choose the operation together: true and
// false derive the status, false and true suspend, true and true reactivate, false and false
// cancel.
struct TCasoUpdateCarne
{
    const char *nome;
    QString modulo;
    // Type 9 is the carnê without movement: its cases expect 10, or 2 in MURV, even with open
    // instalments.
    int tipo;
    QList<statuscarnet_Parcela> parcelas;
    bool ativo;
    bool suspender;
    // The carnê's status after the call. MURV answers the same situations with other codes:
    // settled is 2 and not 10, partly paid 1 and not 4, all in debt 6 and not 8, nothing paid 0
    // and not 2.
    int esperado;
    QList<int> parcelasDepois;   // in instalment-number order
};

// The carnê's status from its instalments, suspension and reactivation,
// with the codes of an ordinary module and of MURV; PAGTO is the server's
// date in every case, also when cancelling or suspending.
TEST_P(StatusCarne, UpdateCarnePorConjuntoDeParcelas)
{
    const QString iptu = QStringLiteral("IPTU");
    const QString murv = QStringLiteral("MURV");
    // A single payment at 4 or 5 settles the carnê although the others are open, but one at 10
    // does not: {10, 4, 0} gives 4. Among debts, 12 counts as paid and 11 does not, so {12, 0}
    // gives 4, {11, 0} gives 2 and {11, 11} gives 8. Suspending turns only the open instalments to
    // 13, so {0, 0, 4, 3} becomes {13, 13, 4, 3}. Reactivating turns 13 back to 0, or to 2 on a
    // carnê without movement. Cancelling leaves the instalments as they were.
    const QList<TCasoUpdateCarne> casos{
        {"sem movimento ativo", iptu, 9, {{1, 0}, {2, 0}}, true, false, 10, {0, 0}},
        {"sem parcelas", iptu, 1, {}, true, false, 2, {}},
        {"so 8 e 13 contam como nenhuma", iptu, 1, {{1, 8}, {2, 13}}, true, false, 2, {8, 13}},
        {"unica manual", iptu, 1, {{0, 4}, {1, 0}, {2, 0}}, true, false, 10, {4, 0, 0}},
        {"unica automatica", iptu, 1, {{0, 5}, {1, 0}, {2, 0}}, true, false, 10, {5, 0, 0}},
        {"so a unica em aberto", iptu, 1, {{0, 0}}, true, false, 10, {0}},
        {"todas pagas", iptu, 1, {{0, 10}, {1, 4}, {2, 5}}, true, false, 10, {10, 4, 5}},
        {"maior 9", iptu, 1, {{1, 9}, {2, 0}}, true, false, 10, {9, 0}},
        {"maior 1", iptu, 1, {{1, 1}, {2, 0}}, true, false, 4, {1, 0}},
        {"maior 4", iptu, 1, {{1, 4}, {2, 0}}, true, false, 4, {4, 0}},
        {"maior 7", iptu, 1, {{1, 7}, {2, 0}}, true, false, 4, {7, 0}},
        {"maior 10", iptu, 1, {{0, 10}, {1, 4}, {2, 0}}, true, false, 4, {10, 4, 0}},
        {"divida sem abertas", iptu, 1, {{1, 11}, {2, 11}}, true, false, 8, {11, 11}},
        {"divida com paga e aberta", iptu, 1, {{1, 12}, {2, 0}}, true, false, 4, {12, 0}},
        {"divida sem paga com aberta", iptu, 1, {{1, 11}, {2, 0}}, true, false, 2, {11, 0}},
        {"maior 3", iptu, 1, {{1, 3}, {2, 0}}, true, false, 2, {3, 0}},
        {"suspender", iptu, 1, {{0, 0}, {1, 0}, {2, 4}, {3, 3}}, false, true, 12, {13, 13, 4, 3}},
        {"reativar", iptu, 1, {{1, 13}, {2, 4}}, true, true, 4, {0, 4}},
        {"reativar sem movimento", iptu, 9, {{1, 13}, {2, 0}}, true, true, 10, {2, 0}},
        {"cancelar", iptu, 1, {{1, 0}, {2, 4}}, false, false, 6, {0, 4}},
        {"MURV unica paga", murv, 1, {{0, 1}, {1, 0}, {2, 0}}, true, false, 2, {1, 0, 0}},
        {"MURV maior 7", murv, 1, {{1, 7}, {2, 0}}, true, false, 2, {7, 0}},
        {"MURV maior 8", murv, 1, {{0, 8}, {1, 2}, {2, 0}}, true, false, 1, {8, 2, 0}},
        {"MURV divida sem abertas", murv, 1, {{1, 9}, {2, 9}}, true, false, 6, {9, 9}},
        {"MURV divida com paga e aberta", murv, 1, {{1, 9}, {2, 1}, {3, 5}}, true, false, 1, {9, 1, 5}},
        {"MURV divida sem paga", murv, 1, {{1, 9}, {2, 0}}, true, false, 0, {9, 0}},
        {"MURV sem parcelas", murv, 1, {}, true, false, 0, {}},
        {"MURV sem movimento", murv, 9, {{1, 0}}, true, false, 2, {0}},
    };
    // Taken from the server and not from the local clock, so a test machine with another date or
    // time zone still compares equal.
    const QDate hoje = ServerNow().date();
    for (const TCasoUpdateCarne &caso : casos) {
        // Adds the case's name to a failure message; the checks below do not stop the loop, so
        // several cases can fail in one run.
        SCOPED_TRACE(caso.nome);
        // Each case starts at status 3, which none of them expects at the end, so a call that
        // wrote nothing would be noticed.
        const int carne = Carne(caso.modulo, 3, caso.tipo, caso.parcelas);
        UpdateCarne(carne, caso.ativo, true, caso.modulo, caso.suspender);
        EXPECT_EQ(StatusCarne_(caso.modulo, carne), caso.esperado);
        EXPECT_EQ(Parcelas(caso.modulo, carne), caso.parcelasDepois);
        EXPECT_EQ(Pagto(caso.modulo, carne), hoje);
    }
}

// Without xUpdatePar only the carnê changes; cancelling frees the
// instalments of the carnê this one replaced; a missing carnê is no error.
TEST_P(StatusCarne, UpdateCarneParcelasECarneAnterior)
{
    const QString iptu = QStringLiteral("IPTU");
    const int suspenso = Carne(iptu, 3, 1, {{1, 0}, {2, 0}});
    // The third argument is false here: the carnê goes to 12, but its instalments stay at 0 where
    // the suspension case above turned them to 13.
    UpdateCarne(suspenso, false, false, iptu, true);
    EXPECT_EQ(StatusCarne_(iptu, suspenso), 12);
    EXPECT_EQ(Parcelas(iptu, suspenso), (QList<int>{0, 0}));

    const int anterior = Carne(iptu, 7, 1, {{1, 0}, {2, 0}});
    // Has the same status as the replaced carnê but no link to it, which shows that the link and
    // not the status decides whose instalments are freed.
    const int outro = Carne(iptu, 7, 1, {{1, 0}});
    const int novo = Carne(iptu, 3, 1, {{1, 0}});
    // All three carnês get the same mark, 77, so that what the call clears can be told from what
    // it leaves.
    Banco().Executar(QStringLiteral("update IPTU_PARCELAS set PARCELA_ORIGEM_DIFERENCA = 77 where REFERENCIAL_CARNE in (%1, %2, %3)")
                         .arg(anterior)
                         .arg(outro)
                         .arg(novo));
    // Only novo points back to anterior; this column is the link that the cancellation follows.
    Banco().Executar(QStringLiteral("update IPTU_CARNES set CARNE_ANTERIOR = %1 where REFERENCIAL = %2").arg(anterior).arg(novo));
    UpdateCarne(novo, false, true, iptu, false);
    EXPECT_EQ(StatusCarne_(iptu, novo), 6);
    // Counts the instalments of a carnê that still hold the mark: anterior drops from 2 to 0,
    // while outro and novo keep their one.
    auto ligadas = [this](int carne) {
        return Banco()
            .Valor(QStringLiteral("select count(*) from IPTU_PARCELAS where REFERENCIAL_CARNE = %1 and "
                                  "PARCELA_ORIGEM_DIFERENCA is not null")
                       .arg(carne))
            .toInt();
    };
    EXPECT_EQ(ligadas(anterior), 0);
    EXPECT_EQ(ligadas(outro), 1);
    EXPECT_EQ(ligadas(novo), 1);

    EXPECT_NO_THROW(UpdateCarne(999999, true, true, iptu, false));
}

// A reversal: the single payment and the regular instalments follow each
// other, and the carnê's status is derived again.
TEST_P(StatusCarne, AtualizaCarneDepoisDoEstorno)
{
    const QString iptu = QStringLiteral("IPTU");
    // The starting status matters here, unlike in the table for UpdateCarne: a carnê at 6 stays at
    // 6 even with all its instalments paid, and one at 1 is not raised to 3.
    struct TCaso
    {
        const char *nome;
        QString modulo;
        int status;
        QList<statuscarnet_Parcela> parcelas;
        int esperado;
        QList<int> parcelasDepois;
    };
    // A paid single payment sends the open regular instalments to 9: {4, 0, 9} becomes {4, 9, 9}.
    // An unpaid one sends them back: {0, 9, 4} becomes {0, 0, 4}. A single payment at 10 stays
    // there while a regular instalment is paid, and returns to 0 when none is. In MURV the codes 7
    // and 8 take the places of 9 and 10, and the reopened carnê goes to 0 where the others go to
    // 3.
    const QList<TCaso> casos{
        // The only paid regular instalment was reversed: the single
        // payment is open again and the carnê goes back to 3.
        {"unica volta a aberta", iptu, 4, {{0, 10}, {1, 0}, {2, 0}}, 3, {0, 0, 0}},
        // Instalments at 9 or 10 count as open: never settled by them.
        {"9 conta como aberta", iptu, 10, {{0, 4}, {1, 0}, {2, 9}}, 3, {4, 9, 9}},
        {"unica nao paga libera as 9", iptu, 10, {{0, 0}, {1, 9}, {2, 4}}, 4, {0, 0, 4}},
        {"paga mantem a unica em 10", iptu, 4, {{0, 10}, {1, 4}, {2, 0}}, 4, {10, 4, 0}},
        {"todas em divida", iptu, 4, {{1, 11}, {2, 12}}, 8, {11, 12}},
        {"nada aberto", iptu, 2, {{1, 4}, {2, 5}}, 10, {4, 5}},
        {"3 so desce", iptu, 1, {{1, 0}}, 1, {0}},
        {"cancelado fica", iptu, 6, {{1, 4}, {2, 4}}, 6, {4, 4}},
        {"MURV unica volta", QStringLiteral("MURV"), 1, {{0, 8}, {1, 0}}, 0, {0, 0}},
        {"MURV unica paga", QStringLiteral("MURV"), 2, {{0, 2}, {1, 0}, {2, 7}}, 0, {2, 7, 7}},
        {"MURV em divida", QStringLiteral("MURV"), 1, {{1, 9}, {2, 9}}, 6, {9, 9}},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const int carne = Carne(caso.modulo, caso.status, 1, caso.parcelas);
        AtualizaCarne(caso.modulo, carne);
        EXPECT_EQ(StatusCarne_(caso.modulo, carne), caso.esperado);
        EXPECT_EQ(Parcelas(caso.modulo, carne), caso.parcelasDepois);
    }
}

// A payment guide goes back to 3 with nothing paid.
TEST_P(StatusCarne, AtualizaCarneDeGuia)
{
    TDadosTeste dados(AliasPadrao);
    const int guia = dados.Guia(QStringLiteral("KOLT"), QDate(2024, 5, 10), 80.0, 10);
    // Gives the guide the value and date of a payment, so that the reset has something to clear.
    Banco().Executar(QStringLiteral("update ZEQ_LOTE_PARCELAS set VALOR_PAGO = 80, DTPAGTO = '2024-05-09' where REFERENCIAL = %1")
                         .arg(guia));
    // For ZEQ the second argument is the key of a guide in ZEQ_LOTE_PARCELAS and not of a carnê.
    AtualizaCarne(QStringLiteral("ZEQ"), guia);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select STATUS from ZEQ_LOTE_PARCELAS where REFERENCIAL = %1").arg(guia)).toInt(), 3);
    // A null also converts to 0.0, so this accepts a VALOR_PAGO that is zero or empty; DTPAGTO,
    // below, must be null.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select VALOR_PAGO from ZEQ_LOTE_PARCELAS where REFERENCIAL = %1").arg(guia)).toDouble(),
              0.0);
    EXPECT_TRUE(Banco().Valor(QStringLiteral("select DTPAGTO from ZEQ_LOTE_PARCELAS where REFERENCIAL = %1").arg(guia)).isNull());
}

// An agreement carnê of KOLT settled by the reconciliation settles its
// debts whose status is 0, 1 or 3 (not the others) and then its execution;
// inside a caller's unit that is undone nothing of it stays.
TEST_P(StatusCarne, AtualizaCarneDividasDoAcordo)
{
    TDadosTeste dados(AliasPadrao);
    TDividaTeste modelo;
    modelo.Ano = QStringLiteral("2020");
    QList<int> dividas;
    for (int i = 0; i < 3; ++i)
        dividas.append(dados.Divida(modelo, 100.0));
    const TAcordoTeste acordo = dados.Acordo(dividas, {50.0, 50.0}, 4, 1, QDate(2024, 1, 10));
    // Status 2 lies outside the set that gets settled, so this debt has to come through unchanged
    // while the other two go from 1 to 3.
    dados.AlterarDivida(dividas[2], QStringLiteral("D029"), 2);
    const int execucao = dados.Execucao(0, QStringLiteral("0001"), 2024);
    // The execution is tied to the agreement's carnê here, and the debts to the execution in the
    // loop below, so that settling the carnê can be followed through to the execution.
    Banco().Executar(QStringLiteral("update KOLT_EXECUCAO set ID_CARNE = %1 where ID_EXECUCAO = %2").arg(acordo.Carne).arg(execucao));
    for (int divida : dividas)
        dados.AlterarDivida(divida, QStringLiteral("ID_EXECUCAO"), execucao);
    // The instalments are now paid while the carnê still stands at 4, so the call has a status to
    // derive.
    Banco().Executar(QStringLiteral("update KOLT_PARCELAS set STATUS = 4 where REFERENCIAL_CARNE = %1").arg(acordo.Carne));

    // Reads the debts again at each call, in the order of dividas, so the third value is always
    // that of the debt set to 2.
    auto statusDividas = [&] {
        QList<int> status;
        for (int divida : dividas)
            status.append(Banco().Valor(QStringLiteral("select D029 from KOLT_LDIVIDA where D000 = %1").arg(divida)).toInt());
        return status;
    };
    auto statusExecucao = [&] {
        return Banco().Valor(QStringLiteral("select STATUS from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(execucao)).toInt();
    };

    {
        // The call works within this outer unit: 10 is visible on the same connection before the
        // unit is undone. Afterwards the carnê is back at 4, the debts at {1, 1, 2} and the
        // execution at 0, which could not be so if the call had confirmed its work by itself.
        TTransacao externa(AliasPadrao);
        AtualizaCarne(QStringLiteral("KOLT"), acordo.Carne);
        EXPECT_EQ(StatusCarne_(QStringLiteral("KOLT"), acordo.Carne), 10);
        externa.Desfazer();
    }
    EXPECT_EQ(StatusCarne_(QStringLiteral("KOLT"), acordo.Carne), 4);
    EXPECT_EQ(statusDividas(), (QList<int>{1, 1, 2}));
    EXPECT_EQ(statusExecucao(), 0);

    // The same call without an outer unit, so this time its changes stay.
    AtualizaCarne(QStringLiteral("KOLT"), acordo.Carne);
    EXPECT_EQ(StatusCarne_(QStringLiteral("KOLT"), acordo.Carne), 10);
    EXPECT_EQ(statusDividas(), (QList<int>{3, 3, 2}));
    // Two of its three debts settled: the execution is partly settled.
    EXPECT_EQ(statusExecucao(), 1);

    // With the third debt back at 1, a further call settles it too, although the carnê already
    // stands at 10; the execution then moves from 1 to 3.
    Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set D029 = 1 where D000 = %1").arg(dividas[2]));
    AtualizaCarne(QStringLiteral("KOLT"), acordo.Carne);
    EXPECT_EQ(statusDividas(), (QList<int>{3, 3, 3}));
    EXPECT_EQ(statusExecucao(), 3);
}

// The single payment can still be paid only while it is open and no
// regular instalment is paid.
TEST_P(StatusCarne, RestTotal)
{
    struct TCaso
    {
        const char *nome;
        QString modulo;
        QList<statuscarnet_Parcela> parcelas;
        bool esperado;
    };
    const QString iptu = QStringLiteral("IPTU");
    const QString murv = QStringLiteral("MURV");
    // A single payment at 10 still counts as open, while one at 9 does not. A regular instalment
    // at 4, or at 2 in MURV, is a paid one and blocks the single payment even when that is at 0.
    const QList<TCaso> casos{
        {"aberta", iptu, {{0, 0}, {1, 0}, {2, 0}}, true},
        {"unica em 10", iptu, {{0, 10}, {1, 0}}, true},
        {"parcela paga", iptu, {{0, 0}, {1, 4}}, false},
        {"unica anulada", iptu, {{0, 2}, {1, 0}}, false},
        {"unica paga", iptu, {{0, 5}, {1, 0}}, false},
        {"unica com as parcelas pela unica", iptu, {{0, 9}, {1, 0}}, false},
        {"sem unica", iptu, {{1, 0}}, false},
        {"MURV aberta", murv, {{0, 0}, {1, 0}}, true},
        {"MURV parcela paga", murv, {{0, 0}, {1, 2}}, false},
        {"MURV unica invalida", murv, {{0, 5}, {1, 0}}, false},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The carnê has status 3 and type 1 in each case, so only the module and the instalments
        // can change the answer.
        EXPECT_EQ(RestTotal(Carne(caso.modulo, 3, 1, caso.parcelas), caso.modulo), caso.esperado);
    }
}

// The text of an instalment's status: annulled on a no-movement carnê, and
// the state and stage of the debt an inscribed instalment became.
TEST_P(StatusCarne, DescStatusParc)
{
    // The two carnês differ only in their type, 9 and 1, so the type alone explains the two texts
    // for status 2.
    const int semMovimento = Carne(QStringLiteral("KOLT"), 3, 9, {{1, 2}});
    const int comum = Carne(QStringLiteral("KOLT"), 3, 1, {{1, 2}});
    auto parcela = [this](int carne) {
        return Banco().Valor(QStringLiteral("select REFERENCIAL from KOLT_PARCELAS where REFERENCIAL_CARNE = %1").arg(carne)).toInt();
    };
    EXPECT_EQ(DescStatusParc(parcela(semMovimento), 2), QStringLiteral("Sem Movimento"));
    EXPECT_EQ(DescStatusParc(parcela(comum), 2), QStringLiteral("Anulada"));
    // The status described is the one passed in and not the stored one: this row holds 2, yet it
    // is asked about as 11 and as 5. It has no debt behind it, so 11 gives the plain text.
    EXPECT_EQ(DescStatusParc(parcela(comum), 11), QStringLiteral("Divida Ativa"));
    EXPECT_EQ(DescStatusParc(parcela(comum), 5), QStringLiteral("Baixa Automatica"));

    // An IPTU instalment inscribed into a debt, read from the IPTU module.
    TDadosTeste dados(AliasPadrao);
    TDividaTeste divida;
    divida.Ano = QStringLiteral("2021");
    const TInscricaoTeste inscricao = dados.Inscrever(divida, {{60.0, 40.0, QDate(2021, 3, 10)}});
    // value(0) gives 0 on an empty list, so a missing instalment shows as failed checks and not as
    // an access out of range.
    const int inscrita = inscricao.Parcelas.value(0);
    // The module is not an argument of DescStatusParc but is taken from this global, so it must be
    // set before the calls below.
    Info.Modulo = QStringLiteral("IPTU");
    struct TCaso
    {
        const char *nome;
        QString sql;
        QString esperado;
    };
    // The order of the cases matters, because each update changes only the columns it names and
    // the rest carries over. The third sets D016 to 'P' while D002 is still 15 from the second;
    // the fourth sets D029 to 3, which turns the text from Em Aberto to Quitado.
    const QList<TCaso> casos{
        {"amigavel", QStringLiteral("update KOLT_LDIVIDA set D016 = 'N', D002 = null, D029 = 0"),
         QStringLiteral("Em Aberto (Cobrança Amigavel)")},
        {"inscrita", QStringLiteral("update KOLT_LDIVIDA set D002 = 15"), QStringLiteral("Em Aberto (Divida Ativa)")},
        {"pre-ajuizada", QStringLiteral("update KOLT_LDIVIDA set D016 = 'P'"), QStringLiteral("Em Aberto (Pre-Ajuizada)")},
        {"em execucao", QStringLiteral("update KOLT_LDIVIDA set D016 = 'S', D029 = 3"), QStringLiteral("Quitado (Dívida Fiscal)")},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        Banco().Executar(caso.sql + QStringLiteral(" where D000 = %1").arg(inscricao.Divida));
        EXPECT_EQ(DescStatusParc(inscrita, 11), caso.esperado);
    }
    // The status of the detail row outweighs that of the debt: D029 is still 3, but the text
    // changes from Quitado to Inativo.
    Banco().Executar(QStringLiteral("update KOLT_DETALHE set STATUS = 1 where REF_LDIVIDA = %1").arg(inscricao.Divida));
    EXPECT_EQ(DescStatusParc(inscrita, 11), QStringLiteral("Inativo (Dívida Fiscal)"));
    // A paid instalment is the debt's text only in the fines module.
    EXPECT_EQ(DescStatusParc(inscrita, 4), QStringLiteral("Baixa Manual"));
    // Both the debt's D001 and the global module move to WEXL; the same instalment with the same
    // status 4 then gives the debt's text.
    Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set D001 = 'WEXL' where D000 = %1").arg(inscricao.Divida));
    Info.Modulo = QStringLiteral("WEXL");
    EXPECT_EQ(DescStatusParc(inscrita, 4), QStringLiteral("Inativo (Dívida Fiscal)"));
}

// The next notice number: per competence, across competences for BLQ.
TEST_P(StatusCarne, ProximoAviso)
{
    TDadosTeste dados(AliasPadrao);
    // Both modules get one carnê with notice 41 in 2030 and none in 1990, so their answers for
    // 1990 show the difference between them.
    for (const QString &modulo : {QStringLiteral("IPTU"), QStringLiteral("BLQ")}) {
        TCarneTeste carne;
        carne.Modulo = modulo;
        carne.Competencia = QStringLiteral("2030");
        carne.Aviso = 41;
        dados.Carne(carne);
    }
    TTransacao unidade(AliasPadrao);
    // IPTU finds no notice in 1990 and starts at 1, padded to six digits; for 2030 it gives 41 + 1
    // = 42. BLQ gives 42 for 1990 as well, since its notice of 2030 counts there too.
    EXPECT_EQ(ProximoAviso(QStringLiteral("IPTU"), QStringLiteral("1990")), QStringLiteral("000001"));
    EXPECT_EQ(ProximoAviso(QStringLiteral("IPTU"), QStringLiteral("2030")), QStringLiteral("000042"));
    EXPECT_EQ(ProximoAviso(QStringLiteral("BLQ"), QStringLiteral("1990")), QStringLiteral("000042"));
    EXPECT_THROW(ProximoAviso(QStringLiteral("XYZW"), QStringLiteral("2030")), EKoltErro);
    unidade.Confirmar();
}

// A plain TEST, because the sets of codes need no database; it runs once and not once for each
// server.
TEST(StatusCarneConjuntos, CodigosDosConjuntos)
{
    // The 12 in this set is why a debt instalment at 12 counted as paid in the cases of
    // UpdateCarne.
    EXPECT_TRUE(StatusNoConjunto(vt_ParcPaga, 12));
    EXPECT_FALSE(StatusNoConjunto(vt_ParcPaga, 1));
    EXPECT_TRUE(StatusNoConjunto(vt_ParcPagaFIS, 10));
    EXPECT_TRUE(StatusNoConjunto(vt_ParcDeve, 7));
    EXPECT_FALSE(StatusNoConjunto(vt_CarneInvalido, 10));
}

// Repeats the tests of the StatusCarne fixture for each server that ServidoresDeTeste returns,
// with NomeServidorTeste supplying the name shown for each.
INSTANTIATE_TEST_SUITE_P(Servidores, StatusCarne, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
