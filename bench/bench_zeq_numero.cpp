// Window 65's "Processar" (numbers for every instalment of the listed
// carnês, one unit of work per carnê) against the engine's own speed, on an
// embedded Firebird file, and on PostgreSQL too when KOLT_TEST_PG names a
// server: the debt generator's set of 100,000 debts (kept as a template
// between runs) with its agreement carnês set to calculated (status 1),
// about 100,000 instalments; beside it the bare baseline of the same rows:
// the instalments read with a bare query and their numbers inserted with
// execBatch in one transaction. Each starts from its own copy of the
// generated database. The sequence's generator and triggers are made, and
// the carnês read into the window's list, before the clock starts, as the
// window reads them when it opens.
//   ninja -C build/rel kolt_bench_zeq_numero && build/rel/bench/kolt_bench_zeq_numero
// items_per_second is the number of instalments per second; the goal is
// "Processar" within 3 times the bare baseline's time.
// KOLT_BENCH_PARCELAS limits the run to the carnês of the first that many
// instalments (a slice), on both sides alike.

#include "BaseBench.h"

#include "Banco.h"
#include "BancoGeradoBench.h"
#include "BancoSQL.h"
#include "ControleProgresso.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "GeraZeqNumero.h"
#include "GeradorDividas.h"
#include "Info.h"
#include "ModeloGerado.h"
#include "SentencasPreparadas.h"
#include "ServidorBench.h"
#include "ZeqNumero.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace {

constexpr int bzeq_Dividas = 100000;
constexpr quint32 bzeq_Semente = 1;
constexpr int bzeq_Sequencia = 7;

class TProgressoBench : public IControleProgresso
{
public:
    void InitProgress(int, const QString &, bool) override {}
    void UpdateProgress(const QString &) override {}
    void EndProgress() override {}
};

struct TServidorBzeq
{
    std::function<void()> AbrirCopia;
};

// The generated set each benchmark starts from a fresh copy of.
const TBancoGeradoBench *bzeq_Banco = nullptr;

// The carnês measured: every agreement carnê, or those of the first
// KOLT_BENCH_PARCELAS instalments.
int bzeq_UltimoCarne()
{
    const int limite = qEnvironmentVariableIntValue("KOLT_BENCH_PARCELAS");
    TConsulta consulta(AliasPadrao);
    if (limite <= 0) {
        consulta.Preparar(QStringLiteral("select max(REFERENCIAL) from KOLT_CARNES"));
    } else {
        consulta.Preparar(QStringLiteral("select max(REFERENCIAL_CARNE) from (select REFERENCIAL_CARNE from "
                                         "KOLT_PARCELAS order by REFERENCIAL_CARNE, REFERENCIAL%1) p")
                              .arg(TDialeto::DaConexao(AliasPadrao).LimitaLinhas(limite)));
    }
    return consulta.ValorUnico().toInt();
}

// The agreement carnês calculated, the covenant and its sequence with the
// generator and triggers in place.
void bzeq_Preparar()
{
    const int ultimo = bzeq_UltimoCarne();
    TTransacao transacao(AliasPadrao);
    TConsulta calcular(AliasPadrao);
    calcular.Preparar(QStringLiteral("update KOLT_CARNES set STATUS = case when REFERENCIAL <= :ULTIMO then 1 "
                                     "else 2 end"));
    calcular.Vincular(QStringLiteral("ULTIMO"), ultimo);
    calcular.Executar();
    TConsulta sequencia(AliasPadrao);
    sequencia.Preparar(QStringLiteral("insert into ZEQ_SEQUENCIA (SEQUENCIA, DS_SEQUENCIA) values (:S, 'Bench')"));
    sequencia.Vincular(QStringLiteral("S"), bzeq_Sequencia);
    sequencia.Executar();
    TConsulta convenio(AliasPadrao);
    convenio.Preparar(QStringLiteral("insert into FYQ_CONVENIOS (REFERENCIAL, DESCRICAO, CONVENIO, SEQUENCIA) "
                                     "values (9001, 'Convênio Bench', '9001', :S)"));
    convenio.Vincular(QStringLiteral("S"), bzeq_Sequencia);
    convenio.Executar();
    transacao.Confirmar();
    ZeqNumero::UpdateDB(bzeq_Sequencia);
}

