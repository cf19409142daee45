// A petition's conversion to PDF against the bare road of the rich-text
// layer. A 100-page petition with pictures, 500 field marks, dates and 10
// parameters (answered by a scripted call) goes through
// ConverterRTFparaPDF (merge, parameters, read, lay out, PDF); the bare side
// reads the already merged text, lays it out and writes the PDF
// (TLeitorRTF::Ler, PaginasPreparadasDoTextoRico, PDF()). The runs
// alternate, program then bare, KOLT_BENCH_PARES pairs (3 at least); the
// report gives per pair the ratios of wall and CPU time, their medians and
// the pages per second of each side. No database: the conversion reads
// none.
//   cmake --build build/bench --target kolt_bench_peticao && QT_QPA_PLATFORM=offscreen build/bench/bench/kolt_bench_peticao

#include "ConjuntoDados.h"
#include "ConversaoPeticao.h"
#include "Fabricas.h"
#include "Info.h"
#include "LeitorRTF.h"
#include "MesclagemPeticao.h"
#include "PaginasTextoRico.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

// Builds a synthetic petition in RTF, a one-row data set for its field marks and a scripted answer
// for its parameters, then times two ways of turning it into a PDF. The parameter call is
// registered before the merge, because both that merge and the program's own conversion need the
// answers. The merged text is made once, outside the timings, and each bare run reads it again.
// benchpet_Medir puts the same clocks around both sides, and the bare side's page count serves for
// the speed of both.
QByteArray benchpet_Imagem(int semente)
{
    QImage imagem(320, 200, QImage::Format_RGB32);
    // The seed shifts the red and blue channels, so each section's picture differs from the
    // others.
    for (int y = 0; y < imagem.height(); ++y)
        for (int x = 0; x < imagem.width(); ++x)
            imagem.setPixel(x, y, qRgb((x * 7 + semente * 31) % 256, (y * 5 + x * x) % 256, (x * y + semente) % 256));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "PNG");
    // RTF carries picture data as hexadecimal digits, two for each byte of the PNG.
    return png.toHex();
}

// About 100 A4 pages: 272 sections of justified paragraphs, a table and a
// picture every three sections; 500 field marks, a date mark in every
// section and 10 parameters, each used twice.
QByteArray benchpet_Peticao()
{
    // Sizes are in twips, 1/1440 inch: 11906 by 16838 is A4. The footer's page fields hold a
    // provisional 1, as the real numbers are known only once the text is laid out.
    QByteArray texto =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}"
        "\\paperw11906\\paperh16838\\margl760\\margr760\\margt760\\margb760\\headery254\\footery254"
        "{\\header\\pard\\qc\\plain\\f0\\fs18 Excelent\\'edssimo Senhor Juiz de Direito\\par}"
        "{\\footer\\pard\\qr\\plain\\f0\\fs16 P\\'e1gina {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} de "
        "{\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}}\\par}\n";
    // Each copy carries three field marks, which is why the count below grows by three.
    const QByteArray paragrafo =
        "\\pard\\qj\\fi709\\sa120\\plain\\f1\\fs24 O Munic\\'edpio vem, por seu procurador, propor a presente "
        "{\\b execu\\'e7\\'e3o fiscal} em face de [[NOME]], inscrito sob [[DOCUMENTO]], pela d\\'edvida da "
        "certid\\'e3o [[CDA]], com fundamento na {\\i Lei n\\'ba 6.830/80}, requerendo a cita\\'e7\\'e3o do "
        "devedor para pagar a d\\'edvida com os acr\\'e9scimos legais ou garantir a execu\\'e7\\'e3o.\\par\n";
    int campos = 0;
    for (int secao = 1; secao <= 272; ++secao) {
        texto += "\\pard\\sb240\\sa120\\plain\\f0\\fs28\\b " + QByteArray::number(secao) +
                 ". Dos fatos, em <<DATA>> (<<DATA_EXTENSO>>)\\par\n";
        // Cycles through 1 to 10: sections 1 and 11 both give 1, sections 10 and 20 both give 10.
        const int parametro = (secao - 1) % 10 + 1;
        if (secao <= 20)
            texto += "\\pard\\plain\\f1\\fs24 Prazo: <[PARAM" + QByteArray::number(parametro) + "]>\\par\n";
        for (int i = 0; i < 5; ++i) {
            // The test comes before the addition, so the count ends at 501: 167 paragraphs,
            // filling sections 1 to 33 and the first two places of section 34. The filler keeps
            // later pages full without adding marks.
            if (campos < 500) {
                texto += paragrafo;
                campos += 3;
            } else {
                texto += "\\pard\\qj\\fi709\\sa120\\plain\\f1\\fs24 Texto sem campos, da mesma extens\\'e3o "
                         "do par\\'e1grafo anterior, para manter a p\\'e1gina cheia como a peti\\'e7\\'e3o real "
                         "a mant\\'e9m, com os fundamentos de direito e os pedidos.\\par\n";
            }
        }
        if (secao % 3 == 0) {
            texto += "\\trowd\\cellx3000\\cellx6000\\cellx9000";
            for (int linha = 0; linha < 3; ++linha)
                texto += "\\pard\\intbl\\plain\\f0\\fs20 CDA " + QByteArray::number(secao * 10 + linha) +
                         "\\cell Exerc\\'edcio 2024\\cell R$ 1.234,56\\cell\\row";
            // The display size keeps the picture's proportions, 3600 by 2250 against 320 by 200,
            // both 1.6.
            texto += "\n\\pard\\qc {\\pict\\pngblip\\picwgoal3600\\pichgoal2250 " + benchpet_Imagem(secao) + "}\\par\n";
        }
    }
    // Closes the group opened at the very start of the text.
    return texto + "}";
}

