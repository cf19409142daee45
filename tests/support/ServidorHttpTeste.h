#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

// A local double of an outside web service or of a proxy, on 127.0.0.1:
// records every request (request line, headers, body) and answers each
// with the next scripted answer, or with the standing one when none is
// left. One request per connection (the answer closes it).
class TServidorHttpTeste : public QObject
{
public:
    struct TPedido {
        QString Linha;                     // "GET /x HTTP/1.1"
        QMap<QByteArray, QByteArray> Cabecalhos;   // names in lower case
        QByteArray Corpo;
    };
    struct TResposta {
        int Status = 200;
        QByteArray Corpo;
        QList<QPair<QByteArray, QByteArray>> Cabecalhos;
        int AtrasoMs = 0;   // sent this long after the request came
    };

    explicit TServidorHttpTeste(int status = 200, const QByteArray &corpo = QByteArrayLiteral("ok"));

    QString Url() const;
    int Porta() const;
    // Answers, in order, for the next requests.
    void Responder(const TResposta &resposta) { FRespostas.enqueue(resposta); }
    // The standing answer for every request of one path (the query apart),
    // ahead of the scripted ones: a site of several pages.
    void ResponderEm(const QString &caminho, const TResposta &resposta) { FPorCaminho.insert(caminho, resposta); }

    QList<TPedido> Requisicoes;
    QStringList Pedidos;   // the request lines alone

private:
    void Atender(class QTcpSocket *socket);

    QTcpServer FServidor;
    TResposta FPadrao;
    QQueue<TResposta> FRespostas;
    QMap<QString, TResposta> FPorCaminho;
};

// A web service that takes each request, announces a long answer and then
// sends it one byte at a time, intervaloMs apart, for ever. Fechar drops
// every connection.
class TServidorGotejanteTeste : public QObject
{
public:
    explicit TServidorGotejanteTeste(int intervaloMs);

    QString Url() const;
    void Fechar();

    int Conexoes = 0;

private:
    QTcpServer FServidor;
    QList<QPointer<QTcpSocket>> FSockets;
};
