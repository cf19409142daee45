// Data access through the program's layer against the bare driver, side by
// side on each server: the parameter read every window makes, a small
// lookup as the program writes it (a new TConsulta each time) and 100,000
// inserts in one transaction. On an embedded Firebird file with the base
// schema, and on PostgreSQL too when KOLT_TEST_PG names a server (a
// database of its own, dropped at the end).
//   ninja -C build/rel kolt_bench_dados && build/rel/bench/kolt_bench_dados

#include "Banco.h"
#include "BancoSQL.h"
#include "BaseSchema.h"
#include "IndicesDesempenho.h"
#include "Excecoes.h"
#include "Info.h"
#include "Parametros.h"
#include "ParametrosKolt.h"
#include "SentencasPreparadas.h"
#include "ServidorBench.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Registers one set of timings per server and runs them all in a single process. The servers share
// the one connection name AliasPadrao, so a benchmark first calls bnd_Usar, which reopens that
// name only when the server changes. For the parameter read and the inserts, a form through the
// program's layer stands beside one on a bare QSqlQuery. The main function must build a server's
// database before its benchmarks run, and close the connection before the PostgreSQL database is
// dropped.
constexpr int bnd_Insercoes = 100000;
const QString bnd_BancoPostgres = QStringLiteral("kolt_bench_dados");

// What it takes to connect to one server. Registered benchmarks keep a pointer to it, so an
// instance must stay at the same address until the run is over.
struct TServidorBench
{
    std::string Nome;
    TParametrosConexao Parametros;
    QString Driver;   // for ConfigurarVariaveisBancoSQL
};

// Compared by address, not by content; null until the first benchmark runs.
const TServidorBench *bnd_Atual = nullptr;

// Makes AliasPadrao the database of the server, with the program's
// parameters loaded, as the program runs on it.
void bnd_Usar(const TServidorBench &servidor)
{
    if (bnd_Atual == &servidor)
        return;
    RemoverConexao(AliasPadrao);
    AbrirConexao(AliasPadrao, servidor.Parametros);
    ConfigurarVariaveisBancoSQL(servidor.Driver);
    CarregaParametros();
    // Set last, so if opening or loading throws, the next benchmark tries the switch again instead
    // of taking a half-made connection as ready.
    bnd_Atual = &servidor;
}

// The false argument returns the connection as it is, without trying to open it, so bnd_Usar must
// have run first.
QSqlDatabase bnd_Conexao()
{
    return QSqlDatabase::database(AliasPadrao, false);
}

// ---- The parameter read

void bnd_ParametroValor(benchmark::State &state, const TServidorBench *servidor)
{
    bnd_Usar(*servidor);
    for (auto _ : state)
        benchmark::DoNotOptimize(ParametroValor(QStringLiteral("CARPESS"), QStringLiteral("KOLT"), QStringLiteral("N")));
}

void bnd_ParametroValorNaTransacao(benchmark::State &state, const TServidorBench *servidor)
{
    bnd_Usar(*servidor);
    // One transaction spans the whole loop and is opened before timing starts, so the difference
    // from the previous benchmark is what the surrounding transaction changes.
    TTransacao transacao(AliasPadrao);
    for (auto _ : state)
        benchmark::DoNotOptimize(ParametroValor(QStringLiteral("CARPESS"), QStringLiteral("KOLT"), QStringLiteral("N")));
}

// The engine's own speed for the same lookup: one bare query prepared once,
// in one open transaction.
void bnd_ParametroQueryNua(benchmark::State &state, const TServidorBench *servidor)
{
    bnd_Usar(*servidor);
    QSqlDatabase db = bnd_Conexao();
    db.transaction();
    {
        // The inner block destroys the query before the rollback, since some drivers refuse to end
        // a transaction while a select is still active.
        QSqlQuery query(db);
        query.setForwardOnly(true);
        // The column is put in upper case but the bound name is not, so the name must be given in
        // capitals to match.
        query.prepare(QStringLiteral("SELECT TIPO, VALOR, TAMANHO, DECIMAIS FROM UVE_PARAMETROS"
                                     " WHERE (MODULO = ?) AND (UPPER(PARAMETRO) = ?)"));
        for (auto _ : state) {
            query.bindValue(0, QStringLiteral("KOLT"));
            query.bindValue(1, QStringLiteral("CARPESS"));
            if (!query.exec() || !query.next())
                state.SkipWithError(qPrintable(query.lastError().text()));
            benchmark::DoNotOptimize(query.value(1));
        }
    }
    db.rollback();
}

