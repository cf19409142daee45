#pragma once

#include "ConjuntoDados.h"
#include "LayoutDocumento.h"
#include "Q_Padrao.h"
#include "RelatorioAcordo.h"

#include <QColor>
#include <QString>

#include <array>
#include <memory>

class TRelatorioLayout;

// A column of the execution forecast table: its heading over "Parcela(s)"
// and "Valor (R$)", where it stands (millimetres from the left) and
// whether its heading and its values print.
struct TColunaPrevisaoExecucao
{
    QString Titulo;
    double X = 0;
    bool Visivel = true;
    bool Valores = true;
};

// The columns of the execution forecast: the first instalment (DP), the
// instalments with fees (RT), the remaining ones (Soma), the cost carnê
// (CG) and the due date, with the debt columns shown.
struct TColunasPrevisaoExecucao
{
    bool Numero = true;
    TColunaPrevisaoExecucao DP{QStringLiteral("Valor da Primeira Parcela"), 11};
    TColunaPrevisaoExecucao RT{QStringLiteral("Parcelas c/Honorario Incluso"), 58};
    TColunaPrevisaoExecucao Soma{QStringLiteral("Parcelas Guia Custas e/ou Restantes"), 105};
    TColunaPrevisaoExecucao CG{QStringLiteral("Parcelas Carnê/Guia Custas"), 152};
    TColunaPrevisaoExecucao Vencimento{QStringLiteral("Data de Vencimento"), 105, false, false};
    bool CorrecaoMultaJuros = true;
    // The debt amounts (initial, correction, fine, interest, paid, fees);
    // off in the client's copy.
    bool ValoresDivida = true;
};

// The cost summary: for GARE, GRU, court costs and fees (in that order) the
// total, the paid part and the amounts in the first instalment, spread over
// the agreement and in a carnê apart, with the row totals; texts as they
// print ("R$ 1.234,56"). A hidden column takes its "+" sign with it.
struct TResumoCustasExecucao
{
    std::array<QString, 4> Titulos{QStringLiteral("GARE:"), QStringLiteral("GRU:"), QStringLiteral("Tramitações:"),
                                   QStringLiteral("Honorários:")};
    std::array<bool, 4> Colunas{true, true, true, true};
    std::array<QString, 4> Totais;
    std::array<QString, 4> Pagos;
    std::array<QString, 4> Primeira;
    std::array<QString, 4> Rateio;
    std::array<QString, 4> Guia;
    bool LinhaPrimeira = true;
    bool LinhaRateio = true;
    bool LinhaGuia = true;
    QString TotalPrimeira;
    QString TotalRateio;
    QString TotalGuia;
    // "Total base para GARE, GRU e Honorários:**" and its amount; both
    // empty when the base is not shown.
    QString RotuloBase = QStringLiteral("Total base para GARE, GRU e Honorários:**");
    QString TotalEmExecucao;
    QString RotuloTotal = QStringLiteral("Valor Total  =");
    QString Total;
    bool MostrarTotalAVista = true;
    QString TotalAVista;
};

// The forecast models of the execution agreement, on the portrait report
// base: the header of the debtor; the debts of the processes in two lines
// each (on rows of alternating grey-green and white, starting over on every
// page), their totals with the fees paid and owed over every row; the cost
// summary; and the forecast table.
//
// The debts (TRIBUTO, PROCESSO, INSCRICAO, IDA, COBRANCA, ANODEBITO,
// DTATUALIZACAO, VALORINICIAL, VALORCORRECAO, VALORMULTA, VALORJUROS,
// VALORPAGODA, VALORPAGOEX, VALORPAGOHONO, VALORDEVIDOHONO, VALORATUAL and
// the unrounded VALORPAGOHONOPURO, VALORDEVIDOHONOPURO) and the forecast
// rows (QTD, ParcDP, ValorDP, ParcRT, ValorRT, ParcSoma, ValorSoma,
// DataVenc, ParcCG, ValorCG) are the caller's data sets.
class TrelPrevAcordoExecucao
{
public:
    TrelPrevAcordoExecucao(TConjuntoDados &dividas, TConjuntoDados &parcelas, const TCabecalhoPrevisao &cabecalho,
                           const TColunasPrevisaoExecucao &colunas, const TResumoCustasExecucao &custas);
    ~TrelPrevAcordoExecucao();

    TrelPrevAcordoExecucao(const TrelPrevAcordoExecucao &) = delete;
    TrelPrevAcordoExecucao &operator=(const TrelPrevAcordoExecucao &) = delete;

    TRelatorioLayout &Relatorio();
    // The fees of every debt, summed unrounded and then rounded to cents.
    double HonoDevido() const { return FHonoDevido; }
    double HonoPago() const { return FHonoPago; }

    static inline const QColor CorPar = QColor(0xD3, 0xD5, 0xCE);
    static inline const QColor CorImpar = QColor(0xFF, 0xFF, 0xFF);

private:
    void Montar(const TCabecalhoPrevisao &cabecalho, const TColunasPrevisaoExecucao &colunas,
                const TResumoCustasExecucao &custas);
    void MontarResumoCustas(TBandaLayout &banda, double y, const TResumoCustasExecucao &custas);

    TConjuntoDados &FDividas;
    TConjuntoDados &FParcelas;
    TConjuntoDados FSecoes;
    double FHonoDevido = 0;
    double FHonoPago = 0;
    TQ_Padrao FBase;
    TLayoutDocumento FLayout;
    std::unique_ptr<TRelatorioAcordo> FRelatorio;
};