void bzeq_AbrirCopiaFirebird()
{
    bzeq_Banco->AbrirCopiaFirebird();
    bzeq_Preparar();
}

void bzeq_AbrirCopiaPostgres()
{
    bzeq_Banco->AbrirCopiaPostgres();
    bzeq_Preparar();
}

// The instalments of the calculated carnês.
int bzeq_Parcelas()
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select count(*) from KOLT_PARCELAS p join KOLT_CARNES c on "
                                     "(c.REFERENCIAL = p.REFERENCIAL_CARNE) where c.STATUS = 1"));
    return consulta.ValorUnico().toInt();
}

void BM_ProcessarZeqNumero(benchmark::State &state, const TServidorBzeq *servidor)
{
    servidor->AbrirCopia();
    TGeraZeqNumero gera(QStringLiteral("KOLT"));
    gera.Carregar();
    const TConvenioZeq convenio = TGeraZeqNumero::Convenios().constFirst();
    TProgressoBench progresso;
    for (auto _ : state) {
        if (gera.Processar(convenio, &progresso) != gera.Carnes().rowCount())
            state.SkipWithError("o processamento falhou");
    }
    state.counters["carnes"] = gera.Carnes().rowCount();
    state.SetItemsProcessed(state.iterations() * bzeq_Parcelas());
}

// The engine's floor: the instalments of the calculated carnês read with a
// bare query, their numbers inserted with execBatch in one transaction.
void BM_ZeqNumeroNuo(benchmark::State &state, const TServidorBzeq *servidor)
{
    servidor->AbrirCopia();
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    qint64 parcelas = 0;
    for (auto _ : state) {
        QSqlQuery leitura(db);
        leitura.setForwardOnly(true);
        if (!leitura.exec(QStringLiteral("select p.REFERENCIAL from KOLT_CARNES c join KOLT_PARCELAS p on "
                                         "(p.REFERENCIAL_CARNE = c.REFERENCIAL) where c.STATUS = 1 "
                                         "order by c.REFERENCIAL, p.REFERENCIAL")))
            state.SkipWithError(qPrintable(leitura.lastError().text()));
        QList<QVariantList> colunas(4);
        int numero = 0;
        while (leitura.next()) {
            colunas[0].append(bzeq_Sequencia);
            colunas[1].append(++numero);
            colunas[2].append(QStringLiteral("KOLT"));
            colunas[3].append(leitura.value(0));
        }
        leitura.finish();
        db.transaction();
        QSqlQuery insercao(db);
        insercao.prepare(QStringLiteral("insert into ZEQ_NUMERO (SEQUENCIA, NUMERO, MODULO, REF_PARCELA) "
                                        "values (?, ?, ?, ?)"));
        for (int i = 0; i < colunas.size(); ++i)
            insercao.bindValue(i, colunas.at(i));
        if (!insercao.execBatch())
            state.SkipWithError(qPrintable(insercao.lastError().text()));
        insercao.finish();
        db.commit();
        parcelas = colunas[0].size();
    }
    state.SetItemsProcessed(state.iterations() * parcelas);
}

const TServidorBzeq bzeq_Firebird{bzeq_AbrirCopiaFirebird};
const TServidorBzeq bzeq_Postgres{bzeq_AbrirCopiaPostgres};

void bzeq_Registrar(const char *nome, const TServidorBzeq &servidor)
{
    const std::string sufixo = std::string("/") + nome;
    benchmark::RegisterBenchmark(("BM_ProcessarZeqNumero" + sufixo).c_str(), BM_ProcessarZeqNumero, &servidor)
        ->Iterations(1)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_ZeqNumeroNuo" + sufixo).c_str(), BM_ZeqNumeroNuo, &servidor)
        ->Iterations(1)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    InicializarFramework();
    Info.Modulo = QStringLiteral("KOLT");
    Info.Competencia = QString(QLatin1String(""));

    const TOpcoesGerador opcoes{bzeq_Dividas, bzeq_Semente, false};
    const TBancoGeradoBench banco(opcoes, QStringLiteral("kolt_bench_zeq"));
    bzeq_Banco = &banco;
    bzeq_Registrar("Firebird", bzeq_Firebird);
    if (banco.Postgres())
        bzeq_Registrar("Postgres", bzeq_Postgres);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    return 0;
}
