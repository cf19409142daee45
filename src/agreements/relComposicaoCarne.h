#pragma once

#include "ConjuntoDados.h"
#include "LayoutDocumento.h"
#include "Q_Padrao.h"

#include <QString>

#include <memory>

class TRelatorioAcordo;
class TRelatorioLayout;

// The composition of an agreement carnê, on the portrait report base: its
// account movements (kind, account, name, description, variable, value),
// and after the last of them the agreement's debts and its instalments
// summarised by value ("1ª à 12ª" with the first and last due dates). The
// debts are those of the agreement the carnê belongs to (its previous
// carnê when it was remade): the ones in its history and the ones that
// point to it now. A carnê without movements prints the frame alone.
class TrelComposicaoCarne
{
public:
    TrelComposicaoCarne(int refCarne, const QString &aviso);
    ~TrelComposicaoCarne();

    TrelComposicaoCarne(const TrelComposicaoCarne &) = delete;
    TrelComposicaoCarne &operator=(const TrelComposicaoCarne &) = delete;

    TRelatorioLayout &Relatorio();
    const TConjuntoDados &Dividas() const { return FDividas; }
    const TConjuntoDados &Resumo() const { return FAcordo; }

    // Previews the composition of the carnê. Errors reach the caller.
    static void ImprimeComposicaoCarne(int RefCarne, const QString &Aviso);

private:
    void AbrirConsultas(int refCarne);
    void Montar(int refCarne, const QString &aviso);
    bool UltimoMovimento() const;

    TQ_Padrao FBase;
    TConjuntoDados FComposicao;
    TConjuntoDados FDividas;
    TConjuntoDados FAcordo;
    TConjuntoDados FSecoes;
    TLayoutDocumento FLayout;
    std::unique_ptr<TRelatorioAcordo> FRelatorio;
};
