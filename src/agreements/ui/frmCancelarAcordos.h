#pragma once

#include "CancelarAcordosVencidos.h"
#include "ExecucaoLote.h"
#include "F_Padrao.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class TDicionario_Dados;
class TGradeKolt;
class TcxProgressControl;

// "Cancelamento de acordos em dívida": lists the active agreements whose
// unpaid instalments due in a period reach a chosen count and, without
// simulation, cancels them one by one (TCancelamentoAcordosVencidos). The
// agreements listed can be printed as a grid or as cancellation notices.
// The window refuses to close while a run goes on; "&Parar" stops it
// before the next agreement.
class TfrmCancelarAcordos : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TfrmCancelarAcordos(QWidget *pai = nullptr);
    ~TfrmCancelarAcordos() override;

    // ---- Filters and options
    QRadioButton *rdbCriadosAte = nullptr;
    QRadioButton *rdbCriadosEntre = nullptr;
    QDateTimeEdit *dteDataCriacao = nullptr;
    QDateTimeEdit *dteDataCriacaoIntervalo = nullptr;
    QListWidget *cbbTipoAcordo = nullptr;
    QCheckBox *chkAcordoSemPagamento = nullptr;
    QRadioButton *rdbVencidosAte = nullptr;
    QRadioButton *rdbVencidosEntre = nullptr;
    QDateTimeEdit *dteDataVencimento = nullptr;
    QDateTimeEdit *dteDataVencimentoIntervalo = nullptr;
    QComboBox *cbbCondicao = nullptr;
    QSpinBox *spnNumeroParcela = nullptr;
    QCheckBox *chkParcelasConsecutivas = nullptr;
    QList<QCheckBox *> chgOpcoes;   // "Cobrança Amigável", "Dívida Ativa", "Execução Fiscal", "Em Ajuizamento"
    QCheckBox *chkSimulacao = nullptr;
    QCheckBox *chkAnoOrigemDebito = nullptr;
    QComboBox *cbbAnoDebito = nullptr;
    QLineEdit *bedNumeroLote = nullptr;
    QToolButton *btLote = nullptr;
    QListWidget *cbbSemDiscrepancia = nullptr;
    QCheckBox *ckTotaParcelas = nullptr;
    QComboBox *cbCondicaoPar = nullptr;
    QSpinBox *spinTotalPar = nullptr;
    // ---- Counters
    QLabel *stTotal = nullptr;
    QLabel *stProcessados = nullptr;
    QLabel *stCancelados = nullptr;
    QLabel *stIgnorados = nullptr;
    QLabel *stErros = nullptr;
    // ---- Results and actions
    QTabWidget *pcResultado = nullptr;
    TGradeKolt *grdAcordos = nullptr;
    QPlainTextEdit *mmLog = nullptr;
    QProgressBar *pbProgresso = nullptr;
    QPushButton *btFiltrar = nullptr;
    QPushButton *btProcessar = nullptr;
    QPushButton *btParar = nullptr;
    QPushButton *btImprimir = nullptr;
    QPushButton *btFechar = nullptr;

    // The batch chosen (-1: none).
    int idLoteCancel = -1;
    bool Processando() const { return FLoteUnico.EmExecucao(); }
    TCancelamentoAcordosVencidos &Cancelamento() { return *FCancelamento; }

    // ---- Actions
    void btFiltrarClick();
    void btProcessarClick();
    void EscolherLote();
    void ImprimirNotificacoes();
    void ImprimirGrade();
    // The options as the clerk left them.
    TFiltroAcordosVencidos Filtro() const;

protected:
    void FormClose(TCloseAction &acao) override;

private:
    void MontarJanela();
    QWidget *MontarFiltros();
    QWidget *MontarDemonstrativo();
    void PreencherListas();
    void MostrarContadores();
    void Habilitar(bool ocioso);
    bool Perguntar(const QString &texto);

    std::unique_ptr<TCancelamentoAcordosVencidos> FCancelamento;
    std::unique_ptr<TcxProgressControl> FProgresso;
    std::unique_ptr<TDicionario_Dados> FDicionario;
    QString FFiltroDicionario;
    QString FFiltroLegivel;
    TLoteUnico FLoteUnico;
    bool FComResultado = false;
    bool FUltimaSimulacao = true;
};
