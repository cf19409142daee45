// The manual filing of execution processes: the checks of "OK", the
// sub-executions under an existing number, the status from the batch's
// kind, the electronic filings, and a batch where one process fails.

#include "AjuizamentoManual.h"

#include "AjudaExecucao.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "Excecoes.h"
#include "SentencasPreparadas.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Each test starts from the same small set of rows: two courts, one attorney, two batches, and
// five processes with one debt each. The helpers write and read through AliasPadrao, so the checks
// look at what the tables hold after a filing and not only at what TAjuizamentoManual returned.
// FDados starts as input that Conferir accepts, and a test changes only the fields its case is
// about. The ids and numbers set here reappear as literals in the expectations, so changing one
// means tracing it through the tests.
class AjuizamentoManual : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        Executar(QStringLiteral("insert into KOLT_VARAS (ID_VARA, NR_VARA, ST_VARA) values (1, 3, 1)"));
        Executar(QStringLiteral("insert into KOLT_VARAS (ID_VARA, NR_VARA, ST_VARA) values (2, 4, 1)"));
        Executar(QStringLiteral("insert into KOLT_PROCURADORES (ID_PROCURADOR, NOME) values (7, 'Ana Souza')"));
        // The attorney is tied to court 1 only. Court 2 stays without one on purpose: the case
        // "vara sem procurador" needs a court where no attorney can be chosen.
        Executar(QStringLiteral("insert into KOLT_PROCURADORES_VARAS (ID_PROCURADOR, ID_VARA, ST_PROCURADOR_VARA) "
                                "values (7, 1, 1)"));
        // The second argument is the batch's kind, which decides the status after filing:
        // processes of batch 10 (kind 1) end with STATUS 0, and the one in batch 11 (kind 0) ends
        // with 5.
        Lote(10, 1);
        Lote(11, 0);
        // The court process 100/2020 at court 1 already has sub-execution 2.
        Processo(900, 10, 0);
        // Processo() inserts no court process number, so it is set afterwards. This row makes
        // 100/2020 an existing number whose last sub-execution is 2, so the next one handed out is
        // 3.
        Executar(QStringLiteral("update KOLT_EXECUCAO set PR_EXECUCAO = '100', PR_EXECUCAO_ANO = 2020, ID_VARA = 1, "
                                "PR_SUBEXECUCAO = 2 where ID_EXECUCAO = 900"));
        // These three take the default status 2 and have no number yet: they are the candidates
        // for filing in batch 10.
        for (const int id : {901, 902, 903})
            Processo(id, 10);
        Processo(904, 11);
        // Number, year and court match process 900, so filing with FDados unchanged meets an
        // existing court process. Tests that need a new number overwrite Processo.
        FDados.Processo = QStringLiteral("100");
        FDados.Ano = 2020;
        FDados.Vara = 1;
        FDados.Procurador = 7;
    }

    void Executar(const QString &sql)
    {
        ExecutarSQL(AliasPadrao, sql, {});
    }

    QVariant Valor(const QString &sql)
    {
        return ValorUnicoSQL(AliasPadrao, sql, {});
    }

    // The batch starts with STATUS 1, the value that the batch closing test later expects to see
    // replaced by 3.
    void Lote(int id, int tipo)
    {
        Executar(QStringLiteral("insert into ZEQ_LOTE (ID_LOTE, MODULO, TIPO_LOTE, STATUS, DESCRICAO, TIPO_EXECUCAO) "
                                "values (%1, 'KOLT', %2, 1, 'Lote', '2')")
                     .arg(id)
                     .arg(tipo));
    }

    // Inserts a process together with its single debt. The marker %1 appears twice, so the process
    // is its own ID_MESTRE.
    void Processo(int id, int lote, int status = 2)
    {
        Executar(QStringLiteral("insert into KOLT_EXECUCAO (ID_EXECUCAO, STATUS, ID_LOTE, ID_MESTRE) "
                                "values (%1, %2, %3, %1)")
                     .arg(id)
                     .arg(status)
                     .arg(lote));
        // The debt key is the process id times ten, so 901 gets debt 9010 and keys stay distinct.
        // D016 starts as 'P' and filing turns it into 'S', which is how the tests tell whether the
        // debt was touched.
        Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, D001, D010, D016, D029, ID_EXECUCAO) "
                                "values (%1, 'IPTU', 10, 'P', 2, %2)")
                     .arg(id * 10)
                     .arg(id));
    }

    // ST_ENVIO starts at 0, so a 1 found later can only come from the filing.
    void Peticao(int id, int processo, int situacao)
    {
        Executar(QStringLiteral("insert into KOLT_PETICIONAMENTO (ID_PETICIONAMENTO, ID_EXECUCAO, ST_PETICIONAMENTO, "
                                "ST_ENVIO) values (%1, %2, %3, 0)")
                     .arg(id)
                     .arg(processo)
                     .arg(situacao));
    }

    // The server refuses to update that process (a trigger raises).
    void RecusarProcesso(int processo)
    {
        if (Postgres()) {
            // The function must return new: in PostgreSQL a before-row trigger that returns null
            // silently skips the update, and the processes that are meant to succeed would stay
            // unfiled.
            Banco().Executar(QStringLiteral("create function ajuiz_recusa() returns trigger as $$ begin "
                                            "if new.ID_EXECUCAO = %1 then raise exception 'recusado'; end if; "
                                            "return new; end $$ language plpgsql")
                                 .arg(processo));
            // The trigger fires on update only, so rows can still be inserted after it exists.
            Banco().Executar(QStringLiteral("create trigger ajuiz_recusa before update on KOLT_EXECUCAO "
                                            "for each row execute procedure ajuiz_recusa()"));
        } else {
            // The exception has to exist before the trigger that names it can be created.
            Banco().Executar(QStringLiteral("create exception AJUIZ_RECUSA 'recusado'"));
            Banco().Executar(QStringLiteral("create trigger AJUIZ_RECUSA for KOLT_EXECUCAO before update as begin "
                                            "if (new.ID_EXECUCAO = %1) then exception AJUIZ_RECUSA; end")
                                 .arg(processo));
        }
    }

    TDadosAjuizamento FDados;
};

