// The receipts, the receipts by tribute, the debts to be filed and the
// agreements by carnê type over the whole generated stock, against the
// engine's own speed, on an embedded Firebird file and on PostgreSQL too
// when KOLT_TEST_PG names a server. The generator's set has its execution
// data and its report option (guides, postings and bank movements,
// GeradorRelatorios.h).
//   - baixas_analitico: the analytic receipts of every payment date; bare,
//     the paid instalments and guides read by prepared forward-only
//     queries plus the same CalculaValores calls, one per row.
//   - baixas_sintetico: the synthetic receipts; bare, the same paid rows.
//   - recebimentos_tributo: the detailed receipts by tribute of the four
//     origins; bare, the paid instalments with their carnês' flags and
//     accounts and the guides with their account lines.
//   - dividas_ajuizar: the roll of IPTU's most common year of collection,
//     accumulated up to the last year; bare, the debts of that year and the
//     debts whose values they accumulate.
//   - acordos_tipo: every agreement by carnê type; bare, the agreement
//     debts and the instalments of their carnês.
//   - baixas_exportacao: the export's rows of every payment date written
//     to an xlsx workbook; bare, the analytic's bare reads and calls.
//   - baixas_analitico_pdf: the analytic receipts of the year with the most
//     payments, printed; bare, the same rows read and valued, then the
//     plain list of the same page count (ListaLayoutBench.h) printed.
// Program and bare runs alternate on fresh copies of the generated
// database, as ComparacaoBench.h runs them.
//   build/bench/bench/kolt_bench_recebimentos [--verbose] [--filtro=TEXTO]
// KOLT_BENCH_DIVIDAS sets how many debts the generator makes (100,000 when unset).

#include "AcoesDividaBench.h"
#include "Banco.h"
#include "BancoGeradoBench.h"
#include "Excecoes.h"
#include "ExportaGrade.h"
#include "ImpressaoRelatorioBench.h"
#include "LeituraNuaBench.h"
#include "Q_TipoCarne.h"
#include "Rel_Baixas.h"
#include "Rel_Recebimentos.h"
#include "ValoresParcela.h"
#include "relDividasAgrupadasPorAno.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr quint32 brec_Semente = 11;
const QDate brec_Inicio(1990, 1, 1);
const QDate brec_Fim(2040, 12, 31);
int brec_AnoIni = 0;
int brec_AnoFim = 0;
int brec_AnoPagamentos = 0;

void brec_Preparar()
{
    TConsulta ano(AliasPadrao);
    ano.Preparar(QStringLiteral("select D004, count(*) from KOLT_LDIVIDA where D001 = 'IPTU' and D016 = 'N' and D029 = 0 "
                                "group by D004 order by 2 desc, 1"));
    ano.Executar();
    if (!ano.Proximo())
        throw EKoltErro(QStringLiteral("O conjunto gerado não tem dívidas abertas de IPTU."));
    brec_AnoIni = ano.Valor(0).toString().trimmed().toInt();
    brec_AnoFim = brec_AnoIni + 3;
    TConsulta pagamentos(AliasPadrao);
    pagamentos.Preparar(QStringLiteral("select extract(year from DATA_PAGTO), count(*) from KOLT_PARCELAS "
                                       "where STATUS in (4, 5, 12) and DATA_PAGTO is not null group by 1 order by 2 desc, 1"));
    pagamentos.Executar();
    if (!pagamentos.Proximo())
        throw EKoltErro(QStringLiteral("O conjunto gerado não tem parcelas pagas."));
    brec_AnoPagamentos = pagamentos.Valor(0).toInt();
}

QVariantList brec_Periodo()
{
    return {QDateTime(brec_Inicio, QTime(0, 0)), QDateTime(brec_Fim.addDays(1), QTime(0, 0))};
}

TOpcoesBaixas brec_OpcoesBaixas()
{
    TOpcoesBaixas opcoes;
    opcoes.Inicial = brec_Inicio;
    opcoes.Final = brec_Fim;
    return opcoes;
}

