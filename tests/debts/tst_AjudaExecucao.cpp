// The execution processes' shared routines on both servers: their debts
// and the occurrences written on them, the record of an action on a
// process, the court process's sub-execution number (two workstations
// numbering at once included) and the update of their debts through the
// real debt updater.

#include "AjudaExecucao.h"

#include "AtualizaDivida.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "Calculo.h"
#include "DadosTeste.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "FuncoesDatas.h"
#include "Info.h"
#include "SentencasPreparadas.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QStringList>
#include <QTime>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>

namespace {

// The real updater, keeping the debt lists it was given.
class TAtualizaDividaVista : public IAtualizaDivida
{
public:
    // Noted before it is passed on, so the list is kept even if the real updater fails on it.
    void SetConcatenacaoD000(const QString &dividas) override
    {
        Listas().append(dividas);
        FReal.SetConcatenacaoD000(dividas);
    }
    // The code under test makes its own updater through the factory and the test never holds it,
    // so the lists are shared by all instances. They therefore outlast a test and have to be
    // cleared before use.
    static QStringList &Listas()
    {
        static QStringList listas;
        return listas;
    }

    // From here on the calls go straight to the real updater, so the formula really runs and its
    // effect on the debts can be checked.
    QString ConcatenacaoD000() const override { return FReal.ConcatenacaoD000(); }
    void SetFormulaPadrao(int codigo) override { FReal.SetFormulaPadrao(codigo); }
    int FormulaPadrao() const override { return FReal.FormulaPadrao(); }
    void SetCalculoObrigatorio(bool obrigatorio) override { FReal.SetCalculoObrigatorio(obrigatorio); }
    bool CalculoObrigatorio() const override { return FReal.CalculoObrigatorio(); }
    void SetExibeForm(bool exibe) override { FReal.SetExibeForm(exibe); }
    bool ExibeForm() const override { return FReal.ExibeForm(); }
    void SetHoje(const QDateTime &hoje) override { FReal.SetHoje(hoje); }
    QDateTime Hoje() const override { return FReal.Hoje(); }
    void SetOnCalc(TAoCalcular aoCalcular) override { FReal.SetOnCalc(std::move(aoCalcular)); }
    void SetProgresso(IControleProgresso *progresso) override { FReal.SetProgresso(progresso); }
    bool Calculado() const override { return FReal.Calculado(); }
    void Preparar(const QDateTime &dataAtualizacao) override { FReal.Preparar(dataAtualizacao); }
    void Calcular() override { FReal.Calcular(); }
    int FormulaUsada() const override { return FReal.FormulaUsada(); }
    void CalcularD010() override { FReal.CalcularD010(); }
    double AtualizaDescontoDetalhe(int refDivida, int refParcela) override
    {
        return FReal.AtualizaDescontoDetalhe(refDivida, refParcela);
    }

private:
    // Owned by value: every recorder has a real updater of its own, with its own settings.
    TAtualizaDivida FReal;
};

// Turns "12,13" into a set, because the order in which the debts were selected is not part of what
// is checked.
QSet<QString> ajudaexec_Conjunto(const QString &lista)
{
    const QStringList itens = lista.split(QLatin1Char(','), Qt::SkipEmptyParts);
    return QSet<QString>(itens.begin(), itens.end());
}

} // namespace

