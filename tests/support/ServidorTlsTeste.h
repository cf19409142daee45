#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QString>
#include <QTcpServer>

#include <functional>

// A local double's TLS listener on 127.0.0.1, beside the plain
// TServidorHttpTeste: each connection is a QSslSocket with the server's
// certificate and key, encrypted at once (Imediato: HTTPS, SMTPS) or when
// the double's protocol says so (AposStartTls: the handler calls
// IniciarTls after answering STARTTLS). What the connection says is the
// handler's: AoConectar on a new connection (a greeting), AoReceber when
// data came (plain before STARTTLS, decrypted after).
class TServidorTlsTeste : public QTcpServer
{
public:
    enum class TModo { Imediato, AposStartTls };

    TServidorTlsTeste(const QSslCertificate &certificado, const QSslKey &chave, TModo modo = TModo::Imediato);

    int Porta() const { return serverPort(); }
    // "https://127.0.0.1:<port>/"
    QString Url() const;

    static void IniciarTls(QSslSocket *socket) { socket->startServerEncryption(); }
    // Drops every connection.
    void Fechar();

    std::function<void(QSslSocket *)> AoConectar;
    std::function<void(QSslSocket *)> AoReceber;

    int Conexoes = 0;
    // Handshakes the client gave up (it did not trust the certificate).
    int HandshakesRecusados = 0;

protected:
    void incomingConnection(qintptr descritor) override;

private:
    QSslCertificate FCertificado;
    QSslKey FChave;
    TModo FModo;
    QList<QPointer<QSslSocket>> FSockets;
};

// What each connection to a SOAP double sent, gathered until one whole
// HTTP request came; then AoCompletar gets its body (Content-Length bytes
// after the headers) and its SOAPAction header. contexto is the object the
// connections belong to (the double's listener).
class TPedidosSoapTeste
{
public:
    explicit TPedidosSoapTeste(QObject *contexto)
        : FContexto(contexto)
    {
    }

    void Receber(QSslSocket *socket);

    std::function<void(QSslSocket *, const QByteArray &corpo, const QByteArray &soapAction)> AoCompletar;

private:
    QObject *FContexto;
    QHash<QSslSocket *, QByteArray> FRecebido;
};
