// The generation of the petition events against the engine's own speed, on
// an embedded Firebird file, and on PostgreSQL too when KOLT_TEST_PG names
// a server, over the debt generator's set with its execution data and its
// court data (sent initial filings of the electronic processes,
// intermediate petitions):
//   - eventos_geracao: one generation as the situational panel starts it
//     (TdmEventosPeticionamento::GerarEventos on its worker thread and
//     connection, waited for), each process an item of the batch, chunks
//     under the generation's named lock;
//   - beside it the bare engine reading the same rows, one process at a
//     time with the same questions asked by bare prepared statements, and
//     inserting the same events with one execBatch, in one transaction (on
//     Firebird also touching the lock's row once per chunk, as the run
//     does).
// Each run starts from a fresh copy of the set, program and bare runs
// alternating as ComparacaoBench.h runs them.
//   build/bench/bench/kolt_bench_eventos_peticionamento [--verbose] [--filtro=TEXTO]
// KOLT_BENCH_DIVIDAS sets how many debts are generated (100,000 when unset).

#include "Banco.h"
#include "BancoGeradoBench.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "ComparacaoBench.h"
#include "Dialeto.h"
#include "EventosPeticionamento.h"
#include "Excecoes.h"
#include "GeracaoEventos.h"
#include "GeradorDividas.h"
#include "IndicesDesempenho.h"
#include "PassosKOLT.h"
#include "ThreadQuery.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>

#include <map>
#include <memory>

namespace {

// Goes into the generator's options in main; being a constant, it keeps the options the same from
// one execution of the bench to the next.
constexpr quint32 bev_Semente = 1;

// The event tables the upgrade makes (the generated set is the base
// schema), the named locks' table with the generation's row, and the
// indexes.
void bev_Preparar()
{
    // The lock table has to exist before the row goes into it below. The bare run's update looks
    // for that row by TGeracaoEventos::Trava and would match nothing, so lock nothing, if it were
    // absent.
    CriarTravasBench();
    CriarEventosExecucao();
    ExecutarSQL(AliasPadrao, QStringLiteral("insert into UVE_TRAVAS (NOME) values (:NOME)"),
                {{QStringLiteral("NOME"), TGeracaoEventos::Trava}});
    CriarIndicesDesempenho(AliasPadrao);
    // Last, so that the statistics take in the indexes just made.
    RecalcularEstatisticas(AliasPadrao);
}

std::function<void()> bev_Programa()
{
    return [] {
        TdmEventosPeticionamento::GerarEventos();
        // GerarEventos works on another thread, so the run has to wait here; otherwise the count
        // below could be taken, and the run end, before the events are written.
        TThreadQuery::Aguardar();
        // The set starts without generated events, so a count of zero means the generation did no
        // work, and its time would be worthless. The exception stops such a run from passing as a
        // fast one.
        const int eventos =
            ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from KOLT_EVENTOS"), {}).toInt();
        if (eventos == 0)
            throw EKoltErro(QStringLiteral("A geração não gravou eventos."));
    };
}

// The rules' questions by bare statements, each prepared once and bound by
// position.
class TFonteNua : public IFonteEventos
{
public:
    explicit TFonteNua(const QSqlDatabase &db) : FDb(db), FDialeto(TDialeto::DaConexao(db)) {}

