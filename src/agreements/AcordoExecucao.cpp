/*
 * Takes an agreement over debts in court collection from the list of processes to its instalments.
 * ListarProcessos() fills FProcessos and the initial selection, Confirmar() checks that selection,
 * turns it into FDividas and creates FCalculadora, and the expense and agreement steps then work
 * on that calculator, so they need a Confirmar() that returned true. Refusals leave as ERecusa
 * exceptions, while impediments and update notices wait in members to be fetched. In a simulation,
 * IniciarSimulacao() opens a transaction that the object holds until its destruction and never
 * confirms.
 */
#include "AcordoExecucao.h"

#include "Acessos.h"
#include "AjudaAcordo.h"
#include "AtualizaDivida.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "DepositoJudicial.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "FormulaGuia.h"
#include "FuncoesDB.h"
#include "FuncoesDatas.h"
#include "FuncoesDivida.h"
#include "FuncoesMatematicas.h"
#include "FuncoesTexto.h"
#include "Parametros.h"
#include "ParametrosDividas.h"
#include "ParametrosPagamentos.h"
#include "ProcessaAcordo.h"
#include "SimulacaoAcordo.h"

#include <QLocale>
#include <QStringList>

#include <initializer_list>
#include <optional>
#include <utility>

namespace acordoExecucao {

const QString Modulo = QStringLiteral("KOLT");
const QString Atencao = QStringLiteral("Atenção");
const QString TituloJanela = QStringLiteral("Acordo de Execução Fiscal");

// The trimmed text is compared elsewhere with u"S" or u"N" exactly, so a lower-case "s" does not
// count as "S".
QString Texto(const QString &codigo, const QString &padrao)
{
    return ParametroValor(codigo, Modulo, padrao).toString().trimmed();
}

// The default stands in for a parameter without a value, not for a bad one: with the default "1",
// a stored "abc" gives 0, because the conversion fails after the default has been passed over.
int Inteiro(const QString &codigo, const QString &padrao)
{
    bool ok = false;
    const int valor = Texto(codigo, padrao).toInt(&ok);
    return ok ? valor : 0;
}

// Accepts a decimal comma or point whatever the machine's locale: "12,5" becomes "12.5" and then
// 12.5. Text that still does not parse gives 0.
double Numero(const QString &codigo, const QString &padrao)
{
    return QLocale::c().toDouble(Texto(codigo, padrao).replace(QLatin1Char(','), QLatin1Char('.')));
}

// Being marked as not returning lets callers end on a refusal without a return value, as
// ChecaFormInfo() does.
[[noreturn]] void Recusar(const QString &texto, const QString &titulo = Atencao)
{
    throw ERecusa(titulo, texto);
}

// The processes of the debt filter, one row each, only those without an
// agreement carnê, over their open debts, with their signed amendments
// (launched positive, the rest negative) and the court's number. Written
// once; TConsulta adapts it to the server.
const QString SQLProcessos = QStringLiteral(
    "select e.ID_EXECUCAO, e.PR_EXECUCAO, e.PR_EXECUCAO_ANO, e.PT_FORUM, e.PT_FORUM_ANO, e.ID_LOTE, "
    "e.SEQUENCIA, e.SEQUENCIA_ANO, coalesce(e.ID_MESTRE, e.ID_EXECUCAO) as ID_MESTRE, e.VL_AJUIZADO, "
    "max(p.NOME_RAZAO) as CONTRIBUINTE, "
    "case when coalesce(e.ID_MESTRE, e.ID_EXECUCAO) <> e.ID_EXECUCAO then 0 "
    "when (select count(1) from KOLT_EXECUCAO m where m.ID_MESTRE = e.ID_EXECUCAO) > 1 then 1 else 2 end "
    "as TIPOAPENSAMENTO, "
    "(select count(1) from KOLT_EXECUCAO a where a.ID_MESTRE = e.ID_EXECUCAO and a.STATUS = 0) as QTDEAPENSADOS, "
    "case when exists (select 1 from KOLT_LDIVIDA x where x.ID_EXECUCAO = e.ID_EXECUCAO and x.D029 = 1) "
    "then 1 else 0 end as TEMACORDIV, "
    "sum(coalesce(d.D009, 0)) as VL_INICIAL, sum(coalesce(d.D034, 0)) as VL_MULTA, "
    "sum(coalesce(d.D035, 0)) as VL_JUROS, sum(coalesce(d.D036, 0)) as VL_CORRECAO, "
    "sum(coalesce(d.D010, 0)) as VL_ATUALIZADO, "
    "sum(coalesce((select sum(case when ad.TIPO_LANCAMENTO = 0 then ad.VALOR else -ad.VALOR end) "
    "from KOLT_DETALHE_ADITAMENTOS ad where ad.REF_LDIVIDA = d.D000 and ad.ESTORNO = 'N'), 0)) as VL_ADITAMENTOS, "
    "sum(coalesce(d.D034, 0) + coalesce(d.D035, 0) + coalesce(d.D036, 0) + coalesce(d.D009, 0) "
    "+ coalesce((select sum(case when ad.TIPO_LANCAMENTO = 0 then ad.VALOR else -ad.VALOR end) "
    "from KOLT_DETALHE_ADITAMENTOS ad where ad.REF_LDIVIDA = d.D000 and ad.ESTORNO = 'N'), 0) "
    "- coalesce(d.D010, 0)) as VL_PAG_DESC, gv.NR_VARA as VARA, "
    "max((select max(pd.LIBERAR_ACORDO) from KOLT_PENHORA_DETALHE pd join KOLT_PENHORA pe "
    "on (pe.ID_PENHORA = pd.ID_PENHORA) where pd.ID_DIVIDA = d.D000 and pe.ST_PENHORA = 0)) as STATUSPENHORA "
    "from KOLT_LDIVIDA d join KOLT_EXECUCAO e on (e.ID_EXECUCAO = d.ID_EXECUCAO) "
    "left join ROJ_PESSOA p on (p.ID_PESSOA = d.D011) "
    "left join KOLT_VARAS gv on (gv.ID_VARA = e.ID_VARA) "
    "where (coalesce(e.ID_CARNE, 0) = 0) and (d.D029 = 0) and (d.D016 <> 'N') and (%1) "
    "group by e.ID_EXECUCAO, e.PR_EXECUCAO, e.PR_EXECUCAO_ANO, e.PT_FORUM, e.PT_FORUM_ANO, e.ID_LOTE, "
    "e.SEQUENCIA, e.SEQUENCIA_ANO, e.ID_MESTRE, e.VL_AJUIZADO, gv.NR_VARA "
    "order by e.PR_EXECUCAO, e.PR_EXECUCAO_ANO, e.ID_EXECUCAO");

// Takes the debts of one process by D029 = 0 alone, the same test Confirmar() uses to collect the
// debts of the agreement. The D016 condition and the grouping filter of SQLProcessos are not
// repeated here. The amendments are signed as they are there: type 0 adds, the others subtract,
// and reversed ones are left out.
const QString SQLDividasProcesso = QStringLiteral(
    "select d.D000, d.D009, d.D034, d.D035, d.D036, "
    "coalesce((select sum(case when ad.TIPO_LANCAMENTO = 0 then ad.VALOR else -ad.VALOR end) "
    "from KOLT_DETALHE_ADITAMENTOS ad where ad.REF_LDIVIDA = d.D000 and ad.ESTORNO = 'N'), 0) as ADITAMENTO, "
    "d.D010, d.D001, d.D019, "
    "(select max(t.DESCRICAO) from ZEQ_TRIBUTOS t where t.TRIBUTO = d.D020 and t.MODULO = d.D001) as TRIBUTO, "
    "d.D004, d.D025, d.D045, d.D038 from KOLT_LDIVIDA d where d.D029 = 0 and d.ID_EXECUCAO = :ID_EXECUCAO "
    "order by d.D000");

// A list of whole numbers as bound names (:prefixo0, :prefixo1...).
QString ListaVinculada(const QList<int> &valores, const QString &prefixo, QVariantMap &parametros)
{
    // Values 7 and 9 with the prefix F_EXE give ":F_EXE0, :F_EXE1" and two entries in parametros.
    // The prefix must be unique within the statement, or the entries of another list would be
    // overwritten.
    QStringList nomes;
    for (int i = 0; i < valores.size(); ++i) {
        const QString nome = prefixo + QString::number(i);
        parametros.insert(nome, valores.at(i));
        nomes.append(QLatin1Char(':') + nome);
    }
    // An empty list still has to yield valid SQL: "in (null)" matches no row, whereas "in ()" is a
    // syntax error on common servers.
    return nomes.isEmpty() ? QStringLiteral("null") : nomes.join(QStringLiteral(", "));
}

QList<int> Inteiros(const QString &sql, const TValoresSQL &valores)
{
    return InteirosSQL(AliasPadrao, sql, valores);
}

QString Dinheiro(double valor)
{
    return ValorEmTexto(valor);
}

// How a grid shows the fields of a data set opened from SQL: caption, money
// with cents, hidden. Defined once, then the data set is read again.
struct TApresentacao
{
    // Written in capitals, since Apresentar() raises the data set's names to upper case before
    // comparing.
    const char *Campo;
    const char *Rotulo;   // nullptr: hidden
    bool Dinheiro = false;
};

// The data set must already be open, because its fields are learnt from the query. A caption on
// the first field marks the work as done and makes a further call return at once.
void Apresentar(TConjuntoDados &dados, std::initializer_list<TApresentacao> apresentacao)
{
    if (dados.Campos().isEmpty() || !dados.Campos().first().Rotulo.isEmpty())
        return;
    QList<TCampo> campos = dados.Campos();
    for (TCampo &campo : campos) {
        campo.Nome = campo.Nome.toUpper();
        // The name serves as caption until an entry replaces it. This also keeps the test at the
        // top working when the first field is hidden, as ID_EXECUCAO is in the process list: its
        // caption is still not empty.
        campo.Rotulo = campo.Nome;
        for (const TApresentacao &a : apresentacao) {
            if (campo.Nome != QLatin1String(a.Campo))
                continue;
            campo.Visivel = a.Rotulo != nullptr;
            if (a.Rotulo != nullptr)
                campo.Rotulo = QString::fromUtf8(a.Rotulo);
            if (a.Dinheiro)
                campo.FormatoExibicao = QStringLiteral(",0.00");
        }
        if (campo.Nome == u"TEMACORDIV")
            campo.TextoExibicao = [](const QVariant &valor) {
                return valor.toInt() == 1 ? QStringLiteral("Parcial") : QStringLiteral("Não");
            };
    }
    // The changed copies replace the fields while the data set is closed, and reopening it reads
    // the rows again under the new definitions. The parameters must therefore still be bound at
    // this point.
    dados.Fechar();
    dados.RemoverCampos();
    for (const TCampo &campo : std::as_const(campos))
        dados.AdicionarCampo(campo);
    dados.Abrir();
}

} // namespace acordoExecucao