// ---- A lookup as the program writes it

void bnd_ConsultaNovaACadaVez(benchmark::State &state, const TServidorBench *servidor)
{
    bnd_Usar(*servidor);
    TTransacao transacao(AliasPadrao);
    for (auto _ : state) {
        // Built inside the loop on purpose: construction, preparing, binding and reading all count
        // in each pass.
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("select DESCRICAO from UVE_PARAMETROS where MODULO = :MODULO and PARAMETRO = :PARAMETRO"));
        consulta.Vincular(QStringLiteral("MODULO"), QStringLiteral("KOLT"));
        consulta.Vincular(QStringLiteral("PARAMETRO"), QStringLiteral("CARPESS"));
        benchmark::DoNotOptimize(consulta.ValorUnico());
    }
}

// ---- Inserts

void bnd_CriarTabelaInsercoes()
{
    QSqlDatabase db = bnd_Conexao();
    try {
        // On the first pass the table doesn't exist and the error is swallowed. This runs before
        // the benchmark opens its transaction, because on PostgreSQL a failed statement would make
        // the rest of that transaction fail.
        ExecutarTexto(db, QStringLiteral("drop table BENCH_INSERCAO"));
    } catch (const EBancoDados &) {
        // not there yet
    }
    ExecutarTexto(db, QStringLiteral("create table BENCH_INSERCAO (ID integer not null primary key, NOME varchar(40),"
                                     " VALOR numeric(9,2), DATA timestamp, QUANTIDADE integer)"));
}

const QString bnd_Insert = QStringLiteral(
    "insert into BENCH_INSERCAO (ID, NOME, VALOR, DATA, QUANTIDADE) values (:ID, :NOME, :VALOR, :DATA, :QUANTIDADE)");

void bnd_InsercoesTConsulta(benchmark::State &state, const TServidorBench *servidor)
{
    bnd_Usar(*servidor);
    const QDate data(2026, 12, 13);
    for (auto _ : state) {
        // Dropping and creating the table stays off the clock; each pass then starts empty, so ids
        // 1 to 100,000 never collide with the previous pass.
        state.PauseTiming();
        bnd_CriarTabelaInsercoes();
        state.ResumeTiming();
        TTransacao transacao(AliasPadrao);
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(bnd_Insert);
        for (int id = 1; id <= bnd_Insercoes; ++id) {
            consulta.Vincular(QStringLiteral("ID"), id);
            consulta.Vincular(QStringLiteral("NOME"), QStringLiteral("Contribuinte %1").arg(id));
            // Runs from 0.01 to 1000.00, which fits numeric(9,2).
            consulta.Vincular(QStringLiteral("VALOR"), id * 0.01);
            consulta.Vincular(QStringLiteral("DATA"), data);
            consulta.Vincular(QStringLiteral("QUANTIDADE"), id % 7);
            consulta.Executar();
        }
        // The commit is inside the timed part, as it is in the bare form.
        transacao.Confirmar();
    }
    // Turns the time into rows per second: 3 passes of 100,000 give 300,000 items.
    state.SetItemsProcessed(state.iterations() * bnd_Insercoes);
}

void bnd_InsercoesQueryNua(benchmark::State &state, const TServidorBench *servidor)
{
    bnd_Usar(*servidor);
    const QDate data(2026, 12, 13);
    QSqlDatabase db = bnd_Conexao();
    for (auto _ : state) {
        state.PauseTiming();
        bnd_CriarTabelaInsercoes();
        state.ResumeTiming();
        db.transaction();
        {
            QSqlQuery query(db);
            query.prepare(bnd_Insert);
            // Binds the same values in the same order as the TConsulta form; a change to one loop
            // must be made in the other or the comparison breaks.
            for (int id = 1; id <= bnd_Insercoes; ++id) {
                query.bindValue(QStringLiteral(":ID"), id);
                query.bindValue(QStringLiteral(":NOME"), QStringLiteral("Contribuinte %1").arg(id));
                query.bindValue(QStringLiteral(":VALOR"), id * 0.01);
                query.bindValue(QStringLiteral(":DATA"), data);
                query.bindValue(QStringLiteral(":QUANTIDADE"), id % 7);
                if (!query.exec())
                    state.SkipWithError(qPrintable(query.lastError().text()));
            }
        }
        db.commit();
    }
    state.SetItemsProcessed(state.iterations() * bnd_Insercoes);
}

