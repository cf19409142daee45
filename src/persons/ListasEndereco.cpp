/*
 * Builds the SQL behind the address picker's lists and lookups, and answers direct questions about
 * streets, outside addresses and the client municipality. For an address list the caller makes a
 * filter and a search condition, and DefinirListaEndereco merges both into the list's statement
 * and hands text and values to the data set. Both conditions must suit the list: the internal
 * statements call their main table L, the external one calls it E, and the wrong alias names
 * nothing there. The direct questions run their own TConsulta on the connection and read at most
 * one row.
 */
#include "ListasEndereco.h"

#include "Banco.h"
#include "CatalogoBanco.h"
#include "ConjuntoDados.h"
#include "Dialeto.h"

#include <limits>

namespace {

// Names, districts and city codes are compared through a wide cast, so that
// on Firebird a typed text longer than the column finds nothing instead of
// failing.
constexpr int lisend_TamanhoComparado = 255;

// Takes the name without its colon: "NOME" gives the placeholder ":NOME" inside the dialect's
// cast. The value must then be given under the same bare name.
QString lisend_Parametro(const QString &conexao, const QString &nome)
{
    return TDialeto::DaConexao(conexao).TextoVinculado(QLatin1Char(':') + nome, lisend_TamanhoComparado);
}

// "%FILTRO" and "%BUSCA" of a list replaced by the two conditions, and the
// values of both given to the data set.
void lisend_Aplicar(TConjuntoDados &dados, const QString &sql, const TCondicaoSQL &filtro, const TCondicaoSQL &busca)
{
    // Filter and search end up in one statement, so their parameter names must differ; that is why
    // the place filter uses CIDADE, LUGAR_BAIRRO and UF while the search uses CODIGO or NOME. Only
    // condition text is replaced here, and it holds placeholders, so a typed "%BUSCA" stays in the
    // bound value and is not expanded.
    QString texto = sql;
    texto.replace(QStringLiteral("%FILTRO"), filtro.Texto);
    texto.replace(QStringLiteral("%BUSCA"), busca.Texto);
    dados.DefinirSQL(texto);
    for (auto valor = filtro.Valores.cbegin(); valor != filtro.Valores.cend(); ++valor)
        dados.DefinirParametro(valor.key(), valor.value());
    for (auto valor = busca.Valores.cbegin(); valor != busca.Valores.cend(); ++valor)
        dados.DefinirParametro(valor.key(), valor.value());
}

// The descriptions and the land value come through left joins, so a section without a title, a
// prefix or a value for the competence is still listed, with those columns null. Turning the
// DRYX_PLANTA_TERRENOS join into an inner one, or moving its COMPETENCIA test to the where clause,
// would hide the sections that have no value.
const QString lisend_SQLSecoes = QStringLiteral(
    "select L.REFERENCIAL as REFLOGRA, L.L000 as CODIGO, L.L005 as BAIRRO, B.B001 as DESBAIRRO,\n"
    "       L.L002 as TITULO, T.DESCRICAO as DESTITULO, L.L003 as PREFIXO, P.DESCRICAO as DESPREFIXO,\n"
    "       L.L004 as NOME, L.L006 as SETOR, L.L001 as SECAO, PT.VALOR as VALOR\n"
    "from DRYX_LOGRA L\n"
    "left join DRYX_BAIRROS B on (B.B000 = L.L005)\n"
    "left join UVE_TABELAS_DESCRITIVAS T on (T.ID = 27 and T.CHAVE = L.L002)\n"
    "left join UVE_TABELAS_DESCRITIVAS P on (P.ID = 26 and P.CHAVE = L.L003)\n"
    "left join DRYX_PLANTA_TERRENOS PT on (PT.COMPETENCIA = :COMPET and PT.REF_LOGRA = L.REFERENCIAL)\n"
    "where (%FILTRO) and (%BUSCA)\n"
    "  and (L.L009 = 'S') and (L.ID_LOGRADOURO is not null)\n"
    "order by L.L001, L.L006, L.REFERENCIAL");

// One row per street and district: the sections of a street fold into it.
const QString lisend_SQLLogradouros = QStringLiteral(
    "select min(L.REFERENCIAL) as REFLOGRA, L.L000 as CODIGO, L.L005 as BAIRRO, B.B001 as DESBAIRRO,\n"
    "       L.L002 as TITULO, T.DESCRICAO as DESTITULO, L.L003 as PREFIXO, P.DESCRICAO as DESPREFIXO,\n"
    "       L.L004 as NOME\n"
    "from DRYX_LOGRA L\n"
    "left join DRYX_BAIRROS B on (B.B000 = L.L005)\n"
    "left join UVE_TABELAS_DESCRITIVAS T on (T.ID = 27 and T.CHAVE = L.L002)\n"
    "left join UVE_TABELAS_DESCRITIVAS P on (P.ID = 26 and P.CHAVE = L.L003)\n"
    "where (%FILTRO)\n"
    "  and (L.L009 = 'S') and (L.ID_LOGRADOURO is not null) and (L.REFERENCIAL <> -1)\n"
    "  and (%BUSCA)\n"
    "group by L.L000, L.L005, B.B001, L.L002, T.DESCRICAO, L.L003, P.DESCRICAO, L.L004\n"
    "order by L.L004, L.L005");

// Addresses made from texts may name a municipality the administration
// module does not list: they are shown all the same, without a city.
const QString lisend_SQLExternos = QStringLiteral(
    "select E.E000 as CODLOGRA, E.E006 as BAIRRO, E.E002 as TITULO, T.DESCRICAO as DESTITULO,\n"
    "       E.E001 as PREFIXO, P.DESCRICAO as DESPREFIXO,\n"
    "       (select min(TL.ID_TP_LOGRADOURO) from ROJ_TP_LOGRADOURO TL\n"
    "         where UDF_COLLATEBR(TL.DS_TP_LOGRADOURO) = UDF_COLLATEBR(P.DESCRICAO)) as ID_TP_LOGRADOURO,\n"
    "       E.E009 as TP_LOGRADOURO, substring(trim(leading from E.E003) from 1 for 60) as NOME,\n"
    "       M.NOME_MUNICIPIO as CIDADE, E.E007 as E007, R.ID_MUNICIPIO as ID_MUNICIPIO_ROJ,\n"
    "       coalesce(A.UF, E.E008) as UF, A.NOME_ESTADO as NOME_ESTADO\n"
    "from DRYX_ENDERECOS E\n"
    "left join UVE_TABELAS_DESCRITIVAS T on (T.ID = 27 and T.CHAVE = E.E002)\n"
    "left join UVE_TABELAS_DESCRITIVAS P on (P.ID = 26 and P.CHAVE = E.E001)\n"
    "left join UVE_MUNICIPIOS M on (cast(M.CODIGO_MUNICIPIO as varchar(10)) = E.E007)\n"
    "left join UVE_ESTADOS A on (A.UF = M.UF)\n"
    "left join ROJ_MUNICIPIO R on (R.ID_MUNICIPIO = M.ID_MUNICIPIO)\n"
    "where (E.E010 = 'S') and (E.E003 is not null) and (E.E003 not in ('', '-'))\n"
    "  and (%FILTRO) and (%BUSCA)\n"
    "order by E.E007, E.E003, E.E006, E.E000");

} // namespace

