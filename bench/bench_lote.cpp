// What the batch helper costs over the bare loop it replaces: a batch of
// LinhasLote items, each one small UPDATE, run inside the window's
// transaction
//   - bare (TExecucaoLote::ExecutarSemControle: a plain loop, the baseline),
//   - through TExecucaoLote (a nested unit with its savepoint per item, the
//     stop request read and the progress told between items),
//   - through TExecucaoLote with every tenth item refused (its unit undone
//     and a line of the refusal log written).
// The progress bar is a stand-in that only counts, so the figures are the
// helper's own cost, not the painting of a window. On an embedded Firebird
// file, and on PostgreSQL too when KOLT_TEST_PG names a server (a temporary
// table there, gone at the end).
//   ninja -C build/rel kolt_bench_lote && build/rel/bench/kolt_bench_lote

#include "Banco.h"
#include "ControleProgresso.h"
#include "Excecoes.h"
#include "ExecucaoLote.h"
#include "Info.h"
#include "ServidorBench.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace {

constexpr int LinhasLote = 1000;   // items of one batch, one row each

class TBnloteProgresso : public IControleProgresso
{
public:
    void InitProgress(int, const QString &, bool) override { FPassos = 0; }
    void UpdateProgress(const QString &) override { ++FPassos; }
    void EndProgress() override {}
    bool ParadaSolicitada() const override { return false; }

private:
    int FPassos = 0;
};

void bnlote_CriarTabela(const QString &conexao, bool temporaria)
{
    const QSqlDatabase db = QSqlDatabase::database(conexao, false);
    ExecutarTexto(db, temporaria
                          ? QStringLiteral("create temporary table TX_LOTE_BENCH (ID integer not null primary key, VALOR integer)")
                          : QStringLiteral("create table TX_LOTE_BENCH (ID integer not null primary key, VALOR integer)"));
    TTransacao transacao(conexao);
    TConsulta consulta(conexao);
    consulta.Preparar(QStringLiteral("insert into TX_LOTE_BENCH (ID, VALOR) values (:ID, 0)"));
    for (int id = 1; id <= LinhasLote; ++id) {
        consulta.Vincular(QStringLiteral("ID"), id);
        consulta.Executar();
    }
    transacao.Confirmar();
    // A few passes over every row first, so that the first benchmark does
    // not pay alone for the pages the rows' new versions take.
    for (int passo = 0; passo < 3; ++passo) {
        TTransacao aquecimento(conexao);
        ExecutarTexto(db, QStringLiteral("update TX_LOTE_BENCH set VALOR = VALOR + 1"));
        aquecimento.Confirmar();
    }
}

// One batch per iteration, inside the window's transaction, with the
// UPDATE prepared in it (the Firebird driver ties a prepared statement to
// the transaction open when it was prepared).
void bnlote_Medir(benchmark::State &state, const QString &conexao,
                  const std::function<void(const TExecucaoLote::TTrabalhoItem &)> &executar, int recusarCada)
{
    for (auto _ : state) {
        TTransacao externa(conexao);
        TConsulta consulta(conexao);
        consulta.Preparar(QStringLiteral("update TX_LOTE_BENCH set VALOR = VALOR + 1 where ID = :ID"));
        executar([&](int indice) {
            consulta.Vincular(QStringLiteral("ID"), indice + 1);
            consulta.Executar();
            if (recusarCada > 0 && indice % recusarCada == 0)
                throw EKoltErro(QStringLiteral("Parcela já paga."));
        });
        externa.Confirmar();
    }
    state.SetItemsProcessed(state.iterations() * LinhasLote);
}

QString bnlote_Nome(int indice)
{
    return QStringLiteral("Parcela %1").arg(indice + 1);
}

void bnlote_SemControle(benchmark::State &state, QString conexao)
{
    bnlote_Medir(state, conexao,
                 [](const TExecucaoLote::TTrabalhoItem &trabalho) {
                     TExecucaoLote::ExecutarSemControle(LinhasLote, trabalho);
                 },
                 0);
}

// recusarCada: every so many items one is refused (0: none).
void bnlote_Lote(benchmark::State &state, QString conexao, int recusarCada)
{
    TBnloteProgresso progresso;
    bnlote_Medir(state, conexao,
                 [&](const TExecucaoLote::TTrabalhoItem &trabalho) {
                     TExecucaoLote lote(conexao, &progresso);
                     lote.Executar(LinhasLote, QStringLiteral("Atualizando"), bnlote_Nome, trabalho);
                 },
                 recusarCada);
}

void bnlote_Registrar(const char *servidor, const QString &conexao)
{
    const std::string sufixo = std::string("/") + servidor;
    benchmark::RegisterBenchmark(("LoteSemControle" + sufixo).c_str(), bnlote_SemControle, conexao)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("LoteExecucaoLote" + sufixo).c_str(), bnlote_Lote, conexao, 0)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("LoteExecucaoLoteUmEmDezRecusado" + sufixo).c_str(), bnlote_Lote, conexao, 10)
        ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    InicializarFramework();

    QTemporaryDir pasta;
    AbrirServidoresBench(pasta.path(), [](const char *servidor, const QString &conexao, bool temporaria) {
        bnlote_CriarTabela(conexao, temporaria);
        bnlote_Registrar(servidor, conexao);
    });

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
