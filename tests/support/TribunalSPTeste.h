#pragma once

#include "ServidorTlsTeste.h"

#include <QByteArray>
#include <QList>
#include <QQueue>
#include <QString>

// A double of the São Paulo court's filing service over TLS on 127.0.0.1.
// SolicitaLogon answers a challenge:
//   <Resposta><Mensagem><Codigo>0</Codigo><Descricao></Descricao></Mensagem>
//   <Desafio>...</Desafio></Resposta>
// confirmaLogon answers code 0 only when the message's XML signature
// verifies against the certificate in its KeyInfo and DesafioAssinado is
// the RSA-SHA1 signature of the challenge by that certificate's key; code 3
// otherwise. Failures are scripted for the next requests, one each.
class TTribunalSPTeste
{
public:
    enum class TFalha {
        Http500,       // HTTP 500 without SOAP
        FalhaSoap,     // a SOAP fault (HTTP 500)
        Queda,         // the connection dropped once the request came, and
                       // every connection after it
        SemMensagem,   // a reply whose Resposta has no Mensagem
        Silencio,      // no answer at all
        Recusa,        // Mensagem with CodigoRecusa and DescricaoRecusa
    };

    struct TChamada
    {
        QString Operacao;
        QString Mensagem;    // in0, as the double read it
        QByteArray Corpo;    // the HTTP body as sent
        QByteArray SoapAction;
    };

    // Served with the trusted authority's certificate for 127.0.0.1, or with
    // the untrusted one.
    explicit TTribunalSPTeste(bool certificadoConfiavel = true);

    QString Url() const { return FServidor.Url(); }
    void Falhar(TFalha falha) { FFalhas.enqueue(falha); }

    QString Desafio = QStringLiteral("desafio-KOLT-2014");
    int CodigoRecusa = 7;
    QString DescricaoRecusa = QStringLiteral("Certificado não autorizado");

    QList<TChamada> Chamadas;
    // Of the last confirmaLogon.
    bool AssinaturaValida = false;
    bool DesafioValido = false;
    int HandshakesRecusados() const { return FServidor.HandshakesRecusados; }

    // The XML signature of the message verifies against its KeyInfo
    // certificate, whose DER comes in certificado.
    static bool VerificarAssinatura(const QString &mensagem, QByteArray *certificado = nullptr);
    // The Base64 signature is the RSA-SHA1 signature of the text's bytes by
    // the key of the certificate (DER).
    static bool VerificarDesafio(const QString &texto, const QString &assinaturaBase64, const QByteArray &certificado);

private:
    void Receber(QSslSocket *socket);
    void Atender(QSslSocket *socket, const QByteArray &corpo, const QByteArray &soapAction);
    void Responder(QSslSocket *socket, int status, const QByteArray &tipo, const QByteArray &corpo);
    QByteArray RespostaOperacao(const QString &operacao, const QString &saida) const;

    TServidorTlsTeste FServidor;
    QQueue<TFalha> FFalhas;
    bool FCaido = false;
};
