// The batch cancellation of execution processes against the engine's own
// speed, on an embedded Firebird file, and on PostgreSQL too when
// KOLT_TEST_PG names a server, over the debt generator's set (about one
// debt in twenty in an execution process):
//   - "Cancelar Débitos em Lote": each listed process one unit of work, its
//     debts cancelled in place, the process cancelled with its occurrence
//     and its audit line;
//   - "Cancelar Processo de Execução em Lote": each process one unit, its
//     debts released with a history row each, its batch rows deleted, the
//     process cancelled with its occurrence and its audit line;
// beside the bare baseline of the same rows: the processes' debts read
// forward only, then the debts, the history rows and the processes written
// by batched statements (execBatch) in one transaction. Each starts from
// its own copy of the set.
//   ninja -C build/rel kolt_bench_cancela_execucao_lote && build/rel/bench/kolt_bench_cancela_execucao_lote
// items_per_second counts processes per second of wall-clock time.
// KOLT_BENCH_DIVIDAS sets how many debts are generated (100,000 when unset).

#include "Banco.h"
#include "BancoGeradoBench.h"
#include "BancoSQL.h"
#include "CancelaExecucaoLote.h"
#include "CatalogoBanco.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "GeradorDividas.h"
#include "Info.h"
#include "ProcessoOcorrencia.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace {

int bcel_Dividas = 100000;
constexpr quint32 bcel_Semente = 1;

struct TServidorBcel
{
    std::function<void()> AbrirCopia;
};

const TBancoGeradoBench *bcel_Banco = nullptr;

// The process dialog, answered at once.
class TProcessoBcel : public IJanelaProcesso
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

// The processes both windows list (open or being filed, with a debt).
QList<int> bcel_Listados()
{
    QList<int> ids;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(TCancelaExecucaoLote::SqlListagem(QString(), QString(), QString()));
    consulta.Executar();
    while (consulta.Proximo())
        ids.append(consulta.Valor(0).toInt());
    return ids;
}

void BM_Cancelar(benchmark::State &state, const TServidorBcel *servidor, TCancelaExecucaoLote::TForma forma)
{
    servidor->AbrirCopia();
    const QList<int> execucoes = bcel_Listados();
    TCancelaExecucaoLote run(forma);
    TResultadoCancelaExecucao resultado;
    for (auto _ : state) {
        try {
            resultado = run.Processar(execucoes, nullptr);
        } catch (const EKoltErro &erro) {
            state.SkipWithError(qPrintable(erro.Mensagem()));
        }
    }
    state.counters["concluidos"] = resultado.Concluidos;
    state.counters["erros"] = resultado.Erros;
    if (!run.Recusas().isEmpty())
        state.SetLabel(run.Recusas().first().Motivo.left(120).toStdString());
    state.SetItemsProcessed(state.iterations() * execucoes.size());
}

