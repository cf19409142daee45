#pragma once

#include "Excecoes.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

// Notices: titled queries a system administrator keeps for the module in
// UVE_AVISOS, for every user or only for those linked in
// UVE_AVISOS_USUARIO. At login each active notice's query runs for the
// user (TrabalhoAvisos.h) and every notice that returns rows shows them on
// the notices panel, one line per row.
//
// A notice's query is a single read-only statement: one SELECT (or WITH ...
// SELECT), no statement chained after ";", no word that writes. It is
// checked when it is saved and again before it runs, on the text the
// server will run (its dialect macros rewritten), and it runs through the
// program's read-only runner (TExecutorSQL): inside a transaction that is
// rolled back, declared read only on PostgreSQL, so the server refuses any
// write a function might try; on Firebird, where the driver cannot open a
// read-only transaction, only when the server describes it as a select,
// and the check of the text and the rollback hold there.

struct TAviso
{
    int Id = 0;
    QString Titulo;
    QString SQL;
    bool Ativo = true;
};

// A notice query the program refuses to run or save.
class EAvisoRecusado : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};

// Creates UVE_AVISOS and UVE_AVISOS_USUARIO when the database lacks them.
void CriarTabelasAvisos();

// The active notices with a query that apply to the user: those without
// links and those linked to him, each once, by number. Runs on the main
// connection.
QList<TAviso> AvisosDoUsuario(const QString &modulo, int usuario);

// The notice's query with the session's values in place of its macros
// ("Info.Usuario", "Info.Data"...): texts quoted for SQL, numbers as they
// are; longer macro names first, so "Info.Modulo" never eats the start of
// "Info.ModuloExtenso".
QString TratarSQL(const QString &sql);

// Throws EAvisoRecusado unless the text is one statement that only reads.
void ConferirSQLSomenteLeitura(const QString &sql);

// Runs a notice's query (session macros already replaced by TratarSQL;
// the dialect macros are rewritten here, before the check) on the
// connection in a read-only transaction that is rolled back, and returns
// one line per row (LinhaDoAviso). Throws EAvisoRecusado for a refused text
// and EBancoDados when the server fails.
QStringList ExecutarAviso(const QSqlDatabase &conexao, const QString &sql);

// One row as a line of the panel: every value trimmed, joined by ": ";
// floating-point values with two decimals and thousands separators in the
// locale's number format, dates and times as "dd/MM/yyyy".
QString LinhaDoAviso(const QVariantList &valores);

// ---- The configuration window's data

// Every notice of the module, by number.
QList<TAviso> AvisosDoModulo(const QString &modulo);
// Checks the query (macros replaced, read-only, runs on the main
// database) and writes the notice; a new one (Id 0) gets the next number.
// Returns the notice's number. Throws EAvisoRecusado with the reason when
// the query is empty or refused, EBancoDados when it fails.
int GravarAviso(const QString &modulo, const TAviso &aviso);
// Deletes the notice and its user links.
void ExcluirAviso(const QString &modulo, int id);

struct TUsuarioAviso
{
    int Codigo = 0;
    QString Nome;
    bool Acesso = false;   // linked to the notice
};
// Active users (INTRUSO 'N'), the linked ones first.
QList<TUsuarioAviso> UsuariosDoAviso(const QString &modulo, int id);
// Links or unlinks one user, at once.
void DefinirAcessoAviso(const QString &modulo, int id, int usuario, bool acesso);
