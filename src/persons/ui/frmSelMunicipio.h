#pragma once

#include "SeletoresCadastro.h"

#include <QDialog>
#include <QList>
#include <QString>

class QLineEdit;
class QPushButton;
class TConjuntoDados;
class TGradeKolt;

// "Seleção de Município": the active municipalities of the person register,
// narrowed by a filter box over the names. The list (some 5,570 rows) is
// read once when the window opens; typing narrows it in memory, compared in
// capitals without accents, so the box keeps up with the clerk.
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
    struct TMunicipioLido {
        int ID = 0;
        QString Nome;
        QString UF;
        QString Chave;   // the name in capitals without accents
    };
    void LerMunicipios();

    TConjuntoDados *FMunicipios = nullptr;
    QList<TMunicipioLido> FLidos;
};
