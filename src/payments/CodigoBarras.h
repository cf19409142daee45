#pragma once

#include <QDate>
#include <QString>

// What a bank or the collection network reads from a carnê or a guide: the
// 44-digit barcode of a bank document (bank, currency, general check digit,
// due-date factor, value, the bank's free field) with its digitable line,
// and the 44-digit collection code of a municipal document ("8", segment
// "1", value identifier) with its 48-digit line. Pure functions over texts
// of digits: nothing is read or kept.
//
// A code is either whole or refused: a text that should hold digits and
// holds anything else raises EErroConversao, and a value, a date or a field
// that would not give exactly 44 digits raises EErroFaixa, each with a
// message naming what does not fit. A formula calling these functions
// stops with that message.

// ---- Check digits (weights from the rightmost digit leftwards)

// Modulo 10, weights 2, 1, 2, ...: the digits of the products are added;
// 10 - (sum mod 10), "0" on a multiple of 10. Digito10_001, the formula's
// name, is the same digit.
QString DigitB10(const QString &texto);
QString Digito10_001(const QString &texto);
// Modulo 11, weights 2 to 9: the first character of 11 - (sum mod 11), so
// remainders 0 and 1 both give "1".
QString Digito11_001(const QString &texto);
// Modulo 11, weights 2 to 9, as the general digit of a bank barcode:
// 11 - (sum mod 11), "1" for remainders 0 and 1 (a barcode digit is never 0).
QString Modulo11_2_9(const QString &texto);
// Modulo 11, weights 2 to 9: 11 - (sum mod 11), "0" for remainders 0 and 1.
// The collection code's digit for value identifiers 8 and 9 is this digit.
QString DigitB11(const QString &texto);
// Modulo 11, weights 2 to 7: remainder 1 gives dig10 and remainder 0 gives
// dig11 when they are given; otherwise 11 - r, "0" for remainders 0 and 1.
QString Modulo11_2_7(const QString &texto, const QString &dig10 = QString(), const QString &dig11 = QString());

// ---- Bank barcodes and lines

// The due-date factor: days from 07/10/1997 ("1000" on 03/07/2000, "9999"
// on 21/02/2025). Past 9999 it starts again at 1000 (22/02/2025), as the
// banks read it: 9000 is taken off for every full turn. A date before
// 07/10/1997 or an invalid date is refused.
QString FatorVencimento(const QDate &vencimento);
// The 43 digits with the general digit (Modulo11_2_9 of all 43) put in
// fifth place.
QString DigPos5(const QString &texto43);
// Bank code + "9" + factor + value in cents (10 digits) + the bank's free
// field of 25 digits, with its general digit. A value below zero or from
// 100.000.000,00 up is refused.
QString BarraXXX(const QString &banco, const QString &campoLivre, double valor, const QDate &vencimento);
// The digitable line of a bank barcode, formatted:
// "BBBBL.LLLLD LLLLL.LLLLLD LLLLL.LLLLLD G FFFFVVVVVVVVVV". VoltaLinha is the
// same line.
QString LinhaXXX(const QString &barra);
QString VoltaLinha(const QString &barra);
// The barcode of a formatted bank line (54 characters); the field digits
// and separators are dropped unchecked.
QString VoltaBarra(const QString &linha);

// ---- Collection codes

// The 43 digits with the general digit in fourth place: modulo 10 for the
// value identifiers "6" and "7" (third character), modulo 11 (DigitB11)
// for "8" and "9".
QString DigPos4Arrecadacao(const QString &texto43);
// The collection code of a municipal document: Ident ("816" or "817";
// anything else is "816"), value x Multiplicador (0 counts as 100) in 11
// digits, CodCli in 4 (padded or cut; empty is "0000"), the due date as
// ddmmyy (an invalid date is today), Tributo's second digit, Acesso (6),
// Parcela (2), Aviso (8), Identificador (empty is "0") and Tributo's first
// digit (empty Tributo is "00").
QString MontarCodBarras(QString ident, int multiplicador, double valor, QString codCli, QDate vencimento,
                        QString tributo, qint64 acesso, qint64 parcela, qint64 aviso, QString identificador);
// The collection code "81" + Identificador (or Identificador as given when
// it is longer than one character) + value in cents (11 digits) + CodCli (4)
// + due date yyyymmdd + Numero (17 digits; a text is padded with "0").
QString BarraFebraban(qint64 codCli, const QDate &vencimento, double valor, qint64 numero,
                      const QString &identificador = QStringLiteral("6"));
QString BarraFebraban(qint64 codCli, const QDate &vencimento, double valor, const QString &numero,
                      const QString &identificador = QStringLiteral("6"));
QString LinhaFebraban(qint64 codCli, const QDate &vencimento, double valor, qint64 numero,
                      const QString &identificador = QStringLiteral("6"));
QString LinhaFebraban(qint64 codCli, const QDate &vencimento, double valor, const QString &numero,
                      const QString &identificador = QStringLiteral("6"));
// The line of a collection code: four blocks of 11 digits, each followed by
// its digit (the rule of the code's value identifier), separated by blanks.
QString LinhaDigitavel(const QString &barra);

// ---- Shared by the banks' fields

// The integer written in Largura digits with leading zeros (a wider number
// is kept whole; a negative one keeps its "-" and is refused later as a
// non-digit).
QString NumeroZero(qint64 numero, int largura);
// Throws EErroConversao naming oque unless texto holds digits only.
void ConferirDigitos(const QString &texto, const QString &oque);
