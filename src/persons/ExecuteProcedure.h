#pragma once

#include <QObject>
#include <QString>
#include <QThread>

#include <functional>
#include <optional>

// Runs one piece of work in a thread of its own. Whatever the work throws
// is caught there; Concluido is emitted in every case as the thread's last
// act, with the failure's message (empty on success), and reaches a
// receiver of the main thread through its event queue. The caller owns the
// object, so the outcome stays readable after the thread ended.
class TExecuteProcedure : public QThread
{
    Q_OBJECT

public:
    explicit TExecuteProcedure(std::function<void()> metodo, QObject *dono = nullptr);
    ~TExecuteProcedure() override;

signals:
    void Concluido(const QString &erro);

protected:
    void run() override;

private:
    std::function<void()> FSyncProcedure;
};

// An address found by a postal-code lookup.
struct TEnderecoCEP
{
    QString Logradouro;
    QString TipoLogradouro;
    QString Bairro;
    QString Municipio;
    QString UF;
};

// What PROC_ID_ENDERECO gave: the address id (none when it returned no
// row or failed), the failure's message, and the server's number of the
// connection it ran on.
struct TIdEnderecoCEP
{
    std::optional<int> Id;
    QString Erro;
    qlonglong ConexaoServidor = 0;
};

// Resolves the address to an address id with PROC_ID_ENDERECO, run in a
// worker thread on a connection of its own (a copy of the connection named
// conexao), while the caller's thread keeps processing its events (the
// window stays painted and the main connection runs nothing meanwhile).
TIdEnderecoCEP BuscarIdEnderecoCEP(const QString &conexao, const TEnderecoCEP &endereco);
