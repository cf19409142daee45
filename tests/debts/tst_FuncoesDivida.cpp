/*
 * Checks the debt routines against a real database, once per server: the status a debt takes from
 * its agreement carnê, its payment guides, the list of open debts, the process prompt, the end of
 * property revisions and the batch log. The tests write rows through the fixture's helpers or
 * TDadosTeste, call the routine and read the tables back, so they judge stored results as well as
 * return values. FinalizarRevisao extends the FuncoesDivida fixture with revisions, notifications
 * and suspended debts. The process dialog is replaced by one that answers from a queue filled
 * before the call. Info is global and is restored after each test.
 */
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "FuncoesDivida.h"
#include "Info.h"
#include "JanelaProcessoTeste.h"
#include "ProcessoOcorrencia.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QQueue>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace {

// The process dialog answering from a script.
using TJanelaProcessoRoteiro = TJanelaProcessoTeste;

class FuncoesDivida : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        FInfo = Info;
    }
    void TearDown() override
    {
        // Runs after a failed assertion too, so a user code set by a test does not reach the next
        // one.
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }

    // Sets a parameter of KOLT, whether or not the module's declarations
    // wrote its row; a null value leaves it without a row.
    void Parametro(const QString &codigo, const QString &valor)
    {
        // Deleting first lets a test set the same parameter again and again, as the case loops do,
        // without a second row for it.
        TConsulta apagar(AliasPadrao);
        apagar.Preparar(QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = :P"));
        apagar.Vincular(QStringLiteral("P"), codigo);
        apagar.Executar();
        // Tests for null, not empty: QString() stops here and leaves no row, while an empty but
        // non-null string would be written as the value.
        if (valor.isNull())
            return;
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, TAMANHO, "
                                  "DECIMAIS, VALOR) values ('KOLT', :P, '', 'C', 10, 0, :V)"));
        c.Vincular(QStringLiteral("P"), codigo);
        c.Vincular(QStringLiteral("V"), valor);
        c.Executar();
    }

    // A debt of its own inscription, at the status and filing state given.
    int Divida(int status, const QString &ajuizamento = QStringLiteral("N"), const QString &inscricao = QString())
    {
        // Year 2022 and value 100 are fixed, as the tests vary status, filing state and
        // inscription. The number returned is the D000 key that Status and the routines take.
        TDividaTeste divida;
        divida.Ano = QStringLiteral("2022");
        divida.Inscricao = inscricao;
        divida.Status = status;
        divida.Ajuizamento = ajuizamento;
        return TDadosTeste(AliasPadrao).Divida(divida, 100.0);
    }

    int Status(int divida)
    {
        return Banco().Valor(QStringLiteral("select D029 from KOLT_LDIVIDA where D000 = %1").arg(divida)).toInt();
    }

    int StatusGuia(int guia)
    {
        return Banco().Valor(QStringLiteral("select STATUS from ZEQ_LOTE_PARCELAS where REFERENCIAL = %1").arg(guia)).toInt();
    }

    // Values are bound by name, so dates and texts need no quoting or server-specific literals in
    // the SQL.
    void Executar(const QString &sql, const QList<std::pair<QString, QVariant>> &valores)
    {
        TConsulta c(AliasPadrao);
        c.Preparar(sql);
        for (const auto &[nome, valor] : valores)
            c.Vincular(nome, valor);
        c.Executar();
    }

    TInfo FInfo;
};

// ---- A debt's status from its agreement carnê

struct TCasoStatus
{
    const char *nome;
    int statusCarne;
    int complementar;          // status of a fee carnê of the same debt data; -1 none
    bool complementarAlheio;   // the fee carnê belongs to other debt data
    int esperado;              // every debt of the agreement; 4 unchanged
};

