/*
 * Builds the person search and the texts shown with its results. CondicaoSelecaoPessoa turns a
 * field and a typed value into a SQL condition with bound values, or into a message when the value
 * cannot be used. DefinirConsultaPessoas puts such a condition into the person query and binds its
 * values. The remaining functions choose a person's main document and translate document and
 * person types into words.
 */
#include "SelecaoPessoa.h"

#include "Banco.h"
#include "ConjuntoDados.h"
#include "Dialeto.h"
#include "ListasEndereco.h"

namespace {

QString selpes_Parametro(const QString &conexao, const QString &nome)
{
    // The colon is added here only; the keys of Valores carry the bare name.
    return TDialeto::DaConexao(conexao).TextoVinculado(QLatin1Char(':') + nome, 255);
}

bool selpes_FiltroAtivo(const QString &filtro)
{
    // An empty filter and "0=0" restrict nothing and are left out. The comparison is exact, so "0
    // = 0" with spaces would still be appended.
    const QString limpo = filtro.trimmed();
    return !limpo.isEmpty() && limpo != QStringLiteral("0=0");
}

} // namespace

TBuscaPessoa CondicaoSelecaoPessoa(const QString &conexao, TCampoSelecaoPessoa campo, const QString &valor,
                                   const QString &filtro)
{
    TBuscaPessoa busca;
    const QString texto = valor.trimmed().toUpper();
    TCondicaoSQL &condicao = busca.Condicao;
    switch (campo) {
    case TCampoSelecaoPessoa::Codigo: {
        if (texto.isEmpty()) {
            busca.Mensagem = QStringLiteral("Filtro Inválido");
            return busca;
        }
        int codigo = 0;
        // Tests the value as typed, not the trimmed text: "12" searches for person 12, while "12 "
        // and "1 2" are refused because of the space.
        if (!CodigoDeBusca(valor.toUpper(), codigo) || valor.contains(QLatin1Char(' '))) {
            busca.Mensagem = QStringLiteral("Filtro inválido para campo");
            return busca;
        }
        condicao.Texto = QStringLiteral("p.id_pessoa = :CODIGO");
        condicao.Valores.insert(QStringLiteral("CODIGO"), codigo);
        break;
    }
    case TCampoSelecaoPessoa::Nome:
        // Without accents or letter case on both servers.
        condicao.Texto = QStringLiteral("UDF_COLLATEBR(p.nome_razao) like UDF_COLLATEBR(%1) escape '\\'")
                             .arg(selpes_Parametro(conexao, QStringLiteral("NOME")));
        // The value is escaped before the outer % signs are added, otherwise they would lose their
        // meaning as wildcards. "ana" becomes %ANA% and matches anywhere in the name.
        condicao.Valores.insert(QStringLiteral("NOME"), QLatin1Char('%') + EscaparLike(texto) + QLatin1Char('%'));
        break;
    case TCampoSelecaoPessoa::Documento:
        // A search by prefix: "123" becomes 123%. The parentheses keep the "or" together when a
        // filter is added with "and". A person lacking one document has a null there, which simply
        // does not match.
        condicao.Texto = QStringLiteral("(f.cpf like %1 escape '\\' or j.cnpj like %2 escape '\\')")
                             .arg(selpes_Parametro(conexao, QStringLiteral("CPF")),
                                  selpes_Parametro(conexao, QStringLiteral("CNPJ")));
        condicao.Valores.insert(QStringLiteral("CPF"), EscaparLike(texto) + QLatin1Char('%'));
        condicao.Valores.insert(QStringLiteral("CNPJ"), EscaparLike(texto) + QLatin1Char('%'));
        break;
    case TCampoSelecaoPessoa::Todos:
        // Here the filter is the whole condition. Returning at once keeps the common step below
        // from adding it a second time.
        if (selpes_FiltroAtivo(filtro))
            condicao.Texto = QStringLiteral("(") + filtro + QStringLiteral(")");
        return busca;
    }
    // The parentheses keep an "or" inside the filter from widening the search.
    if (selpes_FiltroAtivo(filtro))
        condicao.Texto += QStringLiteral(" and (") + filtro + QStringLiteral(")");
    return busca;
}

