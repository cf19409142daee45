/*
 * Selects the carnês of one situation from the database, works out paid, overdue and future
 * figures for each, and lays out a printed list grouped by day with a closing summary. The SQL is
 * put together from templates with table and column placeholders plus the filter's conditions, and
 * its parameters are bound by name. Abrir drives the run: it fills FCarnes, adds the figures to
 * its rows, reads the instalments if that detail is asked for, sums, and builds the layout. The
 * steps share FCarnes and its current row, so each moves the cursor itself and must run in that
 * order. The report exists once Abrir has returned true.
 */
#include "relSituacaoCarnes.h"

#include "ArquivoIni.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Constantes.h"
#include "Excecoes.h"
#include "FuncoesMatematicas.h"
#include "ListaChaves.h"
#include "RelatorioAcordo.h"
#include "TabelasCarne.h"
#include "TabelasModulo.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <QTime>

#include <algorithm>
#include <array>
#include <tuple>

namespace {

using namespace RelAcordo;

// Chooses the debt, carnê and instalment tables through DicCamposLink and TabelasCarne.
const QString relsit_Modulo = QStringLiteral("KOLT");
// The two data set names tie the layout to the data: the fields in Montar refer to them and
// AdicionarDados registers the sets under them, so both sides must use the same text.
const QString relsit_Carnes = QStringLiteral("quCarnes");
const QString relsit_Parcelas = QStringLiteral("quParcelas");
// Carnê states that are no longer owed ("open" is any other).
const QString relsit_Fechados = QStringLiteral("(2, 4, 5, 6, 8, 9, 11, 12, 13)");
// Instalment states that count as paid. These four also stand in relsit_Fechados, so a paid
// instalment is not open either. Both lists are compared with p.STATUS, the state of the
// instalment, and not with c.STATUS.
const QString relsit_Pagos = QStringLiteral("(4, 5, 6, 12)");

// The texts of one situation as UTF-8 literals; Item and Descricao turn them into QString when
// asked.
struct relsit_TextoSituacao
{
    const char *Item;
    const char *Descricao;
};

// The position of an entry is the number of its situation, because Item and Descricao index the
// array directly. The order must therefore follow the SituacaoCarnes constants. Too many entries
// do not compile, but too few leave null pointers at the end.
const std::array<relsit_TextoSituacao, SituacaoCarnes::Quantidade> relsit_Textos{{
    {"Acordos em Atraso",
     "Relatório de acordos com um ou mais parcelas do acordo em atraso, porém não todas as parcelas, até a data escolhida "
     "subtraídos os dias de tolerância. \nEx.:\n12/12/2008 - 10 = 02/12/2008"},
    {"Acordos em Inadimplencia",
     "Relatório de acordos onde todas as parcelas do acordo estão em atraso, até a data escolhida subtraídos os dias de "
     "tolerância. \nEx.:\n12/12/2008 - 10 = 02/12/2008"},
    {"Acordos em Dia",
     "Relatório de acordos onde não há parcelas do acordo em atraso, até a data escolhida subtraídos os dias de tolerância. "
     "\nEx.:\n12/12/2008 - 10 = 02/12/2008"},
    {"Acordos Quitados",
     "Relatório de acordos onde todas as parcelas do acordo estão pagas e conseqüentemente o carnê quitado, no perído "
     "escolhido por meio dos campos data inicial e data final."},
    {"Acordos Quitados com último pagamento no Período",
     "Relatório de acordos quitados onde a maior parcela paga dentro do período definido é a maior parcela paga do acordo."},
    {"Acordos Válidos",
     "Relatório de acordos onde a data de criação de seus respectivos carnês seja entre o período escolhido e que estejam "
     "com um dos seguintes status: Impresso, Entregue ou Com Pagamento."},
    {"Acordos Feitos no Período",
     "Relatório de acordos onde a data de criação de seus respectivos carnês seja entre o período escolhido e seu status "
     "seja diferente de \"Calculado\" e de \"Sem Calculo\"."},
    {"Acordos Pagos no Período",
     "Relatório de acordos onde o status de seus respectivos carnês seja diferente de \"Calculado\" e de \"Sem Cálculo\", e a "
     "data de pagamento de suas parcelas esteja entre o período escolhido nos campos data inicial e data final."},
    {"Acordos Feitos ou Pagos no Período",
     "Relatório de acordos onde a data de criação de seus respectivos carnês ou a data de pagamento de suas parcelas esteja "
     "entre o período escolhido nos campos data inicial e data final."},
    {"Acordos realizados no Período",
     "Relatório de acordos onde a data de criação de seus respectivos carnês esteja entre o período escolhido nos campos "
     "data inicial e data final."},
    {"Acordos com Falha na sequência de Pagamento",
     "Relatório de acordos onde houve quebra na sequência de pagamento das parcelas. Ex: a 8ª parcela está sem pagamento "
     "mas a 9ª parcela está paga."},
    {"Acordos com Parcelas Vencidas até a Data",
     "Relatório de acordos onde há parcelas vencidas até a data escolhida subtraídos os dias de tolerância. \nEx.:\n"
     "12/12/2008 - 10 = 02/12/2008"},
    {"Acordos Cancelados no Período",
     "Relatório de acordos cancelados onde a data de cancelamento esteja entre o período escolhido nos campos data inicial "
     "e data final."},
}};

// The names the selections use: the module's debt table and columns, its
// carnê and instalment tables and the instalments' link to their carnê.
struct relsit_Nomes
{
    QString Dividas;
    // Printed under "Inscrição".
    QString Identificacao;
    // The debt column that c.REFERENCIAL_DADOS points to.
    QString Chave;
    // The debt column joined with ROJ_PESSOA.ID_PESSOA to find the name.
    QString Pessoa;
    // The debt column that holds the REFERENCIAL of the agreement the debt is in.
    QString Acordo;
    QString Carnes;
    QString Parcelas;
    // The instalment column that holds the REFERENCIAL of its carnê.
    QString Ligacao;
};

// Fills the structure by position, so the values must stay in the order in which the fields of
// relsit_Nomes are declared; as they are all strings, a swap would still compile and only show in
// the SQL.
relsit_Nomes relsit_NomesDoModulo()
{
    const TDicInfo dic = DicCamposLink(relsit_Modulo);
    const TTabelasCarne tabelas = TabelasCarne(relsit_Modulo);
    return {NomeSQL(dic.Tabela_Principal), NomeSQL(dic.Campo_Ident), NomeSQL(dic.Campo_Principal_Link),
            NomeSQL(dic.Pessoa),           NomeSQL(dic.Campo_Acordo), tabelas.Carnes,
            tabelas.Parcelas,              tabelas.LigacaoCarne};
}

// Replaces the names in a statement written with {CARNES}, {PARCELAS}...
QString relsit_ComNomes(QString sql, const relsit_Nomes &n)
{
    // Works on its own copy of the statement. A placeholder without a replacement here would reach
    // the database with its braces, so a new one needs both a field or constant and a line in this
    // chain.
    return sql.replace(QStringLiteral("{DIVIDAS}"), n.Dividas)
        .replace(QStringLiteral("{IDENT}"), n.Identificacao)
        .replace(QStringLiteral("{CHAVE}"), n.Chave)
        .replace(QStringLiteral("{PESSOA}"), n.Pessoa)
        .replace(QStringLiteral("{ACORDO}"), n.Acordo)
        .replace(QStringLiteral("{CARNES}"), n.Carnes)
        .replace(QStringLiteral("{PARCELAS}"), n.Parcelas)
        .replace(QStringLiteral("{LIGACAO}"), n.Ligacao)
        .replace(QStringLiteral("{FECHADOS}"), relsit_Fechados)
        .replace(QStringLiteral("{PAGOS}"), relsit_Pagos);
}

// The left joins keep a carnê whose debt, person or execution is not found. DATA_CRIACAO comes a
// second time as DATA_GRUPO because LerCarnes reads the group's date under that name from either
// statement. Ordering by date is required: Somar closes a group when the date changes, so
// scattered dates would split one day into several groups.
const QString relsit_SQLCarnes = QStringLiteral(
    "select c.REFERENCIAL, c.REFERENCIAL_DADOS, c.COMPETENCIA, c.STATUS, c.AVISO, c.DATA_CRIACAO,\n"
    "  c.DATA_CRIACAO as DATA_GRUPO, bas.{IDENT} as IDENTIFICACAO, pes.NOME_RAZAO as PESSOA,\n"
    "  ge.PR_EXECUCAO, ge.PR_EXECUCAO_ANO\n"
    "from {CARNES} c\n"
    "  left join {DIVIDAS} bas on (bas.{CHAVE} = c.REFERENCIAL_DADOS)\n"
    "  left join ROJ_PESSOA pes on (pes.ID_PESSOA = bas.{PESSOA})\n"
    "  left join KOLT_EXECUCAO ge on (ge.ID_EXECUCAO = bas.ID_EXECUCAO)\n"
    "where %1\n"
    "order by c.DATA_CRIACAO, c.REFERENCIAL");

// Every cancellation time of the period once per carnê.
const QString relsit_SQLCancelados = QStringLiteral(
    "select distinct c.REFERENCIAL, c.REFERENCIAL_DADOS, c.COMPETENCIA, c.STATUS, c.AVISO, c.DATA_CRIACAO,\n"
    "  h.DATA as DATA_GRUPO, bas.{IDENT} as IDENTIFICACAO, pes.NOME_RAZAO as PESSOA,\n"
    "  ge.PR_EXECUCAO, ge.PR_EXECUCAO_ANO\n"
    "from KOLT_ACORDOS_HISTORICO h\n"
    "  join {CARNES} c on (c.REFERENCIAL = h.REF_ACORDO)\n"
    "  left join {DIVIDAS} bas on (bas.{CHAVE} = c.REFERENCIAL_DADOS)\n"
    "  left join ROJ_PESSOA pes on (pes.ID_PESSOA = bas.{PESSOA})\n"
    "  left join KOLT_EXECUCAO ge on (ge.ID_EXECUCAO = bas.ID_EXECUCAO)\n"
    "where h.DATA >= :DATAINICIAL and h.DATA < :FIMPERIODO\n"
    "order by 7, 6, 1");

// The carnê's open instalments due by the base date.
const QString relsit_VencidasAteABase = QStringLiteral(
    "(select count(*) from {PARCELAS} p where p.{LIGACAO} = c.REFERENCIAL and p.PARCELA > 0\n"
    "   and p.VENCIMENTO < :FIMBASE and p.STATUS not in {FECHADOS})");
// The end is open: FIMPERIODO is midnight of the day after the final date, so a carnê created in
// the afternoon of the last day still counts.
const QString relsit_CriadoNoPeriodo = QStringLiteral("c.DATA_CRIACAO >= :DATAINICIAL and c.DATA_CRIACAO < :FIMPERIODO");
// Uses exists, so a carnê with several payments in the period is still listed once. PARCELA > 0
// leaves out row 0, the single payment, which relsit_SQLUnica reads apart.
const QString relsit_PagoNoPeriodo = QStringLiteral(
    "exists (select 1 from {PARCELAS} p where p.{LIGACAO} = c.REFERENCIAL and p.PARCELA > 0\n"
    "   and p.DATA_PAGTO >= :DATAINICIAL and p.DATA_PAGTO < :FIMPERIODO)");

// The figures of one carnê, each read by a statement prepared once per print.
const QString relsit_SQLPagas = QStringLiteral(
    "select count(*), sum(p.VALOR) from {PARCELAS} p\n"
    "where p.{LIGACAO} = :REFERENCIAL and p.PARCELA > 0 and p.STATUS in {PAGOS}");
// Row 0 is the single payment of the whole carnê. No row comes back when it is not paid, and
// LerFiguras then stores zero.
const QString relsit_SQLUnica = QStringLiteral(
    "select p.VLR_PAGO, p.VALOR from {PARCELAS} p\n"
    "where p.{LIGACAO} = :REFERENCIAL and p.PARCELA = 0 and p.STATUS in {PAGOS}");
// Returns a row for each instalment instead of a total, because LerFiguras also needs the numbers
// for the ATRASADAS list. The excluded states are fewer than in relsit_Fechados: 8, 9, 11 and 13
// are not excluded here.
const QString relsit_SQLVencidas = QStringLiteral(
    "select p.PARCELA, p.VALOR from {PARCELAS} p\n"
    "where p.{LIGACAO} = :REFERENCIAL and p.PARCELA > 0 and p.STATUS not in (2, 4, 5, 6, 12)\n"
    "  and p.VENCIMENTO >= :DATAINICIAL and p.VENCIMENTO < :FIMVENCIDAS\n"
    "order by p.PARCELA");
const QString relsit_SQLFuturas = QStringLiteral(
    "select count(*), sum(p.VALOR) from {PARCELAS} p\n"
    "where p.{LIGACAO} = :REFERENCIAL and p.PARCELA > 0 and p.STATUS not in (2, 4, 5, 6, 12)\n"
    "  and p.VENCIMENTO >= :DATAFINAL");
// Has no condition on number or state, so paid, open and single payment rows all enter the sum.
const QString relsit_SQLValor = QStringLiteral("select sum(p.VALOR) from {PARCELAS} p where p.{LIGACAO} = :REFERENCIAL");
// Joins the debts now linked to the agreement with those its history mentions, so a debt that has
// since left the agreement still gives its year. The union drops values found on both sides, and
// "order by 1" sorts the joined result.
const QString relsit_SQLAnos = QStringLiteral(
    "select distinct d.D004 from {DIVIDAS} d where d.{ACORDO} = :REFERENCIAL\n"
    "union\n"
    "select distinct d.D004 from KOLT_ACORDOS_HISTORICO h join {DIVIDAS} d on (d.{CHAVE} = h.REF_DIVIDA)\n"
    "where h.REF_ACORDO = :REFERENCIAL\n"
    "order by 1");
// Takes row 0 and instalments in any state, since the detailed list prints them all with their
// situation.
const QString relsit_SQLParcelas = QStringLiteral(
    "select p.PARCELA, p.VENCIMENTO, p.DATA_PAGTO, p.VALOR, p.VLR_PAGO, p.STATUS from {PARCELAS} p\n"
    "where p.{LIGACAO} = :REFERENCIAL order by p.PARCELA");

// Gives midnight at the start of the day, which lets the conditions compare whole days with
// columns that may carry a time.
QVariant relsit_Momento(const QDate &data)
{
    return QDateTime(data, QTime(0, 0));
}

// Accepts a column delivered as a date or as a date with time and keeps the day. A null value
// gives an invalid date, so callers test for null first.
QDate relsit_Data(const QVariant &valor)
{
    return valor.metaType().id() == QMetaType::QDateTime ? valor.toDateTime().date() : valor.toDate();
}

// A day as the report groups by it: day/month/year without leading zeros.
QString relsit_TextoData(const QVariant &valor)
{
    // A null date becomes an empty text, so carnês without a date share a group of their own.
    // Dropping the time puts carnês of different hours of one day in the same group.
    return valor.isNull() ? QString() : relsit_Data(valor).toString(QStringLiteral("d/M/yyyy"));
}

// Removes the earlier fields before adding the new ones, so filling the set again does not add the
// same field twice. CriarDados comes last because it needs the finished field list.
void relsit_Campos(TConjuntoDados &dados, const QList<std::pair<const char *, QMetaType::Type>> &campos)
{
    dados.Fechar();
    dados.RemoverCampos();
    for (const auto &[nome, tipo] : campos)
        dados.AdicionarCampo(NovoCampo(QString::fromLatin1(nome), tipo, QString::fromLatin1(nome)));
    dados.CriarDados();
}

// A statement prepared once and run for each carnê.
class relsit_PorCarne
{
public:
    // Prepares the statement here, once, so that running it for hundreds of carnês costs only
    // binding and execution.
    relsit_PorCarne(const QString &sql, const relsit_Nomes &nomes) : FConsulta(AliasPadrao)
    {
        FConsulta.Preparar(relsit_ComNomes(sql, nomes));
    }
    // Returns the inner query positioned before its first row, so the caller must call Proximo
    // before reading. The next call on the same object replaces the result; read one carnê's rows
    // before asking for another's. The reference is good only while this object lives.
    TConsulta &Executar(int referencial, const QHash<QString, QVariant> &extras = {})
    {
        FConsulta.Vincular(QStringLiteral("REFERENCIAL"), referencial);
        // The extra values are bound again at each run, together with the key.
        for (auto it = extras.cbegin(); it != extras.cend(); ++it)
            FConsulta.Vincular(it.key(), it.value());
        FConsulta.Executar();
        return FConsulta;
    }

private:
    TConsulta FConsulta;
};

} // namespace

