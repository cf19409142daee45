#include "JanelasInscricao.h"

#include "Despachante.h"
#include "F_Certidao.h"
#include "F_InscDivida_porLote.h"
#include "frmCertidoesEmitidas.h"
#include "frmLivros.h"
#include "frmLivrosModelo.h"

void RegistrarJanelasInscricao()
{
    RegistrarJanela(QStringLiteral("TfrmLivros"), [](QWidget *dono) { return new TfrmLivros(dono); });
    RegistrarJanela(QStringLiteral("TF_InscDivida_porLote"),
                    [](QWidget *dono) { return new TF_InscDivida_porLote(dono); });
    RegistrarJanela(QStringLiteral("TfrmCertidoesEmitidas"),
                    [](QWidget *dono) { return new TfrmCertidoesEmitidas(dono); });
    RegistrarJanela(QStringLiteral("TF_Certidao"), [](QWidget *dono) { return TF_Certidao::Criar(dono); });
    RegistrarJanela(QStringLiteral("TfrmLivrosModelo"), [](QWidget *dono) { return new TfrmLivrosModelo(dono); });
}
