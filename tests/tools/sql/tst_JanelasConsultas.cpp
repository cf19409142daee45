/*
 * Drives three windows on each test server: the monitor that runs stored statements, the audit
 * viewer, and the register where statements are written and shared. The fixture sets a session for
 * user 11 without administrator rights, with a second user 12 to own or receive things. Most steps
 * call a window's handlers directly and then compare its controls with the database; modal windows
 * are reached through QuandoAbrir, which must be set before the call that opens them.
 * TDialogosTeste collects the messages and supplies queued answers. Pictures are saved along the
 * way, but their content is not compared.
 */
#include "AmbienteTeste.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "DM_Geral.h"
#include "DialogosTeste.h"
#include "F_Auditoria.h"
#include "F_Monitor_Consultas.h"
#include "F_SQL.h"
#include "GradeKolt.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "MonitorConsultas.h"
#include "SentencasSQL.h"
#include "Win1252.h"

#include "RodapeGrade.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>

namespace {

// An audit line at a given time (within the viewer's period whatever the
// clock says).
void InserirAuditoria(const QString &conexao, int referencial, int usuario, const QString &texto, const QDateTime &quando)
{
    // The values are bound, so texts that contain quotes or percent signs are stored exactly as
    // given.
    TConsulta c(conexao);
    c.Preparar(QStringLiteral("insert into UVE_AUDITORIA (REFERENCIAL, MODULO, CODIGO_USUARIO, NOME_COMPUTADOR, "
                              "OCORRENCIA, DATA_OCORRENCIA) values (:R, 'KOLT', :U, 'ESTACAO01', :T, :D)"));
    c.Vincular(QStringLiteral("R"), referencial);
    c.Vincular(QStringLiteral("U"), usuario);
    c.Vincular(QStringLiteral("T"), texto);
    c.Vincular(QStringLiteral("D"), quando);
    c.Executar();
}

// Noon of the last day of the viewer's period.
QDateTime NoPeriodo(const TF_Auditoria &janela, int minutos = 0)
{
    // The date is read from the window, so the window must exist before its lines are inserted.
    // Minutes may be negative: -5 gives 11:55.
    return QDateTime(janela.DateEdit2->date(), QTime(12, 0)).addSecs(60 * minutos);
}

// Stores a statement for KOLT and returns its number, which is read from the structure after
// GravarSentenca has saved it. No column settings are made here; a test that needs them calls
// SincronizarConfigCampos.
int InserirSentenca(const QString &descricao, const QString &sql, const QString &campoChave = QString())
{
    TSentencaSQL s;
    s.Modulo = QStringLiteral("KOLT");
    s.Descricao = descricao;
    s.Aplicacao = QStringLiteral("Acompanhamento");
    s.Relatorio = sql;
    s.CampoChave = campoChave;
    GravarSentenca(AliasPadrao, s);
    return s.Referencial;
}

// Changes the settings of one column of a statement. The row must already exist, so
// SincronizarConfigCampos has to run first; a name that is not found changes nothing. The loop
// variable is a copy, which is why it is written back with GravarConfigCampo.
void DefinirCampo(int ref, const QString &nome, const QString &caption, const QString &grafico, int codUsuario = 0)
{
    for (TConfigCampo campo : LerConfigCampos(AliasPadrao, ref)) {
        // Case is ignored because servers differ in how they fold unquoted names: PostgreSQL
        // reports them in lower case, Firebird in upper case.
        if (campo.Campo.compare(nome, Qt::CaseInsensitive) != 0)
            continue;
        campo.Caption = caption;
        campo.Grafico = grafico;
        campo.CodUsuario = codUsuario;
        GravarConfigCampo(AliasPadrao, campo, LerSentenca(AliasPadrao, ref).Relatorio);
    }
}

QString PastaImagens()
{
    return PastaImagensTeste();
}

} // namespace

