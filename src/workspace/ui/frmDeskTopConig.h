#pragma once

#include "AtalhosDesktop.h"

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;
class QTableWidget;

// "Configurar atalhos": the user's shortcuts by Tag, their captions edited
// in the grid, a picture chosen per shortcut, a shortcut removed. Every
// change is written at once, so "Cancelar" keeps what was done; after
// "Aplicar" (accepted) the main window lays its shortcuts out again.
class TfrmDeskTopConig : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmDeskTopConig(QWidget *pai = nullptr);

    QTableWidget *dxDBGrid2 = nullptr;
    QLabel *Image1 = nullptr;
    QPushButton *btnRemover = nullptr;
    QPushButton *btnIcone = nullptr;
    QPushButton *btnAplicar = nullptr;
    QPushButton *btnCancelar = nullptr;

    // The folder the picture dialog starts in.
    QString PastaImagens() const;

    void RemoverClick();
    // Chooses a bitmap for the current shortcut (through the picture
    // dialog, or the given file in tests).
    void IconeClick();
    void DefinirImagem(const QString &arquivo);
    int Atual() const;   // row of the current shortcut, -1 with none

    // A caption still being typed is saved whichever way the window closes.
    void done(int resultado) override;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void Carregar();
    void MostrarImagem();
    void DescricaoEditada(int linha);

    QList<TAtalhoDesktop> FAtalhos;
    bool FCarregando = false;
};
