// The percentage discount over the register's filter against the engine's
// own speed, on an embedded Firebird file, and on PostgreSQL too when
// KOLT_TEST_PG names a server: every debt of the debt generator's set (kept
// as a template between runs) takes a 10 % discount in debt mode
// (TDescontos::Aplicar: one occurrence per debt, one discount row per
// instalment with its totals and audit line, all in one unit of work), and
// then the value update of the debts (D010 recomputed from their stored
// values). Beside it the bare baseline of the same rows: the bare read of
// every debt with its details, and in one transaction the bare batched
// insert of one discount row per instalment and the bare batched update of
// the instalments' DESCONTO and PORCENTAGEM (QSqlQuery::execBatch), the
// rows once without and once with the note the discount writes on each.
// Each starts from its own copy of the generated database.
//   ninja -C build/rel kolt_bench_descontos && build/rel/bench/kolt_bench_descontos
// items_per_second is the number of debts per second; the goal is the
// discount within 3 times the bare read plus the bare writes.
// KOLT_BENCH_DIVIDAS sets how many debts are generated (100,000 when unset).

#include "Acessos.h"
#include "AtualizaDivida.h"
#include "Banco.h"
#include "BancoGeradoBench.h"
#include "BancoSQL.h"
#include "BaseNua.h"
#include "CatalogoBanco.h"
#include "PassosKOLT.h"
#include "Descontos.h"
#include "Excecoes.h"
#include "GeradorDividas.h"
#include "Info.h"
#include "ModeloGerado.h"
#include "SentencasPreparadas.h"
#include "ServidorBench.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <utility>

