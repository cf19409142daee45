#pragma once

#include "DividaAtual.h"

#include <QString>

class TConjuntoDados;

// The co-responsibles of a debt: the partners of the business (PONF) or
// the co-owners of the property (IPTU, and BLQ, whose contributions are
// charged on a property) the debt comes from, and for a public-prices debt
// (ZOC) the partners of the records its origin carnês belong to. Debts of
// other modules have none.
//
// Fields of the list: CODIGO_SOCIO (the person, hidden), NOME_RAZAO
// "Nome", DS_SOCIO_TP "Tipo", PERCENTAGEM "Percentagem (%)", DOCUMENTO
// (the CPF or CNPJ, masked), RG_NUMERO "RG", DATA_INICIO "Início",
// DATA_TERMINO "Término", CADASTRADO (1 for the person the register names
// as holder, hidden). The holder's share is what the other partners of his
// kind who are active now leave of 100 %.

// The module whose partners a debt of module D001 lists ("PONF", "IPTU",
// "ZOC"); empty for a module without co-responsibles.
QString ModuloCoResponsaveis(const QString &modulo);

// A CPF (11 characters once trimmed) as "000.000.000-00", any other
// document as a CNPJ "00.000.000/0000-00"; missing characters show as
// "*", an empty document stays empty.
QString MascararDocumento(const QString &documento);

// Reads the co-responsibles of the debt into the data set (closed first),
// ordered by name; with inativos, also the partners whose term ended.
void AbrirCoResponsaveis(TConjuntoDados &dados, const QString &conexao, const TDividaAtual &divida,
                         bool inativos);
