/*
 * Brings the tax module's tables, keys, indexes, triggers and views to their expected shape on
 * Firebird or PostgreSQL, through the main connection AliasPadrao. Most steps ask the catalogue
 * what is there before they create or drop, and they commit in small units, so that a run cut
 * short can start again. The revenue classification methods form a chain: the table is created
 * with a required CP_ANO, changed while its procedure and triggers are absent, given them back
 * along with default rows, and finally rid of the year column. The partner history needs its table
 * before its trigger.
 */
#include "TabelasZEQ.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "Dialeto.h"
#include "DialetoInterno.h"
#include "PassosAlteracao.h"
#include "ProcedimentosZEQ.h"
#include "ScriptsZEQ.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace {

bool tabelaszeq_Postgres()
{
    return TServidorDoDialeto::Postgres(TDialeto::DaConexao(AliasPadrao));
}

// One statement in a committed transaction of its own.
void tabelaszeq_Executar(const QString &firebird, const QString &postgres = QString())
{
    // Callers give a second text only where PostgreSQL needs other wording. Because the statement
    // is committed before the next helper runs, the catalogue checks that follow see its result.
    TransacaoPasso([&] { ExecutarPasso(firebird, postgres); });
}

// The test is by name alone: an index of this name over other columns counts as present and is
// left as it is. To change the columns of an index already installed, drop it first or give it a
// new name.
void tabelaszeq_IndiceSeFaltar(const QString &nome, const QString &tabela, const QString &campos)
{
    if (!ExisteIndice(AliasPadrao, nome))
        TransacaoPasso([&] { CreateIndice(AliasPadrao, nome, tabela, campos); });
}

void tabelaszeq_GeradorSeFaltar(const QString &nome)
{
    if (!ExisteGenerator(AliasPadrao, nome))
        CreateGenerator(AliasPadrao, nome);
}

// The check asks for a key by table and column and does not pass the constraint's name, so a key
// the database already has under another name is kept and no second one is tried.
void tabelaszeq_ChavePrimariaSeFaltar(const QString &tabela, const QString &nome, const QString &campo)
{
    if (!ExistePrimaryKeyAvancado(AliasPadrao, tabela, campo))
        tabelaszeq_Executar(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 PRIMARY KEY (%3)").arg(tabela, nome, campo));
}

} // namespace

// The delete trigger fills this table by matching column names with DRYX_SOCIOS, so a column added
// here is kept only if the partners have it under the same name. A NOT NULL column that the
// partner row cannot fill makes the trigger's insert fail, and the deletion of the partner with
// it.
void TabelasZEQ::SociosHistorico()
{
    if (ExisteTabela(AliasPadrao, QStringLiteral("DRYX_SOCIOS_HISTORICO")))
        return;
    // Dates as timestamps: a dialect-1 file refuses DATE from a dialect-3
    // client, and its DATE is a timestamp anyway.
    tabelaszeq_Executar(QStringLiteral(
        "CREATE TABLE DRYX_SOCIOS_HISTORICO (REFERENCIAL_MOB INTEGER NOT NULL, CODIGO_SOCIO INTEGER NOT NULL, "
        "DATA_INICIO TIMESTAMP NOT NULL, MODULO CHAR(4), PERCENTAGEM DOUBLE PRECISION, DATA_TERMINO TIMESTAMP, "
        "ID_TIPO_SOCIO INTEGER, TIPO CHAR(14), ID_SOCIO INTEGER NOT NULL, ID_USUARIO INTEGER, ID_SESSAO INTEGER, "
        "DT_HR_IMPORTACAO TIMESTAMP, DT_HR_EXCLUSAO TIMESTAMP)"));
}

