/*
 * Connects the person and address pickers to plain functions that other libraries can call without
 * knowing the window classes.
 */
#include "SeletoresPessoas.h"

#include "F_Seleciona_Imovel.h"
#include "F_Seleciona_Pessoa.h"
#include "PegarImovel.h"
#include "PegarPessoa.h"
#include "PegarPessoa1.h"

std::unique_ptr<IJanelaSelecaoPessoa> CriarJanelaSelecaoPessoa()
{
    return std::make_unique<TF_Seleciona_Pessoa>();
}

void CarregarTodasPessoas(bool carregar)
{
    PegarPessoa1().SetCarregarTudo(carregar);
}

int SelecionarEnderecoDicionario(int atual)
{
    TPegarImovel pegar;
    pegar.SetReferencial(atual);
    pegar.Executar();
    // Zero and negative references alike come back as 0, meaning no address.
    return pegar.Referencial() > 0 ? pegar.Referencial() : 0;
}