// codigo is written only on success, so the caller's value survives a false result. Blanks around
// the number are ignored and leading zeros are harmless: " 007 " gives 7.
bool CodigoDeBusca(const QString &texto, int &codigo)
{
    const QString limpo = texto.trimmed();
    if (limpo.isEmpty())
        return false;
    // The check comes before the conversion because toLongLong alone would also accept a sign, as
    // in "-5" or "+5". Comparing with '0' and '9' keeps out the digits of other scripts too.
    for (QChar c : limpo) {
        if (c < u'0' || c > u'9')
            return false;
    }
    bool ok = false;
    // Read as 64 bits so that a value just over the int range can still be compared: 2147483647 is
    // a code, 2147483648 parses but is refused, and a number too long even for 64 bits clears ok.
    const qlonglong numero = limpo.toLongLong(&ok);
    if (!ok || numero > std::numeric_limits<int>::max())
        return false;
    codigo = int(numero);
    return true;
}

TCondicaoSQL CondicaoBuscaEndereco(const QString &conexao, const QString &texto, TListaEndereco lista,
                                   TModoBusca modo)
{
    const bool externo = lista == TListaEndereco::Externos;
    TCondicaoSQL condicao;
    int codigo = 0;
    // A code wins over the mode: "13" looks for code 13 even under Contenha, while "13 de maio"
    // contains letters and goes on to the name search.
    if (CodigoDeBusca(texto, codigo)) {
        condicao.Texto = externo ? QStringLiteral("E.E000 = :CODIGO") : QStringLiteral("L.L000 = :CODIGO");
        condicao.Valores.insert(QStringLiteral("CODIGO"), codigo);
        return condicao;
    }
    const QString nome = texto.trimmed().toUpper();
    if (nome.isEmpty())
        return condicao;
    // Names compared without accents or letter case on both servers, as the
    // Brazilian collation of the Firebird columns does.
    const QString coluna = externo ? QStringLiteral("UDF_COLLATEBR(E.E003)") : QStringLiteral("UDF_COLLATEBR(L.L004)");
    // The function wraps both the column and the parameter; with it on one side only, a name typed
    // without accents would miss the accented one.
    const QString parametro =
        QStringLiteral("UDF_COLLATEBR(%1)").arg(lisend_Parametro(conexao, QStringLiteral("NOME")));
    switch (modo) {
    case TModoBusca::IgualA:
        // Equality has no wildcards, so the name is bound without EscaparLike; escaping it here
        // would put backslashes into the compared text.
        condicao.Texto = coluna + QStringLiteral(" = ") + parametro;
        condicao.Valores.insert(QStringLiteral("NOME"), nome);
        break;
    case TModoBusca::ComecaCom:
        // The C++ literal '\\' reaches the server as a single backslash, which must be the
        // character EscaparLike puts before "%", "_" and "\". The closing "%" is added after the
        // escaping so that it stays a wildcard: "rua" is bound as "RUA%".
        condicao.Texto = coluna + QStringLiteral(" like ") + parametro + QStringLiteral(" escape '\\'");
        condicao.Valores.insert(QStringLiteral("NOME"), EscaparLike(nome) + QLatin1Char('%'));
        break;
    case TModoBusca::Contenha:
        condicao.Texto = coluna + QStringLiteral(" like ") + parametro + QStringLiteral(" escape '\\'");
        // Same order as above, with a wildcard on both sides: "rua" is bound as "%RUA%".
        condicao.Valores.insert(QStringLiteral("NOME"), QLatin1Char('%') + EscaparLike(nome) + QLatin1Char('%'));
        break;
    }
    return condicao;
}

