/*
 * Works out which petition events the processes with a sent initial filing call for, and stores
 * the missing ones as pending. TGeracaoEventos::Executar reads the processes and the active types
 * once and runs Processo on each as a batch confirmed in chunks. Processo takes a named lock,
 * reads the events already stored and asks EventosDoProcesso for the candidates. The rules there
 * use no SQL: they ask an IFonteEventos, here TFonteConsulta. The source answers events with type
 * 0, and the rules set the real type before returning them.
 */
#include "GeracaoEventos.h"

#include "Banco.h"
#include "Excecoes.h"
#include "TravaNomeada.h"

#include <QDate>
#include <QTime>

#include <cmath>
#include <utility>

namespace {
namespace geracao_eventos {

// The first pair is looked up among the occurrences of a process, the second among those of a
// debt. In each pair the reversal cancels the settlements changed up to that moment.
constexpr int QuitacaoProcesso = 139;
constexpr int ReversaoProcesso = 140;
constexpr int QuitacaoDivida = 215;
constexpr int ReversaoDivida = 216;
// The statements below repeat this value as a literal (D.D029 = 3), so the two must change
// together.
constexpr int DividaPaga = 3;
constexpr int DividaCancelada = 4;
// A deposit pays the whole process when its shares add up to 1 within this,
// as a debt's paid fraction is taken (ten shares of 0.1 add up to
// 0.9999999999999999 in doubles).
constexpr double ToleranciaFracao = 1e-8;

// Before any occurrence: what a settlement is compared with when it was
// never reversed.
QDateTime SemReversao()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

// The settlements (quitacao) changed after the latest reversal.
QList<TOcorrenciaEventos> Vigentes(const QList<TOcorrenciaEventos> &ocorrencias, int quitacao, int reversao)
{
    // The latest reversal has to be known before anything is kept, because the rows come in no set
    // order; hence two passes. Settled at 10:00, reversed at 11:00 and settled again at 12:00
    // leaves only the 12:00 one. A settlement changed at the very instant of the reversal is
    // dropped too.
    QDateTime ultimaReversao = SemReversao();
    for (const TOcorrenciaEventos &o : ocorrencias)
        if (o.Motivo == reversao && o.Alteracao.isValid() && o.Alteracao > ultimaReversao)
            ultimaReversao = o.Alteracao;
    QList<TOcorrenciaEventos> vigentes;
    for (const TOcorrenciaEventos &o : ocorrencias)
        if (o.Motivo == quitacao && o.Alteracao.isValid() && o.Alteracao > ultimaReversao)
            vigentes << o;
    return vigentes;
}

std::optional<TEventoGerado> DoTipo(int tipo, std::optional<TEventoGerado> evento)
{
    // An empty answer passes through unchanged, which lets the callers test and use the result in
    // one step.
    if (evento)
        evento->Tipo = tipo;
    return evento;
}

// The payoff of the whole process: the first origin found.
std::optional<TEventoGerado> Quitacao(const TProcessoEventos &processo, IFonteEventos &fonte)
{
    // At most one event comes out, and the order of the questions decides which: an occurrence
    // (3), then a paid carnê (1), a paid guide (2) and a deposit (4). Reordering them would change
    // the type and origin recorded, and a process that already has its event could receive a
    // second.
    const QList<TOcorrenciaEventos> ocorrencias =
        Vigentes(fonte.OcorrenciasProcesso(processo.Id), QuitacaoProcesso, ReversaoProcesso);
    if (!ocorrencias.isEmpty()) {
        // The latest of them.
        const TOcorrenciaEventos *ultima = &ocorrencias.first();
        // The choice goes by the time of change, but the event carries the occurrence's own date.
        // On a tie the first one read stays.
        for (const TOcorrenciaEventos &o : ocorrencias)
            if (o.Alteracao > ultima->Alteracao)
                ultima = &o;
        return TEventoGerado{3, ultima->Referencial, ultima->Data};
    }
    if (auto carne = DoTipo(1, fonte.CarneQuitado(processo.Id)))
        return carne;
    if (auto guia = DoTipo(2, fonte.Guia(processo.Id, false)))
        return guia;
    // Shares of 0.5 and 0.25 add up to 0.75, which is 0.25 away from 1, so that deposit is passed
    // over. One without shares counts as 0 and is passed over as well.
    for (const TDepositoEventos &deposito : fonte.Depositos(processo.Id))
        if (std::abs(deposito.Fracoes - 1.0) <= ToleranciaFracao)
            return TEventoGerado{4, deposito.Id, deposito.Data};
    return std::nullopt;
}

// The payments of some debts of an open process.
QList<TEventoGerado> PagamentoParcial(const TProcessoEventos &processo, const QList<TDividaEventos> &pagas,
                                      IFonteEventos &fonte)
{
    // Unlike Quitacao, which stops at the first origin, this gathers events from every origin,
    // since different debts may have been paid in different ways.
    QList<TEventoGerado> eventos;
    QList<int> carnes;
    // Several debts may share a carnê: debts 7 and 8 both on carnê 40 ask about it once and give
    // one event. A debt without a carnê reads as 0 and is left out.
    for (const TDividaEventos &d : pagas)
        if (d.Carne > 0 && !carnes.contains(d.Carne))
            carnes << d.Carne;
    for (int carne : std::as_const(carnes))
        if (auto evento = DoTipo(5, fonte.CarneDivida(carne)))
            eventos << *evento;
    if (auto guia = DoTipo(6, fonte.Guia(processo.Id, true)))
        eventos << *guia;
    // Each settlement still standing gives an event of its own here, not just the latest as for
    // the whole process.
    for (const TDividaEventos &d : pagas)
        for (const TOcorrenciaEventos &o : Vigentes(fonte.OcorrenciasDivida(d.Id), QuitacaoDivida, ReversaoDivida))
            eventos << TEventoGerado{7, o.Referencial, o.Data};
    // Taken by value, so that the type can be set on the copy.
    for (TEventoGerado evento : fonte.DepositosDividasPagas(processo.Id)) {
        evento.Tipo = 8;
        eventos << evento;
    }
    return eventos;
}

} // namespace geracao_eventos
} // namespace

