/*
 * Checks the list of instalments due in a period and the search for the notices of a batch, each
 * against rows the tests insert themselves. The instalment test reopens one report object again
 * and again, changing a filter field at a time, so each expected row count depends on what the
 * earlier steps left in the filter. It ends by saving the report as PDF and reading its totals
 * back from the text. The batch test searches an unknown batch first, then a real one, and checks
 * the rows, the stored documents and the audit sentences built from them.
 */
#include "RelatoriosPeriodoTeste.h"

#include "Excecoes.h"
#include "LeituraPdf.h"
#include "NotificacoesLote.h"
#include "RelatorioLayout.h"
#include "relLancamentos.h"

#include <gtest/gtest.h>

// The instalments due by period (with the accounts' shares and the open
// ones) and the notices of a batch found again.

namespace tstLancamentosNotificacoes {

// Adds accounts and batch notices to the debts, carnês and instalments that the inherited helpers
// create.
class LancamentosNotificacoes : public TesteRelatoriosPeriodo
{
protected:
    // Adds an active KOLT account. Its description is what the report shows when the filter holds
    // this account alone.
    void Conta(int conta, const QString &descricao)
    {
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into ZEQ_PLANO_CONTAS (MODULO, CONTA, DESCRICAO, COMPETENCIA, ATIVA) "
                                   "values ('KOLT', :C, :D, '', 'S')"),
                    {{QStringLiteral("C"), conta}, {QStringLiteral("D"), descricao}});
    }

    // Stores one notice with its detail row and returns the new id. A guia of 0 means no
    // settlement guide and is written as NULL, which the search gives back as "Não" and as id 0.
    // The generation date is fixed, so the batch title can be compared literally.
    int Notificacao(int lote, int divida, const QString &inscricao, int layout, int guia, const QByteArray &documento)
    {
        // On an empty table max() is NULL and coalesce makes it 0, so the first id is 1.
        const int id = ValorUnicoSQL(AliasPadrao,
                                     QStringLiteral("select coalesce(max(IDNOTIFICACAOGERADA), 0) + 1 from KOLT_NOTIFICACOES_GERADAS"),
                                     {})
                           .toInt();
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_NOTIFICACOES_GERADAS (IDNOTIFICACAOGERADA, LOTE, DIVIDA, DTGERACAO, "
                                   "REFDOCUMENTO, DOCUMENTO, ID_GUIA_QUITACAO) values (:I, :L, :D, :G, :R, :DOC, :GUIA)"),
                    {{QStringLiteral("I"), id},
                     {QStringLiteral("L"), lote},
                     {QStringLiteral("D"), divida},
                     {QStringLiteral("G"), QDateTime(QDate(2024, 2, 1), QTime(16, 0))},
                     {QStringLiteral("R"), layout},
                     {QStringLiteral("DOC"), documento},
                     {QStringLiteral("GUIA"), guia > 0 ? QVariant(guia) : QVariant()}});
        // Comes second because the detail row carries the id of the notice just written.
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_NOTIFICACOES_DETALHE (ID_NOTIFICACAO, ID_DIVIDA, INSCRICAO_ORIGEM) "
                                   "values (:I, :D, :N)"),
                    {{QStringLiteral("I"), id}, {QStringLiteral("D"), divida}, {QStringLiteral("N"), inscricao}});
        return id;
    }
};

// ---- Instalments due by period

