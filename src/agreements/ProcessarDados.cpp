/*
 * Builds a new agreement, or a simulated one, from a reference debt: the constructor loads that
 * debt, the parameters and the pick lists, then brings the candidate debts up to date and lists
 * them. ProximoPasso checks the selection and either records the impediments or calculates the
 * options of instalments into FPrevia. EscolherPrevia turns one option into instalments with due
 * dates, which ConferirParcelas checks after the clerk's edits. FDtHj and FRegras carry the
 * reference date through these steps, and the cursors of FDividas, FTiposCarne and FFormulas are
 * moved by the lookups, so a row must be located again before it is read.
 */
#include "ProcessarDados.h"

#include "Acessos.h"
#include "AjudaAcordo.h"
#include "AtualizaDivida.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConferenciaParcelas.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "FuncoesDivida.h"
#include "FuncoesMatematicas.h"
#include "Parametros.h"
#include "ParametrosDividas.h"
#include "ParametrosPagamentos.h"
#include "SimulacaoAcordo.h"

#include <QHash>
#include <QStringList>

#include <cmath>
#include <utility>

namespace processarDados {

const QString Modulo = QStringLiteral("KOLT");

QVariant Parametro(const QString &codigo, const QString &padrao)
{
    return ParametroValor(codigo, Modulo, padrao);
}

// Trimmed so that the comparisons with "S" and "N" hold even when the stored value carries blanks.
QString Texto(const QString &codigo, const QString &padrao)
{
    return Parametro(codigo, padrao).toString().trimmed();
}

// IPTU and BLQ debts count as one module.
QString ModuloComparado(const QString &modulo)
{
    // Recusa passes both sides of its comparison through here, so an IPTU debt and a BLQ debt can
    // share an agreement, in line with Filtro, which lists the two modules together.
    return modulo == u"BLQ" ? QStringLiteral("IPTU") : modulo;
}

// The candidates: open debts of the filter, oldest inscription first. The
// seizure flag is that of the debt's row in an open seizure lot; the
// amendments are signed (launched positive, the rest negative). The address
// is the property's for IPTU and BLQ debts, the business's for PONF debts
// (with its predecessor and successor), the debtor's main one for ZOC
// debts; the municipality's own city for the registers of the municipality.
const QString SQLDividas = QStringLiteral(
    "select d.D000, d.ID_EXECUCAO, d.D009, d.D034, d.D035, d.D036, d.D038, d.D038 as FRAPAG, "
    "coalesce((select sum(case when a.TIPO_LANCAMENTO = 0 then a.VALOR else -a.VALOR end) "
    "from KOLT_DETALHE_ADITAMENTOS a where a.REF_LDIVIDA = d.D000 and a.ESTORNO = 'N'), 0) as ADITAMENTOS, "
    "d.D010, d.D010 as TOTAL, coalesce(d.D010, 0) + coalesce(d.D042, 0) as VALORATUALCALC, d.D001, d.D017 as IDA, "
    "d.D016, d.D019, d.D004, d.D025, d.D042, d.D043, d.D045, d.D014, d.D054, "
    "(select max(t.DESCRICAO) from ZEQ_TRIBUTOS t where t.TRIBUTO = d.D020 and t.MODULO = d.D001) as TRIBUTO, "
    "(select p.NOME_RAZAO from ROJ_PESSOA p where p.ID_PESSOA = d.D011) as D013, "
    // "+ 0": the least key is found by the filter's index, not by a walk of the primary key.
    "(select min(en.ID_ENDERECO + 0) from ROJ_ENDERECO en where en.ID_PESSOA = d.D011 and en.ENTREGA = 1) + 90000000 "
    "as P016, "
    "trim(coalesce(lg.L004, ep.DS_LOGRADOURO, '') "
    "|| coalesce(', ' || nullif(trim(coalesce(im.I007, mo.M019, ep.NR_ENDERECO)), ''), '') "
    "|| coalesce(' ' || nullif(trim(coalesce(im.I008, mo.M020, ep.COMPLEMENTO)), ''), '')) as ENDERECO, "
    "coalesce(br.B001, ep.BAIRRO) as BAIRRO, "
    "case when d.D001 = 'ZOC' then mu.DS_MUNICIPIO when lg.REFERENCIAL is not null then "
    "(select max(cm.NOME_MUNICIPIO) from UVE_CLIENTES cl join UVE_MUNICIPIOS cm "
    "on (cm.CODIGO_MUNICIPIO = cl.CODIGO_MUNICIPIO)) end as CIDADE, "
    "case when d.D001 = 'ZOC' then es.UF when lg.REFERENCIAL is not null then "
    "(select max(cm.UF) from UVE_CLIENTES cl join UVE_MUNICIPIOS cm "
    "on (cm.CODIGO_MUNICIPIO = cl.CODIGO_MUNICIPIO)) end as ESTADO, "
    "(select max(pd.LIBERAR_ACORDO) from KOLT_PENHORA_DETALHE pd join KOLT_PENHORA pe "
    "on (pe.ID_PENHORA = pd.ID_PENHORA) where pd.ID_DIVIDA = d.D000 and pe.ST_PENHORA = 0) as STATUSPENHORA, "
    "an.M000 as ANTECESSORA, su.M000 as SUCESSORA "
    "from KOLT_LDIVIDA d "
    "left join DRYX_IMOVEIS im on (im.REFERENCIAL = case "
    "when d.D001 = 'IPTU' then (select min(x.REFERENCIAL + 0) from DRYX_IMOVEIS x where x.I000 = d.D019) "
    "when d.D001 = 'BLQ' then (select max(b.REFERENCIAL_IMOVEL) from BLQ_CADASTRO b where b.M001 = d.D019) end) "
    "left join DRYX_MOBILIARIO mo on (d.D001 = 'PONF' and mo.REFERENCIAL = "
    "(select min(y.REFERENCIAL + 0) from DRYX_MOBILIARIO y where y.M000 = d.D019)) "
    "left join DRYX_MOBILIARIO an on (an.REFERENCIAL = mo.M059) "
    "left join DRYX_MOBILIARIO su on (su.REFERENCIAL = mo.M060) "
    "left join DRYX_LOGRA lg on (lg.REFERENCIAL = coalesce(im.I002, mo.M015)) "
    "left join DRYX_BAIRROS br on (br.B000 = lg.L005) "
    "left join ROJ_ENDERECO ep on (d.D001 = 'ZOC' and ep.ID_ENDERECO = "
    "(select min(z.ID_ENDERECO + 0) from ROJ_ENDERECO z where z.ID_PESSOA = d.D011 and z.PRINCIPAL = 1)) "
    "left join ROJ_MUNICIPIO mu on (mu.ID_MUNICIPIO = ep.ID_MUNICIPIO) "
    "left join ROJ_ESTADO es on (es.ID_ESTADO = mu.ID_ESTADO) "
    "where d.D029 = 0 and %1 order by d.D019, d.D045, d.D000");

// A deposit of the debt's execution still waiting for its guide.
bool DepositoPendente(int execucao)
{
    // A debt without execution reaches here as 0, since a null ID_EXECUCAO is read with toInt; it
    // has no deposit to look for and the query is spared.
    if (execucao <= 0)
        return false;
    return ValorUnicoSQL(AliasPadrao,
                         QStringLiteral("select count(1) from KOLT_DEPOSITOS_JUDICIAIS where ID_EXECUCAO = :EXECUCAO "
                                        "and ST_DEPOSITO_JUDICIAL = 2"),
                         {{QStringLiteral("EXECUCAO"), execucao}})
               .toInt() > 0;
}

// A deposit of the debt's execution, not inactive, dated after agora.
bool DepositoFuturo(int execucao, const QDateTime &agora)
{
    if (execucao <= 0)
        return false;
    // The comparison is strict: a deposit dated exactly at agora does not count, one a second
    // later does.
    return ValorUnicoSQL(AliasPadrao,
                         QStringLiteral("select count(1) from KOLT_DEPOSITOS_JUDICIAIS where ID_EXECUCAO = :EXECUCAO "
                                        "and ST_DEPOSITO_JUDICIAL <> 0 and DT_DEPOSITO_JUDICIAL > :AGORA"),
                         {{QStringLiteral("EXECUCAO"), execucao}, {QStringLiteral("AGORA"), agora}})
               .toInt() > 0;
}

// A debt sent to the notary and not yet back, or protested.
bool EmProtesto(int divida)
{
    // Rows with an occurrence other than '2' do not count, so a debt that has only such rows is
    // free for an agreement.
    return ValorUnicoSQL(AliasPadrao,
                         QStringLiteral("select count(1) from KOLT_PROTESTO_DIVIDA where ID_DIVIDA = :DIVIDA "
                                        "and (TP_OCORRENCIA is null or TP_OCORRENCIA = '2')"),
                         {{QStringLiteral("DIVIDA"), divida}})
               .toInt() > 0;
}

} // namespace processarDados

