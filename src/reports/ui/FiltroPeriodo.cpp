/*
 * Builds two pieces of a report filter window, the period group and the print and exit buttons,
 * and hands the new widgets back through reference parameters. Neither function connects a signal,
 * so the caller wires the buttons it receives.
 */
#include "FiltroPeriodo.h"

#include "CampoData.h"
#include "FuncoesDatas.h"
#include "ImagensPadrao.h"

#include <QDate>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

QGroupBox *NovoGrupoPeriodo(QWidget *pai, const QString &titulo, QDateTimeEdit *&dtpINI, QDateTimeEdit *&dtpFIM)
{
    auto *grpPeriodo = new QGroupBox(titulo, pai);
    auto *linhaPeriodo = new QHBoxLayout(grpPeriodo);
    dtpINI = NovoCampoDataVazia(grpPeriodo, QStringLiteral("dtpINI"));
    dtpFIM = NovoCampoDataVazia(grpPeriodo, QStringLiteral("dtpFIM"));
    // The server's date is read once, so both ends come from the same day even around midnight. On
    // 31 March the period shown runs from 1 March to 31 March.
    const QDate hoje = ServerNow().date();
    MostrarDataNoCampo(dtpINI, hoje.addDays(-30));
    MostrarDataNoCampo(dtpFIM, hoje);
    linhaPeriodo->addWidget(dtpINI);
    linhaPeriodo->addWidget(new QLabel(QStringLiteral("até"), grpPeriodo));
    linhaPeriodo->addWidget(dtpFIM);
    linhaPeriodo->addStretch();
    return grpPeriodo;
}

void AdicionarBotoesImprimirSair(QHBoxLayout *linha, QWidget *janela, QPushButton *&btnImprimir, QPushButton *&btnSair)
{
    btnImprimir = new QPushButton(QStringLiteral("&Imprimir"), janela);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    ImgBotao(btnImprimir, 32);
    btnSair = new QPushButton(QStringLiteral("&Sair"), janela);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    ImgBotao(btnSair, 24);
    // Both buttons are appended after whatever the row already holds, so call this once the row's
    // other items are in.
    linha->addWidget(btnImprimir);
    linha->addWidget(btnSair);
}
