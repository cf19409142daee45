/*
 * Opens, reopens and closes the program's database connections and fills the globals BancoSQL and
 * Info that describe them. Connect reads the credentials from a library loaded at run time and
 * stores them in BancoSQL; AbrirAlias, the report connection and the postal-code connection reuse
 * them from there, so Connect has to come first. Each opened connection then passes through
 * AposConectar for its session settings. Inicializa runs after the login and needs the main
 * connection open, as does AtualizarDB. The report connection and the formula library are counted,
 * while Desconectar closes everything whatever the counts say.
 */
#include "DM_Geral.h"

#include "AtualizacaoBanco.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "Configuracao.h"
#include "CopiaAtualizacao.h"
#include "Dialeto.h"
#include "Dialogos.h"
#include "FuncoesDatas.h"
#include "Info.h"
#include "InfoEmpacotado.h"
#include "Parametros.h"
#include "SentencasPreparadas.h"
#include "Sessoes.h"
#include "Win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QSqlDatabase>

#include <utility>

TDM_Geral *DM_Geral = nullptr;

namespace {

const QString TituloPrograma = QStringLiteral("Tessaly");
// Marker for a credential that has no value. ChamarCredencial returns it when the export is
// missing, and Connect and DB_Rel_Abrir compare against it before choosing a fallback or giving
// up. An empty text is a different case and does not trigger those fallbacks.
const QString SemValor = QStringLiteral(".");

// ---- The credentials library

// Exports of the credentials library: the result first, then the driver
// name, both short texts.
using TFuncaoCredencial = void (*)(TTextoCurto *resultado, const TTextoCurto *driver);
using TFuncaoVersao = double (*)();

// A library of the program's folder, by the name the configuration gives;
// a name ending in ".DLL" is looked for under this system's library name.
QString CaminhoBiblioteca(const QString &nome)
{
    // An absolute name is taken as it is; a relative one is resolved against Info.Caminho, so the
    // current directory plays no part.
    QString caminho = QDir::isAbsolutePath(nome) ? nome : QDir(Info.Caminho).filePath(nome);
    // The ending is dropped only when no file has the exact name, so a real .dll is still
    // preferred. For example "ABC.DLL" that is not there becomes "ABC", and QLibrary then tries
    // the system's own prefix and suffix, such as libABC.so.
    if (!QFile::exists(caminho) && caminho.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive))
        caminho.chop(4);
    return caminho;
}

QString TextoDeTextoCurto(const TTextoCurto &texto)
{
    // The length comes from Tamanho and not from a terminating zero: with Tamanho 3, three bytes
    // are converted whatever the rest of the buffer holds. The bytes are Windows-1252, so accented
    // letters need the conversion.
    return DeWin1252(QByteArray(texto.Texto, texto.Tamanho));
}

QString ChamarCredencial(QLibrary &biblioteca, const char *exportacao)
{
    const auto funcao = reinterpret_cast<TFuncaoCredencial>(biblioteca.resolve(exportacao));
    if (!funcao)
        return SemValor;
    TTextoCurto driver{};
    EmpacotarTexto(dbDriver, driver);
    // Both buffers start zeroed. An export that writes nothing therefore yields length 0 and an
    // empty text, not the "." of a missing export.
    TTextoCurto resultado{};
    funcao(&resultado, &driver);
    return TextoDeTextoCurto(resultado);
}

struct TCredenciais
{
    QString Usuario;
    QString Senha;
    QString UsuarioRel;
    QString SenhaRel;
};

TCredenciais LerCredenciais()
{
    // Without this library there are no credentials to connect with, so a failed load ends the
    // start-up instead of falling back to the marker. A single missing export is milder: that one
    // field becomes "." and the caller decides.
    QLibrary biblioteca(CaminhoBiblioteca(QELMDLL));
    if (!biblioteca.load()) {
        throw EEncerrarPrograma(QStringLiteral("Modulo \"QELM_SYS.DLL\" não encontrado"), QStringLiteral("QELM2000"),
                                IDialogos::TIcone::Informacao);
    }
    TCredenciais credenciais;
    credenciais.Usuario = ChamarCredencial(biblioteca, "USER_MESTRE_2");
    credenciais.Senha = ChamarCredencial(biblioteca, "USER_SENHA_2");
    if (const auto versao = reinterpret_cast<TFuncaoVersao>(biblioteca.resolve("VERSAO")))
        versao();
    credenciais.UsuarioRel = ChamarCredencial(biblioteca, "USER_REL_2");
    credenciais.SenhaRel = ChamarCredencial(biblioteca, "USER_SENHA_REL_2");
    // Unloading is possible here because the four results were already converted to QString;
    // nothing in credenciais points into the library's memory.
    biblioteca.unload();
    return credenciais;
}

