/*
 * Drives the base class of the module windows, the focus colours, the menu search, the tools bar
 * and the date fields as a user would, then reads back what they leave behind: audit rows, layout
 * files, messages and opened addresses. The tests that need a database derive from TesteBanco and
 * run once for each server ServidoresDeTeste gives. TDialogosTeste collects the messages, so a
 * test creates it before anything that can warn. The windows read the global Info and static flags
 * of TF_Padrao, so tests that change them hold a TSessaoGuardada or a scope guard that puts them
 * back. A closed window is deleted by a posted event, which some tests deliver themselves.
 */
#include "Banco.h"
#include "BancoSQL.h"
#include "AcessosTeste.h"
#include "AmbienteTeste.h"
#include "BancoTeste.h"
#include "CampoData.h"
#include "ConjuntoDados.h"
#include "Despachante.h"
#include "DialogosTeste.h"
#include "PrincipalTeste.h"
#include "Excecoes.h"
#include "F_Padrao.h"
#include "F_Principal.h"
#include "FormBarra.h"
#include "FuncoesArquivos.h"
#include "GradeKolt.h"
#include "IdentificacaoSuporte.h"
#include "Info.h"
#include "LayoutGrade.h"
#include "MenuModulos.h"
#include "Win1252.h"
#include "frmBuscaMenu.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

// Receives the addresses the program gives the desktop's browser.
class TNavegadorTeste : public QObject
{
    Q_OBJECT

public:
    QStringList enderecos;

    // QDesktopServices finds the slot by the name "Abrir" at run time, so renaming it compiles and
    // then loses the addresses. Both schemes are taken over, so no real browser starts during a
    // test.
    TNavegadorTeste()
    {
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "Abrir");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "Abrir");
    }
    // The handlers belong to the whole process, not to one test, so they are taken away together
    // with the object that answers them.
    ~TNavegadorTeste() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }

public slots:
    // Addresses are kept in the order they were opened; tests index into the list, so a call must
    // append exactly one entry.
    void Abrir(const QUrl &url) { enderecos.append(url.toString()); }
};

namespace {

// The module window of a test: the caption it is given, and a data set.
class TJanelaTeste : public TF_Padrao
{
public:
    // The default caption matters: tests expect it in the audit line of a window without an opener
    // and as the name given to the SQL console.
    explicit TJanelaTeste(const QString &titulo = QStringLiteral("Janela de Teste"))
        : TF_Padrao(titulo)
    {
    }
};

// The audit lines written so far, in order.
QStringList LinhasAuditoria()
{
    // One entry per audit row, in ascending REFERENCIAL. A test that compares the whole list must
    // empty the table first, or rows of earlier steps show up too.
    QStringList linhas;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select OCORRENCIA from UVE_AUDITORIA order by REFERENCIAL"));
    consulta.Executar();
    while (consulta.Proximo())
        linhas.append(consulta.Valor(0).toString());
    return linhas;
}

// Keeps the session fields a test changes and gives them back.
struct TSessaoGuardada
{
    // The member initialisers copy the session when the object is created, so it must be declared
    // before the test changes Info. decltype keeps each copy in the type of its field.
    decltype(Info.Caminho) caminho = Info.Caminho;
    decltype(Info.Usuario) usuario = Info.Usuario;
    decltype(Info.SysAdmin) sysAdmin = Info.SysAdmin;
    decltype(Info.Codigo_Usuario) codigo = Info.Codigo_Usuario;
    ~TSessaoGuardada()
    {
        Info.Caminho = caminho;
        Info.Usuario = usuario;
        Info.SysAdmin = sysAdmin;
        Info.Codigo_Usuario = codigo;
        // Unlike the fields of Info, the two flags are not saved: they go back to false whatever
        // they were before, so one test's failed save or permission cannot reach the next.
        TF_Padrao::AutoSaveGridError = false;
        TF_Padrao::PermitirTransacao = false;
    }
};

} // namespace

// ---------------------------------------------------------------- TF_Padrao

class TF_PadraoBanco : public TesteBanco
{
};

// The refusal happens in the constructor, by EAbortado, after one message. PermitirTransacao lets
// one window through and is used up by it, so the window after that is refused again.
TEST_P(TF_PadraoBanco, PendingTransactionRefusesTheWindowUnlessPermittedOnce)
{
    TDialogosTeste d;
    TSessaoGuardada sessao;
    // Stays open on the default alias until Desfazer at the end; this is the pending transaction
    // each constructor below meets.
    TTransacao transacao(AliasPadrao);

    EXPECT_THROW(TJanelaTeste(), EAbortado);
    ASSERT_EQ(d.mensagens.size(), 1);
    EXPECT_EQ(d.mensagens.at(0).titulo, QStringLiteral("Transação Pendente"));
    EXPECT_TRUE(d.mensagens.at(0).texto.startsWith(
        QStringLiteral("Não foi possível abrir o formulário, pois há transação pendente")));
    // A constructor that throws must not leave a half-made window among the top-level widgets of
    // the application.
    const QWidgetList janelas = QApplication::topLevelWidgets();
    EXPECT_TRUE(std::none_of(janelas.begin(), janelas.end(),
                             [](QWidget *w) { return qobject_cast<TF_Padrao *>(w) != nullptr; }));

    // Set to true for one construction: the next window opens and resets the flag, and the third
    // attempt throws although nobody touched the flag in between.
    TF_Padrao::PermitirTransacao = true;
    EXPECT_NO_THROW(TJanelaTeste());
    EXPECT_FALSE(TF_Padrao::PermitirTransacao);
    EXPECT_THROW(TJanelaTeste(), EAbortado);
    transacao.Desfazer();
}

