/*
 * Turns Firebird status vectors into Qt SQL errors; errors raised by the driver itself take a
 * separate path and carry no native code.
 */
#include "ErroFirebird.h"

QString TextoStatusFirebird(const ISC_STATUS *status)
{
    QString texto;
    char linha[1024];
    const ISC_STATUS *leitura = status;
    // Each call moves leitura on to the next message; 0 means none is left.
    while (fb_interpret(linha, sizeof linha, &leitura) > 0) {
        if (!texto.isEmpty())
            texto += QStringLiteral(" - ");
        texto += QString::fromUtf8(linha);
    }
    return texto;
}

QSqlError ErroFirebird(const QString &resumo, const ISC_STATUS *status, QSqlError::ErrorType tipo)
{
    return QSqlError(resumo, TextoStatusFirebird(status), tipo, QString::number(isc_sqlcode(status)));
}

QSqlError ErroDriverFirebird(const QString &texto, QSqlError::ErrorType tipo)
{
    return QSqlError(texto, texto, tipo);
}