TProcessarDados::TProcessarDados(int dividaReferencia, bool refazer, int atuaRefaz,
                                 const std::optional<TAberturaSimulacao> &simulacao)
    : FRefazer(refazer)
    , FAtuaRefaz(atuaRefaz)
    , FSimulacao(simulacao.has_value())
{
    using namespace processarDados;
    // The reference debt comes first because the simulation and the debt filter below both read
    // FRef.
    LerReferencia(dividaReferencia);
    LerParametros();

    CriarPreviaAcordo(FPrevia);
    // Created after LerParametros, which fills the rules handed over here.
    FVencimentos = std::make_unique<TVencimentosAcordo>(FTabelaVencimentos, FRegras);

    if (FSimulacao) {
        // A simulation counts from midnight of its own date. The rules' date is replaced too and
        // handed again to FVencimentos, which was built with the server's day.
        FDtHj = QDateTime(simulacao->Data, QTime(0, 0));
        FRegras.Hoje = simulacao->Data;
        FVencimentos->DefinirRegras(FRegras);
        // Must come before FiltrarDividas at the end of the constructor: the value update done
        // there has to fall inside the simulation's transaction, and the list shows only debts
        // with D029 = 0 as they stand after the agreements are cancelled.
        AbrirSimulacao(simulacao->ComAcordosAtivos);
    } else {
        FDtHj = ServerNow();
    }

    FTiposCarne.DefinirConexao(AliasPadrao);
    // Type 1 is listed even when its validity has passed; the others need a validity date of today
    // or later.
    FTiposCarne.DefinirSQL(QStringLiteral(
        "select REFERENCIAL, DESCRICAO, USAR_PARAMETROS, MAX_PARC, VALOR_MIN_ACORDO, VALOR_MIN_PARC "
        "from KOLT_TIPO_CARNE where DATA_VALIDADE >= :HOJE or REFERENCIAL = 1 order by REFERENCIAL"));
    FTiposCarne.DefinirParametro(QStringLiteral("HOJE"), QDateTime(ServerToday(), QTime(0, 0)));
    FTiposCarne.Abrir();

    FFormulas.DefinirConexao(AliasPadrao);
    // A formula without a validity date does not expire; one with a date still counts on that very
    // day.
    FFormulas.DefinirSQL(QStringLiteral(
        "select CODIGO, NOME, TIPO_CARNE from UVE_FORMULAS_DE_CALCULO where MODULO = 'KOLT' and TIPO = 1 "
        "and ATIVO = 1 and (DT_VALIDADE is null or DT_VALIDADE >= :HOJE) order by NOME"));
    FFormulas.DefinirParametro(QStringLiteral("HOJE"), QDateTime(ServerToday(), QTime(0, 0)));
    FFormulas.Abrir();

    // Needed before FiltrarDividas, whose update step uses this object without testing for it.
    FAtualizaDivida = std::make_unique<TAtualizaDivida>();
    FAtualizaDivida->SetFormulaPadrao(TParametrosDividas::Ler().FormulaExecucao);
    FAtualizaDivida->SetExibeForm(false);

    // A preset agreement formula, with its carnê type.
    const int formulaPadrao = Parametro(QStringLiteral("FORMACOR"), QStringLiteral("0")).toInt();
    // Both lists must be open by now: DefinirFormula looks the formula up in FFormulas and its
    // carnê type in FTiposCarne. A preset code that the list of active formulas lacks is passed
    // over, and the agreement starts without formula.
    if (FormulasDisponiveis() && formulaPadrao > 0 && FFormulas.Localizar(QStringLiteral("CODIGO"), formulaPadrao)) {
        FUsarFormula = true;
        DefinirFormula(formulaPadrao);
    }
    FiltrarDividas(false);
}

