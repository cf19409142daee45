#include "JanelasRelatorios.h"

#include "Despachante.h"
#include "frmRelLevantamentoDebitos.h"
#include "F_MaiorDevedor.h"
#include "F_RelDevedores.h"
#include "frmRelExtratoPagamento.h"

void RegistrarJanelasRelatorios()
{
    RegistrarJanela(QStringLiteral("TfrmRelLevantamentoDebitos"),
                    [](QWidget *dono) { return new TfrmRelLevantamentoDebitos(dono); });
    RegistrarJanela(QStringLiteral("TfrmRelExtratoPagamento"),
                    [](QWidget *dono) { return new TfrmRelExtratoPagamento(dono); });
    RegistrarJanela(QStringLiteral("TF_RelDevedores"), [](QWidget *dono) { return new TF_RelDevedores(dono); });
    RegistrarJanela(QStringLiteral("TF_MaiorDevedor"), [](QWidget *dono) { return new TF_MaiorDevedor(dono); });
}