// The user a connection logs in with: PostgreSQL keeps role names in lower
// case.
QString UsuarioDaConexao(const TAliasConexao &alias, const QString &usuario)
{
    return alias.Postgres() ? usuario.toLower() : usuario;
}

void FecharConexao(const QString &nome)
{
    // The check lets callers close a name that was not opened, which Desconectar does on shutdown
    // and the failure handlers of DB_Rel_Abrir and conectarBancoCEP do when the opening stopped
    // early.
    if (!QSqlDatabase::contains(nome))
        return;
    RemoverConexao(nome);
}

// ---- The formula-functions library

using TFuncaoStartDll = void (*)(const TTextoCurto *alias, const TTextoCurto *usuario,
                                 const TTextoCurto *senha, const TTextoCurto *driver,
                                 const TInfoEmpacotado *info);
using TFuncaoStartDllPg = void (*)(const TTextoCurto *alias, const TTextoCurto *usuario,
                                   const TTextoCurto *senha, const TTextoCurto *driver,
                                   const TInfoEmpacotado *info, const TBancoSQLEmpacotado *banco);
using TFuncaoShutdownDll = void (*)();

void IniciarFuncDLL(QLibrary &biblioteca)
{
    // The library receives packed copies of the globals, taken at this moment. A later change to
    // Info or BancoSQL does not reach it until the count falls to zero and the library is loaded
    // and started again. The buffers belong to this function and are gone when it returns.
    TTextoCurto alias{}, usuario{}, senha{}, driver{};
    EmpacotarTexto(AliasFisico, alias);
    EmpacotarTexto(BancoSQL.Usuario, usuario);
    EmpacotarTexto(BancoSQL.Senha, senha);
    EmpacotarTexto(dbDriver, driver);
    auto info = std::make_unique<TInfoEmpacotado>();
    EmpacotarInfo(Info, *info);

    // The two start exports differ in signature: the PostgreSQL one takes the packed BancoSQL as a
    // sixth argument. The function type has to match the export exactly, since resolve gives an
    // untyped address and the compiler cannot check the call. When the export is absent nothing is
    // called, and the library still counts as open.
    if (BancoSQL.Firebird) {
        if (const auto iniciar = reinterpret_cast<TFuncaoStartDll>(biblioteca.resolve("START_DLL")))
            iniciar(&alias, &usuario, &senha, &driver, info.get());
    } else if (BancoSQL.Postgres) {
        if (const auto iniciar = reinterpret_cast<TFuncaoStartDllPg>(biblioteca.resolve("START_DLL_PG"))) {
            auto banco = std::make_unique<TBancoSQLEmpacotado>();
            EmpacotarBancoSQL(BancoSQL, *banco);
            iniciar(&alias, &usuario, &senha, &driver, info.get(), banco.get());
        }
    }
}

// ---- Why the main connection failed, in the clerk's words

const QString dmg_FalhaConexao = QStringLiteral("NÃO FOI POSSÍVEL SE CONECTAR AO BANCO DE DADOS");

// The cause read from the server's text. Firebird and libpq word the same
// failures differently; a text none of these match is shown as it came.
QString dmg_CausaDoServidor(const QString &texto)
{
    struct TCausa
    {
        const char *trecho;
        const char *causa;
    };
    // The first match wins, so the order of the rows matters when a text holds several fragments.
    // For example 'database "abc" does not exist' passes the first ten rows and stops at the
    // eleventh, giving "O banco de dados não existe no servidor." A new fragment that is short or
    // general belongs below the specific ones it could hide.
    static const TCausa causas[] = {
        {"not a valid database", "O arquivo está danificado ou não é um banco de dados."},
        {"unsupported on-disk structure", "O arquivo está danificado ou é de uma versão incompatível."},
        {"database file appears corrupt", "O arquivo está danificado."},
        {"permission denied", "O arquivo não pode ser lido: sem permissão de acesso."},
        {"lock", "O arquivo está em uso por outro programa."},
        {"already opened", "O arquivo está em uso por outro programa."},
        {"no such file", "O arquivo não foi encontrado."},
        {"timeout expired", "O servidor não respondeu a tempo."},
        {"password authentication failed", "O servidor recusou o nome ou a senha do banco de dados."},
        {"user name and password are not defined", "O servidor recusou o nome ou a senha do banco de dados."},
        {"does not exist", "O banco de dados não existe no servidor."},
        {"connection refused", "O servidor de banco de dados não está acessível."},
        {"unable to complete network request", "O servidor de banco de dados não está acessível."},
    };
    for (const TCausa &c : causas) {
        if (texto.contains(QLatin1String(c.trecho), Qt::CaseInsensitive))
            return QString::fromUtf8(c.causa);
    }
    return QStringLiteral("Resposta do servidor: %1").arg(texto);
}

