#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QPushButton;
class QToolButton;
class QWidget;
class TConjuntoDados;
class TConstrutorDeFiltro;
class TF_Rel_Usuario_Arquivar;
class TGradeKolt;
struct TCampoDicionario;
struct TRelatorioCarregado;
struct TSentencaRelatorio;

// What the simple and the advanced user report windows share: their
// buttons, the look of their dictionary field lists, the result grid, its
// columns, its expand and collapse buttons, the columns' order the clerk
// arranged, and the filter they hand to and take back from the
// maintenance window.

// A button of the report windows' bar with its hint and standard picture
// (none for a negative number).
QPushButton *NovoBotaoRelatorio(QWidget *pai, const QString &texto, const QString &nome, const QString &dica,
                                int imagem);

// The buttons both windows' bars carry, each with its text, name, hint and
// picture ("Fi&ltrar" with the filter's icon, off).
enum class TBotaoRelatorio { Arquivo, Exportar, Filtro, Imprimir, Fechar };
QPushButton *NovoBotaoRelatorio(QWidget *pai, TBotaoRelatorio botao);

// The result grid of the report page: read-only, with its grouping panel,
// its filter row and the buttons that expand and collapse its groups (as
// LigarExpansaoGrupos makes them).
TGradeKolt *NovaGradeResultado(QWidget *pagina, const QString &nome, QToolButton *&expandir, QToolButton *&retrair,
                               std::function<void()> depois);

// The two small buttons that expand and collapse every group of the result
// grid. Every change of the grouping, and of the filter row when the grid
// has one, switches the groups over (the first expands them); depois runs
// after each switch (the window shows or hides the buttons).
void LigarExpansaoGrupos(TGradeKolt &grade, QToolButton *&expandir, QToolButton *&retrair, QWidget *pai,
                         std::function<void()> depois);

// A field list of the register's dictionary: rows of fields described
// elsewhere grey (light blue while marked), marked plain fields bold, in
// the named text columns. campo gives the field of a row of the list (null
// past its end).
void DesenharCamposDicionario(TGradeKolt &grade, const QStringList &colunasTexto,
                              std::function<const TCampoDicionario *(int linha)> campo);

// The result's columns as the statement names them: captions, shown or
// hidden (a column the statement does not name hides), and in its order;
// the hidden ones are left out of a print.
void MostrarColunasRelatorio(TGradeKolt &grade, TConjuntoDados &dados, const TSentencaRelatorio &sentenca);

// The names of the grid's shown columns in the order the clerk sees them.
QStringList ColunasVisiveis(const TGradeKolt &grade);

// The composer's filter handed to the maintenance window (nothing without
// a composer).
void EntregarFiltro(TF_Rel_Usuario_Arquivar &janela, const TConstrutorDeFiltro *construtor);

// A loaded report's filter given back to the composer: its text and rows
// as stored, and its condition made again (CondicaoDoRelatorio).
void DevolverFiltro(TConstrutorDeFiltro *construtor, const TRelatorioCarregado &relatorio, const QString &condicao);
