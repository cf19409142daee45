#pragma once

#include <QByteArray>
#include <QString>

// The emitted documents of the printing engine: the validation code of a
// document (and its row of UVE_DOCUMENTOS_EMISSAO), whether a document kind
// keeps its PDFs, and storing a PDF. All on the main connection but
// InserirDocumentoEmitido.

// The validation code the database procedure CRYPTOSTR gives for a
// document about to be printed, with the row it recorded in ARefCertidao;
// empty, and ARefCertidao unchanged, when it gave no row. An empty AModulo
// is the running module.
QString GerarCodigoValidacao(const QString &ATpCertidao, const QString &AInscricao, int ARefOrigem, int ATpEmissao,
                             int &ARefCertidao, const QString &AModulo = QString());

// Whether the PDFs of a document kind (the layout's TipoRel as text) are
// kept: an empty kind no; AUDITAR 0, or no such kind, yes; 2 asks the
// clerk "Deseja salvar o documento no banco de dados?"; anything else no.
bool AuditarRel(const QString &ATipo);

// Stores a rendered PDF. With ARefCertidao above 0 it goes into that row,
// only while the row holds none (a certificate keeps its first PDF); else,
// with AInserirRel, a new row is numbered per kind and year of the login
// date, module "-", in one transaction. False when the new row could not
// be written: the clerk was told ("Erro ao gravar documento!") and nothing
// was stored. A failure of the update of an existing row reaches the
// caller.
bool GravarRelDB(const QByteArray &APdf, int ATipo, int ARefOrigem, int ARefCertidao, bool AInserirRel,
                 const QString &ACodVal);

// The new row of GravarRelDB, on the named connection (a second connection
// of its own thread works as well): NUMERO is the greatest of the kind and
// year plus one, taken while the kind's row of UVE_DOCUMENTOS_TIPO is
// locked, so two clerks emitting the same kind at once get consecutive
// numbers (the second waits for the first to end). Answers the number.
// Throws EBancoDados when the row is refused; inside an open transaction
// of the caller it is a unit of it, and the lock lasts until that ends.
int InserirDocumentoEmitido(const QString &AConexao, const QByteArray &APdf, int ATipo, int ARefOrigem,
                            const QString &ACodVal);

// The validation code of a monitor report: makes sure the document type
// "CLV - Geração de Código de Veracidade" exists, then asks CRYPTOSTR for a
// code of it; empty when it gave none.
QString getCodigoVeracidadeRel();

// The stored document of an emitted-document row; empty when the row or
// its document is missing.
QByteArray LerDocumentoEmitido(int ARef);