TCondicaoSQL CondicaoBairro(int codigoBairro)
{
    // Written on alias L, so it fits the sections and the streets lists but not the external one.
    TCondicaoSQL condicao;
    condicao.Texto = QStringLiteral("L.L005 = :BAIRRO");
    condicao.Valores.insert(QStringLiteral("BAIRRO"), codigoBairro);
    return condicao;
}

TCondicaoSQL CondicaoLugarExterno(const QString &conexao, const QString &uf, const QString &cidade,
                                  const QString &bairro, bool estadoMarcado, bool cidadeMarcada,
                                  bool bairroMarcado)
{
    TCondicaoSQL condicao;
    // A district needs its city, since the same district name can occur in several. When a box is
    // checked but its value is missing, the next wider level is tried: district checked without a
    // city, with state "SP" checked, filters by the state alone. The boxes are tested from the
    // narrowest down, so reordering the branches would let a wider filter win.
    if (bairroMarcado && !bairro.isEmpty() && !cidade.isEmpty()) {
        condicao.Texto = QStringLiteral("(E.E007 = %1) and (E.E006 = %2)")
                             .arg(lisend_Parametro(conexao, QStringLiteral("CIDADE")),
                                  lisend_Parametro(conexao, QStringLiteral("LUGAR_BAIRRO")));
        condicao.Valores.insert(QStringLiteral("CIDADE"), cidade);
        condicao.Valores.insert(QStringLiteral("LUGAR_BAIRRO"), bairro);
    } else if (cidadeMarcada && !cidade.isEmpty()) {
        condicao.Texto = QStringLiteral("E.E007 = ") + lisend_Parametro(conexao, QStringLiteral("CIDADE"));
        condicao.Valores.insert(QStringLiteral("CIDADE"), cidade);
    } else if (estadoMarcado && !uf.isEmpty()) {
        condicao.Texto = QStringLiteral("A.UF = ") + lisend_Parametro(conexao, QStringLiteral("UF"));
        condicao.Valores.insert(QStringLiteral("UF"), uf);
    }
    return condicao;
}

void DefinirListaEndereco(TConjuntoDados &dados, TListaEndereco lista, const TCondicaoSQL &filtro,
                          const TCondicaoSQL &busca, const QString &competencia)
{
    switch (lista) {
    case TListaEndereco::Secoes:
        lisend_Aplicar(dados, lisend_SQLSecoes, filtro, busca);
        // Only this statement has the :COMPET placeholder, so the competence is ignored for the
        // other two lists.
        dados.DefinirParametro(QStringLiteral("COMPET"), competencia.isNull() ? QStringLiteral("") : competencia);
        break;
    case TListaEndereco::Logradouros:
        // Every column that is not aggregated is in the group by, so sections fold together only
        // when code, district, title, prefix and name all agree. Sections 10, 11 and 12 of one
        // street give a single row whose REFLOGRA is 10, the smallest.
        lisend_Aplicar(dados, lisend_SQLLogradouros, filtro, busca);
        break;
    case TListaEndereco::Externos:
        // ID_TP_LOGRADOURO is found by comparing descriptions, not keys; min keeps the subquery to
        // one value when several street types share a description, and it is null when none
        // matches.
        lisend_Aplicar(dados, lisend_SQLExternos, filtro, busca);
        break;
    }
}

