#pragma once

#include "FuncoesDB.h"

#include <QString>

#include <functional>

// The pattern every numbered upgrade step follows.
//
// A module's procedure makes one TCadeiaAlteracoes, which reads the stored
// version once (the larger of UVE_VERSOES and UVE_MODULOS), and offers it
// its steps in ascending order. A step runs only when the version equals
// its predecessor; then it does its work in committed transactions on
// AliasPadrao and records its own version in a last transaction, so the
// next step of the chain fires. A failure rolls back the open transaction
// and reaches the caller: the steps done before stay recorded and the next
// start resumes at the failed one.
class TCadeiaAlteracoes
{
public:
    // How the steps' questions are answered: by the clerk, or Yes without
    // asking. While a new database is built (TConstrucaoBancoNovo) every
    // question is answered Yes: nobody is there to ask.
    enum class TPerguntas { AoUsuario, SempreSim };

    // Modulo: the module whose version the steps read and record.
    explicit TCadeiaAlteracoes(const QString &Modulo, TPerguntas perguntas = TPerguntas::AoUsuario);

    // The version reached so far.
    const TVersaoModulo &Versao() const { return FVersao; }

    // The step Propria, which follows Anterior. Antes (may be empty) runs
    // first, outside any transaction of the step: another module's
    // procedure the step needs. Corpo holds the step's transactions
    // (TransacaoPasso). Returns whether the step ran.
    bool Passo(const TVersaoModulo &Anterior, const TVersaoModulo &Propria, const std::function<void()> &Corpo,
               const std::function<void()> &Antes = {});

    // A step's question (Yes and No); every step asks through here.
    bool Perguntar(const QString &titulo, const QString &texto) const;

private:
    QString FModulo;
    TPerguntas FPerguntas;
    TVersaoModulo FVersao;
};

// Marks the run of the new-database road on this thread while it lives:
// the steps ask nothing and show no warning meant for a database met at
// start-up.
class TConstrucaoBancoNovo
{
public:
    TConstrucaoBancoNovo();
    ~TConstrucaoBancoNovo();
    TConstrucaoBancoNovo(const TConstrucaoBancoNovo &) = delete;
    TConstrucaoBancoNovo &operator=(const TConstrucaoBancoNovo &) = delete;

private:
    bool FAnterior;
};
// A new database is being built on this thread.
bool ConstruindoBancoNovo();

// One unit of a step's work: Corpo runs in a transaction on AliasPadrao,
// committed at its end; an exception rolls it back and goes on.
void TransacaoPasso(const std::function<void()> &Corpo);

// The points between the units of a step, where a run may be cut short (a
// kill, a power cut) with what came before committed. Every step makes
// each object it owns when that object is missing, so a run started again
// after any of these points finishes the road.
//
// A test stands in for such a cut: the function it sets is called at each
// point, and what it throws ends the run there. The program sets none.
// The point's name is "<module> <version> #<n>": the step and the count of
// its units so far. A unit is each committed TransacaoPasso (not one
// nested in another) and each guarded creation that found its object
// there (FimDeUnidadePasso), so that a step run again counts its units as
// the first run did. The step's last unit records its version.
//
// The start names a few points of its own outside the steps: "estrutura"
// before the structure every database needs (TAtualizadorBanco), and
// "estrutura <object>" after each object of it that was created.
using TPontoInterrupcao = std::function<void(const QString &ponto)>;
void DefinirPontoInterrupcao(TPontoInterrupcao ponto);
// The run has reached the named point.
void PontoInterrupcao(const QString &ponto);
// A unit of the running step has ended; outside a step, nothing happens.
void FimDeUnidadePasso();

// Runs a statement of a step as it stands, in the form for the main
// connection's server (postgres empty: the same text on both). Texts with
// ":name" inside (EXECUTE BLOCK, function bodies) belong here: nothing is
// bound.
void ExecutarPasso(const QString &firebird, const QString &postgres = QString());