void DefinirConsultaPessoas(TConjuntoDados &dados, const TCondicaoSQL &condicao)
{
    // Conditions and filters rely on the aliases p, f, j and e, so renaming one breaks them. The
    // left joins keep persons without a detail row or with an unknown type.
    dados.DefinirSQL(QStringLiteral(
                         "select p.id_pessoa as CODIGO, p.nome_razao as NOME,\n"
                         "       cast(p.id_tp_entidade as char(8)) as TIPO,\n"
                         "       f.cpf as NUM_CPF, f.rg_numero as NUM_RG, j.cnpj as NUM_CNPJ\n"
                         "from ROJ_PESSOA p\n"
                         "left join ROJ_PESSOA_FISICA f on (f.id_pessoa_fisica = p.id_pessoa_fisica)\n"
                         "left join ROJ_PESSOA_JURIDICA j on (j.id_pessoa_juridica = p.id_pessoa_juridica)\n"
                         "left join ROJ_TP_ENTIDADE e on (e.id_tp_entidade = p.id_tp_entidade)\n"
                         "where (")
                     + condicao.Texto + QStringLiteral(")\norder by p.id_pessoa"));
    for (auto valor = condicao.Valores.cbegin(); valor != condicao.Valores.cend(); ++valor)
        dados.DefinirParametro(valor.key(), valor.value());
}

TDocumentoPessoa DocumentoPrincipal(const QString &cnpj, const QString &cpf, const QString &rg)
{
    // The first document that is not blank wins: a person with both CPF and RG gives type "2" and
    // the CPF.
    if (!cnpj.trimmed().isEmpty())
        return {QStringLiteral("1"), cnpj.trimmed()};
    if (!cpf.trimmed().isEmpty())
        return {QStringLiteral("2"), cpf.trimmed()};
    if (!rg.trimmed().isEmpty())
        return {QStringLiteral("3"), rg.trimmed()};
    return {QStringLiteral("0"), QString()};
}

QString TextoTipoDocumento(const QString &tipo)
{
    // Reads the codes given by DocumentoPrincipal; "0" and unknown codes end as "N/I".
    if (tipo == QStringLiteral("1"))
        return QStringLiteral("CNPJ");
    if (tipo == QStringLiteral("2"))
        return QStringLiteral("CPF");
    if (tipo == QStringLiteral("3"))
        return QStringLiteral("RG");
    return QStringLiteral("N/I");
}

QStringList TiposDePessoa(const QString &conexao)
{
    // The position in the list is the type id. "N/A" holds position 0 unless the table has a type
    // 0, which replaces it.
    QStringList tipos{QStringLiteral("N/A")};
    TConsulta consulta(conexao);
    consulta.Preparar(QStringLiteral(
        "select id_tp_entidade, ds_tp_entidade from ROJ_TP_ENTIDADE where id_tp_entidade >= 0 order by id_tp_entidade"));
    consulta.Executar();
    while (consulta.Proximo()) {
        const int id = consulta.Valor(0).toInt();
        // Fills gaps so that positions keep matching ids: with types 1 and 3 alone, position 2
        // reads "N/I". The query leaves out negative ids, which could not be positions.
        while (tipos.size() <= id)
            tipos.append(QStringLiteral("N/I"));
        tipos[id] = consulta.Valor(1).toString().trimmed().left(30);
    }
    return tipos;
}

QString TextoTipoPessoa(const QStringList &tipos, const QString &tipo)
{
    bool ok = false;
    // The query delivers the type as char(8), so padding has to go before the conversion: "2
    // " gives 2. An empty text is no number and gives "Erro".
    const int id = tipo.trimmed().toInt(&ok);
    if (!ok)
        return QStringLiteral("Erro");
    if (id < 0 || id >= tipos.size())
        return QStringLiteral("N/I");
    return tipos.at(id);
}
