#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

// A condition the pickers put on a list: program text with placeholders and
// the values bound to them. What the clerk typed only ever reaches the
// server as one of the values. "0=0" is no condition.
struct TCondicaoSQL
{
    QString Texto = QStringLiteral("0=0");
    QHash<QString, QVariant> Valores;
};
