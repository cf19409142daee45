// The renumbering of a debt book's pages against the engine's own speed, on
// an embedded Firebird file, and on PostgreSQL too when KOLT_TEST_PG names
// a server. Every debt of the generator's set (kept as a template between
// runs) is put, outside the clock, into one open book whose model holds
// them all (60 records a page). Then:
// - BM_Renumerar: RenumerarLivro over the book: one unit of work, the
//   book's row and slot lock held, every debt's page written;
// - BM_RenumeracaoNua: the bare baseline of the same rows: the book's
//   debts read by one bare prepared query (forward only), their D002 and
//   D005 written with execBatch and the book row updated, in one
//   transaction.
// Each starts from its own copy of the template.
//   ninja -C build/rel kolt_bench_livros && build/rel/bench/kolt_bench_livros
// items_per_second is debts per second of wall-clock time; the goal is the
// renumbering within 3 times the bare baseline. KOLT_BENCH_DIVIDAS sets how
// many debts are generated (100,000 when unset).

#include "Banco.h"
#include "BancoGeradoBench.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "Excecoes.h"
#include "GeradorDividas.h"
#include "Info.h"
#include "LivrosDivida.h"
#include "ModeloGerado.h"
#include "SentencasPreparadas.h"
#include "ServidorBench.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace {

int bliv_Dividas = 100000;
constexpr quint32 bliv_Semente = 1;
constexpr int bliv_Livro = 900001;
constexpr int bliv_Modelo = 900001;
constexpr int bliv_PorPagina = 60;
constexpr int bliv_FolhaInicial = 2;

struct TServidorBliv
{
    std::function<void()> AbrirCopia;
};

const TBancoGeradoBench *bliv_Banco = nullptr;

// The template holds the base schema: the named locks' table, which the
// start-up gate adds, is added here; then one book holding every debt.
void bliv_Preparar()
{
    const QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    if (!ExisteTabela(AliasPadrao, QStringLiteral("UVE_TRAVAS")))
        ExecutarTexto(db, QStringLiteral("create table UVE_TRAVAS (NOME varchar(160) not null, "
                                         "constraint PK_UVE_TRAVAS primary key (NOME))"));
    TSentencasPreparadas::Esvaziar(AliasPadrao);
    TTransacao unidade(AliasPadrao);
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = 'FOLHAINI'"), {});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, TAMANHO, DECIMAIS, "
                               "VALOR) values ('KOLT', 'FOLHAINI', '', 'C', 10, 0, :FOLHA)"),
                {{QStringLiteral("FOLHA"), QString::number(bliv_FolhaInicial)}});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_MODELO_LIVROS (REFERENCIAL, MODELO, LINHAS_PAG, LINHAS_REG, PAGINAS, STATUS) "
                               "values (:MODELO, 32000, :LINHAS, 1, 32000, 'A')"),
                {{QStringLiteral("MODELO"), bliv_Modelo}, {QStringLiteral("LINHAS"), bliv_PorPagina}});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_LIVROS (REFERENCIAL, LIVRO, ANO, STATUS, MODLIVRO, DESCRICAO, TIPO_LIVRO, "
                               "COMPOSICAO) values (:LIVRO, 900, 2026, 'A', :MODELO, 'Livro do benchmark', 'D', 'V')"),
                {{QStringLiteral("LIVRO"), bliv_Livro}, {QStringLiteral("MODELO"), bliv_Modelo}});
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set D002 = :LIVRO, D005 = 0"),
                {{QStringLiteral("LIVRO"), bliv_Livro}});
    unidade.Confirmar();
}

void bliv_AbrirCopiaFirebird()
{
    bliv_Banco->AbrirCopiaFirebird();
    bliv_Preparar();
}

void bliv_AbrirCopiaPostgres()
{
    bliv_Banco->AbrirCopiaPostgres();
    bliv_Preparar();
    // Statistics of the generated set, so the planner sees the book's rows.
    ExecutarTexto(QSqlDatabase::database(AliasPadrao, false), QStringLiteral("analyze KOLT_LDIVIDA"));
}

