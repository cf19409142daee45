#pragma once

#include "ExecucaoLote.h"
#include "F_Padrao.h"
#include "ReativacaoEmLote.h"

#include <QList>

#include <memory>

class QComboBox;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class TDicionario_Dados;
class TGradeDicionario;
class TGradeKolt;
class TcxProgressControl;

// "Reativação": brings back in one transaction the latest cancelled
// agreement of each debt the clerk listed (TReativacaoEmLote); the debts a
// run could not bring back are listed on the second page.
class TfrmReativacaoEmLote : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TfrmReativacaoEmLote(QWidget *pai = nullptr);
    ~TfrmReativacaoEmLote() override;

    QComboBox *ComboBox1 = nullptr;          // "Em Execução Fiscal:" Sim / Não
    QTabWidget *pcPaginas = nullptr;
    TGradeKolt *grdDividas = nullptr;
    QPlainTextEdit *mmRecusas = nullptr;     // "Acordos não reativados"
    QProgressBar *pbProgresso = nullptr;
    QPushButton *BT_Filtrar = nullptr;
    QPushButton *BT_Acordo = nullptr;        // "Executar"
    QPushButton *BT_Fechar = nullptr;

    TDicionario_Dados &Dicionario() const { return *FDicionario; }

    void BT_FiltrarClick();
    void BT_AcordoClick();
    void AplicarOpcoes();
    QList<int> DividasListadas() const;

private:
    void MontarJanela();
    void Botoes();
    void DefinirTextos();

    std::unique_ptr<TDicionario_Dados> FDicionario;
    std::unique_ptr<TGradeDicionario> FGradeDicionario;
    std::unique_ptr<TcxProgressControl> FProgresso;
    TLoteUnico FLoteUnico;
    bool FExecutarLiberado = false;
    TTextosReativacao FTextos;
};
