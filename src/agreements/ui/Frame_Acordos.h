#pragma once

#include "BotoesFrameAcordos.h"
#include "CicloCadastro.h"
#include "CodigosAcordo.h"
#include "PaginasAcordo.h"

#include <QDate>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QAction;
class TConjuntoDados;
class TControlaGridCarnesGrade;
class TFrame_GuiasQuitacao;
class TFrame_Ocorrencias;
class TGradeKolt;
class TManutCarneKOLT;
class TManutParcelaKOLT;
class TPesqCarneKOLT;

// The agreements page of the execution process screen: the agreement
// carnês of the execution with their instalments, grouped by carnê; the
// postings, occurrences, payoff guides, composition and responsible person
// of the current carnê; the maintenance of its instalments (posting,
// reactivation, restitution, annulment, cancelled payment, payment date,
// value and due date) and the actions on the whole agreement (new
// agreement, simulation, cancel or reactivate, redo, printing, payoff
// guide, responsible person). The host calls Incializar once, Pesquisar
// after each search of its own, and listens to FOnRefresh and FOnUpdate.
// The instalment maintenance runs on the frame's record cycle (Ciclo: a
// posting is its new record, an edit its edit), whose actions' rules
// enable every control.
class TFrame_Acordos : public QWidget
{
    Q_OBJECT

public:
    explicit TFrame_Acordos(QWidget *pai = nullptr);
    ~TFrame_Acordos() override;

    // Once, from the host: the management flag and the agreement kind.
    void Incializar(bool gerencia, TTipoCarne tipoCarne);
    // Lists the agreements of the execution: its first open debt, its
    // agreement carnê, its key, filing date and status.
    void Pesquisar(int divida, int carneInicial, int execucao, const QDate &dataExecucao, int situacao);
    // Lays the page out as it is first shown.
    void FrameOn();
    // The executions of the agreement follow its base debt's status.
    void UpdateExecucao(int carne, const QString &momento);

    // Set by the host after each search.
    int FIdExecucao = 0;
    int FDevedor = 0;
    QString FModulo;
    QString FInscricao;
    bool FProcessoExcluido = false;
    int StatusExecucaoHost = 0;   // the host's current execution status

    // The host refreshes its execution data; with the debt keys, it
    // updates those debts' values.
    std::function<void()> FOnRefresh;
    std::function<void(const QString &dividas)> FOnUpdate;
    // The execution agreement window: a new agreement or a simulation,
    // and the redo over the executions given. The program's window by
    // default; tests put their own.
    std::function<bool(bool simulacao)> AbrirAcordoExecucao;
    std::function<bool(const QList<int> &execucoes)> RefazerAcordoExecucaoJanela;
    // The host's own steps around four agreement actions, named as the
    // frame's rules name them (TAcaoAbaAcordo::NovoAcordo and
    // CancelarReativar, TAcaoFrameAcordos::GeraGuia and Simulacao): its
    // checks, refusing by throwing, then the frame's action it is handed,
    // then what it does after. Unset, the action just runs.
    std::function<void(const QString &acao, const std::function<void()> &executar)> AcaoNoHost;

    // An instalment operation is being entered: the frame refuses page
    // changes and the host, before it closes, asks the unsaved-edits
    // question with these three as its edit cycle. A refused save keeps
    // the operation, with what was typed, pending.
    bool AlteracoesPendentes() const { return FCiclo.AlteracoesPendentes(); }
    void SalvarAlteracoes() { BTN_SalvarClick(); }
    void DescartarAlteracoes() { BTN_CancelarClick(); }

