// The filtered prescription walks of the debt register against the engine's
// own speed, on an embedded Firebird file, and on PostgreSQL too when
// KOLT_TEST_PG names a server: every debt of the generator's set (kept as a
// template between runs) declared prescribed, and prescribed and cancelled
// (agreements cancelled too), by TPrescricaoDivida, each debt its own unit
// with its lock, occurrence and change memory. Beside them the bare
// baseline of the same rows: the bare read of every debt with its details
// (prepared query, forward only) and the bare write of the prescription's
// columns (DT_PRESCRICAO, D069) of every debt with execBatch in one
// transaction. Each starts from its own copy of the generated database.
//   ninja -C build/rel kolt_bench_prescricao && build/rel/bench/kolt_bench_prescricao
// items_per_second is the number of debts per second of wall-clock time.
// KOLT_BENCH_DIVIDAS sets how many debts are generated (100,000 when unset).

#include "Acessos.h"
#include "AcoesDivida.h"
#include "Banco.h"
#include "BancoGeradoBench.h"
#include "BancoSQL.h"
#include "BaseNua.h"
#include "DepositoJudicialMinimo.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "GeradorDividas.h"
#include "Info.h"
#include "ModeloGerado.h"
#include "PrescricaoDivida.h"
#include "ProcessoOcorrencia.h"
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

int bpr_Dividas = 100000;
constexpr quint32 bpr_Semente = 1;

// The clerk of the run holds every key.
class TAcessosBench : public IAcessos
{
public:
    bool Conferir(const QString &) const override { return true; }
    bool ConferirAcessoOutroModulo(const QString &, const QString &, const QString &) override { return true; }
};

struct TServidorBpr
{
    std::function<void()> AbrirCopia;
};

const TBancoGeradoBench *bpr_Banco = nullptr;

// A fresh copy, with processes taken as typed (no protocol).
void bpr_Preparar()
{
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'VASK' and PARAMETRO = 'ZEQEPROT'"),
                {});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, TAMANHO, DECIMAIS, "
                               "VALOR) values ('VASK', 'ZEQEPROT', '', 'C', 10, 0, '1')"),
                {});
}

void bpr_AbrirCopiaFirebird()
{
    bpr_Banco->AbrirCopiaFirebird();
    bpr_Preparar();
}

void bpr_AbrirCopiaPostgres()
{
    bpr_Banco->AbrirCopiaPostgres();
    bpr_Preparar();
}

// The register's rows of every debt, read before the clock.
QList<TDividaAcao> bpr_Linhas()
{
    QList<TDividaAcao> linhas;
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("select D000, D001, D012, D016, D019, D029 from KOLT_LDIVIDA order by D000"));
    c.Executar();
    while (c.Proximo()) {
        TDividaAcao linha;
        linha.Divida = c.Valor(0).toInt();
        linha.Modulo = c.Valor(1).toString().trimmed();
        linha.Acordo = c.Valor(2).toInt();
        linha.Ajuizamento = c.Valor(3).toString().trimmed();
        linha.Inscricao = c.Valor(4).toString().trimmed();
        linha.Status = c.Valor(5).toInt();
        linhas.append(linha);
    }
    return linhas;
}

TInfoOcorrencia bpr_Processo(int assunto)
{
    TInfoOcorrencia processo;
    processo.Confirmado = true;
    processo.CodSis = assunto;
    processo.Processo = QStringLiteral("1/2026");
    processo.Data = QDateTime::currentDateTime();
    processo.Historico = QStringLiteral("Prescrição em lote");
    return processo;
}

void BM_DeclararFiltradas(benchmark::State &state, const TServidorBpr *servidor)
{
    servidor->AbrirCopia();
    const QList<TDividaAcao> linhas = bpr_Linhas();
    TPrescricaoDivida prescricao;
    for (auto _ : state) {
        try {
            prescricao.Declarar(linhas, true, QDateTime(QDate(2026, 3, 1), QTime(0, 0)), bpr_Processo(210));
        } catch (const EKoltErro &erro) {
            state.SkipWithError(qPrintable(erro.Mensagem()));
        }
    }
    state.counters["recusadas"] = static_cast<double>(prescricao.Log().size());
    state.SetItemsProcessed(state.iterations() * linhas.size());
}

