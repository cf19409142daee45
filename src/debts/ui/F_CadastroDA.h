#pragma once

#include "CadastroDividas.h"
#include "JanelasAcoesDivida.h"
#include "frmCicloCadastro.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
class TFrameAcordosDivida;
class TFrameCoResponsaveis;
class TFrameDetalhesDivida;
class TFrame_GuiasQuitacao;
class TFrameDocumentosDivida;
class TFrameHistoricoDivida;
class TFrameNotificacoesDivida;
class TGradeDicionario;
class TGradeKolt;
class TMenuAcoesDivida;
class TPaginasDicionario;

// The debt register ("Cobrança Amigável"): the clerks' main screen of the
// module. The list of debts comes from the data dictionary, narrowed by the
// quick filter, the filter composer and the status menu, in a grid coloured
// by status, filing state, book and seizure; the debt under the cursor is
// edited on the dictionary's pages. The rules live in TCadastroDividas; the
// window reads what the clerk chose and shows what they answer. New, edit,
// save and cancel run on the record cycle, so closing with a debt in edit
// asks whether to save it.
class TF_CadastroDA : public TfrmCicloCadastro
{
    Q_OBJECT

public:
    explicit TF_CadastroDA(TVarianteCadastroDivida variante, QWidget *pai = nullptr);
    ~TF_CadastroDA() override;

    TCadastroDividas &Cadastro() { return FCad; }
    bool Ativo() const { return FAtivo; }

    // The pickers the quick filter and the edit page open; the program's
    // by default, tests install scripted ones.
    // A person (items "Devedor" and "Co-Responsável", the debtor): its id
    // (0 or less: none) and name.
    using TEscolherPessoa = std::function<int(QWidget *pai, int atual, QString &nome)>;
    static TEscolherPessoa &EscolherPessoa();
    // The street of the address item; false when none was chosen.
    using TEscolherLogradouro = std::function<bool(QWidget *pai, TFiltroLogra &logra)>;
    static TEscolherLogradouro &EscolherLogradouro();

    // ---- Components
    QLabel *pnlIdentidade = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabPrincipal = nullptr;
    QWidget *pnlFiltroRapido = nullptr;
    QComboBox *cbFiltro = nullptr;
    QLineEdit *edtFiltro = nullptr;
    QComboBox *cbModulo = nullptr;
    QDateEdit *edtDataIni = nullptr;
    QDateEdit *edtDataFim = nullptr;
    QPushButton *Btn_ConfFiltro = nullptr;
    QPushButton *btnStatus = nullptr;
    QMenu *ppmStatus = nullptr;
    QCheckBox *chkLegenda = nullptr;
    QPushButton *btnExpandir = nullptr;
    QPushButton *btnRetrair = nullptr;
    TGradeKolt *dxDBGrid = nullptr;
    QFrame *pnlLegenda = nullptr;
    QLabel *lblSucessao = nullptr;
    QPushButton *btnAnterior = nullptr;
    QPushButton *btnProximo = nullptr;
    QPushButton *Btn_Incluir = nullptr;
    QPushButton *Btn_Alterar = nullptr;
    QPushButton *Btn_Filtrar = nullptr;
    QPushButton *Btn_Gravar = nullptr;
    QPushButton *Btn_Cancelar = nullptr;
    QPushButton *Btn_Memoria = nullptr;
    QPushButton *btnDescontoPerc = nullptr;
    QToolButton *btnDeducao = nullptr;
    QAction *mniDeducaoSimples = nullptr;
    QAction *mniDeducaoCredito = nullptr;
    QPushButton *btnImprimir = nullptr;
    QAction *mniConsulta = nullptr;
    QAction *mniEspelho = nullptr;
    QAction *mniEspelhoIndividual = nullptr;
    QAction *mniLevantamento = nullptr;
    QAction *mniRelatorios = nullptr;
    QAction *mniHistoricoLancamentos = nullptr;
    QPushButton *Btn_Fechar = nullptr;
    QWidget *Panel1 = nullptr;
    // The tabs around the current debt.
    TFrameHistoricoDivida *FrameHistorico = nullptr;
    TFrameCoResponsaveis *FrameCoResponsaveis = nullptr;
    TFrameNotificacoesDivida *FrameNotificacoes = nullptr;
    TFrameDocumentosDivida *FrameDocumentos = nullptr;
    TFrameDetalhesDivida *FrameDetalhes = nullptr;
    // "&Acordos": the agreements of the current debt.
    TFrameAcordosDivida *FrameAcordos = nullptr;
    // "Guias de &Quitação": the guides holding the current debt.
    TFrame_GuiasQuitacao *FrameGuias = nullptr;
    // "Ações": the operations on the current debt and on the filtered ones.
    TMenuAcoesDivida *MenuAcoes = nullptr;

