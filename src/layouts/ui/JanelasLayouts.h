#pragma once

#include <QString>

class TConjuntoDados;

// Registers the windows of the designed layouts and stored reports with the
// main window's dispatcher. Called once at start-up.
void RegistrarJanelasLayouts();

// What the program registers for the windows below this library:
// printing over a data set with a layout the clerk chooses among those of
// the kind (IImprimirComEscolha; the layout's id, -1 when none printed);
int ImprimirComLayoutEscolhido(int tipo, TConjuntoDados &dados, const QString &mensagem);
// a sub-dictionary's designed reports over its grid and its record
// (IRelatorioSubDic).
void ImprimirRelatorioSubDic(int tipo, TConjuntoDados &grade, TConjuntoDados &registro);
