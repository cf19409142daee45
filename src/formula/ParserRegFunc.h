#pragma once

#include "MathParser.h"

#include <QString>

// The global function registry: subsystems publish functions of the formula
// language under a name at start-up, and a parser takes the ones it wants
// by name. Names are kept upper-cased; a name published twice keeps both
// entries and a lookup finds the first.

// Appends the function (its name upper-cased) to the registry.
void ParserRegFunction(const QString &nome, TRotinaFuncao rotina);

// Registers on the parser, under its upper-cased name, the first published
// function of that name. Throws EParserError "Função '<name>' não
// encontrada" (the name as given) when none was published; the parser is
// then unchanged.
void ParserAddFunction(TMathParser &parser, const QString &nome);

// The published names, in the order they were published.
QStringList NomesFuncoesRegistradas();
