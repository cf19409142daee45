#pragma once

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QString>

// The desktop shortcuts of a user: buttons on the main window's empty area
// that open a window by the Tag of its menu entry. They are kept per module
// and user in UVE_USUARIO_DESKTOP; every operation does nothing when that
// table does not exist. Here are the rows and the geometry; the buttons
// themselves are the desktop's (ui/DeskTop.h).

namespace AtalhosDesktop {
inline constexpr int maxLinha = 5;        // buttons per column when aligning vertically
inline constexpr int maxColuna = 8;       // buttons per row when aligning horizontally
inline constexpr int maxSizeCaption = 18; // characters per caption line
inline constexpr int btnWidth = 120;
inline constexpr int btnWidthInc = 130;
inline constexpr int btnHeight = 90;
inline constexpr int btnHeightInc = 95;
inline constexpr int EsquerdaInicial = 15;
inline constexpr int TopoInicial = 70;
inline constexpr int PorColunaAoCarregar = 6;   // buttons per column of the automatic placement
inline constexpr int EsquerdaMinima = 20;       // a dropped button never goes left of this
inline constexpr int TopoMinimo = 70;           // nor above this
} // namespace AtalhosDesktop

struct TAtalhoDesktop
{
    int Tag = 0;            // TAG_ACESSO
    QString Descricao;      // DS_ATALHO
    QString Imagem;         // IMG: a bitmap file, empty for the default picture
    int Esquerda = 0;       // 0 or less: placed automatically
    int Topo = 0;
};

// The table exists in the main database.
bool ExisteTabelaAtalhos();

// The user's shortcuts in the order the desktop places them (stored
// positions first, from the right, then by Tag), or by Tag for the
// configuration window. Empty when the table does not exist.
QList<TAtalhoDesktop> LerAtalhosDesktop(const QString &modulo, int usuario, bool ordemDoDesktop = true);

// Where the desktop puts each of the given shortcuts (in their order): the
// stored position when above 0, otherwise the next automatic place, in
// columns of six from left 15, top 70.
QList<QPoint> PosicoesAoCarregar(const QList<TAtalhoDesktop> &atalhos);

// The places of quantos buttons aligned in rows of eight (horizontal) or
// columns of five (vertical), from left 15, top 70.
QList<QPoint> PosicoesAlinhadas(int quantos, bool horizontal);

// Where a button dropped at the position lands: never left of 20 or
// above 70.
QPoint PosicaoSoltura(const QPoint &posicao);

// The caption broken into lines of at most 18 characters at blanks (a
// longer word keeps a line of its own); lines are joined by "\n".
QString GetCaption(const QString &texto);

// Writes a button's position back (errors are the caller's to ignore).
void GravarPosicaoAtalho(const QString &modulo, int usuario, int tag, const QPoint &posicao);
// The configuration window's changes, each written at once.
void RenomearAtalho(const QString &modulo, int usuario, int tag, const QString &descricao);
void DefinirImagemAtalho(const QString &modulo, int usuario, int tag, const QString &arquivo);
void RemoverAtalho(const QString &modulo, int usuario, int tag);

// The largest picture taken as a shortcut's image: an icon, a few kilobytes.
constexpr qint64 TamanhoMaximoImagemAtalho = qint64(4) * 1024 * 1024;
// The bytes of a shortcut's picture file, read without waiting on a pipe or
// a device; empty when there is none, it is no plain file or it is larger
// than TamanhoMaximoImagemAtalho (the desktop then shows the default icon).
QByteArray LerImagemAtalho(const QString &arquivo);
