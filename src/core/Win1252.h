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
