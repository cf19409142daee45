/*
 * Lets the user pick several protocol subjects and hands their codes back to the caller. The
 * constructor builds the grid over quAssuntos and opens it; btOkClick turns the selected rows into
 * codes in Assuntos before accepting. Cancelling closes without filling Assuntos, so the caller
 * reads it after Accepted.
 */
#include "frmLigaAssunto.h"

#include "ConjuntoDados.h"
#include "GradeKolt.h"
#include "TiposOcorrencias.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

TfrmLigaAssunto::TfrmLigaAssunto(QWidget *pai)
    : QDialog(pai)
{
    setObjectName(QStringLiteral("frmLigaAssunto"));
    setWindowTitle(QStringLiteral("Assuntos Protocolo"));
    setModal(true);
    resize(520, 360);

    quAssuntos = new TConjuntoDados(QStringLiteral("quAssuntos"), this);
    DefinirAssuntosProtocoloAtivos(*quAssuntos);

    auto *principal = new QVBoxLayout(this);
    grdAssuntos = new TGradeKolt(this);
    grdAssuntos->setObjectName(QStringLiteral("grdAssuntos"));
    grdAssuntos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdAssuntos->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grdAssuntos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAssuntos->setModel(quAssuntos);
    grdAssuntos->horizontalHeader()->setStretchLastSection(true);
    principal->addWidget(grdAssuntos, 1);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btOk = new QPushButton(QStringLiteral("&Ok"), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btCancelar->setObjectName(QStringLiteral("btCancelar"));
    botoes->addWidget(btOk);
    botoes->addWidget(btCancelar);
    principal->addLayout(botoes);

    connect(btOk, &QPushButton::clicked, this, &TfrmLigaAssunto::btOkClick);
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);

    quAssuntos->Abrir();
    grdAssuntos->resizeColumnsToContents();
}

void TfrmLigaAssunto::btOkClick()
{
    // Starts from an empty list so that codes of an earlier run do not add up. With no row
    // selected the dialog still accepts, and Assuntos stays empty.
    Assuntos.clear();
    const int coluna = quAssuntos->IndiceCampo(QStringLiteral("CODIGO_ASSUNTO"));
    for (const QModelIndex &linha : grdAssuntos->selectionModel()->selectedRows()) {
        // A grid row is not taken for a dataset row: IndiceOrigem translates it before quAssuntos
        // is read.
        const QModelIndex origem = grdAssuntos->IndiceOrigem(linha);
        Assuntos.append(quAssuntos->data(quAssuntos->index(origem.row(), coluna), Qt::EditRole).toInt());
    }
    // Ascending codes whatever the order of selection: picking 7 and then 3 gives 3, 7.
    std::sort(Assuntos.begin(), Assuntos.end());
    accept();
}

#include "moc_frmLigaAssunto.cpp"