    bool Gerencia = false;
    int UltimaGuia = 0;

    // ---- Actions
    void Btn_ConfFiltroClick();
    void Btn_FiltrarClick();
    // The status menu closed: nothing ticked reopens it; a new set filters.
    void StatusFechado();
    // The selection follow-up: identity strip, succession panel, buttons.
    void AfterScroll_DIV();
    void Botoes();
    void mniConsultaClick();
    void mniEspelhoClick(bool individual);
    void mniRelatoriosClick();
    void AbrirRelatorioInscricao(TRelatorioInscricao relatorio);
    void PegarLivroExecucao();
    void PegarDevedor();
    // "Desconto %": the percentage discount over every debt listed, then the
    // quick filter again, which brings the values up to date.
    void btnDescontoPercClick();
    // "Dedução" > "Simples" / "Crédito" over the current debt.
    void DeducaoClick(bool credito);

protected:
    void FormShow() override;
    void FormClose(TCloseAction &acao) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

    void IniciarInsercao() override;
    void IniciarEdicao() override;
    void GravarRegistro(TOperacao operacao) override;
    void RegistroGravado() override;
    void EdicaoCancelada() override;
    void EstadoMudou() override;
    // A debt in edit or a detail being typed on the details tab.
    bool AlteracoesPendentes() const override;
    void SalvarAlteracoes() override;
    void DescartarAlteracoes() override;

private:
    void CriarComponentes();
    void CriarMenus();
    void DefinirAcoes();
    void Abrir();
    void CriarAbas();
    void MostrarAba(QWidget *aba);
    void DefinirCores();
    void DecorarCampos();
    void cbFiltroChange();
    void cbFiltroEscolhido();
    void PaginaMudou(int indice);
    void IrParaInscricao(const QString &inscricao);
    void AtualizarExpansao();
    void PosicionarLegenda();
    void SalvarLayout();
    bool Arquivado() const;
    // The grid read again on the current debt, after its values changed.
    void RecarregarDivida();

    TCadastroDividas FCad;
    std::unique_ptr<TPaginasDicionario> FPaginas;
    TGradeDicionario *FGrade = nullptr;
    bool FAtivo = false;
    bool FVoltando = false;
    int FPessoa = -1;
    QString FNomePessoa;
    TFiltroLogra FFiltroLogra;
};

// "Cadastro de Dívida Ativa": every debt.
class TF_CadastroDA_full : public TF_CadastroDA
{
    Q_OBJECT

public:
    explicit TF_CadastroDA_full(QWidget *pai = nullptr);
};

// "Cadastro de Dívida Ativa - Apenas débito não inscritos": only the debts
// no debt book holds.
class TF_CadastroDA_compact : public TF_CadastroDA
{
    Q_OBJECT

public:
    explicit TF_CadastroDA_compact(QWidget *pai = nullptr);
};

// The register window open now (the guide windows read the current debt's
// filing state through it); null when none is.
extern QPointer<TF_CadastroDA> F_CadastroDA;

// The least book picker: the open books of the kind and year in a list.
int PegarLivroAberto(int atual, const QString &tipo, const QString &ano);
