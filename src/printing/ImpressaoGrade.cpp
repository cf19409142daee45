#include "ImpressaoGrade.h"

#include "ExportaGrade.h"
#include "Info.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextOption>

#include <algorithm>

namespace {

constexpr double impg_MargemLateralMm = 10.0;
constexpr double impg_TopoCabecalhoMm = 6.0;      // header text starts here
constexpr double impg_FolgaCabecalhoMm = 2.0;     // between the header and the column titles
constexpr double impg_FolgaRodapeMm = 3.0;        // between the bottom margin's edge and the footer
constexpr double impg_FolgaCelulaMm = 0.8;        // inside each cell
constexpr double impg_RecuoNivelMm = 4.0;         // per tree level
constexpr double impg_DpiTela = 96.0;             // column widths come in screen pixels
const QColor impg_CorLinhas(160, 160, 160);
const QColor impg_CorTitulos(224, 224, 224);

// Where things go on a page, in device pixels.
struct impg_Pagina
{
    double Dpi = 1200;
    double Largura = 0;
    double Altura = 0;
    double Esquerda = 0;
    double LarguraUtil = 0;
    double TopoCorpo = 0;
    double FimCorpo = 0;
    double TopoRodape = 0;

    double Px(double mm) const { return mm * Dpi / 25.4; }
};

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

double impg_AlturaTextos(const TTextosPagina &textos, const QFontMetricsF &metricas)
{
    const int linhas = std::max({impg_QuantasLinhas(textos.Esquerda), impg_QuantasLinhas(textos.Centro),
                                 impg_QuantasLinhas(textos.Direita)});
    return linhas * metricas.lineSpacing();
}

QFont impg_FonteTitulos(const QFont &fonte)
{
    QFont negrito = fonte;
    negrito.setBold(true);
    return negrito;
}

// Column widths in device pixels: the screen widths at paper scale, then
// fitted to the page as the settings ask.
QList<double> impg_Larguras(const TImpressaoGrade &impressao, const impg_Pagina &pagina)
{
    QList<double> larguras;
    double total = 0;
    for (const TColunaImpressao &coluna : impressao.Colunas) {
        const double largura = std::max(1, coluna.Largura) * pagina.Dpi / impg_DpiTela;
        larguras.append(largura);
        total += largura;
    }
    // Both fitting choices make the table as wide as the page, narrow grids
    // included: "Ajustar para caber na página" that left half the page
    // empty would not fit anything.
    const bool preencher = impressao.Largura == TLarguraColunas::AjustarLargura
                           || impressao.Largura == TLarguraColunas::AjustarParaCaber;
    if (total > 0 && (preencher || total > pagina.LarguraUtil)) {
        const double escala = pagina.LarguraUtil / total;
        for (double &largura : larguras)
            largura *= escala;
    }
    return larguras;
}

QRectF impg_AreaTexto(const QRectF &celula, const impg_Pagina &pagina, double recuo = 0)
{
    const double folga = pagina.Px(impg_FolgaCelulaMm);
    return celula.adjusted(folga + recuo, folga, -folga, -folga);
}

// Wrapped text breaks between words, and inside a word only when the word
// alone is wider than the cell, so nothing is cut off.
QTextOption impg_Quebra(Qt::Alignment alinhamento)
{
    QTextOption opcao(alinhamento);
    opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return opcao;
}

// Height of a cell for its text in the painter's current font.
double impg_AlturaCelula(QPainter &painter, const QString &texto, double largura, bool quebrar,
                         const impg_Pagina &pagina)
{
    const double folga = pagina.Px(impg_FolgaCelulaMm);
    const double umaLinha = painter.fontMetrics().height();
    if (!quebrar || texto.isEmpty())
        return umaLinha + 2 * folga;
    const QRectF medido = painter.boundingRect(QRectF(0, 0, std::max(1.0, largura - 2 * folga), 1e9), texto,
                                               impg_Quebra(Qt::AlignLeft | Qt::AlignTop));
    return std::max(umaLinha, medido.height()) + 2 * folga;
}

double impg_AlturaLinha(QPainter &painter, const QStringList &textos, const QList<double> &larguras, bool quebrar,
                        const impg_Pagina &pagina)
{
    double altura = painter.fontMetrics().height() + 2 * pagina.Px(impg_FolgaCelulaMm);
    for (qsizetype c = 0; c < larguras.size(); ++c)
        altura = std::max(altura, impg_AlturaCelula(painter, textos.value(c), larguras.at(c), quebrar, pagina));
    return altura;
}

// The rows of each page: the index of its first row and how many.
struct impg_Fatia
{
    int Primeira = 0;
    int Quantidade = 0;
};

QList<impg_Fatia> impg_Paginar(const QList<double> &alturas, double espaco)
{
    QList<impg_Fatia> fatias;
    int i = 0;
    do {
        impg_Fatia fatia;
        fatia.Primeira = i;
        double usado = 0;
        while (i < alturas.size() && (fatia.Quantidade == 0 || usado + alturas.at(i) <= espaco)) {
            usado += alturas.at(i);
            ++fatia.Quantidade;
            ++i;
        }
        fatias.append(fatia);
    } while (i < alturas.size());
    return fatias;
}

void impg_DesenharMarcaDAgua(QPainter &painter, const QImage &imagem, const impg_Pagina &pagina)
{
    if (imagem.isNull())
        return;
    const QSizeF caixa(pagina.LarguraUtil, pagina.FimCorpo - pagina.TopoCorpo);
    QSizeF tamanho = QSizeF(imagem.size()).scaled(caixa, Qt::KeepAspectRatio);
    const QPointF canto(pagina.Esquerda + (caixa.width() - tamanho.width()) / 2,
                        pagina.TopoCorpo + (caixa.height() - tamanho.height()) / 2);
    painter.drawImage(QRectF(canto, tamanho), imagem);
}

void impg_DesenharTextos(QPainter &painter, const TTextosPagina &textos, double topo, const impg_Pagina &pagina,
                         int numero, int total)
{
    const QRectF area(pagina.Esquerda, topo, pagina.LarguraUtil, pagina.Altura);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop, impg_NumerosPagina(textos.Esquerda, numero, total));
    painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop, impg_NumerosPagina(textos.Centro, numero, total));
    painter.drawText(area, Qt::AlignRight | Qt::AlignTop, impg_NumerosPagina(textos.Direita, numero, total));
}

