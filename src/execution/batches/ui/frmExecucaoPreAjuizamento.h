#pragma once

#include "ConjuntoDados.h"
#include "EditoresGrade.h"
#include "LoteExecucao.h"
#include "PreAjuizamento.h"

#include <QList>
#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class TcxProgressControl;
class TGradeKolt;

// The page "Pré-ajuizar Inscrições" of the execution batch window: the
// attorney (or the attorneys the batch is split between), the place of
// filing, the court expenses launched on every new process, and the run
// that turns the batch's groups into execution processes.
class TfrmExecucaoPreAjuizamento : public QWidget
{
    Q_OBJECT

public:
    // itens: the window's item list, shown on the page.
    TfrmExecucaoPreAjuizamento(TConjuntoDados &itens, QWidget *pai = nullptr);
    ~TfrmExecucaoPreAjuizamento() override;

    // Entering the page for the batch: the attorneys and the reasons read
    // again, the first attorney chosen, no split, no expense. opcoesCritica:
    // the options text of the critique, for the audit line.
    void Entrar(const TLoteExecucao &lote, const QString &opcoesCritica);

    // What the page holds, as the run takes it.
    TOpcoesPreAjuizamento Opcoes() const;
    TConjuntoDados &Despesas() { return FDespesas; }

    QComboBox *cbProcurador = nullptr;
    QComboBox *cbLocal = nullptr;
    QCheckBox *ckDividir = nullptr;
    QListWidget *lstProcuradores = nullptr;
    QLabel *lbDivisao = nullptr;
    TGradeKolt *grdItens = nullptr;
    TGradeKolt *grdDespesas = nullptr;
    QPushButton *btAdicionarDespesa = nullptr;
    QPushButton *btRemoverDespesa = nullptr;
    QProgressBar *pbProgresso = nullptr;
    QLabel *lbAtual = nullptr;
    QPushButton *btPreAjuizar = nullptr;
    QPushButton *btImprimir = nullptr;
    QPushButton *btFechar = nullptr;

signals:
    // A run is under way (true) or over: the window's steps follow.
    void EmExecucao(bool executando);
    // The run ended (done or not): the window goes back to its batches.
    void Terminado();
    void FecharPedido();

private:
    QWidget *Cabecalho();
    QWidget *PainelDespesas();
    void MontarDespesas();
    void DividirMudou();
    void AtualizarDivisao();
    void MotivoEscolhido();
    void AcrescentarDespesa(const QVariantList &valores);
    void AdicionarDespesa();
    void RemoverDespesa();
    void PreAjuizar();
    void Executando(bool executando);

    TConjuntoDados &FItens;
    QFormLayout *FCampos = nullptr;   // the single attorney or the attorneys' list
    TLoteExecucao FLote;
    QString FOpcoesCritica;
    int FGrupos = 0;
    TConjuntoDados FMotivos;     // the reasons offered
    TConjuntoDados FDespesas;    // the expenses, in memory
    std::unique_ptr<TcxProgressControl> FBarra;
};
