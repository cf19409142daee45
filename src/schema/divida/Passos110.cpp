/*
 * Raises the module's database from 9.109 to 9.119, going on from where PassosKOLT100 ends. The
 * heaviest step is 9.110, which gives the deadline rows a key of their own and moves them from the
 * subpoena to the process; the others add tables and columns, reshape parameters or add rows. Data
 * is copied before its source is dropped, and a column is closed only after it has been filled.
 * Constraints are put back last, once the rows can satisfy them. Step 9.119 borrows the
 * occurrence-type functions of the 9.108 step.
 */
#include "PassosKOLT.h"

#include "Banco.h"
#include "CatalogoBanco.h"
#include "Dialeto.h"
#include "Parametros.h"

// Steps 9.110 to 9.119 of the module.

namespace {

const QString passos110_Modulo = QStringLiteral("KOLT");

// Sets the column NOT NULL when no row leaves it empty; a row the step could
// not fill keeps the column open rather than be thrown away.
void passos110_FecharSeCompleto(const QString &tabela, const QString &campo, const QString &tipo)
{
    // Table and column names cannot be bound as parameters, so they are placed in the text through
    // NomeSQL.
    const int vazios = ValorKOLT(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 IS NULL")
                                     .arg(NomeSQL(tabela), NomeSQL(campo)))
                           .toInt();
    // With 3 empty rows out of 500 the column stays nullable and the step goes on; with none, or
    // with an empty table, it is closed.
    if (vazios == 0)
        SetNotNull(AliasPadrao, tabela, campo, tipo, true);
}

void passos110_TabelasDeApoio()
{
    // The default lets the column be NOT NULL from the start, as existing rows take 1, which is
    // "Ativo" in the status table filled below. No foreign key is made here between the two, so
    // the database does not check the number.
    CriarCampoKOLT(QStringLiteral("KOLT_EXECUCAO"), QStringLiteral("ST_JURIDICO"), QStringLiteral("SMALLINT DEFAULT 1 NOT NULL"));
    CriarTabelaKOLT(QStringLiteral("KOLT_EXECUCAO_STATUS"),
                    QStringLiteral("CREATE TABLE KOLT_EXECUCAO_STATUS (ID_STATUS INTEGER NOT NULL, "
                                   "DS_STATUS VARCHAR(50) NOT NULL, "
                                   "CONSTRAINT KOLT_EXECUCAO_STATUS_PK PRIMARY KEY (ID_STATUS))"));
    CriarTabelaKOLT(QStringLiteral("KOLT_PETICIONAMENTO_TP"),
                    QStringLiteral("CREATE TABLE KOLT_PETICIONAMENTO_TP (ID_TP_PETICIONAMENTO INTEGER NOT NULL, "
                                   "DS_TP_PETICIONAMENTO VARCHAR(100), ST_TP_PETICIONAMENTO DM_LOGICO, "
                                   "CONSTRAINT KOLT_PETICIONAMENTO_TP_PK PRIMARY KEY (ID_TP_PETICIONAMENTO))"));
    // The rows go in before the foreign keys further down, so both petition types can be
    // referenced as soon as the keys exist. Matching on the id makes a repeat rewrite the texts of
    // these fixed ids and leaves rows with other ids alone.
    TransacaoPasso([] {
        const QString status = QStringLiteral("$$update_or_insert(INTO KOLT_EXECUCAO_STATUS (ID_STATUS, DS_STATUS) "
                                              "VALUES (:ID, :DS) MATCHING (ID_STATUS))$$");
        ComandoKOLT(status, {{QStringLiteral("ID"), 1}, {QStringLiteral("DS"), QStringLiteral("Ativo")}});
        ComandoKOLT(status, {{QStringLiteral("ID"), 2}, {QStringLiteral("DS"), QStringLiteral("Sobrestado")}});
        ComandoKOLT(status, {{QStringLiteral("ID"), 3}, {QStringLiteral("DS"), QStringLiteral("Extinto")}});
        const QString tipo = QStringLiteral("$$update_or_insert(INTO KOLT_PETICIONAMENTO_TP (ID_TP_PETICIONAMENTO, "
                                            "DS_TP_PETICIONAMENTO, ST_TP_PETICIONAMENTO) VALUES (:ID, :DS, 1) "
                                            "MATCHING (ID_TP_PETICIONAMENTO))$$");
        ComandoKOLT(tipo, {{QStringLiteral("ID"), 1}, {QStringLiteral("DS"), QStringLiteral("Pedido de Sobrestamento")}});
        ComandoKOLT(tipo, {{QStringLiteral("ID"), 2}, {QStringLiteral("DS"), QStringLiteral("Pedido de Extinção")}});
    });
    // Both columns stay nullable and are not filled: petitions and profiles that already exist
    // have no type, and a foreign key accepts an empty value.
    CriarCampoKOLT(QStringLiteral("KOLT_PETICIONA_PERFIS_INT"), QStringLiteral("TP_PETICIONAMENTO"), QStringLiteral("SMALLINT"));
    CriarCampoKOLT(QStringLiteral("KOLT_PETICIONAMENTO"), QStringLiteral("TP_PETICIONAMENTO"), QStringLiteral("SMALLINT"));
    // The keys come after KOLT_PETICIONAMENTO_TP and the columns, since each names both.
    CriarForeignKeyKOLT(QStringLiteral("KOLT_PETICIONA_PERFIS_INT"), QStringLiteral("TP_PETICIONAMENTO"),
                        QStringLiteral("KOLT_PETICIONA_PERFIS_INT_FK02"), QStringLiteral("KOLT_PETICIONAMENTO_TP"),
                        QStringLiteral("ID_TP_PETICIONAMENTO"));
    CriarForeignKeyKOLT(QStringLiteral("KOLT_PETICIONAMENTO"), QStringLiteral("TP_PETICIONAMENTO"),
                        QStringLiteral("KOLT_PETICIONAMENTO_FK05"), QStringLiteral("KOLT_PETICIONAMENTO_TP"),
                        QStringLiteral("ID_TP_PETICIONAMENTO"));
}

// The deadlines of a subpoena become rows of their own, keyed by
// ID_DETALHE and tied to the process rather than to the subpoena.
void passos110_PrazosDasIntimacoes()
{
    // The order here is strict. The old constraints go first because their names are used again,
    // then the new columns are added and filled from the subpoena, then they are closed and the
    // keys built. The column that led to the subpoena goes at the end. Columns and keys are made
    // outside the transactions, so a halted run can stop between any two parts, and a repeat has
    // to cope with what is already there.
    const QString detalhe = QStringLiteral("KOLT_INTIMACAO_PRAZO_DETALHE");
    TransacaoPasso([&] {
        DropConstraint(AliasPadrao, detalhe, QStringLiteral("KOLT_INTIMACAO_PRAZO_DET_FK02"), QStringLiteral("FOREIGN KEY"));
    });
    // The index PostgreSQL was given for that key goes with it, so that the
    // new key of the same name gets its own.
    if (!TDialeto::DaConexao(AliasPadrao).IndexaChaveEstrangeira()
        && ExisteIndice(AliasPadrao, QStringLiteral("KOLT_INTIMACAO_PRAZO_DET_FK02")))
        DefinicaoKOLT(QStringLiteral("DROP INDEX KOLT_INTIMACAO_PRAZO_DET_FK02"));
    // A table has a single primary key, so the old one must go before ID_DETALHE can take its
    // place under the same name.
    TransacaoPasso([&] {
        DropConstraint(AliasPadrao, detalhe, QStringLiteral("KOLT_INTIMACAO_PRAZO_DET_PK"), QStringLiteral("PRIMARY KEY"));
    });
    // Added open, filled, then closed: the rows that exist have no value yet.
    CriarCampoKOLT(detalhe, QStringLiteral("ID_DETALHE"), QStringLiteral("INTEGER"));
    // This column is never closed below, as a subpoena may have no ID_PROCURADOR to copy.
    CriarCampoKOLT(detalhe, QStringLiteral("ID_PROCURADOR"), QStringLiteral("INTEGER"));
    CriarCampoKOLT(detalhe, QStringLiteral("DT_PRAZO"), QStringLiteral("TIMESTAMP"));
    // The generator comes before the trigger that names it. Existing rows are numbered from the
    // same generator further down, so old and new rows share one series: on a fresh generator 40
    // old rows take 1 to 40 and the next draw gives 41.
    CriarGeneratorKOLT(QStringLiteral("KOLT_INTIMACAO_PRAZO_DET_G01"));
    CriarTriggerChaveKOLT(QStringLiteral("KOLT_INTIMACAO_PRAZO_DET_TG01"), detalhe, QStringLiteral("ID_DETALHE"),
                          QStringLiteral("KOLT_INTIMACAO_PRAZO_DET_G01"));

    // The rows are filled from their subpoena while it is still named
    // (ID_INTIMACAO goes at the end of the step), the rows not filled yet
    // only: a run cut short after the column is finished here.
    CriarCampoKOLT(detalhe, QStringLiteral("ID_EXECUCAO"), QStringLiteral("INTEGER"));
    // A repeat that comes after ID_INTIMACAO was dropped has nothing left to copy from, and the
    // update would name a column that is gone.
    if (ExisteCampo(AliasPadrao, detalhe, QStringLiteral("ID_INTIMACAO"))) {
        TransacaoPasso([] {
            // DT_PRAZO depends on TP_DATA: 0 takes DT_DISPONIBILIZACAO, 1 takes DT_INTIMACAO, and
            // any other value, an empty one too, adds QT_PRAZO days to DT_INTIMACAO. A subpoena of
            // 10 March with a term of 15 days gives 25 March. An empty ID_EXECUCAO marks a row as
            // not filled, which works because one statement sets all three columns. Rows whose
            // subpoena has no process are left out and keep all three empty, while a missing term
            // or date leaves only DT_PRAZO empty.
            ComandoKOLT(QStringLiteral(
                "UPDATE KOLT_INTIMACAO_PRAZO_DETALHE D SET "
                " ID_EXECUCAO = (SELECT I.ID_EXECUCAO FROM KOLT_INTIMACAO I WHERE I.ID_INTIMACAO = D.ID_INTIMACAO), "
                " ID_PROCURADOR = (SELECT I.ID_PROCURADOR FROM KOLT_INTIMACAO I WHERE I.ID_INTIMACAO = D.ID_INTIMACAO), "
                " DT_PRAZO = (SELECT CASE P.TP_DATA WHEN 0 THEN I.DT_DISPONIBILIZACAO WHEN 1 THEN I.DT_INTIMACAO "
                "             ELSE $$dateadd(day, P.QT_PRAZO, I.DT_INTIMACAO)$$ END "
                "             FROM KOLT_INTIMACAO I JOIN KOLT_INTIMACAO_PRAZO P ON P.ID_INTIMACAO_PRAZO = D.ID_INTIMACAO_PRAZO "
                "             WHERE I.ID_INTIMACAO = D.ID_INTIMACAO) "
                "WHERE D.ID_EXECUCAO IS NULL AND EXISTS (SELECT 1 FROM KOLT_INTIMACAO I "
                "              WHERE I.ID_INTIMACAO = D.ID_INTIMACAO AND I.ID_EXECUCAO IS NOT NULL)"));
        });
    }
    TransacaoPasso([] {
        // Each row draws its own number. Rows that already have one, from the trigger or from an
        // earlier run, keep it.
        ComandoKOLT(QStringLiteral("UPDATE KOLT_INTIMACAO_PRAZO_DETALHE "
                                   "SET ID_DETALHE = $$gen_id(KOLT_INTIMACAO_PRAZO_DET_G01, 1)$$ WHERE ID_DETALHE IS NULL"));
    });
    // Closed without a count, since the update above leaves no row empty. A primary key needs
    // this: Firebird refuses one on a nullable column.
    SetNotNull(AliasPadrao, detalhe, QStringLiteral("ID_DETALHE"), QStringLiteral("INTEGER"), true);
    // These two may still have gaps, from a subpoena without a process or a deadline whose date
    // could not be worked out, so the count decides.
    passos110_FecharSeCompleto(detalhe, QStringLiteral("DT_PRAZO"), QStringLiteral("TIMESTAMP"));
    passos110_FecharSeCompleto(detalhe, QStringLiteral("ID_EXECUCAO"), QStringLiteral("INTEGER"));

    CriarConstraintKOLT(detalhe, QStringLiteral("KOLT_INTIMACAO_PRAZO_DET_PK"), QStringLiteral("PRIMARY KEY"),
                        QStringLiteral("PRIMARY KEY (ID_DETALHE)"));
    // The name of the key dropped at the start now stands for the link to the process. Rows with
    // an empty ID_EXECUCAO pass, since a foreign key does not check empty values.
    CriarForeignKeyKOLT(detalhe, QStringLiteral("ID_EXECUCAO"), QStringLiteral("KOLT_INTIMACAO_PRAZO_DET_FK02"),
                        QStringLiteral("KOLT_EXECUCAO"), QStringLiteral("ID_EXECUCAO"));
    CriarForeignKeyKOLT(detalhe, QStringLiteral("ID_PROCURADOR"), QStringLiteral("KOLT_INTIMACAO_PRAZO_DET_FK03"),
                        QStringLiteral("KOLT_PROCURADORES"), QStringLiteral("ID_PROCURADOR"));
    // Last of the column changes, because the update that fills the rows reads this column to find
    // their subpoena. Moving it up would leave the new columns empty.
    TransacaoPasso([&] { DropTableField(AliasPadrao, detalhe, QStringLiteral("ID_INTIMACAO")); });
    // DROP TABLE fails on a table that is not there, so the check is what lets the step be
    // repeated.
    if (ExisteTabela(AliasPadrao, QStringLiteral("KOLT_INTIMACAO_PRAZO_USUARIOS")))
        DefinicaoKOLT(QStringLiteral("DROP TABLE KOLT_INTIMACAO_PRAZO_USUARIOS"));
}

void passos110_Passo110()
{
    // Neither half uses what the other creates.
    passos110_TabelasDeApoio();
    passos110_PrazosDasIntimacoes();
}

} // namespace

