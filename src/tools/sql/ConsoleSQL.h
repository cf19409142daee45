#pragma once

#include "ExecutorSQL.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class TTransacao;

// The rules of the SQL console: session values put into the typed text,
// parameters asked of the clerk, the transaction switch, the history of
// the module (ROJ_SQL), and which statements may run.
//
// Who may change data: a system administrator (Info.SysAdmin), and only
// inside the transaction he started with the switch. Everything else runs
// read-only (TExecutorSQL): queries of anybody without the switch, and
// every statement of a user who is not an administrator.
class TConsoleSQL
{
public:
    // nomeJanela: caption of the window the console was opened from.
    explicit TConsoleSQL(const QString &nomeJanela = QString());
    ~TConsoleSQL();

    TConsoleSQL(const TConsoleSQL &) = delete;
    TConsoleSQL &operator=(const TConsoleSQL &) = delete;

    const QString &NomeJanela() const { return FNomeJanela; }
    void DefinirNomeJanela(const QString &nome) { FNomeJanela = nome; }

    // Creates ROJ_SQL when the database lacks it. Database errors reach the
    // caller (the console does not open).
    static void CriarTabelaHistorico();

    // A statement that is not a query (its first word is not SELECT or
    // WITH): it needs the transaction switch.
    static bool EhScript(const QString &sql);

    // ---- Transaction switch
    bool PodeAbrirTransacao() const;
    // Starts the transaction (administrators only, switch off, no other
    // transaction on the main connection). False when refused.
    bool AbrirTransacao();
    bool ComTransacao() const { return static_cast<bool>(FTransacao); }
    void Commit();
    void Rollback();
    // Closing with the switch on: commits when gravar (the window asked
    // first), else rolls back, so no transaction outlives the
    // console. Nothing without a transaction.
    void Encerrar(bool gravar);

    // ---- Running
    // Runs the text of an editor (editor: any number that tells the
    // console's editors apart). A text that differs from the one last run
    // with success in that editor writes a history row. Asks the clerk the
    // value of every parameter ("Parâmetros"), proposing the last one typed.
    // A script (a statement that is not a query) without the switch is
    // refused: administrators get ERecusa "Alerta" (asked to open the
    // transaction), other users ESQLNaoPermitido. Throws EBancoDados when the server fails.
    TResultadoSQL Executar(const QString &texto, int editor = 0);

    // The last value typed for each parameter (by upper-case name).
    const QHash<QString, QString> &ValoresParametros() const { return FValores; }

    // ---- History
    // Writes a row of the module with the statement as typed and its
    // parameters, one "NOME = valor" line each. With the switch on the row
    // goes into the clerk's transaction; it is remembered and written again
    // after a Rollback, so the history keeps what was typed either way.
    void GravarHistorico(const QString &texto, const QStringList &linhasParametros);
    // The module's rows, newest first: ID, DATA, MAQUINA, FRM_NAME, SQL, PARAM.
    static QString SQLHistorico();

private:
    struct TLinhaHistorico
    {
        QString Texto;
        QStringList Parametros;
        QDateTime Data;
    };

    void InserirHistorico(const TLinhaHistorico &linha);
    void RegravarHistorico();

    QString FNomeJanela;
    QHash<QString, QString> FValores;
    QHash<int, QString> FUltimoExecutado;   // by editor
    std::unique_ptr<TTransacao> FTransacao;
    QList<TLinhaHistorico> FHistoricoNaTransacao;   // rows written inside FTransacao
};
