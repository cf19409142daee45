#include "JanelasInscricao.h"

#include "Despachante.h"
#include "frmLivros.h"
#include "frmLivrosModelo.h"

void RegistrarJanelasInscricao()
{
    RegistrarJanela(QStringLiteral("TfrmLivros"), [](QWidget *dono) { return new TfrmLivros(dono); });
    RegistrarJanela(QStringLiteral("TfrmLivrosModelo"), [](QWidget *dono) { return new TfrmLivrosModelo(dono); });
}
