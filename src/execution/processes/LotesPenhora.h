#pragma once

#include "Excecoes.h"
#include "ProcessoOcorrencia.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class IControleProgresso;

// Seizure ("penhora") and arrest ("arresto") lots: the debts of one or more
// execution processes held, with the values they had when seized, while
// the lot is open. Statuses of KOLT_PENHORA.ST_PENHORA.
enum TStatusPenhora { penhoraAberta = 0, penhoraCancelada = 1, penhoraEncerrada = 2, penhoraSuspensa = 3 };

// A process chosen for the lot being composed.
struct TProcessoPenhora
{
    int IdExecucao = 0;
    QString Processo;     // trimmed number "/" year
    QString Protocolo;    // forum protocol "/" its year
    QString ProcessoCnj;
    int SubExecucao = 0;
    double ValorExecucao = 0;
    int Eletronico = 0;
    int IdProcurador = 0;
};

// A debt chosen for the lot, with the values it carries into it.
struct TDividaPenhora
{
    int IdDivida = 0;
    QString Inscricao;
    QString Modulo;
    QString Devedor;
    int Situacao = 0;
    double D010 = 0;
    int D011 = 0;
    double D034 = 0;
    double D035 = 0;
    double D036 = 0;
    int IdExecucao = 0;
};

// How adding a process went.
enum class TAdicaoProcesso {
    Adicionado,          // every process found had eligible debts
    SemDividas,          // at least one process found had none
    NaoEncontrado,       // no process with that number or CNJ number
    JaAdicionado,        // the first process found is already in the lot
};

// What a lot is saved with.
struct TDadosPenhora
{
    int Id = 0;              // drawn by NovoIdPenhora
    int Ano = 0;
    QDate Data;
    int Tipo = 0;            // 0 penhora, 1 arresto
    double ValorSolicitado = 0;
    QString Observacao;
    bool AtualizarDividas = false;
    // The administrative process confirmed for the debts' occurrence;
    // none when no occurrence is recorded.
    std::optional<TInfoOcorrencia> Ocorrencia;
};

// The right the lot window's writes ask for.
inline constexpr const char *chaveGerenciaPenhora = "KOLT_GERE_CADPEN";

// The debts of the process that can go into a lot: filed (D016 "S"), open
// (D029 0, or 0 and 1 with agreements wanted) and held by no open lot.
QList<TDividaPenhora> DividasElegiveisPenhora(int idExecucao, bool comAcordo);

// The lot being composed: its processes, their eligible debts and the
// requested value, summed as processes are added.
class TComposicaoPenhora
{
public:
    // The processes whose number and year, or whose CNJ number, are the
    // given ones, with their sub-executions, in number, year and
    // sub-execution order.
    TAdicaoProcesso AdicionarProcesso(const QString &numero, int ano, const QString &cnj);
    // Takes a process and its debts out of the composition.
    void RemoverProcesso(int idExecucao);
    void Limpar();

    bool ComAcordo = false;
    const QList<TProcessoPenhora> &Processos() const { return FProcessos; }
    const QList<TDividaPenhora> &Dividas() const { return FDividas; }
    double ValorSolicitado() const { return FValorSolicitado; }
    bool Vazia() const { return FProcessos.isEmpty(); }

private:
    QList<TProcessoPenhora> FProcessos;
    QList<TDividaPenhora> FDividas;
    double FValorSolicitado = 0;
};

// A new lot key (and number) from KOLT_PENHORA_G01. A lot refused later
// keeps its number used.
int NovoIdPenhora();

// "Penhora " or "Arresto ", "a penhora" or "o arresto".
QString PalavraTipoPenhora(int tipo);
QString TextoTipoPenhora(int tipo);

// The occurrence history of a saved lot: its lines, then what the clerk
// typed in the process dialog.
QString HistoricoOcorrenciaPenhora(const TDadosPenhora &dados, const QString &historico);

// Writes the lot with one row per debt of the composition, in one unit.
// The debts are brought up to the lot date first, when asked, keeping those
// writes. Every debt is checked again under lock inside the unit: one
// another station put into an open lot meanwhile refuses the whole lot
// (ERecusa). Refuses a clerk without the lot right. The release flags take
// LIBASPEN ("S" 1, else 0).
void SalvarPenhora(const TComposicaoPenhora &composicao, const TDadosPenhora &dados);

// The monthly projection of the lot's debts from the month of hoje to
// December: each month the debts are updated to the month's last day in a
// unit that is undone, and the values read there are written to
// KOLT_PENHORA_PROJECAO, replacing the month's row of a debt.
void ProjetarPenhora(int idPenhora, const QDate &hoje);

// Whether another open lot holds a debt of this one (reopening refused).
bool PenhoraBloqueiaReabertura(int idPenhora);

// Changes the lot's status as the options menu allows it (reopen from 1
// and 3, cancel, close and suspend from 0), with the close's value and
// date and the suspension's date, and audits it; ERecusa with the menu's
// warnings. The date may not be before hoje.
void AlterarStatusPenhora(int idPenhora, TStatusPenhora novo, const QDate &data, double valor, const QDate &hoje);

// The menu's refusal of a status change from the lot's present status
// (ERecusa), before anything is asked: a missing lot, a status the change
// does not start from, a reopening another open lot blocks.
void ConferirStatusPenhora(int idPenhora, TStatusPenhora novo);

// Switches one release flag (LIBERAR_ACORDO or LIBERAR_GUIA) of a debt of
// a lot.
void LiberarDividaPenhora(int idPenhora, int idDivida, bool acordo, bool liberar);
// The same for every debt of the lot, in one unit.
void LiberarTodasDividasPenhora(int idPenhora, bool acordo, bool liberar);

// A CNJ number of the batch seizure, with the subpoena it came from (-1
// when none).
struct TItemPenhoraLote
{
    QString Cnj;
    int Intimacao = -1;
};

// The batch seizure's choices.
struct TOpcoesPenhoraLote
{
    int Tipo = 0;
    bool ComAcordo = false;
    bool AtualizarDividas = false;
    bool Projetar = true;
    // The intermediate petition profile for the lots' electronic processes
    // (0: none), chosen before the run.
    int PerfilIntermediaria = 0;
    // Where each lot's petitions are counted (none: not shown).
    IControleProgresso *ProgressoPeticoes = nullptr;
};

// A line of the batch seizure's log.
struct TLogPenhoraLote
{
    int IdLog = 0;
    QString NrPenhora;
    QString Cnj;
    QString Log;
};

// Seizes, one lot per CNJ number in the list's order, the eligible debts of
// its process: a process any of whose debts is already in a lot (of any
// status) is logged and left alone; one without eligible debts is logged
// and nothing is saved. Each number is a unit of its own: a save that
// fails leaves nothing of its lot, is logged with its reason, and the run
// goes on with the next number; the clerk may stop between numbers. hoje
// gives the lots' date and year and the projection's first month.
QList<TLogPenhoraLote> PenhorarProcesso(const QList<TItemPenhoraLote> &itens, const TOpcoesPenhoraLote &opcoes,
                                        const QDate &hoje, IControleProgresso *progresso);
