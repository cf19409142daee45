/*
 * Reads one agreement from the database and lays it out as a printable statement. Abrir drives the
 * work: the carnê lists, the row that tells which agreement owns the debts, the debts, the
 * instalments and the totals, and last the bands. Each reader leaves its results in members that
 * later steps need: the parent agreement selects the debts, and the agreement's state decides how
 * an open instalment is worded. Debts and instalments go into two in-memory sets that the bands
 * read row by row, while the title and the grand totals are texts fixed when the layout is built.
 */
#include "Qr_DemonstrativoDoAcordo.h"

#include "ArquivoIni.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Constantes.h"
#include "FuncoesMatematicas.h"
#include "RelatorioAcordo.h"
#include "TabelasModulo.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

#include <tuple>

namespace {

using namespace RelAcordo;

// These two names tie three places together: the names of the sets, the bindings of the fields and
// bands in Montar, and the registration with the report at its end. Changing the spelling in only
// one of them would leave fields without their data.
const QString demac_Parcelas = QStringLiteral("Parcelas");
const QString demac_Dividas = QStringLiteral("Dividas");
// The lists of the title band are cut where the old report's were.
constexpr int demac_TamanhoLista = 254;

// The carnês of the statement: the typed one, its complementary carnês and
// the main carnê it complements. %1 is the column compared.
const QString demac_SQLFiltroComplementares = QStringLiteral(
    "%1 in (select c.REFERENCIAL from KOLT_CARNES c\n"
    "  where c.CARNE_ANTERIOR = :N or c.REFERENCIAL = :N\n"
    "     or c.REFERENCIAL = (select a.CARNE_ANTERIOR from KOLT_CARNES a where a.REFERENCIAL = :N))");

// Selects the same carnês as the complementary filter above, so the title lists match the groups
// printed below. LerCarnes reads the columns by position, so their order here matters. Only
// instalments numbered above 0 are counted.
const QString demac_SQLCarnes = QStringLiteral(
    "select c.REFERENCIAL, c.STATUS,\n"
    "  (select count(*) from KOLT_PARCELAS p where p.REFERENCIAL_CARNE = c.REFERENCIAL and p.PARCELA > 0) as PARCELAS\n"
    "from KOLT_CARNES c\n"
    "where c.CARNE_ANTERIOR = :N or c.REFERENCIAL = :N\n"
    "   or c.REFERENCIAL = (select a.CARNE_ANTERIOR from KOLT_CARNES a where a.REFERENCIAL = :N)\n"
    "order by c.REFERENCIAL");

// The agreement behind the number: its history, the debts that point to it,
// or (a complementary carnê) the debts of the carnê it complements.
const QString demac_SQLAcordo = QStringLiteral(
    "select 1 as ORDEM, h.REF_DIVIDA, h.REF_ACORDO, h.REF_ACORDO as ACORDO_PAI, c.STATUS\n"
    "from KOLT_ACORDOS_HISTORICO h left join KOLT_CARNES c on (c.REFERENCIAL = h.REF_ACORDO)\n"
    "where h.REF_ACORDO = :N\n"
    "union all\n"
    "select 2, d.D000, d.D012, d.D012, c.STATUS\n"
    "from KOLT_LDIVIDA d left join KOLT_CARNES c on (c.REFERENCIAL = d.D012)\n"
    "where d.D012 = :N\n"
    "union all\n"
    "select 3, d.D000, c.REFERENCIAL, d.D012, c.STATUS\n"
    "from KOLT_CARNES c join KOLT_LDIVIDA d on (d.D012 = c.CARNE_ANTERIOR)\n"
    "where c.REFERENCIAL = :N\n"
    "order by 1");

// The agreement's debts: those that point to it and those of its history
// (a cancelled agreement keeps only these).
const QString demac_SQLDividas = QStringLiteral(
    "select d.D000, d.D010, d.D011, d.D012, d.D019, d.D004, d.D045, d.D020, p.NOME_RAZAO,\n"
    "  (select max(t.DESCRICAO) from ZEQ_TRIBUTOS t where t.TRIBUTO = d.D020 and t.MODULO = d.D001) as DESCRICAO,\n"
    "  v.NR_VARA, e.PR_EXECUCAO, e.PR_EXECUCAO_ANO\n"
    "from KOLT_LDIVIDA d\n"
    "  left join ROJ_PESSOA p on (p.ID_PESSOA = d.D011)\n"
    "  left join KOLT_EXECUCAO e on (e.ID_EXECUCAO = d.ID_EXECUCAO)\n"
    "  left join KOLT_VARAS v on (v.ID_VARA = e.ID_VARA)\n"
    "where d.D012 = :ACORDO\n"
    "union\n"
    "select d.D000, d.D010, d.D011, h.REF_ACORDO, d.D019, d.D004, d.D045, d.D020, p.NOME_RAZAO,\n"
    "  (select max(t.DESCRICAO) from ZEQ_TRIBUTOS t where t.TRIBUTO = d.D020 and t.MODULO = d.D001),\n"
    "  v.NR_VARA, e.PR_EXECUCAO, e.PR_EXECUCAO_ANO\n"
    "from KOLT_ACORDOS_HISTORICO h\n"
    "  join KOLT_LDIVIDA d on (d.D000 = h.REF_DIVIDA)\n"
    "  left join ROJ_PESSOA p on (p.ID_PESSOA = d.D011)\n"
    "  left join KOLT_EXECUCAO e on (e.ID_EXECUCAO = d.ID_EXECUCAO)\n"
    "  left join KOLT_VARAS v on (v.ID_VARA = e.ID_VARA)\n"
    "where h.REF_ACORDO = :ACORDO\n"
    "order by 1");

// Every carnê of the statement with its instalments (a carnê without any
// still gives one row, so its heading prints); %1 the carnês, %2 which
// instalments. Each carnê's movements by account group split the payments.
const QString demac_SQLParcelas = QStringLiteral(
    "select c.REFERENCIAL, p.PARCELA, p.VENCIMENTO, p.DATA_PAGTO, p.VALOR, coalesce(p.VLR_PAGO, 0) as VLR_PAGO,\n"
    "  p.STATUS, c.TIPO_CARNE, c.STATUS as CARNE_STATUS,\n"
    "  (select sum(m.VALOR) from KOLT_MOVIMENTOS m where m.REFERENCIAL_CARNE = c.REFERENCIAL) as TOTAL_MOV,\n"
    "  (select sum(m.VALOR) from KOLT_MOVIMENTOS m where m.REFERENCIAL_CARNE = c.REFERENCIAL and m.CONTA < 21) as MOV_PRINCIPAL,\n"
    "  (select sum(m.VALOR) from KOLT_MOVIMENTOS m where m.REFERENCIAL_CARNE = c.REFERENCIAL and m.CONTA = 21) as MOV_HONORARIO,\n"
    "  (select sum(m.VALOR) from KOLT_MOVIMENTOS m where m.REFERENCIAL_CARNE = c.REFERENCIAL and m.CONTA > 21) as MOV_DESPESA\n"
    "from KOLT_CARNES c\n"
    "  left join KOLT_PARCELAS p on (p.REFERENCIAL_CARNE = c.REFERENCIAL %2)\n"
    "where %1\n"
    "order by c.REFERENCIAL, p.PARCELA");

// Splits the movements by account: below 21 debt, 21 fees, 22 proceedings, 23 and 24 guides, above
// 24 the rest. The instalment query is coarser and puts everything above 21 in one group, so its
// MOV_DESPESA spans the last three sums here. Without a GROUP BY one row comes back even when
// nothing matches, with null sums.
const QString demac_SQLTotaisMovimentos = QStringLiteral(
    "select sum(m.VALOR) as TOTAL_ACORDO,\n"
    "  sum(case when m.CONTA < 21 then m.VALOR else 0 end) as TOTAL_DEBITO,\n"
    "  sum(case when m.CONTA = 21 then m.VALOR else 0 end) as TOTAL_HONORARIO,\n"
    "  sum(case when m.CONTA = 22 then m.VALOR else 0 end) as TOTAL_TRAMITACAO,\n"
    "  sum(case when m.CONTA in (23, 24) then m.VALOR else 0 end) as TOTAL_GUIA,\n"
    "  sum(case when m.CONTA > 24 then m.VALOR else 0 end) as TOTAL_OUTROS\n"
    "from KOLT_MOVIMENTOS m\n"
    "where %1");

// An instalment numbered 0 is left out of the count, but what was paid on it still enters
// TOTAL_PAGO.
const QString demac_SQLTotaisParcelas = QStringLiteral(
    "select sum(p.VLR_PAGO) as TOTAL_PAGO,\n"
    "  sum(case when p.PARCELA <> 0 then 1 else 0 end) as TOTAL_PARCELAS\n"
    "from KOLT_PARCELAS p\n"
    "where %1");

// Turns a code into its text from a constant table. The code may be a number from a query or a
// piece of a comma-separated list, hence the conversion through QVariant.
QString demac_TextoTabela(const TTabelaConstante &tabela, const QVariant &codigo)
{
    bool ok = false;
    const int numero = codigo.toInt(&ok);
    // Null, non-numeric and out-of-range codes give an empty text, so Texto is reached only with
    // an index from 0 to Count() - 1.
    if (codigo.isNull() || !ok || numero < 0 || numero >= tabela.Count())
        return QString();
    return tabela.Texto(numero);
}

// Reduces a database value to a plain date, since the instalment set declares its date fields as
// QDate while a column may arrive with a time. Null stays null, so an unpaid instalment shows no
// payment date.
QVariant demac_Data(const QVariant &valor)
{
    if (valor.isNull())
        return QVariant();
    return valor.metaType().id() == QMetaType::QDateTime ? QVariant(valor.toDateTime().date()) : QVariant(valor.toDate());
}

// The share of the paid value that the carnê's movements of one group make;
// null without movements of the group or without a paid value.
QVariant demac_Parte(const QVariant &grupo, const QVariant &total, double pago)
{
    // Besides keeping nulls apart from real zeros, the test on the total prevents a division by
    // zero when a carnê's movements cancel out.
    if (grupo.isNull() || total.isNull() || total.toDouble() == 0 || pago == 0)
        return QVariant();
    // Each part is rounded on its own, so the three parts of a payment can miss it by a cent:
    // three equal groups on a payment of 100.00 give 33.33 each, 99.99 together.
    return RoundDec(grupo.toDouble() / total.toDouble() * pago, 2);
}

// Joins the case number and its year, as in "123" and 2010 giving "123/2010". The slash is added
// whether or not the parts are there, so a debt without an execution gives "/".
QString demac_Execucao(const QVariant &processo, const QVariant &ano)
{
    const QString numero = processo.isNull() ? QString() : processo.toString().trimmed();
    const QString exercicio = ano.isNull() ? QString() : ano.toString();
    return numero + QLatin1Char('/') + exercicio;
}

} // namespace