QList<TEventoGerado> EventosDoProcesso(const TProcessoEventos &processo, IFonteEventos &fonte, const QDateTime &hoje)
{
    using namespace geracao_eventos;
    // The debts are read once and sorted by status; the counts then steer the choice below. A debt
    // that is neither paid nor cancelled enters no list but still counts in the total.
    const QList<TDividaEventos> dividas = fonte.Dividas(processo.Id);
    QList<TDividaEventos> pagas;
    QList<TDividaEventos> canceladas;
    for (const TDividaEventos &d : dividas) {
        if (d.Status == DividaPaga)
            pagas << d;
        else if (d.Status == DividaCancelada)
            canceladas << d;
    }

    QList<TEventoGerado> eventos;
    // Without debts the seizure is not asked for, as the statement reaches it through them.
    const std::optional<TEventoGerado> penhora = dividas.isEmpty() ? std::nullopt : DoTipo(11, fonte.Penhora(processo.Id));
    // Only one of these branches runs. A seizure comes first and hides payoffs, agreements and
    // payments; next comes the payoff, then the agreement of a process in status 1, and last the
    // single payments of one in status 0.
    if (penhora) {
        eventos << *penhora;
    } else if (processo.Status == 3 || pagas.size() == dividas.size()) {
        // Equal counts mean that every debt is paid, and 0 of 0 also gets here. With three debts,
        // two paid and one cancelled, 2 differs from 3, so only status 3 leads to this branch.
        if (auto quitacao = Quitacao(processo, fonte))
            eventos << *quitacao;
    } else if (processo.Status == 1) {
        // The carnê is kept as a variant so that a null can be told from a number before it is
        // converted.
        if (!ValorNulo(processo.Carne))
            if (auto acordo = DoTipo(10, fonte.Acordo(processo.Carne.toInt())))
                eventos << *acordo;
    } else if (processo.Status == 0 && !pagas.isEmpty()) {
        eventos << PagamentoParcial(processo, pagas, fonte);
    }
    // Cancellations and amendments are added whichever branch ran above, even when it gave
    // nothing.
    for (const TDividaEventos &d : std::as_const(canceladas))
        eventos << TEventoGerado{9, d.Id, d.Cancelamento};
    // The amendments are those later than the filing, so without a valid filing date there is
    // nothing to compare with and the question is not asked.
    if (!dividas.isEmpty() && processo.Ajuizamento.isValid())
        for (TEventoGerado evento : fonte.Aditamentos(processo.Id, processo.Ajuizamento)) {
            evento.Tipo = 12;
            eventos << evento;
        }
    // The column is required: an origin without its date (a debt cancelled
    // without D039, a payment without its date) is dated today.
    for (TEventoGerado &evento : eventos)
        if (!evento.Data.isValid())
            evento.Data = hoje;
    return eventos;
}

