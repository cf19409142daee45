#pragma once

#include "Banco.h"
#include "PeticionamentoIntermediario.h"

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;
class TConjuntoDados;
class TGradeKolt;

// What the petition editor asks of other windows and of the clerk's file
// dialogs, one hook each; the program's own by default, a test's script
// in their place.
struct TEscolhasPeticao
{
    // The PDF files chosen in the file dialog ("Arquivo PDF|*.pdf"), one or
    // several; empty when cancelled.
    std::function<QStringList(QWidget *pai, bool varios)> ArquivosPDF;
    // The layout chooser of a document kind (1000 petition, 1001 CDA, 18
    // seizure): false when closed without a layout.
    std::function<bool(QWidget *pai, int tipo, int &layout, QString &descricao)> Layout;
    // The rich-text editor over the model's data: a new text or the text
    // given; false when the clerk dropped it.
    std::function<bool(QByteArray &texto, TConjuntoDados *dados, bool novo)> EditorTexto;
    // The stored PDFs the clerk picked from the query (ids and bytes).
    std::function<QList<QPair<QString, QByteArray>>(QWidget *pai, const QString &sql, const TValoresSQL &valores)>
        SelecionarPDF;
    // The intermediate profile chosen, -1 when none.
    std::function<int(QWidget *pai)> Perfil;
    // The update formula chosen for the run, 0 when none.
    std::function<int(QWidget *pai)> Formula;
    // The services of the model the window makes.
    std::function<TServicosPeticionamento()> Servicos;

    static TEscolhasPeticao Padrao();
};

// "Novo Peticionamento Intermediário": an intermediate petition composed
// for one or several execution processes, a stored draft edited, drafts
// answering subpoenas, or a loose petition filed outside the program; and,
// embedded without its buttons, the template of an intermediate petition
// profile. The window shows the petition model and runs what the model
// does not open: the rich-text editor, the PDF viewer, the layout chooser,
// the name and prefix prompts and the formula picker. Saving and sending
// run the model for every execution of the list, each one alone; the
// refusals are shown together.
class TfrmNovoPeticionamentoIntermediario : public QDialog
{
    Q_OBJECT

public:
    static inline const QString ChaveAcesso = QStringLiteral("KOLT_GERE_ENARQAE");

    explicit TfrmNovoPeticionamentoIntermediario(QWidget *pai = nullptr, bool perfil = false);
    ~TfrmNovoPeticionamentoIntermediario() override;

    // ---- How it opens (each checks the access key first)
    // A new petition for the executions (the list stays the caller's).
    static void NovaPeticao(const QList<TLotePeticionamento> &AExecucoes, QWidget *pai = nullptr);
    // A stored petition; true when it was stored again.
    static bool EditarPeticao(int AIDPeticionamento, int AIDExecucao, int AIDProcurador, const QString &ANumProcesso,
                              int ARascunho, QWidget *pai = nullptr);
    // Drafts answering the subpoenas (one id per execution); each stored
    // petition appends "petição=intimação" to AIntimacoes.
    static void RascunhoIntimacao(const QList<TLotePeticionamento> &AExecucoes, QStringList &AIntimacoes,
                                  QWidget *pai = nullptr);
    // A petition already filed outside the program.
    static void PeticaoAvulsa(int AIDExecucao, int AIDProcurador, const QString &ANrProcesso, QWidget *pai = nullptr);
    // Embedded in the profile window's panel, over the profile (0: a new one).
    static TfrmNovoPeticionamentoIntermediario *Incorporar(QWidget *AOwner, QWidget *AParent, int AIDPerfil);

    // The hooks every new window takes (tests replace them).
    static TEscolhasPeticao &Escolhas();

    TPeticionamentoIntermediario &Peticionamento() { return *FPeticionamento; }
    TConjuntoDados &cdsLog() { return *FLog; }
    bool OK() const { return FOK; }
    bool Avulsa() const { return FAvulsa; }
    bool DDVisible() const { return FDDVisible; }
    const QList<TLotePeticionamento> &Execucoes() const { return FExecucoes; }

