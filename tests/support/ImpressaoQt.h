/*
 * GoogleTest finds these PrintTo overloads by argument-dependent lookup, so they must stay in the
 * global namespace, where the Qt types are declared.
 */
#pragma once

// Readable Qt values in GoogleTest failure messages.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <ostream>

inline void PrintTo(const QString &texto, std::ostream *os)
{
    *os << '"' << texto.toStdString() << '"';
}

inline void PrintTo(const QStringList &lista, std::ostream *os)
{
    *os << '[' << lista.join(QStringLiteral(" | ")).toStdString() << ']';
}

inline void PrintTo(const QDate &data, std::ostream *os)
{
    *os << data.toString(Qt::ISODate).toStdString();
}

inline void PrintTo(const QDateTime &momento, std::ostream *os)
{
    *os << momento.toString(Qt::ISODateWithMs).toStdString();
}

// The type name goes first to tell equal texts apart: int(1) against QString(1).
inline void PrintTo(const QVariant &valor, std::ostream *os)
{
    *os << valor.typeName() << '(' << valor.toString().toStdString() << ')';
}
