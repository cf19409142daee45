// The automatic posting of instalments against the engine's own speed, on
// an embedded Firebird file, and on PostgreSQL too when KOLT_TEST_PG names a
// server: 100,000 open instalments of the debt generator's origin carnês
// (its set with the carnês to inscribe, kept as a template between runs)
// are posted one by one with BaixarParcela's short form (status 5), as the
// bank-return import posts them, confirmed in units of 1,000 as a batch
// confirms; then the same instalments and their carnês are read by a bare
// query and the same columns written by execBatch in one transaction (the
// bare baseline). Each starts from its own copy of the generated database.
//   ninja -C build/rel kolt_bench_baixa_parcela && build/rel/bench/kolt_bench_baixa_parcela
// items_per_second is the number of instalments per second; the goal is the
// posting within 3 times the bare baseline's time (read + write).
// The generated templates are kept in KOLT_BENCH_MODELOS (the system's
// temporary folder when unset).

#include "BaixaParcela.h"
#include "Banco.h"
#include "BancoGeradoBench.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "GeradorDividas.h"
#include "Info.h"
#include "ModeloGerado.h"
#include "SentencasPreparadas.h"
#include "ServidorBench.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace {

constexpr int bbp_Dividas = 100000;
constexpr quint32 bbp_Semente = 1;
constexpr int bbp_Parcelas = 100000;
constexpr int bbp_PorUnidade = 1000;

struct TServidorBbp
{
    std::function<void()> AbrirCopia;
};

// The generated set each benchmark starts from a fresh copy of.
const TBancoGeradoBench *bbp_Banco = nullptr;

void bbp_AbrirCopiaFirebird()
{
    bbp_Banco->AbrirCopiaFirebird();
}

void bbp_AbrirCopiaPostgres()
{
    bbp_Banco->AbrirCopiaPostgres();
}

// The open instalments of the origin carnês, the first ones by key, with
// their values: what the bank paid.
struct TParcelaAberta
{
    int Referencial;
    double Valor;
};

QList<TParcelaAberta> bbp_ParcelasAbertas()
{
    QSqlQuery consulta(QSqlDatabase::database(AliasPadrao, false));
    consulta.setForwardOnly(true);
    consulta.exec(QStringLiteral("select REFERENCIAL, VALOR from IPTU_PARCELAS where STATUS = 0 order by REFERENCIAL"));
    QList<TParcelaAberta> parcelas;
    while (consulta.next() && parcelas.size() < bbp_Parcelas)
        parcelas.append({consulta.value(0).toInt(), consulta.value(1).toDouble()});
    return parcelas;
}

void BM_BaixarParcela(benchmark::State &state, const TServidorBbp *servidor)
{
    servidor->AbrirCopia();
    const QList<TParcelaAberta> parcelas = bbp_ParcelasAbertas();
    if (parcelas.size() < bbp_Parcelas)
        state.SkipWithError("o modelo tem menos parcelas em aberto que o pedido");
    const QDate pagamento(2024, 7, 15);
    for (auto _ : state) {
        try {
            for (qsizetype i = 0; i < parcelas.size(); i += bbp_PorUnidade) {
                TTransacao unidade(AliasPadrao);
                for (qsizetype j = i; j < qMin(parcelas.size(), i + bbp_PorUnidade); ++j)
                    BaixarParcela(QStringLiteral("IPTU"), parcelas[j].Referencial, pagamento, parcelas[j].Valor, QString(), -1, -1);
                unidade.Confirmar();
            }
        } catch (const EKoltErro &erro) {
            state.SkipWithError(qPrintable(erro.Mensagem()));
        }
    }
    state.SetItemsProcessed(state.iterations() * parcelas.size());
}

bool bbp_Lote(QSqlQuery &query, const QList<QVariantList> &colunas)
{
    for (int i = 0; i < colunas.size(); ++i)
        query.bindValue(i, colunas.at(i));
    return query.execBatch();
}

// The engine's floor: the same instalments and their carnês read by a bare
// query, the same columns written in one batch per table, in one
// transaction.
void BM_BaixaNua(benchmark::State &state, const TServidorBbp *servidor)
{
    servidor->AbrirCopia();
    const QList<TParcelaAberta> parcelas = bbp_ParcelasAbertas();
    const int ultima = parcelas.isEmpty() ? 0 : parcelas.last().Referencial;
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    const QDateTime pagamento(QDate(2024, 7, 15), QTime(0, 0));
    for (auto _ : state) {
        db.transaction();
        QSqlQuery leitura(db);
        leitura.setForwardOnly(true);
        leitura.prepare(QStringLiteral("select P.REFERENCIAL, P.REFERENCIAL_CARNE, P.PARCELA, P.STATUS, P.VALOR, C.STATUS "
                                       "from IPTU_PARCELAS P join IPTU_CARNES C on C.REFERENCIAL = P.REFERENCIAL_CARNE "
                                       "where P.STATUS = 0 and P.REFERENCIAL <= ? order by P.REFERENCIAL"));
        leitura.addBindValue(ultima);
        if (!leitura.exec())
            state.SkipWithError(qPrintable(leitura.lastError().text()));
        QList<QVariantList> parcela(4);
        QList<QVariantList> carne(2);
        while (leitura.next()) {
            parcela[0].append(pagamento);
            parcela[1].append(leitura.value(4));
            parcela[2].append(5);
            parcela[3].append(leitura.value(0));
            carne[0].append(10);
            carne[1].append(leitura.value(1));
        }
        leitura.finish();
        QSqlQuery escritaParcela(db);
        escritaParcela.prepare(QStringLiteral("update IPTU_PARCELAS set DATA_PAGTO = ?, VLR_PAGO = ?, STATUS = ? where REFERENCIAL = ?"));
        QSqlQuery escritaCarne(db);
        escritaCarne.prepare(QStringLiteral("update IPTU_CARNES set STATUS = ? where REFERENCIAL = ?"));
        if (!bbp_Lote(escritaParcela, parcela) || !bbp_Lote(escritaCarne, carne))
            state.SkipWithError(qPrintable(escritaParcela.lastError().text() + escritaCarne.lastError().text()));
        escritaParcela.finish();
        escritaCarne.finish();
        db.commit();
    }
    state.SetItemsProcessed(state.iterations() * parcelas.size());
}

const TServidorBbp bbp_Firebird{bbp_AbrirCopiaFirebird};
const TServidorBbp bbp_Postgres{bbp_AbrirCopiaPostgres};

void bbp_Registrar(const char *nome, const TServidorBbp &servidor)
{
    const std::string sufixo = std::string("/") + nome;
    benchmark::RegisterBenchmark(("BM_BaixarParcela" + sufixo).c_str(), BM_BaixarParcela, &servidor)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_BaixaNua" + sufixo).c_str(), BM_BaixaNua, &servidor)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    InicializarFramework();
    Info.Modulo = QStringLiteral("KOLT");
    Info.Competencia = QString(QLatin1String(""));

    const TOpcoesGerador opcoes{bbp_Dividas, bbp_Semente, true};
    const TBancoGeradoBench banco(opcoes, QStringLiteral("kolt_bench_bp"));
    bbp_Banco = &banco;
    bbp_Registrar("Firebird", bbp_Firebird);
    if (banco.Postgres())
        bbp_Registrar("Postgres", bbp_Postgres);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    return 0;
}
