#pragma once

#include <memory>

class IJanelaSelecaoPessoa;

// The persons' pickers, which the program registers where the lower
// libraries ask for them (the address picker window itself is
// TF_Seleciona_Imovel::SelecionaImovel, behind TPegarImovel):
// the person picker window behind TPegarPessoa;
std::unique_ptr<IJanelaSelecaoPessoa> CriarJanelaSelecaoPessoa();
// the main window's load-all step of its person picker (PegarPessoa1);
void CarregarTodasPessoas(bool carregar);
// the address picker behind the E fields of the data dictionary's pages.
int SelecionarEnderecoDicionario(int atual);
