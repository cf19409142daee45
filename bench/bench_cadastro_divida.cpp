// The debt register's list over the debt generator's set, on an embedded
// Firebird file, and on PostgreSQL too when KOLT_TEST_PG names a server:
// opening the register (its first page), each quick filter confirmed (the
// address item over property registers the benchmark adds), a change of the
// ticked statuses, and the value update's list of the debts found. The
// grid counts its rows once the first page is shown: the first page
// is measured without that count, and "Pesquisa total" with it too. Beside
// them the bare engine: the first page of the same rows read with a
// prepared statement and the list read bare. Each server starts from its
// own copy of the generated database. The value update after a filter is a
// batch of its own: bench_atualiza_divida.cpp.
//   ninja -C build/rel kolt_bench_cadastro_divida && build/rel/bench/kolt_bench_cadastro_divida
// KOLT_BENCH_DIVIDAS sets how many debts are generated (100,000 when unset).

#include "Banco.h"
#include "BancoGeradoBench.h"
#include "BancoSQL.h"
#include "CadastroDividas.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "FiltroLogra.h"
#include "GeradorDividas.h"
#include "Info.h"
#include "ModeloGerado.h"
#include "ServidorBench.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace {

int bcd_Dividas = 100000;
constexpr quint32 bcd_Semente = 1;

const TBancoGeradoBench *bcd_Banco = nullptr;

struct TServidorBcd
{
    std::function<void()> AbrirCopia;
    bool Postgres = false;
};

void bcd_AbrirCopiaFirebird()
{
    bcd_Banco->AbrirCopiaFirebird();
}

void bcd_AbrirCopiaPostgres()
{
    bcd_Banco->AbrirCopiaPostgres();
}

// Values of a debt in the middle of the set, for the filters.
struct TValoresFiltro
{
    QString Origem;
    QString Referencia;
    QString Inscricao;
    QString Mestre;
    int Devedor = -1;
};

TValoresFiltro bcd_Valores()
{
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("select D000, D019, D017, D043, D011 from KOLT_LDIVIDA where D000 = "
                              "(select max(D000) / 2 from KOLT_LDIVIDA)"));
    c.Executar();
    TValoresFiltro v;
    if (c.Proximo()) {
        v.Referencia = c.Valor(0).toString();
        v.Origem = c.Valor(1).toString().trimmed();
        v.Inscricao = c.Valor(2).toString();
        v.Mestre = c.Valor(3).toString().trimmed();
        v.Devedor = c.Valor(4).isNull() ? -1 : c.Valor(4).toInt();
    }
    if (v.Mestre.isEmpty())
        v.Mestre = v.Origem;
    if (v.Devedor <= 0)
        v.Devedor = ValorUnicoSQL(AliasPadrao, QStringLiteral("select max(D011) from KOLT_LDIVIDA"), {}).toInt();
    if (v.Inscricao.isEmpty() || v.Inscricao == QStringLiteral("0"))
        v.Inscricao = QStringLiteral("1");
    return v;
}

// The first page as the grid shows it; with contar, also the count the
// grid takes once it is idle to size its scroll bar.
void bcd_Ler(TCadastroDividas &c, bool contar = false)
{
    TConjuntoDados *grade = c.Dic().GridDataSet();
    try {
        if (grade && !grade->Vazio())
            benchmark::DoNotOptimize(grade->Valor(QStringLiteral("D000")));
        if (grade && contar)
            benchmark::DoNotOptimize(grade->Quantidade());
    } catch (const EKoltErro &) {
        qWarning("%s", qPrintable(grade->SQL()));
        throw;
    }
}

void BM_AbrirCadastro(benchmark::State &state, const TServidorBcd *servidor)
{
    servidor->AbrirCopia();
    for (auto _ : state) {
        TCadastroDividas c;
        try {
            if (!c.Ativar())
                state.SkipWithError("o dicionário recusou o cadastro");
        } catch (const EKoltErro &erro) {
            if (const TConjuntoDados *grade = c.Dic().GridDataSet())
                qWarning("%s", qPrintable(grade->SQL()));
            state.SkipWithError(qPrintable(erro.Mensagem()));
            return;
        }
        bcd_Ler(c);
    }
}

