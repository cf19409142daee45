/*
 * Turns an enforcement agreement, real or simulated, into a printed forecast of its instalments
 * and costs. For the built-in models, CriarModelo reads the debts, fills the instalment table and
 * joins both with header, columns and cost summary into one report, which Imprimir shows. For a
 * stored layout, DadosLayout hands out the same agreement as a list of datasets instead. Both
 * paths start with AbrirDividas, because the header and address data are looked up from the first
 * debt it leaves current. Both also switch the agreement between its schemes to read them and then
 * choose the original one again.
 */
#include "ImpressaoPrevisaoExecucao.h"

#include "AcordoExecucao.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ExportaGrade.h"
#include "FuncoesMatematicas.h"
#include "Info.h"
#include "JanelasImpressao.h"
#include "ListaChaves.h"
#include "PaginasPreparadas.h"
#include "Parametros.h"
#include "ProcessaAcordo.h"
#include "RelatorioLayout.h"
#include "ValoresExecucao.h"

namespace {

using M = TModeloPrevisaoExecucao;

// Module key under which the parameters are read, and under which AuditarLayout finds a layout's
// description.
const QString impexe_Modulo = QStringLiteral("KOLT");

// The debts of the processes (the condition on d.ID_EXECUCAO in %1), with
// what the paid parts and fees are computed from; read a slice of processes
// at a time and put in order afterwards (impexe_Ordenar).
const QString impexe_SQLDividas = QStringLiteral(
    "select d.D001, d.D019, d.D017, d.D021, d.D000, d.D009, coalesce(d.D034, 0), coalesce(d.D035, 0), "
    "coalesce(d.D036, 0), d.D004, d.D045, d.D025, d.D010, coalesce(d.D038, 0), coalesce(d.D052, 0), "
    "e.HONORARIO_PAGO, coalesce(e.FRACAO_HONO, 0), e.PR_EXECUCAO, e.PR_EXECUCAO_ANO, "
    "(select max(t.DESCRICAO) from ZEQ_TRIBUTOS t where t.TRIBUTO = d.D020 and t.MODULO = d.D001) as TRIBUTO "
    "from KOLT_LDIVIDA d left join KOLT_EXECUCAO e on (e.ID_EXECUCAO = d.ID_EXECUCAO) "
    "where %1 and d.D029 = 0");
// Their order: D019, D045, the tax's description, D004.
const QList<int> impexe_OrdemDividas = {1, 10, 19, 9};

// Compares two values as the statements ordered them: numbers as numbers,
// the rest as trimmed text; a null before any value.
int impexe_Comparar(const QVariant &a, const QVariant &b)
{
    // With a null only in a this gives 0 - 1 = -1, so a goes first; two nulls give 0 and the next
    // column decides.
    if (a.isNull() || b.isNull())
        return int(b.isNull()) - int(a.isNull());
    bool numeroA = false, numeroB = false;
    const double na = a.toDouble(&numeroA), nb = b.toDouble(&numeroB);
    // If either side is a string the pair is compared as text, even when both hold digits: the
    // strings "10" and "9" put "10" first, while the numbers 10 and 9 put 9 first.
    const bool texto = a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString;
    if (!texto && numeroA && numeroB)
        return na < nb ? -1 : (na > nb ? 1 : 0);
    // Trimming keeps padding blanks from separating values that are otherwise equal.
    return a.toString().trimmed().compare(b.toString().trimmed());
}

// The rows read slice by slice, put in the order of the columns given.
void impexe_Ordenar(QList<QVariantList> &linhas, const QList<int> &colunas)
{
    // The sort is stable, so rows equal in every listed column keep the order in which they were
    // read. The lambda must answer false for such rows, as std::stable_sort requires a strict
    // ordering.
    std::stable_sort(linhas.begin(), linhas.end(), [&colunas](const QVariantList &a, const QVariantList &b) {
        for (const int c : colunas)
            if (const int r = impexe_Comparar(a.at(c), b.at(c)); r != 0)
                return r < 0;
        return false;
    });
}

// The rows of a statement over the processes, read slice by slice, each
// row as its values in column order, with the columns' names.
struct TLinhasLidas
{
    // Upper-case column names, taken from the first row read; stays empty when the statement
    // returned no rows.
    QStringList Nomes;
    QList<QVariantList> Linhas;

    // The name must be in upper case and be a column of the statement: an unknown one gives index
    // -1, which is outside the row. The row number counts from 0.
    QVariant Valor(int linha, const char *campo) const
    {
        return Linhas.at(linha).at(Nomes.indexOf(QString::fromLatin1(campo)));
    }
};

// Here coluna is the key by which the processes are cut into slices, the one the statement's %1
// condition is on. Rows arrive slice after slice, so an "order by" would hold only within a slice;
// callers that need an order run impexe_Ordenar on the result.
TLinhasLidas impexe_LerPorProcessos(const QString &sql, const QString &coluna, const QList<int> &execucoes)
{
    TLinhasLidas lidas;
    LerPorFatias(AliasPadrao, sql, coluna, execucoes, [&lidas](const TConsulta &consulta) {
        const QSqlRecord registro = consulta.Registro();
        // The names are the same for every slice, so the first row supplies them once.
        // Upper-casing frees Valor from the letter case in which the database reports them.
        if (lidas.Nomes.isEmpty())
            for (int c = 0; c < registro.count(); ++c)
                lidas.Nomes.append(registro.fieldName(c).toUpper());
        QVariantList linha;
        for (int c = 0; c < registro.count(); ++c)
            linha.append(consulta.Valor(c));
        lidas.Linhas.append(linha);
    });
    return lidas;
}

// The entry's codes in RELACEXE: normal and in a simulation.
std::pair<int, int> impexe_Codigos(M modelo)
{
    // For the first six models the simulation code is the normal one plus 7, as 2 and 9; Modelo6
    // breaks the pattern with 14 and 15. Codes 6 and 13 are skipped because LayoutPermitido uses
    // them.
    switch (modelo) {
    case M::Modelo1: return {0, 7};
    case M::Modelo2: return {1, 8};
    case M::Modelo2ViaCliente: return {2, 9};
    case M::Modelo2Calculado: return {3, 10};
    case M::Modelo3: return {4, 11};
    case M::Modelo4: return {5, 12};
    case M::Modelo6: return {14, 15};
    }
    // A value outside the cases gets codes that the default RELACEXE list does not contain.
    return {-1, -1};
}

QString impexe_Reais(double valor)
{
    return QStringLiteral("R$ ") + RelAcordo::TextoMoeda(valor);
}

// A CONFLACO switch is on unless its value is N, FALSE or 0, whatever the case or surrounding
// blanks: " n " is off, while an empty text or any other word is on.
bool impexe_Ligado(const QString &sub)
{
    const QString valor = ParametroValor(QStringLiteral("CONFLACO.") + sub, impexe_Modulo, QStringLiteral("S"))
                              .toString()
                              .trimmed()
                              .toUpper();
    return !(valor == QLatin1String("N") || valor == QLatin1String("FALSE") || valor == QLatin1String("0"));
}

} // namespace

