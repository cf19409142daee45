/*
 * Turns the SQL scripts compiled into the program into a list of statements, a digest, or a filled
 * database. Comandos and Impressao both read the scripts through base_Scripts, so they see the
 * same files in the same order. Criar runs the statements and then TListasReferencia::Carregar on
 * one connection, with the transaction begun before or after the tables as the dialect allows.
 */
#include "BaseSchema.h"

#include "Banco.h"
#include "Dialeto.h"
#include "DialetoInterno.h"
#include "Excecoes.h"
#include "ListasReferencia.h"
#include "ScriptSQL.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlError>

// Stands outside the unnamed namespace because Qt does not allow Q_INIT_RESOURCE inside one.
static void base_InicializarRecursos()
{
    // The scripts are resources of a static library: register them once.
    static const bool registrado = [] {
        Q_INIT_RESOURCE(schema_base);
        return true;
    }();
    Q_UNUSED(registrado);
}

namespace {

QStringList base_Scripts(TBaseSchema::TServidor servidor)
{
    base_InicializarRecursos();
    const QString pasta = servidor == TBaseSchema::TServidor::Postgres ? QStringLiteral(":/schema/base/postgres")
                                                                         : QStringLiteral(":/schema/base/firebird");
    const QDir dir(pasta);
    // Sorting by name fixes the order in which the files run and enter the digest, so a script
    // must sort after those it depends on.
    const QStringList nomes = dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    if (nomes.isEmpty())
        throw EKoltErro(QStringLiteral("Scripts do esquema base não encontrados em %1.").arg(pasta));
    QStringList textos;
    for (const QString &nome : nomes) {
        QFile arquivo(dir.filePath(nome));
        if (!arquivo.open(QIODevice::ReadOnly))
            throw EKoltErro(QStringLiteral("Não foi possível ler o script %1.").arg(nome));
        textos.append(QString::fromUtf8(arquivo.readAll()));
    }
    return textos;
}

// Starts the transaction; true, or throws.
bool base_Iniciar(QSqlDatabase &db)
{
    if (!db.transaction())
        throw ErroDoBanco(db.lastError(), QStringLiteral("begin"), db);
    return true;
}

} // namespace

QStringList TBaseSchema::Comandos(TServidor servidor)
{
    QStringList comandos;
    for (const QString &script : base_Scripts(servidor))
        comandos += DividirScriptSQL(script);
    return comandos;
}

QByteArray TBaseSchema::Impressao(TServidor servidor)
{
    // Scripts first, then lists: a change in either gives another digest. Of the 40 hex digits of
    // SHA-1 the first 12 are kept.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString &script : base_Scripts(servidor))
        hash.addData(script.toUtf8());
    TListasReferencia::Resumir(hash);
    return hash.result().toHex().left(12);
}

void TBaseSchema::Criar(const QSqlDatabase &conexao)
{
    const TDialeto dialeto = TDialeto::DaConexao(conexao);
    // Read before any transaction begins, so an unreadable script throws with the database
    // untouched.
    const QStringList comandos = Comandos(TServidorDoDialeto::Servidor(dialeto));
    // The copy refers to the same connection; it is needed because transaction(), commit() and
    // rollback() are not const.
    QSqlDatabase db = conexao;
    // Becomes true once a begin has succeeded, so the handler does not roll back a transaction
    // that was not started.
    bool emTransacao = false;
    try {
        if (dialeto.DDLEmTransacao())
            emTransacao = base_Iniciar(db);
        for (const QString &comando : comandos)
            ExecutarTexto(db, comando);
        // Where each DDL statement commits by itself (Firebird) the tables
        // are there only now; the lists then go in a transaction of their
        // own, so that a failure never leaves one half loaded.
        if (!emTransacao)
            emTransacao = base_Iniciar(db);
        TListasReferencia::Carregar(db);
        if (!db.commit())
            throw ErroDoBanco(db.lastError(), QStringLiteral("commit"), db);
    } catch (...) {
        if (emTransacao)
            db.rollback();
        throw;
    }
}
