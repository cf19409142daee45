#pragma once

#include <QColor>
#include <QFont>
#include <QString>

// A font kept as text in settings files: seven fields separated by ";":
// family, size in points, 1 or 0 for bold, italic, underline and strike-out,
// and the colour as a colour name ("clBlack", "clNavy", ...) or "$" and eight
// hexadecimal digits (00BBGGRR). "Arial;10;1;0;0;0;clBlack".

QString FontToStr(const QFont &AFont, const QColor &ACor = QColor(Qt::black));

// The font the text describes. The size falls back to APadrao's size when it
// is not a number; each style is set only by "1". When the family is not
// installed, the application's font comes back and nothing else of the text
// is read. ACor, when given, receives the colour (unchanged for an empty
// colour field or an unknown family).
QFont StrToFont(const QString &AFont, const QFont &APadrao, QColor *ACor = nullptr);
