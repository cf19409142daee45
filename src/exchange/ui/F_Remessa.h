#pragma once

#include "CicloCadastro.h"
#include "ConjuntoDados.h"
#include "ExecucaoLote.h"
#include "F_Padrao.h"
#include "F_Remessa_Opcoes.h"
#include "GeracaoRemessa.h"
#include "LayoutsRemessa.h"
#include "MotorRemessa.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class TConstrutorDeFiltro;
class TDicionario_Dados;
class TGradeDicionario;
class TGradeKolt;
class TParcelasRemessa;

// "Arquivo Remessa": the remittance layouts ("Ar&quivos"), their sections,
// steps and parameters ("S&eções"), the register rows a run covers ("Dados
// Cadas&trais") and the log of the last run ("Erros"). Layouts and steps
// each run on a record cycle; the rules live in LayoutsRemessa.h,
// MotorRemessa.h and GeracaoRemessa.h.
class TF_Remessa : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TF_Remessa(QWidget *pai = nullptr);
    ~TF_Remessa() override;

    // The layout under the grid's cursor; 0 when none.
    int LayoutAtual() const;

    // The actions of the bottom bar on the current page, inside the
    // window's error boundary.
    void NovoClick();
    void EditarClick();
    void ExcluirClick();
    void SalvarClick();
    void CancelarClick();
    // "&Gerar": asks the file (or takes the one given), the parameters,
    // runs the layout and shows the closing message.
    void GerarClick(const QString &arquivo = QString());
    // Selects an entry of the section list.
    void SelecionarSecao(int indice);

    QTabWidget *pgcPaginas = nullptr;
    QWidget *tsArquivos = nullptr;
    QWidget *tsSecoes = nullptr;
    QWidget *tsDados = nullptr;
    QWidget *tsErros = nullptr;
    // "Ar&quivos"
    QStackedWidget *stkArquivos = nullptr;
    TGradeKolt *grdLayouts = nullptr;
    QCheckBox *ckLerTodos = nullptr;
    QSpinBox *edNumero = nullptr;
    QLineEdit *edNome = nullptr;
    QLineEdit *edNomeArquivo = nullptr;
    QSpinBox *edColunas = nullptr;
    QSpinBox *edFaixaColuna = nullptr;
    QSpinBox *edFaixaTamanho = nullptr;
    QSpinBox *edCabecalhos = nullptr;
    QSpinBox *edDetalhes = nullptr;
    QSpinBox *edRodapes = nullptr;
    QComboBox *cbOrigem = nullptr;
    QComboBox *cbOrdem = nullptr;
    QComboBox *cbTipoClassificacao = nullptr;
    QLineEdit *edNSA = nullptr;
    // "S&eções"
    QListWidget *lstSecoes = nullptr;
    QStackedWidget *stkItens = nullptr;
    TGradeKolt *grdPassos = nullptr;
    QSpinBox *edPasso = nullptr;
    QLineEdit *edResulta = nullptr;
    QPlainTextEdit *memExpressao = nullptr;
    QLineEdit *edVariavel = nullptr;
    QComboBox *cbTipoVariavel = nullptr;
    QSpinBox *edTamanho = nullptr;
    QSpinBox *edDecimais = nullptr;
    QLineEdit *edDescricao = nullptr;
    // "Dados Cadas&trais": the register grid (the dictionary's rows of the
    // data source's register table, under the register filter) and the
    // instalments of its current row, grouped by tax and carnê.
    TGradeKolt *grdCadastro = nullptr;
    QCheckBox *ckLerTodosCadastro = nullptr;
    QPushButton *btnAnteriorCadastro = nullptr;
    QPushButton *btnPosteriorCadastro = nullptr;
    QPushButton *btnFiltrarCadastro = nullptr;
    TGradeKolt *grdParcelas = nullptr;
    QPushButton *btnAnteriorParcelas = nullptr;
    QPushButton *btnPosteriorParcelas = nullptr;
    QPushButton *btnGerarDados = nullptr;
    QPushButton *btnFiltrarParcelas = nullptr;
    // "Erros"
    QPlainTextEdit *memErros = nullptr;
    // The bottom bar.
    QWidget *pnlBotoes = nullptr;
    QPushButton *btnNovo = nullptr;
    QPushButton *btnEditar = nullptr;
    QPushButton *btnExcluir = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnGerar = nullptr;
    QPushButton *btnAnterior = nullptr;
    QPushButton *btnPosterior = nullptr;
    QPushButton *btnAtualizar = nullptr;
    QPushButton *btnOpcoes = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnFechar = nullptr;

    TConjuntoDados FLayouts;
    TConjuntoDados FPassos;
    // The register grid's rows; null until the data page is prepared.
    TConjuntoDados *DadosCadastro() const;
    TParcelasRemessa &Parcelas() { return *FParcelas; }

    // The data page's buttons.
    void FiltrarCadastroClick();
    void FiltrarParcelasClick();
    void MoverCadastro(int passo);
    void MoverParcelas(int passo);
    // The bottom bar's previous and next layout, and refresh.
    void MoverLayout(int passo);
    void AtualizarClick();
    // "&Imprimir": the layout's structure (TQReport1_Remessa).
    void ImprimirClick();
    // "&Opções": copies, exports and imports (TF_Remessa_Opcoes).
    void OpcoesClick();
    TF_Remessa_Opcoes::TContexto ContextoOpcoes() const;
    // After the options: the lists read again, the copy or import shown.
    void OpcoesDepois(const TF_Remessa_Opcoes &opcoes);

protected:
    void FormShow() override;
    bool AlteracoesPendentes() const override;
    void SalvarAlteracoes() override;
    void DescartarAlteracoes() override;

private:
    QWidget *CriarPaginaArquivos();
    QWidget *CriarPaginaSecoes();
    QWidget *CriarPaginaDados();
    QWidget *CriarBarra();
    void PrepararCiclos();
    void AtualizarLayouts(int manter = 0);
    void LayoutMudou();
    void AtualizarLista();
    void AbrirPassos();
    void PrepararDados();
    void CadastroMudou();
    void BotoesDados();
    void PrepararMotor();
    void Botoes();
    bool PaginaSecoes() const;
    QString CodigoSelecionado() const;
    void MostrarLayout(const TLayoutRemessa &layout);
    TLayoutRemessa LerLayout() const;
    void MostrarItem(const TItemRemessa &item);
    TItemRemessa LerItem() const;
    void AtualizarOrdem();
    bool PodeMudarPagina(int pagina);
    TCadastroRemessa Cadastro() const;

    TMotorRemessa FMotor;
    TCicloCadastro FCicloLayout;
    TCicloCadastro FCicloItem;
    TLayoutRemessa FLayout;   // the layout edited or shown
    TItemRemessa FItem;       // the step or parameter edited
    std::unique_ptr<TParcelasRemessa> FParcelas;
    std::unique_ptr<TConstrutorDeFiltro> FFiltroParcelas;
    std::unique_ptr<TDicionario_Dados> FDicionario;
    std::unique_ptr<TGradeDicionario> FGradeDicionario;
    int FNumArquivo = 0;          // the layout the data page was prepared for
    QString FOrdemCadastro;       // the register grid's order chosen by the clerk
    TLoteUnico FLoteUnico;
    QString FChavePesquisa;
    QString FChaveGerencia;
    int FPaginaAtual = 0;
    bool FMudandoPagina = false;
};
