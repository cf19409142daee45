#include "ServidorTlsTeste.h"

TServidorTlsTeste::TServidorTlsTeste(const QSslCertificate &certificado, const QSslKey &chave, TModo modo)
    : FCertificado(certificado)
    , FChave(chave)
    , FModo(modo)
{
    listen(QHostAddress::LocalHost);
}

QString TServidorTlsTeste::Url() const
{
    return QStringLiteral("https://127.0.0.1:%1/").arg(serverPort());
}

void TServidorTlsTeste::Fechar()
{
    for (QSslSocket *socket : std::as_const(FSockets))
        if (socket)
            socket->abort();
}

void TServidorTlsTeste::incomingConnection(qintptr descritor)
{
    auto *socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descritor)) {
        delete socket;
        return;
    }
    ++Conexoes;
    FSockets.append(socket);
    socket->setLocalCertificate(FCertificado);
    socket->setPrivateKey(FChave);
    socket->setPeerVerifyMode(QSslSocket::VerifyNone);
    QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket] {
        if (AoReceber)
            AoReceber(socket);
    });
    QObject::connect(socket, &QSslSocket::errorOccurred, socket, [this, socket](QAbstractSocket::SocketError) {
        if (!socket->isEncrypted() && socket->mode() == QSslSocket::SslServerMode)
            ++HandshakesRecusados;
    });
    QObject::connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    if (FModo == TModo::Imediato)
        socket->startServerEncryption();
    if (AoConectar)
        AoConectar(socket);
}
