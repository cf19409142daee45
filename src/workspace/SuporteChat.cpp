/*
 * Builds the chat page's address from a base address and a token, and tests with one blocking GET
 * whether a page can be reached.
 */
#include "SuporteChat.h"

#include "EnvioHttp.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkRequest>

QUrl EnderecoChat(const QString &urlSuporte, const QString &token)
{
    // urlSuporte must end in a slash, as nothing is put between it and "chat/". A token a+b=
    // becomes a%2Bb%3D, so its characters are not read as query syntax.
    return QUrl(urlSuporte + QStringLiteral("chat/?hash=") + QString::fromLatin1(QUrl::toPercentEncoding(token)),
                QUrl::StrictMode);
}

bool ProvarConexao(const QUrl &pagina, const std::optional<TProxySuporte> &proxy, int tempoMs)
{
    if (!pagina.isValid() || pagina.scheme().isEmpty())
        return false;
    QNetworkAccessManager rede;
    // Without a proxy NoProxy is set explicitly, so a proxy set for the whole application is not
    // picked up.
    if (proxy)
        rede.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, proxy->Host, quint16(proxy->Porta), proxy->Login,
                                    proxy->Senha));
    else
        rede.setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    QNetworkRequest pedido(pagina);
    pedido.setRawHeader("Cache-Control", "no-cache");
    pedido.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    TOpcoesHttp opcoes;
    opcoes.PrazoMs = tempoMs;
    opcoes.SemEntradaDoUsuario = true;
    const TRespostaHttp resposta = EnviarHttp(rede, pedido, QByteArrayLiteral("GET"), QByteArray(), opcoes);
    return resposta.Fim == TFimHttp::Respondido && resposta.Status == 200;
}
