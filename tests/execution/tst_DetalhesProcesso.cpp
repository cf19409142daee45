// The details page of a process on both servers: the save's checks, the
// duplicate number, the change memory and audit, the sub-execution drawn
// under its lock, a save over a row another clerk changed, the payment
// texts; and the update of the listed processes' debts after a search.

#include "AtualizacaoProcessos.h"
#include "DetalhesProcesso.h"

#include "AtualizaDivida.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ControleProgresso.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "FuncoesDatas.h"
#include "ParadaComPergunta.h"
#include "SentencasPreparadas.h"
#include "Parametros.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Runs the reading, checking and saving of a process's details against a database, and the debt
// update of listed processes. SetUp builds two courts, two attorneys and process 100/2020 in court
// 1. Most tests read it with LerDetalhesProcesso, change a copy and pass both to
// SalvarDetalhesProcesso, which needs the copy first read to tell what changed. Outcomes are then
// read back from the process, the change memory in KOLT_EXECUCAO_M and the texts in UVE_AUDITORIA,
// so the rows of SetUp decide the expected messages and counts.
class DetalhesProcesso : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        dados = std::make_unique<TDadosTeste>(AliasPadrao);
        Executar(QStringLiteral("insert into KOLT_VARAS (ID_VARA, NR_VARA, DS_VARA) values (1, 101, 'Primeira')"));
        Executar(QStringLiteral("insert into KOLT_VARAS (ID_VARA, NR_VARA, DS_VARA) values (2, 102, 'Segunda')"));
        Executar(QStringLiteral("insert into KOLT_PROCURADORES (ID_PROCURADOR, NOME, ATIVO) values (1, 'Ana', 'S')"));
        Executar(QStringLiteral("insert into KOLT_PROCURADORES (ID_PROCURADOR, NOME, ATIVO) values (2, 'Bruno', 'S')"));
        Executar(QStringLiteral("insert into KOLT_PROCURADORES_VARAS (ID_PROCURADOR_VARA, ID_PROCURADOR, ID_VARA, "
                                "ST_PROCURADOR_VARA) values (1, 1, 1, 1)"));
        // Bruno's link to court 1 has status 0, the inactive case of Conferencias; neither
        // attorney is linked to court 2.
        Executar(QStringLiteral("insert into KOLT_PROCURADORES_VARAS (ID_PROCURADOR_VARA, ID_PROCURADOR, ID_VARA, "
                                "ST_PROCURADOR_VARA) values (2, 2, 1, 0)"));
        processo = Processo(QStringLiteral("100"), 2020);
        Executar(QStringLiteral("update KOLT_EXECUCAO set DT_LEILAO = '2021-05-06 00:00:00', ARREMATADO = 1 "
                                "where ID_EXECUCAO = %1")
                     .arg(processo));
    }

    void Executar(const QString &sql) { ExecutarSQL(AliasPadrao, sql, {}); }
    int Contar(const QString &sql) { return ValorUnicoSQL(AliasPadrao, sql, {}).toInt(); }
    // Creates an execution with known values: attorney 1, both payment flags 'N', sub-execution 0
    // and itself as master. The court defaults to that of the fixture's process, so an equal
    // number and year make a duplicate.
    int Processo(const QString &numero, int ano, int vara = 1)
    {
        const int id = dados->Execucao(0, numero, ano);
        Executar(QStringLiteral("update KOLT_EXECUCAO set ID_VARA = %1, ID_PROCURADOR = 1, PT_FORUM = 5, "
                                "PT_FORUM_ANO = 2020, GARE_PAGO = 'N', HONORARIO_PAGO = 'N', PR_SUBEXECUCAO = 0, "
                                "ID_MESTRE = ID_EXECUCAO where ID_EXECUCAO = %2")
                     .arg(vara)
                     .arg(id));
        return id;
    }
    int Memorias() { return Contar(QStringLiteral("select count(*) from KOLT_EXECUCAO_M where CAMPO_CHAVE = %1").arg(processo)); }
    // Matches by prefix: %1 is filled in and the closing % stays as the SQL wildcard. The text
    // goes into a quoted literal, so it must hold no single quote, and a % or _ in it would match
    // more than itself.
    int Auditadas(const QString &inicio)
    {
        return Contar(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA like '%1%'").arg(inicio));
    }

    std::unique_ptr<TDadosTeste> dados;
    int processo = 0;
};

