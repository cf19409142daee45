#pragma once

#include "CondicaoSQL.h"

#include <QString>

class TConjuntoDados;

// What the property, street and municipality pickers hand back. Each is
// filled from the current row whether or not the clerk cancelled: look at
// Cancelado first.
struct TEndImovel
{
    bool Cancelado = true;
    int TPLogra = 0;
    int IDMunicipio = 0;
    int IDLogra = 0;
    int IDProprietario = 0;
    int IDImovel = 0;
    QString Inscricao, NomeProprietario, TituloLogra, CodTPLogra, Logradouro, Numero, Complemento, Bairro,
        Municipio, UF, CEP;
};

struct TEndLogra
{
    bool Cancelado = true;
    int TPLogra = 0;
    int IDLogra = 0;
    QString Logradouro, Numero, Complemento, Bairro;
    int IDMunicipio = 0;
    QString Municipio, UF, CEP;
};

struct TSelMunicipio
{
    bool Cancelado = true;
    int IDMunicipio = 0;
    QString DSMunicipio;
    QString UF;
};

// The client municipality as the person register knows it (ROJ_MUNICIPIO
// by UVE_CLIENTES.CODIGO_MUNICIPIO_IBGE): id, name and state.
struct TMunicipioROJ
{
    int ID = 0;
    QString Nome;
    QString UF;
};
TMunicipioROJ MunicipioClienteROJ(const QString &conexao);

// Active municipalities of the person register whose name holds the text
// (letter case ignored; all for an empty text): ID_MUNICIPIO,
// DS_MUNICIPIO, UF, ordered by name.
void DefinirListaMunicipiosROJ(TConjuntoDados &dados, const QString &texto);

// The property picker's searches, in the order the window offers them.
enum class TBuscaImovel { Inscricao = 0, Proprietario = 1, Endereco = 2, Todos = 3 };

// The condition of a property search: the inscription's beginning (letter
// case ignored), the owner's id, the street code, or none. An empty value
// gives the message to show instead (Mensagem not empty).
struct TCondicaoImovel
{
    TCondicaoSQL Condicao;
    QString Mensagem;
};
TCondicaoImovel CondicaoBuscaImovel(TBuscaImovel busca, const QString &inscricao, int codigo);
// One property by its id.
TCondicaoSQL CondicaoImovel(int referencial);

// The active properties matching the condition: REFERENCIAL, INSCRICAO,
// ID_PROPRIETARIO, PROPRIETARIO, ID_LOGRA, PREFIXO_LOGRA, NOME_LOGRA,
// BAIRRO, NUMERO, CEP, LOTE, CODIGO, TITULO_LOGRA, COMPLEMENTO.
void DefinirListaImoveis(TConjuntoDados &dados, const TCondicaoSQL &condicao);

// The street-type id (ROJ_TP_LOGRADOURO) of a street prefix of descriptive
// table 26 (its key, or its description), by equal descriptions; 0 when
// none.
int TipoLogradouroDoPrefixo(const QString &conexao, const QString &prefixo);
