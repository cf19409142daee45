#include "JanelasExecucaoLotes.h"

#include "Despachante.h"
#include "frmListaBloqueioExecucao.h"
#include "frmTiposProcuradoria.h"

void RegistrarJanelasExecucaoLotes()
{
    RegistrarJanela(QStringLiteral("TfrmListaBloqueioExecucao"),
                    [](QWidget *dono) { return new TfrmListaBloqueioExecucao(dono); });
    RegistrarJanela(QStringLiteral("TfrmTiposProcuradoria"), [](QWidget *dono) { return new TfrmTiposProcuradoria(dono); });
}
