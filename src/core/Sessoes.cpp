#include "Sessoes.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "Dialeto.h"
#include "DialetoInterno.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "Info.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QTimer>
#include <QtDebug>

namespace {

const QString sessoes_Tabela = QStringLiteral("UVE_SESSOES");
const QString sessoes_Generator = QStringLiteral("UVE_Sessoes_G01");
const QString sessoes_TabelaErro = QStringLiteral("UVE_ERRO_LOGIN");
const QString sessoes_GeneratorErro = QStringLiteral("UVE_Erro_Login_G01");

// Widths of the text columns the program fills from its own records.
constexpr int sessoes_TamanhoComputador = 20;
constexpr int sessoes_TamanhoAlias = 30;
constexpr int sessoes_TamanhoVersao = 20;
constexpr int sessoes_TamanhoIp = 15;
constexpr int sessoes_TamanhoLogin = 250;

QSqlDatabase sessoes_Conexao()
{
    return QSqlDatabase::database(AliasPadrao, false);
}

TDialeto sessoes_Dialeto()
{
    return TDialeto::DaConexao(sessoes_Conexao());
}

// The server's number of the connection the statement runs on.
QString sessoes_NumeroConexao()
{
    return sessoes_Dialeto().IdConexao();
}

// The server's clock.
QString sessoes_Agora()
{
    return sessoes_Dialeto().Agora();
}

// A text for a fixed-width column: cut to its width; an empty text is null.
QVariant sessoes_Texto(const QString &texto, int tamanho)
{
    if (texto.isEmpty())
        return QVariant(QMetaType(QMetaType::QString));
    return texto.left(tamanho);
}

// The alias of the main connection: the one chosen at login, or the
// physical alias of the configuration before that.
QVariant sessoes_Alias()
{
    return sessoes_Texto(BancoSQL.Alias.isEmpty() ? AliasFisico : BancoSQL.Alias, sessoes_TamanhoAlias);
}

} // namespace

// ---- Addresses

QString IpSemPorta(const QString &endereco)
{
    QString ip = endereco.trimmed();
    const qsizetype barra = ip.lastIndexOf(QLatin1Char('/'));
    if (barra >= 0)
        ip.truncate(barra);
    if (ip.isEmpty())
        return QString();
    return ip.left(sessoes_TamanhoIp);
}

QString IpDoCliente()
{
    const QString sql = TServidorDoDialeto::Postgres(sessoes_Dialeto())
        ? QStringLiteral("select cast(host(inet_client_addr()) as varchar(64))")
        : QStringLiteral("select RDB$GET_CONTEXT('SYSTEM', 'CLIENT_ADDRESS') from RDB$DATABASE");
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    consulta.Executar();
    if (!consulta.Proximo())
        return QString();
    return IpSemPorta(consulta.Valor(0).toString());
}

// ---- The registry

TSessoes::TSessoes(int intervaloLastSeenMs)
    : FIntervaloLastSeen(intervaloLastSeenMs)
{
}

TSessoes::~TSessoes()
{
    delete FTimerLastSeen.data();
}

TSessoes &Sessoes()
{
    static TSessoes sessoes;
    return sessoes;
}

bool TSessoes::MantendoLastSeen() const
{
    return FTimerLastSeen && FTimerLastSeen->isActive();
}

void TSessoes::Initialize()
{
    FB21 = dbTableExist(AliasPadrao, QStringLiteral("MON$ATTACHMENTS"));
    if (!dbTableExist(AliasPadrao, sessoes_Tabela) || !ExisteGenerator(AliasPadrao, sessoes_Generator))
        CreateStruct();
}