void BM_FiltroRapido(benchmark::State &state, const TServidorBcd *servidor, TItemFiltroRapido item,
                     bool contar)
{
    servidor->AbrirCopia();
    const TValoresFiltro valores = bcd_Valores();
    TCadastroDividas c;
    if (!c.Ativar()) {
        state.SkipWithError("o dicionário recusou o cadastro");
        return;
    }
    TPedidoFiltroRapido pedido;
    pedido.Item = item;
    pedido.Valor = item == TItemFiltroRapido::InscricaoOrigem  ? valores.Origem
                   : item == TItemFiltroRapido::RefDivida       ? valores.Referencia
                   : item == TItemFiltroRapido::InscricaoDivida ? valores.Inscricao
                   : item == TItemFiltroRapido::InscricaoMestre ? valores.Mestre
                   : item == TItemFiltroRapido::ProcessoExecucao ? QStringLiteral("1/2020")
                   : item == TItemFiltroRapido::ProcessoCNJ     ? QStringLiteral("0000001-00.2020.8.26.0001")
                   : item == TItemFiltroRapido::LoteExecucao    ? QStringLiteral("1")
                                                                : QString();
    pedido.Pessoa = valores.Devedor;
    pedido.NomePessoa = QStringLiteral("Devedor");
    pedido.De = QDate(2020, 1, 1);
    pedido.Ate = QDate(2020, 1, 31);
    for (auto _ : state) {
        try {
            c.AplicarFiltroRapido(c.MontarFiltroRapido(pedido));
        } catch (const EKoltErro &erro) {
            state.SkipWithError(qPrintable(erro.Mensagem()));
        }
        bcd_Ler(c, contar);
    }
}

// The generated set has no rows in the origin modules' registers: every
// property-tax inscription of the debts gets a property on one of a
// thousand streets, and the module counts as installed.
void bcd_EnderecosDeOrigem()
{
    if (ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from UVE_VERSOES where MODULO = 'IPTU'"), {})
            .toInt()
        == 0)
        ExecutarSQL(AliasPadrao, QStringLiteral("insert into UVE_VERSOES (MODULO, VERSAO) values ('IPTU', '1')"), {});
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from DRYX_IMOVEIS"), {});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into DRYX_IMOVEIS (REFERENCIAL, I000, I002) "
                               "select min(D000), D019, mod(min(D000), 1000) + 1 from KOLT_LDIVIDA "
                               "where D001 = 'IPTU' and D019 is not null group by D019"),
                {});
}

// The address item over one street of the property-tax module.
void BM_FiltroRapidoEndereco(benchmark::State &state, const TServidorBcd *servidor)
{
    servidor->AbrirCopia();
    bcd_EnderecosDeOrigem();
    TCadastroDividas c;
    if (!c.Ativar()) {
        state.SkipWithError("o dicionário recusou o cadastro");
        return;
    }
    TPedidoFiltroRapido pedido;
    pedido.Item = TItemFiltroRapido::Endereco;
    const QList<TModuloFiltro> modulos = TCadastroDividas::ModulosFiltro();
    for (int i = 0; i < modulos.size(); ++i)
        if (modulos[i].Codigo == QStringLiteral("IPTU"))
            pedido.Modulo = i;
    AcrescentarLogradouros(pedido.Logra, QStringLiteral("CAMPO"), {{500, QStringLiteral("Rua 500")}});
    for (auto _ : state) {
        try {
            c.AplicarFiltroRapido(c.MontarFiltroRapido(pedido));
        } catch (const EKoltErro &erro) {
            state.SkipWithError(qPrintable(erro.Mensagem()));
        }
        bcd_Ler(c);
    }
}

void BM_MudarStatus(benchmark::State &state, const TServidorBcd *servidor)
{
    servidor->AbrirCopia();
    TCadastroDividas c;
    if (!c.Ativar()) {
        state.SkipWithError("o dicionário recusou o cadastro");
        return;
    }
    bool alterna = false;
    for (auto _ : state) {
        c.DefinirStatus(alterna ? QList<int>{0, 1, 2, 6} : QList<int>{0, 3});
        alterna = !alterna;
        bcd_Ler(c);
    }
}

// The first page of the same list, bare: prepared statement, forward only.
void BM_PrimeiraPaginaNua(benchmark::State &state, const TServidorBcd *servidor)
{
    servidor->AbrirCopia();
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    const bool postgres = servidor->Postgres;
    for (auto _ : state) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(postgres ? QStringLiteral("select * from KOLT_LDIVIDA where D016 = 'N' order by D000 limit 300")
                           : QStringLiteral("select first 300 * from KOLT_LDIVIDA where D016 = 'N' order by D000"));
        if (!q.exec())
            state.SkipWithError(qPrintable(q.lastError().text()));
        int linhas = 0;
        while (q.next())
            ++linhas;
        benchmark::DoNotOptimize(linhas);
    }
}

