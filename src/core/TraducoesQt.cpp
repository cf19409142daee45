/*
 * Loads the Brazilian Portuguese catalogues of Qt and installs them on the application object,
 * which owns them.
 */
#include "TraducoesQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void InstalarTraducoesQt()
{
    static bool instaladas = false;
    if (instaladas || QCoreApplication::instance() == nullptr)
        return;
    // Set only once an application object exists, so a call made too early does not use up the
    // single run.
    instaladas = true;
    const QString pasta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    for (const QString &catalogo : {QStringLiteral("qtbase"), QStringLiteral("qtwebengine")}) {
        auto *tradutor = new QTranslator(QCoreApplication::instance());
        if (tradutor->load(brasil, catalogo, QStringLiteral("_"), pasta))
            QCoreApplication::installTranslator(tradutor);
        else
            delete tradutor;
    }
}
