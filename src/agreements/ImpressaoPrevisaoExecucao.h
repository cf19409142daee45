#pragma once

#include "ConjuntoDados.h"
#include "PrevisaoAcordo.h"
#include "PrevisaoAcordoExecucao.h"
#include "relPrevAcordoExecucao.h"

#include <QDate>
#include <QString>

#include <memory>
#include <vector>

class TAcordoExecucao;

// The fixed forecast prints of the execution agreement: the debts of the
// chosen processes with their paid parts and fees (computed here, rounded
// to cents with RoundDec), the cost summary of the calculator and the cost
// page, and the forecast table of each model on the execution forecast
// report. RELACEXE (which entries), BASEGARE (the base line) and CONFLACO
// (the layout of Modelo 6) are read once.
class TImpressaoPrevisaoExecucao
{
public:
    explicit TImpressaoPrevisaoExecucao(TAcordoExecucao &acordo);
    ~TImpressaoPrevisaoExecucao();

    TImpressaoPrevisaoExecucao(const TImpressaoPrevisaoExecucao &) = delete;
    TImpressaoPrevisaoExecucao &operator=(const TImpressaoPrevisaoExecucao &) = delete;

    // The entry is offered: RELACEXE holds its code (or its simulation code).
    bool Permitida(TModeloPrevisaoExecucao modelo) const;
    bool LayoutPermitido() const;

    // What the window gives each print.
    QString Formula;
    QString Responsavel;
    QDate DataSimulacao;
    bool Detalhada = true;   // "Imprimir Correção, Multa e Juros"

    TConjuntoDados &quImpressao() { return FquImpressao; }
    void AbrirDividas();
    TConjuntoDados &TBM_Impressao() { return FTBM_Impressao; }
    void MontarTabela(TModeloPrevisaoExecucao modelo);
    TResumoCustasExecucao ResumoCustas(TModeloPrevisaoExecucao modelo);
    TColunasPrevisaoExecucao Colunas(TModeloPrevisaoExecucao modelo);
    TCabecalhoPrevisao Cabecalho();

    std::unique_ptr<TrelPrevAcordoExecucao> CriarModelo(TModeloPrevisaoExecucao modelo);

    // The data sets of the users' layouts of execution forecasts, made
    // again for each print from the window's current state: the debt
    // scheme, the GARE and court-cost schemes with their schedules, the
    // debtor's address, the titles and totals (tbm_DadosDiversos), the
    // debts, and every instalment of every debt and fee scheme.
    QList<TConjuntoDados *> DadosLayout();
    // After a layout print: one audit line naming the layout.
    void AuditarLayout(int idLayout);
    // Builds the model and shows it in the preview. Errors reach the caller.
    void Imprimir(TModeloPrevisaoExecucao modelo);

private:
    struct TConfLayout
    {
        bool Dare = true, GRU = true, Tramit = true, Hono = true;
        bool Na1Parc = true, Rateado = true, CarnPart = true, PrimParc = true, ParcRest = true;
        QString NomeParc = QStringLiteral("Parcelas Guias e/ou Restantes");
    };
    QString Execucoes() const;
    int ParcelasHonorarios();
    void PreencherTabela(const QList<TLinhaPrevisaoExecucao> &linhas);
    QList<TLinhaPrevisaoExecucao> AddValor();

    TAcordoExecucao &FAcordo;
    QString FRelacExe;
    bool FBaseGare = true;
    TConfLayout FConf;
    int FIdOrdemParc = 0;
    TConjuntoDados FquImpressao;
    TConjuntoDados FTBM_Impressao;
    std::vector<std::unique_ptr<TConjuntoDados>> FDadosLayout;
};
