#pragma once

#include <QString>

// The person a picker hands back: what the other windows copy into their
// own fields. Each text is cut to its width; dates are day numbers (days
// since 30/12/1899), 0 when empty. IDPessoa and TipoPessoa are 0 when
// nothing was chosen; TipoPessoa is the kind of person (1 legal, 2 natural,
// 3 special, 0 migration).
struct TDadosPessoa
{
    QString Bairro;              // 60, of the principal address
    QString Celular;             // 22
    QString CEP;                 // 8 digits
    QString Cidade;              // 60, municipality of the principal address
    QString CNPJ;                // 14
    double DataCriacaoCNPJ = 0;
    QString CDEspecial;          // 20
    QString CPF;                 // 11
    double DataExpedicaoRG = 0;
    double DataNascimento = 0;
    QString Email;               // 100
    QString EmailAlternativo;    // 100
    QString Endereco;            // 60, the street name without its type
    int IDPessoa = 0;
    QString Nome;                // 100
    QString NomeMae;             // 60
    QString NomePai;             // 60
    QString Numero;              // 15
    QString OrgaoExpeditorRG;    // 10
    QString PIS_PASEP;           // 14
    QString RG;                  // 15
    QString Telefone1;           // 22
    int TipoPessoa = 0;
    QString UF;                  // 2
};

// The detail of one taxpayer (qryContribuinte): the person, its natural,
// legal and taxpayer rows, the principal address with municipality and
// state, and the delivery address (columns ending "_ENT"), found by
// :ID_PESSOA. Shared with the register's editing pages.
extern const QString SQLDetalheContribuinte;

// The chosen taxpayer as a TDadosPessoa; an id that finds no taxpayer
// (-1: nothing was chosen) gives the empty record.
TDadosPessoa CarregarDadosPessoa(int idPessoa);
