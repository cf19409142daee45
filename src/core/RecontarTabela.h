#pragma once

#include <QString>

// Has the server of the connection count a table's rows again (the name
// checked by NomeSQL), inside the unit of work open on it, whose own new
// rows count. PostgreSQL keeps a session's plans made while the table was
// nearly empty, and once it has grown such a plan walks it whole at every
// run; counted again, the plans are made anew and read it by its keys. A
// batch that fills a table it also reads calls this once the table holds
// a thousand rows or so. Firebird reads by a fitting index whatever it
// counted: nothing is sent there.
void RecontarTabela(const QString &conexao, const QString &tabela);
