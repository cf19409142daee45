#include "RelatoriosPeriodoTeste.h"
#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ControleProgresso.h"
#include "DadosTeste.h"
#include "Excecoes.h"
#include "LeituraPdf.h"
#include "Q_CancelamentoPorPeriodo.h"
#include "GeradorDividas.h"
#include "RelDivida.h"
#include "relExecucoesPeriodoAnalitico.h"
#include "RelatorioLayout.h"

#include <gtest/gtest.h>

#include <QDir>

#include <memory>

// The annual summary of agreement instalments and the cancelled debts by
// period: what each counts and where, the refusals, a stopped pass and the
// printed report.

namespace tstRelatoriosPeriodo {

class RelatoriosPeriodo : public TesteRelatoriosPeriodo
{
};

// ---- The annual summary

// Where each instalment counts, month by month, with the running totals:
// due in January and paid in the December before ("Mês Anterior"), due in
// December and paid in the January after ("Mês Posterior"), paid in its
// month, open, annulled (nowhere), paid as a whole carnê (launched only),
// of a cancelled carnê and of another origin (left out); a receipt of an
// instalment due in another year counts in its month.
TEST_P(RelatoriosPeriodo, ResumoAnualPorMes)
{
    const int ano = 2037;
    const int carne = Carne(Divida(QStringLiteral("IPTU"), QStringLiteral("RA-1")));
    Parcela(carne, 1, QDate(ano, 1, 10), 100, 5, QDate(ano - 1, 12, 20), 101);
    Parcela(carne, 2, QDate(ano, 12, 10), 200, 4, QDate(ano + 1, 1, 5), 202);
    Parcela(carne, 3, QDate(ano, 3, 10), 30, 12, QDate(ano, 3, 31), 31);
    Parcela(carne, 4, QDate(ano, 3, 15), 40, 0);
    Parcela(carne, 5, QDate(ano, 3, 20), 50, 2);
    Parcela(carne, 6, QDate(ano, 3, 25), 60, 9);
    Parcela(carne, 7, QDate(ano, 4, 10), 70, 10);
    Parcela(carne, 0, QDate(ano, 3, 1), 999, 0);
    // A receipt in May of an instalment due years before.
    Parcela(carne, 8, QDate(ano - 3, 5, 10), 80, 5, QDate(ano, 5, 2), 85);
    const int outra = Carne(Divida(QStringLiteral("PONF"), QStringLiteral("RA-2")));
    Parcela(outra, 1, QDate(ano, 3, 5), 7, 0);
    const int cancelado = Carne(Divida(QStringLiteral("IPTU"), QStringLiteral("RA-3")), 1);
    Parcela(cancelado, 1, QDate(ano, 3, 5), 500, 0);
    const int outraOrigem = Carne(Divida(QStringLiteral("BLQ"), QStringLiteral("RA-4")));
    Parcela(outraOrigem, 1, QDate(ano, 3, 5), 900, 0);

    TRelDivida resumo;
    TProgressoPeriodo progresso;
    ASSERT_TRUE(resumo.Processar(ano, {QStringLiteral("IPTU"), QStringLiteral("PONF")}, progresso));
    EXPECT_EQ(progresso.Maximo, 25);
    EXPECT_EQ(progresso.Feitos, 25);
    ASSERT_EQ(resumo.Meses().Quantidade(), 12);

    EXPECT_EQ(resumo.Valor(1, QStringLiteral("Baixa_Mes_Ant")), 100);
    EXPECT_EQ(resumo.Valor(1, QStringLiteral("Baixa_Mes")), 0);
    EXPECT_EQ(resumo.Valor(1, QStringLiteral("Venc_No_Mes")), 100);
    EXPECT_EQ(resumo.Valor(12, QStringLiteral("Baixa_Mes_Pos")), 200);
    EXPECT_EQ(resumo.Valor(12, QStringLiteral("Baixa_No_Mes")), 200);

    // March: 30 paid in its month, 40 open, 60 launched only, 7 of PONF open;
    // the annulled instalment, the single payment and the cancelled carnê nowhere.
    EXPECT_EQ(resumo.Valor(3, QStringLiteral("Venc_No_Mes")), 137);
    EXPECT_EQ(resumo.Valor(3, QStringLiteral("Baixa_Mes")), 30);
    EXPECT_EQ(resumo.Valor(3, QStringLiteral("Aberto_No_Mes")), 47);
    EXPECT_EQ(resumo.Valor(3, QStringLiteral("Receita_Parcela")), 31);
    EXPECT_EQ(resumo.Valor(4, QStringLiteral("Venc_No_Mes")), 70);
    EXPECT_EQ(resumo.Valor(4, QStringLiteral("Aberto_No_Mes")), 0);
    EXPECT_EQ(resumo.Valor(5, QStringLiteral("Receita_Parcela")), 85);

    // A month without instalments repeats the running totals.
    EXPECT_EQ(resumo.Valor(2, QStringLiteral("Venc_No_Mes")), 0);
    EXPECT_EQ(resumo.Valor(2, QStringLiteral("Venc_Ate_Mes")), 100);
    EXPECT_EQ(resumo.Valor(6, QStringLiteral("Venc_Ate_Mes")), 307);
    EXPECT_EQ(resumo.Valor(6, QStringLiteral("Baixa_Ate_Mes")), 130);
    EXPECT_EQ(resumo.Valor(6, QStringLiteral("Aberto_Ate_Mes")), 47);
    EXPECT_EQ(resumo.Valor(6, QStringLiteral("Receita_Ate_Mes")), 116);
    EXPECT_EQ(resumo.Valor(12, QStringLiteral("Venc_Ate_Mes")), 507);
    EXPECT_EQ(resumo.Valor(12, QStringLiteral("Baixa_Ate_Mes")), 330);
    EXPECT_EQ(resumo.Meses().Valor(QStringLiteral("Mes")).toString(), QStringLiteral("Dezembro"));

    const QString titulo = TRelDivida::Titulo(QString::number(ano), {QStringLiteral("IPTU"), QStringLiteral("PONF")});
    EXPECT_TRUE(titulo.endsWith(QStringLiteral("Tributo(s): IPTU, PONF")));
    const QString pdf = ArquivoSaida(QStringLiteral("resumo_anual")) + QStringLiteral(".pdf");
    resumo.Relatorio(titulo, QDateTime(QDate(2037, 5, 1), QTime(9, 0))).SalvarPDF(pdf);
    const QString texto = TextoDoPdf(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("Parcelas Baixadas")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Março")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Este Relatório foi processado as : 01/05/2037 09:00:00")));
}

