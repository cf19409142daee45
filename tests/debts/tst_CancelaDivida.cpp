/*
 * Cancels debts in a test database, through a picked list and through a batch, then reads the
 * tables back to see what was written, refused or left alone. The fixture inserts debts and
 * parameters, scripts the answers of the dialogs and the process window, and offers small SQL
 * readers for status, occurrences and batch rows. A test sets its parameter first, creates its
 * debts, runs the cancellation and compares both the returned result and the stored rows. Refusals
 * are provoked with real database state: a check constraint, or an update made through a second
 * connection.
 */
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CancelaDivida.h"
#include "CancelaDividaLote.h"
#include "DadosTeste.h"
#include "DepositoJudicial.h"
#include "DepositosJudiciais.h"
#include "DialogosTeste.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "Info.h"
#include "JanelaProcessoTeste.h"
#include "ProcessoOcorrencia.h"
#include "StatusDivida.h"
#include "VoltaOrigemLote.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace {

class CancelaDivida : public TesteBancoDividas
{
protected:
    // The base set-up runs first and its tear-down last, so what this fixture changes lies inside
    // the base's lifetime. The process window starts out accepting number 123 of 2026; a test that
    // needs another answer changes it afterwards.
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        processo.AceitarSempre(QStringLiteral("123"), QStringLiteral("2026"), QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
        dialogos.Estrito = true;   // the logic shows nothing it was not asked to
        // Info is global, so it is copied before the user code is changed. TearDown puts the copy
        // back; without that, user 31 would carry over into the next test of the same process.
        FInfo = Info;
        Info.Codigo_Usuario = 31;
        RegistrarDepositoJudicial();
    }
    void TearDown() override
    {
        // The factory registration is static and outlives the fixture object, so it has to be
        // removed by hand.
        TFabrica<IDepositoJudicial>::Remover();
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }

    // Deletes before inserting, so a test may set the same parameter twice and still leave one
    // row: the mandatory-process test goes from PROCESSO 0 to 2 this way. Both arguments are
    // pasted into the SQL text, so pass plain values without quotes.
    void Parametro(const QString &codigo, const QString &valor)
    {
        Banco().Executar(
            QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = '%1'").arg(codigo));
        Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, "
                                        "TAMANHO, DECIMAIS, VALOR) values ('KOLT', '%1', '', 'C', 10, 0, '%2')")
                             .arg(codigo, valor));
    }

    // Inserts a debt of 100.0 and returns its key, which the other helpers take. The defaults give
    // status 0, not filed and no execution. The counter rises before use, so the first debt of a
    // test is CANC-1 and FInscricoes then holds the number of the latest one.
    int Divida(int status = 0, const QString &ajuizamento = QStringLiteral("N"), int execucao = 0)
    {
        TDividaTeste divida;
        divida.Ano = QStringLiteral("2022");
        divida.Inscricao = QStringLiteral("CANC-%1").arg(++FInscricoes);
        divida.Status = status;
        divida.Ajuizamento = ajuizamento;
        divida.Execucao = execucao;
        return TDadosTeste(AliasPadrao).Divida(divida, 100.0);
    }
    // Builds the list row from what the database holds, so the debt must already be inserted.
    // Filing flag and execution are read back rather than passed in, which keeps the row in step
    // with the table. The flag is trimmed so that column padding cannot spoil a comparison.
    TDividaCancelar Linha(int divida)
    {
        TDividaCancelar linha;
        linha.Divida = divida;
        linha.Ajuizamento = Banco().Valor(QStringLiteral("select D016 from KOLT_LDIVIDA where D000 = %1").arg(divida))
                                .toString()
                                .trimmed();
        linha.Execucao = Inteiro(QStringLiteral("select ID_EXECUCAO from KOLT_LDIVIDA where D000 = %1").arg(divida));
        return linha;
    }

    // A value that does not convert to a number comes back as 0, so a debt with a null execution
    // reads as execution 0.
    int Inteiro(const QString &sql) { return Banco().Valor(sql).toInt(); }
    // Status values these tests meet: 0 open, 1 in agreement, 3 Quitado, 4 cancelled, 6 Suspenso.
    int Status(int divida) { return Inteiro(QStringLiteral("select D029 from KOLT_LDIVIDA where D000 = %1").arg(divida)); }
    // The origin is a debt key under motive 120 and an execution key under motive 132. The two
    // keys may hold the same number, so the motive is needed to tell them apart.
    int Ocorrencias(int origem, int motivo)
    {
        return Inteiro(QStringLiteral("select count(*) from UVE_OCORRENCIAS where REF_ORIGEM = %1 and MOTIVO = %2")
                           .arg(origem)
                           .arg(motivo));
    }
    int LinhasLote(int divida)
    {
        return Inteiro(
            QStringLiteral("select count(*) from KOLT_LOTE_ACOES where ID_DIVIDA = %1 and ID_OPERACAO = 12").arg(divida));
    }
    // Makes the database itself refuse one pair of origin and motive, while every other occurrence
    // passes this check. The failure then arises in the middle of a real run. Call it before the
    // run and once per test, since the constraint name is fixed.
    void RecusarOcorrencias(int origem, int motivo)
    {
        Banco().Executar(QStringLiteral("alter table UVE_OCORRENCIAS add constraint TESTE_RECUSA check "
                                        "(not (REF_ORIGEM = %1 and MOTIVO = %2))")
                             .arg(origem)
                             .arg(motivo));
    }

    TDialogosTeste dialogos;
    TJanelaProcessoTeste processo;
    TInfo FInfo;
    int FInscricoes = 0;
};

