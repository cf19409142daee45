#pragma once

#include <QString>

// A value (up to 999 999 999.99) in upper-case words, as the debt books'
// terms and the certificates write it. moeda: 1 cruzeiros, 2 dólares,
// 3 reais (0 is 3), 4 no currency word; genero 1 feminine, else masculine
// (millions and cents are always masculine, as the words are). Every word
// ends with one blank: 21 feminine without currency is "VINTE E UMA ",
// 1200 "UMA MIL  E DUZENTAS ".
QString ValorExtenso(double valor, int moeda, int genero);