// No year, no origin: the warnings, nothing computed. A stop keeps the
// months done and leaves the rest at 0.
TEST_P(RelatoriosPeriodo, ResumoAnualRecusasEParada)
{
    const auto mensagem = [](const QString &ano, const QStringList &origens) {
        try {
            TRelDivida::Validar(ano, origens);
        } catch (const ERecusa &e) {
            return e.Mensagem();
        }
        return QString();
    };
    EXPECT_EQ(mensagem(QString(), {QStringLiteral("IPTU")}), QStringLiteral("Por Favor, informe o Ano."));
    EXPECT_EQ(mensagem(QStringLiteral("2037"), {}), QStringLiteral("Por Favor, informe a Origem."));
    EXPECT_EQ(mensagem(QStringLiteral("2037"), {QStringLiteral("ZOC")}), QString());

    const int carne = Carne(Divida(QStringLiteral("ZOC"), QStringLiteral("RP-1")));
    Parcela(carne, 1, QDate(2037, 1, 10), 10, 0);
    Parcela(carne, 2, QDate(2037, 2, 10), 20, 0);
    Parcela(carne, 3, QDate(2037, 3, 10), 30, 0);
    TRelDivida resumo;
    // The first step, then two per month: stopped after February.
    TProgressoPeriodo parada(5);
    EXPECT_FALSE(resumo.Processar(2037, {QStringLiteral("ZOC")}, parada));
    EXPECT_EQ(resumo.Valor(1, QStringLiteral("Venc_No_Mes")), 10);
    EXPECT_EQ(resumo.Valor(2, QStringLiteral("Venc_Ate_Mes")), 30);
    EXPECT_EQ(resumo.Valor(3, QStringLiteral("Venc_No_Mes")), 0);
}

// ---- Cancelled debts

