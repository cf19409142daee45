#pragma once

#include <QString>

// The embedded Firebird database the program uses when nothing else is
// configured: a file in the data folder, created with the base schema on
// first start.
class TBancoEmbutido
{
public:
    // Creates the database file with the base schema. The file appears only
    // when complete: a failed first start never leaves half a database.
    static void Criar(const QString &arquivo);
    // Criar with a small window on screen while it runs (it takes several
    // seconds), so that a first start does not look like a program that
    // hangs. The work runs apart from the window, which stays drawn.
    static void CriarComJanela(const QString &arquivo);
};