// The trigger builds its INSERT as text. If the shared columns were CODIGO_SOCIO and ID_SOCIO,
// CAMPOS would become "CODIGO_SOCIO, ID_SOCIO, " and its closing comma would join it to
// DT_HR_EXCLUSAO. It must fire before the delete, because the row is read back from DRYX_SOCIOS by
// ID_SOCIO. An installed trigger is not replaced: a change to the text below reaches only
// databases that do not have it yet.
void TabelasZEQ::TriggerSociosHistorico()
{
    if (ExisteTrigger(AliasPadrao, QStringLiteral("DRYX_SOCIOS_HISTORICO_TG01")))
        return;
    // The columns the history shares with the partners, read from the
    // catalogue when a partner is deleted, so that columns added later to
    // both tables are kept too; the user and session are those of the
    // latest login of the deleting connection (-1 when unknown).
    const QString firebird = QStringLiteral(
        "CREATE TRIGGER DRYX_SOCIOS_HISTORICO_TG01 FOR DRYX_SOCIOS\n"
        "ACTIVE BEFORE DELETE POSITION 0\n"
        "AS\n"
        "DECLARE VARIABLE CAMPOS VARCHAR(4000) = '';\n"
        "DECLARE VARIABLE CAMPO VARCHAR(31);\n"
        "DECLARE VARIABLE ID_USUARIO INTEGER;\n"
        "DECLARE VARIABLE ID_SESSAO INTEGER;\n"
        "BEGIN\n"
        "  FOR SELECT TRIM(H.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS H\n"
        "       WHERE H.RDB$RELATION_NAME = 'DRYX_SOCIOS_HISTORICO'\n"
        "         AND H.RDB$FIELD_NAME NOT IN ('DT_HR_EXCLUSAO', 'ID_USUARIO', 'ID_SESSAO')\n"
        "         AND EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS S WHERE S.RDB$RELATION_NAME = 'DRYX_SOCIOS'\n"
        "                        AND S.RDB$FIELD_NAME = H.RDB$FIELD_NAME)\n"
        "       ORDER BY H.RDB$FIELD_POSITION\n"
        "      INTO :CAMPO\n"
        "  DO\n"
        "    CAMPOS = CAMPOS || CAMPO || ', ';\n"
        "  SELECT FIRST 1 S.ID_USUARIO, S.ID_SESSAO FROM UVE_SESSOES S\n"
        "   WHERE S.ID_BANCO = CURRENT_CONNECTION ORDER BY S.DT_LOGIN DESC\n"
        "    INTO :ID_USUARIO, :ID_SESSAO;\n"
        "  EXECUTE STATEMENT ('INSERT INTO DRYX_SOCIOS_HISTORICO (' || CAMPOS || 'DT_HR_EXCLUSAO, ID_USUARIO, ID_SESSAO) '\n"
        "                     || 'SELECT ' || CAMPOS || 'CURRENT_TIMESTAMP, :USUARIO, :SESSAO FROM DRYX_SOCIOS '\n"
        "                     || 'WHERE ID_SOCIO = :ID_SOCIO')\n"
        "    (USUARIO := COALESCE(:ID_USUARIO, -1), SESSAO := COALESCE(:ID_SESSAO, -1), ID_SOCIO := OLD.ID_SOCIO);\n"
        "END");
    // Here string_agg leaves no comma at the end, so the text adds one before dt_hr_exclusao.
    // Returning old lets the deletion go on; a null from a before-row trigger would cancel it
    // silently. The drop ahead of the create clears a trigger of the same name, while the function
    // is simply replaced.
    const QString postgres = QStringLiteral(
        "create or replace function dryx_socios_historico_tg01() returns trigger as $$\n"
        "declare\n"
        "  v_campos text;\n"
        "  v_id_usuario integer;\n"
        "  v_id_sessao integer;\n"
        "begin\n"
        "  select string_agg(h.column_name, ', ' order by h.ordinal_position) into v_campos\n"
        "    from information_schema.columns h\n"
        "   where h.table_schema = current_schema() and h.table_name = 'dryx_socios_historico'\n"
        "     and h.column_name not in ('dt_hr_exclusao', 'id_usuario', 'id_sessao')\n"
        "     and exists (select 1 from information_schema.columns s where s.table_schema = h.table_schema\n"
        "                    and s.table_name = 'dryx_socios' and s.column_name = h.column_name);\n"
        "  select s.id_usuario, s.id_sessao into v_id_usuario, v_id_sessao\n"
        "    from uve_sessoes s where s.id_banco = pg_backend_pid() order by s.dt_login desc limit 1;\n"
        "  execute 'insert into dryx_socios_historico (' || v_campos || ', dt_hr_exclusao, id_usuario, id_sessao) '\n"
        "       || 'select ' || v_campos || ', localtimestamp, $1, $2 from dryx_socios where id_socio = $3'\n"
        "    using coalesce(v_id_usuario, -1), coalesce(v_id_sessao, -1), old.id_socio;\n"
        "  return old;\n"
        "end\n"
        "$$ language plpgsql;\n"
        "drop trigger if exists dryx_socios_historico_tg01 on dryx_socios;\n"
        "create trigger dryx_socios_historico_tg01 before delete on dryx_socios\n"
        "  for each row execute procedure dryx_socios_historico_tg01();");
    TransacaoPasso([&] {
        const QSqlDatabase conexao = QSqlDatabase::database(AliasPadrao, false);
        if (tabelaszeq_Postgres()) {
            ScriptsZEQ::ExecutarTexto(conexao, postgres);
        } else {
            // The Firebird text goes to the server whole: it is one statement whose body is full
            // of semicolons, and it has no SET TERM lines to protect them from the splitter. The
            // PostgreSQL text holds three statements and quotes its body with $$, so it can be
            // split.
            ExecutarTexto(conexao, firebird);
        }
    });
}

