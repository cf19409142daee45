/*
 * Loads the parameters that match one filter into memory and serves them to a Qt view as a
 * three-column table. Abrir builds the SQL from a fixed select plus optional conditions, binds the
 * values, reads the whole result and only then swaps it into the model. Afterwards data, rowCount
 * and LinhaDoParametro work on that copy without touching the database. The conditions and their
 * bindings are made in separate places and must agree on the parameter names: PESQ1 to PESQ3, and
 * the tag names collected in a TValoresSQL.
 */
#include "ListaParametros.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "ValoresParametro.h"

namespace {

// Descriptions are shown as 60 characters; the detailed one up to 50 lines.
constexpr int lstpar_TamanhoDescricao = 60;
constexpr int lstpar_LinhasDetalhe = 50;

// The tags column: the parameter's tags joined, cut to 250 characters.
const QString lstpar_SQL = QStringLiteral(
    "select a.MODULO, a.PARAMETRO, a.COMPETENCIA, a.TIPO, a.TAMANHO, a.DECIMAIS, a.VALOR, a.DESCRICAO, "
    "a.DESCRICAO_COMPLETA, a.ITEMS, a.VALIDACAO, a.VISIVEL, a.MASCARA, "
    "cast(substring((select $$list(trim(z.TAG), ',')$$ from UVE_PARAMETROS_TAG z "
    "where z.MODULO = a.MODULO and z.PARAMETRO = a.PARAMETRO) from 1 for 250) as varchar(250)) as TAGS "
    "from UVE_PARAMETROS a where a.MODULO = :MODULO and a.COMPETENCIA = :COMPETENCIA");

// The search text is bound as a LIKE pattern over the columns made case-
// (and on PostgreSQL accent-) free. The cast keeps Firebird from
// describing the pattern with the width of PARAMETRO (8) and refusing a
// longer text instead of finding nothing.
QString lstpar_Pesquisa(const TDialeto &dialeto)
{
    // Room for 100 characters each preceded by an escape, plus the % on either side: 2 * 100 + 2 =
    // 202.
    const int tamanho = 2 * TListaParametros::TamanhoPesquisa + 2;
    QStringList partes;
    int n = 0;
    for (const QString &coluna :
         {QStringLiteral("a.PARAMETRO"), QStringLiteral("a.DESCRICAO"), QStringLiteral("a.DESCRICAO_COMPLETA")}) {
        // The counter names the parameters PESQ1, PESQ2 and PESQ3 in column order. Abrir binds
        // them in a loop from 1 to 3, so a column added here needs that loop extended too.
        partes.append(QStringLiteral("lower(%1) like %2 escape '\\'")
                          .arg(AjustaFiltroCampo(coluna), dialeto.TextoVinculado(QStringLiteral(":PESQ%1").arg(++n), tamanho)));
    }
    return QStringLiteral(" and (") + partes.join(QStringLiteral(" or ")) + u')';
}

// An exists instead of a join, so a parameter carrying two of the ticked tags is still listed
// once. The names and values left in valores have to be bound by the caller after it prepares the
// statement.
QString lstpar_Tags(const QStringList &tags, TValoresSQL &valores)
{
    return QStringLiteral(" and exists (select 1 from UVE_PARAMETROS_TAG z where z.MODULO = a.MODULO "
                          "and z.PARAMETRO = a.PARAMETRO and %1)")
        .arg(CondicaoEmLista(QStringLiteral("z.TAG"), QVariantList(tags.cbegin(), tags.cend()), QStringLiteral("TAG"),
                             valores));
}

// Splits at the line feed and strips carriage returns, so texts stored with CR LF or with LF alone
// come out alike. A text of 60 lines gives its first 50, with no mark that more follow.
QString lstpar_Detalhe(const QString &texto)
{
    QStringList linhas = texto.split(u'\n');
    if (linhas.size() > lstpar_LinhasDetalhe)
        linhas = linhas.mid(0, lstpar_LinhasDetalhe);
    for (QString &linha : linhas)
        linha.remove(u'\r');
    return linhas.join(u'\n');
}

} // namespace

TListaParametros::TListaParametros(QObject *dono)
    : QAbstractTableModel(dono)
{
}

