#pragma once

#include "ImprimirCarne.h"

#include <QString>

class TConjuntoDados;

// The carnê printers of the modules (named apart from the payment core's
// ImprimirCarne.h, whose rules they follow). Imprimir shows the carnê print
// chooser; the consultation print prints the search grid under the
// module's heading, the carnê and its yearly data are previewed on the
// chosen layout.
class TImprimirCarne : public IImprimirCarne
{
public:
    void Imprimir() override;

    // What the last Imprimir chose: the kind (RelID) and the layout
    // (-1 when none); Msg the copy printed (" 1ª via ", " 2ª via ").
    int RelID = 0;
    int LayOut = -1;
    QString Msg;

    virtual void ImprimeBaseDeDados();
    virtual void ImprimeCarne();
    virtual void ImprimeConsulta();

protected:
    // The search grid through the grid printing, under the heading.
    // orientacao: -1 the standard print, 0 portrait, 1 landscape.
    void ImprimirGrade(const QString &cabecalho, int orientacao);

private:
    // The carnê's layout over the carnê row, or over the public prices'
    // data sets; true when it printed.
    bool ImprimirSobreDados(TConjuntoDados &carne);
    bool ImprimirZOC();
};

class TImprimirCarneIPTU : public TImprimirCarne
{
public:
    void ImprimeConsulta() override;
};

class TImprimirCarnePONF : public TImprimirCarne
{
public:
    void ImprimeConsulta() override;
};

class TImprimirCarneDAVZ : public TImprimirCarne
{
public:
    void ImprimeConsulta() override;
};

class TImprimirCarneDAV : public TImprimirCarne
{
public:
    explicit TImprimirCarneDAV(int origem) : FOrigem(origem) {}
    void ImprimeConsulta() override;

private:
    int FOrigem = 0;
};

class TImprimirCarneKOLT : public TImprimirCarne
{
public:
    void ImprimeConsulta() override;
};

class TImprimirCarneWEXL : public TImprimirCarne
{
public:
    void ImprimeConsulta() override;
};

// The printer of a module ("KRAZ" is "IPTU"); the factory the payment
// windows register for ICriarImprimirCarne.
std::unique_ptr<IImprimirCarne> NovoImprimirCarne(const QString &modulo, int origem);