// Gives the existing correction rows an identity, then makes it the table's key. The order
// matters: number the rows, install the trigger that numbers new ones from the same generator,
// then add the key, which fails on null or repeated values. With three old rows numbered 1 to 3,
// the next one inserted draws 4.
void TabelasZEQ::RenumerarCorrecoes()
{
    const QString tabela = QStringLiteral("ZEQ_CORRECAO_PARCELA_HIST");
    const QString gerador = QStringLiteral("ZEQ_CORRECAO_PARCELA_HIST_GN01");
    // From 1 on both servers: the restart value differs between them. Once
    // the key is there the rows were numbered by a run cut short before the
    // version was recorded: numbering them again would meet the key.
    if (!ExistePrimaryKeyAvancado(AliasPadrao, tabela, QStringLiteral("IDCORRECAO"))) {
        const qlonglong reinicio = TDialeto::DaConexao(AliasPadrao).ReinicioDeSequencia(1);
        // The restart and the update are committed apart. A run cut short after either of them
        // finds no key yet, restarts the generator and numbers all the rows afresh, so no
        // half-numbered state is carried on.
        tabelaszeq_Executar(QStringLiteral("ALTER SEQUENCE %1 RESTART WITH %2").arg(gerador).arg(reinicio));
        // GEN_ID is evaluated for each row, which is what makes the numbers distinct; they follow
        // the order in which the server visits the rows, not a date. Firebird takes the generator
        // as an identifier, the PostgreSQL form as quoted text.
        tabelaszeq_Executar(QStringLiteral("UPDATE %1 SET IDCORRECAO = GEN_ID(%2, 1)").arg(tabela, gerador),
                            QStringLiteral("UPDATE %1 SET IDCORRECAO = gen_id('%2', 1)").arg(tabela, gerador));
    }
    TransacaoPasso([&] {
        CreateAutoIncTrigger(AliasPadrao, QStringLiteral("ZEQ_CORRECAO_PARCELA_HIST_TG01"), tabela,
                             QStringLiteral("IDCORRECAO"), gerador);
    });
    tabelaszeq_ChavePrimariaSeFaltar(tabela, QStringLiteral("ZEQ_CORRECAO_PARCELA_HIST_PK"), QStringLiteral("IDCORRECAO"));
    tabelaszeq_IndiceSeFaltar(QStringLiteral("ZEQ_CORRECAO_PARCELA_HIST_IX01"), tabela, QStringLiteral("IDPARCELA"));
    CreateTableField(AliasPadrao, tabela, QStringLiteral("ID_USUARIO"), QStringLiteral("INTEGER"));
    // The column has to exist before the constraint can name it. It is added without a default, so
    // older corrections keep a null user, which a foreign key accepts.
    CriaForeignKey(AliasPadrao, tabela, QStringLiteral("ID_USUARIO"), QStringLiteral("ZEQ_CORRECAO_PARCELA_HIST_FK01"),
                   QStringLiteral("UVE_USUARIOS"), QStringLiteral("CODIGO_USUARIO"));
}