namespace {
namespace geracao_eventos {

// One row per process even when several initial filings were sent: the earliest protocol date
// counts as the filing. With no protocol date at all, min gives null and the process gets no
// amendment events.
const QString SQLProcessos = QStringLiteral(
    "select E.ID_EXECUCAO, E.STATUS, E.ID_CARNE, min(P.DT_HR_PROTOCOLO) from KOLT_PETICIONAMENTO P "
    "join KOLT_EXECUCAO E on E.ID_EXECUCAO = P.ID_EXECUCAO "
    "where P.ID_PETICIONAMENTO > 0 and P.ST_PETICIONAMENTO = 0 and P.ST_ENVIO = 1 "
    "group by E.ID_EXECUCAO, E.STATUS, E.ID_CARNE order by E.ID_EXECUCAO");
// The questions below are asked once per process. "+ 0" on a debt's column
// in a join, and on a sort key, keeps Firebird on the process's index and
// the few rows it names, sorted afterwards. With the bare column, Firebird
// walks a whole table or primary key for every process (the debts, the
// guides' lots, or the carnês, deposits and amendments in the order of
// their grouping), a cost that grows with the square of the register.
const QString SQLDividas =
    QStringLiteral("select D000, D029, D012, D039 from KOLT_LDIVIDA where ID_EXECUCAO = :PROCESSO order by D000 + 0");
// Descending order and a single row pick the seizure with the highest id. A seizure over many
// debts of the process has many detail rows but still gives one event.
const QString SQLPenhora = QStringLiteral(
    "select PD.ID_PENHORA, P.DT_PENHORA from KOLT_LDIVIDA D "
    "join KOLT_PENHORA_DETALHE PD on PD.ID_DIVIDA = D.D000 join KOLT_PENHORA P on P.ID_PENHORA = PD.ID_PENHORA "
    "where D.ID_EXECUCAO = :PROCESSO and P.ST_PENHORA = 0 order by PD.ID_PENHORA desc $$rows(1)$$");
// REF_ORIGEM is a bare number, so TIPO says whether it names a process or a debt. The rows are
// left unordered, as Vigentes compares their times itself.
const QString SQLOcorrencias = QStringLiteral(
    "select REFERENCIAL, MOTIVO, DATA, ULT_ALTERACAO from UVE_OCORRENCIAS "
    "where REF_ORIGEM = :ORIGEM and TIPO = :TIPO and MOTIVO in (:QUITACAO, :REVERSAO)");
// The inner join on the instalments drops a carnê that has none in the listed statuses. Among
// those left the lowest REFERENCIAL wins, dated by its last payment.
const QString SQLCarneQuitado = QStringLiteral(
    "select C.REFERENCIAL, max(P.DATA_PAGTO) from KOLT_LDIVIDA D "
    "join KOLT_CARNES C on C.REFERENCIAL = D.D012 + 0 join KOLT_PARCELAS P on P.REFERENCIAL_CARNE = C.REFERENCIAL "
    "where D.ID_EXECUCAO = :PROCESSO and C.STATUS = 10 and (C.TIPO_CARNE <= 5 or C.TIPO_CARNE > 20) "
    "and P.STATUS in (0, 1, 3, 7) group by C.REFERENCIAL order by C.REFERENCIAL $$rows(1)$$");
// The paid guides of the module holding the process's debts (%1: a
// condition on the debt D).
QString SQLGuia(const QString &condicaoDivida)
{
    // The condition is joined directly to :PROCESSO, so it must be empty or begin with a space and
    // "and".
    return QStringLiteral(
               "select L.REFERENCIAL, L.DTPAGTO from KOLT_LDIVIDA D "
               "join ZEQ_LOTE_PARCELAS_DET T on T.REF_ORIGEM = D.D000 + 0 "
               "join ZEQ_LOTE_PARCELAS L on L.REFERENCIAL = T.REF_LOTE "
               "where D.ID_EXECUCAO = :PROCESSO%1 and T.TIPO = 1 and L.MODULO = 'KOLT' and L.STATUS = 10 "
               // "+ 0": the first row is found by the filter's index, not by a walk of the primary key.
               "order by L.REFERENCIAL + 0 $$rows(1)$$")
        .arg(condicaoDivida);
}
const QString SQLGuiaProcesso = SQLGuia(QString());
const QString SQLGuiaDividasPagas = SQLGuia(QStringLiteral(" and D.D029 = 3"));
// The sum is taken in a subquery so that a deposit without shares still comes back, with a null
// that the reader turns into 0.
const QString SQLDepositos = QStringLiteral(
    "select J.ID_DEPOSITO_JUDICIAL, J.DT_DEPOSITO_JUDICIAL, (select sum(F.FRACAO_PAGA) "
    "from KOLT_DEPOSITOS_JUDICIAIS_FRACAO F where F.ID_DEPOSITO_JUDICIAL = J.ID_DEPOSITO_JUDICIAL) "
    "from KOLT_DEPOSITOS_JUDICIAIS J where J.ID_EXECUCAO = :PROCESSO and J.ST_DEPOSITO_JUDICIAL = 1 "
    "order by J.ID_DEPOSITO_JUDICIAL + 0");
// The carnê is dated by its creation and counts as an agreement only when at least one of its
// instalments has a listed status.
const QString SQLAcordo = QStringLiteral(
    "select C.REFERENCIAL, C.DATA_CRIACAO from KOLT_CARNES C where C.REFERENCIAL = :CARNE "
    "and exists (select 1 from KOLT_PARCELAS P where P.REFERENCIAL_CARNE = C.REFERENCIAL "
    "and P.STATUS in (4, 5, 6, 12))");
// Here the payment date is a subquery: a carnê in status 10 without such an instalment still gives
// a row, with a null date that the rules replace by today. The inner join of SQLCarneQuitado would
// have dropped it.
const QString SQLCarneDivida = QStringLiteral(
    "select C.REFERENCIAL, (select max(P.DATA_PAGTO) from KOLT_PARCELAS P where P.REFERENCIAL_CARNE = C.REFERENCIAL "
    "and P.STATUS in (4, 5, 6, 12)) from KOLT_CARNES C where C.REFERENCIAL = :CARNE and C.STATUS = 10");
// Grouping by deposit gives one event for a deposit whose shares cover several paid debts.
const QString SQLDepositosDividasPagas = QStringLiteral(
    "select J.ID_DEPOSITO_JUDICIAL, max(J.DT_DEPOSITO_JUDICIAL) from KOLT_LDIVIDA D "
    "join KOLT_DEPOSITOS_JUDICIAIS_FRACAO F on F.ID_DIVIDA = D.D000 + 0 "
    "join KOLT_DEPOSITOS_JUDICIAIS J on J.ID_DEPOSITO_JUDICIAL = F.ID_DEPOSITO_JUDICIAL "
    "where D.ID_EXECUCAO = :PROCESSO and D.D029 = 3 and J.ST_DEPOSITO_JUDICIAL = 1 "
    "group by J.ID_DEPOSITO_JUDICIAL order by J.ID_DEPOSITO_JUDICIAL");
// The origin is the debt, not the amendment. Two amendments of debt 8 after the filing, on the 3rd
// and the 9th, give one row dated the 3rd; a later one gives the same origin again and so adds no
// further event.
const QString SQLAditamentos = QStringLiteral(
    "select A.REF_LDIVIDA, min(A.DT_LANCAMENTO) from KOLT_LDIVIDA D "
    "join KOLT_DETALHE_ADITAMENTOS A on A.REF_LDIVIDA = D.D000 + 0 "
    "where D.ID_EXECUCAO = :PROCESSO and A.DT_LANCAMENTO > :AJUIZAMENTO "
    "group by A.REF_LDIVIDA order by A.REF_LDIVIDA");
// The status is deliberately not filtered or read: an event already sent or disregarded also
// counts as existing, otherwise the next run would bring it back.
const QString SQLExistentes =
    QStringLiteral("select TP_EVENTO, ID_ORIGEM from KOLT_EVENTOS where ID_EXECUCAO = :PROCESSO");
const QString SQLInserir = QStringLiteral(
    "insert into KOLT_EVENTOS (TP_EVENTO, ID_ORIGEM, ID_EXECUCAO, DT_EVENTO, ST_EVENTO) "
    "values (:TP_EVENTO, :ID_ORIGEM, :ID_EXECUCAO, :DT_EVENTO, 1)");

// The rules' questions through the program's statements.
class TFonteConsulta : public IFonteEventos
{
public:
    explicit TFonteConsulta(const QString &conexao) : FConexao(conexao) {}