TEST_P(DetalhesProcesso, Conferencias)
{
    const TDetalhesProcesso lido = LerDetalhesProcesso(processo);
    struct TCaso {
        const char *Nome;
        QVariant Vara;
        QVariant Procurador;
        QString Numero;
        QStringList Mensagens;
    };
    // In the first case the number is empty too, yet only court and attorney are reported. The
    // next two fail for different reasons with the same message: attorney 2's link to court 1 has
    // status 0, and attorney 1 has no link to court 2. A number of one space counts as missing.
    const TCaso casos[] = {
        {"sem vara: só vara e procurador", QVariant(), QVariant(), QString(),
         {QStringLiteral("Obrigatório preenchimento da Vara!"), QStringLiteral("Obrigatório preenchimento do Procurador!")}},
        {"procurador inativo na vara", 1, 2, QStringLiteral("100"),
         {QStringLiteral("Procurador não está adicionado ou ativo na vara selecionada!")}},
        {"procurador de outra vara", 2, 1, QStringLiteral("100"),
         {QStringLiteral("Procurador não está adicionado ou ativo na vara selecionada!")}},
        {"vara sem número", 1, 1, QStringLiteral(" "), {QStringLiteral("Processo de execução não definido")}},
        {"tudo certo", 1, 1, QStringLiteral("100"), {}},
    };
    for (const TCaso &c : casos) {
        SCOPED_TRACE(c.Nome);
        TDetalhesProcesso d = lido;
        d.Vara = c.Vara;
        d.Procurador = c.Procurador;
        d.Processo = c.Numero;
        EXPECT_EQ(ConferirDetalhes(d), c.Mensagens);
    }
    // The save applies the check as well: without a court it throws ERecusa, and the GARE flag
    // changed along with it must still be 'N' in the database.
    TDetalhesProcesso semVara = lido;
    semVara.Vara = QVariant();
    semVara.GarePago = QStringLiteral("S");
    EXPECT_THROW(SalvarDetalhesProcesso(semVara, lido, false, {}), ERecusa);
    EXPECT_EQ(LerDetalhesProcesso(processo).GarePago, QStringLiteral("N"));
}

// A number another process holds in the court and year: refused without
// the key, writing nothing (not even the payment flags); with it, the
// clerk's answer decides.
TEST_P(DetalhesProcesso, NumeroDuplicado)
{
    Processo(QStringLiteral("200"), 2020);
    const TDetalhesProcesso lido = LerDetalhesProcesso(processo);
    TDetalhesProcesso d = lido;
    d.Processo = QStringLiteral("200");
    // A second change beside the number, so that a save writing the flags before refusing the
    // number would be caught below.
    d.GarePago = QStringLiteral("S");
    try {
        SalvarDetalhesProcesso(d, lido, false, {});
        ADD_FAILURE() << "aceito";
    } catch (const ERecusa &recusa) {
        EXPECT_EQ(recusa.Mensagem(), QStringLiteral("Processo já existe para o ano e vara selecionada"));
    }
    // The question is asked exactly once, and the answer false ends in EAbortado instead of
    // ERecusa, with number, flag and memory left as they were.
    int perguntas = 0;
    EXPECT_THROW(SalvarDetalhesProcesso(d, lido, true, [&] { ++perguntas; return false; }), EAbortado);
    EXPECT_EQ(perguntas, 1);
    EXPECT_EQ(LerDetalhesProcesso(processo).Processo, QStringLiteral("100"));
    EXPECT_EQ(LerDetalhesProcesso(processo).GarePago, QStringLiteral("N"));
    EXPECT_EQ(Memorias(), 0);

    // lido still matches the row, as both earlier attempts wrote nothing. The answer true lets the
    // duplicate number through, and the flag is saved and audited with it.
    SalvarDetalhesProcesso(d, lido, true, [] { return true; });
    EXPECT_EQ(LerDetalhesProcesso(processo).Processo, QStringLiteral("200"));
    EXPECT_EQ(Auditadas(QStringLiteral("Alterou Status do GARE Pago, da Execução:%1 para S.").arg(processo)), 1);
}

