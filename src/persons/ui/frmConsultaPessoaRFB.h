#pragma once

#include "DadosCNPJ.h"

#include <QDialog>
#include <QString>

class QPushButton;
class TPaginaWeb;

// The federal revenue's public CNPJ page inside a small window that shows
// only its captcha: the CNPJ is filled in by the program, the clerk answers
// the captcha and confirms, and the company's data are read from the
// answer page. The page belongs to an outside service; a page that does not
// load (offline), or an answer that never comes, is told to the clerk and
// leaves the fields empty; an answer with anything but the company's data
// leaves them empty too.
class TfrmConsultaPessoaRFB : public QDialog
{
    Q_OBJECT

public:
    // Opens the page for the document (as the caller's box holds it), shows
    // the window modally and fills dados from the answer; returns after the
    // window closed. TPEntidade and Documento stay as they were.
    static void ConsultarCNPJ(const QString &documento, TSelTPContribuinte &dados, QWidget *pai = nullptr);

    // Time the first load may take before the lookup is given up.
    static int TempoCarregamentoMs;

    QPushButton *btnConfirmar = nullptr;
    TPaginaWeb *Pagina() const { return FPagina; }

private:
    TfrmConsultaPessoaRFB(const QString &documento, QWidget *pai);

    // Runs on every finished load of the page.
    void PaginaCarregada(bool sucesso);
    void btnConfirmarClick();
    // Waits, letting the event loop run, until the first load finished;
    // false when it failed or took too long.
    bool AguardarPrimeiroCarregamento();
    QString LerTextoPagina();

    TPaginaWeb *FPagina = nullptr;
    QString FDocumento;
    int FPessoa = 2;                // kind of lookup: a CNPJ
    bool FSomenteCaptcha = true;
    bool FPrimeiroCarregado = false;
    bool FPrimeiroSucesso = false;
    bool FConfirmado = false;
    bool FRespondido = false;       // the answer page loaded after the confirmation
};
