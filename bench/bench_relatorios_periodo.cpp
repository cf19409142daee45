// The period reports against the engine's own speed, on an embedded
// Firebird file and on PostgreSQL too when KOLT_TEST_PG names a server.
// The generator's set has its execution data and its report option (with
// the period reports' cancelled debts and processes in agreement,
// GeradorRelatoriosPeriodo.h).
//   - resumo_anual: the annual summary of 2024 over the four origins (24
//     monthly statements); bare, the instalments due and paid in each month
//     read row by row by two prepared forward-only queries.
//   - cancelamentos: the cancelled debts of 2024 with their occurrences;
//     bare, the same debts, their details and their occurrences read row
//     by row.
//   - execucoes_periodo: the processes in agreement of 2024 with the
//     summary; bare, the processes, their debts' carnês, instalments and
//     fees movements read row by row.
//   - ocorrencias: the occurrences of execution processes of 2024; bare,
//     the same occurrences with their process, first debt, kind, user,
//     debtor and the process's history.
//   - lancamentos: the agreement instalments due in 2024; bare, the same
//     instalments with their carnê's count and debtor, in the report's order.
//   - cancelamentos_pdf: the cancelled debts printed into a PDF, against
//     the same bare reads followed by the engine's plain list of as many
//     pages (ImpressaoRelatorioBench.h).
// Program and bare runs alternate on fresh copies of the generated
// database, as ComparacaoBench.h runs them.
//   build/bench/bench/kolt_bench_relatorios_periodo [--verbose] [--filtro=TEXTO]
// KOLT_BENCH_DIVIDAS sets how many debts the generator makes (100,000 when unset).

#include "AcoesDividaBench.h"
#include "Banco.h"
#include "BancoGeradoBench.h"
#include "ControleProgresso.h"
#include "Excecoes.h"
#include "ImpressaoRelatorioBench.h"
#include "LeituraNuaBench.h"
#include "Q_CancelamentoPorPeriodo.h"
#include "RelDivida.h"
#include "RelExecucoesOcorrencias.h"
#include "relExecucoesPeriodoAnalitico.h"
#include "relLancamentos.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTime>

#include <benchmark/benchmark.h>

