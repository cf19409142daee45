#pragma once

#include "LayoutDocumento.h"
#include "Q_Padrao.h"

#include <memory>

class TConjuntoDados;
class TRelatorioLayout;

// "Relatório de Devedores Optantes pelo Simples Nacional": the collected
// items of a person in collecting order, on the landscape base; the page
// header names the debtor and the Simples flag of the row that starts the
// page.
class TrelDevedoresSimplesNac
{
public:
    // extrato holds the collector's fields (TDevedor); it must outlive the
    // report.
    explicit TrelDevedoresSimplesNac(TConjuntoDados &extrato);
    ~TrelDevedoresSimplesNac();

    TrelDevedoresSimplesNac(const TrelDevedoresSimplesNac &) = delete;
    TrelDevedoresSimplesNac &operator=(const TrelDevedoresSimplesNac &) = delete;

    static QString Titulo();
    TRelatorioLayout &Relatorio() { return *FRelatorio; }

private:
    TQ_Padrao_L FBase;
    TLayoutDocumento FLayout;
    std::unique_ptr<TRelatorioLayout> FRelatorio;
};
