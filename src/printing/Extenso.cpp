/*
 * Turns an amount into Portuguese words with its currency names. Each setter stores its value and
 * runs CalcExtenso again, so setters may be called in any order and the stored words match the
 * current settings. CalcExtenso rounds the amount and splits it into a whole part and a fraction,
 * DoExtenso breaks each into groups of three digits, and CalcPart words one group. The words are
 * built from right to left, each new piece going in front of the earlier ones.
 */
#include "Extenso.h"

#include <cmath>
#include <iterator>

namespace {

// The first index is the gender CalcPart derives from FGenero, the second the digit. CalcPart
// skips zero digits, so the empty entries only keep the digit equal to the index.
const char *const ext_Unidades[2][10] = {
    {"", "Um", "Dois", "Três", "Quatro", "Cinco", "Seis", "Sete", "Oito", "Nove"},
    {"", "Uma", "Duas", "Três", "Quatro", "Cinco", "Seis", "Sete", "Oito", "Nove"},
};
const char *const ext_Dezenas[10] = {"",          "Dez",      "Vinte",   "Trinta",  "Quarenta",
                                     "Cinquenta", "Sessenta", "Setenta", "Oitenta", "Noventa"};
const char *const ext_Centenas[2][10] = {
    {"", "Cento", "Duzentos", "Trezentos", "Quatrocentos", "Quinhentos", "Seiscentos", "Setecentos",
     "Oitocentos", "Novecentos"},
    {"", "Cento", "Duzentas", "Trezentas", "Quatrocentas", "Quinhentas", "Seiscentas", "Setecentas",
     "Oitocentas", "Novecentas"},
};
const char *const ext_OnzeADezenove[9] = {"Onze",      "Doze",      "Treze",   "Quatorze", "Quinze",
                                          "Dezesseis", "Dezessete", "Dezoito", "Dezenove"};
// Group names from the thousands (group 2) up, singular and plural.
const char *const ext_Grupos[9][2] = {
    {"", ""},
    {"", ""},
    {"Mil", "Mil"},
    {"Milhão", "Milhões"},
    {"Bilhão", "Bilhões"},
    {"Trilhão", "Trilhões"},
    {"Quadrilhão", "Quadrilhões"},
    {"Quinquilhão", "Quiquilhões"},
    {"Sexilhão", "Sexilhões"},
};

QString ext_Texto(const char *texto)
{
    return QString::fromUtf8(texto);
}

// Puts the digit's word before the words so far, joined by " e ".
void ext_Prefixar(QString &palavras, const char *palavra)
{
    palavras = palavras.isEmpty() ? ext_Texto(palavra) : ext_Texto(palavra) + QStringLiteral(" e ") + palavras;
}

} // namespace

TExtenso::TExtenso()
    : FMoeda(QStringLiteral("Real")),
      FPluralMoeda(QStringLiteral("Reais")),
      FFracao(QStringLiteral("Centavo")),
      FPluralFracao(QStringLiteral("Centavos"))
{
    CalcExtenso();
}

void TExtenso::DefinirGenero(TGen genero)
{
    FGenero = genero;
    CalcExtenso();
}

void TExtenso::DefinirDecimais(int decimais)
{
    // At most three decimals keep the fraction at 999 or less, a single group for DoExtenso, so
    // its words bring no comma of their own.
    if (decimais < 0 || decimais > 3)
        return;
    FDecimais = decimais;
    CalcExtenso();
}

void TExtenso::DefinirMoeda(const QString &moeda)
{
    FMoeda = moeda;
    CalcExtenso();
}

void TExtenso::DefinirPluralMoeda(const QString &plural)
{
    FPluralMoeda = plural;
    CalcExtenso();
}

void TExtenso::DefinirFracao(const QString &fracao)
{
    FFracao = fracao;
    CalcExtenso();
}

