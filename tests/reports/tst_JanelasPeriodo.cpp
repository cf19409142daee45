// The windows of the period reports offscreen: the annual summary's
// refusals, pass, stop, preview and chart (with its printout); the
// occurrences' print before filtering; a batch's notices found, filtered,
// shown and audited.

#include "RelatoriosPeriodoTeste.h"

#include "DialogosTeste.h"
#include "F_GraficoDivida.h"
#include "FuncoesDatas.h"
#include "F_Relatorio_Divida.h"
#include "GradeKolt.h"
#include "Info.h"
#include "ImpressaoGrade.h"
#include "JanelaTeste.h"
#include "JanelasImpressao.h"
#include "LeituraPdf.h"
#include "LinhaFiltroGrade.h"
#include "NotificacoesLote.h"
#include "RelDivida.h"
#include "RelExecucoesOcorrencias.h"
#include "F_CancPorPoeriodo.h"
#include "frmFiltroRelExecucoesOcorrencias.h"
#include "frmLancamentos.h"
#include "frmRelExecucoesPeriodo.h"
#include "frmRelNotificacaoDivida.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

namespace tstJanelasPeriodo {

// The preview and the PDF viewer, counted; the viewer answers "printed"
// as told.
class TPreviasPeriodo : public IJanelasImpressao
{
public:
    // Counts the call and ignores the pages, so a test learns that a print reached the preview but
    // nothing about its contents.
    bool Visualizar(const TPaginasPreparadas &) override
    {
        ++Previas;
        return false;
    }
    bool VisualizarPDF(const QByteArray &pdf) override
    {
        // The document is kept before the answer is given, so a viewer that reports no printing
        // still leaves its bytes for a test to compare.
        Pdfs.append(pdf);
        return Imprimiu;
    }
    int Previas = 0;
    QList<QByteArray> Pdfs;
    // Starts false, as when the viewer is closed without printing. A test sets it to true before
    // the trigger whose audit line it expects.
    bool Imprimiu = false;
};

// Runs the period windows with a fixed session date and a counting preview. Both are shared state
// outside the fixture, so TearDown has to put them back before the next test.
class JanelasPeriodo : public TesteJanela<TesteRelatoriosPeriodo>
{
protected:
    void SetUp() override
    {
        TesteJanela::SetUp();
        // The session's server date, as the login leaves it.
        FData = Info.Data;
        // With a fixed day the defaults can be written as plain texts: JanelasAbrem expects the
        // year 2036 and the month Junho. The old value has to be saved first, since this line
        // overwrites it.
        Info.Data = QDate(2036, 6, 1);
        // What the factory builds holds a reference to FPrevias, so the counts stay readable after
        // the window has dropped its own object.
        TFabrica<IJanelasImpressao>::Registrar([&j = FPrevias] { return std::make_unique<TJanelasImpressaoDe>(j); });
    }
    void TearDown() override
    {
        // The registered function refers to FPrevias, a member of this fixture, and so must be
        // gone before the fixture is destroyed.
        TFabrica<IJanelasImpressao>::Remover();
        Info.Data = FData;
        TesteJanela::TearDown();
    }

    // Counts the audit lines whose text starts with inicio, since the percent sign is added at the
    // end only. A percent sign or an underscore inside inicio would also act as a wildcard.
    int Auditorias(const QString &inicio)
    {
        return ValorUnicoSQL(AliasPadrao,
                             QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA like :O"),
                             {{QStringLiteral("O"), inicio + u'%'}})
            .toInt();
    }

