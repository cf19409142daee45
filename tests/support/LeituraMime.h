#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A MIME message read back, for the tests of what the program sends: the
// headers (names in lower case, folded lines joined), the body decoded from
// its transfer encoding, and the parts of a multipart.
struct TParteMime
{
    QList<std::pair<QByteArray, QByteArray>> Cabecalhos;
    QByteArray Corpo;
    QList<TParteMime> Partes;

    // The first header of that name (any case); empty when none.
    QByteArray Cabecalho(const QByteArray &nome) const;
    bool TemCabecalho(const QByteArray &nome) const;
    // The type without its parameters, in lower case ("multipart/related").
    QByteArray Tipo() const;
    // A parameter of a header ("charset" of Content-Type, "filename" of
    // Content-Disposition), quotes removed.
    QByteArray Parametro(const QByteArray &cabecalho, const QByteArray &nome) const;
    // The same parameter as text, as a mail reader takes it: the RFC 2231
    // forms (nome*=charset'lang'%XX..., and its numbered pieces nome*0*=,
    // nome*1= ...) decoded, or else the plain one with its encoded words
    // decoded.
    QString ParametroTexto(const QByteArray &cabecalho, const QByteArray &nome) const;
    // Every part under this one, depth first, this one excluded.
    QList<const TParteMime *> Todas() const;
};

// Reads a message; headers and parts that do not parse are kept as they
// came, so that the test sees what is wrong.
TParteMime LerMime(const QByteArray &mensagem);

// A header's text with its RFC 2047 encoded words decoded.
QString DecodificarCabecalho(const QByteArray &valor);
