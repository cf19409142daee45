/*
 * Prints the debts of one batch as a grouped report. Inicia has to run before printing: it picks
 * one of two row sources, opens FDividas and reads the heading and the signers. Bandas then wraps
 * the base class's detail band in a group header and footer keyed on the inscription. The totals
 * are built while the bands are drawn: a detail adds to the group's sum, the group footer adds
 * that sum to the batch's, and the summary prints what has been gathered.
 */
#include "relDividasAjuizar.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "ExportaGrade.h"
#include "FuncoesMatematicas.h"
#include "PaginaRelatorio.h"

#include <QVariant>

namespace rel_dividas_ajuizar {

// The debts are reached from the batch's items (or processes), which the
// batch's key finds, and only then looked up by their own key.
const QString SQLDividas = QStringLiteral(
    "select L.D019 as INSCRICAO, cast(L.D017 || '/' || L.D028 as varchar(16)) as IDA, L.D001 as MODULO, "
    "L.D004 as ANO, L.D010 as VALOR, P.NOME_RAZAO as CONTRIBUINTE, T.DESCRICAO as TRIBUTO "
    "from %1 "
    "left join ROJ_PESSOA P on (P.ID_PESSOA = L.D011) "
    "left join ZEQ_TRIBUTOS T on (T.TRIBUTO = L.D020 and T.MODULO = L.D001) "
    "where %2 order by L.D019, L.D004, L.D000");

const QString DoLote = QStringLiteral("ZEQ_LOTE_INSCRICOES I join KOLT_LDIVIDA L on (L.D000 = I.ID_DIVIDA)");
const QString CondicaoDoLote = QStringLiteral("I.ID_LOTE = :LOTE");
const QString DosProcessos = QStringLiteral("KOLT_EXECUCAO E join KOLT_LDIVIDA L on (L.ID_EXECUCAO = E.ID_EXECUCAO)");
// Both conditions use the same :LOTE marker, so Inicia sets one parameter whichever source it
// chose.
const QString CondicaoDosProcessos = QStringLiteral("E.ID_LOTE = :LOTE and L.D016 = 'P'");

// Columns: x and width in millimetres.
struct TColuna
{
    const char16_t *Titulo;
    // Must match a column alias of SQLDividas, since DesenharDetalhe looks the value up by this
    // name.
    const char16_t *Campo;
    // Measured from the left edge of the band's area, not from the paper's.
    double X;
    double Largura;
    bool Direita;
};

// Neighbours leave a small gap: IDA ends at 0 + 22 = 22 and Contribuinte starts at 23.
// DesenharRodapeGrupo repeats Valor's limits, 138 to 138 + 22 = 160, as plain numbers, so moving
// that column means changing them too.
const TColuna Colunas[] = {
    {u"IDA", u"IDA", 0, 22, false},           {u"Contribuinte", u"CONTRIBUINTE", 23, 57, false},
    {u"Tributo", u"TRIBUTO", 81, 37, false},  {u"Ano Cobrança", u"ANO", 119, 19, false},
    {u"Valor", u"VALOR", 138, 22, true},      {u"Origem", u"MODULO", 163, 14, false},
};

QString Dinheiro(double valor)
{
    return TextoCelula(valor, QStringLiteral("#,##0.00"));
}

// Row height in millimetres. The header's AlturaDetalhe repeats it as 4.5, and its 11 for the
// column titles holds two rows, the 1 mm between them and the closing rule.
constexpr double Linha = 4.5;
constexpr double AlturaAssinaturas = 22;

} // namespace rel_dividas_ajuizar

TrelDividasAjuizar::TrelDividasAjuizar()
{
    ReportTitle = QStringLiteral("Inscrições a serem ajuizadas");
    NomeRelatorio.Caption = QStringLiteral("Inscrições a serem ajuizadas");
    DataSet = &FDividas;
}

void TrelDividasAjuizar::Inicia(int lote, bool emAjuizamento)
{
    using namespace rel_dividas_ajuizar;
    FLote = lote;
    FEmAjuizamento = emAjuizamento;
    // The order counts: the set is closed before its text changes, and the parameter is given
    // after the text that names it.
    FDividas.Fechar();
    FDividas.DefinirConexao(AliasPadrao);
    // The two-argument arg fills both places in one pass, so nothing in the inserted text is taken
    // for a place marker.
    FDividas.DefinirSQL(emAjuizamento ? SQLDividas.arg(DoLote, CondicaoDoLote)
                                      : SQLDividas.arg(DosProcessos, CondicaoDosProcessos));
    FDividas.DefinirParametro(QStringLiteral("LOTE"), lote);
    FDividas.Abrir();
    const QVariant descricao = ValorUnicoSQL(
        AliasPadrao, QStringLiteral("select DESCRICAO from ZEQ_LOTE where ID_LOTE = :LOTE and MODULO = 'KOLT'"),
        {{QStringLiteral("LOTE"), lote}});
    // With batch 12 and a null description the heading reads "Lote: 12 - ". The description goes
    // in last, so a percent sign in it stays as typed.
    FCabecalhoLote = QStringLiteral("Lote: %1 - %2").arg(lote).arg(descricao.toString().trimmed().left(200));
    FAssinantes = TAssinantes::DoPreAjuizamento();
}

