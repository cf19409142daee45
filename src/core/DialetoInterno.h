#pragma once

#include "Dialeto.h"

// For core and the schema only: which server a dialect is. The driver code
// opens and reads each server its own way, and a statement or script that
// cannot be written once is chosen here among its two forms. Code outside
// core and the schema never includes this header: it asks the dialect for
// the fragment or behaviour it needs (Dialeto.h).
class TServidorDoDialeto
{
public:
    static TDialeto::TServidor Servidor(const TDialeto &dialeto) { return dialeto.Servidor(); }
    static bool Firebird(const TDialeto &dialeto) { return dialeto.Firebird(); }
    static bool Postgres(const TDialeto &dialeto) { return dialeto.Postgres(); }
};
