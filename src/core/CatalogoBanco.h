#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Questions to the database catalogue (does a table, column, index... exist,
// what is a column's type) and the DDL that schema upgrade steps and a few
// windows run to change the schema without failing when the change was made
// before. Every routine takes the name of the connection it runs on and runs
// inside whatever transaction the caller holds on it, except SetNotNull,
// which holds its own.
//
// Object names are compared in upper case on Firebird and without regard to
// case on PostgreSQL (whose catalogue keeps unquoted names in lower case).
// Names that reach SQL text are checked identifiers (NomeSQL); a name that
// is not one raises ENomeSQLInvalido. Server failures raise EBancoDados
// unless a routine says otherwise.

// Result of CriaForeignKey.
enum TValidacaoConstraint {
    cvCriou = 0,              // created now
    cvJaExisteMesmoNome = 1,  // an equivalent foreign key exists under the requested name
    cvJaExisteOutroNome = 2,  // an equivalent foreign key exists under another name
    cvNomeJaExiste = 3,       // another foreign key bears the requested name; nothing created
};

// ---- Catalogue probes

// A base table (not a view) of that name.
bool ExisteTabela(const QString &Alias, const QString &NomeTabela);
bool ExisteView(const QString &Alias, const QString &NomeView);
// False when the table does not exist, without looking at columns.
bool ExisteCampo(const QString &Alias, const QString &NomeTabela, const QString &NomeCampo);
// The data dictionary (UVE_DICIONARIO_DADOS) describes the column.
bool ExisteCampoDicDados(const QString &Alias, const QString &NomeTabela, const QString &NomeCampo);
// A stored procedure (Firebird) or function (PostgreSQL).
bool ExisteProcedure(const QString &Alias, const QString &NomeProcedure);
bool ExisteIndice(const QString &Alias, const QString &NomeIndice);
bool ExisteTrigger(const QString &Alias, const QString &NomeTrigger);
// A generator (Firebird) or sequence (PostgreSQL).
bool ExisteGenerator(const QString &Alias, const QString &NomeGenerator);
// A constraint of that name and type ("FOREIGN KEY", "PRIMARY KEY",
// "UNIQUE", ...).
bool ExisteConstraints(const QString &Alias, const QString &NomeConstraint,
                       const QString &TipoConstraint);
// The table has a constraint of that type over exactly those columns (any
// order); with ATabelaLigacao, one that refers to that table, and with
// ACamposLigacao, to its key over exactly those columns. vNomeConstraint
// receives the constraint's name, empty when none.
bool ExisteConstraintsAvancado(const QString &AAlias, const QString &ATabelaConstraint,
                               const QString &ACamposConstraint, const QString &ATipoConstraint,
                               QString &vNomeConstraint, const QString &ATabelaLigacao = QString(),
                               const QString &ACamposLigacao = QString());
// The table's primary key holds at least one of the listed columns.
bool ExistePrimaryKeyAvancado(const QString &Alias, const QString &Tabela, const QString &Campos);
// The table has a plain index (not one behind a constraint) over exactly
// those columns in that order, with that uniqueness and direction (ATipo 0
// ascending, 1 descending, anything else either). ANomeIndice receives its
// name.
bool ExisteIndiceAvancado(const QString &AAlias, const QString &ATabela, const QString &ACampos,
                          QString &ANomeIndice, int ATipo, bool AUnique);
bool ExisteIndiceAvancado(const QString &AAlias, const QString &ATabela, const QString &ACampos,
                          int ATipo, bool AUnique);
// The connection's list of tables and views holds the name (any case).
bool TableExistePorAlias(const QString &Alias, const QString &TableName);
// Declared length in bytes of the column; 0 when it does not exist.
int TamanhoCampoBD(const QString &Alias, const QString &Tabela, const QString &Campo);
// The column's full type ("VARCHAR(60)", "INTEGER", "BLOB SUB_TYPE 1
// SEGMENT SIZE 80", "OUTRO" for other types) and in Type_ its base type
// ("VARCHAR", "INTEGER", "BLOB"...); both empty when the column does not
// exist. Both servers answer alike for the same declared column.
QString getFieldType(const QString &_Alias, const QString &_Table, const QString &_Field,
                     QString &Type_);
// The equality of two columns in a join, each side an SQL expression over
// a column of a table: "expressaoA = expressaoB", except where the server
// refuses to compare a text with a number (PostgreSQL, see
// TDialeto::ComparaTextoComNumero) and the two columns differ in kind: the
// number side is then read as text (varchar(60)).
QString IgualdadeDeColunas(const QString &Alias, const QString &expressaoA, const QString &tabelaA,
                           const QString &colunaA, const QString &expressaoB, const QString &tabelaB,
                           const QString &colunaB);
