/*
 * Makes paths that a file reader has to refuse, each paired with the words its refusal must
 * contain, and a watchdog for the reader that hangs on one. TVigia runs a second thread that
 * sleeps until the destructor wakes it or the time runs out, in which case the whole process ends.
 */
#include "ArquivosHostis.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QString hostil_NaoComum = QStringLiteral("não é um arquivo comum");

// A socket file that stays on disk after its socket is closed.
void hostil_CriarSocket(const QString &caminho)
{
    const QByteArray nome = QFile::encodeName(caminho);
    sockaddr_un endereco{};
    endereco.sun_family = AF_UNIX;
    // Strictly less leaves room for the closing zero: with 108 bytes, the longest name is 107.
    ASSERT_LT(size_t(nome.size()), sizeof(endereco.sun_path)) << nome.constData();
    std::copy(nome.cbegin(), nome.cend(), endereco.sun_path);
    const int descritor = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(descritor, 0);
    // The result is checked after close, since a failing ASSERT returns at once and would leave
    // the descriptor open.
    const int ligado = ::bind(descritor, reinterpret_cast<const sockaddr *>(&endereco), sizeof(endereco));
    ::close(descritor);
    ASSERT_EQ(ligado, 0) << nome.constData();
}

} // namespace

void CriarArquivoEsparso(const QString &caminho, qint64 tamanho, const QByteArray &inicio)
{
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate)) << caminho.toStdString();
    ASSERT_EQ(arquivo.write(inicio), inicio.size());
    // Growing the file past inicio leaves a hole; a tamanho smaller than inicio would cut it.
    ASSERT_TRUE(arquivo.resize(tamanho));
}

QList<TArquivoHostil> ArquivosHostis(const QString &pasta, qint64 limite)
{
    const QString fifo = QDir(pasta).filePath(QStringLiteral("fila"));
    // mkfifo fails on an existing path, so pasta must not have been used before. EXPECT serves
    // here because ASSERT cannot return from a function with a result.
    EXPECT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Socket paths are short (108 bytes): this one sits beside the folder's
    // own name.
    const QString socket = QDir(pasta).filePath(QStringLiteral("s"));
    hostil_CriarSocket(socket);
    const QString pastaDentro = QDir(pasta).filePath(QStringLiteral("pasta.xml"));
    EXPECT_TRUE(QDir().mkpath(pastaDentro));
    const QString grande = QDir(pasta).filePath(QStringLiteral("grande.xml"));
    CriarArquivoEsparso(grande, limite + 1);
    return {
        {"pipe sem escritor", fifo, hostil_NaoComum},
        {"socket", socket, hostil_NaoComum},
        {"dispositivo sem fim", QStringLiteral("/dev/zero"), hostil_NaoComum},
        {"pasta", pastaDentro, hostil_NaoComum},
        {"um byte acima do limite", grande, QStringLiteral("acima do limite de")},
    };
}

TVigia::TVigia(QString oQue, std::chrono::seconds prazo)
    : FLinha([this, oQue = std::move(oQue), prazo] {
          std::unique_lock<std::mutex> trava(FTrava);
          // The condition is tested before sleeping, so a scope that ends before this thread
          // starts is not missed.
          if (FTerminou.wait_for(trava, prazo, [this] { return FFim; }))
              return;
          std::fprintf(stderr, "%s não terminou em %lld s: o teste é interrompido.\n", qPrintable(oQue),
                       static_cast<long long>(prazo.count()));
          std::fflush(stderr);
          // _Exit runs no destructors, which could block on the stuck reader; hence the explicit
          // flush above.
          std::_Exit(EXIT_FAILURE);
      })
{
}

TVigia::~TVigia()
{
    {
        std::lock_guard<std::mutex> trava(FTrava);
        FFim = true;
    }
    FTerminou.notify_all();
    FLinha.join();
}