// Both halves are needed. The table as first created fails on MAIOR_ANO; one whose adjustment
// stopped after adding that column still fails on the required CP_ANO. Only when the adjustment
// has gone through to its last statement do both hold.
bool TabelasZEQ::ClassificacaoPronta()
{
    const QString tabela = QStringLiteral("ZEQ_CLASSIFICACAO_RECEITA");
    return ExisteCampo(AliasPadrao, tabela, QStringLiteral("MAIOR_ANO"))
           && !VerificaCampoNotNull(AliasPadrao, tabela, QStringLiteral("CP_ANO"));
}

// On a new database this ends early, with the generator and the table but no procedure or
// triggers. The rest of the method serves a run over a table that the later steps have already
// adjusted.
void TabelasZEQ::CriarClassificacaoReceita()
{
    tabelaszeq_GeradorSeFaltar(QStringLiteral("ZEQ_CLASSIFICACAO_RECEITA_G01"));
    if (!ExisteTabela(AliasPadrao, QStringLiteral("ZEQ_CLASSIFICACAO_RECEITA"))) {
        tabelaszeq_Executar(QStringLiteral(
            "CREATE TABLE ZEQ_CLASSIFICACAO_RECEITA (ID_CLASSIFICACAO_RECEITA INTEGER NOT NULL, "
            "CONTA INTEGER NOT NULL, TRIBUTO CHAR(2) NOT NULL, ID_TP_CLASSIFICACAO INTEGER NOT NULL, "
            "CP_ANO INTEGER NOT NULL, CD_PLANO_CONTA VARCHAR(30), "
            "CONSTRAINT ZEQ_CLASSIFICACAO_RECEITA_PK PRIMARY KEY (ID_CLASSIFICACAO_RECEITA), "
            "CONSTRAINT ZEQ_CLASSIFICACAO_RECEITA_UK01 UNIQUE (CONTA, TRIBUTO, ID_TP_CLASSIFICACAO, CP_ANO))"));
    }
    // The procedure is written for the table as the next two steps leave it
    // (the greatest year, and no required year): on the table as this step
    // creates it, it would not compile on Firebird nor run on PostgreSQL.
    // Those steps install it with the movement triggers.
    if (!ClassificacaoPronta())
        return;
    // The procedure comes before the triggers because their bodies call it, and Firebird resolves
    // that call when the trigger is created. Modules without a movement table are passed over by
    // CriarTriggerMovimentos.
    ProcedimentosZEQ::ZEQ_DEFINE_CLASSIFICACAO();
    for (const QString &modulo : ProcedimentosZEQ::ModulosComMovimentos())
        ProcedimentosZEQ::CriarTriggerMovimentos(modulo);
}

// Leaves the table without its unique key, its procedure and the movement triggers. Until
// ClassificacoesPadrao puts them back, new movements are not classified by these triggers, so the
// two steps belong together and in this order.
void TabelasZEQ::AjustarClassificacaoReceita()
{
    const QString tabela = QStringLiteral("ZEQ_CLASSIFICACAO_RECEITA");
    CreateTableField(AliasPadrao, tabela, QStringLiteral("MAIOR_ANO"), QStringLiteral("INTEGER"));
    CreateTableField(AliasPadrao, tabela, QStringLiteral("ID_ENTIDADE"), QStringLiteral("INTEGER"));
    // The unique constraint is found through the index that backs it, which bears the same name.
    // It has to be dropped as a constraint: the servers refuse to drop the index of a constraint
    // by itself.
    if (ExisteIndice(AliasPadrao, QStringLiteral("ZEQ_CLASSIFICACAO_RECEITA_UK01")))
        DropConstraint(AliasPadrao, tabela, QStringLiteral("ZEQ_CLASSIFICACAO_RECEITA_UK01"), QStringLiteral("UNIQUE"));
    CriaForeignKey(AliasPadrao, tabela, QStringLiteral("ID_ENTIDADE"), QStringLiteral("ZEQ_CLASSIFICACAO_RECEITA_FK01"),
                   QStringLiteral("ROJ_ENTIDADE"), QStringLiteral("ID_ENTIDADE"));
    tabelaszeq_IndiceSeFaltar(QStringLiteral("ZEQ_CLASSIFICACAO_RECEITA_IX01"), tabela, QStringLiteral("CD_PLANO_CONTA"));
    tabelaszeq_IndiceSeFaltar(QStringLiteral("ZEQ_PLANO_CONTAS_IX02"), QStringLiteral("ZEQ_PLANO_CONTAS"),
                              QStringLiteral("MODULO, CONTA"));
    // The triggers call the procedure: they go first.
    for (const QString &modulo : ProcedimentosZEQ::ModulosComMovimentos()) {
        // For module IPTU this gives IPTU_MOVIMENTOS_ZEQ_TG01. PostgreSQL wants the table in the
        // DROP as well, since trigger names there belong to a table. Its trigger function stays
        // behind and is replaced when CriarTriggerMovimentos runs again.
        const QString gatilho = modulo + QStringLiteral("_MOVIMENTOS_ZEQ_TG01");
        if (ExisteTrigger(AliasPadrao, gatilho))
            tabelaszeq_Executar(QStringLiteral("DROP TRIGGER ") + gatilho,
                                QStringLiteral("DROP TRIGGER %1 ON %2_MOVIMENTOS").arg(gatilho, modulo));
    }
    // PostgreSQL identifies a function by its argument types too, so the list must match the
    // signature that is installed: account, tribute and year.
    if (ExisteProcedure(AliasPadrao, QStringLiteral("ZEQ_DEFINE_CLASSIFICACAO")))
        tabelaszeq_Executar(QStringLiteral("DROP PROCEDURE ZEQ_DEFINE_CLASSIFICACAO"),
                            QStringLiteral("DROP FUNCTION zeq_define_classificacao(integer, char, integer)"));
    // The final false lifts the NOT NULL. It stands last because ClassificacaoPronta takes a
    // nullable CP_ANO as the sign that the adjustment is complete; ClassificacoesPadrao also
    // depends on it, as its rows are inserted without a year.
    SetNotNull(AliasPadrao, tabela, QStringLiteral("CP_ANO"), QStringLiteral("INTEGER"), false);
}

