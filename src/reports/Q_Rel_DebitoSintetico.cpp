/*
 * Builds the debt statement of one inscription within a module. Abrir settles the date and the
 * header data, clears the totals, and has the readers append to a single data set, FLinhas, in a
 * fixed order: origin instalments if asked for, debts without agreement, debts with agreement,
 * processes and agreement instalments. The TIPO field marks the kind of a line, and the readers
 * add up the totals as they go. Montar then creates bands whose conditions pick lines by TIPO, and
 * prints the totals. The lines of a kind must stay together, since the list headings and footers
 * are found by comparing neighbouring lines.
 */
#include "Q_Rel_DebitoSintetico.h"

#include "ArquivoIni.h"
#include "BandasLayout.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "FuncoesMatematicas.h"
#include "Info.h"
#include "RelatorioLayout.h"

#include <QStringList>

#include <algorithm>
#include <tuple>

namespace {

using namespace BandasLayout;

const QString debsin_Linhas = QStringLiteral("Linhas");

// Stored in TIPO and numbered in the order in which Abrir appends the kinds. The first three share
// the item band; the last two have lists of their own.
enum debsin_Tipo { debsin_LinhaOrigem = 0, debsin_LinhaSemAcordo = 1, debsin_LinhaComAcordo = 2,
                   debsin_LinhaProcesso = 3, debsin_LinhaAcordo = 4 };

// The unpaid instalments of the printed carnês of an origin register:
// %1 data table and its inscription column, %2 carnês, %3 instalments, %4 a
// further condition. The tribute is the carnê module's own.
const QString debsin_SQLOrigem = QStringLiteral(
    "select p.REFERENCIAL, p.PARCELA, p.VENCIMENTO, p.VALOR,\n"
    "  substring(c.COMPETENCIA from 1 for 4) as COMPETENCIA,\n"
    "  (select max(trim(t.DESCRICAO)) from ZEQ_TRIBUTOS t where t.TRIBUTO = c.TRIBUTO and t.MODULO = :SISTEMA) as TRIBUTO\n"
    "from %1\n"
    "  join %2 c on (c.REFERENCIAL_DADOS = dad.REFERENCIAL)\n"
    "  join %3 p on (p.REFERENCIAL_CARNE = c.REFERENCIAL)\n"
    "where p.STATUS = 0 and p.PARCELA > 0 and c.STATUS between 2 and 4 %4\n"
    "order by p.REFERENCIAL");

// The origin selections of a module: the data table with its inscription
// condition, the carnê module, its tables and what more it asks.
struct debsin_SelecaoOrigem
{
    // Compared with the module of the statement. Several rows may carry the same module, and
    // LerOrigem then takes them one after the other.
    const char *Modulo;
    const char *Dados;
    // The module the instalments belong to, used for the tribute's description and for the
    // surcharges. It differs from Modulo for the contributions, which are BLQ under an IPTU
    // statement.
    const char *Sistema;
    const char *Carnes;
    const char *Parcelas;
    // Either empty or a further condition that starts with "and", because it lands at the end of
    // the where clause.
    const char *Condicao;
};
// A module without a row here gets no origin lines, even when the origin search is on.
const debsin_SelecaoOrigem debsin_Origens[] = {
    {"PONF", "PONF_DADOS_ANUAIS dad where dad.M000 = :INSCRICAO", "PONF", "PONF_CARNES", "PONF_PARCELAS", ""},
    {"IPTU", "IPTU_DADOS_ANUAIS dad where dad.I000 = :INSCRICAO", "IPTU", "IPTU_CARNES", "IPTU_PARCELAS",
     "and p.VALOR > 0"},
    // The property's contributions, valued as the contributions' own.
    {"IPTU", "IPTU_DADOS_ANUAIS i join BLQ_CADASTRO dad on (dad.M001 = i.I000) where i.I000 = :INSCRICAO", "BLQ",
     "BLQ_CARNES", "BLQ_PARCELAS", ""},
    {"ZOC", "ZOC_CADASTRO_GUIAS dad where dad.C000 = :INSCRICAO", "ZOC", "ZOC_CARNES", "ZOC_PARCELAS", ""},
};

// The inscription's debts of a status, one row each. %1 the module
// condition. Ordered by an expression: ordered by the key itself, Firebird
// walks the key index over every debt of the register.
const QString debsin_SQLDividas = QStringLiteral(
    "select d.D000, d.D012, d.D016, d.D045, coalesce(d.D009, 0) as D009, coalesce(d.D034, 0) as D034,\n"
    "  coalesce(d.D035, 0) as D035, coalesce(d.D036, 0) as D036, coalesce(d.D010, 0) as D010,\n"
    "  coalesce(d.D038, 0) as D038, e.PR_EXECUCAO, e.PR_EXECUCAO_ANO,\n"
    "  (select max(trim(t.DESCRICAO)) from ZEQ_TRIBUTOS t where t.TRIBUTO = d.D020 and t.MODULO = d.D001) as TRIBUTO,\n"
    "  (select sum(case when a.TIPO_LANCAMENTO = 1 then -a.VALOR else a.VALOR end) from KOLT_DETALHE_ADITAMENTOS a\n"
    "    where a.REF_LDIVIDA = d.D000 and a.ESTORNO = 'N') as ADITAMENTO,\n"
    "  (select sum(dt.DESCONTO) from KOLT_DETALHE dt where dt.REF_LDIVIDA = d.D000) as DESCONTO\n"
    "from KOLT_LDIVIDA d\n"
    "  left join KOLT_EXECUCAO e on (e.ID_EXECUCAO = d.ID_EXECUCAO)\n"
    "where d.D019 = :INSCRICAO and %1 and d.D029 = :STATUS\n"
    "order by d.D000 + 0");

// The open processes of the inscription's open and agreed debts. The
// debts are joined by an expression of their process: on the column itself,
// Firebird groups by walking its index over every debt of the register.
const QString debsin_SQLProcessos = QStringLiteral(
    "select e.ID_EXECUCAO, e.PR_EXECUCAO, e.PR_EXECUCAO_ANO, e.PROCESSO_CNJ, sum(coalesce(d.D010, 0)) as VALPROC,\n"
    "  (select sum(tr.VALOR) from KOLT_EXECUCAO_TRAMITACAO tr where tr.ID_EXECUCAO = e.ID_EXECUCAO) as TRAMITACAO\n"
    "from KOLT_LDIVIDA d\n"
    "  join KOLT_EXECUCAO e on (e.ID_EXECUCAO = d.ID_EXECUCAO + 0)\n"
    "where d.D019 = :INSCRICAO and %1 and d.D029 in (0, 1) and e.STATUS in (0, 1, 6)\n"
    "group by e.ID_EXECUCAO, e.PR_EXECUCAO, e.PR_EXECUCAO_ANO, e.PROCESSO_CNJ\n"
    "order by e.ID_EXECUCAO");

// The unpaid instalments of the agreements made from the agreed debts.
const QString debsin_SQLAcordos = QStringLiteral(
    "select distinct c.REFERENCIAL as CARNE, p.REFERENCIAL, p.PARCELA, p.VENCIMENTO, p.VALOR\n"
    "from KOLT_LDIVIDA d\n"
    "  join KOLT_CARNES c on (c.REFERENCIAL_DADOS = d.D000)\n"
    "  join KOLT_PARCELAS p on (p.REFERENCIAL_CARNE = c.REFERENCIAL)\n"
    "where d.D019 = :INSCRICAO and %1 and d.D029 = 1 and c.STATUS <= 4 and p.STATUS = 0\n"
    "order by 1, 3");

// The lot and the section of a property, after its address.
const QString debsin_SQLLoteQuadra = QStringLiteral(
    "select trim(coalesce(a.I018, '')) as LOTE,\n"
    "  trim(coalesce((select cast(l.L001 as varchar(11)) from DRYX_LOGRA l where l.REFERENCIAL = a.I002), '')) as QUADRA\n"
    "from DRYX_IMOVEIS a where a.I000 = :INSCRICAO");

QString debsin_Texto(const QVariant &valor)
{
    // Null becomes an empty string, so captions can be joined to it without a test.
    return valor.isNull() ? QString() : valor.toString().trimmed();
}

QDate debsin_Data(const QVariant &valor)
{
    // A null date gives an invalid QDate; a timestamp loses its time of day.
    if (valor.isNull())
        return QDate();
    return valor.metaType().id() == QMetaType::QDateTime ? valor.toDateTime().date() : valor.toDate();
}

QString debsin_Processo(const QVariant &numero, const QVariant &ano)
{
    // Number 123 and year 2020 give 123/2020. The slash is written even when both parts are null.
    return debsin_Texto(numero) + QLatin1Char('/') + debsin_Texto(ano);
}

} // namespace

