/*
 * Exercises the report monitor from opening to closing: which reports a user sees, how a preview
 * and a print run, and how the report connection is taken and given back. Reports are stored as
 * rows by GravarRelatorio, the window reads them when it opens, and the scripted printer counts
 * what reaches it. The configuration for the report connection must exist before a window is
 * created, so SetUp builds it, and TearDown drops it before the database.
 */
#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "Configuracao.h"
#include "DM_Geral.h"
#include "Despachante.h"
#include "DialogosTeste.h"
#include "DireitosTeste.h"
#include "F_Monitor_de_Relatorios.h"
#include "F_Padrao.h"
#include "GradeKolt.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "JanelasImpressao.h"
#include "JanelasLayouts.h"
#include "LayoutDocumento.h"
#include "MonitorRelatorios.h"
#include "PaginasPreparadas.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

// The printer, scripted: every job is sent.
class monjt_Janelas : public IJanelasImpressao
{
public:
    // Returning false marks the preview as not printed. Together with the true of Imprimir it lets
    // a case tell which of the two raises a report's print count.
    bool Visualizar(const TPaginasPreparadas &) override
    {
        ++Previas;
        return false;
    }
    bool Imprimir(const TPaginasPreparadas &, int, int) override
    {
        ++Impressos;
        return true;
    }
    int Previas = 0;
    int Impressos = 0;
};

// The main window's dispatcher over a fresh database reached through the
// configuration (the report connection opens as in the program), user 12
// holding the monitor's key.
class JanelaMonitorRelatorios : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // A fatal failure in the base's SetUp ends that function but not this one. Without this
        // check the lines below would go on to use a database that may not be there.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(TemQApplication());
        ASSERT_TRUE(FPasta.isValid());
        // The folder must be valid first, since its path is handed over here.
        FConexoes = std::make_unique<TConexoesRelatorioTeste>(Banco(), FPasta.path());
        Info.Modulo = QStringLiteral("KOLT");
        Info.Codigo_Usuario = 12;
        TFabrica<IJanelasImpressao>::Registrar([&j = FJanelas] { return std::make_unique<TJanelasImpressaoDe>(j); });
        TF_Padrao::AutoSaveGridError = true;   // no layout files here
        CriarUsuarioTeste(12, QStringLiteral("JOAO"));
        ConcederChavesTeste(12, {QStringLiteral("KOLT_MONITOR_REL")});
    }
    void TearDown() override
    {
        // Undoes SetUp before the base closes the database. FConexoes was built over Banco(), so
        // it must go before TesteBanco::TearDown().
        LimparRegistroJanelas();
        ConfAcessos1().Limpar();
        TF_Padrao::AutoSaveGridError = false;
        TFabrica<IJanelasImpressao>::Remover();
        FConexoes.reset();
        TesteBanco::TearDown();
    }

    // The design is stored as the bytes given, with no check, which lets a case save one that
    // cannot be read. The application text is built from the description, so it shows which report
    // is selected.
    void GravarRelatorio(int codigo, const QString &descricao, const QByteArray &design)
    {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("insert into UVE_RELATORIOS (CODIGO, MODULO, DESCRICAO, APLICACAO, RELATORIO) "
                                  "values (:CODIGO, 'KOLT', :DESCRICAO, :APLICACAO, :RELATORIO)"));
        c.Vincular(QStringLiteral("CODIGO"), codigo);
        c.Vincular(QStringLiteral("DESCRICAO"), descricao);
        c.Vincular(QStringLiteral("APLICACAO"), QStringLiteral("Lista os débitos de %1.").arg(descricao));
        c.Vincular(QStringLiteral("RELATORIO"), design);
        c.Executar();
    }
    // One band with one field, read from the set Tb_Parametros, so the design prints a parameter
    // and not a column of a table. The result is in the form that GravarRelatorio stores.
    static QByteArray Design()
    {
        TLayoutDocumento layout;
        TBandaLayout &detalhe = layout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Detalhe"), 10);
        TComponenteLayout c;
        c.Tipo = TTipoComponente::Campo;
        c.Caixa = QRectF(0, 0, 120, 6);
        c.Dados = QStringLiteral("Tb_Parametros");
        c.Campo = QStringLiteral("SubTitulo");
        detalhe.Componentes.append(c);
        return layout.Gravar();
    }

    // The monitor opened from its menu Tag, as the clerk opens it.
    TF_Monitor_de_Relatorios *AbrirPeloMenu(QMainWindow &principal, TDespachante &despachante)
    {
        // The registry is emptied first, so the window opened by the Tag comes from the
        // registration on the next line.
        LimparRegistroJanelas();
        RegistrarJanelasLayouts();
        principal.show();
        despachante.AbreModulo(1010);
        const QList<QMdiSubWindow *> subs = despachante.Area()->subWindowList();
        // Gives null when nothing opened or when the subwindow holds another class, so the caller
        // must check the result.
        return subs.isEmpty() ? nullptr : qobject_cast<TF_Monitor_de_Relatorios *>(subs.first()->widget());
    }

    // Declared before FConexoes, which was given its path, so the folder is destroyed after it.
    QTemporaryDir FPasta;
    std::unique_ptr<TConexoesRelatorioTeste> FConexoes;
    monjt_Janelas FJanelas;
    TDialogosTeste FDialogos;
};

