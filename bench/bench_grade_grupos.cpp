// The grid grouped over a large list: 100,000 rows of an in-memory data set
// grouped by a column with 1,000 distinct values, with one sum. Measures
// grouping and the first paint, regrouping by a second column, scrolling a
// page, and the memory the grouping takes over the flat grid.

#include "ConjuntoDados.h"
#include "GradeKolt.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>

#include <malloc.h>

#include <memory>

namespace {

constexpr int benchg_Linhas = 100000;
constexpr int benchg_Grupos = 1000;
constexpr int benchg_Grupos2 = 250;

// Memory the program holds on the heap, in KiB (what the grouping keeps
// is the difference before and after it).
long benchg_MemoriaKiB()
{
    const struct mallinfo2 memoria = mallinfo2();
    return long((memoria.uordblks + memoria.hblkhd) / 1024);   // small blocks and large (mapped) ones
}

struct benchg_TCenario
{
    std::unique_ptr<TConjuntoDados> Dados;
    std::unique_ptr<TGradeKolt> Grade;
};

// The scenario of the run, built by the first benchmark that needs it and
// destroyed by main() while the application object still lives (a widget
// outliving it would crash the program at its exit).
std::unique_ptr<benchg_TCenario> benchg_Atual;

benchg_TCenario &benchg_Cenario()
{
    if (!benchg_Atual) {
        benchg_Atual = std::make_unique<benchg_TCenario>();
        benchg_TCenario &c = *benchg_Atual;
        c.Dados = std::make_unique<TConjuntoDados>(QStringLiteral("qryGrande"));
        c.Dados->AdicionarCampo(NovoCampo(QStringLiteral("INSCRICAO"), QMetaType::QString, QStringLiteral("Inscrição")));
        c.Dados->AdicionarCampo(NovoCampo(QStringLiteral("CARNE"), QMetaType::Int, QStringLiteral("Carnê")));
        c.Dados->AdicionarCampo(NovoCampo(QStringLiteral("PARCELA"), QMetaType::Int, QStringLiteral("Parcela")));
        c.Dados->AdicionarCampo(NovoCampo(QStringLiteral("VALOR"), QMetaType::Double, QStringLiteral("Valor")));
        c.Dados->CriarDados();
        {
            TControlesDesabilitados parado(*c.Dados);
            for (int l = 0; l < benchg_Linhas; ++l) {
                c.Dados->Adicionar();
                c.Dados->DefinirValor(0, QStringLiteral("INS-%1").arg((l * 7919) % benchg_Grupos, 5, 10, QChar(u'0')));
                c.Dados->DefinirValor(1, (l * 31) % benchg_Grupos2);
                c.Dados->DefinirValor(2, l % 12 + 1);
                c.Dados->DefinirValor(3, (l % 1000) / 10.0);
                c.Dados->Gravar();
            }
        }
        c.Grade = std::make_unique<TGradeKolt>();
        c.Grade->resize(1000, 700);
        c.Grade->setModel(c.Dados.get());
        c.Grade->show();
        c.Grade->grab();
    }
    return *benchg_Atual;
}

// Groups by the inscription (1,000 groups, all expanded) with a sum of the
// values, and paints the grid once.
void BM_AgruparEPintar(benchmark::State &estado)
{
    benchg_TCenario &c = benchg_Cenario();
    long memoria = -1;
    for (auto _ : estado) {
        const long antes = benchg_MemoriaKiB();
        c.Grade->DefinirResumos({{QStringLiteral("VALOR"), TTipoResumo::Soma, QStringLiteral(",0.00")}});
        c.Grade->DefinirAgrupamento({{QStringLiteral("INSCRICAO"), false}});
        c.Grade->ExpandirTudo();
        c.Grade->grab();
        if (memoria < 0)   // the first time: nothing of an earlier grouping is left to reuse
            memoria = benchg_MemoriaKiB() - antes;
        estado.PauseTiming();
        c.Grade->DefinirAgrupamento({});
        c.Grade->DefinirResumos({});
        c.Grade->RetrairTudo();
        estado.ResumeTiming();
    }
    estado.counters["memoria_KiB"] = double(memoria);
}

// Grouped by the inscription, then regrouped by the carnê, and painted.
void BM_Reagrupar(benchmark::State &estado)
{
    benchg_TCenario &c = benchg_Cenario();
    c.Grade->DefinirResumos({{QStringLiteral("VALOR"), TTipoResumo::Soma, QStringLiteral(",0.00")}});
    for (auto _ : estado) {
        estado.PauseTiming();
        c.Grade->DefinirAgrupamento({{QStringLiteral("INSCRICAO"), false}});
        c.Grade->ExpandirTudo();
        c.Grade->grab();
        estado.ResumeTiming();
        c.Grade->DefinirAgrupamento({{QStringLiteral("CARNE"), false}});
        c.Grade->grab();
    }
    c.Grade->DefinirAgrupamento({});
    c.Grade->DefinirResumos({});
}

// One page down and a repaint, in a grouped grid with its footer.
void BM_RolarUmaPagina(benchmark::State &estado)
{
    benchg_TCenario &c = benchg_Cenario();
    c.Grade->DefinirResumos({{QStringLiteral("VALOR"), TTipoResumo::Soma, QStringLiteral(",0.00")}});
    c.Grade->DefinirAgrupamento({{QStringLiteral("INSCRICAO"), false}});
    c.Grade->ExpandirTudo();
    QScrollBar *barra = c.Grade->verticalScrollBar();
    int posicao = 0;
    for (auto _ : estado) {
        posicao = (posicao + barra->pageStep()) % std::max(1, barra->maximum());
        barra->setValue(posicao);
        c.Grade->grab();
    }
    c.Grade->DefinirAgrupamento({});
    c.Grade->DefinirResumos({});
}

} // namespace

BENCHMARK(BM_AgruparEPintar)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Reagrupar)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RolarUmaPagina)->Unit(benchmark::kMillisecond)->Iterations(50);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacao(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    benchg_Atual.reset();
    return 0;
}
