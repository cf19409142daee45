#pragma once

#include "MathParser.h"
#include "VetorFormulas.h"

#include <QLocale>
#include <QString>

// Helpers of the formula tests: the Brazilian locale the program runs
// under, and values and failures written as text so that a table of cases
// can name what it expects.

// Sets the default locale to Brazilian Portuguese while it lives.
class TLocalidadeBrasil
{
public:
    TLocalidadeBrasil() : FAnterior(QLocale()) { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
    ~TLocalidadeBrasil() { QLocale::setDefault(FAnterior); }

    TLocalidadeBrasil(const TLocalidadeBrasil &) = delete;
    TLocalidadeBrasil &operator=(const TLocalidadeBrasil &) = delete;

private:
    QLocale FAnterior;
};

// The formula kinds catalogue of the running module (KOLT) while it lives.
class TCatalogoFormulas
{
public:
    TCatalogoFormulas()
    {
        VetorFormulas_Criar();
        VetorFormulas_Preencher(QStringLiteral("KOLT"), 0);
    }
    ~TCatalogoFormulas() { VetorFormulas_Destruir(); }

    TCatalogoFormulas(const TCatalogoFormulas &) = delete;
    TCatalogoFormulas &operator=(const TCatalogoFormulas &) = delete;
};

// "Numero:14", "Inteiro:3", "Texto:abc", "Booleano:true", "Data:28/02/2021",
// "Nulo", "Vazio", "Vetor:[Numero:1,Texto:a]".
QString DescreverValor(const TValor &valor);

// The value of the text on the parser, described; or the failure:
// "EParserError:<message>", "EErroConversao", "EErroCalculo", "EErroFaixa".
QString AvaliarTexto(TMathParser &parser, const QString &texto);
