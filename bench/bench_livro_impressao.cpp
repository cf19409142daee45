// The printout of a finished debt book to PDF against the engine's plain
// list at the same number of pages, on an embedded Firebird file, and on
// PostgreSQL too when KOLT_TEST_PG names a server. Every debt of the
// generator's set (kept as a template between runs) is put, outside the
// clock, into one finished book of 30 debts a page. Then:
// - BM_LivroDividaAtiva/<layout>: the book's printout made (its debts read,
//   leitura_ms) and printed into a PDF in memory, for layouts 1, 2 and 3
//   (layout 3's blocks take six printed pages for each page of the book);
// - BM_ListaMesmasPaginas/<layout>: the stored list of the layout benchmark
//   (bench_layout.cpp) over rows in memory, as many as fill the same number
//   of pages, printed the same way.
//   ninja -C build/rel kolt_bench_livro_impressao && build/rel/bench/kolt_bench_livro_impressao
// paginas/s is printed pages per second of wall-clock time. KOLT_BENCH_DIVIDAS
// sets how many debts are generated (50,000 when unset).

#include "Banco.h"
#include "BancoGeradoBench.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "Excecoes.h"
#include "GeradorDividas.h"
#include "Info.h"
#include "ListaLayoutBench.h"
#include "LivroDividaAtiva.h"
#include "LivrosDivida.h"
#include "RelatorioLayout.h"
#include "SentencasPreparadas.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSqlDatabase>

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>

namespace {

int blimp_Dividas = 50000;
constexpr quint32 blimp_Semente = 1;
constexpr int blimp_Livro = 900001;
constexpr int blimp_Modelo = 900001;
constexpr int blimp_PorPagina = 30;

const TBancoGeradoBench *blimp_Banco = nullptr;
// The pages each layout's printout took, for the list of the same size.
std::map<std::string, int> blimp_Paginas;

// One finished book of layout 1 holding every debt, 30 a page from page 2.
// The template holds the base schema: the model's layout columns, which an
// upgrade step adds, are added here.
void blimp_Preparar()
{
    const QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    for (const char *coluna : {"LAYOUT_FIXO smallint", "VALOR_ATUALIZADO char(1)"}) {
        if (!ExisteCampo(AliasPadrao, QStringLiteral("KOLT_MODELO_LIVROS"), QString::fromLatin1(coluna).section(u' ', 0, 0)))
            ExecutarTexto(db, QStringLiteral("alter table KOLT_MODELO_LIVROS add ") + QLatin1String(coluna));
    }
    TSentencasPreparadas::Esvaziar(AliasPadrao);
    TTransacao unidade(AliasPadrao);
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_MODELO_LIVROS (REFERENCIAL, MODELO, LINHAS_PAG, LINHAS_REG, PAGINAS, "
                               "STATUS, LAYOUT_FIXO, VALOR_ATUALIZADO) values (:MODELO, 32000, :LINHAS, 1, 32000, 'A', 1, 'S')"),
                {{QStringLiteral("MODELO"), blimp_Modelo}, {QStringLiteral("LINHAS"), blimp_PorPagina}});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_LIVROS (REFERENCIAL, LIVRO, ANO, STATUS, MODLIVRO, DESCRICAO, TIPO_LIVRO, "
                               "COMPOSICAO) values (:LIVRO, 900, 2026, 'A', :MODELO, 'Livro do benchmark', 'D', 'V')"),
                {{QStringLiteral("LIVRO"), blimp_Livro}, {QStringLiteral("MODELO"), blimp_Modelo}});
    ExecutarSQL(AliasPadrao, QStringLiteral("insert into KOLT_LIVROS_USO (ID_LIVRO, MODULO) values (:LIVRO, 'IPTU')"),
                {{QStringLiteral("LIVRO"), blimp_Livro}});
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set D002 = :LIVRO, D005 = 2 + D000 / :POR"),
                {{QStringLiteral("LIVRO"), blimp_Livro}, {QStringLiteral("POR"), blimp_PorPagina}});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_LIVROS set STATUS = 'F', ULTIMA_PAGINA = (select max(D005) from KOLT_LDIVIDA "
                               "where D002 = :LIVRO) where REFERENCIAL = :LIVRO"),
                {{QStringLiteral("LIVRO"), blimp_Livro}});
    unidade.Confirmar();
}

struct TServidorBlimp
{
    std::function<void()> AbrirCopia;
};

