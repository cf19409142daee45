#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CancelaExecucaoLote.h"
#include "ControleProgresso.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "Info.h"
#include "JanelaProcessoTeste.h"
#include "ParadaComPergunta.h"
#include "ProcessoOcorrencia.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

namespace {

// Answers the mandatory process request without a window. The subject of each request that reaches
// Padrao is recorded, so a test can check both which subject was asked for and how many times.
class TProcessoExecucaoRoteiro : public TJanelaProcessoTeste
{
public:
    // Read at the moment of the request, so a test may change it at any point before calling
    // Processar.
    bool aceitar = true;
    QList<int> assuntos;

protected:
    TRespostaProcesso Padrao(const TPedidoProcesso &pedido) override
    {
        assuntos.append(pedido.Assunto);
        // The reply is built as an accepted one, with number, year and date filled in, and only
        // then is its flag overwritten; a refusal therefore differs from an acceptance in Aceito
        // alone.
        TRespostaProcesso resposta =
            Aceita(QStringLiteral("55"), QStringLiteral("2026"), QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
        resposta.Aceito = aceitar;
        return resposta;
    }
};

// A bar whose clerk asks to stop once the given number of items is done.
class TBarraQueParaLote : public IControleProgresso
{
public:
    // With pararApos 1 the stop shows as soon as the first UpdateProgress has been counted.
    explicit TBarraQueParaLote(int pararApos) : FPararApos(pararApos) {}
    // Resets the count but not FPedido, so a bar already resumed does not ask to stop again when a
    // new run starts.
    void InitProgress(int, const QString &, bool) override { FFeitos = 0; }
    void UpdateProgress(const QString &) override { ++FFeitos; }
    void EndProgress() override {}
    // The comparison is >=, so the request stays up on later items too, until Retomar withdraws
    // it.
    bool ParadaSolicitada() const override { return FPedido && FFeitos >= FPararApos; }
    void Retomar() { FPedido = false; }

private:
    int FPararApos;
    int FFeitos = 0;
    bool FPedido = true;
};

// Holds the helpers that create rows and read them back. Tests rely on SetUp having replaced the
// user in the global Info, and on the counter FNumero to keep the rows they create apart.
class CancelaExecucaoLote : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        // Info is global and outlives the test, so it is kept here before the user code is changed
        // and put back in TearDown.
        FInfo = Info;
        Info.Codigo_Usuario = 31;
        // Each test starts without this parameter row, so the outcome does not depend on a value
        // already stored in the database.
        Banco().Executar(QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = 'PROC_DAT'"));
    }
    void TearDown() override
    {
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }

    // Inserts a process with a number of its own (P-1, P-2 and so on) and returns its id. The
    // batch is set by a second statement, and only when positive; with the default 0 the column
    // stays as the insert left it.
    int Execucao(int status = 0, int lote = 0)
    {
        const int id = TDadosTeste(AliasPadrao).Execucao(status, QStringLiteral("P-%1").arg(++FNumero), 2024);
        if (lote > 0)
            Banco().Executar(QStringLiteral("update KOLT_EXECUCAO set ID_LOTE = %1 where ID_EXECUCAO = %2").arg(lote).arg(id));
        return id;
    }
    // Inserts a debt of 80.0 tied to the given process. Ajuizamento starts at 'S', which is the
    // state the tests of undone and refused processes expect to find again in D016.
    int Divida(int execucao, int status = 0)
    {
        TDividaTeste divida;
        divida.Ano = QStringLiteral("2021");
        divida.Inscricao = QStringLiteral("EXEC-%1").arg(++FNumero);
        divida.Status = status;
        divida.Ajuizamento = QStringLiteral("S");
        divida.Execucao = execucao;
        return TDadosTeste(AliasPadrao).Divida(divida, 80.0);
    }
    void InscricaoLote(int lote, int divida)
    {
        // The key comes from the same counter the other helpers advance, offset by 900000, so two
        // rows added within a test never share one.
        Banco().Executar(QStringLiteral("insert into ZEQ_LOTE_INSCRICOES (ID_LOTE_ITENS, ID_LOTE, MODULO, ID_DIVIDA) "
                                        "values (%1, %2, 'KOLT', %3)")
                             .arg(900000 + (++FNumero))
                             .arg(lote)
                             .arg(divida));
    }

