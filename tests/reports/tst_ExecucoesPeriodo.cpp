/*
 * Checks two reports on execution processes: the one by period, which picks processes by the day
 * of their agreement or of their filing, and the list of occurrences in a period. Processo builds
 * a process with its debt and, if asked, its agreement carnê; the tests add instalments, fees or
 * occurrences, open the report and compare rows, totals and PDF text. The period report is handed
 * its current day, so its results do not change with the calendar. TOcorrenciasExecucoes holds the
 * rows of the last Filtrar, and the printed form is built from that object.
 */
#include "RelatoriosPeriodoTeste.h"

#include "Excecoes.h"
#include "LeituraPdf.h"
#include "RelExecucoesOcorrencias.h"
#include "RelatorioLayout.h"
#include "relExecucoesPeriodoAnalitico.h"

#include <gtest/gtest.h>

// The execution processes by period (one block per process and the summary
// of filings, instalments and fees) and the occurrences of execution
// processes by period.

namespace tstExecucoesPeriodo {

class ExecucoesPeriodo : public TesteRelatoriosPeriodo
{
protected:
    // A process in agreement of one debt, filed on the day given, with its
    // agreement carnê created on another; tipoLote: -1 no batch.
    struct TProcesso
    {
        int Execucao = 0;
        int Divida = 0;
        int Acordo = 0;
    };
    TProcesso Processo(const QString &numero, const QDate &ajuizamento, const QDate &criacao, double ajuizado,
                       int tipoLote, int status = 1)
    {
        // The process comes first because the rest needs its key: the batch is found by it and the
        // debt points to it through ID_EXECUCAO. The agreement is tied the other way, by ID_CARNE
        // in the process. The year is fixed at 2036, so number 100 reads 100/2036.
        TProcesso p;
        p.Execucao = FDados->Execucao(status, numero, 2036);
        FDados->AlterarExecucao(p.Execucao, QStringLiteral("DT_RETORNO_FORUM"), QDateTime(ajuizamento, QTime(14, 0)));
        FDados->AlterarExecucao(p.Execucao, QStringLiteral("VL_AJUIZADO"), ajuizado);
        // Kind 0 is a real kind, so the test is for zero or more and only a negative value leaves
        // the batch alone.
        if (tipoLote >= 0) {
            const int lote = FDados->LoteDoProcesso(p.Execucao);
            ExecutarSQL(AliasPadrao, QStringLiteral("update ZEQ_LOTE set TIPO_EXECUCAO = :T where ID_LOTE = :L"),
                        {{QStringLiteral("T"), QString::number(tipoLote)}, {QStringLiteral("L"), lote}});
        }
        p.Divida = Divida(QStringLiteral("IPTU"), QStringLiteral("EX-") + numero);
        FDados->AlterarDivida(p.Divida, QStringLiteral("ID_EXECUCAO"), p.Execucao);
        // An invalid date, as in the test of occurrences, gives a process without agreement and
        // leaves Acordo at 0. Otherwise the carnê is created first and its creation day
        // overwritten, because that day decides which period the agreement belongs to.
        if (criacao.isValid()) {
            p.Acordo = Carne(p.Divida);
            DataCriacao(p.Acordo, criacao);
            FDados->AlterarExecucao(p.Execucao, QStringLiteral("ID_CARNE"), p.Acordo);
        }
        return p;
    }

    void DataCriacao(int carne, const QDate &criacao)
    {
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_CARNES set DATA_CRIACAO = :D where REFERENCIAL = :R"),
                    {{QStringLiteral("D"), QDateTime(criacao, QTime(11, 0))}, {QStringLiteral("R"), carne}});
    }
};

// ---- Execution processes by period

