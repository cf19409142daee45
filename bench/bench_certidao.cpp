// The certificate search ("&Processar") of a person against the engine's own
// speed, on an embedded Firebird file and on PostgreSQL too when KOLT_TEST_PG
// names a server. Beside the generator's set, the person holds 1,000 register
// debts (800 open, 200 in 20 agreements of 10 overdue instalments) and 1,000
// open overdue property-tax instalments (100 carnês of 10). The search runs
// as the window runs it (every box checked, as for a person); the bare
// baseline reads the same rows with three prepared forward-only queries and
// values each row that has a carnê with CalculaValores, as the search does.
// Each starts from its own copy of the generated database.
//   ninja -C build/rel kolt_bench_certidao && build/rel/bench/kolt_bench_certidao
// items_per_second is the number of rows found per second of wall-clock time.
// KOLT_BENCH_DIVIDAS sets how many debts the generator makes (100,000 when unset).

#include "AcoesDividaBench.h"
#include "Banco.h"
#include "BancoGeradoBench.h"
#include "BancoSQL.h"
#include "Certidao.h"
#include "Excecoes.h"
#include "ValoresParcela.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>

#include <benchmark/benchmark.h>

namespace {

constexpr quint32 bcert_Semente = 7;
constexpr int bcert_Abertas = 800;
constexpr int bcert_Acordos = 20;
constexpr int bcert_ParcelasAcordo = 10;
constexpr int bcert_Carnes = 100;
constexpr int bcert_ParcelasCarne = 10;
const QString bcert_Tributo = QStringLiteral("Q9");

int bcert_Pessoa = 0;

int bcert_Proxima(QSqlDatabase &db, const QString &tabela, const QString &campo)
{
    QSqlQuery q(db);
    q.exec(QStringLiteral("select coalesce(max(%1), 0) + 1 from %2").arg(campo, tabela));
    q.next();
    return q.value(0).toInt();
}

void bcert_Lote(QSqlDatabase &db, const QString &sql, const QList<QVariantList> &colunas)
{
    if (!LoteNuo(db, sql, colunas))
        throw EKoltErro(QStringLiteral("Falha ao preparar os dados: ") + sql);
}

// The person, the tribute, the debts, the agreements and the property-tax
// carnês, written bare in one transaction.
void bcert_Preparar()
{
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    db.transaction();
    QSqlQuery q(db);
    q.exec(QStringLiteral("delete from ZEQ_TRIBUTOS where TRIBUTO = '%1'").arg(bcert_Tributo));
    q.exec(QStringLiteral("insert into ZEQ_TRIBUTOS (TRIBUTO, MODULO, DESCRICAO, NATUREZA_COBRANCA) "
                          "values ('%1', 'IPTU', 'Imposto da certidão', 0)")
               .arg(bcert_Tributo));
    bcert_Pessoa = bcert_Proxima(db, QStringLiteral("ROJ_PESSOA"), QStringLiteral("ID_PESSOA"));
    q.exec(QStringLiteral("insert into ROJ_PESSOA (ID_PESSOA, NOME_RAZAO) values (%1, 'Contribuinte da certidão')")
               .arg(bcert_Pessoa));
    const QDate hoje = QDate::currentDate();

    // The agreements: carnês of the register and their overdue instalments.
    const int carneAcordo = bcert_Proxima(db, QStringLiteral("KOLT_CARNES"), QStringLiteral("REFERENCIAL"));
    const int parcelaAcordo = bcert_Proxima(db, QStringLiteral("KOLT_PARCELAS"), QStringLiteral("REFERENCIAL"));
    QVariantList carnes, parcelas, carnesParcela, numeros, vencimentos;
    for (int a = 0; a < bcert_Acordos; ++a) {
        carnes.append(carneAcordo + a);
        for (int p = 1; p <= bcert_ParcelasAcordo; ++p) {
            parcelas.append(parcelaAcordo + a * bcert_ParcelasAcordo + p - 1);
            carnesParcela.append(carneAcordo + a);
            numeros.append(p);
            vencimentos.append(QDateTime(hoje.addMonths(-12 + p), QTime(0, 0)));
        }
    }
    bcert_Lote(db, QStringLiteral("insert into KOLT_CARNES (REFERENCIAL, TRIBUTO, STATUS, DEVEDOR) values (?, '00', 2, ?)"),
               {carnes, ColunaRepetida(bcert_Pessoa, carnes.size())});
    bcert_Lote(db, QStringLiteral("insert into KOLT_PARCELAS (REFERENCIAL, REFERENCIAL_CARNE, PARCELA, VENCIMENTO, VALOR, "
                                  "STATUS) values (?, ?, ?, ?, 50, 0)"),
               {parcelas, carnesParcela, numeros, vencimentos});

    // The register debts: open ones, and ten in each agreement.
    const int divida = bcert_Proxima(db, QStringLiteral("KOLT_LDIVIDA"), QStringLiteral("D000"));
    const int total = bcert_Abertas + bcert_Acordos * 10;
    QVariantList chaves, status, acordos;
    for (int i = 0; i < total; ++i) {
        chaves.append(divida + i);
        const bool emAcordo = i >= bcert_Abertas;
        status.append(emAcordo ? 1 : 0);
        acordos.append(emAcordo ? QVariant(carneAcordo + (i - bcert_Abertas) / 10) : QVariant(QMetaType::fromType<int>()));
    }
    bcert_Lote(db, QStringLiteral("insert into KOLT_LDIVIDA (D000, D001, D004, D009, D010, D011, D012, D019, D020, D028, "
                                  "D029, D037, D044, D022) values (?, 'IPTU', '2020', 120, 120, ?, ?, 'CERT-1', ?, '2020', ?, "
                                  "'001', 'S', ?)"),
               {chaves, ColunaRepetida(bcert_Pessoa, total), acordos, ColunaRepetida(bcert_Tributo, total), status,
                ColunaRepetida(QDateTime(hoje.addYears(-1), QTime(0, 0)), total)});

    // The property-tax carnês of the person, every instalment overdue.
    const int dados = bcert_Proxima(db, QStringLiteral("IPTU_DADOS_ANUAIS"), QStringLiteral("REFERENCIAL"));
    const int carneIptu = bcert_Proxima(db, QStringLiteral("IPTU_CARNES"), QStringLiteral("REFERENCIAL"));
    const int parcelaIptu = bcert_Proxima(db, QStringLiteral("IPTU_PARCELAS"), QStringLiteral("REFERENCIAL"));
    QVariantList chavesDados, chavesCarne, pIptu, pCarne, pNumero, pVencimento;
    for (int c = 0; c < bcert_Carnes; ++c) {
        chavesDados.append(dados + c);
        chavesCarne.append(carneIptu + c);
        for (int p = 1; p <= bcert_ParcelasCarne; ++p) {
            pIptu.append(parcelaIptu + c * bcert_ParcelasCarne + p - 1);
            pCarne.append(carneIptu + c);
            pNumero.append(p);
            pVencimento.append(QDateTime(hoje.addMonths(-11 + p - 1).addDays(-1), QTime(0, 0)));
        }
    }
    bcert_Lote(db, QStringLiteral("insert into IPTU_DADOS_ANUAIS (REFERENCIAL, I000, COMPETENCIA, I001) "
                                  "values (?, 'CERT-1', '2024', ?)"),
               {chavesDados, ColunaRepetida(bcert_Pessoa, chavesDados.size())});
    bcert_Lote(db, QStringLiteral("insert into IPTU_CARNES (REFERENCIAL, REFERENCIAL_DADOS, TRIBUTO, COMPETENCIA, STATUS, "
                                  "DEVEDOR) values (?, ?, ?, '2024', 2, ?)"),
               {chavesCarne, chavesDados, ColunaRepetida(bcert_Tributo, chavesCarne.size()),
                ColunaRepetida(bcert_Pessoa, chavesCarne.size())});
    bcert_Lote(db, QStringLiteral("insert into IPTU_PARCELAS (REFERENCIAL, REFERENCIAL_CARNE, PARCELA, VENCIMENTO, VALOR, "
                                  "STATUS) values (?, ?, ?, ?, 80, 0)"),
               {pIptu, pCarne, pNumero, pVencimento});
    db.commit();
    for (const char *codigo : {"DBTOIMOB", "DBTOMOBI", "DEBTOBLQ", "DEBTOZOC", "POSEFNEG", "VINCENDA", "TOLERAR"})
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = '%1'")
                                     .arg(QLatin1String(codigo)),
                    {});
}

