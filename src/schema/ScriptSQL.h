#pragma once

#include <QString>
#include <QStringList>

// Splits an SQL script into its statements. Statements end with the
// terminator (";" at first) outside quotes, comments and PostgreSQL dollar
// quotes ($$ ... $$, $tag$ ... $tag$). As in Firebird's isql, a statement
// "SET TERM x" changes the terminator, so triggers and procedures, whose
// bodies hold ";", can be written between "SET TERM ^ ;" and "SET TERM ; ^".
// Empty statements and comment-only statements are dropped.
QStringList DividirScriptSQL(const QString &script);
