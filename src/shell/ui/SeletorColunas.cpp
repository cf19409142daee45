/*
 * Fills a popup tree from the grid's bands and columns and turns its ticks back into column
 * visibility. The tree is built once, on creation, and each item carries its column number; after
 * that, changes go one way, from a tick through ItemMudou to the grid's EscolherColuna. Two
 * TGradeKolt methods at the end choose the columns on offer and open the popup.
 */
#include "SeletorColunas.h"

#include "GradeKolt.h"

#include <QHeaderView>
#include <QList>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <utility>

namespace {

// The column of the grid an item stands for; bands hold -1.
constexpr int selcol_Coluna = Qt::UserRole + 1;

} // namespace

TSeletorColunas::TSeletorColunas(TGradeKolt *grade, QWidget *pai)
    : QFrame(pai, Qt::Popup)
    , FGrade(grade)
    , FArvore(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("SeletorColunas"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    FArvore->setObjectName(QStringLiteral("arvColunas"));
    FArvore->setHeaderHidden(true);
    FArvore->setColumnCount(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(FArvore);
    Montar();
    connect(FArvore, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int) { ItemMudou(item); });
}

void TSeletorColunas::Montar()
{
    // The ticks set below describe the grid as it is; with the signals blocked they cannot come
    // back through ItemMudou as the clerk's choices.
    const QSignalBlocker quieto(FArvore);
    FArvore->clear();
    const QList<TBandaGrade> bandas = FGrade->Bandas();
    QList<QTreeWidgetItem *> itensBandas;
    // Empty bands get an item too: the number from BandaDaColuna indexes this list, and leaving
    // one out would shift those after it.
    for (const TBandaGrade &banda : bandas) {
        auto *item = new QTreeWidgetItem(QStringList{banda.Titulo});
        item->setData(0, selcol_Coluna, -1);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
        itensBandas.append(item);
    }
    QList<QTreeWidgetItem *> soltos;
    const QList<int> escolhiveis = FGrade->ColunasEscolhiveis();
    QHeaderView *cabecalho = FGrade->horizontalHeader();
    // Goes by place on screen, not by model number: when column 3 was dragged to the front, visual
    // 0 gives 3 and it is listed first.
    for (int visual = 0; visual < cabecalho->count(); ++visual) {
        const int coluna = cabecalho->logicalIndex(visual);
        if (!escolhiveis.contains(coluna))
            continue;
        auto *item = new QTreeWidgetItem(
            QStringList{FGrade->model()->headerData(coluna, Qt::Horizontal).toString()});
        item->setData(0, selcol_Coluna, coluna);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemNeverHasChildren);
        item->setCheckState(0, FGrade->isColumnHidden(coluna) ? Qt::Unchecked : Qt::Checked);
        const int banda = FGrade->BandaDaColuna(coluna);
        if (banda >= 0)
            itensBandas.at(banda)->addChild(item);
        else
            soltos.append(item);
    }
    for (QTreeWidgetItem *banda : std::as_const(itensBandas)) {
        if (banda->childCount() == 0) {
            // Not yet added to the tree, so nothing else would free it.
            delete banda;
            continue;
        }
        FArvore->addTopLevelItem(banda);
        // A band's tick follows its columns' (all, none or some).
        int marcadas = 0;
        for (int i = 0; i < banda->childCount(); ++i)
            marcadas += banda->child(i)->checkState(0) == Qt::Checked ? 1 : 0;
        // With 2 of 3 columns ticked the band is partial. An auto-tristate item passes a full or
        // empty tick on to its children, which here already have it, but never a partial one.
        banda->setCheckState(0, marcadas == 0                     ? Qt::Unchecked
                                : marcadas == banda->childCount() ? Qt::Checked
                                                                  : Qt::PartiallyChecked);
    }
    // Without a band the columns stand as a plain list.
    FArvore->setRootIsDecorated(FArvore->topLevelItemCount() > 0);
    // Added only now because the decoration test above counts top-level items while they are still
    // bands alone.
    FArvore->addTopLevelItems(soltos);
    FArvore->expandAll();
}

QTreeWidgetItem *TSeletorColunas::ItemDaColuna(int coluna) const
{
    // Bands hold -1, so without the test for coluna >= 0 a search for -1 would return the first
    // band.
    for (QTreeWidgetItemIterator it(FArvore); *it; ++it)
        if ((*it)->data(0, selcol_Coluna).toInt() == coluna && coluna >= 0)
            return *it;
    return nullptr;
}

// A band's tick reaches its columns through the tree (each child changes
// and comes here); a column shows or hides by its own tick.
void TSeletorColunas::ItemMudou(QTreeWidgetItem *item)
{
    const int coluna = item->data(0, selcol_Coluna).toInt();
    if (coluna < 0 || item->checkState(0) == Qt::PartiallyChecked)
        return;
    FGrade->EscolherColuna(coluna, item->checkState(0) == Qt::Checked);
}

// ---- The grid's side

QList<int> TGradeKolt::ColunasEscolhiveis() const
{
    QList<int> colunas;
    if (!model())
        return colunas;
    for (int c = 0; c < model()->columnCount(); ++c)
        if (Personalizavel(c) && !FOcultasPorGrupo.contains(c))
            colunas.append(c);
    return colunas;
}

// The popup frees itself when it closes, so a caller must not keep the returned pointer beyond
// that.
TSeletorColunas *TGradeKolt::MostrarSeletorColunas(const QPoint &posicaoGlobal)
{
    auto *seletor = new TSeletorColunas(this, this);
    // 5 columns and 2 bands give 40 + 22 * 7 = 194 pixels; from 18 entries on the height stays at
    // 420 and the tree scrolls.
    seletor->resize(260, qMin(420, 40 + 22 * int(ColunasEscolhiveis().size() + Bandas().size())));
    seletor->move(posicaoGlobal);
    seletor->show();
    return seletor;
}
