/*
 * Checks the login service on each test server: passwords, account states, the personnel register,
 * logon by operating system account or by a prepared session, and the outside authentication
 * service. The ServicoLogin fixture supplies a database behind an alias, a temporary program
 * folder, and helpers that write users and read back sessions, audit rows and refusals. A test
 * prepares rows, parameters or files, calls Entrar or one of the automatic logons, then reads the
 * result, Mensagem and the database. Part of the state is global (Info, the alias list, the
 * registered password dialog), so TearDown resets it. ServicoLoginBases covers the database list
 * and the developer's start values without a database.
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
#include "Dialeto.h"
#include "FactoryUsuario.h"
#include "FuncoesArquivos.h"
#include "FuncoesDatas.h"
#include "Info.h"
#include "Parametros.h"
#include "ServicoLogin.h"
#include "Sessoes.h"
#include "Win1252.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using TResultadoLogin = TServicoLogin::TResultado;
using TAvisoLogin = TServicoLogin::TAviso;

// The four texts are compared letter by letter with what the service reports. This one answers a
// wrong password and leaves the clerk free to try again.
const QString sl_MensagemSenha = QStringLiteral("Usuário ou senha não confere, tente novamente.");
// Shown by the try that blocks the account, the seventh wrong one. Later tries on the blocked
// account get the next text instead.
const QString sl_MensagemBloqueio =
    QStringLiteral("Usuário Bloqueado, Acesso Negado. Entre em contato com o administrador do sistema");
const QString sl_MensagemBloqueado = QStringLiteral(
    "ACESSO NEGADO! O usuário está Bloqueado ou Inativado, entre em contato com o administrador do sistema!");
// Serves two cases with different results: status R ends the program, while an employee whom the
// personnel register keeps out today may stay in the login window. The carriage return is part of
// the text.
const QString sl_MensagemRH = QStringLiteral(
    "Seu acesso foi bloqueado por controles do RH, \rfavor entrar em contato com o supervisor de acessos ao sistema");

// Replaces the whole file, so a test can write the same name again with other contents. A failed
// ASSERT_TRUE leaves only this helper; the calling test goes on with the failure recorded.
void sl_Escrever(const QString &arquivo, const QString &texto)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texto.toUtf8());
}


// The outside authentication stand-in, built beside the program.
QString sl_BibliotecaAutenticacao()
{
    // The path starts from the test program's own folder, not the current directory. Tests copy
    // the library into the temporary folder, since that is where the service looks for it.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../../src/app/libkorvane_auth.so"));
}

} // namespace


// The login over a database reached through an alias of the configuration
// (QELM2000_TESTE), as the program reaches it; the built-in alias QELM2000
// is the list's other entry.
class ServicoLogin : public TesteBanco
{
protected:
    // A fatal failure in the base SetUp only returns from that method, so it is asked about here
    // before anything uses the database. The alias is set up before TDM_Geral is made, and
    // Info.Caminho ends in a slash because file names are appended to it.
    void SetUp() override
    {
        TesteBanco::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(pasta.isValid());
        Info.Caminho = pasta.path() + QLatin1Char('/');

        aliasTeste = std::make_unique<TAliasBancoTeste>(Banco(), pasta.path());
        dm = std::make_unique<TDM_Geral>();
    }

    // TDM_Geral goes while the database is still there. The password dialog is removed because a
    // test registers a lambda that refers to its own local variables, which are gone by now. The
    // module is set last, so nothing InicializarFramework leaves in it reaches the next test.
    void TearDown() override
    {
        dm.reset();
        TesteBanco::TearDown();
        TFabrica<ITrocaSenha>::Remover();
        TAliasesBanco::Reiniciar();
        InicializarFramework();
        Info.Modulo = QStringLiteral("KOLT");
    }

    // A user of the program with a password (none when empty).
    int CriarUsuario(const QString &nome, const QString &senha, const QString &intruso = QStringLiteral("N"))
    {
        TFactoryUsuario usuarios;
        TvoUVE_Usuario vo;
        vo.SetNome(nome);
        vo.SetNome_Completo(QStringLiteral("Usuário ") + nome);
        vo.SetIntruso(intruso);
        usuarios.AddUsuario(vo);
        // AddUsuario puts the new code into vo, which is why the password can be stored only
        // afterwards. An empty password stores none, for users who log on by another way.
        if (!senha.isEmpty())
            usuarios.SetPassword(vo.Codigo_Usuario(), senha);
        return vo.Codigo_Usuario();
    }

    // A support user: the program never makes one, the maker's tools do.
    int CriarSuporte(int codigo, const QString &nome, const QString &senha)
    {
        // A plain insert, so the code is the caller's choice and no integrity value is written
        // with the row. SetPassword needs the row to exist and therefore comes second; the user
        // can then log on like any other.
        Banco().Executar(QStringLiteral("insert into UVE_USUARIOS (CODIGO_USUARIO, NOME, NOME_COMPLETO, INTRUSO) "
                                        "values (%1, '%2', 'Suporte', 'N')")
                             .arg(codigo)
                             .arg(nome));
        TFactoryUsuario().SetPassword(codigo, senha);
        return codigo;
    }

    // Changes a column of the user's row and, unless adulterar, writes the
    // row's integrity value again, as the programs of the suite do.
    void AlterarUsuario(int codigo, const QString &coluna, const QVariant &valor, bool adulterar = false)
    {
        // The column name is put into the text because only values can be bound. Without the final
        // SetCRC the stored integrity value no longer fits the row, which is exactly what the
        // tampering case wants.
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("update UVE_USUARIOS set %1 = :V where CODIGO_USUARIO = :C").arg(coluna));
        consulta.Vincular(QStringLiteral("V"), valor);
        consulta.Vincular(QStringLiteral("C"), codigo);
        consulta.Executar();
        if (!adulterar)
            TFactoryUsuario().SetCRC(codigo);
    }

    // The code is compared first, so a user that was not found does not pass as a valid row.
    bool LinhaValida(int codigo)
    {
        TFactoryUsuario usuarios;
        TvoUVE_Usuario vo;
        usuarios.FindUsuarioByCodigo(codigo, vo);
        return vo.Codigo_Usuario() == codigo && usuarios.VerificarCRC(vo);
    }

    // A null column or a missing row reads as an empty string.
    QString Coluna(const QString &coluna, int codigo)
    {
        return Banco()
            .Valor(QStringLiteral("select %1 from UVE_USUARIOS where CODIGO_USUARIO = %2").arg(coluna).arg(codigo))
            .toString();
    }

    // Reads the first value of a query as a number, 0 when there is none. Besides counts, the
    // tests use it for a session's STATUS and for a user's code.
    int Contar(const QString &sql) { return Banco().Valor(sql).toInt(); }

    // In UVE_SESSOES, STATUS 0 is an open session and 1 a closed one; -1 is a session prepared by
    // another program and not yet taken over.
    int SessoesAbertas() { return Contar(QStringLiteral("select count(*) from UVE_SESSOES where STATUS = 0")); }

    int Auditorias(const QString &texto, int codigo)
    {
        return Contar(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA = '%1' "
                                     "and CODIGO_USUARIO = %2")
                          .arg(texto)
                          .arg(codigo));
    }

    // Refusals of the failed-login log of a kind (any kind when empty).
    int Recusas(const QString &login, const QString &tipo)
    {
        // The table may not exist in the database yet, and a select on it would then fail. No
        // table simply means no refusals.
        if (!ExisteTabelaErros())
            return 0;
        return Contar(QStringLiteral("select count(*) from UVE_ERRO_LOGIN where LOGIN_NAME = '%1' "
                                     "and TP_ERRO = '%2'")
                          .arg(login, tipo));
    }

    bool ExisteTabelaErros()
    {
        // Each server has its own catalogue, and they store unquoted names differently: PostgreSQL
        // in small letters, Firebird in capitals. The name searched for has to follow that.
        return Contar(Postgres() ? QStringLiteral("select count(*) from pg_tables where tablename = 'uve_erro_login'")
                                 : QStringLiteral("select count(*) from rdb$relations "
                                                  "where rdb$relation_name = 'UVE_ERRO_LOGIN'"))
            > 0;
    }

    // A login without a row counts as 0, so the result is the same whether the service resets the
    // count or deletes the row.
    int Tentativas(const QString &login)
    {
        return Contar(QStringLiteral("select coalesce(max(TENTATIVAS), 0) from UVE_TENTATIVAS_LOGIN "
                                     "where LOGIN_NAME = '%1'")
                          .arg(login));
    }

    void DefinirParametro(const QString &codigo, const QString &valor)
    {
        // NovoParametro returns false when it creates nothing, as when the parameter is already
        // there; the value is then overwritten. This lets a test set the same parameter twice, as
        // the domain test does with LOGONDM.
        if (!NovoParametro(QStringLiteral("UVEZ"), codigo, codigo, QStringLiteral("C"), 60, 0, valor,
                           QStringLiteral("S"), QString(), QString(), QString(), QString()))
            ParametroGrava(QStringLiteral("UVEZ"), codigo, valor);
    }

    // Members are destroyed in reverse order, so the folder declared first outlives the alias and
    // the data module that were set up with it.
    QTemporaryDir pasta;
    std::unique_ptr<TAliasBancoTeste> aliasTeste;
    std::unique_ptr<TDM_Geral> dm;
    TConfAcessos conf;
};

TEST_P(ServicoLogin, SeteSenhasErradasBloqueiamMesmoDepoisDeReiniciar)
{
    const int codigo = CriarUsuario(QStringLiteral("JOAO"), QStringLiteral("certa"));
    TDialogosTeste dialogos;
    // Held by pointer so that it can be replaced in the middle of the test, which stands for
    // starting the program again.
    auto servico = std::make_unique<TServicoLogin>(conf);

    // The warning expected after each of the first six wrong tries: none for 1 and 2, the hint for
    // 3 to 5, and the last chance at 6. Try number n is entry n - 1.
    const TAvisoLogin avisos[] = {TAvisoLogin::Nenhum, TAvisoLogin::Nenhum, TAvisoLogin::Dica,
                                  TAvisoLogin::Dica,   TAvisoLogin::Dica,   TAvisoLogin::UltimaTentativa};
    for (int tentativa = 1; tentativa <= 6; ++tentativa) {
        SCOPED_TRACE(tentativa);
        if (tentativa == 4) {
            // The program is started again, and another name is typed in
            // between: the count goes on.
            servico = std::make_unique<TServicoLogin>(conf);
            // A wrong try under another name between two of joao's. Had it touched his count, the
            // check at the end of this turn would not find 4.
            EXPECT_EQ(servico->Entrar(QStringLiteral("TESTE"), QStringLiteral("maria"), QStringLiteral("x")),
                      TResultadoLogin::SenhaErrada);
        }
        EXPECT_EQ(servico->Entrar(QStringLiteral("TESTE"), QStringLiteral("joao"), QStringLiteral("errada")),
                  TResultadoLogin::SenhaErrada);
        EXPECT_EQ(servico->Aviso(), avisos[tentativa - 1]);
        ASSERT_FALSE(servico->Mensagem().Texto.isEmpty());
        EXPECT_EQ(servico->Mensagem().Titulo, QStringLiteral("Login"));
        EXPECT_EQ(servico->Mensagem().Texto, sl_MensagemSenha);
        // The count is kept in the database under the name in capitals, although it is typed in
        // small letters.
        EXPECT_EQ(Tentativas(QStringLiteral("JOAO")), tentativa);
    }
    EXPECT_EQ(Coluna(QStringLiteral("INTRUSO"), codigo), QStringLiteral("N"));

    // The seventh wrong try blocks the account at once and ends the program, without waiting for
    // an eighth.
    EXPECT_EQ(servico->Entrar(QStringLiteral("TESTE"), QStringLiteral("joao"), QStringLiteral("errada")),
              TResultadoLogin::Encerrar);
    EXPECT_EQ(servico->Mensagem().Texto, sl_MensagemBloqueio);
    EXPECT_EQ(servico->Mensagem().Icone, IDialogos::TIcone::Erro);
    EXPECT_EQ(Coluna(QStringLiteral("INTRUSO"), codigo), QStringLiteral("S"));
    // Blocking changes a column, so the integrity value has to be written again. Otherwise the
    // next try would be refused for tampering and not for being blocked.
    EXPECT_TRUE(LinhaValida(codigo));
    EXPECT_EQ(Auditorias(QStringLiteral("Usuario Bloqueado"), codigo), 1);
    // The blocking try is logged as a wrong password too, hence 7. The count itself goes back to
    // 0, since from here on the status keeps the user out.
    EXPECT_EQ(Recusas(QStringLiteral("JOAO"), QStringLiteral("USUARIO/SENHA")), 7);
    EXPECT_EQ(Tentativas(QStringLiteral("JOAO")), 0);
    EXPECT_EQ(Info.Codigo_Usuario, 0);

    // Blocked: even the right password is refused.
    EXPECT_EQ(servico->Entrar(QStringLiteral("TESTE"), QStringLiteral("joao"), QStringLiteral("certa")),
              TResultadoLogin::Encerrar);
    EXPECT_EQ(servico->Mensagem().Texto, sl_MensagemBloqueado);
    // The refusal has a kind of its own now, and the right password makes no difference.
    EXPECT_EQ(Recusas(QStringLiteral("JOAO"), QStringLiteral("BLOQUEADO/INATIVO")), 1);
    EXPECT_EQ(SessoesAbertas(), 0);
    EXPECT_FALSE(conf.Retorno);
}

TEST_P(ServicoLogin, EntrarGravaSessaoAuditoriaEUltimoAcesso)
{
    // The quote in the password would break any SQL text it were pasted into.
    const int codigo = CriarUsuario(QStringLiteral("ANA"), QStringLiteral("segredo'1"));
    TDialogosTeste dialogos;
    TServicoLogin servico(conf);

    // Differs from the password only in its capital S: logins ignore letter case, passwords do
    // not. The failure also leaves a count of 1, so the later check for 0 shows that a good logon
    // clears it.
    ASSERT_EQ(servico.Entrar(QStringLiteral("TESTE"), QStringLiteral("ana"), QStringLiteral("Segredo'1")),
              TResultadoLogin::SenhaErrada);
    // Spaces around the typed login are ignored.
    ASSERT_EQ(servico.Entrar(QStringLiteral("TESTE"), QStringLiteral(" ana "), QStringLiteral("segredo'1")),
              TResultadoLogin::Entrou);
    EXPECT_TRUE(conf.Retorno);
    EXPECT_TRUE(servico.Mensagem().Texto.isEmpty());
    EXPECT_EQ(Info.Codigo_Usuario, codigo);
    EXPECT_EQ(Info.Usuario, QStringLiteral("ANA"));
    EXPECT_EQ(Info.NomeUsuario, QStringLiteral("Usuário ANA"));
    EXPECT_FALSE(Info.SysAdmin);
    // The clerk chooses TESTE, and the service turns it into the full alias QELM2000_TESTE.
    EXPECT_EQ(BancoSQL.Alias, QStringLiteral("QELM2000_TESTE"));
    EXPECT_EQ(Tentativas(QStringLiteral("ANA")), 0);

    // -1 stands for no session. The number is kept to see what becomes of this session at the
    // second logon.
    const int primeira = Sessoes().IdSessao();
    ASSERT_NE(primeira, -1);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_SESSOES where STATUS = 0 and ID_SESSAO = %1 "
                                    "and ID_USUARIO = %2 and MODULO = 'KOLT'")
                         .arg(primeira)
                         .arg(codigo)),
              1);
    EXPECT_EQ(Auditorias(QStringLiteral("Entrou no Sistema"), codigo), 1);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_USUARIOS_LOG_ACESSO where ID_USUARIO = %1 "
                                    "and DATA_ULTIMO_ACESSO is not null")
                         .arg(codigo)),
              1);

    // Again: the first session is closed, the last access rewritten.
    ASSERT_EQ(servico.Entrar(QStringLiteral("TESTE"), QStringLiteral("ana"), QStringLiteral("segredo'1")),
              TResultadoLogin::Entrou);
    EXPECT_NE(Sessoes().IdSessao(), primeira);
    EXPECT_EQ(Contar(QStringLiteral("select STATUS from UVE_SESSOES where ID_SESSAO = %1").arg(primeira)), 1);
    EXPECT_EQ(SessoesAbertas(), 1);
    EXPECT_EQ(Auditorias(QStringLiteral("Entrou no Sistema"), codigo), 2);
    // The second logon updates the user's row instead of adding another. Only ANA has entered, so
    // one row is the whole table.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_USUARIOS_LOG_ACESSO")), 1);
}

TEST_P(ServicoLogin, SenhaDoFormatoAntigoESubstituidaAoEntrar)
{
    // Created without a password, so the old form can be put into the column directly.
    // AlterarUsuario renews the integrity value as well, or the logon would be refused for that.
    const int codigo = CriarUsuario(QStringLiteral("BETO"), QString());
    AlterarUsuario(codigo, QStringLiteral("SENHA"), QString::number(Criptografar(QStringLiteral("antiga"))));
    TDialogosTeste dialogos;
    TServicoLogin servico(conf);

    ASSERT_EQ(servico.Entrar(QStringLiteral("TESTE"), QStringLiteral("beto"), QStringLiteral("antiga")),
              TResultadoLogin::Entrou);
    // The logon itself replaces the stored value, without asking the user. The new one must accept
    // the same password, and the row must be valid again after the change.
    const QString senha = Coluna(QStringLiteral("SENHA"), codigo);
    EXPECT_TRUE(senha.startsWith(QStringLiteral("pbkdf2-sha256$")));
    EXPECT_TRUE(ChecarSenhaArmazenada(QStringLiteral("antiga"), senha));
    EXPECT_TRUE(LinhaValida(codigo));
}

TEST_P(ServicoLogin, EstadoOuIntegridadeDoUsuarioRecusamEEncerram)
{
    // The estado field serves twice: it is the status written to the user and the one expected in
    // the refusal log.
    struct Caso {
        const char *nome;
        QString estado;
        bool adulterar;
        QString tipo;
        QString mensagem;
    };
    const Caso casos[] = {
        {"BLOQUEADO", QStringLiteral("S"), false, QStringLiteral("BLOQUEADO/INATIVO"), sl_MensagemBloqueado},
        {"INATIVO", QStringLiteral("I"), false, QStringLiteral("BLOQUEADO/INATIVO"), sl_MensagemBloqueado},
        {"PESSOAL", QStringLiteral("R"), false, QStringLiteral("RH"), sl_MensagemRH},
        {"ADULTERADO", QStringLiteral("N"), true, QStringLiteral("CRC"),
         QStringLiteral("Violação de Acesso Detectado, Acesso Negado.")},
    };
    TDialogosTeste dialogos;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString nome = QString::fromLatin1(caso.nome);
        const int codigo = CriarUsuario(nome, QStringLiteral("certa"));
        if (caso.adulterar)
            AlterarUsuario(codigo, QStringLiteral("NOME_COMPLETO"), QStringLiteral("Outro nome"), true);
        else
            AlterarUsuario(codigo, QStringLiteral("INTRUSO"), caso.estado);

        TServicoLogin servico(conf);
        EXPECT_EQ(servico.Entrar(QStringLiteral("TESTE"), nome, QStringLiteral("certa")), TResultadoLogin::Encerrar);
        ASSERT_FALSE(servico.Mensagem().Texto.isEmpty());
        EXPECT_EQ(servico.Mensagem().Titulo, QStringLiteral("Login"));
        EXPECT_EQ(servico.Mensagem().Texto, caso.mensagem);
        // The log keeps the status and the user's code along with the kind, and the log table
        // exists by now because the refusal has just been written.
        EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_ERRO_LOGIN where LOGIN_NAME = '%1' "
                                        "and TP_ERRO = '%2' and INTRUSO = '%3' and ID_USUARIO = %4")
                             .arg(nome, caso.tipo, caso.estado)
                             .arg(codigo)),
                  1);
    }
    EXPECT_EQ(SessoesAbertas(), 0);
    EXPECT_FALSE(conf.Retorno);
}

TEST_P(ServicoLogin, TrocaDeSenhaForcadaAntesDeEntrar)
{
    // Status F means the password has to be changed before the user may enter.
    const int codigo = CriarUsuario(QStringLiteral("CLARA"), QStringLiteral("provisoria"), QStringLiteral("F"));
    TDialogosTeste dialogos;
    QList<int> pedidas;
    bool aceitar = false;
    // Stands in for the change dialog: it notes which user it was opened for and answers with the
    // current value of aceitar, captured by reference so the test can change the answer later. It
    // changes no password, so the user keeps status F.
    TFabrica<ITrocaSenha>::RegistrarChamada([&](int usuario) {
        pedidas.append(usuario);
        return aceitar;
    });

    // The clerk gives up the change: the program ends.
    TServicoLogin servico(conf);
    EXPECT_EQ(servico.Entrar(QStringLiteral("TESTE"), QStringLiteral("clara"), QStringLiteral("provisoria")),
              TResultadoLogin::Encerrar);
    // The dialog was opened once, for this user, after the password had been accepted.
    EXPECT_EQ(pedidas, QList<int>({codigo}));
    EXPECT_EQ(Recusas(QStringLiteral("CLARA"), QStringLiteral("FORCAR TROCA SENHA")), 1);
    EXPECT_EQ(SessoesAbertas(), 0);

    // A wrong password never gets to the change.
    EXPECT_EQ(servico.Entrar(QStringLiteral("TESTE"), QStringLiteral("clara"), QStringLiteral("outra")),
              TResultadoLogin::SenhaErrada);
    // Still one call: the password is checked before the dialog opens.
    EXPECT_EQ(pedidas.size(), 1);

    aceitar = true;
    // The same password is typed, and the service goes by the dialog's answer alone. Since F was
    // never taken away, the dialog has to open again.
    EXPECT_EQ(servico.Entrar(QStringLiteral("TESTE"), QStringLiteral("clara"), QStringLiteral("provisoria")),
              TResultadoLogin::Entrou);
    EXPECT_EQ(pedidas.size(), 2);

    // The administrator of a new database has no password yet: whatever is
    // typed, he sets one first.
    pedidas.clear();
    EXPECT_EQ(servico.Entrar(QStringLiteral("TESTE"), QStringLiteral("administrador"), QString()),
              TResultadoLogin::Entrou);
    // User 1 is sent to the dialog with nothing typed, and enters because aceitar is still true.
    EXPECT_EQ(pedidas, QList<int>({1}));
    EXPECT_EQ(Info.Usuario, QStringLiteral("ADMINISTRADOR"));

    // Without a change dialog the change counts as given up.
    TFabrica<ITrocaSenha>::Remover();
    EXPECT_EQ(servico.Entrar(QStringLiteral("TESTE"), QStringLiteral("administrador"), QString()),
              TResultadoLogin::Encerrar);
    EXPECT_TRUE(servico.Mensagem().Texto.isEmpty());   // given up: nothing to tell
}

TEST_P(ServicoLogin, FuncionarioImpedidoHojeNaoEntra)
{
    const int codigo = CriarUsuario(QStringLiteral("PAULO"), QStringLiteral("certa"));
    // Switches on the link between login and personnel register. The user is tied to employee 10
    // through CHAPA, and the cases below change only that employee's records.
    DefinirParametro(QStringLiteral("VINCLOGC"), QStringLiteral("S"));
    Banco().Executar(QStringLiteral("insert into HUL_CADASTRO_FUNCIONARIOS (C000, C001) values (10, 'Paulo')"));
    Banco().Executar(
        QStringLiteral("insert into UVE_USUARIO_COMPLEMENTO (CODIGO_USUARIO, CHAPA) values (%1, 10)").arg(codigo));

    // The server's clock is read through the client row.
    Banco().Executar(QStringLiteral("insert into UVE_CLIENTES (NOME) values ('Prefeitura de Vila Serena')"));
    // Dates are counted from the server's day, the one the service goes by, so the test does not
    // depend on the test computer having the same date.
    const QDate hoje = ServerNow().date();
    // Gives a quoted SQL literal at midnight, that many days from today: dia(-1) is yesterday and
    // dia(1) tomorrow.
    const auto dia = [&](int dias) {
        return QStringLiteral("'%1 00:00:00'").arg(hoje.addDays(dias).toString(QStringLiteral("yyyy-MM-dd")));
    };
    // Takes away whatever the previous case left, so each case has a single reason. Vacation
    // parcels go before the vacations they belong to.
    const QStringList limpar = {
        QStringLiteral("update HUL_CADASTRO_FUNCIONARIOS set MORTO = null, C012 = null"),
        QStringLiteral("delete from HUL_FERIAS_PARCELAS"),
        QStringLiteral("delete from HUL_FERIAS"),
        QStringLiteral("delete from HUL_LANCAMENTOS"),
        QStringLiteral("delete from HUL_AFASTAMENTOS"),
    };
    struct Caso {
        const char *nome;
        QStringList sql;
        bool impedido;
    };
    // Five reasons keep the employee out: death, a dismissal date in the past, a vacation parcel
    // from yesterday to tomorrow, an absence of kind 2 today, and a leave without a return date.
    // The last case has the same kinds of records but lets him in: the parcel ended yesterday, the
    // absence is of kind 3, and the leave ended two days ago.
    const Caso casos[] = {
        {"morto", {QStringLiteral("update HUL_CADASTRO_FUNCIONARIOS set MORTO = 'S'")}, true},
        {"demitido", {QStringLiteral("update HUL_CADASTRO_FUNCIONARIOS set C012 = %1").arg(dia(-30))}, true},
        {"em ferias",
         {QStringLiteral("insert into HUL_FERIAS (REFERENCIAL, CHAPA) values (1, 10)"),
          QStringLiteral("insert into HUL_FERIAS_PARCELAS values (1, 1, %1, %2, 0)").arg(dia(-1), dia(1))},
         true},
        {"falta o dia", {QStringLiteral("insert into HUL_LANCAMENTOS values (1, 10, 2, %1)").arg(dia(0))}, true},
        {"afastado sem retorno", {QStringLiteral("insert into HUL_AFASTAMENTOS values (1, 10, %1, null)").arg(dia(-5))},
         true},
        // Vacation that ended, an absence kind that does not count, a leave
        // that ended: he may work.
        {"liberado",
         {QStringLiteral("insert into HUL_FERIAS (REFERENCIAL, CHAPA) values (1, 10)"),
          QStringLiteral("insert into HUL_FERIAS_PARCELAS values (1, 1, %1, %2, 0)").arg(dia(-20), dia(-1)),
          QStringLiteral("insert into HUL_LANCAMENTOS values (1, 10, 3, %1)").arg(dia(0)),
          QStringLiteral("insert into HUL_AFASTAMENTOS values (1, 10, %1, %2)").arg(dia(-9), dia(-2))},
         false},
    };
    TDialogosTeste dialogos;
    TServicoLogin servico(conf);
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        for (const QString &sql : limpar + caso.sql)
            Banco().Executar(sql);
        dialogos.mensagens.clear();
        const TResultadoLogin resultado =
            servico.Entrar(QStringLiteral("TESTE"), QStringLiteral("paulo"), QStringLiteral("certa"));
        if (caso.impedido) {
            // The login window stays open, and the text comes back through Mensagem with a warning
            // icon; the service shows no dialog itself.
            EXPECT_EQ(resultado, TResultadoLogin::Permanecer);
            EXPECT_TRUE(dialogos.mensagens.isEmpty());
            EXPECT_EQ(servico.Mensagem().Texto, sl_MensagemRH);
            EXPECT_EQ(servico.Mensagem().Icone, IDialogos::TIcone::Aviso);
        } else {
            EXPECT_EQ(resultado, TResultadoLogin::Entrou);
            EXPECT_TRUE(servico.Mensagem().Texto.isEmpty());
        }
    }
    // One refusal for each of the five cases that keep him out, none for the last.
    EXPECT_EQ(Recusas(QStringLiteral("PAULO"), QStringLiteral("RH")), 5);
}

TEST_P(ServicoLogin, SuporteQueAtendePorDoisNomesBloqueiaNaSetima)
{
    // The support user answers to his full name and to his bare name: the
    // tries of both count for him, and the seventh blocks him.
    const int codigo = CriarSuporte(60, QStringLiteral("KORVANE.LIA"), QStringLiteral("certa"));
    TDialogosTeste dialogos;
    TServicoLogin servico(conf);
    for (int tentativa = 1; tentativa <= 6; ++tentativa) {
        SCOPED_TRACE(tentativa);
        // Odd tries use the bare name, even ones the full name. Counted apart they would reach
        // three each; counted together they stand at six.
        const QString digitado = tentativa % 2 ? QStringLiteral("lia") : QStringLiteral("korvane.lia");
        EXPECT_EQ(servico.Entrar(QStringLiteral("TESTE"), digitado, QStringLiteral("errada")),
                  TResultadoLogin::SenhaErrada);
        EXPECT_EQ(Tentativas(QStringLiteral("KORVANE.LIA")), tentativa);
    }
    EXPECT_EQ(servico.Entrar(QStringLiteral("TESTE"), QStringLiteral("lia"), QStringLiteral("errada")),
              TResultadoLogin::Encerrar);
    EXPECT_EQ(servico.Mensagem().Texto, sl_MensagemBloqueio);
    EXPECT_EQ(Coluna(QStringLiteral("INTRUSO"), codigo), QStringLiteral("S"));
    // Nothing was ever counted under the bare name: the service finds the account first and counts
    // under its stored name.
    EXPECT_EQ(Tentativas(QStringLiteral("LIA")), 0);

    // A name that stands for nobody is counted as typed.
    EXPECT_EQ(servico.Entrar(QStringLiteral("TESTE"), QStringLiteral("ninguem"), QStringLiteral("x")),
              TResultadoLogin::SenhaErrada);
    EXPECT_EQ(Tentativas(QStringLiteral("NINGUEM")), 1);

    // A good logon by the bare name clears the count kept for the account.
    const int outro = CriarSuporte(61, QStringLiteral("KORVANE.RUI"), QStringLiteral("certa"));
    // Leaves a count of 1 under the full name, so the next logon has something to clear.
    EXPECT_EQ(servico.Entrar(QStringLiteral("TESTE"), QStringLiteral("korvane.rui"), QStringLiteral("errada")),
              TResultadoLogin::SenhaErrada);
    EXPECT_EQ(servico.Entrar(QStringLiteral("TESTE"), QStringLiteral("rui"), QStringLiteral("certa")),
              TResultadoLogin::Entrou);
    // The bare name led to the account KORVANE.RUI, whose count is now gone.
    EXPECT_EQ(Info.Codigo_Usuario, outro);
    EXPECT_EQ(Tentativas(QStringLiteral("KORVANE.RUI")), 0);
}

TEST_P(ServicoLogin, NomeNaoDispensaOControleDoPessoal)
{
    // Whether the personnel register is asked depends on the stored link to
    // an employee, never on the login name.
    DefinirParametro(QStringLiteral("VINCLOGC"), QStringLiteral("S"));
    Banco().Executar(QStringLiteral("insert into HUL_CADASTRO_FUNCIONARIOS (C000, C001, MORTO) values (20, 'X', 'S')"));
    CriarSuporte(62, QStringLiteral("KORVANE.TEO"), QStringLiteral("certa"));
    // Two names that might be expected to get special treatment: the built-in administrator and a
    // support user.
    const QString nomes[] = {QStringLiteral("ADMINISTRADOR"), QStringLiteral("KORVANE.TEO")};
    TDialogosTeste dialogos;
    TServicoLogin servico(conf);
    for (const QString &nome : nomes) {
        SCOPED_TRACE(qPrintable(nome));
        // Reads the code by name, since the administrator is not created by this test.
        const int codigo = Contar(QStringLiteral("select CODIGO_USUARIO from UVE_USUARIOS where NOME = '%1'").arg(nome));
        // The administrator of a new database has no password and would be sent to the change
        // dialog. With a password and status N both users reach the personnel check.
        TFactoryUsuario().SetPassword(codigo, QStringLiteral("certa"));
        AlterarUsuario(codigo, QStringLiteral("INTRUSO"), QStringLiteral("N"));
        Banco().Executar(
            QStringLiteral("insert into UVE_USUARIO_COMPLEMENTO (CODIGO_USUARIO, CHAPA) values (%1, 20)").arg(codigo));
        dialogos.mensagens.clear();
        // Employee 20 is marked as dead, so the link is enough to keep either user out.
        EXPECT_EQ(servico.Entrar(QStringLiteral("TESTE"), nome, QStringLiteral("certa")), TResultadoLogin::Permanecer);
        EXPECT_TRUE(dialogos.mensagens.isEmpty());
        EXPECT_EQ(servico.Mensagem().Texto, sl_MensagemRH);

        // Without the link he is no employee and enters.
        Banco().Executar(QStringLiteral("delete from UVE_USUARIO_COMPLEMENTO where CODIGO_USUARIO = %1").arg(codigo));
        // The same user with the same password, now without the link: the parameter is still on,
        // but there is no employee to look up.
        EXPECT_EQ(servico.Entrar(QStringLiteral("TESTE"), nome, QStringLiteral("certa")), TResultadoLogin::Entrou);
    }
}

TEST_P(ServicoLogin, LogonPelaContaDoSistemaOperacional)
{
    // The name depends on the machine the tests run on. It has to fit the login column, or the
    // test could not create the user.
    const QString nome = TServicoLogin::UsuarioDoSistema();
    ASSERT_FALSE(nome.isEmpty());
    ASSERT_LE(nome.size(), MaximoNomeUsuario);
    TDialogosTeste dialogos;
    TServicoLogin servico(conf);

    DefinirParametro(QStringLiteral("LOGONDM"), QStringLiteral("OUTRO.DOMINIO"));
    // A value in LOGONDM is what selects the logon by domain.
    EXPECT_EQ(servico.LogonAutomatico(), TServicoLogin::TLogonAutomatico::Dominio);
    EXPECT_EQ(servico.AutoLogon_Dominio(), TResultadoLogin::Encerrar);
    EXPECT_EQ(servico.Mensagem().Texto,
              QStringLiteral("O domínio (%1) não está configurado no sistema.\nPara continuar, configure o parâmetro "
                             "\"LOGONDM\" dentro do UVEZ informando o nome do domínio.")
                  .arg(Info.NomeComputador));

    // A local account's domain is the computer.
    DefinirParametro(QStringLiteral("LOGONDM"), Info.NomeComputador.toLower());
    // The parameter now holds the computer's name in small letters and is accepted, so letter case
    // does not matter. The logon gets one step further and fails on the user instead.
    const QString naoCadastrado = QStringLiteral("Usuário (%1) não cadastrado no sistema QELM.").arg(nome);
    EXPECT_EQ(servico.AutoLogon_Dominio(), TResultadoLogin::Encerrar);
    EXPECT_EQ(servico.Mensagem().Texto, naoCadastrado);

    // Only the exact name counts: not the support user of the same name.
    if (nome.size() + 8 <= MaximoNomeUsuario) {
        TvoUVE_Usuario suporte;
        // The row gets a correct integrity value, computed from the same fields, so a refusal can
        // only come from the name. The 8 in the condition is the length of "KORVANE.", and the
        // step is left out where the longer name would not fit.
        suporte.SetCodigo_Usuario(50);
        suporte.SetNome(QStringLiteral("KORVANE.") + nome);
        suporte.SetNome_Completo(QStringLiteral("Suporte"));
        suporte.SetIntruso(QStringLiteral("N"));
        Banco().Executar(QStringLiteral("insert into UVE_USUARIOS values (50, '%1', 'Suporte', null, 'N', %2)")
                             .arg(suporte.Nome())
                             .arg(GerarCRC(TFactoryUsuario::CamposCRC(suporte))));
        EXPECT_EQ(servico.AutoLogon_Dominio(), TResultadoLogin::Encerrar);
        EXPECT_EQ(servico.Mensagem().Texto, naoCadastrado);
        Banco().Executar(QStringLiteral("delete from UVE_USUARIOS where CODIGO_USUARIO = 50"));
    }

    // A row without a code is nobody's: refused, not left waiting.
    const int codigo = CriarUsuario(nome, QString());
    Banco().Executar(QStringLiteral("update UVE_USUARIOS set CODIGO_USUARIO = 0 where CODIGO_USUARIO = %1").arg(codigo));
    EXPECT_EQ(servico.AutoLogon_Dominio(), TResultadoLogin::Encerrar);
    EXPECT_EQ(servico.Mensagem().Texto, naoCadastrado);
    EXPECT_EQ(SessoesAbertas(), 0);

    Banco().Executar(QStringLiteral("update UVE_USUARIOS set CODIGO_USUARIO = %1 where CODIGO_USUARIO = 0").arg(codigo));
    EXPECT_EQ(servico.AutoLogon_Dominio(), TResultadoLogin::Entrou);
    EXPECT_TRUE(servico.Mensagem().Texto.isEmpty());
    EXPECT_TRUE(conf.Retorno);
    EXPECT_EQ(Info.Codigo_Usuario, codigo);
    EXPECT_EQ(Info.Usuario, nome);
    EXPECT_EQ(SessoesAbertas(), 1);
    EXPECT_EQ(Auditorias(QStringLiteral("Entrou no Sistema"), codigo), 1);

    // A blocked account is refused like a password logon.
    AlterarUsuario(codigo, QStringLiteral("INTRUSO"), QStringLiteral("S"));
    // Knowing the account from the operating system does not replace the check of its status.
    EXPECT_EQ(servico.AutoLogon_Dominio(), TResultadoLogin::Encerrar);
    EXPECT_EQ(servico.Mensagem().Texto, sl_MensagemBloqueado);
}

TEST_P(ServicoLogin, LogonNaSessaoPreparadaPorOutroPrograma)
{
    // A second module, so that a session can be prepared for a module other than this program's.
    Banco().Executar(QStringLiteral("insert into UVE_MODULOS (MODULO, NOME_MODULO, VERSAO) values ('XPTO', 'Outro', '1')"));
    const int carlos = CriarUsuario(QStringLiteral("CARLOS"), QStringLiteral("x"));
    const int dora = CriarUsuario(QStringLiteral("DORA"), QStringLiteral("x"));
    AlterarUsuario(dora, QStringLiteral("INTRUSO"), QStringLiteral("S"));
    // A session is accepted only from the computer it was prepared on, so the valid cases need the
    // address the service itself will find.
    const QString ip = IpDoCliente();

    struct Caso {
        const char *nome;
        int usuario;
        QString modulo;
        QString ip;
        int status;
        int horas;
        QString mensagem;
    };
    const QString invalida = QStringLiteral("Sessão Invalida");
    // A session is taken over only if it is for this module and this address, still waiting (-1)
    // and seen recently: one hour ago passes, four hours ago does not. All these faults give the
    // same text; a blocked user gets the text of the password logon. The valid case stays last,
    // because the checks after the loop use its id.
    const Caso casos[] = {
        {"outro modulo", carlos, QStringLiteral("XPTO"), ip, -1, 0, invalida},
        {"outro computador", carlos, QStringLiteral("KOLT"), QStringLiteral("10.1.2.3"), -1, 0, invalida},
        {"encerrada", carlos, QStringLiteral("KOLT"), ip, 1, 0, invalida},
        {"aberta por outro", carlos, QStringLiteral("KOLT"), ip, 0, 0, invalida},
        {"vencida", carlos, QStringLiteral("KOLT"), ip, -1, 4, invalida},
        {"inexistente", 0, QString(), QString(), 0, 0, invalida},
        {"usuario bloqueado", dora, QStringLiteral("KOLT"), ip, -1, 0, sl_MensagemBloqueado},
        {"valida", carlos, QStringLiteral("KOLT"), ip, -1, 1, QString()},
    };
    TDialogosTeste dialogos;
    int id = 100;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Raised for the missing session as well, so that case asks for a number no row has. The
        // eight cases use 101 to 108.
        ++id;
        if (caso.usuario != 0) {
            TConsulta preparo(AliasPadrao);
            // DT_LOGIN is the server's present time and DT_LASTSEEN lies caso.horas before it.
            // Both come from the server's clock, so the age does not depend on the clock of the
            // test computer.
            preparo.Preparar(QStringLiteral(
                "insert into UVE_SESSOES (ID_SESSAO, ID_BANCO, ID_USUARIO, MODULO, NOME_COMPUTADOR, IP_COMPUTADOR,"
                " ALIAS, DT_LOGIN, DT_LASTSEEN, STATUS) values (:ID, 0, :USUARIO, :MODULO, 'OUTRO', :IP,"
                " 'QELM2000', %1, $$dateadd(hour, %2, %1)$$, :STATUS)")
                                 .arg(TDialeto::DaConexao(AliasPadrao).Agora())
                                 .arg(-caso.horas));
            preparo.Vincular(QStringLiteral("ID"), id);
            preparo.Vincular(QStringLiteral("USUARIO"), caso.usuario);
            preparo.Vincular(QStringLiteral("MODULO"), caso.modulo);
            preparo.Vincular(QStringLiteral("IP"), caso.ip.isEmpty() ? QVariant(QMetaType(QMetaType::QString))
                                                                     : QVariant(caso.ip));
            preparo.Vincular(QStringLiteral("STATUS"), caso.status);
            preparo.Executar();
        }
        // A global that names the waiting session; with it set, LogonAutomatico chooses the logon
        // by session.
        AutoLogonSession = id;
        dialogos.mensagens.clear();
        TServicoLogin servico(conf);
        ASSERT_EQ(servico.LogonAutomatico(), TServicoLogin::TLogonAutomatico::Sessao);
        if (caso.mensagem.isEmpty()) {
            EXPECT_EQ(servico.AutoLogon(), TResultadoLogin::Entrou);
            EXPECT_TRUE(servico.Mensagem().Texto.isEmpty());
        } else {
            EXPECT_EQ(servico.AutoLogon(), TResultadoLogin::Encerrar);
            EXPECT_TRUE(dialogos.mensagens.isEmpty());
            EXPECT_EQ(servico.Mensagem().Titulo, QStringLiteral("Login"));
            EXPECT_EQ(servico.Mensagem().Texto, caso.mensagem);
            // A refused logon leaves this program without a session.
            EXPECT_EQ(Sessoes().IdSessao(), -1);
        }
    }

    // The handed-over session is this program's now.
    EXPECT_TRUE(conf.Retorno);
    EXPECT_EQ(Sessoes().IdSessao(), id);
    // Taking the session over turns its status from -1 to 0 and keeps its number; no second
    // session is opened.
    EXPECT_EQ(Contar(QStringLiteral("select STATUS from UVE_SESSOES where ID_SESSAO = %1").arg(id)), 0);
    EXPECT_EQ(Info.Codigo_Usuario, carlos);
    EXPECT_EQ(Info.Usuario, QStringLiteral("CARLOS"));
    // The valid case alone writes an entry to the audit; the refusals for CARLOS write none.
    EXPECT_EQ(Auditorias(QStringLiteral("Entrou no Sistema"), carlos), 1);
    EXPECT_EQ(Recusas(QStringLiteral("DORA"), QStringLiteral("BLOQUEADO/INATIVO")), 1);
}

TEST_P(ServicoLogin, ServicoDeAutenticacaoExternoConferidoComoASenha)
{
    // The service file names the client it belongs to, and this row is what that name is compared
    // with.
    Banco().Executar(QStringLiteral("insert into UVE_CLIENTES (NOME) values ('Prefeitura de Vila Serena')"));
    // Neither user has a password of ours, so a logon that succeeds can only have been accepted by
    // the service.
    const int maria = CriarUsuario(QStringLiteral("MARIA"), QString());
    const int dora = CriarUsuario(QStringLiteral("DORA"), QString());
    AlterarUsuario(dora, QStringLiteral("INTRUSO"), QStringLiteral("S"));

    const QString arquivoServico = pasta.filePath(QStringLiteral("servico"));
    const QString servicoDaPrefeitura = QStringLiteral(
        "[servico]\ncliente=Prefeitura de Vila Serena\n"
        "[usuario maria.silva]\nsenha=s3nha\nnome=maria\n"
        "[usuario dora.lima]\nsenha=s3nha\nnome=DORA\n"
        "[usuario sem.cadastro]\nsenha=s3nha\nnome=NINGUEM\n");
    const QString servicoDeOutroCliente =
        QStringLiteral("[servico]\ncliente=Outra Prefeitura\n[usuario maria.silva]\nsenha=s3nha\nnome=MARIA\n");
    // With AUTH_URL set, passwords go to the service. The address is the path of the file above.
    sl_Escrever(pasta.filePath(QStringLiteral("korvane.ini")),
                QStringLiteral("[AUTH_SERVICE]\nAUTH_URL=%1\n").arg(arquivoServico));

    struct Caso {
        const char *nome;
        QString servico;   // null: the service does not answer
        bool biblioteca;
        QString login;
        TResultadoLogin resultado;
        QString titulo;
        QString mensagem;
    };
    const QString alerta = QStringLiteral("Alerta");
    const QString erro = QStringLiteral("ERRO");
    // Trouble with the library, the service or the mapping to our user leaves the login window
    // open, since the clerk did nothing wrong. A blocked user ends the program as with our own
    // passwords. The accepted case comes last: the checks after the loop read the user it logged
    // on and need its files in place.
    const Caso casos[] = {
        {"sem biblioteca", servicoDaPrefeitura, false, QStringLiteral("maria.silva"), TResultadoLogin::Permanecer,
         alerta, QStringLiteral("korvane_auth.dll não encontrada ou carregada.")},
        {"servico fora do ar", QString(), true, QStringLiteral("maria.silva"), TResultadoLogin::Permanecer, erro,
         QStringLiteral("Socket Error.\rFavor entrar em contato com suporte técnico.")},
        {"outro cliente", servicoDeOutroCliente, true, QStringLiteral("maria.silva"), TResultadoLogin::Permanecer,
         alerta, QStringLiteral("Usuário não configurado dentro do KORVANE")},
        {"nome sem usuario", servicoDaPrefeitura, true, QStringLiteral("sem.cadastro"), TResultadoLogin::Permanecer,
         alerta, QStringLiteral("Usuário não configurado dentro do KORVANE")},
        {"usuario bloqueado", servicoDaPrefeitura, true, QStringLiteral("dora.lima"), TResultadoLogin::Encerrar,
         QStringLiteral("Login"), sl_MensagemBloqueado},
        {"aceito", servicoDaPrefeitura, true, QStringLiteral("maria.silva"), TResultadoLogin::Entrou, QString(),
         QString()},
    };
    TDialogosTeste dialogos;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Removed first, so a case whose service is null finds no file and gets the answer for a
        // service that is down.
        QFile::remove(arquivoServico);
        if (!caso.servico.isNull())
            sl_Escrever(arquivoServico, caso.servico);
        const QString biblioteca = pasta.filePath(QStringLiteral("libkorvane_auth.so"));
        // QFile::copy does not overwrite, so the copy of the previous case has to go first. Its
        // absence is also the condition of the first case.
        QFile::remove(biblioteca);
        if (caso.biblioteca) {
            ASSERT_TRUE(QFile::copy(sl_BibliotecaAutenticacao(), biblioteca));
        }
        dialogos.mensagens.clear();

        TServicoLogin servico(conf);
        EXPECT_EQ(servico.Entrar(QStringLiteral("TESTE"), caso.login, QStringLiteral("s3nha")), caso.resultado);
        if (caso.mensagem.isEmpty()) {
            EXPECT_TRUE(servico.Mensagem().Texto.isEmpty());
        } else {
            EXPECT_TRUE(dialogos.mensagens.isEmpty());
            EXPECT_EQ(servico.Mensagem().Titulo, caso.titulo);
            EXPECT_EQ(servico.Mensagem().Texto, caso.mensagem);
        }
    }
    // Info holds our own user and name, not the login typed for the service.
    EXPECT_EQ(Info.Codigo_Usuario, maria);
    EXPECT_EQ(Info.Usuario, QStringLiteral("MARIA"));
    // The refusal is logged under the login as typed, DORA.LIMA, although the blocked user is
    // DORA.
    EXPECT_EQ(Recusas(QStringLiteral("DORA.LIMA"), QStringLiteral("BLOQUEADO/INATIVO")), 1);

    // A password the service refuses counts like a wrong one of ours.
    TServicoLogin servico(conf);
    dialogos.mensagens.clear();
    for (int tentativa = 1; tentativa <= 6; ++tentativa)
        EXPECT_EQ(servico.Entrar(QStringLiteral("TESTE"), QStringLiteral("maria.silva"), QStringLiteral("errada")),
                  TResultadoLogin::SenhaErrada);
    // The text comes from the service and differs from our own, but the warning and the log are
    // those of a wrong password.
    EXPECT_EQ(servico.Mensagem().Titulo, erro);
    EXPECT_EQ(servico.Mensagem().Texto, QStringLiteral("Usuário ou senha inválida."));
    EXPECT_EQ(servico.Aviso(), TAvisoLogin::UltimaTentativa);
    EXPECT_EQ(Recusas(QStringLiteral("MARIA.SILVA"), QStringLiteral("USUARIO/SENHA")), 6);
    // The seventh try blocks here too, with the same text as for our own passwords.
    EXPECT_EQ(servico.Entrar(QStringLiteral("TESTE"), QStringLiteral("maria.silva"), QStringLiteral("errada")),
              TResultadoLogin::Encerrar);
    EXPECT_EQ(servico.Mensagem().Texto, sl_MensagemBloqueio);
}

TEST_P(ServicoLogin, EnderecoDoServicoRegistradoParaOBanco)
{
    // The user has one password with us and another with the service, so the one accepted tells
    // which of the two was asked.
    const int maria = CriarUsuario(QStringLiteral("MARIA"), QStringLiteral("nossa"));
    ASSERT_TRUE(QFile::copy(sl_BibliotecaAutenticacao(), pasta.filePath(QStringLiteral("libkorvane_auth.so"))));
    // The file is named oficial.txt while the registered address ends in "oficial", so the
    // extension is added on the way. No client is named in it, and the test writes no client row.
    sl_Escrever(pasta.filePath(QStringLiteral("oficial.txt")),
                QStringLiteral("[servico]\n[usuario maria.silva]\nsenha=deles\nnome=MARIA\n"));

    // The parameters of the real test connection, needed to register an address that fits this
    // database or misses it on purpose.
    const TParametrosConexao p = Banco().Parametros();
    const auto base64 = [](const QString &texto) { return QString::fromLatin1(EncodeBase64(ParaWin1252(texto))); };
    // Registers the service's address for one host and database, replacing what was there. Values
    // are turned into Windows-1252 bytes and then Base64, the form the program reads them in.
    const auto registrar = [&](const QString &host, const QString &banco) {
        Banco().Executar(QStringLiteral("delete from ROJ_METADADO"));
        Banco().Executar(QStringLiteral("insert into ROJ_METADADO values ('SE9TVA==', '%1')").arg(base64(host)));
        Banco().Executar(QStringLiteral("insert into ROJ_METADADO values ('QkFOQ09fREFET1M=', '%1')").arg(base64(banco)));
        Banco().Executar(QStringLiteral("insert into ROJ_METADADO values ('U0VSVklDT19MT0dJTl9VUkw=', '%1')")
                             .arg(base64(pasta.filePath(QStringLiteral("oficial")))));
    };
    TDialogosTeste dialogos;
    TServicoLogin servico(conf);

    // Registered for another database: the program's own password.
    registrar(QStringLiteral("outro"), p.Banco);
    EXPECT_EQ(servico.Entrar(QStringLiteral("TESTE"), QStringLiteral("maria"), QStringLiteral("nossa")),
              TResultadoLogin::Entrou);

    // Registered for this one (letter case apart): the service's.
    registrar(Postgres() ? p.Host.toUpper() : QString(), p.Banco.toUpper());
    // Our password worked a moment ago and is refused now, because the address belongs to this
    // database. Host and database name are written in capitals to show that letter case is
    // ignored.
    EXPECT_EQ(servico.Entrar(QStringLiteral("TESTE"), QStringLiteral("maria"), QStringLiteral("nossa")),
              TResultadoLogin::SenhaErrada);
    EXPECT_EQ(servico.Entrar(QStringLiteral("TESTE"), QStringLiteral("maria.silva"), QStringLiteral("deles")),
              TResultadoLogin::Entrou);
    EXPECT_EQ(Info.Codigo_Usuario, maria);
}

INSTANTIATE_TEST_SUITE_P(Servidores, ServicoLogin, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

// ---- The database list and the window's start values (no database)

class ServicoLoginBases : public testing::Test
{
protected:
    // Each test begins with an empty folder, so no configuration file is found unless it writes
    // one, and with a fresh alias list.
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        Info.Caminho = pasta.path() + QLatin1Char('/');
        TAliasesBanco::Reiniciar();
    }

    void TearDown() override
    {
        // The alias list and Info are global, and other tests in the same program would otherwise
        // see the aliases registered here and a folder that no longer exists.
        TAliasesBanco::Reiniciar();
        InicializarFramework();
        Info.Modulo = QStringLiteral("KOLT");
    }

    // Name and driver are enough: the list is built from names, and no connection is opened.
    void Registrar(const QString &nome, const QString &driver)
    {
        TAliasConexao alias;
        alias.Nome = nome;
        alias.Driver = driver;
        TAliasesBanco::Registrar(alias);
    }

    QTemporaryDir pasta;
    TConfAcessos conf;
};

TEST_F(ServicoLoginBases, ListaDasBasesDeDados)
{
    // Only the built-in database: no list.
    BancoSQL.Alias = QStringLiteral("QELM2000");
    EXPECT_TRUE(TServicoLogin(conf).BasesDeDados().isEmpty());
    // With no list to choose from the window passes an empty base, which means the built-in
    // database.
    EXPECT_EQ(TServicoLogin(conf).AliasDaBase(QString()), QStringLiteral("QELM2000"));

    Registrar(QStringLiteral("QELM2000_sede"), DriverNamePostgres);
    Registrar(QStringLiteral("QELM2000_ANEXO"), DriverNameFirebird);
    Registrar(QStringLiteral("OUTRO"), DriverNameFirebird);
    Registrar(AliasPadrao, DriverNameFirebird);
    Registrar(QStringLiteral("QELM2000X"), DriverNameFirebird);
    // The current alias is written in capitals while the registered one ends in "sede". They must
    // match all the same, and the start value must be the spelling in the list.
    BancoSQL.Alias = QStringLiteral("QELM2000_SEDE");
    TServicoLogin servico(conf);
    // Only names that begin with QELM2000 and an underscore are listed, without that prefix: OUTRO
    // and the program's own alias lack it, and QELM2000X lacks the underscore. The built-in
    // database comes first.
    EXPECT_EQ(servico.BasesDeDados(),
              QStringList({QStringLiteral("(Padrao)"), QStringLiteral("ANEXO"), QStringLiteral("sede")}));
    EXPECT_EQ(servico.BaseInicial(), QStringLiteral("sede"));
    // The way back from the list entry to the alias, which Entrar also needs for the base it is
    // given.
    EXPECT_EQ(servico.AliasDaBase(QStringLiteral("(Padrao)")), QStringLiteral("QELM2000"));
    EXPECT_EQ(servico.AliasDaBase(QStringLiteral("ANEXO")), QStringLiteral("QELM2000_ANEXO"));

    // The developer's database is offered and chosen.
    sl_Escrever(pasta.filePath(QStringLiteral("Desenvolvimento_BDE.ini")),
                QStringLiteral("[APLICACAO]\nBANCO_PRINCIPAL=servidor:/dados/KOLT.FDB\n"));
    TServicoLogin comDesenvolvimento(conf);
    EXPECT_EQ(comDesenvolvimento.BasesDeDados().size(), 4);
    // It goes before the current alias, which still names the sede database.
    EXPECT_EQ(comDesenvolvimento.BaseInicial(), QStringLiteral("(_Arquivo_Ini_)"));
    // The entry stands for a real alias whose server name is the whole BANCO_PRINCIPAL value, host
    // and path together.
    const TAliasConexao alias =
        TAliasesBanco::Alias(comDesenvolvimento.AliasDaBase(QStringLiteral("(_Arquivo_Ini_)")));
    EXPECT_EQ(alias.Parametros.value(QStringLiteral("SERVER NAME")), QStringLiteral("servidor:/dados/KOLT.FDB"));
}

TEST_F(ServicoLoginBases, PreenchimentoDoDesenvolvedorSoEmDepuracaoESemSenha)
{
    // Registered so that the client named in the file below is a base the list offers.
    Registrar(QStringLiteral("QELM2000_ANEXO"), DriverNameFirebird);
    sl_Escrever(pasta.filePath(QStringLiteral("Desenvolvimento.ini")),
                QStringLiteral("[DESENVOLVIMENTO]\nemDesenvolvimento=S\nusuario=fulano\nsenha=segredo\n"
                               "cliente=ANEXO\n"));
    const TServicoLogin::TPreenchimento preenchimento = TServicoLogin(conf).PreenchimentoDesenvolvimento();
#ifdef NDEBUG
    // With NDEBUG defined the file has no effect, even though it switches development on. Both
    // branches are needed, since the same test is built either way.
    EXPECT_FALSE(preenchimento.Ativo);
#else
    EXPECT_TRUE(preenchimento.Ativo);
    EXPECT_EQ(preenchimento.Usuario, QStringLiteral("fulano"));
    EXPECT_EQ(preenchimento.Base, QStringLiteral("ANEXO"));
#endif

    // With the switch at N a user name in the file fills nothing in, in either kind of build.
    sl_Escrever(pasta.filePath(QStringLiteral("Desenvolvimento.ini")),
                QStringLiteral("[DESENVOLVIMENTO]\nemDesenvolvimento=N\nusuario=fulano\n"));
    EXPECT_FALSE(TServicoLogin(conf).PreenchimentoDesenvolvimento().Ativo);
}
