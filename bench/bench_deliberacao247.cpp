// The audit court's annexes against the engine's own speed, on an embedded
// Firebird file and on PostgreSQL too when KOLT_TEST_PG names a server.
// Annex VIII reads the whole debt, agreement and execution stock of a year;
// its bare baseline runs the same statements prepared and forward-only
// (the book-1 inscriptions, the executions filed in the year with their
// debts, the year's cancellations, the four sources of the year's payments
// and the revenue of the four account groups) and sums every value read.
// The other annexes read the other modules' tables, which the generated
// set leaves empty: they are timed alone, without a bare side.
// Program and bare runs alternate on fresh copies of the generated
// database, as ComparacaoBench.h runs them.
//   build/bench/bench/kolt_bench_deliberacao247 [--verbose] [--filtro=TEXTO]
// KOLT_BENCH_DIVIDAS sets how many debts the generator makes (100,000 when unset).

#include "AcoesDividaBench.h"
#include "Banco.h"
#include "BancoGeradoBench.h"
#include "BancoSQL.h"
#include "ComparacaoBench.h"
#include "Deliberacao247.h"
#include "CatalogoBanco.h"
#include "Excecoes.h"
#include "LeituraNuaBench.h"
#include "TabelasZEQ.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr quint32 bdel_Semente = 23;

// The year of the generated payments and filings: the latest year an
// agreement instalment was paid, else this year.
int bdel_Ano = 0;

void bdel_Preparar()
{
    // Annex IV reads the common tax module's exemptions.
    if (!ExisteTabela(AliasPadrao, QStringLiteral("IPTU_ISENTO_IMUNE")))
        TabelasZEQ::IsencoesImunidades();
    const QVariant data = ValorUnicoSQL(AliasPadrao, QStringLiteral("select max(DATA_PAGTO) from KOLT_PARCELAS"), {});
    bdel_Ano = data.isNull() ? QDate::currentDate().year() : data.toDateTime().date().year();
}

std::function<void()> bdel_AnexoVIII()
{
    const int ano = bdel_Ano;
    return [ano] {
        const Deliberacao247::TRelDeliberacao247 relatorio(ano, QString());
        const QList<Deliberacao247::TLinhaAnexoVIII> linhas = relatorio.LinhasAnexoVIII();
        benchmark::DoNotOptimize(linhas.size());
    };
}