TProcessarDados::~TProcessarDados()
{
    // A simulation leaves nothing behind.
    if (FTransacaoSimulacao) {
        // Destructors are noexcept by default, so an error leaving this one would end the program;
        // it is swallowed instead.
        try {
            FTransacaoSimulacao->Desfazer();
        } catch (...) {
        }
    }
}

QString TProcessarDados::Titulo() const
{
    return FSimulacao ? QStringLiteral("Simulação de Acordo") : QStringLiteral("Novo Acordo");
}

void TProcessarDados::LerReferencia(int divida)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select d.D000, d.D001, d.D011, d.D016, d.D019, d.D020, "
                                     "(select p.NOME_RAZAO from ROJ_PESSOA p where p.ID_PESSOA = d.D011) "
                                     "from KOLT_LDIVIDA d where d.D000 = :DIVIDA"));
    consulta.Vincular(QStringLiteral("DIVIDA"), divida);
    consulta.Executar();
    // Without the reference debt there is nothing to filter by, so the error leaves the
    // constructor and no object comes into being.
    if (!consulta.Proximo())
        throw EKoltErro(QStringLiteral("Dívida %1 não encontrada.").arg(divida));
    FRef.D000 = consulta.Valor(0).toInt();
    FRef.D001 = consulta.Valor(1).toString().trimmed();
    FRef.D011 = consulta.Valor(2).toInt();
    FRef.D016 = consulta.Valor(3).toString().trimmed();
    FRef.D019 = consulta.Valor(4).toString().trimmed();
    FRef.D020 = consulta.Valor(5).toString().trimmed();
    FNomeDevedor = consulta.Valor(6).toString().trimmed();
}

void TProcessarDados::LerParametros()
{
    using namespace processarDados;
    // DIVIEXEC counts only while ACOREXDA is "S"; otherwise the value is "N" whatever DIVIEXEC
    // holds. With "S", FiltrarDividas narrows the list to the reference debt's own D016.
    FDiviExec = Texto(QStringLiteral("ACOREXDA"), QStringLiteral("N")) == u"S"
                    ? Texto(QStringLiteral("DIVIEXEC"), QStringLiteral("N"))
                    : QStringLiteral("N");
    FValorParMin = Parametro(QStringLiteral("MinParc"), QStringLiteral("0")).toDouble();
    FValorAcordMin = Parametro(QStringLiteral("MinAcord"), QStringLiteral("1")).toDouble();
    // The sense is inverted: "N" in PRACOIND means that the debts cannot be picked one by one, so
    // the whole list enters the agreement.
    FTodasDividas = Texto(QStringLiteral("PRACOIND"), QStringLiteral("S")) == u"N";
    FBloqueioRespTermo = Parametro(QStringLiteral("BLACREPR"), QStringLiteral("0")).toInt();
    FProcessoObrigatorio = Parametro(QStringLiteral("ACORDO"), QStringLiteral("2")).toInt();
    FAgruparVisivel = Texto(QStringLiteral("ACORDEVE"), QStringLiteral("N")) == u"S";
    FDescontoHabilitado = Texto(QStringLiteral("DESC_ACO"), QStringLiteral("S")) == u"S";

    const QDate hoje = ServerToday();
    FRegras.Hoje = hoje;
    FRegras.Retroativo = Acessos().Conferir(QStringLiteral("KOLT_GERE_RETRO"));
    const QVariant tolerancia = Parametro(QStringLiteral("TOL_VENC"), QStringLiteral("NULL"));
    // A null tolerance gives an invalid date, which is not the same as a tolerance of 0, which
    // gives today. With 5, the limit is five days from today.
    FRegras.LimiteVencimento = ValorNulo(tolerancia) ? QDate() : hoje.addDays(tolerancia.toInt());
    const TParametrosPagamentos acordo = TParametrosPagamentos::Ler();
    FRegras.IgualDataAcordo = acordo.DataPrimeiraParcela;
    // Inverted as well: the last day is enforced when PRVMMSSE is "N".
    FRegras.ObrigaUltimoDia = Texto(QStringLiteral("PRVMMSSE"), QStringLiteral("S")) == u"N";
    FRegras.RestoNaPrimeira = acordo.RestoNaPrimeira;
    FRegras.TipoAlteracaoParcela = Parametro(QStringLiteral("ALTVPDIV"), QStringLiteral("0")).toInt();
    // Editing values takes both the user's permission and a mode above 0, so the mode has to be
    // read on the line before.
    FRegras.AlteraValor = Acessos().Conferir(QStringLiteral("KOLT_GERE_ALTVPDIV")) && FRegras.TipoAlteracaoParcela > 0;
    FRegras.ValorParMin = FValorParMin;
}

void TProcessarDados::AbrirSimulacao(bool comAcordosAtivos)
{
    // The whole simulation runs in one transaction undone when it ends,
    // whatever the answer: the value update must not stay either.
    FTransacaoSimulacao = std::make_unique<TTransacao>(AliasPadrao);
    // The transaction stays open on this path too; it is the destructor that undoes it.
    if (!comAcordosAtivos)
        return;
    // Many debts can share one D012, hence the distinct: each number is cancelled once. Only debts
    // of the reference debt's registration and module with D029 = 1 are looked at.
    const QList<int> carnes =
        InteirosSQL(AliasPadrao,
                    QStringLiteral("select distinct D012 from KOLT_LDIVIDA where D019 = :INSCRICAO and D001 = :MODULO "
                                   "and D029 = 1"),
                    {{QStringLiteral("INSCRICAO"), FRef.D019}, {QStringLiteral("MODULO"), FRef.D001}});
    QList<int> acordos;
    for (const int carne : carnes)
        if (carne > 0)
            acordos.append(carne);
    // Runs inside the transaction opened above, so the cancelling disappears with the rest of the
    // simulation. A null or zero D012 was dropped in the loop.
    CancelarAcordosDaSimulacao(acordos);
}

