// The debtors under agreement, the largest debtors over the whole stock and
// the history of postings of one inscription against the engine's own
// speed, on an embedded Firebird file and on PostgreSQL too when
// KOLT_TEST_PG names a server. The generator's set has its execution data
// and its report option (one inscription of 40 debts per origin module,
// GeradorRelatorios.h).
//   - devedores: the pass of the debtors report; bare, the agreements'
//     open debts and their instalments read by prepared forward-only
//     queries.
//   - maiores_devedores: the analytic ranking with both filing stages and
//     the property-tax and services-tax origins; bare, the ranking's parts
//     (open debts, agreement instalments, origin instalments) and the
//     debtors' lines read row by row.
//   - extrato_pagamento: the history of the property-tax inscription with
//     its origin carnês; bare, the same rows by their keys (with the bank
//     file and covenant of each payment and the carnês' accounts) plus the
//     same CalculaValores calls for the overdue ones.
//   - devedores_pdf, maiores_devedores_pdf, extrato_pagamento_pdf: each
//     report made and printed into a PDF, against the same bare reads
//     followed by the engine's plain list of as many pages
//     (ImpressaoRelatorioBench.h).
// Program and bare runs alternate on fresh copies of the generated
// database, as ComparacaoBench.h runs them.
//   build/bench/bench/kolt_bench_devedores [--verbose] [--filtro=TEXTO]
// KOLT_BENCH_DIVIDAS sets how many debts the generator makes (100,000 when unset).

#include "AcoesDividaBench.h"
#include "Banco.h"
#include "BancoGeradoBench.h"
#include "ControleProgresso.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "GeradorRelatorios.h"
#include "ImpressaoRelatorioBench.h"
#include "LeituraNuaBench.h"
#include "MaioresDevedores.h"
#include "Q_RelDevedores.h"
#include "Q_Rel_ExtratoPagamento.h"
#include "ValoresParcela.h"

#include <QDate>
#include <QSqlDatabase>

#include <benchmark/benchmark.h>

