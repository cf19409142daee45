// The batch inscription of one module's overdue carnês, as the batch
// window runs it (its selection statement, then the run with one nested
// unit per carnê and its log rows), side by side with the bare baseline
// of the same rows, on an embedded Firebird file and on PostgreSQL too
// when KOLT_TEST_PG names a server. The debt generator's set with its
// origin carnês, kept as a template between runs, is given what a
// municipality's register holds for them outside the clock; the IPTU
// carnês are the module run. Then:
// - BM_InscricaoLoteCarnes: SentencaCarnesLote, LerCarnesLote and
//   InscreverCarnesLote over the IPTU carnês;
// - BM_InscricaoLoteNua: the bare baseline of the same rows: their open
//   instalments read by one bare prepared query, the debts, their details
//   and the status changes written with execBatch in one transaction.
// Each starts from its own copy of the template.
//   ninja -C build/rel kolt_bench_inscricao_lote && build/rel/bench/kolt_bench_inscricao_lote
// items_per_second is carnês per second of wall time; the goal is the
// batch within 3 times the bare baseline. KOLT_BENCH_CARNES sets the
// number of generated debts (100,000 by default; about half are IPTU
// carnês); KOLT_BENCH_CARNES_PG the PostgreSQL slice (the same by default).

#include "BaseBench.h"

#include "Banco.h"
#include "BancoGeradoBench.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "Excecoes.h"
#include "GeradorDividas.h"
#include "InscricaoBench.h"
#include "Info.h"
#include "ProcedimentosZEQ.h"
#include "Inscricao.h"
#include "InscricaoLote.h"
#include "ModeloGerado.h"
#include "ProcessoOcorrencia.h"
#include "Fabricas.h"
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
    bin_PrepararCadastro(true);
}

void bin_AbrirCopiaPostgres()
{
    bin_Banco->AbrirCopiaPostgres();
    bin_PrepararCadastro(true);
}

// The process asked once per run, answered as a clerk leaving it blank.
class TProcessoEmBranco : public IJanelaProcesso
{
public:
    TRespostaProcesso Mostrar(const TPedidoProcesso &) override
    {
        TRespostaProcesso r;
        r.Aceito = true;
        return r;
    }
};

// The IPTU carnês the selection lists and the run inscribes.
int bin_CarnesIptu()
{
    int n = 0;
    for (const TCarneBin &c : bin_CarnesAInscrever())
        n += c.Modulo == QLatin1String("IPTU") ? 1 : 0;
    return n;
}

void BM_InscricaoLoteCarnes(benchmark::State &state, const TServidorBin *servidor)
{
    servidor->AbrirCopia();
    const int esperados = bin_CarnesIptu();
    TFiltroCarnesLote filtro;
    filtro.Modulo = QStringLiteral("IPTU");
    filtro.Modo = ModoInscricaoLote::TodasParcelas;
    filtro.DataVencimento = bin_DataInscricao;
    TOpcoesInscricaoLote opcoes;
    opcoes.Modulo = filtro.Modulo;
    opcoes.Modo = filtro.Modo;
    opcoes.DataVencimento = bin_DataInscricao;
    opcoes.DataInscricao = bin_DataInscricao;
    opcoes.Livro = -1;
    int processados = 0;
    TProcessoEmBranco processo;
    TFabrica<IJanelaProcesso>::Registrar([&processo] { return std::make_unique<TJanelaProcessoDe>(processo); });
    for (auto _ : state) {
        const QList<TLinhaCarneLote> linhas = LerCarnesLote(AliasPadrao, SentencaCarnesLote(filtro));
        const TResultadoInscricaoLote r = InscreverCarnesLote(linhas, opcoes, nullptr);
        if (!r.Erro.isEmpty())
            state.SkipWithError(qPrintable(r.Erro));
        else if (r.Falhas > 0 || r.Processados != esperados)
            state.SkipWithError(qPrintable(QStringLiteral("%1 de %2 carnês, %3 falhas")
                                               .arg(r.Processados).arg(esperados).arg(r.Falhas)));
        processados = r.Inscritos();
    }
    TFabrica<IJanelaProcesso>::Remover();
    state.SetItemsProcessed(state.iterations() * processados);
}

