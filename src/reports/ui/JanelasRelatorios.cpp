#include "JanelasRelatorios.h"

#include "Despachante.h"
#include "frmRelLevantamentoDebitos.h"
#include "F_MaiorDevedor.h"
#include "F_RelDevedores.h"
#include "frmRelExtratoPagamento.h"
#include "F_Aditamento.h"
#include "F_Baixas.h"
#include "F_Recebimento.h"
#include "F_TipoCarne1.h"
#include "frmDividasAgrupadasPorAno.h"

void RegistrarJanelasRelatorios()
{
    RegistrarJanela(QStringLiteral("TfrmRelLevantamentoDebitos"),
                    [](QWidget *dono) { return new TfrmRelLevantamentoDebitos(dono); });
    RegistrarJanela(QStringLiteral("TfrmRelExtratoPagamento"),
                    [](QWidget *dono) { return new TfrmRelExtratoPagamento(dono); });
    RegistrarJanela(QStringLiteral("TF_RelDevedores"), [](QWidget *dono) { return new TF_RelDevedores(dono); });
    RegistrarJanela(QStringLiteral("TF_MaiorDevedor"), [](QWidget *dono) { return new TF_MaiorDevedor(dono); });
    RegistrarJanela(QStringLiteral("TF_Baixas"), [](QWidget *dono) { return new TF_Baixas(dono); });
    RegistrarJanela(QStringLiteral("TF_Recebimento"), [](QWidget *dono) { return new TF_Recebimento(dono); });
    RegistrarJanela(QStringLiteral("TfrmDividasAgrupadasPorAno"),
                    [](QWidget *dono) { return new TfrmDividasAgrupadasPorAno(dono); });
    RegistrarJanela(QStringLiteral("TF_TipoCarne1"), [](QWidget *dono) { return new TF_TipoCarne1(dono); });
    RegistrarJanela(QStringLiteral("TF_Aditamento"), [](QWidget *dono) { return new TF_Aditamento(dono); });
}
