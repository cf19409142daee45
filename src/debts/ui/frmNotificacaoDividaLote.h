#pragma once

#include "frmCicloCadastro.h"
#include "NotificacaoDividaLote.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class TConjuntoDados;
class TConstrutorDeFiltro;
class TGradeKolt;
class TPaginasPreparadas;
class TcxProgressControl;

// "Geração de Lotes para Notificação de Dívidas": the notice batches in
// four steps (TNotificacaoDividaLote): the batch's settings, the debts it
// holds, the generation of its notices and their printing.
class TfrmNotificacaoDividaLote : public TfrmCicloCadastro
{
    Q_OBJECT

public:
    enum TPagina { pgLista = 0, pgConfiguracao, pgItens, pgGeracao, pgImpressao };

    explicit TfrmNotificacaoDividaLote(QWidget *pai = nullptr);
    ~TfrmNotificacaoDividaLote() override;

    QRadioButton *rbLotes = nullptr;          // "Selecionar Lote"
    QRadioButton *rbItens = nullptr;          // "Adição/Remoção"
    QRadioButton *rbGeracao = nullptr;        // "Geração"
    QRadioButton *rbImpressao = nullptr;      // "Impressão"
    QStackedWidget *pcPaginas = nullptr;
    // List
    TGradeKolt *grdLotes = nullptr;
    QPushButton *btnNovo = nullptr;
    QPushButton *btnEditar = nullptr;
    // Settings
    QLineEdit *edDescricao = nullptr;
    QComboBox *cbGrupo = nullptr;
    QComboBox *cbModelo = nullptr;
    QSpinBox *spSeqNum = nullptr;
    QCheckBox *chkIndividual = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    // Items
    TGradeKolt *grdItens = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QPushButton *btnRemover = nullptr;
    QPushButton *btnSalvarItens = nullptr;
    QPushButton *btnCancelarItens = nullptr;
    // Generation
    QLabel *lblTotal = nullptr;
    QLabel *lblProcessadas = nullptr;
    QCheckBox *chkReprocessar = nullptr;
    QProgressBar *pbGeracao = nullptr;
    QPushButton *btnGerar = nullptr;
    QPushButton *btnInterromper = nullptr;
    QPushButton *btnFiltrarGrupos = nullptr;
    TGradeKolt *grdGrupos = nullptr;
    // Printing
    TGradeKolt *grdNotificacoes = nullptr;
    TGradeKolt *grdDividasNotificacao = nullptr;   // groupings by debtor and by inscription
    QCheckBox *chkImprimirTodos = nullptr;
    QCheckBox *chkMarcarTodas = nullptr;           // the check column's header box
    QProgressBar *pbImpressao = nullptr;           // the whole list
    QProgressBar *pbSegmento = nullptr;            // the segment in hand
    QPushButton *btnImprimir = nullptr;
    // Steps
    QPushButton *btnPassarEtapa = nullptr;
    QPushButton *btnVoltarEtapa = nullptr;
    QPushButton *btnFechar = nullptr;

    TConjuntoDados &Lotes() const { return *FLotes; }
    TConjuntoDados &Itens() const { return *FItens; }
    TConjuntoDados &NotificacoesLote() const { return *FNotificacoes; }
    TConjuntoDados &GruposGeracao() const { return *FGrupos; }
    TConjuntoDados &DividasNotificacao() const { return *FDividasNotificacao; }
    TConstrutorDeFiltro &FiltroGrupos() const { return *FConstrutorGrupos; }
    // Debts added or items removed in the editor and not saved yet.
    bool ItensPendentes() const;
    const TLoteNotificacao &Lote() const { return FLote; }
    // Shows the merged documents; the program shows them in the PDF
    // viewer, tests may keep them.
    std::function<void(const QByteArray &pdf)> MostrarPDF;
    // Shows a composite report of stored pages (batches not merged as
    // PDF); the program shows it in the preview.
    std::function<void(const TPaginasPreparadas &paginas)> MostrarPaginas;

    // Notifies the debts through an individual batch without showing the
    // window (the register's entry for one debt or its filtered debts);
    // the notices are shown in the PDF viewer.
    static bool NotificarDividas(const QList<int> &dividas, QWidget *pai = nullptr);

    void CarregarLotes();
    // "&Salvar" of the settings: the cycle's save, then the list.
    void btnSalvarClick();
    // The current batch of the list, opened at its step.
    void AbrirLote();
    // Opens the debt picker; its debts join the editor.
    void btnAdicionarClick();
    void btnRemoverClick();
    void btnSalvarItensClick();
    void btnCancelarItensClick();
    // Goes to a page as the steps' radio buttons do, asking first what
    // leaving the page in hand asks; false when the clerk stayed.
    bool IrPara(TPagina pagina);
    void btnPassarEtapaClick();
    void btnVoltarEtapaClick();
    void PrepararGeracao();
    void btnGerarClick();
    void btnFiltrarGruposClick();
    void btnImprimirClick();
    // The notices "&Imprimir" takes: all, or those ticked.
    QList<int> NotificacoesEscolhidas() const;

protected:
    void closeEvent(QCloseEvent *evento) override;
    // A batch's settings are the record of the cycle: Novo and Editar open
    // the settings page, Salvar writes them.
    void IniciarInsercao() override;
    void IniciarEdicao() override;
    void GravarRegistro(TOperacao operacao) override;
    // The settings being typed, or items added or removed and not saved.
    bool AlteracoesPendentes() const override;
    void SalvarAlteracoes() override;
    void DescartarAlteracoes() override;
    TPerguntaDescarte PerguntaDescarte() const override;

private:
    void MontarJanela();
    QWidget *PaginaLista();
    QWidget *PaginaConfiguracao();
    QWidget *PaginaItens();
    QWidget *PaginaGeracao();
    QWidget *PaginaImpressao();
    void MostrarPagina(TPagina pagina);
    void CarregarModelos();
    void Etapas();
    bool SairDaPagina(TPagina destino);
    void CarregarItens();
    void MostrarEditor();
    void DescartarItens();
    void CarregarGrupos();
    void CarregarNotificacoes();
    void NotificacaoMudou();

    TConjuntoDados *FLotes = nullptr;
    TConjuntoDados *FItens = nullptr;
    TConjuntoDados *FNotificacoes = nullptr;
    TConjuntoDados *FGrupos = nullptr;
    TConjuntoDados *FDividasNotificacao = nullptr;
    std::unique_ptr<TConstrutorDeFiltro> FConstrutorGrupos;
    std::unique_ptr<TcxProgressControl> FProgresso;
    std::unique_ptr<TcxProgressControl> FProgressoImpressao;
    std::unique_ptr<TcxProgressControl> FProgressoSegmento;
    TLoteNotificacao FLote;
    // The item editor: the stored items not generated and the debts added
    // (Item -1), and the stored items removed.
    QList<TItemNotificacao> FEditor;
    QList<int> FRemovidos;
    bool FGerando = false;
    bool FParar = false;
    bool FFecharAoTerminar = false;
};