// The paid instalments and guides of the period, as the receipts read them.
void brec_LerBaixasDoPeriodo(QSqlDatabase &db, QVariantList periodo, double &soma, qsizetype &linhas, QList<int> *parcelas,
                             QList<QDate> *datasParcelas, QList<int> *guias, QList<QDate> *datasGuias)
{
    LerNua(db,
             QStringLiteral("select p.REFERENCIAL, p.DATA_PAGTO, p.VLR_PAGO, p.VALOR, p.PARCELA, b.AVISO, a.D019, "
                            "pe.NOME_RAZAO, m.VALOR_PAGO from KOLT_PARCELAS p "
                            "join KOLT_CARNES b on b.REFERENCIAL = p.REFERENCIAL_CARNE "
                            "left join KOLT_LDIVIDA a on a.D000 = b.REFERENCIAL_DADOS "
                            "left join ROJ_PESSOA pe on pe.ID_PESSOA = b.DEVEDOR "
                            "left join FYQ_MOVIMENTOS m on m.REF_PARCELA = p.REFERENCIAL and m.MODULO = 'KOLT' "
                            "where b.STATUS > 1 and p.STATUS in (4, 5, 12) and p.DATA_PAGTO >= ? and p.DATA_PAGTO < ?"),
             periodo, soma, linhas, {parcelas, datasParcelas});
    LerNua(db,
             QStringLiteral("select g.REFERENCIAL, g.DTPAGTO, g.VALOR_PAGO, g.VALOR, d.D019, pe.NOME_RAZAO "
                            "from ZEQ_LOTE_PARCELAS g "
                            "join ZEQ_LOTE_PARCELAS_DET x on x.REFERENCIAL = (select min(y.REFERENCIAL) "
                            "from ZEQ_LOTE_PARCELAS_DET y where y.REF_LOTE = g.REFERENCIAL) "
                            "left join KOLT_LDIVIDA d on d.D000 = x.REF_ORIGEM "
                            "left join ROJ_PESSOA pe on pe.ID_PESSOA = d.D011 "
                            "where x.TIPO = 1 and g.DTPAGTO >= ? and g.DTPAGTO < ?"),
             periodo, soma, linhas, {guias, datasGuias});
}

void brec_LerBaixas(QSqlDatabase &db, double &soma, qsizetype &linhas, QList<int> *parcelas, QList<QDate> *datasParcelas,
                    QList<int> *guias, QList<QDate> *datasGuias)
{
    brec_LerBaixasDoPeriodo(db, brec_Periodo(), soma, linhas, parcelas, datasParcelas, guias, datasGuias);
}

std::function<void()> brec_Analitico()
{
    return [] {
        TRelBaixas relatorio(brec_OpcoesBaixas());
        relatorio.Analitico();
        benchmark::DoNotOptimize(&relatorio);
    };
}

// The bare analytic over a period: the paid rows read, each valued by the
// same CalculaValores call the layout makes.
std::function<void()> brec_AnaliticoNuaDoPeriodo(const QVariantList &periodo)
{
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    return [db, periodo]() mutable {
        double soma = 0;
        qsizetype linhas = 0;
        QList<int> parcelas, guias;
        QList<QDate> datasParcelas, datasGuias;
        brec_LerBaixasDoPeriodo(db, periodo, soma, linhas, &parcelas, &datasParcelas, &guias, &datasGuias);
        for (qsizetype i = 0; i < parcelas.size(); ++i)
            soma += CalculaValores(QStringLiteral("KOLT"), datasParcelas[i], parcelas[i]).Multa;
        for (qsizetype i = 0; i < guias.size(); ++i)
            soma += CalculaValores(QStringLiteral("ZEQ"), datasGuias[i], guias[i]).Multa;
        benchmark::DoNotOptimize(soma);
        if (linhas == 0)
            throw EKoltErro(QStringLiteral("a leitura nua não leu linhas"));
    };
}

std::function<void()> brec_AnaliticoNua()
{
    return brec_AnaliticoNuaDoPeriodo(brec_Periodo());
}