// Puts back what AjustarClassificacaoReceita took away, the procedure first and then the triggers
// that call it. The unique key returns under its old name and with the year still in it;
// ChaveClassificacaoSemAno narrows it later.
void TabelasZEQ::ClassificacoesPadrao()
{
    ProcedimentosZEQ::ZEQ_DEFINE_CLASSIFICACAO();
    for (const QString &modulo : ProcedimentosZEQ::ModulosComMovimentos())
        ProcedimentosZEQ::CriarTriggerMovimentos(modulo);
    if (!ExisteIndice(AliasPadrao, QStringLiteral("ZEQ_CLASSIFICACAO_RECEITA_UK01")))
        tabelaszeq_Executar(QStringLiteral("ALTER TABLE ZEQ_CLASSIFICACAO_RECEITA ADD CONSTRAINT "
                                           "ZEQ_CLASSIFICACAO_RECEITA_UK01 UNIQUE (CONTA, TRIBUTO, ID_TP_CLASSIFICACAO, CP_ANO)"));
    // One catch-all row per classification kind 1 to 5, when missing.
    const QString insercao = QStringLiteral(
        "INSERT INTO ZEQ_CLASSIFICACAO_RECEITA (ID_CLASSIFICACAO_RECEITA, CONTA, TRIBUTO, ID_TP_CLASSIFICACAO, MAIOR_ANO) "
        "SELECT %1, -999999, '-1', SS.ID_SEQUENCIA, 2018 "
        "FROM ROJ_SEQUENCIA SS "
        "LEFT JOIN ZEQ_CLASSIFICACAO_RECEITA TCR ON (TCR.CONTA = -999999 "
        "  AND TCR.TRIBUTO = '-1' AND TCR.ID_TP_CLASSIFICACAO = SS.ID_SEQUENCIA) "
        "WHERE ID_SEQUENCIA <= 5 "
        "AND TCR.ID_CLASSIFICACAO_RECEITA IS NULL");
    // The left join keeps only the kinds that have no catch-all row yet: if kind 3 already has
    // one, kinds 1, 2, 4 and 5 are inserted, and a second run inserts nothing. The key cannot
    // stand in for this test on PostgreSQL, where rows with a null CP_ANO do not collide. The
    // kinds are read from ROJ_SEQUENCIA, so one missing there gets no row.
    tabelaszeq_Executar(insercao.arg(QStringLiteral("GEN_ID(ZEQ_CLASSIFICACAO_RECEITA_G01, 1)")),
                        insercao.arg(QStringLiteral("gen_id('ZEQ_CLASSIFICACAO_RECEITA_G01', 1)")));
}

