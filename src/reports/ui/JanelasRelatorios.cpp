#include "JanelasRelatorios.h"

#include "Despachante.h"
#include "frmRelLevantamentoDebitos.h"

void RegistrarJanelasRelatorios()
{
    RegistrarJanela(QStringLiteral("TfrmRelLevantamentoDebitos"),
                    [](QWidget *dono) { return new TfrmRelLevantamentoDebitos(dono); });
}