void TSessoes::CreateStruct()
{
    static const QString sqlTabela = QStringLiteral(
        "CREATE TABLE UVE_SESSOES ( "
        "    ID_SESSAO        INTEGER NOT NULL, "
        "    ID_BANCO         INTEGER DEFAULT 0 NOT NULL, "
        "    ID_USUARIO       INTEGER NOT NULL, "
        "    MODULO           CHAR(4) NOT NULL, "
        "    NOME_COMPUTADOR  CHAR(20), "
        "    IP_COMPUTADOR    CHAR(15), "
        "    ALIAS            CHAR(30), "
        "    DT_LOGIN         TIMESTAMP NOT NULL, "
        "    DT_LOGOUT        TIMESTAMP, "
        "    DT_LASTSEEN      TIMESTAMP NOT NULL, "
        "    STATUS           INTEGER NOT NULL, "
        "\tCONSTRAINT UVE_SESSOES_PK PRIMARY KEY (ID_SESSAO), "
        "\tCONSTRAINT UVE_SESSOES_FK01 FOREIGN KEY (MODULO) REFERENCES UVE_MODULOS (MODULO), "
        "\tCONSTRAINT UVE_SESSOES_FK02 FOREIGN KEY (ID_USUARIO) REFERENCES UVE_USUARIOS (CODIGO_USUARIO) "
        ") ");
    // Ascending is the default order of both servers.
    static const QString sqlIndice1 = QStringLiteral("CREATE INDEX UVE_SESSOES_IX01 ON UVE_SESSOES (ID_BANCO, STATUS)");
    static const QString sqlIndice2 = QStringLiteral("CREATE INDEX UVE_SESSOES_IX02 ON UVE_SESSOES (STATUS, ID_SESSAO)");

    const QSqlDatabase conexao = sessoes_Conexao();
    if (!ExisteTabela(AliasPadrao, sessoes_Tabela))
        ExecutarTexto(conexao, sqlTabela);
    if (!ExisteIndice(AliasPadrao, QStringLiteral("UVE_SESSOES_IX01")))
        ExecutarTexto(conexao, sqlIndice1);
    if (!ExisteIndice(AliasPadrao, QStringLiteral("UVE_SESSOES_IX02")))
        ExecutarTexto(conexao, sqlIndice2);
    CreateGenerator(AliasPadrao, sessoes_Generator);
}

void TSessoes::open()
{
    const QString sql = QStringLiteral(
        "Insert into UVE_Sessoes (id_sessao, id_banco, id_usuario, modulo, nome_computador, ip_computador,"
        " dt_login, dt_lastseen, alias, status, Versao_Exe)"
        " Values (:id_sessao, %1, :id_usuario, :modulo, :nome_computador, :ip_computador,"
        " %2, %2, :alias, 0, :Versao_exe)")
        .arg(sessoes_NumeroConexao(), sessoes_Agora());

    Initialize();
    const int id = static_cast<int>(getGeneratorValor(sessoes_Generator, 1));
    const QString ip = IpDoCliente();

    TConsulta insercao(AliasPadrao);
    try {
        insercao.Preparar(sql);
    } catch (const EBancoDados &) {
        // Databases older than the column VERSAO_EXE get it now.
        CreateTableField(AliasPadrao, sessoes_Tabela, QStringLiteral("VERSAO_EXE"), QStringLiteral("CHAR(20)"));
        insercao.Preparar(sql);
    }
    insercao.Vincular(QStringLiteral("id_sessao"), id);
    insercao.Vincular(QStringLiteral("id_usuario"), Info.Codigo_Usuario);
    insercao.Vincular(QStringLiteral("modulo"), Info.Modulo);
    insercao.Vincular(QStringLiteral("nome_computador"), sessoes_Texto(Info.NomeComputador, sessoes_TamanhoComputador));
    insercao.Vincular(QStringLiteral("ip_computador"), sessoes_Texto(ip, sessoes_TamanhoIp));
    insercao.Vincular(QStringLiteral("alias"), sessoes_Alias());
    insercao.Vincular(QStringLiteral("Versao_exe"), sessoes_Texto(Info.VersaoExe, sessoes_TamanhoVersao));
    insercao.Executar();

    FIdSessao = id;
    IniciarLastSeen();
}

void TSessoes::openID(int id)
{
    // Only a prepared row, and only once: two programs started with the same
    // number cannot both adopt it, and a closed or running session cannot
    // be taken over.
    const QString sql = QStringLiteral(
        "Update UVE_Sessoes set id_banco = %1, dt_login = %2, dt_lastseen = %2, status = 0"
        " where id_sessao = :id_sessao and status = -1")
        .arg(sessoes_NumeroConexao(), sessoes_Agora());

    Initialize();
    TConsulta adocao(AliasPadrao);
    adocao.Preparar(sql);
    adocao.Vincular(QStringLiteral("id_sessao"), id);
    try {
        adocao.ExecutarUmaLinha();
    } catch (const EFormaResultado &) {
        throw EKoltErro(QStringLiteral("Sessão Invalida"));
    }

    FIdSessao = id;
    IniciarLastSeen();
}

