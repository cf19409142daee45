#include "JanelasDividas.h"

#include "Despachante.h"
#include "F_CadastroDA.h"
#include "F_Rel_02.h"

void RegistrarJanelasDividas()
{
    // The debt register: every debt, or only those without a debt book.
    RegistrarJanela(QStringLiteral("TF_CadastroDA_full"), [](QWidget *dono) { return new TF_CadastroDA_full(dono); });
    RegistrarJanela(QStringLiteral("TF_CadastroDA_compact"),
                    [](QWidget *dono) { return new TF_CadastroDA_compact(dono); });
    // The overdue debts of a taxpayer.
    RegistrarJanela(QStringLiteral("TF_Rel_02"), [](QWidget *dono) { return new TF_Rel_02(dono); });
}