// ---- Parameters

TParametrosAcordoExecucao TParametrosAcordoExecucao::Ler()
{
    using namespace acordoExecucao;
    TParametrosAcordoExecucao p;
    p.AgruparVisivel = Texto(QStringLiteral("AGRACEXE"), QStringLiteral("N")) == u"S";
    p.DescontoHabilitado = Texto(QStringLiteral("DESC_ACO"), QStringLiteral("S")) == u"S";
    // Three flags are true on "N" instead of "S": this one, TodasDividas and SomenteAjuizadas.
    // With no values stored, the defaults make TotalSomenteLeitura and SomenteAjuizadas true and
    // TodasDividas false.
    p.TotalSomenteLeitura = Texto(QStringLiteral("PTOTEXEC"), QStringLiteral("N")) == u"N";
    p.ValorParMin = Numero(QStringLiteral("MinParc"), QStringLiteral("0"));
    p.ValorAcordMin = Numero(QStringLiteral("MinAcord"), QStringLiteral("1"));
    p.TodasDividas = Texto(QStringLiteral("PRACOIND"), QStringLiteral("S")) == u"N";
    p.BloquearRespTermo = Inteiro(QStringLiteral("BLACREPR"), QStringLiteral("0"));
    p.ObrigaAcordo = Texto(QStringLiteral("ACORAPEN"), QStringLiteral("N")) == u"S";
    p.SomenteAjuizadas = Texto(QStringLiteral("ACPREAJU"), QStringLiteral("N")) == u"N";
    p.AtualizarNaData = Inteiro(QStringLiteral("ATUA_DAT"), QStringLiteral("1"));
    p.FormulaExecucao = TParametrosDividas::Ler().FormulaExecucao;
    p.FormInfo = Inteiro(QStringLiteral("FORMINFO"), QStringLiteral("1"));
    p.TipoAlteracaoParcela = Inteiro(QStringLiteral("ALTVPEXE"), QStringLiteral("0"));
    p.MinimoEdicao = Numero(QStringLiteral("MIVAL_EE"), QStringLiteral("0"));
    p.MaxParcela = Inteiro(QStringLiteral("NPARC_EE"), QStringLiteral("1"));
    // Three parts divided by bars: a switch, the highest number of instalments and the least
    // percentage, taken apart in PrepararCalculadora(). The default leaves the differentiated fee
    // off, because the switch must read "S".
    p.HonoForm = Texto(QStringLiteral("HONOFORM"), QStringLiteral("False|0|0"));
    // In the four payment forms 0 leaves the choice to the user, while a positive number fixes it,
    // as CalcularDespesas() applies it.
    p.FormaGare = Inteiro(QStringLiteral("GAREPGTO"), QStringLiteral("0"));
    p.FormaGRU = Inteiro(QStringLiteral("GRUPAGTO"), QStringLiteral("0"));
    p.FormaTramitacoes = Inteiro(QStringLiteral("TRAMPGTO"), QStringLiteral("0"));
    p.FormaHonorarios = Inteiro(QStringLiteral("HONOPGTO"), QStringLiteral("0"));
    return p;
}

// Splits the fee total so that the instalments add up to it to the cent. With 1000.00 in 4
// instalments and 30 percent, the first is 300.00 and the others 700 / 3 = 233.33. They add up to
// 999.99, so the last one becomes 233.34. Outside the range of 2 to parcMax1 instalments, or
// without differentiation, the calculator's own values are used.
QList<double> HonorariosDiferenciados(double total, int parcelas, bool diferenciar, double percentual, int parcMax1,
                                      const QList<double> &calculadora)
{
    QList<double> valores;
    // Returning here also protects the correction at the end, which needs a last element.
    if (parcelas <= 0)
        return valores;
    if (diferenciar && parcelas > 1 && parcelas <= parcMax1) {
        const double primeira = RoundDec(total * percentual / 100, 2);
        const double demais = RoundDec((total - primeira) / (parcelas - 1), 2);
        valores.append(primeira);
        for (int i = 2; i <= parcelas; ++i)
            valores.append(demais);
    } else {
        // A value missing from the calculator's list counts as 0, and the correction below then
        // puts the shortfall on the last instalment.
        for (int i = 0; i < parcelas; ++i)
            valores.append(i < calculadora.size() ? calculadora.at(i) : 0.0);
    }
    double soma = 0;
    for (const double v : std::as_const(valores))
        soma += v;
    // The last value is part of soma, so it is added back before the difference is stored. Any
    // rounding remainder, positive or negative, ends up in this instalment.
    valores.last() = RoundDec(total - soma + valores.last(), 2);
    return valores;
}

