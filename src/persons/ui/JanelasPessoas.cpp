#include "JanelasPessoas.h"

#include "Despachante.h"
#include "frmCadPessoaContribuinte.h"

void RegistrarJanelasPessoas()
{
    RegistrarJanela(QStringLiteral("TfrmCadPessoaContribuinte"),
                    [](QWidget *dono) -> TF_Padrao * { return new TfrmCadPessoaContribuinte(dono); });
}
