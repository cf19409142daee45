/*
 * Runs a caller's query, lists its rows in a grid, previews the PDF of the current row and hands
 * back the id and bytes of the selected rows. Selecionar is the whole path: it builds the dialog
 * on the stack, calls Abrir, runs it modally and collects Selecionados. Grid positions and the
 * cursor of FDados are separate, so both the preview and the collection map a grid index to its
 * source row and move the cursor before reading a value. Abrir must run first, as it stores the
 * two column names those reads use.
 */
#include "frmSelecionarPDF.h"

#include "AcaoJanela.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "frmVisualizarPDF.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

TfrmSelecionarPDF::TfrmSelecionarPDF(QWidget *pai)
    : QDialog(pai)
{
    setObjectName(QStringLiteral("frmSelecionarPDF"));
    setWindowTitle(QStringLiteral("Selecionar PDF"));
    FDados = new TConjuntoDados(QStringLiteral("qryPDF"), this);
    auto *divisao = new QSplitter(Qt::Vertical, this);
    grdPDF = new TGradeKolt(divisao);
    grdPDF->setObjectName(QStringLiteral("grdPDF"));
    grdPDF->setModel(FDados);
    grdPDF->setSelectionMode(QAbstractItemView::MultiSelection);
    grdPDF->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Connected after setModel, because a Qt view gets a new selection model with its model and a
    // connection to the earlier one would stay silent.
    connect(grdPDF->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { ExecutarAcao(this, [this] { MostrarAtual(); }); });
    pnlVisualizar = new QWidget(divisao);
    pnlVisualizar->setObjectName(QStringLiteral("pnlVisualizar"));
    new QVBoxLayout(pnlVisualizar);
    pnlVisualizar->layout()->setContentsMargins(0, 0, 0, 0);
    divisao->setStretchFactor(1, 2);
    btnSelecionar = new QPushButton(QStringLiteral("&Selecionar"), this);
    btnSelecionar->setObjectName(QStringLiteral("btnSelecionar"));
    ImgBotao(btnSelecionar, 11);
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    ImgBotao(btnCancelar, 10);
    connect(btnSelecionar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnSelecionar);
    botoes->addWidget(btnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(divisao);
    layout->addLayout(botoes);
    resize(640, 560);
}

bool TfrmSelecionarPDF::Abrir(const QString &campoID, const QString &campoPDF, const QString &sql,
                              const TValoresSQL &valores)
{
    FCampoID = campoID;
    FCampoPDF = campoPDF;
    FDados->Fechar();
    FDados->DefinirSQL(sql);
    for (const auto &[nome, valor] : valores)
        FDados->DefinirParametro(nome, valor);
    FDados->Abrir();
    FDados->LerTodas();
    if (FDados->Quantidade() == 0)
        return false;
    // The column with the PDF bytes is hidden as it has nothing readable to show; a negative index
    // means the query has no column of that name.
    const int pdf = FDados->IndiceCampo(campoPDF);
    if (pdf >= 0)
        grdPDF->setColumnHidden(pdf, true);
    grdPDF->resizeColumnsToContents();
    MostrarAtual();
    return true;
}

void TfrmSelecionarPDF::MostrarAtual()
{
    const QModelIndex atual = grdPDF->IndiceOrigem(grdPDF->currentIndex());
    // Without a current row the first row is previewed, which is what Abrir relies on right after
    // loading. The list has at least one row by then.
    FDados->IrPara(atual.isValid() ? atual.row() : 0);
    const QByteArray pdf = FDados->Valor(FCampoPDF).toByteArray();
    // The viewer is made once and then only given new bytes. FVisualizar is a QPointer, so it
    // turns null if the viewer is destroyed and the next call makes another.
    if (!FVisualizar)
        FVisualizar = TfrmVisualizarPDF::Incorporar(pnlVisualizar, false, pdf);
    else
        FVisualizar->Atualizar(pdf);
    if (FVisualizar && FVisualizar->parentWidget() == pnlVisualizar && pnlVisualizar->layout()->indexOf(FVisualizar) < 0)
        pnlVisualizar->layout()->addWidget(FVisualizar);
}

QList<QPair<QString, QByteArray>> TfrmSelecionarPDF::Selecionados() const
{
    QList<QPair<QString, QByteArray>> lista;
    for (const QModelIndex &indice : grdPDF->selectionModel()->selectedRows()) {
        const QModelIndex origem = grdPDF->IndiceOrigem(indice);
        if (!origem.isValid())
            continue;
        // Reading a row moves the shared cursor, even in this const method; afterwards it stands
        // on the last row collected, not on the one previewed.
        FDados->IrPara(origem.row());
        lista.append({FDados->Valor(FCampoID).toString(), FDados->Valor(FCampoPDF).toByteArray()});
    }
    return lista;
}

QList<QPair<QString, QByteArray>> TfrmSelecionarPDF::Selecionar(const QString &campoID, const QString &campoPDF,
                                                                const QString &sql, const TValoresSQL &valores,
                                                                QWidget *pai)
{
    TfrmSelecionarPDF janela(pai);
    if (!janela.Abrir(campoID, campoPDF, sql, valores)) {
        Dialogos().Mensagem(QStringLiteral("Selecionar PDF"), QStringLiteral("Não há arquivo PDF para selecionar!"),
                            IDialogos::TIcone::Aviso);
        return {};
    }
    if (janela.exec() != QDialog::Accepted)
        return {};
    // The ids and bytes are copied out before janela, and the data set it owns, go out of scope.
    return janela.Selecionados();
}

#include "moc_frmSelecionarPDF.cpp"