TEST(ExecucoesPeriodoTextos, PeriodoTituloEPercentuais)
{
    const auto recusa = [](int mi, int ai, int mf, int af) {
        try {
            TrelExecucoesPeriodoAnalitico::ValidarPeriodo(mi, ai, mf, af);
        } catch (const ERecusa &e) {
            return e.Mensagem();
        }
        return QString();
    };
    const QString mensagem = QStringLiteral("Período de término não pode ser maior ao período de início!");
    // The year weighs before the month: January 2037 to December 2036 is refused although 1 is
    // less than 12, and December 2035 to January 2036 is accepted although 12 is more than 1.
    // Equal ends make a period of one month.
    EXPECT_EQ(recusa(5, 2036, 4, 2036), mensagem);
    EXPECT_EQ(recusa(1, 2037, 12, 2036), mensagem);
    EXPECT_EQ(recusa(12, 2035, 1, 2036), QString());
    EXPECT_EQ(recusa(4, 2036, 4, 2036), QString());

    TOpcoesExecucoesPeriodo opcoes;
    opcoes.MesInicio = opcoes.MesFim = 3;
    opcoes.AnoInicio = opcoes.AnoFim = 2036;
    EXPECT_EQ(TrelExecucoesPeriodoAnalitico::Titulo(opcoes),
              QStringLiteral("Processos de Execução por Período - Acordos em Março de 2036"));
    opcoes.TipoFiltro = 1;
    opcoes.MesFim = 4;
    EXPECT_EQ(TrelExecucoesPeriodoAnalitico::Titulo(opcoes),
              QStringLiteral("Processos de Execução por Período - Ajuizados entre Março de 2036 e Abril de 2036"));

    // A count over a total of zero is not divided: 5 over 0 gives 500%, as if the total were 1.
    // Otherwise the percentage is rounded to a whole number, 2 of 3 being 66.7 and so 67%, with
    // the half in 12.5 going up to 13%.
    const struct { double Valor, Total; bool Quantidade; const char *Texto; } casos[] = {
        {0, 0, true, "0%"}, {5, 0, true, "500%"}, {1, 3, true, "33%"}, {2, 3, true, "67%"}, {12.5, 100, false, "13%"}};
    for (const auto &c : casos)
        EXPECT_EQ(TrelExecucoesPeriodoAnalitico::CalcularPerc(c.Valor, c.Total, c.Quantidade), QString::fromLatin1(c.Texto));
}

