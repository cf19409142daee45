// The taxpayer search on an embedded Firebird database of 10,000 taxpayers,
// each with its address, change-memory and name-history rows: a name search
// finding 100 of them, a document search and the whole list ("pesquisa
// total"). The list's per-row sub-selects (first name, last change) lean on
// the person indexes of the memory and history tables.
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKOLT_BENCHMARKS=ON
//   ninja -C build/bench kolt_bench_pessoas && build/bench/bench/kolt_bench_pessoas

#include "BaseBench.h"
#include "Info.h"
#include "PesquisaContribuinte.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

// Fills a bare base with linked rows for each person, then times three searches over them. main
// has to create the base before bpes_Preparar, which works on the default connection, and the rows
// are committed before the first benchmark starts. Each benchmark hands its search to bpes_Medir
// as a lambda, so all three share one timing loop and one way of reporting rows. A person's number
// serves as the key in several tables and as the source of the CPF, which lets a benchmark rebuild
// a stored document without querying for it.
constexpr int bpes_Pessoas = 10000;

// Spreads the numbers by a fixed step above ten billion, so different people get different CPFs,
// all of 11 digits: 1 gives 10000007919 and 10000 gives 10079190000. No check digits are worked
// out.
QString bpes_CPF(int i)
{
    return QStringLiteral("%1").arg(qlonglong(i) * 7919 + 10000000000LL, 11, 10, QLatin1Char('0')).right(11);
}

// The statement stays prepared between calls, so a row costs only its binding and execution. The
// map's keys must be the placeholder names without the colon, and must cover them all, or a value
// from the row before could be left in place.
void bpes_Inserir(TConsulta &consulta, const QVariantMap &valores)
{
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        consulta.Vincular(it.key(), it.value());
    consulta.Executar();
}

void bpes_Preparar()
{
    const QSqlDatabase banco = QSqlDatabase::database(AliasPadrao);
    // The columns of a closed business or a deceased person come with the
    // program's upgrade steps, which a bare base lacks.
    ExecutarTexto(banco, QStringLiteral("alter table ROJ_PESSOA add DT_BAIXA timestamp"));
    ExecutarTexto(banco, QStringLiteral("alter table ROJ_PESSOA add NR_REGISTRO_BAIXA char(30)"));
    // The addresses below name this municipality, and it names this state, so both go in ahead of
    // them.
    ExecutarTexto(banco, QStringLiteral("insert into ROJ_ESTADO (ID_ESTADO, UF) values (98, 'ZZ')"));
    ExecutarTexto(banco, QStringLiteral("insert into ROJ_MUNICIPIO (ID_MUNICIPIO, DS_MUNICIPIO, ID_ESTADO) "
                                        "values (9800001, 'VILA TESTE', 98)"));

    // One transaction holds the whole load, seven rows a person or 70,000 in all; a commit for
    // each row would make the setup far slower.
    TTransacao transacao(AliasPadrao);
    TConsulta fisica(AliasPadrao), pessoa(AliasPadrao), contribuinte(AliasPadrao), endereco(AliasPadrao),
        memoria(AliasPadrao), historico(AliasPadrao);
    fisica.Preparar(QStringLiteral("insert into ROJ_PESSOA_FISICA (ID_PESSOA_FISICA, CPF) values (:ID, :CPF)"));
    pessoa.Preparar(QStringLiteral("insert into ROJ_PESSOA (ID_PESSOA, ID_TP_ENTIDADE, NOME_RAZAO, ID_PESSOA_FISICA, "
                                   "FONE1, EMAIL) values (:ID, 2, :NOME, :ID_FISICA, '(11) 3333-4444', 'a@b.com')"));
    contribuinte.Preparar(QStringLiteral("insert into NAQ_CONTRIBUINTE (ID_PESSOA, ATIVO, CD_CONTRIBUINTE) "
                                         "values (:ID, 1, :CODIGO)"));
    endereco.Preparar(QStringLiteral("insert into ROJ_ENDERECO (ID_ENDERECO, ID_PESSOA, PRINCIPAL, ENTREGA, "
                                     "DS_LOGRADOURO, NR_ENDERECO, BAIRRO, CEP, ID_MUNICIPIO) values (:ID, :ID_PESSOA, 1, "
                                     "1, 'DAS FLORES', '10', 'CENTRO', '01001000', 9800001)"));
    memoria.Preparar(QStringLiteral("insert into ROJ_PESSOA_MEM (ID_PESSOA_MEM, ID_PESSOA, DS_CAMPO, DT_HR_ALTERACAO) "
                                    "values (:ID, :ID_PESSOA, 'Nome', :DATA)"));
    historico.Preparar(QStringLiteral("insert into ROJ_PESSOA_HISTORICO (ID_PESSOA_HISTORICO, ID_PESSOA, NOME, "
                                      "DT_ALTERACAO) values (:ID, :ID_PESSOA, :NOME, :DATA)"));
    const QDateTime inicio(QDate(2015, 1, 1), QTime(8, 0));
    for (int i = 1; i <= bpes_Pessoas; ++i) {
        // One in a hundred is a SOUZA: the name search finds 100.
        const QString nome = i % 100 == 0 ? QStringLiteral("MARIA SOUZA %1").arg(i)
                                          : QStringLiteral("CONTRIBUINTE NUMERO %1").arg(i);
        // The ROJ_PESSOA row refers to this one through ID_FISICA, so it is inserted first.
        bpes_Inserir(fisica, {{QStringLiteral("ID"), i}, {QStringLiteral("CPF"), bpes_CPF(i)}});
        bpes_Inserir(pessoa, {{QStringLiteral("ID"), i}, {QStringLiteral("NOME"), nome}, {QStringLiteral("ID_FISICA"), i}});
        bpes_Inserir(contribuinte, {{QStringLiteral("ID"), i}, {QStringLiteral("CODIGO"), i + 100000}});
        bpes_Inserir(endereco, {{QStringLiteral("ID"), i}, {QStringLiteral("ID_PESSOA"), i}});
        // Two changes a day apart, so a search for the last one has a choice to make. Ids 2i and
        // 2i+1 never collide: person 1 takes 2 and 3, person 2 takes 4 and 5.
        for (int m = 0; m < 2; ++m)
            bpes_Inserir(memoria, {{QStringLiteral("ID"), 2 * i + m},
                                   {QStringLiteral("ID_PESSOA"), i},
                                   {QStringLiteral("DATA"), inicio.addDays(i % 1000 + m)}});
        bpes_Inserir(historico, {{QStringLiteral("ID"), i},
                                 {QStringLiteral("ID_PESSOA"), i},
                                 {QStringLiteral("NOME"), nome},
                                 {QStringLiteral("DATA"), inicio.addDays(i % 500)}});
    }
    transacao.Confirmar();
}

