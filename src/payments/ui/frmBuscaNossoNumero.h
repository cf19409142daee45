#pragma once

#include "BuscaNossoNumero.h"
#include "F_Padrao.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class TGradeKolt;

// "Busca Nosso Número": what a bank reference number was allocated to,
// the contents of a guide and the number's registration at the bank, one
// card per registration. Only reads.
class TfrmBuscaNossoNumero : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TfrmBuscaNossoNumero(QWidget *pai = nullptr);
    ~TfrmBuscaNossoNumero() override;

    TBuscaNossoNumero &Busca() { return FBusca; }

    QLineEdit *edtNumero = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnImprimir = nullptr;
    TGradeKolt *grdResultado = nullptr;
    TGradeKolt *grdConteudo = nullptr;
    QListWidget *lstRegistro = nullptr;

    void btnPesquisarClick();

private:
    void LinhaMudou();

    TBuscaNossoNumero FBusca;
};
