#include "RelatorioBandas.h"

#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "PaginasPreparadas.h"

#include <QFile>
#include <QHash>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>

#include <algorithm>
#include <memory>
#include <vector>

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

// ---- The run

// One walk over the bands, from the first page to the last.
class TRelatorioBandas::TExecucao
{
public:
    TExecucao(TRelatorioBandas &relatorio, const TAbrirPagina &abrirPagina)
        : R(relatorio), FAbrirPagina(abrirPagina)
    {
        FArea = R.Pagina.paintRect(QPageLayout::Millimeter).size();
        Classificar(R.Bandas());
    }

    void Executar();

private:
    struct TGrupo {
        TBanda *Cabecalho = nullptr;
        TBanda *Rodape = nullptr;
    };

    void Classificar(QList<TBanda> bandas);
    QList<TBanda *> DoTipo(TTipoBanda tipo) const;
    QList<TBanda *> FilhasDe(const TBanda &banda) const;
    static bool Imprime(const TBanda &banda) { return !banda.Condicao || banda.Condicao(); }
    static double AlturaDe(const TBanda &banda)
    {
        return banda.CalcularAltura ? banda.CalcularAltura() : banda.Altura;
    }
    double AlturaComFilhas(TBanda &banda);
    bool QuebraAntes(const TBanda &banda) const
    {
        return !FPaginaVazia && banda.NovaPagina && banda.NovaPagina();
    }

    void AbrirPagina(int gruposReimpressos);
    void FecharPagina();
    // Draws the band at the current position (a new page first when it
    // does not fit), then its children.
    void ImprimirBanda(TBanda &banda, double alturaJunto = 0);
    void Desenhar(TBanda &banda, double y, double altura);
    static QList<int> LinhasDe(TBanda &subDetalhe);
    void ImprimirSubDetalhes();
    double AlturaSubDetalhes();
    double AlturaDaLinha();
    bool MantemGruposJuntos() const;
    QList<QVariantList> ChavesDasLinhas();

    TRelatorioBandas &R;
    const TAbrirPagina &FAbrirPagina;
    QSizeF FArea;
    QList<TBanda> FBandas;
    QHash<int, QList<TBanda *>> FPorTipo;
    QHash<QString, QList<TBanda *>> FFilhas;
    QList<TGrupo> FGrupos;
    // The height of every row (detail, children and sub-details), read in
    // the walk of the group keys when a group is kept together.
    QList<double> FAlturasLinhas;
    std::unique_ptr<TPaginaRelatorio> FPagina;
    double FY = 0;
    double FInicioCorpo = 0;
    double FFimCorpo = 0;
    // Nothing drawn yet under the headers of the page (the title counts).
    bool FPaginaVazia = true;
    int FGruposAbertos = 0;
};

// The bands by kind and the children by their parent's name, sorted once:
// each band printed looks its children up instead of passing over all.
void TRelatorioBandas::TExecucao::Classificar(QList<TBanda> bandas)
{
    FBandas = std::move(bandas);
    for (TBanda &banda : FBandas) {
        FPorTipo[int(banda.Tipo)].append(&banda);
        if (banda.Tipo == TTipoBanda::Filha)
            FFilhas[banda.Pai.toCaseFolded()].append(&banda);
    }
    QHash<QString, qsizetype> grupoPorNome;
    for (TBanda *cabecalho : DoTipo(TTipoBanda::CabecalhoGrupo)) {
        grupoPorNome.insert(cabecalho->Nome.toCaseFolded(), FGrupos.size());
        FGrupos.append({cabecalho, nullptr});
    }
    // A footer names its header as pai; a footer without one closes the
    // innermost group still without a footer. Groups only gain footers, so
    // that group is never further in than the last one found.
    qsizetype semRodape = FGrupos.size() - 1;
    for (TBanda *rodape : DoTipo(TTipoBanda::RodapeGrupo)) {
        TGrupo *dono = nullptr;
        if (!rodape->Pai.isEmpty()) {
            const auto achado = grupoPorNome.constFind(rodape->Pai.toCaseFolded());
            if (achado != grupoPorNome.constEnd())
                dono = &FGrupos[*achado];
        } else {
            while (semRodape >= 0 && FGrupos[semRodape].Rodape)
                --semRodape;
            if (semRodape >= 0)
                dono = &FGrupos[semRodape];
        }
        if (dono)
            dono->Rodape = rodape;
    }
}

QList<TBanda *> TRelatorioBandas::TExecucao::DoTipo(TTipoBanda tipo) const
{
    return FPorTipo.value(int(tipo));
}

