/*
 * Wraps the court-costs frame as a page of the process window and opens it on a process with the
 * rights that the process's status allows.
 */
#include "PaginaDespesasProcesso.h"

#include "FrameDespesasJudiciais.h"
#include "FrameTramitacoes.h"
#include "PaginasProcesso.h"

#include <QPushButton>

#include <QVBoxLayout>

TPaginaDespesasProcesso::TPaginaDespesasProcesso(QWidget *pai)
    : QWidget(pai)
{
    setObjectName(QStringLiteral("PaginaDespesasProcesso"));
    FrameDespesas = new TFrameDespesasJudiciais(this);
    // The process window words two of the frame's hints its own way.
    FrameDespesas->FrameTramitacoes->btnEditar->setToolTip(QStringLiteral("Edita a Despesa Selecionada"));
    FrameDespesas->FrameTramitacoes->btnExcluir->setToolTip(QStringLiteral("Exclui a Despesa Selecionada"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FrameDespesas);
}

void TPaginaDespesasProcesso::Abrir(int execucao, int statusProcesso)
{
    // Worked out at every opening because it depends on the status passed in; Gerencia and Botoes
    // go to the frame separately.
    const TDireitosDespesas direitos = DireitosDespesasProcesso(statusProcesso);
    FrameDespesas->FrameOn(execucao, direitos.Gerencia, direitos.Botoes);
}