class AjudaExecucao : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        FDados = std::make_unique<TDadosTeste>(AliasPadrao);
        // The user expected in the occurrences and in the process's memory.
        Info.Codigo_Usuario = 77;
        TAtualizaDividaVista::Listas().clear();
        TFabrica<IAtualizaDivida>::Registrar([] { return std::make_unique<TAtualizaDividaVista>(); });
    }
    void TearDown() override
    {
        TFabrica<IAtualizaDivida>::Remover();
        // The calculation counts its users, and running a formula may leave some registered. It is
        // released until the count is 0, so the next test does not start with it still open.
        while (CalculoUsuarios() > 0)
            CalculoFinaliza();
        TesteBancoDividas::TearDown();
    }

    // An execution with its court process: number (null when empty), year
    // (null when 0), court and sub-execution (null when -1).
    int Execucao(const QString &processo, int ano, int vara, int subExecucao)
    {
        // Created first with the standard data. The update then sets the court process columns,
        // which is how nulls can be stored in them.
        const int execucao = FDados->Execucao(0, processo, ano);
        TConsulta altera(AliasPadrao);
        altera.Preparar(QStringLiteral("update KOLT_EXECUCAO set PR_EXECUCAO = :PROCESSO, PR_EXECUCAO_ANO = :ANO, "
                                       "ID_VARA = :VARA, PR_SUBEXECUCAO = :SUB where ID_EXECUCAO = :ID"));
        // The null carries its type, so the parameter is still bound as text; the year and the
        // sub-execution below do the same as integers.
        altera.Vincular(QStringLiteral("PROCESSO"), processo.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : processo);
        altera.Vincular(QStringLiteral("ANO"), ano == 0 ? QVariant(QMetaType(QMetaType::Int)) : QVariant(ano));
        altera.Vincular(QStringLiteral("VARA"), vara);
        // 0 is a valid sub-execution number, so a negative value stands for null here, unlike the
        // year, where 0 does.
        altera.Vincular(QStringLiteral("SUB"), subExecucao < 0 ? QVariant(QMetaType(QMetaType::Int)) : QVariant(subExecucao));
        altera.Vincular(QStringLiteral("ID"), execucao);
        altera.Executar();
        return execucao;
    }

    // A debt of an execution, in a status, with one origin instalment.
    int Divida(int execucao, int status)
    {
        // An execution of 0 makes a debt that belongs to none.
        TDividaTeste divida;
        divida.Ano = QStringLiteral("2019");
        divida.Inscricao = QStringLiteral("0042");
        divida.Status = status;
        divida.Ajuizamento = QStringLiteral("S");
        divida.Execucao = execucao;
        return FDados->Inscrever(divida, {{100, 20, QDate(2019, 3, 10)}}).Divida;
    }

    // Ties a debt to an execution through the history alone, whatever execution the debt itself
    // points to.
    void Historico(int execucao, int divida)
    {
        Banco().Executar(QStringLiteral("insert into KOLT_EXECUCAO_HISTORICO (ID_EXECUCAO, ID_DIVIDA) values (%1, %2)")
                             .arg(execucao)
                             .arg(divida));
    }

    int Contar(const QString &sql) { return Banco().Valor(sql).toInt(); }

    std::unique_ptr<TDadosTeste> FDados;
};

