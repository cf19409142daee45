/*
 * Computes column summaries by passing rows through one accumulator, which holds a count, a sum
 * and an extreme and picks its result by summary type. Given rows are accumulated directly. For
 * the whole list, the rows already read are accumulated first and the server's aggregate of the
 * rest is then merged into the same accumulator, so the final result is taken from combined
 * figures.
 */
#include "ResumoGrade.h"

#include "ConjuntoDados.h"

#include <QAbstractItemModel>

int CompararValoresGrade(const QVariant &a, const QVariant &b)
{
    const bool aNulo = a.isNull() || !a.isValid();
    const bool bNulo = b.isNull() || !b.isValid();
    // A null a against a filled b gives 0 - 1 = -1, so the null comes first; two nulls give 0.
    if (aNulo || bNulo)
        return int(bNulo) - int(aNulo);
    // One text is enough for both to be compared as texts.
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return QString::localeAwareCompare(a.toString(), b.toString());
    // Values that QVariant cannot order against each other fall through to 0 and count as equal.
    const QPartialOrdering ordem = QVariant::compare(a, b);
    if (ordem == QPartialOrdering::Less)
        return -1;
    if (ordem == QPartialOrdering::Greater)
        return 1;
    return 0;
}

namespace {

// The values a summary gathers, row after row.
struct TAcumuloResumo
{
    qlonglong Quantidade = 0;
    double Soma = 0;
    // Stays invalid until the first value arrives, which is how Extremar knows there is nothing to
    // compare with.
    QVariant Extremo;

    void Extremar(const QVariant &valor, TTipoResumo tipo)
    {
        if (valor.isNull() || !valor.isValid())
            return;
        const int comparacao = Extremo.isValid() ? CompararValoresGrade(valor, Extremo) : 0;
        // The comparisons are strict, so among equal values the first one met is kept.
        if (!Extremo.isValid() || (tipo == TTipoResumo::Minimo ? comparacao < 0 : comparacao > 0))
            Extremo = valor;
    }

    void Acrescentar(const QAbstractItemModel &modelo, const TResumoColuna &resumo, const QList<int> &linhas)
    {
        for (const int linha : linhas) {
            const QVariant valor = modelo.index(linha, resumo.Coluna).data(Qt::EditRole);
            if (valor.isNull() || !valor.isValid())
                continue;
            // Counted for every type, because a sum needs it to tell "no values" from 0 and an
            // average divides by it.
            ++Quantidade;
            switch (resumo.Tipo) {
            case TTipoResumo::Soma:
            case TTipoResumo::Media:
                Soma += valor.toDouble();
                break;
            case TTipoResumo::Minimo:
            case TTipoResumo::Maximo:
                Extremar(valor, resumo.Tipo);
                break;
            case TTipoResumo::Contagem:
                break;
            }
        }
    }

    QVariant Resultado(TTipoResumo tipo) const
    {
        switch (tipo) {
        case TTipoResumo::Contagem:
            return Quantidade;
        case TTipoResumo::Soma:
            return Quantidade == 0 ? QVariant() : QVariant(Soma);
        case TTipoResumo::Media:
            // Nulls are not in the divisor: 10, null and 20 average 30 / 2 = 15.
            return Quantidade == 0 ? QVariant() : QVariant(Soma / double(Quantidade));
        case TTipoResumo::Minimo:
        case TTipoResumo::Maximo:
            return Extremo;
        }
        return QVariant();
    }
};

// An average asks the server for a sum, since two partial averages cannot be merged without their
// counts. If the rows read give 30 over 2 values and the rest 70 over 3, the result is 100 / 5 =
// 20.
TAgregacao resumo_Agregacao(TTipoResumo tipo)
{
    switch (tipo) {
    case TTipoResumo::Soma:
    case TTipoResumo::Media:
        return TAgregacao::Soma;
    case TTipoResumo::Minimo:
        return TAgregacao::Minimo;
    case TTipoResumo::Maximo:
        return TAgregacao::Maximo;
    case TTipoResumo::Contagem:
        break;
    }
    return TAgregacao::Contagem;
}

} // namespace

QVariant CalcularResumo(const QAbstractItemModel &modelo, const TResumoColuna &resumo, const QList<int> &linhas)
{
    TAcumuloResumo acumulo;
    acumulo.Acrescentar(modelo, resumo, linhas);
    const QVariant resultado = acumulo.Resultado(resumo.Tipo);
    // A count of rows of one list fits an int, as views count them.
    return resumo.Tipo == TTipoResumo::Contagem ? QVariant(int(acumulo.Quantidade)) : resultado;
}

QVariant CalcularResumoTotal(const QAbstractItemModel &modelo, const TResumoColuna &resumo)
{
    // The rows of a data set not read yet are the server's to summarise.
    const auto *dados = qobject_cast<const TConjuntoDados *>(&modelo);
    QList<int> linhas;
    linhas.reserve(modelo.rowCount());
    // A model that is not a TConjuntoDados leaves dados null, and then all its rows are taken.
    for (int l = 0; l < modelo.rowCount(); ++l)
        if (!dados || dados->LinhaLida(l))
            linhas.append(l);
    TAcumuloResumo acumulo;
    acumulo.Acrescentar(modelo, resumo, linhas);
    if (dados && dados->Ativo() && !dados->TodasLidas() && dados->AgregavelNoServidor(resumo.Coluna)) {
        const TAgregadoRestante resto = dados->AgregarRestantes(resumo.Coluna, resumo_Agregacao(resumo.Tipo));
        acumulo.Quantidade += resto.Quantidade;
        if (resumo.Tipo == TTipoResumo::Soma || resumo.Tipo == TTipoResumo::Media)
            acumulo.Soma += resto.Valor.toDouble();
        else if (resumo.Tipo != TTipoResumo::Contagem)
            acumulo.Extremar(resto.Valor, resumo.Tipo);
    }
    // A count stays a qlonglong here, while CalcularResumo narrows it to int.
    return acumulo.Resultado(resumo.Tipo);
}