    QList<TDividaEventos> Dividas(int processo) override
    {
        QList<TDividaEventos> dividas;
        TConsulta c(FConexao);
        Abrir(c, SQLDividas, {{QStringLiteral("PROCESSO"), processo}});
        // The columns are the debt's id, its status, its carnê and its cancellation date. A null
        // status reads as 0 and so as neither paid nor cancelled.
        while (c.Proximo())
            dividas << TDividaEventos{c.Valor(0).toInt(), InteiroOuZero(c.Valor(1)), InteiroOuZero(c.Valor(2)),
                                      c.Valor(3).toDateTime()};
        return dividas;
    }
    std::optional<TEventoGerado> Penhora(int processo) override
    {
        return Um(SQLPenhora, {{QStringLiteral("PROCESSO"), processo}});
    }
    QList<TOcorrenciaEventos> OcorrenciasProcesso(int processo) override
    {
        return Ocorrencias(processo, QStringLiteral("KOPR"), QuitacaoProcesso, ReversaoProcesso);
    }
    std::optional<TEventoGerado> CarneQuitado(int processo) override
    {
        return Um(SQLCarneQuitado, {{QStringLiteral("PROCESSO"), processo}});
    }
    std::optional<TEventoGerado> Guia(int processo, bool somentePagas) override
    {
        // The same question with or without the limit to paid debts: the payoff asks it of all
        // debts of the process, the partial payment only of the paid ones.
        return Um(somentePagas ? SQLGuiaDividasPagas : SQLGuiaProcesso, {{QStringLiteral("PROCESSO"), processo}});
    }
    QList<TDepositoEventos> Depositos(int processo) override
    {
        QList<TDepositoEventos> depositos;
        TConsulta c(FConexao);
        Abrir(c, SQLDepositos, {{QStringLiteral("PROCESSO"), processo}});
        while (c.Proximo())
            depositos << TDepositoEventos{c.Valor(0).toInt(), c.Valor(1).toDateTime(), NumeroOuZero(c.Valor(2))};
        return depositos;
    }
    std::optional<TEventoGerado> Acordo(int carne) override
    {
        return Um(SQLAcordo, {{QStringLiteral("CARNE"), carne}});
    }
    std::optional<TEventoGerado> CarneDivida(int carne) override
    {
        return Um(SQLCarneDivida, {{QStringLiteral("CARNE"), carne}});
    }
    QList<TOcorrenciaEventos> OcorrenciasDivida(int divida) override
    {
        return Ocorrencias(divida, QStringLiteral("KOCD"), QuitacaoDivida, ReversaoDivida);
    }
    QList<TEventoGerado> DepositosDividasPagas(int processo) override
    {
        return Varios(SQLDepositosDividasPagas, {{QStringLiteral("PROCESSO"), processo}});
    }
    QList<TEventoGerado> Aditamentos(int processo, const QDateTime &ajuizamento) override
    {
        return Varios(SQLAditamentos,
                      {{QStringLiteral("PROCESSO"), processo}, {QStringLiteral("AJUIZAMENTO"), ajuizamento}});
    }

private:
    // The names in valores must be those of the statement's parameters. The query belongs to the
    // caller, who goes on to read its rows.
    void Abrir(TConsulta &c, const QString &sql, const TValoresSQL &valores)
    {
        c.Preparar(sql);
        for (const auto &[nome, valor] : valores)
            c.Vincular(nome, valor);
        c.Executar();
    }
    // Origin and date of the first row.
    std::optional<TEventoGerado> Um(const QString &sql, const TValoresSQL &valores)
    {
        TConsulta c(FConexao);
        Abrir(c, sql, valores);
        if (!c.Proximo())
            return std::nullopt;
        // Statements read through Um and Varios must select the origin first and the date second.
        // The 0 is a placeholder type that the rules replace, and a null date becomes an invalid
        // one, later set to today.
        return TEventoGerado{0, c.Valor(0).toInt(), c.Valor(1).toDateTime()};
    }
    QList<TEventoGerado> Varios(const QString &sql, const TValoresSQL &valores)
    {
        QList<TEventoGerado> eventos;
        TConsulta c(FConexao);
        Abrir(c, sql, valores);
        while (c.Proximo())
            eventos << TEventoGerado{0, c.Valor(0).toInt(), c.Valor(1).toDateTime()};
        return eventos;
    }
    QList<TOcorrenciaEventos> Ocorrencias(int origem, const QString &tipo, int quitacao, int reversao)
    {
        QList<TOcorrenciaEventos> ocorrencias;
        TConsulta c(FConexao);
        Abrir(c, SQLOcorrencias,
              {{QStringLiteral("ORIGEM"), origem},
               {QStringLiteral("TIPO"), tipo},
               {QStringLiteral("QUITACAO"), quitacao},
               {QStringLiteral("REVERSAO"), reversao}});
        while (c.Proximo())
            ocorrencias << TOcorrenciaEventos{c.Valor(0).toInt(), InteiroOuZero(c.Valor(1)), c.Valor(2).toDateTime(),
                                              c.Valor(3).toDateTime()};
        return ocorrencias;
    }

