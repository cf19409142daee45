#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The rules of the formula variables of a module (UVE_VARIAVEIS): names
// with their prefix ("S_" system constant, "E_" static variable), the
// value text of each type, the formulas that mention a variable, and the
// batch update of the numeric variables.

// A variable as the register edits it.
struct TVariavel
{
    int IdVariavel = 0;          // 0 for a new variable; the database assigns it
    QString Variavel;            // with its prefix
    QString Descricao;
    QChar Tipo = u'I';           // I, F, M, D, C, L
    QString Conteudo;
    int Tamanho = 0;
};

namespace Variaveis {

// "Inteiro", "Decimal", "Monetário", "Data", "Caracter", "Lógica"; empty
// for another letter.
QString NomeTipo(QChar tipo);
// The value a new or retyped variable starts with: "0", "0", "0,00",
// the date (dd/MM/yyyy), empty, "N".
QString ValorInicial(QChar tipo, const QDate &hoje);
// "S_" + name for a constant, "E_" + name for a static variable; the name
// in upper case.
QString NomeCompleto(const QString &nome, bool constante);
// A name with its prefix is a constant when it starts with "S_".
bool Constante(const QString &variavel);
// The name without its two-character prefix.
QString NomeSemPrefixo(const QString &variavel);
// The message that refuses a name (without prefix): a blank inside, or
// nothing at all; empty when the name is good.
QString ErroNome(const QString &nome);

// The names of the formulas of any module whose lines mention the variable
// in an expression or as a result (the name matched literally).
QStringList FormulasQueUsam(const QString &variavel);

// ---- Batch update of the Decimal and Monetário variables

// An index below 1 or above 19999 is taken as 1.
double IndiceValido(double indice);
// The stored value times the index, as the general number text with a
// decimal comma, not rounded (a text that is no number counts as 0).
QString ValorPorIndice(const QString &valor, double indice);
// A number as the general number text of the program: a decimal comma,
// up to 15 significant digits, no padding.
QString TextoNumero(double valor);
// A typed value as text; "0" when empty.
QString ValorFixo(const QString &valor);

// One row of the batch list.
struct TLinhaLote
{
    bool Selecionar = false;
    int IdVariavel = 0;
    QString Variavel;
    QString Descricao;
    QString Valor;               // the stored content
    QString NovoValor;           // what the save writes
};

// The module's Decimal and Monetário variables, by name, unselected, with
// the new value equal to the stored one.
QList<TLinhaLote> ListarLote(const QString &modulo);
// Writes the rows whose new value differs from the stored one, each with
// its audit line, in one transaction; gives the number written.
int GravarLote(const QList<TLinhaLote> &linhas);

} // namespace Variaveis
