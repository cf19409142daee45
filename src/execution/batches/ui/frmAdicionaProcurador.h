#pragma once

#include "Varas.h"

#include <QDialog>
#include <QList>

class QTableWidget;

// "Adiciona Procurador": the free staff of a court, each with a check
// "Adicionar". "&Confirmar" hands the checks back; "&Fechar" drops them.
class TfrmAdicionaProcurador : public QDialog
{
    Q_OBJECT

public:
    TfrmAdicionaProcurador(const QList<TProcuradorVara> &livres, QWidget *pai = nullptr);

    QTableWidget *grLivres = nullptr;

    // The free list with the clerk's checks.
    QList<TProcuradorVara> Escolhidos() const;

    // Shows the dialog over the free list; true when confirmed, with the
    // checks written into livres.
    static bool Executar(QWidget *pai, QList<TProcuradorVara> &livres);

private:
    QList<TProcuradorVara> FLivres;
};
