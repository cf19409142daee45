#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

class TConjuntoDados;

// The logic behind the standard register window (TfrmPadraoCadastro): the
// macros of its list statement, the column expressions it offers to the
// filter composer, its audit texts, the required-field check and the
// writing of the edited row with its change memory and its audit line.
// Nothing here shows a window.

// The kind of edit in progress in a register window.
enum TOperacao { opInserir, opEditar };

// The macros of a list statement: "%pesquisa", "%ativos", "%Filtro" stand
// in the statement's text for conditions the window builds. Each macro has
// a condition text, written by the program, and the values of the
// placeholders that text uses (outside values are always bound, never put
// into the text). A macro that was never set expands to "0=0".
class TMacrosSQL
{
public:
    // Sets a macro (name without "%", letter case ignored).
    void Definir(const QString &nome, const QString &condicao, const QHash<QString, QVariant> &valores = {});
    // Sets a text macro: it expands to the text exactly, even an empty one
    // (a select list, an ORDER BY or a row limit that may be absent).
    void DefinirTexto(const QString &nome, const QString &texto);
    // The condition of a macro; "0=0" when it was never set or is an empty
    // condition (a text macro gives its text).
    QString Condicao(const QString &nome) const;
    // The statement with every "%nome" of a known or unknown macro replaced
    // by its condition. A "%" followed by something other than a name (for
    // instance inside a quoted LIKE pattern) stays as it is.
    QString Expandir(const QString &sql) const;
    // The placeholder values of every macro.
    QHash<QString, QVariant> Valores() const;
    // Gives the data set the expanded statement and the macros' values.
    void Aplicar(TConjuntoDados &dados, const QString &sql) const;

private:
    struct TMacro
    {
        QString Condicao;
        QHash<QString, QVariant> Valores;
        bool Texto = false;
    };
    QHash<QString, TMacro> FMacros;   // by lower-case name
};

// A column name, or a qualified one ("a.NOME"), checked part by part with
// NomeSQL. Throws ENomeSQLInvalido.
QString NomeColunaSQL(const QString &nome);

// The condition of the search box: the search column, upper-cased, contains
// the text (typed as it is; "%" and "_" match themselves). An empty text
// gives "0=0". The text is bound as :PESQUISA_TEXTO.
void DefinirMacroPesquisa(TMacrosSQL &macros, const QString &coluna, const QString &texto);
// The status filter: empty valor shows every row; a value ("1") or a list
// of values ("0,1") filters the status column. The values must be whole
// numbers (throws EErroConversao otherwise) and are bound.
void DefinirMacroAtivos(TMacrosSQL &macros, const QString &colunaStatus, const QString &valor);

// The expression that names a field of the list statement in a condition of
// the filter composer: the field's own name, or its qualified form ("A.ID"),
// or the expression it is an alias of ("B.NOME"), read from the statement's
// select list as it is written (macros unexpanded). Upper case.
QString ExpressaoColunaFiltro(const QString &sql, const QString &campo);

// The window's words in its audit lines.
struct TTextosAuditoria
{
    QString Form;       // "Formulário: " + caption + " || "
    QString Criar = QStringLiteral("o novo registro");
    QString Editar = QStringLiteral("o registro");
    QString Imprimir;   // what is printed: the caption by default
    QString Campo;      // an identifying field appended to the texts
    QString Valor;      //   and its value (appended only when not empty)

    // The defaults for a window with that caption.
    void Padroes(const QString &caption);

    QString AntesInserir() const;
    QString AntesEditar(const QString &id) const;
    QString GravouCriacao(const QString &id) const;
    QString GravouAlteracao(const QString &id) const;
    QString CancelouCriacao() const;
    QString CancelouAlteracao(const QString &id) const;
    QString Imprimiu() const;

private:
    QString Marca() const;
};

// The required-field check before a save, field by field in field order,
// on the row being edited or inserted: an empty text becomes null; a
// non-integer number, a word or a date-time holding 0 becomes null (a whole
// number 0 is a value). Gives the index of the first required field left
// without a value, or -1 when every required field has one.
int CampoObrigatorioFaltando(TConjuntoDados &edicao);

// What GravarLinhaCadastro wrote: the row's key and, for an edit, the
// fields written (indexes in the data set) with the values the table held
// before (read under a lock) and whether each is a free-text column.
struct TLinhaGravada
{
    QVariant Chave;
    QList<int> Mudados;
    QVariantList Anteriores;
    QList<bool> Memo;
};

// The row writer of the register windows, inside the caller's transaction
// on AliasPadrao. Insert: the fields that are columns of the table and hold
// a value (a null key with a generator takes the generator's next value).
// Edit: only the fields whose value differs from ValorOriginal, after
// locking the row; ERegistroDesatualizado when the row is gone or a field
// written no longer holds the value the edit started from. The data set
// stays in edit; its Gravar is the caller's, after the commit.
TLinhaGravada GravarLinhaCadastro(TConjuntoDados &edicao, TOperacao operacao, const QString &tabela,
                                  const QString &campoID, const QString &gerador = QString());

// A value as the change memory keeps it; empty for null.
QString TextoMemoria(const QVariant &valor);
// The text change memory shows for a free-text field in place of contents.
inline const QString MarcaCampoTexto = QStringLiteral("[Campo do Tipo Texto]");
// One change-memory row into tabelaMemoria ("<table>_M"), inside the
// caller's transaction, with the user of the session. Every row of one save
// carries the same moment. Contents longer than 255 characters are cut to
// 255, what the memory columns hold. An action goes into the table's ACAO
// column (tables created by TF_Mem::AddMemoria have none: leave it empty).
void GravarLinhaMemoria(const QString &tabelaMemoria, const QVariant &chave, const QString &campo,
                        const QDateTime &momento, const QString &anterior, const QString &atual,
                        const QString &acao = QString());

// Writes the row a register window edits, in one transaction on AliasPadrao
// with its change-memory rows and its audit line: either all of them are
// saved or none.
class TCadastroPadrao
{
public:
    QString NomeTabela;        // the register's table
    QString NomeCampoID;       // its integer key column
    QString NomeGeradorID;     // generator of new keys; empty: the window fills the key
    QString TabelaMemoria;     // change-memory table ("<table>_M"); empty: no memory
    QString ChaveAcesso;       // access key of the audit lines
    TTextosAuditoria Auditoria;

    // True when TabelaMemoria names a table whose insert statement prepares
    // on AliasPadrao. Checked once by VerificarMemoria; until then false.
    bool MemoriaAtiva() const { return FMemoriaAtiva; }
    void VerificarMemoria();

    // Saves the row being edited or inserted in edicao: on insert with a
    // null key and a generator, the key is taken from it and set in the row.
    // Insert writes the fields that are columns of the table and hold a
    // value; edit writes the fields the clerk changed. Memory rows (one for
    // an insert, one per changed field for an edit) and the audit line go in
    // the same transaction. An edit locks the row first; when the row is
    // gone, or a field being written no longer holds the value the edit
    // started from (ValorOriginal: someone else saved it meanwhile), it
    // throws ERegistroDesatualizado. Afterwards the data set keeps the row
    // (its Gravar) and the key is returned. Database errors reach the caller
    // with nothing saved and the data set still in edit.
    QVariant Gravar(TConjuntoDados &edicao, TOperacao operacao);

    // Audit lines outside a save (create, edit, cancel, print).
    void Auditar(const QString &texto) const;

private:
    bool FMemoriaAtiva = false;
};
