#include "ServidorHttpTeste.h"

#include <QTcpSocket>
#include <QTimer>

TServidorHttpTeste::TServidorHttpTeste(int status, const QByteArray &corpo)
{
    FPadrao.Status = status;
    FPadrao.Corpo = corpo;
    // With no port given the system picks a free one, so several servers can run side by side; Url
    // and Porta read it back.
    FServidor.listen(QHostAddress::LocalHost);
    QObject::connect(&FServidor, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = FServidor.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Atender(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QString TServidorHttpTeste::Url() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(FServidor.serverPort());
}

int TServidorHttpTeste::Porta() const
{
    return FServidor.serverPort();
}

void TServidorHttpTeste::Atender(QTcpSocket *socket)
{
    // The request may come in pieces: wait for the headers and the body
    // they announce.
    QByteArray recebido = socket->property("recebido").toByteArray() + socket->readAll();
    socket->setProperty("recebido", recebido);
    const int fimCabecalhos = recebido.indexOf("\r\n\r\n");
    if (fimCabecalhos < 0)
        return;
    TPedido pedido;
    const QList<QByteArray> linhas = recebido.left(fimCabecalhos).split('\n');
    // The split at '\n' leaves a '\r' at the end of each line, which trimmed removes.
    pedido.Linha = QString::fromLatin1(linhas.value(0).trimmed());
    for (int i = 1; i < linhas.size(); ++i) {
        const int doisPontos = linhas.at(i).indexOf(':');
        if (doisPontos > 0)
            pedido.Cabecalhos.insert(linhas.at(i).left(doisPontos).trimmed().toLower(),
                                     linhas.at(i).mid(doisPontos + 1).trimmed());
    }
    // A request without Content-Length counts as having no body and is complete at the blank line.
    const int tamanho = pedido.Cabecalhos.value("content-length", "0").toInt();
    pedido.Corpo = recebido.mid(fimCabecalhos + 4);
    if (pedido.Corpo.size() < tamanho)
        return;
    socket->setProperty("recebido", QByteArray());
    Requisicoes.append(pedido);
    Pedidos.append(pedido.Linha);

    // "GET /x?y=1 HTTP/1.1" gives "/x?y=1" and then "/x", the form ResponderEm's keys must have.
    const QString caminho = pedido.Linha.section(QLatin1Char(' '), 1, 1).section(QLatin1Char('?'), 0, 0);
    // An answer by path leaves the queue alone; only a request for another path takes a scripted
    // one.
    const TResposta resposta = FPorCaminho.contains(caminho) ? FPorCaminho.value(caminho)
        : FRespostas.isEmpty()                               ? FPadrao
                                                             : FRespostas.dequeue();
    QByteArray texto = "HTTP/1.1 " + QByteArray::number(resposta.Status) + " X\r\n";
    for (const auto &[nome, valor] : resposta.Cabecalhos)
        texto += nome + ": " + valor + "\r\n";
    texto += "Content-Length: " + QByteArray::number(resposta.Corpo.size()) + "\r\nConnection: close\r\n\r\n";
    texto += resposta.Corpo;
    // Socket and text are captured by value because a delayed answer runs after Atender has
    // returned. With the socket as the timer's context, the answer is dropped if the socket is
    // deleted first.
    const auto enviar = [socket, texto] {
        socket->write(texto);
        socket->disconnectFromHost();
    };
    if (resposta.AtrasoMs > 0)
        QTimer::singleShot(resposta.AtrasoMs, socket, enviar);
    else
        enviar();
}

TServidorGotejanteTeste::TServidorGotejanteTeste(int intervaloMs)
{
    FServidor.listen(QHostAddress::LocalHost);
    QObject::connect(&FServidor, &QTcpServer::newConnection, this, [this, intervaloMs] {
        while (QTcpSocket *socket = FServidor.nextPendingConnection()) {
            ++Conexoes;
            FSockets.append(socket);
            // The announced 100000 bytes keep the client waiting: at 10 ms a byte, the body would
            // take over 16 minutes.
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: 100000\r\n\r\n<");
            auto *gota = new QTimer(socket);
            QObject::connect(gota, &QTimer::timeout, socket, [socket] {
                if (socket->state() == QAbstractSocket::ConnectedState)
                    socket->write(" ");
            });
            gota->start(intervaloMs);
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QString TServidorGotejanteTeste::Url() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(FServidor.serverPort());
}

void TServidorGotejanteTeste::Fechar()
{
    // Sockets already closed have deleted themselves, and their QPointer reads null.
    for (QTcpSocket *socket : std::as_const(FSockets))
        if (socket)
            socket->abort();
}