void BM_Renumerar(benchmark::State &state, const TServidorBliv *servidor)
{
    servidor->AbrirCopia();
    int dividas = 0;
    for (auto _ : state) {
        try {
            dividas = RenumerarLivro(bliv_Livro).Dividas;
        } catch (const EKoltErro &erro) {
            state.SkipWithError(qPrintable(erro.Mensagem()));
        }
    }
    state.counters["dividas"] = dividas;
    state.SetItemsProcessed(state.iterations() * dividas);
}

void BM_RenumeracaoNua(benchmark::State &state, const TServidorBliv *servidor)
{
    servidor->AbrirCopia();
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    int dividas = 0;
    for (auto _ : state) {
        db.transaction();
        QSqlQuery leitura(db);
        leitura.setForwardOnly(true);
        leitura.prepare(QStringLiteral("SELECT D000 FROM KOLT_LDIVIDA WHERE D002 = ? ORDER BY D000"));
        leitura.bindValue(0, bliv_Livro);
        if (!leitura.exec())
            state.SkipWithError(qPrintable(leitura.lastError().text()));
        QVariantList chaves;
        QVariantList livros;
        QVariantList paginas;
        while (leitura.next()) {
            paginas.append(bliv_FolhaInicial + int(chaves.size()) / bliv_PorPagina);
            chaves.append(leitura.value(0));
            livros.append(bliv_Livro);
        }
        leitura.finish();
        QSqlQuery escrita(db);
        escrita.prepare(QStringLiteral("UPDATE KOLT_LDIVIDA SET D002 = ?, D005 = ? WHERE D000 = ?"));
        escrita.bindValue(0, livros);
        escrita.bindValue(1, paginas);
        escrita.bindValue(2, chaves);
        if (!escrita.execBatch())
            state.SkipWithError(qPrintable(escrita.lastError().text()));
        escrita.finish();
        dividas = int(chaves.size());
        QSqlQuery livro(db);
        livro.prepare(QStringLiteral("UPDATE KOLT_LIVROS SET ULTIMA_PAGINA = ?, NUM_REGISTROS = ? WHERE REFERENCIAL = ?"));
        livro.bindValue(0, dividas > 0 ? paginas.last() : QVariant());
        livro.bindValue(1, (dividas - 1) % bliv_PorPagina + 1);
        livro.bindValue(2, bliv_Livro);
        if (!livro.exec())
            state.SkipWithError(qPrintable(livro.lastError().text()));
        livro.finish();
        db.commit();
    }
    state.counters["dividas"] = dividas;
    state.SetItemsProcessed(state.iterations() * dividas);
}

const TServidorBliv bliv_Firebird{bliv_AbrirCopiaFirebird};
const TServidorBliv bliv_Postgres{bliv_AbrirCopiaPostgres};

void bliv_Registrar(const char *nome, const TServidorBliv &servidor)
{
    const std::string sufixo = std::string("/") + nome;
    const auto registrar = [&](const char *bench, void (*funcao)(benchmark::State &, const TServidorBliv *)) {
        benchmark::RegisterBenchmark((bench + sufixo).c_str(), funcao, &servidor)
            ->Iterations(1)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    };
    registrar("BM_Renumerar", BM_Renumerar);
    registrar("BM_RenumeracaoNua", BM_RenumeracaoNua);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    InicializarFramework();
    Info.Modulo = QStringLiteral("KOLT");
    Info.Competencia = QString(QLatin1String(""));
    if (const int dividas = qEnvironmentVariableIntValue("KOLT_BENCH_DIVIDAS"); dividas > 0)
        bliv_Dividas = dividas;

    const TOpcoesGerador opcoes{bliv_Dividas, bliv_Semente, false};
    const TBancoGeradoBench banco(opcoes, QStringLiteral("kolt_bench_livros"));
    bliv_Banco = &banco;
    if (banco.Firebird())
        bliv_Registrar("Firebird", bliv_Firebird);
    if (banco.Postgres())
        bliv_Registrar("Postgres", bliv_Postgres);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