// Both debts of the agreement get the status the carnê gives; a fee carnê
// still to be paid keeps a settled agreement "Em Acordo"; a debt outside
// the agreement is not touched.
TEST_P(FuncoesDivida, AtualizarStatusDividaPeloCarneDoAcordo)
{
    // Debts start at 4, which no carnê status from 0 to 12 gives, so a 4 at the end means the debt
    // was left alone. With a settled carnê (10), a fee carnê at 2 or 5 holds the debts at 1, while
    // one at 0, 6 or 10 lets them go to 3. A carnê status outside the table, 13, changes nothing.
    const QList<TCasoStatus> casos{
        {"aberto", 0, -1, false, 1},
        {"com pagamento parcial", 1, -1, false, 1},
        {"impresso", 2, -1, false, 1},
        {"entregue", 3, -1, false, 1},
        {"com pagamento", 4, -1, false, 1},
        {"com pagamentos cancelados", 5, -1, false, 1},
        {"cancelado", 6, -1, false, 0},
        {"substituido", 7, -1, false, 0},
        {"em divida", 8, -1, false, 0},
        {"anistiado", 9, -1, false, 5},
        {"quitado sem complementar", 10, -1, false, 3},
        {"quitado, honorarios impressos", 10, 2, false, 1},
        {"quitado, honorarios com pagamentos cancelados", 10, 5, false, 1},
        {"quitado, honorarios abertos", 10, 0, false, 3},
        {"quitado, honorarios quitados", 10, 10, false, 3},
        {"quitado, honorarios cancelados", 10, 6, false, 3},
        {"quitado, carne impresso de outros dados", 10, 2, true, 3},
        {"aberto com honorarios impressos", 0, 2, false, 1},
        {"em execucao fiscal", 11, -1, false, 2},
        {"suspenso", 12, -1, false, 6},
        {"status fora da tabela", 13, -1, false, 4},
    };
    for (const TCasoStatus &c : casos) {
        SCOPED_TRACE(c.nome);
        TDadosTeste dados(AliasPadrao);
        // New debts are made for each case, so rows left by earlier cases do not affect the
        // result.
        const int primeira = Divida(4);
        const int segunda = Divida(4);
        const int fora = Divida(4);
        const TAcordoTeste acordo = dados.Acordo({primeira, segunda}, {50.0, 50.0}, c.statusCarne, 4, QDate(2024, 1, 10));
        if (c.complementar >= 0) {
            int honorarios = 0;
            if (c.complementarAlheio) {
                // This carnê hangs on the debt outside the agreement, so its status must not hold
                // back the settled one: 10 with a foreign 2 still gives 3.
                TCarneTeste carne;
                carne.Modulo = QStringLiteral("KOLT");
                carne.Dados = fora;
                carne.Competencia = QStringLiteral("2024");
                honorarios = dados.Carne(carne);
            } else {
                honorarios = dados.CarneHonorarios(acordo.Carne, 10.0, QDate(2024, 2, 10));
            }
            // The status is written afterwards, so both kinds of fee carnê go through the same
            // update.
            Executar(QStringLiteral("update KOLT_CARNES set STATUS = :S where REFERENCIAL = :C"),
                     {{QStringLiteral("S"), c.complementar}, {QStringLiteral("C"), honorarios}});
        }

        // Only the second debt is passed; the first must change with it because they share the
        // agreement.
        AtualizarStatusDivida(segunda);

        EXPECT_EQ(Status(primeira), c.esperado);
        EXPECT_EQ(Status(segunda), c.esperado);
        EXPECT_EQ(Status(fora), 4);
    }
}

// A debt without agreement, and one that does not exist, change nothing.
TEST_P(FuncoesDivida, AtualizarStatusDividaSemAcordoNaoAlteraNada)
{
    const int sem = Divida(4);
    AtualizarStatusDivida(sem);
    EXPECT_EQ(Status(sem), 4);
    // D012 at zero must also count as having no agreement, and not be looked up as one.
    Executar(QStringLiteral("update KOLT_LDIVIDA set D012 = 0 where D000 = :D"), {{QStringLiteral("D"), sem}});
    AtualizarStatusDivida(sem);
    EXPECT_EQ(Status(sem), 4);
    // An id without a row must pass quietly. There is no status to read back, so the absence of an
    // exception is the whole check.
    EXPECT_NO_THROW(AtualizarStatusDivida(987654));
}

// ---- Payment guides of a debt

