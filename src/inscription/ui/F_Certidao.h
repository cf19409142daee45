#pragma once

#include "Certidao.h"
#include "frmCicloCadastro.h"
#include "ModelosCertidao.h"

#include <QString>

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;
class TConjuntoDados;
class TGradeKolt;

// "Certidão de Débito": the certificate of debts of a property, a business
// or a person. Tab "Sistema" lists the inscription, "&Certidão" the debts a
// search found (grouped by taxpayer, competence and source) with the kind of
// certificate they give, "Certidões &Emitidas" the certificates emitted for
// the inscription and "&Modelos" the layouts that print them. The search
// and its rules are TPesquisaCertidao's; printing records the certificate
// (RegistrarCertidao) and stores its PDF on the emitted row. The layouts
// tab is the window's record cycle: a layout typed and not saved is asked
// about before the window closes.
class TF_Certidao : public TfrmCicloCadastro
{
    Q_OBJECT

public:
    explicit TF_Certidao(const TParametrosCertidao &parametros, QWidget *pai = nullptr);
    ~TF_Certidao() override;

    // The window as the menu opens it: refused with its message (and
    // EAbortado) when the stored UVEZ version is older than 9.22, unless
    // PesquisarDebitos ran before, or when a parameter cannot be read.
    static TF_Certidao *Criar(QWidget *dono);
    // Prints and stores the certificate of the inscription with only the
    // layout chooser shown (IImprimirCertidao): the emitted row's id, or -1.
    static int ImprimirCertidao(const QString &AInscricao, const QString &AModulo);

    // ---- Upper panel
    QWidget *pnlSuperior = nullptr;
    QComboBox *cbSistema = nullptr;
    QLineEdit *edInscricao = nullptr;
    QPushButton *btnProcessar = nullptr;
    QCheckBox *ckDividaAtiva = nullptr;
    QCheckBox *ckImobiliario = nullptr;
    QCheckBox *ckMobiliario = nullptr;
    QCheckBox *ckContribuicao = nullptr;
    QCheckBox *ckPrecoPublico = nullptr;
    QGroupBox *gbNatureza = nullptr;
    QCheckBox *ckTributaria = nullptr;
    QCheckBox *ckNaoTributaria = nullptr;
    QCheckBox *ckCarregarTodas = nullptr;
    QCheckBox *ckValidarInativas = nullptr;
    QWidget *pnlProcesso = nullptr;
    QLineEdit *edNumeroProcesso = nullptr;
    QLineEdit *edAnoProcesso = nullptr;
    QGroupBox *gbFiltro = nullptr;
    QRadioButton *rbImovelCompleto = nullptr;
    QRadioButton *rbDevedorEspecifico = nullptr;
    QComboBox *cbDevedor = nullptr;

    // ---- Tabs
    QTabWidget *pgCertidao = nullptr;
    QWidget *tsSistema = nullptr;
    QWidget *tsCertidao = nullptr;
    QWidget *tsEmitidas = nullptr;
    QWidget *tsModelos = nullptr;
    TGradeKolt *grdInscricoes = nullptr;
    QLabel *lblTipoCertidao = nullptr;
    QLabel *lblRegimes = nullptr;
    TGradeKolt *grdResultado = nullptr;
    QCheckBox *ckEscrituracao = nullptr;
    QGroupBox *gbLacunas = nullptr;
    TGradeKolt *grdLacunas = nullptr;
    TGradeKolt *grdEmitidas = nullptr;

    // ---- "&Modelos"
    TGradeKolt *grdModelos = nullptr;
    QLineEdit *edDescricao = nullptr;
    QPlainTextEdit *mmAplicacao = nullptr;
    QComboBox *cbTipoImpressao = nullptr;
    QComboBox *cbTipoNumeracao = nullptr;
    QComboBox *cbModulo = nullptr;
    QPushButton *btnParam = nullptr;
    QPushButton *btnOpcoes = nullptr;
    QPushButton *btnNovo = nullptr;
    QPushButton *btnEditarDescricao = nullptr;
    QPushButton *btnEditarLayout = nullptr;
    QPushButton *btnExcluir = nullptr;
    QPushButton *btnVisualizar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QMenu *mnOpcoes = nullptr;
    QAction *mnCopiar = nullptr;
    QAction *mnExportar = nullptr;
    QAction *mnImportar = nullptr;
    QAction *mnExibirInativos = nullptr;
    QAction *mnAtivacao = nullptr;

