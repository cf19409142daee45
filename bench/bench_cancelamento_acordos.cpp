// The cancellation and reactivation of agreements in batches against the
// engine's own speed, on an embedded Firebird file, and on PostgreSQL too
// when KOLT_TEST_PG names a server, over the debt generator's set (a fifth
// of its debts in agreements with instalments inside and outside the due
// window):
//   - the cancellation by overdue instalments, as a simulation and as a
//     real run (one unit of work per agreement);
//   - the batch cancellation of the listed debts' agreements (one unit per
//     debt's agreement, with its occurrence and the run's marking);
//   - the batch reactivation of the same agreements once cancelled (one
//     transaction for the run), the cancellation done before the clock by
//     bare statements;
// beside the bare baseline of the same rows: the bare read of the
// agreements with their instalments (forward only) and the bare batched
// writes (execBatch, one transaction) of the carnês' status, the history
// rows, the debts' link with its change memory, the occurrences and the
// audit lines. Each starts from its own copy of the set.
//   ninja -C build/rel kolt_bench_cancelamento_acordos && build/rel/bench/kolt_bench_cancelamento_acordos
// items_per_second counts agreements (debts for the batch windows) per second
// of wall-clock time. KOLT_BENCH_DIVIDAS sets how many debts are generated
// (100,000 when unset).

#include "Banco.h"
#include "BancoGeradoBench.h"
#include "BancoSQL.h"
#include "CancelamentoEmLote.h"
#include "CatalogoBanco.h"
#include "CancelarAcordosVencidos.h"
#include "DepositosJudiciais.h"
#include "Excecoes.h"
#include "GeradorDividas.h"
#include "Info.h"
#include "ParametrosKolt.h"
#include "ProcessoOcorrencia.h"
#include "ReativacaoEmLote.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace {

int bca_Dividas = 100000;
constexpr quint32 bca_Semente = 1;

struct TServidorBca
{
    std::function<void()> AbrirCopia;
};

const TBancoGeradoBench *bca_Banco = nullptr;

QList<int> bca_Inteiros(const QString &sql)
{
    return InteirosSQL(AliasPadrao, sql, TValoresSQL());
}

// The listed debts of the batch windows: those in an agreement.
QList<int> bca_DividasEmAcordo()
{
    return bca_Inteiros(QStringLiteral("select D000 from KOLT_LDIVIDA where D012 > 0 order by D019, D000"));
}

TFiltroAcordosVencidos bca_Filtro()
{
    TFiltroAcordosVencidos f;
    f.Criacao = QDate(2026, 12, 31);
    f.Vencimento = QDate(2024, 8, 31);
    f.Condicao = cpMaiorIgual;
    f.NumeroParcelas = 2;
    return f;
}

void BM_CancelarVencidos(benchmark::State &state, const TServidorBca *servidor, bool simulacao)
{
    servidor->AbrirCopia();
    TCancelamentoAcordosVencidos run;
    for (auto _ : state) {
        try {
            run.Processar(bca_Filtro(), simulacao, -1, TInfoOcorrencia());
        } catch (const EKoltErro &erro) {
            state.SkipWithError(qPrintable(erro.Mensagem()));
        }
    }
    state.counters["listados"] = run.Contadores().Cancelados;
    state.counters["erros"] = run.Contadores().Erros;
    state.SetItemsProcessed(state.iterations() * run.Contadores().Encontrados);
}

void BM_CancelamentoEmLote(benchmark::State &state, const TServidorBca *servidor)
{
    servidor->AbrirCopia();
    const QList<int> dividas = bca_DividasEmAcordo();
    TCancelamentoEmLote run;
    for (auto _ : state) {
        try {
            run.Executar(dividas, true, TInfoOcorrencia(), QString());
        } catch (const EKoltErro &erro) {
            state.SkipWithError(qPrintable(erro.Mensagem()));
        }
    }
    state.counters["cancelados"] = run.Cancelados();
    state.counters["recusados"] = run.Recusas().size();
    if (!run.Recusas().isEmpty())
        state.SetLabel(run.Recusas().first().Motivo.left(120).toStdString());
    state.SetItemsProcessed(state.iterations() * dividas.size());
}

// Every agreement cancelled by bare statements: the history rows, status 6
// and the debts back to open.
void bca_CancelarNu()
{
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    db.transaction();
    QSqlQuery q(db);
    q.exec(QStringLiteral("insert into KOLT_ACORDOS_HISTORICO (REF_ACORDO, REF_DIVIDA, DATA, VALOR_QUITADO) "
                          "select C.REFERENCIAL, C.REFERENCIAL_DADOS, C.DATA_CRIACAO, 0 from KOLT_CARNES C"));
    q.exec(QStringLiteral("update KOLT_CARNES set STATUS = 6"));
    q.exec(QStringLiteral("update KOLT_LDIVIDA set D012 = null, D029 = 0 where D012 > 0"));
    db.commit();
}

