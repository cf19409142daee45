#pragma once

#include "LayoutDocumento.h"
#include "ValidacaoLayout.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUndoStack>

#include <functional>

// What the designer edits: one layout, the selected band and component,
// and the undo stack. Every change goes through Alterar as one undoable
// step that keeps the whole layout before and after it, so undo gives back
// exactly the layout that was there. The page view and the side panels
// all work on one TEdicaoLayout and redraw on its signals.
class TEdicaoLayout : public QObject
{
    Q_OBJECT

public:
    explicit TEdicaoLayout(const TLayoutDocumento &layout, QObject *parent = nullptr);

    const TLayoutDocumento &Layout() const { return FLayout; }
    QUndoStack *Pilha() { return &FPilha; }

    // Applies alteracao to a copy of the layout and pushes it as one step
    // named descricao. Steps with the same non-negative fusao that follow
    // each other merge into one (a run of arrow-key nudges, a drag).
    void Alterar(const QString &descricao, const std::function<void(TLayoutDocumento &)> &alteracao,
                 int fusao = -1);

    // The selection: a band index and a component index in it (-1: none).
    int BandaSelecionada() const { return FBanda; }
    int ComponenteSelecionado() const { return FComponente; }
    void Selecionar(int banda, int componente = -1);
    // The selected component; nullptr when none.
    const TComponenteLayout *Componente() const;

    // The data sets the caller hands over, offered in the field list.
    QList<TCamposConjunto> Conjuntos;
    // The layout's queries the clerk tested in the query editor, with the
    // columns they gave (not stored with the layout; a query whose text
    // changed since is no longer taken from here).
    QList<TConsultaTestada> ConsultasTestadas;

    // True once anything was changed since the layout was opened (an undo
    // back to the start counts as unchanged).
    bool Modificado() const { return !FPilha.isClean(); }

signals:
    void Alterado();
    void SelecaoAlterada();

private:
    friend class TPassoLayout;
    void Trocar(const TLayoutDocumento &layout);

    TLayoutDocumento FLayout;
    QUndoStack FPilha;
    int FBanda = -1;
    int FComponente = -1;
};
