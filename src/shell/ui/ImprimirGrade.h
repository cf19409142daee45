#pragma once

#include "ConfiguracaoImpressaoGrade.h"
#include "ExportaGrade.h"
#include "Fabricas.h"
#include "ImpressaoGrade.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QAbstractItemView;
class QHeaderView;
class QModelIndex;
class QPrintPreviewDialog;
class QWidget;

// Printing and exporting a grid: any table or tree view, the program's
// TGradeKolt among them. Printing asks the clerk for the print
// configuration (TfrmPrintGridConfig) and shows a preview; the grid itself
// is never changed, so it is the same afterwards whatever happens.

// The column header of a table or tree view; none for other views.
QHeaderView *CabecalhoGrade(const QAbstractItemView &grade);

// The grid's identity in "PrintGrid.xml": its window's name, "__" and the
// grid's name.
QString IdentidadeGrade(const QAbstractItemView &grade);

// The caption of the window the grid stands in (a module window inside the
// main window, or a window of its own).
QString TituloJanelaGrade(const QAbstractItemView &grade);

// The text a cell shows on the screen.
QString TextoExibidoGrade(const QAbstractItemView &grade, const QModelIndex &indice);

// What the grid shows: the given columns (the visible ones in screen order
// when the list is empty) and every row; of a tree, the expanded rows, or
// all rows with expandir.
TDadosGrade ColetarDadosGrade(const QAbstractItemView &grade, const QList<int> &colunas = {}, bool expandir = true,
                              QList<int> *niveis = nullptr);

// The print list of the grid's columns: one item per column the clerk may
// choose, in screen order, checked when visible.
QList<TItemColuna> ColunasParaImpressao(const QAbstractItemView &grade);

// The printout of the grid with the clerk's choices (columns, widths, font,
// orientation), without header and footer.
TImpressaoGrade MontarImpressaoGrade(const QAbstractItemView &grade, const TOpcoesImpressaoGrade &opcoes);

// Print through the configuration window and a preview: title and filter
// text of the standard header and footer, AEsticar presets "Ajustar para
// caber na página", top margin in thousandths of a millimetre. PrintCxGrid
// also presets the orientation (0 portrait, 1 landscape). Nothing happens
// when the clerk cancels; errors reach the caller.
void PrintGrid(QAbstractItemView &AGrid, const QString &ATitulo, const QString &AFiltro, bool AEsticar,
               int margemSuperior);
void PrintCxGrid(QAbstractItemView &AGrid, const QString &ATitulo, const QString &AFiltro, bool AEsticar,
                 int margemSuperior, int Orientacao);

// The same with the caller's own frame: completar gives the printout its
// header, footer and margins before the preview shows it.
void PrintGridCom(QAbstractItemView &AGrid, bool AEsticar, int Orientacao,
                  const std::function<void(TImpressaoGrade &)> &completar);
// Shows a printout prepared by its caller (a chart on the standard frame)
// in the print preview, from which the clerk prints.
void VisualizarImpressaoGrade(QWidget *pai, const TImpressaoGrade &impressao);

// Makes a print preview readable at once: captioned in Portuguese,
// maximised, zoomed to the width of the page.
void PrepararPreviaImpressao(QPrintPreviewDialog &previa);

// Asks for a file (the program folder, name "Consulta", the proposed type
// "XLS", "HTML", ... chosen) and exports every row of the grid in the
// format of the chosen file's extension; opens it afterwards when asked.
// Gives the file name, or an empty text when the clerk cancelled. Export
// errors reach the caller; a file that cannot be opened is reported.
QString ExportaGride(QAbstractItemView &NomeGride, bool AAbrirArquivoExportado, const QString &Extensao);
QString ExportaCxGrid(QAbstractItemView &ANomeGrid, bool AAbrirArquivoExportado, const QString &Extensao);

// The column of that name: the field's name in the program's grid, the
// title in other views (letter case ignored); -1 when none.
int ColunaGradePorNome(const QAbstractItemView &grade, const QString &nome);

// Registros gets the text of the field Nome_campo in every selected row, in
// selection order (nothing when the grid has no such column).
void dxSelecaoFieldName(const QAbstractItemView &Nome_grid, QStringList &Registros, const QString &Nome_campo);

// ---- What tests register in place of the desktop's dialogs

// Shows a printout; while none is registered, a print preview from which
// the clerk prints.
class IVisualizacaoImpressao : public IChamada<void(QWidget *pai, const TImpressaoGrade &impressao)>
{
};

// Asks for the file to export to; empty when cancelled. While none is
// registered, a save dialog.
class IEscolhaArquivoExportacao : public IChamada<QString(QWidget *pai, TTipoGrade tipo, const QString &extensao)>
{
};