// 9.115's tables of the judicial-deposit files the bank sends.
void CriarTabelasDJO()
{
    // Only generators are made for these tables, with no key trigger such as 9.110 and 9.113
    // create. ID is NOT NULL and has no default, so an insert has to draw its number from the
    // matching generator itself.
    for (const char *generator : {"KOLT_DJO_ARQUIVOS_G01", "KOLT_DJO191_LANCAMENTOS_G01", "KOLT_DJO192_LANCAMENTOS_G01",
                                  "KOLT_DJO190A_G01", "KOLT_DJO190B_G01"})
        CriarGeneratorKOLT(QString::fromLatin1(generator));

    // The %1 is the type of the file's text, which depends on the server. ARQUIVO is the one
    // column that may be empty, so a file can be recorded without its contents.
    CriarTabelaKOLT(QStringLiteral("KOLT_DJO_ARQUIVOS"),
                    QStringLiteral("CREATE TABLE KOLT_DJO_ARQUIVOS (ID INTEGER NOT NULL, NMFORMATO VARCHAR(5) NOT NULL, "
                                   "NOMEARQUIVO VARCHAR(80) NOT NULL, DTMOVIMENTO TIMESTAMP NOT NULL, ARQUIVO %1, "
                                   "CONSTRAINT KOLT_DJO_ARQUIVOS_PK PRIMARY KEY (ID))")
                        .arg(TipoTextoKOLT()));
    // Serves searches by format, alone or together with the date. It is not declared unique here,
    // so two files of one format and date can both be stored.
    CriarIndiceKOLT(QStringLiteral("KOLT_DJO_ARQUIVOS_IDX1"), QStringLiteral("KOLT_DJO_ARQUIVOS"),
                    QStringLiteral("NMFORMATO,DTMOVIMENTO"));
    // PREFDEPENDENCIA is a number: its default is 0, where an empty text
    // would be refused as an integer.
    CriarTabelaKOLT(
        QStringLiteral("KOLT_DJO191_LANCAMENTOS"),
        QStringLiteral(
            "CREATE TABLE KOLT_DJO191_LANCAMENTOS (ID INTEGER NOT NULL, IDARQUIVO INTEGER NOT NULL, "
            "DTDEPOSITO TIMESTAMP NOT NULL, NRDEPOSITO VARCHAR(13) NOT NULL, NRPARCELA INTEGER NOT NULL, "
            "VLRDEPOSITO DOUBLE PRECISION DEFAULT 0 NOT NULL, VLRJUROS DOUBLE PRECISION DEFAULT 0 NOT NULL, "
            "VLRCORRECAO DOUBLE PRECISION DEFAULT 0 NOT NULL, VLRATUALIZADO DOUBLE PRECISION DEFAULT 0 NOT NULL, "
            "VLRBB DOUBLE PRECISION DEFAULT 0 NOT NULL, VLRFUNDO DOUBLE PRECISION DEFAULT 0 NOT NULL, "
            "VLRGOVERNO DOUBLE PRECISION DEFAULT 0 NOT NULL, NRPROCESSO VARCHAR(25) DEFAULT '' NOT NULL, "
            "NMTRIBUNAL VARCHAR(25) DEFAULT '' NOT NULL, NMCOMARCA VARCHAR(25) DEFAULT '' NOT NULL, "
            "NMORGAO VARCHAR(25) DEFAULT '' NOT NULL, PREFDEPENDENCIA INTEGER DEFAULT 0 NOT NULL, "
            "NMREU VARCHAR(30) DEFAULT '' NOT NULL, CPFREU VARCHAR(14) DEFAULT '' NOT NULL, "
            "NMAUTOR VARCHAR(30) DEFAULT '' NOT NULL, CPFAUTOR VARCHAR(14) DEFAULT '' NOT NULL, "
            "NRGUIA VARCHAR(15) DEFAULT '' NOT NULL, PROCESSO_CNJ VARCHAR(25) DEFAULT '' NOT NULL, "
            "CONSTRAINT KOLT_DJO191_LANCAMENTOS_PK PRIMARY KEY (ID))"));
    // The amounts have no default, unlike those of KOLT_DJO191_LANCAMENTOS: an insert that leaves
    // one out is refused instead of storing 0. NRDEPOSITO and NRPARCELA appear in both tables, but
    // no constraint ties them together.
    CriarTabelaKOLT(
        QStringLiteral("KOLT_DJO192_LANCAMENTOS"),
        QStringLiteral("CREATE TABLE KOLT_DJO192_LANCAMENTOS (ID INTEGER NOT NULL, IDARQUIVO INTEGER NOT NULL, "
                       "DTDEPOSITO TIMESTAMP NOT NULL, NRDEPOSITO VARCHAR(13) NOT NULL, NRPARCELA INTEGER NOT NULL, "
                       "TPRESGATE VARCHAR(1) NOT NULL, VLRRESGATE DOUBLE PRECISION NOT NULL, "
                       "VLRJUROS DOUBLE PRECISION NOT NULL, VLRCORRECAO DOUBLE PRECISION NOT NULL, "
                       "VLRIR DOUBLE PRECISION NOT NULL, VLRLIQUIDO DOUBLE PRECISION NOT NULL, "
                       "VLRFUNDO DOUBLE PRECISION NOT NULL, CONSTRAINT KOLT_DJO192_LANCAMENTOS_PK PRIMARY KEY (ID))"));
    CriarTabelaKOLT(
        QStringLiteral("KOLT_DJO190A"),
        QStringLiteral("CREATE TABLE KOLT_DJO190A (ID INTEGER NOT NULL, IDARQUIVO INTEGER NOT NULL, "
                       "DTMOVIMENTO TIMESTAMP NOT NULL, NRPROCESSO VARCHAR(25) DEFAULT '' NOT NULL, "
                       "NMTRIBUNAL VARCHAR(25) DEFAULT '' NOT NULL, NMCOMARCA VARCHAR(25) DEFAULT '' NOT NULL, "
                       "NMORGAO VARCHAR(25) DEFAULT '' NOT NULL, PREFDEPENDENCIA INTEGER DEFAULT 0 NOT NULL, "
                       "NMRECLAMANTE VARCHAR(30) DEFAULT '' NOT NULL, CPFRECLAMANTE VARCHAR(14) DEFAULT '' NOT NULL, "
                       "NMRECLAMADO VARCHAR(30) DEFAULT '' NOT NULL, CPFRECLAMADO VARCHAR(14) DEFAULT '' NOT NULL, "
                       "CONSTRAINT KOLT_DJO190A_PK PRIMARY KEY (ID))"));
    // IDCABECALHO and IDARQUIVO are plain numbers without a foreign key, as is IDARQUIVO in the
    // other DJO tables. The database neither checks them nor removes these rows along with a file,
    // so code that deletes a file must delete its rows too.
    CriarTabelaKOLT(
        QStringLiteral("KOLT_DJO190B"),
        QStringLiteral("CREATE TABLE KOLT_DJO190B (ID INTEGER NOT NULL, IDCABECALHO INTEGER NOT NULL, "
                       "IDARQUIVO INTEGER NOT NULL, CCJUDICIAL VARCHAR(13) DEFAULT '' NOT NULL, "
                       "NRPARCELA INTEGER NOT NULL, NRGUIA VARCHAR(15) DEFAULT '' NOT NULL, "
                       "DTDEPOSITO TIMESTAMP NOT NULL, VLRSALDOCAPITAL DOUBLE PRECISION DEFAULT 0 NOT NULL, "
                       "VLRCORRECAO DOUBLE PRECISION DEFAULT 0 NOT NULL, VLRJUROS DOUBLE PRECISION DEFAULT 0 NOT NULL, "
                       "VLRSALDOCORRIGIDO DOUBLE PRECISION DEFAULT 0 NOT NULL, VLRIR DOUBLE PRECISION DEFAULT 0 NOT NULL, "
                       "DTPROCESSAMENTO TIMESTAMP NOT NULL, CDPRDBNC INTEGER DEFAULT 0 NOT NULL, "
                       "NRSEQLEGTRAB INTEGER DEFAULT 0 NOT NULL, NRLEITRAB INTEGER DEFAULT 0 NOT NULL, "
                       "CONSTRAINT KOLT_DJO190B_PK PRIMARY KEY (ID))"));
}

