/*
 * Connects the SQL tools to the rest of the program: three windows are registered by name with a
 * function that builds each one, and the console is built, filled and run directly by
 * AbrirConsoleSQL.
 */
#include "FerramentasSQL.h"

#include "AcaoJanela.h"
#include "ConjuntoDados.h"
#include "Despachante.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "F_Auditoria.h"
#include "F_Explorer.h"
#include "F_Monitor_Consultas.h"
#include "F_Padrao.h"
#include "frmShowSQL.h"

#include <QApplication>

void RegistrarFerramentasSQL()
{
    RegistrarJanela(QStringLiteral("TF_Explorer"), [](QWidget *dono) { return new TF_Explorer(dono); });
    RegistrarJanela(QStringLiteral("TF_Monitor_Consultas"), [](QWidget *dono) { return new TF_Monitor_Consultas(dono); });
    RegistrarJanela(QStringLiteral("TF_Auditoria"), [](QWidget *dono) { return new TF_Auditoria(dono); });
}

void AbrirConsoleSQL(const QString &nomeJanela, const QList<QPair<QString, TConjuntoDados *>> &dados)
{
    // The console is built inside the error boundary because its constructor works on the
    // database; when that throws, the pointer stays null and the function ends here.
    std::unique_ptr<TfrmShowSQL> console;
    if (!ExecutarAcao(
            nullptr, [&] { console = std::make_unique<TfrmShowSQL>(QApplication::activeWindow()); },
            QStringLiteral("Erro")))
        return;
    console->SetFormName(nomeJanela);
    for (const auto &[nome, conjunto] : dados)
        console->AddDataSet(conjunto, nome);
    console->setWindowState(console->windowState() | Qt::WindowMaximized);
    console->exec();
}
