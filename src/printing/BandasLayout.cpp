#include "BandasLayout.h"

#include "ExportaGrade.h"
#include "FuncoesMatematicas.h"
#include "PaginaRelatorio.h"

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
    TComponenteLayout c;
    c.Tipo = TTipoComponente::Campo;
    c.Nome = dados + u'.' + campo;
    c.Dados = dados;
    c.Campo = campo;
    c.Caixa = caixa;
    c.Tamanho = Pontos;
    c.Alinhamento = alinhamento;
    c.Mascara = mascara;
    return c;
}

TComponenteLayout Moeda(const QString &dados, const QString &campo, const QRectF &caixa)
{
    return Campo(dados, campo, caixa, Qt::AlignRight | Qt::AlignVCenter, MascaraMoeda);
}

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
    TComponenteLayout c;
    c.Tipo = TTipoComponente::Forma;
    c.Nome = QStringLiteral("Regua");
    c.Forma = TPaginaRelatorio::TForma::Linha;
    c.Caixa = QRectF(QPointF(0, y), QPointF(largura, y));
    return c;
}

QString TextoMoeda(double valor)
{
    return TextoCelula(QVariant(RoundDec(valor, 2)), MascaraMoeda);
}

} // namespace BandasLayout