// The debts of an execution are those that point to it and those its
// history keeps, each once, after what the list held; each gets one
// occurrence dated the day given, also with an empty process, and an
// execution without debts gets none.
TEST_P(AjudaExecucao, DividasEOcorrenciasDeRetorno)
{
    // The three ways a debt can belong: presente points to the execution and is in its history
    // too, outra only points to it, and saiu is only in the history.
    const int execucao = Execucao(QStringLiteral("5001"), 2024, 1, 0);
    const int presente = Divida(execucao, 0);
    const int outra = Divida(execucao, 4);
    const int saiu = Divida(0, 0);
    Historico(execucao, presente);
    Historico(execucao, saiu);
    const int vazia = Execucao(QStringLiteral("5002"), 2024, 1, 0);

    QStringList lista{QStringLiteral("antes")};
    ListaDividas(execucao, lista);
    // One item from before plus three debts. The size and the set below together show that
    // presente was not listed twice, and the size must hold before the list is read from its
    // second item.
    ASSERT_EQ(lista.size(), 4);
    EXPECT_EQ(lista.first(), QStringLiteral("antes"));
    EXPECT_EQ(QSet<QString>(lista.begin() + 1, lista.end()),
              (QSet<QString>{QString::number(presente), QString::number(outra), QString::number(saiu)}));

    // The time of day is there to be dropped: DATA is expected at midnight of 15 July.
    const QDateTime data(QDate(2024, 7, 15), QTime(16, 45, 10));
    // The quotes, accents and euro sign must come back unchanged, which would fail if the text
    // were pasted into the statement or lost its encoding.
    const QString historico = QStringLiteral("Retorno do fórum: 'ação' €");
    for (const QString &processo : {QStringLiteral("123/2024"), QString()}) {
        SCOPED_TRACE(processo.toStdString());
        // Empties the table so that the second pass does not read the first one's rows, which have
        // another process.
        Banco().Executar(QStringLiteral("delete from UVE_OCORRENCIAS"));
        OcorrenciaRetornoDivida(execucao, processo, historico, data);
        // This execution has no debts, so the origins collected below must still be only the three
        // of the other one.
        OcorrenciaRetornoDivida(vazia, processo, historico, data);

        TConsulta ocorrencias(AliasPadrao);
        ocorrencias.Preparar(QStringLiteral("select REF_ORIGEM, TIPO, DATA, PROCESSO, HISTORICO, REF_USUARIO, "
                                            "ULT_ALTERACAO, EDITAVEL, MOTIVO from UVE_OCORRENCIAS order by REF_ORIGEM"));
        ocorrencias.Executar();
        QSet<int> origens;
        while (ocorrencias.Proximo()) {
            origens.insert(ocorrencias.Valor(QStringLiteral("REF_ORIGEM")).toInt());
            EXPECT_EQ(ocorrencias.Valor(QStringLiteral("TIPO")).toString(), QStringLiteral("KOCD"));
            EXPECT_EQ(ocorrencias.Valor(QStringLiteral("DATA")).toDateTime(), QDateTime(data.date(), QTime(0, 0)));
            EXPECT_EQ(ocorrencias.Valor(QStringLiteral("PROCESSO")).toString(), processo);
            EXPECT_EQ(ocorrencias.Valor(QStringLiteral("HISTORICO")).toString(), historico);
            EXPECT_EQ(ocorrencias.Valor(QStringLiteral("REF_USUARIO")).toInt(), 77);
            // Only its presence is checked, as it is the moment of writing and not the date given.
            EXPECT_FALSE(ocorrencias.Valor(QStringLiteral("ULT_ALTERACAO")).isNull());
            EXPECT_EQ(ocorrencias.Valor(QStringLiteral("EDITAVEL")).toInt(), 1);
            EXPECT_EQ(ocorrencias.Valor(QStringLiteral("MOTIVO")).toInt(), 0);
        }
        EXPECT_EQ(origens, (QSet<int>{presente, outra, saiu}));
    }
}

