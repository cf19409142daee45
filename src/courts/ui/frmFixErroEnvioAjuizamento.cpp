/*
 * Lists the executions whose sending needs correcting and opens the e-SAJ query on the chosen one.
 * The constructor builds the grid over FExecucoes and then fills it through Atualizar().
 * CorrigirSituacao() hands the current execution to the query and calls Atualizar() again, so that
 * a changed situation shows at once.
 */
#include "frmFixErroEnvioAjuizamento.h"

#include "AcaoJanela.h"
#include "JanelaEmbutida.h"
#include "ConsultaLotesAjuizamento.h"
#include "GradeKolt.h"
#include "MenuGrade.h"
#include "SincronizaGrade.h"
#include "frmConsultaProcessoESAJ.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmFixErroEnvioAjuizamento::TfrmFixErroEnvioAjuizamento(QWidget *dono, QWidget *pai)
    : TF_Padrao(QStringLiteral("Correção de Erro de Envio"), dono)
    , FExecucoes(QStringLiteral("qryExecucoes"))
{
    // The grid must exist and be bound to FExecucoes before Atualizar() hides its columns and
    // groups it.
    Construir();
    EmbutirJanela(this, pai);
    ExecutarAcao(this, [this] { Atualizar(); }, windowTitle());
    show();
}

TfrmFixErroEnvioAjuizamento::~TfrmFixErroEnvioAjuizamento() = default;

void TfrmFixErroEnvioAjuizamento::Construir()
{
    setObjectName(QStringLiteral("frmFixErroEnvioAjuizamento"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    grdExecucoes = new TGradeKolt(this);
    grdExecucoes->setObjectName(QStringLiteral("grdExecucoes"));
    grdExecucoes->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdExecucoes->setModel(&FExecucoes);
    PadronizaCxGridDBTableView(grdExecucoes);
    SincronizarGradeConjunto(grdExecucoes, &FExecucoes);
    grdExecucoes->DefinirResumos({{QStringLiteral("ID_EXECUCAO"), TTipoResumo::Contagem, QStringLiteral("0")}});
    layout->addWidget(grdExecucoes, 1);
    auto *botoes = new QHBoxLayout;
    btCorrigir = new QPushButton(QStringLiteral("&Corrigir Situação"), this);
    btFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    botoes->addStretch();
    botoes->addWidget(btCorrigir);
    botoes->addWidget(btFechar);
    layout->addLayout(botoes);
    connect(btCorrigir, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { CorrigirSituacao(); }, windowTitle()); });
    connect(btFechar, &QPushButton::clicked, this, [this] { FecharJanela(); });
}

void TfrmFixErroEnvioAjuizamento::Atualizar()
{
    // Reopening the dataset loses the current row, so its ID is kept and located again below; an
    // empty or closed dataset leaves it invalid.
    const QVariant atual = FExecucoes.Ativo() && !FExecucoes.Vazio() ? FExecucoes.Valor(QStringLiteral("ID_EXECUCAO")) : QVariant();
    TConsultaLotesAjuizamento::PrepararErrosEnvio(FExecucoes);
    // Not shown: the lot is the group, the send status always the same.
    FExecucoes.Abrir();
    // The lot grouping is set only when there is none, so a grouping the clerk chose survives
    // later refreshes.
    if (!grdExecucoes->Agrupada())
        grdExecucoes->DefinirAgrupamento({{QStringLiteral("DS_LOTE"), false}});
    grdExecucoes->setColumnHidden(FExecucoes.IndiceCampo(QStringLiteral("ST_ENVIO")), true);
    grdExecucoes->ExpandirTudo();
    if (atual.isValid())
        FExecucoes.Localizar(QStringLiteral("ID_EXECUCAO"), atual);
}

void TfrmFixErroEnvioAjuizamento::CorrigirSituacao()
{
    // Does nothing without a current execution, or while a query window is already open.
    if (!FExecucoes.Ativo() || FExecucoes.Vazio() || TfrmConsultaProcessoESAJ::Aberta())
        return;
    TfrmConsultaProcessoESAJ::AbrirConsulta(QString(), QString(), FExecucoes.Valor(QStringLiteral("ID_EXECUCAO")).toInt(), this);
    Atualizar();
}
