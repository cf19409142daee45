#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QAction;
class QLineEdit;
class QListWidget;
class QMainWindow;
class QMenuBar;

// One entry of the main menu that can be searched: its path ("Relatórios >
// Recebimentos") and the entry itself.
struct TOpcaoMenu
{
    QString Caminho;
    QPointer<QAction> Acao;
};

// Every leaf of the menu bar reached through visible entries, separators
// left out, with its path of captions without "&".
QList<TOpcaoMenu> ListarEntradasMenu(const QMenuBar *barra);
// The entries whose path contains the text, both upper-case without
// accents; none for a text shorter than 2 characters.
QList<TOpcaoMenu> FiltrarEntradasMenu(const QList<TOpcaoMenu> &entradas, const QString &texto);

// The menu search window: typing lists the matching entries (" " enabled,
// "*" disabled); a double click runs an enabled entry. Stays on top of the
// main window and is freed on close. The list is taken at creation.
class TfrmBuscaMenu : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmBuscaMenu(QMainWindow *principal);

    QLineEdit *Edit1 = nullptr;
    QListWidget *lstSelecao = nullptr;

    // The double click on a result row.
    void lstSelecaoDblClick(int linha);

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void Edit1Change();

    QList<TOpcaoMenu> FMenu;       // every entry (the hidden full list)
    QList<TOpcaoMenu> FSelecao;    // the rows of lstSelecao
};
