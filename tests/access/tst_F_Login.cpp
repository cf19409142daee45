/*
 * Drives the login window through its named child widgets and checks what it shows, what it leaves
 * in the rights object it was given, and what ends up stored. One fixture works with registered
 * aliases alone; the other runs the whole login against a test database on each server. Both
 * change process-wide state, such as the alias list and Info, so each sets it before a window is
 * built and puts it back in TearDown. The modal case must queue its typing before the login call,
 * because that call does not return until the window closes.
 */
#include "AmbienteTeste.h"
#include "BancoTeste.h"
#include "DialogosTeste.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "ConfAcessos.h"
#include "Configuracao.h"
#include "Criptografia.h"
#include "DM_Geral.h"
#include "F_Login.h"
#include "FactoryUsuario.h"
#include "Info.h"
#include "Sessoes.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// ASSERT_TRUE leaves only this helper when the file cannot be opened; the calling test goes on.
// The text is flushed and the file closed when f goes out of scope, so a window built afterwards
// can read it.
void fl_Escrever(const QString &arquivo, const QString &texto)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texto.toUtf8());
}

// Uses EXPECT_NE because the ASSERT macros need a void function. A wrong object name is reported
// by that name, and the null pointer is still returned to the caller.
template <typename T>
T *fl_Componente(const QWidget &janela, const char *nome)
{
    T *componente = janela.findChild<T *>(QLatin1String(nome));
    EXPECT_NE(componente, nullptr) << nome;
    return componente;
}

// click() runs the button's slots before it returns, so a caller can check the window and the
// recorded messages on the next line.
void fl_Tentar(TF_Login &janela, const QString &usuario, const QString &senha)
{
    fl_Componente<QLineEdit>(janela, "edtUsuario")->setText(usuario);
    fl_Componente<QLineEdit>(janela, "edtSenha")->setText(senha);
    fl_Componente<QPushButton>(janela, "SpbOk")->click();
}

// Once the login window is up (run modally by the rights component), types
// the name and the password and presses "OK".
void fl_DigitarQuandoAbrir(const QString &usuario, const QString &senha)
{
    // A zero timer fires only once an event loop runs, here the modal loop of the login window, so
    // this must be called before Login(). The strings are captured by value because the function
    // has returned by then.
    QTimer::singleShot(0, [usuario, senha] {
        for (QWidget *janela : QApplication::topLevelWidgets()) {
            // The visibility test passes over login windows that exist but are not on screen.
            if (auto *login = qobject_cast<TF_Login *>(janela); login && login->isVisible()) {
                fl_Tentar(*login, usuario, senha);
                return;
            }
        }
        ADD_FAILURE() << "A janela de login não abriu.";
    });
}


} // namespace


// The window without a database: how it looks and what it starts with.
class JanelaLoginSemBanco : public testing::Test
{
protected:
    // The path gets its closing slash here because QTemporaryDir::path() has none. Clearing the
    // aliases keeps those of earlier tests out of the database list.
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        Info.Caminho = pasta.path() + QLatin1Char('/');
        TAliasesBanco::Reiniciar();
    }

    void TearDown() override
    {
        TAliasesBanco::Reiniciar();
        InicializarFramework();
        // Assigned after InicializarFramework, so the next test finds this module name whatever
        // that call leaves there.
        Info.Modulo = QStringLiteral("KOLT");
    }

    QTemporaryDir pasta;
    TConfAcessos conf;
};