// Only stores the options and names the two sets; the database is first touched in Abrir.
TQr_DemonstrativoDoAcordo::TQr_DemonstrativoDoAcordo(const TOpcoesDemonstrativo &opcoes)
    : FOpcoes(opcoes), FDividas(demac_Dividas), FParcelas(demac_Parcelas)
{
}

// Defined here rather than in the header because the unique_ptr needs the complete
// TRelatorioAcordo to delete it, and the header only declares that class forward.
TQr_DemonstrativoDoAcordo::~TQr_DemonstrativoDoAcordo() = default;

// Valid only after Abrir has returned true: until Montar creates the report the pointer is null
// and must not be dereferenced.
TRelatorioLayout &TQr_DemonstrativoDoAcordo::Relatorio()
{
    return *FRelatorio;
}

QString TQr_DemonstrativoDoAcordo::Titulo() const
{
    return FOpcoes.ParcelasDevidas ? QStringLiteral("Demonstrativo de Acordo") : QStringLiteral("Demonstrativo de Pagamento");
}

// A name that was not loaded gives 0, the default of QHash::value for a double. A misspelt name
// therefore looks like an empty total rather than an error.
double TQr_DemonstrativoDoAcordo::Total(const QString &nome) const
{
    return FTotais.value(nome);
}

