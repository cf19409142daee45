/*
 * Runs a modal choice over the rows of a data set and hands the result back to the caller. Each
 * public operation builds the dialog, binds it with Ligar, runs exec and reads the outcome while
 * the dialog still exists. The grid works on a sort proxy, so its row numbers differ from the data
 * set's once a column is sorted, and every crossing goes through mapToSource or mapFromSource. The
 * data set's current row is shared state: moving in the grid moves it.
 */
#include "frmPadraoSelecao.h"

#include "ConjuntoDados.h"
#include "ImagensPadrao.h"
#include "PadraoSelecao.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

// The active window becomes the parent, which keeps the dialog above it; with no active window the
// dialog stands alone.
TfrmPadraoSelecao::TfrmPadraoSelecao(const QString &ACaption)
    : QDialog(QApplication::activeWindow())
{
    setWindowTitle(QStringLiteral("Seleção de Registro"));
    // setWindowFlags replaces the whole set, so Qt::Dialog has to be named again beside the hints.
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowTitleHint);
    setMinimumSize(500, 400);
    resize(600, 450);

    grdSelecao = new QTableView(this);
    grdSelecao->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdSelecao->setSelectionMode(QAbstractItemView::SingleSelection);
    grdSelecao->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdSelecao->setSortingEnabled(true);
    grdSelecao->setAlternatingRowColors(true);
    grdSelecao->verticalHeader()->setVisible(false);
    grdSelecao->horizontalHeader()->setStretchLastSection(true);

    // Label and text box sit in one panel so that a single setVisible shows or hides both. It
    // starts hidden; SelecionarValores shows it when a caption is given.
    pnlCampoAdicional = new QWidget(this);
    lblCampoAdicional = new QLabel(pnlCampoAdicional);
    memCampoAdicional = new QPlainTextEdit(pnlCampoAdicional);
    memCampoAdicional->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memCampoAdicional->setMaximumHeight(80);
    auto *layoutAdicional = new QVBoxLayout(pnlCampoAdicional);
    layoutAdicional->setContentsMargins(0, 0, 0, 0);
    layoutAdicional->addWidget(lblCampoAdicional);
    layoutAdicional->addWidget(memCampoAdicional);
    pnlCampoAdicional->setVisible(false);

    btnSelecionar = new QPushButton(QStringLiteral("&Selecionar"), this);
    // Enter in the grid presses this button; in the text box it starts a new line instead.
    btnSelecionar->setDefault(true);
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    ImgBotao(btnSelecionar, 11);
    ImgBotao(btnCancelar, 10);
    connect(btnSelecionar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnSelecionar);
    botoes->addWidget(btnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grdSelecao, 1);
    layout->addWidget(pnlCampoAdicional);
    layout->addLayout(botoes);

    // An empty caption keeps the default title set above.
    if (!ACaption.isEmpty())
        setWindowTitle(ACaption);
}

