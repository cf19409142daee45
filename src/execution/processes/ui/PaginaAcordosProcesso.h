#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class TFrame_Acordos;

// "&Acordos" of the process window: the agreements frame over the
// process's debts, with the window's own checks around the frame's
// actions: no agreement made or reactivated past the auction's limit, no
// payoff guide past the payoff's limit, no simulation while a transaction
// is pending; a cancelled agreement sends the clerk back to the list.
class TPaginaAcordosProcesso : public QWidget
{
    Q_OBJECT

public:
    // gerencia: the user manages processes (KOLT_GERE_PROEX).
    explicit TPaginaAcordosProcesso(bool gerencia, QWidget *pai = nullptr);

    // Entering the page for the process. False, after telling the clerk,
    // when it has no debt to make an agreement of.
    bool Abrir(int execucao);
    // An instalment posting or edit is being entered; the window asks its
    // unsaved-edits question with the three after it.
    bool EmManutencao() const;
    bool AlteracoesPendentes() const;
    void SalvarAlteracoes();
    void DescartarAlteracoes();

    // The frame's "&Novo" and its simulation, each with the window's checks.
    void NovoAcordo();
    void Simular();

    TFrame_Acordos *Frame = nullptr;

signals:
    // The frame changed the process's data: the window reopens its list.
    void ProcessoAlterado();
    // The frame names debts (D000 separated by ",") to bring to date.
    void DividasAlteradas(const QString &dividas);
    // An agreement was cancelled: the window shows its list.
    void AcordoCancelado();

private:
    bool Entrar(int execucao);
    void Acao(const QString &acao, const std::function<void()> &executar);
    void BloquearParcelas();

    int FExecucao = 0;
    int FStatus = 0;
};
