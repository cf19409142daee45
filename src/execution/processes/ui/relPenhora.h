#pragma once

#include "ConjuntoDados.h"
#include "LayoutDocumento.h"
#include "ListaLotesPenhora.h"
#include "Q_Padrao.h"

#include <QString>

#include <memory>

class TRelatorioAcordo;
class TRelatorioLayout;

// "Relatório de Penhoras / Arrestos", on the portrait report base: the
// lots the filter lists, each with "Número / Ano", date, status, requested
// value, the seized value ("Valor Origem", closed lots only) and kind, its
// debts under it, then a spacing band. The heading shows the title given.
class TrelPenhora
{
public:
    TrelPenhora(const TFiltroLotesPenhora &filtro, const QString &titulo);
    ~TrelPenhora();

    TrelPenhora(const TrelPenhora &) = delete;
    TrelPenhora &operator=(const TrelPenhora &) = delete;

    TRelatorioLayout &Relatorio();
    // Builds the report and shows its preview; errors reach the caller.
    static void Imprimir(const TFiltroLotesPenhora &filtro, const QString &titulo);

private:
    void Montar(const QString &titulo);

    TQ_Padrao FBase;
    TConjuntoDados FLotes;
    TConjuntoDados FDividas;
    TLayoutDocumento FLayout;
    std::unique_ptr<TRelatorioAcordo> FRelatorio;
};
