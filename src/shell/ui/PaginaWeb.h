#pragma once

#include <QUrl>
#include <QWidget>

#include <functional>

// A widget that shows a web page inside a window (the support chat). The
// program installs the embedded browser (its own library, which only the
// program links); until then, and in tests, a plain widget stands in that
// says the page is not available and remembers the address it was given.
class TPaginaWeb : public QWidget
{
public:
    using QWidget::QWidget;

    virtual void Navegar(const QUrl &endereco) = 0;
    // The last address given.
    QUrl Endereco() const { return FEndereco; }

protected:
    QUrl FEndereco;
};

using TFabricaPaginaWeb = std::function<TPaginaWeb *(QWidget *pai)>;

void InstalarFabricaPaginaWeb(TFabricaPaginaWeb fabrica);
// A page from the installed factory, or the stand-in.
TPaginaWeb *CriarPaginaWeb(QWidget *pai);
