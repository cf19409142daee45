#pragma once

#include <QString>

// The signing certificate chosen as a PKCS#12 file: the clerk picks the
// file and types its password, and gets the certificate's subject name.
// Empty when he gives up. The password only opens the file.
QString EscolherCertificadoPkcs12();
