#pragma once

#include "DebitosContribuinte.h"
#include "F_Padrao.h"

#include <QDateTime>

class QLineEdit;
class QPushButton;
class TGradeKolt;

// "Relatório de Débitos por Contribuinte": every overdue unpaid instalment
// of one taxpayer across the modules and the debt register, grouped by
// registration, module and tribute with the sum of the values, printed as
// the grid.
class TF_Rel_02 : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TF_Rel_02(QWidget *pai = nullptr);
    ~TF_Rel_02() override;

    TDebitosContribuinte &Debitos() { return FDebitos; }
    int Pessoa() const { return FPessoa; }
    // Chooses the taxpayer as the person picker would and lists his debts.
    void EscolherPessoa(int pessoa, const QString &nome);
    // The footer's sum of "Valor", as the grid shows it.
    QString TotalRodape() const;

    QPushButton *btnNome = nullptr;
    QLineEdit *edtNome = nullptr;
    TGradeKolt *grdDebitos = nullptr;
    QPushButton *btnExpandir = nullptr;
    QPushButton *btnRetrair = nullptr;
    QPushButton *btnImprimir = nullptr;

    void Consulta();
    // The report of the taxpayer's registrations and their debts, searched
    // by owner or by promissory buyer ("Pesquisar por").
    void Relatorio(bool compromissario);

private:
    void btnNomeClick();
    void Botoes();

    TDebitosContribuinte FDebitos;
    int FPessoa = -1;
    QString FNome;
    QDateTime FAgora;   // the moment the list was read
};