namespace SituacaoCarnes {

// A number outside the table gives an empty text instead of reading past the array.
QString Item(int situacao)
{
    return situacao >= 0 && situacao < Quantidade ? QString::fromUtf8(relsit_Textos[situacao].Item) : QString();
}

// Guards the range in the same way as Item.
QString Descricao(int situacao)
{
    return situacao >= 0 && situacao < Quantidade ? QString::fromUtf8(relsit_Textos[situacao].Descricao) : QString();
}

// These situations measure delay against the base date less the tolerance; the others work with
// the initial and final dates. FimDasVencidas and the start of the overdue count in LerFiguras
// both depend on this choice.
bool PorDataBase(int situacao)
{
    return situacao == EmAtraso || situacao == EmInadimplencia || situacao == EmDia || situacao == VencidasAteAData;
}

} // namespace SituacaoCarnes

// Runs no query; the data is read when Abrir is called.
TrelSituacaoCarnes::TrelSituacaoCarnes(const TFiltroSituacaoCarnes &filtro)
    : FFiltro(filtro), FCarnes(relsit_Carnes), FParcelas(relsit_Parcelas)
{
}

TrelSituacaoCarnes::~TrelSituacaoCarnes() = default;

// Dereferences FRelatorio without a test. Montar creates it, so call this only after Abrir has
// returned true.
TRelatorioLayout &TrelSituacaoCarnes::Relatorio()
{
    return *FRelatorio;
}

