// The cancellation and reactivation windows offscreen on both servers:
// opened by their menu Tags over the canonical set, a simulation of the
// cancellation by overdue instalments through its window with its footer
// and its notices printed to PDF, the wizard's screens, and the register of
// cancellation batches. Pictures go to the test pictures folder.

#include "AcessosTeste.h"
#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CampoData.h"
#include "ConfAcessos.h"
#include "ConjuntoDados.h"
#include "DadosTeste.h"
#include "Despachante.h"
#include "DialogosEstritos.h"
#include "DireitosTeste.h"
#include "F_CancelamentoEmLote.h"
#include "F_Impressao_Carne_Escolha.h"
#include "Fabricas.h"
#include "frmCancelamentoAcordo.h"
#include "frmCancelarAcordos.h"
#include "frmConsultaLotesAcCancel.h"
#include "frmLotesAcordosCancel.h"
#include "frmReativacaoEmLote.h"
#include "GradeKolt.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "JanelasAcordos.h"
#include "JanelasImpressao.h"
#include "JanelaTeste.h"
#include "LayoutDocumento.h"
#include "PaginasPreparadas.h"
#include "ParametrosKolt.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QSpinBox>
#include <QCheckBox>
#include <QTabWidget>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <memory>

namespace {

// The preview, scripted: saves what it is given as a PDF.
class TPreviaPdf : public IJanelasImpressao
{
public:
    // Set this before the print starts: Visualizar writes straight to this path and asks nobody
    // for one.
    QString Arquivo;
    QStringList Textos;
    // Stands in for the window a user would look at: it writes the pages to Arquivo and adds the
    // texts of each page, in page order, to Textos, then returns at once with nothing to close.
    // Textos is never emptied here, so a second call would add to the texts of the first.
    bool Visualizar(const TPaginasPreparadas &paginas) override
    {
        paginas.SalvarPDF(Arquivo);
        for (const QStringList &pagina : paginas.TextosDasPaginas())
            Textos += pagina;
        return false;
    }
};

// The fixture runs each test once per server, as user 80 with the rights granted in SetUp. It
// changes the global Info and the access rights in memory, so TearDown has to put both back for
// the tests that follow.
class JanelasCancelamento : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        ASSERT_TRUE(TemQApplication());
        // The copy is taken before the lines below change Info; taken later, TearDown would bring
        // back the test's own folder and user.
        FInfo = Info;
        FPasta = std::make_unique<QTemporaryDir>();
        // QTemporaryDir gives its path without a final slash, so one is added here.
        Info.Caminho = FPasta->path() + QLatin1Char('/');
        Info.Codigo_Usuario = 80;
        CarregaParametrosModulo();
        CriarUsuarioTeste(80, QStringLiteral("MARIA"));
        // The keys go to the same user 80 that Info names as the current one; the two numbers must
        // stay equal.
        ConcederChavesTeste(80, {QStringLiteral("KOLT_GERE_CAACL"), QStringLiteral("KOLT_GERE_ACOLT"),
                                 QStringLiteral("KOLT_PESQ_LTACC"), QStringLiteral("KOLT_GERE_ACOTP")});
    }
    void TearDown() override
    {
        ConfAcessos1().Limpar();
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }

    void Capturar(QWidget &janela, const QString &nome)
    {
        // The suffix keeps the two servers' pictures apart; without it the second run would
        // overwrite the first.
        janela.grab().save(QDir(PastaImagensTeste()).filePath(nome + (Postgres() ? QStringLiteral("_pg.png")
                                                                                 : QStringLiteral("_fb.png"))));
    }

    // An active agreement of a debt of its own, created in January 2024,
    // with six instalments of 50.00 due from February.
    int Acordo(const QString &inscricao)
    {
        TDadosTeste dados(AliasPadrao);
        TDividaTeste d;
        d.Ano = QStringLiteral("2021");
        d.Inscricao = inscricao;
        // The 300.00 of the debt equals the six instalments of 50.00 given to the agreement below.
        const int divida = dados.Divida(d, 300.00);
        const int carne = dados.Acordo({divida}, {50, 50, 50, 50, 50, 50}, 3, 1, QDate(2024, 1, 10)).Carne;
        // Puts the creation stamp on the same day as the agreement's date, well before the limit
        // of 31 December 2024 that the simulation filters by.
        Banco().Executar(QStringLiteral("update KOLT_CARNES set DATA_CRIACAO = '2024-01-10 09:00:00' where REFERENCIAL = %1")
                             .arg(carne));
        // The key returned is the REFERENCIAL of KOLT_CARNES, which the tests use both in their
        // queries and as the agreement number they expect on screen.
        return carne;
    }

    TInfo FInfo;
    // Holds the folder Info.Caminho points to; the folder is removed when the fixture is
    // destroyed, after TearDown has restored Info.
    std::unique_ptr<QTemporaryDir> FPasta;
};

