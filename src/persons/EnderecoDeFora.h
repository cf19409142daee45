#pragma once

#include <QString>

// A new address of another municipality, as the clerk typed it in the
// picker's "Novo Endereço" dialog.
struct TNovoEnderecoDeFora
{
    QString Nome;      // E003
    QString Bairro;    // E006
    QString Cidade;    // E007, the municipality's code
    QString Prefixo;   // E001, key of descriptive table 26
    QString Titulo;    // E002, key of descriptive table 27
};

// What came of confirming the dialog.
struct TInclusaoEnderecoDeFora
{
    bool Aceita = false;   // the dialog may close
    int Codigo = 0;        // the new address's E000; 0 when an old one was reactivated
};

// Checks the address and saves it on that connection: an empty name or a
// blank district is refused, and so is an active address with the same
// city, district and name; an inactive one is reactivated when the clerk
// agrees, instead of adding a second row. A new address gets the next
// outside code (ProximoCodigoEnderecoDeFora). Refusals are thrown as
// ERecusa ("Atenção"); the reactivation, asked only after the inactive row
// is found, goes through Dialogos().
TInclusaoEnderecoDeFora IncluirEnderecoDeFora(const QString &conexao, const TNovoEnderecoDeFora &endereco);
