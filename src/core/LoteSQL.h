#pragma once

#include "Excecoes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// Many rows written by one statement, where nothing is read back: the audit
// lines of a batch, generated or imported rows. Where the server can
// (TDialeto::LotesSemEspera: PostgreSQL), the rows go without waiting for
// each answer (LotePostgres.h); elsewhere the statement runs row by row
// through TConsulta, prepared once.
//
// The rows run inside the unit of work open on the connection, or in a
// transaction of their own when none is open: either way a row that fails
// leaves none of them written. The first row that fails throws
// EBancoDados of its kind (duplicate, lock, lost connection...), its
// message naming the row ("Linha 3 do lote: ..."), counted from 1 over
// everything the object sent; the rows after it do not run.

// The same error, its message naming the row of the batch.
EBancoDados ErroNaLinhaDoLote(const EBancoDados &erro, int linha);

// One statement (":NOME" placeholders, dialect macros) for many rows.
class TLoteSQL
{
public:
    TLoteSQL(const QString &conexao, const QString &sql);

    // The value of :nome in the row being gathered (as TConsulta::Vincular
    // binds it); a placeholder left unbound is null.
    void Vincular(const QString &nome, const QVariant &valor);
    // Ends the row being gathered.
    void AdicionarLinha();
    // The rows gathered and not yet sent.
    qsizetype Pendentes() const { return FLinhas.size(); }
    // Runs the statement for every row gathered, in order.
    void Executar();

private:
    QString FConexao;
    QString FSQL;            // as written, for TConsulta and the messages
    QString FSQLNumerado;    // through the dialect, "$1".."$n" in place of the names
    QStringList FNomes;      // the placeholders, in the order of their numbers
    QVariantList FLinha;
    QList<QVariantList> FLinhas;
    int FEnviadas = 0;       // rows sent by earlier runs
};

// Many rows inserted into the columns of one table: one COPY on
// PostgreSQL, the insert row by row elsewhere. Each value is stored
// exactly as it would be bound (texts with tabs, line breaks, backslashes;
// an empty text stays empty, a null stays null).
class TInsercaoEmMassa
{
public:
    // Names are checked by NomeSQL (ENomeSQLInvalido).
    TInsercaoEmMassa(const QString &conexao, const QString &tabela, const QStringList &colunas);

    // One row: a value per column, in order.
    void Adicionar(const QVariantList &linha);
    qsizetype Pendentes() const { return FLinhas.size(); }
    // Inserts the rows gathered.
    void Enviar();

private:
    QString FConexao;
    QString FTabela;
    QStringList FColunas;
    QList<QVariantList> FLinhas;
    int FEnviadas = 0;
};