// Closes a window three ways and checks four effects of the close: the audit line, the opener
// enabled again, the data set closed before JanelaFechada is emitted, and the deletion of the
// window.
TEST_P(TF_PadraoBanco, ClosingAuditsTheExitGivesTheOpenerBackAndClosesDataSets)
{
    TDialogosTeste d;
    TSessaoGuardada sessao;
    TF_Padrao::AutoSaveGridError = true;   // no layout files here

    struct Caso {
        const char *nome;
        const char *captionAbridor;   // nullptr: created by code
        const char *auditStr;
        const char *esperado;
    };
    // The name in the audit line comes from AuditStr if the opener exists and AuditStr is filled,
    // so "&Lote" loses to "Petição em Lote". With an empty AuditStr it is the opener's caption
    // without the &. Without an opener AuditStr is not used and the window's own caption is
    // written.
    const Caso casos[] = {
        {"opener caption without &", "&Petição em Lote", "", "Petição em Lote"},
        {"AuditStr kept", "&Lote", "Petição em Lote", "Petição em Lote"},
        {"created by code: own caption", nullptr, "ignored", "Janela de Teste"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The check below compares the complete list of lines, so the line of the previous case
        // has to go.
        Banco().Executar(QStringLiteral("delete from UVE_AUDITORIA"));
        // Starts disabled so that the close has something to undo. It lives on the stack and
        // outlasts the window, which is deleted at the end of the same round.
        QAction abridor(QString::fromUtf8(c.captionAbridor ? c.captionAbridor : ""));
        abridor.setEnabled(false);
        auto *janela = new TJanelaTeste;
        if (c.captionAbridor != nullptr)
            janela->MenuPai = &abridor;
        janela->AuditStr = QString::fromUtf8(c.auditStr);
        // The window owns the data set. That makes vigia, which watches the data set, a witness
        // for the deletion of the window as well.
        auto *dados = new TConjuntoDados(QStringLiteral("qryTeste"), janela);
        dados->DefinirSQL(QStringLiteral("select MODULO from UVE_MODULOS"));
        dados->Abrir();
        QPointer<TConjuntoDados> vigia(dados);
        bool fechou = false;
        // Reads the state at the moment of the signal: fechou becomes true only if the data set
        // was already inactive when JanelaFechada came. The lambda refers to locals of this round,
        // which holds because the window dies before the round ends.
        QObject::connect(janela, &TF_Padrao::JanelaFechada, [&] { fechou = !dados->Ativo(); });

        janela->show();
        EXPECT_TRUE(janela->close());
        EXPECT_TRUE(fechou);
        const QString esperado = QString::fromUtf8(c.esperado);
        // For the first case the line reads "Formulário: Petição em Lote || Saída do Formulário
        // Petição em Lote": the same name twice, in a single row.
        EXPECT_EQ(LinhasAuditoria(), QStringList{QStringLiteral("Formulário: ") + esperado
                                                 + QStringLiteral(" || Saída do Formulário ") + esperado});
        if (c.captionAbridor != nullptr) {
            EXPECT_TRUE(abridor.isEnabled());
        }
        // close() only schedules the deletion. No event loop runs here, so the deferred delete is
        // delivered by hand; without it vigia would still point to a living object.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(vigia.isNull());
    }
}

// Follows the system menu through three states: no shortcuts table, table with a common user,
// table with an administrator. Then runs the two commands and looks at the stored row, the reloads
// and the console's input.
TEST_P(TF_PadraoBanco, SystemMenuCommandsFollowTheDesktopTableAndRights)
{
    TDialogosTeste d;
    TSessaoGuardada sessao;
    TF_Padrao::AutoSaveGridError = true;
    // Comes back as ID_USUARIO in the shortcut row, where the packed sum below expects 7.
    Info.Codigo_Usuario = 7;
    QMdiArea area;
    // A database without the shortcuts table (one older than the table).
    Banco().Executar(QStringLiteral("drop table UVE_USUARIO_DESKTOP"));

    // Builds a new window on each call, since the entries depend on the table and on SysAdmin at
    // the time of AddSysMenu. The window is put into the area first because the menu belongs to
    // its QMdiSubWindow.
    auto comandos = [&](bool admin) {
        Info.SysAdmin = admin;
        auto *janela = new TJanelaTeste;
        QMdiSubWindow *sub = area.addSubWindow(janela);
        janela->AddSysMenu();
        QStringList textos;
        for (QAction *a : sub->systemMenu()->actions())
            textos.append(a->text());
        sub->close();
        return textos;
    };
    // Asked as administrator, so that the missing entry can be put down to the missing table and
    // not to missing rights.
    EXPECT_FALSE(comandos(true).contains(QStringLiteral("Criar atalho")));

    // Placed and shown, the window keeps the size it was designed with.
    area.resize(900, 700);
    area.show();
    auto *colocada = new TJanelaTeste;
    area.addSubWindow(colocada)->show();
    EXPECT_EQ(colocada->size(), QSize(492, 324));
    colocada->FecharJanela();

    Banco().Executar(QStringLiteral(
        "create table UVE_USUARIO_DESKTOP (MODULO varchar(4), ID_USUARIO integer, TAG_ACESSO integer,"
        " DS_ATALHO varchar(30), IMG varchar(100), ESQUERDA integer, TOPO integer)"));
    // The shortcut entry depends on the table alone, the SQL entry on SysAdmin: the common user
    // sees the first and not the second.
    const QStringList usuario = comandos(false);
    EXPECT_TRUE(usuario.contains(QStringLiteral("Criar atalho")));
    EXPECT_FALSE(usuario.contains(QStringLiteral("Exibir SQL Script")));
    EXPECT_TRUE(comandos(true).contains(QStringLiteral("Exibir SQL Script")));

    // "Criar atalho" twice: one row; the main window's reload runs each time.
    TPassosPrincipalTeste passos;
    // Created after passos, and therefore destroyed before it, so the recorder of its steps is
    // there for the window's whole life.
    TF_Principal principal;
    const auto recargas = [&passos] { return passos.passos.count(QStringLiteral("CarregarAtalhos")); };
    // The caption tests three changes at once: outer blanks trimmed, the & removed, and the rest
    // cut to the 30 characters DS_ATALHO holds, which ends at "Inscrição em Dívida Ativa de C".
    QAction abridor(QStringLiteral("  &Inscrição em Dívida Ativa de Contribuintes Antigos  "));
    // The dynamic property "Tag" of the opener identifies the module; it is what the command
    // stores in TAG_ACESSO.
    abridor.setProperty("Tag", 42);
    TJanelaTeste janela;
    janela.MenuPai = &abridor;
    // The second call finds the row of the first and must neither add another nor complain, yet it
    // still reloads the shortcuts, hence two reloads and one row.
    janela.ExecutarComandoSistema(TF_Padrao::SC_CRIAR_ATALHO);
    janela.ExecutarComandoSistema(TF_Padrao::SC_CRIAR_ATALHO);
    EXPECT_EQ(recargas(), 2);
    EXPECT_TRUE(d.mensagens.isEmpty());
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_USUARIO_DESKTOP")).toInt(), 1);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select DS_ATALHO from UVE_USUARIO_DESKTOP")).toString(),
              QStringLiteral("Inscrição em Dívida Ativa de C"));
    // Packs four columns into one number so that one query checks them all: tag 42, user 7 times
    // 1000, ESQUERDA 15 times 100000 and TOPO 70 times 10000000 make 701507042.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select TAG_ACESSO + ID_USUARIO * 1000 + ESQUERDA * 100000 + TOPO * "
                                           "10000000 from UVE_USUARIO_DESKTOP"))
                  .toLongLong(),
              42 + 7000 + 1500000 + 700000000LL);

    // Without an opener the command does nothing.
    TJanelaTeste semAbridor;
    // MenuPai is unset here, so there is no tag or caption to store. The reload count staying at 2
    // shows that the command stopped early.
    semAbridor.ExecutarComandoSistema(TF_Padrao::SC_CRIAR_ATALHO);
    EXPECT_EQ(recargas(), 2);

    // The SQL console gets the caption and the data sets, last created first.
    QString nomeJanela;
    QStringList nomes;
    // Stands in for the console and notes what it is given. It writes to the two locals above by
    // reference, so the registration must not outlive them.
    TFabrica<IConsoleSQL>::RegistrarChamada([&](const QString &nome, const QList<QPair<QString, TConjuntoDados *>> &dados) {
        nomeJanela = nome;
        for (const auto &d : dados)
            nomes.append(d.first);
    });
    // Declared after those locals, so it runs before they are destroyed, even if a check throws or
    // leaves the test early.
    auto limpaConsole = qScopeGuard([] { TFabrica<IConsoleSQL>::Remover(); });
    // Neither object is kept in a variable: the window owns them as their parent, and the command
    // has to find them through it.
    new TConjuntoDados(QStringLiteral("qryPrimeiro"), &semAbridor);
    new TConjuntoDados(QStringLiteral("qrySegundo"), &semAbridor);
    semAbridor.ExecutarComandoSistema(TF_Padrao::SC_EXIBIR_SQL);
    EXPECT_EQ(nomeJanela, QStringLiteral("Janela de Teste"));
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("qrySegundo"), QStringLiteral("qryPrimeiro")}));
}

