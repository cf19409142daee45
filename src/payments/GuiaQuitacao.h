#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

class TConjuntoDados;

// Printing a payment guide and the small lookups of a guide. The layouts
// read the guide row as the data set "TB_Dados" and its details as
// "TB_Detalhes". The chooser's printing, which asks the clerk, is
// ImprimirGuiaQuita in the payment windows.

// The two data sets a guide's layout reads, open, with every column.
struct TDadosGuia
{
    std::unique_ptr<TConjuntoDados> Dados;      // TB_Dados: the guide
    std::unique_ptr<TConjuntoDados> Detalhes;   // TB_Detalhes: its details
    QList<TConjuntoDados *> Lista() const;      // the guide first
    int Status() const;
};
// Throws EKoltErro when the guide does not exist.
TDadosGuia AbrirDadosGuia(int refLote);

// How a guide was printed, which decides the audit text.
enum class TImpressaoGuia {
    Escolhida,   // by the clerk through the layout chooser
    Direta,      // rendered to PDF or printed without asking
};

// A guide was printed: a new guide (1) becomes printed (2), and so does a
// suspended one (12), which then suspends the guides in refs; each with
// its audit line. A guide in any other status stays as it is, unaudited.
// segundaVia is the clerk's answer to the second-copy question (chooser
// prints only). Runs in one unit of work, the guide row locked.
void RegistrarImpressaoGuia(int refLote, TImpressaoGuia forma, bool segundaVia, const QList<int> &refs);

// The guide numbers of a comma-separated list ("12, 15"); blanks are
// ignored. Throws EErroConversao naming a part that is not a number.
QList<int> GuiasDaLista(const QString &refs);

// Renders the guide with the layout into the PDF file ACaminho or, with no
// path, into AStream. Only when the PDF was produced is the guide marked
// printed; otherwise the failure is raised and the guide stays as it was.
void ImprimirGuiaQuitaPDF(int AIDLote, int AIDLayout, const QString &ACaminho, QByteArray *AStream);

// Prints the guide with the layout on the printer (-1: the default)
// without asking; marks it printed when the print went out. True then.
bool ImprimirGuiaQuitaLote(int RefLote, int idLayOut, int idImpressora);

// The module of the guide a bank reference number belongs to; empty when
// none.
QString RetornaModuloGuia(int Zeq_Numero);
// The guide's module; empty when there is no such guide.
QString RetornaModuloRefGuia(int Ref_Guia);
// What the guide's details pay (REF_ORIGEM), in the order read.
QList<int> RetornaParcelasGuia(int Ref_Guia);
