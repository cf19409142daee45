#pragma once

#include "F_Padrao.h"

#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class TConjuntoDados;
class TGradeKolt;

// "Devedores Optantes pelo Simples Nacional": the overdue unpaid items of
// one person across the tax modules and the debt register, with the
// person's Simples Nacional flag, found by the person or by an inscription
// of a module; printed as the landscape report in collecting order.
class TfrmDevedoresSimplesNac : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TfrmDevedoresSimplesNac(QWidget *pai = nullptr);
    ~TfrmDevedoresSimplesNac() override;

    QButtonGroup *rdgPesquisa = nullptr;  // 0 "Pessoa", 1 "Inscrição"
    QStackedWidget *pgcPesquisa = nullptr;
    QLineEdit *edtPessoa = nullptr;
    QPushButton *btnPessoa = nullptr;
    QComboBox *lkpModulos = nullptr;
    QLineEdit *edtInscricao = nullptr;
    QCheckBox *chkSomenteDiv = nullptr;
    QCheckBox *chkAdeptoSimples = nullptr;
    QCheckBox *chkSomenteModulo = nullptr;
    TGradeKolt *grdExtrato = nullptr;
    QLabel *lblPesquisando = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnFechar = nullptr;

    TConjuntoDados &Extrato() { return *tbmExtrato; }
    int idPessoa = 0;

protected:
    void FormShow() override;

private:
    void rdgPesquisaClick();
    void PreencherModulos();
    void btnPessoaClick();
    void btnPesquisarClick();
    void btnImprimirClick();
    void Copiar();

    std::unique_ptr<TConjuntoDados> tbmExtrato;
};
