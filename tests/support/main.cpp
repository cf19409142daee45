#include "Info.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    InicializarFramework();
    Info.Modulo = QStringLiteral("KOLT");
    return RUN_ALL_TESTS();
}
