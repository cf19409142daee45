/*
 * Gives the upgrade steps one way to run SQL and create objects on the AliasPadrao connection, in
 * Firebird or PostgreSQL. ComandoKOLT and ValorKOLT prepare, bind and execute a statement without
 * calling TransacaoPasso, so a step can group several of them in one. The helpers that create
 * objects call TransacaoPasso themselves. Where a helper here finds its object already present, it
 * records the skip instead of creating it, which lets an interrupted step be repeated.
 */
#include "PassosKOLT.h"

#include "Banco.h"
#include "CatalogoBanco.h"
#include "Dialeto.h"
#include "DialetoInterno.h"

#include <QSqlDatabase>

namespace {

QSqlDatabase passosKOLT_Conexao()
{
    // The false stops Qt from opening a closed connection: the handle serves just to find the
    // dialect.
    return QSqlDatabase::database(AliasPadrao, false);
}

void passosKOLT_Vincular(TConsulta &consulta, const QVariantMap &valores)
{
    // Values are bound by name, so each key must match a placeholder, without its colon; the map's
    // order has no effect.
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        consulta.Vincular(it.key(), it.value());
}

// A guarded creation found its object: noted, and counted as a unit of the
// step, as the creation would have been.
void passosKOLT_Ignorada(const char *rotina, const QString &objeto)
{
    RegistrarAlteracaoIgnorada(QString::fromLatin1(rotina), objeto, TAlteracaoIgnorada::TMotivo::Existe);
    FimDeUnidadePasso();
}

} // namespace

bool PostgresKOLT()
{
    return TServidorDoDialeto::Postgres(TDialeto::DaConexao(passosKOLT_Conexao()));
}

void ComandoKOLT(const QString &sql, const QVariantMap &valores)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    passosKOLT_Vincular(consulta, valores);
    consulta.Executar();
}

QVariant ValorKOLT(const QString &sql, const QVariantMap &valores)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    passosKOLT_Vincular(consulta, valores);
    consulta.Executar();
    // No row gives an invalid QVariant, whose toInt() is 0; GravarConfig relies on isValid() to
    // tell whether a setting exists.
    return consulta.Proximo() ? consulta.Valor(0) : QVariant();
}

void DefinicaoKOLT(const QString &firebird, const QString &postgres)
{
    TransacaoPasso([&] { ExecutarPasso(firebird, postgres); });
}

// The check uses tabela alone, so sql must create that same table. True means it was created by
// this call.
bool CriarTabelaKOLT(const QString &tabela, const QString &sql)
{
    if (ExisteTabela(AliasPadrao, tabela)) {
        passosKOLT_Ignorada("CriarTabela", tabela);
        return false;
    }
    DefinicaoKOLT(sql);
    return true;
}

// An index counts as present by its name; its table and columns are not compared.
bool CriarIndiceKOLT(const QString &indice, const QString &tabela, const QString &campos)
{
    if (ExisteIndice(AliasPadrao, indice)) {
        passosKOLT_Ignorada("CriarIndice", indice);
        return false;
    }
    TransacaoPasso([&] { CreateIndice(AliasPadrao, indice, tabela, campos); });
    return true;
}

void CriarGeneratorKOLT(const QString &generator)
{
    TransacaoPasso([&] { CreateGenerator(AliasPadrao, generator); });
}

void CriarCampoKOLT(const QString &tabela, const QString &campo, const QString &tipo)
{
    TransacaoPasso([&] { CreateTableField(AliasPadrao, tabela, campo, tipo); });
}

// tipo serves the lookup alone. definicao goes into the statement as written and must name the
// kind itself, as in UNIQUE (A).
void CriarConstraintKOLT(const QString &tabela, const QString &nome, const QString &tipo, const QString &definicao)
{
    if (ExisteConstraints(AliasPadrao, nome, tipo)) {
        passosKOLT_Ignorada("CriarConstraint", nome);
        return;
    }
    DefinicaoKOLT(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 %3")
                      .arg(NomeSQL(tabela), NomeSQL(nome), definicao));
}

void CriarTriggerChaveKOLT(const QString &trigger, const QString &tabela, const QString &campo,
                           const QString &generator)
{
    TransacaoPasso([&] { CreateAutoIncTrigger(AliasPadrao, trigger, tabela, campo, generator); });
}

void CriarForeignKeyKOLT(const QString &tabela, const QString &campos, const QString &nome,
                         const QString &tabelaReferida, const QString &camposReferidos, const QString &acao)
{
    // With no delete rule CriaForeignKey does the whole job, so the return keeps the key and index
    // code below from running as well.
    if (acao.isEmpty()) {
        TransacaoPasso([&] { CriaForeignKey(AliasPadrao, tabela, campos, nome, tabelaReferida, camposReferidos); });
        return;
    }
    // CriaForeignKey knows no delete rule: these keys are written out.
    if (ExisteConstraints(AliasPadrao, nome, QStringLiteral("FOREIGN KEY")))
        passosKOLT_Ignorada("CriaForeignKey", nome);
    else
        DefinicaoKOLT(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 FOREIGN KEY (%3) REFERENCES %4 (%5) %6")
                          .arg(NomeSQL(tabela), NomeSQL(nome), ListaNomesSQL(campos), NomeSQL(tabelaReferida),
                               ListaNomesSQL(camposReferidos), acao));
    // Firebird indexes a foreign key's columns by itself; PostgreSQL gets
    // the same index, as CriaForeignKey gives it, also where a run cut
    // short left the key without it.
    if (!TDialeto::DaConexao(passosKOLT_Conexao()).IndexaChaveEstrangeira())
        CriarIndiceKOLT(nome, tabela, campos);
}

QString TipoTextoKOLT()
{
    return TDialeto::DaConexao(passosKOLT_Conexao()).TipoTextoLongo();
}

QString TipoBinarioKOLT()
{
    return PostgresKOLT() ? QStringLiteral("bytea") : QStringLiteral("BLOB SUB_TYPE 0 SEGMENT SIZE 80");
}

void Tags(const QString &parametro, const QString &tag)
{
    // All three columns are in MATCHING, so repeating a call finds the same row, while one
    // parameter can still hold several tags.
    ComandoKOLT(QStringLiteral("$$update_or_insert(INTO UVE_PARAMETROS_TAG (MODULO, PARAMETRO, TAG) "
                               "VALUES ('KOLT', :PARAMETRO, :TAG) MATCHING (MODULO, PARAMETRO, TAG))$$"),
                {{QStringLiteral("PARAMETRO"), parametro}, {QStringLiteral("TAG"), tag}});
}

// Writes the description and leaves VL_CONFIG alone, so a value already chosen survives a repeated
// step.
void GravarConfig(int id, const QString &descricao)
{
    const QVariantMap valores{{QStringLiteral("ID"), id}, {QStringLiteral("DS"), descricao}};
    // The lookup gets a map of its own because its SQL has no :DS to bind.
    if (ValorKOLT(QStringLiteral("SELECT 1 FROM KOLT_AJUIZAMENTO_CONFIG WHERE ID_CONFIG = :ID"),
                  {{QStringLiteral("ID"), id}})
            .isValid())
        ComandoKOLT(QStringLiteral("UPDATE KOLT_AJUIZAMENTO_CONFIG SET DS_CONFIG = :DS WHERE ID_CONFIG = :ID"), valores);
    else
        ComandoKOLT(QStringLiteral("INSERT INTO KOLT_AJUIZAMENTO_CONFIG (ID_CONFIG, DS_CONFIG) VALUES (:ID, :DS)"),
                    valores);
}
