#pragma once

#include "F_Padrao.h"
#include "ServicosDicionario.h"

#include <memory>

class QButtonGroup;
class QCheckBox;
class QDateTimeEdit;
class QGroupBox;
class QListWidget;
class QPushButton;
class QTableView;
class TRelBaixas;
struct TOpcoesBaixas;

// "Recebimentos": the payments posted in a period to the agreement
// instalments and to the payment guides, printed analytic or synthetic or
// exported to a spreadsheet; every print and export is audited.
class TF_Baixas : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TF_Baixas(QWidget *pai = nullptr);
    ~TF_Baixas() override;

    QButtonGroup *rdgListarPor = nullptr;
    QButtonGroup *rdgOrdem = nullptr;
    QButtonGroup *rdgData = nullptr;
    QGroupBox *grpData = nullptr;
    QDateTimeEdit *DE_Inicial = nullptr;
    QDateTimeEdit *DE_Final = nullptr;
    QGroupBox *grpTipoCarne = nullptr;
    QListWidget *cmbTipoCarne = nullptr;
    QCheckBox *chkVisualTributo = nullptr;
    QCheckBox *chkExibirDetalhes = nullptr;
    QCheckBox *chkExibirCompParcela = nullptr;
    QPushButton *btnFiltrar = nullptr;
    QPushButton *BT_Exportar1 = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *BT_Fechar = nullptr;
    // The hidden grid the export writes.
    QTableView *grdExportar = nullptr;
    TConstrutorDeFiltro crfFiltro;

    TOpcoesBaixas Opcoes() const;
    void Analitico();
    void Sintetico();
    void Exportar();

private:
    void CarregarTipos();
    void btnFiltrarClick();

    std::unique_ptr<TRelBaixas> FExportacao;
};