QString TEsquemaDespesa::TextoForma() const
{
    switch (Forma) {
    case TFormaPagamento::fpParcela:
        return QStringLiteral("Incluir valor na primeira parcela do acordo");
    case TFormaPagamento::fpRateio:
        return QStringLiteral("Ratear o valor nas parcelas do acordo");
    default:
        return QStringLiteral("Criar um carnê à parte");
    }
}

// ---- Opening

TAcordoExecucao::TAcordoExecucao(const TAbertura &abertura)
    : FAbertura(abertura)
    , FParametros(TParametrosAcordoExecucao::Ler())
{
    // The date given by the caller wins, which allows an agreement on another day; the server's
    // clock is the fallback. The rules for due dates compare against this day and not against the
    // current one.
    FDataAcordo = abertura.DataAcordo.isValid() ? abertura.DataAcordo : ServerNow();
    const QDate hoje = FDataAcordo.date();
    FRegras.Hoje = hoje;
    FRegras.Retroativo = Acessos().Conferir(QStringLiteral("KOLT_GERE_RETRO"));
    const QString tolerancia = acordoExecucao::Texto(QStringLiteral("TOL_VENC"), QString());
    // An empty parameter leaves an invalid date, which AlterarVencimentoDespesa() takes as no
    // limit. Otherwise the days are counted from the server's current day, even if the agreement
    // carries another date: "10" allows ten days from today.
    FRegras.LimiteVencimento = tolerancia.isEmpty() ? QDate() : ServerToday().addDays(tolerancia.toInt());
    FRegras.IgualDataAcordo = TParametrosPagamentos::Ler().DataPrimeiraParcela;
    FRegras.ObrigaUltimoDia = acordoExecucao::Texto(QStringLiteral("PRVMMSSE"), QStringLiteral("S")) == u"N";
    FRegras.TipoAlteracaoParcela = FParametros.TipoAlteracaoParcela;
    // Changing instalment values takes both the user's right and a positive alteration type;
    // either one alone leaves the values locked.
    FRegras.AlteraValor = Acessos().Conferir(QStringLiteral("KOLT_GERE_ALTVPEXE")) && FRegras.TipoAlteracaoParcela > 0;
    FRegras.ValorParMin = FParametros.ValorParMin;
    FVencimentos = std::make_unique<TVencimentosAcordo>(FTabelaVencimentos, FRegras);


    FFormulas.DefinirConexao(AliasPadrao);
    FFormulas.DefinirSQL(QStringLiteral(
        "select CODIGO, NOME, TIPO_CARNE from UVE_FORMULAS_DE_CALCULO where MODULO = 'KOLT' and TIPO = 4 "
        "and ATIVO = 1 and (DT_VALIDADE is null or DT_VALIDADE >= :HOJE) order by NOME"));
    // Bound at midnight, so a formula whose last valid day is today still passes the comparison. A
    // formula without an end date passes through the null test.
    FFormulas.DefinirParametro(QStringLiteral("HOJE"), QDateTime(ServerToday(), QTime(0, 0)));
    FFormulas.Abrir();
    FTiposCarne.DefinirConexao(AliasPadrao);
    FTiposCarne.DefinirSQL(QStringLiteral(
        "select REFERENCIAL, DESCRICAO, USAR_PARAMETROS, MAX_PARC, VALOR_MIN_PARC from KOLT_TIPO_CARNE "
        "where DATA_VALIDADE >= :AGORA order by DESCRICAO"));
    FTiposCarne.DefinirParametro(QStringLiteral("AGORA"), ServerNow());
    FTiposCarne.Abrir();
    const int formulaPadrao = acordoExecucao::Inteiro(QStringLiteral("FORMACOE"), QStringLiteral("0"));
    // The configured formula is adopted if the list just opened contains it. One that is inactive
    // or expired is missing there, and the window then starts without a formula.
    if (formulaPadrao > 0 && FFormulas.Localizar(QStringLiteral("CODIGO"), formulaPadrao)) {
        FUsarFormula = true;
        FFormula = formulaPadrao;
        TipoCarneDaFormula();
    }

    // The position in this list identifies the expense in the methods below: 0 fees, 1 GARE, 2
    // GRU, 3 Tramitações. Changing the order means changing their switches and the formas array in
    // CalcularDespesas().
    const QString telas[] = {QStringLiteral("Honorários"), QStringLiteral("GARE"), QStringLiteral("GRU"),
                             QStringLiteral("Tramitações")};
    for (const QString &nome : telas) {
        TEsquemaDespesa esquema;
        esquema.Nome = nome;
        FDespesas.append(esquema);
    }

    // The second test runs last and wins, so attached processes take precedence over the grouping
    // by registration. If neither applies, the grouping keeps its initial value.
    if (Refazer() || !FParametros.AgruparVisivel)
        FAgrupamento = TAgrupamentoExecucao::PorInscricao;
    if (ApensamentoDisponivel())
        FAgrupamento = TAgrupamentoExecucao::PorApensamento;
}

TAcordoExecucao::~TAcordoExecucao()
{
    // A simulation keeps nothing: its transaction ends undone.
    FCalculadora.reset();
    // Released after the calculator, so that the calculator does not outlive the transaction it
    // worked under.
    FTransacaoSimulacao.reset();
}

// Does nothing outside a simulation or when its transaction is already open, so repeated calls are
// harmless. With comAcordosAtivos, the registration's active agreements are cancelled inside that
// transaction. The call belongs before ListarProcessos(), which lists debts with D029 = 0 and
// reads them when it is called.
void TAcordoExecucao::IniciarSimulacao(bool comAcordosAtivos)
{
    if (!Simulacao() || FTransacaoSimulacao)
        return;
    FTransacaoSimulacao = std::make_unique<TTransacao>(AliasPadrao);
    if (!comAcordosAtivos)
        return;
    // One agreement usually covers several debts, hence the distinct: each agreement number must
    // be cancelled once.
    const QList<int> acordos = acordoExecucao::Inteiros(
        QStringLiteral("select distinct D012 from KOLT_LDIVIDA where D019 = :INSCRICAO and D001 = :MODULO "
                       "and coalesce(D012, 0) <> 0 and D029 = 1 and D016 = 'S' order by D012"),
        {{QStringLiteral("INSCRICAO"), FAbertura.Inscricao}, {QStringLiteral("MODULO"), FAbertura.Modulo}});
    try {
        CancelarAcordosDaSimulacao(acordos);
    } catch (...) {
        // Dropping the transaction undoes the cancellations made so far and clears the pointer
        // tested at the top, so a later call can start afresh.
        FTransacaoSimulacao.reset();
        throw;
    }
}

// ---- The process list

bool TAcordoExecucao::ApensamentoDisponivel() const
{
    if (!FParametros.ObrigaAcordo || FAbertura.IdExecucao <= 0)
        return false;
    // A process with its ID_MESTRE set matches itself in this join, so a count of 1 means it
    // stands alone. From 2 upwards another process shares its master.
    return ValorUnicoSQL(AliasPadrao,
                         QStringLiteral("select count(1) from KOLT_EXECUCAO e join KOLT_EXECUCAO e2 "
                                        "on (e2.ID_MESTRE = e.ID_MESTRE) where e.ID_EXECUCAO = :ID"),
                         {{QStringLiteral("ID"), FAbertura.IdExecucao}})
               .toInt() > 1;
}

