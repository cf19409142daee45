#pragma once

#include <QString>

// The identifier of an address given as plain texts (a postal-code lookup,
// an imported file), creating the missing register rows on the way. Streets
// of the client municipality (Info.Cliente.Codigo_IBGE) are rows of
// DRYX_LOGRA, their districts rows of DRYX_BAIRROS; addresses of other
// municipalities are rows of DRYX_ENDERECOS, numbered from 100000001.
// Every step is one statement on AliasPadrao: no transaction is opened,
// each insert stands on its own. Database errors reach the caller.

// ATipoLogradouro: the street type's name ("RUA"), looked up in descriptive
// table 26 (trimmed, upper case); unknown: -1. ACidade and AEstado: the
// municipality's name and state, compared without accents, case or extra
// blanks against UVE_MUNICIPIOS and ROJ_MUNICIPIO; unknown: an outside
// address of municipality "-1". ANome and ABairro are compared as given.
// ACEP is accepted and not stored.
int GetIDEndereco(const QString &ANome, const QString &ABairro, const QString &ATipoLogradouro,
                  const QString &ACidade, const QString &AEstado, const QString &ACEP);

// The same with the street type's code and the municipality's IBGE code as
// text. Throws EErroConversao when ACidade is not a number.
int GetIDEndereco(const QString &ANome, const QString &ABairro, int ATipoLogradouro,
                  const QString &ACidade, const QString &AEstado, const QString &ACEP);

// The code a new address of another municipality gets: the next E000 of
// DRYX_ENDERECOS on that connection, never below 100000001 (codes under it
// belong to the client municipality's streets).
int ProximoCodigoEnderecoDeFora(const QString &conexao);
