/*
 * Holds the SQL and the rules for choosing a street and one of its sections. The street list takes
 * its code column from CampoCodigoLogradouro, and the same column should go to
 * CondicaoPesquisaLogradouro, whose condition is written for the aliases of that list. Once a
 * street is chosen, its active sections are loaded and counted against the module's rule, and
 * EnderecoDaSecao turns the chosen section into an address.
 */
#include "PesquisaLogradouros.h"

#include "Banco.h"
#include "CatalogoBanco.h"
#include "ConjuntoDados.h"
#include "Dialeto.h"

QString CampoCodigoLogradouro(const QString &conexao)
{
    return ExisteCampo(conexao, QStringLiteral("DRYX_LOGRADOURO"), QStringLiteral("CD_LOGRADOURO"))
               ? QStringLiteral("CD_LOGRADOURO")
               : QStringLiteral("ID_LOGRADOURO");
}

// A name other than CD_LOGRADOURO falls back to ID_LOGRADOURO, so no other text reaches the
// statement. QString::arg replaces only % followed by a digit, which leaves %pesquisa and %ativos
// in place for the caller.
QString SQLListaLogradouros(const QString &campoCodigo)
{
    // campoCodigo is one of two column names chosen by the program.
    return QStringLiteral(
               "select a.ID_LOGRADOURO, a.%1 as CODIGO, a.ID_TP_LOGRADOURO, b.DS_TP_LOGRADOURO,\n"
               "       a.DS_LOGRADOURO, a.EXTENSAO, a.TP_OFICIAL\n"
               "from DRYX_LOGRADOURO a\n"
               "left join ROJ_TP_LOGRADOURO b on (b.ID_TP_LOGRADOURO = a.ID_TP_LOGRADOURO)\n"
               "where %pesquisa and %ativos\n"
               "order by a.DS_LOGRADOURO, a.ID_LOGRADOURO")
        .arg(campoCodigo == QStringLiteral("CD_LOGRADOURO") ? campoCodigo : QStringLiteral("ID_LOGRADOURO"));
}

TCondicaoSQL CondicaoPesquisaLogradouro(const QString &conexao, const QString &campoCodigo, const QString &texto)
{
    TCondicaoSQL condicao;
    const QString limpo = texto.trimmed();
    // The untouched condition is returned, with no values to bind.
    if (limpo.isEmpty())
        return condicao;
    const TDialeto dialeto = TDialeto::DaConexao(conexao);
    const QString codigo = campoCodigo == QStringLiteral("CD_LOGRADOURO") ? campoCodigo : QStringLiteral("ID_LOGRADOURO");
    // The outer parentheses hold the three ORs together; the list joins this condition to %ativos
    // with AND, which would otherwise bind to the last OR alone.
    condicao.Texto =
        QStringLiteral("((cast(a.%1 as varchar(16)) like %2 escape '\\')\n"
                       " or (UDF_COLLATEBR(a.DS_LOGRADOURO) like UDF_COLLATEBR(%3) escape '\\')\n"
                       " or (UDF_COLLATEBR(b.DS_TP_LOGRADOURO) like UDF_COLLATEBR(%4) escape '\\'))")
            .arg(codigo, dialeto.TextoVinculado(QStringLiteral(":PESQ_CODIGO"), 255),
                 dialeto.TextoVinculado(QStringLiteral(":PESQ_NOME"), 255),
                 dialeto.TextoVinculado(QStringLiteral(":PESQ_TIPO"), 255));
    // One pattern serves the three parameters: " rua 7 " becomes "%RUA 7%".
    const QString padrao = QLatin1Char('%') + EscaparLike(limpo.toUpper()) + QLatin1Char('%');
    condicao.Valores.insert(QStringLiteral("PESQ_CODIGO"), padrao);
    condicao.Valores.insert(QStringLiteral("PESQ_NOME"), padrao);
    condicao.Valores.insert(QStringLiteral("PESQ_TIPO"), padrao);
    return condicao;
}

// Only sets the statement and its parameter; opening the data set is left to the caller. The left
// join keeps sections whose district is not found.
void DefinirSecoesLogradouro(TConjuntoDados &dados, int idLogradouro)
{
    dados.DefinirSQL(QStringLiteral(
        "select L.REFERENCIAL, L.L000, L.L001, L.L004, L.L005, L.L007, B.B001\n"
        "from DRYX_LOGRA L\n"
        "left join DRYX_BAIRROS B on (B.B000 = L.L005)\n"
        "where (L.ID_LOGRADOURO = :ID_LOGRADOURO) and (L.L009 = 'S')\n"
        "order by L.L001, L.REFERENCIAL"));
    dados.DefinirParametro(QStringLiteral("ID_LOGRADOURO"), idLogradouro);
}

// No section is refused in PONF too, because that test comes first. Three sections give an empty
// answer in PONF and the request to choose one in other modules.
QString ConferirSecoesLogradouro(int secoes, const QString &modulo)
{
    if (secoes == 0)
        return QStringLiteral("Este Logradouro NÃO tem Seções cadastradas.\n\n"
                              "Selecione um Logradouro que tenha pelo menos uma Seção!");
    if (secoes > 1 && modulo != QStringLiteral("PONF"))
        return QStringLiteral("Favor selecionar uma Seção.");
    return QString();
}

TEndLogra EnderecoDaSecao(const QString &conexao, int referencial)
{
    TEndLogra endereco;
    TConsulta consulta(conexao);
    consulta.Preparar(QStringLiteral(
        "select LG.ID_TP_LOGRADOURO, LG.DS_LOGRADOURO, B.B001, L.L007, L.REFERENCIAL\n"
        "from DRYX_LOGRA L\n"
        "left join DRYX_LOGRADOURO LG on (LG.ID_LOGRADOURO = L.ID_LOGRADOURO)\n"
        "left join DRYX_BAIRROS B on (B.B000 = L.L005)\n"
        "where (L.REFERENCIAL = :REFERENCIAL) and (L.L009 = 'S')"));
    consulta.Vincular(QStringLiteral("REFERENCIAL"), referencial);
    consulta.Executar();
    // When no active section has this REFERENCIAL, the street fields keep their initial values.
    // The indexes follow the order of the select list, so the two must change together.
    if (consulta.Proximo()) {
        endereco.TPLogra = consulta.Valor(0).toInt();
        endereco.Logradouro = consulta.Valor(1).toString().trimmed();
        endereco.Bairro = consulta.Valor(2).toString().trimmed();
        endereco.CEP = consulta.Valor(3).toString().trimmed();
        endereco.IDLogra = consulta.Valor(4).toInt();
    }
    // Filled in whether or not the section was found, so a municipality in the result does not
    // prove that there is a street.
    const TMunicipioROJ municipio = MunicipioClienteROJ(conexao);
    endereco.IDMunicipio = municipio.ID;
    endereco.Municipio = municipio.Nome;
    endereco.UF = municipio.UF;
    return endereco;
}