// Where the alias leads: the file of a Firebird alias, the server and
// database of a PostgreSQL one.
QString dmg_BancoDoAlias(const QString &nomeAlias)
{
    // This runs while another failure is being reported. An error raised while looking up the
    // alias would take the place of the message about the real failure, so it is caught and the
    // bare alias name is shown.
    try {
        const TAliasConexao alias = TAliasesBanco::Alias(nomeAlias);
        // User and password are left empty because just the location is wanted from the
        // parameters.
        const TParametrosConexao p = ParametrosDoAlias(alias, QString(), QString());
        if (alias.Postgres())
            return QStringLiteral("Alias: %1 (banco %2 no servidor %3)").arg(nomeAlias, p.Banco, p.Host);
        const QString arquivo = QDir::toNativeSeparators(p.Banco);
        // A Firebird file on a server is shown as host:path, for example host "srv" and file
        // "/d/x.fdb" give "srv:/d/x.fdb"; a local file has no host and is shown as the path alone.
        return QStringLiteral("Arquivo: %1").arg(p.Host.isEmpty() ? arquivo : p.Host + QLatin1Char(':') + arquivo);
    } catch (const EKoltErro &) {
        return QStringLiteral("Alias: %1").arg(nomeAlias);
    }
}

// The start-up message: what failed, why, and which database.
QString dmg_TextoFalhaConexao(const QString &causa, const QString &banco)
{
    return dmg_FalhaConexao + QStringLiteral("\n\n") + causa + QLatin1Char('\n') + banco;
}

// A data folder where a missing database may be created without asking:
// one that does not exist yet or holds nothing. Anything else in it means
// the program has run there before, and a missing file is rather a share
// not mounted or a file moved than a first start.
bool dmg_PastaNovaOuVazia(const QString &pasta)
{
    const QDir dir(pasta);
    // Hidden and system entries count as content too: a folder holding a single hidden file is not
    // empty, and the clerk is asked before a database is created in it.
    return !dir.exists()
        || dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty();
}

// An upgrade run that did not end (the program was killed, the power went)
// left the copy it took of the embedded file: the copy is put back before
// the file is opened. The notice for the clerk, empty when there was none;
// the upgrade is offered again after the login.
QString dmg_RestaurarAtualizacaoInterrompida(const TParametrosConexao &parametros)
{
    const QString guardada =
        TCopiaAtualizacao::RestaurarInterrompida(parametros.Banco, parametros.Usuario, parametros.Senha);
    if (guardada.isEmpty())
        return QString();
    return QStringLiteral("A última atualização do banco de dados não chegou ao fim.\r"
                          "O banco de dados foi restaurado como estava antes da atualização, "
                          "que será feita de novo.\r"
                          "Uma cópia do banco de dados anterior à atualização foi guardada em:\r")
        + QDir::toNativeSeparators(guardada);
}

} // namespace

QString TDM_Geral::TomarAvisoRestauracao()
{
    // The notice is moved out and an empty text left behind, so a second call returns empty and
    // the same restoration is not announced twice.
    return std::exchange(FAvisoRestauracao, QString());
}

TSistemaOperacional GetDOSEnvVar(const QString &ANome)
{
    // The presence of the variable decides, and its value is not looked at. The names are walked
    // one by one because a direct lookup respects letter case on Unix, and here "display" has to
    // match "DISPLAY".
    const QStringList nomes = QProcessEnvironment::systemEnvironment().keys();
    for (const QString &nome : nomes) {
        if (nome.compare(ANome, Qt::CaseInsensitive) == 0)
            return TSistemaOperacional::soLinux;
    }
    return TSistemaOperacional::soWindows;
}

