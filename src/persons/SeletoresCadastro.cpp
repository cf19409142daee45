/*
 * Builds the queries behind the municipality and property pickers and looks up two single values
 * of the register. For a property search, the caller takes a condition from CondicaoBuscaImovel or
 * CondicaoImovel, looks at Mensagem where there is one, and passes the condition to
 * DefinirListaImoveis, which joins its text into the statement and sets its values by name. The
 * two list functions leave SQL and parameters on the caller's data set, while the client
 * municipality and street-type lookups run a query of their own and return its result, with id 0
 * when nothing matches.
 */
#include "SeletoresCadastro.h"

#include "Banco.h"
#include "ConjuntoDados.h"
#include "Dialeto.h"

namespace {

// The name comes without its colon, which is added here ("FILTRO" goes to the dialect as
// ":FILTRO"); the dialect of the connection decides how the placeholder is written.
QString selcad_Parametro(const QString &conexao, const QString &nome)
{
    return TDialeto::DaConexao(conexao).TextoVinculado(QLatin1Char(':') + nome, 255);
}

// Sets the values by key, so the keys of Valores must equal the placeholder names in Texto,
// without the colon.
void selcad_Vincular(TConjuntoDados &dados, const TCondicaoSQL &condicao)
{
    for (auto valor = condicao.Valores.cbegin(); valor != condicao.Valores.cend(); ++valor)
        dados.DefinirParametro(valor.key(), valor.value());
}

} // namespace

TMunicipioROJ MunicipioClienteROJ(const QString &conexao)
{
    TConsulta consulta(conexao);
    // The left joins keep the client row when its code matches no municipality; the null columns
    // then read as 0 and empty text.
    consulta.Preparar(QStringLiteral(
        "select M.ID_MUNICIPIO, M.DS_MUNICIPIO, E.UF\n"
        "from UVE_CLIENTES C\n"
        "left join ROJ_MUNICIPIO M on (M.ID_MUNICIPIO = C.CODIGO_MUNICIPIO_IBGE)\n"
        "left join ROJ_ESTADO E on (E.ID_ESTADO = M.ID_ESTADO)"));
    consulta.Executar();
    TMunicipioROJ municipio;
    // One row is read, whatever the table holds; without a client row the defaults (ID 0, empty
    // names) are returned.
    if (consulta.Proximo()) {
        municipio.ID = consulta.Valor(0).toInt();
        municipio.Nome = consulta.Valor(1).toString().trimmed();
        municipio.UF = consulta.Valor(2).toString().trimmed();
    }
    return municipio;
}

void DefinirListaMunicipiosROJ(TConjuntoDados &dados, const QString &texto)
{
    QString sql = QStringLiteral(
        "select M.ID_MUNICIPIO, M.DS_MUNICIPIO, E.UF\n"
        "from ROJ_MUNICIPIO M\n"
        "join ROJ_ESTADO E on (E.ID_ESTADO = M.ID_ESTADO)\n"
        "where (M.ATIVO = 1) and (M.ID_MUNICIPIO > 0)\n");
    // Compared without accents or letter case on both servers (a PostgreSQL
    // database of the C collation would not put "ã" in capitals).
    const QString filtro = texto.trimmed().toUpper();
    // Placeholder and parameter are added together or not at all, so an empty filter leaves no
    // parameter without a place in the statement.
    if (!filtro.isEmpty()) {
        sql += QStringLiteral("  and (UDF_COLLATEBR(M.DS_MUNICIPIO) like UDF_COLLATEBR(%1) escape '\\')\n")
                   .arg(selcad_Parametro(dados.Conexao(), QStringLiteral("FILTRO")));
        // The percent signs are added after the escaping and so stay wildcards: " campo " is bound
        // as "%CAMPO%" and matches anywhere in the name.
        dados.DefinirParametro(QStringLiteral("FILTRO"), QLatin1Char('%') + EscaparLike(filtro) + QLatin1Char('%'));
    }
    // Municipalities of different states may share a name; the id keeps their order fixed.
    dados.DefinirSQL(sql + QStringLiteral("order by M.DS_MUNICIPIO, M.ID_MUNICIPIO"));
}

