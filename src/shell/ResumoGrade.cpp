#include "ResumoGrade.h"

#include <QAbstractItemModel>

int CompararValoresGrade(const QVariant &a, const QVariant &b)
{
    const bool aNulo = a.isNull() || !a.isValid();
    const bool bNulo = b.isNull() || !b.isValid();
    if (aNulo || bNulo)
        return int(bNulo) - int(aNulo);
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return QString::localeAwareCompare(a.toString(), b.toString());
    const QPartialOrdering ordem = QVariant::compare(a, b);
    if (ordem == QPartialOrdering::Less)
        return -1;
    if (ordem == QPartialOrdering::Greater)
        return 1;
    return 0;
}

QVariant CalcularResumo(const QAbstractItemModel &modelo, const TResumoColuna &resumo, const QList<int> &linhas)
{
    int quantidade = 0;
    double soma = 0;
    QVariant extremo;
    for (const int linha : linhas) {
        const QVariant valor = modelo.index(linha, resumo.Coluna).data(Qt::EditRole);
        if (valor.isNull() || !valor.isValid())
            continue;
        ++quantidade;
        switch (resumo.Tipo) {
        case TTipoResumo::Soma:
        case TTipoResumo::Media:
            soma += valor.toDouble();
            break;
        case TTipoResumo::Minimo:
            if (!extremo.isValid() || CompararValoresGrade(valor, extremo) < 0)
                extremo = valor;
            break;
        case TTipoResumo::Maximo:
            if (!extremo.isValid() || CompararValoresGrade(valor, extremo) > 0)
                extremo = valor;
            break;
        case TTipoResumo::Contagem:
            break;
        }
    }
    switch (resumo.Tipo) {
    case TTipoResumo::Contagem:
        return quantidade;
    case TTipoResumo::Soma:
        return quantidade == 0 ? QVariant() : QVariant(soma);
    case TTipoResumo::Media:
        return quantidade == 0 ? QVariant() : QVariant(soma / quantidade);
    case TTipoResumo::Minimo:
    case TTipoResumo::Maximo:
        return extremo;
    }
    return QVariant();
}
