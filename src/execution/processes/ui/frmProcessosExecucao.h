#pragma once

#include "ConjuntoDados.h"
#include "DetalhesProcesso.h"
#include "FiltroProcessos.h"
#include "ServicosDicionario.h"
#include "frmCicloCadastro.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
class TAtualizacaoDividasProcessos;
class TPaginaAcordosProcesso;
class TPaginaDespesasProcesso;
class TPaginaDocumentosProcesso;
class TPaginaGuiasProcesso;
class TPaginaHistoricoProcesso;
class TPaginaPartesProcesso;
class TMenusProcessosExecucao;
class TPaginaDividasProcesso;

// "Processos de Execução Fiscal": the execution processes found by the
// quick filter or the composer, their list with rows read as the grid
// needs them, and the details page where the court numbers, the court, the
// attorney and the payments made outside the system are corrected. One
// instance at a time (frmProcessosExecucao), which the court-filing windows
// reach through AtualizarFiltro.
class TfrmProcessosExecucao : public TfrmCicloCadastro
{
    Q_OBJECT

public:
    explicit TfrmProcessosExecucao(QWidget *dono = nullptr);
    ~TfrmProcessosExecucao() override;

    // The last filter stored in the data module chooses the quick filter's
    // item and value, and "Apenas Pendentes" is cleared; the caller then
    // clicks "OK". Nothing when no value is stored.
    void AtualizarFiltro();
    // Reopens the list where it was (the process found again by its id,
    // also beyond the rows read); back to "Processos" when it is gone.
    void RefreshDataSetExecucao();
    // The search the quick filter's "OK" makes.
    void FiltroRapido();
    // The composer's "Filtra&r".
    void Filtrar();
    // "Incluir acordo": a new agreement over the current process from the
    // agreements page.
    void IncluirAcordo();
    // "Simulação de Acordo": the agreements page's simulation, then back
    // to the page shown before.
    void SimularAcordo();

    int ProcessoAtual() const;
    TConjuntoDados &Processos() { return FProcessos; }
    const QString &TextoFiltroRapido() const { return FFiltroRapido; }
    bool BuscaLote() const { return FBuscaLote; }
    // The batch the last quick search by batch number found.
    int LoteBusca() const { return FLoteBusca; }
    TConstrutorDeFiltro &Construtor() { return FConstrutor; }
    // The menu a right click on the list's footer opens at x: the column
    // chooser, as on the titles (the caller owns it).
    QMenu *MenuRodape(int x);

    // Quick filter
    QComboBox *cbFiltro = nullptr;
    QComboBox *cbModulo = nullptr;
    QLineEdit *edValor = nullptr;
    QLabel *lbIgual = nullptr;
    QLineEdit *edPessoa = nullptr;
    QToolButton *btPessoa = nullptr;
    QComboBox *cbProcurador = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btFiltrar = nullptr;
    QCheckBox *ckPendentes = nullptr;
    QPushButton *btImprimir = nullptr;
    // "A empresa possui sucessão tributária." with the links to the
    // predecessor and the successor of the current process's business.
    QLabel *lbSucessao = nullptr;

    QTabWidget *pcExecucao = nullptr;
    TGradeKolt *grdProcessos = nullptr;
    QToolButton *btExpandir = nullptr;
    QToolButton *btRetrair = nullptr;
    TPaginaDividasProcesso *paginaDividas = nullptr;

    // Details
    QLabel *lbProtocolo = nullptr;
    QLabel *lbProcesso = nullptr;
    QLabel *lbSequencia = nullptr;
    QLabel *lbLote = nullptr;
    QLabel *lbDevedor = nullptr;
    QLabel *lbInscricao = nullptr;
    QLabel *lbModulo = nullptr;
    QLabel *lbEnvio = nullptr;
    QLabel *lbRetorno = nullptr;
    QLabel *lbSituacao = nullptr;
    QLabel *lbValores = nullptr;
    QLineEdit *edProcesso = nullptr;
    QLineEdit *edProcessoAno = nullptr;
    QLineEdit *edProtocolo = nullptr;
    QLineEdit *edProtocoloAno = nullptr;
    QLineEdit *edCnj = nullptr;
    QLineEdit *edFederal = nullptr;
    QComboBox *cbSituacaoJuridica = nullptr;
    QDateTimeEdit *edDespacho = nullptr;
    QCheckBox *ckEmbargos = nullptr;
    QComboBox *cbVara = nullptr;
    QComboBox *cbProcuradorDetalhe = nullptr;
    QGroupBox *gbPagamentos = nullptr;
    QCheckBox *ckGarePago = nullptr;
    QCheckBox *ckHonorarioPago = nullptr;
    QLabel *lbPagamentoGare = nullptr;
    QLabel *lbPagamentoHonorario = nullptr;
    QLabel *lbLeilao = nullptr;
    QCheckBox *ckArrematado = nullptr;