TDM_Geral::TDM_Geral(TCriarBancoEmbutido criarBancoEmbutido)
    : FCriarBancoEmbutido(std::move(criarBancoEmbutido))
{
    // The global pointer is set on construction, so code that reaches the module through DM_Geral
    // works as soon as the object exists. A module constructed later takes the pointer over.
    DM_Geral = this;
}

TDM_Geral::~TDM_Geral()
{
    Desconectar();
    // The pointer is cleared only while it still names this object; otherwise destroying an older
    // module would leave a newer one unreachable.
    if (DM_Geral == this)
        DM_Geral = nullptr;
}

// ---- Main connection

void TDM_Geral::Connect()
{
    // The login session is closed through the main connection, so this comes before that
    // connection is removed.
    AntesDeDesconectar();
    FecharConexao(AliasPadrao);

    const TCredenciais credenciais = LerCredenciais();
    // AbrirConexaoPrincipal takes user and password from BancoSQL and not from its arguments, so
    // they have to be stored before it is called.
    BancoSQL.Usuario = credenciais.Usuario;
    BancoSQL.Senha = credenciais.Senha;
    BancoSQL.Usuario_Rel = credenciais.UsuarioRel;
    BancoSQL.Senha_Rel = credenciais.SenhaRel;

    // An unregistered alias is told apart here, before its definition is asked for below, so that
    // the clerk gets this precise cause.
    if (!TAliasesBanco::Existe(AliasFisico)) {
        const QString texto = dmg_TextoFalhaConexao(
            QStringLiteral("O alias não está cadastrado na configuração do programa."),
            QStringLiteral("Alias: %1").arg(AliasFisico));
        throw EEncerrarPrograma(texto, TituloPrograma, IDialogos::TIcone::Erro);
    }
    const bool embutido = TAliasesBanco::Alias(AliasFisico).Embutido;
    if (embutido) {
        // The embedded engine does not check credentials: it needs neither
        // a configured user nor a password.
        if (BancoSQL.Usuario == SemValor)
            BancoSQL.Usuario = QStringLiteral("SYSDBA");
        if (BancoSQL.Senha == SemValor)
            BancoSQL.Senha.clear();
    } else if (BancoSQL.Usuario == SemValor || BancoSQL.Senha == SemValor) {
        throw EEncerrarPrograma(QStringLiteral("Nome ou Senha do Banco de Dados inválido."), QStringLiteral("Atenção!!!"),
                                IDialogos::TIcone::Aviso);
    }

    // A database error carries the server's own text, which is turned into a cause for the clerk.
    // The other errors, such as a missing file the clerk chose not to create, already carry a
    // readable message and are shown as they are.
    try {
        AbrirConexaoPrincipal(AliasFisico);
    } catch (const EBancoDados &erro) {
        const QString texto =
            dmg_TextoFalhaConexao(dmg_CausaDoServidor(erro.TextoServidor()), dmg_BancoDoAlias(AliasFisico));
        throw EEncerrarPrograma(texto, TituloPrograma, IDialogos::TIcone::Erro);
    } catch (const EKoltErro &erro) {
        const QString texto = dmg_TextoFalhaConexao(erro.Mensagem(), dmg_BancoDoAlias(AliasFisico));
        throw EEncerrarPrograma(texto, TituloPrograma, IDialogos::TIcone::Erro);
    }

    // The parameter is read after the main connection is open. When it does not exist,
    // Info.Parceiro keeps the value it had.
    if (ParametroExiste(QStringLiteral("PARCEIRO"), QStringLiteral("UVEZ"), QString()))
        Info.Parceiro = ParametroValor(QStringLiteral("PARCEIRO"), QStringLiteral("UVEZ"), QString()).toString();
}

void TDM_Geral::AbrirAlias(const QString &alias)
{
    // The old connection is gone before the new alias is tried. When the opening fails the error
    // goes to the caller as it was raised, not wrapped in EEncerrarPrograma as Connect does, and
    // no main connection remains until another call succeeds.
    AntesDeDesconectar();
    FecharConexao(AliasPadrao);
    AbrirConexaoPrincipal(alias);
}

