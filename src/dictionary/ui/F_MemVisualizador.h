#pragma once

#include "ServicosDicionario.h"

#include <QDialog>

#include <memory>

class QPushButton;
class TConjuntoDados;
class TGradeKolt;

// "Memória do Registro Corrente": the change history of one record, newest
// first, read-only, with grouping and printing. Opened by TF_Mem::Executa
// through the viewer the program registers (IVisualizadorMemoria).
class TF_MemVisualizador : public QDialog
{
    Q_OBJECT

public:
    explicit TF_MemVisualizador(const TPedidoMemoria &pedido, QWidget *pai = nullptr);
    ~TF_MemVisualizador() override;

    // Shows the history modally.
    static void Exibir(const TPedidoMemoria &pedido);

    TGradeKolt *Grade() const { return grdMemoria; }
    TConjuntoDados *Dados() const { return FDados.get(); }
    // The print's title, by the origin inscription.
    QString TituloImpressao() const;
    // The audit line of a print, by the screen name; empty: none.
    QString TextoAuditoriaImpressao() const;

    void btnImprimirClick();

private:
    void MontarDados();
    void MontarJanela();
    void MudaAgrupamentoGrid();

    TPedidoMemoria FPedido;
    std::unique_ptr<TConjuntoDados> FDados;
    TGradeKolt *grdMemoria = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnFechar = nullptr;
    QPushButton *btnExpandir = nullptr;
    QPushButton *btnRetrair = nullptr;
};
