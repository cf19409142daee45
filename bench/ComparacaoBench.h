#pragma once

#include "Acessos.h"
#include "Banco.h"
#include "BancoGeradoBench.h"
#include "CatalogoBanco.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "Info.h"

#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

// The one harness of the batch benchmarks: each batch of the program (A)
// against its bare baseline (B), the bare engine writing the same rows and
// columns. The runs alternate, A B A B ..., at least three pairs, every run
// on a fresh copy of the same generated template, on embedded Firebird and,
// when KOLT_TEST_PG names a server, on PostgreSQL, from the same body. Each
// run is measured by the wall clock, by the client's CPU time (the embedded
// Firebird engine runs inside the client) and, on a PostgreSQL server of
// this machine, by the CPU time of the main connection's backend process
// (read from /proc: it needs no extension on the server, and a connection
// the program opens besides the main one is not counted); the rows written
// are counted by the engine itself (Firebird's monitoring tables,
// PostgreSQL's statistics). The report gives per pair the ratio program /
// bare, their medians, the rows each wrote ("DIFEREM" when the baseline
// writes other rows than the program) and the machine's load average
// before and after.
//   --verbose          prints each bare statement once, as it first runs,
//                      and on PostgreSQL the rows each side wrote per table
//   --filtro=TEXTO     runs only the cases whose name holds TEXTO
//   KOLT_BENCH_PARES   the pairs per case and server (3 when unset, never fewer)

// One side of a case: run on the fresh copy once it is open, it prepares
// what is not measured (the rows the window holds, the keys drawn ahead)
// and returns the measured work. Errors are thrown as EKoltErro.
using TLadoBench = std::function<std::function<void()>()>;

// A case without a bare side (a report, a render: work the bare engine has
// no counterpart of) is timed alone, its runs on fresh copies too.
struct TCasoBench
{
    std::string Nome;
    TLadoBench Programa;
    TLadoBench Nua;
};

// The debts of the generated set: KOLT_BENCH_DIVIDAS, else padrao.
inline int DividasBench(int padrao = 100000)
{
    const int pedidas = qEnvironmentVariableIntValue("KOLT_BENCH_DIVIDAS");
    return pedidas > 0 ? pedidas : padrao;
}

namespace ComparacaoBench {

struct TMedida
{
    double Parede = 0;      // ms
    double Cpu = 0;         // ms, the client's
    double CpuServidor = 0; // ms, the PostgreSQL backend's
    qint64 Linhas = 0;
    QString Tabelas; // with --verbose on PostgreSQL: the rows of each table
    QString Erro;

    double CpuTotal() const { return Cpu + CpuServidor; }
};

inline double CpuProcessoMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1.0e6;
}