void TDM_Geral::AbrirConexaoPrincipal(const QString &nomeAlias)
{
    const TAliasConexao alias = TAliasesBanco::Alias(nomeAlias);
    const TParametrosConexao parametros =
        ParametrosDoAlias(alias, UsuarioDaConexao(alias, BancoSQL.Usuario), BancoSQL.Senha);
    // A missing file matters for the embedded database alone; a server reports its own missing
    // database when it is opened. With no creation function given to the constructor, the missing
    // file is an error.
    if (alias.Embutido && !QFile::exists(parametros.Banco)) {
        if (!FCriarBancoEmbutido)
            throw EKoltErro(QStringLiteral("O banco de dados não existe."));
        // An empty database where the clerk's data used to be would be
        // worked on unnoticed: outside a first start, ask before creating.
        if (!dmg_PastaNovaOuVazia(QFileInfo(parametros.Banco).absolutePath())
            && !Dialogos().Pergunta(TituloPrograma,
                                    QStringLiteral("Banco de dados não encontrado em %1.\nCriar um banco novo?")
                                        .arg(QDir::toNativeSeparators(parametros.Banco))))
            throw EKoltErro(QStringLiteral("O banco de dados não foi encontrado e não foi criado."));
        FCriarBancoEmbutido(parametros.Banco);
    }
    if (alias.Embutido) {
        // This has to precede AbrirConexao, because the restored file takes the place of the
        // current one and no connection may hold it. The notice is stored at once, so it survives
        // a failure of the opening that follows.
        const QString aviso = dmg_RestaurarAtualizacaoInterrompida(parametros);
        // An empty result does not overwrite a notice that is still waiting: Connect may have
        // found one that no window has taken when AbrirAlias runs.
        if (!aviso.isEmpty())
            FAvisoRestauracao = aviso;
    }
    const QSqlDatabase db = AbrirConexao(AliasPadrao, parametros);
    // BancoSQL is updated after the opening succeeded; an error above leaves its Alias naming the
    // previous database. DB_Rel_Abrir later uses that Alias to reach the same database as the main
    // connection.
    ConfigurarVariaveisBancoSQL(DriverDoAlias(db));
    BancoSQL.Alias = alias.Nome;
    if (alias.Postgres()) {
        BancoSQL.Postgres_ODBC_DSN = alias.Parametros.value(QStringLiteral("ODBC DSN"));
        BancoSQL.Postgres_Database_Name = alias.Parametros.value(QStringLiteral("DATABASE NAME"));
        // A port of 0 or less means none was configured and becomes an empty text, while 5432
        // becomes "5432".
        BancoSQL.Porta = parametros.Porta > 0 ? QString::number(parametros.Porta) : QString();
    }
    // Settings and grid layouts live in the data folder whatever the server:
    // beside the program they would be shared by every database and lost on
    // an install that cannot be written to.
    Info.CaminhoDATA = PastaDadosPrograma();
    AposConectar(AliasPadrao, QStringLiteral("BDE"));
}

// The session gets the dialect's settings and, where the server keeps one,
// a name in its activity list: the program, its version, the user and the
// computer.
void TDM_Geral::AposConectar(const QString &conexao, const QString &sufixo)
{
    // The false argument keeps Qt from reopening a closed connection as a side effect of looking
    // it up. The main, report and postal-code connections all come through here, told apart by
    // sufixo.
    const QSqlDatabase db = QSqlDatabase::database(conexao, false);
    const TDialeto dialeto = TDialeto::DaConexao(db);
    for (const QString &ajuste : dialeto.AjustesDaSessao())
        ExecutarTexto(db, ajuste);
    if (dialeto.SQLNomeDaSessao().isEmpty())
        return;
    TConsulta consulta(db);
    consulta.Preparar(dialeto.SQLNomeDaSessao());
    // For module FOL, version 3.1, user ANA, computer PC07 and the report connection, the name
    // reads "FOL 3.1 ANA PC07 - BDE REL". The main connection is named twice: on opening, and
    // again by Inicializa once the user is known.
    consulta.Vincular(QStringLiteral("NOME"), QStringLiteral("%1 %2 %3 %4 - %5")
                                                 .arg(Info.Modulo, Info.VersaoExe, Info.NomeUsuario,
                                                      Info.NomeComputador, sufixo));
    consulta.Executar();
}

void TDM_Geral::AntesDeDesconectar()
{
    // Closing the session needs a working main connection, so without an open one there is nothing
    // to do. This makes the call harmless before the first connection.
    if (!QSqlDatabase::contains(AliasPadrao) || !QSqlDatabase::database(AliasPadrao, false).isOpen())
        return;
    // An id of -1 means that no login session is open.
    if (Sessoes().IdSessao() != -1) {
        Sessoes().close();
        Sessoes().cleanup();
    }
}

