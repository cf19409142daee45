#pragma once

#include "MathParser.h"

#include <QDate>
#include <QString>

#include <array>

// What an instalment or a payment guide is worth on a payment date: its face
// value plus the fine, interest and monetary correction that the value-update
// rule of its tribute gives for the days or months it is late.

// The five numbers of a valuation, in the order callers index them.
struct TValoresParcela
{
    double Atualizado = 0;  // 0: face value plus the three components, 2 decimals
    double Valor = 0;       // 1: face value, 2 decimals
    double Multa = 0;       // 2: fine (rule expressions of ID "02"), unrounded
    double Juros = 0;       // 3: interest ("03"), unrounded
    double Correcao = 0;    // 4: monetary correction ("04"), unrounded

    std::array<double, 5> Vetor() const { return {Atualizado, Valor, Multa, Juros, Correcao}; }
};

// The valuation of one instalment on AliasPadrao. sistema says where it is
// read and whose rule values it:
//   "ZEQ"          a payment guide of ZEQ_LOTE_PARCELAS, rule of tribute "00"
//   "KOLT", "MURV" the module's instalment and carnê, rule of tribute "00"
//   "KOLT (BLQ)"   BLQ's instalment and carnê, the carnê's tribute
//   any module     the module's instalment and carnê, the carnê's tribute
// The due date counts from its first business day. Paid on it or before, or
// when the tribute has no rule in force on the payment date, the instalment
// is worth its face value. An instalment that does not exist is worth 0.
//
// Each component is the first expression of its ID (in ORDEM, before any
// other ID comes) whose range holds the lateness: days for TIPO 0, months
// otherwise. An expression is compiled once per thread and kept; its errors
// (EParserError and the language's other errors) reach the caller, as do
// EBancoDados and a module without carnês (EKoltErro).
TValoresParcela CalculaValores(const QString &sistema, const QDate &dataPagto, int refParc);

// Fiscal units of UVE_VALOR_UF, by abbreviation, on AliasPadrao.
// The value in force on the day: the latest VIGENCIA on or before it; 0 when
// there is none yet.
double UnidadeFiscal(const QString &sigla, const QDate &data);
// The percentage the rates of the period compound to (VIGENCIA from the
// first day to the last, both included): 1 % and 2 % give 3.02; 0 with no
// rate in the period.
double UnidadeFiscalAc(const QString &sigla, const QDate &dataInicial, const QDate &dataFinal);
// The sum of the values of the period; 0 with none.
double UnidadeFiscalSoma(const QString &sigla, const QDate &dataInicial, const QDate &dataFinal);

// The same as formula functions: UNIDADE_FISCAL(sigla; data),
// UNIDADE_FISCAL_AC(sigla; inicial; final), UNIDADE_FISCAL_SOMA(sigla;
// inicial; final). A time of day in a date argument is ignored.
void FuncaoUnidadeFiscal(TMathParser &parser, const TArgumentos &argumentos, TValor &resultado);
void FuncaoUnidadeFiscalAc(TMathParser &parser, const TArgumentos &argumentos, TValor &resultado);
void FuncaoUnidadeFiscalSoma(TMathParser &parser, const TArgumentos &argumentos, TValor &resultado);