// The bare baseline: the listed processes' debts read, then the debts
// released, a history row each and the processes cancelled, in batches in
// one transaction.
void BM_Nua(benchmark::State &state, const TServidorBcel *servidor)
{
    servidor->AbrirCopia();
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    qint64 processos = 0;
    for (auto _ : state) {
        QVariantList execucao, divida, usuario, agora, numero, ano, unicas;
        const QDateTime hoje = QDateTime::currentDateTime();
        {
            QSqlQuery leitura(db);
            leitura.setForwardOnly(true);
            leitura.exec(QStringLiteral("select E.ID_EXECUCAO, D.D000, E.PR_EXECUCAO, E.PR_EXECUCAO_ANO from KOLT_EXECUCAO E "
                                        "join KOLT_LDIVIDA D on D.ID_EXECUCAO = E.ID_EXECUCAO where E.STATUS in (0, 2) "
                                        "order by E.ID_EXECUCAO, D.D000"));
            int anterior = 0;
            while (leitura.next()) {
                const int id = leitura.value(0).toInt();
                if (id != anterior)
                    unicas.append(id);
                anterior = id;
                execucao.append(id);
                divida.append(leitura.value(1));
                numero.append(leitura.value(2));
                ano.append(leitura.value(3));
                usuario.append(1);
                agora.append(hoje);
            }
        }
        db.transaction();
        QSqlQuery historico(db);
        historico.prepare(QStringLiteral("insert into KOLT_EXECUCAO_HISTORICO (ID_EXECUCAO, ID_DIVIDA, ID_USUARIO, "
                                         "DATA_HISTORICO, PR_EXECUCAO, PR_EXECUCAO_ANO) values (?, ?, ?, ?, ?, ?)"));
        for (const QVariantList &coluna : {execucao, divida, usuario, agora, numero, ano})
            historico.addBindValue(coluna);
        QSqlQuery dividas(db);
        dividas.prepare(QStringLiteral("update KOLT_LDIVIDA set ID_EXECUCAO = null, D016 = 'N', D039 = ? where D000 = ?"));
        dividas.addBindValue(agora);
        dividas.addBindValue(divida);
        QSqlQuery execucoes(db);
        execucoes.prepare(QStringLiteral("update KOLT_EXECUCAO set STATUS = 4, CANCELAMENTO_MANUAL = 1 where ID_EXECUCAO = ?"));
        execucoes.addBindValue(unicas);
        if (!historico.execBatch() || !dividas.execBatch() || !execucoes.execBatch())
            state.SkipWithError("a escrita nua falhou");
        db.commit();
        processos = unicas.size();
    }
    state.SetItemsProcessed(state.iterations() * processos);
}

// The named locks' table, which the program's start gives every database
// and the generated set lacks.
void bcel_CriarTravas()
{
    if (!ExisteTabela(AliasPadrao, QStringLiteral("UVE_TRAVAS")))
        ExecutarTexto(QSqlDatabase::database(AliasPadrao, false),
                      QStringLiteral("create table UVE_TRAVAS (NOME varchar(160) not null, "
                                     "constraint PK_UVE_TRAVAS primary key (NOME))"));
}

const TServidorBcel bcel_Firebird{[] {
    bcel_Banco->AbrirCopiaFirebird();
    bcel_CriarTravas();
}};
const TServidorBcel bcel_Postgres{[] {
    bcel_Banco->AbrirCopiaPostgres();
    bcel_CriarTravas();
}};

void bcel_Registrar(const char *nome, const TServidorBcel &servidor)
{
    const std::string sufixo = std::string("/") + nome;
    const auto registrar = [](const std::string &titulo, auto funcao) {
        benchmark::RegisterBenchmark(titulo.c_str(), funcao)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
    };
    registrar("BM_Nua" + sufixo, [&servidor](benchmark::State &s) { BM_Nua(s, &servidor); });
    registrar("BM_CancelarDebitos" + sufixo, [&servidor](benchmark::State &s) {
        BM_Cancelar(s, &servidor, TCancelaExecucaoLote::TForma::Debitos);
    });
    registrar("BM_CancelarProcessos" + sufixo, [&servidor](benchmark::State &s) {
        BM_Cancelar(s, &servidor, TCancelaExecucaoLote::TForma::Processos);
    });
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    InicializarFramework();
    Info.Modulo = QStringLiteral("KOLT");
    Info.Codigo_Usuario = 1;
    TProcessoBcel processo;
    TFabrica<IJanelaProcesso>::Registrar([&processo] { return std::make_unique<TJanelaProcessoDe>(processo); });
    if (const int dividas = qEnvironmentVariableIntValue("KOLT_BENCH_DIVIDAS"); dividas > 0)
        bcel_Dividas = dividas;

    const TOpcoesGerador opcoes{bcel_Dividas, bcel_Semente, false};
    const TBancoGeradoBench banco(opcoes, QStringLiteral("kolt_bench_cancela_execucao"));
    bcel_Banco = &banco;
    bcel_Registrar("Firebird", bcel_Firebird);
    if (banco.Postgres())
        bcel_Registrar("Postgres", bcel_Postgres);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
