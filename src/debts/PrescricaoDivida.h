#pragma once

#include "AcoesDivida.h"
#include "ProcessoOcorrencia.h"

#include <QDateTime>
#include <QList>
#include <QString>

class IControleProgresso;
class TTransacao;

// The prescription marks of the debt register: declaring a debt prescribed
// on a date (D069, and DT_PRESCRICAO the moment it was recorded),
// withdrawing the declaration, and prescribing and cancelling a debt, for
// the current debt or every filtered one; and the events that interrupted
// a debt's prescription count.
//
// The window asks the questions, the date and the process before the
// action (PegarProcesso) and passes them in; the refusals before the date
// are thrown as ERecusa. Each debt is one unit of work with its occurrence
// and its change memory, the row locked and read again first: a debt that
// fails is listed and left as it was, and a filtered walk goes on (the
// debts are confirmed in chunks, a failing debt undone alone). At the end
// the refused debts are shown in the alert window.
class TPrescricaoDivida
{
public:
    // progresso may be null (no window).
    explicit TPrescricaoDivida(IControleProgresso *progresso = nullptr);

    // ---- Declare ("Inserir") and withdraw ("Remover")
    // The current debt's refusals before the date: in agreement, not open,
    // awaiting protest.
    static void ConferirDeclaracao(const TDividaAcao &divida);
    // The history the process dialog is given.
    static QString HistoricoDeclaracao(const QDateTime &data);
    bool Declarar(const QList<TDividaAcao> &dividas, bool lote, const QDateTime &data, const TInfoOcorrencia &processo);
    bool Remover(const QList<TDividaAcao> &dividas, bool lote, const TInfoOcorrencia &processo);

    // ---- Prescribe and cancel
    // The current debt's refusal before the questions: awaiting protest; a
    // status other than open or in agreement.
    static void ConferirPrescreverCancelar(const TDividaAcao &divida);
    static QString HistoricoPrescreverCancelar(const QDateTime &data);
    // cancelarAcordos: the clerk answered Yes to cancelling agreements (only
    // a debt not filed loses its agreement); cancelarEmExecucao lets a filed
    // debt be cancelled (ACOREXDA).
    bool PrescreverECancelar(const QList<TDividaAcao> &dividas, bool lote, bool cancelarAcordos,
                             bool cancelarEmExecucao, const QDateTime &data, const TInfoOcorrencia &processo);

    // The refused debts of the last action and the title they were shown under.
    const QList<TLinhaLogAcao> &Log() const { return FLog; }
    const QString &TituloLog() const { return FTituloLog; }

private:
    // Names the refused debts' title, for the window that lists them.
    void FecharLog(const QString &titulo);
    void Ocorrencia(int divida, const TInfoOcorrencia &processo);
    void Concluir(TTransacao &unidade, int divida, const QString &motivo, int &feitas);

    IControleProgresso *FProgresso;
    QList<TLinhaLogAcao> FLog;
    QString FTituloLog;
    bool FVerificar = true;
};

// An event that interrupted a debt's prescription count.
struct TInterrupcaoPrescricao
{
    int Divida = 0;          // ID_DIVIDA
    QString AnoCobranca;     // D004
    QString Historico;       // DS_HISTORICO
    int Referencia = 0;      // ID_HISTORICO: the agreement carnê or the instalment
    QDateTime Data;          // DT_HISTORICO
};

// The interruptions of one debt (execucao false) or of every debt of the
// execution: agreement creations and paid agreement instalments, current
// and cancelled, by debt and newest first.
QList<TInterrupcaoPrescricao> InterrupcoesPrescricao(int identificador, bool execucao);
// INTPREAC "N": agreement creations do not interrupt the count.
bool CriacaoAcordoInterrompe();
