#pragma once

#include "ServidorTlsTeste.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QQueue>
#include <QString>

// A double of the Rio de Janeiro court's MNI service over TLS on 127.0.0.1
// (server certificate of the test authority), at a path holding "tjrj".
// entregarManifestacaoProcessual reads idManifestante, senhaManifestante
// and the Base64 document of conteudo, and answers, with the service types
// as default namespace of its reply element, sucesso (true only with the
// expected credentials and a PDF in conteudo), mensagem, dataOperacao,
// recibo and the parameters NUMERO_PROCESSO and ORGAO_DESTINO. Failures are
// scripted for the next requests, one each.
class TTribunalRJTeste
{
public:
    enum class TFalha {
        Recusa,     // sucesso false with MensagemRecusa
        FalhaSoap,  // a SOAP fault (HTTP 500)
        Http500,    // HTTP 500 without SOAP
        Queda,      // the connection dropped once the request came, and
                    // every connection after it
        Silencio,   // no answer at all
    };

    struct TChamada
    {
        QByteArray Corpo;       // the HTTP body as sent
        QByteArray SoapAction;
        QString idManifestante;
        QString senhaManifestante;
        QByteArray Conteudo;    // the document of conteudo, decoded
        QString Assinante;      // whose signature verifies on it; empty when none
    };

    TTribunalRJTeste();

    // "https://127.0.0.1:<port>/tjrj/mni"
    QString Url() const;
    void Falhar(TFalha falha) { FFalhas.enqueue(falha); }

    QString Usuario = QStringLiteral("12345678000199");
    QString Senha = QStringLiteral("s3nh&<'\">");
    QString DataOperacao = QStringLiteral("20240325143015");
    QString NumeroProcesso = QStringLiteral("08123456720248190001");
    QString OrgaoDestino = QStringLiteral("Cartório da 12ª Vara de Fazenda Pública");
    QByteArray Recibo = QByteArrayLiteral("%PDF-1.4 recibo do tribunal");
    QString MensagemRecusa = QStringLiteral("Código de endereço postal (CEP) inválido para o polo passivo");
    QString TextoFalha = QStringLiteral("Erro ao processar a manifestação");
    // Success asks for a PDF in conteudo.
    bool ExigirPdf = true;

    QList<TChamada> Chamadas;

private:
    void Atender(QSslSocket *socket, const QByteArray &corpo, const QByteArray &soapAction);
    static void Responder(QSslSocket *socket, int status, const QByteArray &corpo);

    TServidorTlsTeste FServidor;
    QQueue<TFalha> FFalhas;
    TPedidosSoapTeste FPedidos{&FServidor};
    bool FCaido = false;
};
