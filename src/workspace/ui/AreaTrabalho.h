#pragma once

#include <memory>

class IAreaTrabalho;
class TF_Principal;
class TDeskTop;
class TFrameTawkTo;
class TPainelAvisos;

// The main window's work area: the desktop shortcuts on its MDI area, the
// notices panel on its left and the support chat on its right. Installs
// them into the window and gives the window its steps: the start and close
// steps, the window menu's shortcut commands and the reload of the
// shortcuts (also after "Criar atalho"). The program registers it as the
// main window's ICriarAreaTrabalho.
std::unique_ptr<IAreaTrabalho> CriarAreaTrabalho(TF_Principal &principal);

// What CriarAreaTrabalho put into the window (nullptr before).
TDeskTop *DeskTopDe(TF_Principal &principal);
TPainelAvisos *PainelAvisosDe(TF_Principal &principal);
TFrameTawkTo *FrameTawkToDe(TF_Principal &principal);
