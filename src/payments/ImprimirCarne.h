#pragma once

#include "Fabricas.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class QAbstractItemView;
class TConjuntoDados;

// Printing the carnê a carnê search shows: the carnê itself on a designed
// layout, a layout over the carnê's yearly data, or the consultation print
// of the search grid under a heading that names the taxpayer. The module's
// printer (the windows of the payment core, ui/ImprimirCarne.h) asks the
// clerk through the carnê print chooser; the rules and texts are here.

// The kinds of print the chooser offers.
inline constexpr int tipoImpressaoConsulta = -1;
inline constexpr int tipoImpressaoCarne = 2;
inline constexpr int tipoImpressaoDadosAnuais = 6;

// The carnê printer of a module, made by the search on its first search.
class IImprimirCarne
{
public:
    virtual ~IImprimirCarne() = default;

    bool ComContas = false;          // the search shows accounts: the yearly data may be printed
    QString Tributo;
    QString Identificacao;           // the value of the module's identifying column
    QString IdentificacaoFmt;        // the same, formatted for display
    int Referencial = 0;             // the carnê
    int RefDivida = 0;               // the debt (the debt module's printer)
    QString AuditoriaForm;           // put in front of the audit line
    QAbstractItemView *DxDBGrid = nullptr;   // the search grid

    // "KRAZ" is kept as "IPTU".
    void DefinirModulo(const QString &modulo);
    QString Modulo() const { return FModulo; }

    // Asks through the chooser and prints what the clerk chose.
    virtual void Imprimir() = 0;

protected:
    QString FModulo;
};

// Makes the printer of a module (origem: the origin a DAV search gives).
class ICriarImprimirCarne : public IChamada<std::unique_ptr<IImprimirCarne>(const QString &modulo, int origem)>
{
};
// The printer of the module through the registered factory.
std::unique_ptr<IImprimirCarne> CriarImprimirCarne(const QString &modulo, int origem = 0);

// The kinds the chooser offers, in order: the consultation, then the
// carnê; the carnê first in the debt module when its parameter PRTCARNE is
// not "0"; the yearly data last when the search shows accounts.
QList<int> TiposImpressaoCarne(bool comContas);

// The chooser's message: "Tributo: ... Aviso: ... Competencia: ..." (the
// competence's first four characters) of the carnê of the module.
QString MensagemEscolhaCarne(const QString &modulo, int carne, const QString &tributo);

// What the carnê's status allows: 0 nothing, 1 the first copy, 2 and above
// a second copy once the clerk agrees.
enum class TSituacaoImpressaoCarne { SemCalculo, PrimeiraVia, SegundaVia };
TSituacaoImpressaoCarne SituacaoImpressaoCarne(int status);

// The carnê row, every column, as the data set "TB_Dados". Throws EKoltErro
// when the carnê does not exist.
std::unique_ptr<TConjuntoDados> AbrirCarneImpressao(const QString &modulo, int carne);
// The rows of the module's yearly data that belong to the carnê, as
// "TB_Dados". Throws EKoltErro for a module without yearly data.
std::unique_ptr<TConjuntoDados> AbrirDadosAnuaisCarne(const QString &modulo, int carne);

// The public prices print a carnê over four named data sets instead:
// "TB_Guias" and "TB_Dados" (the guide register row identificacao, its
// taxpayer and the carnê), "TB_Movimento" (the carnê's accounts with their
// code and description) and "TB_Parcelas" (its instalments). Throws
// EKoltErro when identificacao is not a register number.
std::vector<std::unique_ptr<TConjuntoDados>> AbrirConjuntosZOC(const QString &identificacao, int carne);
// The same as plain pointers, in that order, for the layout print.
QList<TConjuntoDados *> ListaConjuntos(const std::vector<std::unique_ptr<TConjuntoDados>> &conjuntos);

// The carnê was printed: a carnê at 1 becomes 2 with the audit line
// auditoriaForm + "Imprimiu carnê" + via + "Referencial Carnê:" + carnê; a
// carnê at any other status stays, unaudited. One unit of work, the carnê
// row locked.
void RegistrarImpressaoCarne(const QString &modulo, int carne, const QString &auditoriaForm, const QString &via);

// The headings of the consultation print, by printer. Each reads the
// module's register row whose identifying column is identificacao.
QString CabecalhoConsultaCarne(const QString &modulo, const QString &identificacao, const QString &identificacaoFmt);
QString CabecalhoConsultaIPTU(const QString &identificacao, const QString &identificacaoFmt);
QString CabecalhoConsultaPONF(const QString &identificacao, const QString &identificacaoFmt);
QString CabecalhoConsultaDAVZ(const QString &identificacao);
QString CabecalhoConsultaDAV(int carne, int origem);
QString CabecalhoConsultaKOLT(int refDivida, const QString &identificacaoFmt);
QString CabecalhoConsultaWEXL(const QString &identificacao, const QString &identificacaoFmt);