// Only keeps the options and names the data set; nothing is read until Abrir.
TQ_Rel_DebitoSintetico::TQ_Rel_DebitoSintetico(const TOpcoesLevantamento &opcoes)
    : FOpcoes(opcoes), FLinhas(debsin_Linhas)
{
}

TQ_Rel_DebitoSintetico::~TQ_Rel_DebitoSintetico() = default;

TRelatorioLayout &TQ_Rel_DebitoSintetico::Relatorio()
{
    // FRelatorio is set at the end of Montar, so Abrir must have finished before this is called.
    return *FRelatorio;
}

QString TQ_Rel_DebitoSintetico::Titulo() const
{
    return QStringLiteral("Demonstrativo de Débitos - ") + FOpcoes.Modulo;
}

// The debts of the module: IPTU's include the contributions of its
// properties. Fixed fragments; the module itself is bound.
QString TQ_Rel_DebitoSintetico::FiltroModulo() const
{
    // The two fragments differ in their parameters: the IPTU one has no :MODULO. Whoever prepares
    // a statement with this filter must bind MODULO for the other modules and leave it out for
    // IPTU, as the three readers that use it do.
    return FOpcoes.Modulo == QLatin1String("IPTU") ? QStringLiteral("d.D001 in ('IPTU', 'BLQ')")
                                                   : QStringLiteral("d.D001 = :MODULO");
}

