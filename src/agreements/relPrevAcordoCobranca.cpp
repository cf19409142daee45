/*
 * Lays out an agreement forecast from two data sets the caller has already filled: the debts with
 * their totals, then the table of forecast instalments. The constructor runs Montar, which reads
 * the number of debts and sums the amounts at once, so rows changed afterwards would not reach the
 * totals. The debts are the master rows, and totals and forecast are sub-details that wait for the
 * last of them. Without debts the one-row FSecoes takes over as master, so that the forecast still
 * prints. The caller's sets are held by reference and must outlive the object.
 */
#include "relPrevAcordoCobranca.h"

#include "ArquivoIni.h"

namespace {

using namespace RelAcordo;

// Names under which Montar registers the sets and by which bands and fields find them.
const QString relcob_Dividas = QStringLiteral("quImpressao");
const QString relcob_Parcelas = QStringLiteral("TBM_Impressao");
const QString relcob_Secoes = QStringLiteral("Secoes");
constexpr double relcob_Pontos = 6;
constexpr Qt::Alignment relcob_Direita = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment relcob_Centro = Qt::AlignHCenter | Qt::AlignVCenter;

// Titles may wrap, since several are longer than their narrow columns; the bands that hold them
// leave two lines of height.
TComponenteLayout relcob_Titulo(const QString &texto, const QRectF &caixa, Qt::Alignment alinhamento = relcob_Centro)
{
    TComponenteLayout c = Texto(texto, caixa, true, alinhamento);
    c.Tamanho = relcob_Pontos;
    c.QuebrarLinhas = true;
    return c;
}

TComponenteLayout relcob_Campo(const QString &dados, const QString &campo, const QRectF &caixa,
                               Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter)
{
    TComponenteLayout c = Campo(dados, campo, caixa, alinhamento);
    c.Tamanho = relcob_Pontos;
    return c;
}

TComponenteLayout relcob_Moeda(const QString &dados, const QString &campo, const QRectF &caixa)
{
    TComponenteLayout c = Moeda(dados, campo, caixa);
    c.Tamanho = relcob_Pontos;
    return c;
}

// A debt column: its title, its field and its total (when summed).
struct TColunaDivida
{
    // Read as UTF-8 because the titles carry accents, while Campo is a plain field name read as
    // Latin-1.
    const char *Titulo;
    const char *Campo;
    double X;
    double Largura;
    // Decides three things at once: right alignment of the title, currency format of the field and
    // whether the column gets a total.
    bool Moeda;
    // A hidden column leaves its space blank, because the positions of the others are fixed.
    bool Visivel;
};

} // namespace

// FSecoes gets its single row before Montar runs, as it may have to serve as the master set.
TrelPrevAcordoCobranca::TrelPrevAcordoCobranca(TConjuntoDados &dividas, TConjuntoDados &parcelas,
                                               const TCabecalhoPrevisao &cabecalho, const TColunasCobranca &colunas)
    : FDividas(dividas), FParcelas(parcelas), FSecoes(relcob_Secoes)
{
    CriarLinhaUnica(FSecoes);
    Montar(cabecalho, colunas);
}

TrelPrevAcordoCobranca::~TrelPrevAcordoCobranca() = default;

TRelatorioLayout &TrelPrevAcordoCobranca::Relatorio()
{
    return *FRelatorio;
}

