/*
 * Runs the batch that turns court executions into instalment agreements, on each test server. The
 * tests store executions and debts, list them with ListarExecucoes, hand those rows to Gerar with
 * a configuration and its limits, and then read the agreement number back from the debts to
 * compare it with the result's Acordos, Ocorrencias and Erros. Validar and TotalParcelas are also
 * called directly, without a batch. The fixture supplies an update formula that adds nothing, so
 * the amounts a test writes are the amounts the batch weighs against the minimum. Two tests add a
 * temporary check constraint to make the server refuse one chosen row in the middle of a run.
 */
#include "AcordoPorLoteExecucao.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "Calculo.h"
#include "CatalogoBanco.h"
#include "DadosTeste.h"
#include "DialogosEstritos.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "dmValoresExecucao.h"
#include "FuncoesDatas.h"
#include "Info.h"

#include <gtest/gtest.h>

#include <QDate>

#include <functional>
#include <memory>

namespace {

// Each test gets a valid configuration and limits, one debtor and a data builder, and changes only
// what it is about. Info and the factory outlive the fixture, so whatever SetUp does to them has
// to be undone in TearDown.
class AcordoPorLoteExecucao : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because everything below it already works on the test
        // database.
        TesteBancoDividas::SetUp();
        // Info is global, so its session date is kept here for TearDown to restore. The batch then
        // runs with the server's date as the session date.
        FDataSessao = Info.Data;
        Info.Data = ServerNow().date();
        AtualizaGenerator(QStringLiteral("KOLT_CARNES_1"), QStringLiteral("KOLT_CARNES"), QStringLiteral("REFERENCIAL"));
        AtualizaGenerator(QStringLiteral("KOLT_PARCELAS_1"), QStringLiteral("KOLT_PARCELAS"), QStringLiteral("REFERENCIAL"));
        RegistrarValoresExecucao();
        FDados = std::make_unique<TDadosTeste>(AliasPadrao);
        // One debtor owns all the debts, so when the batch groups or separates processes the
        // difference comes from the inscription and not from the person.
        FDevedor = FDados->Pessoa(QStringLiteral("Executado"));
        // FORMEXEC holds the code of the formula with zero outputs. Updating a debt of 50
        // therefore leaves it at 50, still below the minimum of 100 set further down.
        Parametro(QStringLiteral("FORMEXEC"), QString::number(FormulaAtualizacao()));
        // The configuration's maximum is checked against this 12, which is why the validation case
        // that asks for 13 instalments is refused with 12 in its message.
        FLimites.MaxParExec = 12;
        FLimites.MaxParHono = 3;
        FConfig = TConfigAcordoExecucao::Padrao(FLimites, QDate(2026, 2, 10));
        // With these values the configuration passes Validar as it stands. The validation cases
        // rely on that: each one spoils a copy and expects the refusal to come from its own
        // change.
        FConfig.Processo = QStringLiteral("1/2026");
        FConfig.ValorMinimo = 100;
        FConfig.MaxParcelas = 12;
    }
    void TearDown() override
    {
        // A test that ends in the middle of a run can leave the calculation engine with users
        // counted. Each call releases one, until the next test starts from zero.
        while (CalculoUsuarios() > 0)
            CalculoFinaliza();
        Info.Data = FDataSessao;
        // The factory belongs to the process and not to the fixture, so it is removed here or
        // later tests would still find it.
        TFabrica<IValoresExecucao>::Remover();
        TesteBancoDividas::TearDown();
    }

    void Parametro(const QString &codigo, const QString &valor)
    {
        // Deleting first lets the same call serve for a new parameter and for one that the test
        // data already has, and leaves a single row for the code.
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = :P"),
                    {{QStringLiteral("P"), codigo}});
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, VALOR, TAMANHO) "
                                   "values ('KOLT', :P, '', 'C', :V, 255)"),
                    {{QStringLiteral("P"), codigo}, {QStringLiteral("V"), valor}});
    }

    // A debt update formula whose outputs are all 0.
    int FormulaAtualizacao()
    {
        // The next free code is the highest plus one. On an empty table max gives null, which
        // coalesce turns into 0, so the first code is 1.
        const int codigo = Valor(QStringLiteral("select coalesce(max(CODIGO), 0) + 1 from UVE_FORMULAS_DE_CALCULO")).toInt();
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_FORMULAS_DE_CALCULO (CODIGO, MODULO, NOME, TIPO, COMPETENCIA, TABELA, "
                                   "ATIVO) values (:C, 'KOLT', 'Zero', 2, '', 'KOLT_LDivida', 1)"),
                    {{QStringLiteral("C"), codigo}});
        // Incremented before use, so the eight lines get the orders 1 to 8.
        int ordem = 0;
        // An update formula must have a line for each of these outputs, even if it is only 0. With
        // one left out, preparing the update fails with an error that names it.
        for (const char *saida : {"P_MULTA", "P_JUROS", "P_CORRECAO", "P_CORRIGIDO", "P_JUROS_CONT", "P_GARE", "P_GRU",
                                  "P_HONORARIOS"}) {
            // Read again on each pass, because the row just inserted has raised the maximum.
            const int item = Valor(QStringLiteral("select coalesce(max(REF_FORMULA_ITEM), 0) + 1 from UVE_FORMULA")).toInt();
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("insert into UVE_FORMULA (REF_FORMULA_ITEM, CODIGO, ORDEM, RESULTADO, EXPRESSAO) "
                                       "values (:I, :C, :O, :R, '0')"),
                        {{QStringLiteral("I"), item}, {QStringLiteral("C"), codigo}, {QStringLiteral("O"), ++ordem},
                         {QStringLiteral("R"), QString::fromLatin1(saida)}});
        }
        return codigo;
    }

    // A debt filed in court under the execution.
    int Divida(int execucao, double valor, const QString &inscricao)
    {
        // The whole value goes in as tax with no fee, in a single instalment. Filing and execution
        // are set together because a debt that is not filed is not eligible for the batch.
        TDividaTeste divida;
        divida.Ano = QStringLiteral("2019");
        divida.Inscricao = inscricao;
        divida.Devedor = FDevedor;
        divida.Ajuizamento = QStringLiteral("S");
        divida.Execucao = execucao;
        return FDados->Inscrever(divida, {{valor, 0, QDate(2019, 3, 10)}}).Divida;
    }

    QVariant Valor(const QString &sql, const TValoresSQL &valores = {}) { return ValorUnicoSQL(AliasPadrao, sql, valores); }
    // D012 holds the number of the debt's agreement. Null is read as 0, so 0 means no agreement
    // and the tests can compare the result directly with the numbers in Acordos.
    int Acordo(int divida)
    {
        return Valor(QStringLiteral("select coalesce(D012, 0) from KOLT_LDIVIDA where D000 = :D"), {{QStringLiteral("D"), divida}})
            .toInt();
    }

    std::unique_ptr<TDadosTeste> FDados;
    int FDevedor = 0;
    QDate FDataSessao;
    // The tests read its messages to prove that a batch reported through its result and opened no
    // message box.
    TDialogosEstritos FDialogos;
    TLimitesAcordoExecucao FLimites;
    TConfigAcordoExecucao FConfig;
};

