// Debts leaving an execution process and coming back to it, the removed
// debts found again from the process's occurrences, the debts added for a
// register correction, and the origin instalments of a debt as the process
// changes them, on both servers.

#include "DetalhesDividaProcesso.h"
#include "DividasProcesso.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "DetalhesDivida.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "Info.h"
#include "JanelaProcessoTeste.h"
#include "ProcessoOcorrencia.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace {

// Runs the removal, return and correction of a process's debts against the test database, then
// reads the tables back to see what was written. Each test builds its rows with Processo and
// Divida, hands the scripted answers of Perguntas to the code under test, and checks the result
// with Contar, Valor and Coluna, or a refusal's text with Recusa. The helpers share lote, which
// Processo overwrites and Divida reads, so the debts of one process have to be created before the
// next process is.
class DividasProcesso : public TesteBancoDividas
{
protected:
    // The base set-up runs first because the data builder and the parameter below work on the
    // database alias. Info is copied before the user code is changed, so that TearDown can put
    // back the values the test found.
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        FInfo = Info;
        Info.Codigo_Usuario = 31;
        dados = std::make_unique<TDadosTeste>(AliasPadrao);
        // Processes are not checked against the protocol register.
        Parametro(QStringLiteral("ZEQEPROT"), QStringLiteral("1"), QStringLiteral("VASK"));
    }
    // Undoes SetUp in reverse: the data builder goes first, while the base's database set-up still
    // stands, then Info gets its saved copy back before the base tears down.
    void TearDown() override
    {
        dados.reset();
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }

    // Deletes before inserting, so a test can call it again for the same parameter and the new
    // value replaces the old one instead of adding a second row. The code also serves as the
    // description, through the repeated :P.
    void Parametro(const QString &codigo, const QString &valor, const QString &modulo = QStringLiteral("KOLT"))
    {
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_PARAMETROS where MODULO = :M and PARAMETRO = :P"),
                    {{QStringLiteral("M"), modulo}, {QStringLiteral("P"), codigo}});
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, DESCRICAO, TIPO, "
                                   "TAMANHO, VALOR) values (:M, :P, '', :P, 'C', 200, :V)"),
                    {{QStringLiteral("M"), modulo}, {QStringLiteral("P"), codigo}, {QStringLiteral("V"), valor}});
    }

    QVariant Valor(const QString &sql) { return Banco().Valor(sql); }
    int Inteiro(const QString &sql) { return Valor(sql).toInt(); }
    // The condition is pasted into the SQL as text, not bound, so callers build it from literals
    // and integer keys. Both parts go through one arg call, which keeps a percent sign inside the
    // condition from being taken as a placeholder.
    int Contar(const QString &tabela, const QString &condicao)
    {
        return Inteiro(QStringLiteral("select count(*) from %1 where %2").arg(tabela, condicao));
    }
    double Coluna(int divida, const QString &coluna)
    {
        return Valor(QStringLiteral("select %1 from KOLT_LDIVIDA where D000 = %2").arg(coluna).arg(divida)).toDouble();
    }

    // A process of the given status with its batch.
    int Processo(int status, bool eletronico = false)
    {
        // Every process made here has the same number and year, so tests have to tell processes
        // apart by the returned key. The batch is kept in lote for the Divida calls that follow.
        const int processo = dados->Execucao(status, QStringLiteral("4242"), 2022);
        dados->AlterarExecucao(processo, QStringLiteral("ELETRONICO"), eletronico ? 1 : 0);
        lote = dados->LoteDoProcesso(processo);
        return processo;
    }
    // A debt of the process with one origin instalment (tax 80, fee 20)
    // and its batch item.
    int Divida(int processo, int status = 0, const QString &inscricao = QStringLiteral("55"))
    {
        TDividaTeste d;
        d.Modulo = QStringLiteral("IPTU");
        d.Ano = QStringLiteral("2019");
        d.Inscricao = inscricao;
        d.Status = status;
        d.Ajuizamento = processo ? QStringLiteral("S") : QStringLiteral("N");
        d.Execucao = processo;
        const int divida = dados->Divida(d, 100);
        // D017 is given the debt's own key. The removal test can then expect the same number twice
        // in the process's history, once as number/year and once among the excluded ids.
        dados->AlterarDivida(divida, QStringLiteral("D017"), divida);
        // The instalment's key is the debt's key times ten, which leaves room for further
        // instalments of the same debt: debt 12 has 120 here, and a test adds 121 without meeting
        // debt 13's 130.
        dados->Detalhe(divida, divida * 10, 1, {80, 20, QDate(2019, 3, 10)});
        // A debt created with process 0 belongs to no process and gets no batch item, so an item
        // found for it later was written by the code under test. The 7 is the grouping that the
        // return test compares new groupings with.
        if (processo)
            dados->ItemLote(lote, divida, 7);
        return divida;
    }

    // Builds the answers a user would give. Each question's text is kept in perguntas, and a
    // question starting with "Deseja que" gets the answer in diferentes while other questions get
    // Yes. The lambda holds this fixture's pointer, so the result must not outlive the test.
    TPerguntasDividasProcesso Perguntas(bool confirmaProcesso = true, bool diferentes = true)
    {
        TPerguntasDividasProcesso p;
        p.Perguntar = [this, diferentes](const QString &, const QString &texto) {
            perguntas << texto;
            return texto.startsWith(QStringLiteral("Deseja que")) ? diferentes : true;
        };
        // Stands in for the dialog that asks for the protocol process. The subject it receives
        // goes back as CodSis, so the occurrence is written under the reason the caller asked for,
        // which is what the MOTIVO checks rely on. With confirmaProcesso false the fields are
        // still filled, and just Confirmado tells that the user gave up.
        p.InformarProcesso = [confirmaProcesso](int assunto) {
            TInfoOcorrencia info;
            info.Confirmado = confirmaProcesso;
            info.CodSis = assunto;
            info.Processo = QStringLiteral("12/2024");
            info.Data = QDateTime(QDate(2024, 5, 2), QTime(10, 0));
            info.Historico = QStringLiteral("por decisão");
            return info;
        };
        return p;
    }

    // Gives the refusal's message, or a null string when the action ends normally, so comparing
    // with QString() asserts that nothing was refused. An exception of another type is not caught
    // and fails the test.
    QString Recusa(const std::function<void()> &acao)
    {
        try {
            acao();
        } catch (const ERecusa &e) {
            return e.Mensagem();
        }
        return QString();
    }

    // Runs the removed-debts query the way a list would: the SQL is prepared, its named values are
    // bound, and the first column is read as the debt's key. The query's own order is kept, so
    // tests compare order as well as content.
    QList<int> Excluidas(int processo)
    {
        const TConsultaLista lista = TDividasProcesso::DividasExcluidas(processo);
        TConsulta c(AliasPadrao);
        c.Preparar(lista.Sql);
        for (const auto &[nome, valor] : lista.Valores)
            c.Vincular(nome, valor);
        c.Executar();
        QList<int> ids;
        while (c.Proximo())
            ids << c.Valor(0).toInt();
        return ids;
    }

    std::unique_ptr<TDadosTeste> dados;
    // Batch of the process created last; Divida files its items there.
    int lote = 0;
    // Texts of the questions asked so far. They add up over a whole test, so a test clears the
    // list before counting the questions of one step.
    QStringList perguntas;