// Takes the year out of the classification key. What may depend on CP_ANO is cleared first, then
// the column goes, and the key is built again over account, tribute and kind.
void TabelasZEQ::ChaveClassificacaoSemAno()
{
    const QString tabela = QStringLiteral("ZEQ_CLASSIFICACAO_RECEITA");
    // A view that reads a column keeps the server from dropping it, so the view goes before the
    // table is touched. This method does not create it again.
    if (ExisteView(AliasPadrao, QStringLiteral("API_CLASSIFICACAO_RECEITA")))
        tabelaszeq_Executar(QStringLiteral("DROP VIEW API_CLASSIFICACAO_RECEITA"));
    // Installed again while CP_ANO still exists, so that the script's body has replaced whatever
    // the database held by the time the column is dropped.
    ProcedimentosZEQ::ZEQ_DEFINE_CLASSIFICACAO();
    // The name does not tell the key with the year from the one without it. A repeated run
    // therefore drops the narrow key too and builds it again below, which costs time but ends in
    // the same state.
    if (ExisteIndice(AliasPadrao, QStringLiteral("ZEQ_CLASSIFICACAO_RECEITA_UK01")))
        DropConstraint(AliasPadrao, tabela, QStringLiteral("ZEQ_CLASSIFICACAO_RECEITA_UK01"), QStringLiteral("UNIQUE"));
    if (ExisteTrigger(AliasPadrao, QStringLiteral("API_CLASSIFICACAO_RECEITA_TG01")))
        tabelaszeq_Executar(QStringLiteral("DROP TRIGGER API_CLASSIFICACAO_RECEITA_TG01"),
                            QStringLiteral("DROP TRIGGER api_classificacao_receita_tg01 ON zeq_classificacao_receita"));
    DropTableField(AliasPadrao, tabela, QStringLiteral("CP_ANO"));
    // From here on an account, tribute and kind may appear once. Rows that differed only in the
    // year, such as (100, '01', 1) for 2017 and again for 2018, make this statement fail, so they
    // have to be merged before this step.
    if (!ExisteIndice(AliasPadrao, QStringLiteral("ZEQ_CLASSIFICACAO_RECEITA_UK01")))
        tabelaszeq_Executar(QStringLiteral("ALTER TABLE ZEQ_CLASSIFICACAO_RECEITA ADD CONSTRAINT "
                                           "ZEQ_CLASSIFICACAO_RECEITA_UK01 UNIQUE (CONTA,TRIBUTO,ID_TP_CLASSIFICACAO)"));
}

// A partner with ID_PESSOA 0 under a supplier whose ID_CREDOR is 42 yields 42, and so does a
// supplier with no partners, thanks to the left join. Partners 7 and 0 yield both 7 and 42;
// DISTINCT removes the repeats of several partners or sanctions. Both ends of the period count as
// inside it, and a sanction with a null start or end is left out. The view is replaced on each run
// without asking whether it exists.
void TabelasZEQ::ViewPessoaSancao()
{
    // The persons under a sanction of the supplier register now: a
    // partner's person, or the supplier's creditor when the partner names
    // none. PostgreSQL reads the clock when the view is read (a
    // "timestamp 'now'" literal would keep the moment it was created).
    tabelaszeq_Executar(
        QStringLiteral("CREATE OR ALTER VIEW API_PESSOA_SANCAO (IDPESSOA) AS "
                       "SELECT DISTINCT COALESCE(NULLIF(FS.ID_PESSOA, 0), F.ID_CREDOR) "
                       "FROM CAJ_SANCAO_FORNECEDOR SF "
                       "JOIN CAJ_FORNECEDOR F ON F.ID_FORNECEDOR = SF.ID_FORNECEDOR "
                       "LEFT JOIN CAJ_FORNECEDOR_SOCIO FS ON FS.ID_FORNECEDOR = SF.ID_FORNECEDOR "
                       "WHERE CURRENT_TIMESTAMP BETWEEN SF.DT_INICIO AND SF.DT_FIM"),
        QStringLiteral("CREATE OR REPLACE VIEW api_pessoa_sancao (idpessoa) AS "
                       "SELECT DISTINCT COALESCE(NULLIF(fs.id_pessoa, 0), f.id_credor) "
                       "FROM caj_sancao_fornecedor sf "
                       "JOIN caj_fornecedor f ON f.id_fornecedor = sf.id_fornecedor "
                       "LEFT JOIN caj_fornecedor_socio fs ON fs.id_fornecedor = sf.id_fornecedor "
                       "WHERE localtimestamp BETWEEN sf.dt_inicio AND sf.dt_fim"));
}