// The settings are refused in the order the clerk corrects them, each
// pointing at its field.
TEST_P(AcordoPorLoteExecucao, ValidarConfiguracao)
{
    using C = TCampoConfigExecucao;
    struct TCaso { std::function<void(TConfigAcordoExecucao &)> Mudar; C Campo; QString Mensagem; };
    // A process number of blanks counts as missing. In the fifth case 5 and 4 are each within
    // their own limits, so the configuration gets as far as the comparison between them, and the
    // refusal points at the minimum rather than the maximum.
    const QList<TCaso> casos = {
        {[](auto &c) { c.Processo = QStringLiteral("  "); }, C::Processo,
         QStringLiteral("É obrigatório informar um número de processo.")},
        {[](auto &c) { c.ValorMinimo = 0; }, C::ValorMinimo,
         QStringLiteral("Valor mínimo da parcela para acordo deve ser maior do que 0 (Zero).")},
        {[](auto &c) { c.MinParcelas = 0; }, C::MinParcelas,
         QStringLiteral("Mínimo de parcelas para o acordo deve ser maior ou igual a 1 (Um).")},
        {[](auto &c) { c.MaxParcelas = 13; }, C::MaxParcelas,
         QStringLiteral("Máximo de parcelas para o acordo não pode ser maior do que 12.")},
        {[](auto &c) { c.MinParcelas = 5; c.MaxParcelas = 4; }, C::MinParcelas,
         QStringLiteral("Mínimo de parcelas para o acordo não pode ser maior do que o número máximo de parcelas.")},
        {[](auto &c) { c.ParcelasHonorarios = 0; }, C::ParcelasHonorarios,
         QStringLiteral("Mínimo de parcelas para o parcelamento de Honorário deve ser maior ou igual a 1 (Um).")},
        // Fees paid inside the agreement: their number is not checked.
        {[](auto &c) { c.ParcelasHonorarios = 0; c.HonorariosPagamento = TFormaPagamento::fpRateio; }, C::Nenhum, QString()},
    };
    for (const TCaso &caso : casos) {
        // A fresh copy for each case keeps one case's bad value from causing the refusal of the
        // next.
        TConfigAcordoExecucao config = FConfig;
        caso.Mudar(config);
        const TFalhaConfigExecucao falha = TAcordoPorLoteExecucao::Validar(config, FLimites);
        EXPECT_EQ(falha.Mensagem, caso.Mensagem);
        EXPECT_EQ(falha.Campo, caso.Campo) << caso.Mensagem.toStdString();
    }
}

