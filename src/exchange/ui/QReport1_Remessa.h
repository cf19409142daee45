#pragma once

#include "ConjuntoDados.h"
#include "LayoutDocumento.h"
#include "Q_Padrao.h"

#include <QString>

#include <memory>

class TRelatorioLayout;

// "Estrutura do Arquivo Remessa", on the portrait report base: the settings
// of a remittance layout on top of every page, then its parameters and the
// steps of every line, section by section. The parameter column titles
// print above the parameters; the step column titles above the first step
// section of the report and above the first section that begins on each
// later page. A line's caption ("Detalhe - 01") prints on its first row.
class TQReport1_Remessa
{
public:
    // layout: NUM_CONVENIO. Throws when there is no such layout.
    explicit TQReport1_Remessa(int layout);
    ~TQReport1_Remessa();

    TQReport1_Remessa(const TQReport1_Remessa &) = delete;
    TQReport1_Remessa &operator=(const TQReport1_Remessa &) = delete;

    // The frame's base: its page, title and print options, which the report
    // takes when it is laid out.
    TQ_Padrao &Base() { return FBase; }
    // The report, laid out over the base at its first call.
    TRelatorioLayout &Relatorio();

    // Asks the printer and its orientation, shows the report's preview
    // titled "Estrutura do Arquivo Remessa" and audits the printing with
    // the window's caption and read key.
    static void Imprimir(int layout, const QString &legenda, const QString &chavePesquisa);

private:
    void AbrirConsultas(int layout);
    void Montar();

    TQ_Padrao FBase;
    TConjuntoDados FLayout;
    TConjuntoDados FItens;
    TLayoutDocumento FDocumento;
    std::unique_ptr<TRelatorioLayout> FRelatorio;
    // The column titles' switches (the report's state while it runs).
    bool FTitulosParametros = true;
    bool FTitulosPassos = false;
    bool FParametros = false;    // the section under way is the parameters'
};
