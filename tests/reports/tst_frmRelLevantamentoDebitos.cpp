// The debt survey's option window offscreen: its defaults without an INI
// file, the options remembered per login, a kind that matches no item, the
// layout rule, the refusal of an empty inscription, and the inscription
// search behind the edit's button.

#include "AmbienteTeste.h"
#include "ArquivoIni.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "Info.h"
#include "JanelaTeste.h"
#include "JanelasRelatorioTeste.h"
#include "frmPesqInscricao.h"
#include "frmRelLevantamentoDebitos.h"
#include "GradeKolt.h"
#include "Acessos.h"
#include "F_CadastroDA.h"
#include "JanelasAcoesDivida.h"
#include "JanelasRelatorios.h"
#include "ServicosDicionario.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <optional>

namespace tstFrmRelLevantamentoDebitos {

// Drives the debt survey window against a test database, covering options that survive from one
// window to the next, refusals, the inscription search and opening from the debt register. Tests
// act through the window's own widgets and read the outcome from the widgets, the INI file,
// recorded messages or the audit table. Dialogs are answered by callbacks registered before the
// action that opens them. Steps within a test build on each other, since the text left in the edit
// by one search is the starting point of the next.
class JanelaLevantamento : public TesteJanela<TesteBancoDividas>
{
protected:
    void SetUp() override
    {
        TesteJanela::SetUp();
        // Built here rather than with the fixture object, so it comes to life only after the base
        // SetUp has run; TearDown drops it before the base TearDown, in reverse order.
        FModulo.emplace();
    }
    void TearDown() override
    {
        FModulo.reset();
        TesteJanela::TearDown();
    }

    std::optional<TModuloTemporario> FModulo;
};

// Three windows are built in turn: the first changes the options and closes, the second must start
// with them, and the third, under another login, must start with the default layout.
TEST_P(JanelaLevantamento, PadroesEOpcoesLembradas)
{
    {
        TfrmRelLevantamentoDebitos janela;
        EXPECT_EQ(janela.windowTitle(), QStringLiteral("Levantamento de Débitos"));
        EXPECT_EQ(janela.cbbLayout->currentText(), QStringLiteral("Agrupado por Situação da Dívida"));
        EXPECT_EQ(janela.TextoTipoRelatorio(), QStringLiteral("Sintético"));
        EXPECT_EQ(janela.rgpModulo->checkedButton()->text(), QStringLiteral("IPTU"));
        EXPECT_FALSE(janela.chkOrigem->isChecked());
        EXPECT_TRUE(janela.rdgTipoRelatorio->isEnabled());
        Capturar(janela, QStringLiteral("levantamento_janela"));

        // The synthetic statement has no report kind.
        janela.cbbLayout->setCurrentIndex(2);
        EXPECT_FALSE(janela.rdgTipoRelatorio->isEnabled());
        // The kind is chosen while its group is disabled, and it must still be stored: the checks
        // below expect item 1's caption in the file.
        janela.SelecionarTipoRelatorio(1);
        janela.chkOrigem->setChecked(true);
        janela.close();
    }
    const QString arquivo = TfrmRelLevantamentoDebitos::ArquivoOpcoes();
    // The layout is stored by index, the kind by caption and the tick as "S", so reading the kind
    // back means matching its text to an item.
    EXPECT_EQ(LerIni(arquivo, QStringLiteral("MARIA"), QStringLiteral("Layout"), QString()), QStringLiteral("2"));
    EXPECT_EQ(LerIni(arquivo, QStringLiteral("MARIA"), QStringLiteral("Tipo de Relatorio"), QString()),
              QStringLiteral("Analítico"));
    EXPECT_EQ(LerIni(arquivo, QStringLiteral("MARIA"), QStringLiteral("Exibir Debito Origem"), QString()),
              QStringLiteral("S"));
    {
        TfrmRelLevantamentoDebitos janela;
        EXPECT_EQ(janela.cbbLayout->currentIndex(), 2);
        EXPECT_EQ(janela.ItemTipoRelatorio(), 1);
        EXPECT_TRUE(janela.chkOrigem->isChecked());
        // Nobody touches the layout in this window, so the disabled group shows that the layout
        // rule also applies to a restored choice.
        EXPECT_FALSE(janela.rdgTipoRelatorio->isEnabled());
    }
    // Another login keeps its own section.
    Info.Usuario = QStringLiteral("JOAO");
    // The login changes before the window is built; MARIA's section still holds layout 2, so index
    // 0 shows it was not read.
    TfrmRelLevantamentoDebitos outra;
    EXPECT_EQ(outra.cbbLayout->currentIndex(), 0);
}

// A stored kind that matches no item selects none (the report then gets
// -1); an empty inscription is refused before anything prints.
TEST_P(JanelaLevantamento, TipoDesconhecidoEInscricaoVazia)
{
    // Written before the window exists, because the stored kind is already expected to be in
    // effect once it is constructed.
    GravarIni(TfrmRelLevantamentoDebitos::ArquivoOpcoes(), QStringLiteral("MARIA"), QStringLiteral("Tipo de Relatorio"),
              QStringLiteral("Outro"));
    TfrmRelLevantamentoDebitos janela;
    EXPECT_EQ(janela.ItemTipoRelatorio(), -1);
    TDialogosTeste dialogos;
    janela.btnImprimir->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("A Inscrição deve ser informada."));
}

