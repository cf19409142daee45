#pragma once

#include "CondicaoSQL.h"
#include "SeletoresCadastro.h"

#include <QString>

class TConjuntoDados;

// The rules of the street search (TfrmLogradourosPesquisa): the streets of
// the street register (DRYX_LOGRADOURO) and their sections (DRYX_LOGRA
// rows of the same ID_LOGRADOURO).

// The column that holds a street's code: CD_LOGRADOURO where the table has
// it (some databases lack it), else ID_LOGRADOURO.
QString CampoCodigoLogradouro(const QString &conexao);

// The list, with the code of that column as CODIGO: ID_LOGRADOURO, CODIGO,
// ID_TP_LOGRADOURO, DS_TP_LOGRADOURO, DS_LOGRADOURO, EXTENSAO, TP_OFICIAL;
// its macros %pesquisa and %ativos.
QString SQLListaLogradouros(const QString &campoCodigo);

// The search box's condition: the code (as text), the name or the street
// type holds the text, accents and letter case ignored; "0=0" for an empty
// text. The values are bound.
TCondicaoSQL CondicaoPesquisaLogradouro(const QString &conexao, const QString &campoCodigo, const QString &texto);

// The active sections of a street: REFERENCIAL, L000, L001 (section),
// L004, L005, L007 (postal code), B001 (district).
void DefinirSecoesLogradouro(TConjuntoDados &dados, int idLogradouro);

// Whether a street with that many sections may be chosen from the list:
// empty when it may (one section), else the message to show. In the
// services-tax module (PONF) a street of several sections is accepted.
QString ConferirSecoesLogradouro(int secoes, const QString &modulo);

// The address of a section (its REFERENCIAL): the street type and name from
// the street register, the district, the section's postal code and the
// client municipality. Cancelado stays true.
TEndLogra EnderecoDaSecao(const QString &conexao, int referencial);