// A debt's open guides are found and cancelled; guides of other detail
// kinds or modules, and guides already cancelled, are not.
TEST_P(FuncoesDivida, GuiasDeQuitacaoDaDivida)
{
    // Guides at status 3 and 0 count as open and 6 as cancelled. Two near misses differ from the
    // first guide in a single respect each: detail kind 2 in place of 1, and module IPTU in place
    // of KOLT.
    TDadosTeste dados(AliasPadrao);
    const int divida = Divida(0);
    const QDate vencimento(2024, 5, 10);
    const int aberta = dados.Guia(QStringLiteral("KOLT"), vencimento, 100.0, 3);
    dados.DetalheGuia(aberta, 1, divida, QStringLiteral("KOLT"), 100.0);
    const int outraAberta = dados.Guia(QStringLiteral("KOLT"), vencimento, 80.0, 0);
    dados.DetalheGuia(outraAberta, 1, divida, QStringLiteral("KOLT"), 80.0);
    const int cancelada = dados.Guia(QStringLiteral("KOLT"), vencimento, 100.0, 6);
    dados.DetalheGuia(cancelada, 1, divida, QStringLiteral("KOLT"), 100.0);
    const int deParcela = dados.Guia(QStringLiteral("KOLT"), vencimento, 100.0, 3);
    dados.DetalheGuia(deParcela, 2, divida, QStringLiteral("KOLT"), 100.0);
    const int deOutroModulo = dados.Guia(QStringLiteral("IPTU"), vencimento, 100.0, 3);
    dados.DetalheGuia(deOutroModulo, 1, divida, QStringLiteral("IPTU"), 100.0);

    const int soCancelada = Divida(0);
    // The cancelled guide gets a second detail for another debt, which then has a guide but none
    // that counts.
    dados.DetalheGuia(cancelada, 1, soCancelada, QStringLiteral("KOLT"), 10.0);
    const int comPagamento = Divida(0);
    // Status 5 still counts as an existing guide, as the check on comPagamento shows.
    const int guia5 = dados.Guia(QStringLiteral("KOLT"), vencimento, 10.0, 5);
    dados.DetalheGuia(guia5, 1, comPagamento, QStringLiteral("KOLT"), 10.0);

    EXPECT_TRUE(ExisteGuiaQuitacao(divida));
    EXPECT_FALSE(ExisteGuiaQuitacao(soCancelada));
    EXPECT_TRUE(ExisteGuiaQuitacao(comPagamento));
    EXPECT_FALSE(ExisteGuiaQuitacao(Divida(0)));

    CancelaGuiaDivida(divida);
    EXPECT_EQ(StatusGuia(aberta), 6);
    EXPECT_EQ(StatusGuia(outraAberta), 6);
    EXPECT_EQ(StatusGuia(cancelada), 6);
    // Same debt and module as the cancelled guides, but detail kind 2, so it keeps its 3.
    EXPECT_EQ(StatusGuia(deParcela), 3);
    EXPECT_EQ(StatusGuia(deOutroModulo), 3);
    // An open guide of another debt: it shows that cancelling stays within the debt passed.
    EXPECT_EQ(StatusGuia(guia5), 5);
    EXPECT_FALSE(ExisteGuiaQuitacao(divida));
    // Having nothing left to cancel is not an error.
    EXPECT_NO_THROW(CancelaGuiaDivida(soCancelada));
}

// The writing routines join the caller's unit of work: its rollback undoes
// them.
TEST_P(FuncoesDivida, AsRotinasParticipamDaUnidadeDoChamador)
{
    TDadosTeste dados(AliasPadrao);
    const int divida = Divida(4);
    // The carnê is settled (10), so the status routine has a real change to make, from 4 to 3.
    dados.Acordo({divida}, {100.0}, 10, 4, QDate(2024, 1, 10));
    const int guia = dados.Guia(QStringLiteral("KOLT"), QDate(2024, 5, 10), 100.0, 3);
    dados.DetalheGuia(guia, 1, divida, QStringLiteral("KOLT"), 100.0);
    {
        // The three routines write inside this unit. Had one of them committed on its own, the
        // rollback could not undo its work and the checks after the block would fail.
        TTransacao unidade(AliasPadrao);
        AtualizarStatusDivida(divida);
        CancelaGuiaDivida(divida);
        MontarLote(divida, 77, 12);
        // Read before the rollback, to show that the routines did write; otherwise unchanged rows
        // afterwards would prove nothing.
        EXPECT_EQ(Status(divida), 3);
        EXPECT_EQ(StatusGuia(guia), 6);
        unidade.Desfazer();
    }
    EXPECT_EQ(Status(divida), 4);
    EXPECT_EQ(StatusGuia(guia), 3);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from KOLT_LOTE_ACOES where ID_LOTE = 77")).toInt(), 0);
}

