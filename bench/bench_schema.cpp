// Creating a brand-new embedded Firebird database: the file, the base
// schema and its reference lists, as the program does on its first start.
//   ninja -C build/bench kolt_bench_schema && build/bench/bench/kolt_bench_schema

#include "Banco.h"
#include "BaseSchema.h"
#include "Info.h"
#include "ListasReferencia.h"
#include "SentencasPreparadas.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const QString bsch_Conexao = QStringLiteral("bench_schema");

void BM_CriarBancoEmbutido(benchmark::State &state)
{
    QTemporaryDir pasta;
    int numero = 0;
    for (auto _ : state) {
        const QString arquivo = pasta.filePath(QStringLiteral("NOVO%1.FDB").arg(++numero));
        CriarBancoFirebird(arquivo, QStringLiteral("SYSDBA"), QString());
        TParametrosConexao parametros;
        parametros.Banco = arquivo;
        parametros.Usuario = QStringLiteral("SYSDBA");
        {
            QSqlDatabase db = AbrirConexao(bsch_Conexao, parametros);
            TBaseSchema::Criar(db);
        }
        RemoverConexao(bsch_Conexao);
        state.PauseTiming();
        QFile::remove(arquivo);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CriarBancoEmbutido)->Unit(benchmark::kMillisecond)->Iterations(5);

// The lists alone, loaded into a database that already has the tables and
// rolled back after each run.
void BM_CarregarListas(benchmark::State &state)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("LISTAS.FDB"));
    CriarBancoFirebird(arquivo, QStringLiteral("SYSDBA"), QString());
    TParametrosConexao parametros;
    parametros.Banco = arquivo;
    parametros.Usuario = QStringLiteral("SYSDBA");
    {
        QSqlDatabase db = AbrirConexao(bsch_Conexao, parametros);
        for (const QString &comando : TBaseSchema::Comandos(TBaseSchema::TServidor::Firebird))
            ExecutarTexto(db, comando);
        for (auto _ : state) {
            db.transaction();
            TListasReferencia::Carregar(db);
            db.rollback();
        }
    }
    RemoverConexao(bsch_Conexao);
}
BENCHMARK(BM_CarregarListas)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    InicializarFramework();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