// Prepares users, a module and table grants for the window tests. User 11 is the clerk at work and
// user 12 the other one; Info is kept and put back around each test.
class JanelasConsultas : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // Widgets cannot be created without a QApplication, so a run without one stops here.
        ASSERT_TRUE(TemQApplication());
        FInfo = Info;
        Info.Modulo = QStringLiteral("KOLT");
        Info.Codigo_Usuario = 11;
        Info.SysAdmin = false;
        Info.Competencia = QStringLiteral("202405");
        // The tables of stored statements are brought up to date before a test writes to them.
        AtualizarEsquemaSentencas(AliasPadrao);
        Banco().Executar(QStringLiteral("insert into UVE_USUARIOS (CODIGO_USUARIO, NOME, NOME_COMPLETO, INTRUSO) "
                                        "values (11, 'MARIA', 'Maria da Conceição', 'N')"));
        Banco().Executar(QStringLiteral("insert into UVE_USUARIOS (CODIGO_USUARIO, NOME, NOME_COMPLETO, INTRUSO) "
                                        "values (12, 'JOAO', 'João Batista', 'N')"));
        Banco().Executar(QStringLiteral("insert into UVE_MODULOS (MODULO, NOME_MODULO) values ('IPTU', 'Imposto Predial')"));
        // The tables the stored statements of these tests read.
        for (const char *tabela : {"UVE_MODULOS", "TESTE_DIVIDAS"})
            Banco().Executar(QStringLiteral("insert into UVE_USUARIO_TABELAS (USUARIO, TABELA) values (11, '%1')")
                                 .arg(QLatin1String(tabela)));
    }
    void TearDown() override
    {
        Info = FInfo;
        TesteBanco::TearDown();
    }

    // A statement of debts by tribute with a chart and a column of user 2.
    int SentencaComGrafico()
    {
        Banco().Executar(QStringLiteral("create table TESTE_DIVIDAS (TRIBUTO varchar(20), VALOR_TOTAL double precision, "
                                        "OBS varchar(20))"));
        // The values add up to 1000, so the shares are 60, 30, 6 and 4 percent; the chart test
        // relies on the last one being small enough to be grouped.
        const struct {
            const char *tributo;
            double valor;
        } linhas[] = {{"IPTU", 600}, {"ISS", 300}, {"Taxa de Lixo", 60}, {"Alvará", 40}};
        for (const auto &l : linhas) {
            TConsulta c(AliasPadrao);
            c.Preparar(QStringLiteral("insert into TESTE_DIVIDAS values (:T, :V, 'segredo')"));
            c.Vincular(QStringLiteral("T"), QString::fromUtf8(l.tributo));
            c.Vincular(QStringLiteral("V"), l.valor);
            c.Executar();
        }
        const int ref = InserirSentenca(QStringLiteral("Dívidas por tributo"),
                                        QStringLiteral("select TRIBUTO, VALOR_TOTAL, OBS from TESTE_DIVIDAS order by VALOR_TOTAL desc"),
                                        QStringLiteral("TRIBUTO"));
        // This creates the settings rows that the three calls below change, so it cannot come
        // after them.
        SincronizarConfigCampos(AliasPadrao, ref, LerSentenca(AliasPadrao, ref).Relatorio);
        DefinirCampo(ref, QStringLiteral("TRIBUTO"), QStringLiteral("Tributo"), QStringLiteral("X"));
        DefinirCampo(ref, QStringLiteral("VALOR_TOTAL"), QStringLiteral("Valor Total"), QStringLiteral("Y"));
        // The last argument gives the column to user 12, which is what hides it from user 11; it
        // also has no part in the chart.
        DefinirCampo(ref, QStringLiteral("OBS"), QStringLiteral("Observação"), QString(), 12);
        return ref;
    }

private:
    TInfo FInfo;
};

// ---- Query monitor

