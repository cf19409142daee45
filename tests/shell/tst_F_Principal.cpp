/*
 * Checks the version news and about texts, the per-user settings file, and the main window from
 * login to exit on a real test database. The fixture JanelaPrincipal replaces the login by a
 * factory function, sends the data folder to a temporary one and leaves opening the window to
 * Entrar, so that a test can first set the parameters the first paint will read. Dialogs are
 * answered from queues in TDialogosTeste or by QuandoAbrir, which must be prepared before the
 * action that opens them. Info, BancoSQL and the factories are global, so TearDown puts them back
 * in a fixed order: window first, connection near the end.
 */
#include "AmbienteTeste.h"
#include "BancoTeste.h"
#include "DialogosTeste.h"
#include "JanelaModalTeste.h"
#include "PrincipalTeste.h"

#include "AboutBox.h"
#include "ArquivoIni.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConfAcessos.h"
#include "DM_Geral.h"
#include "Despachante.h"
#include "Excecoes.h"
#include "F_Padrao.h"
#include "F_ParamUser.h"
#include "FormBarra.h"
#include "F_Principal.h"
#include "ImagensPadrao.h"
#include "Info.h"
#include "LayoutBarra.h"
#include "NovidadesVersao.h"
#include "Parametros.h"
#include "ParametrosKolt.h"
#include "frmConfigurarBarra.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPixmap>
#include <QTemporaryDir>

#include <memory>

namespace {

// The rule under test: the versions are compared number by number from the left, and the first
// position that differs decides.
TEST(NovidadesVersao, ComparaAsVersoesPosicaoAPosicao)
{
    struct TCaso {
        const char *nome;
        const char *atual;
        const char *anterior;
        bool atualizada;
    };
    const TCaso casos[] = {
        {"segunda posição maior", "6.21.0.0", "6.20.0.1", true},
        {"quarta posição menor", "6.21.0.0", "6.21.0.1", false},
        {"mais nova com terceira menor", "6.21.0.1", "6.20.5.0", true},
        {"mais velha com terceira maior", "6.20.5.0", "6.21.0.1", false},
        {"iguais", "6.21.0.0", "6.21.0.0", false},
        {"partes que faltam contam zero", "6.21", "6.20.9.9", true},
        {"parte não numérica conta zero", "6.x.1.0", "6.0.0.9", true},
        {"dezenas comparadas como números", "6.10.0.0", "6.9.0.0", true},
        {"quinta posição não conta", "6.21.0.0.9", "6.21.0.0.1", false},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(VersaoAtualizada(QString::fromLatin1(caso.atual), QString::fromLatin1(caso.anterior)), caso.atualizada);
    }
}

// Each user has a section in the ini file, with the last version seen under a key per module. The
// steps build on one another: each call finds what the one before has written.
TEST(NovidadesVersao, UmaVezPorUsuarioEVersao)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString arquivo = pasta.filePath(QStringLiteral("Atualizacao.ini"));

    // A first run records the version and shows nothing.
    TNovidadesVersao r = VerificarNovidades(arquivo, QStringLiteral("MARIA"), QStringLiteral("KOLT"),
                                            QStringLiteral("6.20.0.3"));
    EXPECT_FALSE(r.Atualizada);
    EXPECT_EQ(LerIni(arquivo, QStringLiteral("MARIA"), QStringLiteral("vs_KOLT"), QString()),
              QStringLiteral("6.20.0.3"));

    r = VerificarNovidades(arquivo, QStringLiteral("MARIA"), QStringLiteral("KOLT"), QStringLiteral("6.21.0.0"));
    EXPECT_TRUE(r.Atualizada);
    EXPECT_EQ(r.VersaoAnterior, QStringLiteral("6.20.0.3"));
    EXPECT_EQ(LerIni(arquivo, QStringLiteral("MARIA"), QStringLiteral("vs_KOLT"), QString()),
              QStringLiteral("6.21.0.0"));

    r = VerificarNovidades(arquivo, QStringLiteral("MARIA"), QStringLiteral("KOLT"), QStringLiteral("6.21.0.0"));
    EXPECT_FALSE(r.Atualizada);

    // Another user and an older program leave Maria's entry alone.
    VerificarNovidades(arquivo, QStringLiteral("JOSE"), QStringLiteral("KOLT"), QStringLiteral("6.21.0.0"));
    r = VerificarNovidades(arquivo, QStringLiteral("MARIA"), QStringLiteral("KOLT"), QStringLiteral("6.20.9.0"));
    EXPECT_FALSE(r.Atualizada);
    EXPECT_EQ(LerIni(arquivo, QStringLiteral("MARIA"), QStringLiteral("vs_KOLT"), QString()),
              QStringLiteral("6.21.0.0"));

    // A file that cannot be written answers not updated.
    const QString bloqueado = pasta.filePath(QStringLiteral("pasta"));
    // The path is a folder, so the version could not be recorded. Answering true here would bring
    // the news back at every start.
    ASSERT_TRUE(QDir().mkpath(bloqueado));
    r = VerificarNovidades(bloqueado, QStringLiteral("MARIA"), QStringLiteral("KOLT"), QStringLiteral("6.21.0.0"));
    EXPECT_FALSE(r.Atualizada);
}

