#pragma once

#include "CicloCadastro.h"
#include "Deducoes.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <memory>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class TConjuntoDados;
class TGradeKolt;

// "Deduções da Dívida": the simple deductions of a debt (a paid origin
// instalment named by the clerk), a new one and the cancellation of one.
class TfrmDeducao : public QDialog
{
    Q_OBJECT

public:
    TfrmDeducao(const QString &inscOrigem, int inscDivida, int referencial, bool gerencia, QWidget *pai = nullptr);
    ~TfrmDeducao() override;

    // Shows the window; true when a deduction was written or cancelled.
    static bool DeduzValor(const QString &AInscOrigem, int AInscDivida, int AReferencial, bool AGerencia,
                           QWidget *pai = nullptr);

    bool Alterou() const { return FAlterou; }
    bool EmEdicao() const;

    QStackedWidget *paginas = nullptr;
    TGradeKolt *grdDeducoes = nullptr;
    QCheckBox *chkCanceladas = nullptr;
    QCheckBox *chkOcultarOrigem = nullptr;
    QComboBox *cbModulo = nullptr;
    QLineEdit *edRefParcela = nullptr;
    // Finds the paid instalment the deduction refers to.
    QPushButton *btnLocalizarParcela = nullptr;
    QLineEdit *edInscricao = nullptr;
    QSpinBox *edParcela = nullptr;
    QDateTimeEdit *edVencimento = nullptr;
    QDoubleSpinBox *edValor = nullptr;
    QLineEdit *edProcesso = nullptr;
    QDateTimeEdit *edData = nullptr;
    QPushButton *btnNova = nullptr;
    QPushButton *btnCancelarDeducao = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnFechar = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QPushButton *btnVoltar = nullptr;

    void btnNovaClick();
    bool btnConfirmarClick();
    void btnCancelarDeducaoClick();
    void btnLocalizarParcelaClick();

protected:
    void reject() override;

private:
    void Recarregar();
    void LigarCiclo();
    void AtualizarBotoes();
    void OcultarOrigem();

    int FDivida;
    QString FInscOrigem;
    int FInscDivida;
    bool FGerencia;
    bool FEditarData = false;
    bool FAlterou = false;
    // A new deduction is typed on the cycle (its entry page while inserting).
    TCicloCadastro FCiclo;
    QList<TDeducao> FLinhas;
    std::unique_ptr<TConjuntoDados> FLista;
};
