#include "ImagensPadrao.h"
#include "Info.h"
#include "IsolamentoTeste.h"
#include "TraducoesQt.h"

#include <gtest/gtest.h>

#include <QApplication>

// One application object for every test program; a widget one, so that
// window tests run in the same programs as logic tests (offscreen: CTest
// sets QT_QPA_PLATFORM).
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Windows are tested as the clerk sees them: Qt's own texts in Portuguese.
    InstalarTraducoesQt();
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new TIsolamentoTeste);
    InicializarFramework();
    // The windows draw their pictures as the program does.
    CarregarImagens();
    Info.Modulo = QStringLiteral("KOLT");
    return RUN_ALL_TESTS();
}