// Three processes whose agreements were made in the period and one made
// after: the blocks, the filing kinds, the agreement's instalments and
// fees (in the agreement and in a fees carnê), and the summary.
TEST_P(ExecucoesPeriodo, ProcessosESumario)
{
    // Unpaid instalments are judged against this day: of A's, the one due on 10 April is overdue
    // and the one due on 10 July is not.
    const QDate hoje(2036, 6, 1);
    const TProcesso a = Processo(QStringLiteral("100"), QDate(2036, 1, 5), QDate(2036, 3, 10), 1000, 1);
    Parcela(a.Acordo, 1, QDate(2036, 3, 10), 300, 5, QDate(2036, 4, 10), 300);
    Parcela(a.Acordo, 2, QDate(2036, 4, 10), 300, 0);
    Parcela(a.Acordo, 3, QDate(2036, 7, 10), 300, 0);
    FDados->Movimento(QStringLiteral("KOLT"), a.Acordo, 21, 60);
    const TProcesso b = Processo(QStringLiteral("200"), QDate(2036, 1, 6), QDate(2036, 3, 20), 500, -1);
    Parcela(b.Acordo, 1, QDate(2036, 3, 20), 500, 4, QDate(2036, 3, 20), 500);
    // Created on the last day of the period, so it counts, while process 400, created the day
    // after, does not. Kind 0 is reported as manual, like a process with no batch: 500 and 200
    // make the 700 of VL_TOTAL_MANUAL.
    const TProcesso c = Processo(QStringLiteral("300"), QDate(2036, 1, 7), QDate(2036, 4, 30), 200, 0);
    Parcela(c.Acordo, 1, QDate(2036, 8, 1), 200, 0);
    // C's fees in a carnê of their own, paid.
    const int honorarios = Carne(c.Divida, 0);
    // Type 6 marks the carnê as one of fees, so its 50 enters the fees and not VL_TOTAL_ACORDO,
    // which stays at 900 + 500 + 200 = 1600.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_CARNES set TIPO_CARNE = 6 where REFERENCIAL = :R"),
                {{QStringLiteral("R"), honorarios}});
    Parcela(honorarios, 1, QDate(2036, 5, 1), 50, 5, QDate(2036, 5, 1), 50);
    FDados->Movimento(QStringLiteral("KOLT"), honorarios, 21, 50);
    Processo(QStringLiteral("400"), QDate(2036, 1, 8), QDate(2036, 5, 1), 900, 2);

    TOpcoesExecucoesPeriodo opcoes;
    opcoes.MesInicio = 3;
    opcoes.MesFim = 4;
    opcoes.AnoInicio = opcoes.AnoFim = 2036;
    for (int i = 0; i < 4; ++i)
        opcoes.Opcoes[i] = true;
    TrelExecucoesPeriodoAnalitico relatorio;
    relatorio.Abrir(opcoes, hoje);
    TConjuntoDados &p = relatorio.Processos();
    ASSERT_EQ(p.Quantidade(), 3);
    p.IrPara(0);
    EXPECT_EQ(p.Valor(QStringLiteral("NR_PROCESSO")).toString(), QStringLiteral("100/2036"));
    EXPECT_EQ(p.Valor(QStringLiteral("TP_AJUIZAMENTO")).toString(), QStringLiteral("Arquivo Remessa"));
    EXPECT_EQ(p.Valor(QStringLiteral("INSCRICAO")).toString(), QStringLiteral("EX-100"));
    EXPECT_DOUBLE_EQ(p.Valor(QStringLiteral("VL_ACORDO")).toDouble(), 900);
    EXPECT_DOUBLE_EQ(p.Valor(QStringLiteral("VL_PAGO")).toDouble(), 300);
    EXPECT_DOUBLE_EQ(p.Valor(QStringLiteral("VL_HONORARIOS")).toDouble(), 60);
    // One of three equal instalments is paid, so a third of the 60 counts as paid; the 40 left
    // keeps the fees open.
    EXPECT_DOUBLE_EQ(p.Valor(QStringLiteral("VL_HONORARIOS_PAGO")).toDouble(), 20);
    EXPECT_EQ(p.Valor(QStringLiteral("LINHA_ACORDO")).toString(),
              QStringLiteral("em 3 parcelas. Último vencimento em 10/07/2036"));
    EXPECT_EQ(p.Valor(QStringLiteral("LINHA_PAGO")).toString(),
              QStringLiteral("em 1 parcela. Último pagamento em 10/04/2036"));
    EXPECT_EQ(p.Valor(QStringLiteral("SITUACAO_HONORARIO")).toString(), QStringLiteral("Honorário lançado / pago (Em Aberto):"));
    p.IrPara(1);
    EXPECT_EQ(p.Valor(QStringLiteral("TP_AJUIZAMENTO")).toString(), QStringLiteral("Manual"));
    p.IrPara(2);
    EXPECT_EQ(p.Valor(QStringLiteral("LINHA_PAGO")).toString(), QStringLiteral("Nenhuma parcela paga"));
    // No instalment of the agreement is paid, but the fees have their own carnê, paid in full, and
    // are settled independently of it.
    EXPECT_DOUBLE_EQ(p.Valor(QStringLiteral("VL_HONORARIOS_PAGO")).toDouble(), 50);
    EXPECT_EQ(p.Valor(QStringLiteral("SITUACAO_HONORARIO")).toString(), QStringLiteral("Honorário lançado / pago (Quitado):"));

    // Of the five instalments, statuses 5 and 4 both count as paid: 300 from A and 500 from B make
    // 800. A's second is overdue, 300, and A's third and C's only one are still to fall due, 300 +
    // 200 = 500. B, paid in one instalment, is the single one-off payment. Fees are 60 + 50 = 110,
    // of which 20 + 50 = 70 is paid.
    const QList<std::pair<const char *, double>> esperados{
        {"QT_EXECUCOES", 3},          {"VL_TOTAL_AJUIZADO", 1700},  {"QT_REMESSA", 1},        {"QT_MANUAL", 2},
        {"VL_TOTAL_MANUAL", 700},     {"QT_ELETRONICO", 0},         {"QT_EXECUCOES_A", 0},    {"QT_TOTAL_PARCELAS", 5},
        {"QT_TOTAL_PARCPAGA", 2},     {"QT_TOTAL_PARCVENC", 1},     {"QT_TOTAL_PARCOK", 2},   {"VL_TOTAL_ACORDO", 1600},
        {"VL_TOTAL_ACORDO_PAGO", 800}, {"VL_TOTAL_ACORDO_VENC", 300}, {"VL_TOTAL_ACORDO_OK", 500},
        {"QT_TOTAL_PAGOUNICA", 1},    {"VL_TOTAL_PAGOUNICA", 500},  {"QT_HONO_TOTAL", 3},     {"VL_HONO_TOTAL", 110},
        {"QT_HONO_PAGO", 3},          {"VL_TOTAL_HONO_PAGO", 70},   {"QT_HONO_DEVIDO", 1},    {"VL_TOTAL_HONO_DEVIDO", 40},
        {"QT_HONO_CANCELADO", 0}};
    for (const auto &[campo, valor] : esperados)
        EXPECT_DOUBLE_EQ(relatorio.Sumario(QString::fromLatin1(campo)), valor) << campo;

    // Filed in the period: none of them (all filed in January).
    opcoes.TipoFiltro = 1;
    TrelExecucoesPeriodoAnalitico ajuizados;
    ajuizados.Abrir(opcoes, hoje);
    EXPECT_EQ(ajuizados.Processos().Quantidade(), 0);
    // All four processes were filed in January, and the one whose agreement came in May is found
    // too, as this filter ignores the agreement's day.
    opcoes.MesInicio = opcoes.MesFim = 1;
    ajuizados.Abrir(opcoes, hoje);
    EXPECT_EQ(ajuizados.Processos().Quantidade(), 4);

    const QString pdf = ArquivoSaida(QStringLiteral("execucoes_periodo")) + QStringLiteral(".pdf");
    // The first report prints the options it was opened with, March to April by agreement,
    // although opcoes has been changed since.
    relatorio.Relatorio().SalvarPDF(pdf);
    const QString texto = TextoDoPdf(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("Acordos entre Março de 2036 e Abril de 2036")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Nenhuma parcela paga")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Processos de execução Em Aberto")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Acordos pagos em única:")));
    EXPECT_TRUE(texto.contains(QStringLiteral("0%")));
    EXPECT_TRUE(texto.contains(QStringLiteral("R$ 1.000,00")));
}