void TExtenso::DefinirPluralFracao(const QString &plural)
{
    FPluralFracao = plural;
    CalcExtenso();
}

void TExtenso::DefinirNumero(long double numero)
{
    FNumero = numero;
    CalcExtenso();
}

void TExtenso::DefinirZero(const QString &zero)
{
    FZero = zero;
    CalcExtenso();
}

QString TExtenso::CalcPart(int grupo) const
{
    const int genero = FGenero == TGen::genFeminino ? 1 : 0;
    const int centena = grupo / 100;
    const int ultimos = grupo % 100;
    QString palavras;
    // 11 to 19 are single words and cannot be built from ten and unit; 10 itself takes the normal
    // path and finds "Dez".
    if (ultimos >= 11 && ultimos <= 19) {
        palavras = ext_Texto(ext_OnzeADezenove[ultimos - 11]);
        if (centena != 0)
            ext_Prefixar(palavras, ext_Centenas[genero][centena]);
        return palavras;
    }
    // Exactly 100 is "Cem"; "Cento" from the table serves 101 to 199.
    if (grupo == 100)
        return QStringLiteral("Cem");
    if (grupo % 10 != 0)
        ext_Prefixar(palavras, ext_Unidades[genero][grupo % 10]);
    if (ultimos / 10 != 0)
        ext_Prefixar(palavras, ext_Dezenas[ultimos / 10]);
    if (centena != 0)
        ext_Prefixar(palavras, ext_Centenas[genero][centena]);
    return palavras;
}

QString TExtenso::DoExtenso(long double valor) const
{
    QString r;
    long double resto = std::floor(valor);
    for (int grupo = 1; resto >= 1 && grupo < int(std::size(ext_Grupos)); ++grupo) {
        const int g = int(std::fmod(resto, 1000.0L));
        resto = std::floor(resto / 1000.0L);
        if (g == 0)
            continue;
        if (grupo >= 2) {
            // The blank goes in before the comma, giving "Mil, Quinhentos" for 1500.
            r.prepend(QLatin1Char(' '));
            if (!r.trimmed().isEmpty())
                r.prepend(QLatin1Char(','));
            // A lone blank means that all lower groups were zero, so from the millions up "de"
            // links to the currency: 2000000 gives "Dois Milhões de ", while 2000 stays "Dois Mil
            // ".
            if (grupo >= 3 && r == QLatin1String(" "))
                r = QStringLiteral(" de ");
            r.prepend(ext_Texto(ext_Grupos[grupo][g == 1 ? 0 : 1]));
        }
        r.prepend(CalcPart(g) + QLatin1Char(' '));
    }
    return r;
}

void TExtenso::CalcExtenso()
{
    const long double potencia = std::pow(10.0L, FDecimais);
    // Rounding comes before the split so that a carry reaches the whole part: 0.999 with two
    // decimals becomes 100, then 1 and 0, "Um Real".
    const long double n = std::round(FNumero * potencia);
    const long double inteiro = std::floor(n / potencia);
    const long double fracao = std::round(n - inteiro * potencia);

    QString texto;
    if (inteiro != 0)
        texto = DoExtenso(inteiro) + (inteiro == 1 ? FMoeda : FPluralMoeda);
    if (fracao != 0) {
        QString palavras = DoExtenso(fracao) + (fracao == 1 ? FFracao : FPluralFracao);
        if (!texto.isEmpty())
            palavras.prepend(QStringLiteral(", "));
        texto += palavras;
    }
    // Only the last comma becomes " e": 1234.56 ends as "Um Mil, Duzentos e Trinta e Quatro Reais
    // e Cinquenta e Seis Centavos", and 1500 as "Um Mil e Quinhentos Reais".
    const qsizetype virgula = texto.lastIndexOf(QLatin1Char(','));
    if (virgula >= 0)
        texto.replace(virgula, 1, QStringLiteral(" e"));
    FExtenso = texto.isEmpty() ? FZero : texto;
}
