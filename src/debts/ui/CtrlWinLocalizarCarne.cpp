/*
 * Runs the finder's modal screens in a loop, each made from a list of creators that the instalment
 * finder extends by one.
 */
#include "CtrlWinLocalizarCarne.h"

#include "frmLocalizarCarne.h"

#include <memory>

TCtrlWinLocalizarCarne::TCtrlWinLocalizarCarne(QWidget *pai)
    : FPai(pai)
{
    FTelas = {[](TCtrlWinLocalizarCarne &ctrl, QWidget *p) -> TfrmPadraoLocalizar * {
                  return new TfrmLocalizarModulo(ctrl, p);
              },
              [](TCtrlWinLocalizarCarne &ctrl, QWidget *p) -> TfrmPadraoLocalizar * {
                  return new TfrmLocalizarCarnes(ctrl, p);
              }};
}

void TCtrlWinLocalizarCarne::CarregarTelas(const QString &ACaption)
{
    FAcaoMov = 0;
    // A fresh screen is built on each pass, so one that leaves FAcaoMov unchanged is shown again;
    // an index of FTelas.size() ends the loop just as -1 does.
    while (FAcaoMov >= 0 && FAcaoMov < FTelas.size()) {
        std::unique_ptr<TfrmPadraoLocalizar> tela(FTelas.at(FAcaoMov)(*this, FPai));
        tela->setWindowTitle(ACaption);
        tela->exec();
    }
}

TCtrlWinLocalizarParcela::TCtrlWinLocalizarParcela(QWidget *pai)
    : TCtrlWinLocalizarCarne(pai)
{
    FTelas.append([](TCtrlWinLocalizarCarne &ctrl, QWidget *p) -> TfrmPadraoLocalizar * {
        return new TfrmLocalizarParcelas(ctrl, p);
    });
}
