/*
 * Drives a register record between browsing, editing and inserting, with no widget of its own. A
 * table of named rules, each a predicate over the current situation, decides whether an action may
 * run. The flow methods consult that table first, then call the window's callbacks in Passos and
 * move the state around them. Mudou is called last, so the window redraws from the settled state.
 */
#include "CicloCadastro.h"

#include "ConjuntoDados.h"
#include "Dialogos.h"

#include <QStringList>

// With the default situation (browsing, no right, empty list) only Fechar and Lista are enabled,
// until DefinirGerencia and DefinirListaVazia bring in the real values.
TCicloCadastro::TCicloCadastro()
{
    using S = TSituacaoCadastro;
    DefinirAcao(TAcaoCadastro::Novo, [](const S &s) { return s.Navegando() && s.Gerencia; });
    DefinirAcao(TAcaoCadastro::Editar, [](const S &s) { return s.Navegando() && s.Gerencia && !s.ListaVazia; });
    DefinirAcao(TAcaoCadastro::Excluir, [](const S &s) { return s.Navegando() && s.Gerencia && !s.ListaVazia; });
    DefinirAcao(TAcaoCadastro::Imprimir, [](const S &s) { return s.Navegando() && !s.ListaVazia; });
    DefinirAcao(TAcaoCadastro::Fechar, [](const S &s) { return s.Navegando(); });
    DefinirAcao(TAcaoCadastro::Lista, [](const S &s) { return s.Navegando(); });
    DefinirAcao(TAcaoCadastro::Salvar, [](const S &s) { return s.EmEdicao(); });
    DefinirAcao(TAcaoCadastro::Cancelar, [](const S &s) { return s.EmEdicao(); });
    DefinirAcao(TAcaoCadastro::Detalhes, [](const S &s) { return s.EmEdicao(); });
}

// ---- State and inputs

void TCicloCadastro::DefinirGerencia(bool gerencia)
{
    // An unchanged value returns early, so Mudou runs only on a real change.
    if (FSituacao.Gerencia == gerencia)
        return;
    FSituacao.Gerencia = gerencia;
    Avisar();
}

void TCicloCadastro::DefinirListaVazia(bool vazia)
{
    if (FSituacao.ListaVazia == vazia)
        return;
    FSituacao.ListaVazia = vazia;
    Avisar();
}

// Does not call Avisar: the caller must, once its own steps are done.
void TCicloCadastro::MudarEstado(TEstadoCadastro estado)
{
    FSituacao.Estado = estado;
}

void TCicloCadastro::Avisar() const
{
    if (Passos.Mudou)
        Passos.Mudou();
}

// ---- Actions

int TCicloCadastro::IndiceAcao(const QString &nome) const
{
    for (int i = 0; i < FAcoes.size(); ++i) {
        if (FAcoes.at(i).first == nome)
            return i;
    }
    return -1;
}

void TCicloCadastro::DefinirAcao(const QString &nome, TRegraAcao regra)
{
    const int indice = IndiceAcao(nome);
    // Replacing the rule in place keeps the action's position, and so the order Acoes gives.
    if (indice >= 0)
        FAcoes[indice].second = std::move(regra);
    else
        FAcoes.append({nome, std::move(regra)});
}

bool TCicloCadastro::Habilitada(const QString &nome) const
{
    return Habilitada(nome, FSituacao);
}

bool TCicloCadastro::Habilitada(const QString &nome, const TSituacaoCadastro &situacao) const
{
    const int indice = IndiceAcao(nome);
    // An action whose rule is an empty function counts as disabled; calling it would throw
    // std::bad_function_call.
    return indice >= 0 && FAcoes.at(indice).second && FAcoes.at(indice).second(situacao);
}

QStringList TCicloCadastro::Acoes() const
{
    QStringList nomes;
    for (const auto &acao : FAcoes)
        nomes.append(acao.first);
    return nomes;
}

// ---- The flow

namespace {

// Runs a window's step in a new state; when the step throws, the state
// goes back to what it was before the exception goes on.
void cicl_PassoNoEstado(TEstadoCadastro &estado, TEstadoCadastro novo, const std::function<void()> &passo)
{
    // estado is a reference to the cycle's own field, so the step already sees the new state when
    // it queries the cycle.
    const TEstadoCadastro anterior = estado;
    estado = novo;
    try {
        if (passo)
            passo();
    } catch (...) {
        estado = anterior;
        throw;
    }
}

} // namespace

bool TCicloCadastro::Entrar(const QString &acao, TEstadoCadastro estado, const std::function<void()> &passo)
{
    if (!Habilitada(acao))
        return false;
    // Must be stored before the state moves. Cancelling a new record, for instance, runs the
    // Cancelar step with EstadoAnterior() Inserindo and Estado() Navegando.
    FEstadoAnterior = FSituacao.Estado;
    cicl_PassoNoEstado(FSituacao.Estado, estado, passo);
    Avisar();
    return true;
}

bool TCicloCadastro::Novo()
{
    return Entrar(TAcaoCadastro::Novo, TEstadoCadastro::Inserindo, Passos.Inserir);
}

bool TCicloCadastro::Editar()
{
    return Entrar(TAcaoCadastro::Editar, TEstadoCadastro::Editando, Passos.Editar);
}

bool TCicloCadastro::Salvar()
{
    if (!Habilitada(TAcaoCadastro::Salvar))
        return false;
    // Operacao() derives from the state, so it has to be read before the return to browsing;
    // afterwards an insert would be reported as opEditar.
    if (Passos.Gravar)
        Passos.Gravar(Operacao());
    // Saved: whatever follows (reading the list again) no longer belongs
    // to the edit, and a failure of it does not bring the edit back.
    MudarEstado(TEstadoCadastro::Navegando);
    try {
        if (Passos.Gravado)
            Passos.Gravado();
    } catch (...) {
        // The state has already changed here, so the buttons must be redrawn even though the
        // exception goes on.
        Avisar();
        throw;
    }
    Avisar();
    return true;
}

bool TCicloCadastro::Cancelar()
{
    return Entrar(TAcaoCadastro::Cancelar, TEstadoCadastro::Navegando, Passos.Cancelar);
}

bool TCicloCadastro::Excluir()
{
    if (!Habilitada(TAcaoCadastro::Excluir))
        return false;
    // A refused question returns false before anything is deleted and without calling Mudou.
    if (Passos.ConfirmarExclusao && !Passos.ConfirmarExclusao())
        return false;
    if (Passos.Excluir)
        Passos.Excluir();
    Avisar();
    return true;
}

void TCicloCadastro::GravarCom(TCadastroPadrao &cadastro, TConjuntoDados &edicao)
{
    // Replaces any earlier Gravar step and holds both objects by reference; the key that
    // TCadastroPadrao::Gravar returns is dropped.
    Passos.Gravar = [&cadastro, &edicao](TOperacao operacao) { cadastro.Gravar(edicao, operacao); };
}

int PerguntarAlteracoesNaoSalvas(const QString &titulo)
{
    return Dialogos().MessageTimer(
        QStringLiteral("Existem alterações não salvas em ") + titulo + QStringLiteral(". Deseja salvá-las?"),
        QStringLiteral("Confirmação"), IDialogos::TTipoMensagem::Confirmacao,
        IDialogos::btnSim | IDialogos::btnNao | IDialogos::btnCancelar, 0);
}
