// A 1,000-row list to PDF through the report engine, once as a report class
// on the portrait base and once as a stored layout with the same frame;
// both run on the one engine, so their speeds should be close. Needs an
// embedded Firebird database (the base reads its parameters) and runs
// offscreen.
//   ninja -C build/dev kolt_bench_layout && QT_QPA_PLATFORM=offscreen build/dev/bench/kolt_bench_layout

#include "BaseBench.h"
#include "ConjuntoDados.h"
#include "Info.h"
#include "LayoutDocumento.h"
#include "Parametros.h"
#include "ParametrosKolt.h"
#include "Q_Padrao.h"
#include "RelatorioLayout.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int benchlay_Linhas = 1000;

// The list as a report class: a column title and one line per row.
class TBenchLista : public TQ_Padrao
{
public:
    TBenchLista()
    {
        ReportTitle = QStringLiteral("Lista de Contribuintes");
        NomeRelatorio.Caption = QStringLiteral("UVE - 999");
    }

protected:
    void PrimeiroRegistro() override { FAtual = 0; }
    bool FimDosRegistros() const override { return FAtual >= benchlay_Linhas; }
    void ProximoRegistro() override { ++FAtual; }
    double AlturaTitulosColunas() const override { return 6; }
    void DesenharTitulosColunas(TPaginaRelatorio &pagina, const QRectF &area) override
    {
        pagina.Texto(QRectF(0, area.top(), 100, 6), QStringLiteral("Contribuinte"), FonteRelatorio(9, true));
        pagina.Texto(QRectF(120, area.top(), 40, 6), QStringLiteral("Valor"), FonteRelatorio(9, true));
    }
    double AlturaDetalhe() const override { return 5; }
    void DesenharDetalhe(TPaginaRelatorio &pagina, const QRectF &area) override
    {
        pagina.Texto(QRectF(0, area.top(), 100, 5), QStringLiteral("Contribuinte %1").arg(FAtual + 1), FonteRelatorio(9));
        pagina.Texto(QRectF(120, area.top(), 40, 5), QStringLiteral("%1,00").arg((FAtual + 1) * 10), FonteRelatorio(9),
                     Qt::AlignRight | Qt::AlignVCenter);
    }

private:
    int FAtual = 0;
};

QByteArray benchlay_Pdf(TRelatorioBandas &relatorio)
{
    QByteArray bytes;
    QBuffer saida(&bytes);
    saida.open(QIODevice::WriteOnly);
    QPdfWriter escritor(&saida);
    relatorio.Imprimir(escritor);
    return bytes;
}

void BM_ClasseDeRelatorio(benchmark::State &state)
{
    int paginas = 0;
    qsizetype bytes = 0;
    for (auto _ : state) {
        TBenchLista relatorio;
        bytes = benchlay_Pdf(relatorio).size();
        paginas += relatorio.PaginasImpressas();
    }
    state.counters["paginas/s"] = benchmark::Counter(paginas, benchmark::Counter::kIsRate);
    state.counters["kB"] = double(bytes) / 1024;
}
BENCHMARK(BM_ClasseDeRelatorio)->Unit(benchmark::kMillisecond);

// The same list as a stored layout: column header and detail bands with
// the base's frame, written as bytes and read back for every run.
QByteArray benchlay_LayoutGravado()
{
    TLayoutDocumento layout;
    TBandaLayout &colunas = layout.AdicionarBanda(TTipoBanda::CabecalhoColuna, QStringLiteral("Colunas"), 6);
    for (const auto &[texto, x] : {std::pair{QStringLiteral("Contribuinte"), 0.0}, std::pair{QStringLiteral("Valor"), 120.0}}) {
        TComponenteLayout titulo;
        titulo.Texto = texto;
        titulo.Caixa = QRectF(x, 0, x == 0 ? 100 : 40, 6);
        titulo.Negrito = true;
        colunas.Componentes.append(titulo);
    }
    TBandaLayout &detalhe = layout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Linha"), 5);
    TComponenteLayout nome;
    nome.Tipo = TTipoComponente::Campo;
    nome.Campo = QStringLiteral("NOME");
    nome.Caixa = QRectF(0, 0, 100, 5);
    TComponenteLayout valor = nome;
    valor.Campo = QStringLiteral("VALOR");
    valor.Mascara = QStringLiteral("#,##0.00");
    valor.Caixa = QRectF(120, 0, 40, 5);
    valor.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
    detalhe.Componentes = {nome, valor};
    TBenchLista base;
    AdicionarMolduraPadrao(layout, base);
    return layout.Gravar();
}

void benchlay_Preencher(TConjuntoDados &dados)
{
    TCampo nome;
    nome.Nome = QStringLiteral("NOME");
    dados.AdicionarCampo(nome);
    TCampo valor;
    valor.Nome = QStringLiteral("VALOR");
    valor.Tipo = QMetaType::Double;
    dados.AdicionarCampo(valor);
    dados.CriarDados();
    for (int i = 1; i <= benchlay_Linhas; ++i) {
        dados.Adicionar();
        dados.DefinirValor(0, QStringLiteral("Contribuinte %1").arg(i));
        dados.DefinirValor(1, i * 10.0);
        dados.Gravar();
    }
}

void benchlay_Executar(benchmark::State &state, const QByteArray &gravado)
{
    TConjuntoDados dados(QStringLiteral("TB_Dados"));
    benchlay_Preencher(dados);
    int paginas = 0;
    qsizetype bytes = 0;
    for (auto _ : state) {
        TRelatorioLayout relatorio(TLayoutDocumento::Ler(gravado));
        relatorio.AdicionarDados(QStringLiteral("TB_Dados"), &dados);
        bytes = benchlay_Pdf(relatorio).size();
        paginas += relatorio.PaginasImpressas();
    }
    state.counters["paginas/s"] = benchmark::Counter(paginas, benchmark::Counter::kIsRate);
    state.counters["kB"] = double(bytes) / 1024;
}

void BM_LayoutGravado(benchmark::State &state)
{
    benchlay_Executar(state, benchlay_LayoutGravado());
}
BENCHMARK(BM_LayoutGravado)->Unit(benchmark::kMillisecond);

// The same list with the amount as expressions, as carnês and certificates
// print theirs: a calculated variable from the row, a column over it and a
// total of the page.
void BM_LayoutComExpressoes(benchmark::State &state)
{
    TLayoutDocumento layout = TLayoutDocumento::Ler(benchlay_LayoutGravado());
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