void TDM_Geral::Desconectar()
{
    // Each pass lowers the count by one and the last one shuts the library down and unloads it, so
    // the loop ends however many windows still held it.
    while (FFuncDLL_Apertos > 0)
        FuncDLL_Fechar();
    FecharConexao(AliasCEP);
    // The count is set to zero and the connection closed directly, without waiting for the pending
    // DB_Rel_Fechar calls. Those that still arrive find zero and do nothing.
    FDB_Rel_Apertos = 0;
    FecharConexao(AliasRel);
    try {
        AntesDeDesconectar();
    } catch (const EKoltErro &) {
        // The connection is going away: a session row that cannot be closed
        // now is marked dropped by the next login's clean-up.
    }
    // From here until the next Inicializa, Auditor() returns null.
    FAuditor.reset();
    FecharConexao(AliasPadrao);
}

// ---- Per-login initialisation

void TDM_Geral::Inicializa(bool AFlag)
{
    Q_UNUSED(AFlag);
    // Each login gets a fresh auditor, replacing the one of the previous login. It is switched on
    // further down, after the client and module rows have been read.
    FAuditor = std::make_unique<TAuditoria>();

    // AbrirConexaoPrincipal writes the port for PostgreSQL alone, so after a change from a
    // PostgreSQL alias to a Firebird one the old number would otherwise remain.
    if (BancoSQL.Firebird)
        BancoSQL.Porta.clear();

    LerCliente();
    Info.Data = ServerNow().date();
    // The flag is the negation of the test: it is true when the table is absent.
    Info.UsaRojPessoa = !ExisteTabela(AliasPadrao, QStringLiteral("DRYX_PESSOAS"));
    Info.SistemaOperacional = GetDOSEnvVar(QStringLiteral("DISPLAY"));
    LerModulo();
    FAuditor->DefinirAtivo(true);
    // LerComplementoUsuario selects this column, and its query would fail on a database that lacks
    // it, so the order of these two calls matters.
    CreateTableField(AliasPadrao, QStringLiteral("uve_usuario_complemento"), QStringLiteral("documento"),
                     QStringLiteral("varchar(14)"));
    LerComplementoUsuario();

    // The user is known now: the server's activity list names them.
    AposConectar(AliasPadrao, QStringLiteral("BDE"));
}

void TDM_Geral::LerCliente()
{
    // A database without the column gets the constant -1 in its place. The select thus has sixteen
    // columns in both cases, and the reading by position below stays valid.
    const QString ibge = ExisteCampo(AliasPadrao, QStringLiteral("UVE_CLIENTES"), QStringLiteral("CODIGO_MUNICIPIO_IBGE"))
                             ? QStringLiteral("  CL.Codigo_Municipio_IBGE \n")
                             : QStringLiteral("  -1 as Codigo_Municipio_IBGE \n");
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("Select CL.Nome, CL.Logotipo, CL.Marca_D_Agua, CL.Slogan, \n"
                                     "  MN.Nome_Municipio, MN.UF, CL.CGC, CL.Telefone, CL.Fax, \n"
                                     "  CL.Email, CL.Site, CL.CNAE, CL.CD_SIAFI, CL.FPAS, CL.TIPO, \n")
                      + ibge
                      + QStringLiteral("from UVE_Clientes CL\n"
                                       "left join UVE_Municipios MN on (CL.Codigo_Municipio=MN.Codigo_Municipio)"));
    consulta.Executar();
    // With no client row, Info.Cliente stays as it was. One row is read even if the table holds
    // more.
    if (!consulta.Proximo())
        return;

    TCliente &cliente = Info.Cliente;
    // Values are read by position, 0 to 15, in the order of the select; a column added in the
    // middle shifts the ones after it. The left join keeps a client whose municipality is not
    // found, and Municipio and Estado are then empty.
    cliente.ClienteExtenso = consulta.Valor(0).toString();
    cliente.Logotipo = consulta.Valor(1).toByteArray();
    cliente.MarcaDAgua = consulta.Valor(2).toByteArray();
    cliente.Slogan = consulta.Valor(3).toString();
    cliente.Municipio = consulta.Valor(4).toString();
    cliente.Estado = consulta.Valor(5).toString();
    cliente.CNPJ = consulta.Valor(6).toString();
    cliente.Telefone = consulta.Valor(7).toString();
    cliente.Fax = consulta.Valor(8).toString();
    cliente.Email = consulta.Valor(9).toString();
    cliente.Site = consulta.Valor(10).toString();
    cliente.CNAE = consulta.Valor(11).toString();
    cliente.CD_SIAFI = consulta.Valor(12).toInt();
    cliente.FPAS = consulta.Valor(13).toInt();
    cliente.TipoOrgao = consulta.Valor(14).toInt();
    cliente.Codigo_IBGE = consulta.Valor(15).toInt();
    // Called last, once the fields of the row are in place.
    cliente.DefinirTribunaisContas();
}