private:
    TInfo FInfo;
};

TEST_P(DividasProcesso, RemocaoRecusadaNadaEscreve)
{
    const int unico = Processo(0);
    const int so = Divida(unico);
    const int processo = Processo(0);
    const int a = Divida(processo);
    const int b = Divida(processo);
    // One refused removal. Total is passed apart from the selection because Remover compares the
    // two instead of counting the process's debts from the list it is given.
    struct TCaso
    {
        int Processo;
        QList<int> Selecionadas;
        int Total;
        bool ConfirmaProcesso;
        QString Mensagem;
    };
    // The first case also selects everything, 1 of 1, yet expects the message for a single debt,
    // so that check has to win over the one for a full selection, 2 of 2. The third selection, 1
    // of 2, is acceptable and is refused because the process dialog is not confirmed.
    const QList<TCaso> casos = {
        {unico, {so}, 1, true,
         QStringLiteral("Não é possível remover a única dívida do processo!\r\nPara removê-la cancele o processo de "
                        "execução.")},
        {processo, {a, b}, 2, true,
         QStringLiteral("Não é possível remover todas as dívidas de um processo!\r\nPara removê-las cancele o processo "
                        "de execução.")},
        {processo, {a}, 2, false,
         QStringLiteral("Remoção de dívidas do processo de execução não pode ser realizado!\r\nPreenchimento do "
                        "processo é obrigatório")},
    };
    for (const TCaso &caso : casos) {
        const TProcessoDividas p = LerProcessoDividas(caso.Processo);
        EXPECT_EQ(Recusa([&] { TDividasProcesso::Remover(p, caso.Selecionadas, caso.Total, Perguntas(caso.ConfirmaProcesso)); }),
                  caso.Mensagem);
    }
    // A process the protocol refuses stops the removal before any debt
    // moves.
    Parametro(QStringLiteral("ZEQEPROT"), QStringLiteral("0"), QStringLiteral("VASK"));
    TDialogosTeste dialogos;
    // Here the refusal takes another form: nothing is thrown, the result is empty and one message
    // is shown. A caller therefore cannot treat a normal return as proof that the debts were
    // removed.
    EXPECT_EQ(TDividasProcesso::Remover(LerProcessoDividas(processo), {a}, 2, Perguntas()), QString());
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    // Covers the table's cases and the protocol refusal together: none of the three debts may have
    // turned to 'N', and neither the process's occurrence (132) nor a debt's (218) may exist.
    EXPECT_EQ(Contar(QStringLiteral("KOLT_LDIVIDA"), QStringLiteral("D016 = 'N' and D000 in (%1, %2, %3)").arg(so).arg(a).arg(b)), 0);
    EXPECT_EQ(Contar(QStringLiteral("UVE_OCORRENCIAS"), QStringLiteral("MOTIVO in (132, 218)")), 0);
}

