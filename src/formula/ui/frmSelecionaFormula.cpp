/*
 * Runs a modal choice of one calculation formula and hands its code back to the caller.
 * SelecionarFormula fills the combo through Abrir, gives up with Null when nothing was loaded,
 * then blocks in Exibir on a local event loop. btOKClick raises Ffechar and closes; closeEvent
 * accepts only with that flag up and emits Confirmada, which ends the loop, after which Escolhida
 * reads the combo.
 */
#include "frmSelecionaFormula.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Dialogos.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

TfrmSelecionaFormula::TfrmSelecionaFormula(QWidget *pai)
    : TfrmBase(pai)
{
    setWindowTitle(QStringLiteral("Selecionar Fórmula"));
    // Small, always on top and without title-bar buttons: the clerk
    // leaves only through OK.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    cbFormula = new QComboBox(this);
    cbFormula->setMaxVisibleItems(8);
    btOK = new QPushButton(QStringLiteral("OK"), this);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Fórmula"), this));
    layout->addWidget(cbFormula, 1);
    layout->addWidget(btOK);
    setFixedSize(380, 56);
    connect(btOK, &QPushButton::clicked, this, &TfrmSelecionaFormula::btOKClick);
}

int TfrmSelecionaFormula::Abrir(const QString &condicao)
{
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("SELECT A.CODIGO, A.NOME FROM UVE_FORMULAS_DE_CALCULO A\n"
                              "WHERE A.MODULO = :MODULO AND (%1)\nORDER BY A.NOME")
                   .arg(condicao));
    c.Vincular(QStringLiteral("MODULO"), QStringLiteral("KOLT"));
    c.Executar();
    cbFormula->clear();
    while (c.Proximo())
        cbFormula->addItem(c.Valor(1).toString().trimmed(), c.Valor(0).toInt());
    // Adding the first item to an empty combo selects it; going back to -1 makes the clerk choose,
    // since btOKClick refuses an index below 0.
    cbFormula->setCurrentIndex(-1);
    return cbFormula->count();
}

void TfrmSelecionaFormula::btOKClick()
{
    if (cbFormula->currentIndex() < 0) {
        Dialogos().Mensagem(QStringLiteral("Atenção!!!"), QStringLiteral("Por favor, selecione uma fórmula."),
                            IDialogos::TIcone::Erro);
        return;
    }
    // Must come before close(), which runs closeEvent at once; without it the event is ignored and
    // the window stays open.
    Ffechar = true;
    close();
}

QVariant TfrmSelecionaFormula::Escolhida() const
{
    return cbFormula->currentIndex() < 0 ? QVariant() : cbFormula->currentData();
}

void TfrmSelecionaFormula::closeEvent(QCloseEvent *evento)
{
    if (!Ffechar) {
        evento->ignore();
        return;
    }
    evento->accept();
    emit Confirmada();
}

void TfrmSelecionaFormula::Exibir()
{
    // rect().center() is half the window's size, so its middle lands on the middle of the
    // available screen area.
    if (const QScreen *tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
    setWindowModality(Qt::ApplicationModal);
    QEventLoop laco;
    connect(this, &TfrmSelecionaFormula::Confirmada, &laco, &QEventLoop::quit);
    show();
    laco.exec();
}

QVariant TfrmSelecionaFormula::SelecionarFormula(const QString &condicao)
{
    TfrmSelecionaFormula janela;
    if (janela.Abrir(condicao) == 0)
        return QVariant();
    janela.Exibir();
    return janela.Escolhida();
}