void TQ_Rel_DebitoSintetico::Abrir()
{
    // Fixed before anything is read, so that the surcharges of origin and agreement instalments
    // are all worked out to the same day.
    FOpcoes.DataServidor = DataDoLevantamento(FOpcoes);
    FCabecalho = LerCabecalhoLevantamento(FOpcoes.Modulo, FOpcoes.Inscricao);
    // A property without an address has none to add to.
    if (!FCabecalho.Endereco.isEmpty() && FOpcoes.Modulo == QLatin1String("IPTU")) {
        // Lot 12 and section 345 append " - Lote: 12 - Seção/Quadra: 345" to the address. A
        // property without a row leaves the address alone; a row with nulls adds the captions with
        // nothing after them.
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(debsin_SQLLoteQuadra);
        consulta.Vincular(QStringLiteral("INSCRICAO"), FOpcoes.Inscricao);
        consulta.Executar();
        if (consulta.Proximo())
            FCabecalho.Endereco += QStringLiteral(" - Lote: ") + debsin_Texto(consulta.Valor(0)) +
                                   QStringLiteral(" - Seção/Quadra: ") + debsin_Texto(consulta.Valor(1));
    }
    // The readers add to these with +=, so they must start from zero.
    FTotais = {};
    FTotalProcessos = {};
    FTotalAcordos = {};
    // One record shape serves the five kinds of line. Each reader fills just the fields of its
    // kind, and MULTA, JUROS, CORRECAO and PARCELA are shared between item lines and agreement
    // instalments.
    const QList<std::pair<const char *, QMetaType::Type>> campos{
        {"TIPO", QMetaType::Int},        {"TRIBUTO", QMetaType::QString}, {"ANO", QMetaType::QString},
        {"VENCIMENTO", QMetaType::QDate}, {"PARCELA", QMetaType::Int},    {"SITUACAO", QMetaType::QString},
        {"INICIAL", QMetaType::Double},  {"ADITAMENTO", QMetaType::Double}, {"CORRECAO", QMetaType::Double},
        {"MULTA", QMetaType::Double},    {"JUROS", QMetaType::Double},    {"DESCONTO", QMetaType::Double},
        {"PROPPAGO", QMetaType::Double}, {"ATUAL", QMetaType::Double},    {"PROCESSO", QMetaType::QString},
        {"CNJ", QMetaType::QString},     {"VALPROC", QMetaType::Double},  {"HONORARIO", QMetaType::Double},
        {"TRAMITACAO", QMetaType::Double}, {"SUBTOTAL", QMetaType::Double}, {"CARNE", QMetaType::Int},
        {"VALOR", QMetaType::Double},    {"TOTAL", QMetaType::Double}};
    // The former fields are removed before the new ones are added, or the names would be defined
    // twice.
    FLinhas.Fechar();
    FLinhas.RemoverCampos();
    for (const auto &[nome, tipo] : campos)
        FLinhas.AdicionarCampo(NovoCampo(QString::fromLatin1(nome), tipo, QString::fromLatin1(nome)));
    FLinhas.CriarDados();
    InscricaoVinculada(FOpcoes.Modulo, FOpcoes.Inscricao);
    // The order of these calls is the order of the lines in print. Moving one, or mixing two
    // kinds, would break up the runs of equal TIPO that primeira and ultima in Montar rely on.
    if (FOpcoes.BuscaOrigem)
        LerOrigem();
    LerDividas(0);
    LerDividas(1);
    LerProcessos();
    LerAcordos();
    FLinhas.Primeiro();
    Montar();
}

// Opens an item line, fills the fields common to the three item kinds and adds the values to the
// total of its kind. The record is left open: the caller may set more fields, as LerOrigem does,
// and must then call Gravar.
void TQ_Rel_DebitoSintetico::NovaLinhaItem(int tipo, const QString &tributo, const QString &ano, const QString &situacao,
                                   const TBloco &v, const QString &processo)
{
    FLinhas.Adicionar();
    FLinhas.DefinirValor(QStringLiteral("TIPO"), tipo);
    FLinhas.DefinirValor(QStringLiteral("TRIBUTO"), tributo);
    FLinhas.DefinirValor(QStringLiteral("ANO"), ano);
    FLinhas.DefinirValor(QStringLiteral("SITUACAO"), situacao);
    // The position in TBloco decides the field, so this order has to match the value lists in
    // LerOrigem and LerDividas and the columns in Montar. Swapping two names would silently swap
    // two amounts.
    const char *nomes[Colunas] = {"INICIAL", "ADITAMENTO", "CORRECAO", "MULTA", "JUROS", "DESCONTO", "PROPPAGO", "ATUAL"};
    for (int c = 0; c < Colunas; ++c)
        FLinhas.DefinirValor(QString::fromLatin1(nomes[c]), v[c]);
    FLinhas.DefinirValor(QStringLiteral("PROCESSO"), processo);
    // Any kind other than the first two falls into the agreement total, so this must be called
    // with item kinds only. Montar prints the totals by position, 0 to 2, so the indices must
    // follow the order of its captions.
    TBloco &total = FTotais[tipo == debsin_LinhaOrigem ? Origem : tipo == debsin_LinhaSemAcordo ? SemAcordo : ComAcordo];
    for (int c = 0; c < Colunas; ++c)
        total[c] += v[c];
}