// Debts removed from an electronic process: each leaves the process and its
// batch with its occurrence and pending event; the process's occurrence
// names them, and the removed-debts list finds them until one enters
// another process.
TEST_P(DividasProcesso, RemocaoERemovidasListadas)
{
    const int processo = Processo(0, true);
    const int fica = Divida(processo);
    const int d11 = Divida(processo);
    const int d12 = Divida(processo);
    const TProcessoDividas p = LerProcessoDividas(processo);

    // Two of three debts are selected, so one stays in the process and the rule against emptying
    // it is not met.
    EXPECT_EQ(TDividasProcesso::Remover(p, {d11, d12}, 3, Perguntas()),
              QStringLiteral("Remoção de dívidas do processo de execução realizado com sucesso!"));

    for (int d : {d11, d12}) {
        const QString onde = QStringLiteral("D000 = %1").arg(d);
        // D039 is filled when a debt leaves and, as the return test checks, emptied when it comes
        // back.
        EXPECT_EQ(Contar(QStringLiteral("KOLT_LDIVIDA"), onde + QStringLiteral(" and D016 = 'N' and ID_EXECUCAO is null "
                                                                               "and D039 is not null")), 1);
        EXPECT_EQ(Contar(QStringLiteral("ZEQ_LOTE_INSCRICOES"), QStringLiteral("ID_DIVIDA = %1").arg(d)), 0);
        EXPECT_EQ(Contar(QStringLiteral("UVE_OCORRENCIAS"), QStringLiteral("REF_ORIGEM = %1 and MOTIVO = 218 and "
                                                                           "PROCESSO = '12/2024'").arg(d)), 1);
        EXPECT_EQ(Contar(QStringLiteral("KOLT_EVENTOS"), QStringLiteral("TP_EVENTO = 9 and ID_ORIGEM = %1 and "
                                                                        "ID_EXECUCAO = %2 and ST_EVENTO = 1")
                                                             .arg(d)
                                                             .arg(processo)),
                  1);
    }
    EXPECT_EQ(Contar(QStringLiteral("KOLT_LDIVIDA"), QStringLiteral("D000 = %1 and ID_EXECUCAO = %2").arg(fica).arg(processo)), 1);
    // A removal writes two kinds of occurrence: reason 218 refers to the debt, while reason 132,
    // of type KOPR, refers to the process and carries the list of debts.
    const QString historico = Valor(QStringLiteral("select HISTORICO from UVE_OCORRENCIAS where TIPO = 'KOPR' and "
                                                   "REF_ORIGEM = %1 and MOTIVO = 132").arg(processo)).toString();
    // The user's text comes first, then the separator and the generated lines. With debts 11 and
    // 12 they read "IDA(s): 11/2019, 12/2019" and "Dívida(s) excluída(s): 11, 12". This wording
    // matters beyond display, since the removed debts are found again by reading the ids after the
    // second marker.
    EXPECT_EQ(historico, QStringLiteral("por decisão\r\n--------------\r\nIDA(s): %1/2019, %2/2019\r\nDívida(s) "
                                        "excluída(s): %1, %2").arg(d11).arg(d12));

    EXPECT_EQ(Excluidas(processo), (QList<int>{d11, d12}));
    const int outro = Processo(0);
    // Just the debt's process changes here; the old process's history still names both debts. The
    // list must therefore look at where each debt is now and not rely on the history alone.
    dados->AlterarDivida(d11, QStringLiteral("ID_EXECUCAO"), outro);
    EXPECT_EQ(Excluidas(processo), (QList<int>{d12}));
}

