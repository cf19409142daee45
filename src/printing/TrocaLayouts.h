#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class TConjuntoDados;

// Copying, exporting and importing designed layouts of
// UVE_RELATORIOS_ESPECIFICOS for the running module (Info.Modulo), on the
// main connection. A layout file (".rel") holds exactly the bytes of the
// layout's design (RELATORIO), nothing else: description, kind, parameters
// and allowed users stay behind. Each new row takes the next free
// REFERENCIAL. Database and file errors reach the caller; rows copied
// before an error stay, an import of several files is one unit.

// The largest layout file imported. A design is the text of its bands and
// components (tens to hundreds of kilobytes) plus the pictures it holds
// (logos, a coat of arms, a watermark), a few megabytes at most.
constexpr qint64 TamanhoMaximoLayout = qint64(16) * 1024 * 1024;

// ---- For the layout manager frame, over several chosen layouts

// A copy of each layout as a new one of that kind: "Cópia de " + the first
// 30 characters of its description, with its application text and design;
// no parameters, no allowed users.
void CopiarLayouts(const QList<int> &ids, int tipo);
// Writes the design of the layout into the file (replacing it).
void ExportarLayout(int id, const QString &arquivo);
// Writes each layout's design into the folder, named after its description
// (NomeArquivoLayout); two layouts named alike end in one file, the later
// one's. Gives the files written, in order.
QStringList ExportarLayouts(const QList<int> &ids, const QString &pasta);
// The file name of a layout inside a folder: its description reduced to a
// safe base name, with ".rel".
QString NomeArquivoLayout(const QString &descricao);
// The description an imported file gets: its name without folder and last
// extension, followed by "_" and the number of the module's layouts whose
// description begins with it (letter case ignored where the server can),
// when there are any; at most 40 characters.
QString NomeImportacaoQuadro(const QString &arquivo);
// A new layout of that kind for each file, named by NomeImportacaoQuadro;
// all of them or, when a file is refused (TamanhoMaximoLayout,
// LerArquivoExterno) or a row fails, none.
void ImportarLayouts(const QStringList &arquivos, int tipo);

// ---- For a window's own query over UVE_RELATORIOS_ESPECIFICOS

// Writes the design of the query's current row into the file.
void Exportar(TConjuntoDados &AQu_Rel, const QString &Aarquivo);
// The description Importar gives a file: its name up to the first ".",
// followed by "_" and the number of the module's layouts whose description
// begins with it (letter case counts), when there are any.
QString NomeImportacao(const QString &arquivo);
// A new layout of the kind from the file; then reopens the query.
void Importar(TConjuntoDados &AQu_Rel, const QString &Aarquivo, int ATipo);
// A copy of the current row as a new layout of the kind ("Cópia de " + its
// whole description, cut to the column's 40 characters); then reopens the
// query. Nothing when the query has no row.
void Copiar(TConjuntoDados &AQu_Rel, int ATipo);