    // The select list follows the field order of TDividaEventos, which is filled by position, so
    // the two must change together. Ordering by D000 + 0, an expression, keeps the planner from
    // walking a plain index on D000 for the order; it can find the few rows by ID_EXECUCAO and
    // sort them.
    QList<TDividaEventos> Dividas(int processo) override
    {
        QSqlQuery &q = Executar(QStringLiteral("select D000, D029, D012, D039 from KOLT_LDIVIDA where ID_EXECUCAO = ? "
                                               "order by D000 + 0"),
                                {processo});
        QList<TDividaEventos> dividas;
        while (q.next())
            dividas << TDividaEventos{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toDateTime()};
        return dividas;
    }
    // Takes the highest ID_PENHORA with ST_PENHORA = 0 among the process's debts: the order is
    // descending and Um reads just the first row.
    std::optional<TEventoGerado> Penhora(int processo) override
    {
        return Um(QStringLiteral("select PD.ID_PENHORA, P.DT_PENHORA from KOLT_LDIVIDA D "
                                 "join KOLT_PENHORA_DETALHE PD on PD.ID_DIVIDA = D.D000 "
                                 "join KOLT_PENHORA P on P.ID_PENHORA = PD.ID_PENHORA "
                                 "where D.ID_EXECUCAO = ? and P.ST_PENHORA = 0 order by PD.ID_PENHORA desc $$rows(1)$$"),
                  {processo});
    }
    // Both reasons come back in one list, and MOTIVO in each item tells 139 from 140.
    QList<TOcorrenciaEventos> OcorrenciasProcesso(int processo) override
    {
        return Ocorrencias(processo, QStringLiteral("KOPR"), 139, 140);
    }
    // Gives the qualifying carnê with the lowest REFERENCIAL, dated by its latest payment: parcels
    // paid on 3 and 10 March give 10 March. The grouping also folds the repeated rows that appear
    // when several debts share a carnê. TIPO_CARNE 5 and 21 pass, 6 and 20 do not. D012 + 0 keeps
    // an index on D012 out of the join, which leads the planner from the debts to the carnês.
    std::optional<TEventoGerado> CarneQuitado(int processo) override
    {
        return Um(QStringLiteral("select C.REFERENCIAL, max(P.DATA_PAGTO) from KOLT_LDIVIDA D "
                                 "join KOLT_CARNES C on C.REFERENCIAL = D.D012 + 0 "
                                 "join KOLT_PARCELAS P on P.REFERENCIAL_CARNE = C.REFERENCIAL "
                                 "where D.ID_EXECUCAO = ? and C.STATUS = 10 and (C.TIPO_CARNE <= 5 or C.TIPO_CARNE > 20) "
                                 "and P.STATUS in (0, 1, 3, 7) group by C.REFERENCIAL order by C.REFERENCIAL $$rows(1)$$"),
                  {processo});
    }
    // The flag changes the text itself, so Executar keeps two prepared statements, one for each
    // form. With somentePagas, a guide counts only through a debt whose D029 is 3.
    std::optional<TEventoGerado> Guia(int processo, bool somentePagas) override
    {
        return Um(QStringLiteral("select L.REFERENCIAL, L.DTPAGTO from KOLT_LDIVIDA D "
                                 "join ZEQ_LOTE_PARCELAS_DET T on T.REF_ORIGEM = D.D000 + 0 "
                                 "join ZEQ_LOTE_PARCELAS L on L.REFERENCIAL = T.REF_LOTE "
                                 "where D.ID_EXECUCAO = ?%1 and T.TIPO = 1 and L.MODULO = 'KOLT' and L.STATUS = 10 "
                                 "order by L.REFERENCIAL + 0 $$rows(1)$$")
                      .arg(somentePagas ? QStringLiteral(" and D.D029 = 3") : QString()),
                  {processo});
    }
    QList<TDepositoEventos> Depositos(int processo) override
    {
        QSqlQuery &q = Executar(QStringLiteral("select J.ID_DEPOSITO_JUDICIAL, J.DT_DEPOSITO_JUDICIAL, "
                                               "(select sum(F.FRACAO_PAGA) from KOLT_DEPOSITOS_JUDICIAIS_FRACAO F "
                                               "where F.ID_DEPOSITO_JUDICIAL = J.ID_DEPOSITO_JUDICIAL) "
                                               "from KOLT_DEPOSITOS_JUDICIAIS J where J.ID_EXECUCAO = ? "
                                               "and J.ST_DEPOSITO_JUDICIAL = 1 order by J.ID_DEPOSITO_JUDICIAL + 0"),
                                {processo});
        QList<TDepositoEventos> depositos;
        while (q.next())
            depositos << TDepositoEventos{q.value(0).toInt(), q.value(1).toDateTime(), q.value(2).toDouble()};
        return depositos;
    }
    // With exists, a carnê gives one row however many of its parcels match; without a matching
    // parcel, or for an unknown carnê, the result is empty.
    std::optional<TEventoGerado> Acordo(int carne) override
    {
        return Um(QStringLiteral("select C.REFERENCIAL, C.DATA_CRIACAO from KOLT_CARNES C where C.REFERENCIAL = ? "
                                 "and exists (select 1 from KOLT_PARCELAS P where P.REFERENCIAL_CARNE = C.REFERENCIAL "
                                 "and P.STATUS in (4, 5, 6, 12))"),
                  {carne});
    }
    // The carnê's STATUS alone decides whether there is an event. When no parcel has one of the
    // listed statuses the subquery is null, and the event comes back with an invalid date rather
    // than being dropped.
    std::optional<TEventoGerado> CarneDivida(int carne) override
    {
        return Um(QStringLiteral("select C.REFERENCIAL, (select max(P.DATA_PAGTO) from KOLT_PARCELAS P "
                                 "where P.REFERENCIAL_CARNE = C.REFERENCIAL and P.STATUS in (4, 5, 6, 12)) "
                                 "from KOLT_CARNES C where C.REFERENCIAL = ? and C.STATUS = 10"),
                  {carne});
    }
    QList<TOcorrenciaEventos> OcorrenciasDivida(int divida) override
    {
        return Ocorrencias(divida, QStringLiteral("KOCD"), 215, 216);
    }
    // A deposit split over three paid debts of the process joins as three rows; the grouping makes
    // them one event. The max only satisfies the grouping, since those rows carry the same deposit
    // date.
    QList<TEventoGerado> DepositosDividasPagas(int processo) override
    {
        return Varios(QStringLiteral("select J.ID_DEPOSITO_JUDICIAL, max(J.DT_DEPOSITO_JUDICIAL) from KOLT_LDIVIDA D "
                                     "join KOLT_DEPOSITOS_JUDICIAIS_FRACAO F on F.ID_DIVIDA = D.D000 + 0 "
                                     "join KOLT_DEPOSITOS_JUDICIAIS J on J.ID_DEPOSITO_JUDICIAL = F.ID_DEPOSITO_JUDICIAL "
                                     "where D.ID_EXECUCAO = ? and D.D029 = 3 and J.ST_DEPOSITO_JUDICIAL = 1 "
                                     "group by J.ID_DEPOSITO_JUDICIAL order by J.ID_DEPOSITO_JUDICIAL"),
                      {processo});
    }
    // One event per debt, dated by its earliest entry strictly after the filing. For a filing on
    // 10 May at 09:00, entries at that same instant, on 12 May and on 20 May give 12 May.
    QList<TEventoGerado> Aditamentos(int processo, const QDateTime &ajuizamento) override
    {
        return Varios(QStringLiteral("select A.REF_LDIVIDA, min(A.DT_LANCAMENTO) from KOLT_LDIVIDA D "
                                     "join KOLT_DETALHE_ADITAMENTOS A on A.REF_LDIVIDA = D.D000 + 0 "
                                     "where D.ID_EXECUCAO = ? and A.DT_LANCAMENTO > ? "
                                     "group by A.REF_LDIVIDA order by A.REF_LDIVIDA"),
                      {processo, ajuizamento});
    }

