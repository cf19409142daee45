#pragma once

#include "ValoresExecucao.h"

#include <QChar>
#include <QList>
#include <QMap>
#include <QString>

// The values of execution processes read from the execution tables: the
// debts of each process (KOLT_LDIVIDA by ID_EXECUCAO), its paid fee, GARE
// and GRU fractions (KOLT_EXECUCAO) and its court costs
// (KOLT_EXECUCAO_TRAMITACAO by their motives' accounts). The execution
// processes register a fuller one in its place.
class TValoresExecucaoMinimo : public IValoresExecucao
{
public:
    void Carregar(QChar delimitador, const QString &execucoes) override;

    double ValorTotalEmExecucao() const override;
    double ValorTotalHono() const override;
    double ValorHonorarios(int idExecucao) const override;
    double ValorDespesaConta(int idExecucao, int conta, bool despesaPaga) const override;

private:
    // An amount and the part of it already paid.
    struct TDespesa {
        double Valor = 0;
        double Pago = 0;
    };
    struct TExecucao {
        double EmExecucao = 0;
        // By account: 21 fees, 23 GARE, 24 GRU, the others court costs.
        QMap<int, TDespesa> Despesas;
    };

    static TExecucao Ler(int idExecucao);
    QList<const TExecucao *> Selecionadas(int idExecucao) const;

    QMap<int, TExecucao> FExecucoes;
};

// Registers TValoresExecucaoMinimo as the program's values of executions.
void RegistrarValoresExecucaoMinimo();
