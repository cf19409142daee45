#pragma once

#include "ConjuntoDados.h"
#include "LayoutDocumento.h"
#include "Q_Padrao.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>

class TRelatorioAcordo;
class TRelatorioLayout;

// The situations an agreement carnê is listed by, in the order the window
// offers them.
namespace SituacaoCarnes {
enum TSituacao {
    EmAtraso = 0,
    EmInadimplencia = 1,
    EmDia = 2,
    Quitados = 3,
    QuitadosNoPeriodo = 4,
    Validos = 5,
    FeitosNoPeriodo = 6,
    PagosNoPeriodo = 7,
    FeitosOuPagos = 8,
    RealizadosNoPeriodo = 9,
    FalhaNaSequencia = 10,
    VencidasAteAData = 11,
    CanceladosNoPeriodo = 12,
};
constexpr int Quantidade = 13;

// The item of the list ("Acordos em Atraso"...) and the description shown
// under it.
QString Item(int situacao);
QString Descricao(int situacao);
// The situations read against a base date less tolerance days (the others
// against a period).
bool PorDataBase(int situacao);
} // namespace SituacaoCarnes

// Which agreements by where their debts stand: all inside the agreement's
// execution, none in an execution, some of each, or any.
enum class TFiltroExecucaoCarnes { ApenasExecucao, ApenasDivida, DividaEExecucao, SemFiltro };

// How much the report prints: the summary alone, a line per carnê, or a
// line per carnê followed by its instalments.
enum class TDetalheSituacaoCarnes { Sumario, Cabecalho, Parcelas };

struct TFiltroSituacaoCarnes
{
    int Situacao = SituacaoCarnes::Validos;
    // Base-date situations: the base date, the tolerance days and the least
    // number of instalments ("Nº Parcelas").
    QDate DataBase;
    int DiasTolerancia = 0;
    int Parcelas = 0;
    // The period of the other situations.
    QDate DataInicial;
    QDate DataFinal;
    // "Data de pagamento" instead of "Data de criação" (situations 3 and 8).
    bool PorPagamento = false;
    TFiltroExecucaoCarnes Execucao = TFiltroExecucaoCarnes::SemFiltro;
    // Agreement types chosen; none: every type.
    QList<int> Tipos;
    TDetalheSituacaoCarnes Detalhe = TDetalheSituacaoCarnes::Cabecalho;
};

// The report's counters and sums over every carnê listed.
struct TTotaisSituacaoCarnes
{
    int NumParcPaga = 0;
    int NumUnicaPaga = 0;
    int NumCarneQuitado = 0;
    int NumCarneEmDia = 0;
    int NumParcAtraso = 0;
    int NumParcVincenda = 0;
    int NumCarneAtraso = 0;
    int NumCarneInadiplencia = 0;
    double ValParcPaga = 0;
    double ValUnicaPaga = 0;
    double ValParcAtraso = 0;
    double ValParcVincenda = 0;
};

// The agreements report by situation on the landscape report base: the
// agreement carnês of the chosen situation, types and execution filter,
// one group per date (of creation, or of cancellation for the cancelled
// ones) with its totals, each carnê with its paid, single-payment, overdue
// and future instalments and its value, and the summary of counters. The
// module's debt, carnê and instalment tables are named by the module's
// dictionary; every value of the filter is bound.
class TrelSituacaoCarnes
{
public:
    explicit TrelSituacaoCarnes(const TFiltroSituacaoCarnes &filtro);
    ~TrelSituacaoCarnes();

    TrelSituacaoCarnes(const TrelSituacaoCarnes &) = delete;
    TrelSituacaoCarnes &operator=(const TrelSituacaoCarnes &) = delete;

    // Reads the carnês and their figures and builds the report; false when
    // none is listed (nothing is built then). Database errors reach the
    // caller.
    bool Abrir();

    TRelatorioLayout &Relatorio();
    QString Titulo() const;
    // The carnês listed, in the report's order, with their figures
    // (REFERENCIAL, DATA, PAGAS_QTD, PAGAS_VALOR, UNICA_PAGA, VENCIDAS_QTD,
    // VENCIDAS_VALOR, FUTURAS_QTD, FUTURAS_VALOR, VALOR_ACORDO, ATRASADAS...).
    const TConjuntoDados &Carnes() const { return FCarnes; }
    QList<int> Referenciais() const;
    const TTotaisSituacaoCarnes &Totais() const { return FTotais; }

    // The selection of carnês and its bound values, as it runs.
    QString SQL() const;
    QHash<QString, QVariant> Parametros() const;

private:
    void LerCarnes();
    void LerFiguras();
    void LerParcelas();
    void Somar();
    void Montar();
    QString CondicaoTipos() const;
    QString CondicaoExecucao() const;
    QString CondicaoSituacao() const;
    QDate FimDasVencidas() const;

    TFiltroSituacaoCarnes FFiltro;
    TTotaisSituacaoCarnes FTotais;
    TQ_Padrao_L FBase;
    TConjuntoDados FCarnes;
    TConjuntoDados FParcelas;
    TLayoutDocumento FLayout;
    std::unique_ptr<TRelatorioAcordo> FRelatorio;
};