    QString FConexao;
};

} // namespace geracao_eventos
} // namespace

QList<TProcessoEventos> ProcessosComAjuizamentoEnviado(const QString &conexao)
{
    // The whole list is in memory before the batch starts, so no cursor has to outlive the chunks'
    // confirmations.
    QList<TProcessoEventos> processos;
    TConsulta c(conexao);
    c.Preparar(geracao_eventos::SQLProcessos);
    c.Executar();
    while (c.Proximo())
        processos << TProcessoEventos{c.Valor(0).toInt(), InteiroOuZero(c.Valor(1)), c.Valor(2), c.Valor(3).toDateTime()};
    return processos;
}

QSet<int> TiposEventoAtivos(const QString &conexao)
{
    // Read once per run: a type switched off while a run is under way still gets events until that
    // run ends.
    const QList<int> tipos =
        InteirosSQL(conexao, QStringLiteral("select ID_EVENTO_TIPO from KOLT_EVENTOS_TIPOS where ST_EVENTO_TIPO = 1"), {});
    return QSet<int>(tipos.cbegin(), tipos.cend());
}

TGeracaoEventos::TGeracaoEventos(const QString &conexao, std::function<bool()> parar)
    : FConexao(conexao)
    , FParar(std::move(parar))
    , FLote(conexao, nullptr)
{
    // The lock that Processo takes lasts until the chunk ends, so a larger chunk makes a
    // concurrent run wait longer.
    FLote.ConfirmarACada(ItensPorConfirmacao);
}

