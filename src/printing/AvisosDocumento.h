#pragma once

#include <QString>
#include <QStringList>

// What a layout's functions notice about the document they help to draw
// (a collection code without the company code a bank credits, ...): noted
// while the pages are prepared, and shown to the clerk before the document
// is previewed, printed or saved. A collection lives on one thread, for
// the time of one document; notes made when nobody collects are dropped.
class TAvisosDocumento
{
public:
    TAvisosDocumento();
    ~TAvisosDocumento();
    TAvisosDocumento(const TAvisosDocumento &) = delete;
    TAvisosDocumento &operator=(const TAvisosDocumento &) = delete;

    // The notes of this document, each once, in the order they came.
    const QStringList &Avisos() const { return FAvisos; }

    // Shows the notes, if any, as one warning naming the layout
    // (description and code).
    void Mostrar(const QString &layout, int codigo) const;

    static void Anotar(const QString &aviso);

private:
    QStringList FAvisos;
    TAvisosDocumento *FAnterior = nullptr;
};
