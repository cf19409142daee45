// The debt register's batch recalculation of paid fractions (action 6)
// against the engine's own speed, on an embedded Firebird file, and on
// PostgreSQL too when KOLT_TEST_PG names a server, over the debt
// generator's set with its execution data (about one process per five
// debts, active deposits on a tenth of the processes), each deposit given
// a share row per debt of its process before the run:
//   - brf_Recalculo: TDepositoJudicial::RecalcularFracao over every debt
//     (ATUALIZA 1 and USRFDJAC "N": the debt updater stays out);
//   - brf_Nua: the same entries read in groups of a hundred debts, the same
//     debts zeroed, each deposit spread again over its debts and each
//     process's status read and written, with bare prepared statements.
// Both run on a fresh copy of the set, in the same run.
//   build/bench/bench/kolt_bench_recalculo_fracao [--verbose] [--filtro=TEXTO]
// KOLT_BENCH_DIVIDAS sets how many debts are generated (100,000 when unset).

#include "Banco.h"
#include "CatalogoBanco.h"
#include "BancoGeradoBench.h"
#include "ComparacaoBench.h"
#include "DepositosJudiciais.h"
#include "Excecoes.h"
#include "FuncoesMatematicas.h"
#include "GeradorDividas.h"
#include "Info.h"
#include "Parametros.h"
#include "ParametrosKolt.h"

#include <QCoreApplication>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>

namespace {

// Times one batch recalculation done two ways, where brf_Recalculo and brf_Nua each prepare the
// database, list the keys they need and return a closure that does the work in a single
// transaction. The closures capture those lists by value, so listing is not part of the work they
// do. Inside brf_Nua the stages depend on each other: all debts are zeroed and reopened first,
// deposits are then spread in date order, and process statuses are derived last from what the
// spread wrote. A failure in any bare statement ends in a rollback and an exception.
constexpr quint32 brf_Semente = 1;
// Sets both the number of markers in each IN list and the step of the group loop; brf_Marcas and
// brf_VincularGrupo must agree on it, or the bound positions would not match the markers.
constexpr int brf_Grupo = 100;

// Reads the first column of each row as an integer, in the order the query gives, so a caller that
// depends on order must put it in the SQL.
QList<int> brf_Inteiros(const QString &sql)
{
    QList<int> ids;
    QSqlQuery consulta(QSqlDatabase::database(AliasPadrao, false));
    consulta.setForwardOnly(true);
    consulta.exec(sql);
    while (consulta.next())
        ids.append(consulta.value(0).toInt());
    return ids;
}

// Throws with the statement's own text as the message, so a failed preparation shows which SQL
// stopped it.
void brf_Executar(const QString &sql)
{
    QSqlQuery consulta(QSqlDatabase::database(AliasPadrao, false));
    if (!consulta.exec(sql))
        throw EKoltErro(sql);
}

// Deletes before inserting, so a parameter the set already holds ends up with one row and the new
// value. CarregaParametrosModulo has to run afterwards, as brf_Preparar does.
void brf_Parametro(const QString &parametro, const QString &valor)
{
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = :P"),
                {{QStringLiteral("P"), parametro}});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, VALOR, TAMANHO) "
                               "values ('KOLT', :P, '', 'C', :V, 255)"),
                {{QStringLiteral("P"), parametro}, {QStringLiteral("V"), valor}});
}

// The parameters set and every active deposit given a
// share row per debt of its process, as launching it would have.
void brf_Preparar()
{
    // The generated set is the base schema: the columns the upgrade steps
    // give the deposits are added as they would.
    const QString depositos = QStringLiteral("KOLT_DEPOSITOS_JUDICIAIS");
    CreateTableField(AliasPadrao, depositos, QStringLiteral("TP_DEPOSITO_JUDICIAL"), QStringLiteral("SMALLINT DEFAULT 0 NOT NULL"));
    for (const char *campo : {"VALOR_HONO", "FRACAO_HONO", "VALOR_TRAM", "FRACAO_TRAM"})
        CreateTableField(AliasPadrao, depositos, QString::fromLatin1(campo), QStringLiteral("DOUBLE PRECISION"));
    brf_Parametro(QStringLiteral("ATUALIZA"), QStringLiteral("1"));
    brf_Parametro(QStringLiteral("USRFDJAC"), QStringLiteral("N"));
    CarregaParametrosModulo();
    // The share key is built from both ids: deposit 12 and debt 345 give 1200345. Debt ids from 1
    // to 100000 cannot run into the next deposit's keys. Shares start at zero, and a deposit whose
    // process has no debts gets no row.
    brf_Executar(QStringLiteral(
        "insert into KOLT_DEPOSITOS_JUDICIAIS_FRACAO (ID_DEPOSITO_JUDICIAL_FRACAO, ID_DEPOSITO_JUDICIAL, ID_DIVIDA, "
        "FRACAO_PAGA, VALOR_CORRECAO, VALOR_MULTA, VALOR_JUROS, VALOR_DIVIDA, VALOR_PAGO) "
        "select D.ID_DEPOSITO_JUDICIAL * 100000 + L.D000, D.ID_DEPOSITO_JUDICIAL, L.D000, 0, 0, 0, 0, 0, 0 "
        "from KOLT_DEPOSITOS_JUDICIAIS D join KOLT_LDIVIDA L on L.ID_EXECUCAO = D.ID_EXECUCAO "
        "where D.ST_DEPOSITO_JUDICIAL = 1"));
}