namespace {

// Times six reports over the year 2024, each beside plain SQL reads of the rows it covers. A side
// is a callable that returns the closure to be run: the report closures build a new report object
// on each run, while the bare sides prepare their statements in the outer call and leave only
// binding, executing and reading to the closure. main pairs the two sides by name and hands them
// to CompararAcoesBench. The date constants feed both sides, and the statement lists are built
// from them at static initialisation, so they must stay defined above those lists.
constexpr quint32 brper_Semente = 13;
const QDate brper_Inicio(2024, 1, 1);
const QDate brper_Fim(2024, 12, 31);

// TRelDivida::Processar takes a progress control by reference, so one has to be given. These
// overrides do nothing, which keeps progress display out of the measured time.
class brper_Progresso : public IControleProgresso
{
public:
    void InitProgress(int, const QString &, bool) override {}
    void UpdateProgress(const QString &) override {}
    void EndProgress() override {}
};

// Gives midnight at the start of the day, as a value ready to bind. The statements compare with >=
// the first day and < the day after the last, so the whole of 31 December 2024 is covered by an
// upper bound of 2025-01-01 00:00, whatever time a row carries.
QVariant brper_Momento(const QDate &dia)
{
    return QDateTime(dia, QTime(0, 0));
}

// The query is held by shared pointer because the closures that use it are stored in
// std::function, which copies them. Every copy then works on the same prepared statement and keeps
// it alive, and a closure that is not mutable can still execute it through the pointer.
std::shared_ptr<QSqlQuery> brper_Preparar(QSqlDatabase &db, const QString &sql)
{
    auto q = std::make_shared<QSqlQuery>(db);
    PrepararLeituraNua(*q, sql);
    return q;
}

// A bare side: each statement run once with its values, its rows read.
TLadoBench brper_Nua(const QList<std::pair<QString, QVariantList>> &leituras)
{
    // main calls brper_Nua while it is still building its argument list. The connection is
    // therefore looked up and the statements prepared only when this inner callable is invoked.
    return [leituras]() -> std::function<void()> {
        // The false argument returns the connection without opening it, so it must already be open
        // when the side is built.
        QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
        QList<std::pair<std::shared_ptr<QSqlQuery>, QVariantList>> preparadas;
        for (const auto &[sql, valores] : leituras)
            preparadas.append({brper_Preparar(db, sql), valores});
        return [preparadas] {
            double soma = 0;
            qsizetype linhas = 0;
            // The sum and the row count run on across all the statements. The check below
            // therefore fails the run only when none of them returned a row, not when a single one
            // came back empty.
            for (const auto &[q, valores] : preparadas)
                LerPreparadaNua(*q, valores, soma, linhas);
            benchmark::DoNotOptimize(soma);
            if (linhas == 0)
                throw EKoltErro(QStringLiteral("a leitura nua não leu linhas"));
        };
    };
}

// The year is written here and again in the dates of brper_ResumoAnualNua; both have to change
// together for the two sides to cover the same months.
std::function<void()> brper_ResumoAnual()
{
    return [] {
        TRelDivida resumo;
        brper_Progresso progresso;
        resumo.Processar(2024, TRelDivida::OrigensDisponiveis, progresso);
        benchmark::DoNotOptimize(&resumo);
    };
}

// Does not go through brper_Nua, which runs each statement once with one set of values. Here two
// prepared statements are bound again for each month, giving 2 x 12 = 24 executions per run.
TLadoBench brper_ResumoAnualNua()
{
    return []() -> std::function<void()> {
        QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
        // Common tail of both statements. It begins with a space and ends inside the where clause,
        // so what is put before it must be a bare select list and what follows must start with "
        // and".
        const QString de = QStringLiteral(
            " from KOLT_PARCELAS p join KOLT_CARNES c on (c.REFERENCIAL = p.REFERENCIAL_CARNE)"
            " join KOLT_LDIVIDA d on (d.D000 = c.REFERENCIAL_DADOS)"
            " where d.D001 in ('BLQ', 'IPTU', 'PONF', 'ZOC') and c.STATUS > 1");
        // An instalment is placed by its due date here and by its payment date in the next
        // statement. One due in March and paid in May is read by this statement when mes is 3 and
        // by the other when mes is 5.
        auto vencidas = brper_Preparar(db, QStringLiteral("select p.VALOR, p.STATUS, p.DATA_PAGTO") + de +
                                               QStringLiteral(" and p.PARCELA > 0 and p.VENCIMENTO >= ? and p.VENCIMENTO < ?"));
        // The instalment test is <> 0, not the > 0 used for those due, so negative instalment
        // numbers are counted among the paid rows only.
        auto pagas = brper_Preparar(db, QStringLiteral("select p.VLR_PAGO") + de +
                                            QStringLiteral(" and p.PARCELA <> 0 and p.STATUS in (4, 5, 12)"
                                                           " and p.DATA_PAGTO >= ? and p.DATA_PAGTO < ?"));
        return [vencidas, pagas] {
            double soma = 0;
            qsizetype linhas = 0;
            for (int mes = 1; mes <= 12; ++mes) {
                const QDate inicio(2024, mes, 1);
                // The upper bound is the first day of the next month, which spares any reckoning
                // of month lengths: month 2 binds 2024-02-01 and 2024-03-01, taking in the 29th,
                // and month 12 binds 2024-12-01 and 2025-01-01.
                const QVariantList valores{brper_Momento(inicio), brper_Momento(inicio.addMonths(1))};
                LerPreparadaNua(*vencidas, valores, soma, linhas);
                LerPreparadaNua(*pagas, valores, soma, linhas);
            }
            benchmark::DoNotOptimize(soma);
            if (linhas == 0)
                throw EKoltErro(QStringLiteral("a leitura nua não leu linhas"));
        };
    };
}

// Shared by the timed opening and the printed report. The tribute '01' is also written into each
// statement of brper_LeiturasCancelamentos, so a change here has to be made there too.
TFiltroCancelamento brper_FiltroCancelamento()
{
    TFiltroCancelamento filtro;
    filtro.Inicio = brper_Inicio;
    filtro.Fim = brper_Fim;
    filtro.Tributos = {QStringLiteral("01")};
    return filtro;
}

std::function<void()> brper_Cancelamentos()
{
    return [] {
        TQ_CancelamentoPorPeriodo relatorio;
        relatorio.Abrir(brper_FiltroCancelamento());
        benchmark::DoNotOptimize(&relatorio);
    };
}

// Each statement has two placeholders, bound by position as start and then end. The debts, their
// details and their occurrences are read separately instead of in one join, so a debt with two
// details and three occurrences gives 1 + 2 + 3 rows and not 2 x 3.
const QList<std::pair<QString, QVariantList>> brper_LeiturasCancelamentos{
    {QStringLiteral("select d.D000, d.D019, d.D004, d.D039, d.D038, d.D034, d.D035, d.D036, p.NOME_RAZAO, t.DESCRICAO "
                    "from KOLT_LDIVIDA d left join ROJ_PESSOA p on (p.ID_PESSOA = d.D011) "
                    "join ZEQ_TRIBUTOS t on (t.TRIBUTO = d.D020) "
                    "where d.D029 = 4 and d.D039 >= ? and d.D039 < ? and t.TRIBUTO = '01'"),
     {brper_Momento(brper_Inicio), brper_Momento(brper_Fim.addDays(1))}},
    {QStringLiteral("select k.VALOR_IMPOSTO, k.VALOR_TAXA from KOLT_DETALHE k join KOLT_LDIVIDA d on (d.D000 = k.REF_LDIVIDA) "
                    "where d.D029 = 4 and d.D039 >= ? and d.D039 < ? and d.D020 = '01'"),
     {brper_Momento(brper_Inicio), brper_Momento(brper_Fim.addDays(1))}},
    {QStringLiteral("select o.REF_ORIGEM, o.PROCESSO, o.DATA, o.HISTORICO from UVE_OCORRENCIAS o "
                    "join KOLT_LDIVIDA d on (d.D000 = o.REF_ORIGEM) "
                    "where o.TIPO = 'KOCD' and o.MOTIVO in (120, 125) and o.ATIVO = 1 and d.D029 = 4 "
                    "and d.D039 >= ? and d.D039 < ? and d.D020 = '01'"),
     {brper_Momento(brper_Inicio), brper_Momento(brper_Fim.addDays(1))}}};

// Serves two purposes in main: it is the timed printing, where the result is dropped, and it is
// the function that gives LadoListaNuaBench its page count.
int brper_ImprimirCancelamentos()
{
    TQ_CancelamentoPorPeriodo relatorio;
    const TFiltroCancelamento filtro = brper_FiltroCancelamento();
    relatorio.Abrir(filtro);
    // The layout is obtained by reference from the report, so the report object stays in scope
    // until the page count has been read. That count is asked for after PdfBench has printed the
    // layout.
    TRelatorioLayout &layout = relatorio.Relatorio(TQ_CancelamentoPorPeriodo::Titulo(filtro.Inicio, filtro.Fim));
    benchmark::DoNotOptimize(PdfBench(layout).size());
    return layout.PaginasImpressas();
}

// The period goes in as months and years, here January to December 2024. The bare statements take
// theirs from brper_Inicio and brper_Fim, so the two must be kept in step.
TOpcoesExecucoesPeriodo brper_OpcoesExecucoes()
{
    TOpcoesExecucoesPeriodo opcoes;
    opcoes.MesInicio = 1;
    opcoes.MesFim = 12;
    opcoes.AnoInicio = opcoes.AnoFim = 2024;
    return opcoes;
}

std::function<void()> brper_Execucoes()
{
    return [] {
        TrelExecucoesPeriodoAnalitico relatorio;
        // The date is fixed instead of being taken from the clock, so the report receives the same
        // argument on whatever day the benchmark runs.
        relatorio.Abrir(brper_OpcoesExecucoes(), QDate(2025, 6, 10));
        benchmark::DoNotOptimize(&relatorio);
    };
}

// Fragment with two placeholders that follows a select list. It must be defined before
// brper_LeiturasExecucoes, which copies its text during static initialisation.
const QString brper_ProcessosDoPeriodo = QStringLiteral(
    "from KOLT_EXECUCAO GE join KOLT_CARNES GC on (GC.REFERENCIAL = GE.ID_CARNE) "
    "where GE.STATUS = 1 and GC.DATA_CRIACAO >= ? and GC.DATA_CRIACAO < ?");

// Each statement holds the fragment once and so binds exactly two values. The closing parentheses
// come after it: none when it ends the main select, one when it sits in a subselect, two when that
// subselect is nested in the one that picks the debts.
const QList<std::pair<QString, QVariantList>> brper_LeiturasExecucoes{
    {QStringLiteral("select GE.ID_EXECUCAO, GE.VL_AJUIZADO, GE.ID_LOTE, GC.REFERENCIAL_DADOS, GC.DATA_CRIACAO ") +
         brper_ProcessosDoPeriodo,
     {brper_Momento(brper_Inicio), brper_Momento(brper_Fim.addDays(1))}},
    {QStringLiteral("select d.D000, d.D001, d.D019 from KOLT_LDIVIDA d where d.ID_EXECUCAO in (select GE.ID_EXECUCAO ") +
         brper_ProcessosDoPeriodo + u')',
     {brper_Momento(brper_Inicio), brper_Momento(brper_Fim.addDays(1))}},
    {QStringLiteral("select p.REFERENCIAL_CARNE, p.STATUS, p.VALOR, p.VENCIMENTO, p.DATA_PAGTO from KOLT_PARCELAS p "
                    "join KOLT_CARNES c on (c.REFERENCIAL = p.REFERENCIAL_CARNE) "
                    "where p.PARCELA > 0 and c.REFERENCIAL_DADOS in (select d.D000 from KOLT_LDIVIDA d "
                    "where d.ID_EXECUCAO in (select GE.ID_EXECUCAO ") +
         brper_ProcessosDoPeriodo + QStringLiteral("))"),
     {brper_Momento(brper_Inicio), brper_Momento(brper_Fim.addDays(1))}},
    {QStringLiteral("select m.REFERENCIAL_CARNE, m.VALOR from KOLT_MOVIMENTOS m "
                    "join KOLT_CARNES c on (c.REFERENCIAL = m.REFERENCIAL_CARNE) "
                    "where m.CONTA = 21 and c.REFERENCIAL_DADOS in (select d.D000 from KOLT_LDIVIDA d "
                    "where d.ID_EXECUCAO in (select GE.ID_EXECUCAO ") +
         brper_ProcessosDoPeriodo + QStringLiteral("))"),
     {brper_Momento(brper_Inicio), brper_Momento(brper_Fim.addDays(1))}}};

std::function<void()> brper_Ocorrencias()
{
    return [] {
        TOcorrenciasExecucoes ocorrencias;
        TFiltroExecucoesOcorrencias filtro;
        filtro.Inicio = brper_Inicio;
        filtro.Fim = brper_Fim;
        ocorrencias.Filtrar(filtro);
        benchmark::DoNotOptimize(&ocorrencias);
    };
}

// The subselect ties each process to its lowest debt, so an occurrence gives one row even if the
// process has several: with debts 40 and 57 only 40 is joined. Adding 0 makes it the minimum of an
// expression, which a plain index on D000 cannot serve. A process without debts drops out through
// the inner join, while a missing kind, user or debtor only leaves nulls.
const QList<std::pair<QString, QVariantList>> brper_LeiturasOcorrencias{
    {QStringLiteral("select ao.REFERENCIAL, ao.DATA, ao.HISTORICO, GE.ID_EXECUCAO, GE.PR_EXECUCAO, GE.STATUS, "
                    "GE.PROCESSO_CNJ, DIV.D019, P.NOME_RAZAO, U.NOME_COMPLETO, T.DS_TP_OCORRENCIA, "
                    "(select max(h.PR_EXECUCAO) from KOLT_EXECUCAO_HISTORICO h where h.ID_EXECUCAO = GE.ID_EXECUCAO) "
                    "from UVE_OCORRENCIAS ao join KOLT_EXECUCAO GE on (GE.ID_EXECUCAO = ao.REF_ORIGEM) "
                    "join KOLT_LDIVIDA DIV on (DIV.D000 = (select min(d.D000 + 0) from KOLT_LDIVIDA d "
                    "where d.ID_EXECUCAO = GE.ID_EXECUCAO)) "
                    "left join ZEQ_TP_OCORRENCIA T on (T.ID_TP_OCORRENCIA = ao.ID_TP_OCORRENCIA) "
                    "left join UVE_USUARIOS U on (U.CODIGO_USUARIO = ao.REF_USUARIO) "
                    "left join ROJ_PESSOA P on (P.ID_PESSOA = DIV.D067) "
                    "where ao.TIPO = 'KOPR' and ao.DATA >= ? and ao.DATA < ?"),
     {brper_Momento(brper_Inicio), brper_Momento(brper_Fim.addDays(1))}}};

std::function<void()> brper_Lancamentos()
{
    return [] {
        TrelLancamentos relatorio(QStringLiteral("KOLT"));
        TFiltroLancamentos filtro;
        filtro.Inicial = brper_Inicio;
        filtro.Final = brper_Fim;
        relatorio.Abrir(filtro);
        benchmark::DoNotOptimize(&relatorio);
    };
}

// The subselect repeats the carnê's highest instalment number on each of its rows, for example 6
// beside instalments 1 to 6. The sort is left to the engine and so counts in the bare time, with
// REFERENCIAL settling ties between equal due dates and names.
const QList<std::pair<QString, QVariantList>> brper_LeiturasLancamentos{
    {QStringLiteral("select car.REFERENCIAL, b.PARCELA, (select max(x.PARCELA) from KOLT_PARCELAS x "
                    "where x.REFERENCIAL_CARNE = car.REFERENCIAL), b.VALOR, b.VENCIMENTO, p.NOME_RAZAO, b.REFERENCIAL, "
                    "b.DATA_PAGTO, b.VLR_PAGO from KOLT_PARCELAS b "
                    "left join KOLT_CARNES car on (car.REFERENCIAL = b.REFERENCIAL_CARNE) "
                    "left join KOLT_LDIVIDA a on (a.D000 = car.REFERENCIAL_DADOS) "
                    "left join ROJ_PESSOA p on (p.ID_PESSOA = a.D011) "
                    "where b.VENCIMENTO >= ? and b.VENCIMENTO < ? order by b.VENCIMENTO, p.NOME_RAZAO, b.REFERENCIAL"),
     {brper_Momento(brper_Inicio), brper_Momento(brper_Fim.addDays(1))}}};

} // namespace

