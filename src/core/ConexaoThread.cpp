#include "ConexaoThread.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Dialeto.h"
#include "Excecoes.h"

#include <QSqlError>

TConexaoThread::TConexaoThread(const QString &nome)
    : FNome(nome)
{
    QSqlDatabase db = QSqlDatabase::cloneDatabase(AliasPadrao, nome);
    if (!db.open()) {
        const EBancoDados erro = ErroDoBanco(db.lastError(), QString(), db);
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(nome);
        throw erro;
    }
    for (const QString &ajuste : TDialeto::DaConexao(db).AjustesDaSessao())
        ExecutarTexto(db, ajuste);
}

TConexaoThread::~TConexaoThread()
{
    {
        QSqlDatabase db = QSqlDatabase::database(FNome, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(FNome);
}

QSqlDatabase TConexaoThread::Conexao() const
{
    return QSqlDatabase::database(FNome, false);
}
