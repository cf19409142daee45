#pragma once

#include <QString>
#include <QUrl>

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

// The federal revenue's CNPJ request page: the host is the setting
// ConsultaCNPJ of section [Servicos] of the configuration file (beside the
// postal-code hosts), always over https; the path is fixed.
QUrl URLCNPJ();

// The scripts the lookup window runs in the page. The preparation hides
// all but the captcha and puts the CNPJ, read-only, into every text input
// named "cnpj" (the document goes in as a script string, so no text can
// change the script); errors are ignored. The click sends the form.
QString ScriptPreparaPaginaCNPJ(const QString &documento);
QString ScriptConfirmaPaginaCNPJ();
