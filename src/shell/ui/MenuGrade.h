#pragma once

#include <QString>

class QAbstractItemView;
class QMenu;
class QWidget;
class TGradeKolt;

// The popup menu every list of the program offers: copy, export, print,
// collapse and expand, above the grid's own entries. The entries carry the
// names other code finds them by ("padraoCopiar", "padraoSubMenuExportar",
// "padraoExportarXLS", ...). Both calls may run again on the same grid
// without repeating entries.
//
// The grid's popup menu is its list of actions (shown on a right click);
// entries added by the window before or after stay below the standard ones.

// The newer lists: "Copiar", "Exportar Grid" (XLS, XLSX, HTML, CSV),
// "Imprimir Grid", a separator, "Retrair Grid", "Expandir Grid", a
// separator. Only for table and tree views; any other view keeps its menu.
void PadronizaCxGridDBTableView(QAbstractItemView *AGridPadronizar);

// The older lists: the same with "Exportar Grid" offering XLS and HTML,
// "Copiar" copying the focused cell.
void PadronizadxGrid(QAbstractItemView *pgrid);

// What "Copiar" puts on the clipboard. With a focused cell (a grid that
// selects cells) its text; otherwise the visible columns of the first
// selected row in screen order, each after " | " except the first column of
// the grid (so a grid whose first column is hidden gives " | ..."). Empty
// when no row is selected.
QString TextoCopiarGrade(const QAbstractItemView &grade);

// The grouping items of the standard menu ("Retrair Grid", "Expandir Grid")
// on another menu (the group panel's).
void AcrescentarItensAgrupamento(QMenu &menu, QAbstractItemView &grade);

// The menu of the column titles (a right click on a title): the column
// chooser. One tick entry per column the clerk may show or hide (those the
// grid calls Personalizavel and that are not grouped), in screen order,
// captioned with their titles and named "padraoColuna" + the column's name;
// the last column shown cannot be hidden. Then "Mover para a esquerda" and
// "Mover para a direita" ("padraoMoverEsquerda", "padraoMoverDireita") for
// the column whose title was clicked (-1: none), past the hidden columns.
// What the clerk chooses is part of the grid's layout, which the window
// keeps in the grid layout file (ArquivoLayoutGrades) when it closes and
// restores when it opens again.
QMenu *MenuTitulosGrade(TGradeKolt &grade, int coluna, QWidget *pai = nullptr);

// Makes a right click on the grid's titles open that menu (every program
// grid does it when made). Calling it again changes nothing.
void LigarEscolhaColunas(TGradeKolt *grade);
