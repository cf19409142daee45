#pragma once

#include "ServicosDicionario.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// How one condition of the filter dialog becomes SQL: the operator lists,
// the value tables and lookups a field draws on, and the pieces of a
// condition row. Every character value goes into the SQL through
// TextoLiteralSQL, numbers (single or in a list) from the parsed number
// with "." and dates from the QDate; nothing the clerk typed is pasted as
// it stands.

// One operator: the caption the clerk picks and the SQL part, used exactly
// as stored (" Like " brings its own blanks, "=" none).
struct TOperadorFiltro
{
    QString Legenda;
    QString SQL;
};

// The operator lists by kind of field. Positions matter: the character list
// has the like operators at 6 to 11, the empty tests at 12 and 13 and the
// value lists at 14 and 15 (in moSQL only); the number list its value lists
// at 6 and 7 (in moSQL only); the date list ends with "Nula".
QList<TOperadorFiltro> CondicoesCaracter(TConstrutorDeFiltro::TModo modo);
QList<TOperadorFiltro> CondicoesNumero(TConstrutorDeFiltro::TModo modo);
QList<TOperadorFiltro> CondicoesData();
QList<TOperadorFiltro> CondicoesLogico();
QList<TOperadorFiltro> CondicoesTabelaExterna();
QList<TOperadorFiltro> CondicoesLookup();

// Which value editor and operator list a field gets.
enum class TTipoValorFiltro {
    Texto,
    Numero,
    Data,
    Logico,
    TabelaValores,   // the field names a value table
    LookUp,          // the field names a lookup
    Nenhum,          // a type the dialog does not know: the field cannot be filtered
};

// One entry of a value table ("name;shown value;type letter;real value").
struct TEntradaTabelaFiltro
{
    QString Nome;
    QString ValorApres;
    QChar Tipo;          // 'S': the real value is a whole predicate
    QString ValorReal;
};

// One lookup ("name;shown field;return field;type letter" and its rows).
struct TEntradaLookUpFiltro
{
    QString Nome;
    QString CampoApres;
    QString CampoRetorno;
    QChar Tipo;
    TConjuntoDados *Dados = nullptr;
};

// What the clerk chose as the value of a condition; the member that counts
// follows the kind of the field.
struct TValorFiltro
{
    QString Texto;       // typed text, or the shown value of a value table or lookup
    double Numero = 0;
    QDate Data;
    bool Sim = true;
    QStringList Lista;   // items of a value list, unquoted
};

// The parts of one condition row, as the dialog stores them.
struct TPecaFiltro
{
    QString CondicaoApresentacao;
    QString CondicaoSQL;       // the operator as listed
    QString CampoSQL;          // field part (empty for a predicate of a value table)
    QString ValorSQL;
    QString ValorApresentacao;
    QString LinhaSQL;          // the whole piece
    QString LinhaSTR;          // the piece as a data-set filter expression
    int Tabela = 0;            // 1 with a value table or lookup
    int FlagDic = 0;           // 1 for a sub-dictionary field
};

// The declarations of a composer, read for building conditions.
class TDeclaracoesFiltro
{
public:
    explicit TDeclaracoesFiltro(const TConstrutorDeFiltro &construtor) : FConstrutor(construtor) {}

    const TConstrutorDeFiltro &Construtor() const { return FConstrutor; }
    QList<TEntradaTabelaFiltro> Tabela(const QString &nome) const;
    // The lookup of that name; Nome empty when there is none.
    TEntradaLookUpFiltro LookUp(const QString &nome) const;
    TTipoValorFiltro TipoValor(const TCampoFiltro &campo) const;
    QList<TOperadorFiltro> Operadores(const TCampoFiltro &campo) const;

    // The row parts of "field, operator, value". Throws EErroConversao when
    // the field cannot be filtered, the operator is not in the field's list,
    // or the value is not one the field offers (a shown value missing from
    // its value table or lookup, a value table's number that is none).
    TPecaFiltro Montar(const TCampoFiltro &campo, int operador, const TValorFiltro &valor) const;

    // The clerk's value read back from a row's stored parts (what Montar
    // made of it), for rebuilding a row with another operator or checking a
    // loaded one. Throws EErroConversao when the shown value does not fit.
    TValorFiltro ValorDaPeca(const TCampoFiltro &campo, int operador, const QString &valorApresentacao) const;

private:
    QString ParteCampo(const TCampoFiltro &campo, bool comparacaoTexto) const;

    const TConstrutorDeFiltro &FConstrutor;
};

// Operator positions the dialog recognises.
bool OperadorLike(int operador);        // 6 to 11 of CondicoesCaracter
bool OperadorVazio(TTipoValorFiltro tipo, int operador);   // needs no value
bool OperadorLista(TTipoValorFiltro tipo, int operador);   // a value list

// The items of a pasted or typed list, as a comma text: commas, blanks and
// line breaks separate items, double quotes group; blank items are
// dropped. Texts are trimmed. A number is an optional sign, digits and an
// optional decimal part after "." ("-3", "1.5"): the comma always
// separates items, as in the list shown "(-3,1.5)"; it comes back in SQL's
// form (NumeroSQL). An item that is not such a number ("1,5" in quotes,
// "12a") throws EErroConversao naming it, and nothing of the list is taken.
QStringList ItensDaLista(const QString &texto, bool numeros);
// One item as typed in the entry line: empty when blank, else as above.
QString ItemDaLista(const QString &entrada, bool numeros);

// A number as SQL writes it: "." as the decimal separator, no exponent.
QString NumeroSQL(double numero);