// Builds a condition on the debt alias d and adds the values for its placeholders to parametros,
// so text and map must travel together. The result goes into both SQLProcessos and the updating of
// debts. The names start with F_ to keep them apart from other parameters of the statement. When
// an agreement is being redone, the given processes decide and the grouping is ignored.
QString TAcordoExecucao::FiltroDividas(QVariantMap &parametros) const
{
    using namespace acordoExecucao;
    if (Refazer())
        return QStringLiteral("d.ID_EXECUCAO in (%1)").arg(ListaVinculada(FAbertura.ConcExecucoes, QStringLiteral("F_EXE"), parametros));
    switch (FAgrupamento) {
    case TAgrupamentoExecucao::PorDevedor:
        parametros.insert(QStringLiteral("F_DEVEDOR"), FAbertura.Devedor);
        return QStringLiteral("d.D011 = :F_DEVEDOR");
    case TAgrupamentoExecucao::PorApensamento:
        parametros.insert(QStringLiteral("F_EXECUCAO"), FAbertura.IdExecucao);
        return QStringLiteral("d.ID_EXECUCAO in (select g.ID_EXECUCAO from KOLT_EXECUCAO g where g.ID_MESTRE = "
                              "(select m.ID_MESTRE from KOLT_EXECUCAO m where m.ID_EXECUCAO = :F_EXECUCAO))");
    case TAgrupamentoExecucao::PorInscricao:
        break;
    }
    parametros.insert(QStringLiteral("F_INSCRICAO"), FAbertura.Inscricao);
    const QString modulo = FAbertura.Modulo;
    // These two modules are listed together for a registration: opening from either one also
    // brings the debts of the other. F_MODULO is not bound here because the text does not use it.
    if (modulo == u"IPTU" || modulo == u"BLQ")
        return QStringLiteral("(d.D019 = :F_INSCRICAO) and (d.D001 = 'IPTU' or d.D001 = 'BLQ')");
    parametros.insert(QStringLiteral("F_MODULO"), modulo);
    // The registration is searched along with its chain of related ones. Two related registrations
    // give "d.D019 in (:F_INSCRICAO, :F_INSC0, :F_INSC1)". The opening registration stands first,
    // so an empty chain still gives a valid list.
    if (modulo == u"PONF") {
        QStringList nomes{QStringLiteral(":F_INSCRICAO")};
        const QStringList cadeia = ProcuraInscAnteSuc(FAbertura.Inscricao, QStringLiteral("T"));
        for (int i = 0; i < cadeia.size(); ++i) {
            const QString nome = QStringLiteral("F_INSC%1").arg(i);
            parametros.insert(nome, cadeia.at(i));
            nomes.append(QLatin1Char(':') + nome);
        }
        return QStringLiteral("d.D019 in (%1) and (d.D001 = :F_MODULO)").arg(nomes.join(QStringLiteral(", ")));
    }
    return QStringLiteral("(d.D019 = :F_INSCRICAO) and (d.D001 = :F_MODULO)");
}

// Brings the debts up to date, opens the process list and decides which processes start out
// selected. It replaces the earlier selection, so calling it again for another grouping drops what
// the user had ticked.
void TAcordoExecucao::ListarProcessos(TAgrupamentoExecucao agrupamento)
{
    FAgrupamento = Refazer() ? TAgrupamentoExecucao::PorInscricao : agrupamento;
    QVariantMap parametros;
    QString filtro = FiltroDividas(parametros);
    // The parentheses keep the added condition applying to the whole filter, whatever operators
    // that contains. An agreement being redone keeps its processes unfiltered.
    if (FParametros.SomenteAjuizadas && !Refazer())
        filtro = QLatin1Char('(') + filtro + QStringLiteral(") and (d.D016 = 'S')");
    // Runs before the list is opened, since the sums in SQLProcessos read the stored values that
    // the update changes.
    if (!Refazer() && (FAbertura.AtuaRefaz == 0 || FAbertura.AtuaRefaz == 3))
        AtualizaDividas(filtro, parametros);

    FProcessos.Fechar();
    FProcessos.DefinirConexao(AliasPadrao);
    FProcessos.DefinirSQL(acordoExecucao::SQLProcessos.arg(filtro));
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        FProcessos.DefinirParametro(it.key(), it.value());
    FProcessos.DefinirLinhasPorPagina(0);
    FProcessos.Abrir();
    acordoExecucao::Apresentar(
        FProcessos, {{"ID_EXECUCAO", nullptr}, {"PR_EXECUCAO", "Processo"}, {"PR_EXECUCAO_ANO", "Ano"},
                     {"PT_FORUM", "Protocolo"}, {"PT_FORUM_ANO", "Ano Prot."}, {"ID_LOTE", "Lote"},
                     {"SEQUENCIA", "Sequência"}, {"SEQUENCIA_ANO", "Ano Seq."}, {"ID_MESTRE", "ID Mestre"},
                     {"VL_AJUIZADO", nullptr}, {"CONTRIBUINTE", "Contribuinte"}, {"TIPOAPENSAMENTO", nullptr},
                     {"QTDEAPENSADOS", nullptr}, {"TEMACORDIV", "Acordo"}, {"VL_INICIAL", "Vr. Inicial", true},
                     {"VL_MULTA", "Multa", true}, {"VL_JUROS", "Juros", true}, {"VL_CORRECAO", "Correção", true},
                     {"VL_ADITAMENTOS", "Aditamento", true}, {"VL_ATUALIZADO", "Vr. Atualizado", true},
                     {"VL_PAG_DESC", "Pago/Desconto", true}, {"VARA", nullptr}, {"STATUSPENHORA", nullptr}});

    bool penhora = false;
    // The column is filled when a debt of the process lies in a seizure with ST_PENHORA 0.
    // Whatever LIBERAR_ACORDO says, a value here is enough to require the whole list; whether the
    // seizure blocks the agreement is decided later in Confirmar().
    for (FProcessos.Primeiro(); !FProcessos.Fim(); FProcessos.Proximo())
        if (!ValorNulo(FProcessos.Valor(QStringLiteral("STATUSPENHORA"))))
            penhora = true;
    // A simulation leaves the choice free even when a parameter or a seizure would demand all the
    // debts.
    FTodasDividas = !Simulacao() && (FParametros.TodasDividas || penhora);
    FSelecionadas.clear();
    // In these three cases the list starts fully selected; otherwise it starts empty and the user
    // picks. For attached processes the selection can still be altered, which is why
    // ConferirApensados() counts it again.
    if (FTodasDividas || Refazer() || FAgrupamento == TAgrupamentoExecucao::PorApensamento)
        for (FProcessos.Primeiro(); !FProcessos.Fim(); FProcessos.Proximo())
            FSelecionadas.append(FProcessos.Valor(QStringLiteral("ID_EXECUCAO")).toInt());
    FProcessos.Primeiro();
    if (FProcessos.Quantidade() > 0)
        AbrirDividasProcesso(FProcessos.Valor(QStringLiteral("ID_EXECUCAO")).toInt());
}

QString TAcordoExecucao::Cabecalho() const
{
    // Tested first, so the text about attached processes is shown even when the debts must also go
    // in as a whole.
    if (FAgrupamento == TAgrupamentoExecucao::PorApensamento)
        return QStringLiteral("Atenção! - O Acordo somente será processado com todos os processos apensos selecionados.");
    if (FTodasDividas)
        return QStringLiteral("Atenção! - O Acordo será processado com todas as dívidas %1.")
            .arg(FAgrupamento == TAgrupamentoExecucao::PorInscricao ? QStringLiteral("da Inscrição")
                                                                     : QStringLiteral("do Devedor"));
    return QStringLiteral("Selecione o Processo de Execução Fiscal");
}

void TAcordoExecucao::AbrirDividasProcesso(int idExecucao)
{
    FDividasProcesso.Fechar();
    FDividasProcesso.DefinirConexao(AliasPadrao);
    FDividasProcesso.DefinirSQL(acordoExecucao::SQLDividasProcesso);
    FDividasProcesso.DefinirParametro(QStringLiteral("ID_EXECUCAO"), idExecucao);
    FDividasProcesso.DefinirLinhasPorPagina(0);
    FDividasProcesso.Abrir();
    acordoExecucao::Apresentar(
        FDividasProcesso, {{"D000", "Ref. Dívida"}, {"D009", "Valor Origem", true}, {"D034", "Multa", true},
                           {"D035", "Juros", true}, {"D036", "Correção", true}, {"ADITAMENTO", "Aditamento", true},
                           {"D010", "Valor Atual", true},
                           {"D001", "Módulo"}, {"D019", "Inscrição Origem"}, {"TRIBUTO", "Tributo"},
                           {"D004", "Ano Cobrança"}, {"D025", "Data de Atualização"}, {"D045", "Ano Base"},
                           {"D038", "Fração Paga"}});
}

