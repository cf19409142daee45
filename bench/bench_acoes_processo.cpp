// Two batch actions of the process window against the engine's own speed,
// on an embedded Firebird file, and on PostgreSQL too when KOLT_TEST_PG
// names a server, over the debt generator's set with its execution data:
//   - "Tramitar Processos do Filtro" over every process, DUPLTRAM "N" (a
//     tenth of the processes already hold the reason), in one unit of work;
//     beside the bare baseline: which processes hold the reason read in one
//     query, then one row per other process by a batched insert;
//   - the CDA preparation of every process in preview mode: the values of
//     their debts frozen and the debts loaded into the in-memory table;
//     beside the bare baseline: the same update by batched statements per
//     process and the same columns read forward only.
// Each starts from its own copy of the set.
//   ninja -C build/rel kolt_bench_acoes_processo && build/rel/bench/kolt_bench_acoes_processo
// items_per_second counts processes per second of wall-clock time.
// KOLT_BENCH_DIVIDAS sets how many debts are generated (100,000 when unset).

#include "AcoesExecucao.h"
#include "Banco.h"
#include "BancoGeradoBench.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "Excecoes.h"
#include "GeradorDividas.h"
#include "ImpressaoCDA.h"
#include "Info.h"
#include "TramitacaoLote.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace {

int bap_Dividas = 100000;
constexpr quint32 bap_Semente = 1;
constexpr int bap_Motivo = 900;

const TBancoGeradoBench *bap_Banco = nullptr;

using TAbrirCopia = std::function<void()>;

// What the start of the program gives every database and the set lacks
// (the named locks' table), DUPLTRAM "N", the reason, and a tenth of the
// processes with it already.
void bap_Preparar()
{
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    if (!ExisteTabela(AliasPadrao, QStringLiteral("UVE_TRAVAS")))
        ExecutarTexto(db, QStringLiteral("create table UVE_TRAVAS (NOME varchar(160) not null, "
                                         "constraint PK_UVE_TRAVAS primary key (NOME))"));
    TTransacao unidade(AliasPadrao);
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = 'DUPLTRAM'"),
                {});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, DESCRICAO, TIPO, TAMANHO, "
                               "VALOR) values ('KOLT', 'DUPLTRAM', '', 'DUPLTRAM', 'C', 1, 'N')"),
                {});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_MOTIVO_TRAMITACOES (ID_MOTIVO_TRAMITACAO, DESCRICAO, POSSUI_VALOR, VALOR) "
                               "values (:M, 'Citação', 'S', 0)"),
                {{QStringLiteral("M"), bap_Motivo}});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_EXECUCAO_TRAMITACAO (ID_TRAMITACAO, ID_EXECUCAO, ID_MOTIVO_TRAMITACAO, "
                               "FRACAO_PAGA) select ID_EXECUCAO + 10000000, ID_EXECUCAO, :M, 0 from KOLT_EXECUCAO "
                               "where mod(ID_EXECUCAO, 10) = 0"),
                {{QStringLiteral("M"), bap_Motivo}});
    unidade.Confirmar();
}

QList<TProcessoAcao> bap_Listados()
{
    QList<TProcessoAcao> processos;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select ID_EXECUCAO, STATUS, PR_EXECUCAO from KOLT_EXECUCAO order by ID_EXECUCAO"));
    consulta.Executar();
    while (consulta.Proximo())
        processos.append({consulta.Valor(0).toInt(), consulta.Valor(1).toInt(), false, consulta.Valor(2).isNull(),
                          consulta.Valor(2).toString(), 0});
    return processos;
}

void BM_Tramitar(benchmark::State &state, const TAbrirCopia *abrir)
{
    (*abrir)();
    bap_Preparar();
    const QList<TProcessoAcao> processos = bap_Listados();
    TTramitacaoLote tramitacao;
    tramitacao.Motivo = bap_Motivo;
    tramitacao.Data = QDateTime::currentDateTime();
    tramitacao.Complemento = QStringLiteral("lote");
    qint64 escritas = 0;
    for (auto _ : state) {
        try {
            escritas = TramitarProcessos(processos, tramitacao, processos.first().IdExecucao);
        } catch (const EKoltErro &erro) {
            state.SkipWithError(qPrintable(erro.Mensagem()));
        }
    }
    state.counters["linhas"] = double(escritas);
    state.SetItemsProcessed(state.iterations() * processos.size());
}

