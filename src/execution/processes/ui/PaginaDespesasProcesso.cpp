#include "PaginaDespesasProcesso.h"

#include "FrameDespesasJudiciais.h"
#include "PaginasProcesso.h"

#include <QVBoxLayout>

TPaginaDespesasProcesso::TPaginaDespesasProcesso(QWidget *pai)
    : QWidget(pai)
{
    setObjectName(QStringLiteral("PaginaDespesasProcesso"));
    FrameDespesas = new TFrameDespesasJudiciais(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FrameDespesas);
}

void TPaginaDespesasProcesso::Abrir(int execucao, int statusProcesso)
{
    const TDireitosDespesas direitos = DireitosDespesasProcesso(statusProcesso);
    FrameDespesas->FrameOn(execucao, direitos.Gerencia, direitos.Botoes);
}