QString TrelSituacaoCarnes::Titulo() const
{
    const auto data = [](const QDate &d) { return d.toString(QStringLiteral("dd/MM/yyyy")); };
    return QStringLiteral("Lista de ") + SituacaoCarnes::Item(FFiltro.Situacao) + QStringLiteral(" ( ") +
           data(FFiltro.DataInicial) + QStringLiteral(" a ") + data(FFiltro.DataFinal) + QStringLiteral(" ) ");
}

// Gives one entry for each row of FCarnes, in row order. Reading a row means moving the cursor,
// hence the const_cast: the data stays the same, but the cursor is left on the last row.
QList<int> TrelSituacaoCarnes::Referenciais() const
{
    QList<int> referenciais;
    auto &carnes = const_cast<TConjuntoDados &>(FCarnes);
    for (int linha = 0; linha < carnes.Quantidade(); ++linha) {
        carnes.IrPara(linha);
        referenciais.append(carnes.Valor(QStringLiteral("REFERENCIAL")).toInt());
    }
    return referenciais;
}

// The day after the base date less the tolerance: instalments due before
// it are overdue.
QDate TrelSituacaoCarnes::FimDasVencidas() const
{
    // The extra day makes the limit exclusive. With base date 12/12/2008 and 10 days of tolerance
    // this gives 03/12/2008, so an instalment due on 02/12/2008 is overdue and one due on
    // 03/12/2008 is not.
    if (SituacaoCarnes::PorDataBase(FFiltro.Situacao))
        return FFiltro.DataBase.addDays(-FFiltro.DiasTolerancia + 1);
    return FFiltro.DataFinal.addDays(1);
}

QString TrelSituacaoCarnes::CondicaoTipos() const
{
    // An empty list means no restriction by type, and the SQL gets no condition at all.
    if (FFiltro.Tipos.isEmpty())
        return QString();
    // Only writes the parameter markers; Parametros binds the values under NomeChaveFatia for the
    // same list, so the two must agree on its size. The trailing " and " relies on
    // CondicaoSituacao coming last.
    return CondicaoFatia(QStringLiteral("c.TIPO_CARNE"), int(FFiltro.Tipos.size())) + QStringLiteral(" and ");
}

QString TrelSituacaoCarnes::CondicaoExecucao() const
{
    // A debt of the agreement outside the execution the agreement was made
    // in; an execution made into this agreement.
    const QString foraDaExecucao = QStringLiteral(
        "exists (select 1 from {DIVIDAS} d where d.{ACORDO} = c.REFERENCIAL and not exists\n"
        "   (select 1 from KOLT_EXECUCAO e where e.ID_EXECUCAO = d.ID_EXECUCAO and e.ID_CARNE = c.REFERENCIAL))");
    // Asks only whether some execution names this carnê, whatever debts it has.
    const QString comExecucao = QStringLiteral("exists (select 1 from KOLT_EXECUCAO e where e.ID_CARNE = c.REFERENCIAL)");
    // Each filter combines the two tests above. An inner comparison with a null ID_EXECUCAO finds
    // nothing, so a debt without an execution counts as outside it.
    switch (FFiltro.Execucao) {
    case TFiltroExecucaoCarnes::ApenasExecucao:
        // No debt may lie outside the agreement's execution. The test looks for a counterexample,
        // so an agreement with no linked debt passes as well.
        return QStringLiteral("not ") + foraDaExecucao + QStringLiteral(" and ");
    case TFiltroExecucaoCarnes::ApenasDivida:
        return QStringLiteral("not ") + comExecucao + QStringLiteral(" and ");
    case TFiltroExecucaoCarnes::DividaEExecucao:
        // A mixed agreement: at least one debt outside the execution and at least one execution
        // made into it.
        return foraDaExecucao + QStringLiteral(" and ") + comExecucao + QStringLiteral(" and ");
    case TFiltroExecucaoCarnes::SemFiltro:
        break;
    }
    return QString();
}

