/*
 * Turns an object's name into SQL run on a connection: the kind of server picks the resource
 * folder, the file is read whole as UTF-8, split into statements and run in order. No transaction
 * is opened here, so callers that need one bracket the run themselves.
 */
#include "ScriptsZEQ.h"

#include "Banco.h"
#include "Dialeto.h"
#include "DialetoInterno.h"
#include "Excecoes.h"
#include "ScriptSQL.h"

#include <QFile>

static void scriptszeq_InicializarRecursos()
{
    // The scripts are resources of a static library: register them once.
    static const bool registrado = [] {
        Q_INIT_RESOURCE(schema_objetos);
        return true;
    }();
    Q_UNUSED(registrado);
}

QString ScriptsZEQ::Script(const QSqlDatabase &conexao, const QString &objeto)
{
    scriptszeq_InicializarRecursos();
    const QString pasta = TServidorDoDialeto::Postgres(TDialeto::DaConexao(conexao)) ? QStringLiteral("postgres")
                                                                   : QStringLiteral("firebird");
    QFile arquivo(QStringLiteral(":/schema/objetos/%1/%2.sql").arg(pasta, objeto));
    if (!arquivo.open(QIODevice::ReadOnly))
        throw EKoltErro(QStringLiteral("Script do objeto %1 não encontrado.").arg(objeto));
    return QString::fromUtf8(arquivo.readAll());
}

void ScriptsZEQ::Executar(const QSqlDatabase &conexao, const QString &objeto)
{
    ScriptsZEQ::ExecutarTexto(conexao, Script(conexao, objeto));
}

void ScriptsZEQ::ExecutarTexto(const QSqlDatabase &conexao, const QString &script)
{
    // The leading :: reaches the global ExecutarTexto, which takes a single statement; the bare
    // name would find this function as well.
    for (const QString &comando : DividirScriptSQL(script))
        ::ExecutarTexto(conexao, comando);
}
