#include "FichaCadastralPessoa.h"

bool TrelFichaCadastralPessoa::Imprimir(const QString &titulo, const QString &sentencaPessoa,
                                        const QHash<QString, QVariant> &valores, bool contribuinte)
{
    Q_UNUSED(titulo);
    Q_UNUSED(sentencaPessoa);
    Q_UNUSED(valores);
    Q_UNUSED(contribuinte);
    return false;
}
