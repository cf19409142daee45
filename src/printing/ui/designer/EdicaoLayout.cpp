/*
 * Holds the layout being edited and changes it only by exchanging it whole. Alterar edits a copy
 * and pushes a step; QUndoStack::push calls redo at once, redo calls Trocar, and Trocar installs
 * the layout and emits Alterado. Undo takes the same way with the older copy.
 */
#include "EdicaoLayout.h"

#include <QUndoCommand>

// One undoable change: the layout before and after it.
class TPassoLayout : public QUndoCommand
{
public:
    TPassoLayout(TEdicaoLayout &edicao, const QString &descricao, TLayoutDocumento antes, TLayoutDocumento depois,
                 int fusao)
        : QUndoCommand(descricao), FEdicao(edicao), FAntes(std::move(antes)), FDepois(std::move(depois)),
          FFusao(fusao)
    {
    }

    int id() const override { return FFusao; }

    bool mergeWith(const QUndoCommand *outro) override
    {
        // FAntes stays that of the first step, so nudges from 10 to 11 to 12 undo straight to 10.
        // Qt calls this only for equal ids other than -1.
        FDepois = static_cast<const TPassoLayout *>(outro)->FDepois;
        return true;
    }

    void undo() override { FEdicao.Trocar(FAntes); }
    void redo() override { FEdicao.Trocar(FDepois); }

private:
    TEdicaoLayout &FEdicao;
    TLayoutDocumento FAntes;
    TLayoutDocumento FDepois;
    int FFusao;
};

TEdicaoLayout::TEdicaoLayout(const TLayoutDocumento &layout, QObject *parent)
    : QObject(parent), FLayout(layout)
{
}

void TEdicaoLayout::Alterar(const QString &descricao, const std::function<void(TLayoutDocumento &)> &alteracao,
                            int fusao)
{
    TLayoutDocumento depois = FLayout;
    alteracao(depois);
    FPilha.push(new TPassoLayout(*this, descricao, FLayout, std::move(depois), fusao));
}

void TEdicaoLayout::Trocar(const TLayoutDocumento &layout)
{
    FLayout = layout;
    // A step may remove what was selected.
    if (FBanda >= FLayout.Bandas.size()) {
        FBanda = -1;
        FComponente = -1;
    } else if (FBanda >= 0 && FComponente >= FLayout.Bandas.at(FBanda).Componentes.size()) {
        FComponente = -1;
    }
    // Sent last, so listeners find the new layout and a selection that fits it.
    emit Alterado();
}

void TEdicaoLayout::Selecionar(int banda, int componente)
{
    if (banda == FBanda && componente == FComponente)
        return;
    FBanda = banda;
    FComponente = banda >= 0 ? componente : -1;
    emit SelecaoAlterada();
}

const TComponenteLayout *TEdicaoLayout::Componente() const
{
    if (FBanda < 0 || FBanda >= FLayout.Bandas.size())
        return nullptr;
    const auto &componentes = FLayout.Bandas.at(FBanda).Componentes;
    if (FComponente < 0 || FComponente >= componentes.size())
        return nullptr;
    // Points into FLayout, so it must not be kept across a change: Trocar overwrites the bands.
    return &componentes.at(FComponente);
}
