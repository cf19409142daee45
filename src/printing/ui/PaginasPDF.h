#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <QSet>

class TDocumentoPDF;

// The pages of a PDF from outside, one under the other, as the program's PDF
// reader draws them (DocumentoPDF.h): the pages in sight are drawn at the
// zoom in use, the others are blank paper until they come into sight. A
// page the reader fails on stays blank, and Falhou tells why, once per
// document.
class TPaginasPDF : public QAbstractScrollArea
{
    Q_OBJECT

public:
    enum class TAjuste { Nenhum, Pagina, Largura };

    explicit TPaginasPDF(QWidget *pai = nullptr);

    // The document shown (not owned; nullptr for none), from its first
    // page.
    void DefinirDocumento(TDocumentoPDF *documento);
    // The zoom, 1 being the page's own size on screen; a fit follows the
    // window's size until a zoom is set.
    void DefinirZoom(double zoom);
    double Zoom() const { return FZoom; }
    void DefinirAjuste(TAjuste ajuste);
    TAjuste Ajuste() const { return FAjuste; }

    // The page at the top of the view (from 0), and going to one.
    int PaginaAtual() const { return FPaginaAtual; }
    void IrPara(int pagina);

    // The picture of the page as last drawn (null while not drawn).
    QImage Desenho(int pagina) const { return FDesenhos.value(pagina).imagem; }

signals:
    void PaginaMudou(int pagina);
    void ZoomMudou(double zoom);
    void Falhou(const QString &mensagem);

protected:
    void paintEvent(QPaintEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    double PixelsPorPonto() const;
    double Escala() const;
    QRect Retangulo(int pagina) const;
    bool FaltaDesenhar(int pagina) const;
    QList<int> PaginasVisiveis() const;
    void Organizar();
    void AgendarDesenho();
    void DesenharVisiveis();

    TDocumentoPDF *FDocumento = nullptr;
    TAjuste FAjuste = TAjuste::Largura;
    double FZoom = 1.0;
    int FPaginaAtual = 0;
    bool FIndo = false;      // scrolling to a page: the page is already known
    bool FAgendado = false;  // a drawing of the pages in sight is on its way
    bool FFalhou = false;    // the clerk was told once for this document
    QList<int> FTopos;       // each page's top, in the content's pixels
    int FLarguraConteudo = 0;
    int FAlturaConteudo = 0;
    struct TDesenho
    {
        QImage imagem;
        double escala = 0; // screen pixels per point it was drawn at
    };
    QHash<int, TDesenho> FDesenhos;
    QSet<int> FFalhas;
};
