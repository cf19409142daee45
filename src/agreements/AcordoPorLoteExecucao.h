#pragma once

#include "CodigosAcordo.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class IControleProgresso;

// The module's limits of the batch agreements of execution processes, read
// once per window.
struct TLimitesAcordoExecucao
{
    double ValMinExec = 0;   // MIVAL_EE ["0"]
    int MaxParExec = 1;      // NPARC_EE ["1"]
    int MaxParHono = 1;      // NPARC_HO ["1"]
    int MaxParGARE = 1;      // NPARC_GA ["1"]
    int MaxParTram = 1;      // NPARC_TR ["1"]
    double ValMinHono = 0;   // MIVAL_HO ["0"]
    double ValMinGare = 0;   // MIVAL_GA ["0"]
    double ValMinTram = 0;   // MIVAL_TR ["0"]
    // GAREPGTO, TRAMPGTO, HONOPGTO ["0"]: above 0 the form n - 1 is fixed.
    int GarePgto = 0, TramPgto = 0, HonoPgto = 0;

    static TLimitesAcordoExecucao Ler();
};

// What the clerk chose in the settings of the batch.
struct TConfigAcordoExecucao
{
    QString Processo, Termo;
    double ValorMinimo = 0;
    int MinParcelas = 1;
    int MaxParcelas = 1;
    QDate Vencimento;          // the first due date
    int Formula = -1;          // -1: without formula
    int TipoCarne = -1;        // the chosen carnê type; -1: none
    TFormaPagamento GarePagamento = TFormaPagamento::fpCarne;
    TFormaPagamento TramitacoesPagamento = TFormaPagamento::fpCarne;
    TFormaPagamento HonorariosPagamento = TFormaPagamento::fpCarne;
    int ParcelasGare = 1, ParcelasTramitacoes = 1, ParcelasHonorarios = 1;
    bool CancelarGuias = false;   // cancel the processes' payoff guides first
    bool Agrupar = false;         // one agreement per inscription and module

    // The settings made from the module's limits ("Config. Acordo").
    static TConfigAcordoExecucao Padrao(const TLimitesAcordoExecucao &limites, const QDate &vencimento);
};

// The settings field a refusal points at.
enum class TCampoConfigExecucao { Nenhum, Processo, ValorMinimo, MinParcelas, MaxParcelas, ParcelasHonorarios };

struct TFalhaConfigExecucao
{
    TCampoConfigExecucao Campo = TCampoConfigExecucao::Nenhum;
    QString Mensagem;   // empty: the settings are sound
};

// A row of the execution list: one per process, inscription and module.
struct TExecucaoListada
{
    int Execucao = 0;
    QString Inscricao;   // D019
    QString Modulo;      // D001
};

// What a run left in the window's log tabs.
struct TResultadoAcordoExecucao
{
    QStringList Ocorrencias;
    QStringList Erros;
    QList<int> Acordos;   // the agreement carnês written
};

// The batch agreements of debts filed in court: one agreement per process
// or, grouped, per inscription and module, each computed and written by the
// agreement calculator. A process with a debt seized and not released, or
// whose debts total less than one minimum instalment, gets none; a failing
// agreement leaves nothing of itself (its guides not cancelled either) and
// the run goes on; a failing debt update ends the run.
class TAcordoPorLoteExecucao
{
public:
    // The list's extra condition: debts filed in court, without agreement,
    // open or suspended.
    static const QString FiltroExecucoes;

    // The settings checks, in the order the clerk corrects them.
    static TFalhaConfigExecucao Validar(const TConfigAcordoExecucao &config, const TLimitesAcordoExecucao &limites);

    // The execution list over the debts of the condition (the dictionary's,
    // which checks what the clerk composed), in process number order.
    static QList<TExecucaoListada> ListarExecucoes(const QString &condicao);

    // The number of instalments: the processes' eligible debts' total over
    // the minimum instalment, truncated, at most maxParcelas; 0 without
    // debts or minimum.
    static int TotalParcelas(const QList<int> &execucoes, double minimo, int maxParcelas);

    explicit TAcordoPorLoteExecucao(IControleProgresso *progresso);

    TResultadoAcordoExecucao Gerar(const QList<TExecucaoListada> &lista, const TConfigAcordoExecucao &config,
                                   const TLimitesAcordoExecucao &limites);

private:
    IControleProgresso *FProgresso;
};