// Saves first without a change and then with several, which separates the two records: the audit
// line appears even when nothing differs, while the change memory gets rows for real differences
// only.
TEST_P(DetalhesProcesso, MemoriaEAuditoria)
{
    const TDetalhesProcesso lido = LerDetalhesProcesso(processo);
    SalvarDetalhesProcesso(lido, lido, false, {});
    EXPECT_EQ(Memorias(), 0);
    EXPECT_EQ(Auditadas(QStringLiteral("Alterou o Processo, da Execução:%1 para 100/2020.").arg(processo)), 1);
    // The auction data survive a save that does not touch them.
    const TDetalhesProcesso depois = LerDetalhesProcesso(processo);
    EXPECT_EQ(depois.Leilao.toDateTime().date(), QDate(2021, 5, 6));
    EXPECT_TRUE(depois.Arrematado);

    // Starts from depois, read after the first save, because the save compares its second argument
    // with the row as it now stands.
    TDetalhesProcesso d = depois;
    d.Processo = QStringLiteral("101");
    // CaixaFederal joins number and year into one value, which the save spreads over two columns;
    // the count below checks that each half reached its own.
    d.Federal = CaixaFederal(QStringLiteral("F-77"), QStringLiteral("2019"));
    d.Embargos = true;
    d.Despacho = QDateTime(QDate(2022, 1, 2), QTime(0, 0));
    SalvarDetalhesProcesso(d, depois, false, {});
    const TDetalhesProcesso salvo = LerDetalhesProcesso(processo);
    EXPECT_EQ(salvo.Federal, d.Federal);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_EXECUCAO where ID_EXECUCAO = %1 and "
                                    "PR_EXECUCAO_FEDERAL = 'F-77' and PR_EXEC_FEDERAL_ANO = '2019'")
                         .arg(processo)),
              1);
    QStringList campos;
    TConsulta memoria(AliasPadrao);
    memoria.Preparar(QStringLiteral("select CAMPO, CONTEUDO_MODIFICADO, VALOR_ATUAL from KOLT_EXECUCAO_M "
                                    "where CAMPO_CHAVE = :E order by CAMPO"));
    memoria.Vincular(QStringLiteral("E"), processo);
    memoria.Executar();
    while (memoria.Proximo())
        campos.append(memoria.Valor(0).toString().trimmed() + QLatin1Char('=') + memoria.Valor(1).toString().trimmed()
                      + QLatin1Char('>') + memoria.Valor(2).toString().trimmed());
    // Four edited members give five rows, since Federal fills two columns. Each reads
    // field=old>new, with an empty old value for what was not set. The order is by character code:
    // U before the underscore, capital X before small x.
    EXPECT_EQ(campos, (QStringList{QStringLiteral("DT_DESPACHO=>02/01/2022"), QStringLiteral("PR_EXECUCAO_FEDERAL=>F-77"),
                                   QStringLiteral("PR_EXEC_FEDERAL_ANO=>2019"), QStringLiteral("PR_Execucao=100>101"),
                                   QStringLiteral("ST_EMBARGOS=0>1")}));
}

