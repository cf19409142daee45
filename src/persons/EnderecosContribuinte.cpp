/*
 * Judges how far the two address groups of a person are filled in and looks up address rows,
 * municipalities and street types. The judgement works on the typed texts alone; the two searches
 * run on the default connection and read just the first row.
 */
#include "EnderecosContribuinte.h"

#include "Banco.h"
#include "BancoSQL.h"

bool TTextosEndereco::Vazio() const
{
    // Stops at the first text with content. Vazio and Completo are not opposites: with just the
    // CEP filled, both are false.
    for (const QString *texto : {&Tipo, &Logradouro, &Numero, &Bairro, &Municipio, &UF, &CEP}) {
        if (!texto->trimmed().isEmpty())
            return false;
    }
    return true;
}

bool TTextosEndereco::Completo() const
{
    for (const QString *texto : {&Tipo, &Logradouro, &Numero, &Bairro, &Municipio, &UF, &CEP}) {
        if (texto->trimmed().isEmpty())
            return false;
    }
    return true;
}

int ClassificarEnderecos(const TTextosEndereco &principal, const TTextosEndereco &entrega, bool mesmoParaEntrega)
{
    // Two empty groups give 1 even with mesmoParaEntrega set. A complete principal with an empty
    // delivery gives 3 when the flag is set and 2 when it is not.
    if (principal.Vazio() && entrega.Vazio())
        return 1;
    if (principal.Completo() && (mesmoParaEntrega || entrega.Completo()))
        return 3;
    return 2;
}

bool ExisteEnderecoPessoa(int idPessoa, int principal, int entrega)
{
    QString sql = QStringLiteral("SELECT ID_ENDERECO FROM ROJ_ENDERECO WHERE ID_PESSOA = :ID_PESSOA");
    if (principal == 0 || principal == 1)
        sql += QStringLiteral(" AND PRINCIPAL = :PRINCIPAL");
    if (entrega == 0 || entrega == 1)
        sql += QStringLiteral(" AND ENTREGA = :ENTREGA");
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    consulta.Vincular(QStringLiteral("ID_PESSOA"), idPessoa);
    // Repeats the tests that built the statement, so a value is bound just when its placeholder is
    // there.
    if (principal == 0 || principal == 1)
        consulta.Vincular(QStringLiteral("PRINCIPAL"), principal);
    if (entrega == 0 || entrega == 1)
        consulta.Vincular(QStringLiteral("ENTREGA"), entrega);
    consulta.Executar();
    return consulta.Proximo();
}

int IdMunicipioPorNome(const QString &municipio, const QString &uf)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("SELECT M.ID_MUNICIPIO FROM ROJ_MUNICIPIO M LEFT JOIN ROJ_ESTADO E ON "
                                     "(E.ID_ESTADO = M.ID_ESTADO) WHERE UPPER(M.DS_MUNICIPIO) = UPPER(:MUNICIPIO) "
                                     "AND UPPER(E.UF) = UPPER(:UF)"));
    consulta.Vincular(QStringLiteral("MUNICIPIO"), municipio);
    consulta.Vincular(QStringLiteral("UF"), uf);
    consulta.Executar();
    return consulta.Proximo() ? consulta.Valor(0).toInt() : 0;
}

int IndiceTipoLogradouro(const QStringList &descricoes, const QString &tipoServico)
{
    const QString procurado = tipoServico.trimmed();
    // Every text starts with an empty one, so without this test a blank type would pick index 0.
    if (procurado.isEmpty())
        return -1;
    for (int i = 0; i < descricoes.size(); ++i) {
        // The list's order decides between several matches: "av" against "Alameda", "Avenida"
        // gives 1.
        if (descricoes[i].trimmed().startsWith(procurado, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}
