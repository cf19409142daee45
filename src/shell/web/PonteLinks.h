#pragma once

#include "PaginaWeb.h"

#include <QObject>
#include <QString>
#include <QUrl>

// The object an engine page's script reports digital-folder clicks to
// (over the page's web channel); the page emits them as its own signal.
class TPonteLinks : public QObject
{
    Q_OBJECT

public:
    explicit TPonteLinks(TPaginaWeb *pagina)
        : QObject(pagina)
        , FPagina(pagina)
    {
    }

    Q_INVOKABLE void clicou(const QString &id, const QString &endereco, const QString &texto)
    {
        emit FPagina->LinkPastaDigital(id, QUrl(endereco), texto);
    }

private:
    TPaginaWeb *FPagina;
};
