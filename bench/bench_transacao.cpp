// What a nested unit of work costs: one small UPDATE inside an outer
// transaction, alone, inside a nested TTransacao with a savepoint (SAVEPOINT
// + RELEASE on the server), and inside one without savepoint (nothing on the
// server); and the savepoint's unit with nothing inside. On an embedded
// Firebird file, and on PostgreSQL too when KOLT_TEST_PG names a server (a
// temporary table there, gone at the end).
//   ninja -C build/rel kolt_bench_transacao && build/rel/bench/kolt_bench_transacao

#include "Banco.h"
#include "Info.h"
#include "ServidorBench.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

namespace {

constexpr int LinhasBench = 1000;   // rows updated in turn; also the operations per outer transaction

void bnctr_CriarTabela(const QString &conexao, bool temporaria)
{
    const QSqlDatabase db = QSqlDatabase::database(conexao, false);
    ExecutarTexto(db, temporaria ? QStringLiteral("create temporary table TX_BENCH (ID integer not null primary key, VALOR integer)")
                                 : QStringLiteral("create table TX_BENCH (ID integer not null primary key, VALOR integer)"));
    TTransacao transacao(conexao);
    TConsulta consulta(conexao);
    consulta.Preparar(QStringLiteral("insert into TX_BENCH (ID, VALOR) values (:ID, 0)"));
    for (int id = 1; id <= LinhasBench; ++id) {
        consulta.Vincular(QStringLiteral("ID"), id);
        consulta.Executar();
    }
    transacao.Confirmar();
    // A few passes over every row first, so that the first benchmark does
    // not pay alone for the pages the rows' new versions take.
    for (int passo = 0; passo < 3; ++passo) {
        TTransacao aquecimento(conexao);
        ExecutarTexto(db, QStringLiteral("update TX_BENCH set VALOR = VALOR + 1"));
        aquecimento.Confirmar();
    }
}

// The UPDATE of the benchmark, prepared inside the transaction it runs in:
// the Firebird driver ties a prepared statement to the transaction open
// when it was prepared.
std::unique_ptr<TConsulta> bnctr_PrepararUpdate(const QString &conexao)
{
    auto consulta = std::make_unique<TConsulta>(conexao);
    consulta->Preparar(QStringLiteral("update TX_BENCH set VALOR = VALOR + 1 where ID = :ID"));
    return consulta;
}

// Runs operacao (the prepared UPDATE, with or without a unit around it)
// once per iteration, a new row each time, inside outer transactions of
// LinhasBench operations each; beginning and committing them is not timed.
void bnctr_Medir(benchmark::State &state, const QString &conexao,
                 const std::function<void(TConsulta &)> &operacao)
{
    auto externa = std::make_unique<TTransacao>(conexao);
    auto consulta = bnctr_PrepararUpdate(conexao);
    int id = 0;
    for (auto _ : state) {
        if (id == LinhasBench) {
            state.PauseTiming();
            consulta.reset();
            externa->Confirmar();
            externa = std::make_unique<TTransacao>(conexao);
            consulta = bnctr_PrepararUpdate(conexao);
            id = 0;
            state.ResumeTiming();
        }
        consulta->Vincular(QStringLiteral("ID"), ++id);
        operacao(*consulta);
    }
    consulta.reset();
    externa->Confirmar();
}

void bnctr_UpdateSozinho(benchmark::State &state, QString conexao)
{
    bnctr_Medir(state, conexao, [](TConsulta &consulta) { consulta.Executar(); });
}

void bnctr_UpdateEmUnidadeComPontoSalvamento(benchmark::State &state, QString conexao)
{
    bnctr_Medir(state, conexao, [&conexao](TConsulta &consulta) {
        TTransacao unidade(conexao);
        consulta.Executar();
        unidade.Confirmar();
    });
}

void bnctr_UpdateEmUnidadeSemPontoSalvamento(benchmark::State &state, QString conexao)
{
    bnctr_Medir(state, conexao, [&conexao](TConsulta &consulta) {
        TTransacao unidade(conexao, TTransacao::TAninhamento::SemPontoSalvamento);
        consulta.Executar();
        unidade.Confirmar();
    });
}

// The unit alone, nothing inside: what the savepoint itself costs.
void bnctr_UnidadeVaziaComPontoSalvamento(benchmark::State &state, QString conexao)
{
    bnctr_Medir(state, conexao, [&conexao](TConsulta &) {
        TTransacao unidade(conexao);
        unidade.Confirmar();
    });
}

void bnctr_Registrar(const char *servidor, const QString &conexao)
{
    const std::string sufixo = std::string("/") + servidor;
    benchmark::RegisterBenchmark(("UpdateSozinho" + sufixo).c_str(), bnctr_UpdateSozinho, conexao)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("UpdateEmUnidadeComPontoSalvamento" + sufixo).c_str(),
                                 bnctr_UpdateEmUnidadeComPontoSalvamento, conexao)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("UpdateEmUnidadeSemPontoSalvamento" + sufixo).c_str(),
                                 bnctr_UpdateEmUnidadeSemPontoSalvamento, conexao)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("UnidadeVaziaComPontoSalvamento" + sufixo).c_str(),
                                 bnctr_UnidadeVaziaComPontoSalvamento, conexao)
        ->Unit(benchmark::kMicrosecond);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    InicializarFramework();

    QTemporaryDir pasta;
    AbrirServidoresBench(pasta.path(), [](const char *servidor, const QString &conexao, bool temporaria) {
        bnctr_CriarTabela(conexao, temporaria);
        bnctr_Registrar(servidor, conexao);
    });

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
