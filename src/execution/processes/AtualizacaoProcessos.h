#pragma once

#include "ExecucaoLote.h"
#include "FiltroProcessos.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class IAtualizaDivida;
class IControleProgresso;
class TConsulta;

// A listed process as the update walks the list: its id and its number
// as the list shows it.
struct TProcessoListado
{
    int Id = 0;
    QString Processo;
};

// The processes a list of the sub-select holds (see SqlListaProcessos).
QList<TProcessoListado> ProcessosListados(const TSubSelecao &subSelecao, bool apenasPendentes, int limite);

// Brings the debts of the listed processes to date after a search, with
// the window's update formula (FORMEXEC): per process, its open debts (and
// suspended ones with ATDIVSUS) not updated today, in processes open or
// being filed (and suspended with ATDIVSUS). Nothing is computed when
// ATUADIEX is 1.
class TAtualizacaoDividasProcessos
{
public:
    explicit TAtualizacaoDividasProcessos(const TParametrosProcessos &parametros);
    ~TAtualizacaoDividasProcessos();

    TAtualizacaoDividasProcessos(const TAtualizacaoDividasProcessos &) = delete;
    TAtualizacaoDividasProcessos &operator=(const TAtualizacaoDividasProcessos &) = delete;

    // Whether the window brings debts to date at all (ATUADIEX other than 1).
    bool Ativa() const { return FParametros.AtualizaDividas != 1; }
    // FORMEXEC when that formula exists, else 0.
    int Formula() const { return FFormula; }

    // The debts of the process that the update would bring to date, as text.
    QStringList DividasDesatualizadas(int idExecucao);
    // Runs the updater on the debts (D000 separated by ","); false, doing
    // nothing, when the window does not update. The updater's errors reach
    // the caller.
    bool AtualizaDividas(const QString &dividas);
    // Walks the processes on TExecucaoLote under the progress
    // ("Processando...", each item "Atualizando Execução " + the number of
    // its last process); the stop request of the progress ends the walk,
    // the processes done kept. The updater runs once per item over the
    // debts of its processes: a run has a fixed cost (the formula and the
    // statements prepared) that one run per process would pay thousands of
    // times over a large search.
    TResultadoLote AtualizarDivida(const QList<TProcessoListado> &processos, IControleProgresso *progresso);
    // Processes per item (and per updater run); 1 runs it per process.
    void DefinirProcessosPorItem(int processos) { FProcessosPorItem = qMax(processos, 1); }

private:
    TParametrosProcessos FParametros;
    int FFormula = 0;
    int FProcessosPorItem = 100;
    std::unique_ptr<IAtualizaDivida> FAtualizador;
    std::unique_ptr<TConsulta> FDividas;
};