// The user name becomes a file name, so separators in it must not lead to another folder.
TEST(NovidadesVersao, ArquivoDoUsuarioNuncaSaiDaPastaDeDados)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    // Only EXPECT checks follow the change of these globals, so a failing one does not skip the
    // two lines at the end that give them back.
    const QString anteriorPasta = Info.CaminhoDATA;
    const QString anteriorUsuario = Info.Usuario;
    // The closing slash is part of the value: the expected path is made by putting the file name
    // right behind CaminhoDATA.
    Info.CaminhoDATA = pasta.path() + QLatin1Char('/');
    struct Caso
    {
        const char *nome;
        QString usuario;
        QString arquivo;
    };
    // Both kinds of slash become an underscore and the dots stay: "../../ETC/X" gives
    // ".._.._ETC_X.ini", a single name inside the data folder.
    const Caso casos[] = {
        {"nome comum", QStringLiteral("MARIA"), QStringLiteral("MARIA.ini")},
        {"sobe de pasta", QStringLiteral("../../ETC/X"), QStringLiteral(".._.._ETC_X.ini")},
        {"barra invertida", QStringLiteral("..\\X"), QStringLiteral(".._X.ini")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Info.Usuario = c.usuario;
        EXPECT_EQ(ArquivoIniUsuario(), Info.CaminhoDATA + c.arquivo);
        // Writes through the setting itself and looks for the file on disk, so the check covers
        // the path really used and not only the one reported.
        GravarAbrirMaximizado(true);
        EXPECT_TRUE(QFile::exists(pasta.filePath(c.arquivo)));
        EXPECT_TRUE(AbrirMaximizado());
    }
    Info.CaminhoDATA = anteriorPasta;
    Info.Usuario = anteriorUsuario;
}

// Splits the version text of the database at the dot and checks the sentences made from it for the
// about box.
TEST(NovidadesVersao, VersaoDoBancoETextoDaCaixaSobre)
{
    struct TCaso {
        const char *texto;
        int versao;
        int subVersao;
    };
    // The part after the dot is a whole number, so "0100" becomes 100. Text without a dot gives
    // the same number for both parts, as "7" does, and empty text gives 0 and 0.
    const TCaso casos[] = {{"9.104000", 9, 104000}, {"9.0100", 9, 100}, {"", 0, 0}, {"7", 7, 7}};
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.texto);
        const TVersaoBanco v = VersaoBancoDoTexto(QString::fromLatin1(caso.texto));
        EXPECT_EQ(v.Versao, caso.versao);
        EXPECT_EQ(v.SubVersao, caso.subVersao);
    }
    // A letter in the number raises EKoltErro; unlike the program's version, such a part is not
    // taken as zero.
    EXPECT_THROW(VersaoBancoDoTexto(QStringLiteral("9.1a")), EKoltErro);

    // A default TVersaoBanco stands for an unknown database version: the line about the database
    // is left out rather than shown as 0.0.
    EXPECT_EQ(TextoSobre(QStringLiteral("6.21.0.0"), {}), QStringLiteral("Versão Programa: 6.21.0.0"));
    EXPECT_EQ(TextoSobre(QStringLiteral("6.21.0.0"), VersaoBancoDoTexto(QStringLiteral("9.0100"))),
              QStringLiteral("Versão Programa: 6.21.0.0\n\nVersão Banco: 9.100"));
    EXPECT_TRUE(TextoNovidades(QStringLiteral("6.21.0.0"), QStringLiteral("6.20.0.3"))
                    .contains(QStringLiteral("Versão utilizada anteriormente: \n6.20.0.3")));
}

// A module window that refuses to close.
class TJanelaTeimosa : public QWidget
{
public:
    // Public, so a test can let go of the window halfway through.
    bool recusar = true;

protected:
    // An ignored close event makes close() return false and leaves the window in the area, which
    // is what the main window has to notice.
    void closeEvent(QCloseEvent *evento) override { evento->setAccepted(!recusar); }
};

// A module window that holds an edit not yet saved until it is saved or
// dropped; a save may be refused.
class TJanelaEditando : public TF_Padrao
{
public:
    // The caption is part of what is checked: the question about unsaved edits names the window by
    // it.
    TJanelaEditando() : TF_Padrao(QStringLiteral("Contratos")) {}
    bool pendente = true;
    bool recusarGravacao = false;
    int gravacoes = 0;

protected:
    // The base class asks this hook before a close; as long as it answers true, the user is asked.
    bool AlteracoesPendentes() const override { return pendente; }
    // Returns nothing, so a refused save shows only in pendente staying true. The caller has to
    // ask AlteracoesPendentes again to learn whether it may close.
    void SalvarAlteracoes() override
    {
        if (recusarGravacao)
            return;
        ++gravacoes;
        pendente = false;
    }
    void DescartarAlteracoes() override { pendente = false; }
};

