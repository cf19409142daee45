#include "CoresExpressao.h"

#include <QLocale>

namespace {

bool cores_Hexa(QChar c)
{
    return c.isDigit() || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// The number run that starts at inicio: digits, points, the decimal
// separator and "E"/"e", with one sign allowed right after an upper-case
// "E". Answers its length.
int cores_Corrida(const QString &texto, int inicio, int fim, QChar separador)
{
    int i = inicio;
    while (i < fim) {
        const QChar c = texto[i];
        if (c.isDigit() || c == u'.' || c == separador || c == u'e') {
            ++i;
        } else if (c == u'E') {
            ++i;
            if (i < fim && (texto[i] == u'+' || texto[i] == u'-'))
                ++i;
        } else {
            break;
        }
    }
    return i - inicio;
}

// Whether the run reads as a floating-point number once written the way
// the conversion expects: the separator as ".", a leading "." as "0.",
// "." before an exponent as ".0", a trailing "." as ".0".
bool cores_Numero(QString corrida, QChar separador)
{
    corrida.replace(separador, u'.');
    if (corrida.startsWith(u'.'))
        corrida.prepend(u'0');
    corrida.replace(QStringLiteral(".E"), QStringLiteral(".0E"));
    corrida.replace(QStringLiteral(".e"), QStringLiteral(".0e"));
    if (corrida.endsWith(u'.'))
        corrida.append(u'0');
    bool ok = false;
    QLocale::c().toDouble(corrida, &ok);
    return ok;
}

// Classes of a stretch outside literals.
void cores_Segmento(const QString &texto, int inicio, int fim, QString &classes)
{
    const QChar separador = QLocale().decimalPoint().at(0);
    int i = inicio;
    while (i < fim) {
        const QChar c = texto[i];
        if (c == u'$' && i + 1 < fim && cores_Hexa(texto[i + 1])) {
            int j = i + 1;
            while (j < fim && cores_Hexa(texto[j]))
                ++j;
            for (int k = i; k < j; ++k)
                classes[k] = u'4';
            i = j;
        } else if (c.isDigit() || c == u'.' || c == separador) {
            const int tamanho = cores_Corrida(texto, i, fim, separador);
            if (cores_Numero(texto.mid(i, tamanho), separador))
                for (int k = i; k < i + tamanho; ++k)
                    classes[k] = u'4';
            i += tamanho;
        } else {
            while (i < fim && !DelimitadorExpressao(texto[i]))
                ++i;
        }
        // A token begins right after a delimiter.
        if (i < fim && DelimitadorExpressao(texto[i]))
            ++i;
    }
    for (int k = inicio; k < fim; ++k)
        if (DelimitadorExpressao(texto[k]))
            classes[k] = u'2';
}

} // namespace

bool DelimitadorExpressao(QChar c)
{
    switch (c.unicode()) {
    case 0: case 32: case 34: case 38: case 40: case 41: case 42: case 43: case 45: case 47:
    case 58: case 59: case 61: case 91: case 92: case 93: case 94: case 96: case 124:
        return true;
    default:
        return false;
    }
}

QString ColorMask(const QString &expressao)
{
    QString classes(expressao.size(), u'0');
    int i = 0;
    while (i < expressao.size()) {
        if (expressao[i] != u'\'') {
            int fim = expressao.indexOf(u'\'', i);
            if (fim < 0)
                fim = int(expressao.size());
            cores_Segmento(expressao, i, fim, classes);
            i = fim;
            continue;
        }
        // A literal: up to the next quote that is not doubled, or the end.
        int j = i + 1;
        while (j < expressao.size()) {
            if (expressao[j] == u'\'') {
                if (j + 1 < expressao.size() && expressao[j + 1] == u'\'') {
                    j += 2;
                    continue;
                }
                ++j;
                break;
            }
            ++j;
        }
        for (int k = i; k < j; ++k)
            classes[k] = u'1';
        i = j;
    }
    return classes;
}
