#pragma once

#include <QByteArray>
#include <QDialog>
#include <QPointer>
#include <QString>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QMenuBar;
class QStatusBar;
class TConjuntoDados;
class TEditorPaginado;
class TModelosDocumento;

// "Editor": the word processor of the petitions' texts. Edits RTF on its
// pages, keeps reusable models per module and document type, inserts the
// merge marks of the petition's data ("[[" field "]]"), parameters
// ("<[" name "]>"), dates, page numbers and the client's data. Each class
// operation opens one window for the call.
class TfrmEditor : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmEditor(QWidget *pai = nullptr);
    ~TfrmEditor() override;

    // An empty text (the default model of the module and type when there is
    // one); on acceptance stream receives the RTF.
    static bool NovoRTF(int tipoDocumento, QByteArray &stream, TConjuntoDados *dados);
    // The stream's text; on acceptance it is replaced by the new RTF.
    static bool EditarRTF(int tipoDocumento, QByteArray &stream, TConjuntoDados *dados);
    // Without a window: the stream's RTF merged, its parameters asked and
    // written as a PDF in its place.
    static bool ConverterRTFparaPDF(int tipoDocumento, QByteArray &stream, TConjuntoDados *dados);
    static bool ValidarTamanhoArquivo(int tipoDocumento, qint64 tamanhoMaximo, qint64 tamanhoPorPagina,
                                      const QByteArray &stream, TConjuntoDados *dados);
    // The text read-only, modal; no models, "&Salvar", "&Limpar" nor
    // "Validar".
    static void Visualizar(const QByteArray &stream);

    // Stores the type and data set; "Campos do cadastro" only with a data
    // set; a new text starts from the default model.
    void Iniciar(int tipoDocumento, TConjuntoDados *dados, bool novo);
    void CarregarRTF(const QByteArray &rtf);
    QByteArray RTF() const;

    // ---- The menu commands.
    void Salvar();
    void SalvarComo();
    void Limpar();
    void Validar();
    void InserirCampo(const QString &campo);
    void InserirParametro();
    void InserirImagem();
    void InserirInformacaoCliente(const QString &item);
    void MostrarCampos();
    void MostrarModelos();
    void CarregarModelo(const QString &descricao);
    void SalvarNovoModelo();
    void SalvarModeloExistente();
    void ExcluirModelo();
    void TornarPadrao();
    void RemoverPadrao();
    void AlternarExibicaoModelos();

    bool Salvo = false;
    int TipoDocumento = 0;
    QString NomeModelo;
    TConjuntoDados *qryModelo = nullptr;

    TEditorPaginado *Editor = nullptr;
    QMenuBar *Menu = nullptr;
    QMenu *mnuModelos = nullptr;
    QMenu *mnuInserir = nullptr;
    QAction *actSalvar = nullptr;
    QAction *actLimpar = nullptr;
    QAction *actValidar = nullptr;
    QAction *actCamposCadastro = nullptr;
    QStatusBar *Status = nullptr;
    QLabel *lblPagina = nullptr;
    QLabel *lblPosicao = nullptr;
    QLabel *lblModificado = nullptr;
    QPointer<QDialog> FormCustomizar;
    QPointer<QDialog> FormModelos;
    QListWidget *lstCampos = nullptr;
    QListWidget *lstModelos = nullptr;

protected:
    // Closing (the window's button, "Sai&r", Esc) comes here: refused while
    // a "[[" is open, and the question decides whether the text is kept.
    void reject() override;

private:
    void MontarMenus();
    void MontarStatus();
    void AtualizarStatus();
    void ListarModelos();
    // The model the next operation acts on: the only one, or one the clerk
    // chooses; empty when there is none or the clerk gave up.
    QString EscolherModelo();
    bool PodeFechar();
    TModelosDocumento Modelos() const;
    QDialog *JanelaFerramenta(const QString &titulo, int largura, int altura);

    bool FSomenteLeitura = false;
};