TEST_P(JanelasConsultas, MonitorMostraResultadoGraficoEExporta)
{
    SentencaComGrafico();
    // Stored without column settings on purpose: the end of this test needs a statement that the
    // monitor will not run.
    InserirSentenca(QStringLiteral("Sem campos"), QStringLiteral("select MODULO from UVE_MODULOS"));
    TDialogosTeste dialogos;
    TF_Monitor_Consultas janela;
    janela.show();

    // Both statements are listed for user 11, who stored them.
    ASSERT_EQ(janela.QrySentencas->Quantidade(), 2);
    janela.resize(900, 520);
    janela.grab().save(PastaImagens() + QStringLiteral("/monitor_lista.png"));
    // The printed list is built from the same query of statements but without the window, so its
    // pages can be read as texts.
    TQReport1_Monitor_Consulta lista(QStringLiteral("KOLT"), SentencasDoUsuario(AliasPadrao, QStringLiteral("KOLT"), 11));
    lista.Preparar();
    EXPECT_TRUE(lista.TextosDasPaginas().at(0).contains(QStringLiteral("Dívidas por tributo")));
    EXPECT_TRUE(lista.TextosDasPaginas().at(0).contains(QStringLiteral("Módulo: KOLT")));
    EXPECT_EQ(janela.SentencaAtual().Descricao, QStringLiteral("Dívidas por tributo"));
    // The chart page is offered because the current statement has an X and a Y column; the second
    // statement, without them, hides it further down.
    EXPECT_TRUE(janela.AbaGraficoVisivel());

    // Changing to this page is what runs the statement; no separate command is needed.
    janela.MostrarAba(TF_Monitor_Consultas::abaVisualizar);
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    ASSERT_EQ(janela.QryResultado->Quantidade(), 4);
    // The column of another user is computed but not shown.
    const TCampo &obs = janela.QryResultado->Campo(QStringLiteral("OBS"));
    EXPECT_FALSE(obs.Visivel);
    EXPECT_EQ(janela.QryResultado->Campo(QStringLiteral("VALOR_TOTAL")).RotuloExibido(), QStringLiteral("Valor Total"));
    // The statement sorts by value downwards, so the first row is IPTU with 600, shown with two
    // decimals and a comma.
    EXPECT_EQ(janela.GridResultado->TextoExibido(janela.GridResultado->model()->index(0, 1)), QStringLiteral("600,00"));
    // The footer's record count is placed under the statement's key field, here TRIBUTO.
    const TCampo &chave = janela.QryResultado->Campo(janela.SentencaAtual().CampoChave);
    EXPECT_EQ(janela.GridResultado->TextoRodape(chave.Nome), QStringLiteral("Registros: 4"));
    EXPECT_TRUE(janela.GridResultado->Rodape()->isVisibleTo(janela.GridResultado));
    // Grouped by the clerk, "Expandir" opens and closes every group.
    janela.GridResultado->AgruparPorColuna(janela.QryResultado->Campos().at(0).Nome);
    // The groups start closed, so this counts group rows alone. Opening them adds one row for each
    // of the 4 records, and a second click takes those away again.
    const int grupos = janela.GridResultado->model()->rowCount();
    janela.BT_Expandir->click();
    EXPECT_EQ(janela.GridResultado->model()->rowCount(), grupos + 4);
    janela.BT_Expandir->click();
    EXPECT_EQ(janela.GridResultado->model()->rowCount(), grupos);
    // Grouping is undone so that the picture shows the plain list.
    janela.GridResultado->DefinirAgrupamento({});
    janela.resize(900, 520);
    janela.grab().save(PastaImagens() + QStringLiteral("/monitor_resultado.png"));

    janela.MostrarAba(TF_Monitor_Consultas::abaGrafico);
    const QList<TFatiaGrafico> fatias = janela.FatiasAtuais();
    // Alvará, with 40 of 1000 or 4 percent, is shown as "Outros", while Taxa de Lixo with 6
    // percent keeps its name. There are still four slices because just one value was small enough
    // to be grouped.
    ASSERT_EQ(fatias.size(), 4);
    EXPECT_EQ(fatias.at(2).Rotulo, QStringLiteral("Taxa de Lixo"));
    EXPECT_EQ(fatias.at(3).Rotulo, QStringLiteral("Outros"));
    EXPECT_DOUBLE_EQ(fatias.at(3).Valor, 40);
    janela.grab().save(PastaImagens() + QStringLiteral("/monitor_grafico.png"));

    // Export as a data file: fields named by the captions.
    auto pasta = PastaTemporariaTeste(QStringLiteral("monitor"));
    EXPECT_EQ(janela.FormatosTabela(), (QStringList{QStringLiteral("xlsx"), QStringLiteral("csv")}));
    const QString csv = pasta->filePath(QStringLiteral("dividas.csv"));
    janela.ExportarTabela(csv);
    QFile arquivo(csv);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    // The data file is written in Windows-1252 with CR LF at line ends, so it is decoded before
    // the accents and lines are compared.
    const QStringList linhas = DeWin1252(arquivo.readAll()).split(QStringLiteral("\r\n"));
    // Captions become field names: the blank in "Valor Total" turns into an underscore and
    // "Observação" loses its accents.
    EXPECT_EQ(linhas.at(0), QStringLiteral("Tributo;Valor_Total;Observacao"));
    EXPECT_EQ(linhas.at(1), QStringLiteral("IPTU;600,00;segredo"));
    const QString xlsx = pasta->filePath(QStringLiteral("dividas.xlsx"));
    janela.ExportarTabela(xlsx);
    EXPECT_TRUE(QFile::exists(xlsx));

    // Without settings rows nothing runs.
    janela.MostrarAba(TF_Monitor_Consultas::abaSelecionar);
    // Going back to the list closes the result, so rows of one statement cannot stay on display
    // under another.
    EXPECT_FALSE(janela.QryResultado->Ativo());
    // The second row is "Sem campos", the statement stored without settings.
    janela.GridLista->setCurrentIndex(janela.GridLista->model()->index(1, 0));
    EXPECT_FALSE(janela.AbaGraficoVisivel());
    janela.MostrarAba(TF_Monitor_Consultas::abaVisualizar);
    // The refusal is told once, and the window returns to the list instead of showing an empty
    // result page.
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.at(0).texto, QStringLiteral("Consulta ou Campos Não Definidos"));
    EXPECT_EQ(janela.PageControl1->currentIndex(), int(TF_Monitor_Consultas::abaSelecionar));
    // With the result closed there is nothing to export; the clerk is told so by a second message.
    janela.ExportarTabela(pasta->filePath(QStringLiteral("nada.csv")));
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Tabela não aberta."));
}