// The search of the chosen module: IPTU lists the properties and returns
// the inscription (not the key the register is listed by), DAV its burial
// number; a cancelled search empties the edit; without the fines module the
// WEXL search says so and leaves the edit alone.
TEST_P(JanelaLevantamento, PesquisaDaInscricao)
{
    TDadosTeste dados(AliasPadrao);
    dados.Executar(QStringLiteral("insert into UVE_DICIONARIO_DADOS (TABELA, NOME_CAMPO, DESCRICAO_CAMPO, TIPO, "
                                  "TIPO_DADO, ORDEM_GRID, APRESENTACAO, TAMANHO, DECIMAIS) "
                                  "values ('DRYX_IMOVEIS', 'I000', 'Inscrição', 'C', 0, 1, 1, 20, 0)"));
    const int dono = dados.Pessoa(QStringLiteral("Dono"));
    // Two properties are listed so that picking the second shows the selected row is what comes
    // back, not simply the first.
    dados.Imovel(QStringLiteral("01.001.0001"), dono);
    dados.Imovel(QStringLiteral("01.001.0002"), dono);
    dados.Executar(QStringLiteral("insert into DAV_SEPULTAMENTOS (ID_SEPULTAMENTO, SOLICITANTE) values (10, 'Filho')"));

    TfrmRelLevantamentoDebitos janela;
    auto *pesquisar = janela.edtProcuraInscricao->findChild<QAction *>(QStringLiteral("btnPesquisaInscricao"));
    ASSERT_NE(pesquisar, nullptr);

    // The callback is registered before the trigger because it has to act while the search dialog
    // is open; the edit is checked once the trigger returns.
    QuandoAbrir<TfrmPesqInscricao>([this](TfrmPesqInscricao *dialogo) {
        EXPECT_EQ(dialogo->windowTitle(), QStringLiteral("Pesquisa Inscrição"));
        EXPECT_EQ(dialogo->pclIncricoes->currentWidget(), dialogo->TabGeral);
        const QAbstractItemModel *modelo = dialogo->dbgGeral->model();
        ASSERT_NE(modelo, nullptr);
        // The inscription is looked for in every column, so the test does not depend on the grid's
        // column order; -1 means not found, and the outer loop stops at the first matching row.
        int linha = -1;
        for (int i = 0; i < modelo->rowCount() && linha < 0; ++i)
            for (int j = 0; j < modelo->columnCount(); ++j)
                if (modelo->index(i, j).data().toString().trimmed() == QLatin1String("01.001.0002"))
                    linha = i;
        ASSERT_GE(linha, 0);
        dialogo->dbgGeral->selectRow(linha);
        Capturar(*dialogo, QStringLiteral("pesquisa_inscricao_iptu"));
        dialogo->btnSelecionar->click();
    });
    pesquisar->trigger();
    EXPECT_EQ(janela.edtProcuraInscricao->text(), QStringLiteral("01.001.0002"));

    // The edit still holds 01.001.0002 from the previous search, so an empty text shows that
    // cancelling cleared it.
    QuandoAbrir<TfrmPesqInscricao>([](TfrmPesqInscricao *dialogo) { dialogo->btnCancelar->click(); });
    pesquisar->trigger();
    EXPECT_EQ(janela.edtProcuraInscricao->text(), QString());

    janela.rgpModulo->button(5)->setChecked(true);
    QuandoAbrir<TfrmPesqInscricao>([this](TfrmPesqInscricao *dialogo) {
        EXPECT_EQ(dialogo->pclIncricoes->currentWidget(), dialogo->TabDAV);
        Capturar(*dialogo, QStringLiteral("pesquisa_inscricao_dav"));
        // No row is picked here: the dialog returns 10, the ID_SEPULTAMENTO inserted above, from
        // its initial position.
        dialogo->btnSelecionar->click();
    });
    pesquisar->trigger();
    EXPECT_EQ(janela.edtProcuraInscricao->text(), QStringLiteral("10"));

    // Dropped only now, after the other searches. No dialog callback is registered for this
    // trigger, as a message is expected instead, and the edit must keep the 10 from the burial
    // search.
    dados.Executar(QStringLiteral("drop table WEXL_MULTAS"));
    janela.rgpModulo->button(3)->setChecked(true);
    TDialogosTeste dialogos;
    pesquisar->trigger();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_TRUE(dialogos.mensagens[0].texto.contains(QStringLiteral("WEXL"))) << dialogos.mensagens[0].texto.toStdString();
    EXPECT_EQ(janela.edtProcuraInscricao->text(), QStringLiteral("10"));
}

