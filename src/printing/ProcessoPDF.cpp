#include "ProcessoPDF.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <sys/resource.h>

namespace {

// The reader's exit status (kolt-pdf).
constexpr int processopdf_Recusado = 2;
constexpr int processopdf_SemMemoria = 3;
// The longest reason of a refusal taken from the reader.
constexpr int processopdf_MaximoMotivo = 300;

const QString processopdf_Complexo = QStringLiteral("ele está danificado ou é complexo demais (%1)");

} // namespace

TLimitesProcessoPDF TProcessoPDF::Limites;

QString TProcessoPDF::Programa()
{
    const QString aoLado = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("kolt-pdf"));
    if (QFileInfo(aoLado).isExecutable())
        return aoLado;
    return QStringLiteral(KOLT_LEITOR_PDF);
}

QString TProcessoPDF::Mensagem(const QString &motivo)
{
    return QStringLiteral("Não foi possível abrir o documento PDF: %1. O programa não foi afetado.").arg(motivo);
}

QByteArray TProcessoPDF::Executar(const QStringList &argumentos, int segundosExtras)
{
    const int segundos = Limites.Segundos + segundosExtras;
    QProcess processo;
    processo.setProgram(Programa());
    processo.setArguments(argumentos);
    // In the child, before the reader starts: its address space is capped,
    // and a crash leaves no core file behind.
    const rlim_t memoria = rlim_t(Limites.Memoria);
    processo.setChildProcessModifier([memoria] {
        const rlimit espaco{memoria, memoria};
        setrlimit(RLIMIT_AS, &espaco);
        const rlimit semCore{0, 0};
        setrlimit(RLIMIT_CORE, &semCore);
    });
    processo.start(QIODevice::ReadOnly);
    if (!processo.waitForStarted())
        throw EKoltErro(QStringLiteral("O leitor de PDF do programa (%1) não pôde ser iniciado: %2")
                            .arg(processo.program(), processo.errorString()));
    if (!processo.waitForFinished(segundos * 1000)) {
        processo.kill();
        processo.waitForFinished();
        throw EPDFRecusado(Mensagem(
            processopdf_Complexo.arg(QStringLiteral("a leitura passou de %1 segundos e foi interrompida").arg(segundos))));
    }
    if (processo.exitStatus() == QProcess::CrashExit)
        throw EPDFRecusado(Mensagem(processopdf_Complexo.arg(QStringLiteral("o leitor de PDF parou ao lê-lo"))));
    switch (processo.exitCode()) {
    case 0:
        return processo.readAllStandardOutput();
    case processopdf_Recusado: {
        const QString motivo = QString::fromUtf8(processo.readAllStandardError()).left(processopdf_MaximoMotivo).trimmed();
        throw EPDFRecusado(Mensagem(motivo.isEmpty() ? QStringLiteral("ele não é um PDF válido") : motivo));
    }
    case processopdf_SemMemoria:
        throw EPDFRecusado(Mensagem(processopdf_Complexo.arg(QStringLiteral("a leitura passou do limite de memória"))));
    default:
        throw EPDFRecusado(Mensagem(processopdf_Complexo.arg(QStringLiteral("o leitor de PDF parou ao lê-lo"))));
    }
}