TEST_P(AjuizamentoManual, ConferenciasDoOKNaOrdem)
{
    struct TCaso
    {
        const char *nome;
        QList<int> processos;
        // Receives a copy of FDados and spoils it for one case; the rest of the input stays valid,
        // so the expected message can only come from that change.
        std::function<void(TDadosAjuizamento &)> muda;
        QString titulo;
        QString mensagem;
    };
    const QString atencao = QStringLiteral("Atenção!!!");
    // Blank text counts as missing, as the number " " shows. The two attorney cases differ only in
    // the court: with court 2 nobody is linked and the answer is SemProcurador, while court 1 has
    // attorney 7 and the field is merely reported as blank. In the last case only 900 is listed,
    // because it already carries 100/2020 and the input says 101; 901 has no number to disagree
    // with.
    const QList<TCaso> casos = {
        {"nenhum", {}, [](TDadosAjuizamento &) {}, atencao, QStringLiteral("Nao existe processo selecionado")},
        {"sem número", {901}, [](TDadosAjuizamento &d) { d.Processo = QStringLiteral(" "); }, atencao,
         QStringLiteral("Valor inválido ou em branco para o campo Número do Processo")},
        {"sem ano", {901}, [](TDadosAjuizamento &d) { d.Ano = 0; }, atencao,
         QStringLiteral("Valor inválido ou em branco para o campo Ano")},
        {"vara sem procurador", {901}, [](TDadosAjuizamento &d) { d.Procurador = 0; d.Vara = 2; }, atencao,
         TAjuizamentoManual::SemProcurador},
        {"procurador em branco", {901}, [](TDadosAjuizamento &d) { d.Procurador = 0; }, atencao,
         QStringLiteral("Valor inválido ou em branco para o campo Procurador")},
        {"federal sem ano", {901},
         [](TDadosAjuizamento &d) {
             d.NumeroFederal = QStringLiteral("123");
             // Blanks around a dash, not an empty string: Conferir has to treat this text as an
             // unfilled year, which clashes with the filled federal number.
             d.AnoFederal = QStringLiteral("    - ");
         },
         QStringLiteral("Validar Execução Federal"),
         QStringLiteral("Número ou ano de execução federal não preenchido! Nenhum ou ambos devem ser preenchidos!")},
        {"número diferente", {901, 900}, [](TDadosAjuizamento &d) { d.Processo = QStringLiteral("101"); },
         QStringLiteral("Ajuizamento Manual"),
         QStringLiteral("Processos que não podem ser ajuizados:\n[100/2020] - Número de Processo de Execução com valor "
                        "diferente do informado.")},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TDadosAjuizamento dados = FDados;
        caso.muda(dados);
        const auto recusa = TAjuizamentoManual::Conferir(caso.processos, dados);
        // An assertion that stops the test, because the next lines dereference the optional.
        ASSERT_TRUE(recusa.has_value());
        EXPECT_EQ(recusa->Titulo, caso.titulo);
        EXPECT_EQ(recusa->Mensagem, caso.mensagem);
    }
    // Process 900 already has a number, but it equals the one informed, so it is no obstacle.
    EXPECT_FALSE(TAjuizamentoManual::Conferir({901, 900}, FDados).has_value());

    // With false only the digits remain; with true the point, dash and comma stay as well. The
    // letter is dropped in both.
    EXPECT_EQ(TAjuizamentoManual::FiltrarNumero(QStringLiteral("12.3-4,5a"), false), QStringLiteral("12345"));
    EXPECT_EQ(TAjuizamentoManual::FiltrarNumero(QStringLiteral("12.3-4,5a"), true), QStringLiteral("12.3-4,5"));
}

