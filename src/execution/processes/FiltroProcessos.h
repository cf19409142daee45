#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class TDialeto;
class TConstrutorDeFiltro;

// What the execution process window lists and how the clerk narrows it:
// the list statement over a sub-select of process ids, the quick filter's
// kinds and the composer's fields. Every value the clerk types reaches the
// server as a bound parameter; only fixed texts of this file are written
// into the SQL.

// The module parameters the process window reads once when it opens.
struct TParametrosProcessos
{
    bool NumeroCnj = false;            // PRRETFOR = 1
    bool FiltroInicial = true;         // FILEXFIS = "S"
    bool FiltrarExcluidos = false;     // FILTRORE.EXCLUIDO = "S"
    bool FiltrarApensados = false;     // FILTRORE.APENSADO = "S"
    int AtualizaDividas = 1;           // ATUADIEX: 1 never, 0 mandatory, other not mandatory
    int FormulaExecucao = 0;           // FORMEXEC
    bool AtualizarSuspensas = false;   // ATDIVSUS = "S"
    bool AlterarNumeros = false;       // HAVAEPRO = "S"
    int SegundosConfirmacao = 5;       // TEMPPERG: the seconds a confirmation's Yes stays disabled

    static TParametrosProcessos Ler();
};

// A sub-select that returns process ids (column ID_EXECUCAO) with the
// values it binds.
struct TSubSelecao
{
    QString Sql;
    QList<QPair<QString, QVariant>> Parametros;
};

// Lower than any process id: "every process".
inline constexpr int IdExecucaoMinimo = -999999999;

// The process list: the processes whose ids the sub-select returns, with
// their court, attorney, legal situation, derived values and the debt that
// stands for each, narrowed to the pending ones when asked, the sub-select
// cut to limite rows when limite > 0 (as the composer's limit asks), in
// the order of their ids. Rewritten for the connection's server.
QString SqlListaProcessos(const TSubSelecao &subSelecao, bool apenasPendentes, int limite, const TDialeto &dialeto);

// The same processes, only their ids and numbers, in the same order: what
// a walk over the list reads without the list's derived values.
QString SqlProcessosListados(const TSubSelecao &subSelecao, bool apenasPendentes, int limite, const TDialeto &dialeto);

// The sub-select of a condition over processes (alias PE over
// KOLT_EXECUCAO) or over debts (alias PE over KOLT_LDIVIDA). With an extra
// condition written on the alias H and the switches of FILTRORE, the
// removed processes whose history matches it and the processes attached
// to the same master are joined to it.
TSubSelecao GetIDExecucao(const TSubSelecao &condicao, bool sobreProcessos, const TParametrosProcessos &parametros,
                          const TSubSelecao *extra = nullptr);

// The kinds of the quick filter; the list matches items by kind.
enum class TTipoFiltroRapido {
    Devedor = 0,
    CoResponsavel = 1,
    InscricaoDivida = 2,
    InscricaoOrigem = 3,
    InscricaoMestre = 4,
    Processo = 5,
    ProcessoExcluido = 6,
    ProcessoCnj = 7,
    NumeroLote = 8,
    ProtocoloForum = 9,
    ProcessoAdministrativo = 10,
    ProcessoMestre = 11,
    RefDivida = 12,
    IdExecucao = 13,
    Procurador = 14,
    FiltroDivida = 15,
    PesquisaTotal = 16,
};

struct TItemFiltroProcessos
{
    TTipoFiltroRapido Tipo;
    QString Texto;
};

// The items offered, in order, by the switches that hide some of them.
QList<TItemFiltroProcessos> ItensFiltroRapido(const TParametrosProcessos &parametros);
// The modules of kinds 3 and 4, "Todos" first.
QStringList ModulosFiltroRapido();

// What the clerk asked of the quick filter.
struct TPedidoFiltroProcessos
{
    TTipoFiltroRapido Tipo = TTipoFiltroRapido::PesquisaTotal;
    QString Valor;
    int Modulo = 0;              // index in ModulosFiltroRapido
    int Pessoa = 0;              // kinds 0 and 1
    QString NomePessoa;
    int Procurador = 0;          // kind 14; 0: none chosen
    QString NomeProcurador;
    QString CondicaoDivida;      // kind 15: the composer's condition over debts
    QString LegendaD043;         // kind 4: the dictionary's caption of D043
};

// The search a quick filter makes.
struct TFiltroProcessos
{
    TSubSelecao SubSelecao;
    QString Texto;               // readable, for the printouts' filter line
    bool BuscaLote = false;      // kind 8: the batch's report may be printed
    int Lote = 0;
    bool TodosStatus = false;    // kind 6 clears "Apenas Pendentes"
    bool AtualizarDividas = true; // every kind but 11
    bool GuardarUltimoFiltro = false; // kinds 2, 3, 4 and 12
};

// The quick filter's checks and its sub-select. A value the kind refuses
// throws ERecusa titled "Filtro Rápido" ("Conteúdo Inválido.", "Número de
// Processo inválido.", "Filtro inválido", "Procurador não selecionado!").
TFiltroProcessos MontarFiltroRapido(const TPedidoFiltroProcessos &pedido, const TParametrosProcessos &parametros);

// The sub-select that lists no process (the window's start with FILEXFIS).
TSubSelecao SubSelecaoVazia();
// Every process (kind 16), and the composer's limit without a condition.
TSubSelecao SubSelecaoTotal();
// The composer's condition over processes (alias E), joined to every
// process; the petition-lot field's marker is replaced by its bound form.
TSubSelecao SubSelecaoComposta(const QString &condicao);

// Declares the composer's fields and value tables for the process list.
// Reads the petition lots and the legal situations.
void PrepararConstrutorProcessos(TConstrutorDeFiltro &construtor, const TDialeto &dialeto);
