// Petition lots against the engine's own speed, on an embedded Firebird
// file, and on PostgreSQL too when KOLT_TEST_PG names a server, over the
// debt generator's set with its execution data (about one process per five
// debts) and the petition lots that come with it:
//   - BM_AdicionarTodos/<server>: every process of the most common status
//     added to a new lot without limit: the selection, then one petition per
//     process, each an item of TExecucaoLote with its key drawn under the
//     table's lock;
//   - BM_AdicionarNu/<server>: the same selection read by a bare QSqlQuery
//     and the same rows written by one bare execBatch in one transaction;
//   - BM_Critica/<server>: the critique of that lot (one statement for the
//     whole lot);
//   - BM_CriticaNua/<server>: the same statement read by a bare QSqlQuery.
// Each measurement starts from a fresh copy of the set.
//   ninja -C build/rel kolt_bench_peticoes_lote && build/rel/bench/kolt_bench_peticoes_lote
// KOLT_BENCH_DIVIDAS sets how many debts are generated (100,000 when unset).

#include "AdicionarPeticoes.h"
#include "Banco.h"
#include "BancoGeradoBench.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "ControleProgresso.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "GeradorDividas.h"
#include "IndicesDesempenho.h"
#include "Info.h"
#include "PeticoesLote.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace {

int bpl_Dividas = 100000;
constexpr quint32 bpl_Semente = 1;

const TBancoGeradoBench *bpl_Banco = nullptr;

using TAbrirCopia = std::function<void()>;

class TProgressoBpl : public IControleProgresso
{
public:
    void InitProgress(int, const QString &, bool) override {}
    void UpdateProgress(const QString &) override {}
    void EndProgress() override {}
};

// The named locks' table, which the program's start gives every database
// and the generated set lacks.
void bpl_Preparar()
{
    if (!ExisteTabela(AliasPadrao, QStringLiteral("UVE_TRAVAS")))
        ExecutarTexto(QSqlDatabase::database(AliasPadrao, false),
                      QStringLiteral("create table UVE_TRAVAS (NOME varchar(160) not null, "
                                     "constraint PK_UVE_TRAVAS primary key (NOME))"));
    CriarIndicesDesempenho(AliasPadrao);
}

// The status most processes of the set hold.
int bpl_Status()
{
    QSqlQuery q(QSqlDatabase::database(AliasPadrao, false));
    q.exec(QStringLiteral("select STATUS, count(*) from KOLT_EXECUCAO group by STATUS order by 2 desc"));
    return q.next() ? q.value(0).toInt() : 0;
}

TFiltroPeticoes bpl_Filtro()
{
    TFiltroPeticoes filtro;
    filtro.Limite = 0;
    filtro.StatusProcesso = bpl_Status();
    return filtro;
}

// The selection's statement as the bare reads run it: the same text with
// its two values in place.
QString bpl_SelecaoNua(int lote, int status)
{
    return TDialeto::DaConexao(AliasPadrao)
        .Padronizar(QStringLiteral("select E.ID_EXECUCAO, trim(E.PR_EXECUCAO) || '/' || cast(E.PR_EXECUCAO_ANO as "
                                   "varchar(6)) as PROCESSO from KOLT_EXECUCAO E left join KOLT_LDIVIDA A on "
                                   "(A.ID_EXECUCAO = E.ID_EXECUCAO) where (0=0) and not exists (select 1 from "
                                   "KOLT_PETICAO P where P.ID_EXECUCAO = E.ID_EXECUCAO and P.ID_PETICAO_LOTE = %1) "
                                   "and (E.STATUS = %2) group by E.ID_EXECUCAO, E.PR_EXECUCAO, E.PR_EXECUCAO_ANO "
                                   "order by E.ID_EXECUCAO")
                        .arg(lote)
                        .arg(status));
}

// Every selected process written by one bare batch; gives how many.
int bpl_AdicionarNu(int lote, int status)
{
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The generated set holds petition lots of its own: the keys follow theirs.
    q.exec(QStringLiteral("select coalesce(max(ID_PETICAO), 0) from KOLT_PETICAO"));
    const qint64 ultima = q.next() ? q.value(0).toLongLong() : 0;
    q.exec(bpl_SelecaoNua(lote, status));
    QVariantList chaves;
    QVariantList processos;
    while (q.next()) {
        processos.append(q.value(0));
        chaves.append(ultima + chaves.size() + 1);
    }
    db.transaction();
    const bool ok = LoteNuo(db,
                            QStringLiteral("insert into KOLT_PETICAO (ID_PETICAO, ID_PETICAO_LOTE, ID_EXECUCAO) "
                                           "values (?, ?, ?)"),
                            {chaves, ColunaRepetida(lote, chaves.size()), processos});
    db.commit();
    return ok ? int(chaves.size()) : -1;
}

