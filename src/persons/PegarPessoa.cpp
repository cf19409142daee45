#include "PegarPessoa.h"

#include "Excecoes.h"

namespace {

TFabricaJanelaSelecaoPessoa &pegpes_Fabrica()
{
    static TFabricaJanelaSelecaoPessoa fabrica;
    return fabrica;
}

} // namespace

void InstalarJanelaSelecaoPessoa(TFabricaJanelaSelecaoPessoa fabrica)
{
    pegpes_Fabrica() = std::move(fabrica);
}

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
    if (!FTela) {
        if (!pegpes_Fabrica())
            throw EKoltErro(QStringLiteral("A janela de seleção de pessoas não está disponível."));
        FTela = pegpes_Fabrica()();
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
    F_VariasPessoas = escolha.VariasPessoas;
    if (!F_VariasPessoas.Codigos.isEmpty())
        F_VariasPessoas.Codigos = QStringLiteral("(") + F_VariasPessoas.Codigos + QStringLiteral(")");
    if (!F_Estatico)
        FTela.reset();
    return confirmou;
}
