/*
 * Produces a year's summary of instalments due, paid, open and received, one row per month, for
 * the chosen origins. Processar fills twelve zeroed rows, then runs two prepared statements for
 * each month; MontaParcelas and MontaRecebimentos write the results into that month's row and
 * advance the running totals. Months must go from January to December, since each "up to the
 * month" column depends on the totals left by the earlier ones. Printing is a separate step:
 * Relatorio builds the layout from whatever the rows hold when it is called.
 */
#include "RelDivida.h"

#include "ArquivoIni.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BandasLayout.h"
#include "Constantes.h"
#include "ControleProgresso.h"
#include "Excecoes.h"
#include "FuncoesMatematicas.h"
#include "RelatorioLayout.h"
#include "RelatoriosPeriodo.h"

#include <QDate>
#include <QList>

namespace {

using namespace BandasLayout;
using namespace RelatoriosPeriodo;

// The instalments of the agreement carnês (instalment 0, the single
// payment, left out) of debts of the chosen origins falling due in the
// month: launched (not annulled, not of a cancelled carnê), paid (4, 5, 12)
// in the month they fell due, before or after it, and open.
const QString reldiv_SQLParcelas = QStringLiteral(
    "select\n"
    "  sum(case when p.STATUS not in (2, 8) then p.VALOR else 0 end) as LANCADO,\n"
    "  sum(case when p.STATUS in (4, 5, 12) and p.DATA_PAGTO >= :INICIO and p.DATA_PAGTO < :PROXIMO\n"
    "      then p.VALOR else 0 end) as NO_MES,\n"
    "  sum(case when p.STATUS in (4, 5, 12) and p.DATA_PAGTO < :INICIO then p.VALOR else 0 end) as ANTERIOR,\n"
    "  sum(case when p.STATUS in (4, 5, 12) and p.DATA_PAGTO >= :PROXIMO then p.VALOR else 0 end) as POSTERIOR,\n"
    "  sum(case when p.STATUS not in (2, 4, 5, 8, 9, 10, 12) then p.VALOR else 0 end) as ABERTO\n"
    "from KOLT_PARCELAS p\n"
    "  left join KOLT_CARNES c on (c.REFERENCIAL = p.REFERENCIAL_CARNE)\n"
    "  left join KOLT_LDIVIDA d on (d.D000 = c.REFERENCIAL_DADOS)\n"
    "where d.D001 in %1 and p.PARCELA > 0 and c.STATUS > 1\n"
    "  and p.VENCIMENTO >= :INICIO and p.VENCIMENTO < :PROXIMO");

// What was received in the month, whatever the instalment's due date.
const QString reldiv_SQLRecebimentos = QStringLiteral(
    "select sum(p.VLR_PAGO) as PARCELA\n"
    "from KOLT_PARCELAS p\n"
    "  left join KOLT_CARNES c on (c.REFERENCIAL = p.REFERENCIAL_CARNE)\n"
    "  left join KOLT_LDIVIDA d on (d.D000 = c.REFERENCIAL_DADOS)\n"
    "where d.D001 in %1 and p.PARCELA <> 0 and c.STATUS > 1 and p.STATUS in (4, 5, 12)\n"
    "  and p.DATA_PAGTO >= :INICIO and p.DATA_PAGTO < :PROXIMO");

// The order is the order of the printed columns 0 to 10. Montar's group headings, its titles and
// the column numbers of its sums all rely on it, so a new amount must be fitted into each of
// those.
const QStringList reldiv_CamposDinheiro{
    QStringLiteral("Venc_No_Mes"),    QStringLiteral("Venc_Ate_Mes"),   QStringLiteral("Baixa_Mes"),
    QStringLiteral("Baixa_Mes_Ant"),  QStringLiteral("Baixa_Mes_Pos"),  QStringLiteral("Baixa_No_Mes"),
    QStringLiteral("Baixa_Ate_Mes"),  QStringLiteral("Aberto_No_Mes"),  QStringLiteral("Aberto_Ate_Mes"),
    QStringLiteral("Receita_Parcela"), QStringLiteral("Receita_Ate_Mes")};

// A month's statement over the origins, prepared once for the twelve months.
class reldiv_Mensal
{
public:
    // The origins are bound once and stay the same, while Ler changes the two dates for each
    // month.
    reldiv_Mensal(const QString &sql, const QStringList &origens)
        : FConsulta(AliasPadrao)
    {
        // The statements say "in %1" without parentheses, so the generated list has to bring its
        // own. The prefix "O" must be the same in this line and the next, or the values won't find
        // their markers.
        FConsulta.Preparar(sql.arg(ListaVinculada(QStringLiteral("O"), int(origens.size()))));
        VincularLista(FConsulta, QStringLiteral("O"), Valores(origens));
    }