TEST_P(AjuizamentoManual, SubExecucoesEStatusPeloTipoDoLote)
{
    // The highest sub-execution already stored under the number, here the 2 of process 900. It is
    // read before filing, since the batch below moves it on.
    const int inicial = TAjuizamentoManual::SubExecInicial(FDados);
    ASSERT_EQ(inicial, 2);
    EXPECT_TRUE(TAjuizamentoManual::Pergunta(FDados, inicial, 3).startsWith(QStringLiteral("Processo 100/2020 já existente")));
    QList<int> processos = {901, 902, 903};
    // The result lists the ids that failed and ends with a point, so a lone "." means that none
    // did.
    EXPECT_EQ(TAjuizamentoManual::AjuizaProcessoLote(processos, FDados, true, nullptr), QStringLiteral("."));
    // The list is passed by reference and loses the processes that failed; here it must come back
    // whole.
    EXPECT_EQ(processos, (QList<int>{901, 902, 903}));
    for (const int id : {901, 902, 903}) {
        SCOPED_TRACE(id);
        // Sub-executions follow the order of the list, starting after 2: 901 - 898 = 3, then 4 for
        // 902 and 5 for 903.
        EXPECT_EQ(Valor(QStringLiteral("select PR_SUBEXECUCAO from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(id)).toInt(),
                  id - 898);
        EXPECT_EQ(Valor(QStringLiteral("select STATUS from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(id)).toInt(), 0);
        EXPECT_EQ(Valor(QStringLiteral("select D016 from KOLT_LDIVIDA where ID_EXECUCAO = %1").arg(id)).toString(),
                  QStringLiteral("S"));
    }

    // A new number leaves the sub-execution alone; a batch of debts in
    // agreement files to "Suspenso".
    FDados.Processo = QStringLiteral("200");
    // -1 tells a number with no process yet from an existing one.
    ASSERT_EQ(TAjuizamentoManual::SubExecInicial(FDados), -1);
    EXPECT_TRUE(TAjuizamentoManual::AjuizaProcesso(904, FDados, false));
    TConsulta processo(AliasPadrao);
    processo.Preparar(QStringLiteral("select PR_SUBEXECUCAO, STATUS, PR_EXECUCAO, PR_EXECUCAO_FEDERAL, ID_PROCURADOR, "
                                     "DT_RETORNO_FORUM from KOLT_EXECUCAO where ID_EXECUCAO = 904"));
    processo.Executar();
    ASSERT_TRUE(processo.Proximo());
    // Filed with false as the last argument, so no sub-execution is given and the column stays
    // null.
    EXPECT_TRUE(processo.Valor(0).isNull());
    EXPECT_EQ(processo.Valor(1).toInt(), 5);
    EXPECT_EQ(processo.Valor(2).toString().trimmed(), QStringLiteral("200"));
    EXPECT_TRUE(processo.Valor(3).toString().isEmpty());
    EXPECT_EQ(processo.Valor(4).toInt(), 7);
    EXPECT_FALSE(processo.Valor(5).isNull());
}

TEST_P(AjuizamentoManual, PeticoesPendentesMarcadasELoteFechado)
{
    // A separate batch with just two processes, so that filing both leaves nothing pending in it.
    Lote(12, 1);
    Processo(905, 12);
    Processo(906, 12);
    Peticao(1, 905, 0);
    Peticao(2, 906, 0);
    Peticao(3, 906, 1);   // already filed: left as it is
    FDados.Processo = QStringLiteral("300");
    TAjuizamentoManual::GravaProcesso(905, FDados, false);
    EXPECT_EQ(Valor(QStringLiteral("select ST_ENVIO from KOLT_PETICIONAMENTO where ID_PETICIONAMENTO = 1")).toInt(), 1);
    // 906 is still unfiled, so the batch must stay as it was; only the filing of its last process
    // moves it to 3.
    EXPECT_EQ(Valor(QStringLiteral("select STATUS from ZEQ_LOTE where ID_LOTE = 12")).toInt(), 1);
    TAjuizamentoManual::GravaProcesso(906, FDados, false);
    EXPECT_EQ(Valor(QStringLiteral("select ST_ENVIO from KOLT_PETICIONAMENTO where ID_PETICIONAMENTO = 2")).toInt(), 1);
    EXPECT_EQ(Valor(QStringLiteral("select ST_ENVIO from KOLT_PETICIONAMENTO where ID_PETICIONAMENTO = 3")).toInt(), 0);
    EXPECT_EQ(Valor(QStringLiteral("select STATUS from ZEQ_LOTE where ID_LOTE = 12")).toInt(), 3);
}

TEST_P(AjuizamentoManual, ProcessoRecusadoNoLoteNaoDeixaNada)
{
    // The petition belongs to the process that will fail, to show that marking it for sending is
    // undone or never done along with the rest.
    Peticao(1, 902, 0);
    RecusarProcesso(902);
    QList<int> processos = {901, 902, 903};
    EXPECT_EQ(TAjuizamentoManual::AjuizaProcessoLote(processos, FDados, true, nullptr), QStringLiteral("902."));
    // The failed id is taken out of the caller's list, and the processes after it are still
    // handled.
    EXPECT_EQ(processos, (QList<int>{901, 903}));
    EXPECT_EQ(Valor(QStringLiteral("select STATUS from KOLT_EXECUCAO where ID_EXECUCAO = 902")).toInt(), 2);
    EXPECT_TRUE(Valor(QStringLiteral("select PR_EXECUCAO from KOLT_EXECUCAO where ID_EXECUCAO = 902")).isNull());
    EXPECT_EQ(Valor(QStringLiteral("select D016 from KOLT_LDIVIDA where ID_EXECUCAO = 902")).toString(),
              QStringLiteral("P"));
    EXPECT_EQ(Valor(QStringLiteral("select ST_ENVIO from KOLT_PETICIONAMENTO where ID_PETICIONAMENTO = 1")).toInt(), 0);
    // The failure uses up no number: 901 takes 3 and 903 takes 4, leaving no gap where 902 would
    // have been.
    EXPECT_EQ(Valor(QStringLiteral("select PR_SUBEXECUCAO from KOLT_EXECUCAO where ID_EXECUCAO = 903")).toInt(), 4);
    // A single filing shows the server's refusal instead of hiding it.
    EXPECT_THROW(TAjuizamentoManual::AjuizaProcesso(902, FDados, true), EKoltErro);
}

// A process another clerk filed under another number after the selection
// was checked is refused and listed, keeping that clerk's number; the
// others are filed.
TEST_P(AjuizamentoManual, ProcessoAjuizadoPorOutraEstacaoRecusado)
{
    QList<int> processos = {901, 902, 903};
    // The check has to pass before the other connection writes; otherwise the test would show only
    // the early check and not the one repeated while filing.
    ASSERT_FALSE(TAjuizamentoManual::Conferir(processos, FDados).has_value());
    ExecutarEmOutraConexao(Banco().Parametros(),
                           {QStringLiteral("update KOLT_EXECUCAO set PR_EXECUCAO = '555', PR_EXECUCAO_ANO = 2021, "
                                           "ID_VARA = 2 where ID_EXECUCAO = 902")});
    // False here: the processes share the number without sub-executions, so the refusal of 902
    // comes from its differing number alone.
    EXPECT_EQ(TAjuizamentoManual::AjuizaProcessoLote(processos, FDados, false, nullptr), QStringLiteral("902."));
    EXPECT_EQ(processos, (QList<int>{901, 903}));
    EXPECT_EQ(Valor(QStringLiteral("select PR_EXECUCAO from KOLT_EXECUCAO where ID_EXECUCAO = 902")).toString().trimmed(),
              QStringLiteral("555"));
    EXPECT_EQ(Valor(QStringLiteral("select ID_VARA from KOLT_EXECUCAO where ID_EXECUCAO = 902")).toInt(), 2);
    EXPECT_EQ(Valor(QStringLiteral("select D016 from KOLT_LDIVIDA where ID_EXECUCAO = 902")).toString(), QStringLiteral("P"));
    for (const int id : {901, 903})
        EXPECT_EQ(Valor(QStringLiteral("select PR_EXECUCAO from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(id))
                      .toString()
                      .trimmed(),
                  QStringLiteral("100"));
    // Alone, the refusal names the difference.
    try {
        TAjuizamentoManual::AjuizaProcesso(902, FDados, false);
        // Without this line a filing that went through would end the test as passed.
        ADD_FAILURE() << "not refused";
    } catch (const ERecusa &e) {
        EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("[555/2021] - Número de Processo de Execução com valor diferente")))
            << e.Mensagem().toStdString();
    }
}

TEST_P(AjuizamentoManual, DuasEstacoesNaoTiramAMesmaSubExecucao)
{
    // Read here, on the thread that owns the fixture's connection; the other thread gets only this
    // copy of the parameters.
    const TParametrosConexao parametros = Banco().Parametros();
    TTransacao unidade(AliasPadrao);
    // The transaction stays open after this call, so number 3 is taken but not yet committed while
    // the other station asks. The assertion stands before the thread starts, because leaving the
    // test with a running std::thread unjoined would end the program.
    ASSERT_EQ(TAjuizamentoManual::GravaProcesso(901, FDados, true), 3);
    // A value that neither the -1 for a new number nor a real sub-execution could be mistaken for.
    int outra = -10;
    bool leu = false;
    std::string falha;
    // The other station needs its own thread, since its read waits for the transaction held here
    // and would otherwise block the very code that commits it. It also opens its own connection,
    // as Qt ties a database connection to the thread that created it.
    std::thread estacao([&] {
        const QString nome = QStringLiteral("kolt_teste_ajuizamento_outra");
        try {
            AbrirConexao(nome, parametros);
            TTransacao sua(nome);
            outra = RetornaSubExecucaoTravada(QStringLiteral("100"), QStringLiteral("2020"), QStringLiteral("1"), nome);
            leu = true;
            sua.Confirmar();
        } catch (const std::exception &erro) {
            // An exception leaving the thread function would terminate the whole test program, so
            // its text is carried out and checked after the join.
            falha = erro.what();
            leu = true;
        }
        // Placed after the try block, so it runs on success and on failure, and only once the
        // transaction object using the connection has been destroyed.
        RemoverConexao(nome);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const bool leuAntes = leu;
    // The commit must come before the join: the other thread waits for this transaction, and
    // joining first would leave both waiting for each other.
    unidade.Confirmar();
    estacao.join();
    EXPECT_EQ(falha, "");
    EXPECT_FALSE(leuAntes);
    // Seeing 3 and not 2 shows that the read took in the number committed by this station.
    EXPECT_EQ(outra, 3);   // the other station numbers its process 4
}

// Runs every test above once for each server that ServidoresDeTeste() returns, which is why
// RecusarProcesso carries two SQL dialects.
INSTANTIATE_TEST_SUITE_P(Servidores, AjuizamentoManual, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
