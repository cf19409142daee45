#pragma once

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QStyledItemDelegate>
#include <QVariant>

#include <functional>
#include <optional>

struct TCampo;
class TConjuntoDados;
class TGradeKolt;

// An entry of a cell's pick list: the code the cell keeps, the description
// the clerk sees and chooses.
struct TItemLista
{
    QVariant Codigo;
    QString Descricao;
};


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
// - a column given a pick list (DefinirListaFixa, DefinirListaDados) is
//   chosen from it: the cell keeps the entry's code and shows, prints and
//   exports its description; letters typed jump to the first description
//   that begins with them; a text that is no description of the list is
//   refused with the grid's message "Valor de entrada inválido. Use a
//   tecla Esc para abandonar as alterações" and the editor stays; emptied,
//   the cell is null. This holds for any model, the column named as
//   TGradeKolt::NomeColuna names it. A list given per row
//   (DefinirListaPorLinha) offers each cell the entries of its own row.
// Other fields, and models other than data sets, keep Qt's own editors.
// Cells whose field is read-only, and grids without edit triggers, are not
// edited at all.
class TEditoresGrade : public QStyledItemDelegate
{
public:
    explicit TEditoresGrade(TGradeKolt *grade);

    enum class TTipoEditor { Padrao, Marcacao, Mascara, Data, Valor, Lista };
    // The editor a cell (an index of the grid's model) gets.
    TTipoEditor TipoEditor(const QModelIndex &indice) const;

    QWidget *createEditor(QWidget *pai, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const override;
    void setEditorData(QWidget *editor, const QModelIndex &indice) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *modelo, const QModelIndex &indice) const override;

    // ---- Pick lists, by column name (they hold when the data set is
    // reopened with its fields)
    // A list of fixed entries, in the order shown.
    void DefinirListaFixa(const QString &coluna, const QList<TItemLista> &itens);
    // The rows of a data set, codes from one field and descriptions from
    // another, in the data set's order; read again whenever the data set
    // changes (reopened, rows added or edited). The rows it has read are
    // the list: a data set that reads on demand should read them all.
    void DefinirListaDados(const QString &coluna, const TConjuntoDados *dados, const QString &campoCodigo,
                           const QString &campoDescricao);
    // Entries that depend on the row (the books of a year's row): the
    // entries of a row of the grid's model (ModeloOrigem), asked whenever a
    // cell of the column is edited or shown.
    using TItensDaLinha = std::function<QList<TItemLista>(int linhaOrigem)>;
    void DefinirListaPorLinha(const QString &coluna, const TItensDaLinha &itens);
    void RemoverLista(const QString &coluna);
    // The entries of the list of a column of the grid; empty without one.
    QList<TItemLista> ItensLista(int coluna) const;
    // The entries a data cell of a column with a list offers (its row's,
    // for a list given per row); empty without one.
    QList<TItemLista> ItensCelula(const QModelIndex &indice) const;
    // The text a data cell of a column with a list shows: the description
    // of its code, the code itself when the list lacks it, empty for a
    // null; nothing for other columns and group rows.
    std::optional<QString> TextoDaLista(const QModelIndex &indice) const;
    // The same for a value of the column (a group's value, a printed cell);
    // a list given per row reads the entries of linhaOrigem, a row of the
    // grid's model (none when it is -1: the code shows).
    std::optional<QString> TextoDaLista(int coluna, const QVariant &valor) const;
    std::optional<QString> TextoDaLista(int coluna, int linhaOrigem, const QVariant &valor) const;

protected:
    bool editorEvent(QEvent *evento, QAbstractItemModel *modelo, const QStyleOptionViewItem &opcao,
                     const QModelIndex &indice) override;
    // Takes a typed date or amount before the grid commits it (Tab, Enter,
    // leaving the cell); a refused one keeps the editor open.
    bool eventFilter(QObject *objeto, QEvent *evento) override;

    TGradeKolt *Grade() const { return FGrade; }

private:
    struct TLista
    {
        QList<TItemLista> Itens;
        QPointer<const TConjuntoDados> Dados;   // null: a fixed list
        TItensDaLinha PorLinha;                  // set: the entries of each row
        QString CampoCodigo;
        QString CampoDescricao;
        bool Lida = false;
        QList<QMetaObject::Connection> Ligacoes;
    };

    const TLista *Lista(int coluna) const;
    void LerLista(TLista &lista) const;
    const TCampo *Campo(const QModelIndex &indice) const;
    bool ConfirmarEditor(QWidget *editor);
    bool InverterMarcacao(QAbstractItemModel *modelo, const QModelIndex &indice) const;

    TGradeKolt *FGrade;
    bool FConfirmando = false;   // a refusal's message is on screen
    mutable QHash<QString, TLista> FListas;   // by upper-case column name
};

// The cell editors of a grid (its item delegate).
TEditoresGrade *EditoresDaGrade(const TGradeKolt &grade);
