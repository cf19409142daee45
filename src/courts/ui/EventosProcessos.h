#pragma once

#include <QList>

class QWidget;

// The processes of the process window added to a petition event of a
// user's type: the clerk chooses the type ("Selecione o tipo de evento",
// active and inactive types alike), then each listed process that is
// electronic and not still being filed gets one pending event of it. The
// same rule holds for the current process and for the filter's, which the
// call does not tell apart. True when a type was chosen.
bool AdicionarEvento(QWidget *pai, const QList<int> &processos);

// Registers AdicionarEvento as the process window's IEventoProcessos.
void RegistrarEventosPeticionamento();
