#pragma once

#include "LayoutBarra.h"

#include <QDialog>

#include <optional>

class QListWidget;
class QPushButton;
class TFormBarra;

// "Configurar" of the tools bar: every button of the bar in a list, the
// shown ones ticked and first, in the bar's order; the clerk ticks the
// buttons to show and moves them up and down. Confirming hands back the
// new layout; the caller applies and saves it.
class TfrmConfigurarBarra : public QDialog
{
    Q_OBJECT

public:
    TfrmConfigurarBarra(const TFormBarra &barra, QWidget *pai = nullptr);

    // Shows the dialog modally; the chosen layout, or none when cancelled.
    static std::optional<TLayoutBarra> Configurar(const TFormBarra &barra, QWidget *pai);

    // The layout as the list stands: the ticked buttons in list order.
    TLayoutBarra LayoutEscolhido() const;

    QListWidget *lstItens = nullptr;
    QPushButton *btnSubir = nullptr;
    QPushButton *btnDescer = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QPushButton *btnCancelar = nullptr;

    // Moves the current row one place up (-1) or down (+1).
    void Mover(int passo);

private:
    bool FEtiquetas = true;
};
