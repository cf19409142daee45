#pragma once

#include "Aditamentos.h"
#include "CicloCadastro.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <memory>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TConjuntoDados;
class TGradeKolt;

// The form reminder shown while an amendment is typed.
QString LembreteFormaAditamento(int forma);

// "Aditamentos da Dívida": the amendments of one instalment of a debt, a new
// one and the reversal of one in force.
class TfrmDetalheAditamento : public QDialog
{
    Q_OBJECT

public:
    TfrmDetalheAditamento(int refDivida, int refParcela, int parcela, double principal, bool gerencia,
                          const QString &moduloOrigem, QWidget *pai = nullptr);
    ~TfrmDetalheAditamento() override;

    // Shows the window; true when something was written.
    static bool AditarValor(int ARef_Ldivida, int ARef_Parcela, int AParcela, double APrincipal, bool AGerencia,
                            const QString &AModuloOrigem, QWidget *pai = nullptr);

    bool Alterou() const { return FAlterou; }
    bool EmEdicao() const { return FCiclo.EmEdicao(); }
    bool Gerencia() const { return FGerencia; }

    QTabWidget *pcAditamentos = nullptr;
    TGradeKolt *grdAditamentos = nullptr;
    QCheckBox *chkOcultarEstornados = nullptr;
    QLabel *lbParcela = nullptr;
    QLabel *lbPrincipal = nullptr;
    QLabel *lbAcrescimo = nullptr;
    QLabel *lbDecrescimo = nullptr;
    QLabel *lbSaldo = nullptr;
    QComboBox *cbTipo = nullptr;
    QComboBox *cbForma = nullptr;
    QComboBox *cbConta = nullptr;
    QLabel *lbConta = nullptr;
    QLabel *lbLembrete = nullptr;
    QRadioButton *rbValor = nullptr;
    QRadioButton *rbPorcentagem = nullptr;
    QDoubleSpinBox *edValor = nullptr;
    QDoubleSpinBox *edPorcentagem = nullptr;
    QLineEdit *edProcesso = nullptr;
    QLineEdit *edAno = nullptr;
    QPlainTextEdit *mmObs = nullptr;
    QPushButton *btnNovo = nullptr;
    QPushButton *btnEstorno = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnFechar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;

    void btnNovoClick();
    bool btnSalvarClick();
    void btnEstornoClick();

protected:
    void reject() override;

private:
    void Recarregar();
    // The buttons and fields from the cycle's state.
    void DesenharEdicao();
    void LigarCiclo();
    void TrocarForma();
    void TrocarTipoValor();
    void AtualizarBotoes();

    int FDivida;
    int FRefParcela;
    int FParcela;
    double FPrincipal;
    bool FGerencia;
    QString FModulo;
    // A new amendment is typed on the record cycle (inserting).
    TCicloCadastro FCiclo;
    bool FAlterou = false;
    QList<TAditamento> FLinhas;
    std::unique_ptr<TConjuntoDados> FLista;
};