const TServidorBlimp blimp_Firebird{[] {
    blimp_Banco->AbrirCopiaFirebird();
    blimp_Preparar();
}};
const TServidorBlimp blimp_Postgres{[] {
    blimp_Banco->AbrirCopiaPostgres();
    blimp_Preparar();
    ExecutarTexto(QSqlDatabase::database(AliasPadrao, false), QStringLiteral("analyze"));
}};

void BM_LivroDividaAtiva(benchmark::State &state, const TServidorBlimp *servidor, int layout, std::string chave)
{
    servidor->AbrirCopia();
    int paginas = 0;
    qsizetype bytes = 0;
    double leitura = 0;
    for (auto _ : state) {
        try {
            QElapsedTimer relogio;
            relogio.start();
            TImpressaoLivro impressao = PrepararImpressaoLivro(blimp_Livro);
            impressao.Layout = layout;
            const auto livro = CriarRelLivroDivida(impressao);
            leitura += double(relogio.elapsed());
            bytes = PdfBench(livro->Relatorio()).size();
            paginas += livro->Relatorio().PaginasImpressas();
            blimp_Paginas[chave] = livro->Relatorio().PaginasImpressas();
        } catch (const EKoltErro &erro) {
            state.SkipWithError(qPrintable(erro.Mensagem()));
        }
    }
    state.counters["paginas"] = blimp_Paginas[chave];
    // The part of the time that read the book's debts.
    state.counters["leitura_ms"] = leitura / double(state.iterations());
    state.counters["paginas/s"] = benchmark::Counter(paginas, benchmark::Counter::kIsRate);
    state.counters["MB"] = double(bytes) / (1024 * 1024);
}

// The rows of the list that fill `paginas` pages: the rows of its first
// page counted once.
int blimp_LinhasPara(int paginas)
{
    TConjuntoDados dados(QStringLiteral("TB_Dados"));
    PreencherListaBench(dados, 200);
    TRelatorioLayout lista(TLayoutDocumento::Ler(LayoutListaBench()));
    lista.AdicionarDados(QStringLiteral("TB_Dados"), &dados);
    lista.Preparar();
    int porPagina = 0;
    for (const QString &texto : lista.TextosDasPaginas().first())
        porPagina += texto.startsWith(QLatin1String("Contribuinte ")) ? 1 : 0;
    return porPagina * paginas;
}

void BM_ListaMesmasPaginas(benchmark::State &state, std::string chave)
{
    const int linhas = blimp_LinhasPara(blimp_Paginas[chave]);
    TConjuntoDados dados(QStringLiteral("TB_Dados"));
    PreencherListaBench(dados, linhas);
    const QByteArray gravado = LayoutListaBench();
    int paginas = 0;
    int impressas = 0;
    qsizetype bytes = 0;
    for (auto _ : state) {
        TRelatorioLayout lista(TLayoutDocumento::Ler(gravado));
        lista.AdicionarDados(QStringLiteral("TB_Dados"), &dados);
        bytes = PdfBench(lista).size();
        impressas = lista.PaginasImpressas();
        paginas += impressas;
    }
    state.counters["paginas"] = impressas;
    state.counters["paginas/s"] = benchmark::Counter(paginas, benchmark::Counter::kIsRate);
    state.counters["MB"] = double(bytes) / (1024 * 1024);
}

void blimp_Registrar(const char *nome, const TServidorBlimp &servidor)
{
    for (const int layout : {1, 2, 3}) {
        const std::string sufixo = "/" + std::to_string(layout) + "/" + nome;
        benchmark::RegisterBenchmark(("BM_LivroDividaAtiva" + sufixo).c_str(), BM_LivroDividaAtiva, &servidor, layout,
                                     sufixo)
            ->Iterations(1)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_ListaMesmasPaginas" + sufixo).c_str(), BM_ListaMesmasPaginas, sufixo)
            ->Iterations(1)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    InicializarFramework();
    Info.Modulo = QStringLiteral("KOLT");
    Info.Competencia = QString(QLatin1String(""));
    Info.Cliente.ClienteExtenso = QStringLiteral("Prefeitura Municipal do Benchmark");
    if (const int dividas = qEnvironmentVariableIntValue("KOLT_BENCH_DIVIDAS"); dividas > 0)
        blimp_Dividas = dividas;

    const TOpcoesGerador opcoes{blimp_Dividas, blimp_Semente, false};
    const TBancoGeradoBench banco(opcoes, QStringLiteral("kolt_bench_livro_impressao"));
    blimp_Banco = &banco;
    if (banco.Firebird())
        blimp_Registrar("Firebird", blimp_Firebird);
    if (banco.Postgres())
        blimp_Registrar("Postgres", blimp_Postgres);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
