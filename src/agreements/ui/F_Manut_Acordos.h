#pragma once

#include "F_Padrao.h"

#include <memory>

class QCheckBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TConjuntoDados;
class TGradeKolt;

// "Manutenção de Acordos": finds agreement carnês through the debts they
// were made from (quick filter by debtor, inscription, agreement number and
// carnê status), shows a carnê's instalments with the sums of their values
// and payments, posts an instalment by hand and changes an instalment's
// status (restitution, annulment, cancelled payment) or due date. The
// rules are in ManutAcordos.h; every change is one unit of work.
//
// A posting or status change being typed is an unsaved edit: closing the
// window, all windows, the user or the program asks the question.
class TF_Manut_Acordos : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TF_Manut_Acordos(QWidget *pai = nullptr);
    ~TF_Manut_Acordos() override;

    // ---- Quick filter
    QLineEdit *edtDevedor = nullptr;
    QLineEdit *edtInscricao = nullptr;
    QLineEdit *edtAcordo = nullptr;
    QCheckBox *chkAberto = nullptr;
    QCheckBox *chkComPagto = nullptr;
    QCheckBox *chkCancelado = nullptr;
    QCheckBox *chkQuitado = nullptr;
    QPushButton *btnOk = nullptr;

    // ---- Pages
    QTabWidget *pgcAcordos = nullptr;
    TGradeKolt *grdAcordos = nullptr;
    TGradeKolt *grdParcelas = nullptr;
    QLabel *lblOrigem = nullptr;
    QLabel *lblCarne = nullptr;

    // ---- Instalment change
    QLabel *lblValor = nullptr;
    QLineEdit *edtValor = nullptr;
    QDateTimeEdit *edtDataPagto = nullptr;
    QDateTimeEdit *edtVencimento = nullptr;
    QRadioButton *rbRestituicao = nullptr;
    QRadioButton *rbAnulada = nullptr;
    QRadioButton *rbCancelado = nullptr;
    QPushButton *btnAnterior = nullptr;
    QPushButton *btnProximo = nullptr;
    QPushButton *btnBaixa = nullptr;
    QPushButton *btnEditar = nullptr;
    QPushButton *btnGravar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnFechar = nullptr;

    TConjuntoDados &Acordos() const { return *FAcordos; }
    TConjuntoDados &Parcelas() const { return *FParcelas; }

    // The clerk's actions, as the buttons run them.
    void Filtrar();
    void MostrarDetalhes();
    void Baixa();
    void Editar();
    void Gravar();
    void Cancelar();

protected:
    bool AlteracoesPendentes() const override { return FStateTB >= 0; }
    void SalvarAlteracoes() override { Gravar(); }
    void DescartarAlteracoes() override { Cancelar(); }

private:
    void MontarFiltro(QWidget *pai);
    void MontarDetalhes(QWidget *pai);
    void PrepararConjuntos();
    void AbrirParcelas();
    int ParcelaAtual() const;
    QVariant ValorParcela(const QString &campo) const;
    void EscolhaMudou();
    void Botoes();
    void Imprimir();

    std::unique_ptr<TConjuntoDados> FAcordos;
    std::unique_ptr<TConjuntoDados> FParcelas;
    bool FGerencia = false;
    int FStateTB = -1;        // 1 posting, 0 status change, -1 browsing
    int FCarne = -1;
};