TEST_P(JanelasConsultas, MonitorSentencaComErroVoltaParaLista)
{
    const int ref = InserirSentenca(QStringLiteral("Quebrada"), QStringLiteral("select MODULO from UVE_MODULOS"));
    // The settings are made from a valid text first and the text is broken afterwards. Without
    // settings rows the monitor would stop at "Consulta ou Campos Não Definidos" and never reach
    // the server's error.
    SincronizarConfigCampos(AliasPadrao, ref, LerSentenca(AliasPadrao, ref).Relatorio);
    TSentencaSQL s = LerSentenca(AliasPadrao, ref);
    s.Relatorio = QStringLiteral("select MODULO from TABELA_QUE_NAO_EXISTE");
    GravarSentenca(AliasPadrao, s);

    TDialogosTeste dialogos;
    TF_Monitor_Consultas janela;
    janela.MostrarAba(TF_Monitor_Consultas::abaVisualizar);
    // The error is told once, and the window goes back to the list as it does for missing
    // settings.
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.at(0).texto, QStringLiteral("Erro ao executar linha SQL"));
    EXPECT_EQ(janela.PageControl1->currentIndex(), int(TF_Monitor_Consultas::abaSelecionar));
}

// ---- Audit viewer

TEST_P(JanelasConsultas, AuditoriaExigeCondicaoEFiltraTextoLiteral)
{
    TDialogosTeste dialogos;
    TF_Auditoria janela;
    // Three texts with characters that mean something in SQL, two of them alike up to "Pagou 100",
    // so that a filter reading % as a pattern would find one too many.
    InserirAuditoria(AliasPadrao, 1, 11, QStringLiteral("Pagou 100% da dívida"), NoPeriodo(janela));
    InserirAuditoria(AliasPadrao, 2, 11, QStringLiteral("Pagou 1000 reais"), NoPeriodo(janela));
    InserirAuditoria(AliasPadrao, 3, 12, QStringLiteral("x' or '1'='1"), NoPeriodo(janela));
    // The period holds its last day up to midnight.
    const QDateTime meiaNoite(janela.DateEdit2->date().addDays(1), QTime(0, 0));
    // Half a second before midnight still belongs to the last day, while midnight itself belongs
    // to the next. The filter "Virada" below therefore finds one of these two lines.
    InserirAuditoria(AliasPadrao, 4, 12, QStringLiteral("Virada do dia"), meiaNoite.addMSecs(-500));
    InserirAuditoria(AliasPadrao, 5, 12, QStringLiteral("Virada seguinte"), meiaNoite);
    janela.RxDBLookupCombo2->setCurrentIndex(0);

    // Both dates are filled in and the filter is still refused: the period alone does not count as
    // a condition. The table stays closed.
    EXPECT_FALSE(janela.BT_FiltrarClick());
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.at(0).titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(dialogos.mensagens.at(0).texto, QStringLiteral("Selecione alguma condição antes de Continuar"));
    EXPECT_FALSE(janela.TB_Auditoria->Ativo());
    // The logic refuses by throwing; the window told the clerk.
    const auto recusa
        = Lancado<ERecusa>([&] { AbrirAuditoria(*janela.TB_Auditoria, AliasPadrao, TFiltroAuditoria()); });
    ASSERT_TRUE(recusa.has_value());
    EXPECT_EQ(recusa->Mensagem(), MsgSelecioneCondicao);
    // Still the one message from the window's own attempt, so AbrirAuditoria shows nothing itself.
    EXPECT_EQ(dialogos.mensagens.size(), 1);
    // Monitoring asks for a condition just as filtering does, and it does not start without one.
    janela.BT_MonitorarClick();
    EXPECT_FALSE(janela.Monitorando());

    // The typed text is searched for literally. As a pattern, "100%" would also find "Pagou 1000
    // reais" and "_" would find any line with text; taken literally they find 1 and 0. Quotes stay
    // part of the text, so the third case finds the one line that contains it, and the fourth
    // finds none.
    const struct {
        const char *texto;
        int linhas;
    } casos[] = {{"100%", 1}, {"Pagou", 2}, {"x' or '1'='1", 1}, {"' or '1'='1' or 'a'='", 0}, {"_", 0}, {"Virada", 1}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.texto);
        janela.Edit_ocorrencia->setText(QString::fromUtf8(caso.texto));
        // A failed filter ends the test here, since the count would otherwise be that of the
        // previous case.
        ASSERT_TRUE(janela.BT_FiltrarClick());
        EXPECT_EQ(janela.TB_Auditoria->Quantidade(), caso.linhas);
    }

    // Text and user apply together. The audit line stores just the number 12, so the NOME checked
    // below has to come from the user's record.
    janela.Edit_ocorrencia->setText(QStringLiteral("x'"));
    janela.RxDBLookupCombo1->setCurrentIndex(janela.RxDBLookupCombo1->findText(QStringLiteral("JOAO")));
    ASSERT_TRUE(janela.BT_FiltrarClick());
    ASSERT_EQ(janela.TB_Auditoria->Quantidade(), 1);
    EXPECT_EQ(janela.TB_Auditoria->Valor(QStringLiteral("NOME")).toString(), QStringLiteral("JOAO"));
    EXPECT_EQ(janela.Label1->text(), QStringLiteral("Seleção de Registros - Ativada"));

    // The printed list holds the lines shown.
    TQReport1L_Auditoria relatorio(*janela.TB_Auditoria);
    relatorio.Preparar();
    // The one line left by the filter fits on a single page, whose texts are then read.
    ASSERT_EQ(relatorio.PaginasImpressas(), 1);
    const QStringList textos = relatorio.TextosDasPaginas().at(0);
    EXPECT_TRUE(textos.contains(QStringLiteral("Relatório de Auditoria")));
    EXPECT_TRUE(textos.contains(QStringLiteral("x' or '1'='1")));
    relatorio.Imagens(60).at(0).save(PastaImagens() + QStringLiteral("/auditoria_relatorio.png"));

    // An end date before the start date moves the start date to it, and the
    // other way round.
    const QDate fim = janela.DateEdit2->date();
    // setDate does not finish an edit, so the signal is emitted by hand; the other date is
    // corrected on that signal.
    janela.DateEdit2->setDate(janela.DateEdit1->date().addDays(-3));
    emit janela.DateEdit2->editingFinished();
    EXPECT_EQ(janela.DateEdit1->date(), janela.DateEdit2->date());
    // The start date is now later than the end date, so this time the end date has to follow.
    janela.DateEdit1->setDate(fim);
    emit janela.DateEdit1->editingFinished();
    EXPECT_EQ(janela.DateEdit2->date(), fim);
}

