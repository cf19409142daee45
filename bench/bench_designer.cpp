// The designer's cost per change on a large layout (40 bands of 25
// components): every change keeps the whole layout before and after it and
// redraws the page view from the layout. Side by side: a plain graphics
// scene of the same number of rectangles, and the layout written as bytes
// (what a save costs).
//   ninja -C build/dev kolt_bench_designer && QT_QPA_PLATFORM=offscreen build/dev/bench/kolt_bench_designer

#include "CenaDesigner.h"
#include "EdicaoLayout.h"
#include "LayoutDocumento.h"

#include <QApplication>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

constexpr int benchdes_Bandas = 40;
constexpr int benchdes_PorBanda = 25;

TLayoutDocumento benchdes_Layout()
{
    TLayoutDocumento layout;
    for (int b = 0; b < benchdes_Bandas; ++b) {
        TBandaLayout &banda = layout.AdicionarBanda(b == 0 ? TTipoBanda::Titulo : TTipoBanda::Detalhe,
                                                    QStringLiteral("Banda%1").arg(b), 12);
        for (int c = 0; c < benchdes_PorBanda; ++c) {
            TComponenteLayout componente;
            componente.Tipo = c % 2 ? TTipoComponente::Campo : TTipoComponente::Rotulo;
            componente.Nome = QStringLiteral("C%1_%2").arg(b).arg(c);
            componente.Texto = QStringLiteral("Texto %1").arg(c);
            componente.Campo = QStringLiteral("CAMPO%1").arg(c);
            componente.Caixa = QRectF((c % 5) * 38, (c / 5) * 2.2, 36, 2);
            banda.Componentes.append(componente);
        }
    }
    return layout;
}

// One arrow-key nudge: a new step (kept apart from the last one) and the
// page view redrawn from the layout.
void BM_DeslocarComPagina(benchmark::State &state)
{
    TEdicaoLayout edicao(benchdes_Layout());
    TCenaDesigner cena(edicao);
    edicao.Selecionar(1, 0);
    int passo = 0;
    for (auto _ : state) {
        edicao.Alterar(QStringLiteral("Mover"), [](TLayoutDocumento &layout) {
            layout.Bandas[1].Componentes[0].Caixa.translate(0.1, 0);
        }, ++passo % 2);
    }
    state.counters["passos"] = double(edicao.Pilha()->count());
}
BENCHMARK(BM_DeslocarComPagina)->Unit(benchmark::kMillisecond);

// The same page view built again, without the step.
void BM_ReconstruirPagina(benchmark::State &state)
{
    TEdicaoLayout edicao(benchdes_Layout());
    TCenaDesigner cena(edicao);
    for (auto _ : state)
        cena.Reconstruir();
}
BENCHMARK(BM_ReconstruirPagina)->Unit(benchmark::kMillisecond);

// The bare peer: a scene of as many plain rectangles with a text each.
void BM_CenaSimples(benchmark::State &state)
{
    const TLayoutDocumento layout = benchdes_Layout();
    QGraphicsScene cena;
    for (auto _ : state) {
        cena.clear();
        double topo = 0;
        for (const TBandaLayout &banda : layout.Bandas) {
            for (const TComponenteLayout &componente : banda.Componentes) {
                auto *item = cena.addRect(componente.Caixa.translated(0, topo));
                auto *texto = cena.addSimpleText(componente.Texto);
                texto->setParentItem(item);
            }
            topo += banda.Banda.Altura;
        }
    }
}
BENCHMARK(BM_CenaSimples)->Unit(benchmark::kMillisecond);

// Painting the whole page once, designer items against plain ones.
void benchdes_Pintar(benchmark::State &state, QGraphicsScene &cena)
{
    QImage imagem(cena.sceneRect().size().toSize() * 4, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter pintor(&imagem);
        cena.render(&pintor);
    }
}

void BM_PintarPagina(benchmark::State &state)
{
    TEdicaoLayout edicao(benchdes_Layout());
    TCenaDesigner cena(edicao);
    benchdes_Pintar(state, cena);
}
BENCHMARK(BM_PintarPagina)->Unit(benchmark::kMillisecond);

void BM_PintarCenaSimples(benchmark::State &state)
{
    const TLayoutDocumento layout = benchdes_Layout();
    QGraphicsScene cena;
    double topo = 0;
    for (const TBandaLayout &banda : layout.Bandas) {
        for (const TComponenteLayout &componente : banda.Componentes) {
            cena.addRect(componente.Caixa.translated(0, topo));
            cena.addSimpleText(componente.Texto)->setPos(componente.Caixa.topLeft() + QPointF(0, topo));
        }
        topo += banda.Banda.Altura;
    }
    benchdes_Pintar(state, cena);
}
BENCHMARK(BM_PintarCenaSimples)->Unit(benchmark::kMillisecond);

// A save: the layout as the bytes the row keeps.
void BM_GravarLayout(benchmark::State &state)
{
    const TLayoutDocumento layout = benchdes_Layout();
    for (auto _ : state)
        benchmark::DoNotOptimize(layout.Gravar());
}
BENCHMARK(BM_GravarLayout)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication aplicacao(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
