#pragma once

#include <QString>

#include <functional>

// Hands a file to the desktop, which opens it with the program of its type.
// Every window that opens an exported or stored file goes through here, so
// tests install a double and nothing is launched.
using TAbrirArquivo = std::function<bool(const QString &arquivo)>;

// Opens the file; false when the desktop could not.
bool AbrirArquivoNoDesktop(const QString &arquivo);
// Installs how files are opened (nullptr: the desktop's services again).
void DefinirAberturaArquivo(TAbrirArquivo abrir);