// The offered debts brought up to date; the execution formula the updater
// used is recorded on them (D055), each with bound values.
void TAcordoExecucao::AtualizaDividas(const QString &filtro, const QVariantMap &parametros)
{
    // A value of 1, also the default, skips the update. With 0 the calculation is compulsory;
    // other values run it without that demand.
    if (FParametros.AtualizarNaData == 1)
        return;
    // The result is a comma-separated text of debt numbers, which is both given to the updater and
    // split again below. An empty text means no debt fits, and nothing is calculated.
    const QString lista = ConcatenarDividas(filtro, FParametros.SomenteAjuizadas ? QString() : QStringLiteral("P"), parametros);
    if (lista.isEmpty())
        return;
    try {
        TAtualizaDivida atualiza;
        atualiza.SetFormulaPadrao(FParametros.FormulaExecucao);
        atualiza.SetExibeForm(false);
        atualiza.SetConcatenacaoD000(lista);
        atualiza.SetCalculoObrigatorio(FParametros.AtualizarNaData == 0);
        atualiza.Preparar(FDataAcordo);
        atualiza.Calcular();
        const int formula = atualiza.FormulaUsada();
        // Without a formula used there is nothing to record, and D055 keeps its earlier value.
        if (formula == IAtualizaDivida::SemFormula)
            return;
        TTransacao transacao(AliasPadrao);
        for (const QString &divida : lista.split(QLatin1Char(','), Qt::SkipEmptyParts))
            ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set D055 = :FORMULA where D000 = :DIVIDA"),
                        {{QStringLiteral("FORMULA"), formula}, {QStringLiteral("DIVIDA"), divida.trimmed().toInt()}});
        // The numbers are recorded together: an error on one debt leaves the loop before this
        // confirmation, so none of the records of this run stays.
        transacao.Confirmar();
    } catch (const EAbortado &) {
        // An abort goes on to the caller and stops the listing, whereas the errors caught below
        // become a notice and let the list open.
        throw;
    } catch (const EKoltErro &erro) {
        // The list is shown all the same, with the values it had.
        FAviso = erro.Mensagem();
    }
}

QString TAcordoExecucao::TomarAviso()
{
    // Reading the notice also clears it, so the window shows it once.
    return std::exchange(FAviso, QString());
}

// ---- "OK" on the selection page

bool TAcordoExecucao::ChecaFormInfo()
{
    // A chosen formula passes at once. Otherwise FORMINFO decides: 0 demands a formula, 2 asks the
    // user, and other values, such as the default 1, let the agreement go on without one.
    if (FUsarFormula && FFormula > 0)
        return true;
    const int forminfo = FParametros.FormInfo;
    if (forminfo == 2) {
        if (!Dialogos().Pergunta(acordoExecucao::TituloJanela,
                                 QStringLiteral("Deseja utilizar uma fórmula de cálculo para o acordo?")))
            return true;
        // Answering yes turns the formula on but returns false, so Confirmar() stops and the user
        // can look at the one preselected. With a formula found, the next confirmation passes the
        // first test.
        DefinirUsarFormula(true);
        return false;
    }
    if (forminfo != 0)
        return true;
    if (FFormulas.Quantidade() == 0)
        acordoExecucao::Recusar(QStringLiteral("Não há fórmula de acordo de execução fiscal válida para prosseguir."),
                                acordoExecucao::TituloJanela);
    // Switched on before the refusal, so that the window already offers the first formula when the
    // message is closed.
    DefinirUsarFormula(true);
    acordoExecucao::Recusar(QStringLiteral("Você deve selecionar uma fórmula de cálculo para prosseguir com o acordo."),
                            acordoExecucao::TituloJanela);
}

// Turning the use on without a chosen formula takes the first of the list, which is ordered by
// name. Turning it off leaves FFormula as it is, so switching back restores the earlier choice.
void TAcordoExecucao::DefinirUsarFormula(bool usar)
{
    FUsarFormula = usar;
    if (usar && FFormula <= 0 && FFormulas.Quantidade() > 0) {
        FFormulas.Primeiro();
        FFormula = FFormulas.Valor(QStringLiteral("CODIGO")).toInt();
    }
    if (usar)
        TipoCarneDaFormula();
}

void TAcordoExecucao::DefinirFormula(int codigo)
{
    FFormula = codigo;
    if (FUsarFormula)
        TipoCarneDaFormula();
}

void TAcordoExecucao::TipoCarneDaFormula()
{
    // Cleared first, so a formula without a carnê type, or with one missing from the list of valid
    // types, does not keep the type of the formula chosen before.
    FTipoCarne = 0;
    if (!FFormulas.Localizar(QStringLiteral("CODIGO"), FFormula))
        return;
    const int tipo = FFormulas.Valor(QStringLiteral("TIPO_CARNE")).toInt();
    if (tipo > 0 && FTiposCarne.Localizar(QStringLiteral("REFERENCIAL"), tipo))
        FTipoCarne = tipo;
}

// With attached processes required: a group (master and its attached
// processes) with more than one open process goes whole or not at all.
void TAcordoExecucao::ConferirApensados()
{
    if (!FParametros.ObrigaAcordo)
        return;
    // Counts the selected processes by master and compares the count on the master's own row. If
    // master 10 has QTDEAPENSADOS 3 and two processes of its group are selected, 2 differs from 3
    // and the agreement is refused. Groups with nothing selected are skipped, as are those with a
    // count of 1 or less.
    QHash<int, int> escolhidosPorMestre;
    QHash<int, int> mestreDe;
    for (FProcessos.Primeiro(); !FProcessos.Fim(); FProcessos.Proximo()) {
        const int id = FProcessos.Valor(QStringLiteral("ID_EXECUCAO")).toInt();
        mestreDe.insert(id, FProcessos.Valor(QStringLiteral("ID_MESTRE")).toInt());
    }
    for (const int id : std::as_const(FSelecionadas))
        ++escolhidosPorMestre[mestreDe.value(id)];
    bool ok = true;
    for (FProcessos.Primeiro(); !FProcessos.Fim(); FProcessos.Proximo()) {
        const int id = FProcessos.Valor(QStringLiteral("ID_EXECUCAO")).toInt();
        const int apensados = FProcessos.Valor(QStringLiteral("QTDEAPENSADOS")).toInt();
        if (!escolhidosPorMestre.contains(id) || apensados <= 1)
            continue;
        // The loop goes on after a mismatch so that the cursor is rewound below before the refusal
        // is thrown.
        if (escolhidosPorMestre.value(id) != apensados)
            ok = false;
    }
    FProcessos.Primeiro();
    if (!ok)
        acordoExecucao::Recusar(QStringLiteral("Favor Selecionar os Processos Apensados!"));
}

