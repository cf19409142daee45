#pragma once

#include "MathParser.h"

#include <QByteArray>

#include <vector>

// A faster way to run the byte code of one expression, for loops that
// evaluate the same code over and over (a formula line per record, a
// remittance step per line).
//
// The byte code stays what Compile made; this object translates it once
// into a typed form over doubles: the variables it reads are taken from
// their slots, constants are folded, operators are chosen by the kinds of
// their operands (numbers, 32-bit integers, booleans), two arithmetic
// operations in a row run as one instruction, and an IF whose condition is
// a comparison jumps on the comparison itself. That form runs
// without any TValor on its way and without touching the heap.
//
// The translation assumes the kinds the variables held at the first
// evaluation. Each evaluation checks them first; whenever a variable holds
// another kind, the code has a shape the typed form does not cover (texts,
// dates, nulls, arrays, functions, data-set fields, names looked up at
// evaluation), or a step would end the evaluation differently (a division
// by zero, an overflow, an integer that leaves 32 bits), the evaluation
// runs on the parser's own evaluator (ExecComp) instead. The value and the
// failures are therefore always those of ExecComp. When the kinds of the
// variables change for good (a temporary declared 0 that later holds
// amounts), the code is translated again for the new kinds.
//
// The same rules as for ExecComp hold: the code must come from Compile on
// this parser, and stays valid while the parser's functions and variable
// slots are unchanged. The parser must outlive this object.
class TCodigoRapido
{
public:
    TCodigoRapido(TMathParser &parser, const QByteArray &codigo);

    // The value parser.ExecComp(codigo) gives now, with the same failures.
    TValor Avaliar();

    const QByteArray &Codigo() const { return FCodigo; }
    const TMathParser *Parser() const { return FParser; }
    // Whether the last evaluation ran on the typed form (for tests and
    // measurements).
    bool UltimaFoiRapida() const { return FUltimaRapida; }

    // Kinds of the typed form; public for the translator.
    enum class TTipo : quint8 { Numero, Inteiro, Booleano };
    struct TInstrucao {
        quint8 Op;
        quint16 Destino;
        quint16 A;
        quint16 B;
        quint16 C;     // two operations in one: the third operand
        quint32 Alvo;  // jumps: index of the instruction to go to
    };
    struct TCarga {
        quint16 Slot;
        quint16 Registro;
        TTipoValor Tipo;  // the kind the translation assumed
    };

private:
    enum class TSaida { Pronto, OutrosTipos, Geral };

    void Traduzir();
    TSaida Executar();
    bool TiposMudaram() const;

    TMathParser *FParser;
    QByteArray FCodigo;
    bool FTraduzido = false;
    bool FEstrutural = false;   // the code has a shape the typed form covers
    bool FTipado = false;       // the form exists for the kinds of FCargas
    bool FUltimaRapida = false;
    int FDesencontros = 0;      // evaluations in a row with other kinds
    int FTraducoes = 0;
    std::vector<TCarga> FCargas;
    std::vector<TInstrucao> FInstrucoes;
    std::vector<double> FRegistros;
    quint16 FResultado = 0;
    TTipo FTipoResultado = TTipo::Numero;
};
