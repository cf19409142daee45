#pragma once

#include "ItensLote.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStandardItemModel;
class QTableView;

// "Ajuizar Dívida": the debts the debt register sends to execution that are
// in no batch yet. "Incluir Lote" creates a new batch (the new-batch
// dialog), "Adicionar em Lote" adds the listed debts to it in groups of at
// most QTDIDAPR per inscription (or debtor), "Criticar" closes the window
// asking the caller to open the batch.
class TfrmExecucaoDivida : public QDialog
{
    Q_OBJECT

public:
    TfrmExecucaoDivida(const QList<int> &dividas, QWidget *pai = nullptr);

    int Lote() const { return FLote; }
    bool Criticar() const { return FCriticar; }

    QTableView *grdDividas = nullptr;
    QLabel *lbTotais = nullptr;
    QCheckBox *ckSemLivro = nullptr;
    QCheckBox *ckAgruparContribuinte = nullptr;
    QPushButton *btIncluirLote = nullptr;
    QPushButton *btAdicionar = nullptr;
    QPushButton *btCriticar = nullptr;
    QPushButton *btFechar = nullptr;
    QProgressBar *pbProgresso = nullptr;

    // Opens the window modally; with "Criticar", the batch window on the
    // new batch.
    static void Ajuizar(QWidget *dono, const QList<int> &dividas);

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void Preencher();
    void IncluirLote();
    void AdicionarEmLote();

    QList<int> FIds;
    QList<TDividaEscolhida> FDividas;
    QStandardItemModel *FModelo = nullptr;
    int FLote = 0;
    bool FCriticar = false;
    bool FCriaLote = false;
    bool FAcessoCriticar = false;
    bool FPreenchido = false;
};
