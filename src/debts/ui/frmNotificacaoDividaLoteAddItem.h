#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class QPushButton;
class TDicionario_Dados;
class TGradeDicionario;
class TGradeKolt;

// "Adicionar Dívida ao Lote de Notificação": the debts a notice batch may
// take (open, in agreement or in execution) in the dictionary's grid; the
// clerk narrows them with "Filtrar" and takes every one listed with
// "Adicionar Todas".
class TfrmNotificacaoDividaLoteAddItem : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmNotificacaoDividaLoteAddItem(QWidget *pai = nullptr);
    ~TfrmNotificacaoDividaLoteAddItem() override;

    TGradeKolt *grdDividas = nullptr;
    QPushButton *btnFiltrar = nullptr;
    QPushButton *btnAdicionarTodas = nullptr;
    QPushButton *btnCancelar = nullptr;

    // The composer's condition over KOLT_LDIVIDA (alias "A"; empty: every
    // debt listed) and its row limit (0: none).
    QString Filtro() const;
    int Limite() const;

    void btnFiltrarClick();

private:
    std::unique_ptr<TDicionario_Dados> FDicionario;
    std::unique_ptr<TGradeDicionario> FGradeDicionario;
};
