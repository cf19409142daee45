/*
 * Answers SOAP requests over TLS with a court-like reply, or with a failure that a test has
 * scripted. The server hands an incoming socket to FPedidos, which calls Atender with the body and
 * SOAPAction of a finished request. Atender first records the call in Chamadas, then takes the
 * next scripted failure, and only after that checks credentials and document and has Responder
 * send the reply. The expected values are read at answer time, so a test can change them between
 * requests.
 */
#include "TribunalRJTeste.h"

#include "AutoridadeTeste.h"
#include "TJRJWebService.h"
#include "TJSPXML.h"
#include "TribunalSPTeste.h"

#include <QXmlStreamReader>

TTribunalRJTeste::TTribunalRJTeste()
    : FServidor(TAutoridadeTeste::Instancia().CertificadoServidor(true), TAutoridadeTeste::Instancia().ChaveServidor(true))
{
    FPedidos.AoCompletar = [this](QSslSocket *socket, const QByteArray &corpo, const QByteArray &soapAction) {
        Atender(socket, corpo, soapAction);
    };
    FServidor.AoReceber = [this](QSslSocket *socket) { FPedidos.Receber(socket); };
}

QString TTribunalRJTeste::Url() const
{
    return FServidor.Url() + QStringLiteral("tjrj/mni");
}

void TTribunalRJTeste::Atender(QSslSocket *socket, const QByteArray &corpo, const QByteArray &soapAction)
{
    TChamada chamada;
    chamada.Corpo = corpo;
    chamada.SoapAction = soapAction;
    QXmlStreamReader leitor(corpo);
    while (!leitor.atEnd()) {
        if (leitor.readNext() != QXmlStreamReader::StartElement)
            continue;
        // readElementText turns XML entities back into characters, so a password with markup
        // characters matches only if the client escaped it. Of several conteudo elements, the
        // first that decodes to something is kept.
        if (leitor.name() == QLatin1String("idManifestante"))
            chamada.idManifestante = leitor.readElementText();
        else if (leitor.name() == QLatin1String("senhaManifestante"))
            chamada.senhaManifestante = leitor.readElementText();
        else if (leitor.name() == QLatin1String("conteudo") && chamada.Conteudo.isEmpty())
            chamada.Conteudo = QByteArray::fromBase64(leitor.readElementText().toLatin1());
    }
    chamada.Assinante = TTribunalSPTeste::AssinantePDF(chamada.Conteudo);
    Chamadas.append(chamada);

    // A request uses up one queue entry, even when FCaido overrides it just below.
    std::optional<TFalha> falha = FFalhas.isEmpty() ? std::nullopt : std::optional<TFalha>(FFalhas.dequeue());
    // A court that dropped a connection is gone: the client's own retries
    // of the request are dropped too.
    if (falha == TFalha::Queda)
        FCaido = true;
    if (FCaido)
        falha = TFalha::Queda;
    // Nothing is written and the socket is not closed here, so the client has to run into its own
    // timeout.
    if (falha == TFalha::Silencio)
        return;
    if (falha == TFalha::Queda) {
        socket->abort();
        return;
    }
    if (falha == TFalha::Http500) {
        Responder(socket, 500, "Internal Server Error");
        return;
    }
    // This arg call fills %1, the lowest marker, and leaves %2 open for the fault or reply
    // inserted later.
    const QString envelope = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap:Envelope xmlns:soap=\"%1\">"
                                            "<soap:Body>%2</soap:Body></soap:Envelope>")
                                 .arg(TTJRJWebService::NamespaceEnvelope);
    if (falha == TFalha::FalhaSoap) {
        Responder(socket, 500,
                  envelope
                      .arg(QStringLiteral("<soap:Fault><faultcode>soap:Server</faultcode><faultstring>%1</faultstring>"
                                          "</soap:Fault>")
                               .arg(EscaparXML(TextoFalha)))
                      .toUtf8());
        return;
    }
    const bool credenciais = chamada.idManifestante == Usuario && chamada.senhaManifestante == Senha;
    const bool pdf = !ExigirPdf || chamada.Conteudo.startsWith("%PDF");
    const bool sucesso = falha != TFalha::Recusa && credenciais && pdf;
    // The first cause that applies names the error: a scripted refusal, then wrong credentials,
    // then the missing PDF.
    const QString mensagem = falha == TFalha::Recusa ? MensagemRecusa
                             : !credenciais          ? QStringLiteral("Manifestante não autorizado")
                             : !pdf                  ? QStringLiteral("Documento sem conteúdo PDF")
                                                     : QStringLiteral("Manifestação processual recebida com sucesso");
    QString resposta = QStringLiteral("<ns2:entregarManifestacaoProcessualResposta xmlns:ns2=\"%1\" xmlns=\"%2\">"
                                      "<sucesso>%3</sucesso><mensagem>%4</mensagem>")
                           .arg(TTJRJWebService::NamespaceServico, TTJRJWebService::NamespaceTipos,
                                sucesso ? QStringLiteral("true") : QStringLiteral("false"), EscaparXML(mensagem));
    if (sucesso)
        resposta += QStringLiteral("<protocoloRecebimento>PR-2024-000123</protocoloRecebimento>"
                                   "<dataOperacao>%1</dataOperacao><recibo>%2</recibo>"
                                   "<parametro nome=\"NUMERO_PROCESSO\" valor=\"%3\"/>"
                                   "<parametro nome=\"ORGAO_DESTINO\" valor=\"%4\"/>")
                        .arg(DataOperacao, QString::fromLatin1(Recibo.toBase64()), NumeroProcesso, OrgaoDestino);
    resposta += QStringLiteral("</ns2:entregarManifestacaoProcessualResposta>");
    // A refusal also travels with status 200, so only sucesso tells the client that it failed.
    Responder(socket, 200, envelope.arg(resposta).toUtf8());
}

void TTribunalRJTeste::Responder(QSslSocket *socket, int status, const QByteArray &corpo)
{
    QByteArray texto = "HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Erro") + "\r\n";
    // Content-Length counts bytes, which is why the body arrives already encoded: an accented
    // letter takes two in UTF-8.
    texto += "Content-Type: text/xml; charset=utf-8\r\nContent-Length: " + QByteArray::number(corpo.size())
             + "\r\nConnection: close\r\n\r\n" + corpo;
    socket->write(texto);
    // disconnectFromHost lets the pending bytes go out before closing, whereas abort would discard
    // them.
    socket->disconnectFromHost();
}
