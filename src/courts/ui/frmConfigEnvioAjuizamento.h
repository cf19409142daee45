#pragma once

#include "CicloCadastro.h"
#include "ConfigEnvioAjuizamento.h"
#include "F_Padrao.h"

#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QSpinBox;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class TConjuntoDados;
class TGradeKolt;
class TTJSPWebService;

// "Configurações de Execução Eletrônica": the settings of electronic
// filing, tab by tab, and the synchronisation of the São Paulo court's
// reference tables. The rules and the writing live in
// TConfigEnvioAjuizamento and TSincronizacaoTJSP; the window shows and
// collects.
class TfrmConfigEnvioAjuizamento : public TF_Padrao
{
    Q_OBJECT

public:
    enum TAba { abaGeral, abaForo, abaCompetencia, abaClasse, abaAssunto, abaAcessorios, abaIntimacoes, abaEventos };

    // As a module window of the menu.
    explicit TfrmConfigEnvioAjuizamento(QWidget *dono);
    // Embedded: borderless, filling pai.
    TfrmConfigEnvioAjuizamento(QWidget *dono, QWidget *pai);
    ~TfrmConfigEnvioAjuizamento() override;

    void LerConfiguracoes();
    // Saves the tab (0 to 7); tabs 5 and 7 save nothing.
    void Salvar(int AIDCampo);

    bool SaoPaulo() const { return FSaoPaulo; }

    // ---- Controls (tests reach them)
    QTabWidget *pcAbas = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnFechar = nullptr;
    QPushButton *btnSincronizar = nullptr;
    QPushButton *btnSituacao = nullptr;
    QLineEdit *edtNome = nullptr;
    QLineEdit *edtLogradouro = nullptr;
    QLineEdit *edtNumero = nullptr;
    QLineEdit *edtComplemento = nullptr;
    QLineEdit *edtBairro = nullptr;
    QLineEdit *edtMunicipio = nullptr;
    QLineEdit *edtUF = nullptr;
    QLineEdit *edtCEP = nullptr;
    QLineEdit *edtCNPJ = nullptr;
    QLabel *lblCertificado = nullptr;
    QLineEdit *edtCertificado = nullptr;
    QLineEdit *edtUsuario = nullptr;
    QLabel *lblSenha = nullptr;
    QLineEdit *edtSenha = nullptr;
    QCheckBox *chkProxy = nullptr;
    QLineEdit *edtProxy = nullptr;
    QStackedWidget *pcEstado = nullptr;
    QCheckBox *chkAssinarCDA = nullptr;
    QLineEdit *edtCertificadoCDA = nullptr;
    QCheckBox *chkGerarPeticao = nullptr;
    QLineEdit *edtLocalidadeRJ = nullptr;
    QLineEdit *edtClasseRJ = nullptr;
    QLineEdit *edtCompetenciaRJ = nullptr;
    QLineEdit *edtAssuntoRJ = nullptr;
    // Co-responsible party types per module and the attorney binding: kept
    // hidden, read and written with the tab.
    QGroupBox *gbCoResponsaveis = nullptr;
    QListWidget *lstMobiliario = nullptr;
    QListWidget *lstImobiliario = nullptr;
    QListWidget *lstPrecosPublicos = nullptr;
    QCheckBox *chkAdicionarTitular = nullptr;
    QGroupBox *gbProcurador = nullptr;
    QCheckBox *chkVincularProcurador = nullptr;
    TGradeKolt *grdPartes = nullptr;
    QLineEdit *edtTipoParte = nullptr;
    QComboBox *cbExclusivo = nullptr;
    QSpinBox *spnOrdem = nullptr;
    QComboBox *cbTodos = nullptr;
    QPushButton *btnEditarParte = nullptr;
    QPushButton *btnSalvarParte = nullptr;
    QPushButton *btnCancelarParte = nullptr;
    QLabel *lblForo = nullptr;
    QLabel *lblCompetencia = nullptr;
    QLabel *lblClasse = nullptr;
    QLabel *lblAssunto = nullptr;
    TGradeKolt *grdForos = nullptr;
    TGradeKolt *grdVaras = nullptr;
    TGradeKolt *grdClasses = nullptr;
    // "Assunto Principal": a lookup over the subject list (qryAssuntos)
    // that moves the list's current row with it.
    QComboBox *cbAssunto = nullptr;
    TGradeKolt *grdTributos = nullptr;
    QPushButton *btnVincular = nullptr;
    QPushButton *btnDesvincular = nullptr;
    QTabWidget *pcAcessorios = nullptr;
    TGradeKolt *grdCategorias = nullptr;
    TGradeKolt *grdTiposPeticao = nullptr;
    TGradeKolt *grdTiposDocumento = nullptr;
    QCheckBox *chkArquivar = nullptr;
    QComboBox *cbMotivo = nullptr;
    QLineEdit *edtClassificacao = nullptr;
    QLineEdit *edtObservacao = nullptr;
    QLineEdit *edtPalavraChave = nullptr;
    QPushButton *btnAdicionarPalavra = nullptr;
    QPushButton *btnRemoverPalavra = nullptr;
    QListWidget *lstPalavras = nullptr;
    QButtonGroup *rgAtribuicao = nullptr;
    TGradeKolt *grdEventos = nullptr;
    QPushButton *btnNovoEvento = nullptr;
    QPushButton *btnEditarEvento = nullptr;
    QPushButton *btnAtivarEvento = nullptr;
    QProgressBar *pbSincronizacao = nullptr;