// The eligible total over the minimum, truncated, at most the maximum.
TEST_P(AcordoPorLoteExecucao, TotalParcelas)
{
    const int execucao = FDados->Execucao(0, QStringLiteral("10"), 2020);
    Divida(execucao, 600, QStringLiteral("6001"));
    Divida(execucao, 400, QStringLiteral("6001"));
    // The debts add up to 1000. 1000 / 150 is 6.67, cut to 6, and a maximum of 5 lowers that to 5.
    // 1000 / 1500 is below one instalment and gives 0, as does an empty list of processes.
    EXPECT_EQ(TAcordoPorLoteExecucao::TotalParcelas({execucao}, 150, 12), 6);
    EXPECT_EQ(TAcordoPorLoteExecucao::TotalParcelas({execucao}, 150, 5), 5);
    EXPECT_EQ(TAcordoPorLoteExecucao::TotalParcelas({execucao}, 1500, 12), 0);
    EXPECT_EQ(TAcordoPorLoteExecucao::TotalParcelas({}, 150, 12), 0);
}

// Only the process's debts without agreement, filed, open or suspended
// count; the suspended one does.
TEST_P(AcordoPorLoteExecucao, TotalParcelasSoDividasElegiveis)
{
    const int execucao = FDados->Execucao(0, QStringLiteral("11"), 2020);
    // This 300 and the suspended 200 are the eligible part: 500 / 100 gives the 5 expected at the
    // end. Each ineligible debt is worth 1000, so counting even one would raise the result to 15,
    // which the maximum of 99 would not hide.
    Divida(execucao, 300, QStringLiteral("6011"));
    struct TCaso { QString Mudanca; double Valor; };
    const QList<TCaso> casos = {
        {QStringLiteral("D029 = 2"), 200},                 // suspended: counts
        {QStringLiteral("D012 = 99999, D029 = 1"), 1000},  // in agreement
        {QStringLiteral("D029 = 3"), 1000},                // closed
        {QStringLiteral("D016 = 'N'"), 1000},              // not filed
        {QStringLiteral("D016 = null"), 1000},
        {QStringLiteral("D029 = null"), 1000},
    };
    // Each debt is created eligible and then altered by its SET clause, so that clause is the only
    // thing that can exclude it. A null filing or status excludes the debt too: it is not read as
    // filed or as open.
    for (const TCaso &caso : casos) {
        const int divida = Divida(execucao, caso.Valor, QStringLiteral("6011"));
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set %1 where D000 = :D").arg(caso.Mudanca),
                    {{QStringLiteral("D"), divida}});
    }
    EXPECT_EQ(TAcordoPorLoteExecucao::TotalParcelas({execucao}, 100, 99), 5);
}