    // The month's one row.
    QVariantList Ler(int mes, int ano)
    {
        // The month runs from its first day up to, but not including, the first day of the next,
        // so times on the last day are covered and month lengths don't matter. For December,
        // addMonths(1) gives 1 January of the following year.
        const QDate inicio(ano, mes, 1);
        FConsulta.Vincular(QStringLiteral("INICIO"), Inicio(inicio));
        FConsulta.Vincular(QStringLiteral("PROXIMO"), Inicio(inicio.addMonths(1)));
        FConsulta.Executar();
        // Stays empty if no row is read; the callers use value(), which then returns an empty
        // QVariant instead of failing.
        QVariantList valores;
        if (FConsulta.Proximo())
            for (int i = 0; i < FConsulta.Registro().count(); ++i)
                valores.append(FConsulta.Valor(i));
        return valores;
    }

private:
    TConsulta FConsulta;
};

} // namespace

// The origins on offer. The chosen ones are compared with D001, so the spelling has to match the
// stored codes.
const QStringList TRelDivida::OrigensDisponiveis{QStringLiteral("BLQ"), QStringLiteral("IPTU"), QStringLiteral("PONF"),
                                                 QStringLiteral("ZOC")};
// The name of the month rows, used by the layout's fields and again when the data is added to the
// report.
const QString TRelDivida::NomeMeses = QStringLiteral("RxRelatorio");

TRelDivida::TRelDivida()
    : FMeses(NomeMeses)
{
    // The amount columns are created from the same list that fills and prints them, so a field
    // added there gets its column here.
    QList<std::pair<QString, QMetaType::Type>> campos{{QStringLiteral("id_mes"), QMetaType::Int},
                                                      {QStringLiteral("Mes"), QMetaType::QString}};
    for (const QString &campo : reldiv_CamposDinheiro)
        campos.append({campo, QMetaType::Double});
    campos.append({QStringLiteral("MesGrafico"), QMetaType::QString});
    CriarLinhas(FMeses, campos);
}

// Defined in this file, where the report's full type is included.
TRelDivida::~TRelDivida() = default;

void TRelDivida::Validar(const QString &ano, const QStringList &origens)
{
    // The year is taken as text, so a blank input can be refused before it is converted to a
    // number.
    if (ano.trimmed().isEmpty())
        throw ERecusa(QStringLiteral("Atenção!!!"), QStringLiteral("Por Favor, informe o Ano."));
    if (origens.isEmpty())
        throw ERecusa(QStringLiteral("Atenção!!!"), QStringLiteral("Por Favor, informe a Origem."));
}

void TRelDivida::EncheMeses()
{
    // Emptied first, so a second run doesn't add twelve more rows. January becomes row 0 and
    // December row 11, which is why the other methods go to mes - 1. The zeros let months that
    // aren't reached still show an amount.
    FMeses.Esvaziar();
    for (int mes = 1; mes <= 12; ++mes) {
        FMeses.Adicionar();
        FMeses.DefinirValor(QStringLiteral("id_mes"), mes);
        FMeses.DefinirValor(QStringLiteral("Mes"), vt_MesCompete12.Texto(mes));
        for (const QString &campo : reldiv_CamposDinheiro)
            FMeses.DefinirValor(campo, 0.0);
        FMeses.Gravar();
    }
}

