#pragma once

#include "RelatoriosPeriodo.h"

#include <QList>
#include <QObject>

#include <functional>

class QCheckBox;
class QListWidget;
class QListWidgetItem;

// The pair of check lists of the period reports' occurrence filter: the
// kinds, and the occurrences of the marked kinds (marking a kind appends
// its occurrences, unmarking it removes them, marked or not), with the
// boxes that mark every kind and every occurrence. Each item keeps its id.
class TListasOcorrencias : public QObject
{
    Q_OBJECT

public:
    // The widgets are the window's; selecionarTipos may be null.
    TListasOcorrencias(QListWidget *tipos, QListWidget *ocorrencias, QCheckBox *selecionarTipos,
                       QCheckBox *selecionarOcorrencias, QObject *dono = nullptr);

    // Fills the kinds once (nothing when the list has items).
    void PegaTpOcorrencia(const RelatoriosPeriodo::TItensEscolha &tipos);
    QList<int> TiposMarcados() const;
    QList<int> OcorrenciasMarcadas() const;

    // The ids of a list's marked items.
    static QList<int> setListaCod(const QListWidget *lista);
    // Every item of a list checked or not.
    static void SelecionarTodos(QListWidget *lista, bool selecionar);

signals:
    // A kind, an occurrence or a select-all box changed.
    void Alterado();

private:
    void TipoAlterado(QListWidgetItem *item);
    void PegaOcorrencia(int tipo, bool adicionar);

    QListWidget *FTipos;
    QListWidget *FOcorrencias;
    QCheckBox *FSelecionarOcorrencias;
    bool FMudando = false;
};
