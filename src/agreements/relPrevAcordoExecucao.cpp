/*
 * Lays out the agreement forecast for debts in court execution: two-line debt rows, a block with
 * totals and court costs, and the forecast table. The constructor computes the fee totals first
 * and then calls Montar, which places the bands and leaves the cost grid to MontarResumoCustas.
 * Debts are the master rows, replaced by the one-row FSecoes when there are none, and the other
 * sections wait for the last master row. The caller's sets are held by reference, must be filled
 * beforehand and must outlive the object, while the cost figures arrive as ready text.
 */
#include "relPrevAcordoExecucao.h"

#include "ArquivoIni.h"
#include "FuncoesMatematicas.h"

namespace {

using namespace RelAcordo;

// Bands and fields find their data by these names, so the registration at the end of Montar has to
// use the same ones.
const QString relexe_Dividas = QStringLiteral("quImpressao");
const QString relexe_Parcelas = QStringLiteral("TBM_Impressao");
const QString relexe_Secoes = QStringLiteral("Secoes");
constexpr double relexe_Pontos = 6;
constexpr Qt::Alignment relexe_Direita = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment relexe_Esquerda = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment relexe_Centro = Qt::AlignHCenter | Qt::AlignVCenter;

TComponenteLayout relexe_Texto(const QString &texto, const QRectF &caixa, bool negrito = true,
                               Qt::Alignment alinhamento = relexe_Esquerda)
{
    TComponenteLayout c = Texto(texto, caixa, negrito, alinhamento);
    c.Tamanho = relexe_Pontos;
    return c;
}

// With moeda set, the alignment argument is ignored and Moeda decides how the amount stands.
TComponenteLayout relexe_Campo(const QString &dados, const QString &campo, const QRectF &caixa, bool moeda,
                               Qt::Alignment alinhamento = relexe_Esquerda)
{
    TComponenteLayout c = moeda ? Moeda(dados, campo, caixa) : Campo(dados, campo, caixa, alinhamento);
    c.Tamanho = relexe_Pontos;
    return c;
}

// Describes a column of either line of a debt. There is no currency flag: the loop over linha1
// prints plain fields, the loop over linha2 amounts.
struct TColunaDividaExecucao
{
    const char *Titulo;
    const char *Campo;
    double X;
    double Largura;
    bool Visivel;
};

} // namespace

TrelPrevAcordoExecucao::TrelPrevAcordoExecucao(TConjuntoDados &dividas, TConjuntoDados &parcelas,
                                               const TCabecalhoPrevisao &cabecalho,
                                               const TColunasPrevisaoExecucao &colunas,
                                               const TResumoCustasExecucao &custas)
    : FDividas(dividas), FParcelas(parcelas), FSecoes(relexe_Secoes)
{
    CriarLinhaUnica(FSecoes);
    // The fees over every row, unrounded until the total.
    FHonoDevido = RoundDec(Soma(FDividas, QStringLiteral("VALORDEVIDOHONOPURO")), 2);
    // Rounding comes after the sum: three rows of 10.004 give 30.012 and so 30.01, where rounding
    // each row first would give 30.00. Both totals must exist before Montar runs, as it prints
    // them.
    FHonoPago = RoundDec(Soma(FDividas, QStringLiteral("VALORPAGOHONOPURO")), 2);
    Montar(cabecalho, colunas, custas);
}

TrelPrevAcordoExecucao::~TrelPrevAcordoExecucao() = default;

// Valid while this object lives, since the report belongs to it.
TRelatorioLayout &TrelPrevAcordoExecucao::Relatorio()
{
    return *FRelatorio;
}

