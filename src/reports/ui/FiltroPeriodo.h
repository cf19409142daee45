#pragma once

#include <QString>

class QDateTimeEdit;
class QGroupBox;
class QHBoxLayout;
class QPushButton;
class QWidget;

// Pieces the period report filters build alike.

// The period group: "dtpINI" até "dtpFIM", two date editors that may be
// empty, showing the last thirty days up to the server's date.
QGroupBox *NovoGrupoPeriodo(QWidget *pai, const QString &titulo, QDateTimeEdit *&dtpINI, QDateTimeEdit *&dtpFIM);

// The "&Imprimir" and "&Sair" buttons ("btnImprimir", "btnSair") at the end
// of a row of the window.
void AdicionarBotoesImprimirSair(QHBoxLayout *linha, QWidget *janela, QPushButton *&btnImprimir, QPushButton *&btnSair);
