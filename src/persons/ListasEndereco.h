#pragma once

#include "CondicaoSQL.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <optional>

class TConjuntoDados;

// The lists of the address picker and the conditions its searches and
// filters put on them. A condition is program text with placeholders; what
// the clerk typed or chose only ever reaches the server as a bound value,
// and LIKE patterns are escaped, so quotes, "%", "_" or "\" are searched
// for as they stand.


// The lists: street sections of the client municipality, its streets
// without sections, and addresses of other municipalities.
enum class TListaEndereco { Secoes, Logradouros, Externos };

// How a name is compared: "Igual a", "Começa com", "Contenha".
enum class TModoBusca { IgualA = 0, ComecaCom = 1, Contenha = 2 };

// True when the text is a code: digits only, a whole number from 0 that
// fits an integer. A minus sign, a letter or a number too long for an
// integer make it a name.
bool CodigoDeBusca(const QString &texto, int &codigo);

// The search of the text on a list: its code when the text is a code, else
// the name in capitals compared as the mode says. The connection gives the
// server's dialect.
TCondicaoSQL CondicaoBuscaEndereco(const QString &conexao, const QString &texto, TListaEndereco lista,
                                   TModoBusca modo);

// The district filter of both internal lists: the district's code.
TCondicaoSQL CondicaoBairro(int codigoBairro);

// The place filter of the external list, from the widest to the narrowest
// box checked and filled: the district of a city, the city (E007), the
// state, or nothing.
TCondicaoSQL CondicaoLugarExterno(const QString &conexao, const QString &uf, const QString &cidade,
                                  const QString &bairro, bool estadoMarcado, bool cidadeMarcada,
                                  bool bairroMarcado);

// Gives the data set the list's statement with the two conditions (the
// filter and the search) and, for the sections, the competence whose land
// values are shown. Does not open it.
void DefinirListaEndereco(TConjuntoDados &dados, TListaEndereco lista, const TCondicaoSQL &filtro,
                          const TCondicaoSQL &busca, const QString &competencia = QString());

// The pickers' lookup lists. States: Codigo, Nome. Municipalities of a
// state (all states for an empty uf) other than the client's: Codigo,
// Nome, Estado. Districts of the client municipality with their number of
// active streets: Codigo, Nome, NomeQtde. Districts of the external
// addresses of a city (all for an empty one): E006, QTDE.
void DefinirListaEstados(TConjuntoDados &dados);
void DefinirListaMunicipios(TConjuntoDados &dados, const QString &uf);
void DefinirListaBairros(TConjuntoDados &dados);
void DefinirListaBairrosExternos(TConjuntoDados &dados, const QString &cidade);

// A descriptive table (26 street prefixes, 27 titles): CHAVE, DESCRICAO,
// ordered by the description.
void DefinirListaDescritiva(TConjuntoDados &dados, int tabela);

// The client municipality: CODIGO_MUNICIPIO of UVE_CLIENTES and its state.
struct TMunicipioCliente
{
    QString Codigo;
    QString UF;
};
TMunicipioCliente MunicipioCliente(const QString &conexao);

// Firebird columns among those the postal-code search compares whose
// character set or collation is not WIN1252 / WIN_PTBR, as (table, column).
// Always empty on PostgreSQL.
QList<QPair<QString, QString>> ColunasForaDaColacaoCEP(const QString &conexao);

// The street code a row of the streets list stands for: the REFERENCIAL of
// the section with that code in that district, else of any section with
// that code; 0 when none.
int ReferencialDoLogradouro(const QString &conexao, int codigo, int bairro);

// The street section of an address code (DRYX_LOGRA.REFERENCIAL).
struct TSecaoLogradouro
{
    int Codigo = 0;   // L000
    int Bairro = 0;   // L005
    QString Titulo;   // L002
    QString Prefixo;  // L003
};
std::optional<TSecaoLogradouro> SecaoDoReferencial(const QString &conexao, int referencial);

// The city (E007) and the state of an outside address.
struct TLugarExterno
{
    QString Cidade;
    QString UF;
};
std::optional<TLugarExterno> LugarDoEnderecoExterno(const QString &conexao, int codigo);