// Tag 1010 opens the monitor for a holder of its key; it lists the
// reports the user may see, prints the chosen one counting the print, and
// gives the report connection back when it closes.
TEST_P(JanelaMonitorRelatorios, AbrePeloMenuImprimeEDevolveAConexao)
{
    GravarRelatorio(1, QStringLiteral("Débitos por bairro"), Design());
    GravarRelatorio(2, QStringLiteral("Reservado"), Design());
    // Ties report 2 to user 13. Report 1 has no such row and stays open to all, so user 12 sees
    // one report out of two.
    Banco().Executar(QStringLiteral("insert into UVE_USUARIOS_RELATORIO (ID_RELATORIO, ID_USUARIO) values (2, 13)"));
    // The count of holders is read before the window opens, and the checks compare with it instead
    // of assuming it starts at zero.
    const int apertos = DM_Geral->DB_Rel_Apertos();

    // The dispatcher is declared after this window and so is destroyed before it. The area belongs
    // to the window through setCentralWidget.
    QMainWindow principal;
    auto *area = new QMdiArea;
    principal.setCentralWidget(area);
    principal.resize(800, 600);
    TDespachante despachante(&principal, area);
    TF_Monitor_de_Relatorios *janela = AbrirPeloMenu(principal, despachante);
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Monitor de Relatórios"));
    ASSERT_NE(janela->Monitor(), nullptr);
    EXPECT_EQ(DM_Geral->DB_Rel_Apertos(), apertos + 1);
    EXPECT_EQ(janela->grdRelatorios->model()->rowCount(), 1);
    EXPECT_EQ(janela->mmAplicacao->toPlainText(), QStringLiteral("Lista os débitos de Débitos por bairro."));
    EXPECT_TRUE(janela->BT_Visualizar->isEnabled());
    janela->SubJanela()->grab().save(QDir(PastaImagensTeste()).filePath(
        QStringLiteral("F_Monitor_de_Relatorios_%1.png").arg(Postgres() ? QStringLiteral("pg") : QStringLiteral("fb"))));

    // The subtitle is queued before the preview, which asks for it. The queue being empty
    // afterwards is the proof that it was asked.
    FDialogos.textos.enqueue(QStringLiteral("Centro"));
    janela->BT_VisualizarClick();
    EXPECT_EQ(FJanelas.Previas, 1);
    // The window asked the subtitle before the preview.
    EXPECT_TRUE(FDialogos.textos.isEmpty());
    janela->BT_ImprimirClick();
    EXPECT_EQ(FJanelas.Impressos, 1);
    EXPECT_TRUE(FDialogos.mensagens.isEmpty());
    // One preview and one print have run, and the count is 1: the preview that returned false was
    // not counted.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select NUMERO_IMPRESSAO from UVE_RELATORIOS where CODIGO = 1")).toInt(), 1);

    janela->FecharJanela();
    // Lets the events left by the close run before the connection count is read again.
    QApplication::processEvents();
    EXPECT_EQ(DM_Geral->DB_Rel_Apertos(), apertos);
}

// A report the engine cannot read: the print fails with "Erro no Gerado ";
// with nothing listed the buttons are off.
TEST_P(JanelaMonitorRelatorios, ErroAoImprimirEListaVazia)
{
    {
        // No report has been stored yet. The block destroys this window before a row is added, so
        // the next one starts with a fresh list.
        TF_Monitor_de_Relatorios janela;
        janela.show();
        EXPECT_FALSE(janela.BT_Visualizar->isEnabled());
        EXPECT_FALSE(janela.BT_Imprimir->isEnabled());
    }
    // These bytes are not a design that the engine accepts. The report is listed all the same and
    // its buttons are on, because the design is not judged until it is printed.
    GravarRelatorio(1, QStringLiteral("Antigo"), QByteArrayLiteral("TPF0\x0bTQuickRep\x08QuickRep1"));
    TF_Monitor_de_Relatorios janela;
    janela.show();
    ASSERT_TRUE(janela.BT_Imprimir->isEnabled());
    janela.BT_ImprimirClick();
    ASSERT_EQ(FDialogos.mensagens.size(), 1);
    EXPECT_EQ(FDialogos.mensagens[0].titulo, QStringLiteral("Atenção!!!"));
    // The print puts its own prefix before the engine's text, so the beginning and the content are
    // checked apart.
    EXPECT_TRUE(FDialogos.mensagens[0].texto.startsWith(QStringLiteral("Erro no Gerado ")));
    EXPECT_TRUE(FDialogos.mensagens[0].texto.contains(MensagemFormatoLayout()));
    // The failure comes before the printer is reached, so no job is counted.
    EXPECT_EQ(FJanelas.Impressos, 0);

    // The preview shows the engine's refusal itself.
    janela.BT_VisualizarClick();
    ASSERT_EQ(FDialogos.mensagens.size(), 2);
    EXPECT_EQ(FDialogos.mensagens[1].texto, MensagemFormatoLayout());
}

// Each server in ServidoresDeTeste() gets its own run of these cases.
INSTANTIATE_TEST_SUITE_P(Servidores, JanelaMonitorRelatorios, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