void impg_DesenharCelula(QPainter &painter, const QRectF &celula, const QString &texto, Qt::Alignment alinhamento,
                         bool quebrar, const impg_Pagina &pagina, double recuo = 0)
{
    const QRectF area = impg_AreaTexto(celula, pagina, recuo);
    const Qt::Alignment horizontal = alinhamento & Qt::AlignHorizontal_Mask;
    const int flags = int(horizontal ? horizontal : Qt::AlignLeft) | Qt::AlignTop;
    painter.save();
    painter.setClipRect(celula);
    if (quebrar) {
        painter.drawText(area, texto, impg_Quebra(Qt::Alignment(flags)));
    } else {
        const QString umaLinha = texto.section(u'\n', 0, 0);
        painter.drawText(area, flags, painter.fontMetrics().elidedText(umaLinha, Qt::ElideRight, int(area.width())));
    }
    painter.restore();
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

int DesenharImpressaoGrade(const TImpressaoGrade &impressao, QPagedPaintDevice &dispositivo)
{
    dispositivo.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                          impressao.Paisagem ? QPageLayout::Landscape : QPageLayout::Portrait,
                                          QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&dispositivo))
        throw EKoltErro(QStringLiteral("Não foi possível iniciar a impressão."));

    impg_Pagina pagina;
    pagina.Dpi = dispositivo.logicalDpiY();
    pagina.Largura = dispositivo.width();
    pagina.Altura = dispositivo.height();
    pagina.Esquerda = pagina.Px(impg_MargemLateralMm);
    pagina.LarguraUtil = pagina.Largura - 2 * pagina.Esquerda;

    const QFontMetricsF metricasCabecalho(impressao.FonteCabecalho, &dispositivo);
    QFont fonteRodape = impressao.FonteCabecalho;
    fonteRodape.setBold(false);
    const double topoCabecalho = pagina.Px(impg_TopoCabecalhoMm);
    const double fimCabecalho = topoCabecalho + impg_AlturaTextos(impressao.Cabecalho, metricasCabecalho);
    pagina.TopoCorpo = std::max(pagina.Px(impressao.MargemSuperior / 1000.0),
                                fimCabecalho + pagina.Px(impg_FolgaCabecalhoMm));
    pagina.TopoRodape = pagina.Altura - pagina.Px(impressao.MargemInferior / 1000.0) + pagina.Px(impg_FolgaRodapeMm);
    pagina.FimCorpo = pagina.TopoRodape - pagina.Px(impg_FolgaRodapeMm);

    const QList<double> larguras = impg_Larguras(impressao, pagina);
    const QFont fonteTitulos = impg_FonteTitulos(impressao.Fonte);
    QStringList titulos;
    for (const TColunaImpressao &coluna : impressao.Colunas)
        titulos.append(coluna.Titulo);
    painter.setFont(fonteTitulos);
    const double alturaTitulos = impg_AlturaLinha(painter, titulos, larguras, true, pagina);
    const double espaco = std::max(1.0, pagina.FimCorpo - pagina.TopoCorpo - alturaTitulos);

    painter.setFont(impressao.Fonte);
    QList<double> alturas;
    for (qsizetype l = 0; l < impressao.Linhas.size(); ++l) {
        // A group row is one line: its caption runs across the row.
        const bool grupo = impressao.LinhasGrupo.contains(int(l));
        alturas.append(std::min(espaco, impg_AlturaLinha(painter, impressao.Linhas.at(l), larguras,
                                                         impressao.AjustarLinhas && !grupo, pagina)));
    }
    const QList<impg_Fatia> fatias = impg_Paginar(alturas, espaco);
    const QImage marca = impressao.MarcaDAgua.isEmpty() ? QImage() : QImage::fromData(impressao.MarcaDAgua);

    for (qsizetype p = 0; p < fatias.size(); ++p) {
        if (p > 0)
            dispositivo.newPage();
        const int numero = int(p) + 1;
        const int total = int(fatias.size());
        impg_DesenharMarcaDAgua(painter, marca, pagina);

        painter.setPen(impressao.CorFonte);
        painter.setFont(impressao.FonteCabecalho);
        impg_DesenharTextos(painter, impressao.Cabecalho, topoCabecalho, pagina, numero, total);
        painter.setFont(fonteRodape);
        impg_DesenharTextos(painter, impressao.Rodape, pagina.TopoRodape, pagina, numero, total);

        double y = pagina.TopoCorpo;
        painter.setFont(fonteTitulos);
        double x = pagina.Esquerda;
        for (qsizetype c = 0; c < larguras.size(); ++c) {
            const QRectF celula(x, y, larguras.at(c), alturaTitulos);
            painter.fillRect(celula, impg_CorTitulos);
            painter.setPen(QPen(impg_CorLinhas, 0));
            painter.drawRect(celula);
            painter.setPen(impressao.CorFonte);
            impg_DesenharCelula(painter, celula, titulos.at(c), impressao.Colunas.at(c).Alinhamento, true, pagina);
            x += larguras.at(c);
        }
        y += alturaTitulos;

        painter.setFont(impressao.Fonte);
        const impg_Fatia &fatia = fatias.at(p);
        for (int l = fatia.Primeira; l < fatia.Primeira + fatia.Quantidade; ++l) {
            const QStringList &linha = impressao.Linhas.at(l);
            const double recuo = pagina.Px(impg_RecuoNivelMm) * impressao.Niveis.value(l, 0);
            const bool grupo = impressao.LinhasGrupo.contains(l);
            const bool total = impressao.LinhasTotal.contains(l);
            QFont fonteLinha = impressao.Fonte;
            fonteLinha.setBold(grupo || total);
            painter.setFont(fonteLinha);
            // A group's caption runs on over the next cells; a summary it
            // would cover is written after it instead of in its cell.
            QString legenda = linha.value(0);
            QSet<qsizetype> juntas;
            const double folga = pagina.Px(impg_FolgaCelulaMm);
            double fimLegenda = pagina.Esquerda + recuo + 2 * folga + painter.fontMetrics().horizontalAdvance(legenda);
            x = pagina.Esquerda;
            for (qsizetype c = 0; grupo && c < larguras.size(); ++c) {
                x += larguras.at(c);
                const QString resumo = linha.value(c);
                if (c == 0 || resumo.isEmpty()
                    || x - folga - painter.fontMetrics().horizontalAdvance(resumo) > fimLegenda + 2 * folga)
                    continue;
                legenda += QStringLiteral("   ") + resumo;
                juntas.insert(c);
                fimLegenda = pagina.Esquerda + recuo + 2 * folga + painter.fontMetrics().horizontalAdvance(legenda);
            }
            x = pagina.Esquerda;
            for (qsizetype c = 0; c < larguras.size(); ++c) {
                const QRectF celula(x, y, larguras.at(c), alturas.at(l));
                if (grupo || total)
                    painter.fillRect(celula, impg_CorTitulos);
                painter.setPen(QPen(impg_CorLinhas, 0));
                painter.drawRect(celula);
                painter.setPen(impressao.CorFonte);
                // A group's summaries stand right, under their columns.
                const Qt::Alignment alinhamento =
                    grupo && c > 0 ? Qt::AlignRight : impressao.Colunas.at(c).Alinhamento;
                if (!(grupo && (c == 0 || juntas.contains(c))))
                    impg_DesenharCelula(painter, celula, linha.value(c), alinhamento, impressao.AjustarLinhas && !grupo,
                                        pagina, c == 0 ? recuo : 0);
                x += larguras.at(c);
            }
            if (grupo) {
                const QRectF faixa(pagina.Esquerda, y, std::min(fimLegenda, x) - pagina.Esquerda, alturas.at(l));
                painter.fillRect(faixa.adjusted(0, 0.5, 0, -0.5), impg_CorTitulos);
                impg_DesenharCelula(painter, QRectF(pagina.Esquerda, y, x - pagina.Esquerda, alturas.at(l)), legenda,
                                    Qt::AlignLeft, false, pagina, recuo);
            }
            painter.setFont(impressao.Fonte);
            y += alturas.at(l);
        }
    }
    painter.end();
    return int(fatias.size());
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