// The same debts as the inscription writes, bare: one read of every open
// instalment with its carnê and register, then four batches.
void BM_InscricaoLoteNua(benchmark::State &state, const TServidorBin *servidor)
{
    servidor->AbrirCopia();
    const int esperados = bin_CarnesIptu();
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
        for (const QString &modulo : {QStringLiteral("IPTU")}) {
            const bool iptu = modulo == QLatin1String("IPTU");
            parcelas[modulo] = QList<QVariantList>(1);
            carnesLidos[modulo] = QList<QVariantList>(1);
            QSqlQuery leitura(db);
            leitura.setForwardOnly(true);
            leitura.prepare(QStringLiteral("select P.REFERENCIAL, P.REFERENCIAL_CARNE, P.PARCELA, P.VENCIMENTO, P.VALOR, "
                                           "C.COMPETENCIA, C.TRIBUTO, C.AVISO, D.%2, CAD.%3 "
                                           "from %1_PARCELAS P join %1_CARNES C on C.REFERENCIAL = P.REFERENCIAL_CARNE "
                                           "join %4 D on D.REFERENCIAL = C.REFERENCIAL_DADOS "
                                           "join %5 CAD on CAD.REFERENCIAL = D.%6 "
                                           "where C.STATUS = ? and P.STATUS in (0, 1, 3, 7) and P.PARCELA > 0 "
                                           "order by P.REFERENCIAL_CARNE, P.REFERENCIAL")
                                .arg(modulo, iptu ? QStringLiteral("I000") : QStringLiteral("M000"),
                                     iptu ? QStringLiteral("I001") : QStringLiteral("M001"),
                                     iptu ? QStringLiteral("IPTU_DADOS_ANUAIS") : QStringLiteral("PONF_DADOS_ANUAIS"),
                                     iptu ? QStringLiteral("DRYX_IMOVEIS") : QStringLiteral("DRYX_MOBILIARIO"),
                                     iptu ? QStringLiteral("REFERENCIAL_IMOVEIS") : QStringLiteral("REFERENCIAL_MOBILIARIO")));
            leitura.addBindValue(2);
            if (!leitura.exec())
                state.SkipWithError(qPrintable(leitura.lastError().text()));
            int carneAtual = 0;
            double total = 0;
            QVariantList cabeca;
            auto fecharDivida = [&] {
                if (carneAtual == 0)
                    return;
                cabeca[7] = total;
                cabeca[8] = total;
                bin_Acrescentar(dividas, cabeca);
                carnesLidos[modulo][0].append(carneAtual);
                ++lidos;
            };
            while (leitura.next()) {
                const int carne = leitura.value(1).toInt();
                if (carne != carneAtual) {
                    fecharDivida();
                    carneAtual = carne;
                    total = 0;
                    ++d000;
                    cabeca = {d000, modulo, leitura.value(5).toString().left(4), QDate::currentDate(),
                              QStringLiteral("%1").arg(leitura.value(7).toInt(), 8, 10, QLatin1Char('0')),
                              leitura.value(9), QDateTime(bin_DataInscricao, QTime(0, 0)), 0.0, 0.0, ++d017,
                              leitura.value(8), leitura.value(6)};
                }
                const double valor = leitura.value(4).toDouble();
                total += valor;
                bin_Acrescentar(detalhes, {d000, leitura.value(0), leitura.value(2), leitura.value(3), valor, 0.0});
                parcelas[modulo][0].append(leitura.value(0));
            }
            fecharDivida();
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
        QSqlQuery carneIPTU(db);
        carneIPTU.prepare(QStringLiteral("update IPTU_CARNES set STATUS = 8 where REFERENCIAL = ?"));
        if (!bin_Lote(divida, dividas) || !bin_Lote(detalhe, detalhes)
            || !bin_Lote(parcelaIPTU, parcelas[QStringLiteral("IPTU")])
            || !bin_Lote(carneIPTU, carnesLidos[QStringLiteral("IPTU")]))
            state.SkipWithError(qPrintable(divida.lastError().text() + detalhe.lastError().text()));
        db.commit();
        carnes = lidos;
    }
    if (carnes != esperados)
        state.SkipWithError("a leitura nua não viu todos os carnês");
    state.SetItemsProcessed(state.iterations() * carnes);
}

TServidorBin bin_Firebird{bin_AbrirCopiaFirebird, 0};
TServidorBin bin_Postgres{bin_AbrirCopiaPostgres, 0};

void bin_Registrar(const char *nome, const TServidorBin &servidor)
{
    const std::string sufixo = std::string("/") + nome;
    benchmark::RegisterBenchmark(("BM_InscricaoLoteCarnes" + sufixo).c_str(), BM_InscricaoLoteCarnes, &servidor)
        ->Iterations(1)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_InscricaoLoteNua" + sufixo).c_str(), BM_InscricaoLoteNua, &servidor)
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