bool TRelDivida::Processar(int ano, const QStringList &origens, IControleProgresso &progresso)
{
    // A year of zero or less is turned into empty text, so it gets the same refusal as a year left
    // blank.
    Validar(ano > 0 ? QString::number(ano) : QString(), origens);
    // The previous report carries sums written as fixed text, which no longer match once the rows
    // are refilled.
    FRelatorio.reset();
    // The running totals must restart with each run, or January would begin with the last
    // December's figures.
    FAnterior = FAnteriorAberto = FAnteriorBaixado = FAnteriorRecebimentos = 0;
    EncheMeses();
    // 25 steps: one just below, then two for each of the twelve months.
    progresso.InitProgress(25, QStringLiteral("Processando..."), false);
    progresso.UpdateProgress();
    // Prepared once before the loop, so each month costs two executions with new dates and no new
    // preparation.
    reldiv_Mensal parcelas(reldiv_SQLParcelas, origens);
    reldiv_Mensal recebimentos(reldiv_SQLRecebimentos, origens);
    for (int mes = 1; mes <= 12; ++mes) {
        MontaParcelas(mes, parcelas.Ler(mes, ano));
        progresso.UpdateProgress();
        MontaRecebimentos(mes, recebimentos.Ler(mes, ano));
        progresso.UpdateProgress();
        // Checked after both halves of a month, so the month just read is complete. On a stop the
        // result is false, the months done keep their figures and the later ones stay at zero.
        if (progresso.ParadaSolicitada()) {
            progresso.EndProgress();
            FMeses.Primeiro();
            return false;
        }
    }
    progresso.EndProgress();
    FMeses.Primeiro();
    return true;
}

void TRelDivida::MontaParcelas(int mes, const QVariantList &v)
{
    const double lancado = Dinheiro(v.value(0));
    const double noMes = Dinheiro(v.value(1));
    const double anterior = Dinheiro(v.value(2));
    const double posterior = Dinheiro(v.value(3));
    const double aberto = Dinheiro(v.value(4));
    // The three paid amounts are split by payment date against the month in which the instalment
    // fell due: 400.00 in the month, 100.00 before and 200.00 after make 700.00. With 300.00 open
    // that reaches 1000.00 launched, but the sums needn't agree: statuses 9 and 10 count as
    // launched and as neither paid nor open.
    const double baixado = RoundDec(noMes + anterior + posterior, 2);
    // Updated before the row is written, so "up to the month" includes the month itself. If
    // January has 100.00 and February 50.00, February's row shows 150.00.
    FAnterior = RoundDec(FAnterior + lancado, 2);
    FAnteriorAberto = RoundDec(FAnteriorAberto + aberto, 2);
    FAnteriorBaixado = RoundDec(FAnteriorBaixado + baixado, 2);
    // Finds the month by position, so it relies on the twelve rows in the order made by
    // EncheMeses.
    FMeses.IrPara(mes - 1);
    FMeses.Editar();
    FMeses.DefinirValor(QStringLiteral("Venc_No_Mes"), lancado);
    FMeses.DefinirValor(QStringLiteral("Venc_Ate_Mes"), FAnterior);
    FMeses.DefinirValor(QStringLiteral("Baixa_Mes"), noMes);
    FMeses.DefinirValor(QStringLiteral("Baixa_Mes_Ant"), anterior);
    FMeses.DefinirValor(QStringLiteral("Baixa_Mes_Pos"), posterior);
    FMeses.DefinirValor(QStringLiteral("Baixa_No_Mes"), baixado);
    FMeses.DefinirValor(QStringLiteral("Baixa_Ate_Mes"), FAnteriorBaixado);
    FMeses.DefinirValor(QStringLiteral("Aberto_No_Mes"), aberto);
    FMeses.DefinirValor(QStringLiteral("Aberto_Ate_Mes"), FAnteriorAberto);
    FMeses.Gravar();
}

