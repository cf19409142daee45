/*
 * Supplies the person change-memory viewer with its query and with the list of field names. The
 * query is always tied to one person, and an optional condition can only narrow it further.
 */
#include "MemoriaPessoa.h"

#include "Banco.h"
#include "ConjuntoDados.h"

void DefinirMemoriaPessoa(TConjuntoDados &dados, int idPessoa, const QString &filtro)
{
    // filtro goes in as statement text, not as a bound value, and has to use the aliases PM and U
    // declared here.
    QString sql = QStringLiteral(
        "select PM.ID_PESSOA_MEM, PM.ID_PESSOA, PM.ID_USUARIO, PM.DS_CAMPO, U.NOME as USUARIO,\n"
        "       PM.VALOR_ANTERIOR, PM.VALOR_ATUAL, PM.DT_HR_ALTERACAO\n"
        "from ROJ_PESSOA_MEM PM\n"
        "inner join UVE_USUARIOS U on (U.CODIGO_USUARIO = PM.ID_USUARIO)\n"
        "where (PM.ID_PESSOA = :ID_PESSOA)\n");
    // The parentheses keep an "or" inside the filter from escaping the person condition: without
    // them, "X or Y" would also bring rows of other persons for which Y holds. A blank filter is
    // skipped, since "and ()" is not valid SQL.
    if (!filtro.trimmed().isEmpty())
        sql += QStringLiteral("  and (") + filtro + QStringLiteral(")\n");
    dados.DefinirSQL(sql + QStringLiteral("order by PM.DT_HR_ALTERACAO, PM.ID_PESSOA_MEM"));
    dados.DefinirParametro(QStringLiteral("ID_PESSOA"), idPessoa);
}

QStringList CamposMemoriaPessoa()
{
    // The last seven names repeat the seven main address fields with " Entrega" added, so a change
    // to one group usually concerns the other.
    return {QStringLiteral("Tipo de Entidade"), QStringLiteral("Nome / Razão Social"), QStringLiteral("Código Especial"),
            QStringLiteral("Telefone 1"), QStringLiteral("Telefone 2"), QStringLiteral("Fax"), QStringLiteral("Celular"),
            QStringLiteral("E-mail"), QStringLiteral("Site"), QStringLiteral("Senha"), QStringLiteral("CPF"),
            QStringLiteral("R.G."), QStringLiteral("Org. Expeditor"), QStringLiteral("Dt. Expedição"),
            QStringLiteral("Estado Civil"), QStringLiteral("Sexo"), QStringLiteral("Dt. Nascimento"),
            QStringLiteral("Nome do Pai"), QStringLiteral("Nome da Mãe"), QStringLiteral("PIS/PASEP/NIT"),
            QStringLiteral("Apelido"), QStringLiteral("Profissão"), QStringLiteral("CNPJ"), QStringLiteral("Nome Fantasia"),
            QStringLiteral("Inscrição Estadual"), QStringLiteral("Inscrição Municipal"), QStringLiteral("Tipo Logradouro"),
            QStringLiteral("Município"), QStringLiteral("Logradouro"), QStringLiteral("Número Endereço"),
            QStringLiteral("Bairro"), QStringLiteral("Complemento"), QStringLiteral("CEP"),
            QStringLiteral("Tipo Logradouro Entrega"), QStringLiteral("Município Entrega"),
            QStringLiteral("Logradouro Entrega"), QStringLiteral("Número Endereço Entrega"),
            QStringLiteral("Bairro Entrega"), QStringLiteral("Complemento Entrega"), QStringLiteral("CEP Entrega")};
}
