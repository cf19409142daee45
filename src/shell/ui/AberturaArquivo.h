#pragma once

#include "Fabricas.h"

#include <QString>
#include <QUrl>

#include <functional>

// Hands a file to the desktop, which opens it with the program of its type.
// Every window that opens an exported or stored file goes through here, so
// tests register a double (IAberturaArquivo) and nothing is launched.
class IAberturaArquivo : public IChamada<bool(const QString &arquivo)>
{
};

// Opens the file; false when the desktop could not.
bool AbrirArquivoNoDesktop(const QString &arquivo);

// Hands a web address to the desktop's browser, the same way (tests
// register IAberturaEndereco). Which addresses may go is the caller's rule.
class IAberturaEndereco : public IChamada<bool(const QUrl &endereco)>
{
};

// Opens the address; false when the desktop could not.
bool AbrirEnderecoNoDesktop(const QUrl &endereco);
