#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>

// One line of the execution forecast table: the first instalment (DP),
// the instalments with fees (RT), the remaining ones (Soma) and the cost
// carnê (CG); values in cents, empty where the line has none.
struct TLinhaPrevisaoExecucao
{
    int QTD = 0;
    QString ParcDP;
    std::optional<double> ValorDP;
    QString ParcRT;
    std::optional<double> ValorRT;
    QString ParcSoma;
    std::optional<double> ValorSoma;
    QString ParcCG;
    std::optional<double> ValorCG;
    QDate DataVenc;
};

// What the execution forecast table is built from.
struct TEntradaPrevisaoExecucao
{
    int Modelo = 1;                 // 1 to 5 as the print menu sets it
    double VParcHono = 0;           // V: one fee instalment (or cost split)
    int NParcHono = 0;              // H: the number of fee instalments
    int AMaxParc = 0;
    int AMinParc = 1;
    bool GuiaCustas = false;
    bool SomaDebHon = false;
    bool CarneHono = false;
    double DespesasPrimeira = 0;    // the costs in the first instalment
    // Venc(i, k): instalment k of the debt scheme the line i reads (empty
    // when that scheme has no such instalment); PV(i): the value of one
    // instalment of the scheme of i instalments.
    std::function<std::optional<double>(int i, int k)> Venc;
    std::function<double(int i)> PV;
    // Fees in a carnê of their own: how many fee schemes there are, and
    // instalment k of the fee scheme of i instalments.
    int LinhasHonorarios = 0;
    std::function<std::optional<double>(int i, int k)> VencHonorarios;
    bool PercentualVisivel = false;
    double Percentual = 0;
    int ParcMax1 = 0;
    double TotalHonorarios = 0;
};

// The forecast table of the execution agreement's models, one line per
// number of instalments from AMinParc to AMaxParc: with the fees in the
// instalments (path A), the costs in a guide apart with or without costs
// in the first instalment (B1, B2), debt and costs side by side (B3), or
// the costs in the first instalment (B4); then, with the fees in a carnê
// of their own, its first instalment and the rest.
QList<TLinhaPrevisaoExecucao> GeraImpressaoPrevExecucao(const TEntradaPrevisaoExecucao &e);

// Instalment k of the fee scheme of i instalments as the fee schedule
// gives it: the scheme's value i times, the last with what the cents leave
// over; when the first instalment is set apart (diferenciar) and 1 < i <=
// parcMax1, the first is the percentage of the total and the others share
// the rest. Empty when there is no scheme of i instalments or no such k.
std::optional<double> ParcelaHonorariosPrevisao(const QList<QPair<int, double>> &previa, double total, int i, int k,
                                                bool diferenciar, double percentual, int parcMax1);

// The fixed entries of the execution agreement's print menu.
enum class TModeloPrevisaoExecucao { Modelo1, Modelo2, Modelo2ViaCliente, Modelo2Calculado, Modelo3, Modelo4, Modelo6 };

// What a model asks of the forecast table, from the window's state: the
// fee instalments of the chosen fee scheme (FI), the costs in a carnê
// apart and in the first instalment, and the rows of the debt preview and
// of the chosen schedule. The fee split V is the costs apart over the fee
// instalments (taken as 1 when there are none, except in Modelo 4).
TEntradaPrevisaoExecucao EntradaDoModelo(TModeloPrevisaoExecucao modelo, int parcelasHonorarios, double despesasGuia,
                                         double despesasPrimeira, int linhasPrevia, int linhasVencimentos);