TEST_P(LancamentosNotificacoes, LancamentosDoPeriodo)
{
    Conta(901, QStringLiteral("Principal do Acordo"));
    Conta(902, QStringLiteral("Honorarios do Acordo"));
    // The due dates all hang on this day: three instalments on it, one the day after and one the
    // day before. A filter of this single day therefore finds 3 rows, and one day wider on both
    // sides finds 5.
    const QDate dia(2036, 9, 15);
    const int carne = Carne(Divida(QStringLiteral("IPTU"), QStringLiteral("LA-1")));
    const int p1 = Parcela(carne, 1, dia, 100, 0);
    // Status 4 with a payment of 100 on the due day: the one paid instalment, and the source of
    // the "Total Pago" checked at the end.
    Parcela(carne, 2, dia, 100, 4, dia, 100);
    Parcela(carne, 3, dia.addDays(1), 100, 7);
    Parcela(carne, 4, dia.addDays(-1), 100, 0);
    // The movements add up to 400, the four instalments of 100. Account 901 holds 300 of it, so
    // its share of an instalment is 100 x 300 / 400 = 75.
    FDados->Movimento(QStringLiteral("KOLT"), carne, 901, 300);
    FDados->Movimento(QStringLiteral("KOLT"), carne, 902, 100);
    // The carnê itself has status 5 while its instalment has status 0, so the open filter must
    // look at both levels to drop it. It has no account movements either, which keeps it out of
    // the searches by account.
    const int pago = Carne(Divida(QStringLiteral("IPTU"), QStringLiteral("LA-2")), 5);
    Parcela(pago, 1, dia, 40, 0);

    TrelLancamentos relatorio(QStringLiteral("KOLT"));
    TFiltroLancamentos filtro;
    filtro.Inicial = filtro.Final = dia;
    ASSERT_TRUE(relatorio.Abrir(filtro));
    EXPECT_EQ(relatorio.Linhas().Quantidade(), 3);
    relatorio.Linhas().Primeiro();
    // "1 de 4" tells this row from the other first instalment of the day, whose carnê has a single
    // one.
    EXPECT_EQ(relatorio.Linhas().Valor(QStringLiteral("PARCELA")).toString(), QStringLiteral("1 de 4"));
    EXPECT_TRUE(relatorio.Linhas().Valor(QStringLiteral("DATA_PAGTO")).isNull());

    // Open only: statuses 0, 1, 3, 7 of carnês not in 4, 5, 6.
    filtro.ApenasEmAberto = true;
    ASSERT_TRUE(relatorio.Abrir(filtro));
    // Of the day's three rows, instalment 2 falls out by its own status 4 and the LA-2 one by its
    // carnê's status 5, leaving p1.
    ASSERT_EQ(relatorio.Linhas().Quantidade(), 1);
    EXPECT_EQ(relatorio.Linhas().Valor(QStringLiteral("NR_GUIA")).toInt(), p1);
    EXPECT_EQ(TrelLancamentos::MensagemVazio(filtro),
              QStringLiteral("Não localizado lançamento em aberto para este período e tipo de Guia !"));

    // One account: each instalment shows its share of the account.
    filtro.ApenasEmAberto = false;
    filtro.Contas = {901};
    ASSERT_TRUE(relatorio.Abrir(filtro));
    // Instalments 1 and 2 of the first carnê. With two accounts in the filter every instalment
    // yields a row per account, hence 2 x 2 = 4 below.
    ASSERT_EQ(relatorio.Linhas().Quantidade(), 2);
    relatorio.Linhas().Primeiro();
    EXPECT_DOUBLE_EQ(relatorio.Linhas().Valor(QStringLiteral("VALOR")).toDouble(), 75);
    EXPECT_EQ(relatorio.DescricaoContas(filtro.Contas), QStringLiteral("Principal do Acordo"));
    filtro.Contas = {901, 902};
    ASSERT_TRUE(relatorio.Abrir(filtro));
    EXPECT_EQ(relatorio.Linhas().Quantidade(), 4);
    // Several accounts are described by their codes, a single one by its name.
    EXPECT_EQ(relatorio.DescricaoContas(filtro.Contas), QStringLiteral("Código: 901,902"));

    // The composer's condition restricts further; the final date before the initial is refused.
    filtro.Contas.clear();
    // The condition goes in as SQL text and relies on the query's alias B for the instalments.
    // Contas is cleared first, or the rows would still be split by account.
    filtro.Condicao = QStringLiteral("B.PARCELA = 2");
    ASSERT_TRUE(relatorio.Abrir(filtro));
    EXPECT_EQ(relatorio.Linhas().Quantidade(), 1);
    filtro.Condicao.clear();
    filtro.Final = dia.addDays(-2);
    EXPECT_THROW(relatorio.Abrir(filtro), ERecusa);

    // Both ends are set anew because the refused filter still had its final date before the
    // initial one.
    filtro.Inicial = dia.addDays(-1);
    filtro.Final = dia.addDays(1);
    ASSERT_TRUE(relatorio.Abrir(filtro));
    EXPECT_EQ(relatorio.Linhas().Quantidade(), 5);
    const QString pdf = ArquivoSaida(QStringLiteral("lancamentos")) + QStringLiteral(".pdf");
    relatorio.Relatorio(filtro, QStringLiteral("MARIA")).SalvarPDF(pdf);
    const QString texto = TextoDoPdf(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("Data Inicial: 14/09/2036 - Data Final: 16/09/2036")));
    // 4 x 100 + 40 = 440 launched, of which instalment 2 alone was paid.
    EXPECT_TRUE(texto.contains(QStringLiteral("Total Lançado: 440,00")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Total Pago: 100,00")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Emitido por: MARIA")));
}

