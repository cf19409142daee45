// The inscription summary over the generated debt register, for the
// inscription year that holds the most debts: the window's grid (the
// dictionary engine's data set under the year's condition, every row read)
// and the summary report's model (its rows, their totals and the laid-out
// report), each beside the bare engine reading the same statement with a
// prepared query; and the report printed, beside the same bare reading and
// the engine's plain list of as many pages (ImpressaoRelatorioBench.h).
// 100,000 debts on embedded Firebird and 1,000,000 on
// PostgreSQL unless KOLT_BENCH_DIVIDAS says otherwise.
//   cmake --build build/bench --target kolt_bench_resumo_inscricao
//   build/bench/bench/kolt_bench_resumo_inscricao [--filtro=TEXTO] [--verbose]

#include "Banco.h"
#include "BancoGeradoBench.h"
#include "BancoSQL.h"
#include "ComparacaoBench.h"
#include "ConjuntoDados.h"
#include "DicionarioDados.h"
#include "Excecoes.h"
#include "ImpressaoRelatorioBench.h"
#include "LeituraNuaBench.h"
#include "RelInscricaoDivida.h"

#include <QDateTime>
#include <QTime>

#include <memory>

namespace {

constexpr quint32 bri_Semente = 1;

// The year with the most debts and its whole-year condition.
TFiltroInscricaoDivida bri_Filtro()
{
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("select D028, min(D045) from KOLT_LDIVIDA group by D028 order by count(*) desc, D028"));
    c.Executar();
    if (!c.Proximo())
        throw EKoltErro(QStringLiteral("registro vazio"));
    TFiltroInscricaoDivida filtro;
    filtro.AnoInscricao = TextoDoCampo(c.Valor(0)).trimmed();
    filtro.AnoBase = TextoDoCampo(c.Valor(1)).trimmed();
    filtro.De = QDate(filtro.AnoInscricao.toInt(), 1, 1);
    filtro.Ate = QDate(filtro.AnoInscricao.toInt(), 12, 31);
    return filtro;
}

// The debts are inscribed in the year they are charged, mid-year, with it
// as base year.
void bri_Preparar()
{
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set D028 = D004, D045 = D004"), {});
    TConsulta anos(AliasPadrao);
    anos.Preparar(QStringLiteral("select distinct D004 from KOLT_LDIVIDA where D004 is not null"));
    anos.Executar();
    QStringList lista;
    while (anos.Proximo())
        lista.append(TextoDoCampo(anos.Valor(0)).trimmed());
    for (const QString &ano : lista)
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set D014 = :D where D004 = :A"),
                    {{QStringLiteral("D"), QDateTime(QDate(ano.toInt(), 6, 15), QTime(0, 0))}, {QStringLiteral("A"), ano}});
}

// The window's grid on a change of year: the engine, active on the
// register (as the window opened it), takes the year's condition and
// reads every row again.
TLadoBench bri_GradePrograma()
{
    return [] {
        auto dicionario = std::make_shared<TDicionario_Dados>();
        dicionario->Table = QStringLiteral("KOLT_LDIVIDA");
        dicionario->KeyField = QStringLiteral("D000");
        dicionario->Options = TDicionario_Dados::ddUseFilter | TDicionario_Dados::dddxLoadAllRecords;
        dicionario->SetCamposAdicionais(QStringLiteral("D016,D029,D028,D045"));
        dicionario->SetExternalFilter(QStringLiteral("D000 = -1"));
        if (!dicionario->Activate())
            throw EKoltErro(QStringLiteral("dicionário não ativado"));
        const QString condicao = CondicaoInscricaoDivida(bri_Filtro());
        return std::function<void()>([dicionario, condicao] {
            dicionario->SetExternalFilter(condicao);
            dicionario->Refresh();
            dicionario->GridDataSet()->LerTodas();
            if (dicionario->GridDataSet()->Vazio())
                throw EKoltErro(QStringLiteral("grade vazia"));
        });
    };
}

