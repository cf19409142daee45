#include "BancoEmbutido.h"

#include "Banco.h"
#include "BaseSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString embutido_Usuario = QStringLiteral("SYSDBA");
const QString embutido_Conexao = QStringLiteral("kolt_criacao");

} // namespace

void TBancoEmbutido::Criar(const QString &arquivo)
{
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    const QString novo = arquivo + QStringLiteral(".novo");
    QFile::remove(novo);
    CriarBancoFirebird(novo, embutido_Usuario, QString());
    try {
        TParametrosConexao parametros;
        parametros.Banco = novo;
        parametros.Usuario = embutido_Usuario;
        {
            QSqlDatabase db = AbrirConexao(embutido_Conexao, parametros);
            TBaseSchema::Criar(db);
            db.close();
        }
        QSqlDatabase::removeDatabase(embutido_Conexao);
    } catch (...) {
        QSqlDatabase::removeDatabase(embutido_Conexao);
        QFile::remove(novo);
        throw;
    }
    QFile::rename(novo, arquivo);
}