TEST_P(DividasProcesso, IdsDoHistoricoSoDigitosUmaVez)
{
    struct TCaso
    {
        QString Historico;
        QList<int> Ids;
    };
    // The marker is found whatever its case and accents, and reading stops at the end of its line,
    // so the 8 after "readicionada(s)" is not taken. Within the list each item keeps its digits:
    // "12a" gives 12, "1 3" gives 13, a blank item gives nothing and the second 11 is dropped.
    // Since the result is integers, text such as the fourth case leaves no id at all.
    const QList<TCaso> casos = {
        {QStringLiteral("IDA(s): 1/2019\r\nDívida(s) excluída(s): 11, 12"), {11, 12}},
        {QStringLiteral("x\r\nDIVIDA(S) EXCLUIDA(S): 11, , 11,12a, 1 3"), {11, 12, 13}},
        {QStringLiteral("dívida(s) EXCLUÍDA(s): 7\r\nDívida(s) readicionada(s): 8"), {7}},
        {QStringLiteral("Dívida(s) excluída(s): ; drop table KOLT_LDIVIDA"), {}},
        {QStringLiteral("sem marcador 11, 12"), {}},
    };
    for (const TCaso &caso : casos)
        EXPECT_EQ(TDividasProcesso::IdsDoHistorico(caso.Historico), caso.Ids) << caso.Historico.toStdString();

    // Across occurrences, a repeated and an unknown id list each real debt
    // once.
    const int processo = Processo(0);
    const int d = Divida(processo);
    // A null of type int takes the debt out of its process directly. No removal runs, so the
    // occurrences written below are the sole trace leading back to the debt.
    dados->AlterarDivida(d, QStringLiteral("ID_EXECUCAO"), QVariant(QMetaType::fromType<int>()));
    // The first text adds an id that no debt has; the second repeats the debt with stray blanks
    // and an item without digits. Together they must still give one row.
    for (const QString &texto : {QStringLiteral("Dívida(s) excluída(s): %1, 99999").arg(d),
                                 QStringLiteral("Dívida(s) excluída(s):  %1 ,x").arg(d)}) {
        TInfoOcorrencia info;
        info.CodSis = TDividasProcesso::MotivoRemocao;
        info.Historico = texto;
        info.Data = QDateTime(QDate(2024, 5, 2), QTime(0, 0));
        GravarProcesso(QStringLiteral("KOLT"), processo, info, QStringLiteral("KOPR"), false);
    }
    EXPECT_EQ(Excluidas(processo), QList<int>{d});
}

