#pragma once

#include "TJWebService.h"

#include <QString>
#include <QStringList>

// The checks of the connection check window: whether this workstation can
// file at the São Paulo court. Each check gives a value; the value picks
// the line's text and says whether the line passed. The window runs them
// in order, each line once.
namespace SituacaoTJSP {

enum class TLinha {
    OpenSSL,         // the cryptographic library
    XmlSec,          // the XML signature library and its OpenSSL engine
    AssinaturaPDF,   // signing a PDF through the program's PDF reader
    CertInstituicao, // the institution certificate (logon)
    CertProcurador,  // the logged-in attorney's certificate (signing)
    Internet,        // the general connection
    Portal,          // the court portal
    Logon,           // the logon at the court web service
};

struct TTextosLinha
{
    QStringList Textos; // by value
    int Sucesso = 0;    // the value that passes
};
const TTextosLinha &Textos(TLinha linha);
// The line's text for the value; empty for a value outside its texts.
QString Texto(TLinha linha, int valor);

// 1 when the library answers (OpenSSL 3), plus 1 when its SHA-256 and RSA
// algorithms are available.
int TestarOpenSSL();
// 1 when the XML signature library answers in the version the program was
// built with, plus 1 when it starts with its OpenSSL engine.
int TestarXmlSec();
// 1 when a sample document signed with a throw-away key through the PDF
// reader carries a signature that verifies over the bytes it names.
int TestarAssinaturaPDF();

// The status (TValidateCertificate) of the certificate of the subject.
int TestarCertificado(TTJWebService &cliente, const QString &assunto, TTipoCertificado tipo);
// The logon with the institution certificate: 0 without a usable
// certificate (statusInstituicao other than vcOK; nothing is sent), 2 when
// the court refused it with a code, 3 when it went through, 1 when the
// service could not be reached or did not answer as one.
int TestarLogon(TTJWebService &cliente, const QString &assunto, int statusInstituicao);

} // namespace SituacaoTJSP