// Gathers the instalments of the matching selections, adds their surcharges and only then writes
// the lines, because the selections have to be merged into one order first.
void TQ_Rel_DebitoSintetico::LerOrigem()
{
    struct TParcelaOrigem
    {
        int Referencial;
        int Parcela;
        QDate Vencimento;
        QString Tributo;
        QString Ano;
        // Eight amounts in the column order of NovaLinhaItem.
        TBloco Valores;
    };
    QList<TParcelaOrigem> parcelas;
    for (const debsin_SelecaoOrigem &origem : debsin_Origens) {
        // The loop goes on after a match, since IPTU has two selections.
        if (FOpcoes.Modulo != QLatin1String(origem.Modulo))
            continue;
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(debsin_SQLOrigem.arg(QLatin1String(origem.Dados), QLatin1String(origem.Carnes),
                                               QLatin1String(origem.Parcelas), QLatin1String(origem.Condicao)));
        consulta.Vincular(QStringLiteral("INSCRICAO"), FOpcoes.Inscricao);
        consulta.Vincular(QStringLiteral("SISTEMA"), QLatin1String(origem.Sistema));
        consulta.Executar();
        while (consulta.Proximo()) {
            TParcelaOrigem p;
            p.Referencial = consulta.Valor(QStringLiteral("REFERENCIAL")).toInt();
            p.Parcela = consulta.Valor(QStringLiteral("PARCELA")).toInt();
            p.Vencimento = debsin_Data(consulta.Valor(QStringLiteral("VENCIMENTO")));
            p.Tributo = debsin_Texto(consulta.Valor(QStringLiteral("TRIBUTO")));
            p.Ano = debsin_Texto(consulta.Valor(QStringLiteral("COMPETENCIA")));
            // Sistema goes along with the instalment's reference because references of different
            // modules come from different tables and may coincide.
            const TAcrescimos a =
                Acrescimos(QLatin1String(origem.Sistema), p.Referencial, p.Vencimento, FOpcoes.DataServidor);
            const double inicial = consulta.Valor(QStringLiteral("VALOR")).toDouble();
            // An origin instalment has no amendment, discount or paid share, hence the zeros. For
            // 100.00 with 3.00 of correction, 2.00 of fine and 5.00 of interest, the last value is
            // 110.00, rounded to four places.
            p.Valores = {inicial, 0, a.Correcao, a.Multa, a.Juros, 0, 0,
                         RoundDec(inicial + a.Multa + a.Juros + a.Correcao, 4)};
            parcelas.append(p);
        }
    }
    // Merges the selections by reference; the sort is stable, so equal references keep the order
    // of debsin_Origens. References 10 and 30 from the property and 10 and 20 from the
    // contributions come out as 10 property, 10 contribution, 20, 30.
    std::stable_sort(parcelas.begin(), parcelas.end(),
                     [](const TParcelaOrigem &a, const TParcelaOrigem &b) { return a.Referencial < b.Referencial; });
    for (const TParcelaOrigem &p : parcelas) {
        NovaLinhaItem(debsin_LinhaOrigem, p.Tributo, p.Ano, QString(), p.Valores, QStringLiteral("Sem Processo"));
        // These two belong to origin lines alone and have to be set before Gravar closes the
        // record that NovaLinhaItem opened.
        FLinhas.DefinirValor(QStringLiteral("VENCIMENTO"), p.Vencimento);
        FLinhas.DefinirValor(QStringLiteral("PARCELA"), p.Parcela);
        FLinhas.Gravar();
    }
}

