#pragma once

// The embedded browser for the pages shown inside windows.

class QWidget;
class TPaginaWeb;

// Before the QApplication exists: the engine shares OpenGL contexts, and
// when the program runs as root its sandbox is switched off (the engine
// refuses to start otherwise).
void PrepararPaginaWebEngine();

// An embedded browser page: what the program registers behind CriarPaginaWeb
// (PaginaWeb.h, ICriadorPaginaWeb). Only after the QApplication exists.
TPaginaWeb *CriarPaginaWebEngine(QWidget *pai);