// An action on a process: the occurrences on its debts, the status change
// in its memory, the process's own occurrence when a process was given,
// and the audit line under the action's key. Without debts and without a
// process only the memory and the audit line are written.
TEST_P(AjudaExecucao, HistoricoDoProcesso)
{
    // What the process has and how many occurrences are expected, counted apart for its debts and
    // for the process itself.
    struct Caso
    {
        const char *nome;
        bool comDividas;
        QString processo;
        int ocorrenciasDividas;
        int ocorrenciasProcesso;
    };
    const Caso casos[] = {
        {"com processo e dívidas", true, QStringLiteral("88/2024"), 2, 1},
        {"sem processo nem dívidas", false, QString(), 0, 0},
    };
    const QDateTime data(QDate(2024, 8, 1), QTime(9, 30));
    // Both cases use number 6001 of 2024; the counts stay apart because they go by the new
    // execution's identifier.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const int execucao = Execucao(QStringLiteral("6001"), 2024, 2, 0);
        if (c.comDividas) {
            Divida(execucao, 0);
            Divida(execucao, 0);
        }
        // Motive 131 belongs to the process's own occurrence, and the two status texts are the old
        // and the new value for its memory. The audit line is put together from the action's text
        // and the process number.
        HistoricoProcesso(0, 0, execucao, 131, data, c.processo, QStringLiteral("Suspenso a pedido"),
                          QStringLiteral("Em Aberto"), QStringLiteral("Suspenso"), QStringLiteral("KOLT_EXEC_SUSP"),
                          QStringLiteral("Suspendeu o processo "), QStringLiteral("6001/2024"),
                          QStringLiteral("Suspensão"));

        // The debts' occurrences carry motive 0, which tells them from the process's own, counted
        // next under 131.
        EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_OCORRENCIAS where TIPO = 'KOCD' and MOTIVO = 0 "
                                        "and REF_ORIGEM in (select D000 from KOLT_LDIVIDA where ID_EXECUCAO = %1)")
                             .arg(execucao)),
                  c.ocorrenciasDividas);
        EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_OCORRENCIAS where MOTIVO = 131 and REF_ORIGEM = %1 "
                                        "and PROCESSO = '88/2024'")
                             .arg(execucao)),
                  c.ocorrenciasProcesso);

        TConsulta memoria(AliasPadrao);
        memoria.Preparar(QStringLiteral("select CAMPO, USUARIO, ACAO, CONTEUDO_MODIFICADO, VALOR_ATUAL, DATA "
                                        "from KOLT_EXECUCAO_M where CAMPO_CHAVE = :ID"));
        memoria.Vincular(QStringLiteral("ID"), execucao);
        memoria.Executar();
        // Must hold before the columns are read, since without a row there is nothing to compare.
        ASSERT_TRUE(memoria.Proximo());
        EXPECT_EQ(memoria.Valor(0).toString(), QStringLiteral("STATUS"));
        EXPECT_EQ(memoria.Valor(1).toInt(), 77);
        EXPECT_EQ(memoria.Valor(2).toString(), QStringLiteral("Suspensão"));
        EXPECT_EQ(memoria.Valor(3).toString(), QStringLiteral("Em Aberto"));
        EXPECT_EQ(memoria.Valor(4).toString(), QStringLiteral("Suspenso"));
        EXPECT_FALSE(memoria.Valor(5).isNull());
        // One row only: an action writes a single status change, also when it had no debts or
        // process to record.
        EXPECT_FALSE(memoria.Proximo());

        // The action's text and the number are followed by the identifier, so the line of one case
        // cannot be counted for the other.
        const QString auditoria = QStringLiteral("Suspendeu o processo 6001/2024 |ID_Execucao: %1 (Processos de "
                                                 "Execução Fiscal)")
                                      .arg(execucao);
        TConsulta linha(AliasPadrao);
        linha.Preparar(QStringLiteral("select count(*) from UVE_AUDITORIA where CHAVE_DO_ACESSO = 'KOLT_EXEC_SUSP' "
                                      "and OCORRENCIA = :TEXTO"));
        linha.Vincular(QStringLiteral("TEXTO"), auditoria);
        EXPECT_EQ(linha.ValorUnico().toInt(), 1);
    }
}

