#pragma once

// The embedded browser for the pages shown inside windows.

// Before the QApplication exists: the engine shares OpenGL contexts, and
// when the program runs as root its sandbox is switched off (the engine
// refuses to start otherwise).
void PrepararPaginaWebEngine();

// From then on every page made through CriarPaginaWeb (PaginaWeb.h) is an
// embedded browser. Call after the QApplication exists.
void InstalarPaginaWebEngine();