std::function<void()> brec_Exportacao()
{
    return [] {
        TRelBaixas relatorio(brec_OpcoesBaixas());
        relatorio.Exportar();
        const QTemporaryDir pasta;
        ExportarDadosGrade(DadosDoModelo(relatorio.LinhasExportacao()), pasta.filePath(QStringLiteral("baixas.xlsx")),
                           TTipoGrade::Nova);
    };
}

TOpcoesBaixas brec_OpcoesAnoPagamentos()
{
    TOpcoesBaixas opcoes;
    opcoes.Inicial = QDate(brec_AnoPagamentos, 1, 1);
    opcoes.Final = QDate(brec_AnoPagamentos, 12, 31);
    return opcoes;
}

std::function<void()> brec_AnaliticoPdf()
{
    return [] {
        TRelBaixas relatorio(brec_OpcoesAnoPagamentos());
        relatorio.Analitico();
        benchmark::DoNotOptimize(PdfBench(relatorio.Relatorio()).size());
    };
}

int brec_PaginasAnaliticoAno()
{
    TRelBaixas relatorio(brec_OpcoesAnoPagamentos());
    relatorio.Analitico();
    return relatorio.Relatorio().Preparar();
}

std::function<void()> brec_AnaliticoAnoNua()
{
    return brec_AnaliticoNuaDoPeriodo({QDateTime(QDate(brec_AnoPagamentos, 1, 1), QTime(0, 0)),
                                       QDateTime(QDate(brec_AnoPagamentos + 1, 1, 1), QTime(0, 0))});
}

std::function<void()> brec_Sintetico()
{
    return [] {
        TRelBaixas relatorio(brec_OpcoesBaixas());
        relatorio.Sintetico();
        benchmark::DoNotOptimize(&relatorio);
    };
}

