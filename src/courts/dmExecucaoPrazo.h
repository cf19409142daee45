#pragma once

#include "FactoryMyQueryBase.h"

#include <QDate>
#include <QList>
#include <QString>

class TConjuntoDados;

// The deadline reminders of execution processes ("lembretes"): a named
// deadline of a number of days (KOLT_INTIMACAO_PRAZO) attached to processes
// (KOLT_INTIMACAO_PRAZO_DETALHE). An attached process is due QT_PRAZO days
// after the day it was attached, and due soon during the INTERVALO_ALARME
// days before that. Only the processes of active reminders are listed.
//
// The one writer of both tables. Each caller makes its own instance.
class TdmExecucaoPrazo
{
public:
    // The classes of an attached process (TP_PRAZO).
    static constexpr int tpNoPrazo = 0;
    static constexpr int tpVencendo = 1;
    static constexpr int tpVencido = 2;

    // On the connection named; empty: AliasPadrao.
    explicit TdmExecucaoPrazo(const QString &conexao = QString());

    TdmExecucaoPrazo(const TdmExecucaoPrazo &) = delete;
    TdmExecucaoPrazo &operator=(const TdmExecucaoPrazo &) = delete;

    // Attaches the process to the reminder from today (the server's date).
    // False when the server refuses it.
    bool AdicionarExecucaoPrazo(int prazo, int execucao, int procurador);
    // Activates or inactivates the reminder, audited. False when the server
    // refuses it.
    bool AtivaInativaPrazo(int prazo, bool ativar);
    // A new reminder (prazo 0: its id from the generator, created active by
    // the logged user, today) or the changes of one; audited; a blank
    // observation is stored as null. Errors reach the caller. The id of the
    // reminder in IDCadastrado().
    bool CadastrarPrazo(int prazo, int dias, int intervalo, const QString &nome, const QString &observacao);
    int IDCadastrado() const { return FIDCadastrado; }
    // Deletes the reminder with its attached processes in one unit,
    // audited. False when the server refuses it (nothing deleted).
    bool ExcluirPrazo(int prazo);
    // Detaches one process (by its detail id). False when the server
    // refuses it.
    bool RemoverExecucaoPrazo(int detalhe);

    // ---- The queries of the windows

    // Every reminder with its creator, its counts of processes due soon
    // and overdue on :HOJE; only the active ones unless inativos.
    static QString SQLLembretes(bool inativos);
    // The processes of active reminders whose class is among classes
    // (tpNoPrazo..tpVencido), each with its class on :HOJE.
    static QString SQLProcessos(const QList<int> &classes);
    // Reads into the data set every process of the classes on hoje
    // (SQLProcessos), as the processes view lists them.
    static void LerProcessos(TConjuntoDados &dados, const QList<int> &classes, const QDate &hoje);
    // The server's date: the day the classes are reckoned on.
    QDate Hoje() const;

private:
    // The statements, by position (scrPrazos).
    enum TComando {
        cmdAdicionarPrazo = 0,
        cmdExcluirPrazo = 1,
        cmdStatusPrazo = 2,
        cmdEditarPrazo = 3,
        cmdAdicionarExecucao = 4,
        cmdRemoverExecucao = 5,
    };
    // Runs the statement; false, logged, when the server or the parameters
    // refuse it.
    bool Tentar(TComando comando);
    void Definir(const QString &parametro, const QVariant &valor);

    QString FConexao;
    TScriptComandos scrPrazos;
    int FIDCadastrado = 0;
};
