#include "ImpressaoGrade.h"

#include "ExportaGrade.h"
#include "Info.h"
#include "RelatorioBandas.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

namespace {

// Millimetres throughout, as the report engine draws.
constexpr double impg_MargemLateralMm = 10.0;
constexpr double impg_TopoCabecalhoMm = 6.0;      // header text starts here
constexpr double impg_FolgaCabecalhoMm = 2.0;     // between the header and the column titles
constexpr double impg_FolgaRodapeMm = 3.0;        // between the bottom margin's edge and the footer
constexpr double impg_FolgaCelulaMm = 0.8;        // inside each cell
constexpr double impg_RecuoNivelMm = 4.0;         // per tree level
constexpr double impg_EspessuraGradeMm = 0.1;     // the cell borders
constexpr double impg_MmPorPixelTela = 25.4 / 96; // column widths come in screen pixels
constexpr double impg_RecuoDetalheMm = 6.0;      // a detail level's step to the right
const QColor impg_CorLinhas(160, 160, 160);
const QColor impg_CorTitulos(224, 224, 224);

// Line breaks written as CR or CR LF become Qt's.
QString impg_Quebras(QString texto)
{
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(u'\r', u'\n');
    return texto;
}

QString impg_NumerosPagina(QString texto, int pagina, int total)
{
    texto.replace(QStringLiteral("[Page #]"), QString::number(pagina));
    texto.replace(QStringLiteral("[Total Pages]"), QString::number(total));
    return impg_Quebras(texto);
}

int impg_QuantasLinhas(const QString &texto)
{
    return int(impg_Quebras(texto).count(u'\n')) + 1;
}

QFont impg_Negrito(const QFont &fonte, bool negrito = true)
{
    QFont outra = fonte;
    outra.setBold(negrito);
    return outra;
}

// Measures texts on the device that will print them, so that the page count
// of the first pass and the pages printed in the second always agree.
class impg_Medidas
{
public:
    explicit impg_Medidas(QPaintDevice &dispositivo)
        : FDispositivo(dispositivo), FPixelsPorMm(dispositivo.logicalDpiY() / 25.4)
    {
    }

    double UmaLinha(const QFont &fonte) const
    {
        return QFontMetricsF(fonte, &FDispositivo).height() / FPixelsPorMm;
    }

    double Espacamento(const QFont &fonte) const
    {
        return QFontMetricsF(fonte, &FDispositivo).lineSpacing() / FPixelsPorMm;
    }

    double Largura(const QString &texto, const QFont &fonte) const
    {
        return Largura(texto, Metricas(fonte));
    }
    // The same with the font's measures at hand, for many texts.
    QFontMetricsF Metricas(const QFont &fonte) const { return QFontMetricsF(fonte, &FDispositivo); }
    double Largura(const QString &texto, const QFontMetricsF &metricas) const
    {
        return metricas.horizontalAdvance(texto) / FPixelsPorMm;
    }