void BM_ProcessarPessoa(benchmark::State &state, const TServidorAcaoBench *servidor)
{
    servidor->AbrirCopia();
    bcert_Preparar();
    const TParametrosCertidao parametros = TParametrosCertidao::Ler();
    TPesquisaCertidao pesquisa(parametros);
    const TOpcoesCertidao opcoes =
        TOpcoesCertidao::DoSistema(TSistemaCertidao::Pessoas, QString::number(bcert_Pessoa), parametros);
    for (auto _ : state) {
        try {
            pesquisa.Pesquisar(opcoes);
        } catch (const EKoltErro &erro) {
            state.SkipWithError(qPrintable(erro.Mensagem()));
        }
    }
    state.counters["linhas"] = static_cast<double>(pesquisa.Resultados().size());
    state.SetItemsProcessed(state.iterations() * pesquisa.Resultados().size());
}

// The same rows read bare, those with a carnê valued.
// A bare forward-only read of a prepared statement: the instalment key of
// each row (column 1) when valorar, else column 1's value summed. False with
// the server's message when it fails.
bool bcert_LerNuo(QSqlDatabase &db, const QString &sql, const QVariantList &valores, QList<int> &parcelas,
                  double &soma, qsizetype &linhas, QString &erro)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        erro = q.lastError().text();
        return false;
    }
    for (const QVariant &valor : valores)
        q.addBindValue(valor);
    if (!q.exec()) {
        erro = q.lastError().text();
        return false;
    }
    while (q.next()) {
        ++linhas;
        if (q.value(0).isNull())
            soma += q.value(1).toDouble();
        else
            parcelas.append(q.value(1).toInt());
    }
    return true;
}