    // A null turns into 0 here, so a check that has to tell null from zero must look at
    // Banco().Valor itself, as the one on D039 does.
    int Inteiro(const QString &sql) { return Banco().Valor(sql).toInt(); }
    // Trimmed so that blanks padding a fixed-width column do not upset the comparison.
    QString Texto(const QString &sql) { return Banco().Valor(sql).toString().trimmed(); }
    int StatusExecucao(int id)
    {
        return Inteiro(QStringLiteral("select STATUS from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(id));
    }
    int Ocorrencias(int origem, int motivo)
    {
        return Inteiro(QStringLiteral("select count(*) from UVE_OCORRENCIAS where REF_ORIGEM = %1 and MOTIVO = %2")
                           .arg(origem)
                           .arg(motivo));
    }
    // Runs the listing's own SQL and returns the process ids in its order, taking them from the
    // first column. The optional condition goes in as the third argument, the place of the check
    // box filter.
    QList<int> Listados(const QString &indevidos = QString())
    {
        QList<int> ids;
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(TCancelaExecucaoLote::SqlListagem(QString(), QString(), indevidos));
        consulta.Executar();
        while (consulta.Proximo())
            ids.append(consulta.Valor(0).toInt());
        return ids;
    }

    TDialogosTeste dialogos;
    TProcessoExecucaoRoteiro processo;
    TInfo FInfo;
    int FNumero = 0;
};

// Only processes open or being filed are listed, and with the check box
// only those holding a debt no longer open.
TEST_P(CancelaExecucaoLote, ListagemSoProcessosAbertosOuEmAjuizamento)
{
    QList<int> porStatus;
    // One process per status, each with an open debt, appended in order so that the index in
    // porStatus is the status itself.
    for (int status = 0; status <= 6; ++status) {
        porStatus.append(Execucao(status));
        Divida(porStatus.last());
    }
    // The process is open but its debt has status 3, so it is the case the check box condition
    // must keep, while the open process with an open debt must drop out.
    const int comPaga = Execucao(0);
    Divida(comPaga, 3);
    const QList<int> listados = Listados();
    for (int status = 0; status <= 6; ++status)
        EXPECT_EQ(listados.contains(porStatus.at(status)), status == 0 || status == 2) << status;
    const QList<int> indevidos = Listados(TCancelaExecucaoLote::CondicaoIndevidos());
    EXPECT_TRUE(indevidos.contains(comPaga));
    EXPECT_FALSE(indevidos.contains(porStatus.at(0)));
}

// Each listed process counts the agreements of its debts of the kinds that
// count (types 0, 1, above 20, or no type; one agreement over two debts is
// one) and tells whether it is attached to another, the main one of
// others, or neither.
TEST_P(CancelaExecucaoLote, ListagemContaAcordosEApensamento)
{
    const int principal = Execucao();
    const int a = Divida(principal);
    const int b = Divida(principal);
    const int apensado = Execucao();
    Divida(apensado);
    const int sozinho = Execucao();
    Divida(sozinho);
    // The main process points to itself through ID_MESTRE and the attached one points to it. The
    // %1 appears twice and a single arg fills both places.
    Banco().Executar(QStringLiteral("update KOLT_EXECUCAO set ID_MESTRE = %1 where ID_EXECUCAO in (%1, %2)")
                         .arg(principal)
                         .arg(apensado));
    // Agreement -> carnê type (-1: no carnê row; 0: a carnê without type).
    const struct {
        int acordo;
        int tipo;
        bool conta;
    } acordos[] = {{970001, 1, true}, {970002, 5, false}, {970003, 25, true}, {970004, -1, true}, {970005, 0, true}};
    // Type -1 matches neither branch, so that agreement gets no carnê row at all, unlike type 0,
    // which gets a row with the type left null.
    for (const auto &acordo : acordos) {
        if (acordo.tipo > 0)
            Banco().Executar(QStringLiteral("insert into KOLT_CARNES (REFERENCIAL, TIPO_CARNE) values (%1, %2)")
                                 .arg(acordo.acordo)
                                 .arg(acordo.tipo));
        else if (acordo.tipo == 0)
            Banco().Executar(QStringLiteral("insert into KOLT_CARNES (REFERENCIAL) values (%1)").arg(acordo.acordo));
        // Every agreement is tied to both debts of the main process, so counting history rows
        // instead of distinct agreements would give 8 where 4 is right.
        for (int divida : {a, b})
            Banco().Executar(QStringLiteral("insert into KOLT_ACORDOS_HISTORICO (REF_ACORDO, REF_DIVIDA) values (%1, %2)")
                                 .arg(acordo.acordo)
                                 .arg(divida));
    }
    QMap<int, QPair<int, int>> linhas;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(TCancelaExecucaoLote::SqlListagem(QString(), QString(), QString()));
    consulta.Executar();
    while (consulta.Proximo())
        linhas.insert(consulta.Valor(QStringLiteral("ID_EXECUCAO")).toInt(),
                      {consulta.Valor(QStringLiteral("QTD_ACORDOS")).toInt(),
                       consulta.Valor(QStringLiteral("TIPO_APENSAMENTO")).toInt()});
    // Of the five agreements only the one of type 5 is left out, which gives 4. The second number
    // is the attachment: 1 for the main process, 0 for an attached one, 2 for neither.
    EXPECT_EQ(linhas.value(principal), qMakePair(4, 1));
    EXPECT_EQ(linhas.value(apensado), qMakePair(0, 0));
    EXPECT_EQ(linhas.value(sozinho), qMakePair(0, 2));
}

// The debts of the process: the open one cancelled at stage 'S', those in
// agreement or paid keep their status at stage 'N'; all get a cancellation
// date; the process is cancelled by hand with its occurrence.
TEST_P(CancelaExecucaoLote, CancelarDebitosDoProcesso)
{
    const int id = Execucao();
    const int aberta = Divida(id, 0);
    const int emAcordo = Divida(id, 1);
    const int paga = Divida(id, 3);
    TCancelaExecucaoLote lote(TCancelaExecucaoLote::TForma::Debitos);
    // A null progress control is accepted: the run goes through without a bar and without stop
    // requests.
    const TResultadoCancelaExecucao resultado = lote.Processar({id}, nullptr);
    EXPECT_EQ(resultado.Concluidos, 1);
    // The list must hold exactly one entry: the process is asked for once, with subject 132, the
    // same number the occurrence carries as its motive below.
    EXPECT_EQ(processo.assuntos, QList<int>{132});
    struct TEsperado {
        int divida, status;
        QString estagio;
    };
    // Each row gives the debt, its expected status and its expected stage. Only the first changes
    // status, from 0 to 4; the other two keep 1 and 3.
    for (const TEsperado &e : {TEsperado{aberta, 4, QStringLiteral("S")}, TEsperado{emAcordo, 1, QStringLiteral("N")},
                               TEsperado{paga, 3, QStringLiteral("N")}}) {
        EXPECT_EQ(Inteiro(QStringLiteral("select D029 from KOLT_LDIVIDA where D000 = %1").arg(e.divida)), e.status);
        EXPECT_EQ(Texto(QStringLiteral("select D016 from KOLT_LDIVIDA where D000 = %1").arg(e.divida)), e.estagio);
        EXPECT_FALSE(Banco().Valor(QStringLiteral("select D039 from KOLT_LDIVIDA where D000 = %1").arg(e.divida)).isNull());
    }
    EXPECT_EQ(StatusExecucao(id), 4);
    EXPECT_EQ(Inteiro(QStringLiteral("select CANCELAMENTO_MANUAL from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(id)), 1);
    EXPECT_EQ(Ocorrencias(id, 132), 1);
}

// The process is cancelled and its debts leave it, a history row each;
// only its own rows of the inscription batch go.
TEST_P(CancelaExecucaoLote, CancelarProcessoLiberaAsDividas)
{
    const int loteInscricao = 4711;
    // Status 2 covers the other state that may be cancelled, and both processes share one
    // inscription batch, so removing rows by batch alone would take the other process's row as
    // well.
    const int id = Execucao(2, loteInscricao);
    const int outra = Execucao(0, loteInscricao);
    const int a = Divida(id);
    const int b = Divida(id, 1);
    const int daOutra = Divida(outra);
    for (int divida : {a, b, daOutra})
        InscricaoLote(loteInscricao, divida);

    // This form records motive 130, where the Debitos form records 132.
    TCancelaExecucaoLote lote(TCancelaExecucaoLote::TForma::Processos);
    const TResultadoCancelaExecucao resultado = lote.Processar({id}, nullptr);
    EXPECT_EQ(resultado.Concluidos, 1);
    EXPECT_EQ(resultado.Erros, 0);
    for (int divida : {a, b}) {
        EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_LDIVIDA where D000 = %1 and ID_EXECUCAO is null "
                                         "and D016 = 'N'")
                              .arg(divida)),
                  1);
        // Exactly one history row per debt, with the process number filled in, since the debt
        // itself no longer points to the process.
        EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_EXECUCAO_HISTORICO where ID_EXECUCAO = %1 and "
                                         "ID_DIVIDA = %2 and PR_EXECUCAO is not null")
                              .arg(id)
                              .arg(divida)),
                  1);
        EXPECT_GT(Inteiro(QStringLiteral("select count(*) from KOLT_LDIVIDA_M where CAMPO_CHAVE = %1 and "
                                         "CAMPO = 'ID_EXECUCAO'")
                              .arg(divida)),
                  0);
    }
    // Three rows went into the batch and two belong to the cancelled process. The count shows that
    // one is left, and the next check that it is the other process's.
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from ZEQ_LOTE_INSCRICOES where ID_LOTE = %1").arg(loteInscricao)), 1);
    EXPECT_EQ(Inteiro(QStringLiteral("select ID_DIVIDA from ZEQ_LOTE_INSCRICOES where ID_LOTE = %1").arg(loteInscricao)),
              daOutra);
    EXPECT_EQ(StatusExecucao(id), 4);
    EXPECT_EQ(Ocorrencias(id, 130), 1);
    EXPECT_EQ(Inteiro(QStringLiteral("select ID_EXECUCAO from KOLT_LDIVIDA where D000 = %1").arg(daOutra)), outra);
    // The audit line names the process by its number and year.
    const QString auditoria = QStringLiteral("Cancelou o Processo de Execução nº %1/%2[%3]")
                                  .arg(Texto(QStringLiteral("select PR_EXECUCAO from KOLT_EXECUCAO where ID_EXECUCAO = %1")
                                                 .arg(id)),
                                       Texto(QStringLiteral("select PR_EXECUCAO_ANO from KOLT_EXECUCAO where "
                                                            "ID_EXECUCAO = %1")
                                                 .arg(id)))
                                  .arg(id);
    TConsulta linha(AliasPadrao);
    linha.Preparar(QStringLiteral("select count(*) from UVE_AUDITORIA where CHAVE_DO_ACESSO = 'KOLT_GERA_CPEX' and "
                                  "OCORRENCIA = :TEXTO"));
    // Bound as a parameter, so the accents and symbols in the text need no quoting inside the SQL.
    linha.Vincular(QStringLiteral("TEXTO"), auditoria);
    EXPECT_EQ(linha.ValorUnico().toInt(), 1) << qPrintable(auditoria);
}