// Reads the settings once, so the object keeps the parameters as they were at its creation, and
// gives the instalment table its fields. The agreement is held, not copied out here: later methods
// read its state at the time they run.
TImpressaoPrevisaoExecucao::TImpressaoPrevisaoExecucao(TAcordoExecucao &acordo)
    : FAcordo(acordo), FquImpressao(QStringLiteral("quImpressao")), FTBM_Impressao(QStringLiteral("TBM_Impressao"))
{
    // Comma-separated report codes that may be printed; the default lists all sixteen, so nothing
    // is barred until the parameter is set.
    FRelacExe = ParametroValor(QStringLiteral("RELACEXE"), impexe_Modulo,
                               QStringLiteral("0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15"))
                    .toString();
    // Only an upper-case N, blanks aside, turns this off. ResumoCustas then clears the label and
    // the amount of the total under enforcement.
    FBaseGare = ParametroValor(QStringLiteral("BASEGARE"), impexe_Modulo, QStringLiteral("S")).toString().trimmed()
                != QLatin1String("N");
    // Without CONFLACO the switches keep the values FConf starts with. They affect Modelo6 alone,
    // in ResumoCustas and Colunas.
    if (ParametroExiste(QStringLiteral("CONFLACO"), impexe_Modulo, QString())) {
        FConf.Dare = impexe_Ligado(QStringLiteral("DARE"));
        FConf.GRU = impexe_Ligado(QStringLiteral("GRU"));
        FConf.Tramit = impexe_Ligado(QStringLiteral("TRAMIT"));
        FConf.Hono = impexe_Ligado(QStringLiteral("HONO"));
        FConf.Na1Parc = impexe_Ligado(QStringLiteral("NA1PARC"));
        FConf.Rateado = impexe_Ligado(QStringLiteral("RATEADO"));
        FConf.CarnPart = impexe_Ligado(QStringLiteral("CARNPART"));
        FConf.PrimParc = impexe_Ligado(QStringLiteral("PRIMPARC"));
        FConf.ParcRest = impexe_Ligado(QStringLiteral("PARCREST"));
        const QString nome =
            ParametroValor(QStringLiteral("CONFLACO.NOMEPARC"), impexe_Modulo, FConf.NomeParc).toString().trimmed();
        // A blank name must not wipe the heading FConf already has, since Colunas prints it as the
        // title of a column.
        if (!nome.isEmpty())
            FConf.NomeParc = nome;
    }
    // The simulation date in the titles starts as the agreement's own date.
    DataSimulacao = acordo.DataAcordo().date();

    const auto campo = [this](const char *nome, QMetaType::Type tipo) {
        FTBM_Impressao.AdicionarCampo(NovoCampo(QString::fromLatin1(nome), tipo, QString::fromLatin1(nome)));
    };
    // Each of the four printed columns is a pair: an amount that may be null and a text beside it.
    // The second is text because it carries labels such as "3ª", not bare numbers.
    for (const char *valor : {"ValorDP", "ValorRT", "ValorSoma", "ValorCG"})
        campo(valor, QMetaType::Double);
    for (const char *parcela : {"ParcDP", "ParcRT", "ParcSoma", "ParcCG"})
        campo(parcela, QMetaType::QString);
    campo("QTD", QMetaType::Int);
    campo("Parc", QMetaType::Int);
    campo("DataVenc", QMetaType::QDate);
    FTBM_Impressao.CriarDados();
}

TImpressaoPrevisaoExecucao::~TImpressaoPrevisaoExecucao() = default;

// Both codes of the model go to the check together with the simulation state, which tells which of
// the two applies to this agreement.
bool TImpressaoPrevisaoExecucao::Permitida(TModeloPrevisaoExecucao modelo) const
{
    const auto [normal, simulacao] = impexe_Codigos(modelo);
    return RelatorioPrevisaoPermitido(FRelacExe, normal, simulacao, FAcordo.Simulacao());
}

// Same check for stored layouts, which share one pair of codes whatever the layout.
bool TImpressaoPrevisaoExecucao::LayoutPermitido() const
{
    return RelatorioPrevisaoPermitido(FRelacExe, 6, 13, FAcordo.Simulacao());
}

// Processes 12 and 15 give "12,15". An agreement without processes gives "-1", so ValoresExecucao
// receives a list with an entry in it and not an empty text.
QString TImpressaoPrevisaoExecucao::Execucoes() const
{
    QStringList ids;
    for (const int id : FAcordo.Execucoes())
        ids << QString::number(id);
    return ids.isEmpty() ? QStringLiteral("-1") : ids.join(u',');
}

// The paid parts and the fees of every debt: the gross value times the
// paid fraction, the part paid as a debt by D052, and a tenth of what was
// not paid as a debt split by the process's paid fee fraction.
void TImpressaoPrevisaoExecucao::AbrirDividas()
{
    // Only the rows are kept, as the columns are addressed by position from here on.
    QList<QVariantList> linhas =
        impexe_LerPorProcessos(impexe_SQLDividas, QStringLiteral("d.ID_EXECUCAO"), FAcordo.Execucoes()).Linhas;
    // Besides the printed order, this settles which debt comes first, and with it the module,
    // taxpayer and address that Cabecalho looks up.
    impexe_Ordenar(linhas, impexe_OrdemDividas);
    // The dataset is a member and may hold an earlier reading. It is closed and stripped of its
    // fields so that they can be declared again without doubling.
    FquImpressao.Fechar();
    FquImpressao.RemoverCampos();
    const QList<std::pair<const char *, QMetaType::Type>> campos = {
        {"MODULO", QMetaType::QString}, {"INSCRICAO", QMetaType::QString}, {"IDA", QMetaType::Int},
        {"REFDIVIDA", QMetaType::Int}, {"TRIBUTO", QMetaType::QString}, {"PROCESSO", QMetaType::QString},
        {"COBRANCA", QMetaType::QString}, {"ANODEBITO", QMetaType::QString}, {"DTATUALIZACAO", QMetaType::QDate},
        {"VALORINICIAL", QMetaType::Double}, {"VALORCORRECAO", QMetaType::Double}, {"VALORMULTA", QMetaType::Double},
        {"VALORJUROS", QMetaType::Double}, {"VALORPAGO", QMetaType::Double}, {"VALORPAGODA", QMetaType::Double},
        {"VALORPAGOEX", QMetaType::Double}, {"VALORPAGOHONO", QMetaType::Double},
        {"VALORDEVIDOHONO", QMetaType::Double}, {"VALORPAGOHONOPURO", QMetaType::Double},
        {"VALORDEVIDOHONOPURO", QMetaType::Double}, {"VALORATUAL", QMetaType::Double},
    };
    for (const auto &[nome, tipo] : campos)
        FquImpressao.AdicionarCampo(NovoCampo(QString::fromLatin1(nome), tipo, QString::fromLatin1(nome)));
    FquImpressao.CriarDados();
    for (const QVariantList &linha : std::as_const(linhas)) {
        // The numbers passed to v are places in the select list of impexe_SQLDividas, counted from
        // 0. Adding or moving a column there means renumbering here and in impexe_OrdemDividas.
        const auto v = [&linha](int c) { return linha.at(c); };
        const double inicial = v(5).toDouble();
        const double multa = v(6).toDouble(), juros = v(7).toDouble(), correcao = v(8).toDouble();
        // Worked case: 800 initial, 100 fine, 60 interest and 40 correction make 1000 gross. With
        // D038 at 0.5 and D052 at 0.2, 500 is paid, 200 of it as a debt and 300 otherwise. The fee
        // base is 1000 * 0.8 / 10 = 80, and a paid fee fraction of 0.25 splits it into 20 paid and
        // 60 due.
        const double bruto = inicial + multa + juros + correcao;
        const double fracaoDA = v(14).toDouble();
        // An S in HONORARIO_PAGO means fees fully paid and overrides FRACAO_HONO. A debt without a
        // process has neither, so the fraction is 0 and the whole fee counts as due.
        const double fracaoHono = v(15).toString().trimmed() == QLatin1String("S") ? 1 : v(16).toDouble();
        const double pago = RoundDec(bruto * v(13).toDouble(), 2);
        const double pagoDA = RoundDec(bruto * fracaoDA, 2);
        const double base = bruto * (1 - fracaoDA) / 10;
        // Month 0 or none: the year alone.
        const QString mes = v(3).toInt() == 0 ? QString() : v(3).toString().trimmed();
        const QString ano = v(9).toString().trimmed();
        QString processo;
        // The left join leaves these null when the debt has no process; the text then stays empty
        // instead of showing a lone slash.
        if (!v(17).isNull())
            processo = v(17).toString().trimmed() + u'/' + v(18).toString().trimmed();
        FquImpressao.Adicionar();
        FquImpressao.DefinirValor(QStringLiteral("MODULO"), v(0).toString().trimmed());
        FquImpressao.DefinirValor(QStringLiteral("INSCRICAO"), v(1));
        FquImpressao.DefinirValor(QStringLiteral("IDA"), v(2));
        FquImpressao.DefinirValor(QStringLiteral("REFDIVIDA"), v(4));
        FquImpressao.DefinirValor(QStringLiteral("TRIBUTO"), v(19).toString().trimmed());
        FquImpressao.DefinirValor(QStringLiteral("PROCESSO"), processo);
        // Month 3 of 2019 prints as "3/2019", month 0 as "2019".
        FquImpressao.DefinirValor(QStringLiteral("COBRANCA"), mes.isEmpty() ? ano : mes + u'/' + ano);
        FquImpressao.DefinirValor(QStringLiteral("ANODEBITO"), v(10).toString().trimmed());
        FquImpressao.DefinirValor(QStringLiteral("DTATUALIZACAO"), v(11).toDate());
        FquImpressao.DefinirValor(QStringLiteral("VALORINICIAL"), inicial);
        FquImpressao.DefinirValor(QStringLiteral("VALORCORRECAO"), correcao);
        FquImpressao.DefinirValor(QStringLiteral("VALORMULTA"), multa);
        FquImpressao.DefinirValor(QStringLiteral("VALORJUROS"), juros);
        FquImpressao.DefinirValor(QStringLiteral("VALORPAGO"), pago);
        FquImpressao.DefinirValor(QStringLiteral("VALORPAGODA"), pagoDA);
        // Taken from the two rounded amounts, not from the raw fractions, so that on each row the
        // parts add up to VALORPAGO to the cent.
        FquImpressao.DefinirValor(QStringLiteral("VALORPAGOEX"), RoundDec(pago - pagoDA, 2));
        FquImpressao.DefinirValor(QStringLiteral("VALORPAGOHONO"), RoundDec(base * fracaoHono, 2));
        FquImpressao.DefinirValor(QStringLiteral("VALORDEVIDOHONO"), RoundDec(base * (1 - fracaoHono), 2));
        // These two stay unrounded so that a total over many debts can be rounded once. Three
        // debts of 33.33 with no fee paid owe 3.333 each: the rounded column sums to 9.99, this
        // one to 9.999, which rounds to 10.00.
        FquImpressao.DefinirValor(QStringLiteral("VALORPAGOHONOPURO"), base * fracaoHono);
        FquImpressao.DefinirValor(QStringLiteral("VALORDEVIDOHONOPURO"), base * (1 - fracaoHono));
        // The stored D010, not the gross computed above; the two may differ, and a null stays
        // null.
        FquImpressao.DefinirValor(QStringLiteral("VALORATUAL"), v(12));
        FquImpressao.Gravar();
    }
    // Leaves the first debt current, which is the row Cabecalho and DadosLayout take REFDIVIDA
    // from.
    FquImpressao.Primeiro();
}

