// The automatic posting of instalments against the engine's own speed, on
// an embedded Firebird file, and on PostgreSQL too when KOLT_TEST_PG names a
// server: 100,000 open instalments of the debt generator's origin carnês
// (its set with the carnês to inscribe, kept as a template between runs)
// are posted one by one with BaixarParcela's short form (status 5), as the
// bank-return import posts them, confirmed in units of 1,000 as a batch
// confirms; then the same instalments and their carnês are read by a bare
// query and the same columns written by execBatch in one transaction (the
// bare baseline). The two alternate on fresh copies of the generated
// database, as ComparacaoBench.h runs them.
//   ninja -C build/rel kolt_bench_baixa_parcela && build/rel/bench/kolt_bench_baixa_parcela [--verbose]
// The goal is the posting within 3 times the bare baseline's time (read +
// write). KOLT_BENCH_DIVIDAS sets how many debts are generated and how many
// instalments are posted (100,000 when unset).
// The generated templates are kept in KOLT_BENCH_MODELOS (the system's
// temporary folder when unset).

#include "BaixaParcela.h"
#include "Banco.h"
#include "BancoGeradoBench.h"
#include "BancoSQL.h"
#include "ComparacaoBench.h"
#include "Excecoes.h"
#include "GeradorDividas.h"
#include "Info.h"
#include "ModeloGerado.h"
#include "SentencasPreparadas.h"
#include "ServidorBench.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlError>
#include <QSqlQuery>

#include <functional>
#include <string>

namespace {

constexpr quint32 bbp_Semente = 1;
constexpr int bbp_PorUnidade = 1000;

// The open instalments of the origin carnês, the first ones by key, with
// their values: what the bank paid.
struct TParcelaAberta
{
    int Referencial;
    double Valor;
};

QList<TParcelaAberta> bbp_ParcelasAbertas(int quantas)
{
    QSqlQuery consulta(QSqlDatabase::database(AliasPadrao, false));
    consulta.setForwardOnly(true);
    consulta.exec(QStringLiteral("select REFERENCIAL, VALOR from IPTU_PARCELAS where STATUS = 0 order by REFERENCIAL"));
    QList<TParcelaAberta> parcelas;
    while (consulta.next() && parcelas.size() < quantas)
        parcelas.append({consulta.value(0).toInt(), consulta.value(1).toDouble()});
    if (parcelas.size() < quantas)
        throw EKoltErro(QStringLiteral("o modelo tem menos parcelas em aberto que o pedido"));
    return parcelas;
}

// The posting of the instalments one by one, confirmed in units of 1,000.
std::function<void()> bbp_Baixar()
{
    const QList<TParcelaAberta> parcelas = bbp_ParcelasAbertas(DividasBench());
    return [parcelas] {
        const QDate pagamento(2024, 7, 15);
        for (qsizetype i = 0; i < parcelas.size(); i += bbp_PorUnidade) {
            TTransacao unidade(AliasPadrao);
            for (qsizetype j = i; j < qMin(parcelas.size(), i + bbp_PorUnidade); ++j)
                BaixarParcela(QStringLiteral("IPTU"), parcelas[j].Referencial, pagamento, parcelas[j].Valor, QString(),
                              -1, -1);
            unidade.Confirmar();
        }
    };
}

// The engine's floor: the same instalments and their carnês read by a bare
// query, the same columns written in one batch per table, in one
// transaction.
std::function<void()> bbp_BaixaNua()
{
    const QList<TParcelaAberta> parcelas = bbp_ParcelasAbertas(DividasBench());
    const int ultima = parcelas.isEmpty() ? 0 : parcelas.last().Referencial;
    return [ultima] {
        QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
        const QDateTime pagamento(QDate(2024, 7, 15), QTime(0, 0));
        db.transaction();
        const QString sql = QStringLiteral("select P.REFERENCIAL, P.REFERENCIAL_CARNE, P.PARCELA, P.STATUS, P.VALOR, "
                                           "C.STATUS from IPTU_PARCELAS P join IPTU_CARNES C on C.REFERENCIAL = "
                                           "P.REFERENCIAL_CARNE where P.STATUS = 0 and P.REFERENCIAL <= ? order by "
                                           "P.REFERENCIAL");
        MostrarSentencaNua(sql);
        QSqlQuery leitura(db);
        leitura.setForwardOnly(true);
        leitura.prepare(sql);
        leitura.addBindValue(ultima);
        if (!leitura.exec())
            throw EKoltErro(leitura.lastError().text());
        QList<QVariantList> parcela(4);
        QList<QVariantList> carne(2);
        while (leitura.next()) {
            parcela[0].append(pagamento);
            parcela[1].append(leitura.value(4));
            parcela[2].append(5);
            parcela[3].append(leitura.value(0));
            carne[0].append(10);
            carne[1].append(leitura.value(1));
        }
        leitura.finish();
        TEscritaNua escrita(db);
        escrita.Lote(QStringLiteral("update IPTU_PARCELAS set DATA_PAGTO = ?, VLR_PAGO = ?, STATUS = ? where REFERENCIAL = ?"),
                     parcela);
        escrita.Lote(QStringLiteral("update IPTU_CARNES set STATUS = ? where REFERENCIAL = ?"), carne);
        if (!escrita.Erro().isEmpty())
            throw EKoltErro(escrita.Erro());
        db.commit();
    };
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    InicializarFramework();
    Info.Modulo = QStringLiteral("KOLT");
    Info.Competencia = QString(QLatin1String(""));

    const TBancoGeradoBench banco(TOpcoesGerador{DividasBench(), bbp_Semente, true}, QStringLiteral("kolt_bench_bp"));
    return CompararCasosBench(argc, argv, banco, {{"baixa_parcela", bbp_Baixar, bbp_BaixaNua}});
}
