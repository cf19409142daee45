#pragma once

#include "ConjuntoDados.h"
#include "F_Padrao.h"

#include <functional>

class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TGradeKolt;

// "Lista de Bloqueio": the persons of the execution block list with their
// current state and blocked purposes, a person's history, and the actions
// that block, unblock and change the purposes. Each action writes one row
// (or, for the purposes, changes the latest row) through TListaBloqueio and
// reads the list again keeping the position. Opened with KOLT_GERE_LSTBLQE.
class TfrmListaBloqueioExecucao : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TfrmListaBloqueioExecucao(QWidget *pai = nullptr);
    ~TfrmListaBloqueioExecucao() override;

    // The person to block ("Nova Pessoa"): 0 or less when none was chosen.
    // The window asks through the person picker unless this is set.
    std::function<int()> EscolherPessoa;
    // The purposes chosen for a block or a change: 0 when the clerk closed
    // the choice. The window shows the option list unless this is set.
    std::function<int()> EscolherOpcoes;

    TConjuntoDados &Pessoas() { return FPessoas; }
    TConjuntoDados &Historico() { return FHistorico; }

    QTabWidget *pgcLista = nullptr;
    QPlainTextEdit *memExplicacao = nullptr;
    TGradeKolt *grdPessoas = nullptr;
    TGradeKolt *grdHistorico = nullptr;
    QPushButton *btnBloquear = nullptr;
    QMenu *mnBloquear = nullptr;
    QAction *acNovaPessoa = nullptr;
    QAction *acPessoaSelecionada = nullptr;
    QPushButton *btnDesbloquear = nullptr;
    QPushButton *btnOpcoes = nullptr;
    QPushButton *btnImprimir = nullptr;

    void BloquearNovaPessoa();
    void BloquearSelecionada();
    void Desbloquear();
    void AlterarOpcoes();
    void Imprimir();

protected:
    void FormShow() override;

private:
    QWidget *CriarPaginaPessoas();
    QWidget *CriarPaginaHistorico();
    int PessoaAtual() const;
    void AbrirPessoas();
    void AbrirHistorico();
    void PaginaMudou(int pagina);
    void Botoes();
    QString Motivo(const QString &pergunta) const;
    int OpcoesEscolhidas() const;

    TConjuntoDados FPessoas;
    TConjuntoDados FHistorico;
};