// ---- Open debts of a filter

struct TCasoConcatenar
{
    const char *nome;
    QString suspensas;     // ATDIVSUS
    QString execucao;      // AExec
    QList<const char *> esperadas;   // names of the debts below
};

TEST_P(FuncoesDivida, ConcatenarDividasPorStatusEAjuizamento)
{
    // Holds the two LIKE wildcards and a quote on purpose. The filter works only if the text is
    // escaped for LIKE and bound as a parameter, not pasted into the SQL.
    const QString prefixo = QStringLiteral("CONC_%'-");
    // The names are the keys the cases use; the values are the generated debt ids. The agreement
    // debt, at status 1, is expected in no case.
    const QMap<QString, int> dividas{
        {QStringLiteral("aberta"), Divida(0, QStringLiteral("N"), prefixo + QStringLiteral("1"))},
        {QStringLiteral("aberta ajuizando"), Divida(0, QStringLiteral("P"), prefixo + QStringLiteral("2"))},
        {QStringLiteral("suspensa ajuizada"), Divida(6, QStringLiteral("S"), prefixo + QStringLiteral("3"))},
        {QStringLiteral("suspensa"), Divida(6, QStringLiteral("N"), prefixo + QStringLiteral("4"))},
        {QStringLiteral("em acordo"), Divida(1, QStringLiteral("N"), prefixo + QStringLiteral("5"))},
    };
    // A debt of another inscription that the filter leaves out.
    Divida(0, QStringLiteral("N"), QStringLiteral("FORA"));

    const QString s = QStringLiteral("S");
    const QString n = QStringLiteral("N");
    // ATDIVSUS at S adds debts of status 6 to those of status 0. Filter P then takes the open debt
    // in state P and the suspended one in state S, so "suspensas ajuizando" gives debts 2 and 3.
    // Filter N takes state N in both, and an unknown value such as X filters nothing.
    const QList<TCasoConcatenar> casos{
        {"todas as abertas", n, QString(), {"aberta", "aberta ajuizando"}},
        {"so ajuizando", n, QStringLiteral("P"), {"aberta ajuizando"}},
        {"so sem ajuizamento", n, QStringLiteral("N"), {"aberta"}},
        {"outro valor nao filtra", n, QStringLiteral("X"), {"aberta", "aberta ajuizando"}},
        {"com suspensas", s, QString(), {"aberta", "aberta ajuizando", "suspensa ajuizada", "suspensa"}},
        {"suspensas ajuizando", s, QStringLiteral("P"), {"aberta ajuizando", "suspensa ajuizada"}},
        {"suspensas sem ajuizamento", s, QStringLiteral("N"), {"aberta", "suspensa"}},
    };
    for (const TCasoConcatenar &c : casos) {
        SCOPED_TRACE(c.nome);
        Parametro(QStringLiteral("ATDIVSUS"), c.suspensas);
        const QString lista = ConcatenarDividas(QStringLiteral("d.D019 like :PREFIXO escape '\\'"), c.execucao,
                                                {{QStringLiteral("PREFIXO"), EscaparLike(prefixo) + u'%'}});
        // The order of the ids is not part of what is checked, so both lists are sorted, as text
        // on both sides, before they are compared.
        QStringList obtidas = lista.split(u',');
        QStringList esperadas;
        for (const char *nome : c.esperadas)
            esperadas.append(QString::number(dividas.value(QString::fromUtf8(nome))));
        std::sort(obtidas.begin(), obtidas.end());
        std::sort(esperadas.begin(), esperadas.end());
        EXPECT_EQ(obtidas, esperadas) << lista.toStdString();
    }

    // No match gives an empty string, so a caller that puts the list into an "in (...)" has to
    // test for it first.
    EXPECT_EQ(ConcatenarDividas(QStringLiteral("d.D019 = :NADA"), QString(), {{QStringLiteral("NADA"), QStringLiteral("NENHUMA")}}),
              QString());
}

// ---- The process asked before a debt action

struct TCasoProcesso
{
    const char *nome;
    QString parametro;   // PROCESSO; null: no row
    bool aceito;         // the clerk's button
    bool pergunta;       // the dialog is shown
    // Expected on the request the dialog receives, whereas resultado is what InformaProcesso
    // returns.
    bool obrigatorio;
    bool resultado;
};

