#pragma once

#include "CadastroPadrao.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>

class TConjuntoDados;

// The one record cycle of the program's register windows, without a
// widget: the state of the record (browsing the list, editing a record,
// inserting a new one), which actions that state allows, and what new,
// edit, save, cancel and delete do, in that order, with the window's own
// steps called in between.
//
// What allows an action is worked out from four things only: the state,
// the clerk's right to manage the register, whether the list is empty, and
// the rule of the action. The standard actions have the rules every
// register shares; a window adds its own actions (extras) with their own
// rule, or gives a standard action another rule.
//
// The cycle shows nothing and asks nothing: a window asks its clerk and
// draws its buttons. The unsaved edits of a record are AlteracoesPendentes()
// (the window asks before it closes, then calls Salvar or Cancelar); the
// delete question is the window's Passos.ConfirmarExclusao.
//
// How a window uses it:
//   ciclo.Passos.Gravar = [this](TOperacao op) { TCadastroX::Gravar(LerCampos(), op); };
//   ciclo.Passos.Mudou = [this] { DesenharBotoes(); };
//   ciclo.DefinirGerencia(ConfAcessos1().ConferirChave(...));
//   ciclo.DefinirListaVazia(lista.Quantidade() == 0);
//   ... the buttons call ciclo.Novo(), ciclo.Salvar() ... inside the
//   window's error boundary, and enable themselves by ciclo.Habilitada(nome).

// The state of the record.
enum class TEstadoCadastro { Navegando, Editando, Inserindo };

// What an action's rule sees.
struct TSituacaoCadastro
{
    TEstadoCadastro Estado = TEstadoCadastro::Navegando;
    bool Gerencia = false;     // the clerk may change the register
    bool ListaVazia = true;    // the list has no row (nothing to edit, delete or print)

    bool Navegando() const { return Estado == TEstadoCadastro::Navegando; }
    // Editing or inserting: a record holds what the clerk typed.
    bool EmEdicao() const { return !Navegando(); }
};

// The names of the standard actions and their rules:
//   Novo       browsing, with the right
//   Editar     browsing, with the right, on a row
//   Excluir    browsing, with the right, on a row
//   Imprimir   browsing, on a row
//   Fechar     browsing
//   Lista      browsing (the list takes the clerk's moves)
//   Salvar     editing or inserting
//   Cancelar   editing or inserting
//   Detalhes   editing or inserting (the record's fields take input)
struct TAcaoCadastro
{
    static inline const QString Novo = QStringLiteral("Novo");
    static inline const QString Editar = QStringLiteral("Editar");
    static inline const QString Excluir = QStringLiteral("Excluir");
    static inline const QString Imprimir = QStringLiteral("Imprimir");
    static inline const QString Fechar = QStringLiteral("Fechar");
    static inline const QString Lista = QStringLiteral("Lista");
    static inline const QString Salvar = QStringLiteral("Salvar");
    static inline const QString Cancelar = QStringLiteral("Cancelar");
    static inline const QString Detalhes = QStringLiteral("Detalhes");
};

using TRegraAcao = std::function<bool(const TSituacaoCadastro &)>;

class TCicloCadastro
{
public:
    // The window's steps. Every one may be left empty. A step that throws
    // refuses the action: the state stays what it was and the exception
    // reaches the caller (the window's error boundary).
    struct TPassos
    {
        std::function<void()> Inserir;          // prepares a new, empty record (state already Inserindo)
        std::function<void()> Editar;           // opens the current record for editing (state already Editando)
        std::function<void(TOperacao)> Gravar;  // writes the record; throws to refuse (the record stays in edit)
        std::function<void()> Gravado;          // after a save, browsing again: reads the list, goes to the row
        std::function<void()> Cancelar;         // drops what was typed and shows the stored record (browsing again)
        std::function<bool()> ConfirmarExclusao; // the window's delete question; empty: no question
        std::function<void()> Excluir;          // deletes the current record
        std::function<void()> Mudou;            // after every change of state, right or list: redraw the buttons
    };
    TPassos Passos;

    TCicloCadastro();

    // ---- State and inputs
    TEstadoCadastro Estado() const { return FSituacao.Estado; }
    TSituacaoCadastro Situacao() const { return FSituacao; }
    bool Navegando() const { return FSituacao.Navegando(); }
    bool Inserindo() const { return FSituacao.Estado == TEstadoCadastro::Inserindo; }
    // The state the last Novo, Editar or Cancelar left: a Cancelar step
    // reads here whether it dropped a new record or an edit.
    TEstadoCadastro EstadoAnterior() const { return FEstadoAnterior; }
    // Editing or inserting.
    bool EmEdicao() const { return FSituacao.EmEdicao(); }
    // A record holds what the clerk typed and has not saved.
    bool AlteracoesPendentes() const { return EmEdicao(); }
    bool Gerencia() const { return FSituacao.Gerencia; }
    bool ListaVazia() const { return FSituacao.ListaVazia; }
    // The operation of the edit in progress (opEditar while browsing).
    TOperacao Operacao() const { return Inserindo() ? opInserir : opEditar; }
    void DefinirGerencia(bool gerencia);
    void DefinirListaVazia(bool vazia);

    // ---- Actions
    // Adds an extra action, or gives a standard one another rule.
    void DefinirAcao(const QString &nome, TRegraAcao regra);
    // Whether the action is allowed now; false for an unknown name.
    bool Habilitada(const QString &nome) const;
    bool Habilitada(const QString &nome, const TSituacaoCadastro &situacao) const;
    // Every action, standard ones first, in the order they were declared.
    QStringList Acoes() const;

    // ---- The flow. An action not allowed now does nothing and answers false.
    // Novo and Editar enter the state, then run the window's step.
    bool Novo();
    bool Editar();
    // Runs Gravar; when it returns, the record is saved: browsing again,
    // then Gravado. When it throws (a check, the server, a changed row),
    // the record stays in edit with what was typed and the exception goes on.
    bool Salvar();
    // Browses again and runs Cancelar.
    bool Cancelar();
    // Asks ConfirmarExclusao; on yes runs Excluir. True when deleted.
    bool Excluir();

    // Saving through the standard row writer: Gravar becomes
    // TCadastroPadrao::Gravar of the row in edicao (locks the row, writes it
    // with its change memory and audit line in one transaction; a row
    // changed meanwhile by someone else is refused). Both must outlive the cycle.
    void GravarCom(TCadastroPadrao &cadastro, TConjuntoDados &edicao);

private:
    // Runs the action's step in the state it leads to (Novo, Editar,
    // Cancelar).
    bool Entrar(const QString &acao, TEstadoCadastro estado, const std::function<void()> &passo);
    void MudarEstado(TEstadoCadastro estado);
    void Avisar() const;
    int IndiceAcao(const QString &nome) const;

    TSituacaoCadastro FSituacao;
    TEstadoCadastro FEstadoAnterior = TEstadoCadastro::Navegando;
    QList<QPair<QString, TRegraAcao>> FAcoes;
};

// The question before a window or dialog closes with edits not saved:
// "Existem alterações não salvas em <titulo>. Deseja salvá-las?", Sim / Não /
// Cancelar. Answers IDialogos::mrSim, mrNao or mrCancelar.
int PerguntarAlteracoesNaoSalvas(const QString &titulo);
