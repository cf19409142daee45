/*
 * Puts the embedded database file in place, either by building it step by step or by copying an
 * installed model. Both ways work on a ".novo" file beside the target and rename it at the end, so
 * unfinished work does not carry the final name. CriarNoPrimeiroInicio picks the way, and
 * CriarComJanela runs Criar on a second thread behind a progress window.
 */
#include "BancoEmbutido.h"

#include "AlteracoesPrograma.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "Dialeto.h"
#include "SentencasPreparadas.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>

#include <exception>
#include <thread>

namespace {

const QString embutido_Usuario = QStringLiteral("SYSDBA");
const QString embutido_NomeModelo = QStringLiteral("KOLT_MODELO.FDB");

} // namespace

// The road runs on AliasPadrao, which the program opens on the file only
// once it is in place.
void TBancoEmbutido::Criar(const QString &arquivo, const TVersaoModulo &programa)
{
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    const QString novo = arquivo + QStringLiteral(".novo");
    // Clears what an interrupted earlier run may have left under the temporary name.
    QFile::remove(novo);
    CriarBancoFirebird(novo, embutido_Usuario, QString());
    try {
        TParametrosConexao parametros;
        parametros.Banco = novo;
        parametros.Usuario = embutido_Usuario;
        {
            // The inner block destroys db before RemoverConexao runs, because Qt expects no
            // QSqlDatabase object to be holding a connection that is being removed.
            QSqlDatabase db = AbrirConexao(AliasPadrao, parametros);
            ConfigurarVariaveisBancoSQL(DriverDoAlias(db));
            PrepararBancoNovo(programa);
            db.close();
        }
        RemoverConexao(AliasPadrao);
    } catch (...) {
        // The connection goes first, so that the file is no longer held open when it is deleted.
        RemoverConexao(AliasPadrao);
        QFile::remove(novo);
        throw;
    }
    QFile::rename(novo, arquivo);
}

void TBancoEmbutido::CriarComJanela(const QString &arquivo, const TVersaoModulo &programa)
{
    // Minimum and maximum both 0 make the bar a busy indicator, as the steps are not counted.
    QProgressDialog janela(QStringLiteral("Criando o banco de dados em %1.\nAguarde, isto leva alguns segundos.")
                               .arg(QDir::toNativeSeparators(arquivo)),
                           QString(), 0, 0);
    janela.setWindowTitle(QStringLiteral("Tessaly"));
    janela.setWindowModality(Qt::ApplicationModal);
    janela.setCancelButton(nullptr);   // half a creation is never wanted
    janela.setMinimumDuration(0);
    janela.show();

    // The creation opens and closes its own connection, so it may run on a
    // thread of its own while this one keeps the window alive.
    QEventLoop espera;
    std::exception_ptr falha;
    std::thread trabalho([&] {
        try {
            Criar(arquivo, programa);
        } catch (...) {
            // An exception leaving the thread function would end the program, so it is carried
            // over and rethrown by the waiting thread. Reading falha there needs no lock, since
            // join comes first.
            falha = std::current_exception();
        }
        // Queued, so the call runs in the thread that owns espera. If the work ends before exec
        // starts, the quit waits in the event queue instead of being lost.
        QMetaObject::invokeMethod(&espera, &QEventLoop::quit, Qt::QueuedConnection);
    });
    espera.exec();
    trabalho.join();
    janela.close();
    if (falha)
        std::rethrow_exception(falha);
}

QString TBancoEmbutido::Modelo()
{
    const QString modelo = QDir(QCoreApplication::applicationDirPath()).filePath(embutido_NomeModelo);
    return QFile::exists(modelo) ? modelo : QString();
}

void TBancoEmbutido::CopiarModelo(const QString &modelo, const QString &arquivo)
{
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    const QString novo = arquivo + QStringLiteral(".novo");
    QFile::remove(novo);
    if (!QFile::copy(modelo, novo)) {
        QFile::remove(novo);
        throw EKoltErro(QStringLiteral("Não foi possível criar o banco de dados em %1.")
                            .arg(QDir::toNativeSeparators(arquivo)));
    }
    // The installed model may be read-only; the clerk's database is not.
    QFile::setPermissions(novo, QFile::ReadOwner | QFile::WriteOwner);
    // QFile::rename does not overwrite: if arquivo already exists, it stays as it was and the copy
    // is dropped with an error.
    if (!QFile::rename(novo, arquivo)) {
        QFile::remove(novo);
        throw EKoltErro(QStringLiteral("Não foi possível criar o banco de dados em %1.")
                            .arg(QDir::toNativeSeparators(arquivo)));
    }
}

void TBancoEmbutido::CriarNoPrimeiroInicio(const QString &arquivo, const TVersaoModulo &programa)
{
    const QString modelo = Modelo();
    if (modelo.isEmpty())
        CriarComJanela(arquivo, programa);
    else
        CopiarModelo(modelo, arquivo);
}