// The bare side of the grid: the statement the engine built, taken once.
TLadoBench bri_GradeNua()
{
    return [] {
        TDicionario_Dados dicionario;
        dicionario.Table = QStringLiteral("KOLT_LDIVIDA");
        dicionario.KeyField = QStringLiteral("D000");
        dicionario.Options = TDicionario_Dados::ddUseFilter | TDicionario_Dados::dddxLoadAllRecords;
        dicionario.SetCamposAdicionais(QStringLiteral("D016,D029,D028,D045"));
        dicionario.SetExternalFilter(CondicaoInscricaoDivida(bri_Filtro()));
        if (!dicionario.Activate())
            throw EKoltErro(QStringLiteral("dicionário não ativado"));
        const QString texto = PadronizaSQLFirebirdPostgres(dicionario.GridDataSet()->SQL(), TDialeto::DaConexao(AliasPadrao));
        dicionario.Deactivate();
        return LeituraNuaCompleta(texto);
    };
}

// The report's model: its rows, their totals and the laid-out report.
TLadoBench bri_RelatorioPrograma()
{
    return [] {
        const TFiltroInscricaoDivida filtro = bri_Filtro();
        return std::function<void()>([filtro] {
            TRelInscricaoDivida relatorio;
            relatorio.Gerar(AliasPadrao, CondicaoInscricaoDivida(filtro), QString(), TituloInscricaoDivida(filtro, QString()));
            if (relatorio.Linhas().Vazio() || relatorio.TotalAtual() <= 0)
                throw EKoltErro(QStringLiteral("relatório vazio"));
        });
    };
}

TLadoBench bri_RelatorioNua()
{
    return [] {
        const QString texto = PadronizaSQLFirebirdPostgres(
            QStringLiteral("Select A.D000 as Ref_Divida, A.D001 as Modulo, L.Livro, A.D005 as Folha, A.D004 as Ano_Cobranca,\n"
                           "  P.NOME_RAZAO as Devedor, A.D014 as Data_Inscricao, A.D017 as N_Inscricao, A.D019 as Origem,\n"
                           "  A.D028 as Exercicio_Inscricao, A.D009 as Valor, A.D010 as Vlr_Atual\n"
                           "From KOLT_LDIVIDA A\n"
                           "Left Join ROJ_PESSOA P on (A.D011 = P.ID_PESSOA)\n"
                           "Left Join KOLT_LIVROS L on (A.D002 = L.Referencial)\n"
                           "Where (")
                + CondicaoInscricaoDivida(bri_Filtro()) + QStringLiteral(")\nOrder by A.D000"),
            TDialeto::DaConexao(AliasPadrao));
        return LeituraNuaCompleta(texto);
    };
}

// The report of the year printed; bare, the report's rows read and the
// plain list of its page count printed.
void bri_ImprimirRelatorio()
{
    const TFiltroInscricaoDivida filtro = bri_Filtro();
    TRelInscricaoDivida relatorio;
    relatorio.Gerar(AliasPadrao, CondicaoInscricaoDivida(filtro), QString(), TituloInscricaoDivida(filtro, QString()));
    benchmark::DoNotOptimize(PdfBench(relatorio.Relatorio()).size());
}

int bri_PaginasRelatorio()
{
    const TFiltroInscricaoDivida filtro = bri_Filtro();
    TRelInscricaoDivida relatorio;
    relatorio.Gerar(AliasPadrao, CondicaoInscricaoDivida(filtro), QString(), TituloInscricaoDivida(filtro, QString()));
    return relatorio.Relatorio().Preparar();
}

} // namespace

int main(int argc, char **argv)
{
    TAplicacaoImpressaoBench aplicacao(argc, argv);
    const int dividas = DividasBench(100000);
    const TOpcoesGerador opcoes{dividas, bri_Semente, false};
    return ExecutarComparacaoBench(
        argc, argv,
        {{opcoes, QStringLiteral("kolt_bench_resumo_inscricao"),
          {{"resumo_grade_ano", bri_GradePrograma(), bri_GradeNua()},
           {"resumo_relatorio_ano", bri_RelatorioPrograma(), bri_RelatorioNua()},
           {"resumo_relatorio_pdf", [] { return std::function<void()>(bri_ImprimirRelatorio); },
            LadoListaNuaBench(QStringLiteral("resumo_relatorio_pdf"), bri_PaginasRelatorio, bri_RelatorioNua())}},
          bri_Preparar}});
}
