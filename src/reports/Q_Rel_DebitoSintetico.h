#pragma once

#include "ConjuntoDados.h"
#include "LayoutDocumento.h"
#include "LevantamentoComum.h"
#include "Q_Padrao.h"

#include <QString>

#include <array>
#include <memory>

class TRelatorioLayout;

// The synthetic statement of everything one inscription owes, a line per
// item on landscape pages: its unpaid origin instalments (when asked for),
// its debts without and with agreement, the execution processes of those
// debts with fees and court costs, the unpaid instalments of its
// agreements, and a summary of the three kinds of debt.
//
// For IPTU the contribution debts of the property count with its debts and
// its unpaid contribution instalments with its origin instalments, each
// valued as the contribution's own instalment; for BLQ its own debts.
class TQ_Rel_DebitoSintetico
{
public:
    // The amounts of a block of the summary, in print order.
    enum TColuna { Inicial, Aditamento, Correcao, Multa, Juros, Desconto, PropPago, Atual, Colunas };
    using TBloco = std::array<double, Colunas>;
    // The blocks: origin, debts without agreement, debts with agreement.
    enum TBlocoResumo { Origem, SemAcordo, ComAcordo };

    explicit TQ_Rel_DebitoSintetico(const TOpcoesLevantamento &opcoes);
    ~TQ_Rel_DebitoSintetico();

    TQ_Rel_DebitoSintetico(const TQ_Rel_DebitoSintetico &) = delete;
    TQ_Rel_DebitoSintetico &operator=(const TQ_Rel_DebitoSintetico &) = delete;

    // Reads the inscription and builds the report (ERecusa for a ZOC
    // inscription that is no whole number; database errors reach the
    // caller).
    void Abrir();

    TRelatorioLayout &Relatorio();
    // "Demonstrativo de Débitos - " and the module.
    QString Titulo() const;

    const TCabecalhoLevantamento &Cabecalho() const { return FCabecalho; }
    // The printed lines (TIPO: 0 origin, 1 without agreement, 2 with
    // agreement, 3 process, 4 agreement instalment).
    const TConjuntoDados &Linhas() const { return FLinhas; }
    const TBloco &Total(TBlocoResumo bloco) const { return FTotais[bloco]; }
    // Process value, fee, court costs and subtotal.
    const std::array<double, 4> &TotalProcessos() const { return FTotalProcessos; }
    // Instalment value, fine, interest, correction and total.
    const std::array<double, 5> &TotalAcordos() const { return FTotalAcordos; }

private:
    void LerOrigem();
    void LerDividas(int status);
    void LerProcessos();
    void LerAcordos();
    void NovaLinhaItem(int tipo, const QString &tributo, const QString &ano, const QString &situacao, const TBloco &valores,
               const QString &processo);
    QString FiltroModulo() const;
    void Montar();

    TOpcoesLevantamento FOpcoes;
    TCabecalhoLevantamento FCabecalho;
    std::array<TBloco, 3> FTotais{};
    std::array<double, 4> FTotalProcessos{};
    std::array<double, 5> FTotalAcordos{};

    TQ_Padrao_L FBase;
    TConjuntoDados FLinhas;
    TLayoutDocumento FLayout;
    std::unique_ptr<TRelatorioLayout> FRelatorio;
};
