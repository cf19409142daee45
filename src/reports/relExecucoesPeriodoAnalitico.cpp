/*
 * Lists the execution processes in agreement for a span of months, picked by agreement creation or
 * by filing, and sums up filings, instalments and fees. Abrir must come first: it checks the
 * period, collects the summary's debts, has LerProcessos read the carnês for both parts at once
 * and lets LerSumario add up from them. FProcessos keeps the rows and FSumario the totals by name.
 * Relatorio then has Montar place the rows as fields of a detail block and the totals as ready
 * text in bands that the options switch.
 */
#include "relExecucoesPeriodoAnalitico.h"

#include "ArquivoIni.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BandasLayout.h"
#include "Constantes.h"
#include "Excecoes.h"
#include "ExportaGrade.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "ListaChaves.h"
#include "RelatorioLayout.h"
#include "RelatoriosPeriodo.h"

#include <QList>
#include <QSet>

namespace {

using namespace BandasLayout;
using namespace RelatoriosPeriodo;

// The period's condition on the agreement carnê's creation or the filing.
const QString exper_FiltroAcordo = QStringLiteral("GC.DATA_CRIACAO >= :INICIO and GC.DATA_CRIACAO < :FIM");
// Both conditions include INICIO and exclude FIM, so an entry at any hour of the last day counts
// when FIM is the start of the next day. The agreement condition drops a process without a carnê,
// since its DATA_CRIACAO is null; this one keeps it, so LerProcessos must cope with a missing
// agreement.
const QString exper_FiltroAjuizamento =
    QStringLiteral("GE.DT_RETORNO_FORUM >= :INICIO and GE.DT_RETORNO_FORUM < :FIM");

// The shared joins supply the aliases GE, TL and GC that the period conditions name. This must
// stay above the statements that append it, because namespace constants of one source are
// initialised in the order they are written.
const QString exper_De = QStringLiteral(
    "from KOLT_EXECUCAO GE\n"
    "  left join ZEQ_LOTE TL on (TL.ID_LOTE = GE.ID_LOTE)\n"
    "  left join KOLT_CARNES GC on (GC.REFERENCIAL = GE.ID_CARNE)\n");

// The processes in agreement of the period, each with its first debt.
const QString exper_SQLProcessos = QStringLiteral(
    "select GE.ID_EXECUCAO, GE.DT_RETORNO_FORUM, TL.TIPO_EXECUCAO, trim(GE.PR_EXECUCAO) as PR_EXECUCAO,\n"
    "  GE.PR_EXECUCAO_ANO, GE.PROCESSO_CNJ, GE.VL_AJUIZADO, GE.ID_CARNE, PR.NOME, DIV.D001, DIV.D019,\n"
    "  PE.NOME_RAZAO, GC.REFERENCIAL_DADOS, GC.TIPO_CARNE, GC.DATA_CRIACAO, U.NOME_COMPLETO\n") +
    exper_De + QStringLiteral(
    "  left join KOLT_PROCURADORES PR on (PR.ID_PROCURADOR = GE.ID_PROCURADOR)\n"
    // "+ 0": the least key is found by the filter's index, not by a walk of the primary key.
    "  left join KOLT_LDIVIDA DIV on (DIV.D000 = (select min(d.D000 + 0) from KOLT_LDIVIDA d\n"
    "                                             where d.ID_EXECUCAO = GE.ID_EXECUCAO))\n"
    "  left join ROJ_PESSOA PE on (PE.ID_PESSOA = DIV.D011)\n"
    "  left join UVE_USUARIOS U on (U.CODIGO_USUARIO = GC.RESPONSAVEL)\n"
    "where GE.ID_EXECUCAO > 0 and GE.STATUS = 1 and %1\n"
    "order by GE.DT_RETORNO_FORUM, GE.PR_EXECUCAO");

// The open and agreed processes of the period, for the filing totals.
const QString exper_SQLSituacoes = QStringLiteral("select GE.STATUS, TL.TIPO_EXECUCAO, GE.VL_AJUIZADO\n") + exper_De +
                                   QStringLiteral("where GE.ID_EXECUCAO > 0 and GE.STATUS in (0, 1) and %1");

// The debts of the agreed processes of the period.
const QString exper_SQLDividas = QStringLiteral("select distinct d.D000\n") + exper_De +
                                 QStringLiteral("  join KOLT_LDIVIDA d on (d.ID_EXECUCAO = GE.ID_EXECUCAO)\n"
                                                "where GE.ID_EXECUCAO > 0 and GE.STATUS = 1 and %1");

// The carnês of a slice of debts.
const QString exper_SQLCarnes = QStringLiteral(
    "select c.REFERENCIAL_DADOS, c.REFERENCIAL, c.STATUS, c.TIPO_CARNE, c.DATA_CRIACAO\n"
    "from KOLT_CARNES c where %1");

// The instalments (beyond the single payment) of a slice of carnês: all,
// paid (4, 5, 6, 12), unpaid (0, 3, 7) overdue before :HOJE and to fall
// due from it, with their values, the last due date and the last payment.
const QString exper_SQLParcelas = QStringLiteral(
    "select p.REFERENCIAL_CARNE, count(*),\n"
    "  sum(case when p.STATUS in (4, 5, 6, 12) then 1 else 0 end),\n"
    "  sum(case when p.STATUS in (0, 3, 7) and p.VENCIMENTO < :HOJE then 1 else 0 end),\n"
    "  sum(case when p.STATUS in (0, 3, 7) and p.VENCIMENTO >= :HOJE then 1 else 0 end),\n"
    "  sum(p.VALOR),\n"
    "  sum(case when p.STATUS in (4, 5, 6, 12) then p.VALOR else 0 end),\n"
    "  sum(case when p.STATUS in (0, 3, 7) and p.VENCIMENTO < :HOJE then p.VALOR else 0 end),\n"
    "  sum(case when p.STATUS in (0, 3, 7) and p.VENCIMENTO >= :HOJE then p.VALOR else 0 end),\n"
    "  max(p.VENCIMENTO),\n"
    "  max(case when p.STATUS in (4, 5, 6, 12) then p.DATA_PAGTO end)\n"
    "from KOLT_PARCELAS p where p.PARCELA > 0 and %1\n"
    "group by p.REFERENCIAL_CARNE");

// The fees movements (account 21) of a slice of carnês.
const QString exper_SQLHonorarios = QStringLiteral(
    "select m.REFERENCIAL_CARNE, sum(m.VALOR) from KOLT_MOVIMENTOS m\n"
    "where m.CONTA = 21 and %1 group by m.REFERENCIAL_CARNE");

// A value of TIPO_CARNE. The 6 that Honorarios and LerSumario compare with the status belongs to
// another column and marks a cancelled carnê, so the two must not be merged into one constant.
constexpr int exper_CarneHonorarios = 6;

} // namespace