// A suspended debt goes back into a suspended process unasked; debts whose
// status differs from the open process's are asked about once, and No
// leaves all of them out. Each debt put back gets its own batch grouping.
TEST_P(DividasProcesso, ReadicaoPorStatus)
{
    const int suspenso = Processo(5);
    // This debt stays behind so that removing the other one is not refused as emptying the
    // process.
    const int fica = Divida(suspenso, 6);
    const int suspensa = Divida(suspenso, 6);
    TDividasProcesso::Remover(LerProcessoDividas(suspenso), {suspensa}, 2, Perguntas());
    // The removal asked its own questions, which would otherwise count towards the one expected
    // from the return.
    perguntas.clear();
    EXPECT_EQ(TDividasProcesso::Readicionar(LerProcessoDividas(suspenso), {suspensa}, Perguntas()),
              QStringLiteral("Readição de dívidas do processo de execução realizado com sucesso!"));
    EXPECT_EQ(perguntas.size(), 1);   // only the confirmation
    EXPECT_EQ(Contar(QStringLiteral("KOLT_LDIVIDA"),
                     QStringLiteral("D000 = %1 and ID_EXECUCAO = %2 and D016 = 'S' and D039 is null").arg(suspensa).arg(suspenso)),
              1);
    EXPECT_EQ(Contar(QStringLiteral("UVE_OCORRENCIAS"), QStringLiteral("REF_ORIGEM = %1 and MOTIVO = 219").arg(suspensa)), 1);
    Q_UNUSED(fica);

    const int aberto = Processo(0);
    Divida(aberto);
    // Process 0 leaves these debts outside any process and without a batch item. They were never
    // removed from this process either, yet Readicionar takes them, so it works from the keys it
    // is given.
    const int paga1 = Divida(0, 3);
    const int paga2 = Divida(0, 3);
    const int aberta = Divida(0, 0);
    perguntas.clear();
    // Two of the three debts have status 3 against the process's 0. The answer No must drop both
    // and still let the debt of equal status in, so the process ends with two debts: its own and
    // aberta.
    TDividasProcesso::Readicionar(LerProcessoDividas(aberto), {paga1, aberta, paga2}, Perguntas(true, false));
    EXPECT_EQ(perguntas.filter(QStringLiteral("Deseja que")).size(), 1);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_LDIVIDA"), QStringLiteral("ID_EXECUCAO = %1").arg(aberto)), 2);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_LDIVIDA"), QStringLiteral("D000 in (%1, %2) and ID_EXECUCAO is null").arg(paga1).arg(paga2)), 2);

    // Yes: both put back at once, each in a grouping of its own above the
    // batch's.
    TDividasProcesso::Readicionar(LerProcessoDividas(aberto), {paga1, paga2}, Perguntas(true, true));
    const QList<int> grupos =
        InteirosSQL(AliasPadrao, QStringLiteral("select ID_AGRUPA_CONTRIBUINTE from ZEQ_LOTE_INSCRICOES where ID_DIVIDA "
                                                "in (:A, :B) order by ID_AGRUPA_CONTRIBUINTE"),
                    {{QStringLiteral("A"), paga1}, {QStringLiteral("B"), paga2}});
    ASSERT_EQ(grupos.size(), 2);
    // The groupings are sorted, so checking the lowest against 7 covers both. Sharing a grouping,
    // or reusing the existing one, would tie the returned debts to others in the batch.
    EXPECT_GT(grupos[0], 7);
    EXPECT_NE(grupos[0], grupos[1]);
    // lote is still the open process's batch, as no process was created after it. The new item
    // starts with both flags at 'N'.
    EXPECT_EQ(Contar(QStringLiteral("ZEQ_LOTE_INSCRICOES"),
                     QStringLiteral("ID_DIVIDA = %1 and ID_LOTE = %2 and INSCRITO = 'N' and CRIT_PARTES = 'N'").arg(paga1).arg(lote)),
              1);
}

