// The monetary update of instalments against the engine's own speed, on an
// embedded Firebird file, and on PostgreSQL too when KOLT_TEST_PG names a
// server: the first KOLT_BENCH_DIVIDAS (100,000 when unset) open agreement
// instalments of the debt generator's set (1.6 times as many debts, kept
// as a template between runs) are
// searched into the list, corrected by an index of 1.1 and applied: one
// history row and one conditioned update per instalment, in one unit of
// work. The bare baseline reads the same instalments by a bare query and
// writes the same history rows and the same instalment columns by
// execBatch in one transaction. Program and bare runs alternate on fresh
// copies of the generated database, as ComparacaoBench.h runs them.
//   build/bench/bench/kolt_bench_atualizacao_monetaria [--verbose] [--filtro=TEXTO]
// The goal is the application within 3 times the bare baseline's time
// (read + write); "Pesquisar" is timed alone.

#include "AtualizacaoMonetaria.h"
#include "Banco.h"
#include "BancoGeradoBench.h"
#include "ComparacaoBench.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "GeradorDividas.h"
#include "FuncoesMatematicas.h"
#include "Info.h"
#include "ServidorBench.h"
#include "TabelasZEQ.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlError>
#include <QSqlQuery>

#include <functional>
#include <memory>
#include <string>

namespace {

constexpr quint32 bam_Semente = 1;

// The search's condition that keeps the first KOLT_BENCH_DIVIDAS open
// instalments: a key bound the program computes, never a clerk's text.
QString bam_Condicao()
{
    QSqlQuery consulta(QSqlDatabase::database(AliasPadrao, false));
    consulta.setForwardOnly(true);
    consulta.exec(QStringLiteral("select b.REFERENCIAL from KOLT_PARCELAS b join KOLT_CARNES f on f.REFERENCIAL = b.REFERENCIAL_CARNE "
                                 "where b.PARCELA > 0 and b.STATUS in (0, 3, 7) and f.STATUS > 0 and f.STATUS < 6 "
                                 "order by b.REFERENCIAL"));
    int ultima = 0;
    int lidas = 0;
    while (lidas < DividasBench() && consulta.next()) {
        ultima = consulta.value(0).toInt();
        ++lidas;
    }
    return QStringLiteral("b.REFERENCIAL <= %1").arg(ultima);
}

std::function<void()> bam_PesquisarParcelas()
{
    const QString condicao = bam_Condicao();
    return [condicao] {
        TAtualizacaoMonetaria atualizacao(QStringLiteral("KOLT"));
        atualizacao.Pesquisar(condicao, std::nullopt, std::nullopt);
    };
}

std::function<void()> bam_AplicarAtualizacao()
{
    // The search and the computation, before the clock, as the window
    // shows them before "Aplicar".
    auto atualizacao = std::make_shared<TAtualizacaoMonetaria>(QStringLiteral("KOLT"));
    atualizacao->Pesquisar(bam_Condicao(), std::nullopt, std::nullopt);
    TParametrosReajuste p;
    p.Indice = 1.1;
    p.Hoje = QDate(2025, 1, 10);
    atualizacao->Calcular(p);
    return [atualizacao] {
        atualizacao->Aplicar(QStringLiteral("Calculado = Sobre a parcela atual; Índice Multiplicador = 1,1000"), nullptr);
    };
}

bool bam_Lote(QSqlQuery &query, const QList<QVariantList> &colunas)
{
    for (int i = 0; i < colunas.size(); ++i)
        query.bindValue(i, colunas.at(i));
    return query.execBatch();
}

// The engine's floor: the same instalments read by a bare query, the same
// history rows and instalment columns written in one batch per table, in
// one transaction.
std::function<void()> bam_AtualizacaoNua()
{
    const QString condicao = bam_Condicao();
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    const QDateTime hoje(QDate(2025, 1, 10), QTime(0, 0));
    int linhas = 0;
    return [=]() mutable {
        db.transaction();
        QSqlQuery leitura(db);
        leitura.setForwardOnly(true);
        leitura.exec(QStringLiteral("select b.REFERENCIAL, b.VALOR, b.VL_ORIGINAL from KOLT_PARCELAS b "
                                    "join KOLT_CARNES f on f.REFERENCIAL = b.REFERENCIAL_CARNE "
                                    "where b.PARCELA > 0 and b.STATUS in (0, 3, 7) and f.STATUS > 0 and f.STATUS < 6 and ")
                     + condicao);
        QList<QVariantList> historico(7);
        QList<QVariantList> parcela(3);
        while (leitura.next()) {
            const double valor = leitura.value(1).toDouble();
            const double novo = RoundDec(valor * 1.1, 2);
            historico[0].append(leitura.value(0));
            historico[1].append(QStringLiteral("KOLT"));
            historico[2].append(hoje);
            historico[3].append(valor);
            historico[4].append(novo);
            historico[5].append(QStringLiteral("Calculado = Sobre a parcela atual; Índice Multiplicador = 1,1000"));
            historico[6].append(1);
            parcela[0].append(novo);
            parcela[1].append(leitura.value(2).isNull() ? QVariant(valor) : leitura.value(2));
            parcela[2].append(leitura.value(0));
        }
        leitura.finish();
        linhas = int(parcela[0].size());
        QSqlQuery escritaHistorico(db);
        escritaHistorico.prepare(QStringLiteral("insert into ZEQ_CORRECAO_PARCELA_HIST (IDPARCELA, MODULO, DTCORRECAO, VLPARCELA, "
                                                "VLCORRIGIDO, EXPRESSAO, ID_USUARIO) values (?, ?, ?, ?, ?, ?, ?)"));
        QSqlQuery escritaParcela(db);
        escritaParcela.prepare(QStringLiteral("update KOLT_PARCELAS set VALOR = ?, VL_ORIGINAL = ? where REFERENCIAL = ?"));
        if (!bam_Lote(escritaHistorico, historico) || !bam_Lote(escritaParcela, parcela))
            throw EKoltErro(escritaHistorico.lastError().text() + escritaParcela.lastError().text());
        escritaHistorico.finish();
        escritaParcela.finish();
        db.commit();
    };
}

// The generated set stands at the base schema: the history's key, trigger,
// index and user column come with the program's upgrade step.
void bam_Completar()
{
    TabelasZEQ::RenumerarCorrecoes();
}

} // namespace

int main(int argc, char **argv)
{
    return ExecutarComparacaoBench(argc, argv, {{{DividasBench() * 16 / 10, bam_Semente, false},
                                                 QStringLiteral("kolt_bench_am"),
                                                 {{"pesquisar_parcelas", bam_PesquisarParcelas, {}},
                                                  {"atualizacao_monetaria", bam_AplicarAtualizacao, bam_AtualizacaoNua}},
                                                 bam_Completar}});
}
