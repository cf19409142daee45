/*
 * Gathers what stands against a business in its services tax: invoices and other entries without a
 * guide, months whose bookkeeping is not closed, and the names of its tax regimes.
 * ChecarServicosCertidao finds the business by its inscription and passes each candidate month
 * through the same due-date test, with TAnos supplying the year's schedule and tribute and
 * TEncargos the charges on invoices. Both keep what they read per year and live for one check, so
 * a changed parameter is seen by the next one. Debts go to Linhas and open months to Lacunas, two
 * separate lists.
 */
#include "ServicosCertidao.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "DM_Geral.h"
#include "Excecoes.h"
#include "FuncoesMatematicas.h"
#include "Parametros.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>

namespace servicoscertidao {

struct TEmpresa
{
    // Kept when no row was read; together with Titular 0 it marks a business that was not found.
    int Referencial = -99999;
    QString Inscricao;
    int Titular = 0;
    QString NomeTitular;
    QDate Abertura;
};

// Only the first row is read. As the order is descending, the highest REFERENCIAL wins when
// several rows share the inscription.
TEmpresa LerEmpresa(const QString &inscricao)
{
    TEmpresa e;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select m.REFERENCIAL, m.M000, m.M001, p.NOME_RAZAO, m.M011 from DRYX_MOBILIARIO m "
                                     "left join ROJ_PESSOA p on p.ID_PESSOA = m.M001 where m.M000 = :V "
                                     "order by m.REFERENCIAL desc"));
    consulta.Vincular(QStringLiteral("V"), inscricao);
    consulta.Executar();
    if (consulta.Proximo()) {
        e.Referencial = consulta.Valor(0).toInt();
        e.Inscricao = consulta.Valor(1).toString().trimmed();
        e.Titular = consulta.Valor(2).toInt();
        e.NomeTitular = consulta.Valor(3).toString().left(60);
        e.Abertura = consulta.Valor(4).toDate();
    }
    return e;
}

// The yearly parameters of PONF the checks read, each year once.
class TAnos
{
public:
    TAnos(QString naturezas)
        : FNaturezas(std::move(naturezas))
    {
    }

    // The due date of a month by the year's VENCFAT schedule.
    std::optional<QDate> Vencimento(int ano, int mes)
    {
        // No value comes back when the year has no schedule or the schedule lacks the month. The
        // callers then skip the item, as nothing shows it to be overdue.
        const QString codigo = Ano(ano).Agenda;
        if (codigo.isEmpty())
            return std::nullopt;
        // Unlike the year's parameters, the date is not kept: each call runs this query.
        const QVariant v = ValorUnicoSQL(AliasPadrao,
                                         QStringLiteral("select VENCIMENTO from PONF_VENCIMENTOS where CODIGO = :C and "
                                                        "ANO = :A and MES = :M"),
                                         {{QStringLiteral("C"), codigo}, {QStringLiteral("A"), ano}, {QStringLiteral("M"), mes}});
        if (v.isNull())
            return std::nullopt;
        return v.toDate();
    }
    // The year's FATURA tribute, when its nature is in the list.
    bool TributoConta(int ano) { return Ano(ano).Conta; }
    QString Tributo(int ano) { return Ano(ano).Tributo; }
    QString DescricaoTributo(int ano) { return Ano(ano).Descricao; }

private:
    struct TAno
    {
        QString Agenda;
        QString Tributo;
        QString Descricao;
        bool Conta = false;
    };
    // The reference points into the hash and may not outlive the next insertion. The callers take
    // one field from it at once and do not hold it.
    const TAno &Ano(int ano)
    {
        auto i = FAnos.find(ano);
        if (i != FAnos.end())
            return *i;
        TAno a;
        const QString competencia = QString::number(ano);
        a.Agenda = ParametroValor(QStringLiteral("VENCFAT"), QStringLiteral("PONF"), QString(), competencia).toString().trimmed();
        a.Tributo = ParametroValor(QStringLiteral("FATURA"), QStringLiteral("PONF"), QString(), competencia).toString().trimmed();
        // Without a tribute Conta stays false, which leaves the invoices and the bookkeeping gaps
        // of that year out of the result.
        if (!a.Tributo.isEmpty()) {
            TConsulta consulta(AliasPadrao);
            consulta.Preparar(QStringLiteral("select DESCRICAO, NATUREZA_COBRANCA from ZEQ_TRIBUTOS where TRIBUTO = :T"));
            consulta.Vincular(QStringLiteral("T"), a.Tributo);
            consulta.Executar();
            if (consulta.Proximo()) {
                a.Descricao = consulta.Valor(0).toString().trimmed();
                // Whole entries are compared, so nature 1 is not found in "12,3". The entries are
                // not trimmed: the list has to come without spaces, as in "1,3,12". A tribute with
                // a null nature does not count.
                a.Conta = !consulta.Valor(1).isNull()
                    && FNaturezas.split(QLatin1Char(',')).contains(QString::number(consulta.Valor(1).toInt()));
            }
        }
        return *FAnos.insert(ano, a);
    }

