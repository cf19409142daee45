/*
 * Builds the frame shared by the finder screens and ties its buttons to the controller. Every way
 * out runs through IrPara, which records the next screen in FAcaoMov before closing the dialog.
 * Derived screens fill Conteudo() and move forward from Proximo().
 */
#include "frmPadraoLocalizar.h"

#include "AcaoJanela.h"
#include "CtrlWinLocalizarCarne.h"
#include "ImagensPadrao.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmPadraoLocalizar::TfrmPadraoLocalizar(TCtrlWinLocalizarCarne &ctrl, QWidget *pai)
    : QDialog(pai)
    , FCtrl(ctrl)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    auto *principal = new QVBoxLayout(this);
    FConteudo = new QVBoxLayout;
    principal->addLayout(FConteudo, 1);

    btnVoltar = new QPushButton(QStringLiteral("Voltar"), this);
    btnVoltar->setObjectName(QStringLiteral("btnVoltar"));
    btnProximo = new QPushButton(this);
    btnProximo->setObjectName(QStringLiteral("btnProximo"));
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    if (ctrl.BotaoConfirma()) {
        // Caption and visibility are settled once, here, so FAcaoMov and BotaoConfirma() must
        // already describe this screen when it is constructed.
        btnProximo->setText(QStringLiteral("Confirma"));
        ImgBotao(btnProximo, 11);
    } else {
        btnProximo->setText(QStringLiteral("Próximo"));
    }
    ImgBotao(btnFechar, 24);
    // Screen 0 hides "Voltar": from there FAcaoMov - 1 would be -1, which ends the finder.
    btnVoltar->setVisible(ctrl.FAcaoMov > 0);
    btnProximo->setDefault(true);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnVoltar);
    botoes->addWidget(btnProximo);
    botoes->addWidget(btnFechar);
    principal->addLayout(botoes);

    connect(btnVoltar, &QPushButton::clicked, this, [this] { IrPara(FCtrl.FAcaoMov - 1); });
    connect(btnFechar, &QPushButton::clicked, this, [this] {
        // Closing leaves nothing chosen, whatever an earlier screen chose.
        FCtrl.FRefCarne = 0;
        FCtrl.FRefParcela = 0;
        IrPara(-1);
    });
    connect(btnProximo, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Proximo(); }); });
    resize(640, 380);
}

void TfrmPadraoLocalizar::IrPara(int tela)
{
    // The target is stored before closing, and accept() is used because reject() is overridden to
    // do nothing.
    FCtrl.FAcaoMov = tela;
    accept();
}
