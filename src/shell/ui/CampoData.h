#pragma once

#include <QDate>
#include <QDateTime>

class QDateTimeEdit;

// A date (or date and time) editor that may be empty. Its lowest value
// stands for "no date" and shows blank; Delete empties it (unless it is
// read-only); the calendar of an empty editor opens on the current month
// instead of the blank's.
void PrepararCampoDataVazia(QDateTimeEdit *campo, const QDateTime &vazia = QDateTime(QDate(1899, 12, 30), QTime(0, 0)));

// The editor's date, invalid when it is empty; and the other way round.
QDate DataDoCampo(const QDateTimeEdit *campo);
void MostrarDataNoCampo(QDateTimeEdit *campo, const QDate &data);
