#pragma once

#include <QIcon>
#include <QList>
#include <QString>

class QObject;

// The program's pictures come from the desktop icon theme that the
// installation brings (Debian's breeze-icon-theme, drawn through Qt's SVG
// plugin); nothing is drawn by the program itself. Each list below maps the
// numbers the windows use to icon names of that theme, in one place, so
// that a test can check every name against the installed theme.

// One picture of a list: its number and the theme's icon name.
struct TImagemTema
{
    int Indice;
    const char *Icone;
};

// Loads the icon theme (once is enough; again does no harm) and makes the
// program's own icon the default of every window. False when the theme is
// not installed: the windows then show their buttons without pictures.
bool CarregarImagens();

// The theme the program uses.
QString NomeTemaImagens();

// ---- ImagePadrao: the standard button pictures, by the numbers the
// windows give (0 create book, 1 add, 2 copy, ... 24 close, 32 print,
// 42 save, ... 104 remove).
const QList<TImagemTema> &ImagePadrao();
// The icon name of a standard picture; empty when the list has no such
// number.
QString NomeImagemPadrao(int indice);
// The standard picture of a number; a null icon when the list has none.
QIcon IconePadrao(int indice);

// Puts standard picture `indice` on a button (any push or tool button). On
// anything that is not a button, or with a number the list lacks, nothing
// changes.
void ImgBotao(QObject *botao, int indice);

// ---- ImageFiltro: the filter button's picture, 0 without a condition and
// 1 with one.
const QList<TImagemTema> &ImageFiltro();
QIcon IconeFiltro(int indice);

// ---- imgDeskTop: the desktop shortcuts' pictures (48 by 48); 0 is the
// picture of a shortcut without a picture file of its own.
const QList<TImagemTema> &imgDeskTop();
QIcon IconeAtalho(int indice);

// ---- imglstFormBarra: the tools bar. Pictures 0 and 1 are the strip
// that hides and shows the bar (0 while hidden, 1 while shown); the
// bar's buttons take theirs by the button's name ("SpeedItem4"...).
const QList<TImagemTema> &imglstFormBarra();
QIcon IconeBarra(int indice);

struct TImagemItemBarra
{
    const char *Item;
    const char *Icone;
};
const QList<TImagemItemBarra> &ImagensItensBarra();
// The picture of a tools bar button by its name; null when it has none.
QIcon IconeItemBarra(const QString &item);

// ---- The access manager's trees: the picture of a node tells its kind (0
// the modules' folder, 1 a group, 2 the users' folder, 3 a module, 4 an
// active user, 5 a group inside a folder, 6 a blocked user, 7 an inactive
// one).
const QList<TImagemTema> &ImagensArvoreAcessos();
QIcon IconeArvoreAcessos(int indice);

// ---- The layout designer's tool bars: its commands ("Desfazer",
// "Refazer", "Excluir", "Visualizar", "Fechar", "Ampliar", "Reduzir") and
// the components of its palette, by the name the palette shows ("Texto",
// "Campo", "Código de Barras"...).
const QList<TImagemItemBarra> &ImagensDesigner();
// The picture of a command or component by that name; null when none.
QIcon IconeDesigner(const QString &nome);

// ---- The subpoena list: the picture of a subpoena's kind (0 its process
// found, 1 found through its process of origin, 2 not found) and of the
// state of its answer (-1 none, 0 open, 1 sent, 3 finalised, 4 invalid).
const QList<TImagemTema> &ImagensTipoIntimacao();
QIcon IconeTipoIntimacao(int tipo);
const QList<TImagemTema> &ImagensRespostaIntimacao();
QIcon IconeRespostaIntimacao(int estado);

// ---- The program's own icon, on the main window and the module windows.
QString NomeIconePrograma();
QIcon IconePrograma();