// Counts the instalments of the fee schedule as it now stands, 0 when there is none; Colunas
// raises that to 1.
int TImpressaoPrevisaoExecucao::ParcelasHonorarios()
{
    return int(FAcordo.Despesa(0).Vencimentos.size());
}

// Replaces the table's contents with the given lines, in their order, and leaves the first one
// current for the report.
void TImpressaoPrevisaoExecucao::PreencherTabela(const QList<TLinhaPrevisaoExecucao> &linhas)
{
    // A missing amount is stored as null, which keeps "no instalment here" apart from an
    // instalment of zero.
    const auto valor = [](const std::optional<double> &v) { return v ? QVariant(*v) : QVariant(); };
    FTBM_Impressao.Esvaziar();
    for (const TLinhaPrevisaoExecucao &l : linhas) {
        FTBM_Impressao.Adicionar();
        // The counter belongs to the object, not to this call, so the number rises with every line
        // added; the line's own instalment count is in QTD.
        FTBM_Impressao.DefinirValor(QStringLiteral("Parc"), ++FIdOrdemParc);
        FTBM_Impressao.DefinirValor(QStringLiteral("QTD"), l.QTD);
        FTBM_Impressao.DefinirValor(QStringLiteral("ParcDP"), l.ParcDP);
        FTBM_Impressao.DefinirValor(QStringLiteral("ValorDP"), valor(l.ValorDP));
        FTBM_Impressao.DefinirValor(QStringLiteral("ParcRT"), l.ParcRT);
        FTBM_Impressao.DefinirValor(QStringLiteral("ValorRT"), valor(l.ValorRT));
        FTBM_Impressao.DefinirValor(QStringLiteral("ParcSoma"), l.ParcSoma);
        FTBM_Impressao.DefinirValor(QStringLiteral("ValorSoma"), valor(l.ValorSoma));
        FTBM_Impressao.DefinirValor(QStringLiteral("ParcCG"), l.ParcCG);
        FTBM_Impressao.DefinirValor(QStringLiteral("ValorCG"), valor(l.ValorCG));
        // An invalid QDate marks a line without a due date and is stored as null.
        FTBM_Impressao.DefinirValor(QStringLiteral("DataVenc"), l.DataVenc.isValid() ? QVariant(l.DataVenc) : QVariant());
        FTBM_Impressao.Gravar();
    }
    FTBM_Impressao.Primeiro();
}

// One line per instalment number up to the longest of the debt scheme and
// the cost carnês apart: the debt's instalment with its due date, the
// costs' instalments of that number summed, and both together.
QList<TLinhaPrevisaoExecucao> TImpressaoPrevisaoExecucao::AddValor()
{
    // The schedule of the scheme chosen in the agreement; other schemes play no part in this
    // table.
    const QList<TParcelaVencimento> debito = FAcordo.Vencimentos().Parcelas();
    int linhas = int(debito.size());
    QList<const TEsquemaDespesa *> carnes;
    for (int i = 0; i < 4; ++i) {
        const TEsquemaDespesa &d = FAcordo.Despesa(i);
        // Costs charged within the first instalment or spread over the debt are left out: the
        // second column holds just what is paid by separate carnês. The pointers kept here refer
        // to the agreement's own schemes and are used only inside this call.
        if (d.Forma == TFormaPagamento::fpCarne && d.Total > 0) {
            carnes.append(&d);
            linhas = std::max(linhas, int(d.Vencimentos.size()));
        }
    }
    QList<TLinhaPrevisaoExecucao> resultado;
    for (int n = 1; n <= linhas; ++n) {
        TLinhaPrevisaoExecucao l;
        l.QTD = n;
        if (n <= debito.size()) {
            l.ParcDP = QString::number(n) + QStringLiteral("ª");
            l.ValorDP = debito[n - 1].Valor;
            l.DataVenc = debito[n - 1].Vencimento;
        }
        for (const TEsquemaDespesa *d : carnes) {
            if (n <= d->Vencimentos.size()) {
                l.ParcRT = QString::number(n) + QStringLiteral("ª");
                // The first carnê to reach this line starts from 0 and the following ones add to
                // it; if none reaches it the value stays absent, not zero.
                l.ValorRT = RoundDec(l.ValorRT.value_or(0) + d->Vencimentos[n - 1].Valor, 2);
            }
        }
        l.ParcCG = QString::number(n) + QStringLiteral("ª");
        l.ValorCG = RoundDec(l.ValorDP.value_or(0) + l.ValorRT.value_or(0), 2);
        resultado.append(l);
    }
    return resultado;
}

