// Rows on demand: a large list opened in the program's grid. A generated
// table of 1,000,000 rows on PostgreSQL (KOLT_TEST_PG; a temporary table) and
// 200,000 on an embedded Firebird file, ordered by an indexed key that does
// not follow the order the rows were written in. Per server, side by side:
// - the first page shown in a grid (data set opened, attached to a
//   TGradeKolt, painted offscreen), read a page at a time and, as before,
//   with every row read; and with a footer sum, which the server gives;
// - a Localizar of a row nine tenths down the list, and of the last row;
// - a register window's list opening: a page of a large register's size,
//   counted (as the dictionary's refresh asks) and shown;
// - a grid scrolled from the top to the last row, a page at a time: the
//   time, and the memory of the data set and grid beside the same rows read
//   into a plain list (bytes in use, mallinfo2);
// - the bare engine: a plain QSqlQuery reading the first page, and reading
//   the list until the same row.
//   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DKOLT_BENCHMARKS=ON
//   ninja -C build/rel kolt_bench_linhas_sob_demanda && build/rel/bench/kolt_bench_linhas_sob_demanda

#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "Dialeto.h"
#include "GradeKolt.h"
#include "Info.h"
#include "ServidorBench.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <malloc.h>

#include <memory>
#include <string>

namespace {

constexpr int blsd_Pagina = 100;

struct blsd_TServidor
{
    std::string Nome;
    QString Conexao;
    int Linhas = 0;
};

// CHAVE runs over 0..linhas-1 in another order than ID: 7919 is prime and
// divides neither count, so ID * 7919 modulo the count hits every value once.
const QString blsd_Consulta = QStringLiteral("select ID, CHAVE, SITUACAO, CONTRIBUINTE, VALOR from BENCH_DIVIDA order by CHAVE");

void blsd_CriarTabela(const QString &conexao, bool temporaria, int linhas)
{
    const QSqlDatabase db = QSqlDatabase::database(conexao, false);
    if (temporaria) {
        ExecutarTexto(db, QStringLiteral(
            "create temporary table BENCH_DIVIDA as select g as ID, cast(mod(g::bigint * 7919, %1) as integer) as CHAVE,"
            " mod(g, 7) as SITUACAO, 'Contribuinte ' || mod(g, 9973) as CONTRIBUINTE,"
            " cast(mod(g, 100000) as double precision) / 100 as VALOR from generate_series(1, %1) g").arg(linhas));
        ExecutarTexto(db, QStringLiteral("create unique index BENCH_DIVIDA_CHAVE on BENCH_DIVIDA (CHAVE)"));
        ExecutarTexto(db, QStringLiteral("analyze BENCH_DIVIDA"));
        return;
    }
    ExecutarTexto(db, QStringLiteral("create table BENCH_DIVIDA (ID integer not null primary key, CHAVE integer not null,"
                                     " SITUACAO integer, CONTRIBUINTE varchar(40), VALOR double precision)"));
    ExecutarTexto(db, QStringLiteral(
        "execute block as declare i integer = 1; begin while (i <= %1) do begin"
        " insert into BENCH_DIVIDA values (:i, mod(:i * 7919, %1), mod(:i, 7), 'Contribuinte ' || mod(:i, 9973),"
        " cast(mod(:i, 100000) as double precision) / 100); i = i + 1; end end").arg(linhas));
    ExecutarTexto(db, QStringLiteral("create unique index BENCH_DIVIDA_CHAVE on BENCH_DIVIDA (CHAVE)"));
}

std::unique_ptr<TConjuntoDados> blsd_Dados(const blsd_TServidor &servidor, int pagina)
{
    auto dados = std::make_unique<TConjuntoDados>(QStringLiteral("qryDividas"));
    dados->DefinirConexao(servidor.Conexao);
    dados->DefinirSQL(blsd_Consulta);
    dados->DefinirCamposChave(QStringLiteral("CHAVE"));
    dados->DefinirLinhasPorPagina(pagina);
    return dados;
}

// The grid as a window shows it: attached, laid out and painted.
void blsd_Mostrar(TConjuntoDados &dados, bool rodape)
{
    TGradeKolt grade;
    grade.resize(1000, 700);
    grade.setModel(&dados);
    if (rodape)
        grade.DefinirResumos({{QStringLiteral("VALOR"), TTipoResumo::Soma, QStringLiteral(",0.00")}});
    grade.show();
    benchmark::DoNotOptimize(grade.grab());
    if (rodape)
        benchmark::DoNotOptimize(grade.TextoRodape(QStringLiteral("VALOR")));
}

void blsd_PrimeiraPagina(benchmark::State &state, const blsd_TServidor *servidor, int pagina, bool rodape)
{
    for (auto _ : state) {
        const auto dados = blsd_Dados(*servidor, pagina);
        dados->Abrir();
        blsd_Mostrar(*dados, rodape);
    }
}

void BM_PrimeiraPaginaSobDemanda(benchmark::State &state, const blsd_TServidor *servidor)
{
    blsd_PrimeiraPagina(state, servidor, blsd_Pagina, false);
}

void BM_PrimeiraPaginaComRodape(benchmark::State &state, const blsd_TServidor *servidor)
{
    blsd_PrimeiraPagina(state, servidor, blsd_Pagina, true);
}

void BM_PrimeiraPaginaLendoTudo(benchmark::State &state, const blsd_TServidor *servidor)
{
    blsd_PrimeiraPagina(state, servidor, 0, false);
}

// The key of the row nine tenths down the list is 9/10 of the count.
void blsd_Localizar(benchmark::State &state, const blsd_TServidor *servidor, int pagina)
{
    const int chave = servidor->Linhas / 10 * 9;
    for (auto _ : state) {
        const auto dados = blsd_Dados(*servidor, pagina);
        dados->Abrir();
        if (!dados->Localizar(QStringLiteral("CHAVE"), chave) || dados->Linha() != chave)
            state.SkipWithError("linha não encontrada");
    }
}

// The last row of the list.
void blsd_LocalizarUltima(benchmark::State &state, const blsd_TServidor *servidor, int pagina)
{
    const int chave = servidor->Linhas - 1;
    for (auto _ : state) {
        const auto dados = blsd_Dados(*servidor, pagina);
        dados->Abrir();
        if (!dados->Localizar(QStringLiteral("CHAVE"), chave) || dados->Linha() != chave)
            state.SkipWithError("linha não encontrada");
    }
}

void BM_LocalizarUltimaSobDemanda(benchmark::State &state, const blsd_TServidor *servidor)
{
    blsd_LocalizarUltima(state, servidor, blsd_Pagina);
}

void BM_LocalizarUltimaLendoTudo(benchmark::State &state, const blsd_TServidor *servidor)
{
    blsd_LocalizarUltima(state, servidor, 0);
}

// A register window's list: a page of the large registers' size, the rows
// counted as the dictionary's refresh asks, shown in the grid.
void BM_JanelaCadastroAbre(benchmark::State &state, const blsd_TServidor *servidor)
{
    for (auto _ : state) {
        const auto dados = blsd_Dados(*servidor, 300);
        dados->Abrir();
        benchmark::DoNotOptimize(dados->Quantidade());
        blsd_Mostrar(*dados, false);
    }
}

std::size_t blsd_BytesEmUso()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// A grid scrolled from the top to the last row, a page at a time as the
// view asks for more: the time, and the bytes of the data set and the grid
// beside those of the same rows read into a plain list.
void BM_RolarAteOFim(benchmark::State &state, const blsd_TServidor *servidor)
{
    for (auto _ : state) {
        state.PauseTiming();
        const std::size_t antesNua = blsd_BytesEmUso();
        double bytesNua = 0;
        {
            const QSqlDatabase db = QSqlDatabase::database(servidor->Conexao, false);
            QSqlQuery query(db);
            query.setForwardOnly(true);
            query.exec(blsd_Consulta);
            QList<QVariantList> linhas;
            while (query.next()) {
                QVariantList linha;
                for (int c = 0; c < 5; ++c)
                    linha.append(query.value(c));
                linhas.append(linha);
            }
            query.finish();
            bytesNua = double(blsd_BytesEmUso() - antesNua);
        }
        const std::size_t antes = blsd_BytesEmUso();
        state.ResumeTiming();
        const auto dados = blsd_Dados(*servidor, blsd_Pagina);
        auto grade = std::make_unique<TGradeKolt>();
        grade->resize(1000, 700);
        grade->setModel(dados.get());
        dados->Abrir();
        while (dados->canFetchMore(QModelIndex()))
            dados->fetchMore(QModelIndex());
        state.PauseTiming();
        const double bytes = double(blsd_BytesEmUso() - antes);
        state.counters["MB_dados_e_grade"] = bytes / 1e6;
        state.counters["MB_lista_nua"] = bytesNua / 1e6;
        state.counters["razao"] = bytes / bytesNua;
        state.counters["linhas"] = dados->QuantidadeLida();
        grade.reset();
        state.ResumeTiming();
    }
}

// The bare engine reading the list until the row of the key (-1: every row).
void blsd_LerNuaAte(benchmark::State &state, const blsd_TServidor *servidor, int chave)
{
    const QSqlDatabase db = QSqlDatabase::database(servidor->Conexao, false);
    for (auto _ : state) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.exec(blsd_Consulta))
            state.SkipWithError(qPrintable(query.lastError().text()));
        bool achou = false;
        while (!achou && query.next()) {
            for (int c = 0; c < 5; ++c)
                benchmark::DoNotOptimize(query.value(c));
            achou = chave >= 0 && query.value(1).toInt() == chave;
        }
        if (chave >= 0 && !achou)
            state.SkipWithError("linha não encontrada");
        query.finish();
    }
}