void BM_ReativacaoEmLote(benchmark::State &state, const TServidorBca *servidor)
{
    servidor->AbrirCopia();
    const QList<int> dividas = bca_DividasEmAcordo();
    bca_CancelarNu();
    TReativacaoEmLote run;
    for (auto _ : state) {
        try {
            run.Executar(dividas);
        } catch (const EKoltErro &erro) {
            state.SkipWithError(qPrintable(erro.Mensagem()));
        }
    }
    state.counters["reativados"] = run.Reativados();
    state.counters["recusados"] = run.Recusas().size();
    state.SetItemsProcessed(state.iterations() * dividas.size());
}

// One statement over every agreement with execBatch; false with the error.
bool bca_Lote(QSqlDatabase &db, const QString &sql, const QList<QVariantList> &colunas, QString &erro)
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (int i = 0; i < colunas.size(); ++i)
        q.bindValue(i, colunas.at(i));
    if (!q.execBatch()) {
        erro = q.lastError().text();
        return false;
    }
    return true;
}

// The next keys of a table whose key the program draws.
QVariantList bca_Chaves(const QString &tabela, int quantas)
{
    const int ultima =
        ValorUnicoSQL(AliasPadrao, QStringLiteral("select coalesce(max(REFERENCIAL), 0) from %1").arg(tabela), {}).toInt();
    QVariantList chaves;
    for (int i = 1; i <= quantas; ++i)
        chaves.append(ultima + i);
    return chaves;
}

// The bare baseline: every agreement read with its instalments, then the
// cancellation's rows written in batches in one transaction: the carnê's
// status, its history rows replaced, the debt's link, the change memory of
// D029 and D038, the carnê's occurrence and two audit lines (the
// carnê's and the occurrence's). The reactivation writes fewer of them.
void BM_Nua(benchmark::State &state, const TServidorBca *servidor)
{
    servidor->AbrirCopia();
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    qint64 acordos = 0;
    for (auto _ : state) {
        QVariantList carnes, dividas;
        {
            QSqlQuery leitura(db);
            leitura.setForwardOnly(true);
            leitura.exec(QStringLiteral("select C.REFERENCIAL, C.REFERENCIAL_DADOS, P.PARCELA, P.STATUS, P.VENCIMENTO "
                                        "from KOLT_CARNES C join KOLT_PARCELAS P on (P.REFERENCIAL_CARNE = C.REFERENCIAL) "
                                        "order by C.REFERENCIAL, P.PARCELA"));
            int anterior = 0;
            while (leitura.next()) {
                const int carne = leitura.value(0).toInt();
                if (carne == anterior)
                    continue;
                anterior = carne;
                carnes.append(carne);
                dividas.append(leitura.value(1).toInt());
            }
        }
        const int n = int(carnes.size());
        const QDateTime agora = QDateTime::currentDateTime();
        const auto coluna = [n](const QVariant &valor) { return QVariantList(n, valor); };
        const QVariantList ocorrencias = bca_Chaves(QStringLiteral("UVE_OCORRENCIAS"), n);
        const QVariantList auditorias = bca_Chaves(QStringLiteral("UVE_AUDITORIA"), 2 * n);
        const QString memoria = QStringLiteral("insert into KOLT_LDIVIDA_M (CAMPO_CHAVE, CAMPO, DATA, USUARIO, "
                                               "CONTEUDO_MODIFICADO, VALOR_ATUAL) values (?, ?, ?, ?, ?, ?)");
        const QString auditoria = QStringLiteral("insert into UVE_AUDITORIA (REFERENCIAL, MODULO, CODIGO_USUARIO, "
                                                 "CHAVE_DO_ACESSO, NOME_COMPUTADOR, DATA_OCORRENCIA, OCORRENCIA) "
                                                 "values (?, ?, ?, ?, ?, ?, ?)");
        QString erro;
        db.transaction();
        const bool feito =
            bca_Lote(db, QStringLiteral("update KOLT_CARNES set STATUS = 6 where REFERENCIAL = ?"), {carnes}, erro)
            && bca_Lote(db, QStringLiteral("delete from KOLT_ACORDOS_HISTORICO where REF_ACORDO = ?"), {carnes}, erro)
            && bca_Lote(db,
                        QStringLiteral("insert into KOLT_ACORDOS_HISTORICO (REF_ACORDO, REF_DIVIDA, DATA, USUARIO, "
                                       "VALOR_QUITADO) values (?, ?, ?, ?, ?)"),
                        {carnes, dividas, coluna(agora), coluna(1), coluna(0.0)}, erro)
            && bca_Lote(db,
                        QStringLiteral("update KOLT_LDIVIDA set D012 = null, D029 = 0, D038 = ?, D075 = ?, D076 = ? "
                                       "where D000 = ?"),
                        {coluna(0.0), coluna(agora), coluna(1), dividas}, erro)
            && bca_Lote(db, memoria,
                        {dividas, coluna(QStringLiteral("D029")), coluna(agora), coluna(1), coluna(QStringLiteral("1")),
                         coluna(QStringLiteral("0"))},
                        erro)
            && bca_Lote(db, memoria,
                        {dividas, coluna(QStringLiteral("D038")), coluna(agora), coluna(1), coluna(QStringLiteral("0,5")),
                         coluna(QStringLiteral("0"))},
                        erro)
            && bca_Lote(db,
                        QStringLiteral("insert into UVE_OCORRENCIAS (REFERENCIAL, ID_PRINCIPAL, REF_ORIGEM, TIPO, "
                                       "REF_USUARIO, DATA, ULT_ALTERACAO, HISTORICO, PROCESSO, EDITAVEL, MOTIVO, "
                                       "ID_TP_OCORRENCIA, ID_OCORRENCIA) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {ocorrencias, coluna(0), carnes, coluna(QStringLiteral("CAR")), coluna(1), coluna(agora),
                         coluna(agora), coluna(QString()), coluna(QString()), coluna(1), coluna(110), coluna(0),
                         coluna(0)},
                        erro)
            && bca_Lote(db, auditoria,
                        {auditorias, QVariantList(2 * n, QStringLiteral("KOLT")), QVariantList(2 * n, 1),
                         QVariantList(2 * n, QString()), QVariantList(2 * n, QStringLiteral("bench")),
                         QVariantList(2 * n, agora), QVariantList(2 * n, QStringLiteral("(Acordos)Cancelou Acordo"))},
                        erro);
        if (!feito)
            state.SkipWithError(qPrintable(erro));
        db.commit();
        acordos = n;
    }
    state.SetItemsProcessed(state.iterations() * acordos);
}

