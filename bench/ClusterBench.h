#pragma once

#include "Banco.h"
#include "Excecoes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QTcpServer>

#include <unistd.h>

// A throw-away PostgreSQL cluster of the benchmark's own, made as the test
// script makes the suite's: initdb run as the postgres user (the server
// refuses root), listening on 127.0.0.1 only, on the first free port from
// a given one, its socket in its own folder. As a primary it takes
// streaming replicas (wal_level=replica, a replication user and the
// pg_hba line for it); a replica is made from a running primary by
// pg_basebackup -R and starts as a hot standby. The folder is kept when
// asked (to measure again without building the data again) and removed
// otherwise. Errors are thrown as EKoltErro with the tool's output.
class TClusterBench
{
public:
    static inline const QString Usuario = QStringLiteral("kolt");
    static inline const QString UsuarioReplicacao = QStringLiteral("replicador");

    // pasta: the cluster's folder (data/ inside it); a folder that already
    // holds a cluster is reused as it is.
    explicit TClusterBench(const QString &pasta)
        : FPasta(pasta)
    {
    }

    ~TClusterBench()
    {
        try {
            Parar();
        } catch (const EKoltErro &) {
            // The folder goes anyway; a server still running keeps its files open.
        }
    }

    TClusterBench(const TClusterBench &) = delete;
    TClusterBench &operator=(const TClusterBench &) = delete;

    bool Existe() const { return QFile::exists(Dados() + QStringLiteral("/PG_VERSION")); }

    // A new primary (initdb) with the replication user, unless one exists.
    void CriarPrimario()
    {
        if (Existe())
            return;
        PrepararPasta();
        const QString arquivoSenha = FPasta + QStringLiteral("/senha.pw");
        GravarArquivo(arquivoSenha, Senha().toUtf8() + '\n');
        Rodar(Binario(QStringLiteral("initdb")),
              {QStringLiteral("-D"), Dados(), QStringLiteral("-U"), Usuario, QStringLiteral("--pwfile=") + arquivoSenha,
               QStringLiteral("--auth=scram-sha-256"), QStringLiteral("-E"), QStringLiteral("UTF8"),
               QStringLiteral("--locale=C")});
        QFile::remove(arquivoSenha);
        AcrescentarArquivo(Dados() + QStringLiteral("/pg_hba.conf"),
                           QStringLiteral("host replication %1 127.0.0.1/32 scram-sha-256\n").arg(UsuarioReplicacao));
        AcrescentarArquivo(Dados() + QStringLiteral("/postgresql.conf"),
                           QStringLiteral("wal_level = replica\nmax_wal_senders = 4\nmax_wal_size = 512MB\n"
                                          "hot_standby = on\nmax_connections = 100\n"));
    }

    // A replica of the running primary (pg_basebackup -R), unless one exists.
    void CriarReplica(const TClusterBench &primario)
    {
        if (Existe())
            return;
        PrepararPasta();
        GravarArquivo(FPasta + QStringLiteral("/senha"), primario.Senha().toUtf8());
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("PGPASSWORD"), primario.Senha());
        Rodar(Binario(QStringLiteral("pg_basebackup")),
              {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(primario.Porta()),
               QStringLiteral("-U"), UsuarioReplicacao, QStringLiteral("-D"), Dados(), QStringLiteral("-R"),
               QStringLiteral("-X"), QStringLiteral("stream"), QStringLiteral("-c"), QStringLiteral("fast"),
               // A slot keeps on the primary the WAL the replica has not
               // received yet, however far a bulk load puts it behind.
               QStringLiteral("-C"), QStringLiteral("-S"), QStringLiteral("kolt_replica")},
              ambiente);
    }

    // Starts the server on the first free port from portaInicial.
    void Iniciar(int portaInicial)
    {
        for (int porta = portaInicial; porta < portaInicial + 40; ++porta) {
            QTcpServer livre;
            if (!livre.listen(QHostAddress::LocalHost, quint16(porta)))
                continue;
            livre.close();
            const QString opcoes = QStringLiteral("-c listen_addresses=127.0.0.1 -p %1 -k %2 -c fsync=off "
                                                  "-c synchronous_commit=off")
                                       .arg(porta)
                                       .arg(FPasta);
            Rodar(Binario(QStringLiteral("pg_ctl")),
                  {QStringLiteral("-D"), Dados(), QStringLiteral("-l"), FPasta + QStringLiteral("/log"),
                   QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("120"), QStringLiteral("start"),
                   QStringLiteral("-o"), opcoes});
            FPorta = porta;
            return;
        }
        throw EKoltErro(QStringLiteral("Nenhuma porta livre para o servidor em %1.").arg(FPasta));
    }

    void Parar()
    {
        if (FPorta == 0)
            return;
        FPorta = 0;
        Rodar(Binario(QStringLiteral("pg_ctl")),
              {QStringLiteral("-D"), Dados(), QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("-w"),
               QStringLiteral("stop")});
    }

    void Remover()
    {
        Parar();
        QDir(FPasta).removeRecursively();
    }

    int Porta() const { return FPorta; }

    // The password of the cluster's users, kept in the folder (readable by
    // root alone) so that a kept cluster can be opened again.
    QString Senha() const
    {
        QFile arquivo(FPasta + QStringLiteral("/senha"));
        if (arquivo.open(QIODevice::ReadOnly))
            return QString::fromUtf8(arquivo.readAll()).trimmed();
        const QString senha = QString::number(QRandomGenerator::system()->generate64(), 16);
        GravarArquivo(arquivo.fileName(), senha.toUtf8());
        return senha;
    }

    TParametrosConexao Parametros(const QString &banco) const
    {
        TParametrosConexao p;
        p.Servidor = TParametrosConexao::TServidor::Postgres;
        p.Host = QStringLiteral("127.0.0.1");
        p.Porta = FPorta;
        p.Usuario = Usuario;
        p.Senha = Senha();
        p.Banco = banco;
        return p;
    }

