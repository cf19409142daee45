/*
 * Builds a database of generated rows once for each template name and returns the existing one on
 * later calls. Both builders, for Firebird and for PostgreSQL, take a lock, look for the finished
 * name and, if it is missing, have mg_Preencher fill a database under a provisional name. The
 * rename comes last, so an interrupted build does not leave a partial database under the finished
 * name.
 */
#include "ModeloGerado.h"

#include "Banco.h"
#include "BaseSchema.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "ImpressaoGerador.h"
#include "IndicesDesempenho.h"
#include "SentencasPreparadas.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSqlDatabase>
#include <QStringList>

namespace {

const QString mg_Conexao = QStringLiteral("kolt_modelo_gerado");
const QString mg_Administracao = QStringLiteral("kolt_modelo_gerado_admin");

// The schema, the indexes and the rows on an empty database.
void mg_Preencher(const TParametrosConexao &parametros, const TOpcoesGerador &opcoes)
{
    {
        // The handle lives in an inner block because Qt expects no QSqlDatabase copy to remain
        // when a connection is removed.
        QSqlDatabase db = AbrirConexao(mg_Conexao, parametros);
        try {
            TBaseSchema::Criar(db);
            CriarIndicesDesempenho(mg_Conexao);
            GerarDividas(mg_Conexao, opcoes);
            RecalcularEstatisticas(mg_Conexao);
        } catch (...) {
            // The handle is still in scope here, so it is emptied by hand before the connection
            // goes.
            db = QSqlDatabase();
            RemoverConexao(mg_Conexao);
            throw;
        }
    }
    RemoverConexao(mg_Conexao);
}

// Serialises the building of a template between processes.
class TTravaGerado
{
public:
    explicit TTravaGerado(const QString &arquivo)
        : FTrava(arquivo)
    {
        // Zero turns off the age test. With Qt's default of 30 seconds, a waiting process could
        // take over the lock in the middle of a longer build.
        FTrava.setStaleLockTime(0);
        if (!FTrava.lock())
            throw EKoltErro(QStringLiteral("Não foi possível travar %1.").arg(arquivo));
    }

private:
    QLockFile FTrava;
};

} // namespace

void RecalcularEstatisticas(const QString &conexao)
{
    const QSqlDatabase db = QSqlDatabase::database(conexao, false);
    if (ConexaoPostgres(db)) {
        ExecutarTexto(db, QStringLiteral("analyze"));
        return;
    }
    TConsulta indices(db);
    // Index names are stored padded with blanks, hence the trim; "is distinct from 1" also keeps
    // the indexes whose inactive flag is null.
    indices.Preparar(QStringLiteral("select trim(rdb$index_name) from rdb$indices "
                                    "where coalesce(rdb$system_flag, 0) = 0 and rdb$index_inactive is distinct from 1"));
    indices.Executar();
    // The names are read to the end first, so no index statement runs while the catalogue is still
    // being walked.
    QStringList nomes;
    while (indices.Proximo())
        nomes.append(indices.Valor(0).toString());
    for (const QString &nome : nomes)
        ExecutarTexto(db, QStringLiteral("set statistics index %1").arg(nome));
}

QString NomeModeloGerado(const TOpcoesGerador &opcoes)
{
    // Each option that changes the rows must show here, or a template built with other options
    // would be reused. 1000 debts, seed 7, executions and 5 fines end in
    // "_1000_7_execucao_multas5". Each arg call fills the lowest markers left, so the order of the
    // calls matters. PostgreSQL receives the name unquoted and folds it to lower case, so the
    // parts must stay lower case to match the exact lookup.
    return QStringLiteral("dividas_%1_%2_%3%4%5%6%7%8%9%10")
        .arg(QStringLiteral(KOLT_IMPRESSAO_GERADOR))
        .arg(opcoes.Dividas)
        .arg(opcoes.Semente)
        .arg(opcoes.CarnesAInscrever ? QStringLiteral("_inscrever") : QString(),
             opcoes.Execucoes ? QStringLiteral("_execucao") : QString())
        .arg(opcoes.Multas > 0 ? QStringLiteral("_multas%1").arg(opcoes.Multas) : QString(),
             opcoes.Certidao ? QStringLiteral("_certidao") : QString(),
             opcoes.Execucoes && opcoes.DadosTribunal ? QStringLiteral("_tribunal") : QString())
        .arg(opcoes.Relatorios ? QStringLiteral("_relatorios") : QString(),
             opcoes.Execucoes && opcoes.DadosTribunal && opcoes.ProcessosLoteKits > 0
                 ? QStringLiteral("_kits%1").arg(opcoes.ProcessosLoteKits)
                 : QString());
}

