#pragma once

#include "ExportaGrade.h"

#include <QByteArray>
#include <QString>

class QAbstractItemModel;

// Workbooks in the Office Open XML form (.xlsx), written by the program
// itself into a zip: one sheet, every cell formatted as text, the title row
// in bold, one row per record and the columns wide enough for their texts.

// Records that fit in a sheet below its title row.
inline constexpr int MaximoRegistrosXLSX = 1048575;

// The workbook's bytes. Throws EExportacaoGrade when there are more rows than
// a sheet holds.
QByteArray ConteudoXLSX(const TDadosGrade &dados);

// Writes every column of the data set (titles from its header, texts as the
// grid shows them) as the workbook Arq. Throws EExportacaoGrade when it holds
// too many records or the file cannot be written; nothing is written then.
void ExpXLSX(const QAbstractItemModel &DataSet, const QString &Arq);