QString TProcessarDados::SituacaoAjuizamento() const
{
    if (FRef.D016.startsWith(u'P'))
        return QStringLiteral("Dívidas pré-ajuizadas");
    if (FRef.D016.startsWith(u'S'))
        return QStringLiteral("Dívidas em execução");
    return QStringLiteral("Dívidas não ajuizadas");
}

// Tests the same first letters of D016 as SituacaoAjuizamento, in the same order; a new situation
// has to be added to both, or the colour and the text disagree.
QString TProcessarDados::CorSituacao() const
{
    if (FRef.D016.startsWith(u'P'))
        return QStringLiteral("yellow");
    if (FRef.D016.startsWith(u'S'))
        return QStringLiteral("red");
    return QStringLiteral("white");
}

QString TProcessarDados::AvisoTodasDividas() const
{
    if (!FTodasDividas)
        return QString();
    return QStringLiteral("  Atenção! - O Acordo será processado com todas as dívidas ") +
           (FPorDevedor ? QStringLiteral("do Devedor") : QStringLiteral("da Inscrição")) + QStringLiteral(".");
}

// ---- The debt page

QString TProcessarDados::Filtro(QVariantMap &parametros) const
{
    // The condition names its columns through the alias d, the one SQLDividas gives to
    // KOLT_LDIVIDA. Values travel in the map as named parameters and do not enter the text, so the
    // text and the map must be passed on together.
    const QString d = QStringLiteral("d.");
    // By debtor there is no condition on the module, so the list can mix modules; Recusa then
    // turns away those that differ from the first accepted debt.
    if (FPorDevedor) {
        parametros.insert(QStringLiteral("F_DEVEDOR"), FRef.D011);
        return d + QStringLiteral("D011 = :F_DEVEDOR");
    }
    parametros.insert(QStringLiteral("F_INSCRICAO"), FRef.D019);
    // F_MODULO is not put in the map on this path because the condition does not name it; both
    // modules are written out as literals.
    if (FRef.D001 == u"IPTU" || FRef.D001 == u"BLQ")
        return QStringLiteral("(%1D019 = :F_INSCRICAO) and (%1D001 = 'IPTU' or %1D001 = 'BLQ')").arg(d);
    parametros.insert(QStringLiteral("F_MODULO"), FRef.D001);
    if (FRef.D001 == u"PONF") {
        // The business's predecessors and successors too, each once.
        QStringList nomes{QStringLiteral(":F_INSCRICAO")};
        // With two related registrations the condition becomes d.D019 in (:F_INSCRICAO, :F_INSC0,
        // :F_INSC1); with none it holds only the reference debt's own registration.
        const QStringList cadeia = ProcuraInscAnteSuc(FRef.D019, QStringLiteral("T"));
        for (int i = 0; i < cadeia.size(); ++i) {
            const QString nome = QStringLiteral("F_INSC%1").arg(i);
            parametros.insert(nome, cadeia.at(i));
            nomes.append(QLatin1Char(':') + nome);
        }
        return QStringLiteral("d.D019 in (%1) and (d.D001 = :F_MODULO)").arg(nomes.join(QStringLiteral(", ")));
    }
    return QStringLiteral("(%1D019 = :F_INSCRICAO) and (%1D001 = :F_MODULO)").arg(d);
}

// Changes between the registration's debts and the debtor's, and discards the current selection.
// The constructor calls it once with false.
void TProcessarDados::FiltrarDividas(bool porDevedor)
{
    FPorDevedor = porDevedor;
    QVariantMap parametros;
    const QString filtro = Filtro(parametros);
    // The values are updated before the list is opened, because the list reads D010 and the other
    // amounts from the table only when it opens.
    AtualizaDividas(ConcatenarDividas(filtro, FDiviExec, parametros));

    QString condicao = QLatin1Char('(') + filtro + QLatin1Char(')');
    if (FDiviExec == u"S") {
        condicao += QStringLiteral(" and (d.D016 = :F_AJUIZAMENTO)");
        // Added after the call to ConcatenarDividas, which receives FDiviExec itself; only the
        // list's condition names this parameter.
        parametros.insert(QStringLiteral("F_AJUIZAMENTO"), FRef.D016);
    }
    AbrirDividas(condicao, parametros);
    // A selection made under the former filter may name debts that are no longer listed. When the
    // whole list enters the agreement, the selection is rebuilt from the rows just read.
    FSelecionadas.clear();
    if (FTodasDividas)
        for (FDividas.Primeiro(); !FDividas.Fim(); FDividas.Proximo())
            FSelecionadas.append(FDividas.Valor(QStringLiteral("D000")).toInt());
    // The loop leaves the cursor past the last row, so it is taken back to the first for display.
    FDividas.Primeiro();
}

