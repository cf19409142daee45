#include "ValidacaoLayout.h"

namespace ValidacaoLayout {

QString NomesRepetidos(const TLayoutDocumento &)
{
    return {};
}

QString Expressao(const QString &, const QList<TCamposConjunto> &)
{
    return {};
}

QString Layout(const TLayoutDocumento &, const QList<TCamposConjunto> &)
{
    return {};
}

} // namespace ValidacaoLayout