// The quick filter reads the debt's inscription as a number and writes the
// origin inscription as a literal: what the clerk types never becomes SQL.
TEST_P(CancelaDivida, FiltroRapidoLeOuRecusaOTextoDigitado)
{
    struct TCaso {
        TFiltroRapidoCancela tipo;
        QString texto;
        // Matters to the Devedor cases: 0 means nobody was chosen and is refused, while 7 gives
        // D011 = 7.
        int pessoa;
        QString esperado;   // empty: "Filtro Inválido"
    };
    // The text " 42 " loses its spaces and reads as 42, but "1 or 1=1" is not a number as a whole
    // and is refused rather than cut down to 1. PesquisaTotal needs neither text nor person.
    const QList<TCaso> casos = {
        {TFiltroRapidoCancela::InscricaoDivida, QStringLiteral(" 42 "), 0, QStringLiteral("D017 = 42")},
        {TFiltroRapidoCancela::InscricaoDivida, QStringLiteral("1 or 1=1"), 0, QString()},
        {TFiltroRapidoCancela::InscricaoDivida, QString(), 0, QString()},
        {TFiltroRapidoCancela::InscricaoOrigem, QStringLiteral("AB-1"), 0, QStringLiteral("D019 = 'AB-1'")},
        {TFiltroRapidoCancela::InscricaoOrigem, QStringLiteral("  "), 0, QString()},
        {TFiltroRapidoCancela::Devedor, QString(), 0, QString()},
        {TFiltroRapidoCancela::Devedor, QString(), 7, QStringLiteral("D011 = 7")},
        {TFiltroRapidoCancela::PesquisaTotal, QString(), 0, QStringLiteral("D000 >=0")},
    };
    for (const TCaso &caso : casos) {
        // Both outcomes share this block: a returned filter is compared with the expected text,
        // and a refusal is right only where that text is empty.
        try {
            EXPECT_EQ(TCancelaDivida::FiltroRapido(caso.tipo, caso.texto, caso.pessoa), caso.esperado) << caso.texto.toStdString();
        } catch (const ERecusa &recusa) {
            EXPECT_TRUE(caso.esperado.isEmpty()) << caso.texto.toStdString();
            EXPECT_EQ(recusa.Mensagem(), QStringLiteral("Filtro Inválido"));
        }
    }
    // A hostile origin inscription runs as a plain value, cut to 20 characters.
    const int divida = Divida();
    // Pasted in as it stands, the first quote would end the literal and (0=0) would match every
    // row. The debt created above gives the table a row to match, so a count of 0 shows the quotes
    // stayed part of the value.
    const QString hostil = QStringLiteral("x') or (0=0) or ('x");
    const QString condicao = TCancelaDivida::CondicaoPesquisa(
        TCancelaDivida::FiltroRapido(TFiltroRapidoCancela::InscricaoOrigem, hostil, 0),
        TCancelaDivida::FiltroEstagio(TEstagioCancela::CobrancaAmigavel));
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_LDIVIDA where ") + condicao), 0);
    // The counterpart: the same filter with the debt's real inscription finds it, so the 0 above
    // does not come from a filter that matches nothing.
    const QString propria = TCancelaDivida::FiltroRapido(TFiltroRapidoCancela::InscricaoOrigem,
                                                         QStringLiteral("CANC-%1").arg(FInscricoes), 0);
    EXPECT_EQ(Inteiro(QStringLiteral("select D000 from KOLT_LDIVIDA where ") + propria), divida);
}

