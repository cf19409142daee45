#pragma once

#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "GeradorDividas.h"
#include "ModeloGerado.h"
#include "SentencasPreparadas.h"
#include "ServidorBench.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

// The debt generator's set as the database a benchmark measures. The
// generated templates are kept between runs (in KOLT_BENCH_MODELOS, else in
// a folder of the system's temporary folder; on PostgreSQL as databases
// named after the set), and before each measurement the main connection is
// opened on a fresh copy of them, so that none pays for the record versions
// another left. PostgreSQL is measured when KOLT_TEST_PG names a server; its
// copy is dropped when the object goes. Made in main, after the framework
// is initialised.
class TBancoGeradoBench
{
public:
    TBancoGeradoBench(const TOpcoesGerador &opcoes, const QString &copiaPostgres)
        : TBancoGeradoBench(opcoes, copiaPostgres, opcoes)
    {
    }

    // A set of its own on PostgreSQL (a slice of the Firebird one, say).
    TBancoGeradoBench(const TOpcoesGerador &opcoes, const QString &copiaPostgres, const TOpcoesGerador &opcoesPostgres)
        : FCopia(FPasta.filePath(QStringLiteral("BENCH.FDB")))
        , FCopiaPostgres(copiaPostgres)
    {
        FModelo = ModeloGeradoFirebird(PastaModelos(), opcoes);
        if (!EnderecoPostgres().isEmpty())
            FModeloPostgres = ModeloGeradoPostgres(ParametrosPostgresBench(EnderecoPostgres()), opcoesPostgres);
    }

    ~TBancoGeradoBench()
    {
        RemoverConexao(AliasPadrao);
        if (Postgres())
            ComandoAdministrador(QStringLiteral("drop database if exists %1").arg(FCopiaPostgres));
    }

    TBancoGeradoBench(const TBancoGeradoBench &) = delete;
    TBancoGeradoBench &operator=(const TBancoGeradoBench &) = delete;

    bool Postgres() const { return !FModeloPostgres.isEmpty(); }

    void AbrirCopiaFirebird() const
    {
        RemoverConexao(AliasPadrao);
        QFile::remove(FCopia);
        if (!QFile::copy(FModelo, FCopia))
            throw EKoltErro(QStringLiteral("Não foi possível copiar %1").arg(FModelo));
        TParametrosConexao parametros;
        parametros.Banco = FCopia;
        parametros.Usuario = QStringLiteral("SYSDBA");
        AbrirConexao(AliasPadrao, parametros);
        ConfigurarVariaveisBancoSQL(DriverNameFirebird);
    }

    void AbrirCopiaPostgres() const
    {
        RemoverConexao(AliasPadrao);
        ComandoAdministrador(QStringLiteral("drop database if exists %1").arg(FCopiaPostgres));
        ComandoAdministrador(QStringLiteral("create database %1 template %2").arg(FCopiaPostgres, FModeloPostgres));
        QSqlDatabase copia = AbrirConexao(AliasPadrao, ParametrosPostgresBench(EnderecoPostgres(), FCopiaPostgres));
        ConfigurarVariaveisBancoSQL(DriverNamePostgres);
        // The generated set was written without statistics, and a copy
        // made from a template has none of its own: without them the
        // planner guesses, and chose parallel scans for single-row lookups.
        ExecutarTexto(copia, QStringLiteral("analyze"));
    }

private:
    static QString EnderecoPostgres() { return qEnvironmentVariable("KOLT_TEST_PG"); }

    static QString PastaModelos()
    {
        const QString pasta = qEnvironmentVariable("KOLT_BENCH_MODELOS");
        return pasta.isEmpty() ? QDir::temp().filePath(QStringLiteral("kolt-bench-modelos")) : pasta;
    }

    // A statement on the server's administration database (copies are
    // made and dropped there, never inside themselves).
    static void ComandoAdministrador(const QString &sql)
    {
        const QString nome = QStringLiteral("BENCH_ADMIN");
        {
            QSqlDatabase admin = AbrirConexao(nome, ParametrosPostgresBench(EnderecoPostgres()));
            ExecutarTexto(admin, sql);
        }
        RemoverConexao(nome);
    }

    QTemporaryDir FPasta;
    QString FCopia;
    QString FCopiaPostgres;
    QString FModelo;
    QString FModeloPostgres;
};

// A column of one value repeated, for a bare execBatch.
inline QVariantList ColunaRepetida(const QVariant &valor, qsizetype vezes)
{
    QVariantList lista;
    lista.reserve(vezes);
    for (qsizetype i = 0; i < vezes; ++i)
        lista.append(valor);
    return lista;
}

// One bare statement over every row of its columns with execBatch, the
// values bound by position; an empty first column writes nothing. False
// when the server refuses it.
inline bool LoteNuo(QSqlDatabase &db, const QString &sql, const QList<QVariantList> &colunas)
{
    if (colunas.first().isEmpty())
        return true;
    QSqlQuery q(db);
    if (!q.prepare(sql))
        return false;
    for (const QVariantList &coluna : colunas)
        q.addBindValue(coluna);
    return q.execBatch();
}
