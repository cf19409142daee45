/*
 * Adds a second grid with the debts of the current process, and their count, to the batch list of
 * TfrmCancelaExecucaoLote in its Processos form. The base constructor builds and loads the process
 * list first; this one then attaches the debts as a detail set and places the new widgets in
 * FCorpo.
 */
#include "frmCancelaProcExecLote.h"

#include "BancoSQL.h"
#include "CadastroDividas.h"
#include "ConjuntoDados.h"
#include "GradeKolt.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmCancelaProcExecLote::TfrmCancelaProcExecLote(QWidget *pai)
    : TfrmCancelaExecucaoLote(TCancelaExecucaoLote::TForma::Processos,
                              QStringLiteral("Cancelar Processo de Execução em Lote"), pai)
{
    FDividas = new TConjuntoDados(QStringLiteral("qryDividas"), this);
    FDividas->DefinirConexao(AliasPadrao);
    FDividas->AdicionarCampo(NovoCampo(QStringLiteral("MODULO"), QMetaType::QString, QStringLiteral("Módulo")));
    FDividas->AdicionarCampo(NovoCampo(QStringLiteral("INSCRICAO"), QMetaType::QString, QStringLiteral("Inscrição")));
    FDividas->AdicionarCampo(NovoCampo(QStringLiteral("D017"), QMetaType::Int, QStringLiteral("Nº Inscrição")));
    FDividas->AdicionarCampo(NovoCampo(QStringLiteral("D028"), QMetaType::QString, QStringLiteral("Ano de inscrição")));
    FDividas->AdicionarCampo(NovoCampo(QStringLiteral("D000"), QMetaType::Int, QStringLiteral("Ref. Divida")));
    FDividas->AdicionarCampo(NovoCampo(QStringLiteral("D029"), QMetaType::Int, QStringLiteral("Situação")));
    FDividas->DefinirSQL(TCancelaExecucaoLote::SqlDividasProcesso());
    // Makes the process list the master of this query, which is why it is set before the first
    // Abrir.
    FDividas->DefinirMestre(&Execucoes());
    grdDividas = new TGradeKolt(this);
    grdDividas->setObjectName(QStringLiteral("grdDividas"));
    grdDividas->setModel(FDividas);
    // Shows the status text in place of the numeric code in D029.
    grdDividas->DefinirTextoCelula(QStringLiteral("D029"),
                                   [](int, const QString &texto) { return TCadastroDividas::TextoStatus(texto.toInt()); });
    lblQuantidade = new QLabel(this);
    lblQuantidade->setObjectName(QStringLiteral("lblQuantidade"));
    FCorpo->addWidget(grdDividas, 1);
    FCorpo->addWidget(lblQuantidade);
    // Connected before the first Abrir so that the opening load updates the count too; later
    // resets of the model refresh it in the same way.
    connect(FDividas, &QAbstractItemModel::modelReset, this, [this] {
        lblQuantidade->setText(QStringLiteral("Quantidade: %1").arg(FDividas->Quantidade()));
    });
    // The process list was already loaded by the base constructor, so the debts are opened here
    // explicitly, and only when there is a process to take them from.
    if (Execucoes().Quantidade() > 0)
        FDividas->Abrir();
}

#include "moc_frmCancelaProcExecLote.cpp"