// The debt register's print menu opens the debt survey and the posting
// history as their menu rows do (one window each, the row's audit line),
// preset with the current debt's inscription and origin module.
TEST_P(JanelaLevantamento, AbertosPeloCadastroDeDividas)
{
    InstalarAcessos(&ConfAcessos1());
    EntrarComo(61, QStringLiteral("LUCAS"), {QStringLiteral("KOLT_GERE_LEVDEB"), QStringLiteral("KOLT_GERE_CADIV")});
    TDividaTeste d;
    d.Modulo = QStringLiteral("PONF");
    d.Ano = QStringLiteral("2024");
    d.Inscricao = QStringLiteral("7.31");
    d.Devedor = TDadosTeste(AliasPadrao).Pessoa(QStringLiteral("LIGIA"));
    TDadosTeste(AliasPadrao).Divida(d, 10.0);
    TPrincipalTeste principal(RegistrarJanelasRelatorios, QSize(1200, 800));
    RegistrarServicosRelatorios();
    TDialogosTeste dialogos;
    dialogos.Estrito = false;

    // No delete is needed: the main window is the parent at first, and addSubWindow then hands the
    // widget over to the MDI area.
    auto *cadastro = new TF_CadastroDA_full(&principal.Principal);
    principal.Area->addSubWindow(cadastro)->show();
    cadastro->cbFiltro->setCurrentIndex(int(TItemFiltroRapido::InscricaoOrigem));
    cadastro->edtFiltro->setText(QStringLiteral("7.31"));
    cadastro->Btn_ConfFiltro->click();
    // Exactly one row makes the inserted debt the current one, which is where the 7.31 and PONF
    // expected below come from.
    ASSERT_EQ(cadastro->Cadastro().Dic().GridDataSet()->Quantidade(), 1);
    ASSERT_TRUE(cadastro->mniLevantamento->isEnabled());
    ASSERT_TRUE(cadastro->mniHistoricoLancamentos->isEnabled());

    struct Caso
    {
        const char *nome;
        QAction *acao;
        const char *classe;
        const char *auditoria;
    };
    const Caso casos[] = {
        {"levantamento", cadastro->mniLevantamento, "TfrmRelLevantamentoDebitos", "Relatório de Levantamento de Débitos"},
        {"histórico", cadastro->mniHistoricoLancamentos, "TfrmRelExtratoPagamento",
         "Relatório de Histórico de Lançamentos"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Triggered twice so that the count of one below shows the second trigger opened no
        // further window.
        for (int vez = 0; vez < 2; ++vez)
            caso.acao->trigger();
        QList<QWidget *> abertas;
        // Matched by class name because the register, and in the second case the survey window
        // too, are still open in the same area.
        for (QMdiSubWindow *sub : principal.Area->subWindowList())
            if (sub->widget()->property("NomeClass").toString() == QLatin1String(caso.classe))
                abertas.append(sub->widget());
        ASSERT_EQ(abertas.size(), 1);
        const auto *inscricao = abertas.first()->findChild<QLineEdit *>(QStringLiteral("edtProcuraInscricao"));
        ASSERT_NE(inscricao, nullptr);
        EXPECT_EQ(inscricao->text(), QStringLiteral("7.31"));
        QString modulo;
        // Other radio groups may have a checked button too, so only one whose parent box is titled
        // "Módulo" counts.
        for (const QRadioButton *botao : abertas.first()->findChildren<QRadioButton *>())
            if (botao->isChecked() && botao->parentWidget()->property("title").toString() == QStringLiteral("Módulo"))
                modulo = botao->text();
        EXPECT_EQ(modulo, QStringLiteral("PONF"));
        // The text is matched anywhere in the audit line, and at least one line is enough because
        // the action ran twice.
        EXPECT_GE(ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA like :O"),
                                {{QStringLiteral("O"), QStringLiteral("%") + QString::fromUtf8(caso.auditoria) + u'%'}})
                      .toInt(),
                  1);
    }
    Capturar(principal.Principal, QStringLiteral("cadastro_divida_levantamento"));
    // subWindowList returns its own list, so closing windows does not disturb the loop.
    for (QMdiSubWindow *sub : principal.Area->subWindowList())
        sub->widget()->close();
    // Pending events from the closings run before the registrations are withdrawn; these and the
    // installed access table outlive the test's local objects, so they are undone by hand.
    QApplication::processEvents();
    TFabrica<IRelatorioInscricao>::Remover();
    LimparRegistroJanelas();
    InstalarAcessos(nullptr);
}

// Each test above runs once for every server that ServidoresDeTeste lists.
INSTANTIATE_TEST_SUITE_P(Servidores, JanelaLevantamento, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace tstFrmRelLevantamentoDebitos