// Each window opens from its menu Tag over the canonical set.
TEST_P(JanelasCancelamento, AbremPeloMenu)
{
    TAcessosTeste acessos({QStringLiteral("KOLT_GERE_ACOTP"), QStringLiteral("KOLT_GERE_EXCAO")});
    TPrincipalTeste principal(RegistrarJanelasAcordos, QSize(1100, 760));
    TDialogosEstritos dialogos{false};

    const struct Caso {
        int tag;
        const char *classe;
        const char *imagem;
    } casos[] = {
        {17, "TF_CancelamentoEmLote", "F_CancelamentoEmLote"},
        {48, "TfrmReativacaoEmLote", "frmReativacaoEmLote"},
        {58, "TfrmConsultaLotesAcCancel", "frmConsultaLotesAcCancel"},
        {65, "TfrmCancelarAcordos", "frmCancelarAcordos"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.classe);
        principal.Despachante.AbreModulo(c.tag);
        // Stops the test here when no window opened, because the next line takes the first of the
        // list. A count of 1 also proves that the window of the previous turn has gone.
        ASSERT_EQ(principal.Area->subWindowList().size(), 1);
        QWidget *janela = principal.Area->subWindowList().first()->widget();
        // The meta-object is that of the real class, even through a QWidget pointer, so this tells
        // which window the Tag really opened.
        EXPECT_EQ(QString::fromLatin1(janela->metaObject()->className()), QString::fromLatin1(c.classe));
        Capturar(*janela, QString::fromLatin1(c.imagem));
        principal.Area->closeAllSubWindows();
        // Lets the events left by the closing run before the next Tag is opened and the windows
        // are counted again.
        QApplication::processEvents();
    }
    EXPECT_TRUE(dialogos.mensagens.isEmpty()) << dialogos.mensagens.value(0).texto.toStdString();
    LimparRegistroJanelas();
}