// More processes than one read takes: every process's debts count once.
TEST_P(AcordoPorLoteExecucao, TotalParcelasDeMuitosProcessos)
{
    QList<int> execucoes;
    for (int i = 0; i < 103; ++i) {
        const int execucao = FDados->Execucao(0, QString::number(1000 + i), 2021);
        Divida(execucao, 10, QString::number(7000 + i));
        execucoes.append(execucao);
    }
    // One listed twice, in another slice, counts once.
    execucoes.append(execucoes.first());
    // 103 debts of 10 make 1030, and 1030 / 10 is 103. Reading the repeated process twice would
    // give 104, and the maximum of 500 is high enough to let that show.
    EXPECT_EQ(TAcordoPorLoteExecucao::TotalParcelas(execucoes, 10, 500), 103);
}

// Grouped: two processes of one inscription make one agreement; a process
// with debts of two inscriptions, a seized one and one below the minimum
// make none, each with its log line.
TEST_P(AcordoPorLoteExecucao, AgrupadoPorInscricao)
{
    const int e1 = FDados->Execucao(0, QStringLiteral("21"), 2020);
    const int e2 = FDados->Execucao(0, QStringLiteral("22"), 2020);
    const int mista = FDados->Execucao(0, QStringLiteral("23"), 2020);
    const int penhorada = FDados->Execucao(0, QStringLiteral("24"), 2020);
    const int pequena = FDados->Execucao(0, QStringLiteral("25"), 2020);
    const int d1 = Divida(e1, 300, QStringLiteral("6101"));
    const int d2 = Divida(e2, 200, QStringLiteral("6101"));
    // Both debts are well above the minimum of 100, so only the differing inscriptions can keep
    // this process out.
    const int m1 = Divida(mista, 300, QStringLiteral("6102"));
    const int m2 = Divida(mista, 300, QStringLiteral("6103"));
    const int p1 = Divida(penhorada, 500, QStringLiteral("6104"));
    const int s1 = Divida(pequena, 50, QStringLiteral("6105"));
    // The seizure's number and year are the 7/2025 quoted in the log line below. LIBERAR_ACORDO =
    // 0 on the detail row is what blocks the debt from an agreement.
    ExecutarSQL(AliasPadrao, QStringLiteral("insert into KOLT_PENHORA (ID_PENHORA, NR_PENHORA, ANO_PENHORA, ST_PENHORA, TP_PENHORA) "
                                            "values (951, 7, 2025, 0, 0)"), {});
    ExecutarSQL(AliasPadrao, QStringLiteral("insert into KOLT_PENHORA_DETALHE (ID_PENHORA, ID_DIVIDA, LIBERAR_ACORDO) values (951, :D, 0)"),
                {{QStringLiteral("D"), p1}});

    // The condition goes into the listing query as it is, so it has to use that query's alias A.
    const QList<TExecucaoListada> lista = TAcordoPorLoteExecucao::ListarExecucoes(
        QStringLiteral("A.ID_EXECUCAO in (%1, %2, %3, %4, %5)").arg(e1).arg(e2).arg(mista).arg(penhorada).arg(pequena));
    ASSERT_EQ(lista.size(), 6);   // the mixed process once per inscription

    FConfig.Agrupar = true;
    TAcordoPorLoteExecucao lote(nullptr);
    const TResultadoAcordoExecucao r = lote.Gerar(lista, FConfig, FLimites);

    ASSERT_EQ(r.Acordos.size(), 1) << r.Erros.join(QLatin1Char('\n')).toStdString();
    // Both debts carry the same number, which proves one agreement across two processes and not
    // one agreement for each.
    EXPECT_EQ(Acordo(d1), r.Acordos.first());
    EXPECT_EQ(Acordo(d2), r.Acordos.first());
    for (const int d : {m1, m2, p1, s1})
        EXPECT_EQ(Acordo(d), 0);
    const QString ocorrencias = r.Ocorrencias.join(QLatin1Char('\n'));
    EXPECT_TRUE(ocorrencias.contains(QStringLiteral("Acordo feito, ID Execução: %1,%2").arg(e1).arg(e2)));
    EXPECT_TRUE(ocorrencias.contains(QStringLiteral("Processo de execução de ID %1 não pôde ser agrupado por inscrição por "
                                                    "conter débitos de inscrições diferentes").arg(mista)));
    EXPECT_TRUE(ocorrencias.contains(QStringLiteral("Não foi criado acordo para a execução nº %1: A dívida de referencial "
                                                    "[%2] está em penhora no lote [7/2025] e bloqueada para acordo")
                                         .arg(penhorada)
                                         .arg(p1)));
    // The batch has two lists: the process below the minimum (50 against 100) is reported in
    // Erros, while the seizure and the mixed inscriptions are reported in Ocorrencias.
    EXPECT_TRUE(r.Erros.contains(QStringLiteral("ID de Execução: %1 - Valor total da execução menor do que o valor mínimo "
                                                "para acordo.").arg(pequena)));
}

