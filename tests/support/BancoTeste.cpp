#include "BancoTeste.h"

#include "AlteracoesPrograma.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BaseSchema.h"
#include "ConjuntoCanonico.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "ImpressaoSchema.h"
#include "Info.h"
#include "IsolamentoTeste.h"
#include "SentencasPreparadas.h"
#include "TabelasLiberadasTeste.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlField>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <thread>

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

QString teste_Impressao()
{
    return QStringLiteral(KOLT_IMPRESSAO_SCHEMA);
}

// The model a model is copied from before it is filled: the canonical set
// is written on a copy of the program's database.
bool teste_CopiaDoPrograma(TModeloBanco modelo)
{
    return modelo == TModeloBanco::Dividas;
}

// Fills a database open under the connection name: an empty one with the
// bare base, or with the database the program builds by its new-database
// road, which runs on AliasPadrao (the name is then AliasPadrao); a copy of
// the program's database with the canonical set.
void teste_PrepararModelo(TModeloBanco modelo, QSqlDatabase &db, const QString &nome)
{
    if (modelo == TModeloBanco::Base) {
        TBaseSchema::Criar(db);
        return;
    }
    if (modelo == TModeloBanco::Dividas) {
        ConfigurarVariaveisBancoSQL(DriverDoAlias(db));
        MontarConjuntoCanonico(nome);
        return;
    }
    static TRegistroAlteracoes registro;
    if (!registro.Procurar(QStringLiteral("KOLT")))
        RegistrarAlteracoesPrograma(registro);
    ConfigurarVariaveisBancoSQL(DriverDoAlias(db));
    const QString modulo = Info.Modulo;
    Info.Modulo = QStringLiteral("KOLT");
    try {
        PrepararBancoNovo(VersaoDoPrograma(QStringLiteral(KOLT_VERSAO)), registro);
    } catch (...) {
        Info.Modulo = modulo;
        throw;
    }
    Info.Modulo = modulo;
}

// The connection a model is filled on: the road needs AliasPadrao, which
// no test holds yet when the first database of its process is made.
QString teste_ConexaoModelo(TModeloBanco modelo)
{
    if (modelo != TModeloBanco::Programa)
        return QStringLiteral("kolt_teste_aux_%1").arg(++teste_Contador);
    if (QSqlDatabase::contains(AliasPadrao))
        throw EKoltErro(QStringLiteral("O modelo dos bancos de teste é criado antes de abrir %1.").arg(AliasPadrao));
    return AliasPadrao;
}

QString teste_NomeModelo(TModeloBanco modelo)
{
    switch (modelo) {
    case TModeloBanco::Base:
        return QStringLiteral("base");
    case TModeloBanco::Dividas:
        return QStringLiteral("dividas");
    default:
        return QStringLiteral("programa");
    }
}

void teste_FecharModelo(const QString &nome, QSqlDatabase &db)
{
    TSentencasPreparadas::Esvaziar(nome);   // statements kept by the set's writes
    db.close();
    db = QSqlDatabase();
    RemoverConexao(nome);
}