QList<int> brf_DividasTodas()
{
    return brf_Inteiros(QStringLiteral("select D000 from KOLT_LDIVIDA order by D000"));
}

std::function<void()> brf_Recalculo()
{
    // The share rows must exist before the recalculation, which runs later in the returned
    // closure.
    brf_Preparar();
    const QList<int> dividas = brf_DividasTodas();
    return [=]() mutable {
        TTransacao unidade(AliasPadrao);
        TDepositoJudicial().RecalcularFracao(dividas, 6, true);
        // Reached only when RecalcularFracao returns without throwing, so a failed recalculation
        // is not confirmed.
        unidade.Confirmar();
    };
}

// "?, ?, ..." for a group.
QString brf_Marcas()
{
    // The list has the full group size even for a short last group, so each statement is prepared
    // once and serves all groups.
    QStringList marcas;
    for (int i = 0; i < brf_Grupo; ++i)
        marcas.append(QStringLiteral("?"));
    return marcas.join(QStringLiteral(", "));
}

// Binds the group that starts at inicio, vezes times over, once for each IN list in the statement.
// Needs inicio to be below chaves.size().
void brf_VincularGrupo(QSqlQuery &consulta, const QList<int> &chaves, qsizetype inicio, int vezes)
{
    // A short last group is padded with its last key, since repeating a value in an IN list
    // changes nothing in the result. With 250 keys and inicio 200, fim is 250: markers 0 to 49
    // take keys 200 to 249 and markers 50 to 99 all take key 249.
    const qsizetype fim = std::min<qsizetype>(inicio + brf_Grupo, chaves.size());
    int posicao = 0;
    for (int v = 0; v < vezes; ++v)
        for (int i = 0; i < brf_Grupo; ++i)
            consulta.bindValue(posicao++, chaves.at(std::min<qsizetype>(inicio + i, fim - 1)));
}

// Fetches every row and drops it, so that the bare side pays for reading the entries and not just
// for starting the query. The result tells only whether the execution worked.
bool brf_Rodar(QSqlQuery &consulta)
{
    const bool ok = consulta.exec();
    while (ok && consulta.next()) {
    }
    return ok;
}

// A deposit's debt as the bare spread reads it: key, updated value, paid
// fraction, status, fine, interest, correction.
struct TDividaDepositoNua
{
    // The field order must follow the select list of the deposito query, because the struct is
    // filled by position.
    QVariant Divida;
    double Valor = 0;
    double Fracao = 0;
    int Status = 0;
    // Fine, interest and correction stay as QVariant because they are only copied to the share
    // row, so a null remains null.
    QVariant Multa;
    QVariant Juros;
    QVariant Correcao;
};

// The texts of an execution's statuses in its change memory and audit line.
QString brf_TextoStatus(int status)
{
    // The position is the status code: 3 gives "Quitado". A code outside 0 to 6 is written as its
    // number.
    static const char *const textos[] = {"Em Aberto", "Em Acordo", "Em Ajuizamento", "Quitado",
                                         "Cancelado", "Suspenso", "Desmembrado"};
    return status >= 0 && status < 7 ? QString::fromUtf8(textos[status]) : QString::number(status);
}