// The search object is built once, outside the loop, so the iterations time repeated searches on
// the same object and not its construction.
void bpes_Medir(benchmark::State &state, const std::function<void(TPesquisaContribuinte &)> &pesquisar)
{
    TPesquisaContribuinte pesquisa;
    for (auto _ : state) {
        pesquisar(pesquisa);
        benchmark::DoNotOptimize(pesquisa.Lista().Quantidade());
    }
    // Read after the loop, this is the row count of the last search, not a sum over the
    // iterations. It shows in the report whether the search found what the data should give.
    state.counters["linhas"] = pesquisa.Lista().Quantidade();
}

void BM_PesquisaNome(benchmark::State &state)
{
    bpes_Medir(state, [](TPesquisaContribuinte &p) { p.PesquisarNome(QStringLiteral("SOUZA")); });
}
BENCHMARK(BM_PesquisaNome)->Unit(benchmark::kMillisecond);

void BM_PesquisaDocumento(benchmark::State &state)
{
    // The CPF stored for person 4321, 10034217999, built before timing starts.
    const QString cpf = bpes_CPF(4321);
    bpes_Medir(state, [&cpf](TPesquisaContribuinte &p) { p.Pesquisar(QString(), QString(), cpf); });
}
BENCHMARK(BM_PesquisaDocumento)->Unit(benchmark::kMillisecond);

void BM_PesquisaTotal(benchmark::State &state)
{
    bpes_Medir(state, [](TPesquisaContribuinte &p) { p.Pesquisar(QString(), QString(), QString()); });
}
BENCHMARK(BM_PesquisaTotal)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    InicializarFramework();
    Info.Modulo = QStringLiteral("KOLT");
    Info.Codigo_Usuario = 1;
    QTemporaryDir pasta;
    CriarBaseFirebirdBench(pasta.filePath(QStringLiteral("pessoas.fdb")));
    bpes_Preparar();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