    QString FNaturezas;
    QHash<int, TAno> FAnos;
};

// The court charge of an invoice: correction + fine + interest of the
// function PROCJUR names for the year; 0 without one the database has.
class TEncargos
{
public:
    double Valor(int ano, double imposto, const QDate &vencimento)
    {
        const QString funcao = Funcao(ano);
        if (funcao.isEmpty())
            return 0;
        TConsulta consulta(AliasPadrao);
        // A function name cannot be bound as a parameter, so it goes into the text; Funcao has
        // already checked it as an identifier and against the catalogue.
        consulta.Preparar(QStringLiteral("select CORRECAO, MULTA, JUROS from %1(:VALOR, current_timestamp, :VENCIMENTO)")
                              .arg(funcao));
        consulta.Vincular(QStringLiteral("VALOR"), imposto);
        consulta.Vincular(QStringLiteral("VENCIMENTO"), QDateTime(vencimento, QTime(0, 0)));
        consulta.Executar();
        if (!consulta.Proximo())
            return 0;
        // The three parts are added first and rounded once.
        return RoundDec(consulta.Valor(0).toDouble() + consulta.Valor(1).toDouble() + consulta.Valor(2).toDouble(), 2);
    }

private:
    // An empty name is kept too, so a year without a usable function is looked up only once and
    // its charges are 0.
    QString Funcao(int ano)
    {
        auto i = FFuncoes.find(ano);
        if (i != FFuncoes.end())
            return *i;
        QString nome = ParametroValor(QStringLiteral("PROCJUR"), QStringLiteral("PONF"), QString(), QString::number(ano))
                           .toString()
                           .trimmed();
        try {
            // A plain identifier the catalogue has; unquoted, so each server
            // folds its case as it stored it.
            nome = NomeSQL(nome);
            if (!ExisteProcedure(AliasPadrao, nome))
                nome.clear();
        } catch (const EKoltErro &) {
            // A name that NomeSQL refuses counts as no function: the check goes on without charges
            // for that year.
            nome.clear();
        }
        return *FFuncoes.insert(ano, nome);
    }

    QHash<int, QString> FFuncoes;
};

// The fields common to invoices, entries and gaps; the callers add Tributo, Valor, Total or Status
// as each kind needs.
TLinhaCertidao LinhaDaEmpresa(const TEmpresa &e, int ano, int mes, const QDate &vencimento, const QString &tributo)
{
    TLinhaCertidao l;
    l.Modulo = QStringLiteral("PONF");
    l.InscricaoOrigem = e.Inscricao;
    l.Devedor = e.Titular;
    l.CodPessoa = e.Titular;
    l.Proprietario = QStringLiteral("Compromissário");
    l.Contribuinte = e.NomeTitular;
    l.Parcela = mes;
    l.Vencimento = vencimento;
    l.Competencia = QString::number(ano) + QStringLiteral("00");
    // Module, competence, tribute and the month in five digits: for March 2024, "PONF202400", then
    // the tribute text, then "00003". What stands as the tribute is the caller's choice: a
    // description, an entry's text or a code.
    l.Chave = l.Modulo + l.Competencia + tributo + QStringLiteral("%1").arg(mes, 5, 10, QLatin1Char('0'));
    return l;
}