// The list keeps a debt once, and removes debts by filing stage.
TEST_P(CancelaDivida, ListaSemRepeticaoERemocaoPorEstagio)
{
    TCancelaDivida cancela;
    TDividaCancelar amigavel;
    amigavel.Divida = 1;
    // Besides the key only the filing flag is set here, and "S" is enough for the row to count as
    // being in execution.
    TDividaCancelar emExecucao;
    emExecucao.Divida = 2;
    emExecucao.Ajuizamento = QStringLiteral("S");
    // Adicionar returns how many rows were new, not the size of the list: 2 for the first call,
    // then 0 for the repeated debt.
    EXPECT_EQ(cancela.Adicionar({amigavel, emExecucao}), 2);
    EXPECT_EQ(cancela.Adicionar({amigavel}), 0);
    EXPECT_EQ(cancela.Lista().size(), 2);
    EXPECT_EQ(cancela.DebitosEmExecucao(), 1);
    EXPECT_EQ(cancela.DebitosCobrancaAmigavel(), 1);
    EXPECT_EQ(cancela.RemoverPorEstagio(true), 1);
    EXPECT_EQ(cancela.Lista().size(), 1);
    EXPECT_EQ(cancela.Lista().first().Divida, 1);
}

// PROCESSO 1 asks nothing and writes no occurrence; 2 with the number left
// empty writes none either; 0 writes one per debt. The batch rows are
// written in every case; a debt of an execution is refused whole.
TEST_P(CancelaDivida, CancelamentoPorFiltroSegueOParametroProcesso)
{
    struct TCaso {
        QString parametro;
        QString numero;
        // How often the process window must have been asked during the run, and below it how many
        // occurrences each cancelled debt must have.
        int pedidos;
        int ocorrencias;
    };
    for (const TCaso &caso : {TCaso{QStringLiteral("1"), QStringLiteral("123"), 0, 0},
                              TCaso{QStringLiteral("2"), QString(), 1, 0},
                              TCaso{QStringLiteral("0"), QStringLiteral("123"), 1, 1}}) {
        Parametro(QStringLiteral("PROCESSO"), caso.parametro);
        // The window keeps its requests and its number from one pass to the next, so both are
        // reset here; otherwise the second case would count the requests of earlier passes.
        processo.pedidos.clear();
        processo.Permanente.Numero = caso.numero;
        // Each pass needs fresh debts, because those of the pass before already have status 4.
        const int a = Divida();
        const int b = Divida();
        const int execucao = TDadosTeste(AliasPadrao).Execucao(0, QStringLiteral("77"), 2024);
        const int ajuizada = Divida(0, QStringLiteral("S"), execucao);

        TCancelaDivida cancela;
        cancela.Adicionar({Linha(a), Linha(b), Linha(ajuizada)});
        // Linha builds a new object, yet it is still recognised as a duplicate because it carries
        // the same debt key.
        EXPECT_EQ(cancela.Adicionar({Linha(a)}), 0);
        // With false as second argument the debts of executions are not taken: a and b are
        // cancelled and the filed one is refused, even though the stage is Ambos. The list ends
        // empty all the same, so refused debts leave it too.
        const TResultadoCancelaDivida resultado = cancela.Cancelar(TEstagioCancela::Ambos, false, nullptr);

        EXPECT_EQ(processo.pedidos.size(), caso.pedidos) << caso.parametro.toStdString();
        EXPECT_EQ(resultado.Canceladas, (QList<int>{a, b}));
        EXPECT_EQ(resultado.NaoCanceladas, QList<int>{ajuizada});
        EXPECT_TRUE(cancela.Lista().isEmpty());
        for (int divida : {a, b}) {
            EXPECT_EQ(Status(divida), 4);
            EXPECT_EQ(LinhasLote(divida), 1);
            EXPECT_EQ(Ocorrencias(divida, 120), caso.ocorrencias) << caso.parametro.toStdString();
        }
        EXPECT_EQ(Status(ajuizada), 0);
        EXPECT_EQ(LinhasLote(ajuizada), 0);
        EXPECT_EQ(Ocorrencias(ajuizada, 120), 0);

        // The batch tab offers the run's batch with its two debts.
        bool achou = false;
        // Batches of earlier passes may be listed as well, so the run's own is looked up by
        // number. Its text says 2 although three debts were in the list, because the refused one
        // got no batch row.
        for (const TLoteCancelamentoDivida &lote : TCancelaDivida::Lotes())
            if (lote.Lote == resultado.Lote) {
                achou = true;
                EXPECT_EQ(lote.Texto(), QStringLiteral("Lote %1 - 2 Dívidas").arg(resultado.Lote));
            }
        EXPECT_TRUE(achou);
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(TCancelaDivida::SqlDividasDoLote());
        // The statement takes the batch as the named parameter LOTE, which must be bound after
        // preparing and before executing.
        consulta.Vincular(QStringLiteral("LOTE"), resultado.Lote);
        consulta.Executar();
        int linhas = 0;
        while (consulta.Proximo())
            ++linhas;
        EXPECT_EQ(linhas, 2);
    }
}

