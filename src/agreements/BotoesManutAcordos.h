#pragma once

#include "CicloCadastro.h"

#include <QString>

#include <functional>

// Which controls of the agreement maintenance window ("Manutenção de
// Acordos") the clerk may use: the actions of the window's record cycle and
// their rules, from the cycle's state, the current instalment and the
// module's process option. The window redraws its buttons from the cycle
// after every change of state, list or row.
//
// The change of an instalment is the window's record cycle: a manual
// posting is the cycle's Novo (state Inserindo), a status change its Editar
// (Editando); Salvar and Cancelar end either. The cycle's list is the
// carnê's instalments; its Gerencia is the window's manage key
// (KOLT_GERE_MANAC or the module supervisor's), which only opens the due
// date: posting and editing are open to whoever opens the window.

// What the rules read besides the cycle's state.
struct TContextoManutAcordos
{
    int StatusParcela = 0;        // of the current instalment (none: 0)
    int Linha = -1;               // the current instalment's row
    int Linhas = 0;               // instalments listed
    bool Restituicao = false;     // the status change chosen is a restitution
    int Processo = 0;             // PROCESSO: 0 always asked, 1 never, 2 optional
    bool ProcessoFeito = false;   // an edit ended: "Incluir" waits for the list to move
};

// The window's actions beside the cycle's own (Novo is "Baixa", Editar
// "Editar", Salvar "Gravar", Imprimir prints the page, Lista is the
// instalment grid).
struct TAcaoManutAcordos
{
    static inline const QString Anterior = QStringLiteral("Anterior");
    static inline const QString Proximo = QStringLiteral("Proximo");
    // the edit's fields
    static inline const QString Valor = QStringLiteral("Valor");                 // the value takes input
    static inline const QString DataPagamento = QStringLiteral("DataPagamento");
    static inline const QString Vencimento = QStringLiteral("Vencimento");
    static inline const QString Escolhas = QStringLiteral("Escolhas");           // the status changes show
    static inline const QString Restituicao = QStringLiteral("Restituicao");
    static inline const QString Anulada = QStringLiteral("Anulada");
    static inline const QString PagamentoCancelado = QStringLiteral("PagamentoCancelado");
    // "Processos" and its menu
    static inline const QString Processos = QStringLiteral("Processos");
    static inline const QString IncluirProcesso = QStringLiteral("IncluirProcesso");
    static inline const QString ConsultarProcesso = QStringLiteral("ConsultarProcesso");
};

// Gives the cycle the window's rules: Novo, Editar and Imprimir get the
// window's own, the actions above are added. contexto is read on every ask.
void DefinirAcoesManutAcordos(TCicloCadastro &ciclo, std::function<TContextoManutAcordos()> contexto);