// ---- Occurrences of execution processes

TEST_P(ExecucoesPeriodo, OcorrenciasDeProcessos)
{
    const int devedor = FDados->Pessoa(QStringLiteral("Devedor Ajuizado"));
    const TProcesso p1 = Processo(QStringLiteral("501"), QDate(2036, 1, 5), QDate(), 10, -1);
    FDados->AlterarDivida(p1.Divida, QStringLiteral("D067"), devedor);
    // A split process without debts, and its surviving sibling of the same protocol.
    const TProcesso irmao = Processo(QStringLiteral("502"), QDate(2036, 1, 5), QDate(), 10, -1);
    // The split process has no debt to take an inscription from. The same PT_FORUM and
    // PT_FORUM_ANO lead to its sibling, so its row shows EX-502.
    const int dividido = FDados->Execucao(6, QStringLiteral("503"), 2036);
    for (int e : {irmao.Execucao, dividido}) {
        FDados->AlterarExecucao(e, QStringLiteral("PT_FORUM"), 77);
        FDados->AlterarExecucao(e, QStringLiteral("PT_FORUM_ANO"), 2036);
    }

    const auto ocorrencia = [&](int origem, const QDateTime &data, const QString &historico, const QString &tipo = QStringLiteral("KOPR")) {
        return Ocorrencia(tipo, origem, 301, 3011, 0, data, historico);
    };
    ocorrencia(p1.Execucao, QDateTime(QDate(2036, 2, 1), QTime(9, 0)), QStringLiteral("Penhora 50% concluída"));
    ocorrencia(p1.Execucao, QDateTime(QDate(2036, 2, 10), QTime(9, 0)), QStringLiteral("Prazo_final"));
    // The last day counts whole: 23:00 on 29 February is in, midnight of 1 March is out.
    ocorrencia(p1.Execucao, QDateTime(QDate(2036, 2, 29), QTime(23, 0)), QStringLiteral("Citação d'Ávila"));
    ocorrencia(p1.Execucao, QDateTime(QDate(2036, 3, 1), QTime(0, 0)), QStringLiteral("Depois do período"));
    // The same origin key under another type does not refer to the process and must stay out.
    ocorrencia(p1.Execucao, QDateTime(QDate(2036, 2, 3), QTime(9, 0)), QStringLiteral("Penhora 99 concluída"),
               QStringLiteral("KOCD"));
    ocorrencia(dividido, QDateTime(QDate(2036, 2, 5), QTime(9, 0)), QStringLiteral("Desmembrado"));

    TOcorrenciasExecucoes ocorrencias;
    EXPECT_THROW(TfrmRelExecucoesOcorrencias::Validar(ocorrencias), ERecusa);
    TFiltroExecucoesOcorrencias filtro;
    filtro.Inicio = QDate(2036, 2, 1);
    filtro.Fim = QDate(2036, 2, 29);
    ocorrencias.Filtrar(filtro);
    ASSERT_EQ(ocorrencias.Linhas().Quantidade(), 4);
    EXPECT_EQ(ocorrencias.QuantidadeProcessos(), 2);
    TConjuntoDados &linhas = ocorrencias.Linhas();
    ASSERT_TRUE(linhas.Localizar(QStringLiteral("HISTORICO"), QStringLiteral("Desmembrado")));
    EXPECT_EQ(linhas.Valor(QStringLiteral("INSCRICAO")).toString(), QStringLiteral("EX-502"));
    EXPECT_EQ(linhas.Valor(QStringLiteral("STATUS")).toString(), QStringLiteral("Desmembrado"));
    ASSERT_TRUE(linhas.Localizar(QStringLiteral("HISTORICO"), QStringLiteral("Prazo_final")));
    EXPECT_EQ(linhas.Valor(QStringLiteral("DEVEDOR_AJUIZADO")).toString(), QStringLiteral("Devedor Ajuizado"));
    EXPECT_EQ(linhas.Valor(QStringLiteral("PROCESSO")).toString(), QStringLiteral("501/2036"));

    // The history text matches literally, "%", "_" and "'" included.
    const QList<std::pair<QString, QString>> historicos{{QStringLiteral("%"), QStringLiteral("Penhora 50% concluída")},
                                                        {QStringLiteral("o_f"), QStringLiteral("Prazo_final")},
                                                        {QStringLiteral("d'Á"), QStringLiteral("Citação d'Ávila")}};
    // As a wildcard, % alone would return all four rows instead of one, and an apostrophe pasted
    // into the statement would end its text.
    for (const auto &[texto, esperado] : historicos) {
        filtro.Historico = texto;
        ocorrencias.Filtrar(filtro);
        ASSERT_EQ(ocorrencias.Linhas().Quantidade(), 1) << texto.toStdString();
        ocorrencias.Linhas().Primeiro();
        EXPECT_EQ(ocorrencias.Linhas().Valor(QStringLiteral("HISTORICO")).toString(), esperado);
    }

    // Of kind 301 alone, the three of one process count one process.
    filtro.Historico.clear();
    filtro.TiposOcorrencia = {301};
    filtro.Ocorrencias = {3011};
    ocorrencias.Filtrar(filtro);
    EXPECT_EQ(ocorrencias.Linhas().Quantidade(), 4);
    // The list of occurrences still holds 3011, whose rows are of kind 301, so the two criteria
    // together find nothing.
    filtro.TiposOcorrencia = {302};
    ocorrencias.Filtrar(filtro);
    EXPECT_EQ(ocorrencias.Linhas().Quantidade(), 0);
    EXPECT_THROW(TfrmRelExecucoesOcorrencias::Validar(ocorrencias), ERecusa);

    filtro.TiposOcorrencia.clear();
    filtro.Ocorrencias.clear();
    filtro.Historico = QStringLiteral("Penhora");
    // Now two rows of the same process hold the word, which makes two rows but one process in the
    // printed count. The KOCD row holds it too and stays out.
    ExecutarSQL(AliasPadrao, QStringLiteral("update UVE_OCORRENCIAS set HISTORICO = 'Prazo Penhora' where HISTORICO = 'Prazo_final'"), {});
    ocorrencias.Filtrar(filtro);
    ASSERT_EQ(ocorrencias.Linhas().Quantidade(), 2);
    TfrmRelExecucoesOcorrencias relatorio(ocorrencias);
    const QString pdf = ArquivoSaida(QStringLiteral("ocorrencias_execucoes")) + QStringLiteral(".pdf");
    relatorio.Relatorio().SalvarPDF(pdf);
    const QString texto = TextoDoPdf(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("QUANTIDADE DE PROCESSOS: 1")));
    EXPECT_TRUE(texto.contains(QStringLiteral("(01/02/2036 a 29/02/2036)")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Prazo Penhora")));
}

INSTANTIATE_TEST_SUITE_P(Servidores, ExecucoesPeriodo, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace tstExecucoesPeriodo