inline QString CargaMaquina()
{
    QFile arquivo(QStringLiteral("/proc/loadavg"));
    if (!arquivo.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(arquivo.readAll()).section(QLatin1Char(' '), 0, 2);
}

inline bool Postgres()
{
    return ConexaoPostgres(QSqlDatabase::database(AliasPadrao, false));
}

// The CPU time of the main connection's backend, when the server runs on
// this machine and its process can be read; negative when it cannot.
inline double CpuBackendMs(qint64 pid)
{
    QFile arquivo(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !arquivo.open(QIODevice::ReadOnly))
        return -1;
    const QString linha = QString::fromLatin1(arquivo.readAll());
    // The command name may hold spaces: the fields count from its ')'.
    const QStringList campos = linha.mid(linha.lastIndexOf(QLatin1Char(')')) + 2).split(QLatin1Char(' '));
    if (campos.size() < 13)
        return -1;
    const double ticks = double(sysconf(_SC_CLK_TCK));
    return (campos.at(11).toDouble() + campos.at(12).toDouble()) * 1000.0 / ticks;
}

inline qint64 PidBackend()
{
    return Postgres() ? ValorUnicoSQL(AliasPadrao, QStringLiteral("select pg_backend_pid()"), {}).toLongLong() : 0;
}

// The rows inserted, updated and deleted in the database so far, as the
// engine counts them: on Firebird since the embedded engine opened the file
// (every attachment of this process; read in a transaction of its own,
// since the monitoring tables hold still within one), on PostgreSQL in the
// user's tables once this connection's counts are flushed to the
// statistics. The server's catalogue is left out there: its statistics runs
// (autovacuum's analyze) and a session's temporary functions write it at
// moments of their own, so it would not tell the two sides apart.
inline qint64 LinhasEscritas()
{
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    const bool postgres = Postgres();
    if (postgres)
        ExecutarTexto(db, QStringLiteral("select pg_stat_force_next_flush()"));
    const QString sql =
        postgres ? QStringLiteral("select coalesce(sum(n_tup_ins + n_tup_upd + n_tup_del), 0) from pg_stat_user_tables")
                 : QStringLiteral("select r.MON$RECORD_INSERTS + r.MON$RECORD_UPDATES + r.MON$RECORD_DELETES "
                                  "from MON$DATABASE d join MON$RECORD_STATS r on r.MON$STAT_ID = d.MON$STAT_ID");
    db.transaction();
    QSqlQuery consulta(db);
    const bool lida = consulta.exec(sql) && consulta.next();
    const qint64 linhas = lida ? consulta.value(0).toLongLong() : -1;
    consulta.finish();
    db.commit();
    return linhas;
}

// The rows written so far per table, on PostgreSQL (Firebird 3 counts
// them per attachment only), once this connection's counts are flushed.
inline std::map<QString, qint64> LinhasPorTabela()
{
    std::map<QString, qint64> linhas;
    if (!Postgres())
        return linhas;
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    ExecutarTexto(db, QStringLiteral("select pg_stat_force_next_flush()"));
    db.transaction();
    QSqlQuery consulta(db);
    consulta.exec(QStringLiteral("select relname, n_tup_ins + n_tup_upd + n_tup_del from pg_stat_user_tables"));
    while (consulta.next())
        linhas[consulta.value(0).toString()] = consulta.value(1).toLongLong();
    consulta.finish();
    db.commit();
    return linhas;
}

// The tables a run wrote and how many rows in each, as "tabela n, ...".
inline QString TabelasEscritas(const std::map<QString, qint64> &antes, const std::map<QString, qint64> &depois)
{
    QStringList tabelas;
    for (const auto &[tabela, linhas] : depois) {
        const auto anterior = antes.find(tabela);
        const qint64 escritas = linhas - (anterior == antes.end() ? 0 : anterior->second);
        if (escritas != 0)
            tabelas.append(QStringLiteral("%1 %2").arg(tabela).arg(escritas));
    }
    return tabelas.join(QStringLiteral(", "));
}

// Opens the fresh copy of a run; a copy that cannot be made (a full disk,
// a server gone) ends the case with its message instead of the whole run,
// so that the other cases still run and the PostgreSQL copy is dropped.
inline QString AbrirCopiaDoCaso(const std::function<void()> &abrirCopia)
{
    try {
        abrirCopia();
    } catch (const EKoltErro &erro) {
        return erro.Mensagem();
    }
    return QString();
}

// One run of a side on the copy just opened.
inline TMedida Medir(const TLadoBench &lado)
{
    TMedida medida;
    try {
        const std::function<void()> trabalho = lado();
        const qint64 pid = PidBackend();
        const std::map<QString, qint64> tabelasAntes =
            SentencasNuasVerbosas() ? LinhasPorTabela() : std::map<QString, qint64>();
        const qint64 linhasAntes = LinhasEscritas();
        const double servidorAntes = CpuBackendMs(pid);
        const double cpuAntes = CpuProcessoMs();
        const auto inicio = std::chrono::steady_clock::now();
        trabalho();
        medida.Parede = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
        medida.Cpu = CpuProcessoMs() - cpuAntes;
        const double servidorDepois = CpuBackendMs(pid);
        if (servidorAntes >= 0 && servidorDepois >= 0)
            medida.CpuServidor = servidorDepois - servidorAntes;
        medida.Linhas = LinhasEscritas() - linhasAntes;
        if (SentencasNuasVerbosas() && Postgres())
            medida.Tabelas = TabelasEscritas(tabelasAntes, LinhasPorTabela());
    } catch (const EKoltErro &erro) {
        medida.Erro = erro.Mensagem();
    }
    return medida;
}

inline double Mediana(QList<double> valores)
{
    if (valores.isEmpty())
        return 0;
    std::sort(valores.begin(), valores.end());
    const qsizetype meio = valores.size() / 2;
    return valores.size() % 2 ? valores.at(meio) : (valores.at(meio - 1) + valores.at(meio)) / 2;
}

inline double Razao(double programa, double nua)
{
    return nua > 0 ? programa / nua : 0;
}

// The runs of a case without a bare side on one server and the summary
// line of their medians.
inline void MedirSozinho(const TCasoBench &caso, const char *servidor, const std::function<void()> &abrirCopia,
                         int vezes)
{
    const QString cargaAntes = CargaMaquina();
    QList<double> paredes;
    QList<double> cpus;
    QList<double> servidores;
    qint64 linhas = 0;
    for (int vez = 1; vez <= vezes; ++vez) {
        TMedida medida;
        medida.Erro = AbrirCopiaDoCaso(abrirCopia);
        if (medida.Erro.isEmpty())
            medida = Medir(caso.Programa);
        if (!medida.Erro.isEmpty()) {
            std::printf("%-34s %-8s vez %d programa: ERRO %s\n", caso.Nome.c_str(), servidor, vez,
                        qPrintable(medida.Erro));
            return;
        }
        paredes.append(medida.Parede);
        cpus.append(medida.Cpu);
        servidores.append(medida.CpuServidor);
        linhas = medida.Linhas;
    }
    std::printf("== %-31s %-8s sem lado nu: programa %.0f ms (cpu %.0f + servidor %.0f ms)  linhas %lld  carga %s -> %s\n",
                caso.Nome.c_str(), servidor, Mediana(paredes), Mediana(cpus), Mediana(servidores),
                static_cast<long long>(linhas), qPrintable(cargaAntes), qPrintable(CargaMaquina()));
    std::fflush(stdout);
}

// The pairs of one case on one server, printed as they run, and the
// summary line of their medians.
inline void CompararCaso(const TCasoBench &caso, const char *servidor, const std::function<void()> &abrirCopia,
                         int pares)
{
    if (!caso.Nua) {
        MedirSozinho(caso, servidor, abrirCopia, pares);
        return;
    }
    const QString cargaAntes = CargaMaquina();
    QList<double> razoesParede;
    QList<double> razoesCpu;
    QList<double> paredes[2];
    QList<double> cpus[2];
    QList<double> servidores[2];
    QList<double> cpusTotais[2];
    qint64 linhas[2] = {0, 0};
    for (int par = 1; par <= pares; ++par) {
        TMedida medidas[2];
        const TLadoBench *lados[2] = {&caso.Programa, &caso.Nua};
        for (int lado = 0; lado < 2; ++lado) {
            medidas[lado].Erro = AbrirCopiaDoCaso(abrirCopia);
            if (medidas[lado].Erro.isEmpty())
                medidas[lado] = Medir(*lados[lado]);
            if (!medidas[lado].Erro.isEmpty()) {
                std::printf("%-34s %-8s par %d %s: ERRO %s\n", caso.Nome.c_str(), servidor, par,
                            lado == 0 ? "programa" : "nua", qPrintable(medidas[lado].Erro));
                return;
            }
            paredes[lado].append(medidas[lado].Parede);
            cpus[lado].append(medidas[lado].Cpu);
            servidores[lado].append(medidas[lado].CpuServidor);
            cpusTotais[lado].append(medidas[lado].CpuTotal());
            linhas[lado] = medidas[lado].Linhas;
        }
        if (par == 1 && !medidas[0].Tabelas.isEmpty())
            std::printf("%s linhas por tabela: programa %s; nua %s\n", caso.Nome.c_str(),
                        qPrintable(medidas[0].Tabelas), qPrintable(medidas[1].Tabelas));
        razoesParede.append(Razao(medidas[0].Parede, medidas[1].Parede));
        razoesCpu.append(Razao(medidas[0].CpuTotal(), medidas[1].CpuTotal()));
        std::printf("%-34s %-8s par %d  programa %9.1f ms (cpu %8.1f + servidor %8.1f, %lld linhas)  nua %9.1f ms "
                    "(cpu %8.1f + servidor %8.1f, %lld linhas)  %5.2fx / %5.2fx\n",
                    caso.Nome.c_str(), servidor, par, medidas[0].Parede, medidas[0].Cpu, medidas[0].CpuServidor,
                    static_cast<long long>(medidas[0].Linhas), medidas[1].Parede, medidas[1].Cpu,
                    medidas[1].CpuServidor, static_cast<long long>(medidas[1].Linhas), razoesParede.last(),
                    razoesCpu.last());
        std::fflush(stdout);
    }
    std::printf("== %-31s %-8s mediana parede %5.2fx  cpu %5.2fx  (programa %.0f ms, nua %.0f ms; cpu total %.0f / %.0f "
                "ms; servidor %.0f / %.0f ms)  linhas %lld / %lld%s  carga %s -> %s\n",
                caso.Nome.c_str(), servidor, Mediana(razoesParede), Mediana(razoesCpu), Mediana(paredes[0]),
                Mediana(paredes[1]), Mediana(cpusTotais[0]), Mediana(cpusTotais[1]), Mediana(servidores[0]),
                Mediana(servidores[1]),
                static_cast<long long>(linhas[0]), static_cast<long long>(linhas[1]),
                linhas[0] == linhas[1] ? "" : " (DIFEREM)", qPrintable(cargaAntes), qPrintable(CargaMaquina()));
    std::fflush(stdout);
}

inline QString Opcao(int argc, char **argv, const QString &nome)
{
    for (int i = 1; i < argc; ++i) {
        const QString argumento = QString::fromLocal8Bit(argv[i]);
        if (argumento == nome)
            return QStringLiteral("1");
        if (argumento.startsWith(nome + QLatin1Char('=')))
            return argumento.mid(nome.size() + 1);
    }
    return QString();
}

} // namespace ComparacaoBench