TCondicaoImovel CondicaoBuscaImovel(TBuscaImovel busca, const QString &inscricao, int codigo)
{
    TCondicaoImovel resultado;
    TCondicaoSQL &condicao = resultado.Condicao;
    switch (busca) {
    case TBuscaImovel::Inscricao:
        if (inscricao.trimmed().isEmpty()) {
            resultado.Mensagem = QStringLiteral("Digite uma inscrição Imobiliário para consulta");
            return resultado;
        }
        // The inscription compared in capitals on both sides: Firebird's
        // LIKE would tell letter case apart.
        condicao.Texto = QStringLiteral("upper(I.I000) like cast(:INSCRICAO as varchar(255)) escape '\\'");
        // The wildcard stands only at the end, which makes this a search by beginning: "12a " is
        // bound as "12A%".
        condicao.Valores.insert(QStringLiteral("INSCRICAO"),
                                EscaparLike(inscricao.trimmed().toUpper()) + QLatin1Char('%'));
        break;
    case TBuscaImovel::Proprietario:
        if (codigo <= 0) {
            resultado.Mensagem = QStringLiteral("Selecione um proprietário para consulta");
            return resultado;
        }
        condicao.Texto = QStringLiteral("I.I001 = :PROPRIETARIO");
        condicao.Valores.insert(QStringLiteral("PROPRIETARIO"), codigo);
        break;
    case TBuscaImovel::Endereco:
        if (codigo <= 0) {
            resultado.Mensagem = QStringLiteral("Selecione um Endereço para consulta");
            return resultado;
        }
        condicao.Texto = QStringLiteral("I.I002 = :LOGRADOURO");
        condicao.Valores.insert(QStringLiteral("LOGRADOURO"), codigo);
        break;
    // Nothing is added: the condition stays as TCondicaoSQL constructs it.
    case TBuscaImovel::Todos:
        break;
    }
    return resultado;
}

// The "I.I012 = 'S'" test of DefinirListaImoveis still applies on top of this condition, so the id
// of a property that fails it gives an empty list.
TCondicaoSQL CondicaoImovel(int referencial)
{
    TCondicaoSQL condicao;
    condicao.Texto = QStringLiteral("I.REFERENCIAL = :IMOVEL");
    condicao.Valores.insert(QStringLiteral("IMOVEL"), referencial);
    return condicao;
}

void DefinirListaImoveis(TConjuntoDados &dados, const TCondicaoSQL &condicao)
{
    // The parentheses around the condition keep an "or" inside it from bypassing the I012 test.
    // The text becomes part of the SQL, so typed values belong in Valores. The left joins keep
    // properties without owner or street; the district is reached through the street, so without
    // one BAIRRO is null too.
    dados.DefinirSQL(QStringLiteral(
                         "select I.REFERENCIAL, I.I000 as INSCRICAO, I.I001 as ID_PROPRIETARIO,\n"
                         "       P.NOME_RAZAO as PROPRIETARIO, L.REFERENCIAL as ID_LOGRA,\n"
                         "       L.L003 as PREFIXO_LOGRA, L.L004 as NOME_LOGRA, B.B001 as BAIRRO,\n"
                         "       I.I007 as NUMERO, I.I010 as CEP, I.I018 as LOTE, I.I020 as CODIGO,\n"
                         "       L.L002 as TITULO_LOGRA, cast(I.I008 as varchar(30)) as COMPLEMENTO\n"
                         "from DRYX_IMOVEIS I\n"
                         "left join ROJ_PESSOA P on (P.ID_PESSOA = I.I001)\n"
                         "left join DRYX_LOGRA L on (L.REFERENCIAL = I.I002)\n"
                         "left join DRYX_BAIRROS B on (B.B000 = L.L005)\n"
                         "where (I.I012 = 'S') and (")
                     + condicao.Texto + QStringLiteral(")\norder by B.B001, I.I000"));
    selcad_Vincular(dados, condicao);
}

int TipoLogradouroDoPrefixo(const QString &conexao, const QString &prefixo)
{
    if (prefixo.trimmed().isEmpty())
        return 0;
    TConsulta consulta(conexao);
    // The aggregate always gives one row: max picks one id when several types match (3 and 7 give
    // 7), and coalesce turns no match into 0.
    consulta.Preparar(QStringLiteral(
        "select coalesce(max(STL.ID_TP_LOGRADOURO), 0) as ID_TP_LOGRADOURO\n"
        "from UVE_TABELAS_DESCRITIVAS TDP\n"
        "left join ROJ_TP_LOGRADOURO STL on (upper(STL.DS_TP_LOGRADOURO) = upper(TDP.DESCRICAO))\n"
        "where (TDP.ID = 26)\n"
        "  and ((TDP.CHAVE = %1) or (upper(TDP.DESCRICAO) = %2))")
                          .arg(selcad_Parametro(conexao, QStringLiteral("PREFIXO")),
                               selcad_Parametro(conexao, QStringLiteral("DESCRICAO"))));
    // The key is compared as typed apart from outer spaces, the description in capitals on both
    // sides.
    consulta.Vincular(QStringLiteral("PREFIXO"), prefixo.trimmed());
    consulta.Vincular(QStringLiteral("DESCRICAO"), prefixo.trimmed().toUpper());
    consulta.Executar();
    return consulta.Proximo() ? consulta.Valor(0).toInt() : 0;
}
