#pragma once

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTabWidget;

// The small "Localizar Campo" window of generated edit pages: a search box
// over the sorted list of the placed fields ("NAME - Caption"). Typing keeps
// the items that contain the text (letter case ignored); choosing an item
// (click or Enter) opens its section page, scrolls its control into view and
// puts the mouse pointer on it, the focus staying in the list.
class TLocalizarCampo : public QWidget
{
    Q_OBJECT

public:
    TLocalizarCampo(QTabWidget &paginas, QWidget *pai = nullptr);

    // A placed field and the number of its section.
    void Adicionar(const QString &campo, const QString &legenda, int secao);
    // Shows the window near the pages' lower right corner, the search
    // cleared and the first item selected.
    void Abrir();
    // Opens the page of the item's field and brings its control into view.
    void Escolher(QListWidgetItem *item);

    QLineEdit *edtDicPesq = nullptr;
    QListWidget *lstDicPesq = nullptr;

private:
    void Filtrar(const QString &texto);

    QPointer<QTabWidget> FPaginas;
    QStringList FItens;
    QHash<QString, int> FSecoes;   // field -> section
};
