#pragma once

#include <QStyledItemDelegate>

#include <optional>

struct TCampo;
class TGradeKolt;


// The editors of the program's grid cells, chosen by the cell's field when
// the grid shows a data set (schedules edit due dates and amounts in
// place):
// - a tick-box column the clerk may change
//   (TGradeKolt::TEstiloColuna::MarcacaoEditavel) of a true/false or
//   numeric field opens no editor: a click on the cell, or Space, turns it
//   over (a numeric field between 1 and 0);
// - a field with an edit mask (TCampo::MascaraEdicao, the suite's form
//   "99.999-999;0; ") is typed under that mask;
// - a date or date-time field is typed as every date of the program is
//   (CampoData.h: "15032024", "15/3/24"; Delete empties it; a date that
//   does not exist is refused with "Data inválida" and the editor stays);
//   a date-time keeps its time of day;
// - a fractional number is typed with the Brazilian comma, with as many
//   decimals as its display format shows (two without one), the keypad's
//   dot typing the comma; a text that is no number is refused with
//   "Valor inválido" and the editor stays; emptied, the field is null.
// Other fields, and models other than data sets, keep Qt's own editors.
// Cells whose field is read-only, and grids without edit triggers, are not
// edited at all.
class TEditoresGrade : public QStyledItemDelegate
{
public:
    explicit TEditoresGrade(TGradeKolt *grade);

    enum class TTipoEditor { Padrao, Marcacao, Mascara, Data, Valor };
    // The editor a cell (an index of the grid's model) gets.
    TTipoEditor TipoEditor(const QModelIndex &indice) const;

    QWidget *createEditor(QWidget *pai, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const override;
    void setEditorData(QWidget *editor, const QModelIndex &indice) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *modelo, const QModelIndex &indice) const override;

protected:
    bool editorEvent(QEvent *evento, QAbstractItemModel *modelo, const QStyleOptionViewItem &opcao,
                     const QModelIndex &indice) override;
    // Takes a typed date or amount before the grid commits it (Tab, Enter,
    // leaving the cell); a refused one keeps the editor open.
    bool eventFilter(QObject *objeto, QEvent *evento) override;

    TGradeKolt *Grade() const { return FGrade; }

private:
    const TCampo *Campo(const QModelIndex &indice) const;
    bool ConfirmarEditor(QWidget *editor);
    bool InverterMarcacao(QAbstractItemModel *modelo, const QModelIndex &indice) const;

    TGradeKolt *FGrade;
    bool FConfirmando = false;   // a refusal's message is on screen
};
