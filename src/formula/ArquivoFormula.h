#pragma once

#include "FormulasCalculo.h"
#include "LinhasFormula.h"

#include <QList>
#include <QString>

// Carrying a formula between databases as an exchange file (TrocaFormula.h
// holds the records): the editor's "E&xportar" and "Importa&r".

// Writes the formula's header (kind, table, carnê type) and its lines as
// they stand in the editor, in step order, replacing the file. Throws
// EKoltErro when the file cannot be written or the carnê type does not fit.
void ExportarArquivoFormula(const TCabecalhoFormula &cabecalho, const QList<TItemFormula> &linhas,
                            const QString &modulo, const QString &arquivo);

// Creates a formula of the running module (Info.Modulo) from a file: the
// name is the file's name without folder and extension, the kind, table
// and carnê type come from the header, the lines as the file holds them
// (steps neither renumbered nor checked, blank records skipped), and the
// formula's first version is written. All in one transaction.
//
// The import conditions that fail are refused together (ERecusa titled
// "Importar Fórmula"), with nothing written. Otherwise the answer is the
// new formula's code. A file that cannot be read or is
// refused (no plain file, larger than TrocaFormula_TamanhoMaximo), an empty
// file, a step that is not a number, a refused header or a database error
// throw, and nothing of the import remains.
int ImportarArquivoFormula(const QString &arquivo);
