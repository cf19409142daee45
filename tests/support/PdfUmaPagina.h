#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

// A one-page PDF reading texto, printed as the program prints: the
// documents the court tests and benchmarks sign and send.
inline QByteArray PdfUmaPagina(const QString &texto)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter escritor(&buffer);
    QPainter pintor(&escritor);
    pintor.drawText(QPointF(500, 500), texto);
    pintor.end();
    return bytes;
}