// Has three outcomes: true with the calculator ready, false when FImpedimentos has entries or the
// user should first look at the formula, and an ERecusa for the other refusals. It can be called
// again after false, since the impediments and debts are rebuilt each time.
bool TAcordoExecucao::Confirmar()
{
    using namespace acordoExecucao;
    // Whatever was ticked in the window is replaced by the whole list here, so the obligation does
    // not depend on the window locking its boxes.
    if (FTodasDividas || Refazer()) {
        FSelecionadas.clear();
        for (FProcessos.Primeiro(); !FProcessos.Fim(); FProcessos.Proximo())
            FSelecionadas.append(FProcessos.Valor(QStringLiteral("ID_EXECUCAO")).toInt());
        FProcessos.Primeiro();
    }
    if (FSelecionadas.isEmpty())
        Recusar(QStringLiteral("Escolha pelo menos um processo!!!"));

    // Seizures, protests and earlier agreements, told together.
    FImpedimentos.clear();
    // A simulation skips these checks, but the formula, attached-process and deposit checks
    // further down still apply to it.
    if (!Simulacao()) {
        const std::unique_ptr<IProtesto> protesto = Protesto();
        const std::unique_ptr<IPenhora> penhoras = Penhora();
        for (int q = 0; q < FSelecionadas.size(); ++q) {
            const int execucao = FSelecionadas.at(q);
            TConsulta processo(AliasPadrao);
            processo.Preparar(QStringLiteral(
                "select e.PR_EXECUCAO, e.PR_EXECUCAO_ANO, case when exists (select 1 from KOLT_LDIVIDA x "
                "where x.ID_EXECUCAO = e.ID_EXECUCAO and x.D029 = 1) then 1 else 0 end "
                "from KOLT_EXECUCAO e where e.ID_EXECUCAO = :ID"));
            processo.Vincular(QStringLiteral("ID"), execucao);
            processo.Executar();
            const bool achado = processo.Proximo();
            // Shown as number and year, such as "123/2020"; if the process row is not found, its
            // internal id is used instead.
            const QString numero = achado ? processo.Valor(0).toString().trimmed() + QLatin1Char('/') + processo.Valor(1).toString()
                                          : QString::number(execucao);
            const bool emAcordo = achado && processo.Valor(2).toInt() == 1;
            // A debt number of 0 stands for the process as a whole, and the entry then names the
            // process alone. The index q ties the entry to its place in the selection.
            auto registrar = [&](int divida, const QString &texto) {
                const QString item = divida > 0 ? QStringLiteral("%1, dívida %2").arg(numero).arg(divida) : numero;
                FImpedimentos.append({q, item, texto});
            };
            for (const TRetornoPenhora &penhora : penhoras->DividasEmPenhoraExecucao(execucao))
                if (!penhora.LiberadaParaAcordo)
                    registrar(penhora.IDDivida,
                              QStringLiteral("Processo contém dívida em penhora e bloqueada para geração de acordo. "
                                             "Lote de Penhora: ") +
                                  penhora.LotePenhora);
            if (protesto->EmProtestoExecucao(execucao))
                registrar(0, QStringLiteral("Processo contém dívida(s) em protesto."));
            // Part of the process is already under an agreement: the rest
            // cannot make a second one.
            if (emAcordo)
                registrar(0, QStringLiteral("Processo contém dívida em acordo"));
        }
    }
    if (!FImpedimentos.isEmpty())
        return false;
    if (!ChecaFormInfo())
        return false;

    // Collects the debts with D029 = 0 in the order of the selected processes, each one once. The
    // list is read again from the database, so it follows the current state and not the rows shown
    // in the grid.
    FDividas.clear();
    FExecucoes = FSelecionadas;
    for (const int execucao : std::as_const(FExecucoes))
        for (const int divida :
             Inteiros(QStringLiteral("select D000 from KOLT_LDIVIDA where ID_EXECUCAO = :ID and D029 = 0 order by D000"),
                      {{QStringLiteral("ID"), execucao}}))
            if (!FDividas.contains(divida))
                FDividas.append(divida);
    ConferirApensados();

    const std::unique_ptr<IDepositoJudicial> depositos = DepositoJudicial();
    // The first process with a pending deposit ends the confirmation, and the message carries its
    // internal id.
    for (const int execucao : std::as_const(FExecucoes))
        if (depositos->ExisteDepositoPendente(execucao))
            Recusar(QStringLiteral("Não é possivel criar o Acordo pois o seguinte ID Execução: %1 possui Depósito "
                                   "Judicial em Aberto.")
                        .arg(execucao));
    if (depositos->ValidaDepositoFuturo(FDividas, ServerNow()))
        Recusar(QStringLiteral("Não é possivel criar o Acordo pois existe, Depósito Judicial lançado com data "
                               "posterior à criação do Acordo."));
    PrepararCalculadora();
    return true;
}

void TAcordoExecucao::PrepararCalculadora()
{
    using namespace acordoExecucao;
    // An agreement being redone passes an invalid date instead of FDataAcordo. A new calculator is
    // made at each confirmation, so choices made on the later pages with an earlier one are lost.
    FCalculadora = std::make_unique<TProcessaAcordo>(QStringLiteral("Execução"),
                                                     Refazer() ? QDateTime() : FDataAcordo, TTipoCarne::tcExecDespesas);
    FCalculadora->Devedor = FAbertura.Devedor;
    FCalculadora->SetDividas(FDividas);
    FCalculadora->SetExecucoes(FExecucoes);
    FCalculadora->Formula = Formula() > 0 ? Formula() : TProcessaAcordo::SemFormula;
    // A carnê type with limits of its own sets them; otherwise the module's.
    FCalculadora->MaxParcela = FParametros.MaxParcela;
    FCalculadora->MinValor = FParametros.MinimoEdicao;
    FCalculadora->TipoCarne = -1;
    // The type's own limits replace the module's if it is still in the list of valid types and its
    // USAR_PARAMETROS is "S". Otherwise the type stays at -1 and the defaults set above remain.
    if (FTipoCarne > 0 && FTiposCarne.Localizar(QStringLiteral("REFERENCIAL"), FTipoCarne) &&
        FTiposCarne.Valor(QStringLiteral("USAR_PARAMETROS")).toString().trimmed() == u"S") {
        FCalculadora->MaxParcela = FTiposCarne.Valor(QStringLiteral("MAX_PARC")).toInt();
        FCalculadora->MinValor = FTiposCarne.Valor(QStringLiteral("VALOR_MIN_PARC")).toDouble();
        FCalculadora->TipoCarne = FTipoCarne;
    }
    FCalculadora->MaxParcelaHonorarios = Inteiro(QStringLiteral("NPARC_HO"), QStringLiteral("1"));
    FCalculadora->MinValorHonorarios = Numero(QStringLiteral("MIVAL_HO"), QStringLiteral("0"));
    FCalculadora->MaxParcelaGare = Inteiro(QStringLiteral("NPARC_GA"), QStringLiteral("1"));
    FCalculadora->MinValorGare = Numero(QStringLiteral("MIVAL_GA"), QStringLiteral("0"));
    FCalculadora->MaxParcelaGRU = Inteiro(QStringLiteral("NPARC_GR"), QStringLiteral("1"));
    FCalculadora->MinValorGRU = Numero(QStringLiteral("MIVAL_GR"), QStringLiteral("0"));
    FCalculadora->MaxParcelaTramitacoes = Inteiro(QStringLiteral("NPARC_TR"), QStringLiteral("1"));
    FCalculadora->MinValorTramitacoes = Numero(QStringLiteral("MIVAL_TR"), QStringLiteral("0"));
    // Called after the debts, formula and limits have been handed over, because the preview is
    // worked out from them. One instalment is then chosen if the calculator offers any option.
    FCalculadora->PreviaAcordo();
    if (FCalculadora->PreviaParcelas() > 0)
        FCalculadora->SetParcelas(1);

    // The differentiated first fee instalment.
    const QStringList hono = FParametros.HonoForm.split(QLatin1Char('|'));
    // Needs the parameter's switch, the calculator's own flag and a formula in use. A parameter
    // with fewer than three parts does no harm: value() gives an empty text for a missing one,
    // which reads as off or 0.
    FDiferenciarHonorarios = hono.value(0).trimmed().toUpper() == u"S" &&
                             FCalculadora->DifParcelaHonorarios.trimmed() == u"S" && Formula() > 0;
    // With "S|6|30", plans of 2 to 6 instalments get a first fee instalment of at least 30
    // percent.
    FParcMax1 = hono.value(1).trimmed().toInt();
    FPercentualMinimo = QLocale::c().toDouble(hono.value(2).trimmed().replace(QLatin1Char(','), QLatin1Char('.')));
    FPercentualHonorarios = FPercentualMinimo;
    // Emptied only after the test above has read it; from here on FDiferenciarHonorarios carries
    // the decision and HonorariosDiferenciados() makes the split.
    FCalculadora->DifParcelaHonorarios.clear();
}

