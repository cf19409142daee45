#pragma once

#include <QDialog>
#include <QList>

class QPushButton;
class TConjuntoDados;
class TGradeKolt;

// "Assuntos Protocolo": the active protocol subjects, several of which may
// be chosen to link to an occurrence type. Shown modally; after "&Ok"
// (Accepted) Assuntos holds the codes of the chosen subjects.
class TfrmLigaAssunto : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmLigaAssunto(QWidget *pai = nullptr);

    QList<int> Assuntos;

    TGradeKolt *grdAssuntos = nullptr;
    QPushButton *btOk = nullptr;         // "&Ok"
    QPushButton *btCancelar = nullptr;   // "&Cancelar"
    TConjuntoDados *quAssuntos = nullptr;

    // Collects the codes of the selected rows and closes with OK.
    void btOkClick();
};
