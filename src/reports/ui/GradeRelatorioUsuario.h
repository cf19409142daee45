#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QPushButton;
class QToolButton;
class QWidget;
class TConjuntoDados;
class TGradeKolt;
struct TCampoDicionario;
struct TSentencaRelatorio;

// What the simple and the advanced user report windows share: their
// buttons, the look of their dictionary field lists, the result grid's
// columns, its expand and collapse buttons, and the columns' order the
// clerk arranged.

// A button of the report windows' bar with its hint and standard picture
// (none for a negative number).
QPushButton *NovoBotaoRelatorio(QWidget *pai, const QString &texto, const QString &nome, const QString &dica,
                                int imagem);

// The two small buttons that expand and collapse every group of the result
// grid. Every change of the grouping switches the groups over (the first
// expands them); depois runs after each switch (the window shows or hides
// the buttons).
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