// A second clerk saving over a row changed meanwhile writes nothing.
TEST_P(DetalhesProcesso, RegistroAlteradoPorOutro)
{
    const TDetalhesProcesso lido = LerDetalhesProcesso(processo);
    // PT_FORUM goes from 5 to 9 after lido was read. The clerk edits only the number, so a change
    // in a column he does not touch is enough to refuse his save.
    Executar(QStringLiteral("update KOLT_EXECUCAO set PT_FORUM = 9 where ID_EXECUCAO = %1").arg(processo));
    TDetalhesProcesso d = lido;
    d.Processo = QStringLiteral("300");
    try {
        SalvarDetalhesProcesso(d, lido, false, {});
        ADD_FAILURE() << "aceito";
    } catch (const ERegistroDesatualizado &erro) {
        EXPECT_EQ(erro.Mensagem(), QStringLiteral("O registro foi alterado por outro usuário. Feche-o e abra-o "
                                                  "novamente para ver os dados atuais."));
    }
    EXPECT_EQ(LerDetalhesProcesso(processo).Processo, QStringLiteral("100"));
    EXPECT_EQ(Memorias(), 0);
}

// A process still to be numbered receives 1 + the greatest sub-execution
// of its number, year and court; a second connection numbering the same
// court process waits for the save's unit and then gets the next number.
TEST_P(DetalhesProcesso, SubExecucaoSobTrava)
{
    const int irmao = Processo(QStringLiteral("100"), 2020);
    // The sibling's 3 is the greatest sub-execution of 100/2020 in court 1, so the save must draw
    // 3 + 1 = 4. If the court were ignored, the 9 in court 2 would lead to 10.
    Executar(QStringLiteral("update KOLT_EXECUCAO set PR_SUBEXECUCAO = 3 where ID_EXECUCAO = %1").arg(irmao));
    Processo(QStringLiteral("100"), 2020, 2);   // another court: not counted
    Executar(QStringLiteral("update KOLT_EXECUCAO set PR_SUBEXECUCAO = 9 where ID_VARA = 2"));
    // The -1 is what makes the save draw a number; with the 0 set by Processo, a plain save
    // records no change, as MemoriaEAuditoria shows.
    Executar(QStringLiteral("update KOLT_EXECUCAO set PR_SUBEXECUCAO = -1 where ID_EXECUCAO = %1").arg(processo));

    const TParametrosConexao parametros = Banco().Parametros();
    // Opened around the save so that its lock outlasts the call: it is held until fora.Confirmar,
    // and the second connection has something to wait for.
    TTransacao fora(AliasPadrao);
    const TDetalhesProcesso lido = LerDetalhesProcesso(processo);
    SalvarDetalhesProcesso(lido, lido, false, {});
    EXPECT_EQ(LerDetalhesProcesso(processo).SubExecucao.toInt(), 4);

    // Atomic because it is read while the thread still runs; outro and falha are plain variables
    // and may be read only after join.
    std::atomic<bool> terminou{false};
    int outro = 0;
    std::string falha;
    std::thread estacao([&] {
        const QString nome = QStringLiteral("kolt_teste_segunda_estacao");
        // Errors are kept in falha for the main thread to check, since an exception leaving the
        // thread function would end the whole program.
        try {
            AbrirConexao(nome, parametros);
            TTransacao transacao(nome);
            outro = ProximaSubExecucao(QStringLiteral("100"), QStringLiteral("2020"), 1, nome);
            transacao.Desfazer();
        } catch (const EKoltErro &erro) {
            falha = erro.what();
        }
        terminou = true;
        RemoverConexao(nome);
    });
    // Gives the thread half a second to connect and run into the lock. antes has to be taken
    // before Confirmar, which lets the thread go on; false means it was still waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const bool antes = terminou;
    fora.Confirmar();
    estacao.join();
    EXPECT_EQ(falha, "");
    EXPECT_FALSE(antes);
    // 1 + the 4 drawn by the save. Had the second connection not waited, it would have counted
    // from the old 3 and drawn 4 again.
    EXPECT_EQ(outro, 5);
}

