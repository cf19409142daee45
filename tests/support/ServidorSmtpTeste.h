#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QSslCertificate>
#include <QSslKey>
#include <QStringList>

#include <memory>

// A local SMTP double on 127.0.0.1 for the sending tests, run in a thread
// of its own (libcurl's client waits on the caller's thread). It speaks
// plain SMTP, STARTTLS (the greeting plain, AUTH offered only after the
// switch) or TLS from the first byte, with the server certificate it is
// given (the tests give one of TAutoridadeTeste's). It takes AUTH PLAIN and
// LOGIN for the one user it knows, refuses the recipients it is told to,
// and keeps every envelope and message it accepted.
class TServidorSmtpTeste
{
public:
    enum class TModo { Simples, StartTls, TlsImediato };

    struct TConfiguracao
    {
        TModo Modo = TModo::Simples;
        // For TLS: the server's certificate and key.
        QSslCertificate Certificado;
        QSslKey Chave;
        // Empty: no authentication asked.
        QString Usuario;
        QString Senha;
        // What EHLO offers.
        QStringList Mecanismos = {QStringLiteral("PLAIN"), QStringLiteral("LOGIN")};
        // RCPT TO of these addresses is answered 550.
        QStringList Recusados;
    };

    struct TMensagem
    {
        QString Remetente;
        QStringList Destinatarios;
        QByteArray Dados;      // what came after DATA, dots unstuffed
        bool Cifrada = false;  // over TLS
        int Conexao = 0;       // which connection (from 1) carried it
    };

    // One authentication: its mechanism, the user, whether it passed and
    // whether the connection was encrypted by then.
    struct TAutenticacao
    {
        QString Mecanismo;
        QString Usuario;
        bool Aceita = false;
        bool Cifrada = false;
    };

    explicit TServidorSmtpTeste(TConfiguracao configuracao);
    ~TServidorSmtpTeste();

    TServidorSmtpTeste(const TServidorSmtpTeste &) = delete;
    TServidorSmtpTeste &operator=(const TServidorSmtpTeste &) = delete;

    int Porta() const { return FPorta; }

    QList<TMensagem> Mensagens() const;
    QList<TAutenticacao> Autenticacoes() const;
    // Every command line received, in order ("EHLO x", "STARTTLS", "AUTH
    // PLAIN", "MAIL FROM:<...>"...), AUTH lines without their secret.
    QStringList Comandos() const;
    int Conexoes() const;
    // Handshakes the client gave up (it did not trust the certificate).
    int HandshakesRecusados() const;

    struct TEstado;

private:
    class TLinha;

    std::shared_ptr<TEstado> FEstado;
    std::unique_ptr<TLinha> FLinha;
    int FPorta = 0;
};