// Gives each TEST_P of the suite one run per server, with NomeServidorTeste supplying the suffix
// of the test name.
INSTANTIATE_TEST_SUITE_P(Servidores, TF_PadraoBanco, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

// Grid layouts live in files only; the exit audit needs the database.
class TF_PadraoLayouts : public TesteBanco
{
};

// Opens the same window four times. The first two show that a column width survives and that a
// grid with a negative Tag is left out; the last two show that a save that fails warns once and
// then stays silent.
TEST_P(TF_PadraoLayouts, LayoutsSurviveTheWindowAndAFailedSaveWarnsOnce)
{
    TDialogosTeste d;
    TSessaoGuardada sessao;
    QTemporaryDir pasta;
    Info.Caminho = pasta.path();
    Info.Usuario = QStringLiteral("maria");

    // Shared by the grids of all four windows, so it has to live until the windows are deleted at
    // the end of the test.
    QStandardItemModel modelo(1, 3);
    modelo.setHorizontalHeaderLabels({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    // Rebuilds an identical window each time: same caption, same grid names, same model. Only the
    // Tag of grdFixa varies, so any difference in width comes from the stored layout.
    auto abrir = [&](int tagFixa) {
        auto *janela = new TJanelaTeste;
        auto *grade = new TGradeKolt(janela);
        grade->setObjectName(QStringLiteral("grdLista"));
        grade->setModel(&modelo);
        auto *fixa = new TGradeKolt(janela);
        fixa->setObjectName(QStringLiteral("grdFixa"));
        fixa->setProperty("Tag", tagFixa);
        fixa->setModel(&modelo);
        janela->show();
        return std::tuple{janela, grade, fixa};
    };

    auto [j1, g1, f1] = abrir(-1);
    // Both grids are changed before the close, to widths no default is expected to give: 211
    // should return in the second window, 199 should not.
    g1->setColumnWidth(1, 211);
    f1->setColumnWidth(1, 199);
    j1->close();
    EXPECT_TRUE(QFileInfo::exists(ArquivoLayoutGrades()));

    auto [j2, g2, f2] = abrir(-1);
    EXPECT_EQ(g2->columnWidth(1), 211);
    EXPECT_NE(f2->columnWidth(1), 199);   // negative Tag: design layout
    j2->close();

    // The layout file cannot be written (a folder stands in its place).
    QFile::remove(ArquivoLayoutGrades());
    // A folder at the file's path makes the write fail without touching permissions, which would
    // not stop a user with full rights.
    ASSERT_TRUE(QDir().mkpath(ArquivoLayoutGrades()));
    // With Tag 0 grdFixa is no longer exempt, so two grids are open when the save fails; still one
    // message is expected, not one per grid.
    auto [j3, g3, f3] = abrir(0);
    j3->close();
    ASSERT_EQ(d.mensagens.size(), 1);
    EXPECT_EQ(d.mensagens.at(0).titulo, QStringLiteral("Erro!"));
    EXPECT_TRUE(d.mensagens.at(0).texto.endsWith(QStringLiteral("Verifique acesso de gravação na pasta informada...")));
    // The failure is remembered in a static flag, not in the window. That is why the fourth
    // window, a new object, closes without a second message.
    EXPECT_TRUE(TF_Padrao::AutoSaveGridError);
    auto [j4, g4, f4] = abrir(0);
    j4->close();
    EXPECT_EQ(d.mensagens.size(), 1);
    // Deletes the closed windows now, while modelo and the temporary folder still exist; otherwise
    // their deletion would wait until after the test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

INSTANTIATE_TEST_SUITE_P(Servidores, TF_PadraoLayouts, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

// Moves the focus from one field to a list and then to a second field, and checks the base colour
// of the field that was left as well as of the one entered.
TEST(TfrmBase, FocusedInputIsPaintedAndGetsItsColourBack)
{
    TfrmBase janela;
    auto *primeiro = new QLineEdit(&janela);
    auto *segundo = new QLineEdit(&janela);
    auto *lista = new QListWidget(&janela);
    segundo->move(0, 40);
    lista->move(0, 80);
    janela.show();
    // Focus changes reach the widgets of an active window only, and the activation itself arrives
    // as an event, hence the processEvents before the first setFocus.
    janela.activateWindow();
    QApplication::processEvents();

    primeiro->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(primeiro->palette().color(QPalette::Base), C_CONTROLS_COLOR_FOCUSED);
    lista->setFocus();   // a list keeps the painted control as it is
    QApplication::processEvents();
    EXPECT_EQ(primeiro->palette().color(QPalette::Base), C_CONTROLS_COLOR_ENABLED());
    // The list took the focus but is not recorded: the last control is still the first field,
    // although its normal colour is already back.
    EXPECT_EQ(janela.LastCtrlFocus(), primeiro);
    // Disabled while it is still the recorded control. On leaving it for good the colour must
    // follow its present state, so it ends in the disabled colour and not in the enabled one.
    primeiro->setEnabled(false);
    segundo->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(segundo->palette().color(QPalette::Base), C_CONTROLS_COLOR_FOCUSED);
    EXPECT_EQ(primeiro->palette().color(QPalette::Base), C_CONTROLS_COLOR_DISABLED);
}

// ---------------------------------------------------------------- Menu search

TEST(BuscaMenu, FindsEntriesIgnoringCaseAndAccentsAndGuardsDisabledOnes)
{
    TDialogosTeste d;
    // The menu holds one entry of each kind the search must tell apart: enabled, disabled, a
    // separator, an invisible one, one in a submenu, and one in a menu that does not match.
    QMainWindow principal;
    QMenu *relatorios = principal.menuBar()->addMenu(QStringLiteral("&Relatórios"));
    QAction *recebimentos = relatorios->addAction(QStringLiteral("&Recebimentos"));
    QAction *porTributo = relatorios->addAction(QStringLiteral("Recebimentos por &Tributo"));
    porTributo->setEnabled(false);
    relatorios->addSeparator();
    relatorios->addAction(QStringLiteral("Recebimentos ocultos"))->setVisible(false);
    QMenu *sub = relatorios->addMenu(QStringLiteral("Dívida"));
    sub->addAction(QStringLiteral("Débitos RECEBÍVEIS"));
    principal.menuBar()->addMenu(QStringLiteral("&Cadastros"))->addAction(QStringLiteral("Contribuintes"));

    int executadas = 0;
    QObject::connect(recebimentos, &QAction::triggered, [&] { ++executadas; });

    struct Caso {
        const char *texto;
        QStringList linhas;
    };
    // A result line is the path joined by " > ", with a blank in front if the entry is enabled and
    // * if not. A single letter finds nothing, although "r" occurs in several entries. The text is
    // sought in the whole path, so "divida >" finds what lies under the submenu; case and accents
    // are ignored on both sides, as "RÉCEBIMENTOS" shows. The hidden entry and the separator never
    // appear.
    const Caso casos[] = {
        {"r", {}},
        {"receb",
         {QStringLiteral(" Relatórios > Recebimentos"), QStringLiteral("*Relatórios > Recebimentos por Tributo"),
          QStringLiteral(" Relatórios > Dívida > Débitos RECEBÍVEIS")}},
        {"RELATORIOS > RÉCEBIMENTOS P", {QStringLiteral("*Relatórios > Recebimentos por Tributo")}},
        {"divida >", {QStringLiteral(" Relatórios > Dívida > Débitos RECEBÍVEIS")}},
    };
    auto *busca = new TfrmBuscaMenu(&principal);
    busca->show();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        // Setting the text is enough to refill the list; no key or button is needed, so the rows
        // can be read on the next line.
        busca->Edit1->setText(QString::fromUtf8(c.texto));
        QStringList linhas;
        for (int i = 0; i < busca->lstSelecao->count(); ++i)
            linhas.append(busca->lstSelecao->item(i)->text());
        EXPECT_EQ(linhas, c.linhas);
    }

    busca->Edit1->setText(QStringLiteral("receb"));
    // Row 1 is the entry marked *. It gives the refusal message, while row 0 triggers the real
    // QAction, counted in executadas.
    busca->lstSelecaoDblClick(1);
    ASSERT_EQ(d.mensagens.size(), 1);
    EXPECT_EQ(d.mensagens.at(0).texto, QStringLiteral("Acesso Negado"));
    busca->lstSelecaoDblClick(0);
    EXPECT_EQ(executadas, 1);
    busca->close();
}

// Runs the same search over the menus the dispatcher really builds, to show that the two report
// entries exist there and can be reached by part of their name.
TEST(BuscaMenu, FindsTheReceiptReportsInTheMainMenu)
{
    QMainWindow principal;
    auto *area = new QMdiArea;
    principal.setCentralWidget(area);
    // Needs the window with its area already in place. Being declared after the window, it is
    // destroyed before it.
    TDespachante despachante(&principal, area);
    despachante.ConstruirMenus();

    QStringList caminhos;
    // Uses the two functions without the search dialog: list the menu bar as paths, then filter
    // them. Only the presence of the two paths is checked, so new entries containing "receb" do no
    // harm.
    for (const TOpcaoMenu &o : FiltrarEntradasMenu(ListarEntradasMenu(principal.menuBar()), QStringLiteral("receb")))
        caminhos.append(o.Caminho);
    EXPECT_TRUE(caminhos.contains(QStringLiteral("Relatórios > Recebimentos")));
    EXPECT_TRUE(caminhos.contains(QStringLiteral("Relatórios > Recebimentos por Tributo")));
}

// ---------------------------------------------------------------- Tools

class FormBarraBanco : public TesteBanco
{
protected:
    void ComEnderecos()
    {
        // Leaves exactly one client row, so the bar cannot pick up addresses from a row the
        // database was created with.
        Banco().Executar(QStringLiteral("delete from UVE_CLIENTES"));
        Banco().Executar(QStringLiteral(
            "insert into UVE_CLIENTES (NOME, URL_SUPORTE, URL_HELP, NOME_REDUZIDO) values"
            " ('Prefeitura de Teste', 'http://127.0.0.1/sos/', 'http://127.0.0.1/help/', 'PM Teste')"));
    }
};

// The bar reads the addresses when it is built, so the client row is written first. Clicks are
// then checked through the addresses navegador receives.
TEST_P(FormBarraBanco, AddressesComeFromTheClientRowAndOpenInTheBrowser)
{
    TDialogosTeste d;
    TNavegadorTeste navegador;
    ComEnderecos();
    const QString versao = Info.VersaoExe;
    Info.VersaoExe = QStringLiteral("6.21.0.1");
    // TSessaoGuardada does not cover VersaoExe, so a guard gives it back, even when an ASSERT ends
    // the test early.
    auto volta = qScopeGuard([&] { Info.VersaoExe = versao; });

    QMainWindow principal;
    TFormBarra barra(&principal);
    EXPECT_TRUE(barra.itWorks);
    const QString modulo = Info.Modulo;
    // The stored base address gets desk.php and the module code; the same page serves both, with m
    // for the help and c for the change log.
    EXPECT_EQ(barra.Help, QStringLiteral("http://127.0.0.1/help/desk.php?m=") + modulo);
    EXPECT_EQ(barra.ChangeLog, QStringLiteral("http://127.0.0.1/help/desk.php?c=") + modulo);

    barra.SpeedItem16Click();
    barra.spiPortalClick();
    barra.SpeedItem17Click();
    EXPECT_EQ(navegador.enderecos,
              (QStringList{barra.Help,
                           QStringLiteral("http://127.0.0.1/help/portalComunicacao.php?modulo=") + modulo
                               + QStringLiteral("&versao=6.21.0.1"),
                           barra.ChangeLog}));
    EXPECT_TRUE(d.mensagens.isEmpty());

    // The demand system: without the support key nothing opens and the
    // clerk is told; with it, the address carries the sealed
    // identification, which shows nothing of the user.
    auto pasta = PastaTemporariaTeste(QStringLiteral("sos"));
    // The path is named but the file does not exist yet. The environment variable points to it, so
    // the first click finds no key.
    const QString arquivoChave = pasta->filePath(QStringLiteral("chave-chat"));
    TVariavelAmbiente variavel("KOLT_CHAVE_CHAT", arquivoChave);
    barra.spiSOSClick();
    ASSERT_EQ(d.mensagens.size(), 1);
    EXPECT_EQ(d.mensagens.at(0).texto, TextoChatSemChave);
    // Still the three addresses from before: the click without a key told the user and opened
    // nothing.
    EXPECT_EQ(navegador.enderecos.size(), 3);

    const QByteArray chave("0123456789abcdef0123456789abcdef");
    QFile arquivo(arquivoChave);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(chave);
    arquivo.close();
    arquivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Clicked twice with the same user, key and version so that the two sealed addresses can be
    // compared with each other.
    barra.spiSOSClick();
    barra.spiSOSClick();
    ASSERT_EQ(navegador.enderecos.size(), 5);
    const QString prefixo = QStringLiteral("http://127.0.0.1/sos/login.php?korvane=");
    // Positions 0 to 2 belong to the help, portal and change log clicks, so the sealed ones are 3
    // and 4.
    for (int i : {3, 4}) {
        const QString endereco = navegador.enderecos.at(i);
        ASSERT_TRUE(endereco.startsWith(prefixo)) << endereco.toStdString();
        EXPECT_FALSE(endereco.contains(QStringLiteral("uve_usuario"), Qt::CaseInsensitive));
        // The seal travels percent-encoded inside the address; this must be undone before
        // AbrirHash can open it with the key.
        const QString token = QUrl::fromPercentEncoding(endereco.mid(prefixo.size()).toLatin1());
        const QString texto = AbrirHash(token, chave, QDateTime::currentDateTimeUtc());
        EXPECT_TRUE(texto.contains(QStringLiteral("&uve_nome_reduzido=PM%20Teste&modulo=") + modulo
                                   + QStringLiteral("&versao=6.21.0.1&supervisor_uve=0&data_login=")))
            << texto.toStdString();
    }
    EXPECT_NE(navegador.enderecos.at(3), navegador.enderecos.at(4));   // a fresh seal each time

    // The supervisor flag comes from the rights the program installed.
    TAcessosTeste supervisor({QStringLiteral("UVE_USERS_SUPMD")});
    // The bar is the same object as before, so the flag turning to 1 shows that the rights are
    // read at the click and not when the bar is built.
    barra.spiSOSClick();
    ASSERT_EQ(navegador.enderecos.size(), 6);
    const QString token = QUrl::fromPercentEncoding(navegador.enderecos.at(5).mid(prefixo.size()).toLatin1());
    EXPECT_TRUE(AbrirHash(token, chave, QDateTime::currentDateTimeUtc()).contains(QStringLiteral("&supervisor_uve=1&")));
}

// Without the client's addresses itWorks is false, and both buttons answer with a message each and
// leave the browser alone.
TEST_P(FormBarraBanco, WithoutAddressesHelpAndChangeLogGiveTheVersionMessage)
{
    TDialogosTeste d;
    TNavegadorTeste navegador;
    QMainWindow principal;
    TFormBarra barra(&principal);   // the client row has no addresses
    EXPECT_FALSE(barra.itWorks);
    barra.SpeedItem16Click();
    barra.SpeedItem17Click();
    ASSERT_EQ(d.mensagens.size(), 2);
    EXPECT_EQ(d.mensagens.at(0).titulo, QStringLiteral("Atenção!"));
    EXPECT_TRUE(d.mensagens.at(0).texto.startsWith(QStringLiteral("A funcionalidade Help/Manual só pode funcionar")));
    EXPECT_TRUE(navegador.enderecos.isEmpty());
}

// Pins the order of the tool actions, the access key of one of them, the items shown at first and
// the link between a bar item and its action.
TEST_P(FormBarraBanco, ToolActionsCarryTheirTagsAndTheBarShowsTheDesignItems)
{
    QMainWindow principal;
    TFormBarra barra(&principal);

    QList<int> tags;
    // An action without the property counts as 0, because an invalid QVariant converts to 0; the
    // third action is expected to read so.
    for (QAction *acao : barra.xFerramentas->actions())
        tags.append(acao->property("Tag").toInt());
    EXPECT_EQ(tags, (QList<int>{1001, 1002, 0, 1015, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1017, 1010, 1011, 1012,
                                1013, 1016, 1014}));
    const QString m = Info.Modulo;
    // Two keys in one string, separated by a semicolon, each starting with the code of the running
    // module.
    EXPECT_EQ(Ferramentas(8).ChaveAcesso, m + QStringLiteral("_GERE_TABEL;") + m + QStringLiteral("_PESQ_TABEL"));

    QStringList mostrados;
    for (QAction *item : barra.SpeedBar1->actions()) {
        if (item->isVisible())
            mostrados.append(item->objectName());
    }
    EXPECT_EQ(mostrados, (QStringList{"SpeedItem4", "SpeedItem7", "SpeedItem6", "SpeedItem10", "SpeedItem5",
                                      "SpeedItem12", "SpeedItem15", "SpeedItem16", "SpeedItem18", "spiPortal",
                                      "spiSOS", "spiRelatorios", "SpiBuscaMenu"}));
    // The main window starts on the default layout: the same buttons, the
    // menu search among them before any configuration.
    EXPECT_EQ(barra.LayoutPadrao().Itens, mostrados);

    // A bar item runs its tool action and follows its enabled state.
    int disparos = 0;
    // Counts on the tool action while the test triggers the bar item, so a count of 1 proves that
    // the item passes the click on once.
    QObject::connect(barra.actLista, &QAction::triggered, [&] { ++disparos; });
    barra.ItemBarra(QStringLiteral("SpeedItem4"))->trigger();
    EXPECT_EQ(disparos, 1);
    barra.actLista->setEnabled(false);
    EXPECT_FALSE(barra.ItemBarra(QStringLiteral("SpeedItem4"))->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Servidores, FormBarraBanco, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

#include "tst_F_Padrao.moc"

// An empty date field: blank, emptied by Delete unless read-only, and its
// calendar opens on this month rather than on the blank's.
TEST(CampoDataVazia, DeleteEsvaziaECalendarioAbreNoMesAtual)
{
    // Sends the key straight to the widget, which handles it before the call returns; neither
    // focus nor an active window is needed.
    const auto apagar = [](QWidget *campo) {
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(campo, &tecla);
    };
    QDateEdit campo;
    campo.setCalendarPopup(true);
    PrepararCampoDataVazia(&campo);
    campo.show();
    MostrarDataNoCampo(&campo, QDate(2024, 3, 15));
    EXPECT_EQ(DataDoCampo(&campo), QDate(2024, 3, 15));

    campo.setReadOnly(true);
    apagar(&campo);
    EXPECT_EQ(DataDoCampo(&campo), QDate(2024, 3, 15)) << "somente leitura";
    campo.setReadOnly(false);
    apagar(&campo);
    // An invalid QDate is how DataDoCampo reports an empty field. The text is trimmed because the
    // blank may be shown as spaces.
    EXPECT_FALSE(DataDoCampo(&campo).isValid());
    EXPECT_EQ(campo.text().trimmed(), QString());

    QCalendarWidget *calendario = campo.calendarWidget();
    QWidget *janelaCalendario = calendario->window();   // the popup the calendar lives in
    calendario->setCurrentPage(1899, 12);   // where the editor's popup puts it
    // The date is read before and after the popup opens and either month is accepted, so the test
    // also passes if midnight at the end of a month falls in between.
    const QDate antes = QDate::currentDate();
    janelaCalendario->show();
    const QDate depois = QDate::currentDate();
    EXPECT_TRUE((calendario->yearShown() == antes.year() && calendario->monthShown() == antes.month())
                || (calendario->yearShown() == depois.year() && calendario->monthShown() == depois.month()));
    janelaCalendario->hide();

    // Opposite case: with a stored date the popup must not jump to the present month but stay on
    // March 2024.
    MostrarDataNoCampo(&campo, QDate(2024, 3, 15));
    calendario->setCurrentPage(2024, 3);
    janelaCalendario->show();
    EXPECT_EQ(calendario->monthShown(), 3) << "uma data preenchida abre no seu mês";
}

// Typing a date into an empty date field: the whole typed date is taken,
// with or without slashes; letters are not; Tab leaves the field; a date that
// does not exist is refused where it is typed and the focus stays.
TEST(CampoDataVazia, DataDigitadaInteira)
{
    struct TCaso {
        const char *digitado;
        QDate data;   // invalid: refused
    };
    // Digits alone are read as day, month, year, and a two-digit year 24 becomes 2024. Letters are
    // dropped, so "ab15/03/2024" counts as the date. Refused are 31 February, 29 February of a
    // year that is no leap year, and "1503", which has no year.
    const TCaso casos[] = {
        {"15032024", QDate(2024, 3, 15)},  {"15/03/2024", QDate(2024, 3, 15)}, {"5/3/2024", QDate(2024, 3, 5)},
        {"150324", QDate(2024, 3, 15)},    {"ab15/03/2024", QDate(2024, 3, 15)}, {"31022024", QDate()},
        {"29/02/2023", QDate()},           {"1503", QDate()},
    };
    const auto tecla = [](QWidget *alvo, int chave, const QString &texto = QString()) {
        QKeyEvent evento(QEvent::KeyPress, chave, Qt::NoModifier, texto);
        QApplication::sendEvent(alvo, &evento);
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.digitado);
        // Created anew for each case, like the window, so the count of messages below belongs to
        // this case alone.
        TDialogosTeste dialogos;
        QWidget janela;
        auto *campo = new QDateEdit(&janela);
        campo->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        auto *proximo = new QLineEdit(&janela);
        auto *layout = new QVBoxLayout(&janela);
        layout->addWidget(campo);
        layout->addWidget(proximo);
        PrepararCampoDataVazia(campo);
        MostrarDataNoCampo(campo, QDate());
        janela.show();
        // The outcome of Tab is judged by where the focus is, and hasFocus is true only in an
        // active window.
        QApplication::setActiveWindow(&janela);
        campo->setFocus();
        for (const QChar c : QString::fromLatin1(caso.digitado))
            tecla(campo, c.isDigit() ? Qt::Key_0 + c.digitValue() : (c == u'/' ? Qt::Key_Slash : Qt::Key_A), QString(c));
        // What appears must be the typed characters without the letters: "15032024" stays without
        // slashes while it is being typed, and nothing is completed early.
        EXPECT_EQ(campo->text(), QString::fromLatin1(caso.digitado).remove(QRegularExpression(QStringLiteral("[a-z]"))))
            << "o que é digitado aparece como digitado";
        tecla(campo, Qt::Key_Tab);
        QCoreApplication::processEvents();
        if (caso.data.isValid()) {
            EXPECT_EQ(DataDoCampo(campo), caso.data);
            // Leaving the field rewrites the text in the display format, so "5/3/2024" is shown as
            // "05/03/2024".
            EXPECT_EQ(campo->text(), caso.data.toString(QStringLiteral("dd/MM/yyyy")));
            EXPECT_TRUE(dialogos.mensagens.isEmpty());
            EXPECT_TRUE(ConfirmarDatasDigitadas(&janela));
            // Delete still empties the field.
            tecla(campo, Qt::Key_Delete);
            EXPECT_FALSE(DataDoCampo(campo).isValid());
        } else {
            ASSERT_EQ(dialogos.mensagens.size(), 1);
            EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Data inválida"));
            EXPECT_FALSE(DataDoCampo(campo).isValid()) << "nada foi guardado";
            EXPECT_TRUE(campo->hasFocus());
            // A save by shortcut key is refused too.
            EXPECT_FALSE(ConfirmarDatasDigitadas(&janela));
        }
    }
}

// Ctrl+A selects the whole date of a filled field, as in any text field,
// and a date typed over the selection (or Backspace on it) replaces it,
// whether the date was stored or is being typed.
TEST(CampoDataVazia, CtrlASelecionaADataInteira)
{
    const auto tecla = [](QWidget *alvo, int chave, const QString &texto = QString(),
                          Qt::KeyboardModifiers modificadores = Qt::NoModifier) {
        QKeyEvent evento(QEvent::KeyPress, chave, modificadores, texto);
        QApplication::sendEvent(alvo, &evento);
    };
    // Types the text one key at a time, as a person would; any character that is no digit is sent
    // as the slash key.
    const auto digitar = [&](QWidget *alvo, const QString &texto) {
        for (const QChar c : texto)
            tecla(alvo, c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_Slash, QString(c));
    };
    struct TCaso {
        const char *nome;
        bool digitando;        // Ctrl+A while a date is being typed
        const char *depois;    // typed over the selection; empty: Backspace
        QDate data;            // invalid: the field ends empty
    };
    // In the second case "1503" stands unfinished in the field when Ctrl+A comes, so it would be
    // refused if the new digits did not replace it.
    const TCaso casos[] = {
        {"gravada, digitada por cima", false, "01022025", QDate(2025, 2, 1)},
        {"em digitação, digitada por cima", true, "01022025", QDate(2025, 2, 1)},
        {"gravada, apagada", false, "", QDate()},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TDialogosTeste dialogos;
        QWidget janela;
        auto *campo = new QDateEdit(&janela);
        campo->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        (new QVBoxLayout(&janela))->addWidget(campo);
        PrepararCampoDataVazia(campo);
        MostrarDataNoCampo(campo, QDate(2024, 3, 15));
        janela.show();
        QApplication::setActiveWindow(&janela);
        campo->setFocus();
        if (caso.digitando)
            digitar(campo, QStringLiteral("1503"));
        // Carries the control character a keyboard delivers with Ctrl+A along with the modifier,
        // so the event looks like the real one.
        tecla(campo, Qt::Key_A, QStringLiteral("\x01"), Qt::ControlModifier);
        auto *editor = campo->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->selectedText(), editor->text());
        // Needed beside the comparison above, which would also hold for an empty text with an
        // empty selection.
        EXPECT_FALSE(editor->selectedText().trimmed().isEmpty());
        if (QString::fromLatin1(caso.depois).isEmpty())
            tecla(campo, Qt::Key_Backspace);
        else
            digitar(campo, QString::fromLatin1(caso.depois));
        // No Tab is sent here: the confirmation itself takes over the typed date. It also answers
        // true for the field emptied by Backspace, so an empty date is accepted.
        EXPECT_TRUE(ConfirmarDatasDigitadas(&janela));
        EXPECT_EQ(DataDoCampo(campo), caso.data);
        EXPECT_TRUE(dialogos.mensagens.isEmpty());
    }
}