// Called with 0 for debts without agreement and 1 for those with one. The value selects the rows
// by D029 and also chooses the kind of line and its wording; anything but 0 is treated as agreed.
void TQ_Rel_DebitoSintetico::LerDividas(int status)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(debsin_SQLDividas.arg(FiltroModulo()));
    consulta.Vincular(QStringLiteral("INSCRICAO"), FOpcoes.Inscricao);
    if (FOpcoes.Modulo != QLatin1String("IPTU"))
        consulta.Vincular(QStringLiteral("MODULO"), FOpcoes.Modulo);
    consulta.Vincular(QStringLiteral("STATUS"), status);
    consulta.Executar();
    while (consulta.Proximo()) {
        // A null reads as 0, which matters for ADITAMENTO and DESCONTO: their subqueries return
        // null when a debt has no such entries.
        const auto v = [&consulta](const char *campo) { return consulta.Valor(QString::fromLatin1(campo)).toDouble(); };
        // Already signed by the statement: entries of type 1 are subtracted. Entries of 50 and,
        // with type 1, 20 give 30.
        const double aditamento = v("ADITAMENTO");
        const double desconto = RoundDec(v("DESCONTO"), 2);
        // The debt's parts plus amendments, less the discount, times the factor D038. With 100 + 2
        // + 5 + 3, an amendment of 10, a discount of 20 and a factor of 0.25, it is 100 * 0.25 =
        // 25. The discount is rounded to two places beforehand, so the printed figure is the one
        // used.
        const double propPago =
            RoundDec((v("D009") + v("D034") + v("D035") + v("D036") + aditamento - desconto) * v("D038"), 4);
        const QString estagio = debsin_Texto(consulta.Valor(QStringLiteral("D016")));
        // Only stage S shows a process number; P is on its way to court, and any other value, null
        // included, counts as not filed.
        const QString processo =
            estagio == QLatin1String("S")   ? debsin_Processo(consulta.Valor(QStringLiteral("PR_EXECUCAO")),
                                                              consulta.Valor(QStringLiteral("PR_EXECUCAO_ANO")))
            : estagio == QLatin1String("P") ? QStringLiteral("Em Ajuizamento")
                                            : QStringLiteral("Não Ajuizado");
        const QString situacao = status == 0 ? QStringLiteral("Dívida Sem Acordo")
                                             : QStringLiteral("Acordo nº: ") + debsin_Texto(consulta.Valor(QStringLiteral("D012")));
        // The values follow the column order, not that of the D fields: correction is D036, fine
        // D034 and interest D035. The current value is D010 as stored, not the sum of the other
        // columns. ANO keeps at most six characters of D045.
        NovaLinhaItem(status == 0 ? debsin_LinhaSemAcordo : debsin_LinhaComAcordo, debsin_Texto(consulta.Valor(QStringLiteral("TRIBUTO"))),
              debsin_Texto(consulta.Valor(QStringLiteral("D045"))).left(6), situacao,
              {v("D009"), aditamento, v("D036"), v("D034"), v("D035"), desconto, propPago, v("D010")}, processo);
        FLinhas.Gravar();
    }
}

// Writes one line per open process. These amounts stay out of FTotais, because the debts behind
// them were already counted there by LerDividas.
void TQ_Rel_DebitoSintetico::LerProcessos()
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(debsin_SQLProcessos.arg(FiltroModulo()));
    consulta.Vincular(QStringLiteral("INSCRICAO"), FOpcoes.Inscricao);
    if (FOpcoes.Modulo != QLatin1String("IPTU"))
        consulta.Vincular(QStringLiteral("MODULO"), FOpcoes.Modulo);
    consulta.Executar();
    while (consulta.Proximo()) {
        // Covers only this inscription's debts in the process, whereas TRAMITACAO sums the entries
        // of the whole process, whoever else has debts in it.
        const double valor = consulta.Valor(QStringLiteral("VALPROC")).toDouble();
        // Fees are a tenth of the value. A process worth 1500 gets 150, and with 80 of proceedings
        // the subtotal is 1730. A process without proceedings reads null, taken as 0.
        const double honorario = RoundDec(valor * 0.1, 4);
        const double tramitacao = consulta.Valor(QStringLiteral("TRAMITACAO")).toDouble();
        const double subtotal = valor + honorario + tramitacao;
        FLinhas.Adicionar();
        FLinhas.DefinirValor(QStringLiteral("TIPO"), debsin_LinhaProcesso);
        FLinhas.DefinirValor(QStringLiteral("PROCESSO"), debsin_Processo(consulta.Valor(QStringLiteral("PR_EXECUCAO")),
                                                                       consulta.Valor(QStringLiteral("PR_EXECUCAO_ANO"))));
        FLinhas.DefinirValor(QStringLiteral("CNJ"), debsin_Texto(consulta.Valor(QStringLiteral("PROCESSO_CNJ"))));
        FLinhas.DefinirValor(QStringLiteral("VALPROC"), valor);
        FLinhas.DefinirValor(QStringLiteral("HONORARIO"), honorario);
        FLinhas.DefinirValor(QStringLiteral("TRAMITACAO"), tramitacao);
        FLinhas.DefinirValor(QStringLiteral("SUBTOTAL"), subtotal);
        FLinhas.Gravar();
        // Same order as the money columns of colProc, since the footer hands out the totals by
        // position.
        const std::array<double, 4> linha{valor, honorario, tramitacao, subtotal};
        for (int c = 0; c < 4; ++c)
            FTotalProcessos[c] += linha[c];
    }
}