    // Height of a text wrapped as TPaginaRelatorio::TextoCelula wraps it.
    double Quebrado(const QString &texto, const QFont &fonte, double largura) const
    {
        QString linhas = texto;
        linhas.replace(u'\n', QChar::LineSeparator);
        QTextLayout layout(linhas, fonte, &FDispositivo);
        QTextOption opcao(Qt::AlignLeft | Qt::AlignTop);
        opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(opcao);
        double altura = 0;
        layout.beginLayout();
        for (QTextLine linha = layout.createLine(); linha.isValid(); linha = layout.createLine()) {
            linha.setLineWidth(std::max(1.0, largura * FPixelsPorMm));
            linha.setPosition(QPointF(0, altura));
            altura += linha.height();
        }
        layout.endLayout();
        return altura / FPixelsPorMm;
    }

private:
    QPaintDevice &FDispositivo;
    double FPixelsPorMm;
};

// A run of characters longer than this is no word or number but a code, a
// path or an address: it may break where it must, rather than make its
// column take the page.
constexpr qsizetype impg_PalavraMaisLonga = 30;
// The smallest size the text of the table is made.
constexpr double impg_MenorFontePt = 4.0;

// The words of a cell's text, which a printed cell never breaks.
QStringList impg_Palavras(const QString &texto)
{
    QStringList palavras;
    qsizetype inicio = -1;
    for (qsizetype i = 0; i <= texto.size(); ++i) {
        const bool espaco = i == texto.size() || texto.at(i).isSpace();
        if (!espaco && inicio < 0)
            inicio = i;
        if (espaco && inicio >= 0) {
            palavras.append(texto.mid(inicio, std::min(i - inicio, impg_PalavraMaisLonga)));
            inicio = -1;
        }
    }
    return palavras;
}

// The widest thing a column must hold whole: a word of its title (bold) or
// of a cell, or a group's summary, with the cell's indent.
struct impg_TMaisLarga
{
    QString Texto;
    bool Negrito = false;
    double Recuo = 0;
    double Largura = 0;   // at the size it was measured
};

// Widths that hold each column's minimum: the widths wanted (the screen's,
// stretched to the room when preencher or when they do not fit), each
// raised to its minimum, the excess taken from the columns wider than
// theirs in proportion to what they have over it. When the minimums alone
// do not fit, the minimums shrunk to the room.
QList<double> impg_Distribuir(QList<double> larguras, const QList<double> &minimos, double espaco, bool preencher)
{
    double total = 0;
    for (const double l : std::as_const(larguras))
        total += l;
    if (total > 0 && (preencher || total > espaco)) {
        for (double &l : larguras)
            l *= espaco / total;
    }
    double soma = 0;
    double sobra = 0;
    double somaMinimos = 0;
    for (qsizetype c = 0; c < larguras.size(); ++c) {
        larguras[c] = std::max(larguras.at(c), minimos.value(c));
        soma += larguras.at(c);
        sobra += larguras.at(c) - minimos.value(c);
        somaMinimos += minimos.value(c);
    }
    const double excesso = soma - espaco;
    if (excesso <= 0)
        return larguras;
    if (somaMinimos > espaco || sobra <= 0) {
        for (qsizetype c = 0; c < larguras.size(); ++c)
            larguras[c] = minimos.value(c) * espaco / somaMinimos;
        return larguras;
    }
    for (qsizetype c = 0; c < larguras.size(); ++c)
        larguras[c] -= excesso * (larguras.at(c) - minimos.value(c)) / sobra;
    return larguras;
}

// A grid printout as a report of the engine: the three-part header, the
// column titles and the three-part footer on every page, a detail band per
// row, the watermark behind. The page has no margins of its own: the
// header and footer stand in the top and bottom margins that the settings
// give, the table 10 mm from the sides.
class impg_TRelatorioGrade : public TRelatorioBandas
{
public:
    impg_TRelatorioGrade(const TImpressaoGrade &impressao, QPaintDevice &dispositivo);

    // The count the footer shows as "[Total Pages]".
    int TotalPaginas = 0;

protected:
    QList<TBanda> Bandas() override;
    void FundoDaPagina(TPaginaRelatorio &pagina) override;
    void PrimeiroRegistro() override { FLinha = 0; }
    bool FimDosRegistros() const override { return FLinha >= QuantidadeLinhas(); }
    void ProximoRegistro() override { ++FLinha; }

private:
    // A picture body is one row.
    qsizetype QuantidadeLinhas() const { return FImpressao.Figura.isNull() ? FImpressao.Linhas.size() : 1; }
    void Medir(QPaintDevice &dispositivo);
    void AjustarLarguras(const impg_Medidas &medidas, double larguraUtil);
    QList<impg_TMaisLarga> MaisLargas(const impg_Medidas &medidas, bool detalhe) const;
    void DesenharTextos(TPaginaRelatorio &pagina, const TTextosPagina &textos, double topo, const QFont &fonte);
    void DesenharCelula(TPaginaRelatorio &pagina, const QRectF &celula, const QString &texto,
                        Qt::Alignment alinhamento, const QFont &fonte, bool quebrar, double recuo = 0,
                        const QColor &cor = QColor());
    void DesenharTitulos(TPaginaRelatorio &pagina, const QRectF &area);
    void DesenharLinha(TPaginaRelatorio &pagina, const QRectF &area);
    void DesenharPrevia(TPaginaRelatorio &pagina, const QRectF &area);
    void DesenharDetalhe(TPaginaRelatorio &pagina, const QRectF &area);
    double RecuoDetalhe(int linha) const;