// Both texts come from a flag and a paid fraction. The flag 'S' at fraction 0 gives the separate
// payment; with 'N', 0 is unpaid, 0.4 partly paid and 1 paid.
TEST_P(DetalhesProcesso, TextosDePagamento)
{
    struct TCaso {
        QString Pago;
        double Fracao;
        QString Gare;
        QString Honorario;
    };
    const TCaso casos[] = {
        {QStringLiteral("S"), 0, QStringLiteral("GARE avulso Pago"), QStringLiteral("Honorário avulso Pago")},
        {QStringLiteral("N"), 0, QStringLiteral("GARE sem Pagamento"), QStringLiteral("Honorário sem Pagamento")},
        {QStringLiteral("N"), 0.4, QStringLiteral("GARE parcialmente Pago"), QStringLiteral("Honorário parcialmente Pago")},
        {QStringLiteral("N"), 1, QStringLiteral("GARE Pago"), QStringLiteral("Honorário Pago")},
    };
    for (const TCaso &c : casos) {
        EXPECT_EQ(TextoPagamentoGare(c.Pago, c.Fracao), c.Gare);
        EXPECT_EQ(TextoPagamentoHonorario(c.Pago, c.Fracao), c.Honorario);
    }
    TDividaTeste divida;
    divida.Ano = QStringLiteral("2019");
    divida.Execucao = processo;
    dados->Divida(divida, 50);
    // The fractions come from the debt's agreements (none here), the flags
    // from the process.
    Executar(QStringLiteral("update KOLT_EXECUCAO set GARE_PAGO = 'S', HONORARIO_PAGO = 'N' where ID_EXECUCAO = %1")
                 .arg(processo));
    const TPagamentosProcesso pagamentos = PagamentosProcesso(processo);
    EXPECT_EQ(pagamentos.Gare, QStringLiteral("GARE avulso Pago"));
    EXPECT_EQ(pagamentos.Honorario, QStringLiteral("Honorário sem Pagamento"));
}

// A bar whose clerk asks to stop after the first process.
class TBarraParaNoPrimeiro : public IControleProgresso
{
public:
    void InitProgress(int, const QString &texto, bool) override { Texto = texto; }
    void UpdateProgress(const QString &item) override { Itens.append(item); }
    void EndProgress() override {}
    bool ParadaSolicitada() const override { return !Itens.isEmpty(); }
    QString Texto;
    QStringList Itens;
};