// Writes the unpaid instalments of the agreements, ordered by carnê and instalment number. They do
// not pass through NovaLinhaItem, so FTotais counts the agreed debts and not their instalments as
// well.
void TQ_Rel_DebitoSintetico::LerAcordos()
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(debsin_SQLAcordos.arg(FiltroModulo()));
    consulta.Vincular(QStringLiteral("INSCRICAO"), FOpcoes.Inscricao);
    if (FOpcoes.Modulo != QLatin1String("IPTU"))
        consulta.Vincular(QStringLiteral("MODULO"), FOpcoes.Modulo);
    consulta.Executar();
    while (consulta.Proximo()) {
        const QDate vencimento = debsin_Data(consulta.Valor(QStringLiteral("VENCIMENTO")));
        // The instalments are those of KOLT_PARCELAS, so the surcharges are asked for under KOLT
        // whatever the statement's module.
        const TAcrescimos a = Acrescimos(QStringLiteral("KOLT"), consulta.Valor(QStringLiteral("REFERENCIAL")).toInt(),
                                         vencimento, FOpcoes.DataServidor);
        const double valor = consulta.Valor(QStringLiteral("VALOR")).toDouble();
        // An instalment of 200 with 4 of fine, 6 of interest and no correction totals 210.
        const double total = RoundDec(valor + a.Multa + a.Juros + a.Correcao, 4);
        FLinhas.Adicionar();
        FLinhas.DefinirValor(QStringLiteral("TIPO"), debsin_LinhaAcordo);
        FLinhas.DefinirValor(QStringLiteral("CARNE"), consulta.Valor(QStringLiteral("CARNE")));
        FLinhas.DefinirValor(QStringLiteral("PARCELA"), consulta.Valor(QStringLiteral("PARCELA")));
        FLinhas.DefinirValor(QStringLiteral("VENCIMENTO"), vencimento);
        FLinhas.DefinirValor(QStringLiteral("VALOR"), valor);
        FLinhas.DefinirValor(QStringLiteral("MULTA"), a.Multa);
        FLinhas.DefinirValor(QStringLiteral("JUROS"), a.Juros);
        FLinhas.DefinirValor(QStringLiteral("CORRECAO"), a.Correcao);
        FLinhas.DefinirValor(QStringLiteral("TOTAL"), total);
        FLinhas.Gravar();
        // Correction comes after fine and interest here, unlike in the item lines; the order is
        // that of the money columns in colAco.
        const std::array<double, 5> linha{valor, a.Multa, a.Juros, a.Correcao, total};
        for (int c = 0; c < 5; ++c)
            FTotalAcordos[c] += linha[c];
    }
}

