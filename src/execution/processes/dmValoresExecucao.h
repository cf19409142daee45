#pragma once

#include "ValoresExecucao.h"

#include <QChar>
#include <QList>
#include <QString>

// What execution processes still owe, and of what: per process the gross,
// discounted, updated and filed values of its debts, the fees still open,
// the court costs per account (GARE 23 and GRU 24 among them) open and
// paid, and the composition of the open debt by revenue account. The
// server computes the totals, one call per process: an EXECUTE BLOCK on
// Firebird, functions of the session's temporary schema on PostgreSQL
// (TDialeto::ProcedimentoEmBloco). Every value kept is rounded to cents
// here, halves away from zero.
class TdmValoresExecucao : public IValoresExecucao
{
public:
    struct TExecucao {
        int Id = 0;
        double Bruto = 0;
        double Descontado = 0;
        double Atual = 0;
        double EmExecucao = 0;
        double Hono = 0;
        double Despesas = 0;
        double Total = 0;   // Atual + Hono + Despesas
    };
    struct TDespesa {
        int Execucao = 0;
        int Conta = 0;
        double Valor = 0;   // open
        double Pago = 0;
    };
    struct TComposicao {
        int Execucao = 0;
        int Conta = 0;
        double Valor = 0;
    };

    // What Carregar reads: everything, or all but the composition of the
    // open debt, which nothing reached through IValoresExecucao asks for
    // (the agreement calculator loads the values of each process it
    // settles, and the composition would cost it one more procedure run
    // and one more lookup per process).
    enum class TCarga { Completa, SemComposicao };

    explicit TdmValoresExecucao(TCarga carga = TCarga::Completa)
        : FCarga(carga)
    {
    }

    // The processes of the list in its order; an item that is not a whole
    // number is refused (EKoltErro) and nothing is loaded.
    void Carregar(QChar delimitador, const QString &execucoes) override;

    double ValorTotalEmExecucao() const override;
    double ValorTotalHono() const override;
    double ValorHonorarios(int idExecucao) const override;
    // conta: an account, TodasAsContas (all but 21, 23 and 24) or 0 (all).
    double ValorDespesaConta(int idExecucao, int conta, bool despesaPaga) const override;

    double ValorDespesas(int idExecucao) const;
    double ValorPorExecucao(int idExecucao) const;
    double ValorTotal() const;
    const QList<TExecucao> &Execucoes() const { return FExecucoes; }
    QList<TDespesa> DespesasPorExecucao(int idExecucao) const;
    // Summed over every process loaded, one row per account (0: all).
    QList<TDespesa> DespesasPorConta(int conta) const;
    // Empty when loaded SemComposicao.
    QList<TComposicao> ComposicaoPorExecucao(int idExecucao) const;

    // The module of origin (D001) of one debt of the process; empty when
    // it has none.
    static QString ModuloExecucao(int idExecucao);
    // The first revenue account of the composition for a module: 1 IPTU,
    // 5 PONF, 9 BLQ, 13 any other.
    static int ContaBaseComposicao(const QString &modulo);

private:
    void CarregarExecucao(int idExecucao);
    void LerValores(TExecucao &execucao);
    void LerDespesas(TExecucao &execucao);
    void LerComposicao(int idExecucao);

    TCarga FCarga;
    QList<TExecucao> FExecucoes;
    QList<TDespesa> FDespesas;
    QList<TComposicao> FComposicao;
};

// Registers TdmValoresExecucao, without the composition, as the program's
// values of executions.
void RegistrarValoresExecucao();