void DefinirListaEstados(TConjuntoDados &dados)
{
    dados.DefinirSQL(QStringLiteral("select UF as CODIGO, NOME_ESTADO as NOME from UVE_ESTADOS order by NOME_ESTADO"));
}

void DefinirListaMunicipios(TConjuntoDados &dados, const QString &uf)
{
    // The client's municipality is left out by name, not by code. The coalesce makes a null name
    // count as blank, so both kinds are dropped.
    QString sql = QStringLiteral(
        "select M.CODIGO_MUNICIPIO as CODIGO, M.NOME_MUNICIPIO as NOME, M.UF as ESTADO\n"
        "from UVE_MUNICIPIOS M\n"
        "where (M.ATIVO = 'S') and (trim(coalesce(M.NOME_MUNICIPIO, '')) <> '')\n"
        "  and not exists (select 1 from UVE_CLIENTES C\n"
        "                  join UVE_MUNICIPIOS MC on (MC.CODIGO_MUNICIPIO = C.CODIGO_MUNICIPIO)\n"
        "                  where (MC.NOME_MUNICIPIO = M.NOME_MUNICIPIO))\n");
    // The state condition is optional and has to stand before the order by, which is why the
    // ordering is joined on last.
    if (!uf.isEmpty()) {
        sql += QStringLiteral("  and (M.UF = ") + lisend_Parametro(dados.Conexao(), QStringLiteral("UF"))
            + QStringLiteral(")\n");
        dados.DefinirParametro(QStringLiteral("UF"), uf);
    }
    dados.DefinirSQL(sql + QStringLiteral("order by M.NOME_MUNICIPIO"));
}

void DefinirListaBairros(TConjuntoDados &dados)
{
    // The inner join drops districts without an active row in DRYX_LOGRA, so the count is at least
    // 1. It counts rows of that table, that is, sections: "Centro" with 12 active ones reads
    // "Centro (12)".
    dados.DefinirSQL(QStringLiteral(
        "select B.B000 as CODIGO, B.B001 as NOME,\n"
        "       trim(B.B001) || ' (' || count(L.REFERENCIAL) || ')' as NOMEQTDE\n"
        "from DRYX_BAIRROS B\n"
        "join DRYX_LOGRA L on (L.L005 = B.B000) and (L.L009 = 'S')\n"
        "where (B.B003 = 'S')\n"
        "group by B.B000, B.B001\n"
        "order by B.B001"));
}

void DefinirListaBairrosExternos(TConjuntoDados &dados, const QString &cidade)
{
    // Grouped by the district text alone: without a city, a name found 3 times in one city and 2
    // times in another is a single row with QTDE 5.
    QString sql = QStringLiteral(
        "select E.E006, count(*) as QTDE\n"
        "from DRYX_ENDERECOS E\n"
        "where (trim(coalesce(E.E006, '')) <> '')\n");
    if (!cidade.isEmpty()) {
        sql += QStringLiteral("  and (E.E007 = ") + lisend_Parametro(dados.Conexao(), QStringLiteral("CIDADE"))
            + QStringLiteral(")\n");
        dados.DefinirParametro(QStringLiteral("CIDADE"), cidade);
    }
    dados.DefinirSQL(sql + QStringLiteral("group by E.E006\norder by E.E006"));
}

void DefinirListaDescritiva(TConjuntoDados &dados, int tabela)
{
    // CHAVE is the value that the street and address rows store as prefix or title, and by which
    // the lists above join their descriptions.
    dados.DefinirSQL(QStringLiteral(
        "select TD.CHAVE, TD.DESCRICAO from UVE_TABELAS_DESCRITIVAS TD\n"
        "where (TD.ID = :TABELA)\n"
        "order by TD.DESCRICAO"));
    dados.DefinirParametro(QStringLiteral("TABELA"), tabela);
}

