#pragma once

#include "Excecoes.h"

#include <QMarginsF>
#include <QSizeF>
#include <QTextFormat>

#include <memory>

class QByteArray;
class QTextCursor;
class QTextDocument;

// A rich text whose bytes cannot be read (not RTF, cut short, braces that do
// not pair, nesting, paragraphs or pictures beyond the limits), or too long
// to be laid out on pages.
class ETextoRicoInvalido : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};

// Lengths of a rich text are kept in the unit of its QTextDocument: a pixel
// of 1/96 inch, which is 15 twips (RTF's unit, 1/1440 inch).
constexpr double TwipsPorPixelRico = 15.0;
inline double TwipsParaPixels(double twips) { return twips / TwipsPorPixelRico; }
inline int PixelsParaTwips(double pixels) { return qRound(pixels * TwipsPorPixelRico); }

// The page a rich text is meant for, in twips. A4 with 2 cm margins unless
// the text says otherwise.
struct TPaginaRica
{
    int Largura = 11906;
    int Altura = 16838;
    int MargemEsquerda = 1134;
    int MargemDireita = 1134;
    int MargemSuperior = 1134;
    int MargemInferior = 1134;
    // Distance of the header's top and the footer's bottom from the edge.
    int DistanciaCabecalho = 720;
    int DistanciaRodape = 720;

    bool operator==(const TPaginaRica &) const = default;
};

// Page fields, kept on the characters that show their value.
enum class TCampoPagina { Nenhum = 0, Pagina = 1, TotalPaginas = 2, ProximaPagina = 3, PaginaAnterior = 4 };

// What a QTextCharFormat cannot say by itself, kept as properties of the
// characters: the page field they show and whether the text is protected.
constexpr int PropriedadeCampoPagina = QTextFormat::UserProperty + 391;
constexpr int PropriedadeProtegido = QTextFormat::UserProperty + 392;

// A rich text: the body as a QTextDocument (paragraph and character formats,
// tables, pictures as image resources, hyperlinks as anchors, bookmarks as
// anchor names) plus what a QTextDocument lacks: the page, a header and a
// footer.
class TDocumentoRico
{
public:
    TDocumentoRico();
    ~TDocumentoRico();
    TDocumentoRico(const TDocumentoRico &) = delete;
    TDocumentoRico &operator=(const TDocumentoRico &) = delete;
    TDocumentoRico(TDocumentoRico &&) noexcept;
    TDocumentoRico &operator=(TDocumentoRico &&) noexcept;

    TPaginaRica Pagina;

    QTextDocument &Corpo() const { return *FCorpo; }
    QTextDocument &Cabecalho() const { return *FCabecalho; }
    QTextDocument &Rodape() const { return *FRodape; }
    bool TemCabecalho() const;
    bool TemRodape() const;

    // The first page may have a header and footer of its own (\titlepg):
    // then page 1 shows these, even when empty, and the others the above.
    bool PrimeiraPaginaPropria = false;
    QTextDocument &CabecalhoPrimeira() const { return *FCabecalhoPrimeira; }
    QTextDocument &RodapePrimeira() const { return *FRodapePrimeira; }
    // The header or footer that page (from 1) shows.
    QTextDocument &CabecalhoDaPagina(int pagina) const;
    QTextDocument &RodapeDaPagina(int pagina) const;

    // The body's text, paragraphs separated by '\n'.
    QString Texto() const;

    // A document of plain text, one paragraph per line.
    static TDocumentoRico DeTextoSimples(const QString &texto);

private:
    std::unique_ptr<QTextDocument> FCorpo;
    std::unique_ptr<QTextDocument> FCabecalho;
    std::unique_ptr<QTextDocument> FRodape;
    std::unique_ptr<QTextDocument> FCabecalhoPrimeira;
    std::unique_ptr<QTextDocument> FRodapePrimeira;
};

// The font a new rich text starts with.
QFont FontePadraoRica();

// A page field at the cursor, showing valor until the page lays it out.
void InserirCampoPaginaNoTexto(QTextCursor &cursor, TCampoPagina campo, int valor);
// A picture at the cursor, kept in the cursor's document, at most as wide
// as the page's text. Throws EKoltErro for bytes that hold no picture Qt can
// draw.
void InserirImagemNoTexto(QTextCursor &cursor, const QByteArray &dados, const TPaginaRica &pagina);
