// The batch cancellation of the debt register against the engine's own
// speed, on an embedded Firebird file, and on PostgreSQL too when
// KOLT_TEST_PG names a server: the debt generator's debts (kept as a
// template between runs) are cancelled in batch by TdmAcoesDivida with
// scripted answers (yes to the confirmation, to the agreements and to the
// suspended debts; the process dialog confirmed), each debt its own unit of
// work with its agreement, its change memory, its audit line and its
// occurrence. Beside it the bare baseline of the same rows: the bare read of
// every debt with its details (prepared query, forward only) and the bare
// write of the cancellation's columns (D029, CANCELAMENTO_MANUAL, D039) of
// every debt with execBatch in one transaction. Each starts from its own
// copy of the generated database.
//   ninja -C build/rel kolt_bench_acoes_divida && build/rel/bench/kolt_bench_acoes_divida
// items_per_second is the number of debts per second of wall-clock time
// (the commits of one unit per debt wait on the disk). KOLT_BENCH_DIVIDAS
// sets how many debts are generated (100,000 when unset).

#include "AcoesDivida.h"
#include "Banco.h"
#include "BancoGeradoBench.h"
#include "BancoSQL.h"
#include "BaseNua.h"
#include "DepositoJudicialMinimo.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "GeradorDividas.h"
#include "Info.h"
#include "ModeloGerado.h"
#include "ProcessoOcorrencia.h"
#include "SentencasPreparadas.h"
#include "ServidorBench.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace {

int bad_Dividas = 100000;
constexpr quint32 bad_Semente = 1;

// The process dialog of the run: always confirmed.
class TProcessoBench : public IJanelaProcesso
{
public:
    TRespostaProcesso Mostrar(const TPedidoProcesso &) override
    {
        TRespostaProcesso resposta;
        resposta.Aceito = true;
        resposta.Numero = QStringLiteral("1");
        resposta.Ano = QStringLiteral("2026");
        resposta.Data = QDateTime::currentDateTime();
        return resposta;
    }
};

struct TServidorBad
{
    std::function<void()> AbrirCopia;
};

// The generated set each benchmark starts from a fresh copy of.
const TBancoGeradoBench *bad_Banco = nullptr;

void bad_AbrirCopiaFirebird()
{
    bad_Banco->AbrirCopiaFirebird();
}

void bad_AbrirCopiaPostgres()
{
    bad_Banco->AbrirCopiaPostgres();
}

// The register's rows of every debt, read before the clock as the window
// holds them before the action.
QList<TDividaAcao> bad_Linhas()
{
    QList<TDividaAcao> linhas;
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("select D000, D001, D012, D016, D019, D029, D038, ID_EXECUCAO from KOLT_LDIVIDA "
                              "order by D000"));
    c.Executar();
    while (c.Proximo()) {
        TDividaAcao linha;
        linha.Divida = c.Valor(0).toInt();
        linha.Modulo = c.Valor(1).toString().trimmed();
        linha.Acordo = c.Valor(2).toInt();
        linha.Ajuizamento = c.Valor(3).toString().trimmed();
        linha.Inscricao = c.Valor(4).toString().trimmed();
        linha.Status = c.Valor(5).toInt();
        linha.FracaoPaga = c.Valor(6).toDouble();
        linha.Execucao = c.Valor(7).toInt();
        linhas.append(linha);
    }
    return linhas;
}

void BM_CancelarDividas(benchmark::State &state, const TServidorBad *servidor)
{
    servidor->AbrirCopia();
    const QList<TDividaAcao> linhas = bad_Linhas();
    TProcessoBench processo;
    TFabrica<IJanelaProcesso>::Registrar([&processo] { return std::make_unique<TJanelaProcessoDe>(processo); });
    TdmAcoesDivida acoes;
    for (auto _ : state) {
        try {
            acoes.CancelarDividas(linhas, true, true, {true, IDialogos::mrSim, IDialogos::mrSim});
        } catch (const EKoltErro &erro) {
            state.SkipWithError(qPrintable(erro.Mensagem()));
        }
    }
    TFabrica<IJanelaProcesso>::Remover();
    state.counters["recusadas"] = static_cast<double>(acoes.Log().size());
    state.SetItemsProcessed(state.iterations() * linhas.size());
}

void BM_LeituraNua(benchmark::State &state, const TServidorBad *servidor)
{
    servidor->AbrirCopia();
    for (auto _ : state) {
        const TLeituraNua leitura = LerDividasNuas(AliasPadrao);
        if (leitura.Dividas != bad_Dividas)
            state.SkipWithError("a leitura não viu todas as dívidas");
        benchmark::DoNotOptimize(leitura.Total);
    }
    state.SetItemsProcessed(state.iterations() * bad_Dividas);
}

// The cancellation's columns of every debt with execBatch in one transaction.
void BM_CancelamentoNuo(benchmark::State &state, const TServidorBad *servidor)
{
    servidor->AbrirCopia();
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    QVariantList chaves;
    for (const TDividaAcao &linha : bad_Linhas())
        chaves.append(linha.Divida);
    const QVariantList momentos(chaves.size(), QDateTime::currentDateTime());
    for (auto _ : state) {
        db.transaction();
        QSqlQuery divida(db);
        divida.prepare(QStringLiteral("UPDATE KOLT_LDIVIDA SET D029 = 4, CANCELAMENTO_MANUAL = 1, D039 = ? "
                                      "WHERE D000 = ?"));
        divida.bindValue(0, momentos);
        divida.bindValue(1, chaves);
        if (!divida.execBatch())
            state.SkipWithError(qPrintable(divida.lastError().text()));
        divida.finish();
        db.commit();
    }
    state.SetItemsProcessed(state.iterations() * chaves.size());
}

const TServidorBad bad_Firebird{bad_AbrirCopiaFirebird};
const TServidorBad bad_Postgres{bad_AbrirCopiaPostgres};

void bad_Registrar(const char *nome, const TServidorBad &servidor)
{
    const std::string sufixo = std::string("/") + nome;
    benchmark::RegisterBenchmark(("BM_CancelarDividas" + sufixo).c_str(), BM_CancelarDividas, &servidor)
        ->Iterations(1)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_LeituraNua" + sufixo).c_str(), BM_LeituraNua, &servidor)
        ->Iterations(1)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_CancelamentoNuo" + sufixo).c_str(), BM_CancelamentoNuo, &servidor)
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
    RegistrarDepositoJudicialMinimo();
    if (const int dividas = qEnvironmentVariableIntValue("KOLT_BENCH_DIVIDAS"); dividas > 0)
        bad_Dividas = dividas;

    const TOpcoesGerador opcoes{bad_Dividas, bad_Semente, false};
    const TBancoGeradoBench banco(opcoes, QStringLiteral("kolt_bench_acoes"));
    bad_Banco = &banco;
    bad_Registrar("Firebird", bad_Firebird);
    if (banco.Postgres())
        bad_Registrar("Postgres", bad_Postgres);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    return 0;
}