// Builds the last part of the where clause, still with placeholders that SQL() replaces
// afterwards. Each case may use only parameters that Parametros knows how to supply.
QString TrelSituacaoCarnes::CondicaoSituacao() const
{
    using namespace SituacaoCarnes;
    // Whole states 2 to 5 of the carnê.
    const QString ativo = QStringLiteral("c.STATUS > 1 and c.STATUS < 6");
    // Yields null when no instalment is paid. A comparison with null does not hold, so the cases
    // that use this leave out carnês without a paid instalment.
    const QString maiorPaga = QStringLiteral(
        "(select max(p.PARCELA) from {PARCELAS} p where p.{LIGACAO} = c.REFERENCIAL and p.PARCELA > 0 and p.STATUS in {PAGOS})");
    switch (FFiltro.Situacao) {
    case EmAtraso:
        // MINIMO is at least 1 here, so a carnê without overdue instalments does not pass.
        return ativo + QStringLiteral(" and ") + relsit_VencidasAteABase + QStringLiteral(" >= :MINIMO");
    case EmInadimplencia:
        // The overdue count must equal the count of instalments outside states 2, 8, 12 and 13,
        // and that second count includes paid ones. With five open instalments all overdue, 5 = 5
        // and the carnê is listed; if one of them is paid in state 4, the comparison is 4 = 5 and
        // it is not. One not yet due breaks the equality in the same way.
        return ativo + QStringLiteral(" and ") + relsit_VencidasAteABase +
               QStringLiteral(" = (select count(*) from {PARCELAS} p where p.{LIGACAO} = c.REFERENCIAL and p.PARCELA > 0\n"
                              "   and p.STATUS not in (2, 8, 12, 13))\n"
                              " and (select count(*) from {PARCELAS} p where p.{LIGACAO} = c.REFERENCIAL and p.PARCELA > 0\n"
                              "   and p.STATUS not in {FECHADOS}) >= :MINIMO");
    case EmDia:
        return ativo + QStringLiteral(
                           " and not exists (select 1 from {PARCELAS} p where p.{LIGACAO} = c.REFERENCIAL and p.PARCELA > 0\n"
                           "   and p.VENCIMENTO < :FIMBASE and p.STATUS not in (2, 4, 5, 6, 8, 9, 11, 12))");
    case Quitados:
        // PorPagamento makes the period apply to the payments instead of the creation date.
        if (FFiltro.PorPagamento)
            return QStringLiteral("c.STATUS = 10 and ") + relsit_PagoNoPeriodo;
        return QStringLiteral("c.STATUS = 10 and c.DATA_CRIACAO >= :DATAINICIAL and c.DATA_CRIACAO < :DATAFINAL");
    case QuitadosNoPeriodo:
        // Compares the highest instalment paid inside the period with the highest one paid at any
        // time. If number 12 is the last and was paid in the period, 12 = 12 holds; if only number
        // 11 fell in the period and 12 was paid after it, 11 = 12 fails. With no payment in the
        // period the left side is null and the carnê is left out.
        return QStringLiteral("c.STATUS = 10 and\n"
                              " (select max(p.PARCELA) from {PARCELAS} p where p.{LIGACAO} = c.REFERENCIAL and p.PARCELA > 0\n"
                              "   and p.DATA_PAGTO >= :DATAINICIAL and p.DATA_PAGTO < :FIMPERIODO) = ") +
               maiorPaga;
    case Validos:
        return ativo + QStringLiteral(" and ") + relsit_CriadoNoPeriodo;
    case FeitosNoPeriodo:
    case RealizadosNoPeriodo:
        // Both situations share this condition: state above 1 and created in the period.
        return QStringLiteral("c.STATUS > 1 and ") + relsit_CriadoNoPeriodo;
    case PagosNoPeriodo:
        return QStringLiteral("c.STATUS > 1 and ") + relsit_PagoNoPeriodo;
    case FeitosOuPagos:
        if (FFiltro.PorPagamento)
            return relsit_PagoNoPeriodo;
        // The brackets are needed because type and execution conditions are joined in front with
        // "and". Without them, a payment in the period would be enough to pass whatever those
        // conditions say.
        return QStringLiteral("(") + relsit_CriadoNoPeriodo + QStringLiteral(" or ") + relsit_PagoNoPeriodo +
               QStringLiteral(")");
    case FalhaNaSequencia:
        return QStringLiteral("c.STATUS < 6 and ") + relsit_CriadoNoPeriodo +
               QStringLiteral(" and\n (select max(p.PARCELA) from {PARCELAS} p where p.{LIGACAO} = c.REFERENCIAL and p.PARCELA > 0\n"
                              "   and p.STATUS in (0, 1, 3, 7)) < ") +
               maiorPaga;
    case VencidasAteAData:
        return ativo + QStringLiteral(
                           " and (select count(*) from {PARCELAS} p where p.{LIGACAO} = c.REFERENCIAL and p.PARCELA > 0\n"
                           "   and p.VENCIMENTO < :FIMBASE and p.STATUS in (0, 3, 6, 7)) >= :MINIMO");
    default:
        break;
    }
    // An unknown number stops the report instead of producing a statement without a condition.
    // CanceladosNoPeriodo has no case above and would end here too; SQL() handles it before
    // calling this method.
    throw EKoltErro(QStringLiteral("Situação de acordos desconhecida: %1.").arg(FFiltro.Situacao));
}

QString TrelSituacaoCarnes::SQL() const
{
    const relsit_Nomes nomes = relsit_NomesDoModulo();
    // Cancellations are dated in the agreement history, so they have a complete statement of their
    // own, limited by the period alone.
    if (FFiltro.Situacao == SituacaoCarnes::CanceladosNoPeriodo)
        return relsit_ComNomes(relsit_SQLCancelados, nomes);
    // The conditions go in for %1 before the names are replaced, because they carry placeholders
    // such as {PARCELAS} themselves. In the opposite order those would stay in the statement.
    return relsit_ComNomes(relsit_SQLCarnes.arg(CondicaoTipos() + CondicaoExecucao() + CondicaoSituacao()), nomes);
}

// Builds the same statement as LerCarnes prepares and returns values just for the parameters found
// in it.
QHash<QString, QVariant> TrelSituacaoCarnes::Parametros() const
{
    using namespace SituacaoCarnes;
    QHash<QString, QVariant> valores;
    const QString sql = SQL();
    // The situations use different parameters, so the whole set is offered below and a name
    // missing from the text is dropped. This avoids binding a parameter the statement does not
    // have.
    const auto usar = [&](const QString &nome, const QVariant &valor) {
        if (sql.contains(u':' + nome))
            valores.insert(nome, valor);
    };
    // Uses the position in the list as the key, matching the markers made by CondicaoFatia.
    for (int i = 0; i < FFiltro.Tipos.size(); ++i)
        usar(NomeChaveFatia(i), FFiltro.Tipos[i]);
    usar(QStringLiteral("FIMBASE"), relsit_Momento(FimDasVencidas()));
    // "Em Atraso" and the overdue-by-date list want at least one overdue
    // instalment; "Em Inadimplencia" a count of open ones only when given.
    const int minimo = FFiltro.Situacao == EmInadimplencia ? std::max(FFiltro.Parcelas, 0) : std::max(FFiltro.Parcelas, 1);
    // For "Em Inadimplencia" a Parcelas of 0 gives ">= 0", which holds for any count and so
    // switches that condition off. Negative numbers are raised to the lower limit.
    usar(QStringLiteral("MINIMO"), minimo);
    usar(QStringLiteral("DATAINICIAL"), relsit_Momento(FFiltro.DataInicial));
    usar(QStringLiteral("DATAFINAL"), relsit_Momento(FFiltro.DataFinal));
    // Midnight after the final day, the open end used by the period conditions.
    usar(QStringLiteral("FIMPERIODO"), relsit_Momento(FFiltro.DataFinal.addDays(1)));
    return valores;
}