    // ---- Buttons
    QWidget *pnlBotoes = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnCodigo = nullptr;
    QMenu *mnCodigo = nullptr;
    QAction *acGerarCodigo = nullptr;
    QAction *acValidarCertidao = nullptr;
    QPushButton *btnExpandir = nullptr;
    QPushButton *btnRecolher = nullptr;
    QPushButton *btnFechar = nullptr;

    // ---- Actions (also the buttons' handlers)
    void SistemaMudou();
    void InscricaoDigitada();
    void SairInscricao();
    void CarregarTodasClick();
    void ProcessarClick();
    void ImprimirClick();
    void GerarCodigoClick();
    void ValidarCertidaoClick();
    void NovoModeloClick();
    void EditarDescricaoClick();
    void SalvarModeloClick();
    void CancelarModeloClick();
    void ExcluirModeloClick();
    void EditarLayoutClick();
    void VisualizarModeloClick();
    void ParamClick();
    void CopiarModeloClick();
    void ImportarModelo(const QString &arquivo);
    void ExportarModelo(const QString &arquivo);
    void ExibirInativosClick();
    void AtivacaoClick();

    TSistemaCertidao Sistema() const;
    const TPesquisaCertidao &Pesquisa() const { return *FPesquisa; }
    bool Pesquisado() const { return FPesquisado; }
    // The id of the last certificate emitted here; -1 before any.
    int UltimaCertidao() const { return FUltimaCertidao; }
    TConjuntoDados &Debitos() const { return *FDebitos; }
    TConjuntoDados &Modelos() const { return *FModelos; }
    TConjuntoDados &Emitidas() const { return *FEmitidas; }
    bool EditandoModelo() const { return Ciclo().EmEdicao(); }

protected:
    void FormShow() override;
    // The layouts tab's steps of the cycle.
    void IniciarInsercao() override;
    void IniciarEdicao() override;
    void GravarRegistro(TOperacao operacao) override;
    void RegistroGravado() override;
    void EdicaoCancelada() override;
    void ExcluirRegistro() override;
    void EstadoMudou() override;

private:
    void CriarSuperior();
    QWidget *CriarAbaCertidao();
    QWidget *CriarAbaModelos();
    void CriarBotoes();
    void DefinirInscricao();
    void DesligarLista();
    void ListaMudou();
    void CarregarDevedores();
    void LimparResultados();
    void MostrarResultados(bool comLacunas);
    void AbaMudou(int indice);
    void AjustarAbas();
    void AjustarBotoes();
    TOpcoesCertidao Opcoes() const;
    void ImprimirCertidaoAtual();
    void ImprimirEmitida();
    void CarregarEmitidas();
    int ChaveInscricao() const;
    // "&Modelos"
    void CarregarModelos(int referencial);
    void ModeloMudou();
    void LigarCicloModelos();
    int ModeloAtual() const;
    void ImprimirModelo(int modo);
    QList<TConjuntoDados *> ConjuntosImpressao() const;
    int Natureza() const;

    TParametrosCertidao FParametros;
    std::unique_ptr<TPesquisaCertidao> FPesquisa;
    std::unique_ptr<TConjuntoDados> FInscricoes;
    std::unique_ptr<TConjuntoDados> FDebitos;
    std::unique_ptr<TConjuntoDados> FBase;
    std::unique_ptr<TConjuntoDados> FCertidao;
    std::unique_ptr<TConjuntoDados> FProcesso;
    std::unique_ptr<TConjuntoDados> FLacunas;
    std::unique_ptr<TConjuntoDados> FEmitidas;
    std::unique_ptr<TConjuntoDados> FModelos;
    TLayoutCertidao FModelo;
    QString FCondicaoTodas;     // the composer's condition of "Carregar todas as Inscrições"
    int FModeloGravado = 0;
    bool FPesquisado = false;
    bool FGerencia = false;
    bool FSemPreview = false;
    int FUltimaCertidao = -1;
};
