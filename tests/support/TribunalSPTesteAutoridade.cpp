/*
 * Ties the court double to the shared test authority: the constructor and both checks fill in that
 * authority's certificate and hand on to the overload that takes it as an argument.
 */
#include "TribunalSPTeste.h"

#include "AutoridadeTeste.h"

// The double as the suites use it: served and checked with the test
// authority.

TTribunalSPTeste::TTribunalSPTeste(bool certificadoConfiavel)
    : TTribunalSPTeste(TAutoridadeTeste::Instancia().CertificadoServidor(certificadoConfiavel),
                       TAutoridadeTeste::Instancia().ChaveServidor(certificadoConfiavel),
                       TAutoridadeTeste::Instancia().AutoridadePem())
{
}

bool TTribunalSPTeste::VerificarAssinatura(const QString &mensagem, QByteArray *certificado)
{
    // certificado passes through unchanged, null when the caller leaves it out.
    return VerificarAssinatura(mensagem, TAutoridadeTeste::Instancia().AutoridadePem(), certificado);
}

QString TTribunalSPTeste::AssinantePDF(const QByteArray &pdf)
{
    return AssinantePDF(pdf, TAutoridadeTeste::Instancia().AutoridadePem());
}
