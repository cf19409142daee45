/*
 * Gives the main window's dispatcher one factory for each agreement window, keyed by the window's
 * class name as text. Each factory is a lambda that captures nothing and builds its window with
 * new, passing on the owner widget it receives when called. No state is kept here, and the entries
 * do not depend on one another.
 */
#include "JanelasAcordos.h"

#include "Despachante.h"
#include "F_AcordoPorLote.h"
#include "F_AtualizarAcordo.h"
#include "F_CadTipoAcordo.h"
#include "F_CancelamentoEmLote.h"
#include "frmCancelamentoAcordo.h"
#include "frmCancelarAcordos.h"
#include "frmConsultaLotesAcCancel.h"
#include "frmReativacaoEmLote.h"
#include "F_Manut_Acordos.h"
#include "F_REL_01.h"
#include "frmSituacaoCarnes.h"

// The key is plain text that the compiler does not compare with the class. Renaming a class leaves
// its old key behind, and whoever opens the window by name must use exactly the text registered
// here.
void RegistrarJanelasAcordos()
{
    RegistrarJanela(QStringLiteral("TF_CadTipoAcordo"), [](QWidget *dono) { return new TF_CadTipoAcordo(dono); });
    // Cancellation and reactivation of agreements.
    RegistrarJanela(QStringLiteral("TF_CancelamentoEmLote"), [](QWidget *dono) { return new TF_CancelamentoEmLote(dono); });
    RegistrarJanela(QStringLiteral("TfrmReativacaoEmLote"), [](QWidget *dono) { return new TfrmReativacaoEmLote(dono); });
    RegistrarJanela(QStringLiteral("TfrmConsultaLotesAcCancel"),
                    [](QWidget *dono) { return new TfrmConsultaLotesAcCancel(dono); });
    RegistrarJanela(QStringLiteral("TfrmCancelarAcordos"), [](QWidget *dono) { return new TfrmCancelarAcordos(dono); });
    RegistrarJanela(QStringLiteral("TF_AcordoPorLote"), [](QWidget *dono) { return new TF_AcordoPorLote(dono); });
    RegistrarJanela(QStringLiteral("TF_AtualizarAcordo"), [](QWidget *dono) { return new TF_AtualizarAcordo(dono); });
    RegistrarJanela(QStringLiteral("TF_Manut_Acordos"), [](QWidget *dono) { return new TF_Manut_Acordos(dono); });
    // The agreement statement and the agreements by situation.
    RegistrarJanela(QStringLiteral("TF_REL_01"), [](QWidget *dono) { return new TF_REL_01(dono); });
    RegistrarJanela(QStringLiteral("TfrmSituacaoCarnes"), [](QWidget *dono) { return new TfrmSituacaoCarnes(dono); });
}
