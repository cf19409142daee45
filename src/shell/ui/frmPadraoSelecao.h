#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QVariant>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class QWidget;
class TConjuntoDados;

// "Seleção de Registro": the modal dialog in which the clerk picks one row,
// or several rows, of a data set or of an SQL statement. Callers use the
// four class operations; each creates the dialog with the caller's caption,
// shows it and frees it before returning, also when an exception passes.
// The grid shows the visible fields of the data set, sorts by a click on a
// title and moves the data set's current row with the clerk, so that after
// "&Selecionar" the data set stands on the chosen row.
class TfrmPadraoSelecao : public QDialog
{
    Q_OBJECT

public:
    // The values of the fields of ACampoRetorno (names separated by ";") in
    // the chosen row: one name gives the value itself, several a list in
    // that order. A non-empty ACampoAdicional shows a text box with that
    // caption, and the list then ends with the typed text, trimmed. Null
    // when the clerk cancels. A name that is not a field throws EKoltErro.
    static QVariant Selecionar(const QString &ACaption, const QString &ACampoRetorno, TConjuntoDados &ADataSet,
                               const QString &ACampoAdicional = QString());
    // The same over the rows of a statement run on AliasPadrao; a statement
    // that fails throws before the dialog shows.
    static QVariant Selecionar(const QString &ACaption, const QString &ACampoRetorno, const QString &ASQL,
                               const QString &ACampoAdicional = QString());
    // True when the clerk chose a row: the data set stands on it.
    static bool SelecionarRegistro(const QString &ACaption, const QString &AKeyField, TConjuntoDados &ADataSet);
    // Several rows: a list of the key field's values of the selected rows,
    // in the order they were selected; Null when cancelled or none selected.
    static QVariant SelecionarRegistros(const QString &ACaption, const QString &AKeyField,
                                        TConjuntoDados &ADataSet);

    QTableView *grdSelecao = nullptr;
    QWidget *pnlCampoAdicional = nullptr;
    QLabel *lblCampoAdicional = nullptr;
    QPlainTextEdit *memCampoAdicional = nullptr;
    QPushButton *btnSelecionar = nullptr;
    QPushButton *btnCancelar = nullptr;

private:
    explicit TfrmPadraoSelecao(const QString &ACaption);

    void Ligar(TConjuntoDados &ADataSet, bool multiplo);
    void LinhaAtualMudou();
    // Rows of the data set selected in the grid, in selection order.
    QList<int> LinhasSelecionadas() const;
    static QVariant SelecionarValores(const QString &ACaption, const QString &ACampoRetorno,
                                      TConjuntoDados &ADataSet, const QString &ACampoAdicional);

    TConjuntoDados *FDataSet = nullptr;
    QSortFilterProxyModel *FOrdenacao = nullptr;
};
