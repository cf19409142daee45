#include "Frame_Layout.h"

#include <QHBoxLayout>
#include <QPushButton>

TFrame_Layout::TFrame_Layout(QWidget *pai)
    : QFrame(pai)
{
    auto *botoes = new QHBoxLayout(this);
    const auto botao = [&](const QString &texto) {
        auto *b = new QPushButton(texto, this);
        b->setEnabled(false);
        botoes->addWidget(b);
        return b;
    };
    BT_Opcoes = botao(tr("&Opções"));
    BT_Novo = botao(tr("&Novo"));
    BT_Editar = botao(tr("E&ditar"));
    BT_EditarRel = botao(tr("&Relatório"));
    BT_Excluir = botao(tr("E&xcluir"));
    BT_Salvar = botao(tr("Sal&var"));
    BT_Cancelar = botao(tr("Canc&elar"));
    BT_Imprimir = botao(tr("Im&primir"));
    BT_Visualizar = botao(tr("&Visualizar"));
    BT_Param = botao(tr("Para&m."));
    BT_Fechar = botao(tr("&Fechar"));
}

TFrame_Layout::~TFrame_Layout() = default;

void TFrame_Layout::FrameOn(int ATipoRelatorio, TConjuntoDados *ARxQuery, bool AFechar)
{
    FTipoRelatorio = ATipoRelatorio;
    FTB_Dados = ARxQuery;
    FTabelas.clear();
    BT_Fechar->setVisible(AFechar);
}

void TFrame_Layout::FrameOn(int ATipoRelatorio, const QList<TConjuntoDados *> &ATabelas, bool AFechar)
{
    FTipoRelatorio = ATipoRelatorio;
    FTB_Dados = nullptr;
    FTabelas = ATabelas;
    BT_Fechar->setVisible(AFechar);
}

void TFrame_Layout::BT_OpcoesClick() {}
void TFrame_Layout::BT_NovoClick() {}
void TFrame_Layout::BT_EditarRelClick() {}
void TFrame_Layout::BT_VisualizarClick() {}
void TFrame_Layout::BT_ImprimirClick() {}
void TFrame_Layout::BT_FecharClick() {}