namespace {

// Times three reports over debt data, first as built in memory and again as printed to PDF, each
// against plain queries that read comparable rows. The functions returning std::function are
// factories: the factory does the setup and the lambda it returns is the work being compared.
// Report runs build their object afresh inside the lambda, while bare runs add what they read to a
// sum and count rows, and throw if there were none. The inscription found by bdev_Preparar is
// shared state, so it must be filled before the statement-history factories and options are used.
// The bare SQL is written by hand and does not follow the report options, so the two have to be
// changed together.
constexpr quint32 bdev_Semente = 11;
// A fixed reference day instead of today, so which instalments of the debtors and history reports
// count as overdue does not shift with the day of the run. bdev_ExtratoNua values unpaid
// instalments at this same day; the ranking of largest debtors does not take it.
const QDate bdev_Data(2025, 6, 10);

// Empty until bdev_Preparar runs. bdev_OpcoesExtrato reads it at each call, but bdev_ExtratoNua
// copies it when the factory is called, so a later change would not reach a lambda already made.
QString bdev_Inscricao;

// Gerar needs a progress receiver; this one ignores every call, so no display work enters the
// measured time.
class bdev_Progresso : public IControleProgresso
{
public:
    void InitProgress(int, const QString &, bool) override {}
    void UpdateProgress(const QString &) override {}
    void EndProgress() override {}
};

// Looks up the generated property-tax inscription and stops the run if there is none: with an
// empty key the history would be compared over no meaningful rows. The module asked for here must
// match the one in bdev_OpcoesExtrato and in the SQL of bdev_ExtratoNua.
void bdev_Preparar()
{
    bdev_Inscricao = InscricaoRelatorioGerada(AliasPadrao, QStringLiteral("IPTU"));
    if (bdev_Inscricao.isEmpty())
        throw EKoltErro(QStringLiteral("O conjunto gerado não tem a inscrição dos relatórios."));
}

std::function<void()> bdev_Devedores()
{
    return [] {
        // Construction and destruction fall inside the lambda, so each run pays for them and no
        // run finds data left by the one before.
        TQ_RelDevedores relatorio(true);
        bdev_Progresso progresso;
        relatorio.Gerar(progresso, bdev_Data);
        // Handing the address to the benchmark library makes the object count as used, so the
        // optimiser cannot drop work whose result nobody reads.
        benchmark::DoNotOptimize(&relatorio);
    };
}

std::function<void()> bdev_DevedoresNua()
{
    // The handle is fetched in the factory, outside the lambda's work. The false argument tells Qt
    // not to open the connection if it is closed, so it must already be open; mutable below leaves
    // the captured copy non-const.
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    return [db]() mutable {
        double soma = 0;
        qsizetype linhas = 0;
        LerNua(db, QStringLiteral("select D012, D019, D010 from KOLT_LDIVIDA where D012 > 0 and D029 < 3"), {}, soma,
                 linhas);
        // The subquery repeats the filter of the read above, so keep both alike. With "in" each
        // instalment comes once however many debts share an agreement: three debts on one
        // agreement of 10 instalments give 10 rows, not 30.
        LerNua(db,
                 QStringLiteral("select P.REFERENCIAL_CARNE, P.STATUS, P.VENCIMENTO, P.VALOR, P.VLR_PAGO "
                                "from KOLT_PARCELAS P where P.REFERENCIAL_CARNE in "
                                "(select distinct L.D012 from KOLT_LDIVIDA L where L.D012 > 0 and L.D029 < 3)"),
                 {}, soma, linhas);
        benchmark::DoNotOptimize(soma);
        if (linhas == 0)
            throw EKoltErro(QStringLiteral("a leitura nua não leu linhas"));
    };
}

// Shared by the in-memory run and the PDF run, so both build the same ranking. bdev_MaioresNua
// does not read these options: switching an origin or stage here means adding or removing the
// matching query there.
TOpcoesMaioresDevedores bdev_OpcoesMaiores()
{
    TOpcoesMaioresDevedores opcoes;
    opcoes.NaoAjuizadas = true;
    opcoes.Ajuizadas = true;
    opcoes.Origem = true;
    opcoes.Origens.Imobiliario = true;
    opcoes.Origens.Mobiliario = true;
    return opcoes;
}

std::function<void()> bdev_Maiores()
{
    return [] {
        TMaioresDevedores relatorio(bdev_OpcoesMaiores());
        bdev_Progresso progresso;
        relatorio.Gerar(progresso);
        benchmark::DoNotOptimize(&relatorio);
    };
}

// The debtors report made and printed; its page count.
int bdev_ImprimirDevedores()
{
    TQ_RelDevedores relatorio(true);
    bdev_Progresso progresso;
    relatorio.Gerar(progresso, bdev_Data);
    benchmark::DoNotOptimize(PdfBench(relatorio.Relatorio()).size());
    // Read after PdfBench, since the count belongs to the printing just done. The bare PDF side
    // receives this whole function to learn how many pages its plain list must have.
    return relatorio.Relatorio().PaginasImpressas();
}

// The largest debtors made and printed; its page count.
int bdev_ImprimirMaiores()
{
    TMaioresDevedores relatorio(bdev_OpcoesMaiores());
    bdev_Progresso progresso;
    relatorio.Gerar(progresso);
    benchmark::DoNotOptimize(PdfBench(relatorio.Relatorio()).size());
    return relatorio.Relatorio().PaginasImpressas();
}

std::function<void()> bdev_MaioresNua()
{
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    return [db]() mutable {
        // The dialect's own SQL text for the current time, since the two servers may write it
        // differently. It is spliced into the statements through %1, not bound as a value.
        const QString agora = TDialeto::DaConexao(AliasPadrao).Agora();
        double soma = 0;
        qsizetype linhas = 0;
        // The ranking's parts and the lines, row by row.
        LerNua(db,
                 QStringLiteral("select D011, D016, D010, D000, D019, D004, D020 from KOLT_LDIVIDA "
                                "where D029 in (0, 2) and D009 > 0 and D010 > 0"),
                 {}, soma, linhas);
        // Here the join starts from the debts, so an agreement's instalments repeat for each debt
        // under it: three debts on one agreement of 10 matching instalments give 30 rows.
        LerNua(db,
                 QStringLiteral("select L.D011, L.D012, L.D016, L.D019, P.VALOR from KOLT_LDIVIDA L "
                                "join KOLT_CARNES C on C.REFERENCIAL = L.D012 "
                                "join KOLT_PARCELAS P on P.REFERENCIAL_CARNE = C.REFERENCIAL "
                                "where L.D029 = 1 and L.D012 > 0 and C.STATUS <> 6 and P.VENCIMENTO <= %1 "
                                "and P.PARCELA > 0 and P.STATUS in (0, 1, 2, 3, 6, 10)")
                     .arg(agora),
                 {}, soma, linhas);
        // Climbs from instalment to carnê, yearly data and property. The two tests on C.STATUS
        // work together: a carnê at 2 or 7 passes, one at 1 or 6 does not, and instalment number 0
        // is left out.
        LerNua(db,
                 QStringLiteral("select R.I001, C.REFERENCIAL, P.VALOR from IPTU_PARCELAS P "
                                "join IPTU_CARNES C on C.REFERENCIAL = P.REFERENCIAL_CARNE "
                                "join IPTU_DADOS_ANUAIS DD on DD.REFERENCIAL = C.REFERENCIAL_DADOS "
                                "join DRYX_IMOVEIS R on R.REFERENCIAL = DD.REFERENCIAL_IMOVEIS "
                                "where P.VENCIMENTO <= %1 and P.PARCELA > 0 and P.STATUS in (0, 1, 3, 7, 10) "
                                "and C.STATUS > 1 and C.STATUS <> 6")
                     .arg(agora),
                 {}, soma, linhas);
        // The same climb and filters over the services-tax tables; a change to the filters of one
        // origin belongs in the other too, or the two are no longer read on equal terms.
        LerNua(db,
                 QStringLiteral("select R.M001, R.M012, C.REFERENCIAL, P.VALOR from PONF_PARCELAS P "
                                "join PONF_CARNES C on C.REFERENCIAL = P.REFERENCIAL_CARNE "
                                "join PONF_DADOS_ANUAIS DD on DD.REFERENCIAL = C.REFERENCIAL_DADOS "
                                "join DRYX_MOBILIARIO R on R.REFERENCIAL = DD.REFERENCIAL_MOBILIARIO "
                                "where P.VENCIMENTO <= %1 and P.PARCELA > 0 and P.STATUS in (0, 1, 3, 7, 10) "
                                "and C.STATUS > 1 and C.STATUS <> 6")
                     .arg(agora),
                 {}, soma, linhas);
        LerNua(db, QStringLiteral("select ID_PESSOA, NOME_RAZAO from ROJ_PESSOA"), {}, soma, linhas);
        benchmark::DoNotOptimize(soma);
        // The count covers all five reads together, so this stops the run only when every one of
        // them came back empty.
        if (linhas == 0)
            throw EKoltErro(QStringLiteral("a leitura nua não leu linhas"));
    };
}

TOpcoesExtrato bdev_OpcoesExtrato()
{
    TOpcoesExtrato opcoes;
    opcoes.Modulo = QStringLiteral("IPTU");
    opcoes.Inscricao = bdev_Inscricao;
    opcoes.TipoRel = 1;
    opcoes.BuscaOrigem = true;
    opcoes.DataServidor = bdev_Data;
    return opcoes;
}

std::function<void()> bdev_Extrato()
{
    return [] {
        TQ_Rel_ExtratoPagamento relatorio(bdev_OpcoesExtrato());
        relatorio.Abrir();
        benchmark::DoNotOptimize(&relatorio);
    };
}

std::function<void()> bdev_ExtratoNua()
{
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    const QString inscricao = bdev_Inscricao;
    return [db, inscricao]() mutable {
        double soma = 0;
        qsizetype linhas = 0;
        // The values bind by position: the inscription for D019 first, then the module for D001.
        // Statements using this list must keep their two markers in that order.
        const QVariantList chave{inscricao, QStringLiteral("IPTU")};
        QList<int> origem, acordo;
        QList<QDate> vencOrigem, vencAcordo, pagOrigem, pagAcordo;
        // The three lists take the first three columns, in order, and are later walked by one
        // index, so those columns must stay in front. The left joins keep instalments that have no
        // bank movement.
        LerNua(db,
                 QStringLiteral("select b.REFERENCIAL, b.VENCIMENTO, b.DATA_PAGTO, b.VALOR, b.VLR_PAGO, b.STATUS, "
                                "v.CONVENIO, f.NUM_SEQ_ARQ "
                                "from IPTU_DADOS_ANUAIS d join IPTU_CARNES a on a.REFERENCIAL_DADOS = d.REFERENCIAL "
                                "join IPTU_PARCELAS b on b.REFERENCIAL_CARNE = a.REFERENCIAL "
                                "left join FYQ_MOVIMENTOS m on m.MODULO = 'IPTU' and m.REF_PARCELA = b.REFERENCIAL "
                                "left join FYQ_ARQUIVOS f on f.REFERENCIAL = m.REF_ARQUIVO "
                                "left join FYQ_CONVENIOS v on v.REFERENCIAL = f.REF_CONVENIO where d.I000 = ?"),
                 {inscricao}, soma, linhas, {&origem, &vencOrigem, &pagOrigem});
        // The payment date comes from the bank movement here, not from the instalment. A debt
        // without an agreement still yields a row, with no instalment key, which valorar has to
        // skip.
        LerNua(db,
                 QStringLiteral("select b.REFERENCIAL, b.VENCIMENTO, m.DATA_PAGTO, b.VALOR, b.VLR_PAGO, d.D000, "
                                "v.CONVENIO, f.NUM_SEQ_ARQ "
                                "from KOLT_LDIVIDA d left join KOLT_CARNES a on a.REFERENCIAL = d.D012 "
                                "left join KOLT_PARCELAS b on b.REFERENCIAL_CARNE = a.REFERENCIAL "
                                "left join FYQ_MOVIMENTOS m on m.MODULO = 'KOLT' and m.REF_PARCELA = b.REFERENCIAL "
                                "left join FYQ_ARQUIVOS f on f.REFERENCIAL = m.REF_ARQUIVO "
                                "left join FYQ_CONVENIOS v on v.REFERENCIAL = f.REF_CONVENIO "
                                "where d.D019 = ? and d.D001 = ?"),
                 chave, soma, linhas, {&acordo, &vencAcordo, &pagAcordo});
        LerNua(db,
                 QStringLiteral("select mv.REFERENCIAL_CARNE, cp.DESCRICAO from KOLT_LDIVIDA d "
                                "join KOLT_MOVIMENTOS mv on mv.REFERENCIAL_CARNE = d.D012 "
                                "join ZEQ_PLANO_CONTAS cp on cp.MODULO = 'KOLT' and cp.CONTA = mv.CONTA "
                                "where d.D019 = ? and d.D001 = ?"),
                 chave, soma, linhas);
        LerNua(db,
                 QStringLiteral("select o.REFERENCIAL, o.DATA, d.D000 from KOLT_LDIVIDA d join UVE_OCORRENCIAS o "
                                "on o.TIPO = 'KOCD' and o.REF_ORIGEM = d.D000 where d.D019 = ? and d.D001 = ?"),
                 chave, soma, linhas);
        LerNua(db,
                 QStringLiteral("select g.REFERENCIAL, g.VENCIMENTO, g.DTPAGTO, g.VALOR_PAGO from KOLT_LDIVIDA d "
                                "join ZEQ_LOTE_PARCELAS_DET x on x.TIPO = 1 and x.REF_ORIGEM = d.D000 "
                                "join ZEQ_LOTE_PARCELAS g on g.REFERENCIAL = x.REF_LOTE where d.D019 = ? and d.D001 = ?"),
                 chave, soma, linhas);
        const auto valorar = [&soma](const QString &sistema, const QList<int> &chaves, const QList<QDate> &vencimentos,
                                     const QList<QDate> &pagamentos) {
            for (qsizetype i = 0; i < chaves.size(); ++i) {
                // A paid instalment is valued at its payment day, an unpaid one at the fixed
                // reference day.
                const QDate data = pagamentos[i].isValid() ? pagamentos[i] : bdev_Data;
                // Strictly overdue only. Due 10 May 2025 and unpaid, it is compared with 10 June
                // and valued; paid on 8 May, or due on 10 June itself and unpaid, it is skipped.
                // The key test drops rows that carry no instalment.
                if (chaves[i] > 0 && vencimentos[i].isValid() && vencimentos[i] < data)
                    soma += CalculaValores(sistema, data, chaves[i]).Atualizado;
            }
        };
        // Keys are looked up within the module named, so each list must go with the module whose
        // query filled it.
        valorar(QStringLiteral("IPTU"), origem, vencOrigem, pagOrigem);
        valorar(QStringLiteral("KOLT"), acordo, vencAcordo, pagAcordo);
        benchmark::DoNotOptimize(soma);
        if (linhas == 0)
            throw EKoltErro(QStringLiteral("a leitura nua não leu linhas"));
    };
}

} // namespace

