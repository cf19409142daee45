#pragma once

#include "ControlaGridCarnes.h"

#include <QObject>
#include <QPointer>

class TGradeKolt;

// Attaches the instalment group rules (TControlaGridCarnes) to the grid
// that lists a module's instalments, grouped or not. The grid's data set
// carries refparcela, RefCarne, V_Nome_Parcela and V_Status_Parcela; only
// data rows are read, never group rows. The status column's text takes the
// colour of its status group.
class TControlaGridCarnesGrade : public QObject
{
    Q_OBJECT

public:
    explicit TControlaGridCarnesGrade(QObject *pai = nullptr);

    // Set before Configuar (the maintenance operation's group list; null:
    // the controller's own).
    TGradeKolt *dxDBGrid = nullptr;
    QStringList *ManutParcela = nullptr;

    // Turns on the grid's multiple selection and follows its clicks and
    // selection; call once the grid has its model.
    void Configuar();

    const TControlaGridCarnes &Regras() const { return FRegras; }
    const QStringList &Referenciais() const { return FRegras.Referenciais(); }

private:
    QList<TLinhaGradeParcela> Selecionadas() const;
    void Clique();
    void SelecaoMudou();

    TControlaGridCarnes FRegras;
    QPointer<TGradeKolt> FGrade;
    bool FLimpando = false;
};