std::unique_ptr<TConjuntoDados> benchpet_Dados()
{
    auto dados = std::make_unique<TConjuntoDados>();
    for (const char *nome : {"NOME", "DOCUMENTO", "CDA"})
        dados->AdicionarCampo(NovoCampo(QString::fromLatin1(nome), QMetaType::QString, QString::fromLatin1(nome)));
    dados->CriarDados();
    dados->Adicionar();
    // Braces delimit groups in RTF and the accents lie outside ASCII, so this value cannot go into
    // the text as it stands.
    dados->DefinirValor(QStringLiteral("NOME"), QStringLiteral("José da Conceição {Espólio}"));
    dados->DefinirValor(QStringLiteral("DOCUMENTO"), QStringLiteral("123.456.789-09"));
    dados->DefinirValor(QStringLiteral("CDA"), QStringLiteral("2024/000123"));
    dados->Gravar();
    return dados;
}

// Gives every parameter row the same answer, editing and saving one row at a time, so the run
// never waits for input. With no rows it changes nothing and still returns true.
bool benchpet_Parametros(TConjuntoDados &parametros)
{
    for (int linha = 0; linha < parametros.Quantidade(); ++linha) {
        parametros.IrPara(linha);
        parametros.Editar();
        parametros.DefinirValor(QStringLiteral("VALOR"), QStringLiteral("15 (quinze) dias"));
        parametros.Gravar();
    }
    return true;
}

struct benchpet_Medida
{
    // Both times are in milliseconds.
    double Parede = 0, Cpu = 0;
    int Paginas = 0;
};

// Counts the CPU time of all the process's threads, so it can exceed the wall time when work runs
// in parallel.
double benchpet_CpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

benchpet_Medida benchpet_Medir(const std::function<int()> &trabalho)
{
    const auto inicio = std::chrono::steady_clock::now();
    const double cpu = benchpet_CpuMs();
    benchpet_Medida m;
    m.Paginas = trabalho();
    m.Cpu = benchpet_CpuMs() - cpu;
    m.Parede = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
    return m;
}

double benchpet_Mediana(std::vector<double> valores)
{
    std::sort(valores.begin(), valores.end());
    const size_t n = valores.size();
    return n % 2 ? valores[n / 2] : (valores[n / 2 - 1] + valores[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    // Qt needs a GUI application object before fonts and text layout can be used.
    QGuiApplication app(argc, argv);
    Info.Data = QDate(2024, 3, 25);
    TFabrica<IParametrosPeticao>::RegistrarChamada(&benchpet_Parametros);
    // An unset or non-numeric variable reads as 0, which the minimum raises to 3.
    const int pares = std::max(3, qEnvironmentVariableIntValue("KOLT_BENCH_PARES"));

    const QByteArray peticao = benchpet_Peticao();
    const auto dados = benchpet_Dados();
    // The bare side starts from the text as the merge leaves it.
    const QByteArray mesclado =
        SubstituirParametros(QString::fromLatin1(MesclarRTF(peticao, dados.get()))).toLatin1();

    std::vector<double> razoesParede, razoesCpu, paginasProgramaS, paginasNuaS;
    std::printf("peticao: %lld KiB de RTF\n", static_cast<long long>(peticao.size() / 1024));
    for (int par = 1; par <= pares; ++par) {
        qint64 bytesPrograma = 0, bytesNua = 0;
        const benchpet_Medida programa = benchpet_Medir([&] {
            // The conversion replaces the stream's content with the PDF, so each run starts from a
            // fresh copy of the petition.
            QByteArray stream = peticao;
            ConverterRTFparaPDF(0, stream, dados.get());
            bytesPrograma = stream.size();
            // The conversion hands back no page count here, so this side's stays 0 and must not be
            // used for its speed.
            return 0;
        });
        const benchpet_Medida nua = benchpet_Medir([&] {
            const TPaginasPreparadas paginas = PaginasPreparadasDoTextoRico(TLeitorRTF::Ler(mesclado));
            bytesNua = paginas.PDF().size();
            return paginas.Quantidade();
        });
        // Above 1 the program is the slower side: 1200 ms against 1000 gives 1.2.
        razoesParede.push_back(programa.Parede / nua.Parede);
        razoesCpu.push_back(programa.Cpu / nua.Cpu);
        // Pages over milliseconds, times 1000: 100 pages in 2000 ms make 50 a second.
        paginasProgramaS.push_back(nua.Paginas * 1000.0 / programa.Parede);
        paginasNuaS.push_back(nua.Paginas * 1000.0 / nua.Parede);
        std::printf("par %d: programa %.0f ms (CPU %.0f), nua %.0f ms (CPU %.0f), %d paginas, PDF %lld/%lld KiB, "
                    "parede %.3f CPU %.3f\n",
                    par, programa.Parede, programa.Cpu, nua.Parede, nua.Cpu, nua.Paginas,
                    static_cast<long long>(bytesPrograma / 1024), static_cast<long long>(bytesNua / 1024),
                    razoesParede.back(), razoesCpu.back());
    }
    // These are medians of the ratios taken pair by pair, not ratios of two medians, so a slow
    // spell that hits both halves of a pair largely cancels out.
    std::printf("== peticao: mediana programa/nua parede %.3f CPU %.3f; paginas/s programa %.1f nua %.1f\n",
                benchpet_Mediana(razoesParede), benchpet_Mediana(razoesCpu), benchpet_Mediana(paginasProgramaS),
                benchpet_Mediana(paginasNuaS));
    return 0;
}