TEST_P(DetalhesProcesso, AtualizacaoAposPesquisa)
{
    TFabrica<IAtualizaDivida>::Registrar([] { return std::make_unique<TAtualizaDivida>(); });
    const int formula = dados->Formula(QStringLiteral("KOLT"), QStringLiteral("Execução"), 2, QStringLiteral("P_MULTA"),
                                       QStringLiteral("1"), QStringLiteral("KOLT_LDivida"));
    // Gives each remaining output an item with expression '0', beside P_MULTA with '1'. The item
    // number is 1 + the greatest in the table, the order 1 + the greatest within this formula's
    // code.
    for (const char *saida : {"P_JUROS", "P_CORRECAO", "P_CORRIGIDO", "P_JUROS_CONT", "P_GARE", "P_GRU", "P_HONORARIOS"})
        Executar(QStringLiteral("insert into UVE_FORMULA (REF_FORMULA_ITEM, CODIGO, ORDEM, RESULTADO, EXPRESSAO) "
                                "values ((select max(REF_FORMULA_ITEM) + 1 from UVE_FORMULA), %1, "
                                "(select max(ORDEM) + 1 from UVE_FORMULA where CODIGO = %1), '%2', '0')")
                     .arg(formula)
                     .arg(QLatin1String(saida)));
    // An invalid date skips the change of D025, which is how nunca becomes a debt with no update
    // recorded.
    auto divida = [&](int execucao, int status, const QDateTime &atualizada) {
        TDividaTeste d;
        d.Ano = QStringLiteral("2019");
        d.Status = status;
        d.Execucao = execucao;
        const int id = dados->Divida(d, 10);
        if (atualizada.isValid())
            dados->AlterarDivida(id, QStringLiteral("D025"), atualizada);
        return id;
    };
    const QDateTime agora = ServerNow();
    const int ontem = divida(processo, 0, agora.addDays(-1));
    const int nunca = divida(processo, 0, QDateTime());
    divida(processo, 0, agora);            // updated today: left out
    const int suspensa = divida(processo, 6, agora.addDays(-3));
    const int segundo = Processo(QStringLiteral("400"), 2020);
    const int doSegundo = divida(segundo, 0, agora.addDays(-2));

    TParametrosProcessos parametros;
    parametros.FormulaExecucao = formula;
    {
        // Built while AtualizaDividas still has its default. Nothing may run here, as the lists
        // and the batch below need ontem still outdated.
        TAtualizacaoDividasProcessos nunca1(parametros);   // ATUADIEX 1: nothing at all
        EXPECT_FALSE(nunca1.AtualizaDividas(QString::number(ontem)));
        EXPECT_EQ(nunca1.AtualizarDivida({{processo, QStringLiteral("100/2020")}}, nullptr).Concluidos, 0);
    }
    parametros.AtualizaDividas = 0;
    TParametrosProcessos semFormula = parametros;
    semFormula.FormulaExecucao = formula + 50;
    EXPECT_EQ(TAtualizacaoDividasProcessos(semFormula).Formula(), 0);

    TAtualizacaoDividasProcessos atualizacao(parametros);
    // With one process per item, the bar can ask to stop between the two processes; a larger item
    // could finish both first.
    atualizacao.DefinirProcessosPorItem(1);
    EXPECT_EQ(atualizacao.Formula(), formula);
    EXPECT_EQ(atualizacao.DividasDesatualizadas(processo), (QStringList{QString::number(ontem), QString::number(nunca)}));
    // Set after atualizacao was built and meant for the new object only: the last checks expect
    // the batch to leave suspensa alone.
    parametros.AtualizarSuspensas = true;
    EXPECT_EQ(TAtualizacaoDividasProcessos(parametros).DividasDesatualizadas(processo),
              (QStringList{QString::number(ontem), QString::number(nunca), QString::number(suspensa)}));

    // The clerk stops after the first process and says yes to the question.
    TDialogosTeste dialogos;
    dialogos.respostas.enqueue(true);
    TBarraParaNoPrimeiro barra;
    TParadaComPergunta pergunta(&barra, QStringLiteral("Aviso"), QStringLiteral("Deseja Cancelar a Atualização?"), {});
    const TResultadoLote resultado = atualizacao.AtualizarDivida(
        {{processo, QStringLiteral("100/2020")}, {segundo, QStringLiteral("400/2020")}}, &pergunta);
    // An interruption keeps the work done: the first process counts in Concluidos and its two
    // chosen debts stay updated.
    EXPECT_TRUE(resultado.Interrompido);
    EXPECT_EQ(resultado.Concluidos, 1);
    EXPECT_EQ(dialogos.perguntas, QList<QString>{QStringLiteral("Deseja Cancelar a Atualização?")});
    EXPECT_EQ(barra.Texto, QStringLiteral("Processando..."));
    ASSERT_EQ(barra.Itens.size(), 1);
    EXPECT_TRUE(barra.Itens.first().contains(QStringLiteral("Atualizando Execução 100/2020")));
    const QString hoje = QStringLiteral("select count(*) from KOLT_LDIVIDA where D000 = %1 and D025 >= :HOJE");
    auto atualizadaHoje = [&](int d) {
        return ValorUnicoSQL(AliasPadrao, hoje.arg(d), {{QStringLiteral("HOJE"), QDateTime(ServerNow().date(), QTime(0, 0))}})
                   .toInt()
               == 1;
    };
    EXPECT_TRUE(atualizadaHoje(ontem));
    EXPECT_TRUE(atualizadaHoje(nunca));
    // Untouched for different reasons: suspensa was not chosen, while doSegundo belongs to the
    // process after the stop.
    EXPECT_FALSE(atualizadaHoje(suspensa));
    EXPECT_FALSE(atualizadaHoje(doSegundo));
}

// Runs the fixture's tests once per value of ServidoresDeTeste, with NomeServidorTeste naming each
// run.
INSTANTIATE_TEST_SUITE_P(Servidores, DetalhesProcesso, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