// The carnês of the debts with their instalments and fees (named, so that
// the report's own type can hold them).
namespace relexper {

using namespace BandasLayout;
using namespace RelatoriosPeriodo;

// The three partial counts need not add up to Quantidade: an instalment whose status is in neither
// list of the statement counts in Quantidade and Valor only.
struct exper_Parcelas
{
    int Quantidade = 0, Pagas = 0, Vencidas = 0, AVencer = 0;
    double Valor = 0, Pago = 0, Vencido = 0, AVencerValor = 0;
    QDate UltimoVencimento, UltimoPagamento;

    // Adds counts and money but leaves both dates alone. LerSumario, its caller, uses no dates; a
    // caller that needs them would have to keep the later one itself.
    void Somar(const exper_Parcelas &p)
    {
        Quantidade += p.Quantidade;
        Pagas += p.Pagas;
        Vencidas += p.Vencidas;
        AVencer += p.AVencer;
        // Rounding after each addition keeps binary residue from building up, so that 0.10 + 0.20
        // stays equal to 0.30 in later comparisons.
        Valor = RoundDec(Valor + p.Valor, 2);
        Pago = RoundDec(Pago + p.Pago, 2);
        Vencido = RoundDec(Vencido + p.Vencido, 2);
        AVencerValor = RoundDec(AVencerValor + p.AVencerValor, 2);
    }
};

struct exper_Carne
{
    // The carnê's key, under which exper_Carnes files it and by which the instalments and fees
    // find it.
    int Referencial = 0;
    int Status = 0;
    int Tipo = 0;
    QDateTime Criacao;
    double Honorarios = 0;
    exper_Parcelas Parcelas;
};

// By debt.
class exper_Carnes
{
public:
    // Works in three reads whose order matters: the carnês come first, and their keys then select
    // the instalments and the fees movements. A carnê without either keeps the zeros and invalid
    // dates of its defaults.
    void Ler(const QList<int> &dividas, const QDate &hoje)
    {
        LerPorFatias(AliasPadrao, exper_SQLCarnes, QStringLiteral("c.REFERENCIAL_DADOS"), dividas, [&](const TConsulta &c) {
            exper_Carne carne;
            carne.Referencial = c.Valor(1).toInt();
            carne.Status = c.Valor(2).toInt();
            carne.Tipo = c.Valor(3).toInt();
            carne.Criacao = c.Valor(4).toDateTime();
            FCarnes.insert(carne.Referencial, carne);
            // A debt can have several carnês, so it keeps a list of keys. Each key is entered here
            // together with its carnê, which lets DaDivida look it up without checking the result.
            FPorDivida[c.Valor(0).toInt()].append(carne.Referencial);
        });
        const QList<int> carnes = FCarnes.keys();
        LerPorFatias(AliasPadrao, exper_SQLParcelas, QStringLiteral("p.REFERENCIAL_CARNE"), carnes,
                     [&](const TConsulta &c) {
                         // The statement groups by carnê, so one row carries all the figures and
                         // they are assigned, not added. The key came from FCarnes, so the lookup
                         // meets an existing entry.
                         exper_Parcelas &p = FCarnes[c.Valor(0).toInt()].Parcelas;
                         p.Quantidade = c.Valor(1).toInt();
                         p.Pagas = c.Valor(2).toInt();
                         p.Vencidas = c.Valor(3).toInt();
                         p.AVencer = c.Valor(4).toInt();
                         p.Valor = Dinheiro(c.Valor(5));
                         p.Pago = Dinheiro(c.Valor(6));
                         p.Vencido = Dinheiro(c.Valor(7));
                         p.AVencerValor = Dinheiro(c.Valor(8));
                         // A null, as for a carnê with no paid instalment, becomes an invalid
                         // date; LerProcessos tests for that before it stores the date.
                         p.UltimoVencimento = c.Valor(9).toDateTime().date();
                         p.UltimoPagamento = c.Valor(10).toDateTime().date();
                     },
                     {{QStringLiteral("HOJE"), Inicio(hoje)}});
        LerPorFatias(AliasPadrao, exper_SQLHonorarios, QStringLiteral("m.REFERENCIAL_CARNE"), carnes,
                     [&](const TConsulta &c) { FCarnes[c.Valor(0).toInt()].Honorarios = Dinheiro(c.Valor(1)); });
    }

    // Gives null for a carnê that was not read. The pointer leads into FCarnes and holds only
    // while the table is unchanged, so no Ler may run while a caller still uses it.
    const exper_Carne *Carne(int referencial) const
    {
        const auto i = FCarnes.constFind(referencial);
        return i == FCarnes.constEnd() ? nullptr : &i.value();
    }

    // A debt without carnês gives an empty list. As with Carne, the pointers lead into FCarnes and
    // end with it or with its next change.
    QList<const exper_Carne *> DaDivida(int divida) const
    {
        QList<const exper_Carne *> carnes;
        for (int referencial : FPorDivida.value(divida))
            carnes.append(&FCarnes.find(referencial).value());
        return carnes;
    }

    // The fees launched on the debt: account 21 of its carnês not cancelled.
    double Honorarios(int divida) const
    {
        // Carnês of each type count, not only the fees carnês. With 100.00 on the agreement carnê,
        // 50.00 on a fees carnê and 30.00 on a cancelled one, the result is 150.00.
        double soma = 0;
        for (const exper_Carne *c : DaDivida(divida))
            if (c->Status != 6)
                soma += c->Honorarios;
        return RoundDec(soma, 2);
    }

private:
    // Owns the carnês, by their own key.
    QHash<int, exper_Carne> FCarnes;
    // Holds, by debt, the keys into FCarnes in the order the carnês were read.
    QHash<int, QList<int>> FPorDivida;
};

} // namespace relexper

