#pragma once

#include "BotoesAcordoDivida.h"
#include "CicloCadastro.h"
#include "PaginasAcordo.h"

#include <QDate>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <memory>

class IObjetosAcordoDivida;
class QAction;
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
class TConjuntoDados;
class TControlaGridCarnesGrade;
class TFrame_GuiasQuitacao;
class TFrame_Ocorrencias;
class TGradeKolt;

// "&Acordos" of the debt register: the agreement carnês of the current debt
// with their instalments, grouped by carnê, with the sum of what was paid
// and the monetary-update history of the current instalment; the
// composition of the current carnê; the bank postings of its instalments;
// its occurrences, payment guides and responsible person; a new agreement,
// a simulation, the redo, the cancellation and reactivation and the
// printing of an agreement; and the maintenance of its instalments:
// posting a payment, reactivating an annulled instalment, restitution,
// annulment, cancelled payment, payment date and value changes, and
// due-date changes that may move the later instalments with them. The
// instalment maintenance runs on the tab's record cycle (Ciclo: a posting
// is its new record, an edit its edit), whose actions' rules enable every
// button. The register calls MostrarDivida when the tab is entered.
class TFrameAcordosDivida : public QWidget
{
    Q_OBJECT

public:
    explicit TFrameAcordosDivida(QWidget *pai = nullptr);
    ~TFrameAcordosDivida() override;

    // Searches the agreements of the debt (D000) and of its agreement
    // (D012), reading the debt's status and filing state, the register's
    // flags and the user's rights. Database errors reach the register.
    void MostrarDivida(int codigoDivida, int acordo);
    // An instalment is being posted or edited: the register refuses to
    // change tabs and asks the unsaved-edits question.
    bool Manutenindo() const { return FCiclo.EmEdicao(); }
    // Keeps the agreements grid's layout for the user ("Acordo.ini"); the
    // tab reads it when it first shows the grid.
    void SalvarLayout();
    void CancelarManutencao() { Cancelar(); }
    // The instalment maintenance's state and the rules of every button.
    const TCicloCadastro &Ciclo() const { return FCiclo; }

    QTabWidget *pgcAcordos = nullptr;
    TGradeKolt *grdAcordos = nullptr;
    TGradeKolt *grdContas = nullptr;
    TGradeKolt *grdDividas = nullptr;
    TGradeKolt *grdBaixas = nullptr;
    QCheckBox *chkTodasBaixas = nullptr;
    QCheckBox *chkTodosMovimentos = nullptr;
    QCheckBox *chkCancelados = nullptr;
    QLabel *lblFormula = nullptr;
    // the update history of the current instalment
    QPushButton *btnHistorico = nullptr;
    QWidget *pnlHistorico = nullptr;
    TGradeKolt *grdHistorico = nullptr;
    QTableWidget *lstExpressao = nullptr;
    QWidget *pnlAlternaHistorico = nullptr;
    // sub-tabs
    TFrame_Ocorrencias *FrameProcessos = nullptr;
    QCheckBox *rbProcessoCarne = nullptr;
    TFrame_GuiasQuitacao *FrameGuias = nullptr;
    QWidget *tabResponsavel = nullptr;
    QPushButton *btnEditarResponsavel = nullptr;
    // The responsible person as shown: NOME, DOCUMENTO, RG, ENDERECO,
    // NUMERO, BAIRRO, MUNICIPIO, UF, CEP, TELEFONE, EMAIL.
    QString CampoResponsavel(const QString &campo) const;

    QGroupBox *pnlManutencao = nullptr;
    QLabel *lblValor = nullptr;
    QLineEdit *edtValor = nullptr;
    QDateTimeEdit *edtDataPagto = nullptr;
    QDateTimeEdit *edtVencimento = nullptr;
    QLabel *lblSituacao = nullptr;
    QLabel *lblEscolhas = nullptr;
    QRadioButton *rbRestituicao = nullptr;
    QRadioButton *rbAnular = nullptr;
    QRadioButton *rbCancelarPagto = nullptr;
    QRadioButton *rbDataPagto = nullptr;
    QRadioButton *rbValorParcela = nullptr;

    QWidget *pnlBotoes = nullptr;
    QPushButton *btnNovo = nullptr;
    QPushButton *btnRefazer = nullptr;
    QPushButton *btnCancelarAcordo = nullptr;
    QPushButton *btnImprimir = nullptr;
    QToolButton *btnAcoes = nullptr;
    QAction *mniGeraGuia = nullptr;
    QAction *mniDetalhesBaixa = nullptr;
    QPushButton *btnBaixar = nullptr;
    QPushButton *btnEditar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;

    // Made through the registered factory on first use: the register opens
    // without the agreements until the tab is entered.
    IObjetosAcordoDivida &Objetos() const;
    // The instalments the maintenance works on (the grid's group).
    QStringList Selecionadas() const;
    void Baixar();
    void Editar();
    void Salvar();
    void Cancelar();
    // The agreement bar.
    void IncluirAcordo();
    void SimularAcordo();
    void Refazer();
    void CancelarReativarAcordo();
    void Imprimir();
    void GerarGuia();
    void TrocarResponsavel();
    // "Cancelar Guia" of the guides sub-tab: refused without the key of the
    // agreement guides, then the guide panel's own cancellation.
    void CancelarGuia();

signals:
    // An agreement was made, redone, cancelled or reactivated: the debt's
    // row changed. dividas: the debts a new agreement took (may be empty).
    void DividaAlterada(const QStringList &dividas);
    // A cancellation left the debt without agreements to list: the register
    // shows its main tab.
    void AcordosEsvaziados();

private:
    void MontarAcordos(QWidget *pagina);
    void MontarHistorico(QWidget *pai);
    void MontarComposicao(QWidget *pagina);
    void MontarBaixas(QWidget *pagina);
    void MontarResponsavel(QWidget *pagina);
    void MontarBotoes();
    void PaginaMudou(int pagina);
    void MostrarBaixas();
    void MostrarHistorico();
    void MostrarResponsavel();
    void MostrarProcessos();
    void LerDivida();
    void Recarregar();
    void OrganizarColunas();
    void TituloClicado(int coluna);
    void LigarCiclo();
    TContextoAcordo Contexto() const;
    bool TemParcelas() const;
    void ReativarParcelas();
    void IniciarBaixa();
    void IniciarEdicao();
    void GravarManutencao();
    void LimparManutencao();
    void Botoes();
    void EscolhaMudou();
    void AbrirAssistente(bool simulacao);
    void AtualizarDividasCanceladas(const QList<int> &dividas);
    int ParcelaAtual() const;
    QVariant ValorAtual(const QString &campo) const;

    mutable std::unique_ptr<IObjetosAcordoDivida> FObjetos;
    std::unique_ptr<TConjuntoDados> FBaixas;
    std::unique_ptr<TConjuntoDados> FHistorico;
    TControlaGridCarnesGrade *FControle = nullptr;
    int FDivida = 0;
    int FAcordo = 0;
    int FDevedor = 0;
    int FStatusDivida = 0;
    QString FAjuizamento;
    int FResponsavelMostrado = -1;
    QDate FDtVencInicial;
    TFlagsAcordo FFlags;
    TDireitosAcordo FDireitos;
    TCicloCadastro FCiclo;
    TBarraAcordo FBarra;
    TCamposResponsavelAcordo FResponsavel;
};
