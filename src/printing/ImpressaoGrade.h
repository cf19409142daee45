#pragma once

#include "ConfiguracaoImpressaoGrade.h"

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;

// A grid printed on A4 pages with the program's standard header and footer:
// the column titles on top of every page, the rows below, the client's
// watermark behind. Drawn on any paged device: the printer of a preview or a
// PDF file. Sizes are thousandths of a millimetre where the settings name
// margins, and screen pixels for column widths.

// Texts of the three parts of a header or footer; lines separated by CR
// (or CR LF). "[Page #]" and "[Total Pages]" become the page number and the
// number of pages.
struct TTextosPagina
{
    QString Esquerda;
    QString Centro;
    QString Direita;
};

struct TColunaImpressao
{
    QString Titulo;
    int Largura = 100;   // width on the screen, in pixels
    Qt::Alignment Alinhamento = Qt::AlignLeft;
};

// How a cell is drawn apart from its column (a cell rule of the grid): an
// invalid colour keeps the normal one; Negrito and Italico add to the font.
struct TEstiloCelula
{
    QColor Fundo;
    QColor Texto;
    bool Negrito = false;
    bool Italico = false;

    bool Vazio() const { return !Fundo.isValid() && !Texto.isValid() && !Negrito && !Italico; }
};

// Everything a printout of a grid needs.
struct TImpressaoGrade
{
    QList<TColunaImpressao> Colunas;
    QList<QStringList> Linhas;   // cell texts, one per column
    QList<int> Niveis;           // depth of each row in a tree (none: all at the top)
    // Rows of a grouped grid drawn apart: group rows (their caption, the
    // first text, runs across the row over a shaded band; the other texts
    // are the group's summaries) and the totals of the footer (bold, shaded).
    QSet<int> LinhasGrupo;
    QSet<int> LinhasTotal;
    // Cells drawn apart, by row and column (an index of Colunas, or of
    // ColunasDetalhe on a detail row).
    QHash<std::pair<int, int>, TEstiloCelula> Estilos;
    // Preview lines: the row's first text runs across the width of the
    // table, under the data row before it.
    QSet<int> LinhasPrevia;
    // A detail level printed beneath its master: indented one level more
    // than its master (Niveis), in its own columns; its title row (shaded,
    // bold) and its rows.
    QList<TColunaImpressao> ColunasDetalhe;
    QSet<int> LinhasTituloDetalhe;
    QSet<int> LinhasDetalhe;

    QFont Fonte;
    QColor CorFonte = QColor(Qt::black);
    bool AjustarLinhas = true;   // rows as tall as their wrapped texts; else one line each
    TLarguraColunas Largura = TLarguraColunas::AjustarParaCaber;
    bool Paisagem = false;

    int MargemSuperior = 30000;
    int MargemInferior = 18000;
    TTextosPagina Cabecalho;
    TTextosPagina Rodape;
    QFont FonteCabecalho;        // bold, 9 points
    QByteArray MarcaDAgua;       // picture drawn behind each page; none when empty
    // A picture (a chart) printed in place of the rows: one page, fitted to
    // the room under the header, its proportions kept. None when null.
    QImage Figura;
};

// The kind of printout that Cabecalho frames: a grid, or a tree list or
// chart (a narrower header).
enum class TTipoImpressao { Grade, ArvoreOuGrafico };

// "Competência: 05 / 2024" for Info.Competencia "202405", "Competência: 2024"
// for the month "00", empty when the competence has no month part.
QString TextoCompetencia(const QString &competencia);

// The header and footer of PrintGrid: centre the client, the module's titles
// and the title; left the user, right the computer; footer "QELM for Windows"
// with the filter, the page count and the server's date and time (agora).
void CabecalhoImpressaoGrade(TImpressaoGrade &impressao, const QString &titulo, const QString &filtro,
                             const QDateTime &agora);

// The standard frame for a printout prepared by its caller: header and
// footer, margins (the given top margin, 5 mm less for a tree list or
// chart), bottom 18 mm, the watermark, and shrinking to the page width when
// Esticar.
void Cabecalho(TImpressaoGrade &OBJ, const QString &Titulo, const QString &Filtro, bool Esticar,
               int margemSuperior, TTipoImpressao tipo, const QDateTime &agora);

// Draws the printout on the device (page size, orientation and margins are
// set here) and gives the number of pages. The column widths follow
// Largura: AjustarLargura stretches or shrinks them to fill the page width;
// the others keep them and shrink them only when they do not fit.
int DesenharImpressaoGrade(const TImpressaoGrade &impressao, QPagedPaintDevice &dispositivo);

// The printout as a PDF file, written whole or not at all. Throws EKoltErro.
int GerarPDFImpressaoGrade(const TImpressaoGrade &impressao, const QString &arquivo);
