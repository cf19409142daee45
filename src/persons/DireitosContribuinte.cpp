/*
 * Gathers what the logged-in user may do and which optional tables the database has into one
 * value, and answers the register window's small rules. Ler asks the access and catalogue modules
 * once, so its result is a snapshot that later changes do not touch. The page rule and the labels
 * depend on their arguments alone, while the creditor test goes to the database at each call.
 */
#include "DireitosContribuinte.h"

#include "Acessos.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "Info.h"
#include "Parametros.h"

TDireitosContribuinte TDireitosContribuinte::Ler()
{
    TDireitosContribuinte d;
    // This key follows the running module: with Info.Modulo "KOLT" it is "KOLT_GERE_PESSO". The
    // keys checked in other modules are fixed.
    const QString chave = Info.Modulo + QStringLiteral("_GERE_PESSO");
    d.Gerencia = Acessos().Conferir(chave + QStringLiteral(";UVE_USERS_SUPER"));
    const QString roj = QStringLiteral("ROJ");
    d.TrocaNome = Acessos().ConferirAcessoOutroModulo(QStringLiteral("ROJ_GERE_NOMCON"), Info.Usuario, roj);
    d.GerenciaMigracao = Acessos().ConferirAcessoOutroModulo(QStringLiteral("ROJ_GERE_MIGCON"), Info.Usuario, roj);
    d.VerVinculos =
        Acessos().ConferirAcessoOutroModulo(QStringLiteral("UVE_SUPER_USERS"), Info.Usuario, QStringLiteral("UVEZ"))
        || Acessos().ConferirAcessoOutroModulo(QStringLiteral("ROJ_GERE_VINCON"), Info.Usuario, roj);
    d.TemSup = ExisteTabela(AliasPadrao, QStringLiteral("LUV_CREDOR"))
               || ExisteView(AliasPadrao, QStringLiteral("LUV_CREDOR"));
    d.BloquearEndereco =
        ParametroValor(QStringLiteral("BLOEDEND"), QStringLiteral("UVEZ"), QStringLiteral("N")).toString()
            == QLatin1String("S")
        && Info.UsaRojPessoa;
    d.PesqEndLograSuportada = ExisteTabela(AliasPadrao, QStringLiteral("DRYX_LOGRADOURO"));
    return d;
}

bool PodeMudarPagina(const QString &acao, bool listaVazia, TPaginaContribuinte destino)
{
    // Browsing is decided here, so with a filled list even Informacoes and Ocorrencias open; the
    // last line rules inserting and editing.
    if (acao == QLatin1String("Consultar"))
        return !listaVazia;
    if (acao == QLatin1String("Editar") && listaVazia)
        return false;
    return destino != TPaginaContribuinte::Informacoes && destino != TPaginaContribuinte::Ocorrencias;
}

bool CredorGeradoTCE(int idPessoa)
{
    // Asked first because a select that names an absent column fails instead of returning no row.
    if (!ExisteCampo(AliasPadrao, QStringLiteral("LUV_CREDOR_ENTIDADE"), QStringLiteral("GERADO_TCE")))
        return false;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("SELECT gerado_tce FROM luv_credor_entidade WHERE id_pessoa = :ID_PESSOA"));
    consulta.Vincular(QStringLiteral("ID_PESSOA"), idPessoa);
    consulta.Executar();
    // A null converts to 0 and so counts as not sent.
    return consulta.Proximo() && consulta.Valor(0).toInt() == 1;
}

QString RotuloDataBaixa(int tpEntidade)
{
    return tpEntidade == 2 ? QStringLiteral("Data de Óbito") : QStringLiteral("Data da Baixa");
}

QString RotuloNumeroBaixa(int tpEntidade)
{
    return tpEntidade == 2 ? QStringLiteral("Número da Certidão de Óbito")
                           : QStringLiteral("Número do Protocolo da Baixa");
}
