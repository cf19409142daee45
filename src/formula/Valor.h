#pragma once

#include "Excecoes.h"

#include <QByteArray>
#include <QDate>
#include <QTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <cstring>
#include <memory>
#include <new>
#include <vector>

// The values of the formula language: a small tagged value. Numbers,
// booleans and dates live inside the value itself, so arithmetic on them
// never touches the heap; only texts and arrays own memory (a QString, or a
// shared list of values).
//
// Kinds:
//   Vazio     no value at all (a variable that does not exist reads so)
//   Nulo      the database's null
//   Booleano  true or false
//   Inteiro   32-bit signed integer
//   Numero    IEEE double
//   Moeda     fixed-point money with four decimals (kept as value x 10000)
//   Data      date-time number: days since 30/12/1899, the fraction the time
//   Texto     text of the database's code page (Windows-1252)
//   Vetor     array of values, first index 0

enum class TTipoValor : quint8 { Vazio, Nulo, Booleano, Inteiro, Numero, Moeda, Data, Texto, Vetor };

// A number or date that overflowed, or a division by zero.
class EErroCalculo : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};

class TValor;
using TListaValores = std::vector<TValor>;

class TValor
{
public:
    TValor() noexcept { FNumero = 0; }
    ~TValor() { Liberar(); }

    TValor(const TValor &outro) { CopiarDe(outro); }
    TValor(TValor &&outro) noexcept { MoverDe(outro); }
    TValor &operator=(const TValor &outro)
    {
        if (this != &outro) {
            if (FTipo < TTipoValor::Texto && outro.FTipo < TTipoValor::Texto) {
                CopiarEscalar(outro);
                return *this;
            }
            Liberar();
            CopiarDe(outro);
        }
        return *this;
    }
    TValor &operator=(TValor &&outro) noexcept
    {
        if (this != &outro) {
            Liberar();
            MoverDe(outro);
        }
        return *this;
    }

    // ---- Making values
    static TValor Nulo() { return Escalar(TTipoValor::Nulo, 0.0); }
    static TValor Booleano(bool valor)
    {
        TValor v;
        v.FTipo = TTipoValor::Booleano;
        v.FBooleano = valor;
        return v;
    }
    static TValor Inteiro(qint32 valor)
    {
        TValor v;
        v.FTipo = TTipoValor::Inteiro;
        v.FInteiro = valor;
        return v;
    }
    static TValor Numero(double valor) { return Escalar(TTipoValor::Numero, valor); }
    static TValor Data(double numeroData) { return Escalar(TTipoValor::Data, numeroData); }
    // The amount rounded to four decimals; EErroCalculo outside the range.
    static TValor Moeda(double valor);
    static TValor Texto(const QString &texto)
    {
        TValor v;
        v.FTipo = TTipoValor::Texto;
        new (&v.FTexto) QString(texto);
        return v;
    }
    static TValor Vetor(TListaValores itens)
    {
        TValor v;
        v.FTipo = TTipoValor::Vetor;
        new (&v.FVetor) std::shared_ptr<const TListaValores>(std::make_shared<const TListaValores>(std::move(itens)));
        return v;
    }

    // A QVariant as the language sees it: an invalid QVariant is Vazio, a
    // null of any type is Nulo; bool, the integer types (Numero beyond 32
    // bits), floating types, dates and date-times (Data), texts, text blobs
    // handed as bytes and lists (Vetor). Other types become their text.
    static TValor DeQVariant(const QVariant &valor);
    // Vazio is an invalid QVariant, Nulo a null QVariant; Data is a
    // QDateTime (a QDate when it has no time of day); Moeda a double.
    QVariant ParaQVariant() const;

    // ---- What it holds
    TTipoValor Tipo() const { return FTipo; }
    bool EhVazio() const { return FTipo == TTipoValor::Vazio; }
    bool EhNulo() const { return FTipo == TTipoValor::Nulo; }
    bool EhTexto() const { return FTipo == TTipoValor::Texto; }
    bool EhVetor() const { return FTipo == TTipoValor::Vetor; }
    // Inteiro, Numero or Moeda.
    bool EhNumerico() const
    {
        return FTipo == TTipoValor::Inteiro || FTipo == TTipoValor::Numero || FTipo == TTipoValor::Moeda;
    }

    // Direct reads; each only for its own kind.
    bool ValorBooleano() const { return FBooleano; }
    qint32 ValorInteiro() const { return FInteiro; }
    double ValorDouble() const { return FNumero; }        // Numero and Data
    qint64 ValorMoedaEscalado() const { return FMoeda; }  // Moeda x 10000
    const QString &ValorTexto() const { return FTexto; }
    const TListaValores &ValorVetor() const { return *FVetor; }

    // In-place writes for the evaluator's hot path.
    void DefinirNumero(double valor)
    {
        if (FTipo >= TTipoValor::Texto)
            Liberar();
        FTipo = TTipoValor::Numero;
        FNumero = valor;
    }
    void DefinirBooleano(bool valor)
    {
        if (FTipo >= TTipoValor::Texto)
            Liberar();
        FTipo = TTipoValor::Booleano;
        FBooleano = valor;
    }