// The print's audit line goes through the program's auditor, so the data
// module's switch holds for this window as for the others: off, no line;
// on, one.
TEST_P(JanelasConsultas, AuditoriaImprimirSegueAAuditoriaDoPrograma)
{
    TDM_Geral dados;
    // The data module must be alive with its auditor made before the window prints, because the
    // auditor is what the switch below acts on.
    dados.Inicializa(false);
    ASSERT_NE(dados.Auditor(), nullptr);
    TF_Auditoria janela;
    // Counting by key and text keeps other audit lines out of the result.
    const QString linhas = QStringLiteral("select count(*) from UVE_AUDITORIA where CHAVE_DO_ACESSO = 'UVE_PESQU_AUDIT' "
                                          "and OCORRENCIA = 'Relatorio Auditoria'");
    // Off comes first: 0 lines, then 1. In the other order the line from the first pass would
    // still be counted in the second.
    for (const bool ativo : {false, true}) {
        SCOPED_TRACE(ativo ? "ligada" : "desligada");
        dados.Auditor()->DefinirAtivo(ativo);
        // The print dialog is modal and would hold up the click, so its rejection is arranged
        // beforehand. The expected line shows that the print is audited even when the dialog is
        // cancelled.
        QuandoAbrir<QPrintDialog>([](QPrintDialog *dialogo) { dialogo->reject(); });
        janela.BT_ImprimirClick();
        EXPECT_EQ(Banco().Valor(linhas).toInt(), ativo ? 1 : 0);
    }
}