    const TImpressaoGrade &FImpressao;
    QFont FFonte;   // of the table: the clerk's, made smaller when its words need it
    QImage FMarca;
    QList<double> FLarguras;
    QList<double> FLargurasDetalhe;   // before the indent is taken off (see RecuoDetalhe)
    QList<double> FAlturas;   // of each row
    QStringList FTitulos;
    double FLarguraPagina = 0;
    double FAlturaCabecalho = 0;
    double FAlturaTitulos = 0;
    qsizetype FLinha = 0;
};

impg_TRelatorioGrade::impg_TRelatorioGrade(const TImpressaoGrade &impressao, QPaintDevice &dispositivo)
    : TRelatorioBandas(impressao.Paisagem ? QPageLayout::Landscape : QPageLayout::Portrait), FImpressao(impressao),
      FFonte(impressao.Fonte)
{
    Pagina.setMargins(QMarginsF(0, 0, 0, 0));
    FLarguraPagina = Pagina.fullRect(QPageLayout::Millimeter).width();
    if (!impressao.MarcaDAgua.isEmpty())
        FMarca = QImage::fromData(impressao.MarcaDAgua);
    for (const TColunaImpressao &coluna : impressao.Colunas)
        FTitulos.append(coluna.Titulo);
    Medir(dispositivo);
}

// Column widths, the header's height and every row's height, once.
void impg_TRelatorioGrade::Medir(QPaintDevice &dispositivo)
{
    const impg_Medidas medidas(dispositivo);
    const double larguraUtil = FLarguraPagina - 2 * impg_MargemLateralMm;
    AjustarLarguras(medidas, larguraUtil);

    const TTextosPagina &cabecalho = FImpressao.Cabecalho;
    const int linhasCabecalho = std::max({impg_QuantasLinhas(cabecalho.Esquerda), impg_QuantasLinhas(cabecalho.Centro),
                                          impg_QuantasLinhas(cabecalho.Direita)});
    FAlturaCabecalho = std::max(FImpressao.MargemSuperior / 1000.0,
                                impg_TopoCabecalhoMm + linhasCabecalho * medidas.Espacamento(FImpressao.FonteCabecalho)
                                    + impg_FolgaCabecalhoMm);

    const auto alturaCom = [&](const QStringList &textos, const QFont &fonte, bool quebrar,
                               const QList<double> &larguras) {
        const double umaLinha = medidas.UmaLinha(fonte);
        double altura = umaLinha;
        for (qsizetype c = 0; quebrar && c < larguras.size(); ++c) {
            const QString texto = textos.value(c);
            if (!texto.isEmpty())
                altura = std::max(altura, medidas.Quebrado(texto, fonte, larguras.at(c) - 2 * impg_FolgaCelulaMm));
        }
        return altura + 2 * impg_FolgaCelulaMm;
    };
    const auto alturaLinha = [&](const QStringList &textos, const QFont &fonte, bool quebrar) {
        return alturaCom(textos, fonte, quebrar, FLarguras);
    };
    FAlturaTitulos = alturaLinha(FTitulos, impg_Negrito(FFonte), true);
    // A row taller than the room under the titles is cut to that room.
    const double corpo = Pagina.fullRect(QPageLayout::Millimeter).height() - FAlturaCabecalho
                         - FImpressao.MargemInferior / 1000.0 - FAlturaTitulos;
    for (qsizetype l = 0; l < FImpressao.Linhas.size(); ++l) {
        // A group row is one line: its caption runs across the row.
        const bool grupo = FImpressao.LinhasGrupo.contains(int(l));
        double altura;
        if (FImpressao.LinhasPrevia.contains(int(l)))
            altura = alturaCom(FImpressao.Linhas.at(l).mid(0, 1), FFonte, FImpressao.AjustarLinhas,
                               {larguraUtil});
        else if (FImpressao.LinhasDetalhe.contains(int(l)) || FImpressao.LinhasTituloDetalhe.contains(int(l)))
            altura = alturaCom(FImpressao.Linhas.at(l), FFonte, FImpressao.AjustarLinhas,
                               FLargurasDetalhe);
        else
            altura = alturaLinha(FImpressao.Linhas.at(l), FFonte, FImpressao.AjustarLinhas && !grupo);
        FAlturas.append(std::min(std::max(1.0, corpo), altura));
    }
}

// A cell's text wraps between its words and never inside one: each column
// is made as wide as its widest word (a title's included), the room over
// that going by the screen's widths; when the words of all columns do not
// fit the page, the table's text is made smaller until they do. The
// detail's columns keep their screen widths in the same way, shrunk only
// when wider than the table.
void impg_TRelatorioGrade::AjustarLarguras(const impg_Medidas &medidas, double larguraUtil)
{
    QList<double> larguras;
    for (const TColunaImpressao &coluna : FImpressao.Colunas)
        larguras.append(std::max(1, coluna.Largura) * impg_MmPorPixelTela);
    QList<double> detalhe;
    for (const TColunaImpressao &coluna : FImpressao.ColunasDetalhe)
        detalhe.append(std::max(1, coluna.Largura) * impg_MmPorPixelTela);
    const double larguraDetalhe = larguraUtil - impg_RecuoDetalheMm;
    // Both fitting choices make the table as wide as the page, narrow grids
    // included: "Ajustar para caber na página" that left half the page
    // empty would not fit anything.
    const bool preencher = FImpressao.Largura == TLarguraColunas::AjustarLargura
                           || FImpressao.Largura == TLarguraColunas::AjustarParaCaber;

    const QList<impg_TMaisLarga> maisLargas = MaisLargas(medidas, false);
    const QList<impg_TMaisLarga> maisLargasDetalhe = MaisLargas(medidas, true);
    // A word is measured with a little to spare, as the printer's shaping
    // of a whole line may come out a hair wider than the word alone.
    const auto minimos = [&](const QList<impg_TMaisLarga> &palavras) {
        QList<double> lista;
        for (const impg_TMaisLarga &p : palavras) {
            const double largura =
                p.Texto.isEmpty() ? 0 : medidas.Largura(p.Texto, impg_Negrito(FFonte, p.Negrito)) * 1.02 + 0.2;
            lista.append(largura + p.Recuo + 2 * impg_FolgaCelulaMm);
        }
        return lista;
    };
    const auto soma = [](const QList<double> &lista) {
        double total = 0;
        for (const double l : lista)
            total += l;
        return total;
    };
    const auto tamanho = [this] {
        return FFonte.pointSizeF() > 0 ? FFonte.pointSizeF() : FFonte.pixelSize() * 72.0 / 96.0;
    };
    QList<double> minimo = minimos(maisLargas);
    QList<double> minimoDetalhe = minimos(maisLargasDetalhe);
    for (int tentativa = 0; tentativa < 12; ++tentativa) {
        double fator = 1;
        const double total = soma(minimo);
        const double totalDetalhe = soma(minimoDetalhe);
        if (total > larguraUtil)
            fator = larguraUtil / total;
        if (totalDetalhe > larguraDetalhe)
            fator = std::min(fator, larguraDetalhe / totalDetalhe);
        if (fator >= 1 || tamanho() <= impg_MenorFontePt)
            break;
        FFonte.setPointSizeF(std::max(impg_MenorFontePt, tamanho() * fator * 0.99));
        minimo = minimos(maisLargas);
        minimoDetalhe = minimos(maisLargasDetalhe);
    }
    FLarguras = impg_Distribuir(larguras, minimo, larguraUtil, preencher);
    FLargurasDetalhe = impg_Distribuir(detalhe, minimoDetalhe, larguraDetalhe, false);
}

// Each column's widest word at the clerk's size, of the table's columns or
// of the detail's.
QList<impg_TMaisLarga> impg_TRelatorioGrade::MaisLargas(const impg_Medidas &medidas, bool detalhe) const
{
    const QList<TColunaImpressao> &colunas = detalhe ? FImpressao.ColunasDetalhe : FImpressao.Colunas;
    QList<impg_TMaisLarga> maisLargas(colunas.size());
    const QFontMetricsF normal = medidas.Metricas(impg_Negrito(FFonte, false));
    const QFontMetricsF negrito = medidas.Metricas(impg_Negrito(FFonte));
    const auto considerar = [&](qsizetype c, const QString &palavra, bool emNegrito, double recuo) {
        impg_TMaisLarga &atual = maisLargas[c];
        const double largura = medidas.Largura(palavra, emNegrito ? negrito : normal) + recuo;
        if (largura > atual.Largura)
            atual = {palavra, emNegrito, recuo, largura};
    };
    const auto palavrasDe = [&](qsizetype c, const QString &texto, bool emNegrito, double recuo) {
        if (texto.isEmpty())
            return;
        for (const QString &palavra : impg_Palavras(texto))
            considerar(c, palavra, emNegrito, recuo);
    };
    if (!detalhe) {
        for (qsizetype c = 0; c < colunas.size(); ++c)
            palavrasDe(c, colunas.at(c).Titulo, true, 0);
    }
    for (qsizetype l = 0; l < FImpressao.Linhas.size(); ++l) {
        const int linha = int(l);
        const bool tituloDetalhe = FImpressao.LinhasTituloDetalhe.contains(linha);
        if ((FImpressao.LinhasDetalhe.contains(linha) || tituloDetalhe) != detalhe
            || FImpressao.LinhasPrevia.contains(linha))
            continue;
        const QStringList &textos = FImpressao.Linhas.at(l);
        const bool grupo = FImpressao.LinhasGrupo.contains(linha);
        const bool emNegrito = grupo || tituloDetalhe || FImpressao.LinhasTotal.contains(linha);
        const double recuo = detalhe ? 0 : impg_RecuoNivelMm * FImpressao.Niveis.value(linha, 0);
        for (qsizetype c = 0; c < std::min(textos.size(), colunas.size()); ++c) {
            if (!grupo) {
                palavrasDe(c, textos.at(c), emNegrito, c == 0 ? recuo : 0);
                continue;
            }
            // A group's caption runs across the row; a summary stands whole
            // on one line.
            if (c > 0 && !textos.at(c).isEmpty())
                considerar(c, textos.at(c).left(impg_PalavraMaisLonga), true, 0);
        }
    }
    return maisLargas;
}

QList<TBanda> impg_TRelatorioGrade::Bandas()
{
    TBanda cabecalho;
    cabecalho.Tipo = TTipoBanda::CabecalhoPagina;
    cabecalho.Nome = QStringLiteral("Cabecalho");
    cabecalho.Altura = FAlturaCabecalho;
    cabecalho.Desenhar = [this](TPaginaRelatorio &pagina, const QRectF &area) {
        DesenharTextos(pagina, FImpressao.Cabecalho, area.top() + impg_TopoCabecalhoMm, FImpressao.FonteCabecalho);
    };

    TBanda titulos;
    titulos.Tipo = TTipoBanda::CabecalhoColuna;
    titulos.Nome = QStringLiteral("Titulos");
    titulos.Altura = FAlturaTitulos;
    titulos.Desenhar = [this](TPaginaRelatorio &pagina, const QRectF &area) { DesenharTitulos(pagina, area); };

    TBanda linha;
    linha.Tipo = TTipoBanda::Detalhe;
    linha.Nome = QStringLiteral("Linha");
    linha.CalcularAltura = [this] { return FAlturas.at(FLinha); };
    linha.Desenhar = [this](TPaginaRelatorio &pagina, const QRectF &area) { DesenharLinha(pagina, area); };

    TBanda figura;
    figura.Tipo = TTipoBanda::Detalhe;
    figura.Nome = QStringLiteral("Figura");
    figura.CalcularAltura = [this] {
        return Pagina.fullRect(QPageLayout::Millimeter).height() - FAlturaCabecalho - FImpressao.MargemInferior / 1000.0;
    };
    figura.Desenhar = [this](TPaginaRelatorio &pagina, const QRectF &area) {
        pagina.Imagem(QRectF(impg_MargemLateralMm, area.top(), FLarguraPagina - 2 * impg_MargemLateralMm, area.height()),
                      FImpressao.Figura);
    };

    TBanda rodape;
    rodape.Tipo = TTipoBanda::RodapePagina;
    rodape.Nome = QStringLiteral("Rodape");
    rodape.Altura = FImpressao.MargemInferior / 1000.0;
    rodape.Desenhar = [this](TPaginaRelatorio &pagina, const QRectF &area) {
        DesenharTextos(pagina, FImpressao.Rodape, area.top() + impg_FolgaRodapeMm,
                       impg_Negrito(FImpressao.FonteCabecalho, false));
    };
    if (!FImpressao.Figura.isNull())
        return {cabecalho, figura, rodape};
    return {cabecalho, titulos, linha, rodape};
}

// The client's watermark, fitted and centred in the room of the rows.
void impg_TRelatorioGrade::FundoDaPagina(TPaginaRelatorio &pagina)
{
    const double fimCorpo = pagina.Altura() - FImpressao.MargemInferior / 1000.0;
    pagina.Imagem(QRectF(impg_MargemLateralMm, FAlturaCabecalho, FLarguraPagina - 2 * impg_MargemLateralMm,
                         fimCorpo - FAlturaCabecalho),
                  FMarca);
}

void impg_TRelatorioGrade::DesenharTextos(TPaginaRelatorio &pagina, const TTextosPagina &textos, double topo,
                                          const QFont &fonte)
{
    const QRectF area(impg_MargemLateralMm, topo, FLarguraPagina - 2 * impg_MargemLateralMm,
                      pagina.Altura() - topo);
    const int total = std::max(TotalPaginas, pagina.Numero());
    const auto escrever = [&](const QString &texto, Qt::Alignment alinhamento) {
        pagina.TextoFormatado(area, impg_NumerosPagina(texto, pagina.Numero(), total), fonte, FImpressao.CorFonte,
                              alinhamento | Qt::AlignTop, true);
    };
    escrever(textos.Esquerda, Qt::AlignLeft);
    escrever(textos.Centro, Qt::AlignHCenter);
    escrever(textos.Direita, Qt::AlignRight);
}

void impg_TRelatorioGrade::DesenharCelula(TPaginaRelatorio &pagina, const QRectF &celula, const QString &texto,
                                          Qt::Alignment alinhamento, const QFont &fonte, bool quebrar, double recuo,
                                          const QColor &cor)
{
    const QRectF area = celula.adjusted(impg_FolgaCelulaMm + recuo, impg_FolgaCelulaMm, -impg_FolgaCelulaMm,
                                        -impg_FolgaCelulaMm);
    pagina.TextoCelula(area, texto, fonte, cor.isValid() ? cor : FImpressao.CorFonte, alinhamento, quebrar);
}

// The preview line spans the table, in italics, one step in.
void impg_TRelatorioGrade::DesenharPrevia(TPaginaRelatorio &pagina, const QRectF &area)
{
    double largura = 0;
    for (const double l : std::as_const(FLarguras))
        largura += l;
    const QRectF faixa(impg_MargemLateralMm, area.top(), largura, area.height());
    pagina.Forma(TPaginaRelatorio::TForma::Retangulo, faixa, impg_EspessuraGradeMm, impg_CorLinhas);
    QFont fonte = FFonte;
    fonte.setItalic(true);
    DesenharCelula(pagina, faixa, FImpressao.Linhas.at(FLinha).value(0), Qt::AlignLeft, fonte,
                   FImpressao.AjustarLinhas, impg_RecuoNivelMm);
}

double impg_TRelatorioGrade::RecuoDetalhe(int linha) const
{
    return impg_RecuoNivelMm * FImpressao.Niveis.value(linha, 0) + impg_RecuoDetalheMm;
}

// A detail's row in the detail's own columns, indented under its master.
void impg_TRelatorioGrade::DesenharDetalhe(TPaginaRelatorio &pagina, const QRectF &area)
{
    const int l = int(FLinha);
    const bool titulo = FImpressao.LinhasTituloDetalhe.contains(l);
    const QFont fonte = impg_Negrito(FFonte, titulo);
    const QStringList &linha = FImpressao.Linhas.at(l);
    double x = impg_MargemLateralMm + RecuoDetalhe(l);
    const double fim = FLarguraPagina - impg_MargemLateralMm;
    for (qsizetype c = 0; c < FLargurasDetalhe.size() && x < fim; ++c) {
        const QRectF celula(x, area.top(), std::min(FLargurasDetalhe.at(c), fim - x), area.height());
        const TEstiloCelula estilo = FImpressao.Estilos.value({l, int(c)});
        pagina.Forma(TPaginaRelatorio::TForma::Retangulo, celula, impg_EspessuraGradeMm, impg_CorLinhas,
                     titulo ? impg_CorTitulos : estilo.Fundo);
        DesenharCelula(pagina, celula, linha.value(c), FImpressao.ColunasDetalhe.at(c).Alinhamento, fonte,
                       FImpressao.AjustarLinhas, 0, estilo.Texto);
        x += FLargurasDetalhe.at(c);
    }
}

void impg_TRelatorioGrade::DesenharTitulos(TPaginaRelatorio &pagina, const QRectF &area)
{
    const QFont fonte = impg_Negrito(FFonte);
    double x = impg_MargemLateralMm;
    for (qsizetype c = 0; c < FLarguras.size(); ++c) {
        const QRectF celula(x, area.top(), FLarguras.at(c), area.height());
        pagina.Forma(TPaginaRelatorio::TForma::Retangulo, celula, impg_EspessuraGradeMm, impg_CorLinhas,
                     impg_CorTitulos);
        DesenharCelula(pagina, celula, FTitulos.at(c), FImpressao.Colunas.at(c).Alinhamento, fonte, true);
        x += FLarguras.at(c);
    }
}

void impg_TRelatorioGrade::DesenharLinha(TPaginaRelatorio &pagina, const QRectF &area)
{
    const int l = int(FLinha);
    if (FImpressao.LinhasPrevia.contains(l)) {
        DesenharPrevia(pagina, area);
        return;
    }
    if (FImpressao.LinhasDetalhe.contains(l) || FImpressao.LinhasTituloDetalhe.contains(l)) {
        DesenharDetalhe(pagina, area);
        return;
    }
    const QStringList &linha = FImpressao.Linhas.at(l);
    const double recuo = impg_RecuoNivelMm * FImpressao.Niveis.value(l, 0);
    const bool grupo = FImpressao.LinhasGrupo.contains(l);
    const bool total = FImpressao.LinhasTotal.contains(l);
    const QFont fonte = impg_Negrito(FFonte, grupo || total);
    const double inicio = impg_MargemLateralMm;
    const double folga = impg_FolgaCelulaMm;

    // A group's caption runs on over the next cells; a summary it would
    // cover is written after it instead of in its cell.
    QString legenda = linha.value(0);
    QSet<qsizetype> juntas;
    double fimLegenda = inicio + recuo + 2 * folga + pagina.LarguraTexto(legenda, fonte);
    double x = inicio;
    for (qsizetype c = 0; grupo && c < FLarguras.size(); ++c) {
        x += FLarguras.at(c);
        const QString resumo = linha.value(c);
        if (c == 0 || resumo.isEmpty() || x - folga - pagina.LarguraTexto(resumo, fonte) > fimLegenda + 2 * folga)
            continue;
        legenda += QStringLiteral("   ") + resumo;
        juntas.insert(c);
        fimLegenda = inicio + recuo + 2 * folga + pagina.LarguraTexto(legenda, fonte);
    }

    x = inicio;
    for (qsizetype c = 0; c < FLarguras.size(); ++c) {
        const QRectF celula(x, area.top(), FLarguras.at(c), area.height());
        // A cell rule's colours and font, as the grid shows them.
        const TEstiloCelula estilo = FImpressao.Estilos.value({l, int(c)});
        const QColor fundo = grupo || total ? impg_CorTitulos : estilo.Fundo;
        pagina.Forma(TPaginaRelatorio::TForma::Retangulo, celula, impg_EspessuraGradeMm, impg_CorLinhas, fundo);
        QFont daCelula = fonte;
        if (estilo.Negrito)
            daCelula.setBold(true);
        if (estilo.Italico)
            daCelula.setItalic(true);
        // A group's summaries stand right, under their columns.
        const Qt::Alignment alinhamento = grupo && c > 0 ? Qt::AlignRight : FImpressao.Colunas.at(c).Alinhamento;
        if (!(grupo && (c == 0 || juntas.contains(c))))
            DesenharCelula(pagina, celula, linha.value(c), alinhamento, daCelula, FImpressao.AjustarLinhas && !grupo,
                           c == 0 ? recuo : 0, estilo.Texto);
        x += FLarguras.at(c);
    }
    if (grupo) {
        const QRectF faixa(inicio, area.top(), std::min(fimLegenda, x) - inicio, area.height());
        pagina.Forma(TPaginaRelatorio::TForma::Retangulo, faixa.adjusted(0, 0.05, 0, -0.05), 0, impg_CorTitulos,
                     impg_CorTitulos);
        DesenharCelula(pagina, QRectF(inicio, area.top(), x - inicio, area.height()), legenda, Qt::AlignLeft, fonte,
                       false, recuo);
    }
}

} // namespace

