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

// "Voltar ao Módulo de Origem em Lote": returns every listed debt that
// qualifies (open, no agreement, not filed, nothing paid) to its origin
// module through the status actions in batch mode.
class TfrmVoltaOrigemLote : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TfrmVoltaOrigemLote(QWidget *pai = nullptr);
    ~TfrmVoltaOrigemLote() override;

    TGradeKolt *grdDividas = nullptr;
    QProgressBar *pbProgresso = nullptr;
    QPushButton *btnFiltrar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnProcessar = nullptr;
    QPushButton *btnFechar = nullptr;

    TDicionario_Dados &Dicionario() const { return *FDicionario; }

    void btnFiltrarClick();
    void btnImprimirClick();
    // Asks the confirmation and returns the listed debts; the public entry.
    void Executar();

private:
    void MontarJanela();

    std::unique_ptr<TDicionario_Dados> FDicionario;
    std::unique_ptr<TGradeDicionario> FGradeDicionario;
    std::unique_ptr<TcxProgressControl> FProgresso;
};