TEST_P(FuncoesDivida, InformaProcessoSegundoOParametro)
{
    // Parameter 1 returns true without asking, 0 asks and requires a process, 2 asks without
    // requiring one. Cancelling returns false even when the process is optional, and a missing row
    // behaves like 0.
    const QList<TCasoProcesso> casos{
        {"nunca pergunta", QStringLiteral("1"), false, false, false, true},
        {"obrigatorio cancelado", QStringLiteral("0"), false, true, true, false},
        {"obrigatorio aceito", QStringLiteral("0"), true, true, true, true},
        {"opcional cancelado", QStringLiteral("2"), false, true, false, false},
        {"opcional aceito", QStringLiteral("2"), true, true, false, true},
        {"sem parametro e obrigatorio", QString(), false, true, true, false},
    };
    for (const TCasoProcesso &c : casos) {
        SCOPED_TRACE(c.nome);
        Parametro(QStringLiteral("PROCESSO"), c.parametro);
        // A new dialog and queue per case, so the answer left unused when nothing is asked does
        // not serve the next case.
        TJanelaProcessoRoteiro janela;
        TRespostaProcesso resposta;
        resposta.Aceito = c.aceito;
        resposta.TipoOcorrencia = 3;
        resposta.IdOcorrencia = 8;
        resposta.Numero = QStringLiteral("000123");
        resposta.Ano = QStringLiteral("2024");
        resposta.Data = QDateTime(QDate(2024, 6, 3), QTime(0, 0));
        resposta.Historico = QStringLiteral("Pedido do contribuinte");
        janela.respostas.enqueue(resposta);

        int tipo = 0;
        int ocorrencia = 0;
        // Filled beforehand so that the clearing can be seen: a routine that left its arguments
        // alone would fail the checks below.
        QString historico = QStringLiteral("de antes");
        QString processo = QStringLiteral("de antes");
        QDateTime data;
        EXPECT_EQ(InformaProcesso(tipo, ocorrencia, historico, 121, data, processo), c.resultado);

        ASSERT_EQ(janela.pedidos.size(), c.pergunta ? 1 : 0);
        // With no question the call still succeeds, but the old texts must be gone. There is no
        // request to inspect, so the case ends here.
        if (!c.pergunta) {
            EXPECT_TRUE(processo.isEmpty());
            EXPECT_TRUE(historico.isEmpty());
            continue;
        }
        const TPedidoProcesso &pedido = janela.pedidos.first();
        EXPECT_EQ(pedido.Obrigatorio, c.obrigatorio);
        EXPECT_EQ(pedido.Assunto, 121);
        // The history was "de antes" before the call, so it must have been cleared before the
        // dialog was asked.
        EXPECT_TRUE(pedido.Historico.isEmpty());
        EXPECT_FALSE(pedido.ComAnexos);
        if (c.aceito) {
            // Number and year are joined with a slash: "000123" and "2024" give "000123/2024".
            EXPECT_EQ(processo, QStringLiteral("000123/2024"));
            EXPECT_EQ(historico, QStringLiteral("Pedido do contribuinte"));
            EXPECT_EQ(data.date(), QDate(2024, 6, 3));
            EXPECT_EQ(tipo, 3);
            EXPECT_EQ(ocorrencia, 8);
        }
    }
}

// ---- The end of the property revisions

class FinalizarRevisao : public FuncoesDivida
{
protected:
    void Revisao(int id, int status, int diasConclusao, int statusNotificacao = 1)
    {
        // The process number is the id times 100, padded to six digits, so revision 2 has
        // "000200", the text later expected in the audit line. A first notification is written
        // along with the revision.
        Executar(QStringLiteral("insert into IPTU_REVISOES (ID_REVISAO, ST_REVISAO, NR_PROCESSO, ANO_PROCESSO) "
                                "values (:ID, :ST, :NR, :ANO)"),
                 {{QStringLiteral("ID"), id},
                  {QStringLiteral("ST"), status},
                  {QStringLiteral("NR"), QStringLiteral("%1").arg(id * 100, 6, 10, QLatin1Char('0'))},
                  {QStringLiteral("ANO"), 2023}});
        Notificacao(id, statusNotificacao, diasConclusao);
    }

