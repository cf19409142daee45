#include "ErroFirebird.h"

bool FalhaFirebird(const ISC_STATUS *status)
{
    return status[0] == 1 && status[1] > 0;
}

QSqlError ErroFirebird(const QString &resumo, const ISC_STATUS *status, QSqlError::ErrorType tipo)
{
    const ISC_LONG sqlcode = isc_sqlcode(status);
    QString texto;
    char linha[1024];
    const ISC_STATUS *leitura = status;
    while (fb_interpret(linha, sizeof linha, &leitura) > 0) {
        if (!texto.isEmpty())
            texto += QStringLiteral(" - ");
        texto += QString::fromUtf8(linha);
    }
    return QSqlError(resumo, texto, tipo, QString::number(sqlcode));
}

QSqlError ErroDriverFirebird(const QString &texto, QSqlError::ErrorType tipo)
{
    return QSqlError(texto, texto, tipo);
}
