/*
 * Manages the XSQLDA of a prepared statement and the memory its variables point to. Descrever must
 * succeed first, since it sizes the vectors that the reserving methods index. Result columns then
 * get their buffers once through ReservarColunas, and parameters get theirs through
 * ReservarParametro or ParametroNulo.
 */
#include "DescritorFirebird.h"

#include <algorithm>

bool TDescritorFirebird::Descrever(ISC_STATUS *status, isc_stmt_handle *sentenca, bool entrada)
{
    short espaco = 8;
    for (;;) {
        FBloco = std::make_unique<char[]>(XSQLDA_LENGTH(espaco));
        std::fill_n(FBloco.get(), XSQLDA_LENGTH(espaco), '\0');
        FArea = reinterpret_cast<XSQLDA *>(FBloco.get());
        FArea->version = SQLDA_VERSION1;
        FArea->sqln = espaco;
        const ISC_STATUS falha = entrada ? isc_dsql_describe_bind(status, sentenca, SQL_DIALECT_V6, FArea)
                                         : isc_dsql_describe(status, sentenca, SQL_DIALECT_V6, FArea);
        if (falha)
            return false;
        if (FArea->sqld <= FArea->sqln)
            break;
        // The server reports the true count in sqld even when the area is too small. With 20
        // columns the first round has room for 8, and the second allocates 20 and ends.
        espaco = FArea->sqld;
    }
    const int quantidade = Quantidade();
    // The original descriptions are copied because a parameter's type may be changed for sending,
    // and ReservarParametro restores it from here.
    FDescritos.assign(FArea->sqlvar, FArea->sqlvar + quantidade);
    FMemorias.assign(quantidade, {});
    FIndicadores.assign(quantidade, 0);
    for (int i = 0; i < quantidade; ++i)
        FArea->sqlvar[i].sqlind = &FIndicadores[i];
    return true;
}

int TDescritorFirebird::Quantidade() const
{
    return FArea ? FArea->sqld : 0;
}

char *TDescritorFirebird::Memoria(int indice, int bytes)
{
    std::vector<std::int64_t> &memoria = FMemorias[indice];
    // Rounds up to whole 8-byte words: 9 bytes take 2 words, and 0 bytes still take 1, so the
    // pointer is not null.
    const size_t palavras = (static_cast<size_t>(std::max(bytes, 1)) + 7) / 8;
    if (memoria.size() < palavras)
        memoria.resize(palavras);
    return reinterpret_cast<char *>(memoria.data());
}

void TDescritorFirebird::ReservarColunas()
{
    for (int i = 0; i < Quantidade(); ++i) {
        XSQLVAR &coluna = FArea->sqlvar[i];
        // A VARCHAR comes with its length in front.
        const int extra = (coluna.sqltype & ~1) == SQL_VARYING ? 2 : 0;
        coluna.sqldata = Memoria(i, coluna.sqllen + extra);
        coluna.sqlind = &FIndicadores[i];
    }
}

char *TDescritorFirebird::ReservarParametro(int indice, int bytes)
{
    XSQLVAR &parametro = FArea->sqlvar[indice];
    const XSQLVAR &descrito = FDescritos[indice];
    // The low bit of sqltype marks the variable as nullable, without which the null indicator
    // would be ignored.
    parametro.sqltype = static_cast<short>(descrito.sqltype | 1);
    parametro.sqlscale = descrito.sqlscale;
    parametro.sqlsubtype = descrito.sqlsubtype;
    parametro.sqllen = descrito.sqllen;
    parametro.sqldata = Memoria(indice, bytes);
    FIndicadores[indice] = 0;
    parametro.sqlind = &FIndicadores[indice];
    return parametro.sqldata;
}

void TDescritorFirebird::ParametroNulo(int indice)
{
    ReservarParametro(indice, FDescritos[indice].sqllen + 2);
    FIndicadores[indice] = -1;
}
