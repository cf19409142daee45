#pragma once

#include <QString>

// An amount in Portuguese words ("Cento e Vinte e Três Reais e Cinquenta
// Centavos"), with the gender of the number words, the number of decimals
// and the names of the currency and of its fraction. Each setter computes
// the words again.
enum class TGen { genMasculino = 0, genFeminino = 1 };

class TExtenso
{
public:
    TExtenso();

    TGen Genero() const { return FGenero; }
    void DefinirGenero(TGen genero);
    int Decimais() const { return FDecimais; }
    // 0 to 3; any other value is ignored.
    void DefinirDecimais(int decimais);
    QString Moeda() const { return FMoeda; }
    void DefinirMoeda(const QString &moeda);
    QString PluralMoeda() const { return FPluralMoeda; }
    void DefinirPluralMoeda(const QString &plural);
    QString Fracao() const { return FFracao; }
    void DefinirFracao(const QString &fracao);
    QString PluralFracao() const { return FPluralFracao; }
    void DefinirPluralFracao(const QString &plural);
    long double Numero() const { return FNumero; }
    void DefinirNumero(long double numero);
    // The words for an amount that gives none (empty unless set).
    QString Zero() const { return FZero; }
    void DefinirZero(const QString &zero);

    QString Extenso() const { return FExtenso; }

    // The words of a whole value, group by group of three digits, each
    // group followed by a blank ("Um Mil, Quinhentos ").
    QString DoExtenso(long double valor) const;
    // The words of a group value between 1 and 999.
    QString CalcPart(int grupo) const;

private:
    void CalcExtenso();

    TGen FGenero = TGen::genMasculino;
    int FDecimais = 2;
    QString FMoeda;
    QString FPluralMoeda;
    QString FFracao;
    QString FPluralFracao;
    long double FNumero = 0;
    QString FZero;
    QString FExtenso;
};