QString TextoCompetencia(const QString &competencia)
{
    const QString ano = competencia.left(4);
    const QString mes = competencia.mid(4, 2);
    if (mes.isEmpty())
        return QString();
    if (mes == QLatin1String("00"))
        return QStringLiteral("Competência: ") + ano;
    return QStringLiteral("Competência: ") + mes + QStringLiteral(" / ") + ano;
}

void CabecalhoImpressaoGrade(TImpressaoGrade &impressao, const QString &titulo, const QString &filtro,
                             const QDateTime &agora)
{
    impressao.FonteCabecalho = QFont();
    impressao.FonteCabecalho.setPointSize(9);
    impressao.FonteCabecalho.setBold(true);
    impressao.MargemInferior = 18000;
    impressao.MarcaDAgua = Info.Cliente.MarcaDAgua;
    impressao.Cabecalho.Esquerda = Info.Usuario;
    impressao.Cabecalho.Centro = QStringList{Info.Cliente.ClienteExtenso, Info.ModuloExtenso, Info.Titulo2,
                                             Info.Titulo3, titulo}
                                     .join(u'\r');
    impressao.Cabecalho.Direita = Info.NomeComputador;
    impressao.Rodape.Esquerda = QStringLiteral("QELM for Windows\r") + filtro;
    impressao.Rodape.Centro = QStringLiteral("Página [Page #] de [Total Pages]\r ");
    impressao.Rodape.Direita = TextoCelula(agora) + QStringLiteral("\r ");
}

