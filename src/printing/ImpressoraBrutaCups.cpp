/*
 * Lists the CUPS destinations and sends a byte array to one of them as a job with a single
 * document. Enviar follows the order CUPS needs: create the job, start its document, write the
 * data, finish it. A step that fails ends the call with an EKoltErro carrying CUPS's own message.
 */
#include "ImpressoraBrutaCups.h"

#include "Excecoes.h"

#include <cups/cups.h>

namespace impressorabrutacups {

QString ErroCups()
{
    return QString::fromUtf8(cupsLastErrorString());
}

} // namespace impressorabrutacups

QStringList TImpressoraBrutaCups::Filas()
{
    cups_dest_t *destinos = nullptr;
    const int quantidade = cupsGetDests2(CUPS_HTTP_DEFAULT, &destinos);
    QStringList filas;
    for (int i = 0; i < quantidade; ++i)
        filas.append(QString::fromUtf8(destinos[i].name));
    // CUPS allocated the array, so it is released here, once the names have been copied into
    // QStrings.
    cupsFreeDests(quantidade, destinos);
    return filas;
}

void TImpressoraBrutaCups::Enviar(const QString &fila, const QByteArray &dados, const QString &titulo)
{
    const QByteArray nome = fila.toUtf8();
    const QByteArray nomeTrabalho = titulo.toUtf8();
    const int trabalho = cupsCreateJob(CUPS_HTTP_DEFAULT, nome.constData(), nomeTrabalho.constData(), 0, nullptr);
    if (trabalho == 0)
        throw EKoltErro(impressorabrutacups::ErroCups());
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, nome.constData(), trabalho, nomeTrabalho.constData(), CUPS_FORMAT_RAW, 1)
        != HTTP_STATUS_CONTINUE)
        throw EKoltErro(impressorabrutacups::ErroCups());
    // Empty data skips the write, so the job then holds an empty document.
    if (!dados.isEmpty()
        && cupsWriteRequestData(CUPS_HTTP_DEFAULT, dados.constData(), size_t(dados.size())) != HTTP_STATUS_CONTINUE) {
        cupsFinishDocument(CUPS_HTTP_DEFAULT, nome.constData());
        throw EKoltErro(impressorabrutacups::ErroCups());
    }
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, nome.constData()) != IPP_STATUS_OK)
        throw EKoltErro(impressorabrutacups::ErroCups());
}