void TrelPrevAcordoCobranca::Montar(const TCabecalhoPrevisao &cabecalho, const TColunasCobranca &colunas)
{
    FBase.ReportTitle = cabecalho.Titulo;
    FBase.NomeRelatorio.Caption = QStringLiteral("Previsão de Acordo");
    FBase.Pagina.setMargins(QMarginsF(5, 10, 5, 10));
    AplicarOpcoesImpressao(FBase, TArquivoIni(ArquivoConfiguracaoLocal()));
    // Taken after margins and printing options. On a portrait A4 page with these margins it is 210
    // - 10 = 200 mm, so the last debt column, starting at 184, is 16 mm wide.
    const double largura = FBase.Pagina.paintRect(QPageLayout::Millimeter).width();
    AdicionarCabecalhoPrevisao(FLayout, cabecalho, largura, true);

    // A master without rows would never reach a last row, and everything below it would be lost.
    // With no debts and three forecast rows, the single row of FSecoes carries the totals, the
    // headings and the three rows.
    const bool semDividas = FDividas.Quantidade() == 0;
    const QString mestre = semDividas ? relcob_Secoes : relcob_Dividas;
    TConjuntoDados *dadosMestre = semDividas ? &FSecoes : &FDividas;
    // Copies the pointer, not the local variable's reference, because the lambda is called long
    // after Montar has returned.
    const auto aposUltima = [dadosMestre] { return NaUltimaLinha(*dadosMestre); };
    const double h = 2 * Linha;

    const bool cmj = colunas.CorrecaoMultaJuros;
    // Switching off correction, fine and interest empties the stretch from 70 to 116 mm. Widths
    // must not run into the next X.
    const TColunaDivida colunasDividas[] = {
        {"Tributo", "TRIBUTO", 0, 28, false, true},
        {"Inscrição Cadastral", "INSCRICAO", 29, 23, false, true},
        {"Valor Inicial (R$)", "VALORINICIAL", 52, 18, true, true},
        {"Correção (R$)", "VALORCORRECAO", 70, 16, true, cmj},
        {"Multa (R$)", "VALORMULTA", 86, 15, true, cmj},
        {"Juros (R$)", "VALORJUROS", 101, 15, true, cmj},
        {"Honorários (R$)", "VALORHONORARIO", 116, 16, true, colunas.Honorarios},
        {"Valor Atual (R$)", "VALORATUALCALC", 132, 18, true, true},
        {"IDA", "IDA", 151, 10, false, true},
        {"Ano de Cobrança", "COBRANCA", 161, 12, false, true},
        {"Ano do Débito", "ANODEBITO", 173, 11, false, true},
        {"Data da Atualização", "DTATUALIZACAO", 184, largura - 184, false, true},
    };

    // Titles, debt row and totals are separate local bands because one loop fills all three side
    // by side; they join the layout in printing order after it.
    TBandaLayout titulos = NovaBanda(TTipoBanda::CabecalhoGrupo, QStringLiteral("GroupHeaderBand4"), h + 1);
    // The constant key keeps all debts in one group, under one set of titles.
    titulos.Banda.ChaveGrupo = [] { return QVariant(1); };
    // Without debts the master band still runs once, with no height and no components, to trigger
    // the sub-details.
    TBandaLayout divida = NovaBanda(TTipoBanda::Detalhe, QStringLiteral("QRSubDetail1"), semDividas ? 0 : Linha);
    divida.Banda.Dados = mestre;
    TBandaLayout totais = NovaBanda(TTipoBanda::SubDetalhe, QStringLiteral("GroupHeaderBand3"), Linha + 2);
    totais.Banda.Dados = relcob_Secoes;
    totais.Banda.Condicao = aposUltima;
    totais.Componentes.append(Regua(0.5, largura));
    // Stands under the registration column, which is not summed, and ends where the first total
    // starts, at 52 mm.
    totais.Componentes.append(relcob_Titulo(QStringLiteral("Total:"), QRectF(29, 1.5, 23, Linha), Qt::AlignLeft | Qt::AlignVCenter));
    for (const TColunaDivida &c : colunasDividas) {
        if (!c.Visivel)
            continue;
        const QString campo = QString::fromLatin1(c.Campo);
        titulos.Componentes.append(relcob_Titulo(QString::fromUtf8(c.Titulo), QRectF(c.X, 0, c.Largura, h),
                                                 c.Moeda ? relcob_Direita : Qt::AlignLeft | Qt::AlignVCenter));
        if (!semDividas) {
            divida.Componentes.append(c.Moeda ? relcob_Moeda(relcob_Dividas, campo, QRectF(c.X, 0, c.Largura, Linha))
                                              : relcob_Campo(relcob_Dividas, campo, QRectF(c.X, 0, c.Largura, Linha)));
        }
        if (c.Moeda) {
            // The sum is turned into fixed text now, not while printing, and covers all the rows
            // of the set.
            TComponenteLayout total = Texto(TextoMoeda(Soma(FDividas, campo)), QRectF(c.X, 1.5, c.Largura, Linha), true,
                                            relcob_Direita);
            total.Tamanho = relcob_Pontos;
            totais.Componentes.append(total);
        }
    }
    titulos.Componentes.append(Regua(h + 0.5, largura));
    FLayout.Bandas << titulos << divida << totais;

    // The forecast table's headings: groups over their columns.
    TBandaLayout cab = NovaBanda(TTipoBanda::SubDetalhe, QStringLiteral("CBCabecalho"), 2 * Linha + 3);
    cab.Banda.Dados = relcob_Secoes;
    cab.Banda.Condicao = aposUltima;
    TBandaLayout parcela = NovaBanda(TTipoBanda::SubDetalhe, QStringLiteral("QRSubDetail2"), Linha);
    parcela.Banda.Dados = relcob_Parcelas;
    parcela.Banda.Condicao = aposUltima;
    const double y = 2;
    // Adds one 48 mm group to heading and row together, so both keep the same x. At x = 12 the
    // instalment takes 12 to 34 and the value 36 to 60, just before the due date at 62.
    const auto grupo = [&](const QString &titulo, double x, const QString &parc, const QString &campoParc,
                           const QString &campoValor) {
        cab.Componentes.append(relcob_Titulo(titulo, QRectF(x, y, 48, Linha)));
        cab.Componentes.append(relcob_Titulo(parc, QRectF(x, y + Linha, 22, Linha)));
        cab.Componentes.append(relcob_Titulo(QStringLiteral("Valor (R$)"), QRectF(x + 24, y + Linha, 24, Linha), relcob_Direita));
        parcela.Componentes.append(relcob_Campo(relcob_Parcelas, campoParc, QRectF(x, 0, 22, Linha), relcob_Centro));
        parcela.Componentes.append(relcob_Moeda(relcob_Parcelas, campoValor, QRectF(x + 24, 0, 24, Linha)));
    };
    if (colunas.Numero) {
        cab.Componentes.append(relcob_Titulo(QStringLiteral("Nº"), QRectF(0, y, 10, 2 * Linha)));
        TComponenteLayout qtd = relcob_Campo(relcob_Parcelas, QStringLiteral("QTD"), QRectF(0, 0, 10, Linha), relcob_Centro);
        parcela.Componentes.append(qtd);
    }
    if (colunas.PrimeiraParcela)
        grupo(QStringLiteral("Valor da Primeira Parcela"), 12, QStringLiteral("Parcela"), QStringLiteral("ParcDP"),
              QStringLiteral("ValorDP"));
    if (colunas.Vencimento) {
        cab.Componentes.append(relcob_Titulo(QStringLiteral("Data de Vencimento"), QRectF(62, y, 24, 2 * Linha)));
        parcela.Componentes.append(relcob_Campo(relcob_Parcelas, QStringLiteral("DataVenc"), QRectF(62, 0, 24, Linha), relcob_Centro));
    }
    // The remaining instalments print with any choice of columns; the other parts of the table
    // depend on their flags.
    grupo(QStringLiteral("Parcelas Restantes"), 88, QStringLiteral("Parcela(s)"), QStringLiteral("ParcSoma"),
          QStringLiteral("ValorSoma"));
    if (colunas.UltimaParcela)
        grupo(QStringLiteral("Valor da Última Parcela"), 140, QStringLiteral("Parcela"), QStringLiteral("ParcUltima"),
              QStringLiteral("ValorUltima"));
    cab.Componentes.append(Regua(2 * Linha + 2.5, largura));
    FLayout.Bandas << cab << parcela;

    TBandaLayout &nota = FLayout.AdicionarBanda(TTipoBanda::Sumario, QStringLiteral("Nota"), Linha + 2);
    nota.Componentes.append(Texto(
        QStringLiteral("** Os valores das parcelas poderão sofrer variação de acordo com a correção monetária do município."),
        QRectF(0, 1, largura, Linha)));

    AdicionarMolduraPadrao(FLayout, FBase);
    FRelatorio = std::make_unique<TRelatorioAcordo>(FLayout);
    FRelatorio->AdicionarDados(mestre, dadosMestre);
    // Without debts FSecoes is already registered as the master under this same name, so it is not
    // added again.
    if (!semDividas)
        FRelatorio->AdicionarDados(relcob_Secoes, &FSecoes);
    FRelatorio->AdicionarDados(relcob_Parcelas, &FParcelas);
    // The name must be that of the forecast row band above, as the alternating colours are
    // attached by band name.
    FRelatorio->Alternar(QStringLiteral("QRSubDetail2"), CorPar, CorImpar, false);
}
