#pragma once

#include "FuncoesDB.h"
#include "Fabricas.h"

#include <vector>

// The one place where the program registers what a lower library asks of a
// higher one (TFabrica<>): every factory is registered here, at start,
// before anything runs.
// The program's version is the one the database upgrade brings it to.
void RegistrarFabricas(const TVersaoModulo &programa);

// The windows the menus open, by class name (the dispatcher's registry):
// every library's windows, the same for the program and for the tests that
// walk its menu.
void RegistrarJanelasDoPrograma();

// Every interface the program needs a factory for, kept beside the
// registration: a new seam adds its line to both.
std::vector<TFabricaNecessaria> FabricasDoPrograma();

// Throws EFabricaAusente naming every interface of FabricasDoPrograma that
// nobody registered; the program stops with that message.
void ConferirFabricas();
