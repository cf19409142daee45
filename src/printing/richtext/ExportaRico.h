#pragma once

#include "DocumentoRico.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>

// The address an HTML export gives a picture: called once per picture in
// document order, with its index from 0 and the picture itself (which the
// caller saves or attaches under that address).
using TEnderecoImagem = std::function<QString(int indice, const QImage &imagem)>;

// The body as an HTML page; each picture's src is what enderecoImagem
// answers for it.
QString ExportarHTML(const TDocumentoRico &documento, const TEnderecoImagem &enderecoImagem);

// The body's text in Windows-1252, lines ended with CR LF; pictures leave
// nothing, table cells stand on lines of their own.
QByteArray ExportarTextoWin1252(const TDocumentoRico &documento);
