// The registration window's two database paths on an embedded Firebird
// database: the list of a register of 10,000 rows under the search box and
// the status filter, and saving an edited row with its change memory and
// audit line.
//   ninja -C build/bench kolt_bench_cadastro && build/bench/bench/kolt_bench_cadastro

#include "BaseBench.h"
#include "CadastroPadrao.h"
#include "ConjuntoDados.h"
#include "Info.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Three benchmarks share one table, filled once by main before any of them runs. The two list
// benchmarks go through one helper, which on every pass builds the conditions again, puts them in
// the SQL text and reopens the set. The save benchmark keeps one row open and edits it on every
// pass, touching only ORDEM, so the names and statuses the lists filter on stay as they were
// filled.
constexpr int bcad_Linhas = 10000;
// %pesquisa and %ativos are not SQL: the macros must replace them with conditions before the set
// is opened.
const QString bcad_SQLLista =
    QStringLiteral("select ID, NOME, ORDEM, ATIVO from BENCH_TIPOS where %pesquisa and %ativos order by NOME");

void bcad_Preparar()
{
    ExecutarTexto(QSqlDatabase::database(AliasPadrao), QStringLiteral("create table BENCH_TIPOS (ID integer not null primary key,"
                                              " NOME varchar(60), ORDEM integer, ATIVO smallint)"));
    ExecutarTexto(QSqlDatabase::database(AliasPadrao), QStringLiteral("create table BENCH_TIPOS_M (CAMPO_CHAVE integer, CAMPO varchar(31),"
                                              " DATA timestamp, USUARIO integer, CONTEUDO_MODIFICADO varchar(255),"
                                              " VALOR_ATUAL varchar(255))"));
    // One transaction holds all the inserts, so the fill commits once rather than per row.
    TTransacao transacao(AliasPadrao);
    TConsulta insere(AliasPadrao);
    insere.Preparar(QStringLiteral("insert into BENCH_TIPOS (ID, NOME, ORDEM, ATIVO) values (:ID, :NOME, :ORDEM, :ATIVO)"));
    for (int i = 1; i <= bcad_Linhas; ++i) {
        insere.Vincular(QStringLiteral("ID"), i);
        insere.Vincular(QStringLiteral("NOME"), QStringLiteral("TIPO DE DOCUMENTO %1").arg(i));
        insere.Vincular(QStringLiteral("ORDEM"), i % 100);
        // Every tenth row gets 0, which leaves 9,000 rows with 1 and 1,000 with 0.
        insere.Vincular(QStringLiteral("ATIVO"), i % 10 == 0 ? 0 : 1);
        insere.Executar();
    }
    transacao.Confirmar();
}

void bcad_Lista(benchmark::State &state, const QString &pesquisa)
{
    TConjuntoDados lista(QStringLiteral("quPadrao"));
    for (auto _ : state) {
        // Built inside the loop so that composing the conditions is timed along with the query.
        TMacrosSQL macros;
        DefinirMacroPesquisa(macros, QStringLiteral("NOME"), pesquisa);
        DefinirMacroAtivos(macros, QStringLiteral("ATIVO"), QStringLiteral("1"));
        lista.Fechar();
        macros.Aplicar(lista, bcad_SQLLista);
        lista.Abrir();
        benchmark::DoNotOptimize(lista.Quantidade());
    }
    state.counters["linhas"] = lista.Quantidade();
}

void BM_ListaCompleta(benchmark::State &state)
{
    bcad_Lista(state, QString());
}
BENCHMARK(BM_ListaCompleta)->Unit(benchmark::kMillisecond);

void BM_ListaPesquisada(benchmark::State &state)
{
    // The names that start with this text are numbers 12, 120 to 129 and 1200 to 1299: 111 rows,
    // 100 of them with ATIVO 1.
    bcad_Lista(state, QStringLiteral("TIPO DE DOCUMENTO 12"));
}
BENCHMARK(BM_ListaPesquisada)->Unit(benchmark::kMillisecond);

void BM_GravarAlteracaoComMemoria(benchmark::State &state)
{
    TCadastroPadrao cadastro;
    cadastro.NomeTabela = QStringLiteral("BENCH_TIPOS");
    cadastro.NomeCampoID = QStringLiteral("ID");
    cadastro.TabelaMemoria = QStringLiteral("BENCH_TIPOS_M");
    cadastro.ChaveAcesso = QStringLiteral("KOLT_GERE_TABEL");
    cadastro.Auditoria.Padroes(QStringLiteral("Tipos"));
    cadastro.VerificarMemoria();
    TConjuntoDados edicao(QStringLiteral("quPadraoEdicao"));
    edicao.DefinirSQL(QStringLiteral("select * from BENCH_TIPOS where ID = :ID"));
    edicao.DefinirParametro(QStringLiteral("ID"), 500);
    edicao.Abrir();
    int ordem = 0;
    for (auto _ : state) {
        edicao.Editar();
        // The counter grows on each pass, so within a run every save after the first carries a
        // value different from the last one written.
        edicao.DefinirValor(QStringLiteral("ORDEM"), ++ordem);
        cadastro.Gravar(edicao, opEditar);
    }
}
BENCHMARK(BM_GravarAlteracaoComMemoria)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    InicializarFramework();
    Info.Modulo = QStringLiteral("KOLT");
    Info.Codigo_Usuario = 1;

    // The folder is deleted with this object, so it must live until the benchmarks end.
    QTemporaryDir pasta;
    CriarBaseFirebirdBench(pasta.filePath(QStringLiteral("BENCH.FDB")));
    bcad_Preparar();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
