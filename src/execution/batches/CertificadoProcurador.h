#pragma once

#include "Fabricas.h"

#include <QString>

// The subject name of a staff member's signing certificate, chosen by the
// clerk among the court clients' certificates. The program registers the
// chooser at start; an empty answer means the clerk gave up.
class ISeletorCertificado : public IChamada<QString()>
{
};

// A PKCS#12 file holds one key and a short chain of certificates: a few
// kilobytes.
constexpr qint64 TamanhoMaximoCertificado = qint64(1) * 1024 * 1024;

// The subject name of the certificate in a PKCS#12 file opened with the
// password. The file is read through the reader of outside files (a pipe,
// a device or a file above TamanhoMaximoCertificado is refused). The
// password is used only to open the file: it is neither kept nor written
// anywhere. ERecusa when the file cannot be read, the password does not
// open it or it holds no certificate.
QString AssuntoCertificadoPkcs12(const QString &arquivo, const QString &senha);
