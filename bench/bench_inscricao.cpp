// Inscription of whole carnês into the debt register against the engine's
// own speed, on an embedded Firebird file and on PostgreSQL too when
// KOLT_TEST_PG names a server. The debt generator's set with its origin
// carnês to inscribe (one per generated debt, IPTU or PONF, 1 to 4 open
// instalments each), kept as a template between runs, is given what a
// municipality's register holds for them (the yearly data row and the
// register entry with its owner, the carnê printed) outside the clock.
// Then:
// - BM_Inscricao: InscreveDividaCarne for every carnê, each its own unit
//   of work, with the statements reused per connection;
// - BM_InscricaoNua: the bare baseline of the same rows: the open
//   instalments of every carnê read by one bare prepared query, the debts,
//   their details and the status changes written with execBatch in one
//   transaction.
// Each starts from its own copy of the template.
//   ninja -C build/rel kolt_bench_inscricao && build/rel/bench/kolt_bench_inscricao
// items_per_second is carnês per second of wall time (the server's time
// counts); the goal is the batch inscription within 3 times the bare
// baseline. KOLT_BENCH_CARNES sets the number of carnês
// (100,000 by default); KOLT_BENCH_CARNES_PG the PostgreSQL slice (the same
// by default).

#include "BaseBench.h"

#include "Banco.h"
#include "BancoGeradoBench.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "Excecoes.h"
#include "ExecucaoLote.h"
#include "GeradorDividas.h"
#include "InscricaoBench.h"
#include "Info.h"
#include "ProcedimentosZEQ.h"
#include "Inscricao.h"
#include "ModeloGerado.h"
#include "SentencasPreparadas.h"
#include "ServidorBench.h"

#include <QCoreApplication>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace {

using namespace benchinscricao;

constexpr quint32 bin_Semente = 1;
const QDate bin_DataInscricao(2024, 6, 3);

// The generated set each benchmark starts from a fresh copy of.
const TBancoGeradoBench *bin_Banco = nullptr;

void bin_AbrirCopiaFirebird()
{
    bin_Banco->AbrirCopiaFirebird();
    bin_PrepararCadastro(false);
}

void bin_AbrirCopiaPostgres()
{
    bin_Banco->AbrirCopiaPostgres();
    bin_PrepararCadastro(false);
}

void BM_Inscricao(benchmark::State &state, const TServidorBin *servidor)
{
    servidor->AbrirCopia();
    const QList<TCarneBin> carnes = bin_CarnesAInscrever();
    if (carnes.size() != servidor->Carnes)
        state.SkipWithError("o modelo não tem os carnês esperados");
    const TParametrosInscricao parametros = TParametrosInscricao::Ler();
    for (auto _ : state) {
        int inscritas = 0;
        for (const TCarneBin &c : carnes) {
            int livro = 0;
            if (InscreveDividaCarne(c.Modulo, c.Carne, livro, bin_DataInscricao, {}, OrigemDevedorInscricao::Carne,
                                    &parametros)
                > 0)
                ++inscritas;
        }
        if (inscritas != carnes.size())
            state.SkipWithError(qPrintable(QStringLiteral("só %1 de %2 carnês inscritos").arg(inscritas).arg(carnes.size())));
    }
    state.SetItemsProcessed(state.iterations() * carnes.size());
}

// The batch window's way: the carnês as the items of a batch confirmed in
// chunks of 1,000, each inscription a nested unit of its chunk.
void BM_InscricaoEmLote(benchmark::State &state, const TServidorBin *servidor)
{
    servidor->AbrirCopia();
    const QList<TCarneBin> carnes = bin_CarnesAInscrever();
    if (carnes.size() != servidor->Carnes)
        state.SkipWithError("o modelo não tem os carnês esperados");
    const TParametrosInscricao parametros = TParametrosInscricao::Ler();
    for (auto _ : state) {
        TExecucaoLote lote(AliasPadrao, nullptr);
        lote.ConfirmarACada(1000);
        const TResultadoLote resultado = lote.Executar(
            carnes.size(), QStringLiteral("Inscrição"), [&](int i) { return QString::number(carnes.at(i).Carne); },
            [&](int i) {
                int livro = 0;
                const TCarneBin &c = carnes.at(i);
                const int divida = InscreveDividaCarne(c.Modulo, c.Carne, livro, bin_DataInscricao, {},
                                                       OrigemDevedorInscricao::Carne, &parametros);
                if (divida <= 0)
                    throw EKoltErro(QStringLiteral("Carnê %1 não inscrito: %2").arg(c.Carne).arg(divida));
            });
        if (resultado.Concluidos != carnes.size())
            state.SkipWithError(qPrintable(QStringLiteral("só %1 de %2 carnês inscritos").arg(resultado.Concluidos).arg(carnes.size())));
    }
    state.SetItemsProcessed(state.iterations() * carnes.size());
}

