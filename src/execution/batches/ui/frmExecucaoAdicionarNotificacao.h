#pragma once

#include "ImportacaoNotificacoes.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TConjuntoDados;
class TGradeKolt;
class TDicionario_Dados;

// "Importar dívidas de lote de notificação": the notice batches of a year
// with their debts under each; the chosen batches' debts that pass the
// value, book, agreement and status options become items of the execution
// batch, one group per run of debts with the same key.
class TfrmExecucaoAdicionarNotificacao : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmExecucaoAdicionarNotificacao(int loteExecucao, QWidget *pai = nullptr);
    ~TfrmExecucaoAdicionarNotificacao() override;

    // Shows the window for the execution batch; true when debts were
    // imported.
    static bool Importar(int loteExecucao, QWidget *pai = nullptr);

    QComboBox *cbAno = nullptr;
    QLineEdit *edLote = nullptr;
    QCheckBox *ckApenasAbertas = nullptr;
    QCheckBox *ckSemLivro = nullptr;
    QComboBox *cbAcordo = nullptr;
    QLineEdit *edMinimo = nullptr;
    QLineEdit *edMaximo = nullptr;
    QPushButton *btAtualizar = nullptr;
    TGradeKolt *grdLotes = nullptr;
    QComboBox *cbAgrupamento = nullptr;
    QPushButton *btFiltrar = nullptr;
    QProgressBar *pbProgresso = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btCancelar = nullptr;

private:
    TFiltroImportacaoNotificacoes Filtro() const;
    void Atualizar();
    void OK();
    void Filtrar();

    // The number (NR_LOTE) of the notice batch on a row of FLotes.
    int NumeroDoLote(int linhaOrigem) const;

    int FLote;
    TConjuntoDados *FLotes = nullptr;     // the grid's rows
    TConjuntoDados *FDividas = nullptr;   // the grid's detail level
    std::unique_ptr<TDicionario_Dados> FDicionario;
    QString FCondicaoFiltro;
};