// The order of the calls is fixed by what they share. LerAcordo must precede LerDividas, which
// needs FAcordoPai, and LerParcelas, which needs FStatusAcordo; Montar comes last because it
// copies the lists and totals into texts.
bool TQr_DemonstrativoDoAcordo::Abrir()
{
    // Emptiness has a meaning further on: an empty FcarneStatusId lets LerAcordo supply the state,
    // and an empty FcarneTotalPar is filled from the totals. Text left in either would block that.
    FcarneIds.clear();
    FcarneStatusId.clear();
    FcarneStatus.clear();
    FcarneTotalPar.clear();
    // With the complementary carnês all three lists come from one query. Without them only the
    // number is known here, and the state and the instalment count are filled in by the later
    // steps.
    if (FOpcoes.Complementares)
        LerCarnes();
    else
        FcarneIds = QString::number(FOpcoes.Acordo);
    if (!LerAcordo())
        return false;
    // The codes are translated only now because LerAcordo may just have supplied the single one.
    // Empty entries are skipped, while a code the table does not hold leaves an empty text between
    // the commas.
    QStringList textos;
    for (const QString &codigo : FcarneStatusId.split(QLatin1Char(','), Qt::SkipEmptyParts))
        textos.append(demac_TextoTabela(vt_Status_Carne, codigo.trimmed()));
    FcarneStatus = textos.join(QLatin1Char(','));
    LerDividas();
    LerParcelas();
    LerTotais();
    // Reached with an empty list when the complementary carnês were not asked for, so the count of
    // the single carnê is used. It has to follow LerTotais; qRound turns the count, kept as a
    // double among the money totals, back into a whole number.
    if (FcarneTotalPar.isEmpty())
        FcarneTotalPar = QString::number(qRound(FTotais.value(QStringLiteral("TOTAL_PARCELAS"))));
    Montar();
    return true;
}

// Returns a condition in which %1 still stands for the column, because the callers compare
// different ones: c.REFERENCIAL, m.REFERENCIAL_CARNE or p.REFERENCIAL_CARNE. Both forms use the
// parameter :N and no other, so a caller binds the same way whichever is chosen.
QString TQr_DemonstrativoDoAcordo::FiltroCarnes() const
{
    return FOpcoes.Complementares ? demac_SQLFiltroComplementares : QStringLiteral("%1 = :N");
}

// Builds three parallel lists from one pass, in order of carnê number, so that numbers, states and
// counts are read in the same sequence.
void TQr_DemonstrativoDoAcordo::LerCarnes()
{
    QStringList ids;
    QStringList status;
    QStringList parcelas;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(demac_SQLCarnes);
    consulta.Vincular(QStringLiteral("N"), FOpcoes.Acordo);
    consulta.Executar();
    while (consulta.Proximo()) {
        ids.append(consulta.Valor(0).toString());
        status.append(consulta.Valor(1).toString());
        parcelas.append(consulta.Valor(2).toString());
    }
    FcarneIds = ids.join(QLatin1Char(',')).left(demac_TamanhoLista);
    FcarneStatusId = status.join(QLatin1Char(',')).left(demac_TamanhoLista);
    FcarneTotalPar = parcelas.join(QLatin1Char(',')).left(demac_TamanhoLista);
}

// Finds which agreement the debts hang on. The query tries three sources and ORDEM ranks them: the
// history, the debts pointing to the number, and the debts of the carnê it complements. Only the
// first row is read, so a history row wins over the others.
bool TQr_DemonstrativoDoAcordo::LerAcordo()
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(demac_SQLAcordo);
    consulta.Vincular(QStringLiteral("N"), FOpcoes.Acordo);
    consulta.Executar();
    // No row from any source means that no debt is tied to the number; Abrir then stops before
    // loading or building anything more.
    if (!consulta.Proximo())
        return false;
    // For a main agreement this is the typed number itself. If carnê 105 complements 100 and is
    // found only through the third source, the row carries 100 here, and the debts of 100 are
    // loaded.
    FAcordoPai = consulta.Valor(QStringLiteral("ACORDO_PAI")).toInt();
    const QVariant status = consulta.Valor(QStringLiteral("STATUS"));
    // The carnê is left-joined, so the state may be null. The -1 stands for that and cannot match
    // the cancelled state tested in LerParcelas.
    FStatusAcordo = status.isNull() ? -1 : status.toInt();
    // Fills the list only when LerCarnes did not, so the states of several carnês are not replaced
    // by a single one.
    if (FcarneStatusId.isEmpty() && !status.isNull())
        FcarneStatusId = QString::number(FStatusAcordo);
    return true;
}