QString teste_ModeloFirebird(TModeloBanco modelo)
{
    // Built once per version of the schema's sources, then kept for every
    // process.
    static QString prontos[3];   // Programa, Base, Dividas
    QString &pronto = prontos[static_cast<int>(modelo)];
    if (!pronto.isEmpty())
        return pronto;
    // Before the lock, which is not taken twice.
    const QString origem = teste_CopiaDoPrograma(modelo) ? teste_ModeloFirebird(TModeloBanco::Programa) : QString();
    const QDir pasta(teste_PastaTrabalho());
    const QString arquivo =
        pasta.filePath(QStringLiteral("%1-%2.fdb").arg(teste_NomeModelo(modelo), teste_Impressao()));
    TTravaModelo trava;
    if (!QFile::exists(arquivo)) {
        const QString novo = arquivo + QStringLiteral(".novo");
        QFile::remove(novo);
        if (origem.isEmpty()) {
            CriarBancoFirebird(novo, teste_UsuarioFirebird, QString());
        } else {
            if (!QFile::copy(origem, novo))
                throw EKoltErro(QStringLiteral("Não foi possível copiar %1.").arg(origem));
            QFile::setPermissions(novo, QFile::ReadOwner | QFile::WriteOwner);
        }
        const QString nome = teste_ConexaoModelo(modelo);
        QSqlDatabase db = AbrirConexao(nome, teste_ParametrosFirebird(novo));
        try {
            teste_PrepararModelo(modelo, db, nome);
        } catch (...) {
            teste_FecharModelo(nome, db);
            QFile::remove(novo);
            throw;
        }
        teste_FecharModelo(nome, db);
        if (!QFile::rename(novo, arquivo))
            throw EKoltErro(QStringLiteral("Não foi possível guardar o modelo %1.").arg(arquivo));
    }
    pronto = arquivo;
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

QString teste_ModeloPostgres(TModeloBanco modelo)
{
    static QString prontos[3];   // Programa, Base, Dividas
    QString &pronto = prontos[static_cast<int>(modelo)];
    if (!pronto.isEmpty())
        return pronto;
    // Before the lock, which is not taken twice.
    const QString origem = teste_CopiaDoPrograma(modelo) ? teste_ModeloPostgres(TModeloBanco::Programa) : QString();
    const QString banco = QStringLiteral("kolt_%1_%2").arg(teste_NomeModelo(modelo), teste_Impressao());
    TTravaModelo trava;
    QSqlDatabase admin = teste_AdministracaoPostgres();
    TConsulta consulta(admin);
    consulta.Preparar(QStringLiteral("select 1 from pg_database where datname = :NOME"));
    consulta.Vincular(QStringLiteral("NOME"), banco);
    consulta.Executar();
    if (!consulta.Proximo()) {
        ExecutarTexto(admin, QStringLiteral("drop database if exists %1_novo").arg(banco));
        if (origem.isEmpty())
            ExecutarTexto(admin, QStringLiteral("create database %1_novo encoding 'WIN1252' lc_collate 'C' "
                                                "lc_ctype 'C' template template0").arg(banco));
        else
            ExecutarTexto(admin, QStringLiteral("create database %1_novo template %2").arg(banco, origem));
        const QString nome = teste_ConexaoModelo(modelo);
        QSqlDatabase db = AbrirConexao(nome, teste_ParametrosPostgres(banco + QStringLiteral("_novo")));
        try {
            ExecutarTexto(db, QStringLiteral("set client_min_messages = warning"));
            teste_PrepararModelo(modelo, db, nome);
        } catch (...) {
            teste_FecharModelo(nome, db);
            throw;
        }
        teste_FecharModelo(nome, db);
        ExecutarTexto(admin, QStringLiteral("alter database %1_novo rename to %1").arg(banco));
    }
    pronto = banco;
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

TBancoTeste::TBancoTeste(TServidorTeste servidor, const QString &nomeConexao, TModeloBanco modelo)
    : FServidor(servidor)
    , FNomeConexao(nomeConexao)
{
    const QString unico = QStringLiteral("%1_%2").arg(getpid()).arg(++teste_Contador);
    QSqlDatabase db;
    if (servidor == TServidorTeste::Firebird) {
        FArquivo = QDir(teste_PastaTrabalho()).filePath(QStringLiteral("teste_%1.fdb").arg(unico));
        QFile::remove(FArquivo);
        if (modelo == TModeloBanco::Vazio) {
            CriarBancoFirebird(FArquivo, teste_UsuarioFirebird, QString());
        } else {
            const QString arquivoModelo = teste_ModeloFirebird(modelo);
            if (!QFile::copy(arquivoModelo, FArquivo))
                throw EKoltErro(QStringLiteral("Não foi possível copiar %1.").arg(arquivoModelo));
            QFile::setPermissions(FArquivo, QFile::ReadOwner | QFile::WriteOwner);
        }
        db = AbrirConexao(nomeConexao, teste_ParametrosFirebird(FArquivo));
    } else {
        const QString banco = QStringLiteral("kolt_teste_%1").arg(unico);
        const QString criacao = modelo == TModeloBanco::Vazio
            ? QStringLiteral("create database %1 encoding 'WIN1252' lc_collate 'C' lc_ctype 'C' template template0")
                  .arg(banco)
            : QStringLiteral("create database %1 template %2").arg(banco, teste_ModeloPostgres(modelo));
        const QSqlDatabase admin = teste_AdministracaoPostgres();
        ExecutarTexto(admin, QStringLiteral("drop database if exists %1").arg(banco));
        ExecutarTexto(admin, criacao);
        FBanco = banco;
        db = AbrirConexao(nomeConexao, teste_ParametrosPostgres(banco));
        if (modelo == TModeloBanco::Vazio)   // the schema's notices are no news
            ExecutarTexto(db, QStringLiteral("set client_min_messages = warning"));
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

void TBancoTeste::QuedaAoInserir(const QString &tabela) const
{
    if (FServidor != TServidorTeste::Postgres)
        throw EKoltErro(QStringLiteral("Só o PostgreSQL simula a queda da conexão."));
    Executar(QStringLiteral("create or replace function T_QUEDA() returns trigger as $$ begin "
                            "raise exception 'server closed the connection unexpectedly' using errcode = '08006'; "
                            "end $$ language plpgsql"));
    Executar(QStringLiteral("create trigger T_QUEDA_%1 before insert on %1 for each row execute function T_QUEDA()")
                 .arg(tabela));
}

void TBancoTeste::DerrubarConexao() const
{
    const bool postgres = FServidor == TServidorTeste::Postgres;
    const QString id =
        Valor(postgres ? QStringLiteral("select pg_backend_pid()")
                       : QStringLiteral("select current_connection from rdb$database"))
            .toString();
    ExecutarEmOutraConexao(Parametros(), {postgres ? QStringLiteral("select pg_terminate_backend(%1, 10000)").arg(id)
                                                   : QStringLiteral("delete from mon$attachments "
                                                                    "where mon$attachment_id = %1")
                                                         .arg(id)});
}

void TBancoTeste::ReabrirConexao() const
{
    RemoverConexao(FNomeConexao);
    AbrirConexao(FNomeConexao, Parametros());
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
        FBanco = std::make_unique<TBancoTeste>(GetParam(), AliasPadrao, Modelo());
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

void LiberarTabelas(int usuario, const QStringList &sem)
{
    QStringList tabelas;
    dbTableList(AliasPadrao, tabelas, QString());
    TTransacao transacao(AliasPadrao);
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_USUARIO_TABELAS where USUARIO = :U"),
                {{QStringLiteral("U"), usuario}});
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("insert into UVE_USUARIO_TABELAS (USUARIO, TABELA) values (:U, :T)"));
    for (const QString &tabela : std::as_const(tabelas)) {
        const QString nome = tabela.trimmed().toUpper();
        if (sem.contains(nome, Qt::CaseInsensitive))
            continue;
        consulta.Vincular(QStringLiteral("U"), usuario);
        consulta.Vincular(QStringLiteral("T"), nome);
        consulta.Executar();
    }
    transacao.Confirmar();
}

bool OutraConexaoEspera(const TParametrosConexao &parametros, const QString &sql, const std::function<void()> &fim)
{
    std::atomic<bool> pronta{false};
    std::atomic<bool> terminou{false};
    std::thread outra([&] {
        const QString nome = QStringLiteral("kolt_teste_outra_conexao");
        {
            QSqlDatabase db = AbrirConexao(nome, parametros);
            QSqlQuery query(db);
            pronta = true;
            query.exec(sql);
            terminou = true;
        }
        QSqlDatabase::removeDatabase(nome);
    });
    while (!pronta)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const bool terminouAntes = terminou;
    fim();
    outra.join();
    return !terminouAntes && terminou;
}

void ExecutarEmOutraConexao(const TParametrosConexao &parametros, const QStringList &sqls)
{
    QString erro;
    std::thread outra([&] {
        const QString nome = QStringLiteral("kolt_teste_outra_estacao");
        try {
            QSqlDatabase db = AbrirConexao(nome, parametros);
            db.transaction();
            QSqlQuery query(db);
            for (const QString &sql : sqls)
                if (!query.exec(sql)) {
                    erro = sql + QStringLiteral(": ") + query.lastError().text();
                    break;
                }
            query.finish();
            if (!erro.isEmpty())
                db.rollback();
            else if (!db.commit())
                erro = db.lastError().text();
            db.close();
        } catch (const std::exception &falha) {
            erro = QString::fromUtf8(falha.what());
        }
        QSqlDatabase::removeDatabase(nome);
    });
    outra.join();
    if (!erro.isEmpty())
        throw EKoltErro(erro);
}