bool TemAtividade(int empresa)
{
    return ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(1) from DRYX_MOB_ATIVIDADE where REFERENCIAL_MOB = :E"),
                         {{QStringLiteral("E"), empresa}})
               .toInt()
        > 0;
}

// The untaxed entries of the three sources.
const char *const SqlLancamentos =
    "select 'Lançamento de Contas COSIF : ' || coalesce(CONTA, ''), CP_ANO, CP_MES, VALOR * ALIQUOTA / 100 "
    "from PONF_COSIF_LANCAMENTOS where ID_MOBILIARIO = :E and ATIVO = 'S' and coalesce(ESTORNADO, 'N') <> 'S' "
    "and ID_PARCELA is null and VALOR * ALIQUOTA / 100 > 0 "
    "union all "
    "select 'Faturamento Mensal de Exploradora de Rodovias : ' || coalesce(RODOVIA, ''), CP_ANO, CP_MES, "
    "BASE_CALCULO * ALIQUOTA / 100 from PONF_RODOVIAS_FATURAMENTO where ID_MOBILIARIO = :E and ATIVO = 'S' "
    "and coalesce(ESTORNADO, 'N') <> 'S' and ID_PARCELA is null and RECEITA_BRUTA * ALIQUOTA / 100 > 0 "
    "union all "
    "select 'Retenção de Lotéricas : ' || coalesce(EXTRACAO, ''), CP_ANO, CP_MES, VALOR_SERVICO * ALIQUOTA / 100 "
    "from PONF_COSIF_SERV_LOTERICAS where ID_MOBILIARIO = :E and ATIVO = 'S' and coalesce(ESTORNADO, 'N') <> 'S' "
    "and ID_PARCELA is null and VALOR_SERVICO * ALIQUOTA / 100 > 0";

// Null means the month has no row or no status. The caller passes only null, 0 and 2, so "Aberta"
// stands for 0.
QString NomeStatusCompetencia(const QVariant &status)
{
    if (status.isNull())
        return QStringLiteral("Não Criada");
    return status.toInt() == 2 ? QStringLiteral("Reaberta") : QStringLiteral("Aberta");
}

// Takes the earliest A003 among the activities with A005 = 1, or the opening date when there is
// none, and moves it forward to the DTIMPONK date if that is later. A start of 10/03/2015 with a
// parameter of 01/07/2018 gives 01/07/2018. The result is invalid when none of the three dates
// exists.
QDate InicioEscrituracao(const TEmpresa &e)
{
    QDate inicio = ValorUnicoSQL(AliasPadrao,
                                 QStringLiteral("select min(A003) from DRYX_MOB_ATIVIDADE where REFERENCIAL_MOB = :E and A005 = 1"),
                                 {{QStringLiteral("E"), e.Referencial}})
                       .toDate();
    if (!inicio.isValid())
        inicio = e.Abertura;
    const QVariant parametro = ParametroValor(QStringLiteral("DTIMPONK"), QStringLiteral("PONF"), QStringLiteral("0"));
    QDate implantacao = parametro.toDate();
    // The first try takes a date or ISO text, this one the day-first form. A "0" is a date in
    // neither and leaves the start as it was.
    if (!implantacao.isValid())
        implantacao = QDate::fromString(parametro.toString().trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (implantacao.isValid() && (!inicio.isValid() || implantacao > inicio))
        inicio = implantacao;
    return inicio;
}

} // namespace servicoscertidao