std::function<void()> BM_AdicionarTodos()
{
    const TFiltroPeticoes filtro = bpl_Filtro();
    TProgressoBpl progresso;
    int adicionados = 0;
    return [=]() mutable {
        const int lote = TLotesPeticao::Criar(QStringLiteral("Todos"));
        adicionados = TAdicionarPeticoes::Inserir(lote, TAdicionarPeticoes::Selecionar(lote, filtro), &progresso)
                          .Concluidos;
    };
}

void BM_AdicionarNu(benchmark::State &state, const TAbrirCopia *abrir)
{
    (*abrir)();
    const int status = bpl_Status();
    const int lote = TLotesPeticao::Criar(QStringLiteral("Todos"));
    int adicionados = 0;
    for (auto _ : state)
        adicionados = bpl_AdicionarNu(lote, status);
    if (adicionados < 0)
        state.SkipWithError("a inserção nua falhou");
    state.counters["peticoes"] = adicionados;
}

// A lot holding every process of the most common status, for the critique.
int bpl_LoteCheio()
{
    const int lote = TLotesPeticao::Criar(QStringLiteral("Crítica"));
    bpl_AdicionarNu(lote, bpl_Status());
    TModeloPeticao modelo;
    modelo.StatusExecucao = bpl_Status();
    modelo.Descricao = QStringLiteral("Modelo");
    const int id = TModelosPeticao::Salvar(modelo);
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_PETICAO set ID_PETICAO_MODELO = :M where ID_PETICAO_LOTE = :L"),
                {{QStringLiteral("M"), id}, {QStringLiteral("L"), lote}});
    return lote;
}

std::function<void()> BM_Critica()
{
    const int lote = bpl_LoteCheio();
    qsizetype criticadas = 0;
    return [=]() mutable {
        criticadas = TPeticoesLote::Criticar(lote).size();
    };
}

std::function<void()> BM_CriticaNua()
{
    const int lote = bpl_LoteCheio();
    const QString sql = QStringLiteral(
                            "select P.ID_PETICAO, E.STATUS, M.ID_STATUS_EXECUCAO, (select count(0) from KOLT_PETICAO P2 "
                            "join KOLT_PETICAO_MODELO M2 on (M2.ID_PETICAO_MODELO = P2.ID_PETICAO_MODELO) where "
                            "P2.ID_EXECUCAO = P.ID_EXECUCAO and M2.STATUS > 0 and M2.ID_STATUS_EXECUCAO = "
                            "M.ID_STATUS_EXECUCAO) as QNT from KOLT_PETICAO P left join KOLT_EXECUCAO E on "
                            "(E.ID_EXECUCAO = P.ID_EXECUCAO) left join KOLT_PETICAO_MODELO M on (M.ID_PETICAO_MODELO = "
                            "P.ID_PETICAO_MODELO) where P.ID_PETICAO_LOTE = %1")
                            .arg(lote);
    int linhas = 0;
    return [=]() mutable {
        QSqlQuery q(QSqlDatabase::database(AliasPadrao, false));
        q.setForwardOnly(true);
        q.exec(sql);
        linhas = 0;
        while (q.next())
            ++linhas;
    };
}

const TAbrirCopia bpl_Firebird = [] {
    bpl_Banco->AbrirCopiaFirebird();
    bpl_Preparar();
};
const TAbrirCopia bpl_Postgres = [] {
    bpl_Banco->AbrirCopiaPostgres();
    bpl_Preparar();
};

void bpl_Registrar(const char *nome, const TAbrirCopia &abrir)
{
    const std::string sufixo = std::string("/") + nome;
    using TFuncao = void (*)(benchmark::State &, const TAbrirCopia *);
    const std::pair<const char *, TFuncao> medidas[] = {{"BM_AdicionarNu", BM_AdicionarNu},
                                                        {"BM_AdicionarTodos", BM_AdicionarTodos},
                                                        {"BM_CriticaNua", BM_CriticaNua},
                                                        {"BM_Critica", BM_Critica}};
    for (const auto &[rotulo, funcao] : medidas)
        benchmark::RegisterBenchmark((std::string(rotulo) + sufixo).c_str(), funcao, &abrir)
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
    if (const int dividas = qEnvironmentVariableIntValue("KOLT_BENCH_DIVIDAS"); dividas > 0)
        bpl_Dividas = dividas;
    TOpcoesGerador opcoes{bpl_Dividas, bpl_Semente, false};
    opcoes.Execucoes = true;
    const TBancoGeradoBench banco(opcoes, QStringLiteral("kolt_bench_peticoes_lote"));
    bpl_Banco = &banco;
    bpl_Registrar("Firebird", bpl_Firebird);
    if (banco.Postgres())
        bpl_Registrar("Postgres", bpl_Postgres);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
