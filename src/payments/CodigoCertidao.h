#pragma once

#include <QString>

// The validation codes of the certificates of debts: made and read back by
// the database procedures CRYPTOSTR and DESCRYPTOSTR, and every emitted
// certificate recorded in UVE_DOCUMENTOS_EMISSAO. All on the main
// connection.

// The code CRYPTOSTR gives for a certificate of the inscription, of the
// document type ATipoDocumento ("CN", "CP", "CPN"), about aRefOrigem, for
// the module and the current user; empty when it gives none. The days of
// validity are the document type's, kept by the procedure.
QString CryptoCertidao(const QString &InscDiv, const QString &aModuloUsado, int aRefOrigem, int diasValidade,
                       const QString &ATipoDocumento);
// What DESCRYPTOSTR says of a code and an inscription ("DOCUMENTO VÁLIDO
// ATÉ ...", "DOCUMENTO VENCIDO EM ...", "DOCUMENTO NÃO ENCONTRADO"); empty
// when it gives no row.
QString DescryptoCertidao(const QString &InscDiv, const QString &codigo);
// Whether an emitted document about RefDiv has a code (neither null nor
// "-") still within its days of validity at the server's time; false for a
// reference not above 0.
bool ExisteCodCertidaoValida(int RefDiv);
// Records one emitted certificate: the next number of the server's year,
// the module's DIASCERT days of validity (30 when the module has none), the
// document type of TipoCertidao, the current user, the server's time. False,
// with nothing written, when the row is refused.
bool GravaCodCertidao(const QString &Codigo, const QString &TipoCertidao, const QString &xModulo, int RefDiv,
                      int tipoEmissao);
// The document type whose description begins with the abbreviation (its
// first three characters, trimmed); -1 when there is none.
int RetornaRefTipoDocEmissao(const QString &TipoCertidao);
