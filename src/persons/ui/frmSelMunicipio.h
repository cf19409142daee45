#pragma once

#include "SeletoresCadastro.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class TConjuntoDados;
class TGradeKolt;

// "Seleção de Município": the active municipalities of the person register,
// narrowed by a filter box over the names.
class TfrmSelMunicipio : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmSelMunicipio(QWidget *pai = nullptr);

    static TSelMunicipio SelecionaMunicipio();
    // The record of the current row; Cancelado unless the window closed
    // with OK.
    TSelMunicipio Resultado() const;

    void Filtrar();

    QLineEdit *edFiltro = nullptr;
    TGradeKolt *Grade = nullptr;
    QPushButton *btSelecionar = nullptr;
    QPushButton *btCancelar = nullptr;
    TConjuntoDados *Municipios() const { return FMunicipios; }

private:
    TConjuntoDados *FMunicipios = nullptr;
};
