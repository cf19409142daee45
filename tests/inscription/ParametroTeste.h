#pragma once

#include "Parametros.h"

#include <gtest/gtest.h>

#include <QString>

// A text parameter of the module created (when missing) and set, as the
// inscription tests set the parameters their runs read.
inline void GravarParametroTeste(const QString &modulo, const QString &codigo, const QString &valor)
{
    NovoParametro(modulo, codigo, codigo, QStringLiteral("C"), 20, 0, valor, QStringLiteral("S"), QString(), QString(),
                  QString(), QString());
    ASSERT_TRUE(GravaParametro(modulo, codigo, valor));
}
