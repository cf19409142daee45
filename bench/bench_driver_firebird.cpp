// Qt's Firebird driver (QIBASE) against the program's own (KOLTFB), side by
// side on one embedded Firebird file, through a bare QSqlQuery prepared
// once: a small read by key run outside any transaction (and, beside it,
// through a new query each time), the same read inside one open
// transaction, and 100,000 inserts of five columns in one
// transaction. Times are wall-clock (a commit waits for the disk) beside
// the CPU time of the whole process (the engine's own threads included).
//   ninja -C build/rel kolt_bench_driver_firebird && build/rel/bench/kolt_bench_driver_firebird

#include "Banco.h"
#include "firebird/DriverFirebird.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

constexpr int bdfb_Linhas = 1000;        // rows the reads look up in turn
constexpr int bdfb_Insercoes = 100000;   // rows written in one transaction

QString bdfb_Arquivo;

void bdfb_Executar(QSqlQuery &query)
{
    if (!query.exec())
        throw std::runtime_error(query.lastError().text().toStdString());
}

// A connection to the benchmark's file through the given driver.
QSqlDatabase bdfb_Conexao(const QString &driver)
{
    if (QSqlDatabase::contains(driver))
        return QSqlDatabase::database(driver);
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, driver);
    db.setDatabaseName(bdfb_Arquivo);
    db.setUserName(QStringLiteral("SYSDBA"));
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    if (!db.open())
        throw std::runtime_error(db.lastError().text().toStdString());
    return db;
}

void bdfb_CriarTabelas()
{
    QSqlDatabase db = bdfb_Conexao(QLatin1String(NomeDriverFirebird));
    ExecutarTexto(db, QStringLiteral("create table BENCH_LEITURA (ID integer not null primary key, NOME varchar(40))"));
    for (const char *driver : {"QIBASE", NomeDriverFirebird})
        ExecutarTexto(db, QStringLiteral("create table BENCH_INSERCAO_%1 (ID integer not null, NOME varchar(40), "
                                         "VALOR numeric(9,2), DATA timestamp, QUANTIDADE integer)")
                              .arg(QLatin1String(driver)));
    db.transaction();
    QSqlQuery insercao(db);
    insercao.prepare(QStringLiteral("insert into BENCH_LEITURA values (?, ?)"));
    for (int id = 1; id <= bdfb_Linhas; ++id) {
        insercao.addBindValue(id);
        insercao.addBindValue(QStringLiteral("NOME %1").arg(id));
        bdfb_Executar(insercao);
    }
    db.commit();
}

void bdfb_Leituras(benchmark::State &state, QSqlQuery &leitura)
{
    int id = 0;
    for (auto _ : state) {
        leitura.bindValue(0, id % bdfb_Linhas + 1);
        bdfb_Executar(leitura);
        leitura.next();
        benchmark::DoNotOptimize(leitura.value(0));
        ++id;
    }
}

// (a) A read by key outside any transaction.
void BM_LeituraForaDeTransacao(benchmark::State &state, const char *driver)
{
    QSqlQuery leitura(bdfb_Conexao(QLatin1String(driver)));
    leitura.setForwardOnly(true);
    leitura.prepare(QStringLiteral("select NOME from BENCH_LEITURA where ID = ?"));
    bdfb_Leituras(state, leitura);
}

// (a') The same read outside any transaction through a new query each
// time (prepared, run and let go), as a helper that makes its own query
// per call does.
void BM_LeituraNovaForaDeTransacao(benchmark::State &state, const char *driver)
{
    QSqlDatabase db = bdfb_Conexao(QLatin1String(driver));
    int id = 0;
    for (auto _ : state) {
        QSqlQuery leitura(db);
        leitura.setForwardOnly(true);
        leitura.prepare(QStringLiteral("select NOME from BENCH_LEITURA where ID = ?"));
        leitura.bindValue(0, id % bdfb_Linhas + 1);
        bdfb_Executar(leitura);
        leitura.next();
        benchmark::DoNotOptimize(leitura.value(0));
        ++id;
    }
}

// (b) The same read inside one open transaction.
void BM_LeituraEmTransacao(benchmark::State &state, const char *driver)
{
    QSqlDatabase db = bdfb_Conexao(QLatin1String(driver));
    QSqlQuery leitura(db);
    leitura.setForwardOnly(true);
    leitura.prepare(QStringLiteral("select NOME from BENCH_LEITURA where ID = ?"));
    db.transaction();
    bdfb_Leituras(state, leitura);
    leitura.finish();
    db.commit();
}

// (c) Inserts of five columns, all in one transaction (the commit counted).
void BM_InsercoesEmTransacao(benchmark::State &state, const char *driver)
{
    QSqlDatabase db = bdfb_Conexao(QLatin1String(driver));
    QSqlQuery insercao(db);
    insercao.prepare(QStringLiteral("insert into BENCH_INSERCAO_%1 values (?, ?, ?, ?, ?)").arg(QLatin1String(driver)));
    const QDateTime momento(QDate(2024, 5, 17), QTime(13, 45, 10));
    db.transaction();
    int id = 0;
    for (auto _ : state) {
        ++id;
        insercao.bindValue(0, id);
        insercao.bindValue(1, QStringLiteral("CONTRIBUINTE %1").arg(id));
        insercao.bindValue(2, id * 1.25);
        insercao.bindValue(3, momento);
        insercao.bindValue(4, id % 97);
        bdfb_Executar(insercao);
    }
    db.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir pasta;
    bdfb_Arquivo = pasta.filePath(QStringLiteral("BENCH.FDB"));
    CriarBancoFirebird(bdfb_Arquivo, QStringLiteral("SYSDBA"), QString());
    RegistrarDriverFirebird();
    bdfb_CriarTabelas();

    for (const char *driver : {"QIBASE", NomeDriverFirebird})
        benchmark::RegisterBenchmark((std::string("LeituraForaDeTransacao/") + driver).c_str(), BM_LeituraForaDeTransacao, driver)
            ->MeasureProcessCPUTime()
            ->UseRealTime()
            ->Unit(benchmark::kMicrosecond);
    for (const char *driver : {"QIBASE", NomeDriverFirebird})
        benchmark::RegisterBenchmark((std::string("LeituraNovaForaDeTransacao/") + driver).c_str(),
                                     BM_LeituraNovaForaDeTransacao, driver)
            ->MeasureProcessCPUTime()
            ->UseRealTime()
            ->Unit(benchmark::kMicrosecond);
    for (const char *driver : {"QIBASE", NomeDriverFirebird})
        benchmark::RegisterBenchmark((std::string("LeituraEmTransacao/") + driver).c_str(), BM_LeituraEmTransacao, driver)
            ->MeasureProcessCPUTime()
            ->UseRealTime()
            ->Unit(benchmark::kMicrosecond);
    for (const char *driver : {"QIBASE", NomeDriverFirebird})
        benchmark::RegisterBenchmark((std::string("Insercoes100000/") + driver).c_str(), BM_InsercoesEmTransacao, driver)
            ->Iterations(bdfb_Insercoes)
            ->MeasureProcessCPUTime()
            ->UseRealTime()
            ->Unit(benchmark::kMicrosecond);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const char *driver : {"QIBASE", NomeDriverFirebird}) {
        QSqlDatabase::database(QLatin1String(driver)).close();
        QSqlDatabase::removeDatabase(QLatin1String(driver));
    }
    return 0;
}
