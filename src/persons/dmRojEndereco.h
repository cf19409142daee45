#pragma once

#include "dmRojPessoa.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// An address row as the address object writes it.
struct TLinhaEndereco
{
    int IDEndereco = -1;
    int IDPessoa = -1;
    int TPEndEscolha = 0;
    int IDLogra = 0;
    int Principal = 0;
    int Entrega = 0;
    int IDMunicipio = 0;
    int IDTPLogradouro = -1;
    QString CEP, DSLogradouro, Bairro, NREndereco, Complemento;
};

// The SQL of the person addresses (ROJ_ENDERECO) and of the descriptive
// texts the address memory writes. Writes answer a text, as the person's
// data module does, and never open or end a transaction.
class TdmRojEndereco
{
public:
    static const QStringList &ColunasEndereco();

    // Reads the person's first address (by id) whose PRINCIPAL is the given
    // flag and (ou false) or (ou true) whose ENTREGA is the other; false
    // when none.
    bool startVwEndereco(int idPessoa, int principal, bool ou, int entrega);
    QVariant getValueFieldEndereco(const QString &nomeCampo) const;
    const QVariantList &ValoresEndereco() const { return FValores; }

    // Inserts (IDEndereco -1, a new id from ROJ_ENDERECO_G01 kept in
    // IdEnderecoNew) or updates the row. A row that becomes principal and
    // delivery takes the place of the person's separate delivery row,
    // which is deleted.
    QString insUpdEndereco(const TLinhaEndereco &linha);
    int IdEnderecoNew() const { return FIdEnderecoNew; }
    // Deletes the person's separate delivery row, if any.
    QString deleteEndEntrega(int idPessoa);
    // Throws EBancoDados when the server refuses.
    void DeleteEndereco(int idEndereco);

    QString getTPLogradouro(int idTpLogradouro);
    // DS_MUNICIPIO and UF, each trimmed, joined by "/"; empty when none.
    QString getDsMunicipio(int idMunicipio);
    QString getUF(int idMunicipio);

    TdmRojPessoa &dmRojPessoa() { return FdmRojPessoa; }

private:
    TdmRojPessoa FdmRojPessoa;
    QVariantList FValores;
    int FIdEnderecoNew = -1;
};