    TPreviasPeriodo FPrevias;
    QDate FData;
};

// Follows one window through its states: no origin, a "no", a stopped pass, a finished pass and a
// change of the year. The dialog lists are never cleared here, so each step checks the next
// position.
TEST_P(JanelasPeriodo, ResumoAnualEGrafico)
{
    // The ids are chained: the debt gives the carnê, and the carnê takes two instalments, 120 with
    // a payment on 10 February 2037 and 80 in March without one.
    const int carne = Carne(Divida(QStringLiteral("IPTU"), QStringLiteral("JR-1")));
    Parcela(carne, 1, QDate(2037, 2, 10), 120, 5, QDate(2037, 2, 10), 120);
    Parcela(carne, 2, QDate(2037, 3, 10), 80, 0);

    TF_Relatorio_Divida janela;
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Relatório Anual de Dívida Ativa"));
    janela.edtAno->setDate(QDate(2037, 1, 1));
    EXPECT_FALSE(janela.btnVisualizar->isEnabled());
    TDialogosTeste dialogos;
    janela.btnProcessar->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Por Favor, informe a Origem."));

    // "Todas as Origens" marks every origin and locks the list.
    janela.ckTodas->click();
    EXPECT_EQ(janela.Origem(), TRelDivida::OrigensDisponiveis);
    EXPECT_FALSE(janela.ckOrigem->isEnabled());
    // The second click has to clear the marks as well as unlock the list. Were they kept, Origem()
    // would return more than the single origin ticked on the next line.
    janela.ckTodas->click();
    janela.ckOrigem->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(janela.Origem(), QStringList{QStringLiteral("IPTU")});

    // A "no" asks and does nothing; stopped during the pass, the window
    // says so and is back to the state before processing.
    janela.btnProcessar->click();
    EXPECT_EQ(dialogos.perguntas.size(), 1);
    EXPECT_FALSE(janela.btnVisualizar->isEnabled());
    dialogos.respostas.enqueue(true);
    // The click on btnProcessar returns after the pass has ended, so the stop must be arranged
    // beforehand. A zero timer fires once events are processed, which here happens while the pass
    // is running.
    QTimer::singleShot(0, &janela, [&janela] { janela.btnCancelar->click(); });
    janela.btnProcessar->click();
    ASSERT_EQ(dialogos.mensagens.size(), 2);
    EXPECT_EQ(dialogos.mensagens[1].texto, QStringLiteral("Operação cancelada."));
    EXPECT_TRUE(janela.btnProcessar->isEnabled());
    EXPECT_FALSE(janela.btnGrafico->isEnabled());
    EXPECT_TRUE(janela.btnFechar->isEnabled());

    // The earlier true was used up by the stopped run, so this run needs an answer of its own.
    dialogos.respostas.enqueue(true);
    janela.btnProcessar->click();
    ASSERT_EQ(dialogos.mensagens.size(), 3);
    EXPECT_EQ(dialogos.mensagens[2].texto, QStringLiteral("Relatório processado com sucesso!"));
    EXPECT_FALSE(janela.btnProcessar->isEnabled());
    // Row 2 is February: it must show the 120 paid on 10 February 2037, while the unpaid 80 of
    // March adds nothing to it.
    EXPECT_EQ(janela.Relatorio().Valor(2, QStringLiteral("Baixa_Mes")), 120);
    Capturar(janela, QStringLiteral("resumo_anual_janela"));
    janela.btnVisualizar->click();
    EXPECT_EQ(FPrevias.Previas, 1);

    // The chart is built from the months of the processed report, so this has to come after a
    // successful pass.
    TF_GraficoDivida grafico(janela.Relatorio().Meses(), janela.Ano());
    EXPECT_EQ(grafico.windowTitle(), QStringLiteral("Gráfico da Dívida"));
    EXPECT_EQ(grafico.Grafico->chart()->series().size(), 1);
    grafico.resize(800, 520);
    Capturar(grafico, QStringLiteral("grafico_divida"));
    const QString pdf = ArquivoSaida(QStringLiteral("grafico_divida")) + QStringLiteral(".pdf");
    // The printout goes to a real file and its text is read back, which proves the title reached
    // the page and not just the screen.
    EXPECT_EQ(GerarPDFImpressaoGrade(grafico.Impressao(), pdf), 1);
    EXPECT_TRUE(TextoDoPdf(pdf).contains(QStringLiteral("Resumo Anual da Divida Ativa - Ano: 2037")));

    // A change of the year takes the window back to before processing.
    janela.edtAno->setDate(QDate(2036, 1, 1));
    EXPECT_TRUE(janela.btnProcessar->isEnabled());
    EXPECT_FALSE(janela.btnVisualizar->isEnabled());
}

// One window in three states: never filtered, filtered, and filtered but changed since. The
// preview count must rise in the second state alone.
TEST_P(JanelasPeriodo, OcorrenciasImprimirAntesDeFiltrar)
{
    TfrmFiltroRelExecucoesOcorrencias janela;
    TDialogosTeste dialogos;
    janela.btnImprimir->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_TRUE(dialogos.mensagens[0].texto.startsWith(QStringLiteral("Não existem registros p/ geração do relatório")));
    EXPECT_EQ(FPrevias.Previas, 0);

    const int processo = FDados->Execucao(1, QStringLiteral("901"), 2036);
    const int divida = Divida(QStringLiteral("IPTU"), QStringLiteral("JO-1"));
    // Links the debt to the process. Both occurrences below name the same process, so the label
    // must say 1 while the grid holds 2 rows: processes are counted once, occurrences one by one.
    FDados->AlterarDivida(divida, QStringLiteral("ID_EXECUCAO"), processo);
    // Yesterday comes from ServerNow() and not from the 2036 date in Info.Data, so the rows stay
    // one day old whenever the test runs.
    const QDateTime ontem(ServerNow().date().addDays(-1), QTime(10, 0));
    Ocorrencia(QStringLiteral("KOPR"), processo, 0, 0, 0, ontem, QStringLiteral("Penhora realizada"));
    Ocorrencia(QStringLiteral("KOPR"), processo, 0, 0, 0, ontem, QStringLiteral("Citação"));
    janela.btnFiltrar->click();
    EXPECT_EQ(janela.lblQtdaReg->text(), QStringLiteral("Quantidade de Processos: 1"));
    EXPECT_EQ(janela.Ocorrencias().Linhas().Quantidade(), 2);
    Capturar(janela, QStringLiteral("ocorrencias_execucoes_janela"));
    janela.btnImprimir->click();
    EXPECT_EQ(FPrevias.Previas, 1);

    // Any change of a choice empties the grid until it is filtered again.
    janela.edtHistorico->setText(QStringLiteral("Penhora"));
    EXPECT_EQ(janela.Ocorrencias().Linhas().Quantidade(), 0);
    janela.btnImprimir->click();
    // The second print is refused like the first, and the preview count stays at 1.
    EXPECT_EQ(dialogos.mensagens.size(), 2);
    EXPECT_EQ(FPrevias.Previas, 1);
}

// Batch 12 gets two notices: 7001 for an IPTU debt with guide 0, and 7002 for a PONF debt with
// guide 55. The difference lets the guide be refused on one row and printed on the other.
TEST_P(JanelasPeriodo, NotificacoesDoLote)
{
    // The notices point to this row through REFDOCUMENTO 9902. Its description is the layout name
    // expected in the band's title, and 9902 returns in the audit text.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into UVE_RELATORIOS_ESPECIFICOS (REFERENCIAL, MODULO, DESCRICAO) "
                               "values (9902, 'KOLT', 'Notificação Simples')"),
                {});
    int id = 0;
    for (const auto &[modulo, inscricao, guia] :
         QList<std::tuple<QString, QString, int>>{{QStringLiteral("IPTU"), QStringLiteral("JN-1"), 0},
                                                  {QStringLiteral("PONF"), QStringLiteral("JN-2"), 55}}) {
        const int divida = Divida(modulo, inscricao);
        ++id;
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_NOTIFICACOES_GERADAS (IDNOTIFICACAOGERADA, LOTE, DIVIDA, DTGERACAO, "
                                   "REFDOCUMENTO, DOCUMENTO, ID_GUIA_QUITACAO, GUIA_QUITACAO) "
                                   "values (:I, 12, :D, :G, 9902, :DOC, :GUIA, :DOCGUIA)"),
                    {{QStringLiteral("I"), 7000 + id},
                     {QStringLiteral("D"), divida},
                     {QStringLiteral("G"), QDateTime(QDate(2024, 2, 1), QTime(9, 0))},
                     {QStringLiteral("DOC"), QByteArray("%PDF-1.4 notificação")},
                     {QStringLiteral("GUIA"), guia},
                     {QStringLiteral("DOCGUIA"), QByteArray("%PDF-1.4 guia")}});
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_NOTIFICACOES_DETALHE (ID_NOTIFICACAO, ID_DIVIDA, INSCRICAO_ORIGEM) "
                                   "values (:I, :D, :N)"),
                    {{QStringLiteral("I"), 7000 + id}, {QStringLiteral("D"), divida}, {QStringLiteral("N"), inscricao}});
    }

    TfrmRelNotificacaoDivida janela;
    TDialogosTeste dialogos;
    // Batch 13 was never inserted. The search must give one message and leave the band's title
    // empty.
    janela.edtLote->setValue(13);
    janela.btnPesquisar->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Número de Lote não encontrado!"));
    EXPECT_TRUE(janela.grdNotificacoes->Bandas().value(0).Titulo.isEmpty());

    janela.edtLote->setValue(12);
    janela.btnPesquisar->click();
    // The title joins the batch number, the generation date as day/month/year (1 February 2024
    // gives 01/02/2024) and the layout's description.
    EXPECT_EQ(janela.grdNotificacoes->Bandas().value(0).Titulo,
              QStringLiteral("[Lote 12]   [Data de Geração 01/02/2024]   [Layout Notificação Simples]"));
    janela.resize(700, 420);
    Capturar(janela, QStringLiteral("notificacoes_lote_janela"));
    QMenu *menu = janela.btnImprimir->menu();
    // The menu entries are looked up by object name. The two ASSERT_NE lines stop the test before
    // a null pointer could be triggered.
    QAction *notificacoes = menu->findChild<QAction *>(QStringLiteral("mnuNotificacoes"));
    QAction *guia = menu->findChild<QAction *>(QStringLiteral("mnuGuia"));
    ASSERT_NE(notificacoes, nullptr);
    ASSERT_NE(guia, nullptr);

    // Closing the viewer without printing audits nothing.
    const int antes = Auditorias(QStringLiteral("Imprimiu a notificação"));
    notificacoes->trigger();
    // Two notices are listed, yet the viewer is called once for the batch.
    EXPECT_EQ(FPrevias.Pdfs.size(), 1);
    EXPECT_EQ(Auditorias(QStringLiteral("Imprimiu a notificação")), antes);
    FPrevias.Imprimiu = true;
    notificacoes->trigger();
    EXPECT_EQ(Auditorias(QStringLiteral("Imprimiu a notificação [9902] para as dívidas de lote[12]")), antes + 1);

    // The first row has no guide; filtered to the second, the guide prints
    // and the audit names the filter.
    guia->trigger();
    ASSERT_EQ(dialogos.mensagens.size(), 2);
    EXPECT_EQ(dialogos.mensagens[1].texto, QStringLiteral("Não há Guias de Quitação para imprimir."));
    // The filter leaves the PONF notice alone in the grid, and TextoFiltro() gives the wording the
    // audit line repeats within brackets.
    janela.grdNotificacoes->LinhaFiltro()->DefinirTexto(QStringLiteral("MODULO"), QStringLiteral("PONF"));
    EXPECT_EQ(janela.grdNotificacoes->model()->rowCount(), 1);
    EXPECT_EQ(janela.grdNotificacoes->TextoFiltro(), QStringLiteral("[Módulo] contém 'PONF'"));
    // The current row has to be set after filtering: row 0 is now the PONF notice, whereas before
    // it was the IPTU one without a guide.
    janela.grdNotificacoes->setCurrentIndex(janela.grdNotificacoes->model()->index(0, 1));
    guia->trigger();
    EXPECT_EQ(FPrevias.Pdfs.last(), QByteArray("%PDF-1.4 guia"));
    EXPECT_EQ(Auditorias(QStringLiteral("Imprimiu a Guia de Quitação [55] para as dívidas de lote[12] com o filtro "
                                        "[[Módulo] contém 'PONF']")),
              1);
}