TEST_F(JanelaLoginSemBanco, ComponentesDaJanela)
{
    TAliasConexao sede;
    sede.Nome = QStringLiteral("QELM2000_SEDE");
    sede.Driver = DriverNamePostgres;
    TAliasesBanco::Registrar(sede);
    // Makes the registered alias the current one, which is why the window opens with "SEDE"
    // selected: the list shows the alias without its "QELM2000_" prefix. The default entry comes
    // on top of it, so one registered alias gives two items.
    BancoSQL.Alias = QStringLiteral("QELM2000_SEDE");

    TF_Login janela(conf);
    janela.show();
    EXPECT_EQ(janela.size(), QSize(270, 478));
    EXPECT_TRUE(janela.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Login"));
    EXPECT_EQ(fl_Componente<QLabel>(janela, "lblUsuario")->text(), QStringLiteral("Usuário:"));
    EXPECT_EQ(fl_Componente<QLabel>(janela, "lblSenha")->text(), QStringLiteral("Senha:"));
    EXPECT_EQ(fl_Componente<QLabel>(janela, "lblDominio")->text(), QStringLiteral("Base de Dados:"));
    EXPECT_EQ(fl_Componente<QPushButton>(janela, "SpbOk")->text(), QStringLiteral("OK"));
    EXPECT_EQ(fl_Componente<QPushButton>(janela, "SpbCancelar")->text(), QStringLiteral("Cancelar"));
    EXPECT_EQ(fl_Componente<QLineEdit>(janela, "edtSenha")->echoMode(), QLineEdit::Password);
    // This label carries the wrong-password warnings and stays hidden until enough attempts have
    // failed.
    EXPECT_FALSE(fl_Componente<QLabel>(janela, "SecretPanel1")->isVisible());

    auto *bases = fl_Componente<QComboBox>(janela, "cmbDominio");
    ASSERT_TRUE(bases->isVisible());
    ASSERT_EQ(bases->count(), 2);
    EXPECT_EQ(bases->itemText(0), QStringLiteral("(Padrao)"));
    EXPECT_EQ(bases->currentText(), QStringLiteral("SEDE"));

    // The login name starts as the system's account and shows in upper case.
    auto *usuario = fl_Componente<QLineEdit>(janela, "edtUsuario");
    EXPECT_EQ(usuario->text(), TServicoLogin::UsuarioDoSistema());
    // insert() adds at the cursor, so the account name has to go first. The accented letter shows
    // that the upper-casing is not limited to ASCII.
    usuario->clear();
    usuario->insert(QStringLiteral("joão"));
    EXPECT_EQ(usuario->text(), QStringLiteral("JOÃO"));

    // Esc or "Cancelar": nobody logged in.
    fl_Componente<QPushButton>(janela, "SpbCancelar")->click();
    EXPECT_EQ(janela.result(), QDialog::Rejected);
    EXPECT_FALSE(conf.Retorno);

    // One database only: no list.
    TAliasesBanco::Reiniciar();
    TF_Login umaBase(conf);
    // The window must be shown first: isVisible() is false for every child of an unshown window,
    // and the two checks below would then pass for nothing.
    umaBase.show();
    EXPECT_FALSE(fl_Componente<QComboBox>(umaBase, "cmbDominio")->isVisible());
    EXPECT_FALSE(fl_Componente<QLabel>(umaBase, "lblDominio")->isVisible());

    // Esc is "Cancelar".
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The key goes to the name field, as it would while someone types there. sendEvent delivers it
    // before returning and does not take ownership, so the event can live on the stack.
    QApplication::sendEvent(fl_Componente<QLineEdit>(umaBase, "edtUsuario"), &esc);
    // This check proves that the key was handled, since a new QDialog already has Rejected as its
    // result.
    EXPECT_FALSE(umaBase.isVisible());
    EXPECT_EQ(umaBase.result(), QDialog::Rejected);
}

TEST_F(JanelaLoginSemBanco, PreenchimentoDoDesenvolvedorNuncaTrazASenha)
{
    TAliasConexao anexo;
    anexo.Nome = QStringLiteral("QELM2000_ANEXO");
    anexo.Driver = DriverNameFirebird;
    TAliasesBanco::Registrar(anexo);
    BancoSQL.Alias = QStringLiteral("QELM2000");
    // Written before the window is built, because the values are checked straight after the
    // constructor, without show(). The current alias is the default one, so "ANEXO" can be
    // selected only through this file.
    fl_Escrever(pasta.filePath(QStringLiteral("Desenvolvimento.ini")),
                QStringLiteral("[DESENVOLVIMENTO]\nemDesenvolvimento=S\nusuario=fulano\nsenha=segredo\ncliente=ANEXO\n"));

    TF_Login janela(conf);
    EXPECT_TRUE(fl_Componente<QLineEdit>(janela, "edtSenha")->text().isEmpty());
#ifdef NDEBUG
    // With NDEBUG the file has no effect: name and database are what they would be without it.
    EXPECT_EQ(fl_Componente<QLineEdit>(janela, "edtUsuario")->text(), TServicoLogin::UsuarioDoSistema());
    EXPECT_EQ(fl_Componente<QComboBox>(janela, "cmbDominio")->currentText(), QStringLiteral("(Padrao)"));
#else
    // Without NDEBUG the name and the database come from the file, the name in upper case; the
    // password is still left out, as checked above.
    EXPECT_EQ(fl_Componente<QLineEdit>(janela, "edtUsuario")->text(), QStringLiteral("FULANO"));
    EXPECT_EQ(fl_Componente<QComboBox>(janela, "cmbDominio")->currentText(), QStringLiteral("ANEXO"));
#endif
}

// The window over a database reached through the configuration's alias
// QELM2000_TESTE, on every server.
class JanelaLogin : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // tested here before the database is used.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(pasta.isValid());
        Info.Caminho = pasta.path() + QLatin1Char('/');

        aliasTeste = std::make_unique<TAliasBancoTeste>(Banco(), pasta.path());
        dm = std::make_unique<TDM_Geral>();
    }

    void TearDown() override
    {
        // Undoes the registration made by the test that logs on through the rights component; the
        // factory outlives the fixture.
        TFabrica<IJanelaLogin>::Remover();
        ConfAcessos1().Limpar();
        // The data module goes while the test database is still up, before the base class takes it
        // down.
        dm.reset();
        TesteBanco::TearDown();
        TAliasesBanco::Reiniciar();
        InicializarFramework();
        Info.Modulo = QStringLiteral("KOLT");
    }

    // AddUsuario writes the new code back into vo, and SetPassword needs that code, so the order
    // is fixed.
    int CriarUsuario(const QString &nome, const QString &senha)
    {
        TFactoryUsuario usuarios;
        TvoUVE_Usuario vo;
        vo.SetNome(nome);
        vo.SetNome_Completo(QStringLiteral("Usuário ") + nome);
        vo.SetIntruso(QStringLiteral("N"));
        usuarios.AddUsuario(vo);
        usuarios.SetPassword(vo.Codigo_Usuario(), senha);
        return vo.Codigo_Usuario();
    }

    // Module supervisor of this module: every key of it.
    void DarDireitos(int codigo)
    {
        // 199 zeros and then a "1": the digit at position 200, index 199, is the one that grants
        // the supervisor key.
        const QString acessos = QString(199, u'0') + u'1';
        // The integrity value must cover exactly what the insert stores, in this order: code,
        // module, rights and the blocked flag "N". Change one of them and the other has to follow.
        const int crc = GerarCRC({QString::number(codigo), QStringLiteral("KOLT"), acessos, QStringLiteral("N")});
        Banco().Executar(QStringLiteral("insert into UVE_ACESSOS_USUARIO (CODIGO, MODULO, ACESSOS, BLOQUEADO, CRC) "
                                        "values (%1, 'KOLT', '%2', 'N', %3)")
                             .arg(codigo)
                             .arg(acessos)
                             .arg(crc));
    }

    int Contar(const QString &sql) { return Banco().Valor(sql).toInt(); }

    // Declared first and so destroyed last: the folder outlives the alias object that was given
    // its path.
    QTemporaryDir pasta;
    std::unique_ptr<TAliasBancoTeste> aliasTeste;
    std::unique_ptr<TDM_Geral> dm;
};