void TabelasZEQ::IndicesDocumentosEmissao()
{
    const QString tabela = QStringLiteral("UVE_DOCUMENTOS_EMISSAO");
    const QStringList campos = {QStringLiteral("MODULO"),        QStringLiteral("USUARIO"),
                                QStringLiteral("REF_DOCUMENTO_TIPO"), QStringLiteral("TIPO, REF_ORIGEM"),
                                QStringLiteral("TIPO, ANO, NUMERO"), QStringLiteral("ANO, NUMERO")};
    // The number in the name comes from the position in the list: MODULO gets IDX1 and "ANO,
    // NUMERO" gets IDX6. Add new entries at the end, since inserting or reordering would pair
    // existing names with other columns and the name test would skip them. Firebird reads an index
    // in one direction only, hence DESCENDING; a PostgreSQL btree can be read both ways.
    for (int i = 0; i < campos.size(); ++i) {
        const QString nome = QStringLiteral("UVE_DOCUMENTOS_EMISSAO_IDX%1").arg(i + 1);
        if (!ExisteIndice(AliasPadrao, nome))
            tabelaszeq_Executar(QStringLiteral("CREATE DESCENDING INDEX %1 ON %2 (%3)").arg(nome, tabela, campos.at(i)),
                                QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(nome, tabela, campos.at(i)));
    }
}

void TabelasZEQ::IndicesBaixaPessoa()
{
    tabelaszeq_IndiceSeFaltar(QStringLiteral("ROJ_PESSOA_DT_BAIXA_IDX"), QStringLiteral("ROJ_PESSOA"),
                              QStringLiteral("DT_BAIXA"));
    tabelaszeq_IndiceSeFaltar(QStringLiteral("ROJ_PESSOA_N_REGISTRO_BAIXA_IDX"), QStringLiteral("ROJ_PESSOA"),
                              QStringLiteral("NR_REGISTRO_BAIXA"));
}

void TabelasZEQ::IndicesParcelas()
{
    // The unique index over a carnê's instalment numbers gives way to a
    // plain one. Each statement stands alone: the plain index comes first,
    // so that a run cut short between the two statements leaves both, and
    // the run after it drops the unique one it finds.
    const QStringList modulos = {QStringLiteral("IPTU"), QStringLiteral("PONF"), QStringLiteral("BLQ"),
                                 QStringLiteral("ZOC"),  QStringLiteral("KOLT"), QStringLiteral("ITBI")};
    for (const QString &modulo : modulos) {
        const QString tabela = modulo + QStringLiteral("_PARCELAS");
        if (!ExisteTabela(AliasPadrao, tabela))
            continue;
        QString nome;
        // The search hands back the name of the index it found in nome, and each round drops that
        // index, so several unique ones over the same columns go one after another. The loop ends
        // because the plain index does not answer a search for unique ones. A table with no such
        // index never enters it and gets no plain index here.
        while (ExisteIndiceAvancado(AliasPadrao, tabela, QStringLiteral("REFERENCIAL_CARNE,PARCELA"), nome, 2, true)) {
            const QString novo = modulo + QStringLiteral("_PARCELAS_IDX01");
            // A unique index bearing the plain one's name goes first.
            const bool mesmoNome = nome.compare(novo, Qt::CaseInsensitive) == 0;
            // For IPTU the new name is IPTU_PARCELAS_IDX01. A unique index already called that
            // would make the name test below succeed and the plain index would never be created,
            // so it has to go before the test.
            if (mesmoNome)
                tabelaszeq_Executar(QStringLiteral("DROP INDEX ") + nome, QStringLiteral("DROP INDEX public.") + nome);
            if (!ExisteIndice(AliasPadrao, novo))
                tabelaszeq_Executar(
                    QStringLiteral("CREATE INDEX %1 ON %2 (REFERENCIAL_CARNE, PARCELA)").arg(novo, tabela),
                    QStringLiteral("CREATE INDEX %1 ON public.%2 USING btree (referencial_carne, parcela)").arg(novo, tabela));
            if (!mesmoNome)
                tabelaszeq_Executar(QStringLiteral("DROP INDEX ") + nome, QStringLiteral("DROP INDEX public.") + nome);
        }
    }
}

