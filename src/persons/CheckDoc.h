#pragma once

#include <QString>

// Tells whether a CPF (11 digits) or a CNPJ (14 digits) has valid check
// digits; digits all alike are never valid, whatever their check digits.
// Set Mode, set Input, read Result. Only two shapes are read per
// mode, the masked one ("999.999.999-99", "99.999.999/9999-99") and the
// bare digits; anything else (blanks around it, other separators, letters)
// is simply invalid. Never throws, shows nothing.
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