// A mandatory process left unconfirmed stops the run before anything.
TEST_P(CancelaDivida, ProcessoObrigatorioNaoInformadoNaoCancelaNada)
{
    Parametro(QStringLiteral("PROCESSO"), QStringLiteral("0"));
    // The window now comes back unconfirmed. The parameter decides what that means: under 0 the
    // run raises a refusal with a message, under 2 it raises EAbortado.
    processo.DefinirAceite(false);
    const int divida = Divida();
    TCancelaDivida cancela;
    cancela.Adicionar({Linha(divida)});
    // Caught by hand because the message is checked too. The failure line is reached only when
    // Cancelar returns without throwing.
    try {
        cancela.Cancelar(TEstagioCancela::Ambos, false, nullptr);
        ADD_FAILURE() << "sem recusa";
    } catch (const ERecusa &recusa) {
        EXPECT_EQ(recusa.Mensagem(),
                  QStringLiteral("Dívidas não podem ser canceladas!\r\nPreenchimento do processo é obrigatório"));
    }
    EXPECT_EQ(Status(divida), 0);
    EXPECT_EQ(LinhasLote(divida), 0);
    // A stopped run leaves the list as it was, which lets the second half of the test call
    // Cancelar again on the same object.
    EXPECT_EQ(cancela.Lista().size(), 1);

    // Optional, and Cancelar pressed: the run ends quietly, nothing written.
    Parametro(QStringLiteral("PROCESSO"), QStringLiteral("2"));
    EXPECT_THROW(cancela.Cancelar(TEstagioCancela::Ambos, false, nullptr), EAbortado);
    EXPECT_EQ(Status(divida), 0);
    EXPECT_EQ(LinhasLote(divida), 0);
    EXPECT_EQ(Ocorrencias(divida, 120), 0);
    EXPECT_EQ(cancela.Lista().size(), 1);
}

