/*
 * Keeps the occurrence list in step with the ticked kinds and reports changes through Alterado. A
 * kind's tick passes from itemChanged through TipoAlterado to PegaOcorrencia, which appends or
 * removes that kind's occurrences. FMudando is raised while code changes the occurrence list, so
 * those changes are not taken for the clerk's.
 */
#include "ListasOcorrencias.h"

#include <QCheckBox>
#include <QListWidget>
#include <QListWidgetItem>
#include <QSignalBlocker>

namespace {

constexpr int lisoco_PapelId = Qt::UserRole;
// Ties an occurrence to the kind that brought it in; removal goes by this value.
constexpr int lisoco_PapelTipo = Qt::UserRole + 1;

} // namespace

TListasOcorrencias::TListasOcorrencias(QListWidget *tipos, QListWidget *ocorrencias, QCheckBox *selecionarTipos,
                                       QCheckBox *selecionarOcorrencias, QObject *dono)
    : QObject(dono)
    , FTipos(tipos)
    , FOcorrencias(ocorrencias)
    , FSelecionarOcorrencias(selecionarOcorrencias)
{
    connect(FTipos, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (FMudando)
            return;
        TipoAlterado(item);
        emit Alterado();
    });
    connect(FOcorrencias, &QListWidget::itemChanged, this, [this] {
        if (!FMudando)
            emit Alterado();
    });
    if (selecionarTipos)
        connect(selecionarTipos, &QCheckBox::clicked, this, [this](bool marcado) {
            // FMudando stays down here because the kinds must pass through itemChanged to load or
            // remove their occurrences. A kind already in the wanted state emits nothing, so its
            // occurrences are not appended twice.
            for (int i = 0; i < FTipos->count(); ++i)
                FTipos->item(i)->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
            emit Alterado();
        });
    connect(FSelecionarOcorrencias, &QCheckBox::clicked, this, [this](bool marcado) {
        // The flag turns what would be a signal per changed item into the single Alterado below.
        FMudando = true;
        SelecionarTodos(FOcorrencias, marcado);
        FMudando = false;
        emit Alterado();
    });
}

void TListasOcorrencias::PegaTpOcorrencia(const RelatoriosPeriodo::TItensEscolha &tipos)
{
    if (FTipos->count() > 0)
        return;
    // Setting up an item already in the list would emit itemChanged and run TipoAlterado. Only the
    // widget's signals are blocked, not its model's, so the view still shows the new rows.
    const QSignalBlocker bloqueio(FTipos);
    for (const auto &[id, texto] : tipos) {
        auto *item = new QListWidgetItem(texto, FTipos);
        item->setData(lisoco_PapelId, id);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void TListasOcorrencias::TipoAlterado(QListWidgetItem *item)
{
    PegaOcorrencia(item->data(lisoco_PapelId).toInt(), item->checkState() == Qt::Checked);
}

void TListasOcorrencias::PegaOcorrencia(int tipo, bool adicionar)
{
    FMudando = true;
    if (adicionar) {
        for (const auto &[id, texto] : RelatoriosPeriodo::OcorrenciasDoTipo(tipo)) {
            auto *item = new QListWidgetItem(texto, FOcorrencias);
            item->setData(lisoco_PapelId, id);
            item->setData(lisoco_PapelTipo, tipo);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            // New occurrences follow the select-all box, so they arrive ticked while it is
            // checked.
            item->setCheckState(FSelecionarOcorrencias->isChecked() ? Qt::Checked : Qt::Unchecked);
        }
    } else {
        // Goes backwards because takeItem moves the later rows up by one. It also hands the item
        // over to the caller, hence the delete.
        for (int i = FOcorrencias->count() - 1; i >= 0; --i)
            if (FOcorrencias->item(i)->data(lisoco_PapelTipo).toInt() == tipo)
                delete FOcorrencias->takeItem(i);
    }
    FMudando = false;
}

QList<int> TListasOcorrencias::TiposMarcados() const
{
    return setListaCod(FTipos);
}

QList<int> TListasOcorrencias::OcorrenciasMarcadas() const
{
    return setListaCod(FOcorrencias);
}

QList<int> TListasOcorrencias::setListaCod(const QListWidget *lista)
{
    QList<int> ids;
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->checkState() == Qt::Checked)
            ids.append(lista->item(i)->data(lisoco_PapelId).toInt());
    return ids;
}

void TListasOcorrencias::SelecionarTodos(QListWidget *lista, bool selecionar)
{
    for (int i = 0; i < lista->count(); ++i)
        lista->item(i)->setCheckState(selecionar ? Qt::Checked : Qt::Unchecked);
}