// One by one, the process with debts of two inscriptions gets one agreement
// over all its debts on its first row; its second row finds none left and
// tries no agreement over them (no error, no message).
TEST_P(AcordoPorLoteExecucao, IndividualUmAcordoPorProcesso)
{
    const int mista = FDados->Execucao(0, QStringLiteral("31"), 2020);
    const int m1 = Divida(mista, 300, QStringLiteral("6201"));
    const int m2 = Divida(mista, 300, QStringLiteral("6202"));
    const QList<TExecucaoListada> lista =
        TAcordoPorLoteExecucao::ListarExecucoes(QStringLiteral("A.ID_EXECUCAO = %1").arg(mista));
    // Two rows for one process, one for each inscription. The test depends on this, since the
    // second row is the one that must find nothing left to do.
    ASSERT_EQ(lista.size(), 2);
    TAcordoPorLoteExecucao lote(nullptr);
    const TResultadoAcordoExecucao r = lote.Gerar(lista, FConfig, FLimites);
    ASSERT_EQ(r.Acordos.size(), 1) << r.Erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Acordo(m1), r.Acordos.first());
    EXPECT_EQ(Acordo(m2), r.Acordos.first());
    EXPECT_TRUE(r.Erros.isEmpty()) << r.Erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(FDialogos.mensagens.isEmpty());
}

