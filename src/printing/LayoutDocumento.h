#pragma once

#include "RelatorioBandas.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QString>

// The kinds of component a layout band holds.
enum class TTipoComponente {
    Rotulo,        // a fixed text
    Campo,         // a field of a data set
    Expressao,     // a formula-language expression
    Sistema,       // page number, page count, date, time, record count, title
    Memo,          // a longer text (field or fixed), plain or rich, may stretch its band
    Imagem,        // a picture from a field or stored in the layout
    CodigoBarras,  // interleaved 2 of 5 bars
    Forma,         // line, rectangle or ellipse
    CaixaMarcar,   // a tick box, crossed when its field holds the checked value
};

// One component of a band; positions and sizes in millimetres from the
// band's top-left corner. Which members matter depends on the kind.
struct TComponenteLayout
{
    // A fixed text in its box at a size in points; everything else keeps
    // its default (no name, Arial, not italic, on one line).
    static TComponenteLayout Rotulo(const QString &texto, const QRectF &caixa, double pontos, bool negrito = false,
                                    Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter);
    // A field of a data set ("" names the master), named "dados.campo".
    static TComponenteLayout CampoDe(const QString &dados, const QString &campo, const QRectF &caixa, double pontos,
                                     Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter,
                                     const QString &mascara = QString());
    // A straight line from one point to the other, in the default pen.
    static TComponenteLayout Linha(const QPointF &de, const QPointF &ate);
    // An image in the form the layout stores it (Png).
    static QByteArray PngDe(const QImage &imagem);

    TTipoComponente Tipo = TTipoComponente::Rotulo;
    QString Nome;
    QRectF Caixa;
    // Rotulo and Memo: the text; Expressao and CodigoBarras: the expression;
    // Sistema: "pagina", "paginas", "pagina/paginas" (3/10; the number alone
    // on a single page), "data", "hora", "registros" or "titulo"; a mascara
    // with "%1" puts the value inside a text ("Página: %1").
    QString Texto;
    QString Dados;            // data set by the caller's name; empty: the master
    QString Campo;
    QString Mascara;          // display format (as the grid's cells)
    QString Fonte = QStringLiteral("Arial");
    double Tamanho = 9;
    bool Negrito = false;
    bool Italico = false;
    Qt::Alignment Alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
    QColor Cor = Qt::black;
    QColor Fundo;             // invalid: transparent
    // Fields of the component's data set that name the text and the
    // background colour of the current row ("#rrggbb"); Cor and Fundo
    // stand where the field is empty or names no colour.
    QString CampoCor;
    QString CampoFundo;
    bool QuebrarLinhas = false;
    bool Rico = false;        // Memo: rich text, RTF read by the rich-text layer, else HTML
    bool Expandir = false;    // Memo: the band grows to its text
    bool Somar = false;       // Expressao: the total over the rows since it last printed
    QByteArray Png;           // Imagem stored in the layout
    TPaginaRelatorio::TAjuste Ajuste = TPaginaRelatorio::TAjuste::Proporcional;
    double LarguraFina = 0.33; // CodigoBarras
    double Razao = 3;
    TPaginaRelatorio::TForma Forma = TPaginaRelatorio::TForma::Retangulo;
    double Espessura = 0.2;
    QString ValorMarcado;     // CaixaMarcar
};

struct TBandaLayout
{
    TBanda Banda;
    QList<TComponenteLayout> Componentes;
};

struct TVariavelLayout
{
    QString Nome;
    QString Texto;
};

// A stored query of a layout: one SELECT whose :NAME parameters take the
// fields of the run's data sets.
struct TConsultaLayout
{
    QString Nome;
    QString SQL;
};

// A designed layout: page set-up, calculated variables, queries and bands
// with their components. Kept in the layout row's RELATORIO column (and in
// ".rel" files) as UTF-8 XML:
//   <Layout formato="KOLT-LAYOUT" versao="1" titulo="...">
//     <Pagina largura altura margemEsquerda margemSuperior margemDireita
//             margemInferior orientacao="retrato|paisagem"/>
//     <Variavel nome texto/>  <Consulta nome>SELECT ...</Consulta>
//     <Banda tipo nome altura dados camposMestre camposDetalhe grupo
//            imprimirSe expandir pai ...>
//       <Rotulo .../> <Campo .../> ...
//     </Banda>
//   </Layout>
// Anything else (another format, an unknown element, a newer version) is
// refused when read, so a layout never half prints; so are measures that
// are not finite or fall outside their range (the message names the band,
// component and attribute), and more than LimiteBandas bands or
// LimiteComponentes components. The format holds no
// script; a query that is not one SELECT is refused when read
// (ESQLNaoPermitido).
class TLayoutDocumento
{
public:
    static constexpr int Versao = 1;
    static constexpr int LimiteBandas = 1000;
    static constexpr int LimiteComponentes = 20000;

    QString Titulo;
    double Largura = 210;
    double Altura = 297;
    QMarginsF Margens{10, 10, 10, 10};
    bool Paisagem = false;
    QList<TVariavelLayout> Variaveis;
    QList<TConsultaLayout> Consultas;
    QList<TBandaLayout> Bandas;

    QPageLayout Pagina() const;
    TBandaLayout &AdicionarBanda(TTipoBanda tipo, const QString &nome, double altura);
    // The band of that name (letter case ignored); nullptr when missing.
    TBandaLayout *Banda(const QString &nome);

    QByteArray Gravar() const;
    // Throws EKoltErro with the format message for anything that is not a
    // layout of this format (a PDF is not a layout either).
    static TLayoutDocumento Ler(const QByteArray &bytes);
    // A stored document that is a PDF ("%PDF", any case).
    static bool EhPDF(const QByteArray &bytes);
};

// The refusal of a stored layout the program cannot read.
QString MensagemFormatoLayout();
