#pragma once

#include <QString>

// The checks behind the taxpayer-type dialog: which kinds it offers, whether
// the document typed may become a taxpayer, and the taxpayer row of a
// person already in the shared register.

// The special kind (no CPF or CNPJ) is offered when CAPECOES of module UVEZ
// is "S" (the default).
bool OfereceTipoEspecial();

// What confirming the dialog found: the message to show (empty when the
// document may be used) and the person holding the document (-1 none).
struct TVerificacaoTipo
{
    QString Mensagem;
    int IdPessoa = -1;
};

// tpContribuinte: 1 legal, 2 natural, 3 special, anything else none chosen.
// acao: 1 a new person, 2 a change of kind of idPessoaMigracao. documento:
// the CNPJ or CPF digits, or the special code.
TVerificacaoTipo VerificarTipoContribuinte(int tpContribuinte, int acao, int idPessoaMigracao,
                                           const QString &documento);

// Makes a person of the register a taxpayer (active, without code) when it
// has no taxpayer row yet; a person that has one keeps it untouched (a
// change of kind whose document is the person's own). True when the row
// was written.
bool IncluirContribuinteExistente(int idPessoa);