// The text columns among colunas ("TABLE.COLUMN", upper case) whose own
// character set or collation is not conjunto / colacao, as (table, column),
// in that order. Empty on a server where they belong to the whole database
// (PostgreSQL, see TDialeto::ColacaoPorColuna).
QList<QPair<QString, QString>> ColunasForaDaColacao(const QString &Alias, const QStringList &colunas,
                                                    const QString &conjunto, const QString &colacao);
// The column is declared NOT NULL.
bool VerificaCampoNotNull(const QString &Alias, const QString &NomeTabela, const QString &NomeCampo);

// ---- DDL helpers

// False when the table does not exist; otherwise adds the column when it is
// missing and returns true. AType is the type as the server takes it.
bool CreateTableField(const QString &AAlias, const QString &ATable, const QString &AFieldName,
                      const QString &AType);
// Drops the column when it exists.
void DropTableField(const QString &AAlias, const QString &ATable, const QString &AFieldName);
// Changes the column's type. False when the column does not exist; a change
// the server refuses shows "Alteração de Tipo de Campo" and returns false.
bool AlterTableField(const QString &AAlias, const QString &ATable, const QString &AFieldName,
                     const QString &ANewType);
// The same; kept for the callers that name the older data-access layer.
bool AlterTableField_BDE(const QString &AAlias, const QString &ATable, const QString &AFieldName,
                         const QString &ANewType);
// Renames a column, keeping the collation of a text blob on Firebird.
void RenameCampo(const QString &PAlias, const QString &PTabela, const QString &PCampo,
                 const QString &PNewCampo);
// Brings the column's NOT NULL declaration to NotNull in a transaction of
// its own. Raises EAbortado ("Existe N Registro(s)  com o campo ...") and
// changes nothing when NotNull is asked and null rows exist; other failures
// roll back and are not reported.
void SetNotNull(const QString &Alias, const QString &NomeTabela, const QString &NomeCampo,
                const QString &TipoCampo, bool NotNull);
// Creates the index (no existence test). Always true.
bool CreateIndice(const QString &AAlias, const QString &ANome, const QString &ATabela,
                  const QString &ACampos);
// Foreign key on the principal table's columns referring to the secondary
// table's columns.
TValidacaoConstraint CriaForeignKey(const QString &AAlias, const QString &ATabelaPrincipal,
                                    const QString &ACamposTBPrincipal,
                                    const QString &ANomeForeignKey,
                                    const QString &ATabelaSecundaria,
                                    const QString &ACamposTBSecundaria);
// True when a constraint of that name and type existed and was dropped.
bool DropConstraint(const QString &AAlias, const QString &ATable, const QString &AConstraintName,
                    const QString &AContraintType);
// Creates or replaces the before-insert trigger that fills the column from
// the generator when it is null. Always true.
bool CreateAutoIncTrigger(const QString &AAlias, const QString &ANomeTrigger,
                          const QString &ANomeTabela, const QString &ANomeCampo,
                          const QString &ANomeGenerator);
// True when it created the generator; false when it existed.
bool CreateGenerator(const QString &AAlias, const QString &AGeneratorName);
// Restarts the generator so that its next value follows the column's
// present maximum. Runs on AliasPadrao.
void AtualizaGenerator(const QString &AGenerator, const QString &ATabela, const QString &ACampo);

// ---- What the guarded helpers left undone

// Each time a guarded helper above does nothing because its work was done
// before, or cannot be done, it says so here: an upgrade run reads the list
// to tell a step repeated on purpose from a base that lacks what a step
// expects.
struct TAlteracaoIgnorada {
    enum class TMotivo {
        Existe,          // the object to create exists
        TabelaAusente,   // the table to change does not exist
        Ausente,         // the column or constraint to change or drop does not exist
    };
    QString Rotina;   // "CreateTableField", ...
    QString Objeto;   // "TABELA.CAMPO", the generator's or constraint's name
    TMotivo Motivo;
};
// The list since the last call of LimparAlteracoesIgnoradas, in order. Kept
// for the whole process, for every thread.
QList<TAlteracaoIgnorada> AlteracoesIgnoradas();
// For a step's own guard (an existence test before its CREATE): says that
// the object was left alone, as the helpers above do.
void RegistrarAlteracaoIgnorada(const QString &Rotina, const QString &Objeto, TAlteracaoIgnorada::TMotivo Motivo);
void LimparAlteracoesIgnoradas();