namespace {

// 9.115: the judicial-deposit files' tables, and the deposits of execution
// processes may now arrive before their process is known.
void passos110_ArquivosDJO()
{
    CriarTabelasDJO();
    // A deposit may now arrive before its process is known.
    const QString depositos = QStringLiteral("KOLT_DEPOSITOS_JUDICIAIS");
    // Existing deposits take type 0 from the default, which is why the column can be NOT NULL at
    // once.
    CriarCampoKOLT(depositos, QStringLiteral("TP_DEPOSITO_JUDICIAL"), QStringLiteral("SMALLINT DEFAULT 0 NOT NULL"));
    TransacaoPasso([&] {
        DropConstraint(AliasPadrao, depositos, QStringLiteral("KOLT_DEPOSITOS_JUDICIAIS_FK01"), QStringLiteral("FOREIGN KEY"));
    });
    // False opens the column. The foreign key is taken off before this change and put back after
    // it under the same name.
    SetNotNull(AliasPadrao, depositos, QStringLiteral("ID_EXECUCAO"), QStringLiteral("INTEGER"), false);
    // A deposit without a process passes the key, while a process number that is given must still
    // exist in KOLT_EXECUCAO.
    CriarForeignKeyKOLT(depositos, QStringLiteral("ID_EXECUCAO"), QStringLiteral("KOLT_DEPOSITOS_JUDICIAIS_FK01"),
                        QStringLiteral("KOLT_EXECUCAO"), QStringLiteral("ID_EXECUCAO"));
}

// 9.116: the quick filter's two switches in one composite parameter. Once
// the old switch is gone and the new one is there, a run cut short before
// the version was recorded has done it.
void passos110_Passo116()
{
    TransacaoPasso([] {
        // Without this return a repeat would find FILTEXCL gone, read the default "N" and write
        // "False|False" over a stored "True|False". When neither parameter exists the step goes on
        // and creates the new one with both switches off. The return leaves only the lambda.
        if (!ParametroExiste(QStringLiteral("FILTEXCL"), passos110_Modulo, QString())
            && ParametroExiste(QStringLiteral("FILTRORE"), passos110_Modulo, QString()))
            return;
        // Read before the old parameter is deleted at the end of the transaction.
        const bool excluidos =
            ParametroValor(QStringLiteral("FILTEXCL"), passos110_Modulo, QStringLiteral("N")).toString() == QStringLiteral("S");
        NovoParametro(passos110_Modulo, QStringLiteral("FILTRORE"),
                      QStringLiteral("Configurações do filtro rápido de processos de execução"), QStringLiteral("V"), 255,
                      0, QString(), QStringLiteral("S"), QString(), QString(),
                      QStringLiteral("EXCLUIDO|Filtrar processos excluídos com os válidos|L;"
                                     "APENSADO|Filtrar processos apensados / mestre em conjunto|L"),
                      QString());
        // The parts follow the order of the items above, EXCLUIDO and then APENSADO. An old "S"
        // gives "True|False" and anything else "False|False"; the second switch had no
        // counterpart, so it starts off.
        ParametroGrava(passos110_Modulo, QStringLiteral("FILTRORE"),
                       (excluidos ? QStringLiteral("True") : QStringLiteral("False")) + QStringLiteral("|False"));
        ParametroDeleta(passos110_Modulo, QStringLiteral("FILTEXCL"), QStringLiteral("TODAS"));
    });
}

void passos110_Passo118()
{
    TransacaoPasso([] {
        // Read before the items change, because the write below replaces the whole value. Only
        // this switch is carried over; the file name and document type that 9.107 introduced are
        // dropped.
        const bool habilita = ParametroValor(QStringLiteral("PERPTPEN.HABILITA"), passos110_Modulo, QStringLiteral("N"))
                                  .toString()
                              == QStringLiteral("S");
        ReconfiguraParametro(passos110_Modulo, QStringLiteral("PERPTPEN"), {QStringLiteral("ITEMS")},
                             {QStringLiteral("HABILITA|Habilitar geração automática|L;"
                                             "PERFIL|Código do perfil padrão (-1 para selecionar)|N")});
        // "S" gives "True|-1" and any other value "False|-1". The -1 leaves the profile to be
        // selected, as the item's own text says.
        ParametroGrava(passos110_Modulo, QStringLiteral("PERPTPEN"),
                       (habilita ? QStringLiteral("True") : QStringLiteral("False")) + QStringLiteral("|-1"));
    });
}

void passos110_Passo119()
{
    // Runs before the transaction below, as TipoOcorrenciaKOLT draws the new type's id from the
    // sequence that this sets.
    ReiniciarTiposOcorrencia();
    TransacaoPasso([] {
        TipoOcorrenciaKOLT(143, QStringLiteral("Alteração Cadastral Execução"), 3);
        // The type's id comes from the sequence, or from an older row if the type was already
        // there, so it is looked up by code and subject. The lookup sees the type added just above
        // because both statements share the transaction. A repeat finds the same text under that
        // type and adds nothing.
        ComandoKOLT(QStringLiteral(
            "insert into zeq_ocorrencia (id_ocorrencia, id_tp_ocorrencia, ds_ocorrencia, st_ocorrencia) "
            "select $$gen_id(zeq_ocorrencia_g01, 1)$$, t.id_tp_ocorrencia, 'Ajuizamento Manual', 1 "
            "from zeq_tp_ocorrencia t where t.codsis = 143 and t.assunto = 3 "
            "and not exists (select 1 from zeq_ocorrencia o where o.id_tp_ocorrencia = t.id_tp_ocorrencia "
            "and o.ds_ocorrencia = 'Ajuizamento Manual')"));
    });
}

} // namespace

