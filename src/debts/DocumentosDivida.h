#pragma once

#include <QString>

// What the scanned-documents tab of the debt register binds its two views
// to: the debt itself, and the property (IPTU) or business (PONF) it comes
// from.

// The clerk's rights over the documents of the program's own records:
// managing with the module's "_GERE_DOCOC" key, searching with its
// "_PESQ_DOCOC" key, either also with UVE_USERS_SUPER (empty module: the
// running one).
struct TDireitosDocumentos
{
    bool Gerencia = false;
    bool Pesquisa = false;
};
TDireitosDocumentos DireitosDocumentosDivida(const QString &modulo);

// The origin record of a debt's documents: the main table of its origin
// module (upper case), the record and the module, and whether the clerk may
// search that module's documents. Referencial 0: the debt has no origin
// record (a fine, a public price...), the origin view stays closed.
struct TOrigemDocumentos
{
    QString Tabela;
    int Referencial = 0;
    QString Modulo;
    bool Pesquisa = false;
};
TOrigemDocumentos OrigemDocumentosDivida(const QString &conexao, int divida);

// The audit text of a debt's documents.
QString AuditoriaDocumentosDivida(int divida);
