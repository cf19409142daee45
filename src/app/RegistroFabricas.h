#pragma once

#include "Fabricas.h"

#include <vector>

// The one place where the program registers what a lower library asks of a
// higher one (TFabrica<>): every factory is registered here, at start,
// before anything runs.
void RegistrarFabricas();

// Every interface the program needs a factory for, kept beside the
// registration: a new seam adds its line to both.
std::vector<TFabricaNecessaria> FabricasDoPrograma();

// Throws EFabricaAusente naming every interface of FabricasDoPrograma that
// nobody registered; the program stops with that message.
void ConferirFabricas();
