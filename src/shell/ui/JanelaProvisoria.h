#pragma once

#include "F_Padrao.h"

class QLabel;

// The module window of a class that has no window of its own yet: a module
// window with the caption it is given (the menu row's) that says so, so
// that nobody waits for data that will not come. The dispatcher opens it
// for a row whose class nobody registered (RegistrarJanela); other code
// that opens a window through a factory not registered yet does the same.
class TJanelaProvisoria : public TF_Padrao
{
public:
    explicit TJanelaProvisoria(const QString &caption, QWidget *dono = nullptr);

    // What the window says ("Esta janela ainda não está disponível ...").
    static QString TextoIndisponivel();
    QLabel *Aviso() const { return FAviso; }

private:
    QLabel *FAviso;
};