// Returns false when no carnê matches; no report is created in that case and Relatorio must not be
// called.
bool TrelSituacaoCarnes::Abrir()
{
    LerCarnes();
    if (FCarnes.Quantidade() == 0)
        return false;
    // Must come before Somar, which adds up the figures written here.
    LerFiguras();
    if (FFiltro.Detalhe == TDetalheSituacaoCarnes::Parcelas)
        LerParcelas();
    Somar();
    // Comes last because the summary is laid out as finished text taken from FTotais.
    Montar();
    return true;
}

void TrelSituacaoCarnes::LerCarnes()
{
    // Creates the columns of all later steps at once. The figures stay unset until LerFiguras, and
    // the G_ columns until Somar.
    relsit_Campos(FCarnes, {{"REFERENCIAL", QMetaType::Int},       {"REFERENCIAL_DADOS", QMetaType::Int},
                            {"COMPETENCIA", QMetaType::QString},   {"STATUS", QMetaType::Int},
                            {"AVISO", QMetaType::Int},             {"DATA", QMetaType::QString},
                            {"IDENTIFICACAO", QMetaType::QString}, {"PESSOA", QMetaType::QString},
                            {"PROC_EXECUCAO", QMetaType::QString}, {"ANOS", QMetaType::QString},
                            {"PAGAS_QTD", QMetaType::Int},         {"PAGAS_VALOR", QMetaType::Double},
                            {"UNICA_PAGA", QMetaType::Double},     {"VENCIDAS_QTD", QMetaType::Int},
                            {"VENCIDAS_VALOR", QMetaType::Double}, {"FUTURAS_QTD", QMetaType::Int},
                            {"FUTURAS_VALOR", QMetaType::Double},  {"VALOR_ACORDO", QMetaType::Double},
                            {"ATRASADAS", QMetaType::QString},     {"G_VALOR_ACORDO", QMetaType::Double},
                            {"G_VALOR_FUTURO", QMetaType::Double}, {"G_VALOR_ATRASO", QMetaType::Double},
                            {"G_PAGO_UNICA", QMetaType::Double},   {"G_PAGO", QMetaType::Double}});
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(SQL());
    const QHash<QString, QVariant> valores = Parametros();
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        consulta.Vincular(it.key(), it.value());
    consulta.Executar();
    while (consulta.Proximo()) {
        FCarnes.Adicionar();
        // COMPETENCIA is copied here in full and then replaced below by its first four characters.
        for (const char *nome : {"REFERENCIAL", "REFERENCIAL_DADOS", "COMPETENCIA", "STATUS", "AVISO", "IDENTIFICACAO", "PESSOA"})
            FCarnes.DefinirValor(QString::fromLatin1(nome), consulta.Valor(QString::fromLatin1(nome)));
        FCarnes.DefinirValor(QStringLiteral("COMPETENCIA"), consulta.Valor(QStringLiteral("COMPETENCIA")).toString().left(4));
        // Holds the creation day, or the cancellation day in the cancelled list, as text. This one
        // value decides the groups in both Somar and the printed report.
        FCarnes.DefinirValor(QStringLiteral("DATA"), relsit_TextoData(consulta.Valor(QStringLiteral("DATA_GRUPO"))));
        const QVariant processo = consulta.Valor(QStringLiteral("PR_EXECUCAO"));
        const QVariant ano = consulta.Valor(QStringLiteral("PR_EXECUCAO_ANO"));
        // Joins number and year, so " 123 " and 2008 become "123/2008". A null part is left blank
        // but the slash remains, and the result is cut to 25 characters.
        FCarnes.DefinirValor(QStringLiteral("PROC_EXECUCAO"),
                             ((processo.isNull() ? QString() : processo.toString().trimmed()) + u'/' +
                              (ano.isNull() ? QString() : ano.toString()))
                                 .left(25));
        FCarnes.Gravar();
    }
    FCarnes.Primeiro();
}

// Visits each row of FCarnes and runs six statements for it, writing the results into the same
// row.
void TrelSituacaoCarnes::LerFiguras()
{
    const relsit_Nomes nomes = relsit_NomesDoModulo();
    relsit_PorCarne pagas(relsit_SQLPagas, nomes);
    relsit_PorCarne unica(relsit_SQLUnica, nomes);
    relsit_PorCarne vencidas(relsit_SQLVencidas, nomes);
    relsit_PorCarne futuras(relsit_SQLFuturas, nomes);
    relsit_PorCarne valor(relsit_SQLValor, nomes);
    relsit_PorCarne anos(relsit_SQLAnos, nomes);
    // The base-date situations count overdue instalments from the first day
    // on; the others within the period.
    const QDate inicio = SituacaoCarnes::PorDataBase(FFiltro.Situacao) ? QDate(1899, 12, 30) : FFiltro.DataInicial;
    // Turns the exclusive limit back into the last overdue day: 03/12/2008 becomes 02/12/2008.
    const QDate fim = FimDasVencidas().addDays(-1);
    // The same two bounds serve every carnê, so they are built once outside the loop.
    const QHash<QString, QVariant> periodoVencidas{{QStringLiteral("DATAINICIAL"), relsit_Momento(inicio)},
                                                    {QStringLiteral("FIMVENCIDAS"), relsit_Momento(fim.addDays(1))}};
    const QHash<QString, QVariant> periodoFuturas{{QStringLiteral("DATAFINAL"), relsit_Momento(fim)}};
    for (int linha = 0; linha < FCarnes.Quantidade(); ++linha) {
        FCarnes.IrPara(linha);
        const int referencial = FCarnes.Valor(QStringLiteral("REFERENCIAL")).toInt();
        // The row stays in edit mode until Gravar at the end of the loop; the cursor of FCarnes
        // must not move in between.
        FCarnes.Editar();
        TConsulta &p = pagas.Executar(referencial);
        // The result is not tested because a count without grouping returns exactly one row, even
        // when nothing matches.
        p.Proximo();
        FCarnes.DefinirValor(QStringLiteral("PAGAS_QTD"), p.Valor(0).toInt());
        FCarnes.DefinirValor(QStringLiteral("PAGAS_VALOR"), RoundDec(p.Valor(1).toDouble(), 2));
        TConsulta &u = unica.Executar(referencial);
        // Column 0 is VLR_PAGO, the amount actually paid, while the paid instalments above are
        // summed by VALOR.
        FCarnes.DefinirValor(QStringLiteral("UNICA_PAGA"), u.Proximo() ? RoundDec(u.Valor(0).toDouble(), 2) : 0.0);
        TConsulta &v = vencidas.Executar(referencial, periodoVencidas);
        QStringList numeros;
        double atraso = 0;
        // Collects numbers and amounts in one pass. Instalments 3, 4 and 5 give a count of 3 and
        // the text "3,4,5"; with none, the count is 0 and the text is empty.
        while (v.Proximo()) {
            numeros.append(v.Valor(0).toString());
            atraso += v.Valor(1).toDouble();
        }
        FCarnes.DefinirValor(QStringLiteral("VENCIDAS_QTD"), int(numeros.size()));
        // Rounds after the whole sum, so the cents are settled once.
        FCarnes.DefinirValor(QStringLiteral("VENCIDAS_VALOR"), RoundDec(atraso, 2));
        FCarnes.DefinirValor(QStringLiteral("ATRASADAS"), numeros.join(u','));
        TConsulta &f = futuras.Executar(referencial, periodoFuturas);
        f.Proximo();
        FCarnes.DefinirValor(QStringLiteral("FUTURAS_QTD"), f.Valor(0).toInt());
        FCarnes.DefinirValor(QStringLiteral("FUTURAS_VALOR"), RoundDec(f.Valor(1).toDouble(), 2));
        TConsulta &a = valor.Executar(referencial);
        a.Proximo();
        FCarnes.DefinirValor(QStringLiteral("VALOR_ACORDO"), RoundDec(a.Valor(0).toDouble(), 2));
        TConsulta &exercicios = anos.Executar(referencial);
        QStringList lista;
        while (exercicios.Proximo())
            lista.append(exercicios.Valor(0).toString().trimmed());
        // The statement returns the values sorted and without repeats, so they can be joined as
        // they come.
        FCarnes.DefinirValor(QStringLiteral("ANOS"), lista.join(u','));
        FCarnes.Gravar();
    }
    FCarnes.Primeiro();
}