void bnd_Registrar(const TServidorBench &servidor)
{
    const std::string sufixo = "/" + servidor.Nome;
    // Builds names such as "ParametroValor/Firebird" and returns the registered benchmark, so a
    // caller can chain further settings; a later Unit replaces the microseconds set here.
    const auto registrar = [&](const char *nome, void (*funcao)(benchmark::State &, const TServidorBench *)) {
        return benchmark::RegisterBenchmark((nome + sufixo).c_str(), funcao, &servidor)->Unit(benchmark::kMicrosecond);
    };
    registrar("ParametroValor", bnd_ParametroValor);
    registrar("ParametroValorNaTransacao", bnd_ParametroValorNaTransacao);
    registrar("ParametroQueryNua", bnd_ParametroQueryNua);
    registrar("ConsultaNovaACadaVez", bnd_ConsultaNovaACadaVez);
    // A fixed count of 3 keeps the library from choosing its own number of passes, each of which
    // inserts 100,000 rows.
    registrar("InsercoesTConsulta", bnd_InsercoesTConsulta)->Iterations(3)->Unit(benchmark::kMillisecond);
    registrar("InsercoesQueryNua", bnd_InsercoesQueryNua)->Iterations(3)->Unit(benchmark::kMillisecond);
}

void bnd_ComandoAdministrador(const QString &endereco, const QString &sql)
{
    const QString nome = QStringLiteral("BENCH_ADMIN");
    {
        // No database name is given, because PostgreSQL won't drop a database that the session
        // itself is connected to. The block lets go of the handle before the connection is
        // removed.
        QSqlDatabase admin = AbrirConexao(nome, ParametrosPostgresBench(endereco, QString()));
        QSqlQuery(admin).exec(sql);
    }
    RemoverConexao(nome);
}

// Builds the base schema and the performance indexes in a new database and
// writes the program's parameters there.
void bnd_Preparar(const TServidorBench &servidor)
{
    {
        QSqlDatabase db = AbrirConexao(AliasPadrao, servidor.Parametros);
        TBaseSchema::Criar(db);
        CriarIndicesDesempenho(AliasPadrao);
    }
    ConfigurarVariaveisBancoSQL(servidor.Driver);
    RegistraParametrosKolt();
    // Leaves the name free for the next server's preparation; bnd_Usar opens it again when the
    // benchmarks run.
    RemoverConexao(AliasPadrao);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    InicializarFramework();
    Info.Modulo = QStringLiteral("KOLT");

    QTemporaryDir pasta;
    TServidorBench firebird;
    firebird.Nome = "Firebird";
    firebird.Parametros.Banco = pasta.filePath(QStringLiteral("BENCH.FDB"));
    firebird.Parametros.Usuario = QStringLiteral("SYSDBA");
    firebird.Driver = DriverNameFirebird;
    CriarBancoFirebird(firebird.Parametros.Banco, QStringLiteral("SYSDBA"), QString());
    bnd_Preparar(firebird);
    bnd_Registrar(firebird);

    // Declared outside the if, because the registered benchmarks point to it and run after that
    // block has ended.
    TServidorBench postgres;
    const QString endereco = qEnvironmentVariable("KOLT_TEST_PG");
    if (!endereco.isEmpty()) {
        postgres.Nome = "Postgres";
        postgres.Parametros = ParametrosPostgresBench(endereco, bnd_BancoPostgres);
        postgres.Driver = DriverNamePostgres;
        // Clears what an interrupted run may have left, so the create below starts from nothing.
        bnd_ComandoAdministrador(endereco, QStringLiteral("drop database if exists %1").arg(bnd_BancoPostgres));
        bnd_ComandoAdministrador(endereco, QStringLiteral("create database %1").arg(bnd_BancoPostgres));
        bnd_Preparar(postgres);
        bnd_Registrar(postgres);
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Closed before the drop, which PostgreSQL refuses while a session is connected, and before
    // the temporary folder with the Firebird file is deleted on return.
    RemoverConexao(AliasPadrao);
    if (!endereco.isEmpty())
        bnd_ComandoAdministrador(endereco, QStringLiteral("drop database if exists %1").arg(bnd_BancoPostgres));
    return 0;
}