// While monitoring, a line written by another connection is listed at the
// next tick: when the filter matched nothing before, when it was written in
// the same instant as the last line shown, and when its time and number are
// below that line's (a transaction that wrote it before and committed after).
TEST_P(JanelasConsultas, MonitoracaoVeLinhaDeOutraConexao)
{
    TDialogosTeste dialogos;
    TF_Auditoria janela;
    janela.Edit_ocorrencia->setText(QStringLiteral("Baixa manual"));
    janela.BT_MonitorarClick();
    ASSERT_TRUE(janela.Monitorando());
    EXPECT_EQ(janela.BT_Monitorar->text(), QStringLiteral("&Parar"));
    // Filtering and printing are disabled while monitoring runs, and come back when it ends.
    EXPECT_FALSE(janela.BT_Filtrar->isEnabled());
    EXPECT_FALSE(janela.BT_Imprimir->isEnabled());
    EXPECT_EQ(janela.TB_Auditoria->Quantidade(), 0);

    // The box is in seconds and the timer in milliseconds, so 20 gives 20000; the change takes
    // effect while monitoring is already running.
    janela.SpinEdit1->setValue(20);
    EXPECT_EQ(janela.Timer1->interval(), 20000);

    const QString outra = QStringLiteral("KOLT_OUTRA_CONEXAO");
    // A second connection to the same database stands for another workstation writing while this
    // window watches.
    AbrirConexao(outra, Banco().Parametros());
    // The lists build up, since each case adds one line to those before it. They are ordered by
    // time and then by number: 5 at 11:55 goes before 10 and 11, which share 12:00. Reading just
    // what follows the last line shown would miss the third case.
    const struct {
        const char *nome;
        int referencial;
        int minutos;   // from noon of the period's last day
        QStringList lista;
    } casos[] = {
        {"first match", 10, 0, {QStringLiteral("Baixa manual 10")}},
        {"same instant", 11, 0, {QStringLiteral("Baixa manual 10"), QStringLiteral("Baixa manual 11")}},
        {"earlier time and number", 5, -5,
         {QStringLiteral("Baixa manual 5"), QStringLiteral("Baixa manual 10"), QStringLiteral("Baixa manual 11")}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        InserirAuditoria(outra, caso.referencial, 12, QStringLiteral("Baixa manual %1").arg(caso.referencial),
                         NoPeriodo(janela, caso.minutos));
        // A line in the same period with another text, numbered 100 higher, which the filter must
        // leave out each time.
        InserirAuditoria(outra, caso.referencial + 100, 12, QStringLiteral("Outra coisa"), NoPeriodo(janela));
        // The timer's handler is called directly, so the test does not wait for the 20 seconds to
        // pass.
        janela.Timer1Timer();
        QStringList lista;
        // The data set is walked and not the grid, because the grid sorts by user name.
        for (janela.TB_Auditoria->Primeiro(); !janela.TB_Auditoria->Fim(); janela.TB_Auditoria->Proximo())
            lista.append(janela.TB_Auditoria->Valor(QStringLiteral("OCORRENCIA")).toString());
        EXPECT_EQ(lista, caso.lista);
    }
    // The latest time stays at noon although the line added last is from 11:55.
    EXPECT_EQ(janela.DataFinal(), NoPeriodo(janela));
    // The grid shows them by user name.
    ASSERT_EQ(janela.dxDBGrid1->ColunasOrdenadas().size(), 1);
    EXPECT_EQ(janela.dxDBGrid1->ColunasOrdenadas().at(0).Campo, QStringLiteral("NOME"));
    EXPECT_TRUE(dialogos.mensagens.isEmpty());

    janela.resize(900, 480);
    janela.grab().save(PastaImagens() + QStringLiteral("/auditoria.png"));

    // The panel lost its condition: told once, monitoring ends.
    janela.Edit_ocorrencia->clear();
    // This line would match the earlier filter. It is never listed, since the condition is gone,
    // and the count below stays at 3.
    InserirAuditoria(outra, 13, 12, QStringLiteral("Baixa manual 13"), NoPeriodo(janela));
    // The connection is closed and then removed by name. Qt wants no handle in use at that moment,
    // and the one on this line is a temporary that is gone when the line ends.
    QSqlDatabase::database(outra).close();
    QSqlDatabase::removeDatabase(outra);
    janela.Timer1Timer();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.at(0).texto, QStringLiteral("Selecione alguma condição antes de Continuar"));
    // Ending by itself puts the window back as it was before: the button reads "&Monitorar" again
    // and filtering is allowed. The lines already listed stay.
    EXPECT_FALSE(janela.Monitorando());
    EXPECT_EQ(janela.BT_Monitorar->text(), QStringLiteral("&Monitorar"));
    EXPECT_TRUE(janela.BT_Filtrar->isEnabled());
    EXPECT_EQ(janela.TB_Auditoria->Quantidade(), 3);
}

