#pragma once

#include "CicloCadastro.h"
#include "frmCicloCadastro.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTextEdit;
class TConjuntoDados;
class TGradeKolt;

// "Gerador de Layout de E-Mail": the e-mail data sources ("Fonte de
// Dados", with their columns' key and e-mail marks on "Campos") and the
// layouts ("Layout (E-mail)": the list, the details, the parameters, the
// attachments, the source's rows and the merged preview), from which a
// sending starts. The sources run on the window's cycle; the layouts and
// their parameters each on a cycle of their own. The rules live in
// CadastroEmail.h.
class TfrmGeradorEmail : public TfrmCicloCadastro
{
    Q_OBJECT

public:
    explicit TfrmGeradorEmail(QWidget *pai = nullptr);

    // The administration module's schema holds the e-mail tables (9.2 on).
    static bool VersaoPermitida();
    static const QString MensagemVersao;

    // ---- Main pages
    QTabWidget *pcPrincipal = nullptr;
    QWidget *tsFonteDados = nullptr;
    QWidget *tsLayout = nullptr;

    // ---- "Fonte de Dados"
    QTabWidget *pcFonte = nullptr;
    QWidget *tsFontes = nullptr;
    QWidget *tsCampos = nullptr;
    QStackedWidget *pnlFontes = nullptr;
    TGradeKolt *grdFontes = nullptr;
    TConjuntoDados *quFontes = nullptr;
    QWidget *pnlEdicao = nullptr;
    QLineEdit *edNomeArquivo = nullptr;
    QComboBox *cbModulo = nullptr;      // in "UVEZ"
    QLabel *lblModulo = nullptr;        // elsewhere
    QPlainTextEdit *edSelect = nullptr;
    QPlainTextEdit *edWhere = nullptr;
    QPushButton *btnSelect = nullptr;
    QPushButton *btnWhere = nullptr;
    QLabel *lblTituloCampos = nullptr;
    TGradeKolt *grdCampos = nullptr;
    TConjuntoDados *quCampos = nullptr;
    QPushButton *btnNovo = nullptr;
    QPushButton *btnEditar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnExcluir = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnValidarSQL = nullptr;
    QPushButton *btnFechar = nullptr;

    // ---- "Layout (E-mail)"
    QTabWidget *pcLayout = nullptr;
    QWidget *tsEmail = nullptr;
    QWidget *tsDetalhes = nullptr;
    QWidget *tsParametros = nullptr;
    QWidget *tsAnexo = nullptr;
    QWidget *tsDados = nullptr;
    QWidget *tsVisualizacao = nullptr;
    TGradeKolt *grdLayouts = nullptr;
    TConjuntoDados *quLayouts = nullptr;
    QWidget *pnlDetalhes = nullptr;
    QLineEdit *edNomeEmail = nullptr;
    QLineEdit *edAssunto = nullptr;
    QComboBox *cbFonte = nullptr;
    QLineEdit *edReplyTo = nullptr;
    QLineEdit *edCC = nullptr;
    QLineEdit *edCCO = nullptr;
    QLabel *lblReplyTo = nullptr;
    QLabel *lblCC = nullptr;
    QLabel *lblCCO = nullptr;
    QPushButton *btnReplyTo = nullptr;
    QPushButton *btnCC = nullptr;
    QPushButton *btnCCO = nullptr;
    TGradeKolt *grdCamposFonte = nullptr;
    TConjuntoDados *quCamposFonte = nullptr;
    TGradeKolt *grdParametros = nullptr;
    TConjuntoDados *quParametros = nullptr;
    QWidget *pnlParametro = nullptr;
    QLineEdit *edNomeParametro = nullptr;
    QLineEdit *edDsParametro = nullptr;
    QLineEdit *edVlParametro = nullptr;
    QPushButton *btnNovoParametro = nullptr;
    QPushButton *btnEditarParametro = nullptr;
    QPushButton *btnExcluirParametro = nullptr;
    QPushButton *btnSalvarParametro = nullptr;
    QPushButton *btnCancelarParametro = nullptr;
    TGradeKolt *grdAnexos = nullptr;
    TConjuntoDados *quAnexos = nullptr;
    QPushButton *btnAdicionarAnexo = nullptr;
    QPushButton *btnRemoverAnexo = nullptr;
    TGradeKolt *grdDados = nullptr;
    TConjuntoDados *quDados = nullptr;
    QCheckBox *chkIndividual = nullptr;
    QPushButton *btnEnviarEmail = nullptr;
    QTextEdit *txtVisualizacao = nullptr;
    QPushButton *btnNovoLayout = nullptr;
    QPushButton *btnEditarLayout = nullptr;
    QPushButton *btnLayout = nullptr;
    QPushButton *btnExcluirLayout = nullptr;
    QPushButton *btnImprimirLayout = nullptr;
    QPushButton *btnFecharLayout = nullptr;
    QPushButton *btnSalvarLayout = nullptr;
    QPushButton *btnCancelarLayout = nullptr;