// A process whose occurrence fails is undone whole and counted; those
// before and after it are done.
TEST_P(CancelaExecucaoLote, FalhaDeUmProcessoDesfazSoEle)
{
    // Both forms run against the same database, so each round creates its own three processes and
    // debts.
    for (TCancelaExecucaoLote::TForma forma : {TCancelaExecucaoLote::TForma::Processos, TCancelaExecucaoLote::TForma::Debitos}) {
        TCancelaExecucaoLote lote(forma);
        const int primeiro = Execucao();
        const int falha = Execucao();
        const int ultimo = Execucao();
        QList<int> dividas;
        for (int id : {primeiro, falha, ultimo})
            dividas.append(Divida(id));
        // The check constraint makes the database itself refuse one insert, the occurrence of the
        // middle process with this form's motive. The error thus comes after work on that process
        // may have begun, and its neighbours are not touched by it.
        Banco().Executar(QStringLiteral("alter table UVE_OCORRENCIAS add constraint TESTE_RECUSA check "
                                        "(not (REF_ORIGEM = %1 and MOTIVO = %2))")
                             .arg(falha)
                             .arg(lote.Motivo()));
        const TResultadoCancelaExecucao resultado = lote.Processar({primeiro, falha, ultimo}, nullptr);
        // Dropped before the checks and before the next round, which adds a constraint of the same
        // name.
        Banco().Executar(QStringLiteral("alter table UVE_OCORRENCIAS drop constraint TESTE_RECUSA"));
        EXPECT_EQ(resultado.Concluidos, 2);
        EXPECT_EQ(resultado.Erros, 1);
        EXPECT_EQ(StatusExecucao(primeiro), 4);
        EXPECT_EQ(StatusExecucao(ultimo), 4);
        EXPECT_EQ(StatusExecucao(falha), 0);
        // One count tests the whole undo: the debt must still be in the process, open, at stage
        // 'S' and without a cancellation date. Index 1 is the debt of the failed process.
        EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_LDIVIDA where D000 = %1 and ID_EXECUCAO = %2 and "
                                         "D029 = 0 and D016 = 'S' and D039 is null")
                              .arg(dividas.at(1))
                              .arg(falha)),
                  1);
        EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_EXECUCAO_HISTORICO where ID_EXECUCAO = %1").arg(falha)), 0);
    }
}