namespace {

using relexper::exper_Carne;
using relexper::exper_Carnes;
using relexper::exper_Parcelas;

// Reduces the stored type to an index into the three-entry name lists of LerProcessos and
// LerSumario. "2 " gives 2, while null, text that is no number and a value such as 7 give 0, the
// manual entry, so the lists' at() stays in range.
int exper_TipoAjuizamento(const QVariant &tipo)
{
    const int t = tipo.toString().trimmed().toInt();
    return t == 1 || t == 2 ? t : 0;
}

QString exper_PalavraParcela(int quantidade)
{
    // Zero takes the singular, as one does.
    return quantidade > 1 ? QStringLiteral("parcelas") : QStringLiteral("parcela");
}

} // namespace

// Montar places its fields under this name and binds FProcessos with it, so the fields find their
// rows.
const QString TrelExecucoesPeriodoAnalitico::NomeProcessos = QStringLiteral("qryExecucao");

TrelExecucoesPeriodoAnalitico::TrelExecucoesPeriodoAnalitico()
    : FProcessos(NomeProcessos)
{
    // The names entered here are those that LerProcessos sets and Montar prints; a new column has
    // to be added in all three places. The type of each loop decides how the value is kept.
    QList<std::pair<QString, QMetaType::Type>> campos;
    for (const char *texto : {"NR_PROCESSO", "TP_AJUIZAMENTO", "PROCESSO_CNJ", "MODULO", "INSCRICAO", "DS_DEVEDOR",
                              "DS_PROCURADOR", "DS_USUARIO", "ROTULO_INSCRICAO", "LINHA_ACORDO", "LINHA_PAGO", "SITUACAO_HONORARIO"})
        campos.append({QString::fromLatin1(texto), QMetaType::QString});
    for (const char *dinheiro : {"VL_AJUIZADO", "VL_HONORARIOS", "VL_HONORARIOS_PAGO", "VL_ACORDO", "VL_PAGO"})
        campos.append({QString::fromLatin1(dinheiro), QMetaType::Double});
    for (const char *inteiro : {"ID_EXECUCAO", "ID_ACORDO", "QT_PARCELAS", "QT_PARCELAS_PAGAS"})
        campos.append({QString::fromLatin1(inteiro), QMetaType::Int});
    for (const char *data : {"DT_AJUIZAMENTO", "DT_ACORDO", "DT_ULTIMO_VENCIMENTO", "DT_ULTIMO_PAGAMENTO"})
        campos.append({QString::fromLatin1(data), QMetaType::QDate});
    CriarLinhas(FProcessos, campos);
}

TrelExecucoesPeriodoAnalitico::~TrelExecucoesPeriodoAnalitico() = default;

void TrelExecucoesPeriodoAnalitico::ValidarPeriodo(int mesInicio, int anoInicio, int mesFim, int anoFim)
{
    // The months are compared only within one year: November 2023 to February 2024 passes although
    // 2 is less than 11, May to April 2024 is refused, and a single month passes.
    if ((anoInicio == anoFim && mesFim < mesInicio) || anoInicio > anoFim)
        throw ERecusa(QStringLiteral("Validar Período"),
                      QStringLiteral("Período de término não pode ser maior ao período de início!"));
}

QString TrelExecucoesPeriodoAnalitico::Titulo(const TOpcoesExecucoesPeriodo &opcoes)
{
    const QString inicio = QStringLiteral("%1 de %2").arg(vt_MesCompete12.Texto(opcoes.MesInicio)).arg(opcoes.AnoInicio);
    const QString fim = QStringLiteral("%1 de %2").arg(vt_MesCompete12.Texto(opcoes.MesFim)).arg(opcoes.AnoFim);
    // When both ends give the same text the title reads "em" with one month, otherwise "entre" and
    // "e" with both. The two texts go into a single arg call, so neither is searched for the
    // other's place marker.
    return QStringLiteral("Processos de Execução por Período - %1 %2")
        .arg(opcoes.TipoFiltro == 1 ? QStringLiteral("Ajuizados") : QStringLiteral("Acordos"),
             inicio == fim ? QStringLiteral("em ") + inicio : QStringLiteral("entre ") + inicio + QStringLiteral(" e ") + fim);
}

QString TrelExecucoesPeriodoAnalitico::CalcularPerc(double valor, double total, bool quantidade)
{
    // A total of 0 is replaced by 1 to avoid dividing by zero, so 0 of 0 gives "0%". Otherwise 1
    // of 3 gives 33.33, rounded to "33%". Since each line is rounded by itself, the lines of a
    // section may add up to 99 or 101.
    const double base = total == 0 ? 1 : total;
    const double parte = quantidade ? double(qRound64(valor)) : valor;
    return QString::number(qint64(RoundDec(parte * 100 / base, 0))) + u'%';
}

// The carnês of the report's debts, read once for the blocks and the summary.
struct TrelExecucoesPeriodoAnalitico::TCarnesPeriodo : relexper::exper_Carnes
{
};

void TrelExecucoesPeriodoAnalitico::Abrir(const TOpcoesExecucoesPeriodo &opcoes, const QDate &hoje)
{
    // The check comes before anything is stored, so a refused period leaves the options, rows and
    // totals of the previous call in place.
    ValidarPeriodo(opcoes.MesInicio, opcoes.AnoInicio, opcoes.MesFim, opcoes.AnoFim);
    FOpcoes = opcoes;
    FInicio = QDate(opcoes.AnoInicio, opcoes.MesInicio, 1);
    // The last day of the closing month, still inclusive; the statements receive the exclusive end
    // made from it by FimExclusivo.
    FFim = UltimoDiadoMes(opcoes.MesFim, opcoes.AnoFim);
    // The former report was built over FProcessos and the former totals, so it is dropped before
    // either changes.
    FRelatorio.reset();
    // The carnês of the listed processes' agreements and of the summary's
    // debts are read once for both.
    const QList<int> dividas = DividasSumario();
    // Lives only through this call. LerProcessos fills it and LerSumario reads it, so their order
    // is fixed; both copy what they need, and no pointer into it remains.
    TCarnesPeriodo carnes;
    LerProcessos(carnes, dividas, hoje);
    LerSumario(carnes, dividas);
}