QList<TBanda *> TRelatorioBandas::TExecucao::FilhasDe(const TBanda &banda) const
{
    if (banda.Nome.isEmpty())
        return {};
    return FFilhas.value(banda.Nome.toCaseFolded());
}

double TRelatorioBandas::TExecucao::AlturaComFilhas(TBanda &banda)
{
    if (!Imprime(banda))
        return 0;
    double altura = AlturaDe(banda);
    for (TBanda *filha : FilhasDe(banda))
        altura += AlturaComFilhas(*filha);
    return altura;
}

void TRelatorioBandas::TExecucao::Desenhar(TBanda &banda, double y, double altura)
{
    if (banda.Desenhar)
        banda.Desenhar(*FPagina, QRectF(0, y, FArea.width(), altura));
}

// Page header, the title on the first page, the column headers, then the
// headers of the open groups that repeat on every page.
void TRelatorioBandas::TExecucao::AbrirPagina(int gruposReimpressos)
{
    if (FPagina)
        FecharPagina();
    const int numero = R.FTextosPaginas.size() + 1;
    double pixelsPorMm = 1;
    QPainter &pintor = FAbrirPagina(numero, pixelsPorMm);
    FPagina = std::make_unique<TPaginaRelatorio>(pintor, FArea, pixelsPorMm, numero);
    R.FundoDaPagina(*FPagina);

    double rodape = 0;
    for (TBanda *banda : DoTipo(TTipoBanda::RodapePagina))
        rodape += AlturaDe(*banda);
    FFimCorpo = FArea.height() - rodape;

    FY = 0;
    const auto empilhar = [&](TBanda &banda) {
        if (!Imprime(banda))
            return;
        const double altura = AlturaDe(banda);
        Desenhar(banda, FY, altura);
        FY += altura;
    };
    for (TBanda *banda : DoTipo(TTipoBanda::CabecalhoPagina))
        empilhar(*banda);
    FPaginaVazia = true;
    if (numero == 1) {
        for (TBanda *banda : DoTipo(TTipoBanda::Titulo)) {
            const double antes = FY;
            empilhar(*banda);
            FPaginaVazia = FPaginaVazia && FY <= antes;
        }
    }
    for (TBanda *banda : DoTipo(TTipoBanda::CabecalhoColuna))
        empilhar(*banda);
    FInicioCorpo = FY;
    for (int g = 0; g < gruposReimpressos; ++g) {
        if (FGrupos[g].Cabecalho->RepetirEmCadaPagina)
            empilhar(*FGrupos[g].Cabecalho);
    }
}

void TRelatorioBandas::TExecucao::FecharPagina()
{
    R.FimDaPagina(*FPagina);
    double y = FFimCorpo;
    for (TBanda *banda : DoTipo(TTipoBanda::RodapePagina)) {
        const double altura = AlturaDe(*banda);
        Desenhar(*banda, y, altura);
        y += altura;
    }
    R.FTextosPaginas.append(FPagina->Textos());
    FPagina.reset();
}

void TRelatorioBandas::TExecucao::ImprimirBanda(TBanda &banda, double alturaJunto)
{
    if (!Imprime(banda))
        return;
    const double altura = AlturaDe(banda);
    if (QuebraAntes(banda) || (FY + std::max(altura, alturaJunto) > FFimCorpo && FY > FInicioCorpo))
        AbrirPagina(FGruposAbertos);
    Desenhar(banda, FY, altura);
    FY += altura;
    FPaginaVazia = false;
    for (TBanda *filha : FilhasDe(banda))
        ImprimirBanda(*filha);
}

// The rows of a sub-detail under the current master row.
QList<int> TRelatorioBandas::TExecucao::LinhasDe(TBanda &subDetalhe)
{
    if (subDetalhe.LinhasDoMestre)
        return subDetalhe.LinhasDoMestre();
    TConjuntoDados *dados = subDetalhe.Conjunto;
    QList<int> linhas;
    if (!dados || !dados->Ativo())
        return linhas;
    const int quantidade = dados->Quantidade();
    linhas.reserve(quantidade);
    for (int i = 0; i < quantidade; ++i)
        linhas.append(i);
    return linhas;
}

// Each sub-detail prints once per row of its data set that belongs to the
// current master row; without such rows it prints nothing.
void TRelatorioBandas::TExecucao::ImprimirSubDetalhes()
{
    for (TBanda *banda : DoTipo(TTipoBanda::SubDetalhe)) {
        for (const int linha : LinhasDe(*banda)) {
            banda->Conjunto->IrPara(linha);
            ImprimirBanda(*banda);
        }
    }
}

