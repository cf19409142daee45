/*
 * Collects what a row selection returns: several fields of the current row, or one key field over
 * several rows.
 */
#include "PadraoSelecao.h"

#include "ConjuntoDados.h"
#include "FuncoesTexto.h"

QVariant ValoresDoRegistro(const TConjuntoDados &ADataSet, const QString &ACampoRetorno, bool comCampoAdicional,
                           const QString &textoAdicional)
{
    const int quantidade = PegarTextoCount(ACampoRetorno, u';');
    // Only this case returns a bare value; the extra text forces a list even for one field.
    if (quantidade == 1 && !comCampoAdicional)
        return ADataSet.Valor(ACampoRetorno.trimmed());

    QVariantList valores;
    for (int i = 0; i < quantidade; ++i)
        valores.append(ADataSet.Valor(PegarTexto(ACampoRetorno, i, u';', u'A')));
    if (comCampoAdicional)
        valores.append(textoAdicional.trimmed());
    return valores;
}

QVariant ValoresDasLinhas(const TConjuntoDados &ADataSet, const QString &AKeyField, const QList<int> &linhas)
{
    const int coluna = ADataSet.IndiceCampo(AKeyField);
    // Checked before the empty selection, so a wrong field name fails even when no row is chosen.
    if (coluna < 0)
        ADataSet.Campo(AKeyField);   // throws the data set's field-not-found error
    if (linhas.isEmpty())
        return QVariant();
    QVariantList valores;
    for (int linha : linhas)
        valores.append(ADataSet.data(ADataSet.index(linha, coluna), Qt::EditRole));
    return valores;
}