// Fills FTBM_Impressao for the model. Modelo2Calculado lists the real schedules through AddValor;
// the others describe their case in an entry structure, with functions to look up instalments, and
// let GeraImpressaoPrevExecucao make the lines.
void TImpressaoPrevisaoExecucao::MontarTabela(TModeloPrevisaoExecucao modelo)
{
    if (modelo == M::Modelo2Calculado) {
        PreencherTabela(AddValor());
        return;
    }
    const QList<QPair<int, double>> previa = FAcordo.Previa();
    // Schemes are known by their number of instalments, so this size is also the key that chooses
    // the present scheme again. It must be read before the loop below changes the choice.
    const int escolhido = int(FAcordo.Vencimentos().Parcelas().size());
    TProcessaAcordo &calculadora = FAcordo.Calculadora();
    // The totals are taken by payment form: 1 is the separate carnês, 2 the first instalment, as
    // ResumoCustas labels them.
    TEntradaPrevisaoExecucao e =
        EntradaDoModelo(modelo, ParcelasHonorarios(), calculadora.GetTotalDespesas(1), calculadora.GetTotalDespesas(2),
                        int(previa.size()), escolhido);
    // Models 1 and 6 read every scheme's own instalments; the others the
    // chosen scheme's.
    QHash<int, QList<double>> esquemas;
    const bool porLinha = modelo == M::Modelo1 || modelo == M::Modelo6;
    const auto valores = [this] {
        QList<double> v;
        for (const TParcelaVencimento &p : FAcordo.Vencimentos().Parcelas())
            v << p.Valor;
        return v;
    };
    // Vencimentos() shows just the chosen scheme, so each one is chosen in turn and its amounts
    // are saved under its instalment count. With nothing chosen there would be no scheme to go
    // back to; the loop is skipped and the lookups then find no instalments.
    if (porLinha && escolhido > 0) {
        for (const auto &[parcelas, valor] : previa) {
            FAcordo.EscolherPrevia(parcelas);
            esquemas.insert(parcelas, valores());
        }
        // Without this the agreement would stay on the last scheme listed, and everything read
        // from it later would describe that one.
        FAcordo.EscolherPrevia(escolhido);
    }
    // Read after the original choice is back, so these are the chosen scheme's amounts.
    const QList<double> escolhidos = valores();
    // Instalments count from 1. For models 1 and 6, i picks the scheme; for the others it is
    // ignored. An unknown scheme gives an empty list and so no value, as does k past the end. The
    // lambdas here hold references to locals, e included, so the entry cannot be used after this
    // method returns.
    e.Venc = [&](int i, int k) -> std::optional<double> {
        const QList<double> &lista = porLinha ? esquemas[i] : escolhidos;
        if (k < 1 || k > lista.size())
            return std::nullopt;
        return lista[k - 1];
    };
    // The amount offered for the scheme of i instalments, or 0 when the agreement has no such
    // scheme.
    e.PV = [&previa](int i) {
        for (const auto &[parcelas, valor] : previa) {
            if (parcelas == i)
                return valor;
        }
        return 0.0;
    };
    const TEsquemaDespesa &honorarios = FAcordo.Despesa(0);
    // This counts the fee schemes on offer, unlike ParcelasHonorarios, which counts the
    // instalments of the chosen one.
    e.LinhasHonorarios = int(honorarios.Previa.size());
    e.TotalHonorarios = honorarios.Total;
    e.PercentualVisivel = FAcordo.PrimeiraHonorariosDiferenciada();
    e.Percentual = FAcordo.PercentualHonorarios();
    e.ParcMax1 = FAcordo.ParcMax1();
    // Reads the percentage fields through e at the time of the call, so they only need to be set
    // before the lines are generated.
    e.VencHonorarios = [&honorarios, &e](int i, int k) {
        return ParcelaHonorariosPrevisao(honorarios.Previa, honorarios.Total, i, k, e.PercentualVisivel, e.Percentual,
                                         e.ParcMax1);
    };
    PreencherTabela(GeraImpressaoPrevExecucao(e));
}

// Builds the cost summary, four expense columns against payment forms, as ready texts. Nothing is
// kept in the object, but the amounts follow the scheme chosen at the time of the call.
TResumoCustasExecucao TImpressaoPrevisaoExecucao::ResumoCustas(TModeloPrevisaoExecucao modelo)
{
    TResumoCustasExecucao r;
    TProcessaAcordo &c = FAcordo.Calculadora();
    const std::unique_ptr<IValoresExecucao> valores = ValoresExecucao(u',', Execucoes());
    const double emExecucao = valores->ValorTotalEmExecucao();
    // The report's columns: GARE, GRU, court costs, fees.
    const int despesa[4] = {1, 2, 3, 0};
    // Both arrays follow the report's column order, not the agreement's expense numbers; the
    // despesa array translates, so column 3, the fees, reads expense 0.
    const double totais[4] = {c.Gare(), c.GRU(), c.Tramitacoes(), c.Honorarios()};
    // The first three come from the expense accounts. The fee entry is a tenth of the value under
    // enforcement less what ValorHonorarios returns: 5000 and 300 give 500 - 300 = 200.
    const double pagos[4] = {
        valores->ValorDespesaConta(IValoresExecucao::TodasAsExecucoes, 23, true),
        valores->ValorDespesaConta(IValoresExecucao::TodasAsExecucoes, 24, true),
        valores->ValorDespesaConta(IValoresExecucao::TodasAsExecucoes, IValoresExecucao::TodasAsContas, true),
        RoundDec(emExecucao / 10 - valores->ValorHonorarios(IValoresExecucao::TodasAsExecucoes), 2),
    };
    for (int col = 0; col < 4; ++col) {
        const TEsquemaDespesa &d = FAcordo.Despesa(despesa[col]);
        r.Totais[col] = impexe_Reais(totais[col]);
        r.Pagos[col] = impexe_Reais(pagos[col]);
        const QString valor = impexe_Reais(d.Total);
        // An expense has one payment form, so its total lands in a single row of its column. Any
        // form other than carnê or first instalment goes to the spread row.
        switch (d.Forma) {
        case TFormaPagamento::fpCarne: r.Guia[col] = valor; break;
        case TFormaPagamento::fpParcela: r.Primeira[col] = valor; break;
        default: r.Rateio[col] = valor; break;
        }
    }
    r.TotalGuia = impexe_Reais(c.GetTotalDespesas(1));
    r.TotalPrimeira = impexe_Reais(c.GetTotalDespesas(2));
    r.TotalRateio = impexe_Reais(c.GetTotalDespesas(3));
    r.TotalEmExecucao = RelAcordo::TextoMoeda(emExecucao);
    // Debt plus the costs paid by carnê and with the first instalment: 1000, 50 and 30 give 1080.
    // The spread costs show in their own total and are not added here.
    const double total = FAcordo.ValorDebito() + c.GetTotalDespesas(1) + c.GetTotalDespesas(2);
    r.Total = impexe_Reais(total);
    // Amount of the one-instalment scheme; stays 0 if the agreement offers none.
    double unica = 0;
    for (const auto &[parcelas, valor] : FAcordo.Previa()) {
        if (parcelas == 1)
            unica = valor;
    }
    r.TotalAVista = impexe_Reais(unica + c.GetTotalDespesas(1) + c.GetTotalDespesas(2));
    // The formatted texts are compared, not the doubles, so a difference too small to be printed
    // does not bring up a second, identical-looking total. The two Modelo2 prints leave the line
    // out in any case.
    r.MostrarTotalAVista = r.TotalAVista != r.Total && modelo != M::Modelo2 && modelo != M::Modelo2ViaCliente;
    if (modelo == M::Modelo2ViaCliente)
        r.RotuloTotal = QStringLiteral("Valor Total Parcelado =");
    if (!FBaseGare) {
        r.RotuloBase.clear();
        r.TotalEmExecucao.clear();
    }
    // The other models keep the columns and rows the summary structure starts with.
    if (modelo == M::Modelo6) {
        r.Colunas = {FConf.Dare, FConf.GRU, FConf.Tramit, FConf.Hono};
        r.LinhaPrimeira = FConf.Na1Parc;
        r.LinhaRateio = FConf.Rateado;
        r.LinhaGuia = FConf.CarnPart;
    }
    return r;
}

