// A 1,000-row list to PDF through the report engine, once as a report class
// on the portrait base and once as a stored layout with the same frame;
// both run on the one engine, so their speeds should be close. Beside them,
// the printing of a notice batch: 2,500 stored one-page notices (the list's
// first page) read and merged into PDFs of a segment each, as the batch
// prints them, in pages per second. Needs an embedded Firebird database
// (the base reads its parameters) and runs offscreen.
//   ninja -C build/dev kolt_bench_layout && QT_QPA_PLATFORM=offscreen build/dev/bench/kolt_bench_layout

#include "Banco.h"
#include "BaseBench.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "Info.h"
#include "LayoutDocumento.h"
#include "ListaLayoutBench.h"
#include "MesclaPDF.h"
#include "NotificacaoDividaLote.h"
#include "Parametros.h"
#include "ParametrosKolt.h"
#include "Q_Padrao.h"
#include "RelatorioLayout.h"

#include <QBuffer>
#include <QDateTime>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int benchlay_Linhas = 1000;

void BM_ClasseDeRelatorio(benchmark::State &state)
{
    int paginas = 0;
    qsizetype bytes = 0;
    for (auto _ : state) {
        TBenchLista relatorio(benchlay_Linhas);
        bytes = PdfBench(relatorio).size();
        paginas += relatorio.PaginasImpressas();
    }
    state.counters["paginas/s"] = benchmark::Counter(paginas, benchmark::Counter::kIsRate);
    state.counters["kB"] = double(bytes) / 1024;
}
BENCHMARK(BM_ClasseDeRelatorio)->Unit(benchmark::kMillisecond);

void benchlay_Executar(benchmark::State &state, const QByteArray &gravado)
{
    TConjuntoDados dados(QStringLiteral("TB_Dados"));
    PreencherListaBench(dados, benchlay_Linhas);
    int paginas = 0;
    qsizetype bytes = 0;
    for (auto _ : state) {
        TRelatorioLayout relatorio(TLayoutDocumento::Ler(gravado));
        relatorio.AdicionarDados(QStringLiteral("TB_Dados"), &dados);
        bytes = PdfBench(relatorio).size();
        paginas += relatorio.PaginasImpressas();
    }
    state.counters["paginas/s"] = benchmark::Counter(paginas, benchmark::Counter::kIsRate);
    state.counters["kB"] = double(bytes) / 1024;
}

void BM_LayoutGravado(benchmark::State &state)
{
    benchlay_Executar(state, LayoutListaBench());
}
BENCHMARK(BM_LayoutGravado)->Unit(benchmark::kMillisecond);

// The same list with the amount as expressions, as carnês and certificates
// print theirs: a calculated variable from the row, a column over it and a
// total of the page.
void BM_LayoutComExpressoes(benchmark::State &state)
{
    TLayoutDocumento layout = TLayoutDocumento::Ler(LayoutListaBench());
    layout.Variaveis.append({QStringLiteral("CORRIGIDO"), QStringLiteral("TB_Dados->VALOR * 1.0125")});
    TBandaLayout *detalhe = layout.Banda(QStringLiteral("Linha"));
    TComponenteLayout &valor = detalhe->Componentes[1];
    valor.Tipo = TTipoComponente::Expressao;
    valor.Campo.clear();
    valor.Texto = QStringLiteral("IF(CORRIGIDO > 5000; CORRIGIDO * 0.98; CORRIGIDO + 0.5)");
    TComponenteLayout total = valor;
    total.Texto = QStringLiteral("CORRIGIDO * 2 - CORRIGIDO");
    total.Somar = true;
    TBandaLayout &rodape = layout.AdicionarBanda(TTipoBanda::RodapePagina, QStringLiteral("Total"), 5);
    rodape.Componentes.append(total);
    benchlay_Executar(state, layout.Gravar());
}
BENCHMARK(BM_LayoutComExpressoes)->Unit(benchmark::kMillisecond);

constexpr int benchlay_Notificacoes = 2500;

// One notice: the stored list's first page alone.
QByteArray benchlay_Notificacao()
{
    TConjuntoDados dados(QStringLiteral("TB_Dados"));
    PreencherListaBench(dados, 30);
    TRelatorioLayout relatorio(TLayoutDocumento::Ler(LayoutListaBench()));
    relatorio.AdicionarDados(QStringLiteral("TB_Dados"), &dados);
    return PdfBench(relatorio);
}

// The notices stored as a batch's generation leaves them.
QList<int> benchlay_GravarNotificacoes(const QByteArray &documento)
{
    TTransacao unidade(AliasPadrao);
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("insert into KOLT_NOTIFICACOES_GERADAS (IDNOTIFICACAOGERADA, LOTE, DTGERACAO, DOCUMENTO) "
                              "values (:ID, 1, :DATA, :DOCUMENTO)"));
    QList<int> notificacoes;
    for (int i = 1; i <= benchlay_Notificacoes; ++i) {
        c.Vincular(QStringLiteral("ID"), i);
        c.Vincular(QStringLiteral("DATA"), QDateTime::currentDateTime());
        c.Vincular(QStringLiteral("DOCUMENTO"), documento);
        c.Executar();
        notificacoes.append(i);
    }
    unidade.Confirmar();
    return notificacoes;
}

void BM_ImprimirNotificacoes(benchmark::State &state)
{
    static const QByteArray documento = benchlay_Notificacao();
    if (ContarPaginasPDF(documento) != 1)
        state.SkipWithError("a notificação não tem uma página");
    static const QList<int> notificacoes = benchlay_GravarNotificacoes(documento);
    int paginas = 0;
    int segmentos = 0;
    for (auto _ : state) {
        try {
            TNotificacaoDividaLote::ImprimirPDF(
                notificacoes, [&segmentos](const QByteArray &) { ++segmentos; }, nullptr);
        } catch (const EKoltErro &erro) {
            state.SkipWithError(qPrintable(erro.Mensagem()));
        }
        paginas += int(notificacoes.size());
    }
    state.counters["segmentos"] = double(segmentos) / double(state.iterations());
    state.counters["paginas/s"] = benchmark::Counter(paginas, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ImprimirNotificacoes)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    InicializarFramework();
    Info.Modulo = QStringLiteral("KOLT");

    QTemporaryDir pasta;
    CriarBaseFirebirdBench(pasta.filePath(QStringLiteral("BENCH.FDB")));
    RegistraParametrosKolt();
    CarregaParametros();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