// Clears what the drawing gathers; without it a second printing of the same object would go on
// from the first one's index and totals.
void TrelDividasAjuizar::QuickRepBeforePrint()
{
    TQ_Padrao::QuickRepBeforePrint();
    FContador = 0;
    FUltimaInscricao.clear();
    FTotal = 0;
    FTotalGrupo = 0;
    FLinhas = 0;
}

QList<TBanda> TrelDividasAjuizar::Bandas()
{
    QList<TBanda> bandas = TQ_Padrao::Bandas();
    TBanda grupo;
    grupo.Tipo = TTipoBanda::CabecalhoGrupo;
    grupo.Nome = QStringLiteral("GrupoInscricao");
    grupo.Altura = rel_dividas_ajuizar::Linha + 1;
    grupo.ManterComProxima = true;
    // Reads the current row's inscription. Equal keys must come together, which the query's order
    // by L.D019 ensures.
    grupo.ChaveGrupo = [this] { return FDividas.Valor(QStringLiteral("INSCRICAO")); };
    grupo.Desenhar = [this](TPaginaRelatorio &p, const QRectF &a) { DesenharGrupo(p, a); };
    TBanda rodape;
    rodape.Tipo = TTipoBanda::RodapeGrupo;
    rodape.Nome = QStringLiteral("TotalInscricao");
    // Ties the footer to its header by name.
    rodape.Pai = grupo.Nome;
    rodape.Altura = rel_dividas_ajuizar::Linha + 1;
    rodape.Desenhar = [this](TPaginaRelatorio &p, const QRectF &a) { DesenharRodapeGrupo(p, a); };
    // Group header before the detail, its footer right after it.
    for (int i = 0; i < bandas.size(); ++i) {
        if (bandas[i].Tipo == TTipoBanda::Detalhe) {
            // The footer goes in first, while i still points at the detail; inserting the header
            // at i then gives header, detail, footer. The break is needed because the detail now
            // sits at i + 1, where the loop would find it again without end.
            bandas.insert(i + 1, rodape);
            bandas.insert(i, grupo);
            break;
        }
    }
    return bandas;
}