void Cabecalho(TImpressaoGrade &OBJ, const QString &Titulo, const QString &Filtro, bool Esticar,
               int margemSuperior, TTipoImpressao tipo, const QDateTime &agora)
{
    CabecalhoImpressaoGrade(OBJ, Titulo, Filtro, agora);
    if (Esticar)
        OBJ.Largura = TLarguraColunas::AjustarParaCaber;
    const QString usuario = Info.Usuario + QStringLiteral(" / ") + Info.NomeComputador;
    if (tipo == TTipoImpressao::Grade) {
        OBJ.MargemSuperior = margemSuperior;
        OBJ.Cabecalho.Esquerda.clear();
        OBJ.Cabecalho.Direita.clear();
        OBJ.Rodape.Esquerda = TextoCelula(agora) + QStringLiteral("\r ") + Filtro;
        OBJ.Rodape.Centro = QStringLiteral("Página [Page #] de [Total Pages]\r ");
        OBJ.Rodape.Direita = usuario + QStringLiteral("\r ");
        return;
    }
    OBJ.MargemSuperior = margemSuperior - 5000;
    OBJ.Cabecalho.Esquerda = QStringLiteral("QELM for Windows");
    OBJ.Cabecalho.Direita = TextoCompetencia(Info.Competencia);
    OBJ.Rodape.Esquerda = TextoCelula(agora);
    OBJ.Rodape.Centro = QStringLiteral("Página [Page #] de [Total Pages]");
    OBJ.Rodape.Direita = usuario;
}

// Two runs of the one report engine: the first counts the pages for
// "[Total Pages]", the second prints them.
int DesenharImpressaoGrade(const TImpressaoGrade &impressao, QPagedPaintDevice &dispositivo)
{
    impg_TRelatorioGrade relatorio(impressao, dispositivo);
    relatorio.TotalPaginas = relatorio.Preparar();
    relatorio.Imprimir(dispositivo);
    return relatorio.PaginasImpressas();
}

int GerarPDFImpressaoGrade(const TImpressaoGrade &impressao, const QString &arquivo)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    int paginas = 0;
    {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(300);
        pdf.setCreator(QStringLiteral("KOLT"));
        paginas = DesenharImpressaoGrade(impressao, pdf);
    }
    GravarArquivoExportado(arquivo, buffer.data());
    return paginas;
}
