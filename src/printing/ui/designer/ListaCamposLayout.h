#pragma once

#include <QTreeWidget>
#include <QWidget>

class QMimeData;
class TEdicaoLayout;

// The tree of the field list: data sets, then their fields; only fields
// are dragged, in the page view's format (OperacoesDesigner::TipoMimeCampo).
class TArvoreCamposLayout : public QTreeWidget
{
public:
    using QTreeWidget::QTreeWidget;

    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &itens) const override;
};

// The designer's field list: the caller's data sets and the layout's own queries with their fields; a field dragged onto a band becomes a field component.
// A query's fields are its result columns, known once the clerk tested it
// in the query editor (TEdicaoLayout::ConsultasTestadas) and while its
// text stays as tested; until then the query is listed without fields.
class TListaCamposLayout : public QWidget
{
    Q_OBJECT

public:
    explicit TListaCamposLayout(TEdicaoLayout &edicao, QWidget *parent = nullptr);

    TArvoreCamposLayout *Arvore() const { return FArvore; }
    // Reads the data sets and queries again.
    void Recarregar();

private:
    TEdicaoLayout &FEdicao;
    TArvoreCamposLayout *FArvore = nullptr;
};
