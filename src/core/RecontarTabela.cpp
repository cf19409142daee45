/*
 * Sends PostgreSQL an analyze of one table; otherwise does nothing.
 */
#include "RecontarTabela.h"

#include "Banco.h"
#include "Dialeto.h"

#include <QSqlDatabase>

void RecontarTabela(const QString &conexao, const QString &tabela)
{
    // False keeps the lookup from opening a closed connection.
    const QSqlDatabase db = QSqlDatabase::database(conexao, false);
    if (ConexaoPostgres(db))
        ExecutarTexto(db, QStringLiteral("analyze ") + NomeSQL(tabela));
}
