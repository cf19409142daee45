#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

class QDateTimeEdit;
class QWidget;

// A date (or date and time) editor that may be empty. Its lowest value
// stands for "no date" and shows blank; Delete empties it (unless it is
// read-only); the calendar of an empty editor opens on the current month
// instead of the blank's.
//
// Clerks type dates far more than they pick them, so the editor takes a
// typed date whole instead of section by section: "15032024", "150324",
// "15/03/2024" or "15/3/24" all give 15 March 2024. Only digits and "/" are
// taken. The typed text becomes the date on Tab, Enter or when the focus
// leaves; a date that does not exist is refused there with "Data inválida"
// and the focus stays in the editor. Backspace corrects, Esc gives the
// previous date back. Ctrl+A selects the whole text (not one section), and
// what is typed or erased over it replaces it.
void PrepararCampoDataVazia(QDateTimeEdit *campo, const QDateTime &vazia = QDateTime(QDate(1899, 12, 30), QTime(0, 0)));

// A new date editor ("dd/MM/yyyy", with its calendar) prepared as above.
QDateTimeEdit *NovoCampoDataVazia(QWidget *pai, const QString &nome);

// The editor's date, invalid when it is empty; and the other way round.
QDate DataDoCampo(const QDateTimeEdit *campo);
void MostrarDataNoCampo(QDateTimeEdit *campo, const QDate &data);

// The date a clerk typed ("15032024", "15/03/2024", "15/3/24"...), invalid
// when the text is not a date that exists. Two-digit years are 20yy.
QDate DataDigitada(const QString &texto);

// Makes a prepared date editor take what is being typed in it, as leaving
// it would. False, after telling the clerk, when the typed date is
// invalid; true for an editor that was not prepared.
bool ConfirmarDataDigitada(QDateTimeEdit *campo);

// Makes every prepared date editor inside janela take what is being typed
// in it, as leaving it would (a save by a shortcut key does not move the
// focus). False, after telling the clerk, when a typed date is invalid.
bool ConfirmarDatasDigitadas(QWidget *janela);
