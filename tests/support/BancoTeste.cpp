#include "BancoTeste.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "BaseSchema.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "IsolamentoTeste.h"
#include "SentencasPreparadas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlField>
#include <QUrl>

#include <unistd.h>

namespace {

const QString teste_UsuarioFirebird = QStringLiteral("SYSDBA");
int teste_Contador = 0;

QString teste_PastaTrabalho()
{
    QString pasta = qEnvironmentVariable("KOLT_TEST_TMP");
    if (pasta.isEmpty())
        pasta = QDir::temp().filePath(QStringLiteral("kolt-testes-%1").arg(getuid()));
    QDir().mkpath(pasta);
    return pasta;
}

// Serialises the building of the templates between test processes.
class TTravaModelo
{
public:
    TTravaModelo()
        : FTrava(QDir(teste_PastaTrabalho()).filePath(QStringLiteral("modelo.lock")))
    {
        FTrava.setStaleLockTime(0);
        if (!FTrava.lock())
            throw EKoltErro(QStringLiteral("Não foi possível travar a pasta de testes."));
    }

private:
    QLockFile FTrava;
};

TParametrosConexao teste_ParametrosFirebird(const QString &arquivo)
{
    TParametrosConexao p;
    p.Servidor = TParametrosConexao::TServidor::Firebird;
    p.Banco = arquivo;
    p.Usuario = teste_UsuarioFirebird;
    return p;
}

TParametrosConexao teste_ParametrosPostgres(const QString &banco)
{
    const QUrl url(qEnvironmentVariable("KOLT_TEST_PG"));
    TParametrosConexao p;
    p.Servidor = TParametrosConexao::TServidor::Postgres;
    p.Host = url.host();
    p.Porta = url.port(5432);
    p.Usuario = url.userName();
    p.Senha = url.password();
    p.Banco = banco.isEmpty() ? url.path().mid(1) : banco;
    if (p.Banco.isEmpty())
        p.Banco = QStringLiteral("postgres");
    return p;
}

// Runs fn on a connection opened for it and closed after.
template <typename F>
void teste_ComConexao(const TParametrosConexao &p, F fn)
{
    const QString nome = QStringLiteral("kolt_teste_aux_%1").arg(++teste_Contador);
    {
        QSqlDatabase db = AbrirConexao(nome, p);
        try {
            if (p.Servidor == TParametrosConexao::TServidor::Postgres)
                ExecutarTexto(db, QStringLiteral("set client_min_messages = warning"));
            fn(db);
        } catch (...) {
            db = QSqlDatabase();
            RemoverConexao(nome);
            throw;
        }
    }
    RemoverConexao(nome);
}

QString teste_ModeloFirebird()
{
    // Built once per version of the scripts, then kept for every process.
    static QString pronto;
    if (!pronto.isEmpty())
        return pronto;
    const QString impressao = QString::fromLatin1(TBaseSchema::Impressao(TBaseSchema::TServidor::Firebird));
    const QDir pasta(teste_PastaTrabalho());
    const QString modelo = pasta.filePath(QStringLiteral("base-%1.fdb").arg(impressao));
    TTravaModelo trava;
    if (!QFile::exists(modelo)) {
        const QString novo = modelo + QStringLiteral(".novo");
        QFile::remove(novo);
        CriarBancoFirebird(novo, teste_UsuarioFirebird, QString());
        teste_ComConexao(teste_ParametrosFirebird(novo), [](QSqlDatabase &db) { TBaseSchema::Criar(db); });
        if (!QFile::rename(novo, modelo))
            throw EKoltErro(QStringLiteral("Não foi possível guardar o modelo %1.").arg(modelo));
    }
    pronto = modelo;
    return pronto;
}

// One connection to the server's maintenance database for the whole
// process: every test's database is created and dropped through it, which
// saves a log-in (a process and its authentication on the server) each time.
QSqlDatabase teste_AdministracaoPostgres()
{
    const QString nome = QLatin1String(PrefixoConexaoPermanente) + QStringLiteral("postgres");
    if (QSqlDatabase::contains(nome)) {
        QSqlDatabase db = QSqlDatabase::database(nome, false);
        QSqlQuery viva(db);
        if (db.isOpen() && viva.exec(QStringLiteral("select 1")))
            return db;
        db = QSqlDatabase();
        RemoverConexao(nome);
    }
    QSqlDatabase db = AbrirConexao(nome, teste_ParametrosPostgres(QString()));
    ExecutarTexto(db, QStringLiteral("set client_min_messages = warning"));
    return db;
}

QString teste_ModeloPostgres()
{
    static QString pronto;
    if (!pronto.isEmpty())
        return pronto;
    const QString impressao = QString::fromLatin1(TBaseSchema::Impressao(TBaseSchema::TServidor::Postgres));
    const QString modelo = QStringLiteral("kolt_modelo_%1").arg(impressao);
    TTravaModelo trava;
    QSqlDatabase admin = teste_AdministracaoPostgres();
    TConsulta consulta(admin);
    consulta.Preparar(QStringLiteral("select 1 from pg_database where datname = :NOME"));
    consulta.Vincular(QStringLiteral("NOME"), modelo);
    consulta.Executar();
    if (!consulta.Proximo()) {
        ExecutarTexto(admin, QStringLiteral("drop database if exists %1_novo").arg(modelo));
        ExecutarTexto(admin, QStringLiteral("create database %1_novo encoding 'WIN1252' lc_collate 'C' "
                                            "lc_ctype 'C' template template0").arg(modelo));
        teste_ComConexao(teste_ParametrosPostgres(modelo + QStringLiteral("_novo")),
                         [](QSqlDatabase &db) { TBaseSchema::Criar(db); });
        ExecutarTexto(admin, QStringLiteral("alter database %1_novo rename to %1").arg(modelo));
    }
    pronto = modelo;
    return pronto;
}

} // namespace