// A listed process that another clerk settled meanwhile, and one that is
// gone, are refused and counted; the settled one and its debts stay as
// they were, and the process after them is done.
TEST_P(CancelaExecucaoLote, ProcessoQueDeixouDeEstarAbertoRecusado)
{
    for (TCancelaExecucaoLote::TForma forma : {TCancelaExecucaoLote::TForma::Processos, TCancelaExecucaoLote::TForma::Debitos}) {
        SCOPED_TRACE(forma == TCancelaExecucaoLote::TForma::Processos ? "processos" : "debitos");
        const int quitado = Execucao();
        const int divida = Divida(quitado);
        const int seguinte = Execucao();
        Divida(seguinte);
        // The status changes after creation, as when the list on screen has gone stale, so
        // Processar has to look at the row again and not rely on the id having been listed.
        Banco().Executar(QStringLiteral("update KOLT_EXECUCAO set STATUS = 3 where ID_EXECUCAO = %1").arg(quitado));
        const int inexistente = seguinte + 1000;
        TCancelaExecucaoLote lote(forma);
        // The two refused ids come first, so the one process completed also shows that a refusal
        // does not end the run.
        const TResultadoCancelaExecucao resultado = lote.Processar({quitado, inexistente, seguinte}, nullptr);
        EXPECT_EQ(resultado.Concluidos, 1);
        EXPECT_EQ(resultado.Erros, 2);
        QStringList motivos;
        for (const TRecusaLote &recusa : lote.Recusas())
            motivos.append(recusa.Motivo);
        // The reasons are joined into one text so each can be looked for without depending on
        // their order.
        const QString todos = motivos.join(u'|');
        EXPECT_TRUE(todos.contains(QStringLiteral("não está em aberto nem em ajuizamento"))) << todos.toStdString();
        EXPECT_TRUE(todos.contains(QStringLiteral("não encontrado"))) << todos.toStdString();
        EXPECT_EQ(StatusExecucao(quitado), 3);
        EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_LDIVIDA where D000 = %1 and ID_EXECUCAO = %2 and "
                                         "D029 = 0 and D016 = 'S' and D039 is null")
                              .arg(divida)
                              .arg(quitado)),
                  1);
        EXPECT_EQ(Ocorrencias(quitado, lote.Motivo()), 0);
        EXPECT_EQ(StatusExecucao(seguinte), 4);
    }
}

