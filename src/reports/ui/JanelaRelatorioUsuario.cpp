/*
 * Holds the result set, its statement and the dictionary for both user report windows, and gives
 * them one way to let go of a result.
 */
#include "JanelaRelatorioUsuario.h"

#include "ConjuntoDados.h"
#include "DicionarioDados.h"
#include "ServicosDicionario.h"

TJanelaRelatorioUsuario::TJanelaRelatorioUsuario(const QString &titulo, const QString &nomeResultado, QWidget *pai)
    : TF_Padrao(titulo, pai)
    , FResultado(std::make_unique<TConjuntoDados>(nomeResultado))
    , FDicionario(std::make_unique<TDicionario_Dados>())
{
}

TJanelaRelatorioUsuario::~TJanelaRelatorioUsuario()
{
    // Runs before the members are destroyed, so FDicionario is still whole here.
    FDicionario->Deactivate();
}

TConstrutorDeFiltro *TJanelaRelatorioUsuario::Construtor() const
{
    return FDicionario->FilterObj();
}

void TJanelaRelatorioUsuario::FecharResultado()
{
    FResultado->Fechar();
    FResultado->RemoverCampos();
    FSentenca = TSentencaRelatorio();
}
