#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class IControleProgresso;

// The reactivation, in one run, of the latest cancelled agreement of each
// debt the clerk listed (ReativaAcordo). The run is one transaction: each
// reactivation a nested unit, a refused agreement leaving nothing of itself
// and listed, any error undoing the whole run.
class TReativacaoEmLote
{
public:
    static inline const QString Titulo = QStringLiteral("Reativar Acordos");
    static inline const QString TelaAuditoria = QStringLiteral("Lote");

    // The list's condition: open debts without an agreement, of the filing
    // ("S" in execution, "N" otherwise).
    static QString Condicao(bool emExecucao);
    // The filter field "Lote de Cancelamento": the cancellation batch of
    // the debt's latest recorded agreement among carnês of type below 5.
    static QString ExpressaoLoteCancelamento();

    explicit TReativacaoEmLote(IControleProgresso *progresso = nullptr);

    // Reactivates the debts' agreements, the debts in their order. A debt
    // whose agreement this run already brought back is passed over. Throws
    // the first error, with the whole run undone.
    void Executar(const QList<int> &dividas);

    // "D000 = 7 - Ref_Acordo = 12 - <reason>", one line per refused debt.
    const QStringList &Recusas() const { return FRecusas; }
    int Reativados() const { return FReativados; }

private:
    IControleProgresso *FProgresso;
    QStringList FRecusas;
    int FReativados = 0;
};
