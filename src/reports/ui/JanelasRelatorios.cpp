#include "JanelasRelatorios.h"

#include "Despachante.h"
#include "frmRelLevantamentoDebitos.h"
#include "F_MaiorDevedor.h"
#include "F_RelDevedores.h"
#include "frmRelExtratoPagamento.h"
#include "F_CancPorPoeriodo.h"
#include "F_Relatorio_Divida.h"
#include "frmFiltroRelExecucoesOcorrencias.h"
#include "frmLancamentos.h"
#include "frmRelExecucoesPeriodo.h"
#include "frmRelNotificacaoDivida.h"

void RegistrarJanelasRelatorios()
{
    RegistrarJanela(QStringLiteral("TfrmRelLevantamentoDebitos"),
                    [](QWidget *dono) { return new TfrmRelLevantamentoDebitos(dono); });
    RegistrarJanela(QStringLiteral("TfrmRelExtratoPagamento"),
                    [](QWidget *dono) { return new TfrmRelExtratoPagamento(dono); });
    RegistrarJanela(QStringLiteral("TF_RelDevedores"), [](QWidget *dono) { return new TF_RelDevedores(dono); });
    RegistrarJanela(QStringLiteral("TF_MaiorDevedor"), [](QWidget *dono) { return new TF_MaiorDevedor(dono); });
    // The period reports.
    RegistrarJanela(QStringLiteral("TF_Relatorio_Divida"), [](QWidget *dono) { return new TF_Relatorio_Divida(dono); });
    RegistrarJanela(QStringLiteral("TF_CancPorPoeriodo"), [](QWidget *dono) { return new TF_CancPorPoeriodo(dono); });
    RegistrarJanela(QStringLiteral("TfrmRelExecucoesPeriodo"),
                    [](QWidget *dono) { return new TfrmRelExecucoesPeriodo(dono); });
    RegistrarJanela(QStringLiteral("TfrmFiltroRelExecucoesOcorrencias"),
                    [](QWidget *dono) { return new TfrmFiltroRelExecucoesOcorrencias(dono); });
    RegistrarJanela(QStringLiteral("TfrmLancamentos"), [](QWidget *dono) { return new TfrmLancamentos(dono); });
    RegistrarJanela(QStringLiteral("TfrmRelNotificacaoDivida"),
                    [](QWidget *dono) { return new TfrmRelNotificacaoDivida(dono); });
}
