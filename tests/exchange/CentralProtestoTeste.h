#pragma once

#include "ServidorTlsTeste.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>

// A double of the notaries' centre's protest service over TLS on
// 127.0.0.1, with a server certificate of the test authority (or of the
// authority nobody trusts), at "/cra" + state + "/xml/protestos.php".
// Requests without Basic credentials of Usuario and Senha get 401.
// Remessa answers nome_arquivo, CodigoRemessa and OcorrenciaRemessa;
// Confirmacao and Retorno answer the file kept under the name asked, else
// CodigoDownload and OcorrenciaDownload. Silencio: no answer at all.
class TCentralProtestoTeste
{
public:
    struct TChamada
    {
        QString Caminho;
        QString Operacao;
        QByteArray SoapAction;
        QByteArray Autorizacao;
        QMap<QString, QString> Argumentos;
    };

    explicit TCentralProtestoTeste(bool confiavel = true, const QString &estado = QStringLiteral("sp"));

    // "https://127.0.0.1:<port>" (no path: the client adds it).
    QString Base() const;
    int HandshakesRecusados() const { return FServidor.HandshakesRecusados; }

    QString Usuario = QStringLiteral("apresentante999");
    QString Senha = QStringLiteral("s3nh&:<ç>");
    QString CodigoRemessa = QStringLiteral("0000");
    QString OcorrenciaRemessa;
    QString CodigoDownload = QStringLiteral("0123");
    QString OcorrenciaDownload = QStringLiteral("Arquivo não disponível");
    QHash<QString, QString> Arquivos;
    bool Silencio = false;
    // Runs when a Remessa arrives, before it is answered.
    std::function<void()> AoReceberRemessa;

    QList<TChamada> Chamadas;

private:
    void Receber(QSslSocket *socket);
    void Atender(QSslSocket *socket, const QByteArray &linha, const QByteArray &autorizacao,
                 const QByteArray &soapAction, const QByteArray &corpo);
    static void Responder(QSslSocket *socket, int status, const QByteArray &corpo);

    QString FEstado;
    TServidorTlsTeste FServidor;
    QHash<QSslSocket *, QByteArray> FRecebido;
};
