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
};
