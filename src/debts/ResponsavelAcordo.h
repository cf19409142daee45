#pragma once

#include <QString>

// The responsible person of an agreement as the agreement pages show it:
// the register's agreements tab and the execution screen's agreements frame.
struct TResponsavelAcordo
{
    QString Nome, Documento, RG, Endereco, Numero, Bairro, Municipio, UF, CEP, Telefone, Email;
};

// The person's data with the document and postal code masked; an unknown
// person gives empty texts.
TResponsavelAcordo LerResponsavelAcordo(int pessoa);

// A CPF (11 digits) or CNPJ (14) with its mask; 12 characters as they are.
QString DocumentoMascarado(const QString &documento);