double TRelatorioBandas::TExecucao::AlturaSubDetalhes()
{
    double altura = 0;
    for (TBanda *banda : DoTipo(TTipoBanda::SubDetalhe)) {
        for (const int linha : LinhasDe(*banda)) {
            banda->Conjunto->IrPara(linha);
            altura += AlturaComFilhas(*banda);
        }
    }
    return altura;
}

// What the current row prints: its details with their children and
// sub-details.
double TRelatorioBandas::TExecucao::AlturaDaLinha()
{
    double altura = 0;
    for (TBanda *detalhe : DoTipo(TTipoBanda::Detalhe)) {
        if (Imprime(*detalhe))
            altura += AlturaComFilhas(*detalhe) + AlturaSubDetalhes();
    }
    return altura;
}

bool TRelatorioBandas::TExecucao::MantemGruposJuntos() const
{
    return std::any_of(FGrupos.cbegin(), FGrupos.cend(), [](const TGrupo &g) { return g.Cabecalho->ManterJunto; });
}

// The group keys of every row, read in a walk of its own before the run, so
// that a group footer knows its group ends while its last row is current;
// and, when a group is kept together, the height of every row.
QList<QVariantList> TRelatorioBandas::TExecucao::ChavesDasLinhas()
{
    QList<QVariantList> chaves;
    FAlturasLinhas.clear();
    if (FGrupos.isEmpty())
        return chaves;
    const bool alturas = MantemGruposJuntos();
    for (R.PrimeiroRegistro(); !R.FimDosRegistros(); R.ProximoRegistro()) {
        QVariantList linha;
        for (const TGrupo &grupo : FGrupos)
            linha.append(grupo.Cabecalho->ChaveGrupo ? grupo.Cabecalho->ChaveGrupo() : QVariant());
        chaves.append(linha);
        if (alturas)
            FAlturasLinhas.append(AlturaDaLinha());
    }
    return chaves;
}

void TRelatorioBandas::TExecucao::Executar()
{
    R.FRegistros = 0;
    R.FTextosPaginas.clear();
    const QList<QVariantList> chaves = ChavesDasLinhas();
    const int grupos = FGrupos.size();
    // The first group level whose key differs between two rows (grupos when
    // none does); a missing row differs at every level.
    const auto quebra = [&](qsizetype a, qsizetype b) {
        if (a < 0 || b >= chaves.size())
            return 0;
        for (int g = 0; g < grupos; ++g) {
            if (chaves[a][g] != chaves[b][g])
                return g;
        }
        return grupos;
    };
    const QList<TBanda *> detalhes = DoTipo(TTipoBanda::Detalhe);
    // From the row where group g begins to the row where it ends: the
    // headers of the groups inside it, the rows, and the footers.
    const auto alturaDoGrupo = [&](int g, qsizetype primeira) {
        double altura = 0;
        for (qsizetype k = primeira; k < FAlturasLinhas.size(); ++k) {
            for (int h = std::max(quebra(k - 1, k), g + 1); h < grupos; ++h)
                altura += AlturaComFilhas(*FGrupos[h].Cabecalho);
            altura += FAlturasLinhas[k];
            const int fim = quebra(k, k + 1);
            for (int h = std::max(fim, g); h < grupos; ++h) {
                if (FGrupos[h].Rodape)
                    altura += AlturaComFilhas(*FGrupos[h].Rodape);
            }
            if (fim <= g)
                break;
        }
        return altura;
    };

    AbrirPagina(0);
    qsizetype linha = 0;
    for (R.PrimeiroRegistro(); !R.FimDosRegistros(); R.ProximoRegistro(), ++linha) {
        // Headers of the groups that begin here; one kept with the next
        // band moves to a new page together with it.
        const int inicio = quebra(linha - 1, linha);
        FGruposAbertos = inicio;
        for (int g = inicio; g < grupos; ++g) {
            TBanda &cabecalho = *FGrupos[g].Cabecalho;
            double junto = 0;
            if (cabecalho.ManterComProxima) {
                for (int h = g; h < grupos; ++h)
                    junto += AlturaComFilhas(*FGrupos[h].Cabecalho);
                if (!detalhes.isEmpty())
                    junto += AlturaComFilhas(*detalhes.first());
            }
            if (cabecalho.ManterJunto)
                junto = std::max(junto, AlturaComFilhas(cabecalho) + alturaDoGrupo(g, linha));
            ImprimirBanda(cabecalho, junto);
            FGruposAbertos = g + 1;
        }
        for (TBanda *detalhe : detalhes) {
            if (!Imprime(*detalhe))
                continue;
            const double junto = detalhe->ManterJunto ? AlturaComFilhas(*detalhe) + AlturaSubDetalhes() : 0;
            ImprimirBanda(*detalhe, junto);
            ImprimirSubDetalhes();
        }
        ++R.FRegistros;
        const int fim = quebra(linha, linha + 1);
        for (int g = grupos - 1; g >= fim; --g) {
            if (FGrupos[g].Rodape)
                ImprimirBanda(*FGrupos[g].Rodape);
            FGruposAbertos = g;
        }
    }
    FGruposAbertos = 0;

    for (TBanda *sumario : DoTipo(TTipoBanda::Sumario)) {
        if (!Imprime(*sumario))
            continue;
        const double altura = AlturaDe(*sumario);
        if (altura <= 0)
            continue;
        if (QuebraAntes(*sumario) || (FY + altura > FFimCorpo && FY > FInicioCorpo))
            AbrirPagina(0);
        const double y = sumario->PresaAoRodape ? FFimCorpo - altura : FY;
        Desenhar(*sumario, y, altura);
        FY = y + altura;
        FPaginaVazia = false;
    }
    FecharPagina();
}

