#pragma once

#include <initializer_list>

class TConjuntoDados;

// A field of a list, defined before its data set opens so that the grid
// shows the caption: name, type (QMetaType::Type), caption, visible.
struct TCampoLista
{
    const char *Nome;
    int Tipo;
    const char *Rotulo;
    bool Visivel = true;
};

// Adds the fields to the closed data set, in order.
void DefinirCamposLista(TConjuntoDados &dados, std::initializer_list<TCampoLista> campos);