// Copies the instalments of the listed carnês into FParcelas, keyed by REFERENCIAL_CARNE so that
// the sub-detail band can pick those of the current carnê.
void TrelSituacaoCarnes::LerParcelas()
{
    relsit_Campos(FParcelas, {{"REFERENCIAL_CARNE", QMetaType::Int}, {"PARCELA", QMetaType::QString},
                              {"VENCIMENTO", QMetaType::QDate},      {"DATA_PAGTO", QMetaType::QDate},
                              {"VALOR", QMetaType::Double},          {"VLR_PAGO", QMetaType::Double},
                              {"SITUACAO", QMetaType::QString}});
    relsit_PorCarne parcelas(relsit_SQLParcelas, relsit_NomesDoModulo());
    for (const int referencial : Referenciais()) {
        TConsulta &p = parcelas.Executar(referencial);
        while (p.Proximo()) {
            FParcelas.Adicionar();
            FParcelas.DefinirValor(QStringLiteral("REFERENCIAL_CARNE"), referencial);
            // The ordinal sign is part of the value, for example "3ª", which is why the field is
            // text.
            FParcelas.DefinirValor(QStringLiteral("PARCELA"), p.Valor(QStringLiteral("PARCELA")).toString() + u'ª');
            for (const char *data : {"VENCIMENTO", "DATA_PAGTO"}) {
                const QVariant valor = p.Valor(QString::fromLatin1(data));
                // Keeps a missing date null, as for an unpaid instalment, instead of storing an
                // invalid date; a time in the column is dropped.
                FParcelas.DefinirValor(QString::fromLatin1(data), valor.isNull() ? QVariant() : QVariant(relsit_Data(valor)));
            }
            FParcelas.DefinirValor(QStringLiteral("VALOR"), p.Valor(QStringLiteral("VALOR")));
            FParcelas.DefinirValor(QStringLiteral("VLR_PAGO"), p.Valor(QStringLiteral("VLR_PAGO")));
            const QVariant status = p.Valor(QStringLiteral("STATUS"));
            const int codigo = status.toInt();
            // toInt turns a null state into 0, so without the null test such an instalment would
            // show the text of state 0. Null and codes outside the table print blank.
            FParcelas.DefinirValor(QStringLiteral("SITUACAO"), !status.isNull() && codigo >= 0 && codigo < vt_Status_Parcela.Count()
                                                                   ? vt_Status_Parcela.Texto(codigo)
                                                                   : QString());
            FParcelas.Gravar();
        }
    }
    FParcelas.Primeiro();
}

// The counters of the summary over every carnê, and each date group's sums
// kept on its rows for the group's footer.
void TrelSituacaoCarnes::Somar()
{
    // Starts from zero so that a further call does not add to the earlier totals.
    FTotais = TTotaisSituacaoCarnes();
    // First row of the group being summed; the group runs from here up to, but not including, the
    // row being read.
    int inicioGrupo = 0;
    // In order: agreement value, future, overdue, single payment, paid. The indexes in fecharGrupo
    // and at the end of the loop must keep this order.
    std::array<double, 5> grupo{};
    // Writes the finished sums on all rows of the group, so the footer finds them whichever row of
    // the group is current. For the days A, A, B the change at row 2 fills rows 0 and 1, and the
    // call after the loop fills row 2. It then clears the sums and starts the next group at fim.
    const auto fecharGrupo = [&](int fim) {
        for (int linha = inicioGrupo; linha < fim; ++linha) {
            FCarnes.IrPara(linha);
            FCarnes.Editar();
            FCarnes.DefinirValor(QStringLiteral("G_VALOR_ACORDO"), RoundDec(grupo[0], 2));
            FCarnes.DefinirValor(QStringLiteral("G_VALOR_FUTURO"), RoundDec(grupo[1], 2));
            FCarnes.DefinirValor(QStringLiteral("G_VALOR_ATRASO"), RoundDec(grupo[2], 2));
            FCarnes.DefinirValor(QStringLiteral("G_PAGO_UNICA"), RoundDec(grupo[3], 2));
            FCarnes.DefinirValor(QStringLiteral("G_PAGO"), RoundDec(grupo[4], 2));
            FCarnes.Gravar();
        }
        grupo.fill(0);
        inicioGrupo = fim;
    };
    QString data;
    for (int linha = 0; linha < FCarnes.Quantidade(); ++linha) {
        FCarnes.IrPara(linha);
        const QString dataLinha = FCarnes.Valor(QStringLiteral("DATA")).toString();
        if (linha > 0 && dataLinha != data) {
            fecharGrupo(linha);
            // fecharGrupo leaves the cursor on the last row of the previous group. Without going
            // back, the figures below would be read from that row.
            FCarnes.IrPara(linha);
        }
        data = dataLinha;
        const int pagas = FCarnes.Valor(QStringLiteral("PAGAS_QTD")).toInt();
        const double valorPagas = FCarnes.Valor(QStringLiteral("PAGAS_VALOR")).toDouble();
        const double unica = FCarnes.Valor(QStringLiteral("UNICA_PAGA")).toDouble();
        const int vencidas = FCarnes.Valor(QStringLiteral("VENCIDAS_QTD")).toInt();
        const double valorVencidas = FCarnes.Valor(QStringLiteral("VENCIDAS_VALOR")).toDouble();
        const int futuras = FCarnes.Valor(QStringLiteral("FUTURAS_QTD")).toInt();
        const double valorFuturas = FCarnes.Valor(QStringLiteral("FUTURAS_VALOR")).toDouble();
        // A single payment of one cent or less is not counted as made, though its amount still
        // enters ValUnicaPaga.
        if (unica > 0.01)
            ++FTotais.NumUnicaPaga;
        // State 10 is the one the settled situations select by.
        if (FCarnes.Valor(QStringLiteral("STATUS")).toInt() == 10)
            ++FTotais.NumCarneQuitado;
        // A carnê falls in exactly one of these two counters, so together they give the number of
        // rows.
        if (vencidas > 0)
            ++FTotais.NumCarneAtraso;
        else
            ++FTotais.NumCarneEmDia;
        // Overdue with no instalment paid at all. These carnês are also in NumCarneAtraso, so the
        // two counters must not be added.
        if (vencidas > 0 && pagas == 0)
            ++FTotais.NumCarneInadiplencia;
        FTotais.NumParcPaga += pagas;
        FTotais.NumParcAtraso += vencidas;
        FTotais.NumParcVincenda += futuras;
        // Rounding after each addition keeps small binary errors from building up over a long
        // list.
        FTotais.ValParcPaga = RoundDec(FTotais.ValParcPaga + valorPagas, 2);
        FTotais.ValUnicaPaga = RoundDec(FTotais.ValUnicaPaga + unica, 2);
        FTotais.ValParcAtraso = RoundDec(FTotais.ValParcAtraso + valorVencidas, 2);
        FTotais.ValParcVincenda = RoundDec(FTotais.ValParcVincenda + valorFuturas, 2);
        grupo[0] += FCarnes.Valor(QStringLiteral("VALOR_ACORDO")).toDouble();
        grupo[1] += valorFuturas;
        grupo[2] += valorVencidas;
        grupo[3] += unica;
        grupo[4] += valorPagas;
    }
    // The loop closes a group only when the next day begins, so the last group has to be closed
    // here.
    fecharGrupo(FCarnes.Quantidade());
    FCarnes.Primeiro();
}