std::vector<TServidorTeste> ServidoresDeTeste()
{
    std::vector<TServidorTeste> servidores{TServidorTeste::Firebird};
    if (!qEnvironmentVariable("KOLT_TEST_PG").isEmpty())
        servidores.push_back(TServidorTeste::Postgres);
    return servidores;
}

std::string NomeServidorTeste(const testing::TestParamInfo<TServidorTeste> &info)
{
    return info.param == TServidorTeste::Postgres ? "Postgres" : "Firebird";
}

TBancoTeste::TBancoTeste(TServidorTeste servidor, const QString &nomeConexao)
    : FServidor(servidor)
    , FNomeConexao(nomeConexao)
{
    const QString unico = QStringLiteral("%1_%2").arg(getpid()).arg(++teste_Contador);
    QSqlDatabase db;
    if (servidor == TServidorTeste::Firebird) {
        const QString modelo = teste_ModeloFirebird();
        FArquivo = QDir(teste_PastaTrabalho()).filePath(QStringLiteral("teste_%1.fdb").arg(unico));
        QFile::remove(FArquivo);
        if (!QFile::copy(modelo, FArquivo))
            throw EKoltErro(QStringLiteral("Não foi possível copiar %1.").arg(modelo));
        QFile::setPermissions(FArquivo, QFile::ReadOwner | QFile::WriteOwner);
        db = AbrirConexao(nomeConexao, teste_ParametrosFirebird(FArquivo));
    } else {
        const QString modelo = teste_ModeloPostgres();
        const QString banco = QStringLiteral("kolt_teste_%1").arg(unico);
        const QSqlDatabase admin = teste_AdministracaoPostgres();
        ExecutarTexto(admin, QStringLiteral("drop database if exists %1").arg(banco));
        ExecutarTexto(admin, QStringLiteral("create database %1 template %2").arg(banco, modelo));
        FBanco = banco;
        db = AbrirConexao(nomeConexao, teste_ParametrosPostgres(banco));
    }
    ConfigurarVariaveisBancoSQL(DriverDoAlias(db));
}

TBancoTeste::~TBancoTeste()
{
    RemoverConexao(FNomeConexao);
    if (!FArquivo.isEmpty())
        QFile::remove(FArquivo);
    if (!FBanco.isEmpty()) {
        try {
            ExecutarTexto(teste_AdministracaoPostgres(),
                          QStringLiteral("drop database if exists %1 with (force)").arg(FBanco));
        } catch (const EKoltErro &) {
            // A database left behind goes with the throw-away cluster.
        }
    }
}

QSqlDatabase TBancoTeste::Conexao() const
{
    return QSqlDatabase::database(FNomeConexao, false);
}

void TBancoTeste::Executar(const QString &sql) const
{
    ExecutarTexto(Conexao(), sql);
}

QVariant TBancoTeste::Valor(const QString &sql) const
{
    QSqlQuery query(Conexao());
    if (!query.exec(sql))
        throw ErroDoBanco(query.lastError(), sql, Conexao());
    if (!query.next())
        return QVariant();
    return ValorSemPreenchimento(query.record().field(0), query.value(0));
}

void TesteBanco::SetUp()
{
    try {
        FBanco = std::make_unique<TBancoTeste>(GetParam(), AliasPadrao);
    } catch (const EKoltErro &erro) {
        FAIL() << "Banco de teste: " << erro.what();
    }
}

void TesteBanco::TearDown()
{
    FBanco.reset();
}

TParametrosConexao TBancoTeste::Parametros() const
{
    if (FServidor == TServidorTeste::Postgres)
        return teste_ParametrosPostgres(FBanco);
    return teste_ParametrosFirebird(FArquivo);
}