std::function<void()> bdel_AnexoVIIINu()
{
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    const QDateTime inicio(QDate(bdel_Ano, 1, 1), QTime(0, 0));
    const QDateTime fim(QDate(bdel_Ano, 12, 31), QTime(23, 59, 59));
    return [db, inicio, fim]() mutable {
        const QString pagas = QStringLiteral("p.STATUS in (4, 5, 12) and p.DATA_PAGTO between ? and ? and p.VLR_PAGO > 0");
        const QString divida = QStringLiteral("d.D009, d.D016, d.D020, t.MODULO");
        const QString tributo = QStringLiteral("left join ZEQ_TRIBUTOS t on t.TRIBUTO = d.D020 ");
        const QVariantList ano{inicio, fim};
        const QList<std::pair<QString, QVariantList>> leituras = {
            {QStringLiteral("select d.D001, d.D020, d.D009 from KOLT_LDIVIDA d where d.D002 = 1 and d.D006 < ?"),
             {QDateTime(QDate(2019, 3, 15), QTime(0, 0))}},
            {QStringLiteral("select e.ID_EXECUCAO, e.VL_AJUIZADO, d.D009, d.D020, t.MODULO from KOLT_EXECUCAO e "
                            "join KOLT_LDIVIDA d on d.ID_EXECUCAO = e.ID_EXECUCAO ")
                 + tributo + QStringLiteral("where e.DT_RETORNO_FORUM between ? and ?"),
             ano},
            {QStringLiteral("select d.D001, d.D020, coalesce(d.D009, 0) + coalesce(d.D034, 0) + coalesce(d.D035, 0) "
                            "+ coalesce(d.D036, 0), (select count(1) from UVE_OCORRENCIAS o where o.REF_ORIGEM = d.D000 "
                            "and o.ID_TP_OCORRENCIA = 64) from KOLT_LDIVIDA d where d.D029 = 4 and d.D039 between ? and ?"),
             ano},
            {QStringLiteral("select p.REFERENCIAL, p.VLR_PAGO, %1 from KOLT_PARCELAS p "
                            "join KOLT_LDIVIDA d on d.D012 = p.REFERENCIAL_CARNE %2where %3")
                 .arg(divida, tributo, pagas),
             ano},
            {QStringLiteral("select p.REFERENCIAL, p.VLR_PAGO, %1 from KOLT_PARCELAS p "
                            "join KOLT_CARNES c on c.REFERENCIAL = p.REFERENCIAL_CARNE "
                            "join KOLT_LDIVIDA d on d.D012 = c.CARNE_ANTERIOR %2where %3")
                 .arg(divida, tributo, pagas),
             ano},
            {QStringLiteral("select p.REFERENCIAL, p.VLR_PAGO, %1, "
                            "case when d.D012 is null or d.D012 <> p.REFERENCIAL_CARNE then 1 else 0 end "
                            "from KOLT_PARCELAS p join KOLT_ACORDOS_HISTORICO h on h.REF_ACORDO = p.REFERENCIAL_CARNE "
                            "join KOLT_LDIVIDA d on d.D000 = h.REF_DIVIDA %2where %3")
                 .arg(divida, tributo, pagas),
             ano},
            {QStringLiteral("select det.REFERENCIAL, g.VALOR_PAGO, %1 from ZEQ_LOTE_PARCELAS g "
                            "join ZEQ_LOTE_PARCELAS_DET det on det.REF_LOTE = g.REFERENCIAL "
                            "join KOLT_LDIVIDA d on d.D000 = det.REF_ORIGEM %2"
                            "where g.DTPAGTO between ? and ? and det.TIPO = 1 and det.MODULO = 'KOLT'")
                 .arg(divida, tributo),
             ano},
        };
        double soma = 0;
        qsizetype linhas = 0;
        for (const auto &[sql, valores] : leituras) {
            MostrarSentencaNua(sql);
            LerNua(db, sql, valores, soma, linhas);
        }
        // The revenue of the four account groups.
        for (int grupo = 0; grupo < 4; ++grupo) {
            const QString receita = QStringLiteral(
                "select sum(a.VL_MOVIMENTO) from LUV_CAIXA_MOVIMENTO a join LUV_FICHA a1 on a1.ID_FICHA = a.ID_FICHA "
                "join LUV_PLANO_CONTA a2 on a2.ID_PLANO_CONTA = a1.ID_PLANO_CONTA where a.ID_TP_CAIXA_MOVIMENTO = 1 "
                "and a.DT_MOVIMENTO between ? and ? and a.CP_ANO = ? and a.ID_ST_LANCAMENTO_CAIXA = 1 "
                "and a1.ID_TP_NATUREZA = 1 and a2.ID_TP_NATUREZA = 1 and a2.ID_TP_DIVIDA_ATIVA <> 0 "
                "and a2.CD_PLANO_CONTA in ('%1')").arg(grupo);
            MostrarSentencaNua(receita);
            LerNua(db, receita, {inicio, fim, inicio.date().year()}, soma, linhas);
        }
        benchmark::DoNotOptimize(soma);
        if (linhas == 0)
            throw EKoltErro(QStringLiteral("a leitura nua não leu linhas"));
    };
}

// The annexes of the other modules, as tables (no PDF).
std::function<void()> bdel_OutrosAnexos()
{
    const int ano = bdel_Ano;
    return [ano] {
        const Deliberacao247::TRelDeliberacao247 relatorio(ano, QString());
        qsizetype linhas = relatorio.AnexoI().Linhas.size() + relatorio.AnexoII().Linhas.size()
                           + relatorio.AnexoIII().Linhas.size() + relatorio.AnexoIV().Linhas.size()
                           + relatorio.AnexoVI().Linhas.size() + relatorio.AnexoVII().Linhas.size()
                           + relatorio.AnexoXI().Linhas.size();
        benchmark::DoNotOptimize(linhas);
    };
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication aplicacao(argc, argv);
    TOpcoesGerador opcoes;
    opcoes.Dividas = DividasBench();
    opcoes.Semente = bdel_Semente;
    opcoes.Execucoes = true;
    return CompararAcoesBench(argc, argv, opcoes, QStringLiteral("kolt_bench_deliberacao247"),
                              {{"anexo_viii", bdel_AnexoVIII, bdel_AnexoVIIINu},
                               {"outros_anexos", bdel_OutrosAnexos, {}}},
                              bdel_Preparar);
}