// The debts of all processes are brought up to date in one run first; when
// that run fails, each process updates its own as it comes: the processes
// before the failing one keep their agreements and the run ends there.
TEST_P(AcordoPorLoteExecucao, FalhaNaAtualizacaoParaNoProcesso)
{
    const int e1 = FDados->Execucao(0, QStringLiteral("51"), 2020);
    const int e2 = FDados->Execucao(0, QStringLiteral("52"), 2020);
    const int e3 = FDados->Execucao(0, QStringLiteral("53"), 2020);
    // D025 receives the date of a debt's update and is still null here. The constraint added below
    // can therefore be created, and it refuses a write only when the second debt is stamped.
    const int d1 = Divida(e1, 500, QStringLiteral("6401"));
    const int d2 = Divida(e2, 500, QStringLiteral("6402"));
    const int d3 = Divida(e3, 500, QStringLiteral("6403"));
    // The server refuses the second process's debt update.
    Banco().Executar(QStringLiteral("alter table KOLT_LDIVIDA add constraint CK_LOTE_TESTE check (D025 is null or D000 <> %1)")
                         .arg(d2));
    const QList<TExecucaoListada> lista = TAcordoPorLoteExecucao::ListarExecucoes(
        QStringLiteral("A.ID_EXECUCAO in (%1, %2, %3)").arg(e1).arg(e2).arg(e3));
    ASSERT_EQ(lista.size(), 3);
    TAcordoPorLoteExecucao lote(nullptr);
    // A failed update is not treated like a refused agreement, which the batch logs before going
    // on: here the exception leaves Gerar and the third process is never reached.
    EXPECT_THROW(lote.Gerar(lista, FConfig, FLimites), EKoltErro);
    // EXPECT_THROW catches whatever Gerar throws, so the constraint is dropped whether or not the
    // expected error came.
    Banco().Executar(QStringLiteral("alter table KOLT_LDIVIDA drop constraint CK_LOTE_TESTE"));
    EXPECT_GT(Acordo(d1), 0);
    EXPECT_EQ(Acordo(d2), 0);
    EXPECT_EQ(Acordo(d3), 0);
}

// The payoff guides go with their process's agreement: a process that gets
// none (below the minimum) keeps its guide open.
TEST_P(AcordoPorLoteExecucao, GuiasCanceladasSoComOAcordo)
{
    const int feita = FDados->Execucao(0, QStringLiteral("41"), 2020);
    const int pequena = FDados->Execucao(0, QStringLiteral("42"), 2020);
    const int d1 = Divida(feita, 500, QStringLiteral("6301"));
    const int d2 = Divida(pequena, 50, QStringLiteral("6302"));
    QList<int> guias;
    // One guide for each debt, alike but for the debt. The different outcomes below can then only
    // come from whether the process got its agreement.
    for (const int d : {d1, d2}) {
        const int guia = FDados->Guia(QStringLiteral("KOLT"), QDate(2026, 1, 20), 10, 0);
        FDados->DetalheGuia(guia, 1, d, QStringLiteral("KOLT"), 10);
        guias.append(guia);
    }
    FConfig.CancelarGuias = true;
    TAcordoPorLoteExecucao lote(nullptr);
    const TResultadoAcordoExecucao r = lote.Gerar(
        TAcordoPorLoteExecucao::ListarExecucoes(QStringLiteral("A.ID_EXECUCAO in (%1, %2)").arg(feita).arg(pequena)), FConfig,
        FLimites);
    ASSERT_EQ(r.Acordos.size(), 1) << r.Erros.join(QLatin1Char('\n')).toStdString();
    auto status = [&](int guia) {
        return Valor(QStringLiteral("select STATUS from ZEQ_LOTE_PARCELAS where REFERENCIAL = :G"), {{QStringLiteral("G"), guia}})
            .toInt();
    };
    // A cancelled guide ends with status 6. The guide of the process without an agreement must
    // stay below that.
    EXPECT_EQ(status(guias.at(0)), 6);
    EXPECT_LT(status(guias.at(1)), 6);
    EXPECT_TRUE(r.Ocorrencias.contains(QStringLiteral("Guias de quitação cancelada. ID Execução: %1").arg(feita)));
}