    // Button panel
    QPushButton *btEditar = nullptr;
    QPushButton *btSalvar = nullptr;
    QPushButton *btCancelar = nullptr;
    QPushButton *btMemoria = nullptr;
    QPushButton *btIncluirAcordo = nullptr;

    TCicloCadastro &CicloDetalhes() { return Ciclo(); }
    // The drop-downs of actions and printing.
    TMenusProcessosExecucao *Menus() const { return FMenus; }

    // The pages of what hangs on the process beside its debts.
    TPaginaHistoricoProcesso *PaginaHistorico = nullptr;
    TPaginaDespesasProcesso *PaginaDespesas = nullptr;
    TPaginaPartesProcesso *PaginaPartes = nullptr;
    TPaginaGuiasProcesso *PaginaGuias = nullptr;
    TPaginaDocumentosProcesso *PaginaDocumentos = nullptr;
    TPaginaAcordosProcesso *PaginaAcordos = nullptr;

protected:
    void FormShow() override;
    void FormClose(TCloseAction &acao) override;
    bool AlteracoesPendentes() const override;
    void SalvarAlteracoes() override;
    void DescartarAlteracoes() override;
    // The details page's steps of the cycle (its buttons bound to it).
    void IniciarEdicao() override;
    void GravarRegistro(TOperacao operacao) override;
    void RegistroGravado() override;
    void EdicaoCancelada() override;
    void EstadoMudou() override;

private:
    void Construir();
    QWidget *PaginaProcessos();
    QWidget *PaginaDetalhes();
    void DefinirCampos();
    void PrepararFiltroRapido();
    void TipoFiltroMudou();
    void AbrirLista();
    void AtualizarDividas();
    void PaginaMudou(int indice);
    bool PodeSairDaPagina(int pagina);
    void MostrarDetalhes();
    TDetalhesProcesso DetalhesDigitados() const;
    void Memoria();
    void EscolherPessoa();
    void ProcessoMudou();
    void IrParaInscricao(const QString &inscricao);
    void MontarPaginasDoProcesso();
    void SubstituirPagina(int indice, QWidget *pagina);
    // Prepares one of those pages; false when it sent the clerk back to
    // the list.
    bool EntrarNaPaginaDoProcesso(int indice);
    bool VoltarAosProcessos();
    // Shows the agreements page; false when it sent the clerk back.
    bool EntrarNosAcordos();
    bool PodeIncluirAcordo() const;
    void AtualizarDividasDoAcordo(const QString &dividas);

    TParametrosProcessos FParametros;
    TConjuntoDados FProcessos;
    TSubSelecao FSubSelecao;
    int FLimite = 0;
    QString FFiltroRapido;
    bool FBuscaLote = false;
    int FLoteBusca = 0;
    int FPessoa = 0;
    QString FNomePessoa;
    TConstrutorDeFiltro FConstrutor;
    TConstrutorDeFiltro FConstrutorDividas;   // over the debts, filled on first use
    std::unique_ptr<TAtualizacaoDividasProcessos> FAtualizacao;
    TDetalhesProcesso FOriginal;
    int FPaginaAtual = 0;
    bool FTrocandoPagina = false;
    TMenusProcessosExecucao *FMenus = nullptr;

    // Rights, read once.
    bool FGerencia = false;
    bool FGereProcesso = false;
    bool FGereArrematacao = false;
    bool FPodeNumeroZero = false;
    bool FAlteraVara = false;
    bool FGereAcordo = false;
};

// The open instance, or null.
extern TfrmProcessosExecucao *frmProcessosExecucao;
