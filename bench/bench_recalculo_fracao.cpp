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

#include <functional>
#include <string>

namespace {

constexpr quint32 brf_Semente = 1;
constexpr int brf_Grupo = 100;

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

void brf_Executar(const QString &sql)
{
    QSqlQuery consulta(QSqlDatabase::database(AliasPadrao, false));
    if (!consulta.exec(sql))
        throw EKoltErro(sql);
}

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
    brf_Preparar();
    const QList<int> dividas = brf_DividasTodas();
    return [=]() mutable {
        TTransacao unidade(AliasPadrao);
        TDepositoJudicial().RecalcularFracao(dividas, 6, true);
        unidade.Confirmar();
    };
}

// "?, ?, ..." for a group.
QString brf_Marcas()
{
    QStringList marcas;
    for (int i = 0; i < brf_Grupo; ++i)
        marcas.append(QStringLiteral("?"));
    return marcas.join(QStringLiteral(", "));
}

void brf_VincularGrupo(QSqlQuery &consulta, const QList<int> &chaves, qsizetype inicio, int vezes)
{
    const qsizetype fim = std::min<qsizetype>(inicio + brf_Grupo, chaves.size());
    int posicao = 0;
    for (int v = 0; v < vezes; ++v)
        for (int i = 0; i < brf_Grupo; ++i)
            consulta.bindValue(posicao++, chaves.at(std::min<qsizetype>(inicio + i, fim - 1)));
}

bool brf_Rodar(QSqlQuery &consulta)
{
    const bool ok = consulta.exec();
    while (ok && consulta.next()) {
    }
    return ok;
}

// The same work with bare prepared statements: the entries of each group
// of debts read, the debts zeroed, each deposit spread over its debts by
// year (its share rows and the debts' D038 and D029 written), and each
// process's status derived and written.
std::function<void()> brf_Nua()
{
    brf_Preparar();
    const QList<int> dividas = brf_DividasTodas();
    const QList<int> depositos =
        brf_Inteiros(QStringLiteral("select ID_DEPOSITO_JUDICIAL from KOLT_DEPOSITOS_JUDICIAIS where ST_DEPOSITO_JUDICIAL = 1 "
                                    "order by DT_DEPOSITO_JUDICIAL, ID_DEPOSITO_JUDICIAL"));
    const QList<int> processos =
        brf_Inteiros(QStringLiteral("select distinct ID_EXECUCAO from KOLT_LDIVIDA where ID_EXECUCAO > 0"));
    const QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    const QString marcas = brf_Marcas();
    return [=]() mutable {
        QSqlDatabase(db).transaction();
        QSqlQuery entradas(db);
        entradas.setForwardOnly(true);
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
        QSqlQuery zerar(db);
        zerar.prepare(QStringLiteral("update KOLT_LDIVIDA set D038 = 0 where D000 in (%1)").arg(marcas));
        QSqlQuery deposito(db);
        deposito.setForwardOnly(true);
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
        fracao.prepare(QStringLiteral("update KOLT_LDIVIDA set D038 = ?, D029 = case when ? = 1 then 3 else D029 end "
                                      "where D000 = ?"));
        QSqlQuery status(db);
        status.setForwardOnly(true);
        status.prepare(QStringLiteral("select count(*), sum(case when coalesce(D038, 0) >= 1 then 0 else coalesce(D010, 0) end), "
                                      "max(case when D029 = 0 and D016 = 'S' then 1 else 0 end), "
                                      "max(case when D029 = 1 then 1 else 0 end) from KOLT_LDIVIDA where ID_EXECUCAO = ?"));
        QSqlQuery gravarStatus(db);
        gravarStatus.prepare(QStringLiteral("update KOLT_EXECUCAO set STATUS = ? where ID_EXECUCAO = ?"));
        bool ok = true;
        for (qsizetype inicio = 0; ok && inicio < dividas.size(); inicio += brf_Grupo) {
            brf_VincularGrupo(entradas, dividas, inicio, 4);
            brf_VincularGrupo(zerar, dividas, inicio, 1);
            ok = brf_Rodar(entradas) && zerar.exec();
        }
        for (const int id : depositos) {
            deposito.bindValue(0, id);
            ok = ok && deposito.exec();
            double restante = -1;
            while (ok && deposito.next()) {
                if (restante < 0)
                    restante = deposito.value(0).toDouble();
                const double v = deposito.value(2).toDouble();
                const double f = deposito.value(3).toDouble();
                double paga = 0;
                double pago = 0;
                double nova = f;
                if (restante > 0 && f < 1 && deposito.value(4).toInt() != 3 && v > 0) {
                    pago = std::min(restante, v);
                    paga = pago / v;
                    nova = pago >= v ? 1 : f + paga * (1 - f);
                    restante -= pago;
                }
                linha.bindValue(0, paga);
                linha.bindValue(1, pago);
                linha.bindValue(2, deposito.value(7));
                linha.bindValue(3, deposito.value(5));
                linha.bindValue(4, deposito.value(6));
                linha.bindValue(5, v);
                linha.bindValue(6, id);
                linha.bindValue(7, deposito.value(1));
                ok = linha.exec();
                if (ok && pago > 0) {
                    fracao.bindValue(0, nova);
                    fracao.bindValue(1, nova >= 1 ? 1 : 0);
                    fracao.bindValue(2, deposito.value(1));
                    ok = fracao.exec();
                }
            }
        }
        for (const int id : processos) {
            status.bindValue(0, id);
            ok = ok && status.exec() && status.next();
            const int novo = status.value(1).toDouble() == 0 ? 3 : status.value(2).toInt() == 1 ? 0 : 1;
            status.finish();
            gravarStatus.bindValue(0, novo);
            gravarStatus.bindValue(1, id);
            ok = ok && gravarStatus.exec();
        }
        if (!ok) {
            QSqlDatabase(db).rollback();
            throw EKoltErro(QStringLiteral("a leitura nua falhou"));
        }
        QSqlDatabase(db).commit();
    };
}

} // namespace

int main(int argc, char **argv)
{
    TOpcoesGerador opcoes{0, brf_Semente, false};
    opcoes.Execucoes = true;
    return ExecutarComparacaoBench(argc, argv, opcoes, QStringLiteral("kolt_bench_recalculo_fracao"),
                                   {{"recalculo_fracao", brf_Recalculo, brf_Nua}});
}
