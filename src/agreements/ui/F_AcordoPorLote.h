#pragma once

#include "AcordoPorLote.h"
#include "AcordoPorLoteExecucao.h"
#include "F_Padrao.h"

#include <QDialog>
#include <QList>

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class TcxProgressControl;
class TDicionario_Dados;
class TGradeDicionario;
class TGradeKolt;

// The instalments of a batch of debt agreements: their number, the least
// instalment and the first date; the due dates a month apart from it, on
// business days, which the clerk may retype.
class TF_Acordo_InfoParcelas : public QDialog
{
    Q_OBJECT

public:
    // formulas and tipos: the lists "Usar Fórmula:" and the carnê type offer.
    TF_Acordo_InfoParcelas(const TOpcoesAcordoLote &opcoes, const QList<TEscolhaAcordoLote> &formulas,
                           const QList<TEscolhaAcordoLote> &tipos, QWidget *pai = nullptr);

    QCheckBox *cbx_Formulas = nullptr;
    QComboBox *cbFormula = nullptr;
    QComboBox *cbTipoCarne = nullptr;
    QSpinBox *edtNumParcelas = nullptr;
    QDoubleSpinBox *edtValorMinimo = nullptr;
    QDateEdit *edtVencimento = nullptr;
    QTableWidget *grdVencimentos = nullptr;
    QPushButton *btnGerar = nullptr;
    QPushButton *btnOk = nullptr;

    // Rebuilds the due dates from the first date.
    void GerarVencimentos();
    // The choices as the clerk left them.
    TOpcoesAcordoLote Opcoes(const TOpcoesAcordoLote &base) const;

private:
    QList<TEscolhaAcordoLote> FFormulas;
};

// The batch agreements: debts of the register ("Dívida Ativa") or processes
// filed in court ("Execução Fiscal").
class TF_AcordoPorLote : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TF_AcordoPorLote(QWidget *pai = nullptr);
    ~TF_AcordoPorLote() override;

    QRadioButton *rbDivida = nullptr;
    QRadioButton *rbExecucao = nullptr;
    QCheckBox *ckAgrupar = nullptr;
    QTabWidget *dxPgAcordo = nullptr;
    TGradeKolt *dxDBGrid1 = nullptr;
    QTableWidget *grdExecucoes = nullptr;
    QTabWidget *pcLog = nullptr;
    QPlainTextEdit *mmOcorrencias = nullptr;
    QPlainTextEdit *mmErros = nullptr;
    QPushButton *BT_Filtrar = nullptr;
    QPushButton *BT_Acordo = nullptr;
    QPushButton *btnConfig = nullptr;
    QPushButton *BT_Fechar = nullptr;
    QProgressBar *pbProgresso = nullptr;
    QPushButton *btParar = nullptr;
    // The execution settings.
    QComboBox *cbTipoCarne = nullptr;
    QCheckBox *cbx_Formulas = nullptr;
    QComboBox *cbFormula = nullptr;
    QLineEdit *edProcesso = nullptr;
    QLineEdit *edTermo = nullptr;
    QDoubleSpinBox *edValorMinimo = nullptr;
    QSpinBox *edMinParcelas = nullptr;
    QSpinBox *edMaxParcelas = nullptr;
    QLineEdit *edVencimento = nullptr;
    QCheckBox *ckCancelarGuias = nullptr;
    // How the GARE, the court costs and the fees are paid, and in how many
    // instalments when they get a carnê of their own.
    QComboBox *cbGarePagamento = nullptr;
    QSpinBox *edParcelasGare = nullptr;
    QComboBox *cbTramitacoesPagamento = nullptr;
    QSpinBox *edParcelasTramitacoes = nullptr;
    QComboBox *cbHonorariosPagamento = nullptr;
    QSpinBox *edParcelasHonorarios = nullptr;

    void rbDividaClick();
    void rbExecucaoClick();
    void BT_FiltrarClick();
    void BT_AcordoClick();
    void btnConfigClick();

    // The debts listed, in grid order.
    QList<int> DividasListadas() const;
    // What the instalment dialog answers; the tests answer it themselves.
    std::function<bool(TOpcoesAcordoLote &)> PerguntarParcelas;

    TOpcoesAcordoLote OpcoesDivida;
    // The settings as the clerk left them.
    TConfigAcordoExecucao ConfigExecucao() const;

private:
    void MontarJanela();
    void Botoes();
    void AbrirExecucoes();
    void GerarAcordoDivida();
    void GerarAcordoExecucao();
    QWidget *MontarConfiguracao(QWidget *pai);
    void ckCancelarGuiasClick();

    std::unique_ptr<TcxProgressControl> FProgresso;
    QList<TEscolhaAcordoLote> FFormulasDivida;
    QList<TEscolhaAcordoLote> FFormulasExecucao;
    QList<TEscolhaAcordoLote> FTiposCarne;

    std::unique_ptr<TDicionario_Dados> FDicionario;
    std::unique_ptr<TGradeDicionario> FGradeDicionario;
    QList<TExecucaoListada> FExecucoes;
    TLimitesAcordoExecucao FLimites;
    QString FFiltroModo;
    QString FFiltroUsuario;
};
