#pragma once

#include <QDialog>
#include <QMetaObject>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QLabel;
class QMenu;
class QTextCursor;
class QStackedWidget;
class QTextEdit;
class TEditorPaginado;
enum class TCampoPagina;

// The template editor: a page-mode rich-text editor with the template
// language's insert menus. It edits the RTF text it is given and hands it
// back when the clerk saves. Campos are the "&Campos da Tabela" lines,
// ListaDeFun the library's function lines, Parametros the "Parâmetro"
// lines (empty outside the document generator).
class TWordPadForm : public QDialog
{
    Q_OBJECT
public:
    // What the clerk edits: the body, or the header or footer in its place.
    enum class TParte { Corpo, Cabecalho, Rodape };

    TWordPadForm(QWidget *dono, int tipoImp);

    // "Editando Documento " and the name's part after its last "\" or ":".
    void SetFileName(const QString &nome);
    void CarregarTexto(const QString &texto);
    // The text last saved; Salvo says whether the clerk saved at all.
    QString Texto() const { return FTexto; }
    bool Salvo() const { return FSalvo; }

    int TipoImp = 0;
    QStringList Campos;
    QStringList ListaDeFun;
    QStringList Parametros;

    TEditorPaginado *Editor = nullptr;
    QAction *actSalvar = nullptr;
    QAction *actCampos = nullptr;
    QAction *actFuncoesModulo = nullptr;
    QAction *actOutrasFuncoes = nullptr;
    QAction *actParametro = nullptr;
    QAction *actComando = nullptr;
    QAction *actImprimirPaginas = nullptr;
    // "Inserir / Editar" of "Cabeçalho" and "Rodapé": "Salvar" while that
    // part is edited.
    QAction *actCabecalho = nullptr;
    QAction *actRodape = nullptr;
    QAction *actGraficoDisco = nullptr;
    QAction *actGraficoEmbutido = nullptr;
    QAction *actImprimirDialogo = nullptr;
    QAction *actInserirArquivo = nullptr;
    QAction *actSalvarComo = nullptr;
    QAction *actDeletar = nullptr;
    QAction *actSelecionarTudo = nullptr;
    QAction *actEsconderSelecao = nullptr;
    QAction *actCamposAssociados = nullptr;
    QAction *actEstilos = nullptr;
    QAction *actSemIdentacao = nullptr;
    QAction *actEstilo1 = nullptr;
    QAction *actEstilo2 = nullptr;
    QAction *actMarcador = nullptr;
    QAction *actProtegido = nullptr;

    // The picture menu, opened by a right click on a picture of the body.
    // The text keeps every picture in its line: "Alinhado ao caracter" is
    // the one position it offers ("Gráfico Móvel" would float the picture
    // beside the text, which the text's layout cannot do). "Para Bitmap"
    // shows only for a metafile, which the text never holds (it reads one
    // as a grey box).
    QMenu *mnuImagem = nullptr;
    QAction *actAlinhadoAoCaracter = nullptr;
    QAction *actParaBitmap = nullptr;
    // The picture under the last click on the body (-1: none).
    int ObjetoAtual() const { return FObjetoAtual; }

    // "Font "name" Charset=n" of the character under the mouse.
    QLabel *lblFonte = nullptr;

    // The header or footer in the body's place.
    QStackedWidget *pnlEdicao = nullptr;
    QLabel *lblParte = nullptr;
    QTextEdit *edtMargem = nullptr;

    // The picture file the clerk picks (empty: none).
    std::function<QString()> EscolherImagem;
    // The RTF or text file the clerk picks for "&Inserir arquivo..."
    // (empty: none).
    std::function<QString()> EscolherArquivo;

    void Salvar();
    TParte Parte() const { return FParte; }
    // Switches to that part; chosen again, back to the body, the text laid
    // out anew. Refused while the other margin is edited.
    void AlternarParte(TParte parte);

protected:
    void closeEvent(QCloseEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void reject() override;

private:
    void Inserir(const QStringList &linhas, const QString &abertura, const QString &fechamento,
                 const QString &semLinhas, bool abrirVazio);
    void ImprimirPaginas();
    void VoltarAoCorpo();
    // Typed where the clerk edits: the body, or the header or footer.
    void InserirTexto(const QString &texto);
    void InserirCampoPagina(TCampoPagina campo);
    // A BMP or JPG file at the cursor, read as any outside file.
    void InserirImagem();

    // The cursor where the clerk edits (the body, or the header or footer),
    // and its change put back.
    QTextCursor CursorEditado() const;
    void DefinirCursorEditado(const QTextCursor &cursor);
    void EditarNoCursor(const std::function<void(QTextCursor &)> &edicao);
    void MarcarComoMarcador();
    void InserirArquivo();
    // The body's position of the character under a point of the view (-1:
    // none).
    int PosicaoNaVista(const QPoint &ponto) const;

    TParte FParte = TParte::Corpo;
    int FObjetoAtual = -1;
    QMetaObject::Connection FMudancaMargem;
    QString FFileName;
    QString FTexto;
    bool FSalvo = false;
};

// The editor of the norms and procedures' documents (the office tools'
// hook): the stored text edited in the template editor and, when the clerk
// saves, handed back as RTF.
bool EditarNoWordPad(QWidget *dono, int tipo, const QString &nomeArquivo, QString &texto);
