#include "JanelasAcordos.h"

#include "Despachante.h"
#include "F_AcordoPorLote.h"
#include "F_AtualizarAcordo.h"
#include "F_CadTipoAcordo.h"

void RegistrarJanelasAcordos()
{
    RegistrarJanela(QStringLiteral("TF_CadTipoAcordo"), [](QWidget *dono) { return new TF_CadTipoAcordo(dono); });
    RegistrarJanela(QStringLiteral("TF_AcordoPorLote"), [](QWidget *dono) { return new TF_AcordoPorLote(dono); });
    RegistrarJanela(QStringLiteral("TF_AtualizarAcordo"), [](QWidget *dono) { return new TF_AtualizarAcordo(dono); });
}