// A stop asks the window's question once the process in hand is done: No
// goes on to the end, Yes ends the run keeping what was done.
TEST_P(CancelaExecucaoLote, ParadaPerguntaAntesDeEncerrar)
{
    for (bool parar : {false, true}) {
        const QList<int> ids = {Execucao(), Execucao(), Execucao()};
        for (int id : ids)
            Divida(id);
        // The stop is asked for after the first of three processes, which leaves two to tell going
        // on from ending.
        TBarraQueParaLote barra(1);
        TCancelaExecucaoLote lote(TCancelaExecucaoLote::TForma::Processos);
        // The last argument lets the run go on after a No by withdrawing the bar's request;
        // otherwise ParadaSolicitada would stay true and the question would return after the next
        // process.
        TParadaComPergunta pergunta(&barra, QStringLiteral("Aviso"), lote.PerguntaParada(), [&] { barra.Retomar(); });
        dialogos.perguntas.clear();
        // The answer is queued beforehand because the question comes up inside Processar. The
        // recorded questions are cleared as the dialogs object serves both rounds.
        dialogos.respostas.enqueue(parar);
        const TResultadoCancelaExecucao resultado = lote.Processar(ids, &pergunta);
        EXPECT_EQ(dialogos.perguntas, QList<QString>{QStringLiteral("Deseja Cancelar o Processo de Execução?")});
        EXPECT_EQ(resultado.Interrompido, parar);
        // Yes keeps the one process already done, No completes the three. In neither case does the
        // stop count as an error.
        EXPECT_EQ(resultado.Concluidos, parar ? 1 : 3);
        EXPECT_EQ(resultado.Erros, 0);
        EXPECT_EQ(StatusExecucao(ids.at(1)), parar ? 0 : 4);
    }
}

// The mandatory process left unconfirmed stops before any process.
TEST_P(CancelaExecucaoLote, ProcessoObrigatorioNaoInformado)
{
    processo.aceitar = false;
    const int id = Execucao();
    Divida(id);
    TCancelaExecucaoLote lote(TCancelaExecucaoLote::TForma::Debitos);
    // This refusal leaves as an exception and not as a count in the result, unlike a refusal of a
    // single process, because it concerns the batch as a whole.
    EXPECT_THROW(lote.Processar({id}, nullptr), ERecusa);
    EXPECT_EQ(StatusExecucao(id), 0);
}

} // namespace

// Runs each test above once per server returned by ServidoresDeTeste, with the server's name in
// the test's name.
INSTANTIATE_TEST_SUITE_P(Servidores, CancelaExecucaoLote, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
