#pragma once

#include "DocumentosDigitalizados.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The links that let one stored document belong to several records
// (UVE_DOC_DIGIT_ORIGEM): made when first needed. Each object (generator,
// table, trigger, index) is looked for and made on its own, so a set left
// half made is completed.
void GarantirPivotDocumentos();

// Stores a document and gives its new ID_DOCUMENTO. Joins a transaction
// open on the main connection.
int qrySalvarDocumento(const QString &descricao, const QByteArray &conteudo, const QString &modulo,
                       const QString &tabela, int idRegistro, const QString &extensao);
// Links a stored document to one more owner record.
void qrySalvarVinculo(int idDocumento, int idOrigem);

// The bytes of a file to store (LerArquivoDocumento); EKoltErro when it
// cannot be read or is refused.
QByteArray LerArquivoAnexo(const QString &caminho);

// A record's documents: its own (module, table and key) and those linked
// to it, stored under the same module and table, in the order stored.
QList<TDocumentoDigitalizado> DocumentosDoRegistro(const QString &modulo, const QString &tabela, int registro);

// Deletes a stored document from every record that holds it, its own and
// those it is linked to: the links and the row, in one unit of work (the
// links go first, so that a links table made without its cascade does not
// keep the row). Throws EFormaResultado when the document is gone.
void ExcluirDocumento(qint64 idDocumento);
