#pragma once

#include "Fabricas.h"

#include <QUrl>
#include <QWidget>

#include <functional>

// A widget that shows a web page inside a window (the support chat, the
// federal revenue's CNPJ page). The program installs the embedded browser
// (its own library, which only the program links); until then, and in
// tests, a plain widget stands in that says the page is not available,
// remembers the address it was given and reports every load as failed.
class TPaginaWeb : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    virtual void Navegar(const QUrl &endereco) = 0;
    // The last address given.
    QUrl Endereco() const { return FEndereco; }
    // The address the page shows now (after redirections and the links
    // followed); the last one given while the page has none of its own.
    virtual QUrl EnderecoAtual() const { return FEndereco; }

    // Runs a script in the loaded page; its result and its errors stay in
    // the page.
    virtual void ExecutarScript(const QString &script) { Q_UNUSED(script); }
    // The page's visible text, one line per line of text, handed to
    // receber once the page gives it (an engine answers later, from the
    // event loop); an empty text when there is no page.
    virtual void TextoVisivel(std::function<void(const QString &texto)> receber) { receber(QString()); }

signals:
    // A load of the page (the first or one a script started) finished;
    // sucesso false when it failed (no answer, a refused certificate).
    void CarregamentoConcluido(bool sucesso);
    // An anchor of the page whose id opens a court's digital folder
    // ("linkPasta...", "linkMovVincProc...") was clicked; the page did not
    // follow it. The id as the page has it, the link's address and text.
    void LinkPastaDigital(const QString &id, const QUrl &endereco, const QString &texto);

protected:
    QUrl FEndereco;
};

// The program's embedded browser (tests may register a scripted page).
class ICriadorPaginaWeb : public IChamada<TPaginaWeb *(QWidget *pai)>
{
};

// A page from the registered ICriadorPaginaWeb, or the stand-in.
TPaginaWeb *CriarPaginaWeb(QWidget *pai);
