/*
 * Puts the money setters of TvoParcela and TvoAcordo through one rounding function, so amounts set
 * from outside share the same precision; both clear methods return an object to its starting
 * values.
 */
#include "ValoresAcordo.h"

#include "FuncoesMatematicas.h"

double ValorMoedaAcordo(double valor)
{
    // 1.23456 is kept as 1.2346.
    return RoundDec(valor, 4);
}

// ---- TvoParcela

void TvoParcela::clear()
{
    // These resets must match the field initialisers in the header.
    FValor = 0;
    FVLR_Pago = 0;
    FReferencial = -1;
    FStatus = -1;
    FParcela = 0;
    FReferencial_Carne = 0;
    FVencimento = QDateTime();
    FData_Pagto = QDateTime();
    FData_Contabil = QDateTime();
}

void TvoParcela::SetValor(double valor)
{
    FValor = ValorMoedaAcordo(valor);
}

void TvoParcela::SetVLR_Pago(double valor)
{
    FVLR_Pago = ValorMoedaAcordo(valor);
}

// ---- TvoAcordo

void TvoAcordo::clear()
{
    *this = TvoAcordo();
}

void TvoAcordo::SetDeducao(double valor)
{
    FDeducao = ValorMoedaAcordo(valor);
}

void TvoAcordo::SetDesconto(double valor)
{
    FDesconto = ValorMoedaAcordo(valor);
}

void TvoAcordo::SetDif_Pagamento(double valor)
{
    FDif_Pagamento = ValorMoedaAcordo(valor);
}

void TvoAcordo::SetTotal(double valor)
{
    FTotal = ValorMoedaAcordo(valor);
}

void TvoAcordo::SetValor_UNF(double valor)
{
    FValor_UNF = ValorMoedaAcordo(valor);
}

void TvoAcordo::SetVLR_Pago(double valor)
{
    FVLR_Pago = ValorMoedaAcordo(valor);
}
