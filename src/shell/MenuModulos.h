#pragma once

#include <QString>

// The menu tables. Every menu entry, tool action and desktop shortcut that
// opens a module window carries an integer Tag:
//   0            no dispatch (submenu headers, entries with own handlers)
//   1 to 94      row Tag of Modulos: open the row's window
//   1001 to 1018 row Tag - 1000 of Ferramentas: open the tool's window
//   2001 to 2094 row Tag - 2000 of Modulos: print the row's report class
// Any other Tag is outside the tables.

// One menu row.
struct ModuloInfo
{
    // Window class created for the row; empty marks a placeholder row,
    // for which the dispatcher opens nothing.
    QString NomeClass;
    // Access keys separated by ";"; empty: never disabled by rights.
    QString ChaveAcesso;
    // Caption of the audit lines of the row's window (at most 255
    // characters); may be empty.
    QString AuditStr;
};

inline constexpr int QtdModulos = 94;
inline constexpr int QtdFerramentas = 18;

// Row 1 to QtdModulos / 1 to QtdFerramentas; EErroFaixa outside.
const ModuloInfo &Modulos(int linha);
const ModuloInfo &Ferramentas(int linha);

// Sets the keys of the tool rows 4, 8, 10, 12 and 13, which depend on the
// module code ("KOLT"). Done once at start by the tools; the tables hold
// the "KOLT" keys until then.
void AjustarChavesFerramentas(const QString &modulo);

// What a Tag asks for.
enum class TDestinoTag { Nenhum, Modulo, Ferramenta, Impressao };

struct TTagMenu
{
    TDestinoTag Destino = TDestinoTag::Nenhum;
    int Linha = 0;   // row of Modulos or Ferramentas
};

// Classifies a Tag; EErroFaixa for a Tag outside the tables.
TTagMenu ClassificarTag(int Tag);
// The row a Tag selects (Modulos for modules and prints, Ferramentas for
// tools); EErroFaixa for 0 and for Tags outside the tables.
const ModuloInfo &LinhaDaTag(int Tag);

// The audit of an entry. The row's caption when not empty; otherwise, for
// a menu entry, its caption without "&". Empty: no audit line.
QString CaptionDeAuditoria(const ModuloInfo &linha, const QString &captionEntrada, bool ehEntradaDeMenu);
// "Formulário: X || Entrada no Formulário X", or for a caption taken from
// the menu entry "Formulário: X || Entrada no menu [X].", cut to 255.
QString TextoAuditoriaEntrada(const ModuloInfo &linha, const QString &caption);