// The main window over a fresh database, logged in as the administrator
// (supervisor of the suite) by a scripted login window.
class JanelaPrincipal : public TesteBanco
{
protected:
    // Prepares everything the window reads while it is built and first painted, but does not
    // create the window; each test calls Entrar when its parameters are set.
    void SetUp() override
    {
        TesteBanco::SetUp();
        // An ASSERT that fails in the base SetUp leaves only that function, so the failure has to
        // be looked up here before going on without a database.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(TemQApplication());
        ASSERT_TRUE(FPasta.isValid());
        FAliasAnterior = BancoSQL.Alias;
        BancoSQL.Alias = QStringLiteral("QELM2000_PREFEITURA");
        // As the program does at start-up: the first paint then writes the
        // module's declared parameters, and each test sets the ones it
        // relies on before that.
        static const bool registrado = (RegistraParametrosKolt(), true);
        // The comma expression fills a static variable, so the parameters are registered once per
        // process and not again for each test.
        Q_UNUSED(registrado);
        Info.VersaoExe = QStringLiteral("6.21.0.0");
        // Ends in a slash because file names are appended to it directly.
        Info.CaminhoDATA = FPasta.path() + QLatin1Char('/');
        // The first paint does its work only when this is set, and clears it; a test that wants
        // another full pass sets it again.
        Info.RefreshPrincipal = true;
        // Takes the place of the login window: counts the call, fills in the user and reports
        // success. It keeps a pointer to the fixture, so TearDown must remove it.
        TFabrica<IJanelaLogin>::RegistrarChamada([this](TConfAcessos &) {
            ++FLogins;
            Info.Codigo_Usuario = 1;
            Info.Usuario = QStringLiteral("ADMINISTRADOR");
            return true;
        });
        // Comes after the alias has been set, so that it works on the alias of the test.
        FDados = std::make_unique<TDM_Geral>();
    }

    // Undoes SetUp with the window going first, while the data module, the login function and the
    // data folder it may use are still there. The connection closes before the base class tears
    // down the test database.
    void TearDown() override
    {
        FJanela.reset();
        LimparRegistroJanelas();
        TFabrica<IJanelaLogin>::Remover();
        ConfAcessos1().Limpar();
        Info.Codigo_Usuario = 0;
        Info.SysAdmin = false;
        Info.CaminhoDATA.clear();
        BancoSQL.Alias = FAliasAnterior;
        FDados.reset();   // closes the session and the connection, as at the program's end
        TesteBanco::TearDown();
    }

    // Creates the window and runs its login and first paint.
    TF_Principal &Entrar()
    {
        // An assignment builds the new window before it deletes the old one. A test that enters
        // twice resets FJanela first, so that two main windows never exist together.
        FJanela = std::make_unique<TF_Principal>();
        // An EXPECT and not an ASSERT: the function returns a reference, and ASSERT can only be
        // used where nothing is returned.
        EXPECT_TRUE(FJanela->FormShow());
        FJanela->FormPaint2();
        return *FJanela;
    }

    // Declares the parameter and then stores the value. Call it before Entrar if the first paint
    // is to see it; later changes are read at the next full paint.
    void Parametro(const QString &codigo, const QString &valor, const QString &modulo = QStringLiteral("KOLT"))
    {
        NovoParametro(modulo, codigo, codigo, QStringLiteral("C"), 1, 0, valor, QStringLiteral("S"), QString(),
                      QString(), QString(), QString());
        ASSERT_TRUE(GravaParametro(modulo, codigo, valor));
    }

    QTemporaryDir FPasta;
    QString FAliasAnterior;
    int FLogins = 0;
    std::unique_ptr<TDM_Geral> FDados;
    // Records by name the steps the main window would otherwise carry out on the shortcuts, so
    // tests can count them.
    TPassosPrincipalTeste FPassos;
    // Last member, so it is destroyed before the others should TearDown not have reset it already.
    std::unique_ptr<TF_Principal> FJanela;
};