TEST_P(DividasProcesso, ReadicaoRecusasEEventos)
{
    // The arguments follow the order of the checks: whether the removed debts are shown, how many
    // are listed, how many are selected. Each call passes the previous check and fails the next,
    // so the order of the messages is tested too.
    EXPECT_EQ(Recusa([] { TDividasProcesso::ConferirReadicao(false, 0, 0); }),
              QStringLiteral("Utilize a opção de exibir dívidas excluídas para verificar se há necessidade de "
                             "readicioná-las."));
    EXPECT_EQ(Recusa([] { TDividasProcesso::ConferirReadicao(true, 0, 0); }),
              QStringLiteral("Não há dívidas excluídas para readicionar."));
    EXPECT_EQ(Recusa([] { TDividasProcesso::ConferirReadicao(true, 2, 0); }),
              QStringLiteral("É necessário selecionar as dívidas que se deseja readicionar."));

    const int processo = Processo(0, true);
    Divida(processo);
    const int d = Divida(processo);
    TDividasProcesso::Remover(LerProcessoDividas(processo), {d}, 2, Perguntas());
    // The dialog is left unconfirmed, so the debt must stay out of the process, just as the
    // removal is refused without a process.
    EXPECT_EQ(Recusa([&] { TDividasProcesso::Readicionar(LerProcessoDividas(processo), {d}, Perguntas(false)); }),
              QStringLiteral("Readição de dívidas ao processo de execução não pode ser realizado!\r\nPreenchimento do "
                             "processo é obrigatório"));
    EXPECT_EQ(Contar(QStringLiteral("KOLT_LDIVIDA"), QStringLiteral("D000 = %1 and ID_EXECUCAO is null").arg(d)), 1);

    // A second pending event that a petition used stays pending.
    const int usado = dados->EventoProcesso(processo, 9, d, 1, true);
    TDividasProcesso::Readicionar(LerProcessoDividas(processo), {d}, Perguntas());
    EXPECT_EQ(Contar(QStringLiteral("KOLT_EVENTOS"), QStringLiteral("ID_ORIGEM = %1 and ST_EVENTO = 0").arg(d)), 1);
    EXPECT_EQ(Inteiro(QStringLiteral("select ST_EVENTO from KOLT_EVENTOS where ID_EVENTO = %1").arg(usado)), 1);
}

