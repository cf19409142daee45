/*
 * Appends court messages to a log file: Gravar tests the switch and takes the server's time, and
 * GravarEm builds the entry, converts it to Windows-1252 and writes it.
 */
#include "LogPeticionamento.h"

#include "FuncoesArquivos.h"
#include "FuncoesDatas.h"
#include "Info.h"
#include "Win1252.h"

#include <QDir>
#include <QFile>

QString TLogPeticionamento::Arquivo()
{
    return QDir(Info.CaminhoModulo).filePath(QStringLiteral("log_peticionamento.log"));
}

void TLogPeticionamento::Gravar(const QString &rotulo, const QString &mensagem)
{
    if (Info.LogPeticionamento)
        GravarEm(rotulo, mensagem, ServerNow());
}

void TLogPeticionamento::GravarEm(const QString &rotulo, const QString &mensagem, const QDateTime &momento)
{
    const QString arquivo = Arquivo();
    const QFileDevice::Permissions soDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QFile log(arquivo);
    // The permissions given to open take effect when the file is created; setPermissions narrows
    // one that already existed. If either fails, nothing is written.
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append, soDono) || !log.setPermissions(soDono))
        throw EArquivoNaoGravado(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.")
                                     .arg(arquivo, log.errorString()));
    const QString entrada = rotulo + QStringLiteral(" em ") + momento.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
                            + QStringLiteral("\r\n\r\n") + mensagem + QStringLiteral("\r\n\r\n");
    const QByteArray bytes = ParaWin1252(entrada);
    // Compared in converted bytes, not in characters of the text.
    if (log.write(bytes) != bytes.size())
        throw EArquivoNaoGravado(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.")
                                     .arg(arquivo, log.errorString()));
}
