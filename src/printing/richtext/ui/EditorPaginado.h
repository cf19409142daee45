#pragma once

#include "DocumentoRico.h"

#include <QByteArray>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QList>
#include <QPointer>
#include <QTextCursor>
#include <QWidget>

#include <functional>

class QComboBox;
class QDialog;
class QFontComboBox;
class QToolBar;
class QToolButton;
class TFolhasRicas;
class TGerenciadorCabecalhoRodape;

// A ruler in centimetres along the page as the view shows it: the sheet's
// edges, the margins shaded, a tick every half centimetre and the number of
// every centimetre from the sheet's corner.
class TReguaRica : public QWidget
{
    Q_OBJECT
public:
    TReguaRica(Qt::Orientation orientacao, QGraphicsView *vista, QWidget *pai = nullptr);
    // The sheet's length and its two margins, in pixels of the document.
    void DefinirPagina(double comprimento, double margemInicio, double margemFim);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *evento) override;

private:
    Qt::Orientation FOrientacao;
    QGraphicsView *FVista;
    double FComprimento = 0, FMargemInicio = 0, FMargemFim = 0;
};

// The body's text on the page: edits the caller's body document in place.
// A drop of a model's name (TEditorPaginado::TipoModelo) is handed to the
// editor instead of being typed.
class TTextoPaginado : public QGraphicsTextItem
{
public:
    using QGraphicsTextItem::QGraphicsTextItem;
    std::function<void(const QString &)> ModeloSolto;

protected:
    void dragEnterEvent(QGraphicsSceneDragDropEvent *evento) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent *evento) override;
    void dropEvent(QGraphicsSceneDragDropEvent *evento) override;
};

// A rich text edited on its pages, as it will print: the sheets of its
// page set-up, the body within the margins, header and footer on every
// sheet showing its page number, rulers in centimetres, zoom, and a tool bar
// of the common formats. The format dialogs, tables, pictures, symbols, page
// fields, header and footer manager, printing and print preview are its
// commands, for the windows that hold it to put in their menus.
class TEditorPaginado : public QWidget
{
    Q_OBJECT
public:
    // The MIME type of a model's name dragged onto the text.
    static const QString TipoModelo;

    explicit TEditorPaginado(QWidget *pai = nullptr);
    ~TEditorPaginado() override;

    // Replaces the document by the RTF's (empty: an empty document of the
    // current page). Throws ETextoRicoInvalido. Not counted as a change.
    void CarregarRTF(const QByteArray &rtf);
    QByteArray RTF() const;
    TDocumentoRico &Documento() { return FDocumento; }
    // The page set-up of the text; the sheets follow it.
    void DefinirPagina(const TPaginaRica &pagina);

    // The body's plain text.
    QString Texto() const;
    bool Vazio() const;
    bool Modificado() const;
    void DefinirModificado(bool modificado);
    void DefinirSomenteLeitura(bool somenteLeitura);
    bool SomenteLeitura() const { return FSomenteLeitura; }

    QTextCursor Cursor() const;
    void DefinirCursor(const QTextCursor &cursor);

    // ---- Editing
    void Limpar();
    void Desfazer();
    void Refazer();
    void Recortar();
    void Copiar();
    void Colar();
    // Typed at the cursor, in the cursor's format.
    void InserirTexto(const QString &texto);
    void InserirLink(const QString &texto, const QString &endereco);
    void InserirCampoPagina(TCampoPagina campo);
    void InserirTabela(int linhas, int colunas);
    // A BMP, JPEG or PNG picture at the cursor. A file that is not a plain
    // file, is larger than the reader takes, or holds no picture Qt can draw
    // (a Windows metafile among them) is refused with EKoltErro and nothing
    // is inserted.
    void InserirImagemArquivo(const QString &arquivo);
    void InserirImagem(const QByteArray &dados);

    // ---- The commands with a dialog of their own.
    void Simbolo();
    void Tabela();
    void Fonte();
    void Paragrafo();
    void Bordas();
    void Tabulacao();
    void Marcadores();
    void LayoutPagina();
    void CabecalhoRodape();
    // Every page, or only the pages listed (from 1, in the order given;
    // numbers past the last page are left out), on the printer or PDF file
    // the clerk chooses. Throws EKoltErro when none of the pages listed is
    // in the text.
    void Imprimir();
    void ImprimirPaginas(const QList<int> &paginas);
    // Lays the text out again on its page set-up and repaints the sheets
    // (after a header or footer was edited elsewhere).
    void Reformatar();
    void VisualizarImpressao();

    // ---- Where the text stands.
    int Zoom() const { return FZoom; }
    void DefinirZoom(int percentual);
    int QuantidadePaginas() const;
    int PaginaAtual() const;
    int Linha() const;
    int Coluna() const;

    QGraphicsView *Vista = nullptr;
    TTextoPaginado *ItemTexto = nullptr;
    TReguaRica *ReguaHorizontal = nullptr;
    TReguaRica *ReguaVertical = nullptr;
    QToolBar *Barra = nullptr;
    QFontComboBox *cbxFonte = nullptr;
    QComboBox *cbxTamanho = nullptr;
    QComboBox *cbxZoom = nullptr;
    QToolButton *btnNegrito = nullptr;
    QToolButton *btnItalico = nullptr;
    QToolButton *btnSublinhado = nullptr;

signals:
    // The text, the cursor or the zoom changed (for a status bar).
    void Mudou();
    // A model's name was dropped onto the text.
    void ModeloSolto(const QString &nome);

private:
    void MontarBarra();
    void LigarDocumento();
    void AjustarPaginas();
    void AplicarFormato(const QTextCharFormat &formato);
    void MostrarFormato();
    bool ExigirEdicao() const;

    TDocumentoRico FDocumento;
    TFolhasRicas *FFolhas = nullptr;
    int FZoom = 100;
    bool FSomenteLeitura = false;
    QPointer<TGerenciadorCabecalhoRodape> FCabecalhoRodape;
};
