#pragma once

#include <vector>

// Amounts whose binary value lies on the other side of the half cent from
// the decimal one (2.675 is 2.67499999... in binary), an exact half, a
// negative amount, one that rounds to zero and thousands: each shown with
// two decimals and the Brazilian separators, as RoundDec rounds it. Every
// road that shows, exports or prints an amount goes through this table.
struct TValorExibido
{
    const char *Nome;
    double Valor;
    const char *DuasCasas;   // grouped by thousands
};

inline std::vector<TValorExibido> ValoresExibidos()
{
    return {
        {"binario abaixo da metade", 2.675, "2,68"},
        {"um centavo e meio", 1.005, "1,01"},
        {"metade exata", 0.125, "0,13"},
        {"dez centavos e meio", 10.075, "10,08"},
        {"negativo", -2.675, "-2,68"},
        {"negativo que zera", -0.004, "0,00"},
        {"milhares", 1234567.125, "1.234.567,13"},
        {"milhares binario", 1234.565, "1.234,57"},
    };
}
