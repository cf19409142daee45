/*
 * Checks amounts and due dates of an agreement by throwing ERecusa at the first fault, and
 * compares money as whole cents so that binary fractions cannot make equal sums differ.
 * ConferirParcelasAcordo first puts the total through ConferirTotalAcordo, then walks the
 * instalments in order and returns their sum.
 */
#include "ConferenciaParcelas.h"

#include "Excecoes.h"
#include "FuncoesMatematicas.h"
#include "FuncoesTexto.h"
#include "Parcelamento.h"


#include <cmath>

namespace conferenciaParcelas {

[[noreturn]] void Recusar(const QString &texto)
{
    throw ERecusa(QStringLiteral("Atenção"), texto);
}

[[noreturn]] void RecusarParcela(int parcela, const QString &texto)
{
    Recusar(QStringLiteral("Parcela %1: %2").arg(parcela).arg(texto));
}

// A finite amount within a carnê's range, in cents.
qint64 Centavos(double valor)
{
    // Callers run ForaDaFaixa first, because llround has no defined result for a NaN, an infinity
    // or a number too large for the integer.
    return std::llround(RoundDec(valor, 2) * 100);
}

bool ForaDaFaixa(double valor)
{
    // The finite test is needed apart from the limit: a NaN compares false with ">=" and would
    // pass it. The limit itself is already refused.
    return !std::isfinite(valor) || std::fabs(valor) >= ValorMaximoParcelamento;
}

} // namespace conferenciaParcelas

void ConferirTotalAcordo(double total)
{
    using namespace conferenciaParcelas;
    if (ForaDaFaixa(total))
        Recusar(QStringLiteral("O valor do acordo não é um valor válido para um carnê."));
    // Tested after rounding, so 0.004 becomes 0 cents and is refused although it is above zero.
    if (Centavos(total) <= 0)
        Recusar(QStringLiteral("O valor do acordo deve ser maior que zero."));
}

double ConferirParcelasAcordo(const QList<TParcelaVencimento> &parcelas, const TRegrasParcelas &regras)
{
    using namespace conferenciaParcelas;
    if (parcelas.isEmpty())
        Recusar(QStringLiteral("Numero de Parcelas Inválidas Para Fazer Acordo!"));
    // An agreement of nothing, or of less, is no agreement, whatever the
    // clerk typed into its instalments.
    ConferirTotalAcordo(regras.Total);
    qint64 soma = 0;
    // Stays invalid until the first instalment is accepted, which therefore has no predecessor to
    // be compared with. Equal dates pass later on.
    QDate anterior;
    for (int i = 0; i < parcelas.size(); ++i) {
        const TParcelaVencimento &p = parcelas.at(i);
        const int numero = i + 1;
        if (ForaDaFaixa(p.Valor))
            RecusarParcela(numero, QStringLiteral("o valor não é um valor válido para um carnê."));
        if (Centavos(p.Valor) <= 0)
            RecusarParcela(numero, QStringLiteral("o valor deve ser maior que zero."));
        if (!p.Vencimento.isValid())
            RecusarParcela(numero, QStringLiteral("a data de vencimento não foi preenchida."));
        if (!regras.Retroativo && regras.DataAcordo.isValid() && p.Vencimento < regras.DataAcordo)
            RecusarParcela(numero, QStringLiteral("Esta data não pode ser menor que a data do Acordo."));
        if (anterior.isValid() && p.Vencimento < anterior)
            RecusarParcela(numero, QStringLiteral("Esta data não pode ser menor que a anterior."));
        anterior = p.Vencimento;
        soma += Centavos(p.Valor);
    }
    // Three instalments of 33.33 make 9999 cents and are refused against a total of 100.00
    // (10000); one of them must be 33.34.
    if (!regras.TotalLivre && soma != Centavos(regras.Total))
        Recusar(QStringLiteral("A soma das parcelas (R$ %1) é diferente do valor do acordo (R$ %2).")
                    .arg(ValorEmTexto(double(soma) / 100), ValorEmTexto(RoundDec(regras.Total, 2))));
    return double(soma) / 100;
}
