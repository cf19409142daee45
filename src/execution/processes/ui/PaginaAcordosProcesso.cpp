/*
 * Hosts the agreements frame on one execution process and puts the window's conditions around what
 * the frame does. The constructor turns the frame's callbacks into signals and routes its actions
 * through Acao, which runs the pending-transaction and auction checks first. Abrir reads the
 * process and hands its data to the frame. FExecucao and FStatus, stored once the process proves
 * to have a debt, are what Acao and the button lock read later, so Abrir must have succeeded
 * before either means anything.
 */
#include "PaginaAcordosProcesso.h"

#include "AcaoJanela.h"
#include "AcordosProcesso.h"
#include "BotoesAcordoDivida.h"
#include "BotoesFrameAcordos.h"
#include "CodigosAcordo.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "Frame_Acordos.h"
#include "FuncoesDB.h"
#include "FuncoesDatas.h"
#include "GradeKolt.h"
#include "LimitesLeilao.h"
#include "ManutCarneKOLT.h"

#include <QCheckBox>
#include <QDateTime>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TPaginaAcordosProcesso::TPaginaAcordosProcesso(bool gerencia, QWidget *pai)
    : QWidget(pai)
{
    setObjectName(QStringLiteral("PaginaAcordosProcesso"));
    Frame = new TFrame_Acordos(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Frame);
    Frame->Incializar(gerencia, TTipoCarne::tcExecucao);
    Frame->FOnRefresh = [this] { emit ProcessoAlterado(); };
    Frame->FOnUpdate = [this](const QString &dividas) { emit DividasAlteradas(dividas); };
    // The frame hands over the action's name and the work itself, and Acao decides when executar
    // runs. A check that throws there leaves the work undone.
    Frame->AcaoNoHost = [this](const QString &acao, const std::function<void()> &executar) { Acao(acao, executar); };
    // After the frame's own handlers, which enable its buttons again.
    connect(Frame->chkCancelados, &QCheckBox::toggled, this, [this] { BloquearParcelas(); });
    connect(Frame->grdAcordos, &QAbstractItemView::clicked, this, [this] { BloquearParcelas(); });
}

bool TPaginaAcordosProcesso::Abrir(int execucao)
{
    bool aberta = false;
    // The answer stays false unless Entrar returns, so a load broken off midway does not count as
    // opened.
    ExecutarAcao(this, [&] { aberta = Entrar(execucao); });
    return aberta;
}

bool TPaginaAcordosProcesso::Entrar(int execucao)
{
    const TAcordoProcesso processo = LerAcordoProcesso(execucao);
    // Tested before any field is stored: a refused process leaves the page and the frame on the
    // data of the previous one.
    if (processo.Divida == 0) {
        Dialogos().Mensagem(QStringLiteral("Gerar Acordo"),
                            QStringLiteral("Não há dívida no processo de execução selecionado para a geração de acordo."),
                            IDialogos::TIcone::Aviso);
        return false;
    }
    FExecucao = execucao;
    FStatus = processo.Status;
    Frame->Lbl_FAcordo->clear();
    Frame->Lbl_FAcordo->setVisible(true);
    Frame->FProcessoExcluido = processo.Removido;
    Frame->FIdExecucao = execucao;
    Frame->FInscricao = processo.Inscricao;
    Frame->FDevedor = processo.Devedor;
    Frame->FModulo = processo.Modulo;
    Frame->StatusExecucaoHost = processo.Status;
    Frame->Pesquisar(processo.Divida, processo.Carne, execucao, processo.DataEnvio, processo.Status);
    Frame->FrameOn();

    TConjuntoDados &carnes = Frame->PesqCarne().QueryCarnes();
    for (const QString &coluna : ColunasMultaJurosOcultas()) {
        const int indice = carnes.IndiceCampo(coluna);
        // A column the query does not bring has a negative index and is passed over.
        if (indice >= 0)
            Frame->grdAcordos->setColumnHidden(indice, true);
    }
    // The grid's model is set by the first search; a move in it enables
    // the frame's buttons again.
    if (Frame->grdAcordos->selectionModel())
        connect(Frame->grdAcordos->selectionModel(), &QItemSelectionModel::currentChanged, this,
                &TPaginaAcordosProcesso::BloquearParcelas, Qt::UniqueConnection);
    // The connections lock the buttons at a later click or move; the state left by this load has
    // to be locked here.
    BloquearParcelas();
    return true;
}

bool TPaginaAcordosProcesso::EmManutencao() const
{
    return Frame->Ciclo().EmEdicao();
}

bool TPaginaAcordosProcesso::AlteracoesPendentes() const { return Frame->AlteracoesPendentes(); }
void TPaginaAcordosProcesso::SalvarAlteracoes() { Frame->SalvarAlteracoes(); }
void TPaginaAcordosProcesso::DescartarAlteracoes() { Frame->DescartarAlteracoes(); }
void TPaginaAcordosProcesso::NovoAcordo() { Frame->BTN_IncluirClick(); }
void TPaginaAcordosProcesso::Simular() { Frame->SimulacaodeAcordo1Click(); }

// A cancelled process keeps its agreements as they are.
void TPaginaAcordosProcesso::BloquearParcelas()
{
    // In other statuses nothing is touched, so the frame's own enabling stands. This method turns
    // buttons off and leaves turning them on to the frame.
    if (FStatus != 4)
        return;
    for (QPushButton *botao : {Frame->btnBaixar, Frame->btnCarne, Frame->btnEditar})
        botao->setEnabled(false);
}

void TPaginaAcordosProcesso::Acao(const QString &acao, const std::function<void()> &executar)
{
    ValidarTransacao();
    const QDate hoje = ServerNow().date();
    // One action name serves both cancelling and reactivating, and the button's caption tells them
    // apart. Cancelling skips the auction limits, and its signal goes out after executar, so a
    // cancellation that throws announces nothing.
    if (acao == TAcaoAbaAcordo::CancelarReativar && Frame->btnCarne->text() == TextoCarneAcordo(0)) {
        executar();
        emit AcordoCancelado();
        return;
    }
    // The results of these checks are not used: an exception is what stops the action. Actions
    // outside the three named here run without an auction check.
    if (acao == TAcaoAbaAcordo::NovoAcordo || acao == TAcaoAbaAcordo::CancelarReativar)
        VerificarDiasLeilao(LeilaoDoProcesso(FExecucao), hoje);
    else if (acao == TAcaoFrameAcordos::GeraGuia)
        VerificarQuitacaoLeilao(LeilaoDoProcesso(FExecucao), hoje, QStringLiteral("Atenção!"));
    executar();
}
