/*
 * Builds the main window's shortcut manager and two side panels, and returns an object through
 * which the window drives them. CriarAreaTrabalho creates and installs the three; TAreaTrabalho
 * then forwards calls through QPointers, which turn null when their object is destroyed. A reload
 * of the shortcuts clears the surface before loading it. The lookup functions at the end search
 * the window's children, so they need no access to that object.
 */
#include "AreaTrabalho.h"

#include "DeskTop.h"
#include "F_Padrao.h"
#include "F_Principal.h"
#include "FrameTawkTo.h"
#include "PainelAvisos.h"
#include "frmDeskTopConig.h"

#include <QMdiArea>
#include <QPointer>

namespace {

// The viewport is also the parent QMdiArea gives its subwindows, so shortcuts and windows share
// one stacking order.
QWidget *atr_Superficie(TF_Principal &principal)
{
    return principal.Area()->viewport();
}

void atr_RecarregarAtalhos(TDeskTop *desktop, TF_Principal &principal)
{
    // LoadLayout skips a shortcut that already has a button, so without clearing first an edited
    // one would keep its old caption and a removed one would stay.
    desktop->ClearLayout(atr_Superficie(principal));
    desktop->LoadLayout(atr_Superficie(principal));
}

// The work area of one main window. The window owns the widgets; a widget
// already gone makes its step do nothing.
class TAreaTrabalho final : public IAreaTrabalho
{
public:
    TAreaTrabalho(TF_Principal &principal, TDeskTop *desktop, TPainelAvisos *avisos, TFrameTawkTo *chat)
        : FJanela(&principal), FAtalhos(desktop), FPainel(avisos), FSuporte(chat)
    {
    }

    void CarregarAtalhos() override
    {
        if (FJanela && FAtalhos)
            atr_RecarregarAtalhos(FAtalhos, *FJanela);
    }
    void SalvarAtalhos() override
    {
        // No surface is passed: the manager remembers the one from its last load.
        if (FAtalhos)
            FAtalhos->SaveLayout();
    }
    void GerenciarAtalhos() override
    {
        if (!FJanela || !FAtalhos)
            return;
        TfrmDeskTopConig configuracao(FJanela);
        if (configuracao.exec() != QDialog::Accepted)
            return;
        atr_RecarregarAtalhos(FAtalhos, *FJanela);
        FAtalhos->AlinharIcones(1);
    }
    void AlinharAtalhos(int horizontal) override
    {
        if (FAtalhos)
            FAtalhos->AlinharIcones(horizontal);
    }
    void AvisosOn() override
    {
        if (FPainel)
            FPainel->FrameOn();
    }
    void SuporteOn() override
    {
        if (FSuporte)
            FSuporte->FrameOn();
    }
    void SuporteOnline() override
    {
        if (FSuporte)
            FSuporte->AjustarTela();
    }

private:
    QPointer<TF_Principal> FJanela;
    QPointer<TDeskTop> FAtalhos;
    QPointer<TPainelAvisos> FPainel;
    QPointer<TFrameTawkTo> FSuporte;
};

} // namespace

std::unique_ptr<IAreaTrabalho> CriarAreaTrabalho(TF_Principal &principal)
{
    auto *desktop = new TDeskTop(&principal);
    // DeskTopDe finds the manager by this name, so the two strings must stay equal.
    desktop->setObjectName(QStringLiteral("aDesktop"));
    auto *avisos = new TPainelAvisos;
    principal.InstalarPainelEsquerdo(avisos);
    auto *chat = new TFrameTawkTo;
    principal.InstalarPainelDireito(chat);
    return std::make_unique<TAreaTrabalho>(principal, desktop, avisos, chat);
}

TDeskTop *DeskTopDe(TF_Principal &principal)
{
    return principal.findChild<TDeskTop *>(QStringLiteral("aDesktop"));
}

TPainelAvisos *PainelAvisosDe(TF_Principal &principal)
{
    return principal.findChild<TPainelAvisos *>();
}

TFrameTawkTo *FrameTawkToDe(TF_Principal &principal)
{
    return principal.findChild<TFrameTawkTo *>();
}