void BM_PrescreverECancelarFiltradas(benchmark::State &state, const TServidorBpr *servidor)
{
    servidor->AbrirCopia();
    const QList<TDividaAcao> linhas = bpr_Linhas();
    TPrescricaoDivida prescricao;
    for (auto _ : state) {
        try {
            prescricao.PrescreverECancelar(linhas, true, true, true, QDateTime(QDate(2026, 3, 1), QTime(0, 0)),
                                           bpr_Processo(214));
        } catch (const EKoltErro &erro) {
            state.SkipWithError(qPrintable(erro.Mensagem()));
        }
    }
    state.counters["recusadas"] = static_cast<double>(prescricao.Log().size());
    state.SetItemsProcessed(state.iterations() * linhas.size());
}

void BM_LeituraNua(benchmark::State &state, const TServidorBpr *servidor)
{
    servidor->AbrirCopia();
    for (auto _ : state) {
        const TLeituraNua leitura = LerDividasNuas(AliasPadrao);
        if (leitura.Dividas != bpr_Dividas)
            state.SkipWithError("a leitura não viu todas as dívidas");
        benchmark::DoNotOptimize(leitura.Total);
    }
    state.SetItemsProcessed(state.iterations() * bpr_Dividas);
}

// The prescription's columns of every debt with execBatch in one transaction.
void BM_PrescricaoNua(benchmark::State &state, const TServidorBpr *servidor)
{
    servidor->AbrirCopia();
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    QVariantList chaves;
    for (const TDividaAcao &linha : bpr_Linhas())
        chaves.append(linha.Divida);
    const QVariantList momentos(chaves.size(), QDateTime::currentDateTime());
    const QVariantList datas(chaves.size(), QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    for (auto _ : state) {
        db.transaction();
        QSqlQuery divida(db);
        divida.prepare(QStringLiteral("UPDATE KOLT_LDIVIDA SET DT_PRESCRICAO = ?, D069 = ? WHERE D000 = ?"));
        divida.bindValue(0, momentos);
        divida.bindValue(1, datas);
        divida.bindValue(2, chaves);
        if (!divida.execBatch())
            state.SkipWithError(qPrintable(divida.lastError().text()));
        divida.finish();
        db.commit();
    }
    state.SetItemsProcessed(state.iterations() * chaves.size());
}

const TServidorBpr bpr_Firebird{bpr_AbrirCopiaFirebird};
const TServidorBpr bpr_Postgres{bpr_AbrirCopiaPostgres};

void bpr_Registrar(const char *nome, const TServidorBpr &servidor)
{
    const std::string sufixo = std::string("/") + nome;
    const auto registrar = [&](const char *bench, void (*funcao)(benchmark::State &, const TServidorBpr *)) {
        benchmark::RegisterBenchmark((bench + sufixo).c_str(), funcao, &servidor)
            ->Iterations(1)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    };
    registrar("BM_DeclararFiltradas", BM_DeclararFiltradas);
    registrar("BM_PrescreverECancelarFiltradas", BM_PrescreverECancelarFiltradas);
    registrar("BM_LeituraNua", BM_LeituraNua);
    registrar("BM_PrescricaoNua", BM_PrescricaoNua);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    InicializarFramework();
    Info.Modulo = QStringLiteral("KOLT");
    Info.Competencia = QString(QLatin1String(""));
    RegistrarDepositoJudicialMinimo();
    TAcessosBench acessos;
    InstalarAcessos(&acessos);
    if (const int dividas = qEnvironmentVariableIntValue("KOLT_BENCH_DIVIDAS"); dividas > 0)
        bpr_Dividas = dividas;

    const TOpcoesGerador opcoes{bpr_Dividas, bpr_Semente, false};
    const TBancoGeradoBench banco(opcoes, QStringLiteral("kolt_bench_prescricao"));
    bpr_Banco = &banco;
    bpr_Registrar("Firebird", bpr_Firebird);
    if (banco.Postgres())
        bpr_Registrar("Postgres", bpr_Postgres);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    InstalarAcessos(nullptr);
    return 0;
}