// ---- The expense page

void TAcordoExecucao::CalcularDespesas()
{
    // In the order of FDespesas, since one index serves both arrays.
    const int formas[] = {FParametros.FormaHonorarios, FParametros.FormaGare, FParametros.FormaGRU,
                          FParametros.FormaTramitacoes};
    // The four previews must exist before the loop, as MontarDespesa() reads their options and
    // totals.
    FCalculadora->PreviaHonorarios();
    FCalculadora->PreviaGare();
    FCalculadora->PreviaGRU();
    FCalculadora->PreviaTramitacoes();
    for (int i = 0; i < 4; ++i) {
        TEsquemaDespesa &d = FDespesas[i];
        const int forma = formas[i];
        d.FormaFixa = forma > 0;
        // The parameter is one above the enumeration: 1 gives value 0, 2 gives value 1, and a 9 is
        // held at 2. A form left open starts as a separate carnê.
        d.Forma = forma > 0 ? TFormaPagamento(qBound(0, forma - 1, 2)) : TFormaPagamento::fpCarne;
        MontarDespesa(i);
    }
    FCalculadora->HonorariosPagamento = FDespesas[0].Forma;
}

// Rebuilds one expense from the calculator: instalment options, total and whether the user may
// change it. If its grids are shown and there is an option, the plan of one instalment is chosen
// at once; otherwise the options are dropped, so no leftover from an earlier form remains.
void TAcordoExecucao::MontarDespesa(int i)
{
    TProcessaAcordo &c = *FCalculadora;
    TEsquemaDespesa &d = FDespesas[i];
    d.Previa.clear();
    d.Vencimentos.clear();
    int opcoes = 0;
    switch (i) {
    case 0: opcoes = c.PreviaHonorariosParcelas(); break;
    case 1: opcoes = c.PreviaGareParcelas(); break;
    case 2: opcoes = c.PreviaGRUParcelas(); break;
    default: opcoes = c.PreviaTramitacoesParcelas(); break;
    }
    for (int j = 1; j <= opcoes; ++j) {
        const double valor = i == 0 ? c.PreviaHonorariosValores(j)
                             : i == 1 ? c.PreviaGareValores(j)
                             : i == 2 ? c.PreviaGRUValores(j)
                                      : c.PreviaTramitacoesValores(j);
        d.Previa.append({j, valor});
    }
    d.Total = i == 0 ? c.Honorarios() : i == 1 ? c.Gare() : i == 2 ? c.GRU() : c.Tramitacoes();
    // An expense of zero, or one whose form is fixed by parameter, cannot be changed by the user.
    d.Habilitado = d.Total != 0 && !d.FormaFixa;
    if (d.GradesVisiveis() && opcoes > 0)
        EscolherPreviaDespesa(i, 1);
    else
        d.Previa.clear();
}

void TAcordoExecucao::DefinirFormaDespesa(int i, TFormaPagamento forma)
{
    TEsquemaDespesa &d = FDespesas[i];
    // A form fixed by parameter is kept without any message; the request is simply ignored.
    if (d.FormaFixa)
        return;
    d.Forma = forma;
    // The calculator learns the new form before MontarDespesa() reads the fee options and total
    // from it.
    if (i == 0)
        FCalculadora->HonorariosPagamento = forma;
    MontarDespesa(i);
}

// Sets the number of instalments in the calculator, reads their values back and builds the
// schedule the user sees. Changes to due dates made by hand in the earlier schedule are lost.
void TAcordoExecucao::EscolherPreviaDespesa(int i, int parcelas)
{
    TProcessaAcordo &c = *FCalculadora;
    TEsquemaDespesa &d = FDespesas[i];
    const QDate primeiro = CalculaVencimento1Parcela();
    QList<double> valores;
    switch (i) {
    case 0: c.SetHonorariosParcelas(parcelas); break;
    case 1: c.SetGareParcelas(parcelas); break;
    case 2: c.SetGRUParcelas(parcelas); break;
    default: c.SetTramitacoesParcelas(parcelas); break;
    }
    for (int k = 1; k <= parcelas; ++k)
        valores.append(i == 0 ? c.HonorariosValor(k) : i == 1 ? c.GareValor(k) : i == 2 ? c.GRUValor(k) : c.TramitacoesValor(k));
    if (i == 0) {
        double total = 0;
        for (const double v : std::as_const(valores))
            total += v;
        // The total to split is the sum of the calculator's values for this plan, so
        // differentiating moves money between instalments without changing what is owed.
        valores = HonorariosDiferenciados(RoundDec(total, 2), parcelas, FDiferenciarHonorarios, FPercentualHonorarios,
                                          FParcMax1, valores);
    }
    d.Vencimentos.clear();
    for (int k = 1; k <= parcelas; ++k) {
        TParcelaVencimento p;
        p.Parcela = k;
        // Counted from the first date and not from the previous one, so a short month does not
        // shift the rest: 31 January, 28 February, then 31 March again.
        p.Vencimento = primeiro.addMonths(k - 1);
        p.Valor = valores.value(k - 1);
        p.ValorOriginal = p.Valor;
        d.Vencimentos.append(p);
    }
    if (i == 0) {
        double soma = 0;
        for (const TParcelaVencimento &p : std::as_const(d.Vencimentos))
            soma += p.Valor;
        // The fee total follows the chosen plan, as its values may differ from the total taken in
        // MontarDespesa().
        d.Total = RoundDec(soma, 2);
    }
}

void TAcordoExecucao::DefinirPercentualHonorarios(double percentual)
{
    // Held between the parameter's minimum and 99: with a minimum of 30, an entry of 10 becomes 30
    // and one of 120 becomes 99. The schedule is then rebuilt with the number of instalments it
    // already had.
    FPercentualHonorarios = qBound(FPercentualMinimo, percentual, 99.0);
    TEsquemaDespesa &d = FDespesas[0];
    if (d.GradesVisiveis() && !d.Vencimentos.isEmpty())
        EscolherPreviaDespesa(0, int(d.Vencimentos.size()));
}

bool TAcordoExecucao::PercentualHonorariosAplicavel() const
{
    const int parcelas = int(FDespesas[0].Vencimentos.size());
    // The same range as in HonorariosDiferenciados(); the two must change together, or the window
    // would offer a percentage that has no effect.
    return FDiferenciarHonorarios && parcelas > 1 && parcelas <= FParcMax1;
}

// Changes one due date and moves the ones after it. The limits tied to the agreement date apply to
// the first instalment; a later one just may not fall before its predecessor. The checks throw
// before anything is changed, so a refusal leaves the schedule intact.
void TAcordoExecucao::AlterarVencimentoDespesa(int i, int parcela, const QDate &data)
{
    using namespace acordoExecucao;
    QList<TParcelaVencimento> &vencimentos = FDespesas[i].Vencimentos;
    if (parcela < 1 || parcela > vencimentos.size() || !data.isValid())
        Recusar(QStringLiteral("Data inválida."), QStringLiteral("Atenção!!!"));
    auto limite = [](const QDate &d) {
        return QStringLiteral("Esta parcela não pode ter o vencimento superior à ") + d.toString(QStringLiteral("dd/MM/yyyy")) +
               QStringLiteral(".");
    };
    if (parcela == 1) {
        if (data < FRegras.Hoje)
            Recusar(QStringLiteral("Esta data não pode ser menor que a data do Acordo."), QStringLiteral("Atenção!!!"));
        // An invalid limit means that no tolerance is configured. The limits are independent, and
        // where several are active the first one broken gives the message.
        if (FRegras.LimiteVencimento.isValid() && data > FRegras.LimiteVencimento)
            Recusar(limite(FRegras.LimiteVencimento), QStringLiteral("Atenção!!!"));
        if (FRegras.ObrigaUltimoDia && data > UltimoDiadoMes(FRegras.Hoje))
            Recusar(limite(UltimoDiadoMes(FRegras.Hoje)), QStringLiteral("Atenção!!!"));
        if (FRegras.IgualDataAcordo && data > FRegras.Hoje)
            Recusar(limite(FRegras.Hoje), QStringLiteral("Atenção!!!"));
    } else if (data < vencimentos.at(parcela - 2).Vencimento) {
        Recusar(QStringLiteral("Esta data não pode ser menor que a anterior."), QStringLiteral("Atenção!!!"));
    }
    // Moving instalment 2 of 4 to 15 March puts 3 on 15 April and 4 on 15 May, while 1 keeps its
    // date. Dates set earlier by hand on later instalments are overwritten.
    for (int k = parcela; k <= vencimentos.size(); ++k)
        vencimentos[k - 1].Vencimento = data.addMonths(k - parcela);
}