    // The process's events as they stand.
    QSet<std::pair<int, int>> Existentes(int processo)
    {
        QSqlQuery &q =
            Executar(QStringLiteral("select TP_EVENTO, ID_ORIGEM from KOLT_EVENTOS where ID_EXECUCAO = ?"), {processo});
        QSet<std::pair<int, int>> existentes;
        while (q.next())
            existentes.insert({q.value(0).toInt(), q.value(1).toInt()});
        return existentes;
    }

    // The statement, prepared the first time, run with the values.
    QSqlQuery &Executar(const QString &sql, const QVariantList &valores)
    {
        // The key is the text before the dialect's rewriting, so a repeated question skips both
        // Padronizar and prepare.
        auto it = FConsultas.find(sql);
        if (it == FConsultas.end()) {
            const QString texto = FDialeto.Padronizar(sql);
            MostrarSentencaNua(texto);
            auto q = std::make_unique<QSqlQuery>(FDb);
            // Has to be set before the statement runs; rows are then read once, in order, and need
            // not be kept for going back.
            q->setForwardOnly(true);
            if (!q->prepare(texto))
                throw EKoltErro(q->lastError().text());
            // Stored only after prepare has succeeded, so a failed statement never stays in the
            // map.
            it = FConsultas.emplace(sql, std::move(q)).first;
        }
        QSqlQuery &q = *it->second;
        for (int i = 0; i < valores.size(); ++i)
            q.bindValue(i, valores.at(i));
        if (!q.exec())
            throw EKoltErro(q.lastError().text());
        return q;
    }

private:
    // Expects the origin in the first column and the date in the second. The type stays 0 because
    // these statements do not select it.
    std::optional<TEventoGerado> Um(const QString &sql, const QVariantList &valores)
    {
        QSqlQuery &q = Executar(sql, valores);
        if (!q.next())
            return std::nullopt;
        return TEventoGerado{0, q.value(0).toInt(), q.value(1).toDateTime()};
    }
    QList<TEventoGerado> Varios(const QString &sql, const QVariantList &valores)
    {
        QSqlQuery &q = Executar(sql, valores);
        QList<TEventoGerado> eventos;
        while (q.next())
            eventos << TEventoGerado{0, q.value(0).toInt(), q.value(1).toDateTime()};
        return eventos;
    }
    QList<TOcorrenciaEventos> Ocorrencias(int origem, const QString &tipo, int quitacao, int reversao)
    {
        QSqlQuery &q = Executar(QStringLiteral("select REFERENCIAL, MOTIVO, DATA, ULT_ALTERACAO from UVE_OCORRENCIAS "
                                               "where REF_ORIGEM = ? and TIPO = ? and MOTIVO in (?, ?)"),
                                {origem, tipo, quitacao, reversao});
        QList<TOcorrenciaEventos> ocorrencias;
        while (q.next())
            ocorrencias << TOcorrenciaEventos{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toDateTime(),
                                              q.value(3).toDateTime()};
        return ocorrencias;
    }