    QTabWidget *pgcAcordos = nullptr;
    TGradeKolt *grdAcordos = nullptr;
    QLabel *Lbl_FAcordo = nullptr;
    QCheckBox *chkCancelados = nullptr;
    QToolButton *btnExpandir = nullptr;
    QToolButton *btnRecolher = nullptr;
    // instalment history
    QPushButton *btnHistorico = nullptr;
    QWidget *pnlHistorico = nullptr;
    TGradeKolt *grdHistorico = nullptr;
    QTableWidget *lstExpressao = nullptr;
    // maintenance panel
    QGroupBox *pnlManutencao = nullptr;
    QLabel *lblValor = nullptr;
    QLineEdit *edtValor = nullptr;
    QDateTimeEdit *edtDataPagto = nullptr;
    QWidget *pnlVencimento = nullptr;
    QDateTimeEdit *edtVencimento = nullptr;
    QLabel *lblStatus = nullptr;
    QRadioButton *rbEscolha[5] = {};
    // composition
    TGradeKolt *grdContas = nullptr;
    TGradeKolt *grdDividas = nullptr;
    QPushButton *btnImprimirComposicao = nullptr;
    // postings
    TGradeKolt *grdBaixas = nullptr;
    QCheckBox *chkTodasBaixas = nullptr;
    QCheckBox *chkTodosMovimentos = nullptr;
    // occurrences, guides, responsible
    QRadioButton *rbCarne = nullptr;
    QRadioButton *rbParcela = nullptr;
    QCheckBox *chkTodasParcelas = nullptr;
    TFrame_Ocorrencias *FrameOcorrencias = nullptr;
    TFrame_GuiasQuitacao *FrameGuias = nullptr;
    QPushButton *btnEditarResponsavel = nullptr;
    TCamposResponsavelAcordo Responsavel;
    // buttons the host forwards
    QPushButton *btnNovo = nullptr;
    QPushButton *btnRefazer = nullptr;
    QPushButton *btnCarne = nullptr;       // "Cancelar Aco&rdo" / "Reativar Aco&rdo"
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnBaixar = nullptr;
    QPushButton *btnEditar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QToolButton *btnAcoes = nullptr;
    QAction *GeraGuiaQuitacaoAcordo1 = nullptr;
    QAction *SimulacaodeAcordo1 = nullptr;

    TPesqCarneKOLT &PesqCarne() const { return *FPesqCarne; }
    TManutParcelaKOLT &ManutParcela() const { return *FManutParcela; }
    // The instalment maintenance's state and the rules of every control.
    const TCicloCadastro &Ciclo() const { return FCiclo; }
    QStringList Selecionadas() const;
    QVariant ValorAtual(const QString &campo) const;

    // The handlers, each inside the window's error boundary.
    void BTN_IncluirClick();
    void SimulacaodeAcordo1Click();
    void BTN_ReativarClick();
    void BTN_RefazerClick();
    void BTN_ImprimirClick();
    void btnImprimirComposicaoClick();
    void GeraGuiaQuitacaoAcordo1Click();
    void btnEditarResponsavelAcordoClick();
    void BTN_BaixarClick();
    void BTN_EditarClick();
    void BTN_SalvarClick();
    void BTN_CancelarClick();
    bool GerarAcordo(bool simulacao);
    // A status choice (0 to 4) as the clerk clicks it.
    void Escolher(int indice);

private:
    void MontarAcordos(QWidget *pagina);
    void MontarComposicao(QWidget *pagina);
    void MontarBaixas(QWidget *pagina);
    void MontarProcessos(QWidget *pagina);
    void MontarResponsavel(QWidget *pagina);
    void MontarBotoes();
    void LigarCiclo();
    TContextoFrameAcordos Contexto() const;
    bool TemLinhas() const;
    void Reativar();
    void IniciarBaixa();
    void IniciarEdicao();
    void GravarManutencao();
    void LimparManutencao();
    int EscolhaMarcada() const;
    void CancelarReativar();
    void Refazer();
    void Imprimir();
    void GerarGuia();
    void TrocarResponsavel();
    void Botoes();
    void Reabrir();
    void Expandir();
    void LinhaMudou();
    void PaginaMudou(int pagina);
    void MostrarBaixas();
    void MostrarProcessos();
    void MostrarHistorico();
    void MostrarExpressao(int linha);
    void MostrarResponsavel();
    void AlternarHistorico();
    void DataPagamentoSaiu();
    void Refresh();
    void NoHost(const QString &acao, const std::function<void()> &executar);
    bool Execucao() const { return FTipoCarne == TTipoCarne::tcExecucao; }
    int Inteiro(const QString &campo, int vazio = 0) const;

    std::unique_ptr<TPesqCarneKOLT> FPesqCarne;
    std::unique_ptr<TManutCarneKOLT> FManutCarne;
    std::unique_ptr<TManutParcelaKOLT> FManutParcela;
    std::unique_ptr<TConjuntoDados> FBaixas;
    std::unique_ptr<TConjuntoDados> FHistorico;
    TControlaGridCarnesGrade *ControlaGridCarnes = nullptr;
    TDireitosFrameAcordos FDireitos;
    TCicloCadastro FCiclo;
    TBarraAcordo FBarra;
    TTipoCarne FTipoCarne = TTipoCarne::tcExecucao;
    bool FGerencia = false;
    int SituacaoDivida = 0;
    QDate DtVencInicial;
    int FResponsavelMostrado = -1;
    int FPaginaAtual = 0;
};
