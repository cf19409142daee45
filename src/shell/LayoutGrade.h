#pragma once

#include "OrdemGrade.h"
#include "ResumoGrade.h"

#include <QList>
#include <QString>

class TArquivoIni;

// The layout of a grid that the clerk arranged (column order, widths,
// hidden columns, sorting, grouping, summaries), kept in an INI file per module and user so that
// the window opens the next time as it was left. Columns are kept by name,
// so a layout survives columns being added to or removed from the window.

struct TColunaLayout
{
    QString Nome;
    int Largura = 0;
    bool Visivel = true;
};

struct TLayoutGrade
{
    QList<TColunaLayout> Colunas;        // in their order on the screen
    QList<TColunaOrdenada> Ordenacao;
    // Layouts kept before grids grouped and summed hold neither: the grid
    // then keeps what its window declared.
    bool TemAgrupamento = false;
    QList<TColunaOrdenada> Agrupamento;  // in level order
    bool TemResumos = false;
    QList<TResumoGrade> Resumos;
};

// The layout file of the module's grids: the program folder + "DATA/" + the
// module code + "/" + the user's login + "/" + the module code + ".ini"; the
// login level is left out when the layouts are shared by all users
// (geral). A login that is not a plain file name is reduced to one.
QString ArquivoLayoutGrades(bool geral = false);

// Replaces the section with the layout (the file is written by the caller).
void GravarLayoutGrade(TArquivoIni &ini, const QString &secao, const TLayoutGrade &layout);
// The layout kept in the section; false, and layout untouched, when the
// section holds none.
bool LerLayoutGrade(const TArquivoIni &ini, const QString &secao, TLayoutGrade &layout);
