#pragma once

#include "TJSPXML.h"
#include "TJWebService.h"

#include <QByteArray>
#include <QString>

#include <memory>

class TProcessoPDF;

// The client of the São Paulo court's electronic-filing service (SOAP 1.1,
// namespace "ServicoPJ", empty SOAPAction). Every request is a message of
// TTJSPXML signed with the institution certificate; the logon
// (SolicitaLogon) fixes that certificate and must come first.
class TTJSPWebService : public TTJWebService
{
public:
    explicit TTJSPWebService(const QString &url,
                             TConfiguracaoLocalTribunal configuracao = TConfiguracaoLocalTribunal::Ler());
    ~TTJSPWebService() override;

    TTJSPXML &TJSPXML() { return FTJSPXML; }

    // Asks the court for a challenge, signs it with the institution
    // certificate (selected again unless handed in) and sends it back. True
    // when the court accepts it; false with the court's code and
    // description otherwise.
    bool SolicitaLogon(const QString &ACertInstituicao) override;

    // Reads a reply message: the payload (Resposta without its Mensagem),
    // the code and the description of Mensagem. A reply without Codigo, or
    // with one that is not a number, fails with code -1.
    void ProcessarRetorno(const QString &retorno);
    // Reads a reply that is a zip archive in Base64: the archive becomes
    // LastZip and the code -1, unless it holds an entry "Resposta.xml" (any
    // case), which is read as a reply message. Throws EKoltErro when the
    // text is no archive or passes the archive limits.
    void ProcessarRetornoZip(const QString &base64);
    // The Base64 RSA signature (PKCS#1 v1.5, SHA-1) of the text's bytes, one
    // byte per character, with the institution certificate: what the raw
    // signature value of a detached PKCS#7 signature without signed
    // attributes holds.
    QString AssinaString(const QString &texto);
    // Signs the CDA (the bytes of a PDF) with the debt-register officer's
    // certificate (CertificadoResponsavelDA), as TAssinaturaPDF signs: the
    // bytes become the signed document. False, with the bytes unchanged,
    // when they are not taken as a PDF. A certificate that cannot be used
    // throws ERecusa with its message, and nothing is signed.
    bool AssinarCDA(QByteArray &pdf);
    // Writes the text to the court message log (switch -PETLOG) under the
    // label and gives it back unchanged.
    QString WriteLog(const QString &texto, const QString &rotulo);

    // The SOAP request of an operation with its parameters (in1 only when
    // not null), as sent.
    static QByteArray EnvelopeSoap(const QString &operacao, const QString &in0, const QString &in1 = QString());

protected:
    // The message for the service, written, signed and logged as sent.
    QString EnvelopeAssinado(const QString &servico, const QString &descricao, const QString &corpo);
    // The request cycle of a message operation with a plain message reply:
    // build, sign, log, call, log (LastXML), read.
    void Solicitar(const QString &servico, const QString &descricao, const QString &corpo, const QString &operacao);
    // The same for an operation whose reply is a zip archive in Base64.
    void SolicitarZip(const QString &servico, const QString &descricao, const QString &corpo, const QString &operacao,
                      const QString &in1 = QString());
    // Calls the operation and gives the text of its result part ("out").
    // A SOAP fault, an HTTP error or an answer without the result throws
    // EComunicacaoTribunal.
    QString ChamarServico(const QString &operacao, const QString &in0, const QString &in1 = QString());

private:
    TTJSPXML FTJSPXML;
    // The PDF reader the client's signatures share, started on the first.
    std::unique_ptr<TProcessoPDF> FLeitorPDF;
};
