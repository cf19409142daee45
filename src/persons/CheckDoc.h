#pragma once

#include <QString>

// The edit masks of a CNPJ: letters or digits in the twelve places of its
// base (typed letters become capitals), digits in the two check places.
// The first leaves places blank while typing; the second shows a whole one.
inline const QString MascaraEdicaoCNPJ = QStringLiteral(">nn.nnn.nnn/nnnn-99; ");
inline const QString MascaraExibicaoCNPJ = QStringLiteral(">NN.NNN.NNN/NNNN-00");

// Tells whether a CPF (11 digits) or a CNPJ (14 characters) has valid
// check digits; characters all alike are never valid, whatever their check
// digits. The first twelve characters of a CNPJ may be capital letters
// A-Z (each counting as its code less that of '0'; small letters are
// taken as their capitals); its last two, like
// every character of a CPF, are digits. Set Mode, set Input, read Result.
// Only two shapes are read per mode, the masked one ("999.999.999-99",
// "99.999.999/9999-99", "12.ABC.345/01DE-35") and the bare characters;
// anything else (blanks around it, other separators, letters where digits
// go) is simply invalid. Never throws, shows nothing.
class TCheckDoc
{
public:
    enum TMode { moCPF = 0, moCGC = 1 };

    const QString &Input() const { return FInput; }
    TMode Mode() const { return FMode; }
    bool Result() const { return FResult; }
    const QString &About() const { return FAbout; }

    // Stores the text and checks it in the current mode.
    void SetInput(const QString &valor);
    // A new mode checks the stored Input again.
    void SetMode(TMode valor);
    // Result is the outcome of the last check: writing it changes nothing.
    void SetResult(bool) {}
    void SetAbout(const QString &valor) { FAbout = valor; }

    // The checks themselves.
    static bool CPFValido(const QString &texto);
    static bool CNPJValido(const QString &texto);

private:
    void Verificar();

    QString FAbout;
    QString FInput;
    TMode FMode = moCPF;
    bool FResult = false;
};
