#include "ParametrosDB.h"

#include "Banco.h"
#include "BaseSchema.h"
#include "CatalogoBanco.h"
#include "Dialeto.h"
#include "DialetoInterno.h"
#include "Excecoes.h"

#include <QRegularExpression>
#include <QSqlDatabase>

namespace {

// A statement of the base schema without its leading comment lines, its
// blanks collapsed and in lower case, for finding it by what it does.
QString paramdb_Forma(const QString &comando)
{
    QStringList linhas;
    for (const QString &linha : comando.split(u'\n')) {
        if (!linha.trimmed().startsWith(QStringLiteral("--")))
            linhas.append(linha);
    }
    return linhas.join(u' ').simplified().toLower();
}

// The base schema's statements for the connection's server.
class TScriptParametros
{
public:
    explicit TScriptParametros(const TDialeto &dialeto)
        : FComandos(TBaseSchema::Comandos(TServidorDoDialeto::Servidor(dialeto)))
    {
    }

    // The statement that begins so (in the lower-case form of paramdb_Forma).
    QString Comando(const QString &inicio) const
    {
        for (const QString &comando : FComandos) {
            if (paramdb_Forma(comando).startsWith(inicio))
                return comando;
        }
        throw EKoltErro(QStringLiteral("O esquema base não tem o comando \"%1\".").arg(inicio));
    }

    // Every statement that names the trigger (the trigger itself, and on
    // PostgreSQL its function and the drop before it), in script order.
    QStringList Gatilho(const QString &nome) const
    {
        const QRegularExpression palavra(QStringLiteral("\\b%1\\b").arg(nome.toLower()));
        QStringList comandos;
        for (const QString &comando : FComandos) {
            if (palavra.match(paramdb_Forma(comando)).hasMatch())
                comandos.append(comando);
        }
        if (comandos.isEmpty())
            throw EKoltErro(QStringLiteral("O esquema base não cria o gatilho %1.").arg(nome));
        return comandos;
    }

    // A column as UVE_PARAMETROS declares it ("DESCRICAO_COMPLETA blob ...").
    QString Coluna(const QString &nome) const
    {
        const QString tabela = Comando(QStringLiteral("create table uve_parametros ("));
        for (QString linha : tabela.split(u'\n')) {
            linha = linha.trimmed();
            if (linha.startsWith(nome + u' ', Qt::CaseInsensitive)) {
                if (linha.endsWith(u','))
                    linha.chop(1);
                return linha;
            }
        }
        throw EKoltErro(QStringLiteral("O esquema base não declara a coluna %1.").arg(nome));
    }

private:
    QStringList FComandos;
};

// Runs statements one after the other. Where the server takes DDL inside a
// transaction they go in one that commits at the end; Firebird wants each
// DDL statement committed before the next uses what it made, so there each
// commits by itself.
void paramdb_Executar(const QString &conexao, const TDialeto &dialeto, const QStringList &comandos)
{
    const QSqlDatabase db = QSqlDatabase::database(conexao, false);
    if (!dialeto.DDLEmTransacao()) {
        for (const QString &comando : comandos)
            ExecutarTexto(db, comando);
        return;
    }
    TTransacao transacao(conexao);
    for (const QString &comando : comandos)
        ExecutarTexto(db, comando);
    transacao.Confirmar();
}

// Step 1: the detailed description and picture columns, the insert
// trigger and the tag table; then the description copied into the rows
// that have none. The columns go in as the base has them: nullable, so
// that a table holding rows takes them.
void paramdb_Tags(const QString &conexao, const TDialeto &dialeto, const TScriptParametros &script)
{
    QStringList comandos;
    for (const QString &coluna : {QStringLiteral("DESCRICAO_COMPLETA"), QStringLiteral("IMAGEM")}) {
        if (!ExisteCampo(conexao, QStringLiteral("UVE_PARAMETROS"), coluna))
            comandos.append(QStringLiteral("alter table UVE_PARAMETROS add ") + script.Coluna(coluna));
    }
    if (!ExisteTrigger(conexao, QStringLiteral("UVE_PARAMETROS_TG01")))
        comandos += script.Gatilho(QStringLiteral("UVE_PARAMETROS_TG01"));
    comandos.append(script.Comando(QStringLiteral("create table uve_parametros_tag ")));
    paramdb_Executar(conexao, dialeto, comandos);

    TTransacao transacao(conexao);
    TConsulta consulta(conexao);
    consulta.Preparar(QStringLiteral("update UVE_PARAMETROS set DESCRICAO_COMPLETA = DESCRICAO "
                                     "where DESCRICAO_COMPLETA is null"));
    consulta.Executar();
    transacao.Confirmar();
}

// Step 3: the history table, its foreign key to the users and the update
// trigger that writes it.
void paramdb_Historico(const QString &conexao, const TDialeto &dialeto, const TScriptParametros &script)
{
    paramdb_Executar(conexao, dialeto, {script.Comando(QStringLiteral("create table uve_parametros_m "))});
    if (!ExistePrimaryKeyAvancado(conexao, QStringLiteral("UVE_PARAMETROS_M"), QStringLiteral("ID_PARAM_M")))
        paramdb_Executar(conexao, dialeto,
                         {QStringLiteral("alter table UVE_PARAMETROS_M add constraint UVE_PARAMETROS_M_PK "
                                         "primary key (ID_PARAM_M)")});
    if (!ExisteConstraints(conexao, QStringLiteral("UVE_PARAMETROS_M_FK02"), QStringLiteral("FOREIGN KEY")))
        paramdb_Executar(conexao, dialeto,
                         {script.Comando(QStringLiteral("alter table uve_parametros_m add constraint "
                                                        "uve_parametros_m_fk02 "))});
    if (!ExisteTrigger(conexao, QStringLiteral("UVE_PARAMETROS_TG02")))
        paramdb_Executar(conexao, dialeto, script.Gatilho(QStringLiteral("UVE_PARAMETROS_TG02")));
}

} // namespace

bool ParametrosDB(const QString &conexao)
{
    const TDialeto dialeto = TDialeto::DaConexao(conexao);
    const TScriptParametros script(dialeto);
    bool resultado = true;

    if (!ExisteTabela(conexao, QStringLiteral("UVE_PARAMETROS_TAG"))) {
        try {
            paramdb_Tags(conexao, dialeto, script);
        } catch (const EKoltErro &) {
            resultado = false;
        }
    }

    if (!ExisteGenerator(conexao, QStringLiteral("UVE_PARAMETROS_M_G01")))
        paramdb_Executar(conexao, dialeto, {script.Comando(QStringLiteral("create sequence uve_parametros_m_g01"))});

    if (resultado && !ExisteTabela(conexao, QStringLiteral("UVE_PARAMETROS_M"))) {
        try {
            paramdb_Historico(conexao, dialeto, script);
        } catch (const EKoltErro &) {
            resultado = false;
        }
    }
    return resultado;
}
