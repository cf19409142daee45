/*
 * Checks whether a typed document may be used for a taxpayer of the chosen kind, and gives a
 * person already registered its taxpayer row. VerificarTipoContribuinte branches on the kind,
 * hands the document to that kind's classes and returns a message together with the id of the
 * holder. IncluirContribuinteExistente works apart from it, in a transaction of its own.
 */
#include "TipoContribuinte.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CheckDoc.h"
#include "ContribuintePEspecial.h"
#include "ContribuintePFisica.h"
#include "ContribuintePJuridica.h"
#include "Parametros.h"
#include "RojPessoaEspecial.h"
#include "RojPessoaFisica.h"
#include "RojPessoaJuridica.h"

// Outer spaces and letter case of the parameter are ignored, so " s " also counts as "S"; any
// other value hides the kind.
bool OfereceTipoEspecial()
{
    return ParametroValor(QStringLiteral("CAPECOES"), QStringLiteral("UVEZ"), QStringLiteral("S"))
               .toString()
               .trimmed()
               .toUpper()
        == QStringLiteral("S");
}

TVerificacaoTipo VerificarTipoContribuinte(int tpContribuinte, int acao, int idPessoaMigracao,
                                           const QString &documento)
{
    TVerificacaoTipo resultado;
    // A new person is looked up by its document; a change of kind names it.
    const QString vDocumento = acao == 1 ? QString() : documento;
    switch (tpContribuinte) {
    case 1: {
        TContribuintePJuridica contribuinte(vDocumento, idPessoaMigracao);
        // With acao 1 the object was built with an empty document, so the typed CNPJ reaches it
        // here, before the checks below run on it.
        contribuinte.Juridica().SetCNPJ(documento);
        // The holder is looked up before the number is validated, so IdPessoa may be set beside an
        // error message; callers must look at Mensagem first.
        resultado.IdPessoa = TRojPessoaJuridica::GetIdPessoa(documento);
        // An invalid number hides any other finding. A valid one with no holder (id below 0) skips
        // the use checks and leaves the message empty.
        if (!TCheckDoc::CNPJValido(documento.trimmed()))
            resultado.Mensagem = QStringLiteral("CNPJ Inválido!");
        else if (resultado.IdPessoa >= 0)
            resultado.Mensagem =
                acao == 1 ? contribuinte.isCNPJContribuinteExistente() : contribuinte.isCNPJUtilizado();
        break;
    }
    case 2: {
        TContribuintePFisica contribuinte(vDocumento, idPessoaMigracao);
        contribuinte.Fisica().SetCPF(documento);
        resultado.IdPessoa = TRojPessoaFisica::GetIdPessoa(documento);
        // Same order as for the CNPJ: validity first, then, if someone holds the number, the check
        // that belongs to acao.
        if (!TCheckDoc::CPFValido(documento.trimmed()))
            resultado.Mensagem = QStringLiteral("CPF Inválido!");
        else if (resultado.IdPessoa >= 0)
            resultado.Mensagem =
                acao == 1 ? contribuinte.isCPFContribuinteExistente() : contribuinte.isCPFUtilizado();
        break;
    }
    case 3: {
        const QString codigo = documento.trimmed();
        // This kind uses neither acao nor idPessoaMigracao, and its checks run whether or not a
        // holder was found. A code already taken by a taxpayer wins; otherwise the financial check
        // supplies the message, if any.
        TContribuintePEspecial contribuinte(codigo, -1);
        resultado.IdPessoa = TRojPessoaEspecial::GetIdPessoa(codigo);
        const QString dono = contribuinte.isCdEspecialContribuinteExistente();
        if (!dono.isEmpty())
            resultado.Mensagem = QStringLiteral("Código Especial já cadastrado para a pessoa: \r") + dono;
        else
            resultado.Mensagem = TContribuintePEspecial::isCdEspecialFinanceiro(codigo);
        break;
    }
    default:
        resultado.Mensagem = QStringLiteral("Por favor, selecione o tipo para o Contribuinte!");
        break;
    }
    return resultado;
}

bool IncluirContribuinteExistente(int idPessoa)
{
    // The count and the insert share this transaction. The early return leaves it unconfirmed,
    // which loses nothing because no row has been written by then.
    TTransacao transacao(AliasPadrao);
    TConsulta existe(AliasPadrao);
    existe.Preparar(QStringLiteral("SELECT COUNT(*) FROM NAQ_CONTRIBUINTE WHERE ID_PESSOA = :ID_PESSOA"));
    existe.Vincular(QStringLiteral("ID_PESSOA"), idPessoa);
    if (existe.ValorUnico().toInt() > 0)
        return false;
    TConsulta inserir(AliasPadrao);
    inserir.Preparar(QStringLiteral(
        "INSERT INTO NAQ_CONTRIBUINTE (ID_PESSOA, ATIVO, APELIDO, PROFISSAO, NOME_CONJUGE, NATURALIDADE, "
        "CD_CONTRIBUINTE) VALUES (:ID_PESSOA, 1, NULL, NULL, NULL, NULL, NULL)"));
    inserir.Vincular(QStringLiteral("ID_PESSOA"), idPessoa);
    inserir.Executar();
    transacao.Confirmar();
    return true;
}
