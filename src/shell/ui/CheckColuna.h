#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QAbstractItemModel;
class QCheckBox;
class QTableView;
class TGradeKolt;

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

// The selection box of a grid: a tick box over the title of its tick
// column (the rows' selection, by the column's name) that ticks or clears
// that column on every row of the grid's model, or on the rows the rule
// lets take part when there is one; the current row stays. Any change of
// the model's rows clears it, so a list read again starts with nothing
// ticked. A checkable cell (a plain item model) takes its check state, a
// data set's true/false field its value.
class TCaixaSelecaoGrade : public QObject
{
    Q_OBJECT

public:
    using TParticipa = std::function<bool(int linhaOrigem)>;
    TCaixaSelecaoGrade(TGradeKolt *grade, const QString &coluna, TParticipa participa);

    QCheckBox *Caixa() const;
    // What a click on the box does.
    void MarcarTodas(bool marcar);

private:
    void Limpar();

    TGradeKolt *FGrade;
    QPointer<QAbstractItemModel> FModelo;
    QPointer<QCheckBox> FCaixa;
    QString FColuna;
    TParticipa FParticipa;
};

// Gives the grid its selection box over that column (the grid's model is
// set), or moves the one it has there with the new rule. Answers the box.
QCheckBox *DefinirCaixaSelecao(TGradeKolt *grade, const QString &coluna, TCaixaSelecaoGrade::TParticipa participa = {});
// The grid's selection box; null when it has none.
QCheckBox *CaixaSelecao(const TGradeKolt *grade);
