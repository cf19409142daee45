#pragma once

#include "ExecucaoLote.h"

#include <QList>
#include <QString>

#include <memory>

class IControleProgresso;

// What a batch cancellation did.
struct TResultadoCancelaDividaLote
{
    QList<int> Canceladas;
    QList<int> NaoCanceladas;   // in list order
    bool Interrompido = false;
};

// The cancellation in batch of every debt a filter lists ("Cancelar Divida
// em Lote"), under one administrative process.
class TCancelaDividaLote
{
public:
    static constexpr int Motivo = 120;
    static inline const QString Tela = QStringLiteral("Dívida em Lote");

    // The question about the agreements is asked when the first listed
    // debt has an agreement carnê.
    static bool PerguntaAcordo(int primeiraDivida);

    // Asks for the process (mandatory when the module parameter PROC_DAT is
    // 0; the dialog left gives ERecusa), then cancels each debt as one unit
    // of work: the cancellation (its agreement too when cancelarAcordos)
    // and its occurrence (motive 120). A debt in agreement is passed over
    // when the agreements are not to be cancelled; a debt of an execution
    // process is left as it is; a debt that fails is undone alone. All of
    // them are listed as not cancelled.
    TResultadoCancelaDividaLote Cancelar(const QList<int> &dividas, bool cancelarAcordos,
                                         IControleProgresso *progresso);
    const QList<TRecusaLote> &Recusas() const;

    // "Dividas não Canceladas:\r\n" + the debts joined by " , " +
    // "\r\npor motivo de Acordos Inválidos"
    static QString AvisoNaoCanceladas(const QList<int> &dividas);

private:
    std::unique_ptr<TExecucaoLote> FExecucao;   // the last run
};
