#pragma once

#include <QString>

class QWidget;

// A window's place and size, kept per clerk between runs: the file
// <module's settings>/<login>/<nome>.ini, section [FORM], keys Left, Top,
// Width, Height and Maximizada ("S"/"N").
QString ArquivoPosicaoJanela(const QString &nome);

// Puts the window where the clerk left it. Nothing changes when nothing is
// kept, or when the kept place lies on no screen of this workstation (a
// monitor that is gone).
void RestaurarPosicaoJanela(QWidget &janela, const QString &nome);

// Keeps the window's place and size (its normal ones when maximised). A
// folder that cannot be written keeps nothing: the place is a convenience
// and never stops a window from closing.
void GuardarPosicaoJanela(const QWidget &janela, const QString &nome);
