#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <span>

// The fixed-width files of the bank's judicial-deposit service: their
// lines, the layout and movement date of a file, and the fields of each
// record, read by position (from 1, both ends included). No database here.
//
// Kinds of field:
//  - date: "dd.mm.yyyy", read as written, whatever the program's date
//    settings;
//  - amount: a whole number of cents (17 digits), as a value in currency
//    units; read as a 64-bit number, so no deposit is too large; a sign
//    ("-" or "+") is refused;
//  - number: digits, a whole number (no sign);
//  - text: the characters as they stand, blanks included.
// A field that does not convert throws EErroConversao naming the line, the
// positions and the column.

enum class TTipoCampoDJO {
    Texto,
    Numero,
    Valor,
    Data,
    ValorOuZero,   // an amount, 0 when blank or not a number (a sign is refused)
    DataOuZero,    // a date, the zero date (30 December 1899) when blank
    NumeroOuZero,  // a number the bank may leave blank: 0 when blank
};

struct TCampoDJO
{
    const char *Coluna;
    int Inicio;    // from 1
    int Largura;
    TTipoCampoDJO Tipo;
};

// The lines of a file's text, cut at CR LF, LF or CR; empty lines at the
// end (line breaks after the last line) are no lines.
QStringList LinhasDJO(const QString &texto);

// The characters at those positions of the line (fewer, or none, past its
// end).
QString TrechoDJO(const QString &linha, int inicio, int largura);

// The field of the line as the value to bind: a text, an int, a double or
// a date-time at midnight. numeroLinha (from 1) names the line in the error.
QVariant LerCampoDJO(const QString &linha, const TCampoDJO &campo, int numeroLinha);

// The layout of a file as its first line gives it (positions 6-8): "191",
// "192", "190" followed by its sub-code (positions 36-37: "19010"), or the
// three characters as they stand. With recuo184, a code that does not begin
// with "19" is taken from positions 11-13 instead ("184"). Throws
// EErroConversao for a file without lines.
QString LayoutDJO(const QStringList &linhas, bool recuo184);

// The movement date of a file of that layout: positions 38-47 of the first
// line for 191 and 192, 16-25 of the fourth line for 190, 42-51 of the
// first line for 184.
QDate MovimentoDJO(const QStringList &linhas, const QString &layout);

// One kind of record and the table it goes to: the table's key, the file
// row's column, and the fields in the order the columns are named.
struct TRegistroDJO
{
    const char *Tabela;
    const char *Gerador;
    const char *ColunaId;
    const char *ColunaArquivo;
    const char *ColunaCabecalho;   // the process header of a "B" line, or null
    const char *ColunaMovimento;   // the file's movement date, or null
    std::span<const TCampoDJO> Campos;
};

// The records of the layouts 191 (deposits), 192 (redemptions), 190 with
// sub-code 10 ("A" process headers, "B" instalments).
const TRegistroDJO &RegistroDJO191();
const TRegistroDJO &RegistroDJO192();
const TRegistroDJO &RegistroDJO190A();
const TRegistroDJO &RegistroDJO190B();
// The record of type 1 to 7 of layout 184.
const TRegistroDJO &RegistroDJO184(int tipo);

// The rows a file gives one table: each the values of its record's fields,
// and, for the "B" lines, the position of their "A" row among the headers.
struct TLinhasDJO
{
    const TRegistroDJO *Registro = nullptr;
    QList<QVariantList> Valores;
    QList<int> Cabecalhos;
};

// The records of a file of that layout, one entry per table that has rows.
// A file of these layouts is taken only whole, or EErroConversao names the
// line: its first line is the header (record "0"), its last the trailer
// (record "9"), every line read is at least as long as its record, and a
// deposit is listed once (191: number and instalment; 190: an account's
// instalment within its process; 184: a balance of record 1 per account
// and instalment).
// 191 and 192: every line but the first and the last. 19010: from the
// seventh line to the last but one, an "A" line and the "B" lines right
// after it; the line that ends them is examined in its turn, so an "A"
// there opens the next process; other lines are passed over. 184: every
// line but the first and the last, by its record type (its first
// character): 1 to 7 go to their tables, another digit is passed over,
// anything else fails the file. Another layout gives nothing.
QList<TLinhasDJO> LerRegistrosDJO(const QString &layout, const QStringList &linhas);