int main(int argc, char **argv)
{
    TAplicacaoImpressaoBench aplicacao(argc, argv);
    TOpcoesGerador opcoes;
    opcoes.Dividas = DividasBench();
    // A fixed seed gives the generator the same starting point on each execution, so that results
    // can be compared between them.
    opcoes.Semente = brper_Semente;
    opcoes.Execucoes = true;
    opcoes.Relatorios = true;
    // The report functions are passed uncalled, since they are sides themselves, while the bare
    // functions are called here because they return one. The PDF entry needs a lambda around
    // brper_ImprimirCancelamentos, which returns a page count and not a closure.
    return CompararAcoesBench(
        argc, argv, opcoes, QStringLiteral("kolt_bench_relatorios_periodo"),
        {{"resumo_anual", brper_ResumoAnual, brper_ResumoAnualNua()},
         {"cancelamentos", brper_Cancelamentos, brper_Nua(brper_LeiturasCancelamentos)},
         {"execucoes_periodo", brper_Execucoes, brper_Nua(brper_LeiturasExecucoes)},
         {"ocorrencias", brper_Ocorrencias, brper_Nua(brper_LeiturasOcorrencias)},
         {"lancamentos", brper_Lancamentos, brper_Nua(brper_LeiturasLancamentos)},
         {"cancelamentos_pdf", [] { return std::function<void()>([] { brper_ImprimirCancelamentos(); }); },
          LadoListaNuaBench(QStringLiteral("cancelamentos_pdf"), brper_ImprimirCancelamentos,
                            brper_Nua(brper_LeiturasCancelamentos))}});
}