// Loads the debts in two passes. The first copies the rows and adds up D010; the second sets
// VALOR, because a debt's share cannot be known before the sum is complete.
void TQr_DemonstrativoDoAcordo::LerDividas()
{
    // The names match the columns of the query and are copied by name further down, except
    // EXECUCAO, joined from two columns, and VALOR, computed in the second pass.
    const QList<std::pair<const char *, QMetaType::Type>> campos{
        {"D000", QMetaType::Int},         {"D010", QMetaType::Double},     {"D011", QMetaType::Int},
        {"D012", QMetaType::Int},         {"D019", QMetaType::QString},    {"D004", QMetaType::QString},
        {"D045", QMetaType::QString},     {"D020", QMetaType::QString},    {"NOME_RAZAO", QMetaType::QString},
        {"DESCRICAO", QMetaType::QString}, {"NR_VARA", QMetaType::QString}, {"EXECUCAO", QMetaType::QString},
        {"VALOR", QMetaType::Double}};
    FDividas.Fechar();
    FDividas.RemoverCampos();
    for (const auto &[nome, tipo] : campos)
        FDividas.AdicionarCampo(NovoCampo(QString::fromLatin1(nome), tipo, QString::fromLatin1(nome)));
    FDividas.CriarDados();

    TConsulta consulta(AliasPadrao);
    consulta.Preparar(demac_SQLDividas);
    // Bound to the parent agreement, not to the typed number, so a complementary carnê shows the
    // debts of the agreement it complements. The query's UNION drops equal rows, so a debt that
    // both points to the agreement and stands in its history is listed and summed once.
    consulta.Vincular(QStringLiteral("ACORDO"), FAcordoPai);
    consulta.Executar();
    double somaD010 = 0;
    while (consulta.Proximo()) {
        FDividas.Adicionar();
        for (const char *nome : {"D000", "D010", "D011", "D012", "D019", "D004", "D045", "D020", "NOME_RAZAO",
                                 "DESCRICAO", "NR_VARA"})
            FDividas.DefinirValor(QString::fromLatin1(nome), consulta.Valor(QString::fromLatin1(nome)));
        FDividas.DefinirValor(QStringLiteral("EXECUCAO"),
                              demac_Execucao(consulta.Valor(QStringLiteral("PR_EXECUCAO")),
                                             consulta.Valor(QStringLiteral("PR_EXECUCAO_ANO"))));
        FDividas.Gravar();
        somaD010 += consulta.Valor(QStringLiteral("D010")).toDouble();
    }

    // Each debt's part of the agreement: the carnê's instalments shared by
    // the debts' current values.
    const double totalCarne =
        ValorUnicoSQL(AliasPadrao, QStringLiteral("select sum(VALOR) from KOLT_PARCELAS where REFERENCIAL_CARNE = :ACORDO"),
                      {{QStringLiteral("ACORDO"), FAcordoPai}})
            .toDouble();
    // For example, instalments totalling 1200 over debts of 300 and 100 give 1200 * 300 / 400 =
    // 900 and 1200 * 100 / 400 = 300. Only the parent agreement's own instalments enter the total,
    // not those of its complementary carnês.
    for (int linha = 0; linha < FDividas.Quantidade(); ++linha) {
        FDividas.IrPara(linha);
        const double d010 = FDividas.Valor(QStringLiteral("D010")).toDouble();
        FDividas.Editar();
        // When the current values add up to 0 there is nothing to share by, and each debt gets 0
        // instead of a division by zero. Shares are rounded one by one, so their sum can differ
        // from the total by a few cents.
        FDividas.DefinirValor(QStringLiteral("VALOR"), somaD010 == 0 ? 0.0 : RoundDec(totalCarne * d010 / somaD010, 2));
        FDividas.Gravar();
    }
    FDividas.Primeiro();
}