void TrelPrevAcordoExecucao::Montar(const TCabecalhoPrevisao &cabecalho, const TColunasPrevisaoExecucao &colunas,
                                    const TResumoCustasExecucao &custas)
{
    FBase.ReportTitle = cabecalho.Titulo;
    FBase.NomeRelatorio.Caption = QStringLiteral("Previsão de Acordo");
    FBase.Pagina.setMargins(QMarginsF(5, 10, 5, 10));
    AplicarOpcoesImpressao(FBase, TArquivoIni(ArquivoConfiguracaoLocal()));
    // Measured after margins and printing options, because the column widths below are derived
    // from it. A portrait A4 page with these margins gives 200 mm.
    const double largura = FBase.Pagina.paintRect(QPageLayout::Millimeter).width();
    AdicionarCabecalhoPrevisao(FLayout, cabecalho, largura, true);

    // An empty master set would never be on a last row, so costs and forecast would not print. The
    // single row of FSecoes stands in for it.
    const bool semDividas = FDividas.Quantidade() == 0;
    const QString mestre = semDividas ? relexe_Secoes : relexe_Dividas;
    TConjuntoDados *dadosMestre = semDividas ? &FSecoes : &FDividas;
    // The pointer is copied into the lambda, which runs during printing, after Montar's locals are
    // gone.
    const auto aposUltima = [dadosMestre] { return NaUltimaLinha(*dadosMestre); };

    const bool valores = colunas.ValoresDivida;
    // Needs both switches: with ValoresDivida off, correction, fine and interest stay hidden even
    // if their own flag is on. Valor Atual is then the one amount left.
    const bool cmj = valores && colunas.CorrecaoMultaJuros;
    const TColunaDividaExecucao linha1[] = {
        {"Tributo", "TRIBUTO", 0, 40, true},
        {"Processo de Execução", "PROCESSO", 41, 36, true},
        {"Inscrição Cadastral", "INSCRICAO", 78, 30, true},
        {"IDA", "IDA", 109, 14, true},
        {"Ano Cobrança", "COBRANCA", 124, 20, true},
        {"Ano Débito", "ANODEBITO", 145, 20, true},
        {"Data Atualização", "DTATUALIZACAO", 166, largura - 166, true},
    };
    // Nine equal columns over the full width. With 200 mm each is about 22.2 mm, and the ninth
    // starts near 177.8 and ends at the margin. Hidden columns leave their slot empty.
    const double w = largura / 9;
    const TColunaDividaExecucao linha2[] = {
        {"Valor Inicial (R$)", "VALORINICIAL", 0, w, valores},
        {"Correção (R$)", "VALORCORRECAO", w, w, cmj},
        {"Multa (R$)", "VALORMULTA", 2 * w, w, cmj},
        {"Juros (R$)", "VALORJUROS", 3 * w, w, cmj},
        {"Pago em dívida (R$)", "VALORPAGODA", 4 * w, w, valores},
        {"Pago em execução (R$)", "VALORPAGOEX", 5 * w, w, valores},
        {"Hononários Pagos (R$)", "VALORPAGOHONO", 6 * w, w, valores},
        {"Hononários Devidos (R$)", "VALORDEVIDOHONO", 7 * w, w, valores},
        {"Valor Atual (R$)", "VALORATUAL", 8 * w, w, true},
    };

    // One line for the titles of linha1, two for the wrapped titles of linha2 and 1 mm for the
    // closing rule.
    TBandaLayout titulos = NovaBanda(TTipoBanda::CabecalhoGrupo, QStringLiteral("GroupHeaderBand4"), 3 * Linha + 1);
    titulos.Banda.ChaveGrupo = [] { return QVariant(1); };
    TBandaLayout divida = NovaBanda(TTipoBanda::Detalhe, QStringLiteral("QRSubDetail1"), semDividas ? 0 : 2 * Linha);
    divida.Banda.Dados = mestre;
    for (const TColunaDividaExecucao &c : linha1) {
        titulos.Componentes.append(relexe_Texto(QString::fromUtf8(c.Titulo), QRectF(c.X, 0, c.Largura, Linha)));
        if (!semDividas)
            divida.Componentes.append(
                relexe_Campo(relexe_Dividas, QString::fromLatin1(c.Campo), QRectF(c.X, 0, c.Largura, Linha), false));
    }
    for (const TColunaDividaExecucao &c : linha2) {
        if (!c.Visivel)
            continue;
        // The amounts' titles wrap in two lines over their narrow columns.
        TComponenteLayout titulo =
            relexe_Texto(QString::fromUtf8(c.Titulo), QRectF(c.X, Linha, c.Largura, 2 * Linha), true, relexe_Direita);
        titulo.QuebrarLinhas = true;
        titulos.Componentes.append(titulo);
        // Sits one line down, under the fields of linha1, at the same x as its title.
        if (!semDividas)
            divida.Componentes.append(
                relexe_Campo(relexe_Dividas, QString::fromLatin1(c.Campo), QRectF(c.X, Linha, c.Largura, Linha), true));
    }
    titulos.Componentes.append(Regua(3 * Linha + 0.5, largura));
    FLayout.Bandas << titulos << divida;

    // Totals, the base of the costs, the cost summary and the notes.
    TBandaLayout totais = NovaBanda(TTipoBanda::SubDetalhe, QStringLiteral("GroupHeaderBand3"), 0);
    totais.Banda.Dados = relexe_Secoes;
    totais.Banda.Condicao = aposUltima;
    totais.Componentes.append(Regua(0.5, largura));
    // Running position inside the band: each block is placed at y, then y moves past it. The band
    // was created with height 0 and gets its real height from the final y.
    double y = 1.5;
    totais.Componentes.append(relexe_Texto(QStringLiteral("Total:"), QRectF(0, y, 12, Linha)));
    for (const TColunaDividaExecucao &c : linha2) {
        if (!c.Visivel)
            continue;
        const QString campo = QString::fromLatin1(c.Campo);
        double total = 0;
        // The two fee columns take the totals from the constructor, which come from the unrounded
        // fee fields, not from the fields printed in the rows. The other columns are summed from
        // their own field.
        if (campo == QLatin1String("VALORPAGOHONO"))
            total = FHonoPago;
        else if (campo == QLatin1String("VALORDEVIDOHONO"))
            total = FHonoDevido;
        else
            total = Soma(FDividas, campo);
        totais.Componentes.append(relexe_Texto(TextoMoeda(total), QRectF(c.X, y, c.Largura, Linha), true, relexe_Direita));
    }
    y += Linha + 1;
    totais.Componentes.append(relexe_Texto(custas.RotuloBase, QRectF(0, y, 70, Linha)));
    totais.Componentes.append(relexe_Texto(custas.TotalEmExecucao, QRectF(70, y, 30, Linha), true, relexe_Direita));
    y += Linha + 1;
    MontarResumoCustas(totais, y, custas);
    // MontarResumoCustas receives y by value, so the caller has to skip the grid itself: one title
    // line plus five rows, and 1 mm of space. A row added to the grid must be counted here too.
    y += 6 * Linha + 1;
    totais.Componentes.append(relexe_Texto(custas.RotuloTotal, QRectF(0, y, 40, Linha)));
    totais.Componentes.append(relexe_Texto(custas.Total, QRectF(40, y, 30, Linha), true, relexe_Direita));
    // Shares the line of the general total, to its right, so y is the same whether it is shown or
    // not.
    if (custas.MostrarTotalAVista) {
        totais.Componentes.append(relexe_Texto(QStringLiteral("Valor Total à Vista  ="), QRectF(80, y, 40, Linha)));
        totais.Componentes.append(relexe_Texto(custas.TotalAVista, QRectF(120, y, 30, Linha), true, relexe_Direita));
    }
    y += Linha;
    totais.Componentes.append(relexe_Texto(
        QStringLiteral("*Valores sujeitos à atualização até a data do efetivo pagamento"), QRectF(0, y, largura, Linha), false));
    y += Linha;
    totais.Componentes.append(
        relexe_Texto(QStringLiteral("**Valor devido do processo de execução, utilizado para cálculo de GARE, GRU e Honorários"),
                     QRectF(0, y, largura, Linha), false));
    // Must be set before the band goes into the layout. With the steps above, y ends at 10 * Linha
    // + 4.5, so the band is 11 * Linha + 5.5 high, with 1 mm under the last note.
    totais.Banda.Altura = y + Linha + 1;
    FLayout.Bandas << totais;

    // The forecast table.
    TBandaLayout cab = NovaBanda(TTipoBanda::SubDetalhe, QStringLiteral("CBCabecalho"), 2 * Linha + 3);
    cab.Banda.Dados = relexe_Secoes;
    cab.Banda.Condicao = aposUltima;
    TBandaLayout parcela = NovaBanda(TTipoBanda::SubDetalhe, QStringLiteral("QRSubDetail2"), Linha);
    parcela.Banda.Dados = relexe_Parcelas;
    parcela.Banda.Condicao = aposUltima;
    const double yc = 1;
    if (colunas.Numero) {
        cab.Componentes.append(relexe_Texto(QStringLiteral("Nº"), QRectF(0, yc, 10, 2 * Linha), true, relexe_Centro));
        parcela.Componentes.append(relexe_Campo(relexe_Parcelas, QStringLiteral("QTD"), QRectF(0, 0, 10, Linha), false, relexe_Centro));
    }
    // Visivel governs the headings and Valores the figures, each on its own, so a column can print
    // one without the other. Positions come from the caller: with X = 12 the instalment takes 12
    // to 33 and the value 34 to 58.
    const auto coluna = [&](const TColunaPrevisaoExecucao &c, const char *parc, const char *valor) {
        if (c.Visivel) {
            TComponenteLayout titulo = relexe_Texto(c.Titulo, QRectF(c.X, yc, 46, Linha), true, relexe_Centro);
            cab.Componentes.append(titulo);
            cab.Componentes.append(relexe_Texto(QStringLiteral("Parcela(s)"), QRectF(c.X, yc + Linha, 21, Linha), true, relexe_Centro));
            cab.Componentes.append(relexe_Texto(QStringLiteral("Valor (R$)"), QRectF(c.X + 22, yc + Linha, 24, Linha), true, relexe_Direita));
        }
        if (c.Valores) {
            parcela.Componentes.append(relexe_Campo(relexe_Parcelas, QString::fromLatin1(parc), QRectF(c.X, 0, 21, Linha), false, relexe_Centro));
            parcela.Componentes.append(relexe_Campo(relexe_Parcelas, QString::fromLatin1(valor), QRectF(c.X + 22, 0, 24, Linha), true));
        }
    };
    coluna(colunas.DP, "ParcDP", "ValorDP");
    coluna(colunas.RT, "ParcRT", "ValorRT");
    coluna(colunas.Soma, "ParcSoma", "ValorSoma");
    coluna(colunas.CG, "ParcCG", "ValorCG");
    // Written out instead of using coluna because the due date is a single field over the whole 46
    // mm, under a title two lines high. It keeps the same split between Visivel and Valores.
    if (colunas.Vencimento.Visivel)
        cab.Componentes.append(relexe_Texto(colunas.Vencimento.Titulo, QRectF(colunas.Vencimento.X, yc, 46, 2 * Linha), true, relexe_Centro));
    if (colunas.Vencimento.Valores)
        parcela.Componentes.append(relexe_Campo(relexe_Parcelas, QStringLiteral("DataVenc"),
                                                QRectF(colunas.Vencimento.X, 0, 46, Linha), false, relexe_Centro));
    cab.Componentes.append(Regua(2 * Linha + 2, largura));
    FLayout.Bandas << cab << parcela;

    TBandaLayout &nota = FLayout.AdicionarBanda(TTipoBanda::Sumario, QStringLiteral("Nota"), Linha + 2);
    nota.Componentes.append(Texto(
        QStringLiteral("*** Os valores das parcelas poderão sofrer variação de acordo com a correção monetária do município."),
        QRectF(0, 1, largura, Linha)));

    AdicionarMolduraPadrao(FLayout, FBase);
    FRelatorio = std::make_unique<TRelatorioAcordo>(FLayout);
    FRelatorio->AdicionarDados(mestre, dadosMestre);
    // With no debts FSecoes is already registered as the master under this name.
    if (!semDividas)
        FRelatorio->AdicionarDados(relexe_Secoes, &FSecoes);
    FRelatorio->AdicionarDados(relexe_Parcelas, &FParcelas);
    // The alternating colours go to the debt rows here, found by the band's name; both lines of a
    // debt belong to one band and share its colour.
    FRelatorio->Alternar(QStringLiteral("QRSubDetail1"), CorPar, CorImpar, true);
}