    // ---- The actions (the buttons and menus call them)
    void SalvarOuEnviar(bool salvar);
    // An entry of the file sources, for the petition file or another file.
    void AdicionarArquivo(const QString &fonte, bool peticao);
    void RemoverSelecionados();
    void RemoverTodos();
    void RemoverParametrosPeticao();
    void RemoverParametrosArquivos(bool todos);
    void AbrirExterno();
    void VisualizarPeticao();
    void VisualizarArquivo();
    void EscolherPerfil();
    // The choice of a kind of petition, as the radio buttons make it.
    void DefinirTipo(TTipoPeticionamento tipo);
    // The choice in the class or type box; the request kind box.
    void ClasseEscolhida();
    void PedidoEscolhido();
    // The model shown again (after loading a petition or a profile).
    void MostrarModelo();

    // Fonts of the file menu (their texts).
    static inline const QString FonteLayoutPeticao = QStringLiteral("Layout de Petição");
    static inline const QString FonteLayoutCDA = QStringLiteral("Layout de CDA");
    static inline const QString FonteLayoutPenhora = QStringLiteral("Layout de Penhora");
    static inline const QString FonteCertidao = QStringLiteral("Certidão de Débitos");
    static inline const QString FonteEditor = QStringLiteral("Editor de Texto");
    static inline const QString FontePDF = QStringLiteral("Arquivo PDF Avulso");
    static inline const QString FonteDigitalizado = QStringLiteral("Documento Digitalizado");

    QRadioButton *rbIntermediario = nullptr;
    QRadioButton *rbDiversas = nullptr;
    QLineEdit *edtArquivoPeticao = nullptr;
    QToolButton *btnVisualizarPeticao = nullptr;
    QToolButton *btnRemoverParametros = nullptr;
    QToolButton *btnEscolherArquivo = nullptr;
    QLabel *lblTamanho = nullptr;
    QLabel *lblClasse = nullptr;
    QComboBox *cbClasse = nullptr;
    QComboBox *cbPedido = nullptr;
    QGroupBox *grpPartes = nullptr;
    TGradeKolt *grdPartes = nullptr;
    QWidget *pnlAvulsa = nullptr;
    QDateTimeEdit *dteDataPeticao = nullptr;
    QLineEdit *edtProtocolo = nullptr;
    QToolButton *btnAdicionar = nullptr;
    QPushButton *btnRemover = nullptr;
    TGradeKolt *grdArquivos = nullptr;
    QWidget *pnlBotoes = nullptr;
    QPushButton *btnPerfis = nullptr;
    QPushButton *btnSalvarRascunho = nullptr;
    QPushButton *btnPeticionar = nullptr;
    QPushButton *btnFechar = nullptr;
    // The file sources: Tag 0 the petition file, 1 the other files.
    QMenu *mnuArquivos = nullptr;
    QMenu *mnuGrade = nullptr;

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    void Montar();
    QWidget *MontarPeticao();
    QWidget *MontarArquivos();
    QMenu *MontarFontes(QWidget *pai);
    void PrepararFontes(bool peticao);
    void Iniciar();
    void PreencherListas();
    void PreencherClasses();
    void AtualizarArquivoPeticao();
    // The answer of a file step told to the clerk; true on success.
    bool Avisar(TRetornoArquivo retorno);
    void AdicionarPDFs(bool peticao);
    void AdicionarDigitalizados();
    int ModoAvulso();
    QList<int> LinhasSelecionadas() const;
    void ExibirModal();

    std::unique_ptr<TPeticionamentoIntermediario> FPeticionamento;
    TEscolhasPeticao FEscolhas;
    QList<TLotePeticionamento> FExecucoes;
    QStringList *FIntimacoes = nullptr;
    TConjuntoDados *FLog = nullptr;
    TConjuntoDados *FClasses = nullptr;
    TConjuntoDados *FTiposDiversos = nullptr;
    TConjuntoDados *FPedidos = nullptr;
    TConjuntoDados *FTiposDocumento = nullptr;
    bool FOK = false;
    bool FAvulsa = false;
    bool FDDVisible = false;
    bool FFontePeticao = false;
    // A loaded petition being shown: the request box is being cleared.
    bool FMostrando = false;
    QStringList FTempFiles;
};