    void Notificacao(int revisao, int status, int diasConclusao)
    {
        // Supplies the key of the notification; gtest builds a new fixture for each test, so the
        // count starts again at 1.
        ++FNotificacoes;
        // The conclusion date counts back from now, so the age in days is the same whenever the
        // test runs.
        Executar(QStringLiteral("insert into IPTU_REVISAO_NOTIFICACAO (ID_NOTIFICACAO, ID_REVISAO, ST_NOTIFICACAO, "
                                "DT_CONCLUSAO) values (:ID, :REV, :ST, :DT)"),
                 {{QStringLiteral("ID"), FNotificacoes},
                  {QStringLiteral("REV"), revisao},
                  {QStringLiteral("ST"), status},
                  {QStringLiteral("DT"), QDateTime::currentDateTime().addDays(-diasConclusao)}});
    }

    // A debt the revision suspended, at the status it has now.
    int Suspensa(int revisao, int statusAntes, int statusAgora)
    {
        // statusAgora is stored on the debt and statusAntes in the revision's own table, the value
        // to be given back. D039 gets a date so that its clearing can be told from a column that
        // was never set.
        const int divida = Divida(statusAgora);
        Executar(QStringLiteral("update KOLT_LDIVIDA set D039 = :DT where D000 = :D"),
                 {{QStringLiteral("DT"), QDateTime(QDate(2024, 1, 5), QTime(0, 0))}, {QStringLiteral("D"), divida}});
        Executar(QStringLiteral("insert into IPTU_REVISAO_DIVIDA_SUSP (ID_REVISAO, ID_DIVIDA, ST_DIVIDA) "
                                "values (:REV, :D, :ST)"),
                 {{QStringLiteral("REV"), revisao}, {QStringLiteral("D"), divida}, {QStringLiteral("ST"), statusAntes}});
        return divida;
    }

    int StatusRevisao(int id)
    {
        return Banco().Valor(QStringLiteral("select ST_REVISAO from IPTU_REVISOES where ID_REVISAO = %1").arg(id)).toInt();
    }

    bool SemD039(int divida)
    {
        return ValorNulo(Banco().Valor(QStringLiteral("select D039 from KOLT_LDIVIDA where D000 = %1").arg(divida)));
    }

    QStringList Auditoria()
    {
        // Ordered by key, so the lines can be compared as a list with fixed positions.
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("select OCORRENCIA from UVE_AUDITORIA where CHAVE_DO_ACESSO = 'IPTU_GERE_REVIS' "
                                  "order by REFERENCIAL"));
        c.Executar();
        QStringList linhas;
        while (c.Proximo())
            linhas.append(c.Valor(0).toString());
        return linhas;
    }

    int FNotificacoes = 0;
};

// Only open revisions whose concluded notification is old enough end; of
// their debts only those still suspended get their status back.
TEST_P(FinalizarRevisao, RestauraSoAsDividasAindaSuspensas)
{
    // Without a row the default wait applies. The data place it between 10 and 31 days: a
    // notification 31 days old ends its revision, one of 10 days does not.
    Parametro(QStringLiteral("REV-FIM"), QString());
    Revisao(1, 0, 40);
    Notificacao(1, 1, 35);   // a second concluded notification: ends once
    const int restaurada = Suspensa(1, 0, 6);
    // The debt has moved from suspended (6) to 4 in the meantime, so it must keep both its 4 and
    // its D039 date.
    const int canceladaNoMeio = Suspensa(1, 1, 4);
    // Status 3 counts as open as well as 0; revision 4, at status 2, does not. Revision 5 is old
    // enough but its notification has status 0.
    Revisao(2, 3, 31);
    const int emAcordo = Suspensa(2, 1, 6);
    Revisao(3, 0, 10);
    const int recente = Suspensa(3, 0, 6);
    Revisao(4, 2, 40);
    Revisao(5, 0, 40, 0);

    FinalizarProcessoRevisao();

    EXPECT_EQ(StatusRevisao(1), 1);
    EXPECT_EQ(StatusRevisao(2), 1);
    EXPECT_EQ(StatusRevisao(3), 0);
    EXPECT_EQ(StatusRevisao(4), 2);
    EXPECT_EQ(StatusRevisao(5), 0);
    EXPECT_EQ(Status(restaurada), 0);
    EXPECT_TRUE(SemD039(restaurada));
    EXPECT_EQ(Status(canceladaNoMeio), 4);
    EXPECT_FALSE(SemD039(canceladaNoMeio));
    EXPECT_EQ(Status(emAcordo), 1);
    EXPECT_EQ(Status(recente), 6);
    // Revision 1 has two notifications that qualify, yet one line: it is ended and logged once.
    EXPECT_EQ(Auditoria(), (QStringList{
                               QStringLiteral("Finalizou a revisão 1, processo: 000100/2023 | (Revisões Cadastrais)"),
                               QStringLiteral("Finalizou a revisão 2, processo: 000200/2023 | (Revisões Cadastrais)"),
                           }));

    // A shorter wait from the parameter ends the recent one too.
    Parametro(QStringLiteral("REV-FIM"), QStringLiteral("5"));
    // With a wait of 5 days, the notification 10 days old qualifies. Revisions 1 and 2 are already
    // at status 1 and are not ended again, so the audit grows from two lines to three.
    FinalizarProcessoRevisao();
    EXPECT_EQ(StatusRevisao(3), 1);
    EXPECT_EQ(Status(recente), 0);
    EXPECT_EQ(Auditoria().size(), 3);
}

