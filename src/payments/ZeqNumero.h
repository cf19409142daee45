#pragma once

#include <QList>
#include <QString>

class TArgumentos;
class TMathParser;
class TValor;

// The bank reference numbers ("nosso número") of instalments and payment
// guides: one number per owner in each number sequence of ZEQ_NUMERO,
// drawn from the sequence's generator and kept for ever. An owner is an
// instalment of a module (MODULO the module's code, REF_PARCELA the
// instalment's key) or a payment guide (MODULO "ZEQ").
//
// Everything runs on the main connection, inside whatever transaction the
// caller holds there: a number drawn in a unit that is later undone is
// lost to its generator, never handed out twice.
class ZeqNumero
{
public:
    // The owner's number in the sequence, drawn and inserted when it has
    // none. A sequence without generator gets it (UpdateDB) and then
    // draws from it. A number already taken (a generator behind the
    // table, a number inserted by hand) gives way to the sequence's
    // highest number + 1. Database errors reach the caller.
    static int PegarNumero(int Sequencia, const QString &Modulo, int Parcela);
    // PegarNumero for an owner the caller has just read without a number
    // in the sequence (a batch reads them with their carnê): the number is
    // drawn and inserted without looking for it first.
    static int NovoNumero(int Sequencia, const QString &Modulo, int Parcela);
    // NovoNumero for several such owners (a carnê's instalments, in the
    // order they take their numbers): the numbers are drawn together and
    // inserted together, as many draws one after another would give them.
    // When that is refused (a number taken, the generator missing), nothing
    // of it is kept and each owner gets its number by NovoNumero.
    static void NovosNumeros(int Sequencia, const QString &Modulo, const QList<int> &Parcelas);

    // Creates the triggers and the generators of the numbers that are
    // missing (ObjetosZeqNumero.h). Inside a transaction open on the main
    // connection, on a server that runs DDL in a transaction it joins it;
    // on one that does not (Firebird) it is committed apart, on a
    // connection of its own.
    static void UpdateDB(int Sequencia);
};

// ZeqNumero::PegarNumero for the module (empty: Info.Modulo).
int Pegar_Numero_Sequencia(int Sequencia, int Parcela, const QString &Modulo = QString());

// The covenant's number sequence (FYQ_CONVENIOS.SEQUENCIA; 0 for a
// covenant without a row or without a sequence), then
// Pegar_Numero_Sequencia.
int Pegar_Numero_Sequencia_Convenio(int Convenio, int Parcela, const QString &Modulo = QString());

// The formula functions of the same names, for the layouts that print
// carnês and guides: Pegar_Numero_Sequencia(sequence; instalment [; module])
// and Pegar_Numero_Sequencia_Convenio(covenant; instalment [; module]); the
// module is taken when a third argument is given. Each gives the number as
// an integer.
void _Pegar_Numero_Sequencia(TMathParser &parser, const TArgumentos &argumentos, TValor &resultado);
void _Pegar_Numero_Sequencia_Convenio(TMathParser &parser, const TArgumentos &argumentos, TValor &resultado);