void TProcessarDados::AtualizaDividas(const QString &lista)
{
    // Mode 1 skips the update, mode 0 runs it as compulsory, and another value runs it as not
    // compulsory. FAtuaRefaz decides when it is 0, 1 or 2; for example, 2 gives mode 1 and no
    // update, while 3 leaves the choice to ATUA_DAT.
    int modo = 0;
    if (FAtuaRefaz == 0)
        modo = 0;
    else if (FAtuaRefaz == 1 || FAtuaRefaz == 2)
        modo = 1;
    else
        modo = processarDados::Parametro(QStringLiteral("ATUA_DAT"), QStringLiteral("1")).toInt();
    if (modo == 1 || lista.isEmpty())
        return;
    try {
        FAtualizaDivida->SetConcatenacaoD000(lista);
        FAtualizaDivida->SetCalculoObrigatorio(modo == 0);
        FAtualizaDivida->Preparar(FDtHj);
        FAtualizaDivida->Calcular();
        const int formula = FAtualizaDivida->FormulaUsada();
        // When the updater used no formula, D054 keeps the code it had.
        if (formula != IAtualizaDivida::SemFormula) {
            // The formula goes to the debts the updater ran on.
            TTransacao transacao(AliasPadrao);
            // The updater's text follows "where" directly, so ConcatenacaoD000 must yield a
            // complete condition and not a bare list of keys.
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("update KOLT_LDIVIDA set D054 = :FORMULA where ") +
                            FAtualizaDivida->ConcatenacaoD000(),
                        {{QStringLiteral("FORMULA"), formula}});
            transacao.Confirmar();
        }
    } catch (const EAbortado &) {
        // Handlers are tried in order: an abort is passed on to the caller before the general
        // handler can turn it into a notice.
        throw;
    } catch (const EKoltErro &erro) {
        // A failed update does not stop the screen. The message waits for TomarAviso and the list
        // opens with the values as stored; a later failure replaces a message not yet taken.
        FAviso = erro.Mensagem();
    }
}

QString TProcessarDados::TomarAviso()
{
    // Reading the notice also clears it, so a second call gives an empty text and the clerk sees
    // it once.
    return std::exchange(FAviso, QString());
}

void TProcessarDados::AbrirDividas(const QString &filtro, const QVariantMap &parametros)
{
    FDividas.Fechar();
    FDividas.DefinirConexao(AliasPadrao);
    FDividas.DefinirSQL(processarDados::SQLDividas.arg(filtro));
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        FDividas.DefinirParametro(it.key(), it.value());
    FDividas.DefinirLinhasPorPagina(0);
    FDividas.Abrir();
    // FRotulos is filled only by the pass below, so once it has captions a change of filter stops
    // here and keeps the fields already defined.
    if (!FRotulos.isEmpty() || FDividas.Campos().isEmpty())
        return;
    // Captions from the data dictionary for the fields named "D...": the
    // fields are defined once with them and the list read again.
    TConsulta dicionario(AliasPadrao);
    // Prepared once and run again for each field with a new CAMPO, instead of being prepared per
    // column.
    dicionario.Preparar(QStringLiteral("select DESCRICAO_CAMPO from UVE_DICIONARIO_DADOS "
                                       "where upper(TABELA) = 'KOLT_LDIVIDA' and upper(NOME_CAMPO) = :CAMPO"));
    // Money shown with cents; the keys and flags the rules read stay hidden.
    static const QStringList dinheiro = {QStringLiteral("D009"), QStringLiteral("D034"), QStringLiteral("D035"),
                                         QStringLiteral("D036"), QStringLiteral("D010"), QStringLiteral("TOTAL"),
                                         QStringLiteral("VALORATUALCALC"), QStringLiteral("D042"), QStringLiteral("D043"),
                                         QStringLiteral("ADITAMENTOS")};
    static const QStringList ocultos = {QStringLiteral("ID_EXECUCAO"), QStringLiteral("D038"), QStringLiteral("TOTAL"),
                                        QStringLiteral("D054"), QStringLiteral("STATUSPENHORA"), QStringLiteral("P016")};
    // The captions of the columns the dictionary does not name (computed
    // columns, and fields a database's dictionary may lack): no raw column
    // name reaches the clerk.
    static const QHash<QString, QString> proprios = {
        {QStringLiteral("FRAPAG"), QStringLiteral("Fração Paga")},
        {QStringLiteral("VALORATUALCALC"), QStringLiteral("Valor Atual")},
        {QStringLiteral("TRIBUTO"), QStringLiteral("Tributo")},
        {QStringLiteral("IDA"), QStringLiteral("Número da Inscrição")},
        {QStringLiteral("D009"), QStringLiteral("Valor Inicial")},
        {QStringLiteral("D013"), QStringLiteral("Devedor")},
        {QStringLiteral("D014"), QStringLiteral("Data da Inscrição")},
        {QStringLiteral("D043"), QStringLiteral("Inscrição Mestre")},
        {QStringLiteral("ADITAMENTOS"), QStringLiteral("Aditamentos")},
        {QStringLiteral("ENDERECO"), QStringLiteral("Endereço")},
        {QStringLiteral("BAIRRO"), QStringLiteral("Bairro")},
        {QStringLiteral("CIDADE"), QStringLiteral("Cidade")},
        {QStringLiteral("ESTADO"), QStringLiteral("Estado")},
        {QStringLiteral("ANTECESSORA"), QStringLiteral("Antecessora")},
        {QStringLiteral("SUCESSORA"), QStringLiteral("Sucessora")}};
    QList<TCampo> campos = FDividas.Campos();
    for (TCampo &campo : campos) {
        // Upper case, because the money, hidden and caption tables above and the dictionary query
        // all compare upper-case names.
        campo.Nome = campo.Nome.toUpper();
        if (dinheiro.contains(campo.Nome))
            campo.FormatoExibicao = QStringLiteral(",0.00");
        if (ocultos.contains(campo.Nome))
            campo.Visivel = false;
        // The built-in caption is only the fallback: for a name beginning with D, a dictionary
        // description that is not blank replaces it. A field found in neither place keeps the
        // caption it came with.
        QString rotulo = proprios.value(campo.Nome);
        if (campo.Nome.startsWith(u'D')) {
            dicionario.Vincular(QStringLiteral("CAMPO"), campo.Nome);
            const QString doDicionario = dicionario.ValorUnico().toString().trimmed();
            if (!doDicionario.isEmpty())
                rotulo = doDicionario;
        }
        if (!rotulo.isEmpty()) {
            campo.Rotulo = rotulo;
            FRotulos.insert(campo.Nome, rotulo);
        }
    }
    // The query is closed before its fields are replaced and opened again after; the copy in
    // campos carries the formats, captions and visibility across.
    FDividas.Fechar();
    FDividas.RemoverCampos();
    for (const TCampo &campo : std::as_const(campos))
        FDividas.AdicionarCampo(campo);
    FDividas.Abrir();
}

