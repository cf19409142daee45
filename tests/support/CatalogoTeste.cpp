#include "CatalogoTeste.h"

#include "Banco.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <functional>

namespace {

// A catalogue value as plain text: names come padded on Firebird, and the
// source of a default is a text blob.
QString catt_Texto(const QVariant &valor)
{
    if (valor.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(valor.toByteArray()).trimmed();
    return valor.toString().trimmed();
}

void catt_Ler(const QString &conexao, const QString &sql, const std::function<void(const TConsulta &)> &linha)
{
    TConsulta consulta(conexao);
    consulta.Preparar(sql);
    consulta.Executar();
    while (consulta.Proximo())
        linha(consulta);
}

bool catt_Numerico(const QString &tipo)
{
    static const QSet<QString> numericos{QStringLiteral("smallint"), QStringLiteral("integer"), QStringLiteral("bigint"),
                                          QStringLiteral("real"), QStringLiteral("double precision")};
    return numericos.contains(tipo) || tipo.startsWith(QLatin1String("numeric"));
}

// Firebird's field type codes. In a dialect 1 database a numeric with
// decimals is kept as a double precision with a negative scale.
QString catt_TipoFirebird(int tipo, int subTipo, int tamanho, int precisao, int escala)
{
    if (escala < 0)
        return QStringLiteral("numeric(%1,%2)").arg(precisao).arg(-escala);
    switch (tipo) {
    case 7: return QStringLiteral("smallint");
    case 8: return QStringLiteral("integer");
    case 16: return QStringLiteral("bigint");
    case 10: return QStringLiteral("real");
    case 27: return QStringLiteral("double precision");
    case 12: return QStringLiteral("date");
    case 13: return QStringLiteral("time");
    case 35: return QStringLiteral("timestamp");
    case 23: return QStringLiteral("boolean");
    case 14: return QStringLiteral("char(%1)").arg(tamanho);
    case 37: return QStringLiteral("varchar(%1)").arg(tamanho);
    case 261: return subTipo == 1 ? QStringLiteral("text") : QStringLiteral("bytea");
    default: return QStringLiteral("tipo %1").arg(tipo);
    }
}

QString catt_TipoPostgres(const QString &tipo, int tamanho, int precisao, int escala)
{
    if (tipo == QLatin1String("character varying"))
        return tamanho > 0 ? QStringLiteral("varchar(%1)").arg(tamanho) : QStringLiteral("varchar");
    if (tipo == QLatin1String("character"))
        return QStringLiteral("char(%1)").arg(tamanho);
    if (tipo == QLatin1String("numeric"))
        return QStringLiteral("numeric(%1,%2)").arg(precisao).arg(escala);
    if (tipo == QLatin1String("timestamp without time zone"))
        return QStringLiteral("timestamp");
    if (tipo == QLatin1String("time without time zone"))
        return QStringLiteral("time");
    return tipo;
}

// A default as both servers can show it: without Firebird's word DEFAULT,
// PostgreSQL's casts and parentheses, and the quotes PostgreSQL puts
// around a number; the moment of the insert, however written, as
// CURRENT_TIMESTAMP.
QString catt_Padrao(QString padrao, const QString &tipo)
{
    static const QStringList agora{QStringLiteral("'NOW'"), QStringLiteral("NOW()"), QStringLiteral("LOCALTIMESTAMP"),
                                   QStringLiteral("CURRENT_TIMESTAMP")};
    static const QRegularExpression palavra(QStringLiteral("^default\\s+"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression conversao(QStringLiteral("::[a-z ]+(\\([0-9, ]+\\))?"));
    padrao = padrao.trimmed().remove(palavra).remove(conversao).trimmed();
    while (padrao.startsWith(u'(') && padrao.endsWith(u')'))
        padrao = padrao.mid(1, padrao.size() - 2).trimmed();
    if (catt_Numerico(tipo) && padrao.size() > 1 && padrao.startsWith(u'\'') && padrao.endsWith(u'\''))
        padrao = padrao.mid(1, padrao.size() - 2);
    if (tipo == QLatin1String("timestamp") && agora.contains(padrao.toUpper()))
        return QStringLiteral("CURRENT_TIMESTAMP");
    return padrao.startsWith(u'\'') ? padrao : padrao.toUpper();
}

QString catt_Coluna(const QString &tabela, const QString &coluna, const QString &tipo, bool naoNulo,
                    const QString &padrao)
{
    QString linha = QStringLiteral("coluna %1.%2 %3").arg(tabela, coluna, tipo);
    if (naoNulo)
        linha += QStringLiteral(" not null");
    if (!padrao.isEmpty())
        linha += QStringLiteral(" default ") + catt_Padrao(padrao, tipo);
    return linha;
}

QString catt_Chave(const QString &tipo, const QString &tabela, const QString &colunas, const QString &referida,
                   const QString &colunasReferidas)
{
    if (tipo == QLatin1String("p") || tipo == QLatin1String("PRIMARY KEY"))
        return QStringLiteral("chave primaria %1(%2)").arg(tabela, colunas);
    if (tipo == QLatin1String("u") || tipo == QLatin1String("UNIQUE"))
        return QStringLiteral("chave unica %1(%2)").arg(tabela, colunas);
    return QStringLiteral("chave estrangeira %1(%2) -> %3(%4)").arg(tabela, colunas, referida, colunasReferidas);
}

// Tables, columns and keys.
void catt_TabelasFirebird(const QString &conexao, QStringList &linhas)
{
    catt_Ler(conexao,
             QStringLiteral("select r.rdb$relation_name from rdb$relations r "
                            "where coalesce(r.rdb$system_flag, 0) = 0 and r.rdb$view_blr is null"),
             [&](const TConsulta &c) { linhas << QStringLiteral("tabela ") + catt_Texto(c.Valor(0)).toUpper(); });
    catt_Ler(conexao,
             QStringLiteral("select rf.rdb$relation_name, rf.rdb$field_name, f.rdb$field_type, "
                            "coalesce(f.rdb$field_sub_type, 0), coalesce(f.rdb$character_length, 0), "
                            "coalesce(f.rdb$field_precision, 0), coalesce(f.rdb$field_scale, 0), "
                            "coalesce(rf.rdb$null_flag, f.rdb$null_flag, 0), "
                            "coalesce(rf.rdb$default_source, f.rdb$default_source) "
                            "from rdb$relation_fields rf "
                            "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                            "join rdb$relations r on r.rdb$relation_name = rf.rdb$relation_name "
                            "where coalesce(r.rdb$system_flag, 0) = 0 and r.rdb$view_blr is null"),
             [&](const TConsulta &c) {
                 const QString tipo = catt_TipoFirebird(c.Valor(2).toInt(), c.Valor(3).toInt(), c.Valor(4).toInt(),
                                                        c.Valor(5).toInt(), c.Valor(6).toInt());
                 linhas << catt_Coluna(catt_Texto(c.Valor(0)).toUpper(), catt_Texto(c.Valor(1)).toUpper(), tipo,
                                       c.Valor(7).toInt() == 1, catt_Texto(c.Valor(8)));
             });
    QHash<QString, QStringList> segmentos;
    catt_Ler(conexao,
             QStringLiteral("select rdb$index_name, rdb$field_name from rdb$index_segments "
                            "order by rdb$index_name, rdb$field_position"),
             [&](const TConsulta &c) { segmentos[catt_Texto(c.Valor(0))] << catt_Texto(c.Valor(1)).toUpper(); });
    catt_Ler(conexao,
             QStringLiteral("select rc.rdb$constraint_type, rc.rdb$relation_name, rc.rdb$index_name, "
                            "ru.rdb$relation_name, ru.rdb$index_name "
                            "from rdb$relation_constraints rc "
                            "left join rdb$ref_constraints f on f.rdb$constraint_name = rc.rdb$constraint_name "
                            "left join rdb$relation_constraints ru on ru.rdb$constraint_name = f.rdb$const_name_uq "
                            "where rc.rdb$constraint_type in ('PRIMARY KEY', 'UNIQUE', 'FOREIGN KEY') "
                            "and rc.rdb$relation_name not starting with 'RDB$' "
                            "and rc.rdb$relation_name not starting with 'MON$' "
                            "and rc.rdb$relation_name not starting with 'SEC$'"),
             [&](const TConsulta &c) {
                 linhas << catt_Chave(catt_Texto(c.Valor(0)), catt_Texto(c.Valor(1)).toUpper(),
                                      segmentos.value(catt_Texto(c.Valor(2))).join(u','),
                                      catt_Texto(c.Valor(3)).toUpper(),
                                      segmentos.value(catt_Texto(c.Valor(4))).join(u','));
             });
}

void catt_TabelasPostgres(const QString &conexao, QStringList &linhas)
{
    catt_Ler(conexao,
             QStringLiteral("select table_name from information_schema.tables "
                            "where table_schema = current_schema() and table_type = 'BASE TABLE'"),
             [&](const TConsulta &c) { linhas << QStringLiteral("tabela ") + catt_Texto(c.Valor(0)).toUpper(); });
    catt_Ler(conexao,
             QStringLiteral("select c.table_name, c.column_name, c.data_type, coalesce(c.character_maximum_length, 0), "
                            "coalesce(c.numeric_precision, 0), coalesce(c.numeric_scale, 0), "
                            "case when c.is_nullable = 'NO' then 1 else 0 end, "
                            "coalesce(c.column_default, (select d.domain_default from information_schema.domains d "
                            "where d.domain_schema = c.domain_schema and d.domain_name = c.domain_name)) "
                            "from information_schema.columns c "
                            "join information_schema.tables t on t.table_schema = c.table_schema "
                            "and t.table_name = c.table_name "
                            "where c.table_schema = current_schema() and t.table_type = 'BASE TABLE'"),
             [&](const TConsulta &c) {
                 const QString tipo = catt_TipoPostgres(catt_Texto(c.Valor(2)), c.Valor(3).toInt(), c.Valor(4).toInt(),
                                                        c.Valor(5).toInt());
                 linhas << catt_Coluna(catt_Texto(c.Valor(0)).toUpper(), catt_Texto(c.Valor(1)).toUpper(), tipo,
                                       c.Valor(6).toInt() == 1, catt_Texto(c.Valor(7)));
             });
    const QString colunas = QStringLiteral(
        "(select string_agg(upper(a.attname), ',' order by k.ordem) "
        "from unnest(c.%1) with ordinality as k(coluna, ordem) "
        "join pg_attribute a on a.attrelid = c.%2 and a.attnum = k.coluna)");
    catt_Ler(conexao,
             QStringLiteral("select c.contype, t.relname, %1, r.relname, %2 "
                            "from pg_constraint c join pg_class t on t.oid = c.conrelid "
                            "join pg_namespace n on n.oid = t.relnamespace "
                            "left join pg_class r on r.oid = c.confrelid "
                            "where n.nspname = current_schema() and c.contype in ('p', 'u', 'f')")
                 .arg(colunas.arg(QStringLiteral("conkey"), QStringLiteral("conrelid")),
                      colunas.arg(QStringLiteral("confkey"), QStringLiteral("confrelid"))),
             [&](const TConsulta &c) {
                 linhas << catt_Chave(catt_Texto(c.Valor(0)), catt_Texto(c.Valor(1)).toUpper(), catt_Texto(c.Valor(2)),
                                      catt_Texto(c.Valor(3)).toUpper(), catt_Texto(c.Valor(4)));
             });
}

// Every index on columns: its table, name, columns, whether unique and
// descending, and whether a key stands behind it. (The index PostgreSQL
// gets for a foreign key is made by the upgrade steps and bears the key's
// name.)
struct TIndiceLido
{
    QString Tabela;
    QString Nome;
    QStringList Colunas;
    bool Unico = false;
    bool Descendente = false;
    bool DeChave = false;
};

QList<TIndiceLido> catt_Indices(const QString &conexao, TServidorTeste servidor)
{
    const bool postgres = servidor == TServidorTeste::Postgres;
    QList<TIndiceLido> indices;
    catt_Ler(conexao,
             postgres
                 ? QStringLiteral(
                       "select t.relname, i.relname, a.attname, case when x.indisunique then 1 else 0 end, "
                       "x.indoption[k.ordem - 1] & 1, "
                       "case when exists (select 1 from pg_constraint c "
                       "where c.conindid = x.indexrelid and c.contype in ('p', 'u') "
                       "or c.conrelid = t.oid and c.contype = 'f' and c.conname = i.relname) then 1 else 0 end "
                       "from pg_index x join pg_class i on i.oid = x.indexrelid join pg_class t on t.oid = x.indrelid "
                       "join pg_namespace n on n.oid = t.relnamespace "
                       "cross join lateral unnest(x.indkey) with ordinality as k(coluna, ordem) "
                       "join pg_attribute a on a.attrelid = t.oid and a.attnum = k.coluna "
                       "where n.nspname = current_schema() and x.indexprs is null "
                       "order by 1, 2, k.ordem")
                 : QStringLiteral(
                       "select i.rdb$relation_name, i.rdb$index_name, s.rdb$field_name, "
                       "coalesce(i.rdb$unique_flag, 0), coalesce(i.rdb$index_type, 0), "
                       "case when exists (select 1 from rdb$relation_constraints c "
                       "where c.rdb$index_name = i.rdb$index_name) then 1 else 0 end "
                       "from rdb$indices i join rdb$index_segments s on s.rdb$index_name = i.rdb$index_name "
                       "where coalesce(i.rdb$system_flag, 0) = 0 and i.rdb$expression_source is null "
                       "order by 1, 2, s.rdb$field_position"),
             [&](const TConsulta &c) {
                 const QString tabela = catt_Texto(c.Valor(0)).toUpper();
                 const QString nome = catt_Texto(c.Valor(1)).toUpper();
                 if (indices.isEmpty() || indices.last().Tabela != tabela || indices.last().Nome != nome)
                     indices.append({tabela, nome, {}, c.Valor(3).toInt() == 1, false, c.Valor(5).toInt() == 1});
                 indices.last().Colunas << catt_Texto(c.Valor(2)).toUpper();
                 indices.last().Descendente = indices.last().Descendente || c.Valor(4).toInt() == 1;
             });
    return indices;
}

} // namespace

QStringList CatalogoDoBanco(const QString &conexao, TServidorTeste servidor)
{
    const bool postgres = servidor == TServidorTeste::Postgres;
    QStringList linhas;
    if (postgres)
        catt_TabelasPostgres(conexao, linhas);
    else
        catt_TabelasFirebird(conexao, linhas);
    for (const TIndiceLido &indice : catt_Indices(conexao, servidor)) {
        if (!indice.DeChave)
            linhas << QStringLiteral("indice %1(%2)%3%4")
                          .arg(indice.Tabela, indice.Colunas.join(u','),
                               indice.Unico ? QStringLiteral(" unico") : QString(),
                               indice.Descendente ? QStringLiteral(" desc") : QString());
    }
    const auto ler = [&](const char *tipo, const QString &sql) {
        catt_Ler(conexao, sql, [&](const TConsulta &c) {
            linhas << QStringLiteral("%1 %2").arg(QString::fromLatin1(tipo), catt_Texto(c.Valor(0)).toUpper());
        });
    };
    if (postgres) {
        ler("sequencia", QStringLiteral("select sequence_name from information_schema.sequences "
                                        "where sequence_schema = current_schema()"));
        ler("gatilho", QStringLiteral("select distinct trigger_name from information_schema.triggers "
                                      "where trigger_schema = current_schema()"));
        ler("visao", QStringLiteral("select table_name from information_schema.views where table_schema = current_schema()"));
        // Functions, but not those of triggers, nor the stand-ins for
        // Firebird's built-ins (gen_id, dateadd, datediff, iif), nor those
        // an extension brings (accents, trigrams).
        ler("procedimento", QStringLiteral("select distinct p.proname from pg_proc p "
                                           "join pg_namespace n on n.oid = p.pronamespace "
                                           "where n.nspname = current_schema() and p.prorettype <> 'trigger'::regtype "
                                           "and p.proname not in ('gen_id', 'dateadd', 'datediff', 'iif') "
                                           "and not exists (select 1 from pg_depend d where d.classid = "
                                           "'pg_proc'::regclass and d.objid = p.oid and d.deptype = 'e')"));
    } else {
        ler("sequencia", QStringLiteral("select rdb$generator_name from rdb$generators where coalesce(rdb$system_flag, 0) = 0"));
        ler("gatilho", QStringLiteral("select rdb$trigger_name from rdb$triggers where coalesce(rdb$system_flag, 0) = 0"));
        ler("visao", QStringLiteral("select rdb$relation_name from rdb$relations where rdb$view_blr is not null "
                                    "and coalesce(rdb$system_flag, 0) = 0"));
        ler("procedimento", QStringLiteral("select rdb$procedure_name from rdb$procedures where coalesce(rdb$system_flag, 0) = 0 "
                                           "union select rdb$function_name from rdb$functions "
                                           "where coalesce(rdb$system_flag, 0) = 0"));
    }
    linhas.removeIf([](const QString &linha) { return linha.contains(u'$'); });
    linhas.sort();
    return linhas;
}

int IndicesSobreColunas(const QString &conexao, TServidorTeste servidor, const QString &tabela,
                        const QStringList &colunas)
{
    int quantos = 0;
    for (const TIndiceLido &indice : catt_Indices(conexao, servidor))
        if (indice.Tabela == tabela.toUpper() && indice.Colunas == colunas)
            ++quantos;
    return quantos;
}

QStringList LinhasSoEm(const QStringList &a, const QStringList &b)
{
    const QSet<QString> outras(b.cbegin(), b.cend());
    QStringList so;
    for (const QString &linha : a)
        if (!outras.contains(linha))
            so << linha;
    return so;
}
