#pragma once

#include <QObject>
#include <QPointer>

class QCheckBox;
class QTableView;

// A "select all" check box kept over the title of a grid's check column:
// shown exactly while the column is, and moved with it when the grid
// scrolls sideways or its columns are moved or resized.
class TCheckColuna : public QObject
{
    Q_OBJECT

public:
    TCheckColuna(QCheckBox *ACheck, int ACheckColumn, QTableView *AView);

    // Shows or hides the check box and places it over the column's title.
    void Reposicionar();

    QPointer<QCheckBox> FCheck;
    QPointer<QTableView> FView;
    int FCheckColumn = -1;
};

// Places the check box over the title of the column and keeps it there (one
// watcher per check box and grid, however often it is called).
void ReposicionarCheckColuna(QCheckBox *ACheck, QTableView *AView, int ACheckColumn);
