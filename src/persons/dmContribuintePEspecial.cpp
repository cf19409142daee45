/*
 * Finds persons by special code for three different questions. startVwContribuintePEspecial loads
 * the person and its taxpayer state for later reading by column name, while the two static lookups
 * answer at once through their output parameters. When several persons match, each query orders by
 * ID_PESSOA and takes the first.
 */
#include "dmContribuintePEspecial.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "PessoasComum.h"

// A person with the code but no taxpayer row is still found; its ID_PESSOA_CONTRIBUINTE is then
// null.
void TdmContribuintePEspecial::startVwContribuintePEspecial(const QString &cdEspecial)
{
    FVisao.Ler(QStringLiteral("select P.ID_PESSOA as ID_PESSOA_ESPECIAL, C.ID_PESSOA as ID_PESSOA_CONTRIBUINTE, C.ATIVO"
                              " from ROJ_PESSOA P left join NAQ_CONTRIBUINTE C on (C.ID_PESSOA = P.ID_PESSOA)"
                              " where P.CD_ESPECIAL = :XCDESPECIAL order by P.ID_PESSOA"),
               QStringLiteral("XCDESPECIAL"), cdEspecial);
}

// The person being edited is left out by its id, so keeping its own code does not count as a
// conflict. idDono and nome are written just when the answer is true.
bool TdmContribuintePEspecial::DonoDoCdEspecial(const QString &cdEspecial, int idPessoa, int &idDono, QString &nome)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select P.ID_PESSOA, P.NOME_RAZAO from ROJ_PESSOA P"
                                     " where P.CD_ESPECIAL = :CDESPECIAL and P.ID_PESSOA <> :ID_PESSOA"
                                     " order by P.ID_PESSOA"));
    consulta.Vincular(QStringLiteral("CDESPECIAL"), cdEspecial);
    consulta.Vincular(QStringLiteral("ID_PESSOA"), idPessoa);
    consulta.Executar();
    if (!consulta.Proximo())
        return false;
    idDono = PessoasInteiro(consulta.Valor(0), -1);
    nome = PessoasTexto(consulta.Valor(1));
    return true;
}

bool TdmContribuintePEspecial::getCdEspecialFinanceiro(const QString &cdEspecial, int &idCredor, QString &nome)
{
    // Asked first because the query below names the table and could not run without it.
    if (!ExisteTabela(AliasPadrao, QStringLiteral("YEV_CREDOR")))
        return false;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select P.NOME_RAZAO, P.ID_PESSOA from ROJ_PESSOA P"
                                     " inner join YEV_CREDOR C on (C.ID_PESSOA = P.ID_PESSOA)"
                                     " where P.ID_TP_ENTIDADE = 3 and P.CD_ESPECIAL = :CDESPECIAL"
                                     " order by P.ID_PESSOA"));
    consulta.Vincular(QStringLiteral("CDESPECIAL"), cdEspecial);
    consulta.Executar();
    if (!consulta.Proximo())
        return false;
    // The name is column 0 and the id column 1 here, the reverse of DonoDoCdEspecial; changing the
    // select means changing these indexes.
    nome = PessoasTexto(consulta.Valor(0));
    idCredor = PessoasInteiro(consulta.Valor(1), -1);
    return true;
}
