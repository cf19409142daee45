#pragma once

#include "Excecoes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <utility>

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

class TConsulta;

// A column of TInsercaoTextoRepetido: its name, which is also the name its
// value is bound by, and the SQL type the value is cast to where a row is
// copied ("integer", "varchar(6)"); or a fixed SQL value written in its place
// ("'N'"), never bound.
struct TColunaInsercao
{
    QString Nome;
    QString Tipo;
    QString Fixo;
};

// Rows inserted into one table that all carry the same long text in one
// column (a clerk's note written over every row of a run). Where a long text
// bound per row costs several times the row (TDialeto::TextoLongoVinculadoCaro:
// a blob of its own on Firebird), the text is sent once, with the row whose
// key (the first column) is chaveDoTexto, and every other row copies it
// inside the server from that row: each row runs as it is added, the copy
// checked to write one row, so the row with the text must be written
// first. Elsewhere every row sends the text, and the rows gather as a
// TLoteSQL until Executar: a copy would read the table the run fills, and
// PostgreSQL keeps the plan it made while the table was nearly empty, a scan
// of the whole table per row.
class TInsercaoTextoRepetido
{
public:
    // Names are checked by NomeSQL (ENomeSQLInvalido).
    TInsercaoTextoRepetido(const QString &conexao, const QString &tabela, const QList<TColunaInsercao> &colunas,
                           const QString &colunaTexto, const QString &texto, const QVariant &chaveDoTexto);
    ~TInsercaoTextoRepetido();

    TInsercaoTextoRepetido(const TInsercaoTextoRepetido &) = delete;
    TInsercaoTextoRepetido &operator=(const TInsercaoTextoRepetido &) = delete;

    // The value of a column in the row being gathered.
    void Vincular(const QString &coluna, const QVariant &valor);
    // Ends the row: writes it where rows copy the text, else gathers it.
    void AdicionarLinha();
    // Sends the rows gathered (none where they copy the text).
    void Executar();

private:
    QString FChave;
    QVariant FChaveDoTexto;
    QString FColunaTexto;
    QString FTexto;
    QList<std::pair<QString, QVariant>> FLinha;
    // Every row with the text, where rows do not copy it.
    std::unique_ptr<TLoteSQL> FLote;
    // The row with the text and the copies, where rows copy it.
    std::unique_ptr<TConsulta> FComTexto;
    std::unique_ptr<TConsulta> FCopia;
};
