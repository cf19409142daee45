/*
 * Shows a list of names and values in a two-column grid where only the values can be typed. The
 * grid works directly on the data set it is given, and two delegates set the rules: one refuses
 * editors on the names, the other posts each typed value at once. Parametros runs the dialog on
 * the caller's own list, while DataSetParametros builds a temporary list from a query's parameters
 * and copies the values to the query after confirmation. The data set is held by reference, so it
 * must outlive the dialog.
 */
#include "frmEditorParametros.h"

#include "ConjuntoDados.h"
#include "EditorParametros.h"
#include "FuncoesDataSet.h"
#include "ImagensPadrao.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

namespace {

// The names: shown on the button-face colour, never edited.
class TDelegadoNomeParametro : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The grid opens editors on every trigger, so returning no editor is what keeps this column
    // read-only.
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return nullptr;
    }
    void paint(QPainter *pintor, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const override
    {
        pintor->fillRect(opcao.rect, opcao.palette.button());
        QStyleOptionViewItem semSelecao(opcao);
        // Works on a copy of the option without selection and focus; otherwise the highlight would
        // cover the button-face colour just painted.
        semSelecao.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        QStyledItemDelegate::paint(pintor, semSelecao, indice);
    }
};

// The values: a typed value is kept in the list at once.
class TDelegadoValorParametro : public QStyledItemDelegate
{
public:
    TDelegadoValorParametro(TConjuntoDados &lista, QObject *pai)
        : QStyledItemDelegate(pai), FLista(lista)
    {
    }

    void setModelData(QWidget *editor, QAbstractItemModel *modelo, const QModelIndex &indice) const override
    {
        QStyledItemDelegate::setModelData(editor, modelo, indice);
        // The base call has written the value into the model; if that left the row in edit, it is
        // posted here and does not wait for a row change.
        if (inEdit(FLista))
            FLista.Gravar();
    }

private:
    TConjuntoDados &FLista;
};

} // namespace

TfrmEditorParametros::TfrmEditorParametros(TConjuntoDados &lista)
    : QDialog(QApplication::activeWindow(), Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                                                | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      FLista(lista)
{
    setWindowTitle(QStringLiteral("Parâmetros"));

    grdParams = new QTableView(this);
    grdParams->setModel(&lista);
    grdParams->horizontalHeader()->setVisible(false);
    grdParams->verticalHeader()->setVisible(false);
    grdParams->horizontalHeader()->setStretchLastSection(true);
    grdParams->setSelectionMode(QAbstractItemView::SingleSelection);
    grdParams->setEditTriggers(QAbstractItemView::AllEditTriggers);
    const int colunaNome = lista.IndiceCampo(QStringLiteral("NOME"));
    const int colunaValor = lista.IndiceCampo(QStringLiteral("VALOR"));
    // Other fields of the list stay in the data set and are only hidden, so a caller may pass a
    // list with more than NOME and VALOR.
    for (int coluna = 0; coluna < lista.columnCount(); ++coluna)
        grdParams->setColumnHidden(coluna, coluna != colunaNome && coluna != colunaValor);
    grdParams->setItemDelegateForColumn(colunaNome, new TDelegadoNomeParametro(this));
    grdParams->setItemDelegateForColumn(colunaValor, new TDelegadoValorParametro(lista, this));
    grdParams->setColumnWidth(colunaNome, 180);

    btnConfirmar = new QPushButton(IconePadrao(11), QStringLiteral("&Confirmar"), this);
    btnConfirmar->setDefault(true);
    btnCancelar = new QPushButton(IconePadrao(10), QStringLiteral("C&ancelar"), this);
    connect(btnConfirmar, &QPushButton::clicked, this, &TfrmEditorParametros::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grdParams);
    layout->addLayout(botoes);
    setFixedSize(420, 300);

    // Starts on the first value so that the clerk can type straight away; an empty list has no
    // cell to go to.
    if (colunaValor >= 0 && lista.rowCount() > 0)
        grdParams->setCurrentIndex(lista.index(0, colunaValor));
}

// A value still being typed counts: the open editor of the current cell
// (the visible widget inside the grid's viewport; closed editors linger
// hidden until deleted) is written into the list.
void TfrmEditorParametros::accept()
{
    const QModelIndex atual = grdParams->currentIndex();
    const auto editores = grdParams->viewport()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    // Goes through the column's own delegate, so a pending value is posted by the same path as one
    // whose cell was left.
    for (QWidget *editor : editores)
        if (atual.isValid() && editor->isVisible())
            grdParams->itemDelegateForIndex(atual)->setModelData(editor, grdParams->model(), atual);
    // Posts a row that is still in edit although no open editor was found for it.
    if (inEdit(FLista))
        FLista.Gravar();
    QDialog::accept();
}

bool TfrmEditorParametros::Parametros(TConjuntoDados &ADataSet)
{
    const auto janela = std::unique_ptr<TfrmEditorParametros>(new TfrmEditorParametros(ADataSet));
    // Values reach ADataSet while they are typed, so false means the dialog was not confirmed, not
    // that the list is unchanged.
    return janela->exec() == QDialog::Accepted;
}

bool TfrmEditorParametros::DataSetParametros(TConjuntoDados &ADataSet)
{
    const QStringList nomes = ParametrosDaConsulta(ADataSet);
    if (nomes.isEmpty())
        return false;
    // A separate list keeps the query's parameters untouched until the dialog is confirmed. It is
    // declared before the window, so it is destroyed after the window that refers to it.
    TConjuntoDados cdsParams(QStringLiteral("cdsParams"));
    CriarListaParametros(cdsParams);
    PreencherListaParametros(cdsParams, nomes);

    const auto janela = std::unique_ptr<TfrmEditorParametros>(new TfrmEditorParametros(cdsParams));
    if (janela->exec() != QDialog::Accepted)
        return false;
    AtribuirParametros(cdsParams, ADataSet);
    return true;
}

#include "moc_frmEditorParametros.cpp"
