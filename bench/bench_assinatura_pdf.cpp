// PDF signing: an archive of 500 one-page PDFs signed by the court client's
// routine (every document prepared by one request to the program's PDF
// reader, the PKCS#7 made in the program) against PoDoFo and OpenSSL
// signing the same documents in the benchmark's own process. Program and
// bare runs alternate (KOLT_BENCH_PARES pairs, at least three); the lines
// starting "== " give the median ratios of wall and CPU time, the reader's
// CPU counted with the program's.
//   cmake --build build/bench --target kolt_bench_assinatura_pdf && QT_QPA_PLATFORM=offscreen build/bench/bench/kolt_bench_assinatura_pdf

#include "AssinaturaNuaBench.h"
#include "AssinaturaPDF.h"
#include "ProcessoPDF.h"
#include "RepositorioCertificados.h"
#include "TribunalBench.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

constexpr int Documentos = 500;

// A one-page CDA as the program prints it.
QByteArray Documento(int numero)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter escritor(&buffer);
    QPainter pintor(&escritor);
    pintor.drawText(QPointF(500, 500), QStringLiteral("Certidão de Dívida Ativa %1").arg(numero));
    pintor.drawText(QPointF(500, 800), QStringLiteral("Valor atualizado: R$ %1,00").arg(1000 + numero));
    pintor.end();
    return bytes;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication aplicacao(argc, argv);
    PoDoFo::PdfError::EnableLogging(false);
    PoDoFo::PdfError::EnableDebug(false);
    const int pares = std::max(3, qEnvironmentVariableIntValue("KOLT_BENCH_PARES"));
    const auto certificado = CertificadoBench("Responsavel Bench");
    QList<QByteArray> documentos;
    qint64 bytesDocumentos = 0;
    for (int i = 1; i <= Documentos; ++i) {
        documentos << Documento(i);
        bytesDocumentos += documentos.last().size();
    }

    TProcessoPDF leitor;
    TAssinaturaPDF assinatura(certificado, &leitor);
    const size_t tamanho = size_t(assinatura.TamanhoAssinatura());
    // The reader started before the clock, as in a run that signs many
    // archives.
    QList<QByteArray> primeiro{documentos.first()};
    assinatura.AssinarPDFs(primeiro);

    std::vector<double> paredes;
    std::vector<double> cpus;
    qint64 bytesPrograma = 0;
    size_t bytesNu = 0;
    int assinadosPrograma = 0;
    for (int par = 0; par < pares; ++par) {
        const TTempoBench programa = MedirBench(
            [&] {
                QList<QByteArray> arquivo = documentos;
                for (bool assinado : assinatura.AssinarPDFs(arquivo))
                    assinadosPrograma += assinado ? 1 : 0;
                for (const QByteArray &pdf : arquivo)
                    bytesPrograma += pdf.size();
            },
            leitor.Identificador());
        const TTempoBench nu = MedirBench([&] {
            for (const QByteArray &pdf : documentos)
                bytesNu += size_t(AssinarPdfNu(*certificado, pdf, tamanho).size());
        });
        paredes.push_back(programa.Parede / nu.Parede);
        cpus.push_back(programa.Cpu / nu.Cpu);
        std::printf("par %d: programa %.3f s (CPU com o leitor %.3f s), PoDoFo+OpenSSL %.3f s (CPU %.3f s)\n", par + 1,
                    programa.Parede, programa.Cpu, nu.Parede, nu.Cpu);
    }
    std::printf("== PDFs assinados: %d por lado (%lld bytes), %d pares; assinados pelo programa %d; bytes programa "
                "%lld, PoDoFo+OpenSSL %zu\n",
                Documentos, static_cast<long long>(bytesDocumentos), pares, assinadosPrograma / pares,
                static_cast<long long>(bytesPrograma / pares), bytesNu / size_t(pares));
    std::printf("== razão programa/PoDoFo+OpenSSL: parede %.2fx, CPU %.2fx\n", MedianaBench(paredes), MedianaBench(cpus));
    return 0;
}