// A simulation through the window lists the agreements with the footer's
// count and sums, changes nothing, and prints its notices (document kind
// 21) to a PDF.
TEST_P(JanelasCancelamento, SimulacaoImprimeNotificacoes)
{
    TAcessosTeste acessos({QStringLiteral("KOLT_GERE_ACOTP")});
    const int primeiro = Acordo(QStringLiteral("98.1"));
    const int segundo = Acordo(QStringLiteral("98.2"));
    // The smallest layout that serves: one detail band with one field, NUMACORDO, so that each
    // agreement's number is printed and can be looked for in the page texts.
    TLayoutDocumento layout;
    TBandaLayout &detalhe = layout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Detalhe"), 10);
    TComponenteLayout campo;
    campo.Tipo = TTipoComponente::Campo;
    campo.Caixa = QRectF(0, 0, 90, 6);
    campo.Campo = QStringLiteral("NUMACORDO");
    detalhe.Componentes.append(campo);
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("insert into UVE_RELATORIOS_ESPECIFICOS (REFERENCIAL, MODULO, TIPO, DESCRICAO, RELATORIO, "
                              "ST_RELATORIO) values (9101, 'KOLT', 21, 'Notificação', :RELATORIO, 1)"));
    c.Vincular(QStringLiteral("RELATORIO"), layout.Gravar());
    c.Executar();
    TPreviaPdf previa;
    previa.Arquivo = QDir(PastaImagensTeste()).filePath(Postgres() ? QStringLiteral("notificacoes_cancelamento_pg.pdf")
                                                                   : QStringLiteral("notificacoes_cancelamento_fb.pdf"));
    // Each object the factory makes wraps the same previa, held by reference, so the texts gather
    // where the test can read them. The registration must be removed before previa goes out of
    // scope.
    TFabrica<IJanelasImpressao>::Registrar([&previa] { return std::make_unique<TJanelasImpressaoDe>(previa); });

    TfrmCancelarAcordos janela;
    janela.resize(1100, 760);
    janela.show();
    EXPECT_FALSE(janela.btImprimir->isEnabled());
    // The test never ticks this box itself; it relies on the window opening as a simulation, which
    // is why the status checked further down must not move.
    EXPECT_TRUE(janela.chkSimulacao->isChecked());
    MostrarDataNoCampo(janela.dteDataCriacao, QDate(2024, 12, 31));
    janela.rdbVencidosEntre->setChecked(true);
    MostrarDataNoCampo(janela.dteDataVencimento, QDate(2024, 1, 1));
    // The instalments fall due monthly from February, so those of February, March, April and May
    // lie between 1 January and 31 May: four of the six, which matches the 4 asked for below with
    // the condition of equality.
    MostrarDataNoCampo(janela.dteDataVencimentoIntervalo, QDate(2024, 5, 31));
    // The constant is used as a position in the list, so the order of the combo's items must
    // follow the values of the conditions.
    janela.cbbCondicao->setCurrentIndex(cpIgual);
    janela.spnNumeroParcela->setValue(4);
    EXPECT_TRUE(janela.Filtro().CriadosAte);
    TDialogosEstritos dialogos{false};
    // The answers are queued before the click, since the questions come up while click() is still
    // running.
    for (int i = 0; i < 5; ++i)
        dialogos.respostas.enqueue(true);
    janela.btProcessar->click();

    TConjuntoDados &acordos = janela.Cancelamento().Acordos();
    QSet<int> listados;
    for (acordos.Primeiro(); !acordos.Fim(); acordos.Proximo())
        listados.insert(acordos.Valor(QStringLiteral("NUMACORDO")).toInt());
    // Only the presence of the two agreements is required, so others in the database that meet the
    // filter do no harm. For the same reason the label and the footer are compared with the list's
    // own count and not with 2.
    EXPECT_TRUE(listados.contains(primeiro));
    EXPECT_TRUE(listados.contains(segundo));
    EXPECT_EQ(janela.stCancelados->text().toInt(), acordos.Quantidade());
    EXPECT_EQ(janela.grdAcordos->TextoRodape(QStringLiteral("NUMACORDO")), QString::number(acordos.Quantidade()));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select STATUS from KOLT_CARNES where REFERENCIAL = %1").arg(primeiro)).toInt(), 3);
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Processo Terminado."));
    EXPECT_TRUE(janela.btImprimir->isEnabled());
    Capturar(janela, QStringLiteral("frmCancelarAcordos_Simulacao"));

    // Arranged before the call, because the choice window opens inside ImprimirNotificacoes and
    // has to be answered there.
    QuandoAbrir<TF_Impressao_Carne_Escolha>([](TF_Impressao_Carne_Escolha *escolha) { escolha->Btn_Imprimir->click(); });
    janela.ImprimirNotificacoes();
    EXPECT_TRUE(QFile::exists(previa.Arquivo));
    // The list is searched for an entry equal to the whole number, not for one that merely
    // contains it.
    EXPECT_TRUE(previa.Textos.contains(QString::number(primeiro)));
    TFabrica<IJanelasImpressao>::Remover();
}

