/*
 * Lays out a printed forecast of an agreement: the debts, their totals and the possible instalment
 * schemes. The constructor first prepares FSecoes and adds up the debts, then Montar builds the
 * bands into FLayout, creates the report from it and registers the tables under the names the
 * bands use. That order matters, because the totals are printed as fixed text and the report is
 * created from a finished layout. Two flags shape the result: one chooses between a detailed and a
 * short set of columns, the other decides whether D042 counts in the current value.
 */
#include "Q_PrevisaoAcordo.h"

#include "ArquivoIni.h"
#include "FuncoesMatematicas.h"

namespace {

using namespace RelAcordo;

// These names tie bands and fields to the tables registered at the end of Montar; a band and its
// table must use the same one.
const QString qprev_Dividas = QStringLiteral("MD_Impressao");
const QString qprev_Esquemas = QStringLiteral("TB_MemPrevia");
const QString qprev_Secoes = QStringLiteral("Secoes");
// One text size for titles, debt fields and totals, small enough for up to twelve columns side by
// side.
constexpr double qprev_Pontos = 6;

// Titles may wrap, as several are wider than their column; their boxes are two lines high for that
// reason.
TComponenteLayout qprev_Titulo(const QString &texto, const QRectF &caixa,
                               Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter)
{
    TComponenteLayout c = Texto(texto, caixa, true, alinhamento);
    c.Tamanho = qprev_Pontos;
    c.QuebrarLinhas = true;
    return c;
}

TComponenteLayout qprev_Campo(const QString &campo, const QRectF &caixa)
{
    TComponenteLayout c = Campo(qprev_Dividas, campo, caixa);
    c.Tamanho = qprev_Pontos;
    return c;
}

TComponenteLayout qprev_Moeda(const QString &campo, const QRectF &caixa)
{
    TComponenteLayout c = Moeda(qprev_Dividas, campo, caixa);
    c.Tamanho = qprev_Pontos;
    return c;
}

// The amount is turned into text while the layout is built, so it does not follow later changes in
// the debts table.
TComponenteLayout qprev_Total(double valor, const QRectF &caixa)
{
    TComponenteLayout c = Texto(TextoMoeda(valor), caixa, true, Qt::AlignRight | Qt::AlignVCenter);
    c.Tamanho = qprev_Pontos;
    return c;
}

} // namespace

TQ_PrevisaoAcordo::TQ_PrevisaoAcordo(TConjuntoDados &dividas, TConjuntoDados &esquemas,
                                     const TCabecalhoPrevisao &cabecalho, bool detalhada, bool calcularHonorarios)
    : FDividas(dividas), FEsquemas(esquemas), FSecoes(qprev_Secoes)
{
    CriarLinhaUnica(FSecoes);
    // Must come before Montar, which copies these figures into the totals band.
    FTotais = Totalizar(dividas, calcularHonorarios);
    Montar(cabecalho, detalhada, calcularHonorarios);
}

TQ_PrevisaoAcordo::~TQ_PrevisaoAcordo() = default;

TRelatorioLayout &TQ_PrevisaoAcordo::Relatorio()
{
    // The report stays owned by this object, so the reference is good only while the object lives.
    return *FRelatorio;
}

// Walks the debts table by moving its current row, then puts the row back, so a caller showing the
// same table finds it where it was.
TTotaisPrevisaoFixa TQ_PrevisaoAcordo::Totalizar(TConjuntoDados &dividas, bool calcularHonorarios)
{
    TTotaisPrevisaoFixa t;
    double pagos = 0;
    const int atual = dividas.Linha();
    for (int linha = 0; linha < dividas.Quantidade(); ++linha) {
        dividas.IrPara(linha);
        // A value that is null or not numeric converts to 0 and so adds nothing to the totals.
        const auto valor = [&dividas](const char *campo) { return dividas.Valor(QString::fromLatin1(campo)).toDouble(); };
        // Rounding at each step keeps the running totals in cents, however many debts there are.
        t.Inicial = RoundDec(t.Inicial + valor("D009"), 2);
        t.Correcao = RoundDec(t.Correcao + valor("D036"), 2);
        t.Multa = RoundDec(t.Multa + valor("D034"), 2);
        t.Juros = RoundDec(t.Juros + valor("D035"), 2);
        t.Atual = RoundDec(t.Atual + valor("D010") + (calcularHonorarios ? valor("D042") : 0), 2);
        // Each debt's paid fraction is weighted by its gross amount. A debt of 100 with 0.5 and
        // one of 300 with 0.1 give 50 + 30 = 80 over 400, so 0.2, where a plain average would give
        // 0.3.
        pagos += (valor("D009") + valor("D036") + valor("D034") + valor("D035")) * valor("FRAPAG");
    }
    // An empty table, or one without a current row, has no position to restore.
    if (atual >= 0 && atual < dividas.Quantidade())
        dividas.IrPara(atual);
    const double bruto = t.Inicial + t.Correcao + t.Multa + t.Juros;
    // Without any gross amount the fraction is taken as 0 rather than dividing by zero.
    t.FracaoPaga = bruto == 0 ? 0 : pagos / bruto;
    return t;
}

