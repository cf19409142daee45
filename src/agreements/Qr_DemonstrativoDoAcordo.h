#pragma once

#include "ConjuntoDados.h"
#include "LayoutDocumento.h"
#include "Q_Padrao.h"

#include <QHash>
#include <QString>

#include <memory>

class TRelatorioAcordo;
class TRelatorioLayout;

// What the clerk asks of the statement: the agreement (a carnê number),
// whether open instalments print, and whether the complementary carnês
// print beside the typed one.
struct TOpcoesDemonstrativo
{
    int Acordo = 0;
    bool ParcelasDevidas = true;
    bool Complementares = true;
};

// The statement of one agreement on the landscape report base: the
// agreement's carnês with their states and instalment counts, the debtor,
// the totals by account group, the debts (also those of a cancelled
// agreement, from its history, each valued by its share of the debts'
// current values), then one group per carnê with every instalment and the
// split of each payment into principal, fees and other expenses, and the
// grand totals of the printed instalments.
//
// With the complementary carnês, a number prints the main carnê, the typed
// one and the typed one's own complementary carnês; the debts are those of
// the main agreement. Every selection is bound to the typed number.
class TQr_DemonstrativoDoAcordo
{
public:
    explicit TQr_DemonstrativoDoAcordo(const TOpcoesDemonstrativo &opcoes);
    ~TQr_DemonstrativoDoAcordo();

    TQr_DemonstrativoDoAcordo(const TQr_DemonstrativoDoAcordo &) = delete;
    TQr_DemonstrativoDoAcordo &operator=(const TQr_DemonstrativoDoAcordo &) = delete;

    // Reads the agreement and builds the report; false when no debt or
    // history row names it (nothing is built then). Database errors reach
    // the caller.
    bool Abrir();

    TRelatorioLayout &Relatorio();
    // "Demonstrativo de Acordo", or "Demonstrativo de Pagamento" without
    // the open instalments.
    QString Titulo() const;

    // As the title band prints them: carnê numbers, their states and their
    // instalment counts, each comma-separated.
    QString CarneIds() const { return FcarneIds; }
    QString CarneStatus() const { return FcarneStatus; }
    QString CarneTotalPar() const { return FcarneTotalPar; }
    int AcordoPai() const { return FAcordoPai; }

    const TConjuntoDados &Dividas() const { return FDividas; }
    const TConjuntoDados &Parcelas() const { return FParcelas; }

    // The account-group totals of the carnês (TOTAL_ACORDO, TOTAL_PAGO,
    // TOTAL_PARCELAS, TOTAL_DEBITO, TOTAL_HONORARIO, TOTAL_TRAMITACAO,
    // TOTAL_GUIA, TOTAL_OUTROS).
    double Total(const QString &nome) const;

private:
    void LerCarnes();
    bool LerAcordo();
    void LerDividas();
    void LerParcelas();
    void LerTotais();
    void Montar();
    QString FiltroCarnes() const;

    TOpcoesDemonstrativo FOpcoes;
    QString FcarneIds;
    QString FcarneStatusId;
    QString FcarneStatus;
    QString FcarneTotalPar;
    int FAcordoPai = 0;
    int FStatusAcordo = -1;
    QHash<QString, double> FTotais;

    TQ_Padrao_L FBase;
    TConjuntoDados FDividas;
    TConjuntoDados FParcelas;
    TLayoutDocumento FLayout;
    std::unique_ptr<TRelatorioAcordo> FRelatorio;
};