// An agreement the server refuses halfway (its process's update) leaves
// nothing of itself, its guide open included, and the run goes on: the
// processes before and after it keep theirs. The refusal's reason is in
// the run's log, and no message box stops the run.
TEST_P(AcordoPorLoteExecucao, AcordoRecusadoNaoDeixaNadaEOLoteSegue)
{
    const int e1 = FDados->Execucao(0, QStringLiteral("71"), 2020);
    const int e2 = FDados->Execucao(0, QStringLiteral("72"), 2020);
    const int e3 = FDados->Execucao(0, QStringLiteral("73"), 2020);
    const QList<int> dividas{Divida(e1, 500, QStringLiteral("6701")), Divida(e2, 500, QStringLiteral("6702")),
                             Divida(e3, 500, QStringLiteral("6703"))};
    const int guia = FDados->Guia(QStringLiteral("KOLT"), QDate(2026, 1, 20), 10, 0);
    // The guide belongs to the middle process, the one that will be refused. With CancelarGuias
    // on, its cancellation has to be undone along with the agreement.
    FDados->DetalheGuia(guia, 1, dividas.at(1), QStringLiteral("KOLT"), 10);
    FConfig.CancelarGuias = true;
    // Puts the refused debt's reference into the query. arg replaces only the %1 marker, so the
    // percent signs of the LIKE patterns reach the server unchanged.
    const auto contar = [&](const QString &sql) { return Valor(sql.arg(dividas.at(1))).toInt(); };
    // Earlier audit lines may already match this pattern, so the test compares the count before
    // and after instead of expecting zero.
    const int auditoriaAntes = contar(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA like '%Divs: [%1]%'"));
    // The process has no ID_CARNE yet, so the constraint can be added. It fails only when the
    // batch writes the agreement to this process, by which time other rows of the agreement have
    // been written.
    Banco().Executar(QStringLiteral("alter table KOLT_EXECUCAO add constraint CK_LOTE_TESTE check (ID_CARNE is null or "
                                    "ID_EXECUCAO <> %1)").arg(e2));
    TAcordoPorLoteExecucao lote(nullptr);
    const TResultadoAcordoExecucao r = lote.Gerar(
        TAcordoPorLoteExecucao::ListarExecucoes(QStringLiteral("A.ID_EXECUCAO in (%1, %2, %3)").arg(e1).arg(e2).arg(e3)),
        FConfig, FLimites);
    Banco().Executar(QStringLiteral("alter table KOLT_EXECUCAO drop constraint CK_LOTE_TESTE"));
    ASSERT_EQ(r.Acordos.size(), 2) << r.Erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Acordo(dividas.at(0)), r.Acordos.at(0));
    EXPECT_EQ(Acordo(dividas.at(2)), r.Acordos.at(1));
    // Told once, though its chunk ran again to undo it alone.
    const QString cabecalho = QStringLiteral("Erro ao fazer acordo, ID Execução: %1").arg(e2);
    EXPECT_EQ(r.Erros.count(cabecalho), 1) << r.Erros.join(QLatin1Char('\n')).toStdString();
    // The first process must not be logged twice either, even if the work is repeated to isolate
    // the refused one.
    EXPECT_EQ(r.Ocorrencias.count(QStringLiteral("Acordo feito, ID Execução: %1").arg(e1)), 1);
    // The reason is the entry right after the heading. value returns an empty string past the end
    // of the list, so a heading with no reason fails the check instead of reading out of range.
    const qsizetype erro = r.Erros.indexOf(cabecalho);
    ASSERT_GE(erro, 0);
    EXPECT_FALSE(r.Erros.value(erro + 1).isEmpty());
    EXPECT_TRUE(FDialogos.mensagens.isEmpty());
    EXPECT_EQ(Acordo(dividas.at(1)), 0);
    // The next checks go through the places an agreement writes to: the debt's status, the
    // KOLT_CARNES rows, the history, the audit and the guide. None may keep a trace of the refused
    // one.
    EXPECT_EQ(contar(QStringLiteral("select count(*) from KOLT_LDIVIDA where D000 = %1 and D029 = 1")), 0);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from KOLT_CARNES where REFERENCIAL_DADOS = %1")), 0);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from KOLT_ACDIV_HISTORICO where REF_DIVIDA = %1")), 0);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA like '%Divs: [%1]%'")),
              auditoriaAntes);
    EXPECT_LT(Valor(QStringLiteral("select STATUS from ZEQ_LOTE_PARCELAS where REFERENCIAL = :G"), {{QStringLiteral("G"), guia}})
                  .toInt(),
              6);
}

// Repeats each TEST_P above for every server that ServidoresDeTeste returns, with the server's
// name in the test name.
INSTANTIATE_TEST_SUITE_P(Servidores, AcordoPorLoteExecucao, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