// Turns the data into bands. Columns, groups and details depend on the filter, while the summary
// is printed at any detail level.
void TrelSituacaoCarnes::Montar()
{
    const bool cancelados = FFiltro.Situacao == SituacaoCarnes::CanceladosNoPeriodo;
    FBase.ReportTitle = Titulo();
    FBase.NomeRelatorio.Caption = QStringLiteral("Situação dos Carnês");
    AplicarOpcoesImpressao(FBase, TArquivoIni(ArquivoConfiguracaoLocal()));
    // Width in millimetres between the margins, read after the print options are applied. The last
    // column takes what remains beyond 257 mm, so the page must be wider than that.
    const double largura = FBase.Pagina.paintRect(QPageLayout::Millimeter).width();
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;

    // One column of the list. The heading band and the carnê band are both drawn from it, so
    // moving a column here moves both; the footer positions are written separately.
    struct TColuna
    {
        const char *Titulo;
        const char *Campo;
        double X;
        double Largura;
        // Sets the value to the right. Columns ending in _QTD have it too, but print as plain
        // numbers.
        bool Dinheiro;
        bool Visivel;
    };
    // The cancelled list hides the overdue and future counts, the future
    // value and the agreement value, and shows the agreement's value under
    // the heading of the overdue value.
    const QList<TColuna> colunas{
        {"Inscrição", "IDENTIFICACAO", 0, 26, false, true},
        {"Proprietário", "PESSOA", 27, 40, false, true},
        {"Ref. Carnê", "REFERENCIAL", 68, 15, false, true},
        {"Aviso", "AVISO", 84, 13, false, true},
        {"Pagtos", "PAGAS_QTD", 98, 9, true, true},
        {"Valor Pago", "PAGAS_VALOR", 108, 17, true, true},
        {"Valor Pago em Única", "UNICA_PAGA", 126, 25, true, true},
        {"Atrasos", "VENCIDAS_QTD", 152, 10, true, !cancelados},
        {cancelados ? "Valor do Acordo" : "Valor Atraso", cancelados ? "VALOR_ACORDO" : "VENCIDAS_VALOR", 163, 20, true, true},
        {"Futuros", "FUTURAS_QTD", 184, 10, true, !cancelados},
        {"Valor Futuro", "FUTURAS_VALOR", 195, 17, true, !cancelados},
        {"Valor do Acordo", "VALOR_ACORDO", 213, 20, true, !cancelados},
        {"Processo", "PROC_EXECUCAO", 235, 21, false, true},
        {"Anos do Acordo", "ANOS", 257, largura - 257, false, true},
    };

    // The short version skips the list and keeps just the summary.
    if (FFiltro.Detalhe != TDetalheSituacaoCarnes::Sumario) {
        TBandaLayout &titulos = FLayout.AdicionarBanda(TTipoBanda::CabecalhoColuna, QStringLiteral("Colunas"), Linha + 2);
        for (const TColuna &c : colunas) {
            if (c.Visivel)
                titulos.Componentes.append(Texto(QString::fromUtf8(c.Titulo), QRectF(c.X, 0, c.Largura, Linha), true,
                                                 c.Dinheiro ? direita : Qt::AlignLeft | Qt::AlignVCenter));
        }
        titulos.Componentes.append(Regua(Linha + 1, largura));

        TBandaLayout &grupo = FLayout.AdicionarBanda(TTipoBanda::CabecalhoGrupo, QStringLiteral("GrupoData"), Linha + 2);
        // Reads the group text from the current row each time it is called. It captures this, so
        // the object must outlive the report. It has to be the field Somar groups by, or the
        // footers would show sums of other rows.
        grupo.Banda.ChaveGrupo = [this] { return FCarnes.Valor(QStringLiteral("DATA")); };
        grupo.Banda.ManterComProxima = true;
        grupo.Componentes.append(Texto(cancelados ? QStringLiteral("Data do Cancelamento:") : QStringLiteral("Data do Acordo :"),
                                       QRectF(0, 1, 30, Linha), true));
        grupo.Componentes.append(Campo(relsit_Carnes, QStringLiteral("DATA"), QRectF(31, 1, 30, Linha)));

        TBandaLayout &carne = FLayout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Carne"), Linha);
        for (const TColuna &c : colunas) {
            if (!c.Visivel)
                continue;
            const QRectF caixa(c.X, 0, c.Largura, Linha);
            const QString campo = QString::fromLatin1(c.Campo);
            // Counts sit right like the amounts, without decimals.
            const bool contagem = campo.endsWith(QStringLiteral("_QTD"));
            // The count test must come before the money test: the count columns are also marked
            // Dinheiro and would otherwise print as amounts.
            carne.Componentes.append(contagem     ? Campo(relsit_Carnes, campo, caixa, direita)
                                     : c.Dinheiro ? Moeda(relsit_Carnes, campo, caixa)
                                                  : Campo(relsit_Carnes, campo, caixa));
        }

        // A line below each carnê with the numbers gathered in LerFiguras, for this situation
        // only.
        if (FFiltro.Situacao == SituacaoCarnes::VencidasAteAData) {
            TBandaLayout &atraso = FLayout.AdicionarBanda(TTipoBanda::Filha, QStringLiteral("ParcelasEmAtraso"), Linha);
            // Refers to the detail band by its name, so renaming that band means changing this
            // text as well.
            atraso.Banda.Pai = QStringLiteral("Carne");
            atraso.Componentes.append(Texto(QStringLiteral("Parcelas que estão em atraso: "), QRectF(27, 0, 42, Linha), true));
            atraso.Componentes.append(Campo(relsit_Carnes, QStringLiteral("ATRASADAS"), QRectF(69, 0, largura - 69, Linha)));
        }

        if (FFiltro.Detalhe == TDetalheSituacaoCarnes::Parcelas) {
            TBandaLayout &cabParcelas = FLayout.AdicionarBanda(TTipoBanda::Filha, QStringLiteral("TitulosParcelas"), Linha + 1);
            cabParcelas.Banda.Pai = QStringLiteral("Carne");
            const QList<std::tuple<const char *, double, double>> titulosParcelas{
                {"Parcela", 27, 14}, {"Vencimento", 42, 22}, {"Data pagamento", 65, 24},
                {"Valor Parcela", 90, 22}, {"Valor Pago", 113, 22}, {"Situação da Parcela", 137, 50}};
            for (const auto &[titulo, x, l] : titulosParcelas) {
                // Headings of amounts go right, to stand over the right-aligned values in the band
                // below.
                const bool valor = QByteArray(titulo).startsWith("Valor");
                cabParcelas.Componentes.append(Texto(QString::fromUtf8(titulo), QRectF(x, 0.5, l, Linha), true,
                                                     valor ? direita : Qt::AlignLeft | Qt::AlignVCenter));
            }
            TBandaLayout &parcela = FLayout.AdicionarBanda(TTipoBanda::SubDetalhe, QStringLiteral("Parcela"), Linha);
            parcela.Banda.Dados = relsit_Parcelas;
            // The pair of key fields limits the sub-detail to the instalments of the carnê being
            // printed.
            parcela.Banda.CamposMestre = QStringLiteral("REFERENCIAL");
            parcela.Banda.CamposDetalhe = QStringLiteral("REFERENCIAL_CARNE");
            // The positions and widths from here on repeat those of titulosParcelas and must
            // change along with them.
            parcela.Componentes.append(Campo(relsit_Parcelas, QStringLiteral("PARCELA"), QRectF(27, 0, 14, Linha)));
            parcela.Componentes.append(Campo(relsit_Parcelas, QStringLiteral("VENCIMENTO"), QRectF(42, 0, 22, Linha)));
            parcela.Componentes.append(Campo(relsit_Parcelas, QStringLiteral("DATA_PAGTO"), QRectF(65, 0, 24, Linha)));
            parcela.Componentes.append(Moeda(relsit_Parcelas, QStringLiteral("VALOR"), QRectF(90, 0, 22, Linha)));
            parcela.Componentes.append(Moeda(relsit_Parcelas, QStringLiteral("VLR_PAGO"), QRectF(113, 0, 22, Linha)));
            parcela.Componentes.append(Campo(relsit_Parcelas, QStringLiteral("SITUACAO"), QRectF(137, 0, 50, Linha)));
        }

        // Closes each day with the sums Somar stored. The positions repeat those of the column
        // table, so each total stands under its column.
        TBandaLayout &rodape = FLayout.AdicionarBanda(TTipoBanda::RodapeGrupo, QStringLiteral("TotalData"), Linha + 2);
        rodape.Banda.Pai = QStringLiteral("GrupoData");
        rodape.Componentes.append(Regua(0.5, largura));
        rodape.Componentes.append(Texto(QStringLiteral("Total : "), QRectF(0, 1, 20, Linha), true));
        rodape.Componentes.append(Moeda(relsit_Carnes, QStringLiteral("G_PAGO"), QRectF(108, 1, 17, Linha)));
        rodape.Componentes.append(Moeda(relsit_Carnes, QStringLiteral("G_PAGO_UNICA"), QRectF(126, 1, 25, Linha)));
        // In the cancelled list this column shows the agreement value, so its total changes with
        // it.
        rodape.Componentes.append(Moeda(relsit_Carnes, cancelados ? QStringLiteral("G_VALOR_ACORDO") : QStringLiteral("G_VALOR_ATRASO"),
                                        QRectF(163, 1, 20, Linha)));
        // The cancelled list hides these two columns, so their totals are left out too.
        if (!cancelados) {
            rodape.Componentes.append(Moeda(relsit_Carnes, QStringLiteral("G_VALOR_FUTURO"), QRectF(195, 1, 17, Linha)));
            rodape.Componentes.append(Moeda(relsit_Carnes, QStringLiteral("G_VALOR_ACORDO"), QRectF(213, 1, 20, Linha)));
        }
    }

    // The summary of counters.
    const auto numero = [](double valor) { return TextoMoeda(valor); };
    const auto contagem = [](int valor) { return QString::number(valor); };
    // The values are formatted now, from the totals as they stand, and do not follow later changes
    // to FTotais.
    const QList<std::pair<QString, QString>> resumo{
        {QStringLiteral("Número de parcelas pagas no período:"), contagem(FTotais.NumParcPaga)},
        {QStringLiteral("Número de cotas únicas pagas no período:"), contagem(FTotais.NumUnicaPaga)},
        {QStringLiteral("Valor das parcelas pagas no período:"), numero(FTotais.ValParcPaga)},
        {QStringLiteral("Valor das cotas únicas pagas no período:"), numero(FTotais.ValUnicaPaga)},
        {QStringLiteral("Valor total recebido:"), numero(FTotais.ValParcPaga + FTotais.ValUnicaPaga)},
        {QStringLiteral("Número de carnês quitados"), contagem(FTotais.NumCarneQuitado)},
        {QStringLiteral("Número de carnês em dia"), contagem(FTotais.NumCarneEmDia)},
        {QStringLiteral("Número de parcelas em atraso:"), contagem(FTotais.NumParcAtraso)},
        {QStringLiteral("Valor das parcelas em atraso:"), numero(FTotais.ValParcAtraso)},
        {QStringLiteral("Número de parcelas futuras:"), contagem(FTotais.NumParcVincenda)},
        {QStringLiteral("Valor das parcelas futuras:"), numero(FTotais.ValParcVincenda)},
        {QStringLiteral("Valor total à receber:"), numero(FTotais.ValParcAtraso + FTotais.ValParcVincenda)},
        {QStringLiteral("Número de carnês em atraso:"), contagem(FTotais.NumCarneAtraso)},
        {QStringLiteral("Número de carnês em inadimplencia:"), contagem(FTotais.NumCarneInadiplencia)},
    };
    // Rows needed for two columns, rounded up: 14 entries give (14 + 1) / 2 = 7 rows, and an odd
    // number would leave the last place on the right free.
    const int linhas = (resumo.size() + 1) / 2;
    TBandaLayout &sumario = FLayout.AdicionarBanda(TTipoBanda::Sumario, QStringLiteral("Resumo"), linhas * Linha + 4);
    sumario.Componentes.append(Regua(1, largura));
    for (int i = 0; i < resumo.size(); ++i) {
        const double x = i < linhas ? 0 : largura / 2;
        // Starts again at the top for the second column. With 7 rows, entry 7 goes to the right
        // half on row 0 and entry 9 to the right half on row 2.
        const double y = 2 + (i % linhas) * Linha;
        sumario.Componentes.append(Texto(resumo[i].first, QRectF(x, y, 70, Linha), true));
        sumario.Componentes.append(Texto(resumo[i].second, QRectF(x + 70, y, 30, Linha), false, direita));
    }

    AdicionarMolduraPadrao(FLayout, FBase);
    // Built after the bands and the standard frame have been added to FLayout.
    FRelatorio = std::make_unique<TRelatorioAcordo>(FLayout);
    // Hands over the address of a member, so this object must stay alive as long as the report is
    // used.
    FRelatorio->AdicionarDados(relsit_Carnes, &FCarnes);
    // The same test as in Abrir: the instalment set is registered only when it has been filled and
    // a band refers to it.
    if (FFiltro.Detalhe == TDetalheSituacaoCarnes::Parcelas)
        FRelatorio->AdicionarDados(relsit_Parcelas, &FParcelas);
}