// The table of the named locks, which the program's start gives every
// database and the generated set lacks.
void bca_CriarTravas()
{
    if (!ExisteTabela(AliasPadrao, QStringLiteral("UVE_TRAVAS")))
        ExecutarTexto(QSqlDatabase::database(AliasPadrao, false),
                      QStringLiteral("create table UVE_TRAVAS (NOME varchar(160) not null, "
                                     "constraint PK_UVE_TRAVAS primary key (NOME))"));
}

const TServidorBca bca_Firebird{[] {
    bca_Banco->AbrirCopiaFirebird();
    bca_CriarTravas();
}};
const TServidorBca bca_Postgres{[] {
    bca_Banco->AbrirCopiaPostgres();
    bca_CriarTravas();
}};

void bca_Registrar(const char *nome, const TServidorBca &servidor)
{
    const std::string sufixo = std::string("/") + nome;
    const auto registrar = [](const std::string &titulo, auto funcao) {
        benchmark::RegisterBenchmark(titulo.c_str(), funcao)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
    };
    registrar("BM_Nua" + sufixo, [&servidor](benchmark::State &s) { BM_Nua(s, &servidor); });
    registrar("BM_CancelarVencidos/Simulacao" + sufixo,
              [&servidor](benchmark::State &s) { BM_CancelarVencidos(s, &servidor, true); });
    registrar("BM_CancelarVencidos/Real" + sufixo,
              [&servidor](benchmark::State &s) { BM_CancelarVencidos(s, &servidor, false); });
    registrar("BM_CancelamentoEmLote" + sufixo, [&servidor](benchmark::State &s) { BM_CancelamentoEmLote(s, &servidor); });
    registrar("BM_ReativacaoEmLote" + sufixo, [&servidor](benchmark::State &s) { BM_ReativacaoEmLote(s, &servidor); });
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    InicializarFramework();
    Info.Modulo = QStringLiteral("KOLT");
    Info.Codigo_Usuario = 1;
    RegistrarDepositoJudicial();
    if (const int dividas = qEnvironmentVariableIntValue("KOLT_BENCH_DIVIDAS"); dividas > 0)
        bca_Dividas = dividas;

    const TOpcoesGerador opcoes{bca_Dividas, bca_Semente, false};
    const TBancoGeradoBench banco(opcoes, QStringLiteral("kolt_bench_cancelamento"));
    bca_Banco = &banco;
    bca_Registrar("Firebird", bca_Firebird);
    if (banco.Postgres())
        bca_Registrar("Postgres", bca_Postgres);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