void BM_NuaTramitar(benchmark::State &state, const TAbrirCopia *abrir)
{
    (*abrir)();
    bap_Preparar();
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    qint64 quantos = 0;
    for (auto _ : state) {
        QVariantList processos;
        {
            QSqlQuery leitura(db);
            leitura.setForwardOnly(true);
            leitura.exec(QStringLiteral("select E.ID_EXECUCAO from KOLT_EXECUCAO E where not exists (select 1 from "
                                        "KOLT_EXECUCAO_TRAMITACAO T where T.ID_EXECUCAO = E.ID_EXECUCAO and "
                                        "T.ID_MOTIVO_TRAMITACAO = %1) order by E.ID_EXECUCAO")
                             .arg(bap_Motivo));
            while (leitura.next())
                processos.append(leitura.value(0));
        }
        const qsizetype n = processos.size();
        db.transaction();
        const int primeiro = ValorUnicoSQL(AliasPadrao, QStringLiteral("select max(ID_TRAMITACAO) from KOLT_EXECUCAO_TRAMITACAO"), {})
                                 .toInt() + 1;
        QVariantList ids;
        for (qsizetype i = 0; i < n; ++i)
            ids.append(primeiro + int(i));
        const QDateTime agora = QDateTime::currentDateTime();
        const bool certo = LoteNuo(
            db,
            QStringLiteral("insert into KOLT_EXECUCAO_TRAMITACAO (ID_TRAMITACAO, ID_EXECUCAO, ID_MOTIVO_TRAMITACAO, "
                           "ID_USUARIO, DT_LANCAMENTO, VALOR, COMPLEMENTO, OBS, FRACAO_PAGA) "
                           "values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {ids, processos, ColunaRepetida(bap_Motivo, n), ColunaRepetida(1, n), ColunaRepetida(agora, n),
             ColunaRepetida(0.0, n), ColunaRepetida(QStringLiteral("lote"), n), ColunaRepetida(QVariant(), n),
             ColunaRepetida(0.0, n)});
        if (!certo)
            state.SkipWithError("a escrita nua falhou");
        db.commit();
        quantos = n;
    }
    // Per process of the list, as the run counts them.
    state.counters["linhas"] = double(quantos);
    state.SetItemsProcessed(state.iterations()
                            * ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from KOLT_EXECUCAO"), {}).toInt());
}

QList<int> bap_Ids()
{
    return InteirosSQL(AliasPadrao, QStringLiteral("select ID_EXECUCAO from KOLT_EXECUCAO order by ID_EXECUCAO"), {});
}

void BM_PrepararCDA(benchmark::State &state, const TAbrirCopia *abrir)
{
    (*abrir)();
    const QList<int> processos = bap_Ids();
    qint64 dividas = 0;
    for (auto _ : state) {
        try {
            TImpressaoCDA impressao;
            impressao.Preparar(processos, nullptr, nullptr);
            dividas = impressao.Tabela().Quantidade();
        } catch (const EKoltErro &erro) {
            state.SkipWithError(qPrintable(erro.Mensagem()));
        }
    }
    state.counters["dividas"] = double(dividas);
    state.SetItemsProcessed(state.iterations() * processos.size());
}

void BM_NuaCDA(benchmark::State &state, const TAbrirCopia *abrir)
{
    (*abrir)();
    const QList<int> ids = bap_Ids();
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    qint64 dividas = 0;
    for (auto _ : state) {
        QVariantList processos;
        for (const int id : ids)
            processos.append(id);
        db.transaction();
        const bool certo = LoteNuo(db,
                                   QStringLiteral("update KOLT_LDIVIDA set D049 = D034, D050 = D035, D051 = D036, "
                                                  "D052 = D038, D053 = ? where D053 is null and ID_EXECUCAO = ?"),
                                   {ColunaRepetida(QDateTime::currentDateTime(), processos.size()), processos});
        db.commit();
        if (!certo)
            state.SkipWithError("a escrita nua falhou");
        QSqlQuery leitura(db);
        leitura.setForwardOnly(true);
        leitura.exec(QStringLiteral("select D.*, D.D000 as ID_DIVIDA from KOLT_LDIVIDA D where D.ID_EXECUCAO is not null "
                                    "order by D.ID_EXECUCAO, D.D000"));
        QList<QVariantList> linhas;
        const int colunas = leitura.record().count();
        while (leitura.next()) {
            QVariantList linha;
            linha.reserve(colunas);
            for (int c = 0; c < colunas; ++c)
                linha.append(leitura.value(c));
            linhas.append(linha);
        }
        dividas = linhas.size();
    }
    state.counters["dividas"] = double(dividas);
    state.SetItemsProcessed(state.iterations() * ids.size());
}

const TAbrirCopia bap_Firebird{[] { bap_Banco->AbrirCopiaFirebird(); }};
const TAbrirCopia bap_Postgres{[] { bap_Banco->AbrirCopiaPostgres(); }};

void bap_Registrar(const char *nome, const TAbrirCopia &abrir)
{
    const std::string sufixo = std::string("/") + nome;
    const auto registrar = [](const std::string &titulo, auto funcao) {
        benchmark::RegisterBenchmark(titulo.c_str(), funcao)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
    };
    registrar("BM_Nua/Tramitar" + sufixo, [&abrir](benchmark::State &s) { BM_NuaTramitar(s, &abrir); });
    registrar("BM_TramitarFiltro" + sufixo, [&abrir](benchmark::State &s) { BM_Tramitar(s, &abrir); });
    registrar("BM_Nua/CDA" + sufixo, [&abrir](benchmark::State &s) { BM_NuaCDA(s, &abrir); });
    registrar("BM_PrepararCDA" + sufixo, [&abrir](benchmark::State &s) { BM_PrepararCDA(s, &abrir); });
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    InicializarFramework();
    Info.Modulo = QStringLiteral("KOLT");
    Info.Codigo_Usuario = 1;
    if (const int dividas = qEnvironmentVariableIntValue("KOLT_BENCH_DIVIDAS"); dividas > 0)
        bap_Dividas = dividas;

    TOpcoesGerador opcoes{bap_Dividas, bap_Semente, false};
    opcoes.Execucoes = true;
    const TBancoGeradoBench banco(opcoes, QStringLiteral("kolt_bench_acoes_processo"));
    bap_Banco = &banco;
    bap_Registrar("Firebird", bap_Firebird);
    if (banco.Postgres())
        bap_Registrar("Postgres", bap_Postgres);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