    TConjuntoDados *qryForos = nullptr;
    TConjuntoDados *qryVaras = nullptr;
    TConjuntoDados *qryClasses = nullptr;
    TConjuntoDados *qryAssuntos = nullptr;
    TConjuntoDados *qryTributos = nullptr;
    TConjuntoDados *qryCategorias = nullptr;
    TConjuntoDados *qryTiposPeticao = nullptr;
    TConjuntoDados *qryTiposDocumento = nullptr;
    TConjuntoDados *qryEventos = nullptr;
    TConjuntoDados *qryPartes = nullptr;

protected:
    bool AlteracoesPendentes() const override;
    void SalvarAlteracoes() override;
    void DescartarAlteracoes() override;

private:
    void Montar();
    QWidget *MontarGeral();
    QWidget *MontarLista(const QString &titulo, QLabel *&painel, TGradeKolt *&grade, TConjuntoDados *&dados);
    QWidget *MontarAssunto();
    QWidget *MontarCoResponsaveis();
    QWidget *MontarProcurador();
    // The party types of each module's list, checked as stored.
    void LerCoResponsaveis(const TDadosGeralAjuizamento &dados);
    void AbrirAssuntos();
    QWidget *MontarAcessorios();
    QWidget *MontarIntimacoes();
    QWidget *MontarEventos();
    TGradeKolt *NovaGrade(TConjuntoDados *&dados, const QString &nome);
    void Abrir(TConjuntoDados *dados, const QString &sql, const QList<std::pair<QString, QString>> &rotulos);

    // The four current values and their panels.
    void MostrarAtuais();
    // Entering a tab: false refuses the change.
    bool PodeEntrar(int aba);
    void Entrar(int aba);
    void AbaMudou(int aba);
    void AtualizarBotoes();
    void LerIntimacoes();
    void LerPalavras();
    void LerEventos();
    // "&Inativar" with picture 10 for an active type, "&Ativar" with 11.
    void MostrarAtivarEvento();
    // "Partes do Processo": the list, the editors of its current row and
    // their buttons, in the record cycle FCicloPartes.
    QWidget *MontarPartes();
    void LerPartes();
    void MostrarParte();
    void GravarParte();
    void AtualizarPartes();

    void EscolherCertificado(QLineEdit *edit);
    void Sincronizar();
    void Vincular();
    void Desvincular();
    void AlternarExibir(TGradeKolt *grade, TConjuntoDados *dados, TConfigEnvioAjuizamento::TListaExibir lista,
                        const QString &campoId, const QModelIndex &indice);
    void NovoEvento();
    void EditarEvento();
    void AtivarEvento();
    // Saves the tab of a vara row (with the notice of a new local court).
    void SalvarVara();
    TTJSPWebService &Cliente();

    bool FSaoPaulo = false;
    QString FForo;
    QString FCompetencia;
    QString FClasse;
    QString FAssunto;
    int FAbaAtual = 0;
    bool FAlterado = false;     // tab 0 or 6 holds edits not saved
    TCicloCadastro FCicloPartes;
    bool FLendo = false;
    std::unique_ptr<TTJSPWebService> FWebService;
};

// Registers the window under its class name.
void RegistrarJanelaConfigEnvioAjuizamento();