TEST_P(DividasProcesso, DividaEmCobranca)
{
    const int eletronico = Processo(0, true);
    Divida(eletronico);
    EXPECT_EQ(Recusa([&] { TDividasProcesso::CandidatasCobranca(LerProcessoDividas(eletronico)); }),
              QStringLiteral("Não é permitido utilizar essa opção para processos eletrônicos!"));

    const int processo = Processo(0);
    Divida(processo, 0, QStringLiteral("88"));
    // At this point the sole debt of inscription 88 is in the process itself, so there is no
    // candidate. The list is refused with a message instead of being returned empty.
    EXPECT_EQ(Recusa([&] { TDividasProcesso::CandidatasCobranca(LerProcessoDividas(processo)); }),
              QStringLiteral("Não há dívidas não ajuizadas para readicionar!"));
    const int livre = Divida(0, 0, QStringLiteral("88"));
    Divida(0, 0, QStringLiteral("89"));   // another inscription

    const TConsultaLista lista = TDividasProcesso::CandidatasCobranca(LerProcessoDividas(processo));
    TConsulta c(AliasPadrao);
    c.Preparar(lista.Sql);
    for (const auto &[nome, valor] : lista.Valores)
        c.Vincular(nome, valor);
    c.Executar();
    ASSERT_TRUE(c.Proximo());
    EXPECT_EQ(c.Valor(QStringLiteral("ID_DIVIDA")).toInt(), livre);
    // NO_HISTORICO reads "Não" because no occurrence of this process names the debt, which was
    // created outside it.
    EXPECT_EQ(c.Valor(QStringLiteral("NO_HISTORICO")).toString(), QStringLiteral("Não"));
    EXPECT_FALSE(c.Proximo());

    TDividasProcesso::AdicionarCobranca(LerProcessoDividas(processo), {livre}, Perguntas());
    EXPECT_EQ(Contar(QStringLiteral("KOLT_LDIVIDA"), QStringLiteral("D000 = %1 and ID_EXECUCAO = %2 and D016 = 'S'").arg(livre).arg(processo)), 1);
    EXPECT_TRUE(Valor(QStringLiteral("select HISTORICO from UVE_OCORRENCIAS where REF_ORIGEM = %1 and MOTIVO = 219").arg(livre))
                    .toString()
                    .endsWith(QStringLiteral("para correção cadastral.")));
    // Unlike a removal, adding a debt for a correction leaves its occurrence on the debt alone;
    // the process gets none.
    EXPECT_EQ(Contar(QStringLiteral("UVE_OCORRENCIAS"), QStringLiteral("TIPO = 'KOPR' and REF_ORIGEM = %1").arg(processo)), 0);
}

