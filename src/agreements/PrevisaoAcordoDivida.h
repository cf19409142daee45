#pragma once

#include "CarneComFormulaDivida.h"
#include "ConjuntoDados.h"
#include "PrevisaoAcordo.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class TProcessarDados;
class TQ_PrevisaoAcordo;
class TrelPrevAcordoCobranca;

// A scheme of the wizard's preview (a number of instalments and the
// agreement's total for it) and an instalment of the chosen scheme.
struct TEsquemaPrevisao
{
    int Parcelas = 0;
    double Total = 0;
};

struct TParcelaPrevisao
{
    int Parcela = 0;
    QDate Vencimento;
    double Valor = 0;
};

// One line of the forecast table: the first instalment, the remaining ones
// and the last one when it differs; values in cents, empty where the line
// has none.
struct TLinhaPrevisao
{
    int QTD = 0;
    QString ParcDP;
    std::optional<double> ValorDP;
    QString ParcSoma;
    std::optional<double> ValorSoma;
    QString ParcUltima;
    std::optional<double> ValorUltima;
    QDate DataVenc;
};

// The forecast table for the schemes of AMinParc to AMaxParc instalments.
// With ANParc 0 each line is forecast from the scheme's total (split in
// equal parts, the remainder on the last instalment when restoNaUltima,
// else on the first; or the values the formula gave for that number); with
// ANParc set, from the chosen scheme's instalments. Grupo puts a scheme on
// one line (first, remaining, last), else every instalment on its own.
QList<TLinhaPrevisao> GeraImpressaoPrev(bool Grupo, int ANParc, int AMaxParc, int AMinParc,
                                        const QList<TEsquemaPrevisao> &esquemas,
                                        const QList<TParcelaPrevisao> &vencimentos,
                                        const TListaValoresAcordo &listaValor, bool restoNaUltima);

// The prints of the new-agreement wizard, before anything is saved: the
// fixed forecast, the user layout (the window runs the chooser over the
// data sets given here) and the three forecast models. The module
// parameters RELACDIV (which entries), CALCHONO (fees in the current
// values) and PARC_RAT (where the rounding remainder goes) are read once.
class TPrevisaoAcordoDivida
{
public:
    enum TEntrada { PrevisaoFixa, Layout, Modelo1, Modelo2, Modelo2Calculado };

    explicit TPrevisaoAcordoDivida(TProcessarDados &assistente);
    ~TPrevisaoAcordoDivida();

    TPrevisaoAcordoDivida(const TPrevisaoAcordoDivida &) = delete;
    TPrevisaoAcordoDivida &operator=(const TPrevisaoAcordoDivida &) = delete;

    // The entry is offered: RELACDIV holds its code (entry, or entry + 5 in
    // a simulation).
    bool Permitida(TEntrada entrada) const;
    bool CalcularHonorarios() const { return FCalcHono; }
    bool RestoNaUltima() const { return FRestoNaUltima; }

    // What the window gives each print: the formula's text, the person
    // responsible, the simulation date and "Imprimir Correção, Multa e Juros.".
    QString Formula;
    QString Responsavel;
    QDate DataSimulacao;
    bool Detalhada = true;

    // The chosen debts as the grid shows them (the fixed forecast's and the
    // layout's debts), made again for each print.
    TConjuntoDados &MD_Impressao() { return FMD_Impressao; }
    void PrepararImpressao();
    // The debt list of the models, read again for each print.
    TConjuntoDados &quImpressao() { return FquImpressao; }
    void AbrirDividas();
    // The forecast table of the last model built.
    TConjuntoDados &TBM_Impressao() { return FTBM_Impressao; }
    void MontarTabela(TEntrada modelo);

    TCabecalhoPrevisao Cabecalho();
    std::unique_ptr<TQ_PrevisaoAcordo> CriarPrevisaoFixa();
    std::unique_ptr<TrelPrevAcordoCobranca> CriarModelo(TEntrada modelo);
    // Builds the print and shows it in the preview. Errors reach the caller.
    void Imprimir(TEntrada entrada);

private:
    QString ModuloReferencia();
    int PrimeiraDivida();

    TProcessarDados &FAssistente;
    QString FRelacDiv;
    bool FCalcHono = false;
    bool FRestoNaUltima = true;
    int FIdOrdemParc = 0;
    TConjuntoDados FMD_Impressao;
    TConjuntoDados FquImpressao;
    TConjuntoDados FTBM_Impressao;
};