QList<int> TrelExecucoesPeriodoAnalitico::DividasSumario() const
{
    // Any TipoFiltro other than 1 selects by agreement creation; LerProcessos and LerSumario
    // choose the same way, so that all parts cover the same processes.
    const QString filtro = FOpcoes.TipoFiltro == 1 ? exper_FiltroAjuizamento : exper_FiltroAcordo;
    TConsulta consulta(AliasPadrao);
    // The statement's distinct matters here: LerSumario adds up once for each entry of this list,
    // so a repeated debt would be counted twice. Only debts of processes in agreement are
    // returned, which leaves the open ones out of the instalment and fee totals.
    consulta.Preparar(exper_SQLDividas.arg(filtro));
    consulta.Vincular(QStringLiteral("INICIO"), Inicio(FInicio));
    consulta.Vincular(QStringLiteral("FIM"), FimExclusivo(FFim));
    consulta.Executar();
    QList<int> dividas;
    while (consulta.Proximo())
        dividas.append(consulta.Valor(0).toInt());
    return dividas;
}

// Goes over the processes twice. The debts behind the agreements are known only once all rows are
// read, so the rows are kept in memory, the carnês fetched together, and FProcessos filled in the
// second pass.
void TrelExecucoesPeriodoAnalitico::LerProcessos(TCarnesPeriodo &carnes, const QList<int> &dividasSumario,
                                                 const QDate &hoje)
{
    FProcessos.Esvaziar();
    const QString filtro = FOpcoes.TipoFiltro == 1 ? exper_FiltroAjuizamento : exper_FiltroAcordo;
    QList<QVariantList> lidos;
    // A set, because the two sources overlap: summary debts 10 and 11 with agreements on 11 and 12
    // give 10, 11 and 12, each read once.
    QSet<int> dividas(dividasSumario.begin(), dividasSumario.end());
    {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(exper_SQLProcessos.arg(filtro));
        consulta.Vincular(QStringLiteral("INICIO"), Inicio(FInicio));
        consulta.Vincular(QStringLiteral("FIM"), FimExclusivo(FFim));
        consulta.Executar();
        while (consulta.Proximo()) {
            QVariantList v;
            // The positions follow the select list of exper_SQLProcessos, 0 for ID_EXECUCAO to 15
            // for NOME_COMPLETO. A column put in between shifts each v.at below and this bound.
            for (int i = 0; i < 16; ++i)
                v.append(consulta.Valor(i));
            // Null when no carnê is joined; without the test toInt would ask for the carnês of a
            // debt 0.
            if (!v.at(12).isNull())
                dividas.insert(v.at(12).toInt());
            lidos.append(v);
        }
    }
    // Runs after the block above has closed the process query, and before any lookup in carnes.
    carnes.Ler(QList<int>(dividas.begin(), dividas.end()), hoje);
    const QStringList tipos{QStringLiteral("Manual"), QStringLiteral("Arquivo Remessa"), QStringLiteral("Eletrônico")};
    for (const QVariantList &v : lidos) {
        FProcessos.Adicionar();
        FProcessos.DefinirValor(QStringLiteral("ID_EXECUCAO"), v.at(0).toInt());
        FProcessos.DefinirValor(QStringLiteral("DT_AJUIZAMENTO"), v.at(1).toDateTime().date());
        FProcessos.DefinirValor(QStringLiteral("TP_AJUIZAMENTO"), tipos.at(exper_TipoAjuizamento(v.at(2))));
        FProcessos.DefinirValor(QStringLiteral("NR_PROCESSO"), v.at(3).toString() + u'/' + v.at(4).toString());
        FProcessos.DefinirValor(QStringLiteral("PROCESSO_CNJ"), v.at(5).toString().trimmed());
        FProcessos.DefinirValor(QStringLiteral("VL_AJUIZADO"), Dinheiro(v.at(6)));
        FProcessos.DefinirValor(QStringLiteral("ID_ACORDO"), v.at(7).toInt());
        FProcessos.DefinirValor(QStringLiteral("DS_PROCURADOR"), v.at(8).toString().trimmed());
        FProcessos.DefinirValor(QStringLiteral("MODULO"), v.at(9).toString().trimmed());
        FProcessos.DefinirValor(QStringLiteral("ROTULO_INSCRICAO"),
                                QStringLiteral("Inscrição %1:").arg(v.at(9).toString().trimmed()));
        FProcessos.DefinirValor(QStringLiteral("INSCRICAO"), v.at(10).toString().trimmed());
        FProcessos.DefinirValor(QStringLiteral("DS_DEVEDOR"), v.at(11).toString().trimmed());
        // A process without a carnê looks up 0 and normally finds nothing, which leads to the else
        // branch.
        const exper_Carne *acordo = carnes.Carne(v.at(7).toInt());
        // Without its agreement carnê (or with a fees carnê in its place)
        // the agreement lines stay empty.
        if (acordo && acordo->Tipo != exper_CarneHonorarios) {
            // The debt the agreement carnê refers to, which need not be the process's lowest debt
            // that supplied the module, inscription and debtor above.
            const int divida = v.at(12).toInt();
            const exper_Parcelas &p = acordo->Parcelas;
            const double honorarios = carnes.Honorarios(divida);
            double honorariosPagos = 0;
            bool temCarneHonorarios = false;
            // Fees with carnês of their own are paid by what those carnês received, summed over
            // all of them.
            for (const exper_Carne *c : carnes.DaDivida(divida))
                if (c->Tipo == exper_CarneHonorarios) {
                    temCarneHonorarios = true;
                    honorariosPagos = RoundDec(honorariosPagos + c->Parcelas.Pago, 2);
                }
            // Without a fees carnê the fees are taken as spread evenly over the agreement's
            // instalments: 300.00 with 4 of 12 paid gives 100.00. No instalments gives 0 and
            // avoids the division.
            if (!temCarneHonorarios)
                honorariosPagos = p.Quantidade > 0 ? RoundDec(honorarios * p.Pagas / p.Quantidade, 2) : 0;
            FProcessos.DefinirValor(QStringLiteral("DT_ACORDO"), v.at(14).toDateTime().date());
            FProcessos.DefinirValor(QStringLiteral("DS_USUARIO"), v.at(15).toString().trimmed());
            FProcessos.DefinirValor(QStringLiteral("VL_HONORARIOS"), honorarios);
            FProcessos.DefinirValor(QStringLiteral("VL_HONORARIOS_PAGO"), honorariosPagos);
            FProcessos.DefinirValor(QStringLiteral("VL_ACORDO"), p.Valor);
            FProcessos.DefinirValor(QStringLiteral("VL_PAGO"), p.Pago);
            FProcessos.DefinirValor(QStringLiteral("QT_PARCELAS"), p.Quantidade);
            FProcessos.DefinirValor(QStringLiteral("QT_PARCELAS_PAGAS"), p.Pagas);
            // An invalid date is not stored, so the field keeps its empty value.
            if (p.UltimoVencimento.isValid())
                FProcessos.DefinirValor(QStringLiteral("DT_ULTIMO_VENCIMENTO"), p.UltimoVencimento);
            if (p.UltimoPagamento.isValid())
                FProcessos.DefinirValor(QStringLiteral("DT_ULTIMO_PAGAMENTO"), p.UltimoPagamento);
            // The first arg fills %1 with the number; the second call then fills %2 and %3, the
            // word and the date, together.
            FProcessos.DefinirValor(QStringLiteral("LINHA_ACORDO"),
                                    QStringLiteral("em %1 %2. Último vencimento em %3")
                                        .arg(p.Quantidade)
                                        .arg(exper_PalavraParcela(p.Quantidade), TextoData(p.UltimoVencimento)));
            FProcessos.DefinirValor(QStringLiteral("LINHA_PAGO"),
                                    p.Pagas == 0 ? QStringLiteral("Nenhuma parcela paga")
                                                 : QStringLiteral("em %1 %2. Último pagamento em %3")
                                                       .arg(p.Pagas)
                                                       .arg(exper_PalavraParcela(p.Pagas), TextoData(p.UltimoPagamento)));
            // Fees of 0 count as settled, since 0 paid is not less than 0 launched; the fixed text
            // of the branch without an agreement says the same.
            FProcessos.DefinirValor(QStringLiteral("SITUACAO_HONORARIO"),
                                    QStringLiteral("Honorário lançado / pago (%1):")
                                        .arg(honorariosPagos >= honorarios ? QStringLiteral("Quitado")
                                                                           : QStringLiteral("Em Aberto")));
        } else {
            FProcessos.DefinirValor(QStringLiteral("LINHA_PAGO"), QStringLiteral("Nenhuma parcela paga"));
            FProcessos.DefinirValor(QStringLiteral("SITUACAO_HONORARIO"), QStringLiteral("Honorário lançado / pago (Quitado):"));
        }
        FProcessos.Gravar();
    }
    // The loop leaves the cursor on the last row written, so it is put back for whoever reads
    // next.
    FProcessos.Primeiro();
}

