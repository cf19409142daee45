#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

// The registration sheet of persons: one sheet per person of a statement
// (the person, its natural, legal or special data, its principal and
// delivery addresses), in the standard header and footer of the portrait
// report base, shown in the report preview.
class TrelFichaCadastralPessoa
{
public:
    // Previews the sheets of the persons `sentencaPessoa` yields, with
    // `valores` bound to its placeholders (by upper-case name, as
    // TConjuntoDados::Parametros holds them). `contribuinte` prints the
    // taxpayer variant. False when anything failed.
    static bool Imprimir(const QString &titulo, const QString &sentencaPessoa,
                         const QHash<QString, QVariant> &valores, bool contribuinte);
};