// The same debts as the inscription writes, bare: one read of every open
// instalment with its carnê and register, then four batches.
void BM_InscricaoNua(benchmark::State &state, const TServidorBin *servidor)
{
    servidor->AbrirCopia();
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    int carnes = 0;
    for (auto _ : state) {
        QList<QVariantList> dividas(12);
        QList<QVariantList> detalhes(6);
        QHash<QString, QList<QVariantList>> parcelas;   // by module: the instalment keys
        QHash<QString, QList<QVariantList>> carnesLidos;
        int lidos = 0;
        QSqlQuery maximo(db);
        maximo.exec(QStringLiteral("select max(D000) from KOLT_LDIVIDA"));
        maximo.next();
        int d000 = maximo.value(0).toInt();
        maximo.finish();
        int d017 = 0;
        for (const QString &modulo : {QStringLiteral("IPTU"), QStringLiteral("PONF")}) {
            parcelas[modulo] = QList<QVariantList>(1);
            carnesLidos[modulo] = QList<QVariantList>(1);
            const QString erro = bin_LerCarnesNus(db, modulo, bin_DataInscricao, d000, d017, lidos, dividas, detalhes,
                                                  parcelas[modulo], carnesLidos[modulo]);
            if (!erro.isEmpty())
                state.SkipWithError(qPrintable(erro));
        }
        db.transaction();
        QSqlQuery divida(db);
        divida.prepare(QStringLiteral("insert into KOLT_LDIVIDA (D000, D001, D004, D006, D007, D011, D014, D009, D010, "
                                      "D017, D019, D020, D016, D028, D029, D037, D044) "
                                      "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N', '2024', 0, '001', 'S')"));
        QSqlQuery detalhe(db);
        detalhe.prepare(QStringLiteral("insert into KOLT_DETALHE (REF_LDIVIDA, REF_PARCELA, PARCELA, VENCIMENTO, "
                                       "VALOR_IMPOSTO, VALOR_TAXA, STATUS) values (?, ?, ?, ?, ?, ?, 0)"));
        QSqlQuery parcelaIPTU(db);
        parcelaIPTU.prepare(QStringLiteral("update IPTU_PARCELAS set STATUS = 11 where REFERENCIAL = ?"));
        QSqlQuery parcelaPONF(db);
        parcelaPONF.prepare(QStringLiteral("update PONF_PARCELAS set STATUS = 11 where REFERENCIAL = ?"));
        QSqlQuery carneIPTU(db);
        carneIPTU.prepare(QStringLiteral("update IPTU_CARNES set STATUS = 8 where REFERENCIAL = ?"));
        QSqlQuery carnePONF(db);
        carnePONF.prepare(QStringLiteral("update PONF_CARNES set STATUS = 8 where REFERENCIAL = ?"));
        if (!bin_Lote(divida, dividas) || !bin_Lote(detalhe, detalhes)
            || !bin_Lote(parcelaIPTU, parcelas[QStringLiteral("IPTU")]) || !bin_Lote(parcelaPONF, parcelas[QStringLiteral("PONF")])
            || !bin_Lote(carneIPTU, carnesLidos[QStringLiteral("IPTU")]) || !bin_Lote(carnePONF, carnesLidos[QStringLiteral("PONF")]))
            state.SkipWithError(qPrintable(divida.lastError().text() + detalhe.lastError().text()));
        db.commit();
        carnes = lidos;
    }
    if (carnes != servidor->Carnes)
        state.SkipWithError("a leitura nua não viu todos os carnês");
    state.SetItemsProcessed(state.iterations() * carnes);
}

TServidorBin bin_Firebird{bin_AbrirCopiaFirebird, 0};
TServidorBin bin_Postgres{bin_AbrirCopiaPostgres, 0};

void bin_Registrar(const char *nome, const TServidorBin &servidor)
{
    const std::string sufixo = std::string("/") + nome;
    bin_RegistrarUmaVez("BM_Inscricao" + sufixo, BM_Inscricao, servidor);
    bin_RegistrarUmaVez("BM_InscricaoEmLote" + sufixo, BM_InscricaoEmLote, servidor);
    bin_RegistrarUmaVez("BM_InscricaoNua" + sufixo, BM_InscricaoNua, servidor);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    InicializarFramework();
    Info.Modulo = QStringLiteral("KOLT");
    Info.Competencia = QString(QLatin1String(""));

    const int carnes = bin_Quantidade("KOLT_BENCH_CARNES", 100000);
    const int fatia = bin_Quantidade("KOLT_BENCH_CARNES_PG", carnes);
    const TBancoGeradoBench banco({carnes, bin_Semente, true}, QStringLiteral("kolt_bench_inscricao"), {fatia, bin_Semente, true});
    bin_Banco = &banco;
    bin_Firebird.Carnes = carnes;
    bin_Registrar("Firebird", bin_Firebird);
    if (banco.Postgres()) {
        bin_Postgres.Carnes = fatia;
        bin_Registrar("Postgres", bin_Postgres);
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
