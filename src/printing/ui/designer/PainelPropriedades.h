#pragma once

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>
#include <QWidget>

class QLabel;
class QPushButton;
class QTableView;
class TEdicaoLayout;
class TModeloPropriedades;

// The designer's property panel: the selected component's (or band's) properties in a table, each change one undoable step.
class TPainelPropriedades : public QWidget
{
    Q_OBJECT

public:
    explicit TPainelPropriedades(TEdicaoLayout &edicao, QWidget *parent = nullptr);

    TModeloPropriedades *Modelo() const { return FModelo; }
    // The picture of the selected image component from a file (any format
    // Qt reads, kept as PNG); false, with a message, when it is no picture.
    bool CarregarImagem(const QString &arquivo);

private:
    void Atualizar();
    void EscolherImagem();

    TEdicaoLayout &FEdicao;
    TModeloPropriedades *FModelo = nullptr;
    QLabel *FTitulo = nullptr;
    QTableView *FTabela = nullptr;
    QPushButton *FImagem = nullptr;
    QPushButton *FSemImagem = nullptr;
};

// The editors of a property table's values: number boxes in millimetres,
// lists of choices, free text for the rest (the kind comes from the
// model's TModeloPropriedades::PapelEditor). A typed value the model
// refuses is not lost: its editor opens again on the same property with
// the clerk's text, for correction.
class TDelegadoPropriedades : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    void GuardarRecusado(const QModelIndex &index, const QString &texto) const;
    void ReabrirRecusado() const;

    mutable QPersistentModelIndex FIndiceRecusado;
    mutable QString FTextoRecusado;
};

// A property table as both panels show it.
QTableView *NovaTabelaPropriedades(TModeloPropriedades *modelo, QWidget *parent);
