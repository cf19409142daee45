/*
 * Builds the components and bands of code-made layouts on top of TComponenteLayout, with one
 * shared text size, so that Moeda goes through Campo and differs from it only in alignment and
 * mask.
 */
#include "BandasLayout.h"

#include "FuncoesMatematicas.h"
#include "FuncoesTexto.h"

#include <QVariant>

namespace BandasLayout {

TComponenteLayout Texto(const QString &texto, const QRectF &caixa, bool negrito, Qt::Alignment alinhamento)
{
    TComponenteLayout c = TComponenteLayout::Rotulo(texto, caixa, Pontos, negrito, alinhamento);
    c.Nome = texto;
    return c;
}

TComponenteLayout Campo(const QString &dados, const QString &campo, const QRectF &caixa, Qt::Alignment alinhamento,
                        const QString &mascara)
{
    return TComponenteLayout::CampoDe(dados, campo, caixa, Pontos, alinhamento, mascara);
}

TComponenteLayout Moeda(const QString &dados, const QString &campo, const QRectF &caixa)
{
    return Campo(dados, campo, caixa, Qt::AlignRight | Qt::AlignVCenter, MascaraMoeda);
}

// Returned by value with no components; the caller fills its own copy before appending it.
TBandaLayout NovaBanda(TTipoBanda tipo, const QString &nome, double altura)
{
    TBandaLayout banda;
    banda.Banda.Tipo = tipo;
    banda.Banda.Nome = nome;
    banda.Banda.Altura = altura;
    return banda;
}

TComponenteLayout Regua(double y, double largura)
{
    TComponenteLayout c = TComponenteLayout::Linha(QPointF(0, y), QPointF(largura, y));
    c.Nome = QStringLiteral("Regua");
    return c;
}

// Rounding comes first, so ValorEmTexto never sees more than cents: 12.346 reaches it as 12.35.
QString TextoMoeda(double valor)
{
    return ValorEmTexto(RoundDec(valor, 2));
}

} // namespace BandasLayout
