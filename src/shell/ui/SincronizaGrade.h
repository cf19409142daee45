#pragma once

class TConjuntoDados;
class TGradeKolt;

// Keeps a grid and the data set it shows on the same row: choosing a row in
// the grid moves the data set there, and a move of the data set (reopening,
// locating) selects its row in the grid. A data set being edited is not
// moved by the grid.
void SincronizarGradeConjunto(TGradeKolt *grade, TConjuntoDados *dados);
