// The values of execution processes against the engine's own speed, on an
// embedded Firebird file, and on PostgreSQL too when KOLT_TEST_PG names a
// server, over the debt generator's set with its execution data (about one
// process per ten debts, with discounts, court costs, GARE and GRU):
//   - bve_Valores: TdmValoresExecucao loads every process, one call per
//     process (its module, the values and composition procedures and the
//     court-cost query);
//   - bve_Nua: the same rows read per process with bare prepared queries
//     (the process, its debts, their active details and discounts in
//     force, its court costs with their reasons), nothing of the program in
//     between.
// Both read a fresh copy of the set, in the same run.
//   build/bench/bench/kolt_bench_valores_execucao [--verbose] [--filtro=TEXTO]
// KOLT_BENCH_DIVIDAS sets how many debts are generated (100,000 when unset).

#include "Banco.h"
#include "BancoGeradoBench.h"
#include "ComparacaoBench.h"
#include "Excecoes.h"
#include "GeradorDividas.h"
#include "Info.h"
#include "dmValoresExecucao.h"

#include <QCoreApplication>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace {

constexpr quint32 bve_Semente = 1;

QList<int> bve_Processos()
{
    QList<int> ids;
    QSqlQuery consulta(QSqlDatabase::database(AliasPadrao, false));
    consulta.setForwardOnly(true);
    consulta.exec(QStringLiteral("select ID_EXECUCAO from KOLT_EXECUCAO order by ID_EXECUCAO"));
    while (consulta.next())
        ids.append(consulta.value(0).toInt());
    return ids;
}

std::function<void()> bve_Valores()
{
    const QList<int> processos = bve_Processos();
    double total = 0;
    return [=]() mutable {
        total = 0;
        TdmValoresExecucao valores;
        for (const int id : processos) {
            valores.Carregar(QLatin1Char(','), QString::number(id));
            total += valores.ValorTotal();
        }
    };
}

// One bare statement, prepared once, run per key.
class TLeituraNuaBve
{
public:
    TLeituraNuaBve(const QSqlDatabase &db, const QString &sql)
        : FConsulta(db)
    {
        FConsulta.setForwardOnly(true);
        FOk = FConsulta.prepare(sql);
    }

    // Runs it for the key and sums every column of every row; the first
    // column of each row goes to chaves when asked for.
    bool Ler(const QVariant &chave, double &soma, QList<QVariant> *chaves = nullptr)
    {
        FConsulta.bindValue(0, chave);
        if (!FOk || !FConsulta.exec())
            return false;
        const int colunas = FConsulta.record().count();
        while (FConsulta.next()) {
            if (chaves)
                chaves->append(FConsulta.value(0));
            for (int i = 0; i < colunas; ++i)
                soma += FConsulta.value(i).toDouble();
        }
        FConsulta.finish();
        return true;
    }

private:
    QSqlQuery FConsulta;
    bool FOk = false;
};

// The rows the values of a process are made of, read as the engine reads
// them fastest: the process by its key, its debts by the process, each
// debt's active details and discounts by the debt, its court costs by the
// process.
std::function<void()> bve_Nua()
{
    const QList<int> processos = bve_Processos();
    const QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    double soma = 0;
    return [=]() mutable {
        soma = 0;
        TLeituraNuaBve execucao(db, QStringLiteral("select FRACAO_HONO, FRACAO_GARE, FRACAO_GRU, HONORARIO_PAGO, "
                                                   "GARE_PAGO, GRU_PAGO from KOLT_EXECUCAO where ID_EXECUCAO = ?"));
        TLeituraNuaBve dividas(db, QStringLiteral("select D000, D001, D038, D052, D041, D070 from KOLT_LDIVIDA "
                                                  "where ID_EXECUCAO = ?"));
        TLeituraNuaBve detalhes(
            db, QStringLiteral("select REF_PARCELA, VALOR_IMPOSTO, VALOR_TAXA, SALDO_ADITADO, SALDO_TAXA, "
                               "SALDO_IMPOSTO, MULTA, JUROS, CORRECAO, DESCONTO, PORCENTAGEM "
                               "from KOLT_DETALHE where REF_LDIVIDA = ? and STATUS = 0"));
        TLeituraNuaBve descontos(db, QStringLiteral("select REF_PARCELA, VALOR, PORCENTAGEM from KOLT_DETALHE_DESCONTO "
                                                    "where REF_LDIVIDA = ? and ESTORNO = 'N' order by ID_DESCONTO"));
        TLeituraNuaBve despesas(
            db, QStringLiteral("select T.VALOR, T.FRACAO_PAGA, M.POSSUI_VALOR, M.VALOR, M.ID_CONTA "
                               "from KOLT_EXECUCAO_TRAMITACAO T join KOLT_MOTIVO_TRAMITACOES M "
                               "on M.ID_MOTIVO_TRAMITACAO = T.ID_MOTIVO_TRAMITACAO "
                               "where T.ID_EXECUCAO = ? and T.ID_TRAMITACAO > 0"));
        bool ok = true;
        for (const int id : processos) {
            QList<QVariant> chaves;
            ok = execucao.Ler(id, soma) && dividas.Ler(id, soma, &chaves) && despesas.Ler(id, soma);
            for (const QVariant &divida : chaves)
                ok = ok && detalhes.Ler(divida, soma) && descontos.Ler(divida, soma);
            if (!ok) {
                throw EKoltErro(QStringLiteral("a leitura nua falhou"));
            }
        }
    };
}

} // namespace

int main(int argc, char **argv)
{
    TOpcoesGerador opcoes{0, bve_Semente, false};
    opcoes.Execucoes = true;
    return ExecutarComparacaoBench(argc, argv, opcoes, QStringLiteral("kolt_bench_valores_execucao"),
                                   {{"valores_execucao", bve_Valores, bve_Nua}});
}