void TRelDivida::MontaRecebimentos(int mes, const QVariantList &v)
{
    const double parcela = Dinheiro(v.value(0));
    // These amounts are chosen by payment date and use the value paid, while the paid columns go
    // by due date and use the instalment's value. The two sets therefore needn't match.
    FAnteriorRecebimentos = RoundDec(FAnteriorRecebimentos + parcela, 2);
    // Edits the row that MontaParcelas has already filled and leaves its columns as they are.
    FMeses.IrPara(mes - 1);
    FMeses.Editar();
    FMeses.DefinirValor(QStringLiteral("Receita_Parcela"), parcela);
    FMeses.DefinirValor(QStringLiteral("Receita_Ate_Mes"), FAnteriorRecebimentos);
    FMeses.Gravar();
}

double TRelDivida::Valor(int mes, const QString &campo)
{
    // Moves the current row and leaves it there, so a caller walking through the rows loses its
    // place. mes counts from 1.
    FMeses.IrPara(mes - 1);
    return FMeses.Valor(campo).toDouble();
}

QString TRelDivida::Titulo(const QString &ano, const QStringList &origens)
{
    return QStringLiteral("Resumo Anual da Dívida Ativa - Ano: ") + ano + QStringLiteral(" - Tributo(s): ") +
           origens.join(QStringLiteral(", "));
}

TRelatorioLayout &TRelDivida::Relatorio(const QString &titulo, const QDateTime &processado)
{
    // Rebuilt on each call, so the reference handed out earlier ends with the next call, and also
    // when Processar starts again.
    Montar(titulo, processado);
    return *FRelatorio;
}