// Checks the first login, a change of user and the caption under two aliases.
TEST_P(JanelaPrincipal, EntradaCaptionETrocaDeUsuario)
{
    TDialogosTeste dialogos;
    TF_Principal &janela = Entrar();
    EXPECT_TRUE(janela.Entrou());
    // The alias is QELM2000_PREFEITURA; what follows the underscore is shown in braces, with a
    // blank after them.
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Tessaly - 6.21.0.0  {PREFEITURA} "));
    EXPECT_EQ(janela.Painel(0)->text(), QStringLiteral("ADMINISTRADOR"));
    // The first run of a user records the version without news.
    EXPECT_EQ(LerIni(Info.CaminhoDATA + QStringLiteral("Atualizacao.ini"), QStringLiteral("ADMINISTRADOR"),
                     QStringLiteral("vs_KOLT"), QString()),
              QStringLiteral("6.21.0.0"));
    EXPECT_TRUE(QDir(Info.CaminhoModulo).exists());

    // A change of user logs in again; the caption does not grow.
    Info.Competencia = QStringLiteral("01/2026");
    // No module window is open, so no question is asked and the login runs at once. Comparing the
    // full caption again shows that it is rebuilt and not appended to.
    janela.TrocardeUsurio1Click();
    EXPECT_EQ(FLogins, 2);
    EXPECT_TRUE(janela.Entrou());
    EXPECT_TRUE(Info.Competencia.isEmpty());
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Tessaly - 6.21.0.0  {PREFEITURA} "));

    // The main alias shows no suffix.
    BancoSQL.Alias = QStringLiteral("qelm2000");
    // The alias is in lower case here and is still taken for the main one: the braces and the
    // blanks around them disappear.
    janela.TrocardeUsurio1Click();
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Tessaly - 6.21.0.0"));
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

// The login may be replaced only when the area is empty. One window that ignores the close stops
// the change, and the old user stays logged in.
TEST_P(JanelaPrincipal, JanelaQueNaoFechaImpedeATrocaDeUsuario)
{
    TDialogosTeste dialogos;
    TF_Principal &janela = Entrar();
    auto *teimosa = new TJanelaTeimosa;
    janela.Area()->addSubWindow(teimosa)->show();

    // Answers are queued before the action, because the question is asked inside the call and
    // there is no later moment to reply.
    dialogos.respostas.enqueue(true);   // "Isto fechará todas as janelas ativas. Continua?"
    janela.TrocardeUsurio1Click();
    EXPECT_EQ(FLogins, 1);
    EXPECT_TRUE(janela.Entrou());
    // The question itself is not counted among the messages, so the single entry is the notice
    // that a window stayed open.
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Não foi possivel fechar todas as janelas ativas."));

    // Once it lets go, the change goes through.
    teimosa->recusar = false;
    dialogos.respostas.enqueue(true);
    janela.TrocardeUsurio1Click();
    // The same window now accepts the close, so the second login runs: the first attempt left
    // nothing behind that blocks a later one.
    EXPECT_EQ(FLogins, 2);
    EXPECT_TRUE(janela.Area()->subWindowList().isEmpty());
}

// Changing user, closing all windows or leaving the program first asks each
// window with unsaved edits; Cancelar, or a save the window refuses, stops
// the whole action and keeps everything open.
TEST_P(JanelaPrincipal, AlteracoesNaoSalvasPerguntamAntesDeFechar)
{
    // Three ways out of the window are tried in turn on the same edit, so each step depends on the
    // edit having survived the one before.
    TDialogosTeste dialogos;
    TF_Principal &janela = Entrar();
    janela.show();
    auto *editando = new TJanelaEditando;
    janela.Area()->addSubWindow(editando)->show();
    const QString pergunta = QStringLiteral("Existem alterações não salvas em Contratos. Deseja salvá-las?");

    // Change of user: Cancelar keeps the window and the user.
    dialogos.respostas.enqueue(true);   // "Isto fechará todas as janelas ativas. Continua?"
    // Two queues are in use: respostas for the yes-or-no questions, botoes for the question with
    // Sim and Cancelar. Each attempt takes one answer from each.
    dialogos.botoes.enqueue(IDialogos::mrCancelar);
    janela.TrocardeUsurio1Click();
    EXPECT_EQ(FLogins, 1);
    ASSERT_EQ(janela.Area()->subWindowList().size(), 1);
    EXPECT_TRUE(editando->pendente);
    EXPECT_TRUE(dialogos.mensagens.isEmpty()) << "quem cancelou sabe por que a janela ficou";

    // Leaving: a refused save keeps the program open.
    editando->recusarGravacao = true;
    dialogos.respostas.enqueue(true);   // "Deseja encerrar o processamento?"
    dialogos.botoes.enqueue(IDialogos::mrSim);
    // Sim was answered, but the window keeps its edit, so the exit is refused. The user must not
    // lose data by a save that did not happen.
    EXPECT_FALSE(janela.close());
    EXPECT_TRUE(janela.isVisible());
    ASSERT_EQ(janela.Area()->subWindowList().size(), 1);

    // Close all windows: Sim saves, then the window closes.
    editando->recusarGravacao = false;
    dialogos.respostas.enqueue(true);
    dialogos.botoes.enqueue(IDialogos::mrSim);
    janela.FecharTodasasJanelas1Click();
    EXPECT_TRUE(janela.Area()->subWindowList().isEmpty());
    // One question with three buttons per attempt: change of user, exit and close all. The save by
    // the third attempt needs no further question.
    ASSERT_EQ(dialogos.mensagensBotoes.size(), 3);
    for (const auto &mensagem : dialogos.mensagensBotoes)
        EXPECT_EQ(mensagem.texto, pergunta);
}

// Goes through the exit twice, first answered with no, then with yes, and compares what each
// leaves behind.
TEST_P(JanelaPrincipal, EncerrarPerguntaSalvaAtalhosEAudita)
{
    TDialogosTeste dialogos;
    // Counts afresh at each call, so it can be used both after the refused and after the accepted
    // exit.
    const auto atalhosSalvos = [this] { return FPassos.passos.count(QStringLiteral("SalvarAtalhos")); };
    TF_Principal &janela = Entrar();
    janela.show();
    janela.Area()->addSubWindow(new QWidget)->show();

    dialogos.respostas.enqueue(false);
    EXPECT_FALSE(janela.close());
    EXPECT_TRUE(janela.isVisible());
    EXPECT_EQ(janela.Area()->subWindowList().size(), 1);
    // The shortcuts are saved even though the user decided to stay; the second attempt therefore
    // brings the count to 2.
    EXPECT_EQ(atalhosSalvos(), 1);

    dialogos.respostas.enqueue(true);
    EXPECT_TRUE(janela.close());
    EXPECT_TRUE(janela.Area()->subWindowList().isEmpty());
    EXPECT_EQ(atalhosSalvos(), 2);
    // Exactly one row after two attempts: the refused exit is not audited.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA = 'Saiu do Sistema'")).toInt(), 1);
}

// The judicial-deposit imports show only while ARQUIDJO is set.
TEST_P(JanelaPrincipal, ImportacaoDepositosJudiciaisSegueOParametro)
{
    TDialogosTeste dialogos;
    // Stored before the window exists, so the first paint already finds the entries switched on.
    Parametro(QStringLiteral("ARQUIDJO"), QStringLiteral("S"));
    TF_Principal &janela = Entrar();
    const char *entradas[] = {"mniImportacaoDJOBB", "mniImportacaoDJO", "mniImportacaoDJO184"};
    for (const char *nome : entradas) {
        QAction *entrada = janela.Menus()->Entrada(QString::fromLatin1(nome));
        ASSERT_NE(entrada, nullptr) << nome;
        EXPECT_TRUE(entrada->isVisible()) << nome;
    }
    ASSERT_TRUE(GravaParametro(QStringLiteral("KOLT"), QStringLiteral("ARQUIDJO"), QStringLiteral("N")));
    // The parameter alone changes nothing on screen; the flag makes the next paint read it again.
    Info.RefreshPrincipal = true;
    janela.FormPaint2();
    for (const char *nome : entradas)
        EXPECT_FALSE(janela.Menus()->Entrada(QString::fromLatin1(nome))->isVisible()) << nome;
}

// Separates two kinds of entries: those read only when RefreshPrincipal is set, and those that
// follow the client's data at each paint.
TEST_P(JanelaPrincipal, EntradasSeguemParametrosQuandoAJanelaDeParametrosFecha)
{
    TDialogosTeste dialogos;
    Parametro(QStringLiteral("HABPROTE"), QStringLiteral("S"));
    TF_Principal &janela = Entrar();
    QAction *protesto = janela.Menus()->Entrada(QStringLiteral("mniProtesto"));
    ASSERT_NE(protesto, nullptr);
    EXPECT_TRUE(protesto->isVisible());
    // Cleared by the first paint. If it stayed set, every paint would read the parameters again
    // and the next step would prove nothing.
    EXPECT_FALSE(Info.RefreshPrincipal);

    // A change without the parameters window's signal waits.
    ASSERT_TRUE(GravaParametro(QStringLiteral("KOLT"), QStringLiteral("HABPROTE"), QStringLiteral("N")));
    janela.FormPaint2();
    // HABPROTE is already N in the database, but the paint ran without the flag, so the entry
    // keeps its old state.
    EXPECT_TRUE(protesto->isVisible());

    Info.RefreshPrincipal = true;   // as the parameters window does when it closes
    janela.FormPaint2();
    EXPECT_FALSE(protesto->isVisible());

    // The client's state and the shared person base drive their entries on
    // every paint.
    Info.Cliente.Estado = QStringLiteral("RJ");
    int preparos = 0;
    // Counts how often the preparation is asked for. Two paints follow and one call is expected,
    // since a success is not repeated.
    TFabrica<IPrepararDeliberacao247>::RegistrarChamada([&] { ++preparos; return true; });
    janela.FormPaint2();
    janela.FormPaint2();
    TFabrica<IPrepararDeliberacao247>::Remover();
    EXPECT_EQ(preparos, 1);
    QAction *deliberacao = janela.Menus()->Entrada(QStringLiteral("mniDeliberao247"));
    // The entry is checked only if the menu has it; its absence is not a failure here.
    if (deliberacao) {
        EXPECT_TRUE(deliberacao->isVisible());
    }
    // Info outlives the test and TearDown does not touch this field, so it is emptied here.
    Info.Cliente.Estado.clear();
}

// The first paint, past the upgrade gate, writes the module's declarations
// this database lacks; a value the clerk chose before stays.
TEST_P(JanelaPrincipal, PrimeiroPaintDeclaraOsParametrosQueFaltam)
{
    TDialogosTeste dialogos;
    Parametro(QStringLiteral("FILTRAP"), QStringLiteral("N"));
    const QString contagem = QStringLiteral("select count(*) from UVE_PARAMETROS where MODULO = 'KOLT'");
    // Counted after FILTRAP was stored, so that row cannot be what makes the number grow.
    const int antes = Banco().Valor(contagem).toInt();
    Entrar();
    const int depois = Banco().Valor(contagem).toInt();
    EXPECT_GT(depois, antes);
    CarregaParametros();   // nothing is missing any more
    EXPECT_EQ(Banco().Valor(contagem).toInt(), depois);
    // N was there before the paint. The paint adds what is missing and must not put a declared
    // value over it.
    EXPECT_EQ(ParametroValor(QStringLiteral("FILTRAP"), QStringLiteral("KOLT"), QStringLiteral("?")).toString(),
              QStringLiteral("N"));
    // The "?" would come back if the parameter were missing, so 30 shows that the declaration was
    // written with its value.
    EXPECT_EQ(ParametroValor(QStringLiteral("DIASCERT"), QStringLiteral("KOLT"), QStringLiteral("?")).toInt(), 30);
}

// FULLSCRN belongs to the module UVEZ and not to KOLT. With S the window loses its close and
// maximise buttons, and both the menu entry and the bar button for leaving are hidden.
TEST_P(JanelaPrincipal, TelaCheiaSemIconesDeBordaNemSair)
{
    TDialogosTeste dialogos;
    Parametro(QStringLiteral("FULLSCRN"), QStringLiteral("S"), QStringLiteral("UVEZ"));
    TF_Principal &janela = Entrar();
    EXPECT_FALSE(janela.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(janela.windowFlags() & Qt::WindowMaximizeButtonHint);
    QAction *sair = janela.Menus()->Entrada(QStringLiteral("Sair1"));
    ASSERT_NE(sair, nullptr);
    EXPECT_FALSE(sair->isVisible());
    EXPECT_FALSE(janela.FormBarra()->ItemBarra(QStringLiteral("SpeedItem5"))->isVisible());
}

// News appear only when an older version is on record, so one is written before the login; the
// first run of a user stays silent.
TEST_P(JanelaPrincipal, NovidadesDaVersaoNoPrimeiroPaint)
{
    TDialogosTeste dialogos;
    GravarIni(Info.CaminhoDATA + QStringLiteral("Atualizacao.ini"), QStringLiteral("ADMINISTRADOR"),
              QStringLiteral("vs_KOLT"), QStringLiteral("6.20.0.3"));
    QString texto;
    // The box is modal and blocks the call that opens it, so the reaction is registered
    // beforehand. It must end with accept, or Entrar would not return.
    QuandoAbrir<TAboutBox>([&](TAboutBox *caixa) {
        texto = caixa->Texto();
        caixa->accept();
    });
    Entrar();
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Versão Atualizada para: \n6.21.0.0")));
    EXPECT_TRUE(texto.contains(QStringLiteral("6.20.0.3")));

    // The about box: no version recorded for a module shows only the program's.
    EXPECT_EQ(LerVersaoBanco(QStringLiteral("XXXX")).Versao, 0);
    // Stored as 9.0100 and shown as 9.100, since the part after the dot is read as a number.
    Banco().Executar(QStringLiteral("update UVE_VERSOES set VERSAO = '9.0100' where MODULO = 'KOLT'"));
    QuandoAbrir<TAboutBox>([&](TAboutBox *caixa) {
        texto = caixa->Texto();
        caixa->accept();
    });
    FJanela->Sobre2Click();
    // The database the program works on follows, for support.
    EXPECT_EQ(texto, QStringLiteral("Versão Programa: 6.21.0.0\n\nVersão Banco: 9.100\n\nBanco de dados: %1 (%2)")
                         .arg(Postgres() ? QStringLiteral("PostgreSQL") : QStringLiteral("Firebird"), BancoSQL.Alias));
}

// Renders the main window with its menu tree and a few module windows into
// a picture under the build folder, for a person to look at.
TEST_P(JanelaPrincipal, RetratoDaJanelaPrincipal)
{
    TDialogosTeste dialogos;
    Info.Cliente.ClienteExtenso = QStringLiteral("Prefeitura Municipal de Exemplo");
    // Does not use Entrar: the window is really shown, and login and first paint have to come from
    // its own events.
    FJanela = std::make_unique<TF_Principal>();
    FJanela->resize(1280, 800);
    FJanela->show();
    // Entrou turns true during event processing. The 200 rounds put a limit on the wait, so a
    // login that never comes fails the ASSERT instead of hanging.
    for (int i = 0; i < 200 && !FJanela->Entrou(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(FJanela->Entrou());
    Despachante()->AbreModulo(1);
    Despachante()->AbreModulo(1014);
    QCoreApplication::processEvents();

    const QPixmap retrato = FJanela->grab();
    ASSERT_FALSE(retrato.isNull());
    EXPECT_EQ(FJanela->Area()->subWindowList().size(), 2);
    // The server is part of the name, so the run on one server does not overwrite the picture of
    // the other.
    const QString arquivo = QDir(PastaImagensTeste()).filePath(
        QStringLiteral("F_Principal-%1.png").arg(Postgres() ? QStringLiteral("postgres") : QStringLiteral("firebird")));
    EXPECT_TRUE(retrato.save(arquivo));
    FJanela->Area()->closeAllSubWindows();
}

// Opens the preferences twice: once cancelled, which must keep the stored setting, once confirmed,
// which must write it and change how the next window opens.
TEST_P(JanelaPrincipal, PreferenciaDeAbrirMaximizado)
{
    TDialogosTeste dialogos;
    Entrar();
    GravarAbrirMaximizado(true);
    Despachante()->AbreModulo(1014);
    auto *preferencias = qobject_cast<TF_ParamUser *>(FJanela->Area()->activeSubWindow()->widget());
    ASSERT_NE(preferencias, nullptr);
    EXPECT_TRUE(preferencias->CheckBox1->isChecked());

    // Cancelling writes nothing.
    preferencias->CheckBox1->setChecked(false);
    preferencias->BT_CancelarClick();
    // Lets the closed window go before the module is opened again, so the next active sub-window
    // is a new one.
    QCoreApplication::processEvents();
    EXPECT_TRUE(AbrirMaximizado());

    Despachante()->AbreModulo(1014);
    preferencias = qobject_cast<TF_ParamUser *>(FJanela->Area()->activeSubWindow()->widget());
    ASSERT_NE(preferencias, nullptr);
    preferencias->CheckBox1->setChecked(false);
    preferencias->BT_OkClick();
    QCoreApplication::processEvents();
    // Read from the file itself: the setting is kept as 0, not as a word.
    EXPECT_EQ(LerIni(ArquivoIniUsuario(), QStringLiteral("Parametros"), QStringLiteral("AbrirMaximizado"), QString()),
              QStringLiteral("0"));
    EXPECT_TRUE(FJanela->Area()->subWindowList().isEmpty());

    // The next window opens in its normal size even into an empty area.
    Despachante()->AbreModulo(1);
    // The area is empty, the situation in which a window would be maximised with the setting on.
    ASSERT_EQ(FJanela->Area()->subWindowList().size(), 1);
    EXPECT_FALSE(FJanela->Area()->subWindowList().first()->isMaximized());
    FJanela->Area()->closeAllSubWindows();
}

// The tools bar never puts one button over another: each keeps its size and
// its caption fits inside it, at 1,024 and at 1,600 pixels, with the
// default buttons and with every button shown.
TEST_P(JanelaPrincipal, BarraSemSobreposicaoNasLargurasDaTela)
{
    TDialogosTeste dialogos;
    TF_Principal &janela = Entrar();
    TFormBarra *formBarra = janela.FormBarra();
    QToolBar *barra = formBarra->SpeedBar1;
    TLayoutBarra todos = formBarra->LayoutPadrao();
    // Starts from the default layout and exchanges only the item list, so the second round differs
    // from the first in nothing but the number of buttons.
    todos.Itens = formBarra->NomesItens();
    janela.show();
    for (const TLayoutBarra &layout : {formBarra->LayoutPadrao(), todos}) {
        formBarra->AplicarLayout(layout);
        for (int largura : {1024, 1600}) {
            SCOPED_TRACE(largura);
            janela.resize(largura, 700);
            // A new size makes the bar arrange its buttons through events that can post further
            // ones, so one round may not be enough.
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            QList<QRect> ocupados;
            for (QAction *item : barra->actions()) {
                QWidget *botao = barra->widgetForAction(item);
                if (!item->isVisible() || !botao || !botao->isVisible())
                    continue;   // hidden, or in the bar's extension menu
                EXPECT_EQ(botao->size(), QSize(TFormBarra::LarguraBotao, TFormBarra::AlturaBotao));
                // Positions are converted to the coordinates of the main window, which makes
                // rectangles of different buttons comparable.
                const QRect area(botao->mapTo(&janela, QPoint(0, 0)), botao->size());
                // Each button is compared with those already placed; by the end of the row every
                // pair has been compared once.
                for (const QRect &outro : std::as_const(ocupados))
                    EXPECT_FALSE(area.intersects(outro)) << item->objectName().toStdString();
                ocupados.append(area);
                EXPECT_FALSE(item->icon().isNull()) << item->objectName().toStdString();
                // A caption may have several lines, and each must fit by itself, leaving 4 pixels
                // of the button's width free.
                for (const QString &linha : item->iconText().split(QLatin1Char('\n')))
                    EXPECT_LE(botao->fontMetrics().horizontalAdvance(linha), TFormBarra::LarguraBotao - 4);
            }
            // Without a minimum the loop could skip every button as hidden and the test would pass
            // without having checked anything.
            EXPECT_GE(ocupados.size(), 10);
            // Width, number of items and server together name the picture, so no combination
            // overwrites another.
            const QString arquivo = QDir(PastaImagensTeste()).filePath(
                QStringLiteral("BarraFerramentas-%1-%2-%3.png")
                    .arg(largura)
                    .arg(layout.Itens.size())
                    .arg(Postgres() ? QStringLiteral("postgres") : QStringLiteral("firebird")));
            EXPECT_TRUE(janela.grab(QRect(0, 0, largura, 120)).save(arquivo));
        }
    }
    EXPECT_EQ(janela.windowIcon().name(), NomeIconePrograma());
}

// "Etiquetas de Texto" and "Configurar" are saved per user at once and come
// back at the next login; a damaged file gives the default bar.
TEST_P(JanelaPrincipal, BarraConfiguradaPorUsuario)
{
    // Goes through labels, configuration, cancel, new login and damaged file in this order; each
    // step starts from the bar the one before has saved.
    TDialogosTeste dialogos;
    TF_Principal &janela = Entrar();
    TFormBarra *barra = janela.FormBarra();
    QStringList entradas;
    for (QAction *acao : janela.PopupMenu1()->actions())
        entradas.append(acao->text());
    EXPECT_EQ(entradas, (QStringList{QStringLiteral("&Exibir"), QStringLiteral("&Configurar"),
                                     QStringLiteral("Etiquetas de Te&xto")}));

    // Switches the labels off. The buttons shrink to the small size and the file is written at
    // once, without waiting for the exit.
    janela.EtiquetasdeTexto1Click();
    EXPECT_FALSE(barra->Etiquetas());
    EXPECT_EQ(barra->SpeedBar1->widgetForAction(barra->ItemBarra(QStringLiteral("SpeedItem4")))->size(),
              QSize(TFormBarra::LarguraBotaoPequeno, TFormBarra::AlturaBotaoPequeno));
    EXPECT_EQ(LerIni(ArquivoIniUsuario(), QStringLiteral("TF_PrincipalSpeedBar1"), QStringLiteral("BtnHeight"),
                     QString()),
              QStringLiteral("23"));

    // Only "Gestão de Acessos" and "Sair do Sistema", in that order.
    QuandoAbrir<TfrmConfigurarBarra>([](TfrmConfigurarBarra *dialogo) {
        QListWidget *lista = dialogo->lstItens;
        for (int i = 0; i < lista->count(); ++i) {
            // The row shows a caption; the object name of the bar item is kept in the user data
            // and is what the layout stores.
            const QString nome = lista->item(i)->data(Qt::UserRole).toString();
            const bool fica = nome == QStringLiteral("SpeedItem7") || nome == QStringLiteral("SpeedItem5");
            lista->item(i)->setCheckState(fica ? Qt::Checked : Qt::Unchecked);
            if (nome == QStringLiteral("SpeedItem7"))
                lista->setCurrentRow(i);
        }
        // Moves the chosen row to the top one step at a time, so SpeedItem7 comes before
        // SpeedItem5 whatever their order in the list was.
        while (lista->currentRow() > 0)
            dialogo->btnSubir->click();
        dialogo->grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("frmConfigurarBarra.png")));
        dialogo->btnConfirmar->click();
    });
    janela.Configurar1Click();
    const QStringList escolhidos = {QStringLiteral("SpeedItem7"), QStringLiteral("SpeedItem5")};
    EXPECT_EQ(barra->Layout().Itens, escolhidos);

    // Cancelling changes nothing.
    QuandoAbrir<TfrmConfigurarBarra>([](TfrmConfigurarBarra *dialogo) {
        // Unchecks a row before cancelling, so there is a change that must be thrown away.
        dialogo->lstItens->item(0)->setCheckState(Qt::Unchecked);
        dialogo->btnCancelar->click();
    });
    janela.Configurar1Click();
    EXPECT_EQ(barra->Layout().Itens, escolhidos);

    // The next login brings the user's bar back.
    FJanela.reset();
    // The references to the first window and its bar are dead from here on; only outra may be
    // used.
    TF_Principal &outra = Entrar();
    EXPECT_FALSE(outra.FormBarra()->Etiquetas());
    EXPECT_EQ(outra.FormBarra()->Layout().Itens, escolhidos);

    // A damaged file: the default bar.
    GravarIni(ArquivoIniUsuario(), QStringLiteral("TF_PrincipalSpeedBar1"), QStringLiteral("Itens"),
              QStringLiteral("SpeedItem7,Qualquer"));
    // The list names one known item and one unknown. The known one is not kept: the whole layout
    // falls back to the default, labels included, without a message.
    outra.TrocardeUsurio1Click();
    EXPECT_EQ(outra.FormBarra()->Layout(), outra.FormBarra()->LayoutPadrao());
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

// The bar can be hidden by its image button and shown by the menu entry; both must keep the check
// mark and the icon in step, icon 1 for shown and 0 for hidden.
TEST_P(JanelaPrincipal, ExibirEOcultarABarra)
{
    TDialogosTeste dialogos;
    TF_Principal &janela = Entrar();
    TFormBarra *barra = janela.FormBarra();
    QAction *exibir = janela.PopupMenu1()->actions().first();
    EXPECT_EQ(barra->Image1->icon().name(), IconeBarra(1).name());

    barra->Image1Click();
    EXPECT_TRUE(barra->SpeedBar1->isHidden());
    EXPECT_FALSE(exibir->isChecked());
    EXPECT_EQ(barra->Image1->icon().name(), IconeBarra(0).name());

    exibir->trigger();
    EXPECT_FALSE(barra->SpeedBar1->isHidden());
    EXPECT_EQ(barra->Image1->icon().name(), IconeBarra(1).name());
}

// Saving the bar can fail at two points, the file and the folder, and each has its own message.
TEST_P(JanelaPrincipal, BarraQueNaoSePodeGravarAvisa)
{
    TDialogosTeste dialogos;
    TF_Principal &janela = Entrar();
    const QString arquivo = ArquivoIniUsuario();
    ASSERT_TRUE(QDir().mkpath(arquivo));   // a folder where the file should be
    janela.EtiquetasdeTexto1Click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Atenção!!!"));
    EXPECT_EQ(dialogos.mensagens[0].texto,
              QStringLiteral("Não foi possível gravar o arquivo \r") + arquivo
                  + QStringLiteral("no diretório, logo não foi possível gravar a configuração da barra de ferramentas."));

    // A data folder that cannot be made.
    QFile arquivoComum(FPasta.filePath(QStringLiteral("comum")));
    ASSERT_TRUE(arquivoComum.open(QIODevice::WriteOnly));
    arquivoComum.close();
    // The data folder would lie below an ordinary file, so creating it must fail. TearDown empties
    // the path again.
    Info.CaminhoDATA = arquivoComum.fileName() + QStringLiteral("/DATA/");
    janela.SaveSpeedBar();
    // Two messages in total, one per failed save: the first failure does not silence the second,
    // unlike the grid layouts of the module windows.
    ASSERT_EQ(dialogos.mensagens.size(), 2);
    EXPECT_EQ(dialogos.mensagens[1].texto,
              QStringLiteral("O Programa não pode criar o Diretório:\r") + Info.CaminhoDATA
                  + QStringLiteral(" , logo não foi possível gravar a configuração da barra de ferramentas."));
}

INSTANTIATE_TEST_SUITE_P(Servidores, JanelaPrincipal, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