void TProcessarDados::Selecionar(const QList<int> &dividas)
{
    // When the whole list is compulsory the clerk's choice is ignored, and the selection
    // FiltrarDividas made stands.
    if (FTodasDividas)
        return;
    FSelecionadas = dividas;
}

// Keeps the order of the selection, which decides the debt that sets the agreement's module. A
// selected debt no longer in the list is left out silently. The search moves the cursor of
// FDividas.
QList<TProcessarDados::TSelecionada> TProcessarDados::LinhasSelecionadas()
{
    QList<TSelecionada> linhas;
    for (const int divida : std::as_const(FSelecionadas)) {
        if (!FDividas.Localizar(QStringLiteral("D000"), divida))
            continue;
        TSelecionada s;
        s.Divida = divida;
        s.Execucao = FDividas.Valor(QStringLiteral("ID_EXECUCAO")).toInt();
        const QVariant d054 = FDividas.Valor(QStringLiteral("D054"));
        // -1 tells a debt without an update formula from one whose stored code is 0.
        s.FormulaAtualizacao = ValorNulo(d054) ? -1 : d054.toInt();
        s.Valor = FDividas.Valor(QStringLiteral("D010")).toDouble();
        s.Modulo = FDividas.Valor(QStringLiteral("D001")).toString().trimmed();
        // Kept as a variant because null and 0 differ: null is no seizure flag found, 0 is a
        // seizure that blocks the agreement.
        s.StatusPenhora = FDividas.Valor(QStringLiteral("STATUSPENHORA"));
        linhas.append(s);
    }
    return linhas;
}

// Gives only the first reason that applies, or an empty text when the debt may enter. It queries
// the database for each debt, and moduloPrimeira is empty until one debt has been accepted.
QString TProcessarDados::Recusa(const TSelecionada &divida, const QString &moduloPrimeira) const
{
    using namespace processarDados;
    if (DepositoPendente(divida.Execucao))
        return QStringLiteral("Dívida possui depósito judicial em aberto");
    if (DepositoFuturo(divida.Execucao, ServerNow()))
        return QStringLiteral("Dívida com depósito judicial lançado com data posterior à criação do acordo");
    // The flag is the greatest LIBERAR_ACORDO among the debt's rows in open lots, so one released
    // row is enough to let the debt through. A simulation ignores the seizure.
    if (!FSimulacao && !ValorNulo(divida.StatusPenhora) && divida.StatusPenhora.toInt() == 0)
        return QStringLiteral("Dívida em penhora e bloqueada para geração de acordo. ");
    if (EmProtesto(divida.Divida))
        return QStringLiteral("Dívida em protesto");
    if (!moduloPrimeira.isEmpty() && ModuloComparado(divida.Modulo) != ModuloComparado(moduloPrimeira))
        return QStringLiteral("Dívida com módulo diferente da primeira dívida selecionada");
    return QString();
}

// True means that the options were calculated. False means that the clerk still has something to
// do: pick a formula, look at FImpedimentos, or reconsider a total under the minimum. Missing
// choices are thrown as ERecusa.
bool TProcessarDados::ProximoPasso()
{
    // Cleared before the checks, so that a refusal further down does not leave the instalments of
    // an earlier calculation in view.
    FVencimentos->Limpar();
    if (FTodasDividas) {
        FSelecionadas.clear();
        for (FDividas.Primeiro(); !FDividas.Fim(); FDividas.Proximo())
            FSelecionadas.append(FDividas.Valor(QStringLiteral("D000")).toInt());
    }
    // FORMINFO 0 demands a formula, 2 asks whether one is wanted, and other values leave it to the
    // clerk.
    const int formInfo = processarDados::Parametro(QStringLiteral("FORMINFO"), QStringLiteral("1")).toInt();
    if (formInfo == 0 && FFormula <= 0) {
        FUsarFormula = true;
        throw ERecusa(QStringLiteral("Aviso"),
                      QStringLiteral("Você deve selecionar uma fórmula de cálculo para proseguir com o acordo."));
    }
    if (formInfo == 2 && FFormula <= 0 &&
        Dialogos().Pergunta(QStringLiteral("Aviso"), QStringLiteral("Deseja utilizar uma fórmula de cálculo para o acordo?"))) {
        // Ticks the option and stays on the page, so that the clerk can choose the formula before
        // trying again.
        FUsarFormula = true;
        return false;
    }
    const QList<TSelecionada> linhas = LinhasSelecionadas();
    if (linhas.isEmpty())
        throw ERecusa(QStringLiteral("Atenção"), QStringLiteral("Escolha pelo menos uma dívida!!!"));
    if (FUsarFormula && FFormula <= 0)
        throw ERecusa(QStringLiteral("Atenção"),
                      QStringLiteral("Escolha uma fórmula ou remova a seleção do campo \"Usar Fórmula\"!!!"));

    FListadeDividas.clear();
    FImpedimentos.clear();
    // The module comes from the first debt accepted, not the first selected. If debt 1 is in
    // protest and debt 2 is PONF, debt 2 sets the module, and a third debt of IPTU is then
    // refused.
    QString moduloPrimeira;
    for (const TSelecionada &divida : linhas) {
        FListadeDividas.append(QString::number(divida.Divida));
        const QString recusa = Recusa(divida, moduloPrimeira);
        if (!recusa.isEmpty())
            FImpedimentos.append({int(FImpedimentos.size()), QString::number(divida.Divida), recusa});
        else if (moduloPrimeira.isEmpty())
            moduloPrimeira = divida.Modulo;
    }
    // One impediment holds back the whole agreement: the debts that passed are not calculated
    // without the others.
    if (!FImpedimentos.isEmpty())
        return false;
    return CalcularPrevia();
}

// ---- The previews

bool TProcessarDados::CalcularPrevia()
{
    if (FUsarFormula && FFormula > 0) {
        CarneComFormula();
        return true;
    }
    // EscolherPrevia hands FListaValor on to the instalments, so the values left by an earlier
    // formula must go before the plain sum is listed.
    LimparFormula();
    return CarneSemFormula();
}

void TProcessarDados::LimparFormula()
{
    FListaValor.clear();
    FTemContaComplementar = false;
}