void TDM_Geral::LerModulo()
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select Nome_Modulo, Titulo_2, Titulo_3 from UVE_Modulos "
                                     "where Modulo = :MODULO"));
    consulta.Vincular(QStringLiteral("MODULO"), Info.Modulo);
    consulta.Executar();
    // A missing module row is tolerated here and the titles keep their values; AtualizarDB is the
    // strict one, ending the program when the module is absent from UVE_Versoes.
    if (!consulta.Proximo())
        return;
    Info.ModuloExtenso = consulta.Valor(0).toString();
    Info.Titulo2 = consulta.Valor(1).toString();
    Info.Titulo3 = consulta.Valor(2).toString();
}

void TDM_Geral::LerComplementoUsuario()
{
    // The filter drops rows with a null document, so a user who has a chapa but no document gets
    // neither from this query.
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select documento, chapa from uve_usuario_complemento "
                                     "where documento is not null and codigo_usuario = :USUARIO"));
    consulta.Vincular(QStringLiteral("USUARIO"), Info.Codigo_Usuario);
    consulta.Executar();
    if (!consulta.Proximo())
        return;
    Info.Usuario_Documento = consulta.Valor(0).toString();
    Info.Usuario_Chapa = consulta.Valor(1).toInt();
}

// ---- Schema version

void TDM_Geral::AtualizarDB()
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("SELECT *\nFROM UVE_Versoes\nWHERE (Modulo = :Modulo)"));
    consulta.Vincular(QStringLiteral("Modulo"), Info.Modulo);
    consulta.Executar();
    // The row is needed just to exist; none of its columns is read here. AlteraDB runs only after
    // this check passes.
    if (!consulta.Proximo()) {
        const QString texto = QStringLiteral("Não foi possível localizar o módulo ") + Info.Modulo
            + QStringLiteral(" no Controle de Versões!!") + QLatin1Char('\r')
            + QStringLiteral("Por favor, entre em contato com o Suporte Técnico.");
        throw EEncerrarPrograma(texto, QStringLiteral("Atenção!!"), IDialogos::TIcone::Erro);
    }
    AlteraDB();
}

// ---- Report connection

bool TDM_Geral::DB_Rel_Abrir()
{
    // The first caller connects and later ones add to the count. Two opens give 2; the first close
    // leaves 1 and the connection stays, the second gives 0 and closes it. The connection is
    // tested as well as the count, so one that dropped meanwhile is opened again.
    if (FDB_Rel_Apertos > 0 && QSqlDatabase::database(AliasRel, false).isOpen()) {
        ++FDB_Rel_Apertos;
        return true;
    }
    try {
        const TAliasConexao alias = TAliasesBanco::Alias(BancoSQL.Alias);
        // User and password fall back separately: a report user of "." takes the main user, and a
        // report password of "." takes the main password.
        const QString usuario = BancoSQL.Usuario_Rel == SemValor ? BancoSQL.Usuario : BancoSQL.Usuario_Rel;
        const QString senha = BancoSQL.Senha_Rel == SemValor ? BancoSQL.Senha : BancoSQL.Senha_Rel;
        AbrirConexao(AliasRel, ParametrosDoAlias(alias, UsuarioDaConexao(alias, usuario), senha));
        AposConectar(AliasRel, QStringLiteral("BDE REL"));
    } catch (const EKoltErro &) {
        // The session settings are inside the same try, so a connection that opened but could not
        // be prepared is removed too. The count is untouched, and a failed open must not be paired
        // with a close.
        FecharConexao(AliasRel);
        return false;
    }
    ++FDB_Rel_Apertos;
    return true;
}