// The grid over the data set's visible fields, on its current row.
void TfrmPadraoSelecao::Ligar(TConjuntoDados &ADataSet, bool multiplo)
{
    // Only the address is kept, so the data set must outlive the dialog.
    FDataSet = &ADataSet;
    FOrdenacao = new QSortFilterProxyModel(this);
    FOrdenacao->setSourceModel(&ADataSet);
    // Sorting compares the EditRole data instead of the default display text; as text, "10" would
    // come before "9".
    FOrdenacao->setSortRole(Qt::EditRole);
    // setModel gives the grid a new selection model, so everything below that uses
    // selectionModel() or the columns has to come after it.
    grdSelecao->setModel(FOrdenacao);
    if (multiplo)
        grdSelecao->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Column i of the grid stands for field i. Invisible fields are hidden, not removed, which
    // keeps that numbering.
    const QList<TCampo> &campos = ADataSet.Campos();
    for (int i = 0; i < campos.size(); ++i)
        grdSelecao->setColumnHidden(i, !campos.at(i).Visivel);
    // Column -1 puts the proxy back in the data set's own order until the clerk clicks a title.
    grdSelecao->sortByColumn(-1, Qt::AscendingOrder);
    grdSelecao->resizeColumnsToContents();

    // A negative Linha() means there is no current row to show. Column 0 may be hidden, but the
    // Rows flag widens the selection to the whole row.
    if (ADataSet.Linha() >= 0) {
        const QModelIndex atual = FOrdenacao->mapFromSource(ADataSet.index(ADataSet.Linha(), 0));
        grdSelecao->selectionModel()->setCurrentIndex(
            atual, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // Connected after the first positioning, so that placing the grid on the current row does not
    // call back into the data set.
    connect(grdSelecao->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TfrmPadraoSelecao::LinhaAtualMudou);
}

void TfrmPadraoSelecao::LinhaAtualMudou()
{
    // The proxy translates the row: after a sort, grid row 0 may be row 7 of the data set, and 7
    // is what IrPara needs.
    const QModelIndex atual = FOrdenacao->mapToSource(grdSelecao->currentIndex());
    // No current cell gives an invalid index and leaves the data set alone; so does a row it
    // already stands on.
    if (atual.isValid() && atual.row() != FDataSet->Linha())
        FDataSet->IrPara(atual.row());
}

QList<int> TfrmPadraoSelecao::LinhasSelecionadas() const
{
    QList<int> linhas;
    for (const QModelIndex &indice : grdSelecao->selectionModel()->selectedRows())
        linhas.append(FOrdenacao->mapToSource(indice).row());
    return linhas;
}

QVariant TfrmPadraoSelecao::SelecionarValores(const QString &ACaption, const QString &ACampoRetorno,
                                              TConjuntoDados &ADataSet, const QString &ACampoAdicional)
{
    // The constructor is private, which std::make_unique cannot reach, hence the plain new.
    const auto janela = std::unique_ptr<TfrmPadraoSelecao>(new TfrmPadraoSelecao(ACaption));
    const bool comCampoAdicional = !ACampoAdicional.isEmpty();
    janela->pnlCampoAdicional->setVisible(comCampoAdicional);
    janela->lblCampoAdicional->setText(ACampoAdicional);
    janela->Ligar(ADataSet, false);
    // Cancelling returns Null, but the data set stays on the last row visited in the grid, since
    // LinhaAtualMudou has already moved it.
    if (janela->exec() != QDialog::Accepted)
        return QVariant();
    // The flag is passed apart from the text, so an empty text box can be told from no text box at
    // all.
    return ValoresDoRegistro(ADataSet, ACampoRetorno, comCampoAdicional,
                             janela->memCampoAdicional->toPlainText());
}

QVariant TfrmPadraoSelecao::Selecionar(const QString &ACaption, const QString &ACampoRetorno,
                                       TConjuntoDados &ADataSet, const QString &ACampoAdicional)
{
    return SelecionarValores(ACaption, ACampoRetorno, ADataSet, ACampoAdicional);
}

QVariant TfrmPadraoSelecao::Selecionar(const QString &ACaption, const QString &ACampoRetorno, const QString &ASQL,
                                       const QString &ACampoAdicional)
{
    // The query is local and outlives the dialog, which SelecionarValores destroys before it
    // returns.
    TConjuntoDados qrySelecao(QStringLiteral("qrySelecao"));
    qrySelecao.DefinirSQL(ASQL);
    qrySelecao.Abrir();
    return SelecionarValores(ACaption, ACampoRetorno, qrySelecao, ACampoAdicional);
}

bool TfrmPadraoSelecao::SelecionarRegistro(const QString &ACaption, const QString &AKeyField,
                                           TConjuntoDados &ADataSet)
{
    Q_UNUSED(AKeyField);   // the grid keeps rows by position; the data set follows it
    const auto janela = std::unique_ptr<TfrmPadraoSelecao>(new TfrmPadraoSelecao(ACaption));
    janela->Ligar(ADataSet, false);
    // The row itself is not returned: the caller reads it from the data set, which followed the
    // grid.
    return janela->exec() == QDialog::Accepted;
}

QVariant TfrmPadraoSelecao::SelecionarRegistros(const QString &ACaption, const QString &AKeyField,
                                                TConjuntoDados &ADataSet)
{
    const auto janela = std::unique_ptr<TfrmPadraoSelecao>(new TfrmPadraoSelecao(ACaption));
    janela->Ligar(ADataSet, true);
    if (janela->exec() != QDialog::Accepted)
        return QVariant();
    // Several rows are read by their numbers, because the data set's current row is only the last
    // one visited.
    return ValoresDasLinhas(ADataSet, AKeyField, janela->LinhasSelecionadas());
}

#include "moc_frmPadraoSelecao.cpp"