// The period holds its last day whatever the time; a debt carrying two
// chosen occurrences is listed once; the occurrences printed are those of
// reason 120 or 125; the values are scaled by the fraction not paid (a
// debt with no paid fraction is whole).
TEST_P(RelatoriosPeriodo, CanceladasPorPeriodo)
{
    const auto cancelar = [&](int divida, const QDateTime &quando, const QVariant &fracao) {
        FDados->AlterarDivida(divida, QStringLiteral("D029"), 4);
        FDados->AlterarDivida(divida, QStringLiteral("D039"), quando);
        FDados->AlterarDivida(divida, QStringLiteral("D038"), fracao);
        FDados->AlterarDivida(divida, QStringLiteral("D034"), 10.0);
        FDados->AlterarDivida(divida, QStringLiteral("D035"), 20.0);
        FDados->AlterarDivida(divida, QStringLiteral("D036"), 0.0);
        FDados->Detalhe(divida, 0, 1, {80, 20, QDate(2035, 1, 10)});
    };
    const int ultimoDia = Divida(QStringLiteral("IPTU"), QStringLiteral("CP-1"));
    cancelar(ultimoDia, QDateTime(QDate(2036, 3, 31), QTime(15, 0)), QVariant());
    const int meio = Divida(QStringLiteral("IPTU"), QStringLiteral("CP-2"));
    cancelar(meio, QDateTime(QDate(2036, 3, 10), QTime(8, 0)), 0.25);
    const int depois = Divida(QStringLiteral("IPTU"), QStringLiteral("CP-3"));
    cancelar(depois, QDateTime(QDate(2036, 4, 1), QTime(0, 0)), QVariant());
    const int aberta = Divida(QStringLiteral("IPTU"), QStringLiteral("CP-4"));
    FDados->AlterarDivida(aberta, QStringLiteral("D039"), QDateTime(QDate(2036, 3, 10), QTime(8, 0)));

    const QDateTime quando(QDate(2036, 3, 31), QTime(15, 0));
    Ocorrencia(QStringLiteral("KOCD"), meio, 120, 1201, 120, quando, QStringLiteral("Cancelada por lei"));
    Ocorrencia(QStringLiteral("KOCD"), meio, 120, 1202, 125, quando, QStringLiteral("Remissão"));
    Ocorrencia(QStringLiteral("KOCD"), meio, 214, 2141, 214, quando, QStringLiteral("Outro motivo"));
    Ocorrencia(QStringLiteral("KOCD"), ultimoDia, 214, 2141, 214, quando, QStringLiteral("Outro motivo"));

    TFiltroCancelamento filtro;
    filtro.Inicio = QDate(2036, 3, 1);
    filtro.Fim = QDate(2036, 3, 31);
    filtro.Tributos = {QStringLiteral("Q9")};
    TQ_CancelamentoPorPeriodo relatorio;
    relatorio.Abrir(filtro);
    TConjuntoDados &linhas = relatorio.Principal();
    ASSERT_EQ(linhas.Quantidade(), 2);
    linhas.IrPara(0);
    EXPECT_EQ(linhas.Valor(QStringLiteral("REF_DIVIDA")).toInt(), meio);
    EXPECT_DOUBLE_EQ(linhas.Valor(QStringLiteral("VL_INICIAL")).toDouble(), 75);
    EXPECT_DOUBLE_EQ(linhas.Valor(QStringLiteral("VL_MULTA")).toDouble(), 7.5);
    EXPECT_DOUBLE_EQ(linhas.Valor(QStringLiteral("VL_ATUALIZADO")).toDouble(), 97.5);
    EXPECT_EQ(linhas.Valor(QStringLiteral("QT_OCORRENCIAS")).toInt(), 2);
    linhas.IrPara(1);
    EXPECT_EQ(linhas.Valor(QStringLiteral("REF_DIVIDA")).toInt(), ultimoDia);
    EXPECT_DOUBLE_EQ(linhas.Valor(QStringLiteral("VL_ATUALIZADO")).toDouble(), 130);
    EXPECT_EQ(linhas.Valor(QStringLiteral("QT_OCORRENCIAS")).toInt(), 0);
    EXPECT_EQ(relatorio.Ocorrencias().Quantidade(), 2);

    // The two chosen occurrences of one debt: listed once.
    filtro.TiposOcorrencia = {120};
    filtro.Ocorrencias = {1201, 1202};
    relatorio.Abrir(filtro);
    ASSERT_EQ(relatorio.Principal().Quantidade(), 1);
    relatorio.Principal().Primeiro();
    EXPECT_EQ(relatorio.Principal().Valor(QStringLiteral("REF_DIVIDA")).toInt(), meio);

    // No tribute: no line.
    filtro.Tributos.clear();
    relatorio.Abrir(filtro);
    EXPECT_EQ(relatorio.Principal().Quantidade(), 0);

    filtro.Tributos = {QStringLiteral("Q9")};
    filtro.TiposOcorrencia.clear();
    filtro.Ocorrencias.clear();
    relatorio.Abrir(filtro);
    const QString pdf = ArquivoSaida(QStringLiteral("cancelamentos")) + QStringLiteral(".pdf");
    relatorio.Relatorio(TQ_CancelamentoPorPeriodo::Titulo(filtro.Inicio, filtro.Fim)).SalvarPDF(pdf);
    const QString texto = TextoDoPdf(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("Relatório de Cancelamento por Periodo (01/03/2036 a 31/03/2036)")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Cancelada por lei")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Remissão")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Outro motivo")));
    EXPECT_TRUE(texto.contains(QStringLiteral("QUANTIDADE DE CANCELAMENTOS: 2")));
    EXPECT_TRUE(texto.contains(QStringLiteral("227,50")));
}