// Screen 2 takes digits only, up to 10 for an agreement and 26 for a
// registration, and another option clears it; screen 3 offers the
// cancellation for a delivered agreement and not for a settled one.
TEST_P(JanelasCancelamento, TelasDoAssistente)
{
    TfrmCancelamentoAcordoTela02 tela2;
    tela2.DefinirOpcao(0);
    tela2.show();
    // Thirteen digits are typed among a letter and a hyphen: 1234567890123 remains once those are
    // dropped, and the limit of 10 cuts it to 1234567890.
    Digitar(tela2.edtInscricao, QStringLiteral("12a3-4567890123"));
    EXPECT_EQ(tela2.edtInscricao->text(), QStringLiteral("1234567890"));
    tela2.rgOpcoes->button(1)->click();
    EXPECT_TRUE(tela2.edtInscricao->text().isEmpty());
    Digitar(tela2.edtInscricao, QString(30, u'9'));
    EXPECT_EQ(tela2.edtInscricao->text().size(), 26);
    Capturar(tela2, QStringLiteral("frmCancelamentoAcordoTela02"));
    {
        // A registration without debts is refused and the screen stays.
        TDialogosEstritos dialogos{false};
        // The field still holds the 26 nines, a registration no debt carries.
        tela2.btnProximo->click();
        EXPECT_TRUE(tela2.isVisible());
        ASSERT_EQ(dialogos.mensagens.size(), 1);
        EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Número de Inscrição não encontrado, tente novamente."));
    }

    const int entregue = Acordo(QStringLiteral("98.3"));
    {
        TfrmCancelamentoAcordoTela03 tela3(entregue);
        tela3.show();
        EXPECT_TRUE(tela3.btnProximo->isEnabled());
        EXPECT_EQ(tela3.lblTotalParcelas->text(), QStringLiteral("6"));
        Capturar(tela3, QStringLiteral("frmCancelamentoAcordoTela03"));
    }
    Banco().Executar(QStringLiteral("update KOLT_CARNES set STATUS = 10 where REFERENCIAL = %1").arg(entregue));
    // A new window is built after the update, so that it starts from status 10 and not from what
    // the earlier one had loaded. It need not be shown, as isEnabled does not depend on that.
    TfrmCancelamentoAcordoTela03 quitado(entregue);
    EXPECT_FALSE(quitado.btnProximo->isEnabled());
    TfrmCancelamentoAcordoTela01 tela1;
    // The screen must be shown first: a button in a hidden window always reports itself as not
    // visible, and the check below would then prove nothing.
    tela1.show();
    EXPECT_FALSE(tela1.btnAnterior->isVisible());
    Capturar(tela1, QStringLiteral("frmCancelamentoAcordoTela01"));
}

// The register of batches: a new batch numbered in the year, saved by the
// button; the picker hands back the batch chosen.
TEST_P(JanelasCancelamento, RegistroDeLotes)
{
    TAcessosTeste acessos({QStringLiteral("KOLT_GERE_ACOTP")});
    TDialogosEstritos dialogos{false};
    auto *janela = new TfrmLotesAcordosCancel;
    // The window deletes itself on closing, so it is created with new and the pointer must not be
    // used after close().
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->show();
    ASSERT_TRUE(janela->btnNovo->isEnabled());
    janela->btnNovo->click();
    EXPECT_EQ(janela->edtSequencia->value(), 1);
    // While the new batch is being edited the first tab is locked; saving opens it again, as
    // checked below.
    EXPECT_FALSE(janela->pcLotesCancel->isTabEnabled(0));
    janela->edtDescricao->setText(QStringLiteral("Campanha de junho"));
    Capturar(*janela, QStringLiteral("frmLotesAcordosCancel_Novo"));
    janela->btnSalvar->click();
    EXPECT_TRUE(dialogos.mensagens.isEmpty()) << dialogos.mensagens.value(0).texto.toStdString();
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_LOTES where DS_LOTE = 'Campanha de junho' "
                                           "and SEQUENCIA = 1 and MODULO = 'KOLT' and ST_LOTE = 1")).toInt(), 1);
    EXPECT_TRUE(janela->pcLotesCancel->isTabEnabled(0));
    Capturar(*janela, QStringLiteral("frmLotesAcordosCancel"));
    janela->close();

    // The picker is answered without choosing a row, so the test counts on it opening with the
    // batch saved above already current.
    QuandoAbrir<TfrmLotesAcordosCancel>([](TfrmLotesAcordosCancel *picker) { picker->btnSelecionar->click(); });
    const TLoteCancelamento escolhido = TfrmLotesAcordosCancel::Selecionar();
    EXPECT_EQ(escolhido.Descricao, QStringLiteral("Campanha de junho"));
}

} // namespace

// Repeats every test for each server in the list; Postgres() then tells them apart when files are
// named.
INSTANTIATE_TEST_SUITE_P(Servidores, JanelasCancelamento, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