    // Declared before FConsultas so that it is destroyed after it: members go in reverse order,
    // and the prepared queries must be released while the connection's handle still exists.
    QSqlDatabase FDb;
    TDialeto FDialeto;
    std::map<QString, std::unique_ptr<QSqlQuery>> FConsultas;
};

std::function<void()> bev_Nua()
{
    return [] {
        QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
        if (!db.transaction())
            throw EKoltErro(db.lastError().text());
        // Four parallel columns, in the order of the insert's placeholders; the same index in each
        // belongs to one event, so they must grow together.
        QList<QVariantList> colunas(4);
        {
            // The block ends the source's life, and with it the prepared reads, before the batch
            // insert and the commit.
            TFonteNua fonte(db);
            const QList<TProcessoEventos> processos = ProcessosComAjuizamentoEnviado(AliasPadrao);
            const QSet<int> ativos = TiposEventoAtivos(AliasPadrao);
            // Taken once, at midnight, so that every process is judged against the same day even
            // if the run crosses into the next.
            const QDateTime hoje(QDate::currentDate(), QTime(0, 0));
            const bool travaEmLinha = !ComparacaoBench::Postgres();
            for (qsizetype i = 0; i < processos.size(); ++i) {
                const TProcessoEventos &p = processos.at(i);
                // Setting NOME to itself changes no data but still writes the row. With chunks of
                // 100, 250 processes would touch it at positions 0, 100 and 200.
                if (travaEmLinha && i % TGeracaoEventos::ItensPorConfirmacao == 0)
                    fonte.Executar(QStringLiteral("update UVE_TRAVAS set NOME = NOME where NOME = ?"),
                                   {TGeracaoEventos::Trava});
                QSet<std::pair<int, int>> existentes = fonte.Existentes(p.Id);
                for (const TEventoGerado &e : EventosDoProcesso(p, fonte, hoje)) {
                    if (!ativos.contains(e.Tipo) || existentes.contains({e.Tipo, e.Origem}))
                        continue;
                    // Inserts wait until the end, so the table cannot show what this run has
                    // already collected; adding the pair here keeps a repeated type and origin
                    // within the process from going in twice.
                    existentes.insert({e.Tipo, e.Origem});
                    colunas[0] << e.Tipo;
                    colunas[1] << e.Origem;
                    colunas[2] << p.Id;
                    colunas[3] << e.Data;
                }
            }
        }
        // A failed batch short-circuits the commit, and either failure leads to the rollback, so
        // no part of the events remains.
        if (!LoteNuo(db,
                     QStringLiteral("insert into KOLT_EVENTOS (TP_EVENTO, ID_ORIGEM, ID_EXECUCAO, DT_EVENTO, ST_EVENTO) "
                                    "values (?, ?, ?, ?, 1)"),
                     colunas)
            || !db.commit()) {
            // Copied before the rollback, which could replace the connection's last error.
            const QString erro = db.lastError().text();
            db.rollback();
            throw EKoltErro(erro);
        }
    };
}

} // namespace

int main(int argc, char **argv)
{
    TOpcoesGerador opcoes{0, bev_Semente, false, true};
    // The bare run walks only processes with a sent filing, and those come with the court data;
    // without it there would be nothing to compare.
    opcoes.DadosTribunal = true;
    return ExecutarComparacaoBench(argc, argv, opcoes, QStringLiteral("kolt_bench_eventos"),
                                   {{"eventos_geracao", [] { return bev_Programa(); }, [] { return bev_Nua(); }}},
                                   bev_Preparar);
}