void TrelDividasAjuizar::DesenharTitulosColunas(TPaginaRelatorio &pagina, const QRectF &area)
{
    using namespace rel_dividas_ajuizar;
    pagina.Texto(QRectF(area.left(), area.top(), area.width(), Linha), FCabecalhoLote, FonteRelatorio(9, true));
    const double y = area.top() + Linha + 1;
    for (const TColuna &coluna : Colunas)
        pagina.Texto(QRectF(area.left() + coluna.X, y, coluna.Largura, Linha), QString::fromUtf16(coluna.Titulo),
                     FonteRelatorio(8, true), coluna.Direita ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    // Outside the column table because its value is the running FContador, not a field of the
    // query.
    pagina.Texto(QRectF(area.right() - 14, y, 14, Linha), QStringLiteral("Índice"), FonteRelatorio(8, true),
                 Qt::AlignRight | Qt::AlignVCenter);
    pagina.Linha(area.bottom() - 0.3, area.left(), area.right(), 0.3);
}

void TrelDividasAjuizar::DesenharGrupo(TPaginaRelatorio &pagina, const QRectF &area)
{
    using namespace rel_dividas_ajuizar;
    const QString inscricao = FDividas.Valor(QStringLiteral("INSCRICAO")).toString();
    // The index moves on when the inscription changes: 10, then 20, gives 1 and 2. The test for
    // zero covers a first group with an empty inscription, which would equal the cleared
    // FUltimaInscricao and stay uncounted.
    if (FContador == 0 || inscricao != FUltimaInscricao) {
        ++FContador;
        FUltimaInscricao = inscricao;
    }
    FTotalGrupo = 0;
    pagina.Texto(QRectF(area.left(), area.top() + 1, 30, Linha), QStringLiteral("Inscrição Origem:"),
                 FonteRelatorio(8, true));
    pagina.Texto(QRectF(area.left() + 30, area.top() + 1, 80, Linha), inscricao, FonteRelatorio(8, true));
    pagina.Texto(QRectF(area.right() - 14, area.top() + 1, 14, Linha), QString::number(FContador),
                 FonteRelatorio(8, true), Qt::AlignRight | Qt::AlignVCenter);
}

void TrelDividasAjuizar::DesenharDetalhe(TPaginaRelatorio &pagina, const QRectF &area)
{
    using namespace rel_dividas_ajuizar;
    for (const TColuna &coluna : Colunas) {
        const QVariant valor = FDividas.Valor(QString::fromUtf16(coluna.Campo));
        const QString texto = coluna.Direita ? Dinheiro(valor.toDouble()) : TextoCelula(valor);
        pagina.Texto(QRectF(area.left() + coluna.X, area.top(), coluna.Largura - 1, area.height()), texto,
                     FonteRelatorio(8), coluna.Direita ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    }
    // Rounding after each addition keeps binary residue from piling up: 0.1 + 0.2 is brought back
    // to 0.30. As the sum grows during drawing, a row must be drawn once to be counted once.
    FTotalGrupo = RoundDec(FTotalGrupo + FDividas.Valor(QStringLiteral("VALOR")).toDouble(), 2);
    ++FLinhas;
}

void TrelDividasAjuizar::DesenharRodapeGrupo(TPaginaRelatorio &pagina, const QRectF &area)
{
    using namespace rel_dividas_ajuizar;
    pagina.Linha(area.top() + 0.3, area.left() + 138, area.left() + 160, 0.2);
    pagina.Texto(QRectF(area.left() + 138, area.top() + 0.8, 21, Linha), Dinheiro(FTotalGrupo), FonteRelatorio(8, true),
                 Qt::AlignRight | Qt::AlignVCenter);
    // The batch's total grows here and not in the detail, so it depends on the footer being drawn
    // after its rows. Clearing the group's sum keeps it from being added twice.
    FTotal = RoundDec(FTotal + FTotalGrupo, 2);
    FTotalGrupo = 0;
}

double TrelDividasAjuizar::AlturaSumario() const
{
    // The extra is 3 x 4.5 + 2 = 15.5 mm. DesenharSumario uses 1.5 above the rows, 13.5 for them
    // and 0.5 below, which leaves the base class its own height. A fourth row needs this changed
    // as well.
    return TQ_Padrao::AlturaSumario() + 3 * rel_dividas_ajuizar::Linha + 2;
}

void TrelDividasAjuizar::DesenharSumario(TPaginaRelatorio &pagina, const QRectF &area)
{
    using namespace rel_dividas_ajuizar;
    const QList<std::pair<QString, QString>> linhas{
        {QStringLiteral("Dívida(s) Impresso(s)"), QString::number(FLinhas)},
        {QStringLiteral("Inscriçõe(s) Impressa(s)"), QString::number(FContador)},
        {QStringLiteral("Valor total do lote: R$"), Dinheiro(FTotal)},
    };
    pagina.Linha(area.top() + 0.5, area.left(), area.right(), 0.3);
    double y = area.top() + 1.5;
    for (const auto &[rotulo, valor] : linhas) {
        pagina.Texto(QRectF(area.left(), y, 50, Linha), rotulo, FonteRelatorio(9, true));
        pagina.Texto(QRectF(area.left() + 50, y, 40, Linha), valor, FonteRelatorio(9), Qt::AlignRight | Qt::AlignVCenter);
        y += Linha;
    }
    TQ_Padrao::DesenharSumario(pagina, QRectF(area.left(), y + 0.5, area.width(), area.bottom() - y - 0.5));
}

double TrelDividasAjuizar::AlturaRodapePagina() const
{
    return TQ_Padrao::AlturaRodapePagina() + rel_dividas_ajuizar::AlturaAssinaturas;
}

void TrelDividasAjuizar::DesenharRodapePagina(TPaginaRelatorio &pagina, const QRectF &area)
{
    using namespace rel_dividas_ajuizar;
    // The first signer, then the next one; with a single signer the cursor
    // cannot move past it and its block repeats.
    const double metade = area.width() / 2;
    // On a width of 190 the blocks are 90 wide, from 0 to 90 and from 100 to 190.
    const QRectF bloco(area.left(), area.top(), metade - 5, AlturaAssinaturas);
    // first() and last() need a non-empty list; without signers the space stays blank, as the
    // height is reserved anyway.
    if (!FAssinantes.isEmpty()) {
        DesenharAssinatura(pagina, bloco, FAssinantes.first());
        DesenharAssinatura(pagina, bloco.translated(metade + 5, 0), FAssinantes.value(1, FAssinantes.last()));
    }
    TQ_Padrao::DesenharRodapePagina(
        pagina, QRectF(area.left(), area.top() + AlturaAssinaturas, area.width(), area.height() - AlturaAssinaturas));
}

void TrelDividasAjuizar::DesenharAssinatura(TPaginaRelatorio &pagina, const QRectF &area, const TAssinante &assinante)
{
    using namespace rel_dividas_ajuizar;
    // The 7 mm above the rule are room for the signature. The three text rows end at 7 + 0.5 +
    // 13.5 = 21, inside the 22 of AlturaAssinaturas.
    const double y = area.top() + 7;
    pagina.Linha(y, area.left() + 5, area.right() - 5, 0.2);
    const Qt::Alignment centro = Qt::AlignHCenter | Qt::AlignVCenter;
    pagina.Texto(QRectF(area.left(), y + 0.5, area.width(), Linha), assinante.Nome, FonteRelatorio(8, true), centro);
    pagina.Texto(QRectF(area.left(), y + 0.5 + Linha, area.width(), Linha), assinante.Documento, FonteRelatorio(8), centro);
    pagina.Texto(QRectF(area.left(), y + 0.5 + 2 * Linha, area.width(), Linha), assinante.Cargo, FonteRelatorio(8), centro);
}