// Decides titles, visibility and positions of the table's columns. It starts from the structure's
// defaults, so a case sets only what its model changes.
TColunasPrevisaoExecucao TImpressaoPrevisaoExecucao::Colunas(TModeloPrevisaoExecucao modelo)
{
    TColunasPrevisaoExecucao c;
    c.CorrecaoMultaJuros = Detalhada;
    TProcessaAcordo &calc = FAcordo.Calculadora();
    const double guia = calc.GetTotalDespesas(1);
    const double primeira = calc.GetTotalDespesas(2);
    // An agreement without a fee schedule is treated as having one fee instalment, which makes h
    // == 1 cover both.
    const int h = std::max(1, ParcelasHonorarios());
    // True when no cost falls on the first instalment or the fees are not split. Models 1 and 2
    // then hide the DP column and give the RT column the first-instalment title.
    const bool semPrimeira = primeira == 0 || h == 1;
    switch (modelo) {
    case M::Modelo1:
    case M::Modelo2:
    case M::Modelo2ViaCliente:
        if (semPrimeira) {
            c.DP.Visivel = false;
            c.RT.Titulo = modelo == M::Modelo1 ? QStringLiteral("Primeira Parcela") : QStringLiteral("Primeira(s) Parcela(s)");
        }
        c.CG.Titulo = QStringLiteral("Valor da Última Parcela");
        c.Numero = modelo == M::Modelo1;
        c.ValoresDivida = modelo != M::Modelo2ViaCliente;
        break;
    case M::Modelo3:
        if (primeira == 0) {
            c.DP.Titulo = QStringLiteral("Parcela(s) do Débito Principal");
            c.RT.Visivel = false;
        }
        c.Soma.Visivel = false;
        c.Soma.Valores = false;
        c.Numero = false;
        c.RT.Titulo = QStringLiteral("Parcela(s) Restante(s)");
        break;
    case M::Modelo4:
    case M::Modelo2Calculado:
        c.DP.Titulo = QStringLiteral("Parcela(s) do Débito Principal");
        // Expense 1 is named in the title just when it is paid by carnê, the same condition under
        // which AddValor adds it to this column.
        c.RT.Titulo = FAcordo.Despesa(1).Forma != TFormaPagamento::fpCarne ? QStringLiteral("Custas (Hono.+ Tram.)")
                                                                          : QStringLiteral("Custas (Hono.+ Tram.+ GARE)");
        c.CG.Titulo = QStringLiteral("Total (Débito + Custas)");
        c.Soma.Visivel = false;
        c.Soma.Valores = false;
        // Due dates are shown for Modelo2Calculado, whose lines AddValor fills with the debt's
        // dates, and hidden for Modelo4.
        c.Vencimento.Visivel = c.Vencimento.Valores = modelo == M::Modelo2Calculado;
        break;
    case M::Modelo6:
        // Nothing by carnê, something on the first instalment and unsplit fees: one
        // first-instalment column is enough and the positions stay as they are.
        if (guia == 0 && primeira > 0 && h == 1) {
            c.DP.Visivel = false;
            c.RT.Titulo = QStringLiteral("Primeira Parcela");
        } else {
            c.DP.Titulo = QStringLiteral("Honorários (Guia à Parte)");
            c.RT.Titulo = QStringLiteral("Primeira Parcela");
            // The four positions are saved first because they are exchanged in a ring, and
            // assigning directly would overwrite one still needed. If DP, RT, Soma and CG stood at
            // 10, 20, 30 and 40, they end at 20, 30, 40 and 10.
            const double dp = c.DP.X, rt = c.RT.X, soma = c.Soma.X, cg = c.CG.X;
            c.RT.X = soma;
            c.Soma.X = cg;
            c.CG.X = dp;
            c.DP.X = rt;
            // The fee's first instalment gets its own column only if the fees are paid by carnê.
            c.CG.Visivel = c.CG.Valores = FAcordo.Despesa(0).Forma == TFormaPagamento::fpCarne;
            c.CG.Titulo = QStringLiteral("1° Parcela(Honorário)");
        }
        // Set after both branches, so the CONFLACO switches have the last word on these two
        // columns whatever was chosen above.
        c.RT.Visivel = c.RT.Valores = FConf.PrimParc;
        c.Soma.Visivel = c.Soma.Valores = FConf.ParcRest;
        c.Soma.Titulo = FConf.NomeParc;
        break;
    }
    return c;
}

// Needs AbrirDividas to have run, since module and debt come from the current row of FquImpressao.
// With no debts the module comes from the agreement's opening data and the debt number is 0.
TCabecalhoPrevisao TImpressaoPrevisaoExecucao::Cabecalho()
{
    TCabecalhoPrevisao c;
    const QString inscricao = FAcordo.Abertura().Inscricao;
    const QString modulo = FquImpressao.Quantidade() > 0 ? FquImpressao.Valor(QStringLiteral("MODULO")).toString()
                                                         : FAcordo.Abertura().Modulo;
    c.Inscricao = LinhaInscricao(inscricao, modulo);
    c.Titulo = TituloPrevisao(FAcordo.Simulacao(), DataSimulacao, Formula, Info.Usuario);
    c.Responsavel = Responsavel;
    const int divida = FquImpressao.Quantidade() > 0 ? FquImpressao.Valor(QStringLiteral("REFDIVIDA")).toInt() : 0;
    // For this module the debt leads through D019 to a DRYX_MOBILIARIO record, and name and
    // address both come from what SucessorAtual gives for it. The return skips the lookup by
    // person that serves the other modules.
    if (modulo.trimmed() == QLatin1String("PONF")) {
        const QVariant empresa = ValorUnicoSQL(
            AliasPadrao,
            QStringLiteral("select m.REFERENCIAL from KOLT_LDIVIDA d join DRYX_MOBILIARIO m on (m.M000 = d.D019) "
                           "where d.D000 = :DIVIDA"),
            {{QStringLiteral("DIVIDA"), divida}});
        const TSucessorAtual atual = SucessorAtual(empresa.toInt());
        c.Contribuinte = atual.Contribuinte;
        c.Endereco = atual.Endereco;
        c.Bairro = atual.Bairro;
        c.Cidade = atual.Cidade;
        c.Estado = atual.Estado;
        return c;
    }
    c.Contribuinte = ValorUnicoSQL(AliasPadrao,
                                   QStringLiteral("select p.NOME_RAZAO from KOLT_LDIVIDA d join ROJ_PESSOA p on "
                                                  "(p.ID_PESSOA = d.D011) where d.D000 = :DIVIDA"),
                                   {{QStringLiteral("DIVIDA"), divida}})
                         .toString()
                         .trimmed();
    const TEnderecoDivida e = EnderecoDivida(divida);
    // The number is joined on only when there is one: "Rua A, N° 12", otherwise "Rua A" without a
    // dangling comma.
    c.Endereco = e.Numero.isEmpty() ? e.Endereco : e.Endereco + QStringLiteral(", N° ") + e.Numero;
    c.Bairro = e.Bairro;
    c.Cidade = e.Cidade;
    c.Estado = e.Estado;
    return c;
}