// The bare engine reading every row of the list in one statement.
void BM_RolarAteOFimQueryNua(benchmark::State &state, const blsd_TServidor *servidor)
{
    blsd_LerNuaAte(state, servidor, -1);
}

void BM_LocalizarLongeSobDemanda(benchmark::State &state, const blsd_TServidor *servidor)
{
    blsd_Localizar(state, servidor, blsd_Pagina);
}

void BM_LocalizarLongeLendoTudo(benchmark::State &state, const blsd_TServidor *servidor)
{
    blsd_Localizar(state, servidor, 0);
}

// ---- The bare engine

void BM_PaginaQueryNua(benchmark::State &state, const blsd_TServidor *servidor)
{
    const QSqlDatabase db = QSqlDatabase::database(servidor->Conexao, false);
    const QString sql = blsd_Consulta + TDialeto::DaConexao(db).LimitaLinhas(blsd_Pagina);
    for (auto _ : state) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.exec(sql))
            state.SkipWithError(qPrintable(query.lastError().text()));
        int linhas = 0;
        while (query.next()) {
            for (int c = 0; c < 5; ++c)
                benchmark::DoNotOptimize(query.value(c));
            ++linhas;
        }
        if (linhas != blsd_Pagina)
            state.SkipWithError("página incompleta");
    }
}