// The highest sub-execution of a court process (number, year and court);
// without a number or a year, of the executions that have neither, whatever
// their court; -1 when none has one. A year or court that is no number is
// refused; a number longer than the column finds nothing.
TEST_P(AjudaExecucao, SubExecucaoDoProcesso)
{
    // Under 7001 of 2024 in court 1 the numbers are 1, 3 and null, so the highest is 3. Courts 2
    // and year 2023 hold larger ones, 7 and 9, which would show if the court or the year were left
    // out of the search.
    Execucao(QStringLiteral("7001"), 2024, 1, 1);
    Execucao(QStringLiteral("7001"), 2024, 1, 3);
    Execucao(QStringLiteral("7001"), 2024, 1, -1);   // a process under the number without one
    Execucao(QStringLiteral("7001"), 2024, 2, 7);
    Execucao(QStringLiteral("7001"), 2023, 1, 9);
    // Two executions with neither number nor year, in courts 5 and 1. The highest is 4, in court
    // 5, so asking for court 1 and getting 4 shows that the court was not used.
    Execucao(QString(), 0, 5, 4);
    Execucao(QString(), 0, 1, 2);
    Execucao(QStringLiteral("7002"), 2024, 1, -1);

    struct Caso
    {
        const char *nome;
        QString processo, ano, vara;
        int esperado;
    };
    // A number without a year is treated as no number at all and gives the 4 of the unnumbered
    // executions, even for court 9, which has none. Leaving out the court is different: with a
    // number and a year nothing matches, and the answer is -1. The long number has 48 characters.
    const Caso casos[] = {
        {"o processo na vara 1", QStringLiteral("7001"), QStringLiteral("2024"), QStringLiteral("1"), 3},
        {"o processo na vara 2", QStringLiteral("7001"), QStringLiteral("2024"), QStringLiteral("2"), 7},
        {"outro ano", QStringLiteral("7001"), QStringLiteral("2022"), QStringLiteral("1"), -1},
        {"sem número, a vara não conta", QString(), QString(), QStringLiteral("1"), 4},
        {"sem ano, a vara não conta", QStringLiteral("7001"), QString(), QStringLiteral("9"), 4},
        {"sem subexecução", QStringLiteral("7002"), QStringLiteral("2024"), QStringLiteral("1"), -1},
        {"sem vara", QStringLiteral("7001"), QStringLiteral("2024"), QString(), -1},
        {"número mais longo que a coluna", QStringLiteral("7001").repeated(12), QStringLiteral("2024"),
         QStringLiteral("1"), -1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(RetornaSubExecucao(c.processo, c.ano, c.vara), c.esperado);
    }
    // The year is written with a letter O in place of the zero.
    EXPECT_THROW(RetornaSubExecucao(QStringLiteral("7001"), QStringLiteral("2O24"), QStringLiteral("1")),
                 EErroConversao);
    // Begins with a valid digit, so the text has to be converted as a whole and not just up to the
    // first character that does not fit.
    EXPECT_THROW(RetornaSubExecucao(QStringLiteral("7001"), QStringLiteral("2024"), QStringLiteral("1; --")),
                 EErroConversao);
    // The locked form needs the caller's unit of work.
    EXPECT_THROW(RetornaSubExecucaoTravada(QStringLiteral("7001"), QStringLiteral("2024"), QStringLiteral("1")),
                 EKoltErro);
}

// Two workstations number a new sub-execution of one court process at
// once: the second waits for the first's unit of work and reads the number
// it wrote, so both numbers differ. Another court process does not wait.
TEST_P(AjudaExecucao, SubExecucoesNumeradasAoMesmoTempo)
{
    // The highest numbers at the start: 4 for the process both workstations want, and 10 for the
    // one used to show that the lock is not general.
    Execucao(QStringLiteral("8001"), 2024, 1, 4);
    Execucao(QStringLiteral("8002"), 2024, 1, 10);
    struct Caso
    {
        const char *nome;
        QString processoDaOutra;
        bool espera;
        int numeroDaOutra;
    };
    // The first workstation takes 4 + 1 = 5. On the same process the other waits, then reads 5 and
    // takes 6; on 8002 it goes ahead at once and takes 10 + 1 = 11.
    const Caso casos[] = {
        {"o mesmo processo", QStringLiteral("8001"), true, 6},
        {"outro processo", QStringLiteral("8002"), false, 11},
    };
    // The other workstation is a thread with a connection of its own, opened with these same
    // parameters.
    const TParametrosConexao parametros = Banco().Parametros();
    int proximoId = 90000;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Removes the rows added by the previous case, whose identifiers start above 90000, so the
        // highest numbers are 4 and 10 again.
        Banco().Executar(QStringLiteral("delete from KOLT_EXECUCAO where ID_EXECUCAO >= 90000"));
        // Stays open while the other thread runs; the number read under it is held until it is
        // confirmed.
        TTransacao primeira(AliasPadrao);
        const int numeroPrimeira = RetornaSubExecucaoTravada(QStringLiteral("8001"), QStringLiteral("2024"),
                                                             QStringLiteral("1")) + 1;
        {
            TConsulta insere(AliasPadrao);
            insere.Preparar(QStringLiteral("insert into KOLT_EXECUCAO (ID_EXECUCAO, STATUS, PR_EXECUCAO, PR_EXECUCAO_ANO, "
                                           "ID_VARA, PR_SUBEXECUCAO) values (:ID, 0, '8001', 2024, 1, :SUB)"));
            insere.Vincular(QStringLiteral("ID"), ++proximoId);
            // Written but not yet confirmed when the other thread starts, so the other can only
            // learn of the 5 by waiting.
            insere.Vincular(QStringLiteral("SUB"), numeroPrimeira);
            insere.Executar();
        }
        EXPECT_EQ(numeroPrimeira, 5);

        // Both flags are read while the thread runs, hence atomic. The number and the error text
        // are plain variables and may be read only after join.
        std::atomic<bool> pronta{false};
        std::atomic<bool> terminou{false};
        int numeroOutra = 0;
        std::string falha;
        // Taken before the thread starts, so the counter is never touched from two threads.
        const int idOutra = ++proximoId;
        std::thread outra([&] {
            const QString nome = QStringLiteral("kolt_teste_outra_estacao");
            try {
                AbrirConexao(nome, parametros);
                TTransacao transacao(nome);
                // Raised just before the call that may block. Raised after it, the wait below
                // would never end in the case of the same process, as the first transaction is
                // confirmed only later.
                pronta = true;
                numeroOutra = RetornaSubExecucaoTravada(c.processoDaOutra, QStringLiteral("2024"), QStringLiteral("1"),
                                                        nome) + 1;
                TConsulta insere(nome);
                insere.Preparar(QStringLiteral("insert into KOLT_EXECUCAO (ID_EXECUCAO, STATUS, PR_EXECUCAO, "
                                               "PR_EXECUCAO_ANO, ID_VARA, PR_SUBEXECUCAO) "
                                               "values (:ID, 0, :PROCESSO, 2024, 1, :SUB)"));
                insere.Vincular(QStringLiteral("ID"), idOutra);
                insere.Vincular(QStringLiteral("PROCESSO"), c.processoDaOutra);
                insere.Vincular(QStringLiteral("SUB"), numeroOutra);
                insere.Executar();
                transacao.Confirmar();
            } catch (const EKoltErro &erro) {
                falha = erro.what();
            }
            terminou = true;
            // Raised again for a failure before the first time, such as a connection that did not
            // open; without it the main thread would wait forever.
            pronta = true;
            // The transaction and the query live inside the try block, so they are gone before
            // their connection is removed.
            RemoverConexao(nome);
        });
        while (!pronta)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Time enough for a workstation that does not wait to finish, while one that waits stays
        // blocked.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        // Read before the confirmation, because afterwards both kinds finish and the difference is
        // lost.
        const bool terminouAntes = terminou;
        // Must come before join: a workstation waiting for this unit of work could not end, and
        // neither could the test.
        primeira.Confirmar();
        outra.join();

        EXPECT_EQ(falha, "");
        EXPECT_EQ(!terminouAntes, c.espera);
        EXPECT_EQ(numeroOutra, c.numeroDaOutra);
    }
    // After the last case the first workstation's row is the only one under number 5.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_EXECUCAO where PR_EXECUCAO = '8001' and PR_SUBEXECUCAO = 5")),
              1);
}

