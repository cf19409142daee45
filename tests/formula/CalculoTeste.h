#pragma once

#include "AuxiliarFormula.h"
#include "BancoTeste.h"
#include "Calculo.h"

#include <QString>
#include <QVariant>

#include <initializer_list>

// Base of the database tests that run stored formulas: a fresh database
// without the module's system accounts (each test builds the chart it
// needs) and the calling protocol begun for the module KOLT; fixtures of
// stored formulas, accounts and variables.
class TesteCalculo : public TesteBanco
{
protected:
    // A line of a stored formula: its result and its expression.
    struct TLinha {
        const char *resultado;
        const char *expressao;
    };

    void SetUp() override;
    void TearDown() override;

    // A stored formula of this module on the table KOLT_LDivida: its
    // header (named "Fórmula <code>") and its lines, in order.
    static void CriarFormula(int codigo, int tipo, std::initializer_list<TLinha> linhas);
    // An active account of the current (empty) competence.
    static void CriarConta(const char *variavel, int conta, int tipo, const QVariant &decimais);
    // A row of the variables register of the current (empty) competence.
    static void CriarVariavel(const char *variavel, const char *tipo, const char *conteudo);
    // The variable's value on the formula's parser, described.
    static QString Variavel(const TFormulaRec &formula, const char *nome);

private:
    TInfo FInfoAnterior;
};