// The same rows read bare, those with a carnê valued afterwards.
void BM_LeituraNuaCertidao(benchmark::State &state, const TServidorAcaoBench *servidor)
{
    servidor->AbrirCopia();
    bcert_Preparar();
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    const QDate hoje = QDate::currentDate();
    const QDateTime corte(hoje, QTime(0, 0));
    qsizetype linhas = 0;
    for (auto _ : state) {
        linhas = 0;
        double soma = 0;
        QList<int> carnesAcordo, acordos, iptu;
        QString erro;
        const bool lidas =
            bcert_LerNuo(db,
                         QStringLiteral("select c.D012, c.D010, c.D004, c.D020, t.DESCRICAO, c.D011, p.NOME_RAZAO, c.D019 "
                                        "from KOLT_LDIVIDA c inner join ZEQ_TRIBUTOS t on t.TRIBUTO = c.D020 "
                                        "left join ROJ_PESSOA p on p.ID_PESSOA = c.D011 where c.D011 = ? and c.D029 = 0"),
                         {bcert_Pessoa}, acordos, soma, linhas, erro)
            && bcert_LerNuo(db,
                            QStringLiteral("select distinct c.D012, c.D012 from KOLT_LDIVIDA c where c.D011 = ? "
                                           "and c.D029 = 1"),
                            {bcert_Pessoa}, carnesAcordo, soma, linhas, erro)
            && bcert_LerNuo(db,
                            QStringLiteral("select b.REFERENCIAL, pa.REFERENCIAL, pa.PARCELA, pa.VENCIMENTO, pa.VALOR, "
                                           "t.DESCRICAO from IPTU_DADOS_ANUAIS a inner join IPTU_CARNES b "
                                           "on b.REFERENCIAL_DADOS = a.REFERENCIAL inner join IPTU_PARCELAS pa "
                                           "on pa.REFERENCIAL_CARNE = b.REFERENCIAL inner join ZEQ_TRIBUTOS t "
                                           "on t.TRIBUTO = b.TRIBUTO where a.I001 = ? and pa.VENCIMENTO < ? "
                                           "and pa.STATUS in (0, 3, 7, 13)"),
                            {bcert_Pessoa, corte}, iptu, soma, linhas, erro);
        if (!lidas) {
            state.SkipWithError(qPrintable(erro));
            break;
        }
        // The overdue instalments of each agreement, one prepared statement.
        linhas -= carnesAcordo.size();
        QSqlQuery parcelas(db);
        parcelas.setForwardOnly(true);
        parcelas.prepare(QStringLiteral("select REFERENCIAL, VENCIMENTO, VALOR from KOLT_PARCELAS where REFERENCIAL_CARNE = ? "
                                        "and STATUS in (0, 3, 7, 13) and VENCIMENTO < ?"));
        for (int carne : std::as_const(carnesAcordo)) {
            parcelas.bindValue(0, carne);
            parcelas.bindValue(1, corte);
            parcelas.exec();
            while (parcelas.next()) {
                acordos.append(parcelas.value(0).toInt());
                ++linhas;
            }
        }
        for (int parcela : std::as_const(acordos))
            soma += CalculaValores(QStringLiteral("KOLT"), hoje, parcela).Atualizado;
        for (int parcela : std::as_const(iptu))
            soma += CalculaValores(QStringLiteral("IPTU"), hoje, parcela).Atualizado;
        benchmark::DoNotOptimize(soma);
    }
    state.counters["linhas"] = static_cast<double>(linhas);
    state.SetItemsProcessed(state.iterations() * linhas);
}

// A search only reads: each runs five times on its copy, by the wall clock.
void bcert_Registrar(const std::string &nome, const TServidorAcaoBench &servidor)
{
    using TFuncao = void (*)(benchmark::State &, const TServidorAcaoBench *);
    const std::pair<std::string, TFuncao> medidas[] = {{"BM_ProcessarPessoa/", &BM_ProcessarPessoa},
                                                       {"BM_LeituraNuaCertidao/", &BM_LeituraNuaCertidao}};
    for (const auto &[titulo, funcao] : medidas)
        benchmark::RegisterBenchmark((titulo + nome).c_str(), funcao, &servidor)
            ->Iterations(5)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char **argv)
{
    return ExecutarAcaoBench(argc, argv, bcert_Semente, QStringLiteral("kolt_bench_certidao"), bcert_Registrar);
}
