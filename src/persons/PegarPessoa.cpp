/*
 * Runs the person picker window and keeps its result, reusing the window between calls when
 * Estatico is set.
 */
#include "PegarPessoa.h"

#include "Excecoes.h"
#include "Fabricas.h"

TPegarPessoa::TPegarPessoa()
    : F_Titulo(QStringLiteral("Cadastro"))
{
}

TPegarPessoa::~TPegarPessoa() = default;

void TPegarPessoa::SetCarregarTudo(bool valor)
{
    if (F_CarregarTudo != valor)
        F_CarregarTudo = valor;
}

bool TPegarPessoa::Executar(bool multiplo)
{
    // A kept window skips the factory; the request is still rebuilt in full for each call.
    if (!FTela) {
        if (!TFabrica<IJanelaSelecaoPessoa>::Registrada())
            throw EKoltErro(QStringLiteral("A janela de seleção de pessoas não está disponível."));
        FTela = TFabrica<IJanelaSelecaoPessoa>::Criar();
    }
    TPedidoSelecaoPessoa pedido;
    pedido.Codigo = F_Codigo;
    pedido.Filtro = F_Filtro;
    pedido.Titulo = F_Titulo;
    pedido.Incremental = F_Incremental;
    pedido.FiltraResultados = F_FiltraResultados;
    pedido.Multiplo = multiplo;

    TEscolhaPessoa escolha;
    const bool confirmou = FTela->Exibir(pedido, escolha);
    if (confirmou) {
        F_Codigo = escolha.Codigo;
        F_Nome = escolha.Nome;
    } else {
        F_Codigo = -1;
        F_Nome.clear();
    }
    // Taken over even after a cancel, unlike Codigo and Nome.
    F_VariasPessoas = escolha.VariasPessoas;
    // "1, 5" becomes "(1, 5)"; an empty list stays empty, so callers can test for it.
    if (!F_VariasPessoas.Codigos.isEmpty())
        F_VariasPessoas.Codigos = QStringLiteral("(") + F_VariasPessoas.Codigos + QStringLiteral(")");
    if (!F_Estatico)
        FTela.reset();
    return confirmou;
}
