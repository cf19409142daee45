#pragma once

#include "InscricaoIndividual.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TConjuntoDados;
class TDestinoInscricaoIndividual;
class TGradeKolt;

// Screen 3 of the individual inscription: the carnê's instalments, the
// destination and book, and the inscription of all of them or of those
// selected.
class TfrmInscIndividualTela03 : public QDialog
{
    Q_OBJECT

public:
    TfrmInscIndividualTela03(TCtrlWinInscricaoIndividual &ctrl, QWidget *pai = nullptr);

    QLabel *lbModulo = nullptr;
    QLabel *lbReferencial = nullptr;
    QLabel *lbTipoCarne = nullptr;
    QLabel *lbSituacao = nullptr;
    QLabel *lbAviso = nullptr;
    QLabel *lbCriadoEm = nullptr;
    QLabel *lbResponsavel = nullptr;
    QLabel *lbDevedor = nullptr;
    TGradeKolt *grdParcelas = nullptr;
    TDestinoInscricaoIndividual *Destino = nullptr;
    QCheckBox *chkTodas = nullptr;
    QComboBox *cbDevedor = nullptr;
    QPushButton *btnInscrever = nullptr;
    QPushButton *btnVoltar = nullptr;
    QPushButton *btnFechar = nullptr;

    // "&Inscrever" (or "&Enviar").
    void Inscrever();

private:
    void Listar();
    QList<TParcelaIndividual> Escolhidas() const;

    TCtrlWinInscricaoIndividual &FCtrl;
    TConjuntoDados *FDados = nullptr;
    QList<TParcelaIndividual> FParcelas;
};
