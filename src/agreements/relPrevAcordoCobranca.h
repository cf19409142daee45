#pragma once

#include "ConjuntoDados.h"
#include "LayoutDocumento.h"
#include "Q_Padrao.h"
#include "RelatorioAcordo.h"

#include <memory>

class TRelatorioLayout;

// Which columns the wizard's forecast models print.
struct TColunasCobranca
{
    bool CorrecaoMultaJuros = true;   // "Imprimir Correção, Multa e Juros."
    bool Honorarios = false;          // fees counted (CALCHONO "S")
    bool Numero = true;               // "Nº": the number of instalments of the row
    bool PrimeiraParcela = true;
    bool Vencimento = false;
    bool UltimaParcela = false;
};

// The forecast models of the new-agreement wizard, on the portrait report
// base: the header of the debtor, the debts with their totals, and the
// forecast table (one row per scheme or per instalment) on rows of
// alternating white and light grey.
//
// The debts (TRIBUTO, INSCRICAO, VALORINICIAL, VALORCORRECAO, VALORMULTA,
// VALORJUROS, VALORHONORARIO, VALORATUALCALC, IDA, COBRANCA: the month and
// year of collection, ANODEBITO, DTATUALIZACAO) and the forecast rows (QTD,
// ParcDP, ValorDP, DataVenc, ParcSoma, ValorSoma, ParcUltima, ValorUltima)
// are the caller's data sets.
class TrelPrevAcordoCobranca
{
public:
    TrelPrevAcordoCobranca(TConjuntoDados &dividas, TConjuntoDados &parcelas, const TCabecalhoPrevisao &cabecalho,
                           const TColunasCobranca &colunas);
    ~TrelPrevAcordoCobranca();

    TrelPrevAcordoCobranca(const TrelPrevAcordoCobranca &) = delete;
    TrelPrevAcordoCobranca &operator=(const TrelPrevAcordoCobranca &) = delete;

    TRelatorioLayout &Relatorio();

    // The background of the forecast rows: white first, then light grey.
    static inline const QColor CorPar = QColor(0xFF, 0xFF, 0xFF);
    static inline const QColor CorImpar = QColor(0xDF, 0xDF, 0xDF);

private:
    void Montar(const TCabecalhoPrevisao &cabecalho, const TColunasCobranca &colunas);

    TConjuntoDados &FDividas;
    TConjuntoDados &FParcelas;
    TConjuntoDados FSecoes;
    TQ_Padrao FBase;
    TLayoutDocumento FLayout;
    std::unique_ptr<TRelatorioAcordo> FRelatorio;
};
