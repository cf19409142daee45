#pragma once

#include "BancoSQL.h"

#include <QDate>
#include <QList>
#include <QString>

// The persons a debt's execution process names as parties: the debtor of a
// traffic-fine or public-price debt and the partners of the debt's
// registration, in the order their types give, each with the address the
// process is to carry, its identification, whether the block list keeps
// him out of lawsuits and whether the clerk removed him from the item.
struct TPessoaParte
{
    int IdPessoa = 0;
    int TpPessoa = 0;          // 0 principal, 1 other party
    int Principal = 0;         // 1: the main address stands in for an incomplete delivery one
    QString DsLogradouro, NrEndereco, Complemento, Bairro, DsMunicipio, Uf, Cep;
    QString NomeRazao;
    QString Documento;         // the CPF of a natural person, else the CNPJ
    int CriticarRg = 0;        // 1: the RG of this person is checked
    QString Rg;
    QDate DtNascimento;
    QString DsTpSexo;
    QString DsTpPessoa;        // "Fisica" or "Juridica"
    int Bloqueada = 0;
    int Removida = 0;

    bool operator==(const TPessoaParte &) const = default;
};

// A batch item whose parties are read.
struct TItemPartes
{
    int Divida = 0;
    int Item = 0;
    int Devedor = 0;
};

class TConsultaPartes
{
public:
    // On PostgreSQL makes (again) the session's function the query reads;
    // Firebird runs the block itself and needs nothing.
    static void Preparar(const QString &conexao = AliasPadrao);

    // The parties of the debt for the batch item. enderecoParte is UTMSENPE:
    // 0 the origin's address for the principal and the person's own for the
    // others (the origin's when he has none), 1 always the origin's, 2
    // always the person's. The debtor and the date are taken and not used.
    static QList<TPessoaParte> Ler(int divida, int item, int devedor, const QDate &data, int enderecoParte,
                                   const QString &conexao = AliasPadrao);
    // The same for many items, in their order: a group of items at a time
    // in one run of the procedure.
    static QList<QList<TPessoaParte>> Ler(const QList<TItemPartes> &itens, const QDate &data, int enderecoParte,
                                          const QString &conexao = AliasPadrao);
};