void TrelExecucoesPeriodoAnalitico::LerSumario(const TCarnesPeriodo &carnes, const QList<int> &dividas)
{
    // The totals are only ever added to, so those of an earlier Abrir have to go first.
    FSumario.clear();
    const QString filtro = FOpcoes.TipoFiltro == 1 ? exper_FiltroAjuizamento : exper_FiltroAcordo;
    const TValoresSQL periodo{{QStringLiteral("INICIO"), Inicio(FInicio)}, {QStringLiteral("FIM"), FimExclusivo(FFim)}};
    // A name not yet present starts from 0, so totals need no setting up. Counts pass through it
    // as well, which is why Sumario gives both as double.
    const auto somar = [this](const QString &campo, double valor) { FSumario[campo] = RoundDec(FSumario.value(campo) + valor, 2); };

    // 1. The filing totals of the processes in agreement and of the open ones.
    const QStringList tipos{QStringLiteral("MANUAL"), QStringLiteral("REMESSA"), QStringLiteral("ELETRONICO")};
    {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(exper_SQLSituacoes.arg(filtro));
        for (const auto &[nome, valor] : periodo)
            consulta.Vincular(nome, valor);
        consulta.Executar();
        while (consulta.Proximo()) {
            // The names are put together from parts. An open process (status 0) of type 2 adds to
            // QT_EXECUCOES_A, VL_TOTAL_AJUIZADO_A, QT_ELETRONICO_A and VL_TOTAL_ELETRONICO_A; one
            // in agreement uses the same names without "_A". Montar builds them the same way, so a
            // change here needs one there.
            const QString sufixo = consulta.Valor(0).toInt() == 0 ? QStringLiteral("_A") : QString();
            const QString tipo = tipos.at(exper_TipoAjuizamento(consulta.Valor(1)));
            const double valor = Dinheiro(consulta.Valor(2));
            somar(QStringLiteral("QT_EXECUCOES") + sufixo, 1);
            somar(QStringLiteral("VL_TOTAL_AJUIZADO") + sufixo, valor);
            somar(QStringLiteral("QT_") + tipo + sufixo, 1);
            somar(QStringLiteral("VL_TOTAL_") + tipo + sufixo, valor);
        }
    }

    // 2. to 4. The agreements of the debts of those processes and their fees.
    const QDateTime inicio = Inicio(FInicio), fim = FimExclusivo(FFim);
    for (int divida : dividas) {
        const QList<const exper_Carne *> daDivida = carnes.DaDivida(divida);
        // Gathers the instalments of all counted carnês of one debt; the tests below look at the
        // debt as a whole, not at each carnê.
        exper_Parcelas p;
        bool temCarnes = false;
        for (const exper_Carne *c : daDivida) {
            // Selected by agreement, a debt may also have carnês created outside the period, and
            // these are left out. Selected by filing, the creation date does not matter and all
            // its carnês count.
            if (FOpcoes.TipoFiltro == 0 && (c->Criacao < inicio || c->Criacao >= fim))
                continue;
            temCarnes = true;
            p.Somar(c->Parcelas);
        }
        // A debt with no counted carnê adds nothing, not even to the fee totals.
        if (!temCarnes)
            continue;
        somar(QStringLiteral("QT_TOTAL_PARCELAS"), p.Quantidade);
        somar(QStringLiteral("QT_TOTAL_PARCPAGA"), p.Pagas);
        somar(QStringLiteral("QT_TOTAL_PARCVENC"), p.Vencidas);
        somar(QStringLiteral("QT_TOTAL_PARCOK"), p.AVencer);
        somar(QStringLiteral("VL_TOTAL_ACORDO"), p.Valor);
        somar(QStringLiteral("VL_TOTAL_ACORDO_PAGO"), p.Pago);
        somar(QStringLiteral("VL_TOTAL_ACORDO_VENC"), p.Vencido);
        somar(QStringLiteral("VL_TOTAL_ACORDO_OK"), p.AVencerValor);
        // Since p covers the whole debt, this means its only instalment is paid. Two carnês of one
        // paid instalment each make a Quantidade of 2 and do not count.
        if (p.Quantidade == 1 && p.Pagas == 1) {
            somar(QStringLiteral("QT_TOTAL_PAGOUNICA"), 1);
            somar(QStringLiteral("VL_TOTAL_PAGOUNICA"), p.Valor);
        }

        // The fees carnês by their status: launched and paid.
        QMap<int, std::pair<double, double>> grupos;
        for (const exper_Carne *c : daDivida)
            if (c->Tipo == exper_CarneHonorarios) {
                // The bracket creates a missing group with two zeros, so each status met gets one
                // entry. Two fees carnês of the same status are added together and later count as
                // one in QT_HONO_TOTAL.
                auto &[lancado, pago] = grupos[c->Status];
                lancado = RoundDec(lancado + c->Honorarios, 2);
                pago = RoundDec(pago + c->Parcelas.Pago, 2);
            }
        for (auto g = grupos.cbegin(); g != grupos.cend(); ++g) {
            const auto [lancado, pago] = g.value();
            somar(QStringLiteral("QT_HONO_TOTAL"), 1);
            somar(QStringLiteral("VL_HONO_TOTAL"), lancado);
            // Both amounts were rounded to cents by the same function, so comparing them exactly
            // works. The status is looked at only for a settled group: 200.00 launched and paid
            // goes to the cancelled line under status 6 and to the paid line under any other.
            if (lancado == pago && g.key() == 6) {
                somar(QStringLiteral("QT_HONO_CANCELADO"), 1);
                somar(QStringLiteral("VL_HONO_TOTAL_CANC"), pago);
            } else if (lancado == pago) {
                somar(QStringLiteral("QT_HONO_PAGO"), 1);
                somar(QStringLiteral("VL_TOTAL_HONO_PAGO"), pago);
            } else {
                somar(QStringLiteral("QT_HONO_DEVIDO"), 1);
                somar(QStringLiteral("VL_TOTAL_HONO_DEVIDO"), lancado);
            }
        }
        if (grupos.isEmpty()) {
            // Fees inside the agreement: paid in the proportion of its instalments.
            const double lancado = carnes.Honorarios(divida);
            // Follows the proportion LerProcessos uses. Fees of 120.00 with 3 of 12 instalments
            // paid give 30.00 paid here and 90.00 due below.
            const double pago = p.Quantidade > 0 ? RoundDec(lancado * p.Pagas / p.Quantidade, 2) : 0;
            if (p.Pagas > 0) {
                somar(QStringLiteral("QT_HONO_PAGO"), 1);
                somar(QStringLiteral("VL_TOTAL_HONO_PAGO"), pago);
            }
            // A partly paid debt counts in both QT_HONO_PAGO and QT_HONO_DEVIDO but once in
            // QT_HONO_TOTAL, so the quantity percentages of the fee lines can add up to more than
            // 100.
            if (lancado != pago) {
                somar(QStringLiteral("QT_HONO_DEVIDO"), 1);
                somar(QStringLiteral("VL_TOTAL_HONO_DEVIDO"), RoundDec(lancado - pago, 2));
            }
            somar(QStringLiteral("QT_HONO_TOTAL"), 1);
            somar(QStringLiteral("VL_HONO_TOTAL"), lancado);
        }
    }
}

