/*
 * Clones a registered database connection under a new name, opens it with its session settings,
 * and removes it with its owner; DDL steps borrow such a connection when the caller's transaction
 * cannot hold them.
 */
#include "ConexaoThread.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "SentencasPreparadas.h"

#include <QSqlError>

TConexaoThread::TConexaoThread(const QString &nome, const QString &origem)
    : FNome(nome)
{
    QSqlDatabase db = QSqlDatabase::cloneDatabase(origem.isEmpty() ? AliasPadrao : origem, nome);
    if (!db.open()) {
        const EBancoDados erro = ErroDoBanco(db.lastError(), QString(), db);
        // The error is built first because it needs db; then the handle is dropped, since Qt
        // expects no live copy of a connection when removeDatabase runs.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(nome);
        throw erro;
    }
    MarcarSessaoNova(db);
    for (const QString &ajuste : TDialeto::DaConexao(db).AjustesDaSessao())
        ExecutarTexto(db, ajuste);
}

TConexaoThread::~TConexaoThread()
{
    RemoverConexao(FNome);
}

QSqlDatabase TConexaoThread::Conexao() const
{
    return QSqlDatabase::database(FNome, false);
}

void ExecutarDefinicao(const QString &conexao, const QString &nomeConexaoPropria,
                       const std::function<void(const QString &conexao)> &passo)
{
    if (!TransacaoAberta(conexao) || TDialeto::DaConexao(conexao).DDLEmTransacao()) {
        passo(conexao);
        return;
    }
    const TConexaoThread propria(nomeConexaoPropria, conexao);
    passo(nomeConexaoPropria);
}
