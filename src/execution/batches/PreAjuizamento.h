#pragma once

#include "ConsultaPartes.h"

#include "ExecucaoLote.h"

#include <QChar>
#include <QList>
#include <QString>

#include <functional>

class IControleProgresso;

// An expense launched on every new process of a pre-filing run.
struct TDespesaPreAjuizamento
{
    int Despesa = 0;        // the occurrence's reason (ID_MOTIVO_TRAMITACAO); 0: not chosen
    int Conta = 0;          // the reason's revenue account
    QString Descricao;
    double Valor = 0;       // launched as is: 0 for value kind "S", the reason's value for "F"
    QChar TipoValor = QLatin1Char('S');   // the reason's POSSUI_VALOR
    int TipoDespesa = 1;    // 0 once per process, 1 once per party of the process
};

// The parties of one debt of an item, as the party query gives them
// (TConsultaPartes::Ler), read on the run's connection inside the group's
// unit: (connection, debt, batch item).
using TConsultaPartesDivida = std::function<QList<TPessoaParte>(const QString &conexao, int divida, int item)>;

// What the clerk chose on the pre-filing page, and the parameters the run
// reads (TIPODEV of "IPTU", NCDALOTE).
struct TOpcoesPreAjuizamento
{
    // The single attorney (when not splitting); 0 or empty: none.
    int Procurador = 0;
    bool ProcuradorInformado = false;
    // Splitting: the checked attorneys in the list's order.
    bool Dividir = false;
    QList<int> Procuradores;
    int Grupos = 0;    // the batch's groups, counted when splitting is switched on
    int Local = 0;     // 0 state court, 1 federal court
    QList<TDespesaPreAjuizamento> Despesas;
    QString TipoDevedor = QStringLiteral("0");   // TIPODEV of "IPTU"
    bool NumerarCDANoLote = false;               // NCDALOTE = "S"
    int Usuario = 0;

    // Reads TIPODEV and NCDALOTE and the user of the session.
    void LerParametros();
};

// Pre-filing of an execution batch: each group of the batch's debts becomes
// one execution process in status 2 "Em Ajuizamento" with its forum
// protocol, its frozen values, its parties and its expenses; the batch is
// closed with the last group.
//
// Each group is one unit of work, through TExecucaoLote (confirmed in
// chunks of groups): the process, the updates of its debts, its parties
// and its expenses stand or fall together. A failing group is undone
// alone, refused with its message, and
// ends the run with the batch still open; a later run finds the debts
// already filed ("P") and skips their groups. The numbers of a unit (the
// process, the occurrences, the administrative number) are drawn under
// their named locks, held to the end of the unit. The forum protocols of
// the run are reserved once, under the year's lock held on a connection of
// the run's own until the run ends, so that a second run of the same year
// waits for this one and draws above it even when a group was undone.
class TPreAjuizamento
{
public:
    // Groups per unit of work. Each group stands or falls alone: a failing
    // group undoes its chunk, which runs again group by group. Every commit
    // writes the pages the chunk's debt updates touched, and a batch's
    // debts lie all over the debt table, so the chunks are large; and no
    // larger, for a chunk holds the locks of the processes' and expenses'
    // numbers, which another clerk's unit waits for no longer than
    // EsperaTravaSegundos.
    static constexpr int GruposPorConfirmacao = 2500;

    // The split label: "~ " when the groups do not divide evenly, the
    // groups per attorney and the number of attorneys; empty (hidden) when
    // either count is 0.
    static QString TextoDivisao(int grupos, int procuradores);

    // The attorney of the process number indice (from 0) of a run: the
    // single one, or the checked ones in turn.
    static int ProcuradorDoProcesso(const TOpcoesPreAjuizamento &opcoes, int indice);

    // The page's checks, in its order: the attorney, the split, the
    // expenses. Throws ERecusa with the page's title and text.
    static void Validar(const TOpcoesPreAjuizamento &opcoes);

    // The batch's groups (distinct ID_AGRUPA_CONTRIBUINTE, a null group
    // counted as one).
    static int ContarGrupos(int lote, const QString &conexao);

    TPreAjuizamento(const QString &conexao, int lote, IControleProgresso *progresso);

    // Validates and runs. Gives how the run ended; the refused group, if
    // any, is in Recusas().
    TResultadoLote Executar(const TOpcoesPreAjuizamento &opcoes, const TConsultaPartesDivida &partes);
    // The same, with the parties the party query gives under the address
    // option UTMSENPE, less those blocked or removed by the clerk.
    TResultadoLote Executar(const TOpcoesPreAjuizamento &opcoes);

    const QList<TRecusaLote> &Recusas() const { return FExecucao.Recusas(); }

private:
    // partes null: the party query's, under the address option given.
    TResultadoLote Correr(const TOpcoesPreAjuizamento &opcoes, const TConsultaPartesDivida *partes, int enderecoParte);

    QString FConexao;
    int FLote;
    TExecucaoLote FExecucao;
};
