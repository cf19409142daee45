/*
 * Turns Qt's asynchronous network calls into one blocking call that returns how the wait ended,
 * the status and the body. EnviarHttp starts the request, then lets a local event loop run while
 * the reply's signals and three timers decide when to stop. Whatever gives up aborts the reply,
 * whose finished signal ends the loop, so there is a single way out of the wait. The result is
 * worked out after that, from the flags the handlers left behind.
 */
#include "EnvioHttp.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <memory>
#include <optional>

namespace envioHttp {

// How often the caller's cancel is asked while waiting.
constexpr int IntervaloCancelamentoMs = 50;

std::unique_ptr<QNetworkReply> Enviar(QNetworkAccessManager &rede, const QNetworkRequest &pedido,
                                      const QByteArray &verbo, const QByteArray &corpo)
{
    // The comparison is exact: "get" in lower case would go out as a custom verb. A GET drops
    // corpo.
    if (verbo == "GET")
        return std::unique_ptr<QNetworkReply>(rede.get(pedido));
    if (verbo == "POST")
        return std::unique_ptr<QNetworkReply>(rede.post(pedido, corpo));
    return std::unique_ptr<QNetworkReply>(rede.sendCustomRequest(pedido, verbo, corpo));
}

} // namespace envioHttp

TRespostaHttp EnviarHttp(QNetworkAccessManager &rede, const QNetworkRequest &pedido, const QByteArray &verbo,
                         const QByteArray &corpo, const TOpcoesHttp &opcoes)
{
    std::unique_ptr<QNetworkReply> resposta = envioHttp::Enviar(rede, pedido, verbo, corpo);
    TRespostaHttp resultado;
    std::optional<TFimHttp> desistencia;
    const auto desistir = [&](TFimHttp fim) {
        // The first reason stays, so a deadline that fires after a cancel does not change the
        // outcome.
        if (!desistencia)
            desistencia = fim;
        resposta->abort();
    };
    QObject::connect(resposta.get(), &QNetworkReply::readyRead, resposta.get(), [&] {
        resultado.Corpo += resposta->readAll();
        // With a limit of 1000, a body of 1000 bytes passes and one of 1001 is given up.
        if (opcoes.TamanhoMaximo > 0 && resultado.Corpo.size() > opcoes.TamanhoMaximo)
            desistir(TFimHttp::MuitoGrande);
    });
    QTimer prazo;
    prazo.setSingleShot(true);
    QObject::connect(&prazo, &QTimer::timeout, resposta.get(), [&] { desistir(TFimHttp::PrazoEsgotado); });
    QTimer conexao;
    conexao.setSingleShot(true);
    // Kept apart from desistencia, because this timeout must end as SemResposta with a text of its
    // own.
    bool semConexao = false;
    QObject::connect(&conexao, &QTimer::timeout, resposta.get(), [&] {
        semConexao = true;
        resposta->abort();
    });
    QObject::connect(resposta.get(), &QNetworkReply::requestSent, &conexao, &QTimer::stop);
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, resposta.get(), [&] {
        if (opcoes.Cancelado && opcoes.Cancelado())
            desistir(TFimHttp::Cancelado);
    });
    QEventLoop espera;
    QObject::connect(resposta.get(), &QNetworkReply::finished, &espera, &QEventLoop::quit);
    // A reply that has already finished would not emit finished again, and the loop would wait
    // forever.
    if (!resposta->isFinished()) {
        if (opcoes.PrazoMs > 0)
            prazo.start(opcoes.PrazoMs);
        if (opcoes.PrazoConexaoMs > 0)
            conexao.start(opcoes.PrazoConexaoMs);
        if (opcoes.Cancelado)
            vigia.start(envioHttp::IntervaloCancelamentoMs);
        espera.exec(opcoes.SemEntradaDoUsuario ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents);
    }
    prazo.stop();
    conexao.stop();
    vigia.stop();
    if (desistencia) {
        resultado.Fim = *desistencia;
        resultado.Corpo.clear();
        return resultado;
    }
    resultado.Corpo += resposta->readAll();
    const QVariant status = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The presence of a status decides, not the reply's error: a 404 or 500 counts as Respondido
    // and keeps its body.
    if (status.isValid()) {
        resultado.Fim = TFimHttp::Respondido;
        resultado.Status = status.toInt();
    } else {
        resultado.Fim = TFimHttp::SemResposta;
        resultado.Erro = semConexao ? QStringLiteral("Tempo de conexão esgotado") : resposta->errorString();
        resultado.Corpo.clear();
    }
    return resultado;
}
