#pragma once

// The parameters the main window reads in more than one place, declared
// once: each field says its code, module and default, and Ler() reads them
// all. A new reader of the main window adds its field here (see
// Parametros.h).
struct TParametrosPrincipal
{
    // UVEZ's FULLSCRN, default "N": the main window fills the screen, with
    // no border icons and no way out but the menu's.
    bool TelaCheia = false;

    static TParametrosPrincipal Ler();
};