TEST_P(JanelaLogin, EntraPeloComponenteDeDireitos)
{
    const int gerente = CriarUsuario(QStringLiteral("GERENTE"), QStringLiteral("chave"));
    DarDireitos(gerente);
    CriarUsuario(QStringLiteral("VISITA"), QStringLiteral("chave"));
    // Lets the rights component create this window through the factory, without the test building
    // one itself.
    TFabrica<IJanelaLogin>::RegistrarChamada(&TF_Login::Executar);
    TDialogosTeste dialogos;

    fl_DigitarQuandoAbrir(QStringLiteral("gerente"), QStringLiteral("chave"));
    ASSERT_TRUE(ConfAcessos1().Login());
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(Info.Codigo_Usuario, gerente);
    EXPECT_EQ(Info.Usuario, QStringLiteral("GERENTE"));
    EXPECT_TRUE(ConfAcessos1().Conferir(QStringLiteral("KOLT_USERS_SUPER")));
    // Comparing with exactly 1 catches a missing session row as well as one written twice.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_SESSOES where STATUS = 0 and ID_USUARIO = %1")
                         .arg(gerente)),
              1);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA = 'Entrou no Sistema' "
                                    "and CODIGO_USUARIO = %1")
                         .arg(gerente)),
              1);

    // A user without any key of this module logs on, and is sent away.
    fl_DigitarQuandoAbrir(QStringLiteral("visita"), QStringLiteral("chave"));
    // Name and password are right here, so the window accepts them. The refusal comes afterwards
    // as an exception from Login(), which is why no dialog is recorded.
    const auto recusa = Lancado<ERecusa>([] { ConfAcessos1().Login(); });
    ASSERT_TRUE(recusa.has_value());
    EXPECT_EQ(recusa->Titulo(), QStringLiteral("Acesso Negado!"));
    EXPECT_EQ(recusa->Mensagem(), QStringLiteral("O usuário não tem acesso neste Módulo."));
    EXPECT_FALSE(ConfAcessos1().Retorno);
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