// ---- The generator's rows for the period reports

// The report option's cancelled debts and processes in agreement: the
// reports find them, the same on both servers.
TEST_P(RelatoriosPeriodo, GeradorDosRelatoriosPorPeriodo)
{
    TOpcoesGerador opcoes;
    opcoes.Dividas = 20;
    opcoes.Relatorios = true;
    GerarDividas(AliasPadrao, opcoes);

    TFiltroCancelamento filtro;
    filtro.Inicio = QDate(2024, 1, 1);
    filtro.Fim = QDate(2024, 12, 31);
    filtro.Tributos = {QStringLiteral("01")};
    TQ_CancelamentoPorPeriodo cancelamentos;
    cancelamentos.Abrir(filtro);
    const auto geradas = [](TConjuntoDados &linhas, const QString &prefixo, int *ocorrencias = nullptr) {
        int n = 0;
        for (int i = 0; i < linhas.Quantidade(); ++i) {
            linhas.IrPara(i);
            if (!linhas.Valor(QStringLiteral("INSCRICAO")).toString().startsWith(prefixo))
                continue;
            ++n;
            if (ocorrencias)
                *ocorrencias += linhas.Valor(QStringLiteral("QT_OCORRENCIAS")).toInt();
        }
        return n;
    };
    int ocorrencias = 0;
    EXPECT_EQ(geradas(cancelamentos.Principal(), QStringLiteral("CAN-"), &ocorrencias), 8);
    EXPECT_EQ(ocorrencias, 11);
    filtro.TiposOcorrencia = {120};
    cancelamentos.Abrir(filtro);
    EXPECT_EQ(geradas(cancelamentos.Principal(), QStringLiteral("CAN-")), 5);

    TOpcoesExecucoesPeriodo periodo;
    periodo.MesInicio = 1;
    periodo.MesFim = 12;
    periodo.AnoInicio = periodo.AnoFim = 2024;
    TrelExecucoesPeriodoAnalitico execucoes;
    execucoes.Abrir(periodo, QDate(2025, 6, 1));
    TConjuntoDados &processos = execucoes.Processos();
    QStringList tipos;
    for (int i = 0; i < processos.Quantidade(); ++i) {
        processos.IrPara(i);
        if (!processos.Valor(QStringLiteral("INSCRICAO")).toString().startsWith(QStringLiteral("PRO-")))
            continue;
        tipos.append(processos.Valor(QStringLiteral("TP_AJUIZAMENTO")).toString());
        EXPECT_DOUBLE_EQ(processos.Valor(QStringLiteral("VL_ACORDO")).toDouble(), 600);
        EXPECT_EQ(processos.Valor(QStringLiteral("LINHA_PAGO")).toString().left(16), QStringLiteral("em 2 parcelas. Ú"));
    }
    EXPECT_EQ(tipos.size(), 6);
    EXPECT_EQ(tipos.count(QStringLiteral("Manual")), 2);
    EXPECT_EQ(tipos.count(QStringLiteral("Arquivo Remessa")), 2);
    EXPECT_EQ(tipos.count(QStringLiteral("Eletrônico")), 2);
    EXPECT_GE(execucoes.Sumario(QStringLiteral("QT_TOTAL_PARCPAGA")), 12);
}

INSTANTIATE_TEST_SUITE_P(Servidores, RelatoriosPeriodo, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace tstRelatoriosPeriodo