// Fills the set that drives the whole report. It holds one leading row with SECAO 0, then the rows
// of the carnês with SECAO 1, and the conditions of the bands in Montar pick by that number.
void TQr_DemonstrativoDoAcordo::LerParcelas()
{
    const QList<std::pair<const char *, QMetaType::Type>> campos{
        {"SECAO", QMetaType::Int},         {"REFERENCIAL", QMetaType::Int},     {"PARCELA", QMetaType::Int},
        {"VENCIMENTO", QMetaType::QDate},  {"DATA_PAGTO", QMetaType::QDate},    {"VALOR", QMetaType::Double},
        {"VLR_PAGO", QMetaType::Double},   {"STATUS", QMetaType::Int},          {"C_Status", QMetaType::QString},
        {"DEBITO_PRINCIPAL", QMetaType::Double}, {"HONORARIO", QMetaType::Double}, {"DESPESA_JUDICIAL", QMetaType::Double},
        {"TIPO_TEXTO", QMetaType::QString}, {"STATUS_TEXTO", QMetaType::QString}};
    FParcelas.Fechar();
    FParcelas.RemoverCampos();
    for (const auto &[nome, tipo] : campos)
        FParcelas.AdicionarCampo(NovoCampo(QString::fromLatin1(nome), tipo, QString::fromLatin1(nome)));
    FParcelas.CriarDados();
    // The first row carries the debts (printed under their headings); the
    // carnês follow it, grouped.
    FParcelas.Adicionar();
    // This row is added before the query runs, so it exists even if no carnê is found and the
    // debts still have a row to print under. Its other fields stay unset.
    FParcelas.DefinirValor(QStringLiteral("SECAO"), 0);
    FParcelas.Gravar();

    // This text lands in the ON clause of the left join, not in the WHERE, so a carnê whose
    // instalments are all excluded keeps its row and heading. Leaving out the open ones drops
    // states 0, 1, 3 and 7, and also a null state, since NOT IN is not true for null. The (0=0)
    // form changes nothing.
    const QString devidas =
        FOpcoes.ParcelasDevidas ? QStringLiteral("and (0=0)") : QStringLiteral("and (p.STATUS not in (0,1,3,7))");
    TConsulta consulta(AliasPadrao);
    // The column goes into the filter first, then the finished filter and the instalment condition
    // replace %1 and %2 of the query in a single call.
    consulta.Preparar(demac_SQLParcelas.arg(FiltroCarnes().arg(QStringLiteral("c.REFERENCIAL")), devidas));
    consulta.Vincular(QStringLiteral("N"), FOpcoes.Acordo);
    consulta.Executar();
    while (consulta.Proximo()) {
        FParcelas.Adicionar();
        FParcelas.DefinirValor(QStringLiteral("SECAO"), 1);
        FParcelas.DefinirValor(QStringLiteral("REFERENCIAL"), consulta.Valor(QStringLiteral("REFERENCIAL")));
        // The type and state of the carnê are repeated on each of its rows, because the group
        // heading reads them from whichever row is current when it prints.
        FParcelas.DefinirValor(QStringLiteral("TIPO_TEXTO"),
                               consulta.Valor(QStringLiteral("TIPO_CARNE")).isNull()
                                   ? QString()
                                   : BuscarDesTipoCarne(consulta.Valor(QStringLiteral("TIPO_CARNE")).toInt()));
        FParcelas.DefinirValor(QStringLiteral("STATUS_TEXTO"),
                               demac_TextoTabela(vt_Status_Carne, consulta.Valor(QStringLiteral("CARNE_STATUS"))));
        // A null PARCELA is the mark of a carnê for which the join found no instalment. Its row
        // keeps only what the heading needs, and the instalment fields stay unset.
        if (!consulta.Valor(QStringLiteral("PARCELA")).isNull()) {
            const QVariant status = consulta.Valor(QStringLiteral("STATUS"));
            const double pago = consulta.Valor(QStringLiteral("VLR_PAGO")).toDouble();
            FParcelas.DefinirValor(QStringLiteral("PARCELA"), consulta.Valor(QStringLiteral("PARCELA")));
            FParcelas.DefinirValor(QStringLiteral("VENCIMENTO"), demac_Data(consulta.Valor(QStringLiteral("VENCIMENTO"))));
            FParcelas.DefinirValor(QStringLiteral("DATA_PAGTO"), demac_Data(consulta.Valor(QStringLiteral("DATA_PAGTO"))));
            FParcelas.DefinirValor(QStringLiteral("VALOR"), consulta.Valor(QStringLiteral("VALOR")));
            FParcelas.DefinirValor(QStringLiteral("VLR_PAGO"), pago);
            FParcelas.DefinirValor(QStringLiteral("STATUS"), status);
            // An open instalment of a cancelled agreement.
            const bool cancelado = !status.isNull() && status.toInt() == 0 && FStatusAcordo == 6;
            // With FStatusAcordo 6, an instalment in state 0 reads "Carnê Cancelado"; a paid one,
            // or any instalment under another agreement state, keeps its text from the table.
            FParcelas.DefinirValor(QStringLiteral("C_Status"), cancelado ? QStringLiteral("Carnê Cancelado")
                                                                         : demac_TextoTabela(vt_Status_Parcela, status));
            // Movements are recorded per carnê, not per instalment, so the same proportions apply
            // to every payment of a carnê. With movements of 700, 200 and 100, a payment of 50
            // splits into 35 principal, 10 fees and 5 expenses.
            const QVariant total = consulta.Valor(QStringLiteral("TOTAL_MOV"));
            FParcelas.DefinirValor(QStringLiteral("DEBITO_PRINCIPAL"),
                                   demac_Parte(consulta.Valor(QStringLiteral("MOV_PRINCIPAL")), total, pago));
            FParcelas.DefinirValor(QStringLiteral("HONORARIO"),
                                   demac_Parte(consulta.Valor(QStringLiteral("MOV_HONORARIO")), total, pago));
            FParcelas.DefinirValor(QStringLiteral("DESPESA_JUDICIAL"),
                                   demac_Parte(consulta.Valor(QStringLiteral("MOV_DESPESA")), total, pago));
        }
        FParcelas.Gravar();
    }
    // Back to the leading row, so that reading starts with the debts.
    FParcelas.Primeiro();
}

