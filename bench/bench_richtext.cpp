// A 30-page rich text with pictures (a petition as the courts receive it):
// read from RTF, laid out on its pages with header and footer, written back
// to RTF, and the whole road to PDF through the report engine's prepared
// pages. Runs offscreen, no database.
//   ninja -C build/rel kolt_bench_richtext && QT_QPA_PLATFORM=offscreen build/rel/bench/kolt_bench_richtext

#include "EscritorRTF.h"
#include "LeitorRTF.h"
#include "PaginadorRico.h"
#include "PaginasTextoRico.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// A picture of about 200 KiB as PNG: a gradient that does not compress away.
QByteArray benchrico_Imagem(int semente)
{
    QImage imagem(320, 200, QImage::Format_RGB32);
    for (int y = 0; y < imagem.height(); ++y)
        for (int x = 0; x < imagem.width(); ++x)
            imagem.setPixel(x, y, qRgb((x * 7 + semente * 31) % 256, (y * 5 + x * x) % 256, (x * y + semente) % 256));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "PNG");
    return png.toHex();
}

// About 30 A4 pages: headings, justified paragraphs with bold and italic
// runs, a table every few pages and a picture every three pages.
const QByteArray &benchrico_Documento()
{
    static const QByteArray rtf = [] {
        QByteArray texto =
            "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}"
            "{\\colortbl;\\red0\\green0\\blue128;}"
            "\\paperw11906\\paperh16838\\margl1701\\margr1134\\margt1417\\margb1134\\headery567\\footery567"
            "{\\header\\pard\\qc\\plain\\f0\\fs18 Excelent\\'edssimo Senhor Juiz de Direito da Vara da Fazenda P\\'fablica\\par}"
            "{\\footer\\pard\\qr\\plain\\f0\\fs16 P\\'e1gina {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} de "
            "{\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}}}\n";
        const QByteArray paragrafo =
            "\\pard\\qj\\fi709\\sa120\\plain\\f1\\fs24 O Munic\\'edpio, pessoa jur\\'eddica de direito p\\'fablico "
            "interno, vem, por seu procurador, propor a presente {\\b execu\\'e7\\'e3o fiscal} em face do "
            "executado, com fundamento na {\\i Lei n\\'ba 6.830/80}, pelos fatos e fundamentos a seguir "
            "expostos, requerendo a cita\\'e7\\'e3o do devedor para pagar a d\\'edvida com os acr\\'e9scimos "
            "legais ou garantir a execu\\'e7\\'e3o, sob pena de penhora de bens suficientes.\\par\n";
        for (int secao = 1; secao <= 36; ++secao) {
            texto += "\\pard\\sb240\\sa120\\plain\\f0\\fs28\\b\\cf1 " + QByteArray::number(secao) +
                     ". Dos fatos e do direito\\par\n";
            for (int i = 0; i < 6; ++i)
                texto += paragrafo;
            if (secao % 3 == 0) {
                texto += "\\trowd\\cellx3000\\cellx6000\\cellx9000";
                for (int linha = 0; linha < 4; ++linha)
                    texto += "\\pard\\intbl\\plain\\f0\\fs20 CDA " + QByteArray::number(secao * 10 + linha) +
                             "\\cell Exerc\\'edcio 2024\\cell R$ 1.234,56\\cell\\row";
                texto += "\n\\pard\\qc {\\pict\\pngblip\\picwgoal4800\\pichgoal3000 " + benchrico_Imagem(secao) +
                         "}\\par\n";
            }
        }
        return texto + "}";
    }();
    return rtf;
}

void BM_Ler(benchmark::State &state)
{
    const QByteArray &rtf = benchrico_Documento();
    for (auto _ : state)
        benchmark::DoNotOptimize(TLeitorRTF::Ler(rtf));
    state.SetBytesProcessed(state.iterations() * rtf.size());
}
BENCHMARK(BM_Ler)->Unit(benchmark::kMillisecond);

void BM_Paginar(benchmark::State &state)
{
    const TDocumentoRico documento = TLeitorRTF::Ler(benchrico_Documento());
    int paginas = 0;
    for (auto _ : state)
        paginas += TPaginadorRico::Paginar(documento).Quantidade();
    state.counters["paginas"] = double(paginas) / double(state.iterations());
    state.counters["paginas/s"] = benchmark::Counter(paginas, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Paginar)->Unit(benchmark::kMillisecond);

void BM_Gravar(benchmark::State &state)
{
    const TDocumentoRico documento = TLeitorRTF::Ler(benchrico_Documento());
    for (auto _ : state)
        benchmark::DoNotOptimize(TEscritorRTF::Gravar(documento));
}
BENCHMARK(BM_Gravar)->Unit(benchmark::kMillisecond);

// The whole road: read, lay out, write again, and the PDF of the pages.
void BM_LerPaginarGravarPDF(benchmark::State &state)
{
    int paginas = 0;
    qint64 bytesPdf = 0;
    for (auto _ : state) {
        const TDocumentoRico documento = TLeitorRTF::Ler(benchrico_Documento());
        const TPaginasPreparadas preparadas = PaginasPreparadasDoTextoRico(documento);
        paginas += preparadas.Quantidade();
        bytesPdf += preparadas.PDF().size();
        benchmark::DoNotOptimize(TEscritorRTF::Gravar(documento));
    }
    state.counters["paginas/s"] = benchmark::Counter(paginas, benchmark::Counter::kIsRate);
    state.counters["KiB PDF"] = double(bytesPdf) / 1024 / double(state.iterations());
}
BENCHMARK(BM_LerPaginarGravarPDF)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
