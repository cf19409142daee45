#pragma once

#include <QString>
#include <QStyleOptionViewItem>

class QPainter;

// Draws a grid cell's text character by character in the colours of the
// formula editor: classes holds one colour class per character, as
// ColorMask gives them ('1' a literal, '2' a delimiter, '4' a number, '3'
// the search hit, '0' the rest). Used by the lines grid and by the lines of
// a stored version.
void DesenharExpressao(QPainter *pintor, QStyleOptionViewItem o, const QString &texto, const QString &classes);
