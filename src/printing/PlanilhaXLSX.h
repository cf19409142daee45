#pragma once

#include "ExportaGrade.h"

#include <QByteArray>
#include <QDateTime>
#include <QVariant>
#include <QString>

class QAbstractItemModel;

// Workbooks in the Office Open XML form (.xlsx), written by libxlsxwriter:
// one sheet, the title row in bold, one row per record and the columns wide
// enough for their texts. Numbers are numbers, rounded as the grid shows
// them and in the column's display format; dates are dates ("dd/mm/yyyy",
// with the time for date-times); everything else is the grid's text, in
// UTF-8.

// How a cell of a grid goes into a spreadsheet: a number (as the grid shows
// it rounded) or a date-time, with the spreadsheet's number format; or,
// when neither, the grid's text.
struct TCelulaPlanilha
{
    enum class TTipo { Texto, Numero, DataHora } Tipo = TTipo::Texto;
    double Numero = 0;
    QDateTime DataHora;
    QByteArray Formato;   // the spreadsheet's number format ("#,##0.00", "dd/mm/yyyy")
};
TCelulaPlanilha CelulaPlanilha(const QVariant &valor, const QString &formato);

// Records that fit in a sheet below its title row.
inline constexpr int MaximoRegistrosXLSX = 1048575;

// The workbook's bytes. Throws EExportacaoGrade when there are more rows or
// columns than a sheet holds, or the workbook cannot be written.
QByteArray ConteudoXLSX(const TDadosGrade &dados);

// Writes every column of the data set (titles from its header, texts as the
// grid shows them) as the workbook Arq. Throws EExportacaoGrade when it holds
// too many records or the file cannot be written; nothing is written then.
void ExpXLSX(const QAbstractItemModel &DataSet, const QString &Arq);
