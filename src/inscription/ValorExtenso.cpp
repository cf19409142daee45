/*
 * Turns an amount into Portuguese words by formatting it as a fixed-width digit string and cutting
 * that string into groups of three digits. ValorExtenso does the cutting and joins the pieces;
 * Converte words one group, taking its words from the tables for the gender and closing with the
 * group's role word or currency. The sign is dropped before formatting, and the fixed positions
 * hold while the integer part has at most nine digits.
 */
#include "ValorExtenso.h"

#include <array>
#include <cmath>

namespace valorextenso {

// The place of a group in the amount. It decides which word closes the group and whether the
// feminine tables may apply.
enum class TPapel { Milhoes, Milhares, Unidades, Centavos };

const std::array<const char *, 10> UnidadesM{"", "UM ", "DOIS ", "TRÊS ", "QUATRO ", "CINCO ",
                                              "SEIS ", "SETE ", "OITO ", "NOVE "};
const std::array<const char *, 10> UnidadesF{"", "UMA ", "DUAS ", "TRÊS ", "QUATRO ", "CINCO ",
                                              "SEIS ", "SETE ", "OITO ", "NOVE "};
const std::array<const char *, 10> Dezenas{"", "", "VINTE ", "TRINTA ", "QUARENTA ", "CINQUENTA ",
                                            "SESSENTA ", "SETENTA ", "OITENTA ", "NOVENTA "};
const std::array<const char *, 10> Dez{"DEZ ", "ONZE ", "DOZE ", "TREZE ", "QUATORZE ",
                                        "QUINZE ", "DEZESSEIS ", "DEZESSETE ", "DEZOITO ", "DEZENOVE "};
// Index 1 is the form for 101 to 199; the exact hundred is CEM, which Converte handles apart.
const std::array<const char *, 10> CentenasM{"", "CENTO ", "DUZENTOS ", "TREZENTOS ", "QUATROCENTOS ",
                                              "QUINHENTOS ", "SEISCENTOS ", "SETECENTOS ", "OITOCENTOS ",
                                              "NOVECENTOS "};
const std::array<const char *, 10> CentenasF{"", "CENTO ", "DUZENTAS ", "TREZENTAS ", "QUATROCENTAS ",
                                              "QUINHENTAS ", "SEISCENTAS ", "SETECENTAS ", "OITOCENTAS ",
                                              "NOVECENTAS "};

QString Palavra(const char *texto)
{
    return QString::fromUtf8(texto);
}

// The value with its decimals, left-padded with zeros to the width.
QString StrZero(double valor, int largura, int decimais)
{
    const QString texto = QString::number(valor, 'f', decimais).trimmed();
    return texto.rightJustified(largura, QLatin1Char('0'));
}

QString Moeda(int moeda, bool singular)
{
    switch (moeda) {
    case 1:
        return singular ? QStringLiteral("CRUZEIRO ") : QStringLiteral("CRUZEIROS ");
    case 2:
        return singular ? QStringLiteral("DOLAR ") : QStringLiteral("DOLARES ");
    case 3:
        return singular ? QStringLiteral("REAL ") : QStringLiteral("REAIS ");
    default:
        return QString();
    }
}

// The words of a group of three digits in its role.
QString Converte(const QString &grupo, TPapel papel, bool feminino, int moeda, bool inteiroZero, bool inteiroUm)
{
    if (grupo == QStringLiteral("000"))
        return QString();
    const int h = grupo.at(0).digitValue();
    const int d = grupo.at(1).digitValue();
    const int u = grupo.at(2).digitValue();
    const int du = d * 10 + u;
    const bool fem = feminino && papel != TPapel::Milhoes && papel != TPapel::Centavos;
    QString r;
    if (papel == TPapel::Centavos && !inteiroZero)
        r += QStringLiteral(" E ");
    if (h != 0)
        r += (h == 1 && du == 0) ? QStringLiteral("CEM ") : Palavra(fem ? CentenasF[h] : CentenasM[h]);
    const bool dezena = du >= 10 && du <= 19;
    // 10 to 19 have words of their own: 15 takes Dez[5], QUINZE, and the units step further down
    // is then skipped.
    if (dezena)
        r += (h != 0 ? QStringLiteral("E ") : QString()) + Palavra(Dez[du - 10]);
    if (d >= 2)
        r += (h != 0 ? QStringLiteral("E ") : QString()) + Palavra(Dezenas[d]);
    if (u != 0 && !dezena)
        r += (h != 0 || d != 0 ? QStringLiteral("E ") : QString()) + Palavra(fem ? UnidadesF[u] : UnidadesM[u]);
    const int numero = grupo.toInt();
    switch (papel) {
    case TPapel::Milhoes:
        r += numero == 1 ? QStringLiteral("MILHÃO ") : QStringLiteral("MILHÕES ");
        break;
    case TPapel::Milhares:
        r += QStringLiteral("MIL ");
        break;
    case TPapel::Unidades:
        r += Moeda(moeda, inteiroUm);
        break;
    case TPapel::Centavos:
        // The cents word closes the text and carries no trailing blank.
        r += numero == 1 ? QStringLiteral("CENTAVO") : QStringLiteral("CENTAVOS");
        break;
    }
    return r;
}

} // namespace valorextenso

QString ValorExtenso(double valor, int moeda, int genero)
{
    using namespace valorextenso;
    if (moeda == 0)
        moeda = 3;
    const bool feminino = genero == 1;
    // 1234.56 becomes 0000001234.56: position 0 is skipped, 1 to 3 hold the millions (000), 4 to 6
    // the thousands (001), 7 to 9 the units (234), and the last two the cents (56).
    const QString texto = valorextenso::StrZero(std::fabs(valor), 13, 2);
    const QString milhoes = texto.mid(1, 3);
    const QString milhares = texto.mid(4, 3);
    const QString unidades = texto.mid(7, 3);
    // The zero in front makes the cents a three-digit group too, so Converte reads them with a
    // hundreds digit of 0.
    const QString centavos = QStringLiteral("0") + texto.right(2);
    const QString inteiro = texto.left(10);
    const bool inteiroZero = inteiro.toLongLong() == 0;
    // The singular depends on the whole integer part, not on the units group: 1001 has units 001
    // but still takes REAIS.
    const bool inteiroUm = inteiro.toLongLong() == 1;
    QString r;
    r += Converte(milhoes, TPapel::Milhoes, feminino, moeda, inteiroZero, inteiroUm);
    if (milhares != QStringLiteral("000")) {
        r += Converte(milhares, TPapel::Milhares, feminino, moeda, inteiroZero, inteiroUm);
        // Without cents the units are the last part and get the joining E here; with cents, as in
        // 1200.50, Converte puts the E before the cents instead.
        if (unidades != QStringLiteral("000") && centavos == QStringLiteral("000"))
            r += QStringLiteral(" E ");
    }
    r += Converte(unidades, TPapel::Unidades, feminino, moeda, inteiroZero, inteiroUm);
    r += Converte(centavos, TPapel::Centavos, feminino, moeda, inteiroZero, inteiroUm);
    return r;
}
