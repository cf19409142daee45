/*
 * Fills a tree with the data sets and queries a layout can draw on, and turns a dragged field into
 * mime data. Recarregar adds the data sets of FEdicao, then the layout's queries, with the fields
 * as child items. A child carries its data set's name in a private role, which mimeData reads back
 * with the caption. The tree is rebuilt whole on Alterado, so an item pointer must not be kept
 * across an edit.
 */
#include "ListaCamposLayout.h"

#include "EdicaoLayout.h"
#include "OperacoesDesigner.h"

#include <QLabel>
#include <QMimeData>
#include <QVBoxLayout>

namespace {

// The data set of a field item (its parent's name); empty for the rest.
constexpr int listacampos_PapelConjunto = Qt::UserRole + 1;

// The match ignores case. The result points into conjuntos, so that list must outlive its use.
const TCamposConjunto *listacampos_Conjunto(const QList<TCamposConjunto> &conjuntos, const QString &nome)
{
    for (const TCamposConjunto &c : conjuntos) {
        if (c.Nome.compare(nome, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

// The parent item is enabled but neither selectable nor draggable; the drag flag is set on the
// field children.
QTreeWidgetItem *listacampos_NovoNo(QTreeWidget *arvore, const QString &nome, const QString &legenda,
                                      const QStringList &campos)
{
    auto *item = new QTreeWidgetItem(arvore, {legenda});
    item->setFlags(Qt::ItemIsEnabled);
    QFont negrito = item->font(0);
    negrito.setBold(true);
    item->setFont(0, negrito);
    for (const QString &campo : campos) {
        auto *filho = new QTreeWidgetItem(item, {campo});
        // The name is kept apart from the parent's caption because a query's caption has "
        // (consulta)" added to it.
        filho->setData(0, listacampos_PapelConjunto, nome);
        filho->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
    }
    item->setExpanded(true);
    return item;
}

} // namespace

QStringList TArvoreCamposLayout::mimeTypes() const
{
    return {OperacoesDesigner::TipoMimeCampo()};
}

QMimeData *TArvoreCamposLayout::mimeData(const QList<QTreeWidgetItem *> &itens) const
{
    // An item without a data set name is a heading or the notice under an untested query; a null
    // result starts no drag.
    if (itens.size() != 1 || itens.first()->data(0, listacampos_PapelConjunto).toString().isEmpty())
        return nullptr;
    const QTreeWidgetItem *campo = itens.first();
    auto *mime = new QMimeData;
    mime->setData(OperacoesDesigner::TipoMimeCampo(),
                  OperacoesDesigner::DadosCampoArrastado(campo->data(0, listacampos_PapelConjunto).toString(),
                                                         campo->text(0)));
    return mime;
}

TListaCamposLayout::TListaCamposLayout(TEdicaoLayout &edicao, QWidget *parent)
    : QWidget(parent), FEdicao(edicao)
{
    setObjectName(QStringLiteral("ListaCamposLayout"));
    FArvore = new TArvoreCamposLayout(this);
    FArvore->setObjectName(QStringLiteral("arvCampos"));
    FArvore->setHeaderHidden(true);
    FArvore->setDragEnabled(true);
    FArvore->setDragDropMode(QAbstractItemView::DragOnly);
    FArvore->setSelectionMode(QAbstractItemView::SingleSelection);
    auto *dica = new QLabel(QStringLiteral("Arraste um campo para uma banda."), this);
    dica->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(FArvore, 1);
    layout->addWidget(dica);
    connect(&FEdicao, &TEdicaoLayout::Alterado, this, &TListaCamposLayout::Recarregar);
    Recarregar();
}

void TListaCamposLayout::Recarregar()
{
    FArvore->clear();
    const TLayoutDocumento &layout = FEdicao.Layout();
    for (const TCamposConjunto &conjunto : FEdicao.Conjuntos)
        listacampos_NovoNo(FArvore, conjunto.Nome, conjunto.Nome, conjunto.Campos);
    // The empty list keeps the caller's data sets out of the lookup, so a query that shares a name
    // with one doesn't show that one's fields.
    const QList<TCamposConjunto> testadas = ValidacaoLayout::ComConsultasTestadas(layout, {}, FEdicao.ConsultasTestadas);
    for (const TConsultaLayout &consulta : layout.Consultas) {
        const TCamposConjunto *testada = listacampos_Conjunto(testadas, consulta.Nome);
        QTreeWidgetItem *item = listacampos_NovoNo(FArvore, consulta.Nome,
                                                   QStringLiteral("%1 (consulta)").arg(consulta.Nome),
                                                   testada ? testada->Campos : QStringList());
        // No entry means the fields are unknown, which differs from a tested query with an empty
        // list. The notice has no flags, so it can't be dragged.
        if (!testada) {
            auto *aviso = new QTreeWidgetItem(item, {QStringLiteral("(teste a consulta para ver os campos)")});
            aviso->setFlags(Qt::NoItemFlags);
        }
    }
}