// Both queries cover all the selected carnês and ignore ParcelasDevidas, so TOTAL_PAGO and
// TOTAL_PARCELAS also count instalments that are not printed. Null sums, from a carnê without
// movements, are stored as 0.
void TQr_DemonstrativoDoAcordo::LerTotais()
{
    FTotais.clear();
    TConsulta movimentos(AliasPadrao);
    movimentos.Preparar(demac_SQLTotaisMovimentos.arg(FiltroCarnes().arg(QStringLiteral("m.REFERENCIAL_CARNE"))));
    movimentos.Vincular(QStringLiteral("N"), FOpcoes.Acordo);
    movimentos.Executar();
    if (movimentos.Proximo()) {
        for (const char *nome : {"TOTAL_ACORDO", "TOTAL_DEBITO", "TOTAL_HONORARIO", "TOTAL_TRAMITACAO", "TOTAL_GUIA",
                                 "TOTAL_OUTROS"})
            FTotais.insert(QString::fromLatin1(nome), movimentos.Valor(QString::fromLatin1(nome)).toDouble());
    }
    TConsulta parcelas(AliasPadrao);
    parcelas.Preparar(demac_SQLTotaisParcelas.arg(FiltroCarnes().arg(QStringLiteral("p.REFERENCIAL_CARNE"))));
    parcelas.Vincular(QStringLiteral("N"), FOpcoes.Acordo);
    parcelas.Executar();
    if (parcelas.Proximo()) {
        FTotais.insert(QStringLiteral("TOTAL_PAGO"), parcelas.Valor(QStringLiteral("TOTAL_PAGO")).toDouble());
        FTotais.insert(QStringLiteral("TOTAL_PARCELAS"), parcelas.Valor(QStringLiteral("TOTAL_PARCELAS")).toDouble());
    }
}

