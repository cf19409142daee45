#pragma once

#include "ConjuntoDados.h"
#include "LayoutDocumento.h"
#include "Q_Padrao.h"
#include "RelatorioAcordo.h"

#include <memory>

class TRelatorioLayout;

// The totals of the fixed forecast's debt list. The paid fraction is
// weighted by each debt's gross value (initial + correction + fine +
// interest); over a gross total of zero it is 0.
struct TTotaisPrevisaoFixa
{
    double Inicial = 0;
    double Correcao = 0;
    double Multa = 0;
    double Juros = 0;
    double Atual = 0;
    double FracaoPaga = 0;
};

// The fixed forecast of the new-agreement wizard, on the portrait report
// base: the header of the debtor, the debts with their totals (detailed:
// correction, fine, interest and paid fraction; or summarised) and the
// instalment schemes (number of instalments and value).
//
// The debts come as the wizard's grid holds them (D000, D019, D043, D009,
// D036, D034, D035, FRAPAG, D010, VALORATUALCALC, TRIBUTO, D045, D004,
// D025, D042); the schemes as its preview (PARCELAS, VALOR). With fees
// counted (CALCHONO "S") the current value is the one with fees.
class TQ_PrevisaoAcordo
{
public:
    TQ_PrevisaoAcordo(TConjuntoDados &dividas, TConjuntoDados &esquemas, const TCabecalhoPrevisao &cabecalho,
                      bool detalhada, bool calcularHonorarios);
    ~TQ_PrevisaoAcordo();

    TQ_PrevisaoAcordo(const TQ_PrevisaoAcordo &) = delete;
    TQ_PrevisaoAcordo &operator=(const TQ_PrevisaoAcordo &) = delete;

    TRelatorioLayout &Relatorio();
    const TTotaisPrevisaoFixa &Totais() const { return FTotais; }

    static TTotaisPrevisaoFixa Totalizar(TConjuntoDados &dividas, bool calcularHonorarios);

private:
    void Montar(const TCabecalhoPrevisao &cabecalho, bool detalhada, bool calcularHonorarios);

    TConjuntoDados &FDividas;
    TConjuntoDados &FEsquemas;
    TConjuntoDados FSecoes;
    TTotaisPrevisaoFixa FTotais;
    TQ_Padrao FBase;
    TLayoutDocumento FLayout;
    std::unique_ptr<TRelatorioAcordo> FRelatorio;
};
