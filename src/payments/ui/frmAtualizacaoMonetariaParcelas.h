#pragma once

#include "AtualizacaoMonetaria.h"
#include "F_Padrao.h"
#include "ServicosDicionario.h"

#include <QList>

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QGroupBox;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TGradeKolt;
class TcxProgressControl;

// "Atualização Monetária de Parcelas": searches the module's open
// instalments, computes their corrected values from the parameters of the
// tab "&Reajuste", previews them and applies them with their history. The
// rules and the writing are TAtualizacaoMonetaria's.
class TfrmAtualizacaoMonetariaParcelas : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TfrmAtualizacaoMonetariaParcelas(QWidget *pai = nullptr);
    ~TfrmAtualizacaoMonetariaParcelas() override;

    TAtualizacaoMonetaria &Atualizacao() { return *FAtualizacao; }
    TConstrutorDeFiltro Filtro;
    QString FiltroPesquisa = QStringLiteral("(0=0)");

    // The parameters as the tab shows them.
    TParametrosReajuste ParametrosDaTela() const;
    // The text of the history rows: the parameters as the clerk saw them.
    QString Expressao() const;

    QTabWidget *pgcPrincipal = nullptr;
    // "&Parcelas"
    QCheckBox *chkVencInicial = nullptr;
    QDateEdit *edtVencInicial = nullptr;
    QCheckBox *chkVencFinal = nullptr;
    QDateEdit *edtVencFinal = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnFiltrar = nullptr;
    TGradeKolt *grdParcelas = nullptr;
    // "&Reajuste"
    QWidget *pnlReajuste = nullptr;
    QRadioButton *rdbParcelaAtual = nullptr;
    QRadioButton *rdbParcelaAnterior = nullptr;
    QRadioButton *rdbValorAtual = nullptr;
    QRadioButton *rdbValorOriginal = nullptr;
    QList<QRadioButton *> rdgDataBase;
    QCheckBox *chkIndiceMultiplicador = nullptr;
    QDoubleSpinBox *edtIndiceMultiplicador = nullptr;
    QCheckBox *chkValorFixo = nullptr;
    QDoubleSpinBox *edtValorFixo = nullptr;
    QCheckBox *chkUnidadeFiscal = nullptr;
    QComboBox *cmbTipoUniFiscal = nullptr;
    QRadioButton *rdbCientifico = nullptr;
    QRadioButton *rdbAMaior = nullptr;
    QRadioButton *rdbNenhum = nullptr;
    QSpinBox *edtDecimaisArred = nullptr;
    QDoubleSpinBox *edtValorMinimo = nullptr;
    QDoubleSpinBox *edtValorMaximo = nullptr;
    QPushButton *btnCalcular = nullptr;
    // "Previ&são"
    TGradeKolt *grdPrevia = nullptr;
    QProgressBar *pbAtualizando = nullptr;
    QPushButton *btnAplicar = nullptr;

    void AtualizaPesquisa();
    void btnFiltrarClick();
    void btnCalcularClick();
    void btnAplicarClick();

protected:
    void FormShow() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QWidget *CriarAbaParcelas();
    QWidget *CriarAbaReajuste();
    QWidget *CriarAbaPrevia();
    TGradeKolt *CriarGrade(QWidget *pai, bool comAtualizado);
    void CarregarUnidades();
    void MontaFiltro();
    void ExpandirGrades();
    void AbaMudou();
    // Asked before a parameter changes while a calculation is in force;
    // false when the clerk keeps the calculation.
    bool GuardaParametros();

    std::unique_ptr<TAtualizacaoMonetaria> FAtualizacao;
    std::unique_ptr<TcxProgressControl> FProgresso;
    QList<QWidget *> FParametros;
    bool FTrocandoAba = false;
    bool FPerguntando = false;
};
