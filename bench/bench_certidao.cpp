// The certificate search ("&Processar") of a person against the engine's own
// speed, on an embedded Firebird file and on PostgreSQL too when KOLT_TEST_PG
// names a server. Beside the generator's set, its certificate option gives
// the person 1,000 register debts (800 open, 200 in 20 agreements of 10
// overdue instalments) and 1,000 open overdue property-tax instalments (100
// carnês of 10; GeradorCertidao.h). The search runs as the window runs it
// (every box checked, as for a person); the bare baseline reads the same
// rows with three prepared forward-only queries and values each row that has
// a carnê with CalculaValores, as the search does.
// Program and bare runs alternate on fresh copies of the generated
// database, as ComparacaoBench.h runs them.
//   build/bench/bench/kolt_bench_certidao [--verbose] [--filtro=TEXTO]
// KOLT_BENCH_DIVIDAS sets how many debts the generator makes (100,000 when unset).

#include "AcoesDividaBench.h"
#include "Banco.h"
#include "BancoGeradoBench.h"
#include "BancoSQL.h"
#include "Certidao.h"
#include "Excecoes.h"
#include "GeradorCertidao.h"
#include "LeituraNuaBench.h"
#include "ValoresParcela.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTime>

#include <benchmark/benchmark.h>

namespace {

constexpr quint32 bcert_Semente = 7;

int bcert_Pessoa = 0;

// On each copy: the generated person, and the parameters left to their
// defaults (every box as for a person; no tolerance).
void bcert_Preparar()
{
    bcert_Pessoa = PessoaCertidaoGerada(AliasPadrao);
    if (bcert_Pessoa == 0)
        throw EKoltErro(QStringLiteral("O conjunto gerado não tem a pessoa da certidão."));
    for (const char *codigo : {"DBTOIMOB", "DBTOMOBI", "DEBTOBLQ", "DEBTOZOC", "POSEFNEG", "VINCENDA", "TOLERAR"})
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = :P"),
                    {{QStringLiteral("P"), QString::fromLatin1(codigo)}});
}

std::function<void()> bcert_ProcessarPessoa()
{
    const TParametrosCertidao parametros = TParametrosCertidao::Ler();
    TPesquisaCertidao pesquisa(parametros);
    const TOpcoesCertidao opcoes =
        TOpcoesCertidao::DoSistema(TSistemaCertidao::Pessoas, QString::number(bcert_Pessoa), parametros);
    return [=]() mutable {
        pesquisa.Pesquisar(opcoes);
    };
}

// A bare read of a prepared statement: the instalment key of each row
// (column 1) when it has a carnê (column 0), else column 1's value summed.
void bcert_LerNua(QSqlDatabase &db, const QString &sql, const QVariantList &valores, QList<int> &parcelas,
                  double &soma, qsizetype &linhas)
{
    QSqlQuery q(db);
    PrepararLeituraNua(q, sql);
    ExecutarLeituraNua(q, valores);
    while (q.next()) {
        ++linhas;
        if (q.value(0).isNull())
            soma += q.value(1).toDouble();
        else
            parcelas.append(q.value(1).toInt());
    }
}

// The same rows read bare, those with a carnê valued afterwards.
std::function<void()> bcert_LeituraNuaCertidao()
{
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    const QDate hoje = QDate::currentDate();
    const QDateTime corte(hoje, QTime(0, 0));
    qsizetype linhas = 0;
    return [=]() mutable {
        linhas = 0;
        double soma = 0;
        QList<int> carnesAcordo, acordos, iptu;
        bcert_LerNua(db,
                     QStringLiteral("select c.D012, c.D010, c.D004, c.D020, t.DESCRICAO, c.D011, p.NOME_RAZAO, c.D019 "
                                    "from KOLT_LDIVIDA c inner join ZEQ_TRIBUTOS t on t.TRIBUTO = c.D020 "
                                    "left join ROJ_PESSOA p on p.ID_PESSOA = c.D011 where c.D011 = ? and c.D029 = 0"),
                     {bcert_Pessoa}, acordos, soma, linhas);
        bcert_LerNua(db,
                     QStringLiteral("select distinct c.D012, c.D012 from KOLT_LDIVIDA c where c.D011 = ? "
                                    "and c.D029 = 1"),
                     {bcert_Pessoa}, carnesAcordo, soma, linhas);
        bcert_LerNua(db,
                     QStringLiteral("select b.REFERENCIAL, pa.REFERENCIAL, pa.PARCELA, pa.VENCIMENTO, pa.VALOR, "
                                    "t.DESCRICAO from IPTU_DADOS_ANUAIS a inner join IPTU_CARNES b "
                                    "on b.REFERENCIAL_DADOS = a.REFERENCIAL inner join IPTU_PARCELAS pa "
                                    "on pa.REFERENCIAL_CARNE = b.REFERENCIAL inner join ZEQ_TRIBUTOS t "
                                    "on t.TRIBUTO = b.TRIBUTO where a.I001 = ? and pa.VENCIMENTO < ? "
                                    "and pa.STATUS in (0, 3, 7, 13)"),
                     {bcert_Pessoa, corte}, iptu, soma, linhas);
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
        if (linhas == 0)
            throw EKoltErro(QStringLiteral("a leitura nua não leu linhas"));
    };
}

} // namespace

int main(int argc, char **argv)
{
    TOpcoesGerador opcoes;
    opcoes.Semente = bcert_Semente;
    opcoes.Certidao = true;
    return CompararAcoesBench(argc, argv, opcoes, QStringLiteral("kolt_bench_certidao"),
                              {{"certidao_pessoa", bcert_ProcessarPessoa, bcert_LeituraNuaCertidao}}, bcert_Preparar);
}