// The execution's open debts go to the updater, also the suspended ones
// when asked, never those in any other status or of another execution;
// without a date, those this formula already brought up to date today stay
// out. Nothing selected: no updater is made.
TEST_P(AjudaExecucao, AtualizarDividasDaExecucao)
{
    // An update formula of the module that assigns every output.
    const int formula = FDados->Formula(QStringLiteral("KOLT"), QStringLiteral("Execução"), 2,
                                        QStringLiteral("P_MULTA"), QStringLiteral("1"), QStringLiteral("KOLT_LDivida"));
    // The formula was created with P_MULTA alone, so the other outputs are added as items with the
    // expression 0.
    for (const char *saida : {"P_JUROS", "P_CORRECAO", "P_CORRIGIDO", "P_JUROS_CONT", "P_GARE", "P_GRU", "P_HONORARIOS"}) {
        // The item's identifier and its order are read again in each turn, since the row just
        // inserted has raised both.
        const int item = Contar(QStringLiteral("select coalesce(max(REF_FORMULA_ITEM), 0) + 1 from UVE_FORMULA"));
        const int ordem = Contar(QStringLiteral("select max(ORDEM) + 1 from UVE_FORMULA where CODIGO = %1").arg(formula));
        Banco().Executar(QStringLiteral("insert into UVE_FORMULA (REF_FORMULA_ITEM, CODIGO, ORDEM, RESULTADO, EXPRESSAO) "
                                        "values (%1, %2, %3, '%4', '0')")
                             .arg(item)
                             .arg(formula)
                             .arg(ordem)
                             .arg(QLatin1String(saida)));
    }

    const int execucao = Execucao(QStringLiteral("9001"), 2024, 1, 0);
    // Taken from the server, so that "today" does not depend on the clock of the machine running
    // the test.
    const QDateTime agora = ServerNow();
    // D054 holds the formula and D025 the moment of the last update. This debt matches on both
    // counts and is the only open one that a call without a date leaves out.
    const int hojePelaFormula = Divida(execucao, 0);
    FDados->AlterarDivida(hojePelaFormula, QStringLiteral("D054"), formula);
    FDados->AlterarDivida(hojePelaFormula, QStringLiteral("D025"), agora);
    const int ontemPelaFormula = Divida(execucao, 0);
    FDados->AlterarDivida(ontemPelaFormula, QStringLiteral("D054"), formula);
    FDados->AlterarDivida(ontemPelaFormula, QStringLiteral("D025"), agora.addDays(-1));
    // Updated today but by another formula, so it still has to go.
    const int hojePorOutra = Divida(execucao, 0);
    FDados->AlterarDivida(hojePorOutra, QStringLiteral("D054"), formula + 100);
    FDados->AlterarDivida(hojePorOutra, QStringLiteral("D025"), agora);
    const int nuncaAtualizada = Divida(execucao, 0);
    const int suspensa = Divida(execucao, 6);
    // One debt in each of the other statuses, which must not be selected even when the suspended
    // one, status 6, is asked for.
    for (const int status : {1, 2, 3, 4, 5})
        Divida(execucao, status);
    Divida(0, 0);
    // An execution whose only debt is in status 3, for the check at the end that nothing is
    // selected.
    const int soQuitadas = Execucao(QStringLiteral("9002"), 2024, 1, 0);
    Divida(soQuitadas, 3);

    auto lista = [](std::initializer_list<int> dividas) {
        QSet<QString> conjunto;
        for (const int d : dividas)
            conjunto.insert(QString::number(d));
        return conjunto;
    };
    struct Caso
    {
        const char *nome;
        QDateTime data;
        bool suspensas;
        QSet<QString> esperadas;
    };
    const QDateTime dataDada(QDate(2030, 5, 6), QTime(10, 0));
    // Without a date the debt already updated today stays out, which leaves three, or four with
    // the suspended one. With a date it is selected as well, since what was done today says
    // nothing about the day asked for.
    const Caso casos[] = {
        {"sem data", QDateTime(), false, lista({ontemPelaFormula, hojePorOutra, nuncaAtualizada})},
        {"sem data, com suspensas", QDateTime(), true, lista({ontemPelaFormula, hojePorOutra, nuncaAtualizada, suspensa})},
        {"com data", dataDada, false, lista({hojePelaFormula, ontemPelaFormula, hojePorOutra, nuncaAtualizada})},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TAtualizaDividaVista::Listas().clear();
        // Undone at the end of each case, because the update itself changes the debts and would
        // alter what the next case selects.
        TTransacao transacao(AliasPadrao);
        AtualizarDividasExecucao(execucao, formula, c.suspensas, c.data);
        ASSERT_EQ(TAtualizaDividaVista::Listas().size(), 1);
        EXPECT_EQ(ajudaexec_Conjunto(TAtualizaDividaVista::Listas().first()), c.esperadas);
        // The updater ran the formula on the open ones: the debt of an
        // execution keeps it in D055.
        EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_LDIVIDA where ID_EXECUCAO = %1 and D055 = %2")
                             .arg(execucao)
                             .arg(formula)),
                  c.data.isValid() ? 4 : 3);
        transacao.Desfazer();
    }

    TAtualizaDividaVista::Listas().clear();
    // The suspended debts are asked for as well, and still no list reaches an updater, as status 3
    // is neither open nor suspended.
    AtualizarDividasExecucao(soQuitadas, formula, true, QDateTime());
    EXPECT_TRUE(TAtualizaDividaVista::Listas().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Servidores, AjudaExecucao, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