    // ---- Conversions. Each throws EErroConversao when the value does not
    // convert (a null, an array, a text that is not a number or date).

    // Vazio 0; Booleano -1 or 0; numbers and dates as they are; a text read
    // as a number (blanks around it ignored; "." or the locale's decimal
    // separator as the decimal point; an exponent allowed).
    double ParaNumero() const;
    // ParaNumero rounded to the nearest integer, ties to even; EErroFaixa
    // outside the 32-bit range.
    qint32 ParaInteiro() const;
    // The truth of a condition: booleans as they are, numbers true when not
    // zero, texts holding a number or the words true or false (any case),
    // Vazio false.
    bool ParaBooleano() const;
    // The text of the value: numbers in their shortest form (15 significant
    // digits) with the locale's decimal separator, dates "dd/mm/yyyy" (and
    // " hh:nn:ss" when there is a time of day), booleans "True"/"False",
    // Vazio an empty text.
    QString ParaTexto() const;
    // A date-time number: dates and numbers as they are, Vazio 0, a text
    // read as "dd/mm/yyyy" with an optional time.
    double ParaData() const;

    // The name of the kind, for messages.
    static QString NomeTipo(TTipoValor tipo);

private:
    static TValor Escalar(TTipoValor tipo, double numero)
    {
        TValor v;
        v.FTipo = tipo;
        v.FNumero = numero;
        return v;
    }

    void Liberar() noexcept
    {
        if (FTipo == TTipoValor::Texto)
            FTexto.~QString();
        else if (FTipo == TTipoValor::Vetor)
            FVetor.~shared_ptr();
        FTipo = TTipoValor::Vazio;
    }
    void CopiarDe(const TValor &outro)
    {
        if (outro.FTipo == TTipoValor::Texto) {
            new (&FTexto) QString(outro.FTexto);
            FTipo = TTipoValor::Texto;
        } else if (outro.FTipo == TTipoValor::Vetor) {
            new (&FVetor) std::shared_ptr<const TListaValores>(outro.FVetor);
            FTipo = TTipoValor::Vetor;
        } else {
            CopiarEscalar(outro);
        }
    }
    // A value without memory of its own: its kind and the 8 bytes that hold
    // any scalar, field by field. (A copy of the whole object would read
    // back in one wide load what was just written in small stores, which
    // the processor cannot forward and must wait for.)
    void CopiarEscalar(const TValor &outro) noexcept
    {
        FTipo = outro.FTipo;
        std::memcpy(static_cast<void *>(&FMoeda), static_cast<const void *>(&outro.FMoeda), sizeof FMoeda);
    }
    void MoverDe(TValor &outro) noexcept
    {
        // Texts and shared pointers move by their bytes; the source is left
        // Vazio so that it frees nothing.
        std::memcpy(static_cast<void *>(this), static_cast<const void *>(&outro), sizeof(TValor));
        outro.FTipo = TTipoValor::Vazio;
        outro.FNumero = 0;
    }

    TTipoValor FTipo = TTipoValor::Vazio;
    union {
        bool FBooleano;
        qint32 FInteiro;
        double FNumero;
        qint64 FMoeda;
        QString FTexto;
        std::shared_ptr<const TListaValores> FVetor;
    };
};

// ---- Windows-1252 at the byte level

// The code page byte of a character; '?' (63) for a character the code page
// cannot hold. The five bytes the code page leaves undefined stand for the
// characters of the same number.
int CodigoWin1252(QChar caractere);
// The character of a code page byte (0..255).
QChar CaractereWin1252(int codigo);
// A text as code page bytes, and back.
QByteArray TextoParaBytesWin1252(const QString &texto);
QString BytesWin1252ParaTexto(const char *bytes, int tamanho);
// Byte-by-byte comparison of two texts as code page bytes: < 0, 0 or > 0.
int CompararTextosWin1252(const QString &a, const QString &b);

// ---- Number and date texts shared by the language's functions

// Date-time numbers go through core's DataHoraParaNumero and
// NumeroParaDataHora (FuncoesDatas.h), on the calendar alone.

// The locale's decimal separator.
QChar SeparadorDecimalFormula();
// The shortest text of a double: 15 significant digits, the exponent as
// "E-5", the locale's decimal separator.
QString TextoDoNumero(double valor);
// A date-time number as "dd/mm/yyyy", with " hh:nn:ss" when it has a time
// of day.
QString TextoDaDataHora(double numeroData);
// Reads "dd/mm/yyyy" (day and month of one or two digits, a two-digit year
// in this century, no year meaning this year), optionally followed by
// " hh:nn" or " hh:nn:ss", when comTempo. False when it does not read.
bool LerDataHora(const QString &texto, bool comTempo, double &numeroData);
