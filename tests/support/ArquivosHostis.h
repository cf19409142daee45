#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Files a reader of outside files must refuse at once: without waiting on
// them, without reading them whole.
struct TArquivoHostil
{
    const char *Nome;
    QString Caminho;
    QString Mensagem;   // words the refusal must hold
};

// Made inside pasta (the test's temporary folder): a pipe nobody writes, a
// socket, the endless device /dev/zero, a folder, and a sparse file one byte
// above limite (it takes no disk).
QList<TArquivoHostil> ArquivosHostis(const QString &pasta, qint64 limite);

// A sparse file of tamanho bytes that starts with inicio; the rest reads as
// zero bytes and takes no disk.
void CriarArquivoEsparso(const QString &caminho, qint64 tamanho, const QByteArray &inicio = QByteArray());

// Ends the test program, saying what did not end, when the scope it guards
// lasts longer than prazo: a reader that waits on a pipe or reads an endless
// device fails the run instead of blocking it for ever. The time is a
// generous bound on "it ends", never a measure of speed.
class TVigia
{
public:
    explicit TVigia(QString oQue, std::chrono::seconds prazo = std::chrono::seconds(120));
    ~TVigia();

    TVigia(const TVigia &) = delete;
    TVigia &operator=(const TVigia &) = delete;

private:
    std::mutex FTrava;
    std::condition_variable FTerminou;
    bool FFim = false;
    std::thread FLinha;
};