int main(int argc, char **argv)
{
    TAplicacaoImpressaoBench aplicacao(argc, argv);
    // Passed as a function rather than as ready options, because the inscription is still empty
    // while main builds the list of cases.
    const std::function<TOpcoesExtrato()> extrato = bdev_OpcoesExtrato;
    TOpcoesGerador opcoes;
    opcoes.Dividas = DividasBench();
    opcoes.Semente = bdev_Semente;
    opcoes.Execucoes = true;
    // Asks the generator for the inscription that bdev_Preparar looks for.
    opcoes.Relatorios = true;
    return CompararAcoesBench(argc, argv, opcoes, QStringLiteral("kolt_bench_devedores"),
                              {{"devedores", bdev_Devedores, bdev_DevedoresNua},
                               {"maiores_devedores", bdev_Maiores, bdev_MaioresNua},
                               {"extrato_pagamento", bdev_Extrato, bdev_ExtratoNua},
                               {"devedores_pdf", [] { return std::function<void()>([] { bdev_ImprimirDevedores(); }); },
                                LadoListaNuaBench(QStringLiteral("devedores_pdf"), bdev_ImprimirDevedores, bdev_DevedoresNua)},
                               {"maiores_devedores_pdf", [] { return std::function<void()>([] { bdev_ImprimirMaiores(); }); },
                                LadoListaNuaBench(QStringLiteral("maiores_devedores_pdf"), bdev_ImprimirMaiores, bdev_MaioresNua)},
                               {"extrato_pagamento_pdf", LadoImpressaoBench<TQ_Rel_ExtratoPagamento, TOpcoesExtrato>(extrato),
                                LadoImpressaoNuaBench<TQ_Rel_ExtratoPagamento, TOpcoesExtrato>(
                                    QStringLiteral("extrato_pagamento_pdf"), extrato, bdev_ExtratoNua)}},
                              bdev_Preparar);
}