// ---- Register of stored statements

TEST_P(JanelasConsultas, RegistroGravaNovaSentencaDoExplorador)
{
    TDialogosTeste dialogos;
    const QString texto = QStringLiteral("select MODULO, NOME_MODULO from UVE_MODULOS");
    int referencial = 0;
    // Cria does not return until the window closes, so the steps to perform in it are registered
    // first and run once it opens.
    QuandoAbrir<TF_SQL>([&](TF_SQL *janela) {
        // Opened with true, the window starts with a new statement in edit mode on the details
        // page.
        EXPECT_TRUE(janela->Ciclo().EmEdicao());
        EXPECT_EQ(janela->PageControl1->currentIndex(), int(TF_SQL::abaDetalhes));
        // Esc with the new statement being typed asks first; Cancelar keeps it.
        dialogos.botoes.enqueue(IDialogos::mrCancelar);
        // sendEvent delivers the key at once, so its effect can be checked on the next line
        // without running the event loop.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(janela, &esc);
        EXPECT_TRUE(janela->isVisible());
        EXPECT_TRUE(janela->Ciclo().EmEdicao());
        ASSERT_EQ(dialogos.mensagensBotoes.size(), 1);
        dialogos.mensagensBotoes.clear();
        janela->edDescricao->setText(QStringLiteral("Módulos"));
        // The key choices come from the columns of the statement, so the list has to be filled
        // before a name is looked up in it. The search ignores case because servers report column
        // names differently.
        janela->AtualizarCamposChave();
        janela->cbCampoChave->setCurrentIndex(janela->cbCampoChave->findText(QStringLiteral("MODULO"), Qt::MatchFixedString));
        janela->BT_SalvarClick();
        EXPECT_FALSE(janela->Ciclo().EmEdicao());
        // The number exists once the statement is saved, and is taken while the window is still
        // there.
        referencial = janela->SentencaAtual().Referencial;
        // Opening the settings page makes one row for each of the two columns; they are read back
        // from the database after the window closes.
        janela->PageControl1->setCurrentIndex(TF_SQL::abaPersonalizar);
        EXPECT_EQ(janela->tbCampos->rowCount(), 2);
        janela->resize(760, 500);
        janela->grab().save(PastaImagens() + QStringLiteral("/consultas_sql.png"));
        // Closing is the last step, as it lets the waiting Cria return.
        janela->BT_FecharClick();
    });
    // Saving does not alter what the caller gets: the text that was passed in comes back.
    EXPECT_EQ(TF_SQL::Cria(texto, true), texto);
    ASSERT_GT(referencial, 0);
    const TSentencaSQL gravada = LerSentenca(AliasPadrao, referencial);
    EXPECT_EQ(gravada.Descricao, QStringLiteral("Módulos"));
    EXPECT_EQ(gravada.Modulo, QStringLiteral("KOLT"));
    EXPECT_EQ(gravada.CampoChave.toUpper(), QStringLiteral("MODULO"));
    EXPECT_EQ(LerConfigCampos(AliasPadrao, referencial).size(), 2);
    EXPECT_TRUE(dialogos.mensagens.isEmpty());

    // "&Copiar" hands the stored text back.
    QuandoAbrir<TF_SQL>([&](TF_SQL *janela) {
        janela->Posicionar(referencial);
        janela->resize(760, 500);
        janela->grab().save(PastaImagens() + QStringLiteral("/consultas_sql_dados.png"));
        janela->BT_CopiarClick();
    });
    // The caller's "select 1" is replaced by the copied statement.
    EXPECT_EQ(TF_SQL::Cria(QStringLiteral("select 1"), false), texto);

    // Closing while a statement is being edited hands back the caller's text.
    QuandoAbrir<TF_SQL>([&](TF_SQL *janela) {
        janela->Posicionar(referencial);
        janela->BT_EditarClick();
        janela->reject();
    });
    EXPECT_EQ(TF_SQL::Cria(QStringLiteral("select 1"), false), QStringLiteral("select 1"));
}