QString ModeloGeradoFirebird(const QString &pasta, const TOpcoesGerador &opcoes)
{
    QDir().mkpath(pasta);
    const QString arquivo = QDir(pasta).filePath(NomeModeloGerado(opcoes) + QStringLiteral(".fdb"));
    // Held until the function returns. The file is looked for only under the lock, so a process
    // that waited finds the template the other one built.
    TTravaGerado trava(arquivo + QStringLiteral(".lock"));
    if (QFile::exists(arquivo))
        return arquivo;
    const QString novo = arquivo + QStringLiteral(".novo");
    // Clears what an interrupted build may have left under the provisional name.
    QFile::remove(novo);
    CriarBancoFirebird(novo, QStringLiteral("SYSDBA"), QString());
    TParametrosConexao parametros;
    parametros.Banco = novo;
    parametros.Usuario = QStringLiteral("SYSDBA");
    try {
        mg_Preencher(parametros, opcoes);
    } catch (...) {
        QFile::remove(novo);
        throw;
    }
    // QFile::rename does not overwrite, and both names are in the same folder.
    if (!QFile::rename(novo, arquivo))
        throw EKoltErro(QStringLiteral("Não foi possível guardar o modelo %1.").arg(arquivo));
    return arquivo;
}

QString ModeloGeradoPostgres(const TParametrosConexao &administracao, const TOpcoesGerador &opcoes)
{
    const QString banco = NomeModeloGerado(opcoes);
    // The lock file is in the temporary folder, so it serialises the processes that share that
    // folder.
    TTravaGerado trava(QDir::temp().filePath(banco + QStringLiteral(".lock")));
    bool existe = false;
    {
        QSqlDatabase admin = AbrirConexao(mg_Administracao, administracao);
        try {
            TConsulta consulta(admin);
            consulta.Preparar(QStringLiteral("select 1 from pg_database where datname = :NOME"));
            consulta.Vincular(QStringLiteral("NOME"), banco);
            consulta.Executar();
            existe = consulta.Proximo();
            if (!existe) {
                ExecutarTexto(admin, QStringLiteral("drop database if exists %1_novo").arg(banco));
                // PostgreSQL accepts an encoding and locale unlike those of the default template
                // only when copying template0.
                ExecutarTexto(admin, QStringLiteral("create database %1_novo encoding 'WIN1252' lc_collate 'C' "
                                                    "lc_ctype 'C' template template0").arg(banco));
            }
        } catch (...) {
            admin = QSqlDatabase();
            RemoverConexao(mg_Administracao);
            throw;
        }
    }
    RemoverConexao(mg_Administracao);
    if (existe)
        return banco;

    TParametrosConexao parametros = administracao;
    parametros.Banco = banco + QStringLiteral("_novo");
    mg_Preencher(parametros, opcoes);
    {
        QSqlDatabase admin = AbrirConexao(mg_Administracao, administracao);
        try {
            // PostgreSQL refuses to rename a database with open sessions, so this runs after
            // mg_Preencher has closed its connection, and from the administration one.
            ExecutarTexto(admin, QStringLiteral("alter database %1_novo rename to %1").arg(banco));
        } catch (...) {
            admin = QSqlDatabase();
            RemoverConexao(mg_Administracao);
            throw;
        }
    }
    RemoverConexao(mg_Administracao);
    return banco;
}
