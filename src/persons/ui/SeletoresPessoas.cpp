#include "SeletoresPessoas.h"

#include "F_Principal.h"
#include "F_Seleciona_Imovel.h"
#include "F_Seleciona_Pessoa.h"
#include "PaginasDicionario.h"
#include "PegarImovel.h"
#include "PegarPessoa.h"
#include "PegarPessoa1.h"

void InstalarSeletorPessoas()
{
    InstalarJanelaSelecaoPessoa([] { return std::make_unique<TF_Seleciona_Pessoa>(); });
    PassosPrincipal().CarregarTodasPessoas = [](bool carregar) { PegarPessoa1().SetCarregarTudo(carregar); };
    InstalarSeletorImovel(&TF_Seleciona_Imovel::SelecionaImovel);
    TPaginasDicionario::SeletorEnderecoPadrao() = [](int atual) {
        TPegarImovel pegar;
        pegar.SetReferencial(atual);
        pegar.Executar();
        return pegar.Referencial() > 0 ? pegar.Referencial() : 0;
    };
}
