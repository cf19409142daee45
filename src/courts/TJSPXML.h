#pragma once

#include "RepositorioCertificados.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

// A value written into XML text: "&", "<", ">", """ and "'" as entities.
// The one way a value enters the São Paulo court's messages.
QString EscaparXML(const QString &valor);

// Builder and signer of one São Paulo court message at a time: a header
// (MessageId) naming the service, the sender and the date, the body
// (MessageBody, XML text) and an enveloped XML signature made with the
// institution's certificate (C14N 1.0 without comments, RSA-SHA1, the
// certificate in KeyInfo).
//
// Every header value goes through EscaparXML; the body is put in as the
// XML it is, and the signature template after it.
class TTJSPXML
{
public:
    TTJSPXML();
    ~TTJSPXML();

    TTJSPXML(const TTJSPXML &) = delete;
    TTJSPXML &operator=(const TTJSPXML &) = delete;

    const QString &Servico() const { return FServico; }
    void setServico(const QString &valor);
    const QString &Remetente() const { return FRemetente; }
    void setRemetente(const QString &valor);
    const QString &DescricaoServico() const { return FDescricaoServico; }
    void setDescricaoServico(const QString &valor);
    const QString &Versao() const { return FVersao; }
    void setVersao(const QString &valor);
    const QString &Corpo() const { return FCorpo; }
    void setCorpo(const QString &valor);
    // The signing certificate (with its key).
    const TCertificadoPtr &Certificate() const { return FCertificate; }
    void setCertificate(TCertificadoPtr certificado);
    // The workstation's clock by default.
    void setRelogio(std::function<QDateTime()> relogio);

    // The text of the last Code written.
    const QString &LastCode() const { return FLastCode; }
    bool XMLGerado() const { return FXMLGerado; }

    // The unsigned message, kept in XML.
    QString GerarXML();
    // Signs XML in place: the template's digest and signature value and
    // the certificate in KeyInfo. Without a signature element the text stays
    // unsigned. Throws ERecusa without a certificate or key, EKoltErro when
    // the signature cannot be made.
    bool Assinar();
    const QString &GetXml() const { return FXML; }

    // The message code of a moment: the days since 2014-09-18 00:00 (with
    // the time of day as fraction) times 10,000,000, truncated; one unit is
    // 8.64 ms.
    static qint64 CodigoMensagem(const QDateTime &momento);

private:
    void Alterado() { FXMLGerado = false; }

    QString FServico;
    QString FRemetente;
    QString FDescricaoServico;
    QString FVersao;
    QString FCorpo;
    bool FXMLGerado = false;
    QString FXML;
    TCertificadoPtr FCertificate;
    QString FLastCode;
    std::function<QDateTime()> FRelogio;

    // The signing key as the signature engine holds it, made once per
    // certificate.
    struct TChaveAssinatura;
    std::unique_ptr<TChaveAssinatura> FChave;
};

// The signature engine, made ready once per program (thread-safe).
void IniciarAssinaturaXML();
