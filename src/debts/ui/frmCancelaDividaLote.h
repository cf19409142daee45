#pragma once

#include "F_Padrao.h"

#include <QList>

#include <memory>

class QProgressBar;
class QPushButton;
class TDicionario_Dados;
class TGradeDicionario;
class TGradeKolt;
class TcxProgressControl;

// "Cancelar Divida em Lote": cancels every debt the composed filter lists
// under one administrative process (TCancelaDividaLote).
class TfrmCancelaDividaLote : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TfrmCancelaDividaLote(QWidget *pai = nullptr);
    ~TfrmCancelaDividaLote() override;

    TGradeKolt *grdDividas = nullptr;
    QProgressBar *pbProgresso = nullptr;
    QPushButton *btnFiltrar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnProcessar = nullptr;
    QPushButton *btnFechar = nullptr;

    TDicionario_Dados &Dicionario() const { return *FDicionario; }
    QList<int> DividasListadas() const;

    void btnFiltrarClick();
    void btnImprimirClick();
    // Confirms, asks about the agreements when the first debt has one, and
    // runs the cancellation; the public entry of the batch cancellation.
    void Executar();

private:
    void MontarJanela();

    std::unique_ptr<TDicionario_Dados> FDicionario;
    std::unique_ptr<TGradeDicionario> FGradeDicionario;
    std::unique_ptr<TcxProgressControl> FProgresso;
};
