/*
 * Registers the persons' windows with the dispatcher, pairing each class name with a function that
 * creates the window for a given owner. The name is the lookup key, so callers must ask for
 * exactly this text.
 */
#include "JanelasPessoas.h"

#include "Despachante.h"
#include "F_CadastroPessoas.h"
#include "frmCadPessoaContribuinte.h"
#include "frmUnificacaoPessoas.h"

void RegistrarJanelasPessoas()
{
    RegistrarJanela(QStringLiteral("TfrmCadPessoaContribuinte"),
                    [](QWidget *dono) -> TF_Padrao * { return new TfrmCadPessoaContribuinte(dono); });
    RegistrarJanela(QStringLiteral("TfrmUnificacaoPessoas"),
                    [](QWidget *dono) -> TF_Padrao * { return new TfrmUnificacaoPessoas(dono); });
    RegistrarJanela(QStringLiteral("TF_CadastroPessoas"),
                    [](QWidget *dono) -> TF_Padrao * { return new TF_CadastroPessoas(dono); });
}
