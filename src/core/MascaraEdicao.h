#pragma once

#include <QChar>
#include <QString>

// An edit mask of the suite's form "mask;keep literals;blank", e.g.
// "99.999-999;0; ". In the mask: 0 a digit, 9 an optional digit, # an
// optional digit or sign, L/l a letter, A/a a letter or digit, C/c any
// character (capitals required, small optional), > upper case, < lower
// case, <> no change of case, \ takes the next character as it is, _ a
// blank; every other character is shown as it is. The second field "0"
// drops the literal characters from the answer; the third is the character
// shown in the places not yet typed (default "_").
struct TMascaraEdicao
{
    QString MascaraQt;            // the same mask in QLineEdit's form; empty: no mask
    bool ManterLiterais = true;
    QChar Branco = QLatin1Char('_');
};
TMascaraEdicao ConverterMascara(const QString &mascara);
// The answer of an edit under the mask: what it shows without the blank
// places, and without the literal characters when the mask drops them.
QString TextoDaMascara(const TMascaraEdicao &mascara, const QString &textoExibido);
// A stored text shown under the mask, as a grid or a document shows a
// masked column: the value's characters fill the typed places in order and
// the literal characters stand between them. With the literals kept the
// value is expected to hold them already, and a literal met in the value
// where the mask has it is taken as that literal; with them dropped the
// value holds the typed characters only. Places left over show the blank.
// An empty mask leaves the value as it is.
QString TextoComMascara(const QString &mascara, const QString &valor);
