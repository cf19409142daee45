#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// Workbooks (.xlsx) and 2003 XML spreadsheets (.xls) read back from their
// XML, as a spreadsheet program reads them.

// A cell of a workbook read back from its XML: its text (a shared string
// resolved, or the text kept in the cell) or its number as written, whether it is a number, and its
// number format ("General" for none, the built-in date format by its text).
struct TCelulaLida
{
    QString Conteudo;
    bool Numero = false;
    QString Formato;
    bool Negrito = false;
};

// The cells of the workbook's only sheet by reference ("B2"); the shared
// strings, the styles and the sheet are read from the zip.
QMap<QString, TCelulaLida> LerPlanilha(const QByteArray &arquivo);
