#pragma once

#include "InscricaoIndividual.h"
#include "MultasLote.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QLabel;
class QPushButton;
class TConjuntoDados;
class TDestinoInscricaoIndividual;
class TGradeKolt;

// Screen 4 of the individual inscription: the open fines of the plate
// found on screen 1, and the inscription of all of them or of the current
// one.
class TfrmInscIndividualTela04 : public QDialog
{
    Q_OBJECT

public:
    TfrmInscIndividualTela04(TCtrlWinInscricaoIndividual &ctrl, QWidget *pai = nullptr);

    QLabel *lbModulo = nullptr;
    QLabel *lbPlaca = nullptr;
    QLabel *lbProprietario = nullptr;
    TGradeKolt *grdMultas = nullptr;
    TDestinoInscricaoIndividual *Destino = nullptr;
    QCheckBox *chkTodas = nullptr;
    QPushButton *btnInscrever = nullptr;
    QPushButton *btnVoltar = nullptr;
    QPushButton *btnFechar = nullptr;

    // "&Inscrever" (or "&Enviar").
    void Inscrever();

private:
    void Listar();

    TCtrlWinInscricaoIndividual &FCtrl;
    TConjuntoDados *FDados = nullptr;
    QList<TMultaLote> FMultas;
};
