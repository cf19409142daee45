#pragma once

#include <ibase.h>

#include <cstdint>
#include <memory>
#include <vector>

// The description of a prepared statement's parameters or result columns
// (Firebird's XSQLDA) with the memory each one's value lives in. A result
// column's buffer is made once, for the type the server describes; a
// parameter's is made again at each run for the value bound, and its type
// may be changed to the one the value is sent in (the server converts).
class TDescritorFirebird
{
public:
    TDescritorFirebird() = default;
    TDescritorFirebird(const TDescritorFirebird &) = delete;
    TDescritorFirebird &operator=(const TDescritorFirebird &) = delete;

    // Asks the server for the description (entrada: the parameters; else
    // the result columns). False with status filled when it refuses.
    bool Descrever(ISC_STATUS *status, isc_stmt_handle *sentenca, bool entrada);
    // Makes the memory of every result column, as described.
    void ReservarColunas();

    int Quantidade() const;
    // The area handed to the client library; null when there is nothing.
    XSQLDA *Area() const { return Quantidade() > 0 ? FArea : nullptr; }
    XSQLVAR &Variavel(int indice) { return FArea->sqlvar[indice]; }
    const XSQLVAR &Variavel(int indice) const { return FArea->sqlvar[indice]; }

    // The parameter as the server described it, before any change of type.
    const XSQLVAR &Descrito(int indice) const { return FDescritos[indice]; }
    // Gives the parameter back its described type and points it at memory
    // for bytes bytes of value; returns that memory.
    char *ReservarParametro(int indice, int bytes);
    // Marks the parameter null, whatever nullability the server described:
    // a null must reach the server as a null.
    void ParametroNulo(int indice);

private:
    char *Memoria(int indice, int bytes);

    std::unique_ptr<char[]> FBloco;
    XSQLDA *FArea = nullptr;
    std::vector<XSQLVAR> FDescritos;
    std::vector<std::vector<std::int64_t>> FMemorias;   // 8-byte aligned, one per variable
    std::vector<short> FIndicadores;
};