// Runs every case on both servers of the generated set, each case's pairs
// one after another, Firebird first; preparar, when given, runs on each
// copy once it is open.
inline int CompararCasosBench(int argc, char **argv, const TBancoGeradoBench &banco, const QList<TCasoBench> &casos,
                              const std::function<void()> &preparar = {})
{
    using namespace ComparacaoBench;
    SentencasNuasVerbosas() = !Opcao(argc, argv, QStringLiteral("--verbose")).isEmpty();
    const QString filtro = Opcao(argc, argv, QStringLiteral("--filtro"));
    const int pares = std::max(3, qEnvironmentVariableIntValue("KOLT_BENCH_PARES"));
    std::printf("pares por caso: %d; carga da máquina: %s\n", pares, qPrintable(CargaMaquina()));
    for (const TCasoBench &caso : casos) {
        if (!filtro.isEmpty() && !QString::fromStdString(caso.Nome).contains(filtro))
            continue;
        if (banco.Firebird())
            CompararCaso(caso, "Firebird", [&] {
                banco.AbrirCopiaFirebird();
                if (preparar)
                    preparar();
            }, pares);
        if (banco.Postgres())
            CompararCaso(caso, "Postgres", [&] {
                banco.AbrirCopiaPostgres();
                if (preparar)
                    preparar();
            }, pares);
    }
    return 0;
}

