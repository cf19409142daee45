#pragma once

#include "DepositoJudicial.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

// A process handed to the deposit windows: its key, its status and its
// total open value.
struct TProcessoDepositoJudicial
{
    int idProcExecucao = 0;
    int stProcExecucao = 0;
    double Valor = 0;
};

// What the deposit register window computes and records: the processes'
// values at a date, the amount typed split into its debt, fee, court-cost
// and yield parts, and on saving one deposit per process with its account
// movements (and, with a guide, the guide's account lines), all in one unit.
//
// One entry over several processes divides its debt part and its yield in
// proportion to the processes' open debt values, the last taking what is
// left, so that the deposits add up to the total typed; the fees go to the
// processes in order, each up to its open fees; each process pays its own
// court costs by the court-cost fraction; the first deposit is the master
// of the others.
class TCadastroDepositoJudicial
{
public:
    explicit TCadastroDepositoJudicial(QList<TProcessoDepositoJudicial> processos);

    const QList<TProcessoDepositoJudicial> &Processos() const { return FProcessos; }

    // The debts of the processes brought to the date (open ones, and the
    // suspended ones with ATDIVSUS "S"), then their values loaded: the
    // amount becomes the maximum, fees and court costs are ticked (court
    // costs only when there are any).
    void Calcular(const QDate &data);
    // Back to before any calculation: no maximum, nothing typed.
    void Limpar();
    bool Calculado() const { return FCalculado; }
    QDate Data() const { return FData; }

    // The amount typed: above the maximum, the excess becomes the yield.
    void DefinirValor(double valor);
    void DefinirRendimento(double rendimento);
    void DefinirHonorarios(bool marcado);
    void DefinirDespesas(bool marcado);

    double ValorMaximo() const { return FMaximo; }
    double Valor() const { return FValor; }
    double Fracao() const { return FFracao; }
    double Rendimento() const { return FRendimento; }
    double ValorDivida() const { return FValorDivida; }
    double Honorarios() const { return FHonorariosValor; }
    double Despesas() const { return FDespesasValor; }
    double Total() const { return FValorDivida + FHonorariosValor + FDespesasValor + FRendimento; }
    double MaximoDivida() const { return FMaximoDivida; }
    double MaximoHonorarios() const { return FMaximoHonorarios; }
    double MaximoDespesas() const { return FMaximoDespesas; }
    bool HonorariosMarcados() const { return FComHonorarios; }
    bool DespesasMarcadas() const { return FComDespesas; }
    bool DespesasHabilitadas() const { return FMaximoDespesas > 0; }

    // The deposits of the entry, one per process that receives a part, in
    // the order of the processes (the master key is set as they are
    // recorded).
    QList<TLancamentoDeposito> Lancamentos(const QString &observacoes, bool guia) const;

    // Records the entry in one unit of work: refuses (ERecusa, "Salvar
    // Depósito Judicial") a missing date or a total below 0,01. With guia,
    // vencimento asks for the guide's due date (false: nothing is saved)
    // and the deposits wait for the guide built with them. With the module
    // parameter INCHDEJU "S" the administrative process is asked once
    // (subject 137; not confirmed: nothing is saved) and an occurrence is
    // recorded on each process that receives a deposit, its key kept with
    // the deposit. Returns the master deposit's key (0: nothing saved).
    int Salvar(const QString &observacoes, bool guia, const std::function<bool(QDate &)> &vencimento);

private:
    void Recalcular();

    QList<TProcessoDepositoJudicial> FProcessos;
    struct TValoresProcesso
    {
        int Execucao = 0;
        double Divida = 0;      // open debt (without fees and court costs)
        double Honorarios = 0;  // open fees
        double Despesas = 0;    // open court costs
        QList<TMovimentoDeposito> Composicao;  // by revenue account
        QList<TMovimentoDeposito> ContasDespesas;
    };
    QList<TValoresProcesso> FValores;
    QDate FData;
    bool FCalculado = false;
    double FMaximo = 0;
    double FMaximoDivida = 0;
    double FMaximoHonorarios = 0;
    double FMaximoDespesas = 0;
    double FValor = 0;
    double FFracao = 0;
    double FRendimento = 0;
    double FValorDivida = 0;
    double FHonorariosValor = 0;
    double FDespesasValor = 0;
    bool FComHonorarios = true;
    bool FComDespesas = true;
};

// Whether the user may record and inactivate judicial deposits (access key
// KOLT_GERE_DEPJU).
bool AcessoGerenciaDepositos();