TMunicipioCliente MunicipioCliente(const QString &conexao)
{
    TConsulta consulta(conexao);
    // The left join keeps a client whose code matches no municipality; its code is then returned
    // with an empty state.
    consulta.Preparar(QStringLiteral(
        "select C.CODIGO_MUNICIPIO, M.UF\n"
        "from UVE_CLIENTES C\n"
        "left join UVE_MUNICIPIOS M on (M.CODIGO_MUNICIPIO = C.CODIGO_MUNICIPIO)"));
    consulta.Executar();
    TMunicipioCliente cliente;
    // Only the first row is read. With no row in UVE_CLIENTES both fields come back empty, and no
    // error is raised.
    if (consulta.Proximo()) {
        if (!consulta.Valor(0).isNull())
            cliente.Codigo = consulta.Valor(0).toString();
        cliente.UF = consulta.Valor(1).toString().trimmed();
    }
    return cliente;
}

QList<QPair<QString, QString>> ColunasForaDaColacaoCEP(const QString &conexao)
{
    // Each entry is written as TABLE.COLUMN. A column newly compared by the postal-code search has
    // to be added here to be checked.
    static const QStringList colunas{
        QStringLiteral("UVE_MUNICIPIOS.NOME_MUNICIPIO"), QStringLiteral("UVE_TABELAS_DESCRITIVAS.DESCRICAO"),
        QStringLiteral("ROJ_TP_LOGRADOURO.DS_TP_LOGRADOURO"), QStringLiteral("DRYX_BAIRROS.B001"),
        QStringLiteral("DRYX_LOGRA.L002"), QStringLiteral("DRYX_LOGRA.L003"), QStringLiteral("DRYX_LOGRA.L004"),
        QStringLiteral("DRYX_ENDERECOS.E003"), QStringLiteral("DRYX_ENDERECOS.E006")};
    return ColunasForaDaColacao(conexao, colunas, QStringLiteral("WIN1252"), QStringLiteral("WIN_PTBR"));
}

int ReferencialDoLogradouro(const QString &conexao, int codigo, int bairro)
{
    TConsulta consulta(conexao);
    // The case puts sections of the wanted district first and REFERENCIAL breaks ties, so the
    // first row is the answer. With sections 40 in district 2 and 55 in district 7, asking for
    // district 7 gives 55 and asking for district 9 gives 40.
    consulta.Preparar(QStringLiteral(
        "select L.REFERENCIAL from DRYX_LOGRA L\n"
        "where (L.L000 = :CODIGO)\n"
        "order by case when L.L005 = :BAIRRO then 0 else 1 end, L.REFERENCIAL"));
    consulta.Vincular(QStringLiteral("CODIGO"), codigo);
    consulta.Vincular(QStringLiteral("BAIRRO"), bairro);
    consulta.Executar();
    return consulta.Proximo() ? consulta.Valor(0).toInt() : 0;
}

std::optional<TSecaoLogradouro> SecaoDoReferencial(const QString &conexao, int referencial)
{
    TConsulta consulta(conexao);
    consulta.Preparar(QStringLiteral(
        "select L.L000, L.L005, L.L002, L.L003 from DRYX_LOGRA L where (L.REFERENCIAL = :REFERENCIAL)"));
    consulta.Vincular(QStringLiteral("REFERENCIAL"), referencial);
    consulta.Executar();
    // An unknown REFERENCIAL gives nullopt, which differs from a section with null columns: those
    // turn into 0 or empty text.
    if (!consulta.Proximo())
        return std::nullopt;
    TSecaoLogradouro secao;
    secao.Codigo = consulta.Valor(0).toInt();
    secao.Bairro = consulta.Valor(1).toInt();
    secao.Titulo = consulta.Valor(2).toString().trimmed();
    secao.Prefixo = consulta.Valor(3).toString().trimmed();
    return secao;
}

std::optional<TLugarExterno> LugarDoEnderecoExterno(const QString &conexao, int codigo)
{
    TConsulta consulta(conexao);
    // The municipality code is cast to text, not E007 to a number, so an E007 that is not numeric
    // finds no municipality instead of failing. The left join then still returns the address, with
    // an empty state.
    consulta.Preparar(QStringLiteral(
        "select E.E007, M.UF from DRYX_ENDERECOS E\n"
        "left join UVE_MUNICIPIOS M on (cast(M.CODIGO_MUNICIPIO as varchar(10)) = E.E007)\n"
        "where (E.E000 = :CODIGO)"));
    consulta.Vincular(QStringLiteral("CODIGO"), codigo);
    consulta.Executar();
    if (!consulta.Proximo())
        return std::nullopt;
    // Filled by position: the column order of the select must follow the field order of
    // TLugarExterno.
    return TLugarExterno{consulta.Valor(0).toString().trimmed(), consulta.Valor(1).toString().trimmed()};
}