void TSessoes::close()
{
    if (FIdSessao == -1) {
        PararLastSeen();
        return;
    }
    const QString sql = QStringLiteral(
        "Update UVE_Sessoes set status = 1, dt_logout = %1 where status = 0 and id_sessao = :id_sessao")
        .arg(sessoes_Agora());
    TConsulta fechamento(AliasPadrao);
    fechamento.Preparar(sql);
    fechamento.Vincular(QStringLiteral("id_sessao"), FIdSessao);
    fechamento.Executar();

    FIdSessao = -1;
    PararLastSeen();
}

void TSessoes::cleanup()
{
    Initialize();
    // PostgreSQL lists its connections in pg_stat_activity; Firebird in
    // MON$ATTACHMENTS. Where the server refuses that query the age of the
    // last sign of life decides, and then its own failure reaches the
    // caller; when the age is the only rule, its failure is ignored.
    if (FB21 || TServidorDoDialeto::Postgres(sessoes_Dialeto())) {
        try {
            MarcarQuedasSemConexao();
            return;
        } catch (const EBancoDados &erro) {
            qWarning().noquote() << "Sessões: conexões não consultadas:" << erro.TextoServidor();
        }
        MarcarQuedasPorIdade();
        return;
    }
    try {
        MarcarQuedasPorIdade();
    } catch (const EBancoDados &erro) {
        qWarning().noquote() << "Sessões: limpeza não executada:" << erro.TextoServidor();
    }
}

void TSessoes::MarcarQuedasSemConexao()
{
    const QString conexoesVivas = sessoes_Dialeto().ConexaoAberta(QStringLiteral("A.id_banco"));
    const QString sql = QStringLiteral(
        "Update UVE_Sessoes A set status = 2, dt_logout = %1"
        " where A.status = 0 and A.id_sessao <> :id_sessao and not exists (%2)")
        .arg(sessoes_Agora(), conexoesVivas);
    TConsulta limpeza(AliasPadrao);
    limpeza.Preparar(sql);
    limpeza.Vincular(QStringLiteral("id_sessao"), FIdSessao);
    limpeza.Executar();
}

void TSessoes::MarcarQuedasPorIdade()
{
    // A running program of this module refreshes its row every few minutes;
    // this connection's own rows are alive by definition.
    const QString sql = QStringLiteral(
        "Update UVE_Sessoes set status = 2, dt_logout = %1"
        " where status = 0 and id_sessao <> :id_sessao and id_banco <> %2"
        " and dt_lastseen < $$dateadd(hour, -3, %1)$$")
        .arg(sessoes_Agora(), sessoes_NumeroConexao());
    TConsulta limpeza(AliasPadrao);
    limpeza.Preparar(sql);
    limpeza.Vincular(QStringLiteral("id_sessao"), FIdSessao);
    limpeza.Executar();
}

// ---- Keeping DT_LASTSEEN fresh

void TSessoes::AtualizarLastSeen()
{
    if (FIdSessao == -1)
        return;
    const QString sql = QStringLiteral(
        "Update UVE_Sessoes set dt_lastseen = %1 where status = 0 and id_sessao = :id_sessao")
        .arg(sessoes_Agora());
    TConsulta atualizacao(AliasPadrao);
    atualizacao.Preparar(sql);
    atualizacao.Vincular(QStringLiteral("id_sessao"), FIdSessao);
    atualizacao.Executar();
}

void TSessoes::AtualizarLastSeenPeloTimer()
{
    // Never inside the clerk's own transaction: its rollback would take the
    // update with it, and a refused update would spoil it on PostgreSQL.
    // The next tick comes soon enough.
    if (TransacaoAberta(AliasPadrao))
        return;
    try {
        AtualizarLastSeen();
    } catch (const EKoltErro &erro) {
        qWarning().noquote() << "Sessões: DT_LASTSEEN não atualizado:" << erro.Mensagem();
    }
}

void TSessoes::IniciarLastSeen()
{
    if (!FTimerLastSeen) {
        FTimerLastSeen = new QTimer(QCoreApplication::instance());
        FTimerLastSeen->setInterval(FIntervaloLastSeen);
        QObject::connect(FTimerLastSeen.data(), &QTimer::timeout, FTimerLastSeen.data(),
                         [this] { AtualizarLastSeenPeloTimer(); });
    }
    FTimerLastSeen->start();
}