TRelatorioLayout &TrelExecucoesPeriodoAnalitico::Relatorio()
{
    // The layout is built again on each call, with the print options as they stand then. The
    // reference returned by an earlier call ends here, and Abrir must have run, since the title
    // and totals come from it.
    Montar();
    return *FRelatorio;
}

void TrelExecucoesPeriodoAnalitico::Montar()
{
    // The bands below are appended, so without an empty start a second call would print each of
    // them twice.
    FLayout = TLayoutDocumento();
    FBase.ReportTitle = Titulo(FOpcoes);
    FBase.lblNome.Caption = QStringLiteral("Execução Fiscal");
    AplicarOpcoesImpressao(FBase, TArquivoIni(ArquivoConfiguracaoLocal()));
    // These parts of the base are switched off before AdicionarMolduraPadrao receives it, so they
    // have to be set above that call.
    FBase.NomeRelatorio.Enabled = false;
    FBase.lblqregcount.Enabled = false;
    FBase.lblqreg.Enabled = false;
    const QString q = NomeProcessos;
    const QString reais = MascaraDinheiro;

    // One block per process.
    TBandaLayout detalhe = NovaBanda(TTipoBanda::Detalhe, QStringLiteral("Detalhe"), 7 * Linha);
    // Each line of the block: a caption (a text, a bold field or none) and,
    // just after it, its field.
    enum class TRotulo { Texto, Campo, Nenhum };
    // Describes one caption and field pair, so that the block can be changed in the table below
    // without touching the loop.
    struct TItemDetalhe
    {
        // The row within the block, from 0 to 6. Inside this struct the name hides the line height
        // of BandasLayout; the loop multiplies the two, so row 2 starts at two line heights.
        int Linha;
        double X;
        TRotulo Tipo;
        const char *Rotulo;
        double LarguraRotulo;
        const char *Campo;
        double LarguraCampo;
        bool Reais = false;
    };
    // Rows 0 to 6 fill the seven lines of the detail band; a further row needs a taller band. An
    // entry without a caption has a width of -1, which cancels the 1 mm gap added in the loop: 60
    // - 1 + 1 puts the field at 60, while a caption 30 wide at 0 puts it at 31.
    const QList<TItemDetalhe> itens{
        {0, 0, TRotulo::Texto, "Processo / Ano:", 30, "NR_PROCESSO", 60},
        {0, 140, TRotulo::Texto, "Data Ajuizamento:", 32, "DT_AJUIZAMENTO", 30},
        {1, 0, TRotulo::Campo, "ROTULO_INSCRICAO", 30, "INSCRICAO", 60},
        {1, 140, TRotulo::Texto, "Tipo Ajuizamento:", 32, "TP_AJUIZAMENTO", 40},
        {2, 0, TRotulo::Texto, "Devedor:", 30, "DS_DEVEDOR", 105},
        {2, 140, TRotulo::Texto, "Procurador:", 32, "DS_PROCURADOR", 100},
        {3, 0, TRotulo::Texto, "Valor Ajuizado:", 30, "VL_AJUIZADO", 40, true},
        {4, 0, TRotulo::Texto, "Acordo n°:", 30, "ID_ACORDO", 25},
        {4, 60, TRotulo::Texto, "Criado em:", 20, "DT_ACORDO", 22},
        {4, 104, TRotulo::Texto, "por", 8, "DS_USUARIO", 100},
        {5, 0, TRotulo::Texto, "Valor Acordo:", 30, "VL_ACORDO", 28, true},
        {5, 60, TRotulo::Nenhum, nullptr, -1, "LINHA_ACORDO", 150},
        {6, 0, TRotulo::Texto, "Valor Pago:", 30, "VL_PAGO", 28, true},
        {6, 60, TRotulo::Nenhum, nullptr, -1, "LINHA_PAGO", 150}};
    for (const TItemDetalhe &item : itens) {
        const double y = item.Linha * Linha;
        const QRectF caixaRotulo(item.X, y, item.LarguraRotulo, Linha);
        if (item.Tipo == TRotulo::Texto)
            detalhe.Componentes.append(Texto(QString::fromUtf8(item.Rotulo), caixaRotulo, true));
        if (item.Tipo == TRotulo::Campo) {
            // The caption itself comes from the row, because it contains the module's name; it is
            // made bold to match the fixed captions.
            TComponenteLayout rotulo = Campo(q, QString::fromLatin1(item.Rotulo), caixaRotulo);
            rotulo.Negrito = true;
            detalhe.Componentes.append(rotulo);
        }
        detalhe.Componentes.append(Campo(q, QString::fromLatin1(item.Campo),
                                         QRectF(item.X + item.LarguraRotulo + 1, y, item.LarguraCampo, Linha),
                                         Qt::AlignLeft | Qt::AlignVCenter, item.Reais ? reais : QString()));
    }
    FLayout.Bandas.append(detalhe);
    TBandaLayout honorarios = NovaBanda(TTipoBanda::Filha, QStringLiteral("Honorarios"), Linha + 3);
    // Must equal the name given to the detail band, since that is how the child band is tied to it
    // and follows each process.
    honorarios.Banda.Pai = QStringLiteral("Detalhe");
    TComponenteLayout situacao = Campo(q, QStringLiteral("SITUACAO_HONORARIO"), QRectF(0, 0, 60, Linha));
    situacao.Negrito = true;
    honorarios.Componentes.append(situacao);
    honorarios.Componentes.append(Campo(q, QStringLiteral("VL_HONORARIOS"), QRectF(61, 0, 28, Linha),
                                        Qt::AlignLeft | Qt::AlignVCenter, reais));
    honorarios.Componentes.append(Texto(QStringLiteral("  /  "), QRectF(89, 0, 8, Linha)));
    honorarios.Componentes.append(Campo(q, QStringLiteral("VL_HONORARIOS_PAGO"), QRectF(97, 0, 28, Linha),
                                        Qt::AlignLeft | Qt::AlignVCenter, reais));
    honorarios.Componentes.append(Regua(Linha + 1.5, 277));
    FLayout.Bandas.append(honorarios);

    // The summary page: its sections and lines switched by the options.
    const std::array<bool, 13> opcoes = FOpcoes.Opcoes;
    bool primeira = true;
    // Appends one summary band. An empty qt makes a heading without figures, and an empty base
    // prints "100%", as the total lines need. The figures are read from FSumario now and stored as
    // text, so only the condition is left to be answered later.
    const auto linhaSumario = [&](const QString &nome, const QString &descricao, const QString &qt, const QString &vl,
                                  const QString &qtBase, const QString &vlBase, std::function<bool()> condicao,
                                  bool cabecalhoSecao = false) {
        TBandaLayout banda = NovaBanda(TTipoBanda::Sumario, nome, cabecalhoSecao ? Linha + 2 : Linha);
        // The conditions run after Montar has returned. They hold their own copies of the options
        // and indexes, as a reference to a local or a loop variable would be dead by then.
        banda.Banda.Condicao = std::move(condicao);
        // Only the first band built asks for a new page and carries the column titles; it grows by
        // two lines to make room for them.
        if (primeira) {
            banda.Banda.NovaPagina = [] { return true; };
            banda.Banda.Altura += 2 * Linha;
            const QList<std::pair<QString, double>> titulos{{QStringLiteral("Descrição"), 0},
                                                            {QStringLiteral("%"), 110},
                                                            {QStringLiteral("Quantidade"), 135},
                                                            {QStringLiteral("%"), 170},
                                                            {QStringLiteral("Valor"), 195}};
            for (const auto &[titulo, x] : titulos)
                banda.Componentes.append(Texto(titulo, QRectF(x, 0, titulo == QLatin1String("Descrição") ? 100 : 30, Linha), true,
                                               x == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter));
            banda.Componentes.append(Regua(Linha + 0.5, 230));
            primeira = false;
        }
        // Measured from the bottom of the band, so the text of the first band falls below the
        // titles: with the two extra lines y is 2 * Linha, and 0 in the other bands.
        const double y = banda.Banda.Altura - (cabecalhoSecao ? Linha + 2 : Linha);
        banda.Componentes.append(Texto(descricao, QRectF(cabecalhoSecao ? 0 : 5, y, 100, Linha), cabecalhoSecao));
        if (!qt.isEmpty()) {
            const double quantidade = Sumario(qt), valor = Sumario(vl);
            // The count and the value have separate bases, so the two percentages of a line may
            // differ.
            const QString pq = qtBase.isEmpty() ? QStringLiteral("100%") : CalcularPerc(quantidade, Sumario(qtBase), true);
            const QString pv = vlBase.isEmpty() ? QStringLiteral("100%") : CalcularPerc(valor, Sumario(vlBase), false);
            const QList<std::pair<QString, double>> valores{{pq, 110},
                                                            {QString::number(qint64(quantidade)), 135},
                                                            {pv, 170},
                                                            {TextoMoeda(valor), 195}};
            for (const auto &[texto, x] : valores)
                banda.Componentes.append(Texto(texto, QRectF(x, y, 30, Linha), false, Qt::AlignRight | Qt::AlignVCenter));
        }
        FLayout.Bandas.append(banda);
    };
    struct TSecao { int Opcao; const char *Titulo; const char *Sufixo; };
    // Opcao is the switch of the whole section, and the three after it belong to its lines: 0 with
    // 1 to 3, 4 with 5 to 7. The suffix picks the totals LerSumario kept for that status.
    const QList<TSecao> secoes{{0, "Processos de execução Em Aberto", "_A"}, {4, "Processos de execução Em Acordo", ""}};
    for (const TSecao &s : secoes) {
        const QString suf = QString::fromLatin1(s.Sufixo);
        const int o = s.Opcao;
        linhaSumario(QStringLiteral("bnd%1").arg(o), QString::fromUtf8(s.Titulo), {}, {}, {}, {},
                     [opcoes, o] { return opcoes[o]; }, true);
        const QList<std::pair<const char *, const char *>> tipos{{"Ajuizamento manual:", "MANUAL"},
                                                                 {"Ajuizamento por arquivo remessa:", "REMESSA"},
                                                                 {"Ajuizamento eletrônico:", "ELETRONICO"}};
        for (int i = 0; i < tipos.size(); ++i) {
            const QString tipo = QString::fromLatin1(tipos.at(i).second);
            // In the second section (o = 4) the electronic line (i = 2) gets option 7, the band
            // name bnd7 and the totals QT_ELETRONICO and VL_TOTAL_ELETRONICO. It prints only if
            // options 4 and 7 are both on, so a section switched off takes its lines along.
            const int opcao = o + 1 + i;
            linhaSumario(QStringLiteral("bnd%1").arg(opcao), QString::fromUtf8(tipos.at(i).first),
                         QStringLiteral("QT_") + tipo + suf, QStringLiteral("VL_TOTAL_") + tipo + suf,
                         QStringLiteral("QT_EXECUCOES") + suf, QStringLiteral("VL_TOTAL_AJUIZADO") + suf,
                         [opcoes, o, opcao] { return opcoes[o] && opcoes[opcao]; });
        }
        linhaSumario(QStringLiteral("bndTotal%1").arg(o), QStringLiteral("Total ajuizado:"),
                     QStringLiteral("QT_EXECUCOES") + suf, QStringLiteral("VL_TOTAL_AJUIZADO") + suf, {}, {},
                     [opcoes, o] { return opcoes[o]; });
    }
    linhaSumario(QStringLiteral("bnd8"), QStringLiteral("Acordos que contém os processos de execução filtrados no período"), {},
                 {}, {}, {}, [opcoes] { return opcoes[8]; }, true);
    struct TLinha { int Opcao; const char *Titulo; const char *Qt; const char *Vl; const char *QtBase; };
    // The quantity base differs by line: instalments are measured against all instalments,
    // agreements paid at once against the processes in agreement. The value base is
    // VL_TOTAL_ACORDO for all four. Options 9 to 12 also need option 8, the section's own switch.
    const QList<TLinha> parcelas{
        {9, "Parcelas vencidas:", "QT_TOTAL_PARCVENC", "VL_TOTAL_ACORDO_VENC", "QT_TOTAL_PARCELAS"},
        {10, "Parcelas à vencer:", "QT_TOTAL_PARCOK", "VL_TOTAL_ACORDO_OK", "QT_TOTAL_PARCELAS"},
        {11, "Parcelas pagas:", "QT_TOTAL_PARCPAGA", "VL_TOTAL_ACORDO_PAGO", "QT_TOTAL_PARCELAS"},
        {12, "Acordos pagos em única:", "QT_TOTAL_PAGOUNICA", "VL_TOTAL_PAGOUNICA", "QT_EXECUCOES"}};
    for (const TLinha &l : parcelas) {
        const int opcao = l.Opcao;
        linhaSumario(QStringLiteral("bnd%1").arg(opcao), QString::fromUtf8(l.Titulo), QString::fromLatin1(l.Qt),
                     QString::fromLatin1(l.Vl), QString::fromLatin1(l.QtBase), QStringLiteral("VL_TOTAL_ACORDO"),
                     [opcoes, opcao] { return opcoes[8] && opcoes[opcao]; });
    }
    linhaSumario(QStringLiteral("bndTotal8"), QStringLiteral("Total de parcelas:"), QStringLiteral("QT_TOTAL_PARCELAS"),
                 QStringLiteral("VL_TOTAL_ACORDO"), {}, {}, [opcoes] { return opcoes[8]; });
    // The fees section has no switch among the options, so its bands carry a condition that is
    // always true.
    linhaSumario(QStringLiteral("bndHonorarios"), QStringLiteral("Honorários"), {}, {}, {}, {}, [] { return true; }, true);
    // Each pair names a count and its value in FSumario; the spelling has to match LerSumario,
    // because a misspelt name would not be caught when compiling.
    const QList<std::pair<const char *, std::pair<const char *, const char *>>> honos{
        {"Sem pagamento:", {"QT_HONO_DEVIDO", "VL_TOTAL_HONO_DEVIDO"}},
        {"Pago em acordo ativo:", {"QT_HONO_PAGO", "VL_TOTAL_HONO_PAGO"}},
        {"Pago em acordo cancelado:", {"QT_HONO_CANCELADO", "VL_HONO_TOTAL_CANC"}}};
    for (int i = 0; i < honos.size(); ++i)
        linhaSumario(QStringLiteral("bndDetHonorarios%1").arg(i), QString::fromUtf8(honos.at(i).first),
                     QString::fromLatin1(honos.at(i).second.first), QString::fromLatin1(honos.at(i).second.second),
                     QStringLiteral("QT_HONO_TOTAL"), QStringLiteral("VL_HONO_TOTAL"), [] { return true; });
    linhaSumario(QStringLiteral("bndDetHonorariosTotal"), QStringLiteral("Total:"), QStringLiteral("QT_HONO_TOTAL"),
                 QStringLiteral("VL_HONO_TOTAL"), {}, {}, [] { return true; });

    AdicionarMolduraPadrao(FLayout, FBase);
    // Made after the bands and the frame are all in the layout. It replaces the report of an
    // earlier call.
    FRelatorio = std::make_unique<TRelatorioLayout>(FLayout);
    // The report receives only a pointer to FProcessos, so the rows must stay alive and unchanged
    // while it prints; Abrir drops the report before it refills them.
    FRelatorio->AdicionarDados(q, &FProcessos);
}