// The first two calls fill the datasets and must stay ahead of the report's creation, as Cabecalho
// reads the debts. C++ does not fix the order in which the arguments are evaluated, so Cabecalho,
// Colunas and ResumoCustas must not come to depend on one another.
std::unique_ptr<TrelPrevAcordoExecucao> TImpressaoPrevisaoExecucao::CriarModelo(TModeloPrevisaoExecucao modelo)
{
    AbrirDividas();
    MontarTabela(modelo);
    return std::make_unique<TrelPrevAcordoExecucao>(FquImpressao, FTBM_Impressao, Cabecalho(), Colunas(modelo),
                                                    ResumoCustas(modelo));
}

// The window receives the prepared pages; the report object itself is destroyed when this method
// returns.
void TImpressaoPrevisaoExecucao::Imprimir(TModeloPrevisaoExecucao modelo)
{
    const std::unique_ptr<TrelPrevAcordoExecucao> relatorio = CriarModelo(modelo);
    JanelasImpressao()->Visualizar(relatorio->Relatorio().PrepararPaginas());
}

namespace {

// Makes an empty dataset whose fields stand in the order given. That order matters, because
// impexe_Linha writes by position.
std::unique_ptr<TConjuntoDados> impexe_Tabela(const char *nome, const QList<std::pair<const char *, QMetaType::Type>> &campos)
{
    auto dados = std::make_unique<TConjuntoDados>(QString::fromLatin1(nome));
    for (const auto &[campo, tipo] : campos)
        dados->AdicionarCampo(NovoCampo(QString::fromLatin1(campo), tipo, QString::fromLatin1(campo)));
    dados->CriarDados();
    return dados;
}

// Adds one row, matching values to fields by position. A shorter list leaves the last fields
// unset; a longer one would address fields that do not exist.
void impexe_Linha(TConjuntoDados &dados, const QVariantList &valores)
{
    dados.Adicionar();
    for (int i = 0; i < valores.size(); ++i)
        dados.DefinirValor(i, valores[i]);
    dados.Gravar();
}

// The processes of the agreement with their totals, one row each, over
// their filed debts: amendments not reversed (kind 0 adds, the others
// take off), the seizure release of an open seizure and whether a debt
// of the process is in an agreement. %1 the condition on the processes.
const QString impexe_SQLExecucoes = QStringLiteral(
    "select e.ID_EXECUCAO, max(v.NR_VARA) as VARA, e.PR_EXECUCAO, e.PR_EXECUCAO_ANO, e.PT_FORUM, e.PT_FORUM_ANO, "
    "e.SEQUENCIA, e.SEQUENCIA_ANO, coalesce(e.ID_MESTRE, e.ID_EXECUCAO) as ID_MESTRE, "
    "max(p.NOME_RAZAO) as CONTRIBUINTE, "
    // "+ 0": the least key is found by the filter's index, not by a walk of the primary key.
    "max((select min(en.ID_ENDERECO + 0) from ROJ_ENDERECO en where en.ID_PESSOA = d.D011 and en.PRINCIPAL = 1)) "
    "as ENDERECO_PRINCIPAL, "
    "case when coalesce(e.ID_MESTRE, e.ID_EXECUCAO) <> e.ID_EXECUCAO then 0 "
    "when (select count(1) from KOLT_EXECUCAO m where m.ID_MESTRE = e.ID_EXECUCAO) > 1 then 1 else 2 end "
    "as TIPOAPENSAMENTO, "
    "(select count(1) from KOLT_EXECUCAO a where a.ID_MESTRE = e.ID_EXECUCAO and a.STATUS = 0) as QTDEAPENSADOS, "
    "sum(coalesce(d.D009, 0)) as VL_INICIAL, sum(coalesce(d.D034, 0)) as VL_MULTA, "
    "sum(coalesce(d.D035, 0)) as VL_JUROS, sum(coalesce(d.D036, 0)) as VL_CORRECAO, "
    "sum(coalesce((select sum(case when ad.TIPO_LANCAMENTO = 0 then ad.VALOR else -ad.VALOR end) "
    "from KOLT_DETALHE_ADITAMENTOS ad where ad.REF_LDIVIDA = d.D000 and coalesce(ad.ESTORNO, 'N') = 'N'), 0)) "
    "as VL_ADITAMENTOS, "
    "sum(coalesce(d.D034, 0) + coalesce(d.D035, 0) + coalesce(d.D036, 0) + coalesce(d.D009, 0) "
    "- coalesce(d.D010, 0)) as VL_PAG_DESC, "
    "sum(coalesce(d.D010, 0)) as VL_ATUALIZADO, "
    "e.VL_AJUIZADO, e.VL_AJUIZADO_MULTA, e.VL_AJUIZADO_JUROS, e.VL_AJUIZADO_CORRECAO, "
    "max((select max(pd.LIBERAR_ACORDO) from KOLT_PENHORA_DETALHE pd join KOLT_PENHORA pe "
    "on (pe.ID_PENHORA = pd.ID_PENHORA) where pd.ID_DIVIDA = d.D000 and pe.ST_PENHORA = 0)) as STATUSPENHORA, "
    "case when exists (select 1 from KOLT_LDIVIDA x where x.ID_EXECUCAO = e.ID_EXECUCAO and x.D029 = 1) "
    "then 1 else 0 end as TEMACORDIV "
    "from KOLT_LDIVIDA d join KOLT_EXECUCAO e on (e.ID_EXECUCAO = d.ID_EXECUCAO) "
    "left join KOLT_VARAS v on (v.ID_VARA = e.ID_VARA) "
    "left join ROJ_PESSOA p on (p.ID_PESSOA = d.D011) "
    "where %1 and d.D016 <> 'N' "
    "group by e.ID_EXECUCAO, e.PR_EXECUCAO, e.PR_EXECUCAO_ANO, e.PT_FORUM, e.PT_FORUM_ANO, e.SEQUENCIA, "
    "e.SEQUENCIA_ANO, e.ID_MESTRE, e.VL_AJUIZADO, e.VL_AJUIZADO_MULTA, e.VL_AJUIZADO_JUROS, e.VL_AJUIZADO_CORRECAO");

// "número/ano", an empty part as empty text.
QString impexe_ComAno(const QVariant &numero, const QVariant &ano)
{
    // The slash is put in even when a part is missing: 123 and 2015 give "123/2015", a null year
    // "123/", two nulls "/".
    return (numero.isNull() ? QString() : numero.toString().trimmed()) + u'/' + (ano.isNull() ? QString() : ano.toString());
}

// Builds the process dataset for the layouts, one row per process with at least one debt that
// passes the statement's filter; a process without any is absent.
std::unique_ptr<TConjuntoDados> impexe_Execucoes(const QList<int> &execucoes)
{
    auto dados = impexe_Tabela(
        "Qu_ExecucaoImp",
        {{"VARA", QMetaType::Int}, {"ID_EXECUCAO", QMetaType::Int}, {"PR_EXECUCAO", QMetaType::QString},
         {"PR_EXECUCAO_ANO", QMetaType::Int}, {"PT_FORUM", QMetaType::Int}, {"PT_FORUM_ANO", QMetaType::Int},
         {"SEQUENCIA", QMetaType::Int}, {"SEQUENCIA_ANO", QMetaType::Int}, {"PROTOCOLO", QMetaType::QString},
         {"PROCESSO", QMetaType::QString}, {"NUMSEQUENCIA", QMetaType::QString}, {"ID_MESTRE", QMetaType::Int},
         {"CONTRIBUINTE", QMetaType::QString}, {"P016", QMetaType::Int}, {"TIPOAPENSAMENTO", QMetaType::Int},
         {"QTDEAPENSADOS", QMetaType::Int}, {"VL_INICIAL", QMetaType::Double}, {"VL_MULTA", QMetaType::Double},
         {"VL_JUROS", QMetaType::Double}, {"VL_CORRECAO", QMetaType::Double}, {"VL_ADITAMENTOS", QMetaType::Double},
         {"VL_PAG_DESC", QMetaType::Double}, {"VL_ATUALIZADO", QMetaType::Double}, {"VL_AJUIZADO", QMetaType::Double},
         {"VL_AJUIZADO_MULTA", QMetaType::Double}, {"VL_AJUIZADO_JUROS", QMetaType::Double},
         {"VL_AJUIZADO_CORRECAO", QMetaType::Double}, {"STATUSPENHORA", QMetaType::Int}, {"TEMACORDIV", QMetaType::Int}});
    // Grouping survives the slicing because the slices are cut by process id, so the debts of one
    // process are summed in the same slice.
    TLinhasLidas lidas = impexe_LerPorProcessos(impexe_SQLExecucoes, QStringLiteral("d.ID_EXECUCAO"), execucoes);
    // In the order of PR_EXECUCAO, PR_EXECUCAO_ANO, ID_EXECUCAO.
    QList<int> ordem;
    // Positions are looked up by name, so the select list can change freely. When no row was read
    // they are all -1, which does no harm: sorting an empty list compares nothing.
    for (const char *campo : {"PR_EXECUCAO", "PR_EXECUCAO_ANO", "ID_EXECUCAO"})
        ordem.append(lidas.Nomes.indexOf(QString::fromLatin1(campo)));
    impexe_Ordenar(lidas.Linhas, ordem);
    for (int i = 0; i < lidas.Linhas.size(); ++i) {
        const auto v = [&lidas, i](const char *campo) { return lidas.Valor(i, campo); };
        const QVariant endereco = v("ENDERECO_PRINCIPAL");
        // These values must stay in step, one for one, with the field list at the top of this
        // function. P016 takes the shifted address id, so address 57 becomes 90000057, and a
        // debtor with no main address keeps a null.
        impexe_Linha(*dados,
                     {v("VARA"), v("ID_EXECUCAO"), v("PR_EXECUCAO"), v("PR_EXECUCAO_ANO"), v("PT_FORUM"), v("PT_FORUM_ANO"),
                      v("SEQUENCIA"), v("SEQUENCIA_ANO"), impexe_ComAno(v("PT_FORUM"), v("PT_FORUM_ANO")),
                      impexe_ComAno(v("PR_EXECUCAO"), v("PR_EXECUCAO_ANO")),
                      impexe_ComAno(v("SEQUENCIA"), v("SEQUENCIA_ANO")), v("ID_MESTRE"), v("CONTRIBUINTE"),
                      // the debtor's main address as the address lists number it
                      endereco.isNull() ? QVariant() : QVariant(endereco.toInt() + 90000000), v("TIPOAPENSAMENTO"),
                      v("QTDEAPENSADOS"), v("VL_INICIAL"), v("VL_MULTA"), v("VL_JUROS"), v("VL_CORRECAO"),
                      v("VL_ADITAMENTOS"), v("VL_PAG_DESC"), v("VL_ATUALIZADO"), v("VL_AJUIZADO"), v("VL_AJUIZADO_MULTA"),
                      v("VL_AJUIZADO_JUROS"), v("VL_AJUIZADO_CORRECAO"), v("STATUSPENHORA"), v("TEMACORDIV")});
    }
    dados->Primeiro();
    return dados;
}

// One row per scheme offered: number of instalments and amount. An empty list still gives a
// dataset with its fields, so a layout can bind to it.
std::unique_ptr<TConjuntoDados> impexe_Previa(const char *nome, const QList<QPair<int, double>> &previa)
{
    auto dados = impexe_Tabela(nome, {{"Parcelas", QMetaType::Int}, {"Valor", QMetaType::Double}});
    for (const auto &[parcelas, valor] : previa)
        impexe_Linha(*dados, {parcelas, valor});
    dados->Primeiro();
    return dados;
}

// One row per instalment of a schedule, in its order; an empty schedule likewise gives a dataset
// with fields and no rows.
std::unique_ptr<TConjuntoDados> impexe_Vencimentos(const char *nome, const QList<TParcelaVencimento> &parcelas)
{
    auto dados = impexe_Tabela(nome, {{"Parcela", QMetaType::Int}, {"Vencimento", QMetaType::QDate},
                                      {"Valor", QMetaType::Double}, {"ValorOriginal", QMetaType::Double}});
    for (const TParcelaVencimento &p : parcelas)
        impexe_Linha(*dados, {p.Parcela, p.Vencimento, p.Valor, p.ValorOriginal});
    dados->Primeiro();
    return dados;
}

} // namespace