void BM_LocalizarUltimaQueryNua(benchmark::State &state, const blsd_TServidor *servidor)
{
    blsd_LerNuaAte(state, servidor, servidor->Linhas - 1);
}

void BM_LocalizarLongeQueryNua(benchmark::State &state, const blsd_TServidor *servidor)
{
    blsd_LerNuaAte(state, servidor, servidor->Linhas / 10 * 9);
}

void blsd_Registrar(const blsd_TServidor &servidor)
{
    const std::string sufixo = "/" + servidor.Nome;
    const auto registrar = [&](const char *nome, void (*funcao)(benchmark::State &, const blsd_TServidor *),
                               int repeticoes) {
        benchmark::RegisterBenchmark((nome + sufixo).c_str(), funcao, &servidor)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(repeticoes);
    };
    registrar("PrimeiraPaginaSobDemanda", BM_PrimeiraPaginaSobDemanda, 20);
    registrar("PrimeiraPaginaComRodape", BM_PrimeiraPaginaComRodape, 10);
    registrar("PaginaQueryNua", BM_PaginaQueryNua, 20);
    registrar("PrimeiraPaginaLendoTudo", BM_PrimeiraPaginaLendoTudo, 2);
    registrar("LocalizarLongeSobDemanda", BM_LocalizarLongeSobDemanda, 2);
    registrar("LocalizarLongeLendoTudo", BM_LocalizarLongeLendoTudo, 2);
    registrar("LocalizarLongeQueryNua", BM_LocalizarLongeQueryNua, 2);
    registrar("LocalizarUltimaSobDemanda", BM_LocalizarUltimaSobDemanda, 5);
    registrar("LocalizarUltimaLendoTudo", BM_LocalizarUltimaLendoTudo, 2);
    registrar("LocalizarUltimaQueryNua", BM_LocalizarUltimaQueryNua, 2);
    registrar("JanelaCadastroAbre", BM_JanelaCadastroAbre, 5);
    registrar("RolarAteOFim", BM_RolarAteOFim, 1);
    registrar("RolarAteOFimQueryNua", BM_RolarAteOFimQueryNua, 1);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacao(argc, argv);
    InicializarFramework();
    benchmark::Initialize(&argc, argv);

    static blsd_TServidor servidores[2];
    int quantos = 0;
    QTemporaryDir pasta;
    AbrirServidoresBench(pasta.path(), [&](const char *nome, const QString &conexao, bool temporaria) {
        blsd_TServidor &servidor = servidores[quantos++];
        servidor.Nome = nome;
        servidor.Conexao = conexao;
        servidor.Linhas = temporaria ? 1000000 : 200000;
        blsd_CriarTabela(conexao, temporaria, servidor.Linhas);
    });
    for (int i = 0; i < quantos; ++i)
        blsd_Registrar(servidores[i]);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