std::function<void()> brec_SinteticoNua()
{
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    return [db]() mutable {
        double soma = 0;
        qsizetype linhas = 0;
        brec_LerBaixas(db, soma, linhas, nullptr, nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(soma);
    };
}

std::function<void()> brec_PorTributo()
{
    return [] {
        TOpcoesRecebimentos opcoes;
        opcoes.Inicial = brec_Inicio;
        opcoes.Final = brec_Fim;
        opcoes.Origens = OrigensRecebimentos();
        opcoes.Detalhado = true;
        TRelRecebimentos relatorio(opcoes);
        relatorio.Gerar();
        benchmark::DoNotOptimize(&relatorio);
    };
}

std::function<void()> brec_PorTributoNua()
{
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    return [db]() mutable {
        double soma = 0;
        qsizetype linhas = 0;
        LerNua(db,
                 QStringLiteral("select p.REFERENCIAL, p.DATA_PAGTO, p.VLR_PAGO, p.PARCELA, c.TIPO_CARNE, c.GARE, c.HONO, "
                                "c.TRAM, c.GRU, d.D016, d.D029, d.D019, pe.NOME_RAZAO, "
                                "(select sum(mv.VALOR) from KOLT_MOVIMENTOS mv where mv.REFERENCIAL_CARNE = c.REFERENCIAL "
                                "and mv.CONTA in (21, 22, 23, 24)) "
                                "from KOLT_PARCELAS p join KOLT_CARNES c on c.REFERENCIAL = p.REFERENCIAL_CARNE "
                                "join KOLT_LDIVIDA d on d.D000 = c.REFERENCIAL_DADOS "
                                "left join ROJ_PESSOA pe on pe.ID_PESSOA = d.D011 "
                                "where p.STATUS in (4, 5, 12) and p.DATA_PAGTO >= ? and p.DATA_PAGTO < ? "
                                "and d.D001 in ('BLQ', 'IPTU', 'PONF', 'ZOC') and c.STATUS > 1"),
                 brec_Periodo(), soma, linhas);
        LerNua(db,
                 QStringLiteral("select g.REFERENCIAL, g.DTPAGTO, g.VALOR_PAGO, "
                                "(select sum(mv.VALOR) from ZEQ_LOTE_PARCELAS_MOV mv where mv.REF_LOTE = g.REFERENCIAL) "
                                "from ZEQ_LOTE_PARCELAS g where g.DTPAGTO >= ? and g.DTPAGTO < ?"),
                 brec_Periodo(), soma, linhas);
        benchmark::DoNotOptimize(soma);
    };
}

std::function<void()> brec_Ajuizar()
{
    return [] {
        TrelDividasAgrupadasPorAno relatorio({QStringLiteral("IPTU"), brec_AnoIni, brec_AnoFim, 0, 0});
        relatorio.Gerar();
        benchmark::DoNotOptimize(&relatorio);
    };
}

std::function<void()> brec_AjuizarNua()
{
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    return [db]() mutable {
        double soma = 0;
        qsizetype linhas = 0;
        const QVariantList anos{QString::number(brec_AnoIni), QString::number(brec_AnoFim)};
        LerNua(db,
                 QStringLiteral("select a.D000, a.D019, a.D020, a.D017, b.NOME_RAZAO from KOLT_LDIVIDA a "
                                "join ROJ_PESSOA b on b.ID_PESSOA = a.D011 where a.D001 = 'IPTU' and a.D004 = ? "
                                "and a.D016 = 'N' and a.D029 = 0"),
                 {anos.first()}, soma, linhas);
        LerNua(db,
                 QStringLiteral("select c.D019, c.D020, c.D010 from KOLT_LDIVIDA c where c.D001 = 'IPTU' "
                                "and c.D016 = 'N' and c.D029 = 0 and c.D004 >= ? and c.D004 <= ?"),
                 anos, soma, linhas);
        benchmark::DoNotOptimize(soma);
    };
}

std::function<void()> brec_TipoCarne()
{
    return [] {
        TOpcoesTipoCarne opcoes;
        opcoes.Filtro = 1;
        TQ_TipoCarne relatorio(opcoes);
        relatorio.Gerar();
        benchmark::DoNotOptimize(&relatorio);
    };
}

std::function<void()> brec_TipoCarneNua()
{
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    return [db]() mutable {
        double soma = 0;
        qsizetype linhas = 0;
        LerNua(db,
                 QStringLiteral("select d.D012, d.D019, c.TIPO_CARNE from KOLT_LDIVIDA d "
                                "left join KOLT_CARNES c on c.REFERENCIAL = d.D012 where d.D029 = 1"),
                 {}, soma, linhas);
        LerNua(db,
                 QStringLiteral("select p.REFERENCIAL_CARNE, p.VENCIMENTO, p.STATUS, p.VALOR, p.VLR_PAGO "
                                "from KOLT_PARCELAS p where p.REFERENCIAL_CARNE in "
                                "(select distinct d.D012 from KOLT_LDIVIDA d where d.D029 = 1)"),
                 {}, soma, linhas);
        benchmark::DoNotOptimize(soma);
    };
}

} // namespace

int main(int argc, char **argv)
{
    TAplicacaoImpressaoBench aplicacao(argc, argv);
    TOpcoesGerador opcoes;
    opcoes.Dividas = DividasBench();
    opcoes.Semente = brec_Semente;
    opcoes.Execucoes = true;
    opcoes.Relatorios = true;
    return CompararAcoesBench(argc, argv, opcoes, QStringLiteral("kolt_bench_recebimentos"),
                              {{"baixas_analitico", brec_Analitico, brec_AnaliticoNua},
                               {"baixas_sintetico", brec_Sintetico, brec_SinteticoNua},
                               {"recebimentos_tributo", brec_PorTributo, brec_PorTributoNua},
                               {"dividas_ajuizar", brec_Ajuizar, brec_AjuizarNua},
                               {"acordos_tipo", brec_TipoCarne, brec_TipoCarneNua},
                               {"baixas_exportacao", brec_Exportacao, brec_AnaliticoNua},
                               {"baixas_analitico_pdf", brec_AnaliticoPdf,
                                LadoListaNuaBench(QStringLiteral("baixas_analitico_pdf"), brec_PaginasAnaliticoAno,
                                                  brec_AnaliticoAnoNua)}},
                              brec_Preparar);
}
