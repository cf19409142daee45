#pragma once

#include <QStringList>

// Grants every table of the database but those of sem to the user for
// his own readings (UVE_USUARIO_TABELAS), as the quick reports and the
// table explorer ask.
void LiberarTabelas(int usuario, const QStringList &sem = {});
