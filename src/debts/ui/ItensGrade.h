#pragma once

#include "FuncoesTexto.h"

#include <QMetaType>
#include <QString>
#include <QVariantList>

class QDoubleSpinBox;
class QLineEdit;
class QWidget;
class TConjuntoDados;

// Small pieces the value windows of the debt register share: the fields of
// their in-memory lists (money shown as "1.234,56") and their entry fields.

// Adds a field to a closed in-memory list; money fields show two decimals.
void CampoLista(TConjuntoDados &dados, const QString &nome, QMetaType::Type tipo, const QString &rotulo,
                bool visivel = true);
void CampoDinheiroLista(TConjuntoDados &dados, const QString &nome, const QString &rotulo);
// Appends a row with the values in field order.
void AdicionarLinha(TConjuntoDados &dados, const QVariantList &valores);

// A money field: two decimals, from 0 up to maximo.
QDoubleSpinBox *CampoDinheiro(QWidget *pai, double maximo = 999999999.99);
// A percentage field: two decimals, from minimo to maximo.
QDoubleSpinBox *CampoPorcentagem(QWidget *pai, double minimo, double maximo);
// A field taking at most that many digits and nothing else.
QLineEdit *CampoDigitos(QWidget *pai, int digitos);
