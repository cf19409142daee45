#pragma once

#include <QString>

// The administration module's parameters that the login reads in more than
// one place, declared once: each field says its code, module and default,
// and Ler() reads them all. A new reader of the login adds its field here
// (see Parametros.h).
struct TParametrosLogin
{
    // UVEZ's LOGONDM, default empty: the domain whose operating-system
    // accounts log on by themselves; empty, no domain logon.
    QString Dominio;

    static TParametrosLogin Ler();
};
