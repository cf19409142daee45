#include "BancoEmbutido.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "BaseSchema.h"
#include "Dialeto.h"
#include "Info.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {

const QString embutido_Usuario = QStringLiteral("SYSDBA");

TParametrosConexao embutido_Parametros(const QString &caminho)
{
    TParametrosConexao p;
    p.Servidor = TParametrosConexao::TServidor::Firebird;
    p.Banco = caminho;
    p.Usuario = embutido_Usuario;
    return p;
}

} // namespace

QString TBancoEmbutido::PastaDados()
{
    const QString configurada = qEnvironmentVariable("KOLT_DATA");
    if (!configurada.isEmpty())
        return configurada;
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

QString TBancoEmbutido::CaminhoArquivo()
{
    return QDir(PastaDados()).filePath(QStringLiteral("KOLT.FDB"));
}

void TBancoEmbutido::Abrir()
{
    const QString caminho = CaminhoArquivo();
    QDir().mkpath(PastaDados());
    if (!QFile::exists(caminho)) {
        // Build in a side file and move it into place only when complete, so
        // a failed first start never leaves a half-made database behind.
        const QString novo = caminho + QStringLiteral(".novo");
        QFile::remove(novo);
        CriarBancoFirebird(novo, embutido_Usuario, QString());
        try {
            {
                QSqlDatabase db = AbrirConexao(QStringLiteral("kolt_criacao"), embutido_Parametros(novo));
                TBaseSchema::Criar(db);
                db.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("kolt_criacao"));
        } catch (...) {
            QSqlDatabase::removeDatabase(QStringLiteral("kolt_criacao"));
            QFile::remove(novo);
            throw;
        }
        QFile::rename(novo, caminho);
    }
    const QSqlDatabase db = AbrirConexao(AliasPadrao, embutido_Parametros(caminho));
    ConfigurarVariaveisBancoSQL(DriverDoAlias(db));
    Info.CaminhoDATA = PastaDados();
}
