#pragma once

#include "LayoutGrade.h"
#include "OrdemGrade.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTableView>

class QSortFilterProxyModel;

// The program's grid: a table view over a data set (TConjuntoDados) or any
// table model. It shows values as the program writes them (dates
// "dd/MM/yyyy", numbers "1.234,5"), hides the fields a data set marks
// invisible, orders its rows by a click on a column title and keeps its
// layout in the module's layout file. The standard popup menu, printing and
// export come from MenuGrade.h and ImprimirGrade.h.
//
// Ordering works in one of two ways:
// - by default the grid sorts its rows itself: a click sorts by that column
//   alone (again: descending), Shift+click adds the column to the sort or
//   turns it around. ColunasOrdenadas gives the sorted columns in sort order
//   (CamposOrdenadosDxGrid makes an ORDER BY of them);
// - after DefinirOrdemSQL the list is ordered by its query: a click computes
//   the new ORDER BY text (GridClick) and signals it, and the window reopens
//   its query with it; the title shows GridMark's arrow.
class TGradeKolt : public QTableView
{
    Q_OBJECT

public:
    explicit TGradeKolt(QWidget *pai = nullptr);

    // The grid shows the model through its own sorting layer; model()
    // gives that layer, ModeloOrigem() the model that was set.
    void setModel(QAbstractItemModel *modelo) override;
    QAbstractItemModel *ModeloOrigem() const;
    // The model's index of a cell of the grid.
    QModelIndex IndiceOrigem(const QModelIndex &indice) const;

    // The text a cell of the grid shows (an index of model()).
    QString TextoExibido(const QModelIndex &indice) const;

    // Columns are addressed by name: the field's name for a data set, the
    // title for other models. -1 when no column has that name.
    QString NomeColuna(int coluna) const;
    int IndiceColuna(const QString &nome) const;

    // A column the clerk may show or hide when printing (all, except the
    // fields a data set marks invisible).
    bool Personalizavel(int coluna) const;
    void DefinirPersonalizavel(int coluna, bool personalizavel);

    // ---- How a column is drawn
    // A true/false column as a tick box (read-only), or a column in bold;
    // Normal undoes either. Kept by name, so it holds when the data set is
    // reopened with its fields.
    enum class TEstiloColuna { Normal, Marcacao, Negrito };
    void DefinirEstiloColuna(const QString &nome, TEstiloColuna estilo);
    TEstiloColuna EstiloColuna(int coluna) const { return FEstilosPorColuna.value(coluna, TEstiloColuna::Normal); }

    // ---- Sorting by the grid
    QList<TColunaOrdenada> ColunasOrdenadas() const { return FOrdenacao; }
    void DefinirColunasOrdenadas(const QList<TColunaOrdenada> &colunas);

    // ---- Ordering by the query
    // Switches to ordering by the query: the current ORDER BY text, the
    // exception map of the columns that sort by other expressions.
    void DefinirOrdemSQL(const QString &ordem, const QString &excecoes = QString());
    // The expression a field sorts by, when it is not its own name ("a.NOME").
    void DefinirOrigemCampo(const QString &campo, const QString &origem);
    bool OrdemPorSQL() const { return FOrdemPorSQL; }
    QString OrdemSQL() const { return FOrdemSQL; }

    // ---- Layout
    TLayoutGrade Layout() const;
    void AplicarLayout(const TLayoutGrade &layout);
    // Keeps the layout in the section of the INI file (created with its
    // folder when missing). Throws EKoltErro when the file cannot be written.
    void SalvarLayout(const QString &arquivo, const QString &secao) const;
    // Restores the layout kept there; false when there is none.
    bool CarregarLayout(const QString &arquivo, const QString &secao);

signals:
    // Ordering by the query: the new ORDER BY text after a title click.
    void OrdemMudou(const QString &ordem);

private:
    void TituloClicado(int coluna);
    void OrdenarPelaGrade(int coluna, bool acrescentar);
    void AplicarOrdenacao();
    void MostrarMarcaOrdemSQL();
    void AplicarCampos();
    void AplicarEstilos();

    QSortFilterProxyModel *FOrdenador = nullptr;
    QPointer<QAbstractItemModel> FModelo;
    QSet<int> FNaoPersonalizaveis;
    int FCamposAplicados = -1;          // fields of the data set when they were last applied
    QList<TColunaOrdenada> FOrdenacao;
    bool FOrdemPorSQL = false;
    QString FOrdemSQL;
    QString FExcecoes;
    QHash<QString, QString> FOrigens;   // by upper-case field name
    QHash<QString, TEstiloColuna> FEstilos;          // by upper-case column name
    QHash<int, TEstiloColuna> FEstilosPorColuna;     // the same, by column of the model
};

// Widens the last visible column so that the columns fill the grid's width;
// nothing when it would be narrower than 6 pixels.
void ResizeGrid(QTableView &Sender);
