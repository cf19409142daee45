#pragma once

#include <QString>

// The embedded Firebird database the program uses when nothing else is
// configured: a file in the data folder, created with the base schema on
// first start.
class TBancoEmbutido
{
public:
    // The data folder: $KOLT_DATA, else the user's local data folder.
    static QString PastaDados();
    static QString CaminhoArquivo();
    // Creates the file when missing and opens it as AliasPadrao.
    static void Abrir();
};