// Another clerk's statement is shown, not changed: no editing, settings
// read-only, and nothing synchronised when its settings page opens. A
// supervisor edits it.
TEST_P(JanelasConsultas, RegistroSoAutorOuSupervisorEdita)
{
    // The statement is stored while user 12 is the current one, which makes him its author; then
    // the session returns to user 11.
    Info.Codigo_Usuario = 12;
    Banco().Executar(QStringLiteral("insert into UVE_USUARIO_TABELAS (USUARIO, TABELA) values (12, 'UVE_MODULOS')"));
    const int ref = InserirSentenca(QStringLiteral("Do João"), QStringLiteral("select MODULO from UVE_MODULOS"));
    SincronizarConfigCampos(AliasPadrao, ref, LerSentenca(AliasPadrao, ref).Relatorio);
    // The text now has two columns but the settings still have one row. That difference makes a
    // synchronisation visible: a second row would appear.
    Banco().Executar(QStringLiteral("update UVE_SENTENCAS_SQL set RELATORIO = 'select MODULO, NOME_MODULO from UVE_MODULOS'"));
    Info.Codigo_Usuario = 11;

    TDialogosTeste dialogos;
    {
        // The inner block ends this window before the rights change, so the next one is built for
        // a supervisor from the start.
        TF_SQL janela;
        janela.Posicionar(ref);
        EXPECT_FALSE(janela.BT_Editar->isEnabled());
        EXPECT_FALSE(janela.BT_Adicionar->isEnabled());
        // The handler is called although its button is disabled, to show that it refuses by itself
        // and gives the reason.
        janela.BT_EditarClick();
        EXPECT_FALSE(janela.Ciclo().EmEdicao());
        ASSERT_EQ(dialogos.mensagens.size(), 1);
        EXPECT_EQ(dialogos.mensagens.at(0).texto, QStringLiteral("Somente o autor da consulta ou um supervisor pode alterá-la."));
        janela.PageControl1->setCurrentIndex(TF_SQL::abaPersonalizar);
        // One row and not two: opening the page as another clerk changed neither the view nor the
        // stored settings.
        ASSERT_EQ(janela.tbCampos->rowCount(), 1);
        EXPECT_FALSE(janela.tbCampos->item(0, 1)->flags() & Qt::ItemIsEditable);
        EXPECT_EQ(LerConfigCampos(AliasPadrao, ref).size(), 1);
    }
    Info.SysAdmin = true;
    {
        TF_SQL janela;
        janela.Posicionar(ref);
        EXPECT_TRUE(janela.BT_Editar->isEnabled());
        janela.BT_EditarClick();
        EXPECT_TRUE(janela.Ciclo().EmEdicao());
    }
    // The count is still the one message given to user 11, so the supervisor was let in without a
    // warning.
    EXPECT_EQ(dialogos.mensagens.size(), 1);
}

TEST_P(JanelasConsultas, RegistroUsuariosPermitidosSemRepetir)
{
    const int ref = InserirSentenca(QStringLiteral("Restrita"), QStringLiteral("select MODULO from UVE_MODULOS"));
    TDialogosTeste dialogos;
    // The user search is replaced by a function that answers with user 12 at once, so no search
    // window opens.
    TFabrica<IPesquisaUsuario>::RegistrarChamada([] {
        return TInfoUsuario{12, QStringLiteral("JOAO"), QStringLiteral("João Batista")};
    });
    TF_SQL janela;
    janela.Posicionar(ref);
    janela.BT_AdicionarClick();
    // Adding the same user again must change neither the table nor the stored list.
    janela.BT_AdicionarClick();
    EXPECT_EQ(janela.tbUsuarios->rowCount(), 1);
    // The permitted users are read from the stored statement, so the addition was saved without a
    // separate step.
    EXPECT_EQ(LerPacoteUsuarios(LerSentenca(AliasPadrao, ref).XmlUsuarios).size(), 1);
    ASSERT_EQ(SentencasDoUsuario(AliasPadrao, QStringLiteral("KOLT"), 12).size(), 1);

    // Removing acts on the current row, so one has to be chosen first.
    janela.tbUsuarios->setCurrentCell(0, 0);
    janela.BT_RemoverClick();
    EXPECT_EQ(janela.tbUsuarios->rowCount(), 0);
    // The registration is shared by the whole program, and left in place it would answer for the
    // tests that follow.
    TFabrica<IPesquisaUsuario>::Remover();

    // An invalid text: no key choices, the warning.
    janela.BT_EditarClick();
    janela.mmSQL->setPlainText(QStringLiteral("select de onde"));
    janela.AtualizarCamposChave();
    // The columns of an invalid text are unknown, so no column is offered and the list is left
    // with a single entry.
    EXPECT_EQ(janela.cbCampoChave->count(), 1);
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.at(0).texto, QStringLiteral("Sentença SQL inválida !"));
    // The edit is dropped, so the invalid text is not stored and the window is not destroyed in
    // the middle of an edit.
    janela.BT_CancelarClick();
}

// Each test above runs once for each server listed, with the server's name in the name of the
// test.
INSTANTIATE_TEST_SUITE_P(Servidores, JanelasConsultas, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