// The other windows open with their defaults, in Portuguese.
TEST_P(JanelasPeriodo, JanelasAbrem)
{
    {
        // Each window lives in its own block and is destroyed before the next one opens. FPrevias
        // lasts through all the blocks, so its count goes on from one to the other.
        TF_CancPorPoeriodo janela;
        EXPECT_EQ(janela.windowTitle(), QStringLiteral("Filtro de Cancelamento por Periodo"));
        EXPECT_GT(janela.clbTributos->count(), 0);
        janela.btnFiltroExtra->click();
        // The window itself is never shown, so isVisible() would be false. isVisibleTo() tells
        // whether the panel would appear once the window does.
        EXPECT_TRUE(janela.pnFiltro->isVisibleTo(&janela));
        Capturar(janela, QStringLiteral("cancelamentos_janela"));
        janela.btnImprimir->click();
        EXPECT_EQ(FPrevias.Previas, 1);
    }
    {
        TfrmRelExecucoesPeriodo janela;
        // These defaults come from the 1 June 2036 put in Info.Data by SetUp.
        EXPECT_EQ(janela.cmbAnoInicio->currentText(), QStringLiteral("2036"));
        EXPECT_EQ(janela.cmbAnoFim->itemText(janela.cmbAnoFim->count() - 1), QStringLiteral("1990"));
        EXPECT_EQ(janela.cmbMesFim->currentText(), QStringLiteral("Junho"));
        EXPECT_FALSE(janela.chkOpcoes.at(0)->isEnabled());
        EXPECT_TRUE(janela.chkOpcoes.at(12)->isChecked());
        // The second filter choice unlocks the options that the first one keeps disabled.
        janela.rdgFiltro->button(1)->click();
        EXPECT_TRUE(janela.chkOpcoes.at(0)->isEnabled());
        EXPECT_TRUE(janela.chkOpcoes.at(3)->isChecked());
        janela.chkOpcoes.at(8)->click();
        EXPECT_FALSE(janela.chkOpcoes.at(11)->isChecked());
        Capturar(janela, QStringLiteral("execucoes_periodo_janela"));
        TDialogosTeste dialogos;
        // The start month is put after the end month to get the refusal. Setting both to index 0
        // below shows that a period of a single month is accepted.
        janela.cmbMesInicio->setCurrentIndex(11);
        janela.cmbMesFim->setCurrentIndex(0);
        janela.btnImprimir->click();
        ASSERT_EQ(dialogos.mensagens.size(), 1);
        EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Período de término não pode ser maior ao período de início!"));
        janela.cmbMesInicio->setCurrentIndex(0);
        janela.btnImprimir->click();
        // It is 2 because the cancellations window already previewed once; the refused print added
        // nothing.
        EXPECT_EQ(FPrevias.Previas, 2);
    }
    {
        TfrmLancamentos janela;
        EXPECT_EQ(janela.chkContas->currentText(), QStringLiteral("<Todas>"));
        Capturar(janela, QStringLiteral("lancamentos_janela"));
        TDialogosTeste dialogos;
        janela.btnImprimir->click();
        ASSERT_EQ(dialogos.mensagens.size(), 1);
        EXPECT_TRUE(dialogos.mensagens[0].texto.startsWith(QStringLiteral("Não localizado lançamento")));
    }
}

// Each test above runs once for each server that ServidoresDeTeste() returns, and
// NomeServidorTeste supplies the name of each run.
INSTANTIATE_TEST_SUITE_P(Servidores, JanelasPeriodo, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace tstJanelasPeriodo