// The named locks' table, which the program's start gives every database
// and the generated set lacks.
inline void CriarTravasBench()
{
    if (!ExisteTabela(AliasPadrao, QStringLiteral("UVE_TRAVAS")))
        ExecutarTexto(QSqlDatabase::database(AliasPadrao, false),
                      QStringLiteral("create table UVE_TRAVAS (NOME varchar(160) not null, "
                                     "constraint PK_UVE_TRAVAS primary key (NOME))"));
}

// The protests' table the debt updater and the guides read, which an
// upgrade step adds and the generated set (the base schema) lacks: without
// rows, with its index.
inline void CriarProtestosBench()
{
    if (ExisteTabela(AliasPadrao, QStringLiteral("KOLT_PROTESTO_DIVIDA")))
        return;
    const QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    ExecutarTexto(db, QStringLiteral("create table KOLT_PROTESTO_DIVIDA (ID_PROTESTO_DIVIDA integer not null "
                                     "primary key, ID_DIVIDA integer not null, DT_RETORNO timestamp)"));
    ExecutarTexto(db, QStringLiteral("create index KOLT_PROTESTO_DIVIDA_FK02 on KOLT_PROTESTO_DIVIDA (ID_DIVIDA)"));
}

// The clerk of a run holds every key.
class TAcessosBench : public IAcessos
{
public:
    TAcessosBench() { InstalarAcessos(this); }
    ~TAcessosBench() override { InstalarAcessos(nullptr); }
    TAcessosBench(const TAcessosBench &) = delete;
    TAcessosBench &operator=(const TAcessosBench &) = delete;

