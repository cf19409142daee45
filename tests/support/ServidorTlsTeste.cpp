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
    // Certificate and key must be in place before encryption starts, here or later through
    // IniciarTls.
    socket->setLocalCertificate(FCertificado);
    socket->setPrivateKey(FChave);
    // The client is not asked for a certificate of its own.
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
    // Encryption starts before AoConectar, so in this mode the handler finds the socket already in
    // server mode, though the handshake is still to come.
    if (FModo == TModo::Imediato)
        socket->startServerEncryption();
    if (AoConectar)
        AoConectar(socket);
}

void TPedidosSoapTeste::Receber(QSslSocket *socket)
{
    QByteArray &recebido = FRecebido[socket];
    // Nothing gathered yet means a new request, so the cleanup is not connected again for each
    // further piece.
    if (recebido.isEmpty())
        QObject::connect(socket, &QObject::destroyed, FContexto, [this, socket] { FRecebido.remove(socket); });
    recebido += socket->readAll();
    const qsizetype fimCabecalhos = recebido.indexOf("\r\n\r\n");
    if (fimCabecalhos < 0)
        return;
    qsizetype tamanho = 0;
    QByteArray soapAction;
    const QList<QByteArray> linhas = recebido.left(fimCabecalhos).split('\n');
    for (const QByteArray &linha : linhas) {
        const qsizetype doisPontos = linha.indexOf(':');
        if (doisPontos <= 0)
            continue;
        const QByteArray nome = linha.left(doisPontos).trimmed().toLower();
        if (nome == "content-length")
            tamanho = linha.mid(doisPontos + 1).trimmed().toLongLong();
        else if (nome == "soapaction")
            soapAction = linha.mid(doisPontos + 1).trimmed();
    }
    // The 4 is the blank line's "\r\n\r\n": with headers ending at 100 and a length of 50, the
    // request is whole at 154 bytes.
    if (recebido.size() - fimCabecalhos - 4 < tamanho)
        return;
    const QByteArray corpo = recebido.mid(fimCabecalhos + 4, tamanho);
    // The removal ends the life of the recebido reference, so the body is copied out first.
    FRecebido.remove(socket);
    if (AoCompletar)
        AoCompletar(socket, corpo, soapAction);
}
