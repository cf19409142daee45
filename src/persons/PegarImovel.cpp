/*
 * Gathers the settings of an address request, passes them to the registered picker window and
 * keeps its answer.
 */
#include "PegarImovel.h"

#include "BancoSQL.h"
#include "Excecoes.h"

TPegarImovel::TPegarImovel()
    : F_DataBaseName(AliasPadrao)
    , F_Titulo(QStringLiteral("Endereços"))
{
}

void TPegarImovel::SetTipoDeEndereco(TTipoEndereco valor)
{
    if (F_Tipo == TTipo::Interno)
        valor = tInterno;
    else if (F_Tipo == TTipo::Externo)
        valor = tExterno;
    // With TrabalharCom at Ambos the requested value is stored as it is.
    F_TipoEndereco = valor;
}

void TPegarImovel::SetTrabalharCom(TTipo valor)
{
    F_Tipo = valor;
    // Applies the new restriction to the type already set. Going back to Ambos does not restore a
    // type that was overridden earlier.
    SetTipoDeEndereco(F_TipoEndereco);
}

bool TPegarImovel::Executar()
{
    if (!TFabrica<ISeletorImovel>::Registrada())
        throw EKoltErro(QStringLiteral("A janela de seleção de endereços não está disponível."));
    TArgumentosSelecaoImovel argumentos;
    argumentos.DataBaseName = F_DataBaseName.isEmpty() ? AliasPadrao : F_DataBaseName;
    argumentos.Titulo = F_Titulo;
    argumentos.Referencial = F_Ref_Logra;
    argumentos.TipoDeEndereco = F_TipoEndereco;
    argumentos.CarregarTudo = F_CarregarTudo;
    argumentos.MostraSecoes = F_MostraSecoes;
    argumentos.VerificaROJ = F_VerificaROJ;
    argumentos.TrabalharCom = F_Tipo;
    argumentos.Editavel = F_Editavel;
    argumentos.CEP = F_CEP;
    F_InfoEndereco = TFabrica<ISeletorImovel>::Criar()->Executar(argumentos);
    // Replaced on a cancel too, so the next call no longer starts from the earlier address.
    F_Ref_Logra = F_InfoEndereco.Codigo;
    return F_Ref_Logra > 0;
}
