#include "ProcessoPDF.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <sys/resource.h>

namespace {

// The status that opens each of the reader's answers (kolt-pdf).
constexpr int processopdf_Feito = 0;
constexpr int processopdf_Recusado = 2;
constexpr int processopdf_SemMemoria = 3;
// The longest reason of a refusal taken from the reader.
constexpr int processopdf_MaximoMotivo = 300;

const QString processopdf_Complexo = QStringLiteral("ele está danificado ou é complexo demais (%1)");

QString processopdf_Parou()
{
    return TProcessoPDF::Mensagem(processopdf_Complexo.arg(QStringLiteral("o leitor de PDF parou ao lê-lo")));
}

QString processopdf_SemMemoriaMensagem()
{
    return TProcessoPDF::Mensagem(processopdf_Complexo.arg(QStringLiteral("a leitura passou do limite de memória")));
}

} // namespace

TLimitesProcessoPDF TProcessoPDF::Limites;

TProcessoPDF::TProcessoPDF() = default;

TProcessoPDF::~TProcessoPDF()
{
    Encerrar();
}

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

void TProcessoPDF::GravarDocumento(const QString &caminho, const QByteArray &pdf)
{
    // The clerk never named this file: the message says where it went.
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(pdf) != pdf.size() || !arquivo.flush())
        throw EKoltErro(QStringLiteral("Não foi possível gravar o documento PDF na pasta temporária."));
}

qint64 TProcessoPDF::Identificador() const
{
    return FProcesso && FProcesso->state() == QProcess::Running ? FProcesso->processId() : 0;
}

void TProcessoPDF::Iniciar()
{
    FProcesso = std::make_unique<QProcess>();
    FProcesso->setProgram(Programa());
    // The reader's own notes go where the program's go; its standard
    // output carries the answers.
    FProcesso->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // In the child, before the reader starts: its address space is capped,
    // and a crash leaves no core file behind.
    FLimitesDoLeitor = Limites;
    const rlim_t memoria = rlim_t(Limites.Memoria);
    FProcesso->setChildProcessModifier([memoria] {
        const rlimit espaco{memoria, memoria};
        setrlimit(RLIMIT_AS, &espaco);
        const rlimit semCore{0, 0};
        setrlimit(RLIMIT_CORE, &semCore);
    });
    FProcesso->start(QIODevice::ReadWrite);
    if (!FProcesso->waitForStarted()) {
        const QString erro = QStringLiteral("O leitor de PDF do programa (%1) não pôde ser iniciado: %2")
                                 .arg(FProcesso->program(), FProcesso->errorString());
        FProcesso.reset();
        throw EKoltErro(erro);
    }
}

void TProcessoPDF::Encerrar()
{
    if (!FProcesso)
        return;
    if (FProcesso->state() != QProcess::NotRunning) {
        FProcesso->kill();
        FProcesso->waitForFinished();
    }
    FProcesso.reset();
}

// The reader stopped answering: it passed its time (then it is ended) or
// ended itself. Either way the next request starts a fresh one.
void TProcessoPDF::Falhou(int segundos, bool passouDoTempo)
{
    if (passouDoTempo) {
        Encerrar();
        throw EPDFRecusado(Mensagem(processopdf_Complexo.arg(
            QStringLiteral("a leitura passou de %1 segundos e foi interrompida").arg(segundos))));
    }
    FProcesso->waitForFinished();
    const bool semMemoria =
        FProcesso->exitStatus() == QProcess::NormalExit && FProcesso->exitCode() == processopdf_SemMemoria;
    Encerrar();
    throw EPDFRecusado(semMemoria ? processopdf_SemMemoriaMensagem() : processopdf_Parou());
}

// The next tamanho bytes of the answer, or its next line when tamanho is
// negative, waiting no longer than the request's time.
QByteArray TProcessoPDF::Ler(qint64 tamanho, const QDeadlineTimer &prazo, int segundos)
{
    for (;;) {
        if (tamanho < 0 ? FProcesso->canReadLine() : FProcesso->bytesAvailable() >= tamanho)
            return tamanho < 0 ? FProcesso->readLine() : FProcesso->read(tamanho);
        if (FProcesso->state() == QProcess::NotRunning)
            Falhou(segundos, false);
        if (prazo.hasExpired())
            Falhou(segundos, true);
        FProcesso->waitForReadyRead(int(std::max<qint64>(1, prazo.remainingTime())));
    }
}

QByteArray TProcessoPDF::Executar(const QStringList &argumentos, int segundosExtras)
{
    const int segundos = Limites.Segundos + segundosExtras;
    if (FProcesso && (FProcesso->state() != QProcess::Running || !(FLimitesDoLeitor == Limites)))
        Encerrar();
    if (!FProcesso)
        Iniciar();
    // One request a line: its arguments as a list. The answer: a line with
    // the status and the size of what follows, then that many bytes.
    const QDeadlineTimer prazo(std::chrono::seconds{segundos});
    FProcesso->write(QJsonDocument(QJsonArray::fromStringList(argumentos)).toJson(QJsonDocument::Compact) + '\n');
    const QList<QByteArray> cabecalho = Ler(-1, prazo, segundos).trimmed().split(' ');
    bool statusOk = false;
    bool tamanhoOk = false;
    const int status = cabecalho.value(0).toInt(&statusOk);
    const qint64 tamanho = cabecalho.value(1).toLongLong(&tamanhoOk);
    if (cabecalho.size() != 2 || !statusOk || !tamanhoOk || tamanho < 0) {
        Encerrar();
        throw EPDFRecusado(processopdf_Parou());
    }
    const QByteArray resposta = Ler(tamanho, prazo, segundos);
    switch (status) {
    case processopdf_Feito:
        return resposta;
    case processopdf_Recusado: {
        const QString motivo = QString::fromUtf8(resposta).left(processopdf_MaximoMotivo).trimmed();
        throw EPDFRecusado(Mensagem(motivo.isEmpty() ? QStringLiteral("ele não é um PDF válido") : motivo));
    }
    case processopdf_SemMemoria:
        Encerrar();
        throw EPDFRecusado(processopdf_SemMemoriaMensagem());
    default:
        Encerrar();
        throw EPDFRecusado(processopdf_Parou());
    }
}
