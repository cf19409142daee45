#pragma once

#include "AcoesDivida.h"
#include "CadastroDividas.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

// Which entries of the debt register's "Ações" menu a clerk may use, as a
// function of the rights held, the module parameters, the register's
// variant and the debt under the cursor. No widget here: the menu asks
// EstadoAcaoDivida for each entry, and each action asks ExigirAcaoDivida
// again before it runs, so the menu is not the only guard.

// The menu's entries, in the menu's order.
enum class TAcaoDivida
{
    Cancelar,
    Reativar,
    Suspender,
    Notificar,
    QuitarPorProcesso,
    ReverterQuitacao,
    VoltarOrigem,
    RecalcularFracao,
    ConsultarInterrupcoes,
    ConsultarProcesso,
    ConsultarOcorrencias,
    Transferir,
    GerarGuia,
    PrepararLote,
    ConsultarTransferencia,
    SimularAcordo,
    CancelarFiltradas,
    ReativarFiltradas,
    SuspenderFiltradas,
    NotificarFiltradas,
    VoltarOrigemFiltradas,
    RecalcularFracaoFiltradas,
    GerarGuiaFiltradas,
    ImprimirGuiaFiltradas,
    PrescreverInserir,
    PrescreverRemover,
    PrescreverFiltradasInserir,
    PrescreverFiltradasRemover,
    PrescreverCancelar,
    PrescreverCancelarFiltradas,
};

// Every entry, in the menu's order.
QList<TAcaoDivida> AcoesDoMenuDivida();
// The entry's caption as the menu shows it.
QString TextoAcaoDivida(TAcaoDivida acao);
// The key that enables the entry; empty for the entries every clerk may use.
QString ChaveAcaoDivida(TAcaoDivida acao);

// The module parameters the menu reads, once per window.
struct TParametrosAcoesDivida
{
    bool RetornoOrigem = false;          // REATORIG "S": "Voltar ao Módulo de Origem" shown
    bool TransferirEmExecucao = false;   // TRADEBEX "S": filed debts may be transferred
    bool AlteraDividaEmExecucao = false; // ACOREXDA "S"
    bool PermiteSuspenderExec = false;   // SUSEXEC "S"

    static TParametrosAcoesDivida Ler();
};

// What the register shows now.
struct TSituacaoAcoesDivida
{
    TVarianteCadastroDivida Variante = TVarianteCadastroDivida::Completo;
    bool Editando = false;
    bool TemDivida = false;
    int Status = 0;   // D029 of the debt under the cursor
};

struct TEstadoAcaoDivida
{
    bool Visivel = true;
    bool Habilitada = false;
};

// Whether the clerk holds a key (Acessos().Conferir in the program).
using TDireitoAcao = std::function<bool(const QString &chave)>;

TEstadoAcaoDivida EstadoAcaoDivida(TAcaoDivida acao, const TDireitoAcao &direito, const TParametrosAcoesDivida &p,
                                   const TSituacaoAcoesDivida &s);

// Refuses (ERecusa under the entry's caption) an entry the logged-in user
// may not use, whoever calls it.
void ExigirAcaoDivida(TAcaoDivida acao);
// The same for the entry's key alone: the status actions ask it, since the
// batch windows of other menus reach them too, where the register's
// REATORIG does not hide the return to the origin module.
void ExigirChaveAcaoDivida(TAcaoDivida acao);

// The flags the status actions get.
// Suspending one debt in execution needs SUSEXEC; the filtered suspension
// also ACOREXDA.
bool SuspendeDividaEmExecucao(bool lote, const TParametrosAcoesDivida &p);

// "Preparar Lote": the debts of the list that may be sent to filing (open
// and not filed), in the list's order. Refuses an empty result with the
// clerk's message.
QList<int> DividasParaAjuizar(const QList<TDividaAcao> &dividas);

// "Consultar Ocorrências": only debts from the modules that keep
// occurrences (IPTU, PONF, ZOC) have them; ERecusa otherwise.
void ConferirOcorrenciasDivida(const TDividaAcao &divida);

// The auction date of the debt's execution; null when it has none.
QDate DataLeilaoDivida(int divida);
// The guides: refused (ERecusa) after the last day QUITLEIL leaves before
// the execution's auction (dataLeilao null: no auction; QUITLEIL "-1": no
// limit).
void ConferirLimiteQuitacao(const QDate &dataLeilao, const QDate &hoje);
// "Gerar Guia de Quitação" for the current debt: the limit above and the
// debt's situation.
void ConferirGuiaDivida(const TDividaAcao &divida, const QDate &dataLeilao, const QDate &hoje,
                        const TParametrosCadastroDivida &p);
