/*
 * Places the shared occurrences panel in a page and passes each request straight on to it. The
 * panel is made in the constructor, so the methods can rely on it, and the page keeps no other
 * state.
 */
#include "PaginaHistoricoProcesso.h"

#include "Frame_Ocorrencias.h"

#include <QVBoxLayout>

TPaginaHistoricoProcesso::TPaginaHistoricoProcesso(QWidget *pai)
    : QWidget(pai)
{
    setObjectName(QStringLiteral("PaginaHistoricoProcesso"));
    FrameOcorrencias = new TFrame_Ocorrencias(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FrameOcorrencias);
}

void TPaginaHistoricoProcesso::Abrir(int execucao, bool gerencia)
{
    FrameOcorrencias->FrameOn(QStringLiteral("KOPR"), execucao, gerencia);
}

bool TPaginaHistoricoProcesso::EmEdicao() const
{
    return FrameOcorrencias->ManutOcorrencia();
}

void TPaginaHistoricoProcesso::NovaOcorrencia()
{
    FrameOcorrencias->Bt_IncOcoClick();
}