// The wave of code bands every report class draws through its virtual
// methods: page header, column titles, the detail row, the page footer and
// the summary at the bottom of the last page.
QList<TBanda> TRelatorioBandas::Bandas()
{
    const auto banda = [](TTipoBanda tipo, std::function<double()> altura,
                          std::function<void(TPaginaRelatorio &, const QRectF &)> desenhar) {
        TBanda nova;
        nova.Tipo = tipo;
        nova.CalcularAltura = std::move(altura);
        nova.Desenhar = std::move(desenhar);
        return nova;
    };
    QList<TBanda> bandas;
    bandas.append(banda(TTipoBanda::CabecalhoPagina, [this] { return AlturaCabecalhoPagina(); },
                        [this](TPaginaRelatorio &p, const QRectF &a) { DesenharCabecalhoPagina(p, a); }));
    bandas.append(banda(TTipoBanda::CabecalhoColuna, [this] { return AlturaTitulosColunas(); },
                        [this](TPaginaRelatorio &p, const QRectF &a) { DesenharTitulosColunas(p, a); }));
    bandas.append(banda(TTipoBanda::Detalhe, [this] { return AlturaDetalhe(); },
                        [this](TPaginaRelatorio &p, const QRectF &a) { DesenharDetalhe(p, a); }));
    bandas.append(banda(TTipoBanda::RodapePagina, [this] { return AlturaRodapePagina(); },
                        [this](TPaginaRelatorio &p, const QRectF &a) { DesenharRodapePagina(p, a); }));
    TBanda sumario = banda(TTipoBanda::Sumario, [this] { return AlturaSumario(); },
                           [this](TPaginaRelatorio &p, const QRectF &a) { DesenharSumario(p, a); });
    sumario.PresaAoRodape = true;
    bandas.append(sumario);
    return bandas;
}

void TRelatorioBandas::Executar(const TAbrirPagina &abrirPagina)
{
    try {
        AntesDeExecutar();
        QuickRepBeforePrint();
        TExecucao execucao(*this, abrirPagina);
        execucao.Executar();
    } catch (...) {
        DepoisDeExecutar();
        throw;
    }
    DepoisDeExecutar();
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
    // A run that fails leaves the file as it was.
    ::SalvarPDF(arquivo, EscreverPDF(ReportTitle, [this](QPagedPaintDevice &escritor) { Imprimir(escritor); }));
}

TPaginasPreparadas TRelatorioBandas::PrepararPaginas()
{
    std::vector<std::unique_ptr<QPicture>> figuras;
    QPainter pintor;
    Executar([&](int, double &pixelsPorMm) -> QPainter & {
        if (pintor.isActive())
            pintor.end();
        figuras.push_back(std::make_unique<QPicture>());
        pintor.begin(figuras.back().get());
        pintor.setRenderHint(QPainter::Antialiasing);
        pintor.setRenderHint(QPainter::TextAntialiasing);
        pixelsPorMm = figuras.back()->logicalDpiY() / bandas_MmPorPolegada;
        return pintor;
    });
    if (pintor.isActive())
        pintor.end();

    TPaginasPreparadas paginas;
    paginas.Pagina = Pagina;
    paginas.Titulo = ReportTitle;
    paginas.PixelsPorMm = figuras.empty() ? 1 : figuras.front()->logicalDpiY() / bandas_MmPorPolegada;
    for (size_t i = 0; i < figuras.size(); ++i)
        paginas.Adicionar(*figuras[i], FTextosPaginas.value(qsizetype(i)));
    return paginas;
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