    bool Conferir(const QString &) const override { return true; }
    bool ConferirAcessoOutroModulo(const QString &, const QString &, const QString &) override { return true; }
};

// A generated set and the cases run over it: its options (the debts of
// KOLT_BENCH_DIVIDAS when they give none), the name of its PostgreSQL
// copies, and what runs on each copy once it is open.
struct TConjuntoBench
{
    TOpcoesGerador Opcoes;
    QString CopiaPostgres;
    QList<TCasoBench> Casos;
    std::function<void()> Preparar;
};

// The whole run of a batch benchmark: the application, the framework and
// the clerk of module KOLT holding every key, then each set generated (or
// taken from the templates) and its cases through the harness on both
// servers. A benchmark that needs a graphical application makes it first.
inline int ExecutarComparacaoBench(int argc, char **argv, const QList<TConjuntoBench> &conjuntos)
{
    std::unique_ptr<QCoreApplication> app;
    if (QCoreApplication::instance() == nullptr)
        app = std::make_unique<QCoreApplication>(argc, argv);
    InicializarFramework();
    Info.Modulo = QStringLiteral("KOLT");
    Info.Codigo_Usuario = 1;
    Info.Competencia = QString(QLatin1String(""));
    const TAcessosBench acessos;
    for (const TConjuntoBench &conjunto : conjuntos) {
        TOpcoesGerador opcoes = conjunto.Opcoes;
        if (opcoes.Dividas <= 0)
            opcoes.Dividas = DividasBench();
        const TBancoGeradoBench banco(opcoes, conjunto.CopiaPostgres);
        CompararCasosBench(argc, argv, banco, conjunto.Casos, conjunto.Preparar);
    }
    return 0;
}

// The same over one set.
inline int ExecutarComparacaoBench(int argc, char **argv, const TOpcoesGerador &opcoes, const QString &copiaPostgres,
                                   const QList<TCasoBench> &casos, const std::function<void()> &preparar = {})
{
    return ExecutarComparacaoBench(argc, argv, {{opcoes, copiaPostgres, casos, preparar}});
}
