#pragma once

#include "LocalizarCarne.h"

#include <QList>
#include <QString>

#include <functional>

class QWidget;
class TfrmPadraoLocalizar;

// The finder of a carnê of another tax module: a sequence of modal
// screens (module and record, then the carnês found) over the rules of
// TLocalizarCarne. The caller presets FModulo and FFiltroCarne, runs
// CarregarTelas and reads FRefCarne (0: cancelled).
class TCtrlWinLocalizarCarne : public TLocalizarCarne
{
public:
    // Makes a screen of the finder for this controller.
    using TCriarTela = std::function<TfrmPadraoLocalizar *(TCtrlWinLocalizarCarne &ctrl, QWidget *pai)>;

    explicit TCtrlWinLocalizarCarne(QWidget *pai = nullptr);

    // Runs the finder: from the first screen, shows the screen FAcaoMov
    // names, captioned ACaption, until a screen sets it to -1.
    void CarregarTelas(const QString &ACaption);

    // The screen showing is the last one: its forward button confirms.
    bool BotaoConfirma() const { return FAcaoMov == FTelas.size() - 1; }

    QList<TCriarTela> FTelas;

protected:
    QWidget *FPai = nullptr;
};

// The finder of an instalment: the same screens and a third one listing
// the chosen carnê's instalments meeting FFiltroParcela. After
// CarregarTelas, FRefParcela 0 means cancelled; otherwise FModulo,
// FRefParcela, FInscricao, FParcela, FVencimento, FValor and FValorPago
// describe the chosen instalment.
class TCtrlWinLocalizarParcela : public TCtrlWinLocalizarCarne
{
public:
    explicit TCtrlWinLocalizarParcela(QWidget *pai = nullptr);
};
