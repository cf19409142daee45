#pragma once

#include <QDateTime>
#include <QString>

// The court message log of the switch -PETLOG (Info.LogPeticionamento):
// "log_peticionamento.log" in the module's folder (Info.CaminhoModulo),
// owner-only, since the messages carry taxpayers' data. Each entry is four
// lines ended by CR LF: the label, " em " and the moment as
// "dd/mm/yyyy hh:nn:ss"; an empty line; the message; an empty line. The file
// is opened at its end for each entry.
class TLogPeticionamento
{
public:
    static QString Arquivo();
    // Appends the entry when the switch is on; the moment is the server's.
    // Throws EArquivoNaoGravado when the file cannot be written.
    static void Gravar(const QString &rotulo, const QString &mensagem);
    // The same at a given moment, switch or not.
    static void GravarEm(const QString &rotulo, const QString &mensagem, const QDateTime &momento);
};