// The value update's list after "Pesquisa total": one query over the list's
// condition, beside the same keys read bare.
void BM_ListaAtualizacao(benchmark::State &state, const TServidorBcd *servidor)
{
    servidor->AbrirCopia();
    TCadastroDividas c;
    if (!c.Ativar()) {
        state.SkipWithError("o dicionário recusou o cadastro");
        return;
    }
    TPedidoFiltroRapido pedido;
    pedido.Item = TItemFiltroRapido::PesquisaTotal;
    c.AplicarFiltroRapido(c.MontarFiltroRapido(pedido));
    qsizetype tamanho = 0;
    for (auto _ : state)
        tamanho = c.ListaAtualizacao().size();
    benchmark::DoNotOptimize(tamanho);
    state.SetItemsProcessed(state.iterations() * bcd_Dividas);
}

void BM_ListaNua(benchmark::State &state, const TServidorBcd *servidor)
{
    servidor->AbrirCopia();
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    for (auto _ : state) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("select D000 from KOLT_LDIVIDA where D029 = 0 and D016 = 'N' order by D000"));
        if (!q.exec())
            state.SkipWithError(qPrintable(q.lastError().text()));
        QStringList lista;
        while (q.next())
            lista.append(q.value(0).toString());
        benchmark::DoNotOptimize(lista.join(QStringLiteral(", ")).size());
    }
    state.SetItemsProcessed(state.iterations() * bcd_Dividas);
}

const TServidorBcd bcd_Firebird{bcd_AbrirCopiaFirebird, false};
const TServidorBcd bcd_Postgres{bcd_AbrirCopiaPostgres, true};

void bcd_Registrar(const char *nome, const TServidorBcd &servidor)
{
    const std::string sufixo = std::string("/") + nome;
    const auto registrar = [&](const std::string &titulo, auto funcao, auto... argumentos) {
        benchmark::RegisterBenchmark((titulo + sufixo).c_str(), funcao, &servidor, argumentos...)
            ->Iterations(5)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    };
    registrar("BM_AbrirCadastro", BM_AbrirCadastro);
    registrar("BM_PrimeiraPaginaNua", BM_PrimeiraPaginaNua);
    const std::pair<const char *, TItemFiltroRapido> itens[] = {
        {"InscricaoDivida", TItemFiltroRapido::InscricaoDivida},
        {"InscricaoOrigem", TItemFiltroRapido::InscricaoOrigem},
        {"PesquisaTotal", TItemFiltroRapido::PesquisaTotal},
        {"RefDivida", TItemFiltroRapido::RefDivida},
        {"PeriodoPrescricao", TItemFiltroRapido::PeriodoPrescricao},
        {"Devedor", TItemFiltroRapido::Devedor},
        {"InscricaoMestre", TItemFiltroRapido::InscricaoMestre},
        {"CoResponsavel", TItemFiltroRapido::CoResponsavel},
        {"ProcessoExecucao", TItemFiltroRapido::ProcessoExecucao},
        {"ProcessoCNJ", TItemFiltroRapido::ProcessoCNJ},
        {"LoteExecucao", TItemFiltroRapido::LoteExecucao},
    };
    for (const auto &[titulo, item] : itens)
        registrar(std::string("BM_FiltroRapido_") + titulo, BM_FiltroRapido, item, false);
    registrar("BM_FiltroRapido_PesquisaTotal_ComContagem", BM_FiltroRapido, TItemFiltroRapido::PesquisaTotal, true);
    registrar("BM_FiltroRapido_Endereco", BM_FiltroRapidoEndereco);
    registrar("BM_MudarStatus", BM_MudarStatus);
    registrar("BM_ListaAtualizacao", BM_ListaAtualizacao);
    registrar("BM_ListaNua", BM_ListaNua);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    InicializarFramework();
    Info.Modulo = QStringLiteral("KOLT");
    Info.Competencia = QString(QLatin1String(""));
    if (const int dividas = qEnvironmentVariableIntValue("KOLT_BENCH_DIVIDAS"); dividas > 0)
        bcd_Dividas = dividas;

    const TOpcoesGerador opcoes{bcd_Dividas, bcd_Semente, false};
    const TBancoGeradoBench banco(opcoes, QStringLiteral("kolt_bench_cadastro_divida"));
    bcd_Banco = &banco;
    if (banco.Firebird())
        bcd_Registrar("Firebird", bcd_Firebird);
    if (banco.Postgres())
        bcd_Registrar("Postgres", bcd_Postgres);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
