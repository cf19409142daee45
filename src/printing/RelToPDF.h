#pragma once

#include "PaginasPreparadas.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QIODevice;
class TConjuntoDados;

// A designed layout rendered without any window, and stored documents (a
// PDF, or prepared pages) shown, printed or put together again. Everything
// is rendered in memory: no temporary files.

// The layout AIDRelatorio over the data set (TB_Dados) or the list (each
// under its own name, the first the master) as PDF bytes into AStream, or
// into the file AFileName (EKoltErro when it cannot be written).
//
// ARParams (lines name=value, may be null) gives the user parameters'
// values: when it holds every one, no dialog is shown; otherwise the
// dialog opens with the values given. Afterwards it holds the values used
// (unless the clerk cancelled the dialog), so a caller rendering many
// documents asks only once. A layout with a LABEL_CODIGO_VERACIDADE label
// gets a validation code for the origin in TB_Dados' second field. A layout
// without design throws EKoltErro.
// APaginas, when given, receives the page count of the rendered PDF.
void RelToPDF(int AIDRelatorio, TConjuntoDados &ADataSetOrigem, QByteArray &AStream, QStringList *ARParams = nullptr,
              int *APaginas = nullptr);
void RelToPDF(int AIDRelatorio, TConjuntoDados &ADataSetOrigem, const QString &AFileName,
              QStringList *ARParams = nullptr);
void RelToPDF(int AIDRelatorio, const QList<TConjuntoDados *> &ADataSetLista, QByteArray &AStream,
              QStringList *ARParams = nullptr, int *APaginas = nullptr);
void RelToPDF(int AIDRelatorio, const QList<TConjuntoDados *> &ADataSetLista, const QString &AFileName,
              QStringList *ARParams = nullptr);

// A design (or a stored PDF, given back as it is) rendered as prepared
// pages (TPaginasPreparadas::Gravar) over the data, without user
// parameters. An empty design leaves the stream empty.
void RelToStream(const QByteArray &BlobF, TConjuntoDados &dtsOrigem, QByteArray &stream);
void RelToStream(const QByteArray &BlobF, const QList<TConjuntoDados *> &listaDataSet, QByteArray &stream);

// A stored document shown (APreview) or printed on the default printer:
// a PDF in the PDF viewer, prepared pages in the preview titled ATitulo.
// True when printed (or, for a PDF, printed or saved).
bool StreamToRel(const QByteArray &AMemStream, const QString &ATitulo, bool APreview);

// Whether the document is a PDF: its first four characters are "%PDF" in
// any letter case. The device is read from its start and left there.
bool IsPDFFile(QIODevice &AArquivo);
bool IsPDFFile(const QByteArray &AArquivo);

// Pages of many stored documents put together in one preview.
using TRelatorioComposto = std::unique_ptr<TPaginasPreparadas>;
TRelatorioComposto CriarRelatorio(const QString &ATitulo);
// Appends every page of the prepared pages in ABlob; false, and nothing
// added, for an empty blob.
bool AddPageRel(TPaginasPreparadas &ARel, const QByteArray &ABlob);
// The preview of the pages when there are any; true when printed. The
// report is freed.
bool PreviewRelatorio(TRelatorioComposto ARel);
// From the current row to the last, the prepared pages of the column
// ACampoRel in one preview (a row that fails is passed over).
bool DataSetToRel(TConjuntoDados &ADataSet, const QString &ACampoRel, const QString &ATitulo);