// Builds the bands once the data is loaded. Texto places a value known now, while Campo and Moeda
// name a set and a field to be read as the rows are printed.
void TQr_DemonstrativoDoAcordo::Montar()
{
    FBase.ReportTitle = Titulo();
    FBase.NomeRelatorio.Caption = QStringLiteral("Demonstrativo do Acordo");
    // The rows of the report are carnê headings and instalments together;
    // their count would mislead.
    FBase.lblqreg.Enabled = false;
    FBase.lblqregcount.Enabled = false;
    AplicarOpcoesImpressao(FBase, TArquivoIni(ArquivoConfiguracaoLocal()));
    // The printable width in millimetres, read after the print options have been applied. The last
    // columns take what is left of it, largura - 242 in the instalment bands, so the page has to
    // be wider than 242 mm.
    const double largura = FBase.Pagina.paintRect(QPageLayout::Millimeter).width();
    // Makes a band condition that looks at the current row each time it is called, not now. It
    // captures this, so the report must not be used after this object is gone.
    const auto secao = [this](int numero) {
        return [this, numero] { return FParcelas.Valor(QStringLiteral("SECAO")).toInt() == numero; };
    };

    // Title: the carnês, the debtor and the totals by account group.
    FDividas.Primeiro();
    // The debtor is taken from the first debt, the one with the lowest D000; without debts the
    // name is left empty.
    const QString contribuinte =
        FDividas.Quantidade() > 0 ? FDividas.Valor(QStringLiteral("NOME_RAZAO")).toString() : QString();
    // The band is filled in place through a reference into FLayout, and it is finished before
    // another band is added.
    TBandaLayout &titulo = FLayout.AdicionarBanda(TTipoBanda::Titulo, QStringLiteral("Titulo"), 3 * Linha + 4);
    titulo.Componentes.append(Texto(QStringLiteral("Acordo Nº:"), QRectF(0, 0, 18, Linha), true));
    titulo.Componentes.append(Texto(FcarneIds, QRectF(18, 0, 80, Linha)));
    titulo.Componentes.append(Texto(QStringLiteral("Situação do acordo:"), QRectF(100, 0, 28, Linha), true));
    titulo.Componentes.append(Texto(FcarneStatus, QRectF(128, 0, 80, Linha)));
    titulo.Componentes.append(Texto(QStringLiteral("Parcelas:"), QRectF(210, 0, 14, Linha), true));
    titulo.Componentes.append(Texto(FcarneTotalPar, QRectF(224, 0, largura - 224, Linha)));
    titulo.Componentes.append(Texto(QStringLiteral("Contribuinte:"), QRectF(0, Linha + 1, 18, Linha), true));
    titulo.Componentes.append(Texto(contribuinte, QRectF(18, Linha + 1, 180, Linha)));
    const QList<std::pair<QString, QString>> totais{
        {QStringLiteral("Total acordo:"), QStringLiteral("TOTAL_ACORDO")},
        {QStringLiteral("Total débito:"), QStringLiteral("TOTAL_DEBITO")},
        {QStringLiteral("Total honorários:"), QStringLiteral("TOTAL_HONORARIO")},
        {QStringLiteral("Total tramitações:"), QStringLiteral("TOTAL_TRAMITACAO")},
        {QStringLiteral("Total guias:"), QStringLiteral("TOTAL_GUIA")},
        {QStringLiteral("Outras despesas:"), QStringLiteral("TOTAL_OUTROS")}};
    // Splits the width evenly between the six totals. At 270 mm each gets 45: 24 for the label and
    // 45 - 26 = 19 for the amount, which leaves 2 mm before the next label.
    const double passo = largura / totais.size();
    for (int i = 0; i < totais.size(); ++i) {
        const double x = i * passo;
        titulo.Componentes.append(Texto(totais[i].first, QRectF(x, 2 * Linha + 2, 24, Linha), true));
        titulo.Componentes.append(Texto(TextoMoeda(FTotais.value(totais[i].second)),
                                        QRectF(x + 24, 2 * Linha + 2, passo - 26, Linha), false,
                                        Qt::AlignRight | Qt::AlignVCenter));
    }
    titulo.Componentes.append(Regua(3 * Linha + 3, largura));

    // The carnê headings, one group per carnê.
    TBandaLayout carne = NovaBanda(TTipoBanda::CabecalhoGrupo, QStringLiteral("GrupoCarne"), 2 * Linha + 4);
    // A new heading starts when the carnê number changes. This relies on the query sorting by
    // REFERENCIAL; unsorted rows would repeat the heading of the same carnê.
    carne.Banda.ChaveGrupo = [this] { return FParcelas.Valor(QStringLiteral("REFERENCIAL")); };
    // Keeps the heading away from the leading row, which belongs to the debts and has no carnê
    // number.
    carne.Banda.Condicao = secao(1);
    carne.Banda.ManterComProxima = true;
    carne.Componentes.append(Texto(QStringLiteral("Acordo Nº:"), QRectF(0, 2, 18, Linha), true));
    carne.Componentes.append(Campo(demac_Parcelas, QStringLiteral("REFERENCIAL"), QRectF(18, 2, 24, Linha)));
    carne.Componentes.append(Texto(QStringLiteral("Carnê:"), QRectF(44, 2, 12, Linha), true));
    carne.Componentes.append(Campo(demac_Parcelas, QStringLiteral("TIPO_TEXTO"), QRectF(56, 2, 70, Linha)));
    carne.Componentes.append(Texto(QStringLiteral("Situção:"), QRectF(128, 2, 14, Linha), true));
    carne.Componentes.append(Campo(demac_Parcelas, QStringLiteral("STATUS_TEXTO"), QRectF(142, 2, 60, Linha)));
    const double y = Linha + 3;
    // Label, left edge, width and right alignment, the last for money columns. The positions are
    // repeated by hand in the instalment band and in the grand totals (Valor is at 42, 26 wide, in
    // all three), so a column must be moved in each of them.
    const QList<std::tuple<QString, double, double, bool>> colunas{
        {QStringLiteral("Parcela"), 0, 16, false},          {QStringLiteral("Vencimento"), 18, 22, false},
        {QStringLiteral("Valor"), 42, 26, true},            {QStringLiteral("Pagamento"), 72, 22, false},
        {QStringLiteral("Valor Pago"), 96, 26, true},       {QStringLiteral("Situação"), 126, 50, false},
        {QStringLiteral("Principal"), 178, 30, true},       {QStringLiteral("Honorários"), 210, 30, true},
        {QStringLiteral("Outras despesas"), 242, largura - 242, true}};
    for (const auto &[rotulo, x, l, direita] : colunas)
        carne.Componentes.append(Texto(rotulo, QRectF(x, y, l, Linha), true,
                                       direita ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter));
    FLayout.Bandas.append(carne);

    // The debts' headings, printed by the first row, then the debts.
    TBandaLayout cabDividas = NovaBanda(TTipoBanda::Detalhe, QStringLiteral("CabecalhoDividas"), Linha + 1);
    // A single row has SECAO 0, so these headings print once although the band is a detail band.
    cabDividas.Banda.Condicao = secao(0);
    // These positions must agree with the debt band further down; Valor, for instance, is at 204
    // with a width of 30 in both.
    const QList<std::tuple<QString, double, double, bool>> colunasDividas{
        {QStringLiteral("Inscrição Cadastral"), 0, 40, false}, {QStringLiteral("Exercício"), 42, 16, false},
        {QStringLiteral("Tributo"), 60, 60, false},            {QStringLiteral("Ref. Divida"), 122, 20, false},
        {QStringLiteral("Ano Base"), 144, 16, false},          {QStringLiteral("Execução"), 162, 40, false},
        {QStringLiteral("Valor"), 204, 30, true},              {QStringLiteral("Vara"), 238, largura - 238, false}};
    for (const auto &[rotulo, x, l, direita] : colunasDividas)
        cabDividas.Componentes.append(Texto(rotulo, QRectF(x, 0, l, Linha), true,
                                            direita ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter));
    cabDividas.Componentes.append(Regua(Linha + 0.5, largura));
    FLayout.Bandas.append(cabDividas);

    TBandaLayout parcela = NovaBanda(TTipoBanda::Detalhe, QStringLiteral("Parcela"), Linha);
    parcela.Banda.Condicao = secao(1);
    parcela.Componentes.append(Campo(demac_Parcelas, QStringLiteral("PARCELA"), QRectF(0, 0, 16, Linha)));
    parcela.Componentes.append(Campo(demac_Parcelas, QStringLiteral("VENCIMENTO"), QRectF(18, 0, 22, Linha)));
    parcela.Componentes.append(Moeda(demac_Parcelas, QStringLiteral("VALOR"), QRectF(42, 0, 26, Linha)));
    parcela.Componentes.append(Campo(demac_Parcelas, QStringLiteral("DATA_PAGTO"), QRectF(72, 0, 22, Linha)));
    parcela.Componentes.append(Moeda(demac_Parcelas, QStringLiteral("VLR_PAGO"), QRectF(96, 0, 26, Linha)));
    parcela.Componentes.append(Campo(demac_Parcelas, QStringLiteral("C_Status"), QRectF(126, 0, 50, Linha)));
    parcela.Componentes.append(Moeda(demac_Parcelas, QStringLiteral("DEBITO_PRINCIPAL"), QRectF(178, 0, 30, Linha)));
    parcela.Componentes.append(Moeda(demac_Parcelas, QStringLiteral("HONORARIO"), QRectF(210, 0, 30, Linha)));
    parcela.Componentes.append(Moeda(demac_Parcelas, QStringLiteral("DESPESA_JUDICIAL"), QRectF(242, 0, largura - 242, Linha)));
    FLayout.Bandas.append(parcela);

    TBandaLayout divida = NovaBanda(TTipoBanda::SubDetalhe, QStringLiteral("Divida"), Linha);
    // The band runs through the debts set under a row of the instalment set. Without the condition
    // on the next line the full list of debts would come again under every instalment.
    divida.Banda.Dados = demac_Dividas;
    divida.Banda.Condicao = secao(0);
    divida.Componentes.append(Campo(demac_Dividas, QStringLiteral("D019"), QRectF(0, 0, 40, Linha)));
    divida.Componentes.append(Campo(demac_Dividas, QStringLiteral("D004"), QRectF(42, 0, 16, Linha)));
    divida.Componentes.append(Campo(demac_Dividas, QStringLiteral("DESCRICAO"), QRectF(60, 0, 60, Linha)));
    divida.Componentes.append(Campo(demac_Dividas, QStringLiteral("D000"), QRectF(122, 0, 20, Linha)));
    divida.Componentes.append(Campo(demac_Dividas, QStringLiteral("D045"), QRectF(144, 0, 16, Linha)));
    divida.Componentes.append(Campo(demac_Dividas, QStringLiteral("EXECUCAO"), QRectF(162, 0, 40, Linha)));
    divida.Componentes.append(Moeda(demac_Dividas, QStringLiteral("VALOR"), QRectF(204, 0, 30, Linha)));
    divida.Componentes.append(Campo(demac_Dividas, QStringLiteral("NR_VARA"), QRectF(238, 0, largura - 238, Linha)));
    FLayout.Bandas.append(divida);

    // The grand totals of the printed instalments.
    const auto soma = [this](const char *campo) { return TextoMoeda(Soma(FParcelas, QString::fromLatin1(campo))); };
    // These sums are taken from the instalment set while the layout is built, so they follow the
    // choice made in ParcelasDevidas. The amounts in the title come from the movements instead,
    // and the two need not agree.
    TBandaLayout &resumo = FLayout.AdicionarBanda(TTipoBanda::Sumario, QStringLiteral("TotalGeral"), 2 * Linha + 3);
    resumo.Componentes.append(Regua(0.5, largura));
    resumo.Componentes.append(Texto(QStringLiteral("Valor"), QRectF(42, 1, 26, Linha), true, Qt::AlignRight | Qt::AlignVCenter));
    resumo.Componentes.append(Texto(QStringLiteral("Valor Pago"), QRectF(96, 1, 26, Linha), true, Qt::AlignRight | Qt::AlignVCenter));
    resumo.Componentes.append(Texto(QStringLiteral("Principal"), QRectF(178, 1, 30, Linha), true, Qt::AlignRight | Qt::AlignVCenter));
    resumo.Componentes.append(Texto(QStringLiteral("Honorários"), QRectF(210, 1, 30, Linha), true, Qt::AlignRight | Qt::AlignVCenter));
    resumo.Componentes.append(Texto(QStringLiteral("Outras despesas"), QRectF(242, 1, largura - 242, Linha), true,
                                    Qt::AlignRight | Qt::AlignVCenter));
    // The headings stand at 1 mm and the amounts one line lower with a 1 mm gap, which is what the
    // band height of two lines plus 3 mm allows for.
    const double yt = Linha + 2;
    resumo.Componentes.append(Texto(QStringLiteral("Total geral do acordo:"), QRectF(0, yt, 40, Linha), true));
    resumo.Componentes.append(Texto(soma("VALOR"), QRectF(42, yt, 26, Linha), true, Qt::AlignRight | Qt::AlignVCenter));
    resumo.Componentes.append(Texto(soma("VLR_PAGO"), QRectF(96, yt, 26, Linha), true, Qt::AlignRight | Qt::AlignVCenter));
    resumo.Componentes.append(Texto(soma("DEBITO_PRINCIPAL"), QRectF(178, yt, 30, Linha), true, Qt::AlignRight | Qt::AlignVCenter));
    resumo.Componentes.append(Texto(soma("HONORARIO"), QRectF(210, yt, 30, Linha), true, Qt::AlignRight | Qt::AlignVCenter));
    resumo.Componentes.append(Texto(soma("DESPESA_JUDICIAL"), QRectF(242, yt, largura - 242, Linha), true,
                                    Qt::AlignRight | Qt::AlignVCenter));

    // The standard frame is added once the report's own bands are in place, and the report object
    // is created from the finished layout.
    AdicionarMolduraPadrao(FLayout, FBase);
    FRelatorio = std::make_unique<TRelatorioAcordo>(FLayout);
    // The sets are registered by address under the names the fields refer to. They are members of
    // this object, so they stay alive as long as the report it owns.
    FRelatorio->AdicionarDados(demac_Parcelas, &FParcelas);
    FRelatorio->AdicionarDados(demac_Dividas, &FDividas);
}