// With the debts of executions taken, the execution the run left cancelled
// gets the process under motive 132.
TEST_P(CancelaDivida, ExecucaoCanceladaPeloLoteRecebeOProcesso)
{
    Parametro(QStringLiteral("PROCESSO"), QStringLiteral("0"));
    const int execucao = TDadosTeste(AliasPadrao).Execucao(0, QStringLiteral("78"), 2024);
    const int ajuizada = Divida(0, QStringLiteral("S"), execucao);
    TCancelaDivida cancela;
    cancela.Adicionar({Linha(ajuizada)});
    // True as second argument takes the debts of executions. This execution has just the one debt,
    // so cancelling it leaves the execution itself at status 4, and that is what earns it the
    // occurrence.
    const TResultadoCancelaDivida resultado = cancela.Cancelar(TEstagioCancela::EmExecucao, true, nullptr);
    EXPECT_EQ(resultado.Canceladas, QList<int>{ajuizada});
    EXPECT_EQ(Inteiro(QStringLiteral("select STATUS from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(execucao)), 4);
    EXPECT_EQ(Ocorrencias(execucao, 132), 1);
}

// An execution whose process cannot be written is listed with the run's
// refusals; the next execution still gets its process and the debts stay
// cancelled.
TEST_P(CancelaDivida, ExecucaoSemProcessoEListadaEAsOutrasSeguem)
{
    Parametro(QStringLiteral("PROCESSO"), QStringLiteral("0"));
    const int primeira = TDadosTeste(AliasPadrao).Execucao(0, QStringLiteral("81"), 2024);
    const int segunda = TDadosTeste(AliasPadrao).Execucao(0, QStringLiteral("82"), 2024);
    const int a = Divida(0, QStringLiteral("S"), primeira);
    const int b = Divida(0, QStringLiteral("S"), segunda);
    // Only the first execution's occurrence is refused. Its debt must still end at status 4, so a
    // failure in the execution's step must not undo debts already cancelled.
    RecusarOcorrencias(primeira, 132);
    TCancelaDivida cancela;
    cancela.Adicionar({Linha(a), Linha(b)});
    const TResultadoCancelaDivida resultado = cancela.Cancelar(TEstagioCancela::EmExecucao, true, nullptr);
    EXPECT_EQ(resultado.Canceladas, (QList<int>{a, b}));
    EXPECT_EQ(Status(a), 4);
    EXPECT_EQ(Ocorrencias(primeira, 132), 0);
    EXPECT_EQ(Ocorrencias(segunda, 132), 1);
    // ASSERT rather than EXPECT, since first() on an empty list is not allowed and the test has to
    // stop here.
    ASSERT_EQ(cancela.Recusas().size(), 1);
    EXPECT_EQ(cancela.Recusas().first().Item, QStringLiteral("Execução %1").arg(primeira));
}

// ---- Batch cancellation

// No to the agreement question keeps the debts in agreement and their
// agreement, and lists them; Yes cancels them with it.
TEST_P(CancelaDivida, LoteSegueARespostaSobreAcordos)
{
    Parametro(QStringLiteral("PROC_DAT"), QStringLiteral("0"));
    for (bool cancelarAcordos : {false, true}) {
        const int emAcordo = Divida();
        // Puts the debt into agreement, moving it from status 0 to 1. The open debt created next
        // is the control: it must be cancelled whatever the answer is.
        const TAcordoTeste acordo = TDadosTeste(AliasPadrao).Acordo({emAcordo}, {50.0, 50.0}, 2, 1, QDate(2025, 1, 10));
        const int aberta = Divida();
        // Tells whether a debt calls for the agreement question at all, so it is checked before
        // the run changes any status.
        EXPECT_TRUE(TCancelaDividaLote::PerguntaAcordo(emAcordo));
        EXPECT_FALSE(TCancelaDividaLote::PerguntaAcordo(aberta));

        TCancelaDividaLote lote;
        const TResultadoCancelaDividaLote resultado = lote.Cancelar({emAcordo, aberta}, cancelarAcordos, nullptr);
        EXPECT_EQ(Status(aberta), 4);
        EXPECT_EQ(Ocorrencias(aberta, 120), 1);
        // The agreement's own record shows whether it went with the debt: 6 after Yes, 2 after No.
        const int carne = Inteiro(QStringLiteral("select STATUS from KOLT_CARNES where REFERENCIAL = %1").arg(acordo.Carne));
        if (cancelarAcordos) {
            EXPECT_EQ(Status(emAcordo), 4);
            EXPECT_EQ(carne, 6);
            EXPECT_TRUE(resultado.NaoCanceladas.isEmpty())
                << (lote.Recusas().isEmpty() ? std::string() : lote.Recusas().first().Motivo.toStdString());
        } else {
            EXPECT_EQ(Status(emAcordo), 1);
            EXPECT_EQ(carne, 2);
            EXPECT_EQ(Ocorrencias(emAcordo, 120), 0);
            EXPECT_EQ(resultado.NaoCanceladas, QList<int>{emAcordo});
        }
    }
}

// A debt whose occurrence fails is undone whole; the debts before and
// after it are cancelled, and it is named in the closing notice. A debt of
// an execution keeps its status.
TEST_P(CancelaDivida, LoteDesfazSoADividaQueFalha)
{
    Parametro(QStringLiteral("PROC_DAT"), QStringLiteral("0"));
    const int primeira = Divida();
    const int falha = Divida();
    const int ultima = Divida();
    const int execucao = TDadosTeste(AliasPadrao).Execucao(0, QStringLiteral("79"), 2024);
    const int ajuizada = Divida(0, QStringLiteral("S"), execucao);
    // The failing debt sits between two good ones, so the test sees both that earlier work
    // survives and that the loop goes on afterwards.
    RecusarOcorrencias(falha, 120);

    TCancelaDividaLote lote;
    const TResultadoCancelaDividaLote resultado = lote.Cancelar({primeira, falha, ultima, ajuizada}, false, nullptr);
    // Both result lists keep the order in which the debts were passed in.
    EXPECT_EQ(resultado.Canceladas, (QList<int>{primeira, ultima}));
    EXPECT_EQ(resultado.NaoCanceladas, (QList<int>{falha, ajuizada}));
    EXPECT_EQ(Status(primeira), 4);
    EXPECT_EQ(Status(ultima), 4);
    EXPECT_EQ(Status(falha), 0);
    EXPECT_EQ(Status(ajuizada), 0);
    // The status alone would not prove a full undo: rows keyed by this debt in KOLT_LDIVIDA_M must
    // be absent as well.
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_LDIVIDA_M where CAMPO_CHAVE = %1").arg(falha)), 0);
    EXPECT_EQ(TCancelaDividaLote::AvisoNaoCanceladas(resultado.NaoCanceladas),
              QStringLiteral("Dividas não Canceladas:\r\n%1 , %2\r\npor motivo de Acordos Inválidos").arg(falha).arg(ajuizada));
}

// The list is read before the run: a debt another station paid or
// suspended since keeps its status and is refused with it; the others are
// cancelled.
TEST_P(CancelaDivida, LoteRecusaDividaAlteradaDepoisDaLista)
{
    Parametro(QStringLiteral("PROC_DAT"), QStringLiteral("0"));
    const int aberta = Divida();
    const int paga = Divida();
    const int suspensa = Divida();
    // The updates go through a second connection, as they would from another station, after the
    // debts were chosen with status 0.
    ExecutarEmOutraConexao(Banco().Parametros(),
                           {QStringLiteral("update KOLT_LDIVIDA set D029 = 3 where D000 = %1").arg(paga),
                            QStringLiteral("update KOLT_LDIVIDA set D029 = 6 where D000 = %1").arg(suspensa)});
    TCancelaDividaLote lote;
    // Agreements are accepted here, so the two refusals can only come from the changed status.
    const TResultadoCancelaDividaLote resultado = lote.Cancelar({aberta, paga, suspensa}, true, nullptr);
    EXPECT_EQ(resultado.Canceladas, QList<int>{aberta});
    EXPECT_EQ(resultado.NaoCanceladas, (QList<int>{paga, suspensa}));
    EXPECT_EQ(Status(aberta), 4);
    EXPECT_EQ(Status(paga), 3);
    EXPECT_EQ(Status(suspensa), 6);
    // Counts cannot be negative, so a sum of 0 means neither debt got an occurrence.
    EXPECT_EQ(Ocorrencias(paga, 120) + Ocorrencias(suspensa, 120), 0);
    ASSERT_EQ(lote.Recusas().size(), 2);
    // The reason names the status found at the time of the run, 3 as Quitado and 6 as Suspenso,
    // and refusals follow the order of the debts.
    EXPECT_EQ(lote.Recusas().at(0).Motivo, QStringLiteral("A dívida %1 mudou de situação (agora: Quitado).").arg(paga));
    EXPECT_EQ(lote.Recusas().at(1).Motivo,
              QStringLiteral("A dívida %1 mudou de situação (agora: Suspenso).").arg(suspensa));
}

// A batch reads each debt without its lock: one another station pays
// between that read and the cancellation's update is refused as it now
// stands, and nothing of its item is written.
TEST_P(CancelaDivida, EscolhidaAlteradaDepoisDaLeituraERecusada)
{
    const int divida = Divida();
    // This snapshot holds the debt as open. It is taken before the other connection writes, and
    // that order is the point of the test: the snapshot says 0 while the row already says 3.
    const std::optional<TDividaLida> lida = LerDividaParaCancelar(divida);
    ASSERT_TRUE(lida.has_value());
    ExecutarEmOutraConexao(Banco().Parametros(),
                           {QStringLiteral("update KOLT_LDIVIDA set D029 = 3 where D000 = %1").arg(divida)});
    try {
        // Receives the old snapshot, so the call has to notice the difference itself and throw.
        // Status 3 afterwards shows the payment was not overwritten with 4.
        CancelarDividaEscolhida(divida, *lida, QStringLiteral("Dívida"), true, true, true, false);
        ADD_FAILURE() << "a debt paid since it was read was cancelled";
    } catch (const ERegistroDesatualizado &erro) {
        EXPECT_EQ(erro.Mensagem(), QStringLiteral("A dívida %1 mudou de situação (agora: Quitado).").arg(divida));
    }
    EXPECT_EQ(Status(divida), 3);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_LDIVIDA_M where CAMPO_CHAVE = %1").arg(divida)), 0);
}

// The return to the origin lists only open debts without agreement, not
// filed and with nothing paid.
TEST_P(CancelaDivida, VoltaOrigemListaSoDividasQueQualificam)
{
    const int qualifica = Divida();
    // Each of the next three debts breaks one condition only: status 1, filing flag "P", or 0.5 in
    // D038. One wrongly accepted debt would raise the count from 1 to 2.
    const int emAcordo = Divida(1);
    const int ajuizada = Divida(0, QStringLiteral("P"));
    const int paga = Divida();
    TDadosTeste(AliasPadrao).AlterarDivida(paga, QStringLiteral("D038"), 0.5);
    // The condition is placed straight after "where", and the filter handed to it uses the alias
    // A, so the query must give the table that alias.
    const QString sql = QStringLiteral("select count(*) from KOLT_LDIVIDA A where ")
                        + TVoltaOrigemLote::Condicao(QStringLiteral("A.D000 in (%1, %2, %3, %4)")
                                                         .arg(qualifica)
                                                         .arg(emAcordo)
                                                         .arg(ajuizada)
                                                         .arg(paga));
    EXPECT_EQ(Inteiro(sql), 1);
    // An empty filter becomes (0=0), which keeps the final AND complete and the SQL valid without
    // narrowing the result.
    EXPECT_TRUE(TVoltaOrigemLote::Condicao(QString()).endsWith(QStringLiteral("AND (0=0)")));
}

} // namespace

// The TEST_P bodies run only through this line, once for each value from ServidoresDeTeste.
// NomeServidorTeste supplies the suffix of each test name, which must be unique per server.
INSTANTIATE_TEST_SUITE_P(Servidores, CancelaDivida, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
