#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

// Printed PDF files read back with the poppler tools, as a reader sees them.

// The whole text of the file (pages separated by form feeds); with layout,
// the columns kept in place. Empty when the file cannot be read.
QString TextoDoPdf(const QString &arquivo, bool layout = false);
// The text of each page, columns kept in place.
QStringList PaginasDoPdf(const QString &arquivo);
// What pdfinfo says of the file.
QString InformacoesDoPdf(const QString &arquivo);
// The page size in whole millimetres.
QSize TamanhoDaPagina(const QString &arquivo);
