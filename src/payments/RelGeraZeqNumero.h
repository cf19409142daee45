#pragma once

#include "ConjuntoDados.h"
#include "LayoutDocumento.h"
#include "Q_Padrao.h"

#include <QString>

#include <memory>

class TRelatorioLayout;

// The list of the reference numbers allocated in a sequence to the
// calculated carnês of the running module: for each inscription (kept on
// one page) its carnês (reference, notice, debtor, tribute) and under each
// carnê its instalments that hold a number in the sequence (instalment,
// due date, value, number; instalment 0 as "Única"). A layout built in
// code on the portrait report base.
//
// The filter is a condition written by the filter composer over the carnê
// table under the alias "tb" (its fields are declared with it); it never
// holds a value the composer did not quote.
class TrelGeraZeqNumero
{
public:
    TrelGeraZeqNumero(const QString &filtro, int sequencia);
    ~TrelGeraZeqNumero();

    TrelGeraZeqNumero(const TrelGeraZeqNumero &) = delete;
    TrelGeraZeqNumero &operator=(const TrelGeraZeqNumero &) = delete;

    TRelatorioLayout &Relatorio() { return *FRelatorio; }
    const TConjuntoDados &Carnes() const { return FCarnes; }

    // Previews the list. Errors reach the caller.
    static void Imprimir(const QString &filtro, int sequencia);

private:
    void Montar(int sequencia);

    TQ_Padrao FBase;
    TConjuntoDados FCarnes;
    TConjuntoDados FParcelas;
    TLayoutDocumento FLayout;
    std::unique_ptr<TRelatorioLayout> FRelatorio;
};
