#pragma once

#include "ExecucaoLote.h"
#include "F_Padrao.h"

#include <QList>

#include <memory>

class QCheckBox;
class QComboBox;
class QProgressBar;
class QPushButton;
class TDicionario_Dados;
class TGradeDicionario;
class TGradeKolt;
class TcxProgressControl;

// "Cancelamento": cancels in one run the agreements of the debts the clerk
// listed with the dictionary filter (TCancelamentoEmLote), each debt's
// agreement in a unit of its own. The list is not refreshed by a run.
class TF_CancelamentoEmLote : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TF_CancelamentoEmLote(QWidget *pai = nullptr);
    ~TF_CancelamentoEmLote() override;

    QComboBox *ComboBox1 = nullptr;           // "Em Execução Fiscal:" Sim / Não
    QCheckBox *ckComPagamento = nullptr;      // "Carnês com Pagamento"
    QCheckBox *ckAdicionaExecucao = nullptr;  // "Adiciona em Execução"
    TGradeKolt *grdDividas = nullptr;
    QProgressBar *pbProgresso = nullptr;
    QPushButton *BT_Filtrar = nullptr;
    QPushButton *BT_Acordo = nullptr;         // "Executar"
    QPushButton *BT_Fechar = nullptr;

    TDicionario_Dados &Dicionario() const { return *FDicionario; }

    void BT_FiltrarClick();
    void BT_AcordoClick();
    // The list's condition from the options, the grid read again.
    void AplicarOpcoes();
    // The debts listed, in the grid's order.
    QList<int> DividasListadas() const;

private:
    void MontarJanela();
    void Botoes();

    std::unique_ptr<TDicionario_Dados> FDicionario;
    std::unique_ptr<TGradeDicionario> FGradeDicionario;
    std::unique_ptr<TcxProgressControl> FProgresso;
    TLoteUnico FLoteUnico;
    bool FExecutarLiberado = false;
};