void TSessoes::PararLastSeen()
{
    if (FTimerLastSeen)
        FTimerLastSeen->stop();
}

// ---- Failed logins

void CriaEstruturaErroLogin()
{
    // DT_ERRO keeps the time of day: a timestamp on both servers.
    static const QString sqlTabela = QStringLiteral(
        "CREATE TABLE UVE_ERRO_LOGIN ("
        "ID_ERRO          INTEGER NOT NULL,"
        "ID_BANCO         INTEGER,"
        "ID_USUARIO       INTEGER,"
        "LOGIN_NAME       CHAR(250) NOT NULL,"
        "INTRUSO          CHAR(1),"
        "MODULO           CHAR(4) NOT NULL,"
        "NOME_COMPUTADOR  CHAR(20),"
        "IP_COMPUTADOR    CHAR(15),"
        "ALIAS            CHAR(30),"
        "DT_ERRO          TIMESTAMP NOT NULL, "
        "TP_ERRO          CHAR(20) NOT NULL, "
        "\tCONSTRAINT UVE_ERRO_LOGIN_PK PRIMARY KEY (ID_ERRO), "
        "\tCONSTRAINT UVE_ERRO_LOGIN_FK01 FOREIGN KEY (MODULO) REFERENCES UVE_MODULOS (MODULO), "
        "\tCONSTRAINT UVE_ERRO_LOGIN_FK02 FOREIGN KEY (ID_USUARIO) REFERENCES UVE_USUARIOS (CODIGO_USUARIO) "
        ")");
    if (!ExisteTabela(AliasPadrao, sessoes_TabelaErro))
        ExecutarTexto(sessoes_Conexao(), sqlTabela);
    CreateGenerator(AliasPadrao, sessoes_GeneratorErro);
}

namespace {

// Older databases kept a shorter LOGIN_NAME.
void sessoes_AlargarLoginName()
{
    if (TamanhoCampoBD(AliasPadrao, sessoes_TabelaErro, QStringLiteral("LOGIN_NAME")) >= sessoes_TamanhoLogin)
        return;
    ExecutarTexto(sessoes_Conexao(), QStringLiteral("alter table uve_erro_login alter column login_name type char(250)"));
}

} // namespace

void GravaErroLogin(const QString &Login, const QString &Intruso, const QString &TipoErro)
{
    // The lookup compares at the login's own width: a text longer than
    // NOME would otherwise make Firebird refuse the comparison. Should two
    // users share a name, the first code is taken.
    const QString sql = QStringLiteral(
        "Insert into UVE_Erro_Login (id_erro, id_banco, id_usuario, login_name, intruso, modulo,"
        " nome_computador, ip_computador, alias, dt_erro, tp_erro)"
        " Values (:id_erro, %1,"
        " (select min(codigo_usuario) from uve_usuarios where nome = %3),"
        " :login_name, :intruso, :modulo, :nome_computador, :ip_computador, :alias, %2, :tp_erro)")
        .arg(sessoes_NumeroConexao(), sessoes_Agora(),
             sessoes_Dialeto().TextoVinculado(QStringLiteral(":login_busca"), sessoes_TamanhoLogin));

    if (ExisteTabela(AliasPadrao, sessoes_TabelaErro))
        sessoes_AlargarLoginName();
    CriaEstruturaErroLogin();
    const qint64 id = getGeneratorValor(sessoes_GeneratorErro, 1);
    const QString login = Login.left(sessoes_TamanhoLogin);

    TConsulta insercao(AliasPadrao);
    insercao.Preparar(sql);
    insercao.Vincular(QStringLiteral("id_erro"), id);
    insercao.Vincular(QStringLiteral("login_busca"), login);
    insercao.Vincular(QStringLiteral("login_name"), login);
    insercao.Vincular(QStringLiteral("intruso"), sessoes_Texto(Intruso, 1));
    insercao.Vincular(QStringLiteral("modulo"), Info.Modulo);
    insercao.Vincular(QStringLiteral("nome_computador"), sessoes_Texto(Info.NomeComputador, sessoes_TamanhoComputador));
    insercao.Vincular(QStringLiteral("ip_computador"), sessoes_Texto(IpDoCliente(), sessoes_TamanhoIp));
    insercao.Vincular(QStringLiteral("alias"), sessoes_Alias());
    insercao.Vincular(QStringLiteral("tp_erro"), TipoErro);
    insercao.Executar();
}
