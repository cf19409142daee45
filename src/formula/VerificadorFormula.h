#pragma once

#include "MathParser.h"

#include <QList>
#include <QString>
#include <QStringList>

class QLibrary;
class TLinhasFormula;

// A field of the table a formula kind works on, as the data dictionary
// describes it (the element tree lists them too).
struct TCampoFormula
{
    QString Nome;        // letter + "_" + field name, upper case
    QString Tipo;        // the dictionary's TIPO
    QString Descricao;
    int TipoDado = 0;
    QString Parametros;  // TE_PARAMETROS
};

// The editor's checker: a parser that knows every name a formula of one
// kind may use (functions, inputs, system, static and temporary variables,
// the kind's outputs, accounts, and the fields of the kind's table), so
// that each line the clerk posts compiles against the same symbols the
// interpreter will give it.
class TVerificadorFormula
{
public:
    TVerificadorFormula();

    // Rebuilds the symbols for a formula of the module, kind and table.
    // biblioteca is the open formula-functions library, or null.
    void PrepararRegras(const QString &modulo, int tipo, const QString &tabela, TLinhasFormula &linhas,
                        QLibrary *biblioteca, const QString &competencia = QString());

    // Checks a line about to be posted: the line at indice of linhas after
    // the edit, or a new one (indice -1). Answers the result as it is stored
    // (trimmed, upper case) and declares a new temporary or label. Throws
    // ELinhaFormula with the message and caption for the clerk.
    QString VerificarLinha(const QString &resultado, const QString &expressao, const TLinhasFormula &linhas,
                           int indice);

    // Whether the parser knows the name.
    bool Conhece(const QString &nome) const;
    TMathParser &Avaliador() { return FAvaliador; }
    // The functions of the kind, as the library listed them.
    const QStringList &ListaDeFun() const { return FListaDeFun; }
    const QList<TCampoFormula> &Campos() const { return FCampos; }
    QString Letra() const { return FLetra; }

private:
    void DeclararCampos(const QString &modulo, int tipo, const QString &tabela, const TLinhasFormula &linhas);
    bool EhCampo(const QString &nome) const;

    TMathParser FAvaliador;
    QStringList FListaDeFun;
    QList<TCampoFormula> FCampos;
    QString FLetra;
    bool FCampoNoResultado = true;
};