// The pointers returned stay the property of this object: FquImpressao is a member and the rest
// belong to FDadosLayout. The caller must not delete them, nor use them after the next call or
// after this object is gone.
QList<TConjuntoDados *> TImpressaoPrevisaoExecucao::DadosLayout()
{
    AbrirDividas();
    // Destroys the datasets of the previous call, and with them the pointers it returned.
    FDadosLayout.clear();
    const QList<QPair<int, double>> previa = FAcordo.Previa();
    // Taken before the loop chooses other schemes; its size tells which scheme is the chosen one.
    const QList<TParcelaVencimento> escolhidas = FAcordo.Vencimentos().Parcelas();
    const int escolhido = int(escolhidas.size());

    // Every instalment of every debt scheme, the chosen one marked.
    auto rel = impexe_Tabela("TBM_ImpressaoRel", {{"Valor", QMetaType::Double}, {"QTD", QMetaType::Int},
                                                  {"Parcela", QMetaType::Int}, {"Vencimento", QMetaType::QDate},
                                                  {"ValorOriginal", QMetaType::Double}, {"Selecionado", QMetaType::Bool}});
    // Each scheme is chosen in turn to read its instalments. Valor is the instalment's own amount,
    // while ValorOriginal repeats the amount listed for the scheme; with 3 chosen, the three rows
    // whose QTD is 3 are the ones marked.
    for (const auto &[parcelas, valor] : previa) {
        FAcordo.EscolherPrevia(parcelas);
        for (const TParcelaVencimento &p : FAcordo.Vencimentos().Parcelas())
            impexe_Linha(*rel, {p.Valor, parcelas, p.Parcela, p.Vencimento, valor, parcelas == escolhido});
    }
    // Goes back to the chosen scheme before tbm_Vencimentos is filled from Vencimentos() further
    // down.
    if (escolhido > 0)
        FAcordo.EscolherPrevia(escolhido);
    rel->Primeiro();
    // The fee schemes as their schedules give them.
    const TEsquemaDespesa &honorarios = FAcordo.Despesa(0);
    auto relHono = impexe_Tabela("TBM_ImpressaoRelHono",
                                 {{"Valor", QMetaType::Double}, {"QTD", QMetaType::Int}, {"Parcela", QMetaType::Int},
                                  {"Vencimento", QMetaType::QDate}, {"ValorOriginal", QMetaType::Double},
                                  {"Selecionado", QMetaType::Bool}});
    const int honoEscolhido = int(honorarios.Vencimentos.size());
    // Fee schemes need no switching: ParcelaHonorariosPrevisao works out any instalment from the
    // list of schemes, the total and the percentage settings. An instalment it has no value for is
    // written as 0.
    for (const auto &[parcelas, valor] : honorarios.Previa) {
        for (int k = 1; k <= parcelas; ++k) {
            const double v = ParcelaHonorariosPrevisao(honorarios.Previa, honorarios.Total, parcelas, k,
                                                       FAcordo.PrimeiraHonorariosDiferenciada(),
                                                       FAcordo.PercentualHonorarios(), FAcordo.ParcMax1())
                                 .value_or(0);
            // Due dates exist for the chosen fee schedule alone and are lent to the other schemes.
            // With 3 chosen, instalments 4 and 5 of a scheme of 5 get an invalid date.
            const QDate vencimento = k <= honorarios.Vencimentos.size() ? honorarios.Vencimentos[k - 1].Vencimento : QDate();
            impexe_Linha(*relHono, {v, parcelas, k, vencimento, v, parcelas == honoEscolhido});
        }
    }
    relHono->Primeiro();

    auto endereco = impexe_Tabela("Qu_Endereco", {{"endereco", QMetaType::QString}, {"Bairro", QMetaType::QString},
                                                  {"Cidade", QMetaType::QString}, {"Estado", QMetaType::QString},
                                                  {"numero", QMetaType::QString}});
    const int divida = FquImpressao.Quantidade() > 0 ? FquImpressao.Valor(QStringLiteral("REFDIVIDA")).toInt() : 0;
    const TEnderecoDivida e = EnderecoDivida(divida);
    impexe_Linha(*endereco, {e.Endereco, e.Bairro, e.Cidade, e.Estado, e.Numero});

    // The titles and totals of this print.
    TProcessaAcordo &c = FAcordo.Calculadora();
    auto diversos = impexe_Tabela(
        "tbm_DadosDiversos",
        {{"TITULO", QMetaType::QString}, {"RESPONSAVEL", QMetaType::QString}, {"GUIAGARE", QMetaType::Double},
         {"PRIMEIRAGARE", QMetaType::Double}, {"RATEIOGARE", QMetaType::Double}, {"GUIATRAMIT", QMetaType::Double},
         {"PRIMEIRATRAMIT", QMetaType::Double}, {"RATEIOTRAMIT", QMetaType::Double}, {"GUIAHONO", QMetaType::Double},
         {"PRIMEIRAHONO", QMetaType::Double}, {"RATEIOHONO", QMetaType::Double}, {"GARE", QMetaType::Double},
         {"TRAMITACAO", QMetaType::Double}, {"HONORARIO", QMetaType::Double}, {"GUIA", QMetaType::Double},
         {"PRIMEIRA", QMetaType::Double}, {"RATEIO", QMetaType::Double}, {"TOTAL", QMetaType::Double},
         {"TOTALAVISTA", QMetaType::Double}, {"PARCELAS_SELECIONADAS", QMetaType::Int}, {"CodFormula", QMetaType::Int},
         {"NomeFormula", QMetaType::QString}});
    // Yields the expense's total under the form it is paid in and null under the others, so of the
    // three cells of each expense at most one is filled.
    const auto porForma = [this](int despesa, TFormaPagamento forma) {
        const TEsquemaDespesa &d = FAcordo.Despesa(despesa);
        return d.Forma == forma ? QVariant(d.Total) : QVariant();
    };
    // As in ResumoCustas, the cash total rests on the one-instalment scheme and counts 0 for it if
    // there is none.
    double unica = 0;
    for (const auto &[parcelas, valor] : previa) {
        if (parcelas == 1)
            unica = valor;
    }
    // A simulation uses the title of the built-in models; a real agreement gets its own wording,
    // without the simulation date.
    const QString titulo = FAcordo.Simulacao()
                               ? TituloPrevisao(true, DataSimulacao, Formula, Info.Usuario)
                               : QStringLiteral("Previsão do acordo ") + Formula + QStringLiteral("  ") + Info.Usuario;
    using F = TFormaPagamento;
    // Order and number of values must match the field list above. With a debt of 1000, 50 by
    // carnê, 30 on the first instalment and a single payment of 950, TOTAL is 1080 and TOTALAVISTA
    // 1030.
    impexe_Linha(*diversos,
                 {titulo, Responsavel, porForma(1, F::fpCarne), porForma(1, F::fpParcela), porForma(1, F::fpRateio),
                  porForma(3, F::fpCarne), porForma(3, F::fpParcela), porForma(3, F::fpRateio), porForma(0, F::fpCarne),
                  porForma(0, F::fpParcela), porForma(0, F::fpRateio), c.Gare(), c.Tramitacoes(), c.Honorarios(),
                  c.GetTotalDespesas(1), c.GetTotalDespesas(2), c.GetTotalDespesas(3),
                  RoundDec(FAcordo.ValorDebito() + c.GetTotalDespesas(1) + c.GetTotalDespesas(2), 2),
                  RoundDec(c.GetTotalDespesas(1) + unica + c.GetTotalDespesas(2), 2), escolhido, FAcordo.Formula(),
                  Formula});

    // The order of these calls is the order of the list returned, and the insertion at the end
    // counts on the last two being the instalment tables.
    FDadosLayout.push_back(impexe_Previa("tbm_Previa", previa));
    FDadosLayout.push_back(impexe_Previa("tbm_PreviaGare", FAcordo.Despesa(1).Previa));
    FDadosLayout.push_back(impexe_Previa("tbm_PreviaTramitacoes", FAcordo.Despesa(3).Previa));
    FDadosLayout.push_back(impexe_Vencimentos("tbm_Vencimentos", FAcordo.Vencimentos().Parcelas()));
    FDadosLayout.push_back(impexe_Vencimentos("tbm_VencimentosGare", FAcordo.Despesa(1).Vencimentos));
    FDadosLayout.push_back(impexe_Vencimentos("tbm_VencimentosTramitacoes", FAcordo.Despesa(3).Vencimentos));
    FDadosLayout.push_back(std::move(endereco));
    FDadosLayout.push_back(std::move(diversos));
    FDadosLayout.push_back(impexe_Execucoes(FAcordo.Execucoes()));
    FDadosLayout.push_back(std::move(rel));
    FDadosLayout.push_back(std::move(relHono));
    QList<TConjuntoDados *> lista;
    // The datasets live on the heap, so these addresses hold even if the vector moves its
    // pointers.
    for (const auto &dados : FDadosLayout)
        lista.append(dados.get());
    // Places the debts after the processes and before TBM_ImpressaoRel and TBM_ImpressaoRelHono. A
    // dataset added at the end of the list would shift this place.
    lista.insert(lista.size() - 2, &FquImpressao);
    return lista;
}

// Records in the audit trail that a stored layout was printed, with its code and description.
void TImpressaoPrevisaoExecucao::AuditarLayout(int idLayout)
{
    // An id of 0 or below names no stored layout, so nothing is recorded.
    if (idLayout <= 0)
        return;
    // The description is looked up at this moment, so the entry keeps the name the layout had when
    // printed. If it is empty the entry still carries the code, as in "[12] - []".
    const QString descricao =
        ValorUnicoSQL(AliasPadrao,
                      QStringLiteral("select DESCRICAO from UVE_RELATORIOS_ESPECIFICOS where MODULO = :MODULO and "
                                     "REFERENCIAL = :REFERENCIAL"),
                      {{QStringLiteral("MODULO"), impexe_Modulo}, {QStringLiteral("REFERENCIAL"), idLayout}})
            .toString()
            .trimmed();
    TAuditoria auditoria;
    auditoria.Auditar(QStringLiteral("Imprimiu relatório de previsão de acordo de código [") + QString::number(idLayout)
                      + QStringLiteral("] - [") + descricao + QStringLiteral("]"));
}
