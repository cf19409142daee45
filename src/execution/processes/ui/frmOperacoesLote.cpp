/*
 * Copies the rows that qualify from the caller's dataset into a private one, shows them in a grid,
 * and suspends all of them under a single occurrence. SuspenderDebitos is the way in: it builds
 * the window, leaves early when the copy is empty, and otherwise runs it modally. ExecutarClick
 * takes the whole list, not the selected row, through confirmation, occurrence, run and list of
 * refusals. FProcessou carries the answer back after the window has closed.
 */
#include "frmOperacoesLote.h"

#include "AcaoJanela.h"
#include "ConjuntoDados.h"
#include "ControleProgressoJanela.h"
#include "Dialogos.h"
#include "FuncoesDataSet.h"
#include "FuncoesDivida.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ProcessoOcorrencia.h"
#include "SuspensaoLoteExecucao.h"
#include "TravaFechamento.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmOperacoesLote::TfrmOperacoesLote(TConjuntoDados &processos, const QString &chave, QWidget *pai)
    : QDialog(pai), FChave(chave), FLista(std::make_unique<TConjuntoDados>(QStringLiteral("cdsExecucao")))
{
    setWindowTitle(QStringLiteral("Suspensão de Débitos de Processos em Lote"));
    resize(900, 520);
    auto *layout = new QVBoxLayout(this);
    grdProcessos = new TGradeKolt(this);
    grdProcessos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdProcessos->setSelectionMode(QAbstractItemView::SingleSelection);
    grdProcessos->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(grdProcessos, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnExecutar = new QPushButton(QStringLiteral("&Suspender"), this);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    ImgBotao(btnExecutar, 42);
    ImgBotao(btnFechar, 24);
    botoes->addWidget(btnExecutar);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);

    // A copy of the caller's rows that may be suspended.
    CopiarCampos(processos, *FLista, true);
    FLista->CriarDados();
    // The walk moves the caller's own cursor and leaves it past the last row. A row with STATUS 1,
    // for instance, is passed over, while 0 and 2 are copied.
    for (processos.Primeiro(); !processos.Fim(); processos.Proximo()) {
        const int status = processos.Valor(QStringLiteral("STATUS")).toInt();
        if (status == 0 || status == 2)
            CopiarRegistro(processos, *FLista);
    }
    FLista->Primeiro();
    grdProcessos->setModel(FLista.get());

    connect(btnExecutar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { ExecutarClick(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

// FLista is a member and is destroyed before QWidget deletes the child grid, so the grid lets go
// of its model first.
TfrmOperacoesLote::~TfrmOperacoesLote()
{
    grdProcessos->setModel(nullptr);
}

void TfrmOperacoesLote::ExecutarClick()
{
    const QList<TProcessoSuspensao> processos = TSuspensaoLoteExecucao::Qualificados(*FLista);
    if (!Dialogos().Pergunta(QStringLiteral("Confirmação"), TSuspensaoLoteExecucao::Pergunta(int(processos.size()))))
        return;
    TInfoOcorrencia ocorrencia;
    ocorrencia.Confirmado = InformaProcesso(ocorrencia.TipoOcorrencia, ocorrencia.IdOcorrencia, ocorrencia.Historico,
                                            TSuspensaoLoteExecucao::Motivo, ocorrencia.Data, ocorrencia.Processo);
    if (!ocorrencia.Confirmado) {
        Dialogos().Mensagem(QStringLiteral("Atenção!"), QStringLiteral("Preenchimento do Processo é obrigatório!"),
                            IDialogos::TIcone::Aviso);
        reject();
        return;
    }
    // Set before the run starts, so the caller is told of a run even when every process is
    // refused.
    FProcessou = true;
    QList<TRecusaLote> recusas;
    {
        // The inner block ends the close lock and the progress window before the refusals are
        // shown and accept() closes the dialog.
        TTravaFechamento trava(this);
        TControleProgressoJanela progresso(this, windowTitle());
        recusas = TSuspensaoLoteExecucao::Suspender(processos, ocorrencia, FChave, &progresso);
    }
    Dialogos().MostrarRecusas(recusas, QStringLiteral("Processos não suspensos"));
    accept();
}

bool TfrmOperacoesLote::SuspenderDebitos(TConjuntoDados &processos, const QString &chave, QWidget *pai)
{
    TfrmOperacoesLote janela(processos, chave, pai);
    if (janela.Lista().Vazio()) {
        Dialogos().Mensagem(QStringLiteral("Atenção!"), QStringLiteral("Não há processos para suspender!"),
                            IDialogos::TIcone::Aviso);
        return false;
    }
    janela.exec();
    return janela.Processou();
}