TEST_P(JanelaLogin, SenhasErradasMostramOAvisoEASetimaFechaAJanela)
{
    CriarUsuario(QStringLiteral("JOAO"), QStringLiteral("certa"));
    TDialogosTeste dialogos;
    TConfAcessos conf;
    TF_Login janela(conf);
    janela.show();
    auto *aviso = fl_Componente<QLabel>(janela, "SecretPanel1");
    auto *senha = fl_Componente<QLineEdit>(janela, "edtSenha");

    struct Passo {
        bool visivel;
        QString texto;
        QColor cor;
    };
    // One row per wrong attempt: the first two show no warning, the third to fifth show the hint
    // in black, and the sixth announces the last try in red.
    const Passo passos[] = {
        {false, QString(), QColor()},
        {false, QString(), QColor()},
        {true, TF_Login::TextoDica, Qt::black},
        {true, TF_Login::TextoDica, Qt::black},
        {true, TF_Login::TextoDica, Qt::black},
        {true, TF_Login::TextoUltimaTentativa, Qt::red},
    };
    int tentativa = 0;
    for (const Passo &passo : passos) {
        SCOPED_TRACE(++tentativa);
        fl_Tentar(janela, QStringLiteral("joao"), QStringLiteral("errada"));
        EXPECT_TRUE(janela.isVisible());
        // The rejected password stays in the field, selected, so that typing replaces it.
        EXPECT_EQ(senha->selectedText(), QStringLiteral("errada"));
        EXPECT_EQ(aviso->isVisible(), passo.visivel);
        if (passo.visivel) {
            EXPECT_EQ(aviso->text(), passo.texto);
            EXPECT_EQ(aviso->palette().color(QPalette::WindowText), passo.cor);
        }
    }
    // Each of the six failures gives one message, whether or not the warning label is showing.
    ASSERT_EQ(dialogos.mensagens.size(), 6);
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Usuário ou senha não confere, tente novamente."));

    // The seventh failure closes the window and blocks the user in the database too, where INTRUSO
    // becomes "S".
    fl_Tentar(janela, QStringLiteral("joao"), QStringLiteral("errada"));
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(janela.result(), QDialog::Rejected);
    EXPECT_FALSE(conf.Retorno);
    EXPECT_EQ(dialogos.mensagens.last().texto,
              QStringLiteral("Usuário Bloqueado, Acesso Negado. Entre em contato com o administrador do sistema"));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select INTRUSO from UVE_USUARIOS where NOME = 'JOAO'")).toString(),
              QStringLiteral("S"));
}

TEST_P(JanelaLogin, BaseQueNaoAbreDeixaAJanelaAberta)
{
    TAliasConexao quebrada;
    quebrada.Nome = QStringLiteral("QELM2000_QUEBRADA");
    quebrada.Driver = DriverNameFirebird;
    // Points into the temporary folder at a file that was never created, so opening this database
    // must fail on whichever server the test runs.
    quebrada.Parametros.insert(QStringLiteral("SERVER NAME"), pasta.filePath(QStringLiteral("nao-existe.fdb")));
    TAliasesBanco::Registrar(quebrada);
    CriarUsuario(QStringLiteral("ANA"), QStringLiteral("chave"));
    TDialogosTeste dialogos;
    TConfAcessos conf;
    TF_Login janela(conf);
    janela.show();

    fl_Componente<QComboBox>(janela, "cmbDominio")->setCurrentText(QStringLiteral("QUEBRADA"));
    // The credentials are valid in the test database, so only the chosen alias can make this
    // attempt fail.
    fl_Tentar(janela, QStringLiteral("ana"), QStringLiteral("chave"));
    EXPECT_TRUE(janela.isVisible());
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.last().titulo, QStringLiteral("Login"));

    // Enter is "OK".
    fl_Componente<QComboBox>(janela, "cmbDominio")->setCurrentText(QStringLiteral("TESTE"));
    // Only the password is entered again; the name typed for the failed attempt is still in its
    // field.
    fl_Componente<QLineEdit>(janela, "edtSenha")->setText(QStringLiteral("chave"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(fl_Componente<QLineEdit>(janela, "edtSenha"), &enter);
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    EXPECT_TRUE(conf.Retorno);
    EXPECT_EQ(Info.Usuario, QStringLiteral("ANA"));
}

// Runs every TEST_P of the fixture once for each server in the list, with the server's name as the
// suffix.
INSTANTIATE_TEST_SUITE_P(Servidores, JanelaLogin, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
