/*
 * Keeps one test case from affecting the next: a snapshot of the program's globals is taken as a
 * case starts, and at its end the windows and connections it left are hidden or closed before the
 * globals are assigned back. The snapshot waits in isol_Inicio between the two calls, so it serves
 * one case at a time.
 */
#include "IsolamentoTeste.h"

#include "BancoSQL.h"
#include "Configuracao.h"
#include "Info.h"
#include "SentencasPreparadas.h"

#include <QApplication>
#include <QLocale>
#include <QSqlDatabase>
#include <QStringList>
#include <QWidget>

#include <cstdio>
#include <optional>

namespace {

// What a case may change and the listener puts back.
struct isol_TEstado
{
    TInfo Info;
    TBancoSQL BancoSQL;
    QString AliasFisico;
    QList<TAliasConexao> Aliases;
    QLocale Localidade;
    QStringList Conexoes;
};

std::optional<isol_TEstado> isol_Inicio;

isol_TEstado isol_Capturar()
{
    // A QLocale built without arguments is the current default, the value setDefault takes back
    // later.
    return isol_TEstado{Info, BancoSQL, AliasFisico, TAliasesBanco::Todos(), QLocale(),
                        QSqlDatabase::connectionNames()};
}

void isol_FecharConexoesDeixadas(const QStringList &anteriores, const QString &teste)
{
    for (const QString &nome : QSqlDatabase::connectionNames()) {
        // Connections with the permanent prefix stay open even when the case itself opened them.
        if (anteriores.contains(nome) || nome.startsWith(QLatin1String(PrefixoConexaoPermanente)))
            continue;
        std::fprintf(stderr, "[ isolamento ] %s deixou a conexão %s aberta; fechada.\n",
                     qPrintable(teste), qPrintable(nome));
        RemoverConexao(nome);
    }
}

void isol_EsconderJanelasDeixadas(const QString &teste)
{
    // Without a QApplication there can be no widgets to look for.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    for (QWidget *janela : QApplication::topLevelWidgets()) {
        if (!janela->isVisible())
            continue;
        std::fprintf(stderr, "[ isolamento ] %s deixou a janela %s aberta; escondida.\n",
                     qPrintable(teste), janela->metaObject()->className());
        janela->hide();
    }
}

} // namespace

QObject *ObjetosDoTeste()
{
    // Created on the first call and never deleted, so the pointer holds for the whole run.
    static QObject *objetos = new QObject;
    return objetos;
}

void TIsolamentoTeste::OnTestStart(const testing::TestInfo &)
{
    isol_Inicio = isol_Capturar();
}

void TIsolamentoTeste::OnTestEnd(const testing::TestInfo &teste)
{
    if (!isol_Inicio)
        return;
    const QString nome = QStringLiteral("%1.%2").arg(QString::fromUtf8(teste.test_suite_name()),
                                                     QString::fromUtf8(teste.name()));
    qDeleteAll(ObjetosDoTeste()->children());
    isol_EsconderJanelasDeixadas(nome);
    // Carries out pending deleteLater calls now, before closing connections those objects may
    // still use.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    isol_FecharConexoesDeixadas(isol_Inicio->Conexoes, nome);

    Info = isol_Inicio->Info;
    BancoSQL = isol_Inicio->BancoSQL;
    AliasFisico = isol_Inicio->AliasFisico;
    TAliasesBanco::Reiniciar();
    for (const TAliasConexao &alias : isol_Inicio->Aliases)
        TAliasesBanco::Registrar(alias);
    QLocale::setDefault(isol_Inicio->Localidade);
    isol_Inicio.reset();
}