bool TProcessarDados::CarneSemFormula()
{
    double total = 0;
    // Rounding after each addition keeps binary residue, such as that of 0.1 + 0.2, from piling up
    // and tipping the comparisons with the minimums.
    for (const TSelecionada &divida : LinhasSelecionadas())
        total = RoundDec(total + divida.Valor, 4);

    int maximo = 1;
    double minimo = 0;
    // A carnê type counts only when its USAR_PARAMETROS is "S"; otherwise the module's parameters
    // give the limits.
    if (FTipoCarne > 0 && FTiposCarne.Localizar(QStringLiteral("REFERENCIAL"), FTipoCarne) &&
        FTiposCarne.Valor(QStringLiteral("USAR_PARAMETROS")).toString().trimmed() == u"S") {
        maximo = FTiposCarne.Valor(QStringLiteral("MAX_PARC")).toInt();
        minimo = FTiposCarne.Valor(QStringLiteral("VALOR_MIN_PARC")).toDouble();
    } else {
        maximo = processarDados::Parametro(QStringLiteral("MaxParc"), QStringLiteral("1")).toInt();
        minimo = processarDados::Parametro(QStringLiteral("MinParc"), QStringLiteral("0")).toDouble();
        FMinAcordo = processarDados::Parametro(QStringLiteral("MinAcord"), QStringLiteral("1")).toDouble();
    }
    // A limit of zero or less would keep the loop from running at all, even for a single payment.
    if (maximo <= 0)
        maximo = 1;

    // The question looks at the total before the discount. Answering no leaves here before the
    // totals and the preview table are touched.
    if (total < minimo &&
        !Dialogos().Pergunta(QStringLiteral("Atenção"), QStringLiteral("Valor Abaixo do Mínimo\rDeseja prosseguir?")))
        return false;

    FTotalAcordo = total;
    FDescontoCarne = FDesconto;
    FTotalCarne = RoundDec(total - FDesconto, 4);
    const double minAcordo = NumeroOuZero(FMinAcordo);

    FPrevia.DesabilitarControles();
    FPrevia.Esvaziar();
    // Under the agreement's minimum the table stays empty, EscolherPrevia finds no row and clears
    // the instalments, yet the method still returns true.
    if (FTotalCarne >= minAcordo) {
        // With a total of 1000, a minimum of 300 and a limit of 12, the options are 1000, 500 and
        // 333.3333; the fourth would be 250, so the list ends at three. A total of 200, once the
        // clerk has confirmed it, gives the single option of 200.
        for (int n = 1; n <= maximo; ++n) {
            const bool unica = FTotalCarne <= minimo;
            const double valor = unica ? FTotalCarne : RoundDec(FTotalCarne / n, 4);
            // The second half lets a total below the instalment minimum through as one payment.
            // With a minimum of 0 and a total of 0.10, eleven instalments would be 0.0091 each,
            // and the cent rule below ends the list.
            const bool mantem = valor >= minimo || (FTotalCarne >= minAcordo && FTotalCarne < minimo);
            // No option of instalments under a cent.
            if (!mantem || (n > 1 && valor < 0.01))
                break;
            FPrevia.Adicionar();
            FPrevia.DefinirValor(QStringLiteral("Referencial"), FRef.D000);
            FPrevia.DefinirValor(QStringLiteral("Parcelas"), unica ? 1 : n);
            FPrevia.DefinirValor(QStringLiteral("Valor"), valor);
            FPrevia.DefinirValor(QStringLiteral("Total"), FTotalCarne);
            FPrevia.Gravar();
            if (unica)
                break;
        }
    }
    FPrevia.HabilitarControles();
    EscolherPrevia(0);
    return true;
}

void TProcessarDados::CarneComFormula()
{
    QList<int> dividas;
    for (const QString &divida : std::as_const(FListadeDividas))
        dividas.append(divida.toInt());
    // The call fills FPrevia itself and gives back the values of each option, the total and
    // whether there is a complementary account. FListadeDividas must be current, which
    // ProximoPasso sees to.
    const TResultadoFormulaDivida resultado =
        CarneComFormulaDivida(FFormula, FTipoCarne, FRef.D001, QVariant(), QVariant(), dividas, FDesconto, FPrevia);
    FListaValor = resultado.ListaValor;
    FTemContaComplementar = resultado.TemContaComplementar;
    FTotalAcordo = resultado.TotalAcordo;
    if (FTemContaComplementar) {
        const int dias = processarDados::Parametro(QStringLiteral("TOL_VENC"), QStringLiteral("0")).toInt();
        // Days first, then the month: from 20 January with 10 days it gives 30 January and then
        // the last day of February, since addMonths stops at the month's end.
        FVencimentoComplementar = FDtHj.date().addDays(dias).addMonths(1);
    }
    EscolherPrevia(0);
}

void TProcessarDados::EscolherPrevia(int linha)
{
    // Also the way an empty preview is handled, because row 0 does not exist then.
    if (linha < 0 || linha >= FPrevia.Quantidade()) {
        FVencimentos->Limpar();
        return;
    }
    FPrevia.IrPara(linha);
    const int n = FPrevia.Valor(QStringLiteral("Parcelas")).toInt();
    const double total = FPrevia.Valor(QStringLiteral("Total")).toDouble();
    const QDate primeiro = CalculaVencimento1Parcela(FDtHj.date(), TParametrosVencimentoAcordo::Ler());
    // The list of values is indexed by the number of instalments less one, not by the preview row.
    // Without formula it is empty, and value() then gives a default value instead of failing.
    FVencimentos->Montar(n, total, primeiro, FListaValor.value(n - 1), FUsarFormula ? FFormula : 0);
}

void TProcessarDados::DefinirDesconto(double desconto)
{
    desconto = RoundDec(desconto, 2);
    // Zero passes even while the total is still 0, before the first calculation. The refusal comes
    // before FDesconto changes, so the former discount stays.
    if (desconto >= FTotalAcordo && desconto != 0)
        throw ERecusa(QStringLiteral("Atenção !!!"), QStringLiteral("Desconto deve ser inferior ao total do acordo"));
    FDesconto = desconto;
    // Before ProximoPasso has collected the debts there is nothing to recalculate; the discount is
    // only kept for it.
    if (!FListadeDividas.isEmpty())
        CalcularPrevia();
}