void TRelDivida::Montar(const QString &titulo, const QDateTime &processado)
{
    FLayout = TLayoutDocumento();
    FBase.ReportTitle = titulo;
    AplicarOpcoesImpressao(FBase, TArquivoIni(ArquivoConfiguracaoLocal()));

    // Month, then the eleven amounts in their four groups.
    const double xMes = 0, lMes = 24, l = 22.5;
    // The left edge of an amount column, counted from 0. Column 2 starts at 24 + 2 * 22.5 = 69,
    // and x(11) = 271.5 is the right edge of the last one, used as the length of the rules.
    const auto x = [&](int coluna) { return xMes + lMes + coluna * l; };
    // This is a reference to a band inside FLayout, so the heading is finished before the other
    // bands are appended; adding to the list may move its elements.
    TBandaLayout &cabecalho = FLayout.AdicionarBanda(TTipoBanda::CabecalhoColuna, QStringLiteral("Colunas"), 3 * Linha + 2);
    // Centres a heading over several columns. "Em Aberto" starts at x(7) = 181.5 and is 45 wide,
    // ending at 226.5, where "Recebimentos" begins.
    const auto grupo = [&](const QString &texto, int primeira, int colunas, double y = 0) {
        cabecalho.Componentes.append(
            Texto(texto, QRectF(x(primeira), y, colunas * l, Linha), true, Qt::AlignHCenter | Qt::AlignVCenter));
    };
    grupo(QStringLiteral("Vencimentos"), 0, 2);
    grupo(QStringLiteral("Parcelas Baixadas"), 2, 5);
    grupo(QStringLiteral("(Valor Lançado)"), 2, 5, Linha);
    grupo(QStringLiteral("Em Aberto"), 7, 2);
    grupo(QStringLiteral("Recebimentos"), 9, 2);
    grupo(QStringLiteral("(Valor Pago)"), 9, 2, Linha);
    cabecalho.Componentes.append(Texto(QStringLiteral("Mês"), QRectF(xMes, 2 * Linha, lMes, Linha), true));
    // One title per amount column, in the order of reldiv_CamposDinheiro; the repeated titles are
    // told apart by the group heading above them.
    const QStringList titulos{QStringLiteral("No Mês"),        QStringLiteral("Até o Mês"),    QStringLiteral("Mês de Vcto."),
                              QStringLiteral("Mês Anterior"),  QStringLiteral("Mês Posterior"), QStringLiteral("No Mês"),
                              QStringLiteral("Até o Mês"),     QStringLiteral("No Mês"),        QStringLiteral("Até o Mês"),
                              QStringLiteral("Em Parcela"),    QStringLiteral("Até o Mês")};
    for (int i = 0; i < titulos.size(); ++i)
        cabecalho.Componentes.append(
            Texto(titulos.at(i), QRectF(x(i), 2 * Linha, l, Linha), true, Qt::AlignRight | Qt::AlignVCenter));
    cabecalho.Componentes.append(Regua(3 * Linha + 1, x(11)));

    TBandaLayout detalhe = NovaBanda(TTipoBanda::Detalhe, QStringLiteral("Detalhe"), Linha);
    detalhe.Componentes.append(Campo(NomeMeses, QStringLiteral("Mes"), QRectF(xMes, 0, lMes, Linha)));
    for (int i = 0; i < reldiv_CamposDinheiro.size(); ++i)
        detalhe.Componentes.append(Moeda(NomeMeses, reldiv_CamposDinheiro.at(i), QRectF(x(i), 0, l, Linha)));
    FLayout.Bandas.append(detalhe);

    // The paid columns summed, and when the figures were taken.
    double baixaMes = 0, baixaAnt = 0, baixaPos = 0;
    // Just the three columns split by payment date are summed. The "up to the month" columns are
    // already cumulative, so adding them up would count the early months several times.
    for (int i = 0; i < FMeses.Quantidade(); ++i) {
        FMeses.IrPara(i);
        baixaMes += FMeses.Valor(QStringLiteral("Baixa_Mes")).toDouble();
        baixaAnt += FMeses.Valor(QStringLiteral("Baixa_Mes_Ant")).toDouble();
        baixaPos += FMeses.Valor(QStringLiteral("Baixa_Mes_Pos")).toDouble();
    }
    // The loop leaves the rows at December; printing has to start from January.
    FMeses.Primeiro();
    TBandaLayout rodape = NovaBanda(TTipoBanda::Sumario, QStringLiteral("Totais"), 3 * Linha + 2);
    rodape.Componentes.append(Regua(0.5, x(11)));
    // Pairs each sum with its column number, so it stands under the amounts it adds up.
    const QList<std::pair<int, double>> somas{{2, baixaMes}, {3, baixaAnt}, {4, baixaPos}};
    for (const auto &[coluna, soma] : somas)
        rodape.Componentes.append(
            Texto(TextoMoeda(soma), QRectF(x(coluna), 1, l, Linha), true, Qt::AlignRight | Qt::AlignVCenter));
    // The time comes from the caller, because the rows may have been filled well before the report
    // is built.
    rodape.Componentes.append(
        Texto(QStringLiteral("Obs : Este Relatório foi processado as : ") +
                  processado.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) +
                  QStringLiteral(". Após este processo o Relátorio está sujeito a alterações de seus valores ! "),
              QRectF(0, 1 + 1.5 * Linha, x(11), Linha)));
    FLayout.Bandas.append(rodape);

    AdicionarMolduraPadrao(FLayout, FBase);
    FRelatorio = std::make_unique<TRelatorioLayout>(FLayout);
    // Passes the address of the member itself, so the printed months are the live rows and not a
    // snapshot, unlike the sums above.
    FRelatorio->AdicionarDados(NomeMeses, &FMeses);
}