bool TDM_Geral::DB_Rel_Fechar()
{
    // A surplus close is ignored and still returns true, so the count cannot go below zero.
    if (FDB_Rel_Apertos == 0)
        return true;
    --FDB_Rel_Apertos;
    if (FDB_Rel_Apertos == 0)
        FecharConexao(AliasRel);
    return true;
}

// ---- Formula-functions library

const QString TDM_Geral::MensagemFuncDLLAusente = QStringLiteral("O arquivo [ QELM_Funcoes.DLL ] não foi encontrado.");

bool TDM_Geral::FuncDLL_Abrir()
{
    if (FFuncDLL_Apertos == 0) {
        FFuncDLL = std::make_unique<QLibrary>(CaminhoBiblioteca(QStringLiteral("QELM_Funcoes_D7")));
        if (!FFuncDLL->load()) {
            // The pointer is dropped so that FuncDLL_Handle returns null, and the count stays at
            // zero so that the next call tries to load again.
            FFuncDLL.reset();
            return false;
        }
        // The library is started once per load, before any caller is told it is open; further
        // opens raise the count and do not start it again.
        IniciarFuncDLL(*FFuncDLL);
    }
    ++FFuncDLL_Apertos;
    return true;
}

bool TDM_Geral::FuncDLL_Fechar()
{
    // A close without a successful open (a window whose open failed) must
    // not count below zero: the next open would then skip loading.
    if (FFuncDLL_Apertos == 0)
        return false;
    --FFuncDLL_Apertos;
    // The result is true only for the call that really unloads the library; false here means other
    // users still hold it.
    if (FFuncDLL_Apertos > 0)
        return false;
    // The shutdown export has to run before unload, since its address is no longer valid
    // afterwards.
    if (const auto encerrar = reinterpret_cast<TFuncaoShutdownDll>(FFuncDLL->resolve("SHUTDOWN_DLL")))
        encerrar();
    FFuncDLL->unload();
    FFuncDLL.reset();
    return true;
}

// ---- Last filter

void TDM_Geral::GetUltimoFiltro(QString &AFiltro, QString &APesquisa) const
{
    AFiltro.clear();
    APesquisa.clear();
    for (const QString &linha : FUltimoFiltro) {
        // The split is at the first "=", so a filter may contain more of them: "_fitro=CODIGO=5"
        // gives the name "_fitro" and the value "CODIGO=5".
        const int igual = linha.indexOf(u'=');
        const QString nome = linha.left(igual);
        const QString valor = linha.mid(igual + 1).trimmed();
        if (nome == QLatin1String("_fitro"))
            AFiltro = valor;
        else if (nome == QLatin1String("_pesquisa"))
            APesquisa = valor;
    }
}

void TDM_Geral::SetUltimoFiltro(const QString &AFiltro, const QString &APesquisa)
{
    // Both lines are replaced together, so an empty search clears the previous one. The two keys
    // must be spelled exactly as GetUltimoFiltro compares them.
    FUltimoFiltro = {QStringLiteral("_fitro=") + AFiltro.trimmed(),
                     QStringLiteral("_pesquisa=") + APesquisa.trimmed()};
}

// ---- Postal-code database

bool TDM_Geral::conectarBancoCEP()
{
    // The path is a parameter, so the main connection has to be open before this is called.
    const QString caminho =
        ParametroValor(QStringLiteral("CAMINCEP"), QStringLiteral("UVEZ"), QString()).toString();
    if (caminho.isEmpty())
        return false;
    try {
        // The alias is built in memory and is not in the configuration. It is a Firebird one even
        // when the main database is PostgreSQL, and it logs in with the main credentials. BancoSQL
        // keeps describing the main connection.
        TAliasConexao alias;
        alias.Nome = AliasCEP;
        alias.Driver = DriverNameFirebird;
        alias.Parametros.insert(QStringLiteral("SERVER NAME"), caminho);
        AbrirConexao(AliasCEP, ParametrosDoAlias(alias, BancoSQL.Usuario, BancoSQL.Senha));
        AposConectar(AliasCEP, QStringLiteral("BDE CEP"));
    } catch (const EKoltErro &) {
        // Any failure, in the opening or in the session settings, removes the connection and is
        // reported as false alone; the error text is not passed on.
        FecharConexao(AliasCEP);
        return false;
    }
    return QSqlDatabase::database(AliasCEP, false).isOpen();
}
