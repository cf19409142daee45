#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QString>

#include <functional>

class QNetworkAccessManager;

// Sending an HTTP request and waiting for its whole answer, with a deadline
// and a cancel: the one way a web service (postal codes, the support site,
// courts, e-mail gateways) is called and awaited.

// How the wait ended.
enum class TFimHttp {
    Respondido,      // an answer came whole (any HTTP status)
    SemResposta,     // no answer: refused, unreachable, TLS refused, cut
    PrazoEsgotado,   // the whole answer did not come within the deadline
    Cancelado,       // the caller's cancel said so
    MuitoGrande,     // the answer passed the size limit
};

struct TOpcoesHttp
{
    // The whole answer must come within this, however it trickles in;
    // 0: no deadline.
    int PrazoMs = 20000;
    // The connection (and its TLS handshake) must be made and the request
    // sent within this; 0: only PrazoMs counts. A server that never takes
    // the request ends as SemResposta.
    int PrazoConexaoMs = 0;
    // An answer larger than this is given up; 0: no limit.
    qint64 TamanhoMaximo = 0;
    // Asked every few tens of milliseconds while waiting: true gives the
    // request up (a window's stop button, a batch's stop request).
    std::function<bool()> Cancelado;
    // The wait answers no keyboard or mouse input (a check made at start,
    // before the clerk acts); by default the windows go on answering.
    bool SemEntradaDoUsuario = false;
};

struct TRespostaHttp
{
    TFimHttp Fim = TFimHttp::SemResposta;
    int Status = 0;      // the HTTP status; 0 without an answer
    QByteArray Corpo;    // the whole body when Respondido
    QString Erro;        // the network's text, for the log, without an answer
};

// Sends the request (verbo "GET", "POST", "PUT"...; corpo empty for none)
// and waits, running the event loop, until the answer ends, the deadline
// passes, the cancel says so or the answer grows past the limit; a request
// given up is aborted before this returns.
TRespostaHttp EnviarHttp(QNetworkAccessManager &rede, const QNetworkRequest &pedido, const QByteArray &verbo,
                         const QByteArray &corpo, const TOpcoesHttp &opcoes);
