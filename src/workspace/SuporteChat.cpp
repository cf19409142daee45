#include "SuporteChat.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

QUrl EnderecoChat(const QString &urlSuporte, const QString &token)
{
    return QUrl(urlSuporte + QStringLiteral("chat/?hash=") + QString::fromLatin1(QUrl::toPercentEncoding(token)),
                QUrl::StrictMode);
}

bool ProvarConexao(const QUrl &pagina, const std::optional<TProxySuporte> &proxy, int tempoMs)
{
    if (!pagina.isValid() || pagina.scheme().isEmpty())
        return false;
    QNetworkAccessManager rede;
    if (proxy)
        rede.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, proxy->Host, quint16(proxy->Porta), proxy->Login,
                                    proxy->Senha));
    else
        rede.setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    QNetworkRequest pedido(pagina);
    pedido.setRawHeader("Cache-Control", "no-cache");
    pedido.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    pedido.setTransferTimeout(tempoMs);
    std::unique_ptr<QNetworkReply> resposta(rede.get(pedido));
    QEventLoop espera;
    QObject::connect(resposta.get(), &QNetworkReply::finished, &espera, &QEventLoop::quit);
    if (!resposta->isFinished())
        espera.exec(QEventLoop::ExcludeUserInputEvents);
    return resposta->error() == QNetworkReply::NoError
           && resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
}