// The type table comes first, since the exemptions refer to it. Keys, indexes and generators are
// tested apart from their tables, so a database that has a table but lacks one of them is
// completed too. No trigger is made to number the rows: an insert must bring its own id.
void TabelasZEQ::IsencoesImunidades()
{
    if (!ExisteTabela(AliasPadrao, QStringLiteral("IPTU_ISENTO_IMUNE_TIPO")))
        tabelaszeq_Executar(QStringLiteral(
            "CREATE TABLE IPTU_ISENTO_IMUNE_TIPO (ID_ISENTO_IMUNE_TIPO INTEGER NOT NULL, DESCRICAO CHAR(80), "
            "ISENTO_IMUNE SMALLINT DEFAULT 0 NOT NULL, ATIVO SMALLINT DEFAULT 1 NOT NULL)"));
    tabelaszeq_ChavePrimariaSeFaltar(QStringLiteral("IPTU_ISENTO_IMUNE_TIPO"), QStringLiteral("IPTU_ISENTO_IMUNE_TIPO_PK"),
                                     QStringLiteral("ID_ISENTO_IMUNE_TIPO"));
    tabelaszeq_IndiceSeFaltar(QStringLiteral("IPTU_ISENTO_IMUNE_TP_IDX1"), QStringLiteral("IPTU_ISENTO_IMUNE_TIPO"),
                              QStringLiteral("ISENTO_IMUNE, ATIVO"));
    tabelaszeq_GeradorSeFaltar(QStringLiteral("IPTU_ISENTO_IMUNE_TIPO_G01"));

    // The type of OBSERVACAO is the one piece of this statement that differs between the servers,
    // so it is asked of the dialect and the rest of the text is shared.
    if (!ExisteTabela(AliasPadrao, QStringLiteral("IPTU_ISENTO_IMUNE")))
        tabelaszeq_Executar(QStringLiteral(
                                "CREATE TABLE IPTU_ISENTO_IMUNE (ID_ISENTO_IMUNE INTEGER NOT NULL, ID_IMOVEL INTEGER NOT NULL, "
                                "ID_ISENTO_IMUNE_TIPO INTEGER NOT NULL, DT_CADASTRO TIMESTAMP, ID_USUARIO INTEGER, "
                                "DT_ALTERACAO TIMESTAMP, DT_INICIO TIMESTAMP, DT_FIM TIMESTAMP, "
                                "ATIVO SMALLINT DEFAULT 1 NOT NULL, OBSERVACAO %1)")
                                .arg(TDialeto::DaConexao(AliasPadrao).TipoTextoLongo()));
    tabelaszeq_ChavePrimariaSeFaltar(QStringLiteral("IPTU_ISENTO_IMUNE"), QStringLiteral("IPTU_ISENTO_IMUNE_PK"),
                                     QStringLiteral("ID_ISENTO_IMUNE"));
    tabelaszeq_IndiceSeFaltar(QStringLiteral("IPTU_ISENTO_IMUNE_IDX1"), QStringLiteral("IPTU_ISENTO_IMUNE"),
                              QStringLiteral("ID_IMOVEL, ID_ISENTO_IMUNE_TIPO, DT_ALTERACAO, DT_INICIO, DT_FIM, ATIVO"));
    // A foreign key can only point at a column that is already a primary or unique key, which is
    // why the key of the type table is secured above. Existing exemptions must name a type that
    // exists, or the constraint is refused.
    CriaForeignKey(AliasPadrao, QStringLiteral("IPTU_ISENTO_IMUNE"), QStringLiteral("ID_ISENTO_IMUNE_TIPO"),
                   QStringLiteral("IPTU_ISENTO_IMUNE_FK1"), QStringLiteral("IPTU_ISENTO_IMUNE_TIPO"),
                   QStringLiteral("ID_ISENTO_IMUNE_TIPO"));
    tabelaszeq_GeradorSeFaltar(QStringLiteral("IPTU_ISENTO_IMUNE_G01"));
}
