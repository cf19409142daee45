#pragma once

// The values of the mirror of one execution process.

// What the list's row of the process gives the mirror.
struct TProcessoEspelho
{
    int IdExecucao = 0;
    int Status = 0;
    double ValorAtualizado = 0;   // VL_ATUALIZADO
    double CustasJudiciais = 0;   // VL_CUSTAS_JUDICIAIS
    int DividaAtual = 0;          // the debt current in the debt list
};

struct TValoresEspelho
{
    double ValorOrigem = 0;   // the debts' initial values (D009)
    double GruGare = 0;
    double Honorarios = 0;
    double Tramitacoes = 0;
    double Custas = 0;        // GRU/GARE + fees + procedural costs
    double ValorDebito = 0;
    double ValorTotal = 0;    // updated value + the court costs
};

// A process in agreement (1) takes its costs from the accounts of the
// movements of the current debt's agreement carnês not cancelled, when the
// debt is in execution with an initial value: 21 fees, 22 procedural
// costs, 23 and 24 GRU/GARE. Any other takes them from its debts (D041 +
// D070, D042) and its court costs. Amounts to cents.
TValoresEspelho ValoresEspelho(const TProcessoEspelho &processo);