// The same work with bare prepared statements: the entries of each group
// of debts read, the debts with a fraction zeroed and the settled ones
// reopened (with change memory), each deposit spread over its debts by
// year (its share rows, the debts' D038 and D029, and the change memory of
// a debt it settles), and each process's status derived and written, with
// its change memory and audit line when it changes.
std::function<void()> brf_Nua()
{
    brf_Preparar();
    const QList<int> dividas = brf_DividasTodas();
    // Date order matters: an earlier deposit is spread first, and a later one then sees the
    // fractions it left on the debts they share.
    const QList<int> depositos =
        brf_Inteiros(QStringLiteral("select ID_DEPOSITO_JUDICIAL from KOLT_DEPOSITOS_JUDICIAIS where ST_DEPOSITO_JUDICIAL = 1 "
                                    "order by DT_DEPOSITO_JUDICIAL, ID_DEPOSITO_JUDICIAL"));
    // Debts without a process are left out, and distinct makes each process come up once in the
    // status stage.
    const QList<int> processos =
        brf_Inteiros(QStringLiteral("select distinct ID_EXECUCAO from KOLT_LDIVIDA where ID_EXECUCAO > 0"));
    // An audit line at most per process whose status changes.
    const QVariantList auditorias = ChavesNuas(QStringLiteral("UVE_AUDITORIA"), int(processos.size()));
    // The captured copy is const, while transaction, rollback and commit are not const methods;
    // hence the temporary QSqlDatabase(db) copies below, which are handles to the same connection.
    const QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    const QString marcas = brf_Marcas();
    return [=]() mutable {
        // One moment is shared by all change memory and audit lines of the run.
        const QDateTime agora = QDateTime::currentDateTime();
        QSqlDatabase(db).transaction();
        QSqlQuery entradas(db);
        entradas.setForwardOnly(true);
        // The marker list goes in four times, since arg replaces every %1, so this statement needs
        // 400 values and is bound with vezes 4. The first column tells the kind of entry: 0 for
        // agreements, 1 for deductions, 2 for deposits.
        entradas.prepare(QStringLiteral("select 0, H.REF_ACORDO, H.DATA from KOLT_ACORDOS_HISTORICO H "
                                        "join KOLT_CARNES C on C.REFERENCIAL = H.REF_ACORDO "
                                        "where (C.TIPO_CARNE < 2 or C.TIPO_CARNE > 20) and H.REF_DIVIDA in (%1) "
                                        "union all select 0, C.REFERENCIAL, C.DATA_CRIACAO from KOLT_LDIVIDA L "
                                        "join KOLT_CARNES C on C.REFERENCIAL = L.D012 where C.STATUS = 10 and L.D000 in (%1) "
                                        "union all select 2, D.ID_DEPOSITO_JUDICIAL, D.DT_DEPOSITO_JUDICIAL "
                                        "from KOLT_DEPOSITOS_JUDICIAIS_FRACAO F join KOLT_DEPOSITOS_JUDICIAIS D "
                                        "on D.ID_DEPOSITO_JUDICIAL = F.ID_DEPOSITO_JUDICIAL "
                                        "where D.ST_DEPOSITO_JUDICIAL = 1 and F.ID_DIVIDA in (%1) "
                                        "union all select 1, X.ID_DEDUCAO, X.DATA_DEDUCAO from KOLT_DEDUCOES X "
                                        "where X.CANCELADO = 'N' and X.ID_DIVIDA in (%1)")
                             .arg(marcas));
        QSqlQuery quitadas(db);
        quitadas.setForwardOnly(true);
        // Finds the settled debts that may be reopened. In each pair of reasons, 139 with 140 and
        // 215 with 216, the highest REFERENCIAL of the first must not exceed that of the second.
        // With no occurrences both sides are 0, so the debt passes. A debt with a type 1 row in
        // ZEQ_LOTE_PARCELAS_DET stays settled.
        quitadas.prepare(QStringLiteral(
                             "select L.D000 from KOLT_LDIVIDA L where L.D029 = 3 "
                             "and (select coalesce(max(O.REFERENCIAL), 0) from UVE_OCORRENCIAS O where O.TIPO = 'KOPR' "
                             "and O.MOTIVO = 139 and O.REF_ORIGEM = L.ID_EXECUCAO) "
                             "<= (select coalesce(max(O.REFERENCIAL), 0) from UVE_OCORRENCIAS O where O.TIPO = 'KOPR' "
                             "and O.MOTIVO = 140 and O.REF_ORIGEM = L.ID_EXECUCAO) "
                             "and (select coalesce(max(O.REFERENCIAL), 0) from UVE_OCORRENCIAS O where O.TIPO = 'KOCD' "
                             "and O.MOTIVO = 215 and O.REF_ORIGEM = L.D000) "
                             "<= (select coalesce(max(O.REFERENCIAL), 0) from UVE_OCORRENCIAS O where O.TIPO = 'KOCD' "
                             "and O.MOTIVO = 216 and O.REF_ORIGEM = L.D000) "
                             "and not exists (select 1 from ZEQ_LOTE_PARCELAS_DET G where G.TIPO = 1 "
                             "and G.REF_ORIGEM = L.D000) and L.D000 in (%1)")
                             .arg(marcas));
        QSqlQuery zerar(db);
        // Debts already at zero are not rewritten; a null fraction becomes 0.
        zerar.prepare(QStringLiteral("update KOLT_LDIVIDA set D038 = 0 where (D038 is null or D038 <> 0) and D000 in (%1)")
                          .arg(marcas));
        QSqlQuery memoria(db);
        memoria.prepare(QStringLiteral("insert into KOLT_LDIVIDA_M (CAMPO_CHAVE, CAMPO, DATA, USUARIO, "
                                       "CONTEUDO_MODIFICADO, VALOR_ATUAL) values (?, 'D029', ?, 1, ?, ?)"));
        QSqlQuery reabrir(db);
        reabrir.prepare(QStringLiteral("update KOLT_LDIVIDA set D029 = 0 where D000 = ?"));
        QSqlQuery deposito(db);
        deposito.setForwardOnly(true);
        // The deposit's value comes repeated on each row. The order by D004 and then by key
        // decides which debts are paid first when the deposit does not cover them all.
        deposito.prepare(QStringLiteral("select D.VL_DEPOSITO_JUDICIAL, L.D000, L.D010, L.D038, L.D029, L.D034, L.D035, L.D036 "
                                        "from KOLT_DEPOSITOS_JUDICIAIS D join KOLT_DEPOSITOS_JUDICIAIS_FRACAO F "
                                        "on F.ID_DEPOSITO_JUDICIAL = D.ID_DEPOSITO_JUDICIAL "
                                        "join KOLT_LDIVIDA L on L.D000 = F.ID_DIVIDA "
                                        "where D.ID_DEPOSITO_JUDICIAL = ? order by L.D004, L.D000"));
        QSqlQuery linha(db);
        linha.prepare(QStringLiteral("update KOLT_DEPOSITOS_JUDICIAIS_FRACAO set FRACAO_PAGA = ?, VALOR_PAGO = ?, "
                                     "VALOR_CORRECAO = ?, VALOR_MULTA = ?, VALOR_JUROS = ?, VALOR_DIVIDA = ? "
                                     "where ID_DEPOSITO_JUDICIAL = ? and ID_DIVIDA = ?"));
        QSqlQuery fracao(db);
        // The second value is a flag: 1 settles the debt, anything else leaves D029 as it is.
        fracao.prepare(QStringLiteral("update KOLT_LDIVIDA set D038 = ?, D029 = case when ? = 1 then 3 else D029 end "
                                      "where D000 = ?"));
        QSqlQuery status(db);
        status.setForwardOnly(true);
        // The left join gives a process without debts one row, with a count of 0. The sum holds
        // only the value of debts whose fraction is below 1, and columns 3 to 8 are flags that say
        // whether at least one debt is in each state.
        status.prepare(QStringLiteral(
            "select E.STATUS, count(L.D000), sum(case when coalesce(L.D038, 0) >= 1 then 0 else coalesce(L.D010, 0) end), "
            "max(case when L.D029 = 0 and L.D016 = 'S' then 1 else 0 end), max(case when L.D029 = 1 then 1 else 0 end), "
            "max(case when L.D029 = 0 and L.D016 = 'P' then 1 else 0 end), max(case when L.D029 = 3 then 1 else 0 end), "
            "max(case when L.D029 = 4 then 1 else 0 end), max(case when L.D029 in (5, 6) then 1 else 0 end) "
            "from KOLT_EXECUCAO E left join KOLT_LDIVIDA L on L.ID_EXECUCAO = E.ID_EXECUCAO "
            "where E.ID_EXECUCAO = ? group by E.STATUS"));
        QSqlQuery gravarStatus(db);
        gravarStatus.prepare(QStringLiteral("update KOLT_EXECUCAO set STATUS = ? where ID_EXECUCAO = ?"));
        QSqlQuery abrirStatus(db);
        // Used when the process goes to status 0, which also drops its link to ID_CARNE.
        abrirStatus.prepare(QStringLiteral("update KOLT_EXECUCAO set STATUS = ?, ID_CARNE = null where ID_EXECUCAO = ?"));
        QSqlQuery historico(db);
        historico.prepare(QStringLiteral("insert into KOLT_EXECUCAO_M (CAMPO_CHAVE, CAMPO, DATA, USUARIO, "
                                         "CONTEUDO_MODIFICADO, VALOR_ATUAL, ACAO) values (?, 'STATUS', ?, 1, ?, ?, ?)"));
        QSqlQuery auditoria(db);
        auditoria.prepare(QStringLiteral("insert into UVE_AUDITORIA (REFERENCIAL, MODULO, CODIGO_USUARIO, "
                                         "CHAVE_DO_ACESSO, NOME_COMPUTADOR, DATA_OCORRENCIA, OCORRENCIA) "
                                         "values (?, 'KOLT', 1, '', 'bench', ?, ?)"));
        // The change memory of a debt's status.
        const auto lembrar = [&](const QVariant &divida, int anterior, int atual) {
            memoria.bindValue(0, divida);
            memoria.bindValue(1, agora);
            memoria.bindValue(2, QString::number(anterior));
            memoria.bindValue(3, QString::number(atual));
            return memoria.exec();
        };
        // Once this turns false, the short-circuits below skip all further statements and the run
        // falls through to the rollback.
        bool ok = true;
        for (qsizetype inicio = 0; ok && inicio < dividas.size(); inicio += brf_Grupo) {
            brf_VincularGrupo(entradas, dividas, inicio, 4);
            brf_VincularGrupo(quitadas, dividas, inicio, 1);
            brf_VincularGrupo(zerar, dividas, inicio, 1);
            ok = brf_Rodar(entradas) && quitadas.exec();
            QVariantList reabertas;
            // The keys are collected before the updates, so the read of KOLT_LDIVIDA is over when
            // its rows are written.
            while (ok && quitadas.next())
                reabertas.append(quitadas.value(0));
            ok = ok && zerar.exec();
            for (const QVariant &divida : std::as_const(reabertas)) {
                reabrir.bindValue(0, divida);
                // The change from 3 to 0 goes into the change memory first, and the debt is
                // reopened only if that insert worked.
                ok = ok && lembrar(divida, 3, 0) && reabrir.exec();
            }
        }
        // Starts only after all groups are zeroed. A deposit's debts may lie in different groups,
        // and zeroing one later would erase the fraction just spread to it.
        for (const int id : depositos) {
            // The deposit's debts read whole before its rows are written.
            deposito.bindValue(0, id);
            ok = ok && deposito.exec();
            // Minus one means that the deposit's value has not been taken yet; the first row sets
            // it.
            double restante = -1;
            QList<TDividaDepositoNua> lidas;
            while (ok && deposito.next()) {
                if (restante < 0)
                    restante = deposito.value(0).toDouble();
                lidas.append({deposito.value(1), deposito.value(2).toDouble(), deposito.value(3).toDouble(),
                              deposito.value(4).toInt(), deposito.value(5), deposito.value(6), deposito.value(7)});
            }
            // Closes the cursor before the loop below updates the tables it read from.
            deposito.finish();
            // For example, a deposit of 1500 over untouched debts of 1000 and 800 pays the first
            // whole, with fraction 1, and leaves 500. The second gets 500 / 800 = 0.625, and a
            // third debt would get nothing.
            for (const TDividaDepositoNua &d : std::as_const(lidas)) {
                double paga = 0;
                double pago = 0;
                std::optional<double> nova;
                // When the deposit is used up, or the debt is paid, settled or has no positive
                // value, nova stays empty: the share row is written with zeros and the debt itself
                // is not touched. This test also keeps the division below away from a zero value.
                if (restante <= 0 || d.Fracao >= 1 || d.Status == 3 || d.Valor <= 0) {
                } else if (restante >= d.Valor) {
                    // The share is only the part still unpaid: a debt already at 0.4 gets 0.6.
                    paga = 1 - d.Fracao;
                    pago = d.Valor;
                    nova = 1.0;
                    restante -= d.Valor;
                } else {
                    paga = restante / d.Valor;
                    pago = restante;
                    // The new share applies to what was still unpaid: with 0.2 paid before and a
                    // share of 0.625, the debt goes to 0.2 + 0.625 * 0.8 = 0.7.
                    const double combinada = d.Fracao + paga * (1 - d.Fracao);
                    // A result within about 0.00000001 of the whole counts as 1, so floating-point
                    // residue does not keep a debt open.
                    nova = std::abs(combinada) > 0.99999999 ? 1.0 : combinada;
                    restante = 0;
                }
                // Written for every debt of the deposit, even one that received nothing, so values
                // from an earlier spread do not remain.
                linha.bindValue(0, paga);
                linha.bindValue(1, pago);
                linha.bindValue(2, d.Correcao);
                linha.bindValue(3, d.Multa);
                linha.bindValue(4, d.Juros);
                linha.bindValue(5, d.Valor);
                linha.bindValue(6, id);
                linha.bindValue(7, d.Divida);
                ok = ok && linha.exec();
                if (ok && nova) {
                    const double f = std::min(*nova, 1.0);
                    const bool quitada = RoundDec(f, 15) >= 1;
                    // The change memory needs the status read before the update, so it is written
                    // ahead of it.
                    if (quitada && d.Status != 3)
                        ok = lembrar(d.Divida, d.Status, 3);
                    fracao.bindValue(0, f);
                    fracao.bindValue(1, quitada ? 1 : 0);
                    fracao.bindValue(2, d.Divida);
                    ok = ok && fracao.exec();
                }
            }
        }
        const QString acao = QStringLiteral("Recálculo de Fração em lote");
        // Next audit key to use. Each process is visited once and takes at most one key, so the
        // index stays within the list.
        qsizetype auditadas = 0;
        // Comes after all the deposits, because the status query reads the D038 and D029 they
        // wrote.
        for (const int id : processos) {
            status.bindValue(0, id);
            // A process id without a row in KOLT_EXECUCAO counts as a failure and undoes the whole
            // run.
            ok = ok && status.exec() && status.next();
            if (!ok)
                break;
            const int atual = status.value(0).toInt();
            const auto tem = [&](int coluna) { return status.value(coluna).toInt() == 1; };
            int novo = atual;
            // The first test that holds wins. A status above 3 is kept. With at least one debt and
            // nothing left to pay, the process is settled; the count keeps a process without debts
            // out of this case. After that the flags decide in column order: with columns 3 and 4
            // both set, the result is 0 and not 1. If none is set, the status stays.
            if (atual > 3)
                novo = atual;
            else if (status.value(1).toInt() > 0 && status.value(2).toDouble() == 0)
                novo = 3;
            else if (tem(3))
                novo = 0;
            else if (tem(4))
                novo = 1;
            else if (tem(5))
                novo = 2;
            else if (tem(6))
                novo = 3;
            else if (tem(7))
                novo = 4;
            else if (tem(8))
                novo = 5;
            // Must come after the tests above, since tem reads the current row, and before
            // KOLT_EXECUCAO is updated.
            status.finish();
            if (novo != atual) {
                auditoria.bindValue(0, auditorias.at(auditadas++));
                auditoria.bindValue(1, agora);
                // For process 57 going from 2 to 3 the text is "Alterou o Status da Execução 57 de
                // Em Ajuizamento para Quitado". The two status texts go in with one arg call, so
                // neither is searched for markers.
                auditoria.bindValue(2, QStringLiteral("Alterou o Status da Execução %1 de %2 para %3")
                                           .arg(id)
                                           .arg(brf_TextoStatus(atual), brf_TextoStatus(novo)));
                historico.bindValue(0, id);
                historico.bindValue(1, agora);
                historico.bindValue(2, brf_TextoStatus(atual));
                historico.bindValue(3, brf_TextoStatus(novo));
                historico.bindValue(4, acao);
                ok = auditoria.exec() && historico.exec();
            }
            // The status is written even when it did not change, so a process already at 0 also
            // has its ID_CARNE cleared. Only the audit line and the change memory depend on a
            // change.
            QSqlQuery &gravar = novo == 0 ? abrirStatus : gravarStatus;
            gravar.bindValue(0, novo);
            gravar.bindValue(1, id);
            ok = ok && gravar.exec();
        }
        if (!ok) {
            QSqlDatabase(db).rollback();
            // Throwing after the rollback keeps an incomplete run from passing as a finished one.
            throw EKoltErro(QStringLiteral("a escrita nua falhou"));
        }
        QSqlDatabase(db).commit();
    };
}

} // namespace

int main(int argc, char **argv)
{
    TOpcoesGerador opcoes{0, brf_Semente, false};
    // Without the execution data there would be no processes or deposits to recalculate.
    opcoes.Execucoes = true;
    return ExecutarComparacaoBench(argc, argv, opcoes, QStringLiteral("kolt_bench_recalculo_fracao"),
                                   {{"recalculo_fracao", brf_Recalculo, brf_Nua}});
}