// A grid of five columns (the four costs and the total) by the rows of
// totals, paid and the three ways of charging. A "+" stands before every
// shown column but the first; a row's "=" and total show with the row.
void TrelPrevAcordoExecucao::MontarResumoCustas(TBandaLayout &banda, double y, const TResumoCustasExecucao &custas)
{
    constexpr double rotulo = 38;
    constexpr double coluna = 28;
    // Columns are 28 mm wide with 4 mm between them for the signs. They start at 38, 70, 102, 134
    // and, for the total, 166, so the grid ends at 194 and needs at least that printable width.
    const auto x = [](int c) { return rotulo + c * (coluna + 4); };
    for (int c = 0; c < 4; ++c) {
        if (custas.Colunas[c])
            banda.Componentes.append(relexe_Texto(custas.Titulos[c], QRectF(x(c), y, coluna, Linha), true, relexe_Direita));
    }
    banda.Componentes.append(relexe_Texto(QStringLiteral("Total"), QRectF(x(4), y, coluna, Linha), true, relexe_Direita));
    struct TLinhaCustas
    {
        QString Rotulo;
        // Points into the caller's custas, which outlives this local table, so the texts are not
        // copied.
        const std::array<QString, 4> *Valores;
        bool Visivel;
        // Marks the rows that read as an addition, with plus signs, an equals sign and a total.
        // The rows of totals and of paid amounts are plain figures.
        bool Somada;
        QString Total;
    };
    // The order here is the printed order, and the number of rows is what Montar allows for when
    // it skips the grid.
    const TLinhaCustas linhas[] = {
        {QString(), &custas.Totais, true, false, QString()},
        {QStringLiteral("Pago:"), &custas.Pagos, true, false, QString()},
        {QStringLiteral("Na 1ª parcela do acordo:"), &custas.Primeira, custas.LinhaPrimeira, true, custas.TotalPrimeira},
        {QStringLiteral("Rateado no acordo:"), &custas.Rateio, custas.LinhaRateio, true, custas.TotalRateio},
        {QStringLiteral("Em carnê/guia a parte:"), &custas.Guia, custas.LinhaGuia, true, custas.TotalGuia},
    };
    for (const TLinhaCustas &l : linhas) {
        // Moves down before the visibility test, so a hidden row leaves a blank line and the rows
        // below keep their places.
        y += Linha;
        if (!l.Visivel)
            continue;
        banda.Componentes.append(relexe_Texto(l.Rotulo, QRectF(0, y, rotulo, Linha)));
        // Tells whether a figure already stands to the left in this row. With columns 0, 2 and 3
        // shown, no sign comes before column 0, and a plus is drawn at 98 and at 130, in the gaps
        // before columns 2 and 3. With a single column shown there is no plus at all.
        bool anterior = false;
        for (int c = 0; c < 4; ++c) {
            if (!custas.Colunas[c])
                continue;
            if (anterior && l.Somada)
                banda.Componentes.append(relexe_Texto(QStringLiteral("+"), QRectF(x(c) - 4, y, 4, Linha), true, relexe_Centro));
            banda.Componentes.append(relexe_Texto((*l.Valores)[c], QRectF(x(c), y, coluna, Linha), false, relexe_Direita));
            anterior = true;
        }
        // Depends on the row and not on the columns: the equals sign at 162 and the total print
        // even if none of the four costs is shown.
        if (l.Somada) {
            banda.Componentes.append(relexe_Texto(QStringLiteral("="), QRectF(x(4) - 4, y, 4, Linha), true, relexe_Centro));
            banda.Componentes.append(relexe_Texto(l.Total, QRectF(x(4), y, coluna, Linha), true, relexe_Direita));
        }
    }
}