    TCicloCadastro &CicloLayout() { return FCicloLayout; }
    TCicloCadastro &CicloParametro() { return FCicloParametro; }

    // ---- Actions (the buttons run them inside the error boundary)
    void ValidarSQLClick();
    void SairDoTextoSQL(QPlainTextEdit *caixa);
    void ImprimirClick();
    void MarcaClick(int linha, bool chave);
    // A cell of the fields grid the clerk changed in place.
    void CampoAlterado(int linha, const QString &campo, const QString &descricao);
    void EditarCorpoClick();
    void AlternarLista(QLineEdit *lista);
    void AdicionarAnexo(const QString &caminho);
    void RemoverAnexoClick();
    void ExcluirParametroClick();
    void EnviarEmailClick();
    // The file the attachment button asks for (a test sets it).
    std::function<QString()> EscolherAnexo;
    // The editor of a body (a test sets it): true and the text when kept.
    std::function<bool(QByteArray &, int, const QByteArray &, int)> EditarCorpo;

protected:
    void FormShow() override;
    void GravarRegistro(TOperacao operacao) override;
    void IniciarInsercao() override;
    void IniciarEdicao() override;
    void RegistroGravado() override;
    void EdicaoCancelada() override;
    void ExcluirRegistro() override;
    void EstadoMudou() override;
    bool AlteracoesPendentes() const override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void SalvarAlteracoes() override;
    void DescartarAlteracoes() override;

private:
    QWidget *MontarFontes();
    QWidget *MontarLayouts();
    void LigarCiclos();
    void AbrirFontes(int idArquivo = 0);
    void AbrirCampos();
    void AbrirLayouts(int idEmail = 0);
    void AbrirCamposFonte(int idArquivo);
    void AbrirParametros();
    void AbrirAnexos();
    void AbrirDados();
    void MostrarVisualizacao();
    void MostrarDetalhes();
    void BotoesLayout();
    int IdFonteAtual() const;
    int IdLayoutAtual() const;
    void PaginaPrincipalMudou(int nova);
    void PaginaFonteMudou(int nova);
    void PaginaLayoutMudou(int nova);
    void Voltar(QTabWidget *paginas, int anterior);
    void MostrarPagina(QWidget *pagina);
    bool Executar(const std::function<void()> &acao, const QString &titulo = QString());

    TCicloCadastro FCicloLayout;
    TCicloCadastro FCicloParametro;
    bool ModuloAdministracao = false;
    QString oldValue;
    int IDArquivo = 0;
    int idEmail = 0;
    int FIdParametro = 0;
    int FIdLayoutGravado = 0;
    bool Cancelar = false;
    bool FVoltando = false;
    int FAbaPrincipal = 0;
    int FAbaFonte = 0;
    int FAbaLayout = 0;
};
