#pragma once

#include "ExecutorSQL.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class TConjuntoDados;

// The rules of the table explorer: the tables a user may browse, their
// rows and structure, free queries over them, and the history of the
// statements run in the window.
//
// A user browses the tables granted to him (UVE_USUARIO_TABELAS); a suite
// supervisor (key UVE_USERS_SUPER) every table of the catalogue
// (UVE_DESCRICAO_TABELAS). A free statement runs only when it is one query
// (TExecutorSQL in read-only mode) and, for a user who is not supervisor,
// when every table it names is granted to him: a word of the statement
// that names a table or view of the database, or a system table, and is
// not granted refuses it.
class TExploradorTabelas
{
public:
    // One column of a table's structure.
    struct TColuna
    {
        QString Campo;
        QString Tipo;
        QVariant Tamanho;   // null when the type has no size
        QString Nulo;       // "Sim" or "Não"
    };

    // Asks the values of the parameters left in a statement; the answer
    // does not stop the run.
    using TPedirParametros = std::function<void(const QStringList &nomes, QHash<QString, QVariant> &valores)>;

    // Reads the permitted tables of the user Info.Codigo_Usuario. The window
    // gives his rights: suite supervisor, and the key UVE_EXPT_TABELA.
    TExploradorTabelas(bool supervisor, bool podeExportar);

    bool Supervisor() const { return FSupervisor; }
    const QStringList &TabelasPermitidas() const { return FPermitidas; }
    bool PodeExportar() const { return FPodeExportar; }

    // The first table named by the statement that the user may not read;
    // empty when there is none (always for a supervisor). Quoted names are
    // read without their blanks; a name written with escapes (U&"...")
    // is never granted.
    QString TabelaNaoAutorizada(const QString &sql) const;

    // The rows of a permitted table into the data set (at most limite rows;
    // 0: all). True when the table has more rows than were read. Throws
    // ESQLNaoPermitido for a table not permitted.
    bool CarregarDados(const QString &tabela, TConjuntoDados &dados, int limite) const;
    // The next page: appends at most quantidade rows that follow the ones
    // the data set holds (loaded by CarregarDados). True when still more
    // rows follow. Each page is read by its own query, in the table's
    // natural order.
    bool CarregarMaisDados(const QString &tabela, TConjuntoDados &dados, int quantidade) const;
    // The columns of a table, as the catalogue describes them.
    static QList<TColuna> Estrutura(const QString &tabela);

    // Runs the statement of the editor into the data set, as the window's
    // "Executar" does: refusals and the server's failure are thrown as
    // ERecusa with the clerk's title (a refused statement that is not a
    // query is also audited); the text enters the history when it ran or
    // the server failed. True when rows came back.
    bool Executar(const QString &texto, TConjuntoDados &resultado, const TPedirParametros &pedir);

    // ---- History of the statements run in the window
    const QStringList &Historico() const { return FHistorico; }
    int Posicao() const { return FPosicao; }
    bool PodeVoltar() const { return FPosicao > 0; }
    bool PodeAvancar() const { return !FHistorico.isEmpty() && FPosicao < FHistorico.size(); }
    // The previous entry's text.
    QString Anterior();
    // The next entry's text; empty past the last.
    QString Posterior();

    // Audits the export of a grid to a file.
    static void AuditarExportacao(const QString &arquivo);

private:
    void LerTabelas();

    bool FSupervisor = false;
    bool FPodeExportar = false;
    QStringList FPermitidas;   // upper case
    QStringList FTodas;        // every table and view of the database, upper case
    QStringList FHistorico;
    int FPosicao = 0;
};
