#pragma once

#include "DocumentosExecucao.h"
#include "F_Padrao.h"

#include <QImage>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTextDocument;
class QTextEdit;
class QToolBar;
class QToolButton;
class TfrmVisualizarPDF;

// Asks the clerk for a file: the dialog's title, its Qt filter and the name
// offered. An empty answer is a cancelled dialog.
using TEscolherArquivoDocumento =
    std::function<QString(QWidget *pai, const QString &titulo, const QString &filtro, const QString &nome)>;

// "Documentos Digitalizados": the scanned documents of one record (and of
// its debts and occurrences) as a column of cards beside a page that shows
// the current one by its kind: PDF, picture, text, or a page that only
// offers to open it. Always embedded in a tab of another window. The rules
// live in TDocumentosExecucao; this window shows them.
class TfrmDocumentosDigitalizados : public TfrmBase
{
    Q_OBJECT

public:
    explicit TfrmDocumentosDigitalizados(QWidget *pai = nullptr);

    // A window filling AParent (which owns it), shown at once.
    // ANavegacao shows the previous/next-record buttons.
    static TfrmDocumentosDigitalizados *CreateFrame(QWidget *AParent, bool ANavegacao);

    // Shows the documents of a record: its owner table and id, the manage
    // and query rights, the text that names the record in the audit lines
    // and the module that stored them (empty: the running one).
    void FrameOn(const QString &ATabela, qint64 AIdOrigem, bool AGerencia, bool APesquisa,
                 const QString &AAuditar = QString(), const QString &AModuloOrigem = QString());

    // Run after a document was added or removed.
    std::function<void(TfrmDocumentosDigitalizados *)> OnAdicionar;
    std::function<void(TfrmDocumentosDigitalizados *)> OnRemover;

    // The previous/next-record buttons; the owner connects them.
    QToolButton *btnRegistroAnterior = nullptr;
    QToolButton *btnRegistroProximo = nullptr;

    // How the open and save dialogs are asked (nullptr: Qt's file dialogs).
    // Tests script them.
    static void DefinirDialogosArquivo(TEscolherArquivoDocumento abrir, TEscolherArquivoDocumento salvar);

    const TDocumentosExecucao &Documentos() const { return FDocumentos; }

protected:
    void resizeEvent(QResizeEvent *evento) override;

private:
    void Montar();
    QWidget *MontarPaginas();
    QWidget *MontarEdicao();
    QWidget *MontarBotoes();

    void AtualizarLista();
    void ModoNavegacao();
    void ModoEdicao();
    void AtualizarBotoes();
    void IrPara(int linha);
    void MostrarDocumento();
    void MostrarArquivo(const QByteArray &conteudo, const QString &extensao, const QString &descricao);
    bool MostrarPDF(const QByteArray &conteudo);
    bool MostrarImagem(const QByteArray &conteudo);
    bool MostrarTexto(const QByteArray &conteudo, TArquivosSuportados tipo);
    void MostrarOutros(const QString &extensao, const QString &descricao, qint64 tamanho);
    void MostrarPaineis(const QString &extensao, const QString &descricao, qint64 tamanho);
    void AjustarImagem();

    void AdicionarClick();
    void EditarClick();
    void ArquivoClick();
    void SalvarClick();
    void CancelarClick();
    void RemoverClick();
    void ExportarClick();
    void AbrirClick();
    void FecharClick();

    TDocumentosExecucao FDocumentos;
    bool FNavegacao = false;
    QImage FImagem;

    QListWidget *lstCards = nullptr;
    QStackedWidget *pgcDocumento = nullptr;
    QWidget *tsVazio = nullptr;
    QWidget *tsImagem = nullptr;
    QWidget *tsPDF = nullptr;
    QWidget *tsTexto = nullptr;
    QWidget *tsOutros = nullptr;
    QWidget *tsSemAcesso = nullptr;
    QLabel *lblSemAcesso = nullptr;
    QLabel *imgDocumento = nullptr;
    QTextEdit *rchDocumento = nullptr;
    QTextDocument *FDocumentoTexto = nullptr;   // the text on screen, owned here
    TfrmVisualizarPDF *FormPDF = nullptr;

    QWidget *pnlPaineis = nullptr;
    QLabel *lblNome = nullptr;
    QLabel *lblTamanho = nullptr;
    QLabel *lblTipo = nullptr;
    QLabel *lblAbreCom = nullptr;

    QPushButton *btnIconeOutros = nullptr;
    QLabel *lblNomeOutros = nullptr;
    QLabel *lblTamanhoOutros = nullptr;
    QLabel *lblTipoOutros = nullptr;
    QPushButton *btnAbrirCom = nullptr;
    QLabel *lblSemPrograma = nullptr;

    QToolBar *tbArquivo = nullptr;
    QToolBar *tbNavegacao = nullptr;
    QAction *acAtualizar = nullptr;
    QAction *acExportar = nullptr;
    QAction *acAbrir = nullptr;
    QAction *acPrimeiro = nullptr;
    QAction *acAnterior = nullptr;
    QAction *acProximo = nullptr;
    QAction *acUltimo = nullptr;
    QLabel *lblStatus = nullptr;

    QWidget *pnlEdicao = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QPushButton *btnArquivo = nullptr;

    QPushButton *btnAdicionar = nullptr;
    QPushButton *btnEditar = nullptr;
    QPushButton *btnRemover = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnFechar = nullptr;
};
