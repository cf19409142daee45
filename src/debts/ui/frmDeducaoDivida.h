#pragma once

#include "CicloCadastro.h"
#include "Deducoes.h"

#include <QDialog>
#include <QList>

#include <memory>

class QCheckBox;
class QDateTimeEdit;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class TConjuntoDados;
class TGradeKolt;

// "Dedução por Uso de Crédito": the debt brought to a chosen date, and an
// amount up to its value then booked as paid fraction; the list of these
// deductions and their inactivation. A new deduction is typed on the
// window's record cycle (its entry page while inserting).
class TfrmDeducaoDivida : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmDeducaoDivida(int divida, QWidget *pai = nullptr);
    ~TfrmDeducaoDivida() override;

    // Shows the window; true when a deduction was saved or inactivated.
    static bool AdicionarDeducao(int AIDDivida, QWidget *pai = nullptr);

    bool Alterou() const { return FAlterou; }
    bool EmEdicao() const;

    QStackedWidget *paginas = nullptr;
    TGradeKolt *grdDeducoes = nullptr;
    QCheckBox *chkInativas = nullptr;
    QDateTimeEdit *edData = nullptr;
    QLabel *lbValorDivida = nullptr;
    QLabel *lbMaximo = nullptr;
    QDoubleSpinBox *edValor = nullptr;
    QPushButton *btnNovo = nullptr;
    QPushButton *btnInativar = nullptr;
    QPushButton *btnFechar = nullptr;
    QPushButton *btnCalcular = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;

    void btnNovoClick();
    void btnCalcularClick();
    bool btnSalvarClick();
    void btnInativarClick();

protected:
    void reject() override;

private:
    void Recarregar();
    void Zerar();
    void LigarCiclo();

    int FDivida;
    bool FAlterou = false;
    TCicloCadastro FCiclo;
    QList<TDeducaoCredito> FLinhas;
    std::unique_ptr<TConjuntoDados> FLista;
};
