/*
 * Asks which debts a reactivation should take and returns the answer as a number. The position of
 * each text is its id in the button group, and that id is what confirming stores and Escolher
 * returns. Cancelling or closing the window gives -1 instead.
 */
#include "frmEscolherTPReativacao.h"

#include "ImagensPadrao.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStringList>
#include <QVBoxLayout>

TfrmEscolherTPReativacao::TfrmEscolherTPReativacao(QWidget *pai)
    : QDialog(pai)
{
    setObjectName(QStringLiteral("frmEscolherTPReativacao"));
    setWindowTitle(QStringLiteral("Reativação de Dívidas"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);

    auto *grupo = new QGroupBox(QStringLiteral("Deseja reativar dívidas que estão com situação: "), this);
    auto *itens = new QVBoxLayout(grupo);
    rgTipo = new QButtonGroup(this);
    const QStringList textos{QStringLiteral("Suspensa e Cancelada"), QStringLiteral("Somente Cancelada"),
                             QStringLiteral("Somente Suspensa")};
    // The order of the texts is part of the contract with callers: "Somente Suspensa" sits at
    // position 2, so choosing it returns 2. Moving a text changes the meaning of the result.
    for (int i = 0; i < textos.size(); ++i) {
        auto *opcao = new QRadioButton(textos.at(i), grupo);
        rgTipo->addButton(opcao, i);
        itens->addWidget(opcao);
    }
    // With one option checked from the start in an exclusive group, checkedId always has an id to
    // give when the clerk confirms.
    rgTipo->button(0)->setChecked(true);

    btnConfirmar = new QPushButton(QStringLiteral("Confirm&ar"), this);
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    ImgBotao(btnConfirmar, 11);
    ImgBotao(btnCancelar, 10);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grupo);
    layout->addLayout(botoes);
    // The size hint is right only once the layout holds all the widgets, so the size is fixed
    // last. Escolher relies on it to centre the window before showing it.
    setFixedSize(sizeHint());

    connect(btnConfirmar, &QPushButton::clicked, this, &TfrmEscolherTPReativacao::btnConfirmarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmEscolherTPReativacao::btnConfirmarClick()
{
    tpReativarCancSusp = rgTipo->checkedId();
    accept();
}

int TfrmEscolherTPReativacao::Escolher(QWidget *pai)
{
    TfrmEscolherTPReativacao janela(pai);
    // Centred on the desktop.
    if (QScreen *tela = QGuiApplication::primaryScreen())
        janela.move(tela->availableGeometry().center() - janela.rect().center());
    // The stored kind is read only after an accepted close.
    return janela.exec() == QDialog::Accepted ? janela.tpReativarCancSusp : -1;
}