private:
    QString Dados() const { return FPasta + QStringLiteral("/data"); }

    static QString Binario(const QString &nome)
    {
        const QStringList versoes = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot,
                                                                                            QDir::Name);
        if (versoes.isEmpty())
            throw EKoltErro(QStringLiteral("PostgreSQL não está instalado."));
        // The newest version: "15" sorts after "9" only by number.
        QString maior = versoes.first();
        for (const QString &v : versoes)
            if (v.toInt() > maior.toInt())
                maior = v;
        return QStringLiteral("/usr/lib/postgresql/%1/bin/%2").arg(maior, nome);
    }

    // The folder, owned by the postgres user when run as root; the socket's
    // folder must be reachable by the server.
    void PrepararPasta() const
    {
        QDir().mkpath(FPasta);
        QFile::setPermissions(FPasta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                          | QFileDevice::ExeGroup | QFileDevice::ExeOther);
        Senha();
        if (geteuid() == 0)
            Rodar(QStringLiteral("chown"), {QStringLiteral("postgres"), FPasta});
    }

    static void GravarArquivo(const QString &nome, const QByteArray &conteudo)
    {
        QFile arquivo(nome);
        if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) || arquivo.write(conteudo) != conteudo.size())
            throw EKoltErro(QStringLiteral("Não foi possível gravar %1.").arg(nome));
        arquivo.close();
        arquivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (geteuid() == 0)
            Rodar(QStringLiteral("chown"), {QStringLiteral("postgres"), nome});
    }

    static void AcrescentarArquivo(const QString &nome, const QString &texto)
    {
        QFile arquivo(nome);
        if (!arquivo.open(QIODevice::Append) || arquivo.write(texto.toUtf8()) < 0)
            throw EKoltErro(QStringLiteral("Não foi possível gravar %1.").arg(nome));
    }

    // Runs a tool, as the postgres user when this process is root.
    static void Rodar(const QString &programa, const QStringList &argumentos,
                      const QProcessEnvironment &ambiente = QProcessEnvironment::systemEnvironment())
    {
        QProcess processo;
        processo.setProcessEnvironment(ambiente);
        processo.setProcessChannelMode(QProcess::MergedChannels);
        if (geteuid() == 0 && programa != QLatin1String("chown"))
            processo.start(QStringLiteral("runuser"),
                           QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), programa}
                               + argumentos);
        else
            processo.start(programa, argumentos);
        if (!processo.waitForFinished(-1) || processo.exitStatus() != QProcess::NormalExit || processo.exitCode() != 0)
            throw EKoltErro(QStringLiteral("%1 falhou: %2").arg(programa, QString::fromLocal8Bit(processo.readAll())));
    }

    QString FPasta;
    int FPorta = 0;
};