// Passes the choices of the expense page to the calculator and belongs after CalcularDespesas().
// The fees are handed over last.
void TAcordoExecucao::ConfirmarDespesas()
{
    TProcessaAcordo &c = *FCalculadora;
    if (!FDespesas[0].Vencimentos.isEmpty())
        c.TotParc = int(FDespesas[0].Vencimentos.size());
    const int ordem[] = {1, 2, 3, 0};
    for (const int i : ordem) {
        const TEsquemaDespesa &d = FDespesas[i];
        switch (i) {
        case 0: c.HonorariosPagamento = d.Forma; break;
        case 1: c.GarePagamento = d.Forma; break;
        case 2: c.GRUPagamento = d.Forma; break;
        default: c.TramitacoesPagamento = d.Forma; break;
        }
        // Due dates matter for an expense with a carnê of its own. One put into the agreement's
        // instalments passes on its form and nothing more.
        if (d.Forma != TFormaPagamento::fpCarne)
            continue;
        for (const TParcelaVencimento &p : d.Vencimentos) {
            switch (i) {
            case 0:
                c.SetHonorariosVencimento(p.Parcela, p.Vencimento);
                // Fees also send their values because HonorariosDiferenciados() may have changed
                // them here; the other expenses keep the values the calculator worked out.
                c.SetHonorariosValor(p.Parcela, p.Valor);
                break;
            case 1: c.SetGareVencimento(p.Parcela, p.Vencimento); break;
            case 2: c.SetGRUVencimento(p.Parcela, p.Vencimento); break;
            default: c.SetTramitacoesVencimento(p.Parcela, p.Vencimento); break;
            }
        }
    }
}

// ---- The agreement page

void TAcordoExecucao::CalcularAcordo()
{
    CalcularPrevia();
    // Read after the preview, so that the page starts from the calculator's state for this
    // calculation.
    Processo = FCalculadora->Processo();
    Termo = FCalculadora->Termo;
}

void TAcordoExecucao::CalcularPrevia()
{
    TProcessaAcordo &c = *FCalculadora;
    c.PreviaAcordo();
    FPrevia.clear();
    // The total is read with one instalment chosen, so the limits below are tested against the
    // single-payment amount.
    if (c.PreviaParcelas() > 0)
        c.SetParcelas(1);
    const double total = c.Total();
    if (total >= FParametros.ValorAcordMin) {
        for (int i = 1; i <= c.PreviaParcelas(); ++i) {
            // A total below the least instalment cannot be divided, so paying it at once is the
            // single option. With a least instalment of 50 and a total of 40, the list holds just
            // 1 x 40, provided 40 reaches the least agreement.
            if (i == 1 && total < FParametros.ValorParMin) {
                FPrevia.append({1, total});
                break;
            }
            FPrevia.append({i, RoundDec(c.PreviaValores(i), 4)});
        }
    }
    // Also reached when the calculator offers no option at all, even if the total is high enough.
    if (FPrevia.isEmpty()) {
        // Below the least agreement: one instalment of nothing on the first
        // due date, and the save refuses.
        FValorDebito = total;
        FVencimentos->Montar(1, 0, CalculaVencimento1Parcela(), {0.0}, 0);
        return;
    }
    EscolherPrevia(1);
}

void TAcordoExecucao::EscolherPrevia(int parcelas)
{
    TProcessaAcordo &c = *FCalculadora;
    c.SetParcelas(parcelas);
    // Refreshed only while no discount is set, so FValorDebito stays the amount before the
    // discount, which DefinirDesconto() compares with.
    if (c.DescontoLanc() == 0)
        FValorDebito = c.Total();
    QList<double> valores;
    // The count is read back from the calculator instead of using the argument, so the schedule
    // matches what it accepted.
    for (int i = 1; i <= c.Parcelas(); ++i)
        valores.append(c.Valor(i));
    FVencimentos->Montar(c.Parcelas(), c.Total(), CalculaVencimento1Parcela(), valores, 0);
}

bool TAcordoExecucao::DefinirDesconto(double desconto)
{
    // A negative discount raises the total. That is turned down with false, without a message,
    // when the total may not be edited.
    if (desconto < 0 && FParametros.TotalSomenteLeitura)
        return false;
    // A discount equal to the debt is refused too: 500.00 off a debt of 500.00 would leave nothing
    // to pay.
    if (FValorDebito <= desconto && FVencimentos->Quantidade() > 0)
        acordoExecucao::Recusar(QStringLiteral("O Valor do Desconto deverá ser inferior ao valor do débito"),
                                QStringLiteral("Valor Inválido"));
    FCalculadora->SetDescontoLanc(desconto);
    // The options and schedule are rebuilt from the new total, and the plan goes back to one
    // instalment whatever was chosen before.
    CalcularPrevia();
    return true;
}

// Returns false for an unknown person and throws when a required address is incomplete.
// Responsavel and NomeResponsavel are set at the end, so after either outcome the previous person
// remains.
bool TAcordoExecucao::DefinirResponsavel(int pessoa)
{
    TConsulta consulta(AliasPadrao);
    // The left join keeps a person without a main address in the result, with empty address
    // columns. The address check can then name what is missing instead of the person seeming
    // unknown.
    consulta.Preparar(QStringLiteral(
        "select p.NOME_RAZAO, e.DS_LOGRADOURO, e.NR_ENDERECO, e.BAIRRO, e.ID_MUNICIPIO, e.CEP "
        "from ROJ_PESSOA p left join ROJ_ENDERECO e on (e.ID_PESSOA = p.ID_PESSOA and e.PRINCIPAL = 1) "
        "where p.ID_PESSOA = :PESSOA"));
    consulta.Vincular(QStringLiteral("PESSOA"), pessoa);
    consulta.Executar();
    if (pessoa <= 0 || !consulta.Proximo())
        return false;
    if (FParametros.BloquearRespTermo == 2) {
        // A "0" counts as missing as well, which covers a municipality id of 0 and a house number
        // entered as 0.
        auto vazio = [&](int coluna) {
            const QVariant valor = consulta.Valor(coluna);
            return ValorNulo(valor) || valor.toString().trimmed().isEmpty() || valor.toString().trimmed() == u"0";
        };
        QStringList faltas;
        // In the order of the query's columns 1 to 5, column 0 being the name. The gaps found are
        // told together, one to a line.
        const char *textos[] = {"Endereço", "Número", "Bairro", "Cidade", "CEP"};
        for (int i = 0; i < 5; ++i)
            if (vazio(i + 1))
                faltas.append(QString::fromUtf8(textos[i]) + QStringLiteral(" do responsável pelo termo é obrigatório!"));
        if (!faltas.isEmpty())
            acordoExecucao::Recusar(faltas.join(QLatin1Char('\n')), QStringLiteral("Validar Endereço do Responsável"));
    }
    Responsavel = pessoa;
    NomeResponsavel = consulta.Valor(0).toString().trimmed();
    return true;
}
