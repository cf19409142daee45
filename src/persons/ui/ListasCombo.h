#pragma once

#include <QString>
#include <QVariant>

#include <functional>

class QComboBox;
class TConjuntoDados;

// Fills a drop-down list from a list of the database: the text of each
// row's field campoTexto, its value (item data) the field campoValor. The
// current choice is kept when its value is still there; otherwise the list
// starts with no choice. definir gives the data set its statement.
void PreencherCombo(QComboBox &combo, const QString &conexao,
                    const std::function<void(TConjuntoDados &dados)> &definir, const QString &campoTexto,
                    const QString &campoValor);

// The item of that value made current (none when it is not there).
void EscolherNoCombo(QComboBox &combo, const QVariant &valor);