// A failure in the second revision undoes the first one too and is raised
// with the routine's name before the server's message.
TEST_P(FinalizarRevisao, FalhaDesfazTudoENomeiaARotina)
{
    Parametro(QStringLiteral("REV-FIM"), QString());
    Revisao(1, 0, 40);
    const int primeira = Suspensa(1, 0, 6);
    Revisao(2, 0, 40);
    // 99 is stored as the status to give back, so the refusal comes only when the routine tries to
    // restore the debt.
    Suspensa(2, 99, 6);
    // Makes the server itself reject the second revision's update. The rows already present
    // satisfy the constraint, since 99 is not yet in D029.
    Banco().Executar(QStringLiteral("alter table KOLT_LDIVIDA add constraint CK_TESTE_REVISAO check (D029 <> 99)"));

    try {
        FinalizarProcessoRevisao();
        // Reached only when no exception was thrown, which would otherwise let the test pass
        // without checking the message.
        ADD_FAILURE() << "the refused debt did not fail the routine";
    } catch (const EKoltErro &erro) {
        const QString inicio = QStringLiteral("Erro: Kolt_Funcoes->FinalizarProcessoRevisao\r");
        EXPECT_TRUE(erro.Mensagem().startsWith(inicio)) << erro.what();
        // A message longer than the prefix shows that the server's text was kept after the
        // routine's name.
        EXPECT_GT(erro.Mensagem().size(), inicio.size()) << erro.what();
    }
    // The routine must close its own transaction on failure. The checks that follow show the first
    // revision, its debt and its audit line undone together with the second.
    EXPECT_FALSE(TransacaoAberta(AliasPadrao));
    EXPECT_EQ(StatusRevisao(1), 0);
    EXPECT_EQ(Status(primeira), 6);
    EXPECT_FALSE(SemD039(primeira));
    EXPECT_TRUE(Auditoria().isEmpty());
}

// ---- The batch log line

TEST_P(FuncoesDivida, MontarLoteRegistraAAcao)
{
    // The log takes the user from the global Info and not from an argument, so it is set before
    // the call.
    Info.Codigo_Usuario = 42;
    const int divida = Divida(0);
    MontarLote(divida, 501, 12);

    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("select ID_DIVIDA, DATA_OPERACAO, ID_USUARIO, ID_OPERACAO from KOLT_LOTE_ACOES "
                              "where ID_LOTE = 501"));
    c.Executar();
    ASSERT_TRUE(c.Proximo());
    EXPECT_EQ(c.Valor(0).toInt(), divida);
    // The operation is stored as a date: today with the time at zero.
    EXPECT_EQ(c.Valor(1).toDateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
    EXPECT_EQ(c.Valor(2).toInt(), 42);
    EXPECT_EQ(c.Valor(3).toInt(), 12);
    // One call writes exactly one line.
    EXPECT_FALSE(c.Proximo());
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Servidores, FuncoesDivida, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
// A derived fixture is a suite of its own for gtest and needs its own instantiation; the tests of
// FuncoesDivida are not repeated under it.
INSTANTIATE_TEST_SUITE_P(Servidores, FinalizarRevisao, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
