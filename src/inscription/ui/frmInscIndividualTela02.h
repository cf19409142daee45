#pragma once

#include "InscricaoIndividual.h"

#include <QDialog>
#include <QList>

class QAction;
class QLabel;
class QPushButton;
class TConjuntoDados;
class TGradeKolt;

// Screen 2 of the individual inscription: the carnês of the record found
// on screen 1. A carnê whose total is not above 0 is listed, painted, and
// cannot be chosen.
class TfrmInscIndividualTela02 : public QDialog
{
    Q_OBJECT

public:
    TfrmInscIndividualTela02(TCtrlWinInscricaoIndividual &ctrl, QWidget *pai = nullptr);

    QLabel *lbModulo = nullptr;
    QLabel *lbTexto = nullptr;
    QLabel *lbLegenda = nullptr;
    TGradeKolt *grdCarnes = nullptr;
    QAction *acLegenda = nullptr;
    QPushButton *btnProximo = nullptr;
    QPushButton *btnVoltar = nullptr;
    QPushButton *btnFechar = nullptr;

    // The carnê of the current row; null when none.
    const TCarneIndividual *CarneAtual() const;

private:
    void Listar();
    void Proximo();

    TCtrlWinInscricaoIndividual &FCtrl;
    TConjuntoDados *FDados = nullptr;
    QList<TCarneIndividual> FCarnes;
};