TResultadoLote TGeracaoEventos::Executar()
{
    const QList<TProcessoEventos> processos = ProcessosComAjuizamentoEnviado(FConexao);
    const QSet<int> ativos = TiposEventoAtivos(FConexao);
    geracao_eventos::TFonteConsulta fonte(FConexao);
    // The functions hold references to the locals above, which is sound because the batch runs to
    // its end before this method returns.
    return FLote.Executar(
        static_cast<int>(processos.size()), QStringLiteral("Gerando eventos de peticionamento"),
        [&](int i) { return QStringLiteral("Processo %1").arg(processos.at(i).Id); },
        [&](int i) { Processo(processos.at(i), fonte, ativos); });
}

void TGeracaoEventos::Processo(const TProcessoEventos &processo, IFonteEventos &fonte, const QSet<int> &ativos)
{
    // Asked before the lock and before any write, so an interrupted process has added nothing. An
    // empty FParar means that the run cannot be stopped this way.
    if (FParar && FParar())
        throw EAbortado(QStringLiteral("Geração de eventos interrompida."));
    // Held until the chunk's unit ends: a second run reads what this one
    // wrote before it adds anything.
    TravarNome(FConexao, Trava);
    // Type and origin together identify an event within the process: with (2, 50) stored, guide 50
    // is skipped but guide 51 is added. The set must be read after the lock, or events written by
    // a run just finished could be missed.
    QSet<std::pair<int, int>> existentes;
    {
        TConsulta c(FConexao);
        c.Preparar(geracao_eventos::SQLExistentes);
        c.Vincular(QStringLiteral("PROCESSO"), processo.Id);
        c.Executar();
        while (c.Proximo())
            existentes.insert({c.Valor(0).toInt(), c.Valor(1).toInt()});
    }
    // Midnight of the current day, the date given to an event whose origin has none.
    const QDateTime hoje(QDate::currentDate(), QTime(0, 0));
    for (const TEventoGerado &evento : EventosDoProcesso(processo, fonte, hoje)) {
        // Both tests come after the rules have chosen, so an inactive type is not replaced by the
        // next origin: when a payoff by carnê (1) is found and type 1 is off, the paid guide (2)
        // is not tried.
        if (!ativos.contains(evento.Tipo) || existentes.contains({evento.Tipo, evento.Origem}))
            continue;
        ExecutarSQL(FConexao, geracao_eventos::SQLInserir,
                    {{QStringLiteral("TP_EVENTO"), evento.Tipo},
                     {QStringLiteral("ID_ORIGEM"), evento.Origem},
                     {QStringLiteral("ID_EXECUCAO"), processo.Id},
                     {QStringLiteral("DT_EVENTO"), evento.Data}});
        // Keeps the set in step with the table, so that a pair repeated later in the same list is
        // not inserted twice.
        existentes.insert({evento.Tipo, evento.Origem});
    }
}