// ---- Notices of a batch

TEST_P(LancamentosNotificacoes, NotificacoesDoLote)
{
    // The batch title takes its layout name from this row, through the 9901 stored in each notice.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into UVE_RELATORIOS_ESPECIFICOS (REFERENCIAL, MODULO, DESCRICAO) "
                               "values (9901, 'KOLT', 'Notificação Padrão')"),
                {});
    const int d1 = Divida(QStringLiteral("IPTU"), QStringLiteral("NL-1"));
    const int d2 = Divida(QStringLiteral("PONF"), QStringLiteral("NL-2"));
    Notificacao(12, d1, QStringLiteral("NL-1"), 9901, 0, QByteArray("%PDF-1.4 notificação 1"));
    Notificacao(12, d2, QStringLiteral("NL-2"), 9901, 77, QByteArray("%PDF-1.4 notificação 2"));

    TNotificacoesLote notificacoes;
    // Runs before any successful search, so an unknown batch must leave batch and title empty.
    EXPECT_FALSE(notificacoes.Pesquisar(13));
    EXPECT_TRUE(notificacoes.Lote().isEmpty());
    EXPECT_TRUE(notificacoes.Titulo().isEmpty());
    ASSERT_TRUE(notificacoes.Pesquisar(12));
    EXPECT_EQ(notificacoes.Titulo(),
              QStringLiteral("[Lote 12]   [Data de Geração 01/02/2024]   [Layout Notificação Padrão]"));
    TConjuntoDados &linhas = notificacoes.Linhas();
    ASSERT_EQ(linhas.Quantidade(), 2);
    linhas.IrPara(0);
    EXPECT_EQ(linhas.Valor(QStringLiteral("GUIA")).toString(), QStringLiteral("Não"));
    EXPECT_EQ(linhas.Valor(QStringLiteral("MODULO")).toString(), QStringLiteral("IPTU"));
    // The argument is the row position in the batch, not the notice id.
    EXPECT_EQ(notificacoes.Guia_Id(0), 0);
    EXPECT_EQ(notificacoes.Guia_Id(1), 77);
    EXPECT_EQ(notificacoes.Documento(1), QByteArray("%PDF-1.4 notificação 2"));

    // The bracketed number is the layout for a notice and the guide id for a guide. An empty
    // filter drops the whole "com o filtro" ending.
    EXPECT_EQ(notificacoes.TextoAuditoriaNotificacao(0, QString()),
              QStringLiteral("Imprimiu a notificação [9901] para as dívidas de lote[12]"));
    EXPECT_EQ(notificacoes.TextoAuditoriaNotificacao(0, QStringLiteral("Módulo = IPTU")),
              QStringLiteral("Imprimiu a notificação [9901] para as dívidas de lote[12] com o filtro [Módulo = IPTU]"));
    EXPECT_EQ(notificacoes.TextoAuditoriaGuia(1, QString()),
              QStringLiteral("Imprimiu a Guia de Quitação [77] para as dívidas de lote[12]"));
    // The 300-character filter alone exceeds the limit, so the finished sentence is cut to 255.
    EXPECT_EQ(notificacoes.TextoAuditoriaNotificacao(0, QString(300, u'x')).size(), 255);
}

INSTANTIATE_TEST_SUITE_P(Servidores, LancamentosNotificacoes, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace tstLancamentosNotificacoes
