#include "RelatorioBandas.h"

#include "ConjuntoDados.h"
#include "Excecoes.h"

#include <QFile>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <memory>

namespace {

constexpr double bandas_MmPorPolegada = 25.4;
// Resolution of the page count: only the arithmetic of the bands matters.
constexpr double bandas_DpiContagem = 72;

} // namespace

TRelatorioBandas::TRelatorioBandas(QPageLayout::Orientation orientacao)
    : Pagina(QPageSize(QPageSize::A4), orientacao, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter)
{
}

TRelatorioBandas::~TRelatorioBandas() = default;

void TRelatorioBandas::PrimeiroRegistro()
{
    if (DataSet && DataSet->Ativo())
        DataSet->Primeiro();
}

bool TRelatorioBandas::FimDosRegistros() const
{
    return !DataSet || !DataSet->Ativo() || DataSet->Fim();
}

void TRelatorioBandas::ProximoRegistro()
{
    DataSet->Proximo();
}

// The run: page header and column titles on top of every page, detail rows
// while they fit, the summary at the bottom of the last page, the footer at
// the bottom of every page. A row taller than a whole page is drawn alone
// on its page (and cut) so that the run always ends.
void TRelatorioBandas::Executar(const TAbrirPagina &abrirPagina)
{
    AntesDeExecutar();
    QuickRepBeforePrint();

    const QSizeF area = Pagina.paintRect(QPageLayout::Millimeter).size();
    const double alturaCabecalho = AlturaCabecalhoPagina();
    const double alturaTitulos = AlturaTitulosColunas();
    const double inicioCorpo = alturaCabecalho + alturaTitulos;
    const double fimCorpo = area.height() - AlturaRodapePagina();

    FRegistros = 0;
    FTextosPaginas.clear();
    std::unique_ptr<TPaginaRelatorio> pagina;
    double y = 0;

    const auto fecharPagina = [&]() {
        DesenharRodapePagina(*pagina, QRectF(0, fimCorpo, area.width(), area.height() - fimCorpo));
        FTextosPaginas.append(pagina->Textos());
        pagina.reset();
    };
    const auto abrirNovaPagina = [&]() {
        if (pagina)
            fecharPagina();
        const int numero = FTextosPaginas.size() + 1;
        double pixelsPorMm = 1;
        QPainter &pintor = abrirPagina(numero, pixelsPorMm);
        pagina = std::make_unique<TPaginaRelatorio>(pintor, area, pixelsPorMm, numero);
        DesenharCabecalhoPagina(*pagina, QRectF(0, 0, area.width(), alturaCabecalho));
        DesenharTitulosColunas(*pagina, QRectF(0, alturaCabecalho, area.width(), alturaTitulos));
        y = inicioCorpo;
    };

    abrirNovaPagina();
    for (PrimeiroRegistro(); !FimDosRegistros(); ProximoRegistro()) {
        const double altura = AlturaDetalhe();
        if (y + altura > fimCorpo && y > inicioCorpo)
            abrirNovaPagina();
        DesenharDetalhe(*pagina, QRectF(0, y, area.width(), altura));
        y += altura;
        ++FRegistros;
    }
    const double alturaSumario = AlturaSumario();
    if (alturaSumario > 0) {
        if (y + alturaSumario > fimCorpo && y > inicioCorpo)
            abrirNovaPagina();
        DesenharSumario(*pagina, QRectF(0, fimCorpo - alturaSumario, area.width(), alturaSumario));
    }
    fecharPagina();
}

int TRelatorioBandas::Preparar()
{
    QImage rascunho(1, 1, QImage::Format_RGB32);
    const int pontosPorMetro = qRound(bandas_DpiContagem / bandas_MmPorPolegada * 1000);
    rascunho.setDotsPerMeterX(pontosPorMetro);
    rascunho.setDotsPerMeterY(pontosPorMetro);
    QPainter pintor;
    Executar([&](int, double &pixelsPorMm) -> QPainter & {
        if (pintor.isActive())
            pintor.end();
        pintor.begin(&rascunho);
        pixelsPorMm = bandas_DpiContagem / bandas_MmPorPolegada;
        return pintor;
    });
    if (pintor.isActive())
        pintor.end();
    return PaginasImpressas();
}

void TRelatorioBandas::Imprimir(QPagedPaintDevice &destino)
{
    destino.setPageLayout(Pagina);
    QPainter pintor;
    Executar([&](int numero, double &pixelsPorMm) -> QPainter & {
        if (numero == 1) {
            if (!pintor.begin(&destino))
                throw EKoltErro(QStringLiteral("Não foi possível iniciar a impressão."));
        } else {
            destino.newPage();
        }
        pixelsPorMm = destino.logicalDpiY() / bandas_MmPorPolegada;
        return pintor;
    });
    pintor.end();
}

void TRelatorioBandas::SalvarPDF(const QString &arquivo)
{
    QFile saida(arquivo);
    if (!saida.open(QIODevice::WriteOnly))
        throw EKoltErro(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(arquivo));
    QPdfWriter escritor(&saida);
    escritor.setCreator(QStringLiteral("KOLT"));
    escritor.setTitle(ReportTitle);
    Imprimir(escritor);
}

QList<QImage> TRelatorioBandas::Imagens(double dpi)
{
    const double pixelsPorMm = dpi / bandas_MmPorPolegada;
    const QRectF folha = Pagina.fullRect(QPageLayout::Millimeter);
    const QRectF area = Pagina.paintRect(QPageLayout::Millimeter);
    const QSize tamanho(qRound(folha.width() * pixelsPorMm), qRound(folha.height() * pixelsPorMm));
    const int pontosPorMetro = qRound(pixelsPorMm * 1000);

    QList<QImage> imagens;
    QPainter pintor;
    const auto terminarImagem = [&]() {
        if (pintor.isActive())
            pintor.end();
    };
    Executar([&](int, double &escala) -> QPainter & {
        terminarImagem();
        QImage imagem(tamanho, QImage::Format_RGB32);
        imagem.setDotsPerMeterX(pontosPorMetro);
        imagem.setDotsPerMeterY(pontosPorMetro);
        imagem.fill(Qt::white);
        imagens.append(std::move(imagem));
        pintor.begin(&imagens.last());
        pintor.setRenderHint(QPainter::Antialiasing);
        pintor.setRenderHint(QPainter::TextAntialiasing);
        pintor.translate(area.left() * pixelsPorMm, area.top() * pixelsPorMm);
        escala = pixelsPorMm;
        return pintor;
    });
    terminarImagem();
    return imagens;
}
