#pragma once

#include "ConjuntoDados.h"
#include "LayoutDocumento.h"
#include "Q_Padrao.h"

#include <QDate>
#include <QString>

#include <memory>

class IControleProgresso;
class TRelatorioLayout;

// The debtors under agreement ("Relação de Devedores"): one line per
// agreement carnê with open debts, with how many of its instalments are
// paid, overdue and not yet due, their amounts, the inscription of origin
// and what the agreement's open debts are worth today.
//
// The pass reads the agreements and the counts of their instalments in one
// grouped statement and writes nothing; the clerk may stop it between
// agreements.
class TQ_RelDevedores
{
public:
    // naoVencidas: the not-yet-due columns print ("Sim" in the window).
    explicit TQ_RelDevedores(bool naoVencidas);
    ~TQ_RelDevedores();

    TQ_RelDevedores(const TQ_RelDevedores &) = delete;
    TQ_RelDevedores &operator=(const TQ_RelDevedores &) = delete;

    // The pass against the server's day hoje: an instalment due before it
    // is overdue, one due on it or later is not yet due. False when the
    // clerk stopped it: then there are no lines and no report.
    bool Gerar(IControleProgresso &progresso, const QDate &hoje);

    // The lines in key order (Carne, Pago, DevVenc, DevNaoVenc, NPago,
    // NDevVenc, NDevNaoVenc, TotalDevido, Divida, Chave).
    const TConjuntoDados &Linhas() const { return FLinhas; }
    // The report over the lines, after a finished pass.
    TRelatorioLayout &Relatorio();

    // The audit line of a finished print.
    static void Auditar();
    // The key of a line: the carnê as eight digits and the inscription.
    static QString Chave(qint64 carne, const QString &inscricao);

private:
    void Montar();

    bool FNaoVencidas;
    TQ_Padrao FBase;
    TConjuntoDados FLinhas;
    TLayoutDocumento FLayout;
    std::unique_ptr<TRelatorioLayout> FRelatorio;
};