void TQ_PrevisaoAcordo::Montar(const TCabecalhoPrevisao &cabecalho, bool detalhada, bool calcularHonorarios)
{
    FBase.ReportTitle = cabecalho.Titulo;
    FBase.NomeRelatorio.Caption = QStringLiteral("Previsão de Acordo");
    FBase.Pagina.setMargins(QMarginsF(5, 10, 5, 10));
    AplicarOpcoesImpressao(FBase, TArquivoIni(ArquivoConfiguracaoLocal()));
    // Measured after the margins are set, because the rules and the last column stretch to this
    // width. On a page 210 mm wide, side margins of 5 mm leave 200, and the last detailed column
    // gets 200 - 184 = 16.
    const double largura = FBase.Pagina.paintRect(QPageLayout::Millimeter).width();
    AdicionarCabecalhoPrevisao(FLayout, cabecalho, largura, false);

    // With no debts, FSecoes takes the place of the master table, so the report still has one to
    // run on and can print the totals and the schemes. The name and the pointer chosen below must
    // always go together.
    const bool semDividas = FDividas.Quantidade() == 0;
    const QString mestre = semDividas ? qprev_Secoes : qprev_Dividas;
    TConjuntoDados *dadosMestre = semDividas ? &FSecoes : &FDividas;
    // Holds a band back until the master stands on its last row; totals and schemes then follow
    // the whole list instead of each debt. The pointer is kept in the bands and read while
    // printing, so the table must outlive the layout.
    const auto aposUltima = [dadosMestre] { return NaUltimaLinha(*dadosMestre); };
    // Follows the same flag as the sum in Totalizar; choosing differently here would put a column
    // of one kind over a total of another.
    const QString atual = calcularHonorarios ? QStringLiteral("VALORATUALCALC") : QStringLiteral("D010");
    const double h = 2 * Linha;

    // The debts' column titles, once at the top of the list.
    TBandaLayout titulos = NovaBanda(TTipoBanda::CabecalhoGrupo,
                                                   detalhada ? QStringLiteral("GroupHeaderBand4") : QStringLiteral("QRBand2"),
                                                   h + 1);
    // The key never changes, so no second group starts and the titles are not repeated between
    // debts.
    titulos.Banda.ChaveGrupo = [] { return QVariant(1); };
    TBandaLayout divida = NovaBanda(TTipoBanda::Detalhe,
                                                  detalhada ? QStringLiteral("QRSubDetail1") : QStringLiteral("QRSubDetail3"),
                                                  semDividas ? 0 : (detalhada ? h : Linha));
    // A detailed debt takes two lines because the two registrations stand one above the other; the
    // short form puts them side by side in one. Without debts the band has no height and no
    // fields.
    divida.Banda.Dados = mestre;
    TBandaLayout totais = NovaBanda(TTipoBanda::SubDetalhe,
                                                  detalhada ? QStringLiteral("QRBand1") : QStringLiteral("QRBand3"),
                                                  Linha + 2);
    // Bound to FSecoes and not to the debts, as the figures are already summed and need no debt
    // row.
    totais.Banda.Dados = qprev_Secoes;
    totais.Banda.Condicao = aposUltima;
    totais.Componentes.append(Regua(0.5, largura));
    // Starts the text 1 below the rule drawn at 0.5; the band is 2 higher than a line, which
    // leaves 0.5 under the figures.
    const double yt = 1.5;

    if (detalhada) {
        // Titles, fields and totals repeat the same left edges and widths, so moving a column
        // means changing all three places.
        const QList<std::pair<QString, QRectF>> colunas = {
            {QStringLiteral("Ref. da Dívida"), QRectF(0, 0, 11, h)},
            {QStringLiteral("Inscrição de Origem\nInscrição Mestre"), QRectF(12, 0, 24, h)},
            {QStringLiteral(" Valor Inicial "), QRectF(36, 0, 18, h)},
            {QStringLiteral("Correção"), QRectF(54, 0, 16, h)},
            {QStringLiteral("Multa"), QRectF(70, 0, 16, h)},
            {QStringLiteral("Juros"), QRectF(86, 0, 16, h)},
            {QStringLiteral("Fração Paga  "), QRectF(102, 0, 11, h)},
            {QStringLiteral("Valor Atual "), QRectF(113, 0, 19, h)},
        };
        // Columns left of 36 hold text and align left; from 36 on they hold amounts, and the title
        // aligns right to stand over the figures.
        for (const auto &[titulo, caixa] : colunas)
            titulos.Componentes.append(qprev_Titulo(titulo, caixa, caixa.left() < 36 ? Qt::AlignLeft | Qt::AlignVCenter
                                                                                     : Qt::AlignRight | Qt::AlignVCenter));
        // The last four columns hold text again, so they are added outside the loop, whose rule
        // would align them to the right.
        titulos.Componentes.append(qprev_Titulo(QStringLiteral("Tributo de Origem"), QRectF(133, 0, 29, h)));
        titulos.Componentes.append(qprev_Titulo(QStringLiteral("Ano do Débito"), QRectF(162, 0, 10, h)));
        titulos.Componentes.append(qprev_Titulo(QStringLiteral("Ano de Cobrança"), QRectF(172, 0, 12, h)));
        titulos.Componentes.append(qprev_Titulo(QStringLiteral("Data Atualização"), QRectF(184, 0, largura - 184, h)));
        // Without debts the debts table is not registered with the report, so no field may refer
        // to it.
        if (!semDividas) {
            divida.Componentes.append(qprev_Campo(QStringLiteral("D000"), QRectF(0, 0, 11, Linha)));
            divida.Componentes.append(qprev_Campo(QStringLiteral("D019"), QRectF(12, 0, 24, Linha)));
            // Placed one line down, under D019, matching the two-line title of this column.
            divida.Componentes.append(qprev_Campo(QStringLiteral("D043"), QRectF(12, Linha, 24, Linha)));
            divida.Componentes.append(qprev_Moeda(QStringLiteral("D009"), QRectF(36, 0, 18, Linha)));
            divida.Componentes.append(qprev_Moeda(QStringLiteral("D036"), QRectF(54, 0, 16, Linha)));
            divida.Componentes.append(qprev_Moeda(QStringLiteral("D034"), QRectF(70, 0, 16, Linha)));
            divida.Componentes.append(qprev_Moeda(QStringLiteral("D035"), QRectF(86, 0, 16, Linha)));
            // The fraction goes through the money helper, like its total below, so both are
            // written in the same format.
            divida.Componentes.append(qprev_Moeda(QStringLiteral("FRAPAG"), QRectF(102, 0, 11, Linha)));
            divida.Componentes.append(qprev_Moeda(atual, QRectF(113, 0, 19, Linha)));
            divida.Componentes.append(qprev_Campo(QStringLiteral("TRIBUTO"), QRectF(133, 0, 29, Linha)));
            divida.Componentes.append(qprev_Campo(QStringLiteral("D045"), QRectF(162, 0, 10, Linha)));
            divida.Componentes.append(qprev_Campo(QStringLiteral("D004"), QRectF(172, 0, 12, Linha)));
            divida.Componentes.append(qprev_Campo(QStringLiteral("D025"), QRectF(184, 0, largura - 184, Linha)));
        }
        totais.Componentes.append(qprev_Total(FTotais.Inicial, QRectF(36, yt, 18, Linha)));
        totais.Componentes.append(qprev_Total(FTotais.Correcao, QRectF(54, yt, 16, Linha)));
        totais.Componentes.append(qprev_Total(FTotais.Multa, QRectF(70, yt, 16, Linha)));
        totais.Componentes.append(qprev_Total(FTotais.Juros, QRectF(86, yt, 16, Linha)));
        // This is the weighted fraction from Totalizar, not the sum of the column above it.
        totais.Componentes.append(qprev_Total(FTotais.FracaoPaga, QRectF(102, yt, 11, Linha)));
        totais.Componentes.append(qprev_Total(FTotais.Atual, QRectF(113, yt, 19, Linha)));
    } else {
        // The short form leaves out correction, fine, interest and paid fraction, and gives their
        // room to wider text columns. Only the initial and current values are left to total.
        titulos.Componentes.append(qprev_Titulo(QStringLiteral("Ref. da Dívida"), QRectF(0, 0, 14, h)));
        titulos.Componentes.append(qprev_Titulo(QStringLiteral("Inscrição de Origem"), QRectF(15, 0, 28, h)));
        titulos.Componentes.append(qprev_Titulo(QStringLiteral("Inscrição Mestre"), QRectF(44, 0, 28, h)));
        titulos.Componentes.append(qprev_Titulo(QStringLiteral("Valor Inicial"), QRectF(72, 0, 22, h), Qt::AlignRight | Qt::AlignVCenter));
        titulos.Componentes.append(qprev_Titulo(QStringLiteral("Valor Atual"), QRectF(95, 0, 22, h), Qt::AlignRight | Qt::AlignVCenter));
        titulos.Componentes.append(qprev_Titulo(QStringLiteral("Tributo de Origem"), QRectF(119, 0, 35, h)));
        titulos.Componentes.append(qprev_Titulo(QStringLiteral("Ano do Débito"), QRectF(155, 0, 12, h)));
        titulos.Componentes.append(qprev_Titulo(QStringLiteral("Ano de Cobrança"), QRectF(168, 0, 14, h)));
        titulos.Componentes.append(qprev_Titulo(QStringLiteral("Data Atualização"), QRectF(183, 0, largura - 183, h)));
        if (!semDividas) {
            divida.Componentes.append(qprev_Campo(QStringLiteral("D000"), QRectF(0, 0, 14, Linha)));
            divida.Componentes.append(qprev_Campo(QStringLiteral("D019"), QRectF(15, 0, 28, Linha)));
            divida.Componentes.append(qprev_Campo(QStringLiteral("D043"), QRectF(44, 0, 28, Linha)));
            divida.Componentes.append(qprev_Moeda(QStringLiteral("D009"), QRectF(72, 0, 22, Linha)));
            divida.Componentes.append(qprev_Moeda(atual, QRectF(95, 0, 22, Linha)));
            divida.Componentes.append(qprev_Campo(QStringLiteral("TRIBUTO"), QRectF(119, 0, 35, Linha)));
            divida.Componentes.append(qprev_Campo(QStringLiteral("D045"), QRectF(155, 0, 12, Linha)));
            divida.Componentes.append(qprev_Campo(QStringLiteral("D004"), QRectF(168, 0, 14, Linha)));
            divida.Componentes.append(qprev_Campo(QStringLiteral("D025"), QRectF(183, 0, largura - 183, Linha)));
        }
        totais.Componentes.append(qprev_Total(FTotais.Inicial, QRectF(72, yt, 22, Linha)));
        totais.Componentes.append(qprev_Total(FTotais.Atual, QRectF(95, yt, 22, Linha)));
    }
    // The rule falls halfway into the extra 1 that the title band has beyond its two lines of
    // text.
    titulos.Componentes.append(Regua(h + 0.5, largura));
    // The bands go in from top to bottom, with the scheme bands added after the totals.
    FLayout.Bandas << titulos << divida << totais;

    // The instalment schemes under the totals.
    TBandaLayout cabEsquemas = NovaBanda(TTipoBanda::SubDetalhe, QStringLiteral("GroupHeaderBand3"), Linha + 4);
    // The heading also hangs on FSecoes; bound to the schemes it would be repeated for each of
    // them.
    cabEsquemas.Banda.Dados = qprev_Secoes;
    cabEsquemas.Banda.Condicao = aposUltima;
    // Starting at 3 separates the heading from the totals above; the band's extra height of 4
    // leaves 1 below the text.
    cabEsquemas.Componentes.append(Texto(QStringLiteral("Parcelas"), QRectF(0, 3, 20, Linha), true, Qt::AlignRight | Qt::AlignVCenter));
    cabEsquemas.Componentes.append(Texto(QStringLiteral("Valor"), QRectF(22, 3, 30, Linha), true, Qt::AlignRight | Qt::AlignVCenter));
    TBandaLayout esquema = NovaBanda(TTipoBanda::SubDetalhe, QStringLiteral("QRSubDetail2"), Linha);
    // One line for each scheme, held back by the same condition as the heading, with both columns
    // in the horizontal positions of their titles.
    esquema.Banda.Dados = qprev_Esquemas;
    esquema.Banda.Condicao = aposUltima;
    esquema.Componentes.append(Campo(qprev_Esquemas, QStringLiteral("PARCELAS"), QRectF(0, 0, 20, Linha),
                                     Qt::AlignRight | Qt::AlignVCenter, QStringLiteral(",0")));
    esquema.Componentes.append(Moeda(qprev_Esquemas, QStringLiteral("VALOR"), QRectF(22, 0, 30, Linha)));
    FLayout.Bandas << cabEsquemas << esquema;

    // The frame is added before the report is created, as the report is built from FLayout.
    AdicionarMolduraPadrao(FLayout, FBase);
    FRelatorio = std::make_unique<TRelatorioAcordo>(FLayout);
    FRelatorio->AdicionarDados(mestre, dadosMestre);
    // When there are no debts FSecoes was just registered as the master under this very name, so
    // it is not added a second time.
    if (!semDividas)
        FRelatorio->AdicionarDados(qprev_Secoes, &FSecoes);
    FRelatorio->AdicionarDados(qprev_Esquemas, &FEsquemas);
}
