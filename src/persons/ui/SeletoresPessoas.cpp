#include "SeletoresPessoas.h"

#include "F_Seleciona_Imovel.h"
#include "PaginasDicionario.h"
#include "PegarImovel.h"

void InstalarSeletorPessoas()
{
    InstalarSeletorImovel(&TF_Seleciona_Imovel::SelecionaImovel);
    TPaginasDicionario::SeletorEnderecoPadrao() = [](int atual) {
        TPegarImovel pegar;
        pegar.SetReferencial(atual);
        pegar.Executar();
        return pegar.Referencial() > 0 ? pegar.Referencial() : 0;
    };
}