// The first entry starts at 9.109, where PassosKOLT100 ends, so the two functions form one
// unbroken chain and the pairs must stay contiguous.
void PassosKOLT110(TCadeiaAlteracoes &cadeia)
{
    cadeia.Passo({9, 109}, {9, 110}, &passos110_Passo110);
    cadeia.Passo({9, 110}, {9, 111}, [] {
        CriarCampoKOLT(QStringLiteral("KOLT_EXECUCAO"), QStringLiteral("DT_DESPACHO"), QStringLiteral("TIMESTAMP"));
        CriarCampoKOLT(QStringLiteral("KOLT_EXECUCAO"), QStringLiteral("ST_EMBARGOS"), QStringLiteral("DM_LOGICO_NAO"));
    });
    cadeia.Passo({9, 111}, {9, 112}, [] {
        // The account and the removal of CTGPDPJD share a transaction, so one is not saved without
        // the other. The account is matched on module, period and number, so a repeat updates it
        // instead of adding a second one.
        TransacaoPasso([] {
            ComandoKOLT(QStringLiteral(
                "$$update_or_insert(INTO ZEQ_PLANO_CONTAS (MODULO, CONTA, NOME, DESCRICAO, VARIAVEL, TIPO, ATIVA, "
                "COMPETENCIA, USAR_EXECUCAO) VALUES ('KOLT', 25, 'RENDIMEN', 'Rendimentos de Depósito', 'C_RENDIM', 1, "
                "'S', '', 'N') MATCHING (MODULO, COMPETENCIA, CONTA))$$"));
            ParametroDeleta(passos110_Modulo, QStringLiteral("CTGPDPJD"), QStringLiteral("TODAS"));
        });
    });
    cadeia.Passo({9, 112}, {9, 113}, [] {
        CriarTabelaKOLT(QStringLiteral("KOLT_INTIMACAO_PAL_CHAVE"),
                        QStringLiteral("CREATE TABLE KOLT_INTIMACAO_PAL_CHAVE (ID_PALAVRA_CHAVE INTEGER NOT NULL, "
                                       "DS_PALAVRA_CHAVE VARCHAR(100) NOT NULL, "
                                       "CONSTRAINT KOLT_INTIMACAO_PAL_CHAVE_PK PRIMARY KEY (ID_PALAVRA_CHAVE))"));
        // The trigger names both the table and the generator, so it is created after them.
        CriarGeneratorKOLT(QStringLiteral("KOLT_INTIMACAO_PAL_CHAVE_G01"));
        CriarTriggerChaveKOLT(QStringLiteral("KOLT_INTIMACAO_PAL_CHAVE_TG01"), QStringLiteral("KOLT_INTIMACAO_PAL_CHAVE"),
                              QStringLiteral("ID_PALAVRA_CHAVE"), QStringLiteral("KOLT_INTIMACAO_PAL_CHAVE_G01"));
    });
    cadeia.Passo({9, 113}, {9, 114}, [] {
        CriarCampoKOLT(QStringLiteral("KOLT_PROCURADORES"), QStringLiteral("ADM_PET_EXCLUSAO"), QStringLiteral("DM_LOGICO"));
        // The old column goes together with its values; nothing is copied from it to
        // ADM_PET_EXCLUSAO.
        TransacaoPasso([] { DropTableField(AliasPadrao, QStringLiteral("KOLT_PROCURADORES"), QStringLiteral("ADM_FOLLOWUP")); });
    });
    cadeia.Passo({9, 114}, {9, 115}, &passos110_ArquivosDJO);
    cadeia.Passo({9, 115}, {9, 116}, &passos110_Passo116);
    cadeia.Passo({9, 116}, {9, 117}, [] {
        // Both Firebird and PostgreSQL accept this form of ALTER without the word COLUMN, so one
        // text serves the two servers. Stating the same type again does no harm, so the step can
        // be repeated.
        DefinicaoKOLT(QStringLiteral("ALTER TABLE KOLT_INTIMACAO ALTER DS_COMPLEMENTO TYPE VARCHAR(4000)"));
    });
    cadeia.Passo({9, 117}, {9, 118}, &passos110_Passo118);
    cadeia.Passo({9, 118}, {9, 119}, &passos110_Passo119);
}