// Lays out the page header, the item band, the two lists and the summary over the lines already
// read. It reads nothing from the database, so the totals must be complete when it is called.
void TQ_Rel_DebitoSintetico::Montar()
{
    FBase.ReportTitle = Titulo();
    FBase.NomeRelatorio.Caption = QStringLiteral("Emitido por: ") + Info.Usuario;
    FBase.lblqreg.Enabled = false;
    FBase.lblqregcount.Enabled = false;
    // Applied before the page is measured below, so that largura reflects the page with the chosen
    // options.
    AplicarOpcoesImpressao(FBase, TArquivoIni(ArquivoConfiguracaoLocal()));
    const double largura = FBase.Pagina.paintRect(QPageLayout::Millimeter).width();
    // Tests the line the data set stands on at the moment of the call. The band conditions keep a
    // copy and run it while the report prints, so this object must live that long.
    const auto tipo = [this](int t) { return FLinhas.Valor(QStringLiteral("TIPO")).toInt() == t; };
    // The money columns are 22 apart and 22 wide, from 78 to 254, which leaves a gap of 2 before
    // the process column at 256.
    const double w = 22;

    // The inscription and the columns of the item lines on every page.
    TBandaLayout &cabecalho =
        FLayout.AdicionarBanda(TTipoBanda::CabecalhoColuna, QStringLiteral("CabecalhoInscricao"), 4 * Linha + 2);
    cabecalho.Componentes.append(Texto(QStringLiteral("Inscrição: "), QRectF(0, 0, 20, Linha), true));
    // An inscription that was not found prints as blank rather than as typed.
    cabecalho.Componentes.append(Texto(FCabecalho.Encontrado ? FOpcoes.Inscricao : QString(), QRectF(20, 0, 80, Linha)));
    cabecalho.Componentes.append(Texto(QStringLiteral("Nome: "), QRectF(0, Linha, 20, Linha), true));
    cabecalho.Componentes.append(Texto(FCabecalho.Nome, QRectF(20, Linha, 160, Linha)));
    cabecalho.Componentes.append(Texto(QStringLiteral("Endereço: "), QRectF(0, 2 * Linha, 20, Linha), true));
    cabecalho.Componentes.append(Texto(FCabecalho.Endereco, QRectF(20, 2 * Linha, largura - 20, Linha)));
    cabecalho.Componentes.append(Regua(3 * Linha + 0.5, largura));
    struct TColunaLinha { const char *Campo; const char *Rotulo; double X; };
    // The summary pairs colunas[c] with FTotais[b][c], so this list needs the eight columns in
    // TBloco order.
    const QList<TColunaLinha> colunas{{"INICIAL", "Inicial", 78},       {"ADITAMENTO", "Aditamento", 100},
                                      {"CORRECAO", "Correção", 122},    {"MULTA", "Multa", 144},
                                      {"JUROS", "Juros", 166},          {"DESCONTO", "Desconto", 188},
                                      {"PROPPAGO", "Prop. Pago", 210},  {"ATUAL", "Valor Atual", 232}};
    const double y = 3 * Linha + 1;
    cabecalho.Componentes.append(Texto(QStringLiteral("Tributo"), QRectF(0, y, 30, Linha), true));
    cabecalho.Componentes.append(Texto(QStringLiteral("Ano"), QRectF(30, y, 10, Linha), true));
    // Due date and instalment number exist only on origin lines, so their captions depend on the
    // same option.
    if (FOpcoes.BuscaOrigem) {
        cabecalho.Componentes.append(Texto(QStringLiteral("Vencimento"), QRectF(40, y, 16, Linha), true));
        cabecalho.Componentes.append(Texto(QStringLiteral("Parc"), QRectF(56, y, 6, Linha), true));
    }
    for (const TColunaLinha &c : colunas)
        cabecalho.Componentes.append(
            Texto(QString::fromUtf8(c.Rotulo), QRectF(c.X, y, w, Linha), true, Qt::AlignRight | Qt::AlignVCenter));
    // Takes whatever width remains after 256, so the layout needs a page whose printable width is
    // greater than that.
    cabecalho.Componentes.append(Texto(QStringLiteral("Processo"), QRectF(256, y, largura - 256, Linha), true));

    // Origin instalments and debts, a line each.
    TBandaLayout item = NovaBanda(TTipoBanda::Detalhe, QStringLiteral("Item"), Linha);
    // The list bands below are detail bands too; this condition keeps process and agreement lines
    // out of the item band.
    item.Banda.Condicao = [tipo] { return tipo(debsin_LinhaOrigem) || tipo(debsin_LinhaSemAcordo) || tipo(debsin_LinhaComAcordo); };
    item.Componentes.append(Campo(debsin_Linhas, QStringLiteral("TRIBUTO"), QRectF(0, 0, 30, Linha)));
    item.Componentes.append(Campo(debsin_Linhas, QStringLiteral("ANO"), QRectF(30, 0, 10, Linha)));
    // Due date and instalment share their space with SITUACAO, from 40 onwards. Origin lines fill
    // the first two and leave the situation empty; debts do the reverse, so the texts do not
    // collide.
    item.Componentes.append(Campo(debsin_Linhas, QStringLiteral("VENCIMENTO"), QRectF(40, 0, 16, Linha)));
    item.Componentes.append(Campo(debsin_Linhas, QStringLiteral("PARCELA"), QRectF(56, 0, 6, Linha)));
    item.Componentes.append(Campo(debsin_Linhas, QStringLiteral("SITUACAO"), QRectF(40, 0, 38, Linha)));
    for (const TColunaLinha &c : colunas)
        item.Componentes.append(Moeda(debsin_Linhas, QString::fromLatin1(c.Campo), QRectF(c.X, 0, w, Linha)));
    item.Componentes.append(Campo(debsin_Linhas, QStringLiteral("PROCESSO"), QRectF(256, 0, largura - 256, Linha)));
    FLayout.Bandas.append(item);

    // The processes and the agreements' instalments, each list with its
    // captions before its first line and its totals after its last.
    const auto primeira = [this](int t) {
        const int atual = FLinhas.Linha();
        return atual == 0 || (FLinhas.IrPara(atual - 1), FLinhas.Valor(QStringLiteral("TIPO")).toInt() != t)
                   ? (FLinhas.IrPara(atual), true)
                   : (FLinhas.IrPara(atual), false);
    };
    const auto ultima = [this](int t) {
        // The mirror of primeira: the last line of the data set ends its list, and otherwise the
        // next line's kind decides. The cursor is restored before returning.
        const int atual = FLinhas.Linha();
        if (atual == FLinhas.Quantidade() - 1)
            return true;
        FLinhas.IrPara(atual + 1);
        const bool outra = FLinhas.Valor(QStringLiteral("TIPO")).toInt() != t;
        FLinhas.IrPara(atual);
        return outra;
    };
    // Field, caption, position and whether it is money. The money columns are right-aligned and
    // take a total in the footer, so their number must equal the totals passed to lista.
    const QList<std::tuple<const char *, const char *, double, bool>> colProc{
        {"PROCESSO", "Processo", 0, false},  {"CNJ", "CNJ", 40, false},
        {"VALPROC", "Valor do Processo", 100, true}, {"HONORARIO", "Honorário", 130, true},
        {"TRAMITACAO", "Tramitação", 160, true}, {"SUBTOTAL", "SubTotal", 190, true}};
    const QList<std::tuple<const char *, const char *, double, bool>> colAco{
        {"CARNE", "Número do Acordo", 0, false}, {"PARCELA", "Parcela", 30, false},
        {"VENCIMENTO", "Vencimento", 45, false}, {"VALOR", "Valor", 70, true}, {"MULTA", "Multa", 100, true},
        {"JUROS", "Juros", 130, true},           {"CORRECAO", "Correção", 160, true}, {"TOTAL", "Total", 190, true}};
    // Adds three bands for a kind of line: captions, the line itself and a footer with totals. A
    // kind without lines prints none of them, since no condition ever holds.
    const auto lista = [&](int t, const QString &nome, const QString &titulo,
                           const QList<std::tuple<const char *, const char *, double, bool>> &cols,
                           const QList<double> &totais) {
        TBandaLayout cab = NovaBanda(TTipoBanda::Detalhe, nome + QStringLiteral("Cabecalho"),
                                     titulo.isEmpty() ? Linha + 3 : 2 * Linha + 3);
        // The kind is tested first because primeira looks only at the neighbour. With kinds 1, 2,
        // 3, 3, 4, the process captions come before the third line and its footer after the
        // fourth; the single agreement line gets both. The lambda copies what it needs, as it runs
        // long after lista has returned.
        cab.Banda.Condicao = [tipo, primeira, t] { return tipo(t) && primeira(t); };
        cab.Banda.ManterComProxima = true;
        // With a title, the captions move down one line, which the height chosen above allows for.
        double yc = 2;
        if (!titulo.isEmpty()) {
            cab.Componentes.append(Texto(titulo, QRectF(0, 2, 120, Linha), true));
            yc += Linha;
        }
        for (const auto &[campo, rotulo, x, direita] : cols)
            cab.Componentes.append(Texto(QString::fromUtf8(rotulo), QRectF(x, yc, direita ? 28 : 40, Linha), true,
                                         direita ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter));
        FLayout.Bandas.append(cab);
        TBandaLayout linha = NovaBanda(TTipoBanda::Detalhe, nome, Linha);
        linha.Banda.Condicao = [tipo, t] { return tipo(t); };
        for (const auto &[campo, rotulo, x, direita] : cols)
            linha.Componentes.append(direita ? Moeda(debsin_Linhas, QString::fromLatin1(campo), QRectF(x, 0, 28, Linha))
                                             : Campo(debsin_Linhas, QString::fromLatin1(campo), QRectF(x, 0, 40, Linha)));
        FLayout.Bandas.append(linha);
        TBandaLayout rodape = NovaBanda(TTipoBanda::Detalhe, nome + QStringLiteral("Rodape"), Linha + 2);
        rodape.Banda.Condicao = [tipo, ultima, t] { return tipo(t) && ultima(t); };
        // Reaches a little past the last money column, which ends at 190 + 28 = 218.
        rodape.Componentes.append(Regua(0.5, 220));
        // Advances on money columns only, so the totals are given without gaps for the text
        // columns. In colProc the first two are text, and totais[0] lands under VALPROC at 100.
        int i = 0;
        for (const auto &[campo, rotulo, x, direita] : cols) {
            if (direita)
                rodape.Componentes.append(Texto(TextoMoeda(totais[i++]), QRectF(x, 1, 28, Linha), true,
                                                Qt::AlignRight | Qt::AlignVCenter));
        }
        FLayout.Bandas.append(rodape);
    };
    // Bands are appended in call order, so the captions, lines and footer of the processes precede
    // those of the agreements, as their lines do in the data set.
    lista(debsin_LinhaProcesso, QStringLiteral("Processo"), QString(), colProc,
          {FTotalProcessos[0], FTotalProcessos[1], FTotalProcessos[2], FTotalProcessos[3]});
    lista(debsin_LinhaAcordo, QStringLiteral("Acordo"), QStringLiteral("Descrição dos Acordos Ativos"), colAco,
          {FTotalAcordos[0], FTotalAcordos[1], FTotalAcordos[2], FTotalAcordos[3], FTotalAcordos[4]});

    // The summary of the three kinds of debt.
    TBandaLayout &resumo = FLayout.AdicionarBanda(TTipoBanda::Sumario, QStringLiteral("Resumo"), 4 * Linha + 4);
    resumo.Componentes.append(Regua(0.5, largura));
    for (const TColunaLinha &c : colunas)
        resumo.Componentes.append(
            Texto(QString::fromUtf8(c.Rotulo), QRectF(c.X, 1, w, Linha), true, Qt::AlignRight | Qt::AlignVCenter));
    // In the order of the FTotais blocks: origin, without agreement, with agreement.
    const QStringList rotulos{QStringLiteral("Total de débitos na Origem:"),
                              QStringLiteral("Total de débitos em Dívida Ativa, sem acordo:"),
                              QStringLiteral("Total de débitos em Dívida Ativa, com acordo:")};
    for (int b = 0; b < 3; ++b) {
        // Row 0 holds the captions, so block b goes on row b + 1; the height of the band covers
        // these four rows. The row caption is 76 wide and stops short of the first amount at 78.
        const double yr = 1 + (b + 1) * Linha;
        resumo.Componentes.append(Texto(rotulos[b], QRectF(0, yr, 76, Linha), true));
        for (int c = 0; c < Colunas; ++c)
            resumo.Componentes.append(Texto(TextoMoeda(FTotais[b][c]), QRectF(colunas[c].X, yr, w, Linha), false,
                                            Qt::AlignRight | Qt::AlignVCenter));
    }

    // Comes after the last band, with the title and options already set in FBase, which is passed
    // along.
    AdicionarMolduraPadrao(FLayout, FBase);
    FRelatorio = std::make_unique<TRelatorioLayout>(FLayout);
    // The name must be the one the fields were created with. The report works on FLinhas through
    // this pointer, and the band conditions read the same cursor, so both see the same current
    // line.
    FRelatorio->AdicionarDados(debsin_Linhas, &FLinhas);
}