void TListaParametros::Abrir(const TFiltroParametros &filtro)
{
    const TDialeto dialeto = TDialeto::DaConexao(AliasPadrao);
    QString sql = lstpar_SQL;
    // A null VISIVEL fails this comparison too, so such a row is listed only for a system
    // administrator.
    if (!filtro.SysAdmin)
        sql += QStringLiteral(" and a.VISIVEL = 'S'");
    // Cut before it is escaped, so that the width computed in lstpar_Pesquisa holds. The same
    // emptiness test decides below both whether the condition is added and whether its parameters
    // are bound.
    const QString pesquisa = filtro.Pesquisa.left(TamanhoPesquisa).toLower();
    if (!pesquisa.isEmpty())
        sql += lstpar_Pesquisa(dialeto);
    TValoresSQL tags;
    if (!filtro.Tags.isEmpty())
        sql += lstpar_Tags(filtro.Tags, tags);
    sql += QStringLiteral(" order by a.PARAMETRO");

    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    consulta.Vincular(QStringLiteral("MODULO"), filtro.Modulo);
    // The general rows hold an empty competence, not a null one.
    consulta.Vincular(QStringLiteral("COMPETENCIA"), filtro.Competencia.isEmpty() ? QStringLiteral("") : filtro.Competencia);
    if (!pesquisa.isEmpty()) {
        // Case and, where the server's lower() cannot tell them, accents
        // are left out of the comparison.
        const QString padrao = u'%' + EscaparLike(AjustaFiltroTexto(pesquisa).toLower()) + u'%';
        for (int i = 1; i <= 3; ++i)
            consulta.Vincular(QStringLiteral("PESQ%1").arg(i), padrao);
    }
    for (const auto &[nome, tag] : tags)
        consulta.Vincular(nome, tag);
    consulta.Executar();

    // Rows and errors are gathered in locals, so an exception while reading leaves the model with
    // its previous list.
    QList<TLinhaParametro> linhas;
    QStringList erros;
    while (consulta.Proximo()) {
        TLinhaParametro l;
        l.Modulo = consulta.Valor(QStringLiteral("MODULO")).toString();
        l.Parametro = consulta.Valor(QStringLiteral("PARAMETRO")).toString();
        l.Competencia = consulta.Valor(QStringLiteral("COMPETENCIA")).toString();
        if (l.Competencia.isNull())
            l.Competencia = QStringLiteral("");   // bound back as an empty text, never as null
        l.Tipo = consulta.Valor(QStringLiteral("TIPO")).toString();
        l.Tamanho = consulta.Valor(QStringLiteral("TAMANHO")).toInt();
        l.Decimais = consulta.Valor(QStringLiteral("DECIMAIS")).toInt();
        l.Valor = consulta.Valor(QStringLiteral("VALOR"));
        l.Descricao = consulta.Valor(QStringLiteral("DESCRICAO")).toString();
        l.DescricaoCompleta = TextoDoCampo(consulta.Valor(QStringLiteral("DESCRICAO_COMPLETA")));
        l.Itens = TextoDoCampo(consulta.Valor(QStringLiteral("ITEMS")));
        l.Validacao = consulta.Valor(QStringLiteral("VALIDACAO")).toString();
        l.Visivel = consulta.Valor(QStringLiteral("VISIVEL")).toString();
        l.Mascara = consulta.Valor(QStringLiteral("MASCARA")).toString();
        l.Tags = TextoDoCampo(consulta.Valor(QStringLiteral("TAGS"))).trimmed();
        // Only EKoltErro is caught, and the row is still appended, so one bad value does not stop
        // the list. Another kind of exception leaves Abrir before the model is touched.
        try {
            l.Conteudo = TextoExibicaoParametro(l.Tipo, l.Valor, l.Itens);
        } catch (const EKoltErro &erro) {
            erros.append(erro.Mensagem() + QStringLiteral(" - ") + l.Parametro);
        }
        linhas.append(l);
    }
    // The reset makes views drop their indexes and selection; a caller that wants the same
    // parameter current again has to find it with LinhaDoParametro.
    beginResetModel();
    FLinhas = linhas;
    FErros = erros;
    endResetModel();
}

void TListaParametros::Fechar()
{
    beginResetModel();
    FLinhas.clear();
    FErros.clear();
    endResetModel();
}

// Compares exactly, case included, over the rows of the last Abrir; after Fechar it answers -1 for
// every code.
int TListaParametros::LinhaDoParametro(const QString &parametro) const
{
    for (int i = 0; i < FLinhas.size(); ++i) {
        if (FLinhas.at(i).Parametro == parametro)
            return i;
    }
    return -1;
}

void TListaParametros::DefinirTextoDetalhado(bool detalhado)
{
    // Setting the present value again returns early, so it does not cost the view its selection
    // through a needless reset.
    if (detalhado == FDetalhado)
        return;
    beginResetModel();
    FDetalhado = detalhado;
    endResetModel();
}

QStringList TListaParametros::TagsDoModulo(const QString &modulo)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select distinct TAG from UVE_PARAMETROS_TAG where MODULO = :MODULO order by TAG"));
    consulta.Vincular(QStringLiteral("MODULO"), modulo);
    consulta.Executar();
    QStringList tags;
    while (consulta.Proximo())
        tags.append(consulta.Valor(0).toString());
    return tags;
}

int TListaParametros::rowCount(const QModelIndex &pai) const
{
    // A table has no children: a valid parent must answer 0, or a view would take each cell for
    // the root of another table.
    return pai.isValid() ? 0 : int(FLinhas.size());
}

int TListaParametros::columnCount(const QModelIndex &pai) const
{
    return pai.isValid() ? 0 : colQuantidade;
}

QVariant TListaParametros::data(const QModelIndex &indice, int papel) const
{
    if (!indice.isValid() || indice.row() >= FLinhas.size())
        return {};
    const TLinhaParametro &l = FLinhas.at(indice.row());
    // Both roles below depend on this one test, so RoleDetalhe holds a text exactly when the
    // displayed description has the extra lines.
    const bool detalhe = FDetalhado && indice.column() == colDescricao && !l.DescricaoCompleta.isEmpty();
    if (papel == RoleDetalhe)
        return detalhe ? QVariant(lstpar_Detalhe(l.DescricaoCompleta)) : QVariant();
    if (papel != Qt::DisplayRole)
        return {};
    switch (indice.column()) {
    case colParametro:
        return l.Parametro;
    case colDescricao:
        return detalhe ? l.Descricao.left(lstpar_TamanhoDescricao) + u'\n' + lstpar_Detalhe(l.DescricaoCompleta)
                       : l.Descricao.left(lstpar_TamanhoDescricao);
    case colConteudo:
        return l.Conteudo;
    default:
        return {};
    }
}

QVariant TListaParametros::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    // Row headers and the other roles go to the base class, which numbers the rows from 1.
    if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole)
        return QAbstractTableModel::headerData(secao, orientacao, papel);
    switch (secao) {
    case colParametro:
        return QStringLiteral("Parâmetro");
    case colDescricao:
        return QStringLiteral("Descrição");
    case colConteudo:
        return QStringLiteral("Conteúdo");
    default:
        return {};
    }
}

#include "moc_ListaParametros.cpp"
