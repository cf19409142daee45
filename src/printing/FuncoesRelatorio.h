#pragma once

class TMathParser;
class TArgumentos;
class TValor;

// The layouts' own functions of the formula language, published at start
// (RegistrarFuncoesRelatorio) so that the layout engine's parser takes them
// by name:
//   PEGARENDERECO(kind; part; id): an address of a register row, as a text
//     or, for part -1, an array of six texts;
//   VALOR_EXTENSO(amount [; with currency names]): the amount in words;
//   PEGAR_CONTADOR_VARIAVEL(variable [; competence]): adds one to a counter
//     kept in a formula variable of the running module and gives it.

void RegistrarFuncoesRelatorio();

void _PEGARENDERECO(TMathParser &parser, const TArgumentos &argumentos, TValor &resultado);
void _VALOR_EXTENSO(TMathParser &parser, const TArgumentos &argumentos, TValor &resultado);
void _PEGAR_CONTADOR_VARIAVEL(TMathParser &parser, const TArgumentos &argumentos, TValor &resultado);
