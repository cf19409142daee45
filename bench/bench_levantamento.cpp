// The three debt surveys of one inscription (by the situation of the debt,
// by execution process, the synthetic statement) against the engine's own
// speed, on an embedded Firebird file and on PostgreSQL too when
// KOLT_TEST_PG names a server. Beside the generator's set (with its
// execution data), its report option gives each origin module one
// inscription of 40 debts (GeradorRelatorios.h); the surveys run on the
// property-tax one, analytic, without the origin modules, as the option
// window runs them. The bare baseline reads the same rows by their keys with
// prepared forward-only queries (the register and its taxpayer's address,
// the agreements' open instalments, the open debts' details with their
// discount rows, the debts in execution with their process) and values each
// overdue agreement instalment with CalculaValores, as the surveys do.
// The cases ending in "_pdf" print each survey into a PDF as well, against
// the same bare reads followed by the engine's plain list of as many pages
// (ImpressaoRelatorioBench.h).
// Program and bare runs alternate on fresh copies of the generated
// database, as ComparacaoBench.h runs them.
//   build/bench/bench/kolt_bench_levantamento [--verbose] [--filtro=TEXTO]
// KOLT_BENCH_DIVIDAS sets how many debts the generator makes (100,000 when unset).

#include "AcoesDividaBench.h"
#include "Banco.h"
#include "BancoGeradoBench.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "GeradorRelatorios.h"
#include "ImpressaoRelatorioBench.h"
#include "LeituraNuaBench.h"
#include "LevantamentoComum.h"
#include "Q_Rel_DebitoSintetico.h"
#include "Q_Rel_LevantamentoDebitos.h"
#include "ValoresParcela.h"
#include "relLevantamentoDebitosPorExecucao.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QTime>

#include <benchmark/benchmark.h>

namespace {

constexpr quint32 blev_Semente = 11;
const QDate blev_Data(2025, 6, 10);

QString blev_Inscricao;

void blev_Preparar()
{
    blev_Inscricao = InscricaoRelatorioGerada(AliasPadrao, QStringLiteral("IPTU"));
    if (blev_Inscricao.isEmpty())
        throw EKoltErro(QStringLiteral("O conjunto gerado não tem a inscrição dos levantamentos."));
}

TOpcoesLevantamento blev_Opcoes()
{
    TOpcoesLevantamento opcoes;
    opcoes.Modulo = QStringLiteral("IPTU");
    opcoes.Inscricao = blev_Inscricao;
    opcoes.TipoRel = 1;
    opcoes.BuscaOrigem = false;
    opcoes.DataServidor = blev_Data;
    return opcoes;
}

template <class TRelatorio>
std::function<void()> blev_Modelo()
{
    const TOpcoesLevantamento opcoes = blev_Opcoes();
    return [opcoes] {
        TRelatorio relatorio(opcoes);
        relatorio.Abrir();
        benchmark::DoNotOptimize(&relatorio);
    };
}

std::function<void()> blev_LeituraNua()
{
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    const QString inscricao = blev_Inscricao;
    return [db, inscricao]() mutable {
        double soma = 0;
        qsizetype linhas = 0;
        QList<int> parcelas;
        QList<QDate> vencimentos;
        const QVariantList chave{inscricao, QStringLiteral("IPTU")};
        LerNua(db,
               QStringLiteral("select a.REFERENCIAL, b.NOME_RAZAO, e.DS_LOGRADOURO, e.NR_ENDERECO, e.BAIRRO, e.CEP "
                              "from DRYX_IMOVEIS a left join ROJ_PESSOA b on b.ID_PESSOA = a.I001 "
                              "left join ROJ_ENDERECO e on e.ID_PESSOA = a.I001 and e.PRINCIPAL = 1 "
                              "where a.I000 = ?"),
               {inscricao}, soma, linhas);
        LerNua(db,
               QStringLiteral("select b.REFERENCIAL, b.VENCIMENTO, b.PARCELA, b.VALOR, a.REFERENCIAL "
                              "from KOLT_LDIVIDA d join KOLT_CARNES a on a.REFERENCIAL = d.D012 "
                              "join KOLT_PARCELAS b on b.REFERENCIAL_CARNE = d.D012 "
                              "where d.D019 = ? and d.D001 = ? and d.D029 = 1 and b.STATUS = 0"),
               chave, soma, linhas, {&parcelas, &vencimentos});
        LerNua(db,
               QStringLiteral("select dt.REF_PARCELA, dt.VENCIMENTO, dt.VALOR_IMPOSTO, dt.VALOR_TAXA, "
                              "dt.SALDO_ADITADO, dt.CORRECAO, dt.MULTA, dt.JUROS, d.D038, x.PORCENTAGEM, x.VALOR "
                              "from KOLT_LDIVIDA d join KOLT_DETALHE dt on dt.REF_LDIVIDA = d.D000 "
                              "left join KOLT_DETALHE_DESCONTO x on x.REF_LDIVIDA = dt.REF_LDIVIDA "
                              "and x.REF_PARCELA = dt.REF_PARCELA "
                              "where d.D019 = ? and d.D001 = ? and d.D029 = 0 and dt.STATUS = 0"),
               chave, soma, linhas);
        LerNua(db,
               QStringLiteral("select d.D000, d.D010, e.ID_EXECUCAO, e.STATUS, e.PR_EXECUCAO "
                              "from KOLT_LDIVIDA d join KOLT_EXECUCAO e on e.ID_EXECUCAO = d.ID_EXECUCAO "
                              "where d.D019 = ? and d.D001 = ?"),
               chave, soma, linhas);
        for (qsizetype i = 0; i < parcelas.size(); ++i) {
            if (vencimentos[i] < blev_Data)
                soma += CalculaValores(QStringLiteral("KOLT"), blev_Data, parcelas[i]).Atualizado;
        }
        benchmark::DoNotOptimize(soma);
        if (linhas == 0)
            throw EKoltErro(QStringLiteral("a leitura nua não leu linhas"));
    };
}

} // namespace

template <class TRelatorio>
TCasoBench blev_Impressao(const char *nome)
{
    const std::function<TOpcoesLevantamento()> opcoes = blev_Opcoes;
    return {nome, LadoImpressaoBench<TRelatorio, TOpcoesLevantamento>(opcoes),
            LadoImpressaoNuaBench<TRelatorio, TOpcoesLevantamento>(QString::fromLatin1(nome), opcoes, blev_LeituraNua)};
}

int main(int argc, char **argv)
{
    TAplicacaoImpressaoBench aplicacao(argc, argv);
    TOpcoesGerador opcoes;
    opcoes.Dividas = DividasBench();
    opcoes.Semente = blev_Semente;
    opcoes.Execucoes = true;
    opcoes.Relatorios = true;
    return CompararAcoesBench(argc, argv, opcoes, QStringLiteral("kolt_bench_levantamento"),
                              {{"levantamento_situacao", blev_Modelo<TQ_Rel_LevantamentoDebitos>, blev_LeituraNua},
                               {"levantamento_execucao", blev_Modelo<TrelLevantamentoDebitosPorExecucao>, blev_LeituraNua},
                               {"debito_sintetico", blev_Modelo<TQ_Rel_DebitoSintetico>, blev_LeituraNua},
                               blev_Impressao<TQ_Rel_LevantamentoDebitos>("levantamento_situacao_pdf"),
                               blev_Impressao<TrelLevantamentoDebitosPorExecucao>("levantamento_execucao_pdf"),
                               blev_Impressao<TQ_Rel_DebitoSintetico>("debito_sintetico_pdf")},
                              blev_Preparar);
}
