#pragma once

#include "Banco.h"
#include "BancoSQL.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "GeradorDividas.h"
#include "LeituraNuaBench.h"
#include "ModeloGerado.h"
#include "SentencasPreparadas.h"
#include "ServidorBench.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <cstdio>
#include <functional>
#include <set>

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
        // The server is shared: two runs of one benchmark at the same time
        // (by two people on one machine) must not drop each other's copy.
        , FCopiaPostgres(QStringLiteral("%1_%2").arg(copiaPostgres).arg(QCoreApplication::applicationPid()))
    {
        if (ServidorPedido(QStringLiteral("firebird")))
            FModelo = ModeloGeradoFirebird(PastaModelos(), opcoes);
        if (!EnderecoPostgres().isEmpty() && ServidorPedido(QStringLiteral("postgres")))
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

    bool Firebird() const { return !FModelo.isEmpty(); }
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

    // KOLT_BENCH_SERVIDOR ("firebird" or "postgres") measures one server
    // alone, and generates no set for the other: a set of a million debts
    // takes long to make.
    static bool ServidorPedido(const QString &servidor)
    {
        const QString pedido = qEnvironmentVariable("KOLT_BENCH_SERVIDOR").toLower();
        return pedido.isEmpty() || pedido == servidor;
    }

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

// Whether the bare baselines print their statements (--verbose).
inline bool &SentencasNuasVerbosas()
{
    static bool verbosas = false;
    return verbosas;
}

// Prints a bare statement the first time it runs, when asked to.
inline void MostrarSentencaNua(const QString &sql)
{
    static std::set<QString> mostradas;
    if (SentencasNuasVerbosas() && mostradas.insert(sql).second)
        std::printf("nua: %s\n", qPrintable(sql));
}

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
    MostrarSentencaNua(sql);
    QSqlQuery q(db);
    if (!q.prepare(sql))
        return false;
    for (const QVariantList &coluna : colunas)
        q.addBindValue(coluna);
    return q.execBatch();
}

// The next keys of a table whose key the program draws, for bare inserts.
inline QVariantList ChavesNuas(const QString &tabela, int quantas)
{
    const int ultima =
        ValorUnicoSQL(AliasPadrao, QStringLiteral("select coalesce(max(REFERENCIAL), 0) from %1").arg(tabela), {})
            .toInt();
    QVariantList chaves;
    for (int i = 1; i <= quantas; ++i)
        chaves.append(ultima + i);
    return chaves;
}

// The bare writes of one measurement, in the transaction the caller holds:
// each statement over every row at once with execBatch, its values bound by
// position. The first error is kept and the statements after it are
// skipped. The rows a debt's action leaves besides its own columns (change
// memory, audit lines, occurrences) have their writers here, so that every
// baseline writes them as the program does.
class TEscritaNua
{
public:
    explicit TEscritaNua(const QSqlDatabase &db)
        : FDb(db)
    {
    }

    void Lote(const QString &sql, const QList<QVariantList> &colunas)
    {
        if (!FErro.isEmpty())
            return;
        MostrarSentencaNua(sql);
        QSqlQuery q(FDb);
        q.prepare(sql);
        for (int i = 0; i < colunas.size(); ++i)
            q.bindValue(i, colunas.at(i));
        if (!q.execBatch())
            FErro = q.lastError().text();
    }

    // One change memory row of the field per debt.
    void Memoria(const QVariantList &dividas, const QString &campo, const QString &anterior, const QString &atual,
                 const QDateTime &agora)
    {
        const int n = int(dividas.size());
        Lote(QStringLiteral("insert into KOLT_LDIVIDA_M (CAMPO_CHAVE, CAMPO, DATA, USUARIO, CONTEUDO_MODIFICADO, "
                            "VALOR_ATUAL) values (?, ?, ?, ?, ?, ?)"),
             {dividas, QVariantList(n, campo), QVariantList(n, agora), QVariantList(n, 1), QVariantList(n, anterior),
              QVariantList(n, atual)});
    }

    // One audit line per key given.
    void Auditoria(const QVariantList &chaves, const QString &texto, const QDateTime &agora)
    {
        const int n = int(chaves.size());
        Lote(QStringLiteral("insert into UVE_AUDITORIA (REFERENCIAL, MODULO, CODIGO_USUARIO, CHAVE_DO_ACESSO, "
                            "NOME_COMPUTADOR, DATA_OCORRENCIA, OCORRENCIA) values (?, ?, ?, ?, ?, ?, ?)"),
             {chaves, QVariantList(n, QStringLiteral("KOLT")), QVariantList(n, 1), QVariantList(n, QString()),
              QVariantList(n, QStringLiteral("bench")), QVariantList(n, agora), QVariantList(n, texto)});
    }

    // One occurrence of the process per origin, under the keys given.
    void Ocorrencias(const QVariantList &chaves, const QVariantList &origens, int motivo, const QString &historico,
                     const QDateTime &agora)
    {
        const int n = int(chaves.size());
        Lote(QStringLiteral("insert into UVE_OCORRENCIAS (REFERENCIAL, ID_PRINCIPAL, REF_ORIGEM, TIPO, REF_USUARIO, "
                            "DATA, ULT_ALTERACAO, HISTORICO, PROCESSO, EDITAVEL, MOTIVO, ID_TP_OCORRENCIA, "
                            "ID_OCORRENCIA) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {chaves, QVariantList(n, 0), origens, QVariantList(n, QStringLiteral("DIV")), QVariantList(n, 1),
              QVariantList(n, agora), QVariantList(n, agora), QVariantList(n, historico),
              QVariantList(n, QStringLiteral("1/2026")), QVariantList(n, 1), QVariantList(n, motivo), QVariantList(n, 0),
              QVariantList(n, 0)});
    }

    // The named lock the program takes once per commit, held that many
    // times: on Firebird a write of the lock's row each time (the first
    // inserts it), on PostgreSQL an advisory lock that writes no row.
    void Trava(const QString &nome, int vezes = 1)
    {
        Travas(QVariantList(vezes, nome));
    }

    // The named locks taken one after another, in the order given.
    void Travas(const QVariantList &nomes)
    {
        if (nomes.isEmpty() || ConexaoPostgres(FDb))
            return;
        Lote(QStringLiteral("update or insert into UVE_TRAVAS (NOME) values (?) matching (NOME)"), {nomes});
    }

    const QString &Erro() const { return FErro; }

private:
    QSqlDatabase FDb;
    QString FErro;
};

// ---- Single bare statements, prepared once and run per row

// Prepares a bare statement written in the program's SQL; it runs with
// ExecutarLeituraNua, its values bound by position.
inline void PrepararNua(QSqlQuery &q, const QString &sql)
{
    const QString texto = TDialeto::DaConexao(AliasPadrao).Padronizar(sql);
    MostrarSentencaNua(texto);
    PrepararLeituraNua(q, texto);
}

// Runs it and reads every column of every row (each handed to linha when
// given); the rows read.
inline int LerLinhasNuas(QSqlQuery &q, const QVariantList &valores, const std::function<void(const QSqlQuery &)> &linha = {})
{
    ExecutarLeituraNua(q, valores);
    int linhas = 0;
    const int colunas = q.record().count();
    while (q.next()) {
        for (int c = 0; c < colunas; ++c)
            q.value(c);
        if (linha)
            linha(q);
        ++linhas;
    }
    return linhas;
}