// (De)activation moves D009 by the instalment's tax and fee and leaves D010
// at what the active details owe; a cancelled process dialog writes
// nothing.
TEST_P(DividasProcesso, DetalhesStatusRecalculaValores)
{
    Parametro(QStringLiteral("PROC_DAT"), QStringLiteral("0"));
    TJanelaProcessoTeste janela;
    janela.AceitarSempre(QStringLiteral("77"), QStringLiteral("2024"), QDateTime(QDate(2024, 5, 2), QTime(0, 0)));
    const int processo = Processo(0);
    const int divida = Divida(processo);
    // The second instalment starts inactive (status 1), so its 40.50 is not yet part of the debt's
    // 100. D038 at 0.5 makes D010 differ from D009, which shows that the two are computed
    // separately.
    dados->Detalhe(divida, divida * 10 + 1, 2, {30, 10.5, QDate(2019, 4, 10)}, 1);
    dados->AlterarDivida(divida, QStringLiteral("D038"), 0.5);

    // The last argument is true to deactivate and false to activate. Activating adds 30 + 10.5 to
    // D009, 100 to 140.5, and D010 becomes half of what the active instalments sum to, 70.25.
    TDetalhesDividaProcesso::AlterarStatus(divida, {divida * 10 + 1}, false);
    EXPECT_DOUBLE_EQ(Coluna(divida, QStringLiteral("D009")), 140.5);
    EXPECT_DOUBLE_EQ(Coluna(divida, QStringLiteral("D010")), 70.25);   // half paid
    EXPECT_EQ(Contar(QStringLiteral("UVE_OCORRENCIAS"), QStringLiteral("REF_ORIGEM = %1 and MOTIVO = 126").arg(divida)), 1);

    // Deactivating the first instalment takes its 80 + 20 off, 140.5 to 40.5, and half of the
    // remaining active instalment is 20.25.
    TDetalhesDividaProcesso::AlterarStatus(divida, {divida * 10}, true);
    EXPECT_DOUBLE_EQ(Coluna(divida, QStringLiteral("D009")), 40.5);
    EXPECT_DOUBLE_EQ(Coluna(divida, QStringLiteral("D010")), 20.25);
    // The inactive rows are listed with "Exibir Inativos" without changing
    // the stored value.
    EXPECT_EQ(TDetalhesDivida::Listar(divida, true).size(), 2);
    EXPECT_DOUBLE_EQ(Coluna(divida, QStringLiteral("D010")), 20.25);

    janela.DefinirAceite(false);
    EXPECT_EQ(Recusa([&] { TDetalhesDividaProcesso::AlterarStatus(divida, {divida * 10 + 1}, true); }),
              QStringLiteral("Operação Cancelada"));
    EXPECT_EQ(Inteiro(QStringLiteral("select STATUS from KOLT_DETALHE where REF_PARCELA = %1").arg(divida * 10 + 1)), 0);
    // The process dialog is still set to refuse, yet the message is about the selection, so an
    // empty selection is caught before the dialog opens. The same holds for the empty due date
    // below.
    EXPECT_EQ(Recusa([&] { TDetalhesDividaProcesso::AlterarStatus(divida, {}, true); }),
              QStringLiteral("Selecione pelo menos um detalhe para a manutenção"));
    EXPECT_EQ(Recusa([&] { TDetalhesDividaProcesso::SalvarVencimento(divida, divida * 10, QDate()); }),
              QStringLiteral("Vencimento não defindo"));
    EXPECT_EQ(Recusa([&] { TDetalhesDividaProcesso::SalvarVencimento(divida, divida * 10, QDate(2020, 1, 5)); }),
              QStringLiteral("Preenchimento do processo é obrigatório"));
    janela.DefinirAceite(true);
    TDetalhesDividaProcesso::SalvarVencimento(divida, divida * 10, QDate(2020, 1, 5));
    EXPECT_EQ(Valor(QStringLiteral("select VENCIMENTO from KOLT_DETALHE where REF_PARCELA = %1").arg(divida * 10))
                  .toDateTime()
                  .date(),
              QDate(2020, 1, 5));
}

TEST_P(DividasProcesso, AditamentoRecusadoEBanda)
{
    const int acordo = Processo(1);
    Divida(acordo);
    const int removido = Processo(4);
    EXPECT_EQ(Recusa([&] { TDetalhesDividaProcesso::ConferirAditamento(LerProcessoDividas(acordo)); }),
              QStringLiteral("Não é possível lançar aditamentos quando o processo de execução estiver em acordo!"));
    EXPECT_EQ(Recusa([&] { TDetalhesDividaProcesso::ConferirAditamento(LerProcessoDividas(removido)); }),
              QStringLiteral("Não é possível lançar aditamentos para processos excluídos"));
    const int aberto = Processo(0);
    Divida(aberto);
    // The empty string means that no refusal was thrown: status 0 is accepted, while 1 and 4 are
    // refused with messages of their own.
    EXPECT_EQ(Recusa([&] { TDetalhesDividaProcesso::ConferirAditamento(LerProcessoDividas(aberto)); }), QString());

    EXPECT_EQ(TDetalhesDivida::LegendaAtualizacao(QDateTime()), QStringLiteral("Dívida não atualizada"));
    // This process was given no debts. The filter is still valid SQL, but it matches no row, so a
    // query using it returns nothing instead of every debt.
    EXPECT_EQ(TDividasProcesso::FiltroDividas(LerProcessoDividas(removido)), QStringLiteral("0=1"));
}

// Runs each test once per server returned by ServidoresDeTeste, with the server's name in the
// test's name.
INSTANTIATE_TEST_SUITE_P(Servidores, DividasProcesso, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