using namespace servicoscertidao;

TResultadoServicos ChecarServicosCertidao(const QString &inscricao, const QString &naturezas, int tolerar,
                                          const QDateTime &agora)
{
    TResultadoServicos r;
    const TEmpresa empresa = LerEmpresa(inscricao.trimmed());
    // An unknown inscription gives an empty result and no error. A business that was found but has
    // no holder still goes on.
    if (empresa.Titular == 0 && empresa.Referencial == -99999)
        return r;
    // An item counts when its due date, taken at midnight, lies before this moment. On 10 May at
    // 14:00 with tolerar 0, a due date of 10 May counts and one of 11 May does not; with tolerar
    // 5, due dates up to 15 May count.
    const QDateTime limite = agora.addDays(tolerar);
    TAnos anos(naturezas);
    TEncargos encargos;

    // Invoices without guide.
    TConsulta nf(AliasPadrao);
    // The business answers for invoices on either side: as taker where TIPO_LANCAMENTO is 1, as
    // provider where it is 0. A null ID_PARCELA is what marks an invoice without a guide.
    nf.Preparar(QStringLiteral("select CP_ANO, CP_MES, VL_ISS, RETIDO from PONF_NF where "
                               "((ID_TOMADOR = :E and TIPO_LANCAMENTO = 1) or (ID_PRESTADOR = :E and TIPO_LANCAMENTO = 0)) "
                               "and ATIVO = 'S' and TRIBUTADO = 'S' and coalesce(ESTORNADO, 'N') <> 'S' and ID_PARCELA is null "
                               "and coalesce(RASCUNHO, 'N') <> 'S' and VALIDA = 'S'"));
    nf.Vincular(QStringLiteral("E"), empresa.Referencial);
    nf.Executar();
    while (nf.Proximo()) {
        const int ano = nf.Valor(0).toInt();
        const int mes = nf.Valor(1).toInt();
        const std::optional<QDate> vencimento = anos.Vencimento(ano, mes);
        // The order matters: the due date may be read only after the test that there is one.
        if (!vencimento || QDateTime(*vencimento, QTime(0, 0)) >= limite || !anos.TributoConta(ano))
            continue;
        TLinhaCertidao l = LinhaDaEmpresa(empresa, ano, mes, *vencimento, anos.DescricaoTributo(ano));
        l.Tributo = anos.DescricaoTributo(ano);
        l.Valor = RoundDec(nf.Valor(2).toDouble(), 2);
        // The charges are worked out on the rounded value, so Total is the Valor shown plus the
        // charges. For 100.00 with charges of 3.55 it is 103.55.
        l.Total = RoundDec(l.Valor + encargos.Valor(ano, l.Valor, *vencimento), 2);
        // Only a RETIDO of 2 gets the remark.
        l.Status = nf.Valor(3).toInt() - 1 == 1 ? QStringLiteral(" - Divergente com Prestador") : QString();
        r.Linhas.append(l);
    }

    // Other taxable entries, when the business has an activity.
    if (TemAtividade(empresa.Referencial)) {
        TConsulta lancamentos(AliasPadrao);
        lancamentos.Preparar(QString::fromUtf8(SqlLancamentos));
        lancamentos.Vincular(QStringLiteral("E"), empresa.Referencial);
        lancamentos.Executar();
        while (lancamentos.Proximo()) {
            const int ano = lancamentos.Valor(1).toInt();
            const int mes = lancamentos.Valor(2).toInt();
            const std::optional<QDate> vencimento = anos.Vencimento(ano, mes);
            // These entries are not held to the nature of the year's tribute as the invoices are,
            // and they get a Valor without charges.
            if (!vencimento || QDateTime(*vencimento, QTime(0, 0)) >= limite)
                continue;
            const QString texto = lancamentos.Valor(0).toString().trimmed();
            TLinhaCertidao l = LinhaDaEmpresa(empresa, ano, mes, *vencimento, texto);
            // The shown text is cut to 60 characters, while the key above holds it whole.
            l.Tributo = texto.left(60);
            l.Valor = RoundDec(lancamentos.Valor(3).toDouble(), 2);
            r.Linhas.append(l);
        }
    }
    // Invoices and entries are sorted together by rising value. Being stable, the sort keeps
    // invoices ahead of entries of the same value.
    std::stable_sort(r.Linhas.begin(), r.Linhas.end(),
                     [](const TLinhaCertidao &a, const TLinhaCertidao &b) { return a.Valor < b.Valor; });

    // Bookkeeping gaps, from the start of bookkeeping to last month.
    const QDate inicio = InicioEscrituracao(empresa);
    if (inicio.isValid()) {
        QHash<int, QVariant> statusPorMes;
        TConsulta competencias(AliasPadrao);
        competencias.Preparar(QStringLiteral("select CP_ANO, CP_MES, STATUS from PONF_COMPETENCIAS where ID_MOBILIARIO = :E"));
        competencias.Vincular(QStringLiteral("E"), empresa.Referencial);
        competencias.Executar();
        // Year and month make one number as the key: March 2024 is 202403. The lookup in the loop
        // below builds it the same way.
        while (competencias.Proximo())
            statusPorMes.insert(competencias.Valor(0).toInt() * 100 + competencias.Valor(1).toInt(), competencias.Valor(2));
        // The first day of the current month is excluded: on 10 May the last month checked is
        // April.
        const QDate fim = QDate(agora.date().year(), agora.date().month(), 1);
        // Starting from day 1 keeps each step on the first of a month, whatever day the
        // bookkeeping began.
        for (QDate mes(inicio.year(), inicio.month(), 1); mes < fim; mes = mes.addMonths(1)) {
            const QVariant status = statusPorMes.value(mes.year() * 100 + mes.month());
            // Null, 0 and 2 are the states reported as not closed; a month with another status is
            // passed over.
            if (!status.isNull() && status.toInt() != 0 && status.toInt() != 2)
                continue;
            const std::optional<QDate> vencimento = anos.Vencimento(mes.year(), mes.month());
            if (!vencimento || QDateTime(*vencimento, QTime(0, 0)) >= limite || !anos.TributoConta(mes.year()))
                continue;
            const QString tributo = anos.Tributo(mes.year());
            TLinhaCertidao l = LinhaDaEmpresa(empresa, mes.year(), mes.month(), *vencimento, tributo);
            // A gap carries the bare year, "2024" and not "202400", so the key made by
            // LinhaDaEmpresa has to be built again with it.
            l.Competencia = QString::number(mes.year());
            l.Chave = l.Modulo + l.Competencia + tributo + QStringLiteral("%1").arg(mes.month(), 5, 10, QLatin1Char('0'));
            l.Tributo = tributo;
            l.Status = QStringLiteral("Competência não encerrada - ") + NomeStatusCompetencia(status);
            r.Lacunas.append(l);
        }
    }

    // The business's tax regimes.
    TConsulta regimes(AliasPadrao);
    regimes.Preparar(QStringLiteral("select distinct r.DESCRICAO from DRYX_MOB_ATIVIDADE a inner join PONF_REGIMES r "
                                    "on r.REFERENCIAL = a.ID_REGIME where a.REFERENCIAL_MOB = :E order by 1"));
    regimes.Vincular(QStringLiteral("E"), empresa.Referencial);
    regimes.Executar();
    QStringList nomes;
    while (regimes.Proximo())
        nomes.append(regimes.Valor(0).toString().trimmed());
    // Without regimes the text stays empty, label included.
    if (!nomes.isEmpty())
        r.Regimes = QStringLiteral("Regimes de Imposto: ") + nomes.join(QStringLiteral(", "));
    return r;
}
