#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

class TConjuntoDados;

// Which bank payments posted the instalments of an agreement, and how: a
// movement of the instalment's own module on the instalment, or a movement
// of a payment guide (module ZEQ) that holds it. Read-only.

// Instalment statuses the postings list shows unless every movement is
// asked for; the posting details window also shows 12.
inline const QList<int> StatusParcelasComBaixa = {1, 3, 4, 5, 6, 7};
inline const QList<int> StatusParcelasJanelaBaixa = {1, 3, 4, 5, 6, 7, 12};

// The postings of the agreements tab, for the instalment :VALOR or, with
// todasDoCarne, every instalment of the carnê :VALOR; only movements whose
// discrepancy code is known. An empty status list shows every status.
// The data set gets its statement, its parameter and the computed columns.
void PrepararBaixasAcordo(TConjuntoDados &dados, int valor, bool todasDoCarne, const QList<int> &status);

// The posting details window's rows: every instalment of the carnê with a
// movement, of the instalment or of a guide, with the statuses given.
void PrepararDetalhesBaixaCarne(TConjuntoDados &dados, int carne, const QList<int> &status);

// Texts of the computed columns.
QString TextoStatusMovimento(const QVariant &status, const QVariant &idDiscrepancia);
QString TextoStatusContabil(const QVariant &status);
QString TextoNumeroParcela(int numero);   // "Única" for 0, else "3ª"
