#pragma once

#include <QString>

// What the taxpayer-type dialog answers: the kind of person chosen (1
// legal, 2 natural, 3 special; -1 when cancelled), its document as typed,
// and the company data read from the federal revenue's CNPJ page, as the
// page shows them.
struct TSelTPContribuinte
{
    int TPEntidade = -1;
    QString Documento;
    QString NomeEmpresa;
    QString NomeFantasia;
    QString Telefone;
    QString Email;
    QString Endereco;
    QString Numero;
    QString CEP;          // digits only
    QString Bairro;
    QString Municipio;
    QString UF;
    QString DataInscricao;
};

// Reads the visible text of the federal revenue's answer page: each field
// is the line after the line equal to its label (the page's labels end in
// a blank), trimmed. A label the page lacks, or that is its last line,
// leaves the field empty; "**" as trade name means none. TPEntidade and
// Documento stay as they are.
void PreencherDadosCNPJ(const QString &textoPagina, TSelTPContribuinte &dados);