namespace {

int bdesc_Dividas = 100000;
constexpr quint32 bdesc_Semente = 1;

// The clerk of the run holds the discount key.
class TAcessosBdesc : public IAcessos
{
public:
    bool Conferir(const QString &chaves) const override { return chaves.contains(QStringLiteral("KOLT_GERE_BDESC")); }
    bool ConferirAcessoOutroModulo(const QString &, const QString &, const QString &) override { return false; }
};

struct TServidorBdesc
{
    std::function<void()> AbrirCopia;
};

const TBancoGeradoBench *bdesc_Banco = nullptr;

// Every debt of the register's filter, read before the clock as the
// register holds them before "Desconto %".
QList<int> bdesc_Dividas_()
{
    return InteirosSQL(AliasPadrao, QStringLiteral("select D000 from KOLT_LDIVIDA order by D000"), {});
}

void BM_DescontoPercentual(benchmark::State &state, const TServidorBdesc *servidor)
{
    servidor->AbrirCopia();
    const QList<int> dividas = bdesc_Dividas_();
    QStringList lista;
    for (const int divida : dividas)
        lista.append(QString::number(divida));
    TNovoDesconto novo;
    novo.ProcessoNumero = QStringLiteral("1");
    novo.ProcessoAno = QStringLiteral("2026");
    novo.Lancamento = QDateTime::currentDateTime();
    novo.Porcentagem = 10;
    novo.Obs = QStringLiteral("Desconto sobre o filtro");
    for (auto _ : state) {
        try {
            TDescontos::Aplicar(dividas, {}, novo);
            TAtualizaDivida atualizador;
            atualizador.SetConcatenacaoD000(lista.join(u','));
            atualizador.CalcularD010();
        } catch (const EKoltErro &erro) {
            state.SkipWithError(qPrintable(erro.Mensagem()));
        }
    }
    state.counters["linhas"] = static_cast<double>(
        ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from KOLT_DETALHE_DESCONTO"), {}).toLongLong());
    state.SetItemsProcessed(state.iterations() * dividas.size());
}

void BM_LeituraNua(benchmark::State &state, const TServidorBdesc *servidor)
{
    servidor->AbrirCopia();
    for (auto _ : state) {
        const TLeituraNua leitura = LerDividasNuas(AliasPadrao);
        if (leitura.Dividas != bdesc_Dividas)
            state.SkipWithError("a leitura não viu todas as dívidas");
        benchmark::DoNotOptimize(leitura.Total);
    }
    state.SetItemsProcessed(state.iterations() * bdesc_Dividas);
}

// One discount row per instalment and the instalments' totals, each by one
// execBatch, in one transaction; with the clerk's note on every row (a blob
// on Firebird) as the discount writes it, or without.
void bdesc_DescontoNuo(benchmark::State &state, const TServidorBdesc *servidor, bool comObs)
{
    servidor->AbrirCopia();
    QVariantList dividas;
    QVariantList parcelas;
    {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("select REF_LDIVIDA, REF_PARCELA from KOLT_DETALHE order by REF_LDIVIDA, REF_PARCELA"));
        c.Executar();
        while (c.Proximo()) {
            dividas.append(c.Valor(0));
            parcelas.append(c.Valor(1));
        }
    }
    QVariantList ids;
    for (int i = 0; i < dividas.size(); ++i)
        ids.append(i + 1);
    const QVariantList momentos(dividas.size(), QDateTime::currentDateTime());
    const QVariantList porcentagens(dividas.size(), 10.0);
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    for (auto _ : state) {
        db.transaction();
        QSqlQuery insere(db);
        insere.prepare(comObs ? QStringLiteral("INSERT INTO KOLT_DETALHE_DESCONTO (ID_DESCONTO, REF_LDIVIDA, REF_PARCELA, "
                                               "DT_LANCAMENTO, ESTORNO, VALOR, PORCENTAGEM, OBS) "
                                               "VALUES (?, ?, ?, ?, 'N', 0, ?, ?)")
                              : QStringLiteral("INSERT INTO KOLT_DETALHE_DESCONTO (ID_DESCONTO, REF_LDIVIDA, REF_PARCELA, "
                                               "DT_LANCAMENTO, ESTORNO, VALOR, PORCENTAGEM) VALUES (?, ?, ?, ?, 'N', 0, ?)"));
        insere.bindValue(0, ids);
        insere.bindValue(1, dividas);
        insere.bindValue(2, parcelas);
        insere.bindValue(3, momentos);
        insere.bindValue(4, porcentagens);
        if (comObs)
            insere.bindValue(5, QVariantList(dividas.size(), QStringLiteral("Desconto sobre o filtro")));
        if (!insere.execBatch())
            state.SkipWithError(qPrintable(insere.lastError().text()));
        insere.finish();
        QSqlQuery totais(db);
        totais.prepare(QStringLiteral("UPDATE KOLT_DETALHE SET PORCENTAGEM = ? WHERE REF_LDIVIDA = ? AND REF_PARCELA = ?"));
        totais.bindValue(0, porcentagens);
        totais.bindValue(1, dividas);
        totais.bindValue(2, parcelas);
        if (!totais.execBatch())
            state.SkipWithError(qPrintable(totais.lastError().text()));
        totais.finish();
        db.commit();
    }
    state.counters["linhas"] = static_cast<double>(dividas.size());
    state.SetItemsProcessed(state.iterations() * bdesc_Dividas);
}

void BM_DescontoNuo(benchmark::State &state, const TServidorBdesc *servidor)
{
    bdesc_DescontoNuo(state, servidor, false);
}

void BM_DescontoNuoComObs(benchmark::State &state, const TServidorBdesc *servidor)
{
    bdesc_DescontoNuo(state, servidor, true);
}

// The generated set stands at the base schema: the named locks' table that
// the discount's key is drawn under comes with the program's start-up.
void bdesc_Completar()
{
    CriarTabelaKOLT(QStringLiteral("UVE_TRAVAS"), QStringLiteral("create table UVE_TRAVAS (NOME varchar(160) not null, "
                                                                 "constraint PK_UVE_TRAVAS primary key (NOME))"));
}

const TServidorBdesc bdesc_Firebird{[] {
    bdesc_Banco->AbrirCopiaFirebird();
    bdesc_Completar();
}};
const TServidorBdesc bdesc_Postgres{[] {
    bdesc_Banco->AbrirCopiaPostgres();
    bdesc_Completar();
}};

void bdesc_Registrar(const char *nome, const TServidorBdesc &servidor)
{
    const std::string sufixo = std::string("/") + nome;
    using TFuncao = void (*)(benchmark::State &, const TServidorBdesc *);
    const std::pair<const char *, TFuncao> medidas[] = {{"BM_DescontoPercentual", BM_DescontoPercentual},
                                                        {"BM_LeituraNua", BM_LeituraNua},
                                                        {"BM_DescontoNuo", BM_DescontoNuo},
                                                        {"BM_DescontoNuoComObs", BM_DescontoNuoComObs}};
    for (const auto &[titulo, funcao] : medidas)
        benchmark::RegisterBenchmark((std::string(titulo) + sufixo).c_str(), funcao, &servidor)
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
    Info.Codigo_Usuario = 1;
    TAcessosBdesc acessos;
    InstalarAcessos(&acessos);
    if (const int dividas = qEnvironmentVariableIntValue("KOLT_BENCH_DIVIDAS"); dividas > 0)
        bdesc_Dividas = dividas;

    const TOpcoesGerador opcoes{bdesc_Dividas, bdesc_Semente, false};
    const TBancoGeradoBench banco(opcoes, QStringLiteral("kolt_bench_descontos"));
    bdesc_Banco = &banco;
    bdesc_Registrar("Firebird", bdesc_Firebird);
    if (banco.Postgres())
        bdesc_Registrar("Postgres", bdesc_Postgres);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    InstalarAcessos(nullptr);

    return 0;
}
