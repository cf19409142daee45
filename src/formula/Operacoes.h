#pragma once

#include "Valor.h"

// The operators of the formula language on values. The operator numbers are
// the positions in the operator table of the compiler, and so the operand of
// the operator instruction of the byte code.
enum TOperador : quint8 {
    opSoma = 0,        // +   level 9
    opSubtracao,       // -   level 9
    opMultiplicacao,   // *   level 8
    opDivisao,         // /   level 8
    opIgual,           // =   level 10
    opDiferente,       // <>  level 10
    opMaiorIgual,      // >=  level 10
    opMaior,           // >   level 10
    opMenorIgual,      // <=  level 10
    opMenor,           // <   level 10
    opE,               // &   level 10
    opOu,              // |   level 10
    opPotencia,        // ^   level 7
    QuantidadeOperadores
};

// esquerdo := esquerdo <operador> direito, by the rules of the language:
//   - null with "+ - * /" gives null; "&" is false when the other operand
//     is the boolean false, "|" true when it is the boolean true, null
//     otherwise; "^" with a null fails;
//   - Vazio acts as 0, or as an empty text beside a text;
//   - two texts: "+" joins them, "& |" combine their 32-bit integers bit by
//     bit, the others work on their numbers;
//   - a date with anything: "+" and "-" give a date, date minus date the
//     days between them, "* /" numbers;
//   - a text beside a number is read as a number;
//   - integers (and booleans, true being -1) keep integers for "+ - *"
//     (a result beyond 32 bits becomes a double) and combine bit by bit;
//     two booleans combine logically;
//   - doubles give doubles; "& |" round them to 32-bit integers first;
//   - "/" always gives a double, "^" a double;
//   - comparisons always give a boolean (CompararValores).
// Conversion failures throw EErroConversao, a division by zero or a result
// that is not a finite number EErroCalculo.
void Operar(int operador, TValor &esquerdo, const TValor &direito);

// Ordering of two values: < 0, 0 or > 0. Null equals null and is below
// every other value; texts compare byte by byte as Windows-1252,
// case-sensitively; a text beside a number compares as a number, beside a
// boolean as a boolean, beside a date as a date; numbers, dates and
// booleans (true = -1) numerically; Vazio as 0 or as an empty text.
int CompararValores(const TValor &a, const TValor &b);
