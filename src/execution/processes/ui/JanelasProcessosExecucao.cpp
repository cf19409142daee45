#include "JanelasProcessosExecucao.h"

#include "Despachante.h"
#include "frmPenhora.h"
#include "frmProcessosExecucao.h"

void RegistrarJanelasProcessosExecucao()
{
    // The dispatcher raises the open instance instead of making another.
    RegistrarJanela(QStringLiteral("TfrmProcessosExecucao"),
                    [](QWidget *dono) { return new TfrmProcessosExecucao(dono); });
    RegistrarJanelaPenhora();
}
