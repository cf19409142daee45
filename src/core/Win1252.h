#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252 at the edges of the program (files, the packed records of the
// outside libraries). Inside, every text is a QString.

// Characters that Windows-1252 cannot hold become '?'.
QByteArray ParaWin1252(const QString &texto);
QString DeWin1252(const QByteArray &bytes);
// True when every character of the text exists in Windows-1252.
bool CabeEmWin1252(const QString &texto);

// The text of an XML document that declares encoding="ISO-8859-1", in that
// encoding: a character beyond it becomes a character reference ("’" is
// "&#8217;"), which every XML reader takes back as the character. Only for
// text outside tag names; markup characters must already be escaped.
QByteArray XmlEmLatin1(const QString &texto);