void TProcessarDados::DefinirUsarFormula(bool usar)
{
    FUsarFormula = usar;
    if (!usar) {
        FFormula = 0;
        return;
    }
    // Ticking the option takes the formula on the list's current row; with an empty list FFormula
    // stays as it was, and ProximoPasso refuses to go on without one.
    if (FFormulas.Ativo() && !FFormulas.Fim() && FFormulas.Quantidade() > 0)
        DefinirFormula(FFormulas.Valor(QStringLiteral("CODIGO")).toInt());
}

void TProcessarDados::DefinirFormula(int codigo)
{
    FFormula = codigo;
    // The code is stored before this test, so 0 or an unlisted code leaves the carnê type as it
    // was.
    if (codigo <= 0 || !FFormulas.Localizar(QStringLiteral("CODIGO"), codigo))
        return;
    const int tipo = FFormulas.Valor(QStringLiteral("TIPO_CARNE")).toInt();
    // A type absent from the open list, such as one expired, becomes 0, which CarneSemFormula
    // reads as no type.
    FTipoCarne = FTiposCarne.Localizar(QStringLiteral("REFERENCIAL"), tipo) ? tipo : 0;
}

bool TProcessarDados::DefinirResponsavel(int pessoa)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "select p.NOME_RAZAO, p.ID_PESSOA_FISICA, e.DS_LOGRADOURO, e.NR_ENDERECO, e.BAIRRO, e.ID_MUNICIPIO, e.CEP "
        "from ROJ_PESSOA p left join ROJ_ENDERECO e on (e.ID_PESSOA = p.ID_PESSOA and e.PRINCIPAL = 1) "
        "where p.ID_PESSOA = :PESSOA"));
    consulta.Vincular(QStringLiteral("PESSOA"), pessoa);
    consulta.Executar();
    // False tells the caller that there is no such person; the responsible chosen before is kept.
    if (!consulta.Proximo())
        return false;
    if (FBloqueioRespTermo == 2) {
        // A natural person with a complete address.
        auto vazio = [&](int coluna) {
            // "0" counts as blank, so a house number or a city key of 0 is reported as missing. A
            // person without a main address comes from the left join with nulls and fails each of
            // the address tests.
            const QVariant valor = consulta.Valor(coluna);
            return ValorNulo(valor) || valor.toString().trimmed().isEmpty() || valor.toString().trimmed() == u"0";
        };
        QStringList faltas;
        if (ValorNulo(consulta.Valor(1)))
            faltas.append(QStringLiteral("O responsável pelo termo deve ser pessoa física!"));
        if (vazio(2))
            faltas.append(QStringLiteral("Endereço do responsável pelo termo é obrigatório!"));
        if (vazio(3))
            faltas.append(QStringLiteral("Número do responsável pelo termo é obrigatório!"));
        if (vazio(4))
            faltas.append(QStringLiteral("Bairro do responsável pelo termo é obrigatório!"));
        if (vazio(5))
            faltas.append(QStringLiteral("Cidade do responsável pelo termo é obrigatório!"));
        if (vazio(6))
            faltas.append(QStringLiteral("CEP do responsável pelo termo é obrigatório!"));
        // The faults are gathered and shown together, one per line, and thrown before anything is
        // assigned, so a refused person does not replace the former one.
        if (!faltas.isEmpty())
            throw ERecusa(QStringLiteral("Validar Endereço do Responsável"), faltas.join(QLatin1Char('\n')));
    }
    Responsavel = pessoa;
    NomeResponsavel = consulta.Valor(0).toString().trimmed();
    FAlterado = true;
    return true;
}

// Judges one keystroke for a process number with an optional year, as in 123/2024. The digits
// before the slash have no limit of their own.
bool TProcessarDados::AceitaCaractereProcesso(const QString &texto, int cursor, QChar caractere)
{
    if (caractere == u'\b')
        return true;
    const int barra = texto.indexOf(u'/');
    if (caractere == u'/') {
        if (barra >= 0)
            return false;
        // The slash may go at the end, or just before the last four characters: in 1232024 with
        // the cursor at 3, 7 - 4 is 3, and the text becomes 123/2024. In a text shorter than four
        // the second position is negative and cannot match.
        return cursor == texto.size() || cursor == texto.size() - 4;
    }
    if (!caractere.isDigit())
        return false;
    // A fifth digit of the year is refused.
    if (barra >= 0 && cursor > barra && texto.size() - barra - 1 >= 4)
        return false;
    return true;
}

void TProcessarDados::ConferirParcelas()
{
    TRegrasParcelas regras;
    regras.DataAcordo = FRegras.Hoje;
    regras.Retroativo = FRegras.Retroativo;
    // The reference is the sum of the instalments as they were assembled, before the clerk's
    // edits, and not FTotalCarne.
    regras.Total = FVencimentos->SomaMontada();
    // Editing values one by one (mode 1) may change the total; spreading
    // the rest (mode 2) keeps it.
    regras.TotalLivre = FRegras.AlteraValor && FRegras.TipoAlteracaoParcela == 1;
    const double soma = ConferirParcelasAcordo(FVencimentos->Parcelas(), regras);
    // Reset only after the check has returned, so an error thrown by it leaves the former edited
    // total in place.
    FTotalEditado.reset();
    // Compared in whole cents, since sums of doubles can differ in the last digits: 100.004 and
    // 100.00 both give 10000 and count as unchanged.
    if (regras.TotalLivre && std::llround(soma * 100) != std::llround(regras.Total * 100))
        FTotalEditado = soma;
}

QVariant TProcessarDados::TotalDoCarne() const
{
    // An edited total stands in place of the calculated one until ConferirParcelas runs again and
    // finds the sums equal or the total fixed.
    return FTotalEditado ? *FTotalEditado : FTotalCarne;
}
