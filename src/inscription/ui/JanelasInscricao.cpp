/*
 * Ties each window's class name to a small factory, so that the dispatcher can build the window
 * from its name under the owner it passes in. Registering builds no window; that happens when a
 * factory is run.
 */
#include "JanelasInscricao.h"

#include "Despachante.h"
#include "F_Certidao.h"
#include "F_InscDivida_porLote.h"
#include "TelasInscricaoIndividual.h"
#include "frmCertidoesEmitidas.h"
#include "frmLivros.h"
#include "frmLivrosModelo.h"
#include "frm_inscricao_livro.h"

void RegistrarJanelasInscricao()
{
    RegistrarJanela(QStringLiteral("TfrmLivros"), [](QWidget *dono) { return new TfrmLivros(dono); });
    RegistrarJanela(QStringLiteral("TF_InscDivida_porLote"),
                    [](QWidget *dono) { return new TF_InscDivida_porLote(dono); });
    RegistrarJanela(QStringLiteral("TfrmCertidoesEmitidas"),
                    [](QWidget *dono) { return new TfrmCertidoesEmitidas(dono); });
    // This window comes from its own Criar function instead of a plain new, so Criar decides what
    // the dispatcher receives.
    RegistrarJanela(QStringLiteral("TF_Certidao"), [](QWidget *dono) { return TF_Certidao::Criar(dono); });
    RegistrarJanela(QStringLiteral("TfrmLivrosModelo"), [](QWidget *dono) { return new TfrmLivrosModelo(dono); });
    RegistrarJanela(QStringLiteral("Tfrm_inscricao_livro"), [](QWidget *dono) { return new Tfrm_inscricao_livro(dono); });
}
