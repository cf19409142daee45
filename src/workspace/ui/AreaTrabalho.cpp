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

QWidget *atr_Superficie(TF_Principal &principal)
{
    return principal.Area()->viewport();
}

void atr_RecarregarAtalhos(TDeskTop *desktop, TF_Principal &principal)
{
    desktop->ClearLayout(atr_Superficie(principal));
    desktop->LoadLayout(atr_Superficie(principal));
}

} // namespace

void InstalarAreaTrabalho(TF_Principal &principal)
{
    auto *desktop = new TDeskTop(&principal);
    desktop->setObjectName(QStringLiteral("aDesktop"));
    auto *avisos = new TPainelAvisos;
    principal.InstalarPainelEsquerdo(avisos);
    auto *chat = new TFrameTawkTo;
    principal.InstalarPainelDireito(chat);

    QPointer<TF_Principal> janela = &principal;
    QPointer<TDeskTop> atalhos = desktop;
    QPointer<TPainelAvisos> painel = avisos;
    QPointer<TFrameTawkTo> suporte = chat;

    TPassosPrincipal &passos = PassosPrincipal();
    passos.CarregarAtalhos = [janela, atalhos] {
        if (janela && atalhos)
            atr_RecarregarAtalhos(atalhos, *janela);
    };
    passos.SalvarAtalhos = [atalhos] {
        if (atalhos)
            atalhos->SaveLayout();
    };
    passos.GerenciarAtalhos = [janela, atalhos] {
        if (!janela || !atalhos)
            return;
        TfrmDeskTopConig configuracao(janela);
        if (configuracao.exec() != QDialog::Accepted)
            return;
        atr_RecarregarAtalhos(atalhos, *janela);
        atalhos->AlinharIcones(1);
    };
    passos.AlinharAtalhos = [atalhos](int horizontal) {
        if (atalhos)
            atalhos->AlinharIcones(horizontal);
    };
    passos.AvisosOn = [painel] {
        if (painel)
            painel->FrameOn();
    };
    passos.SuporteOn = [suporte] {
        if (suporte)
            suporte->FrameOn();
    };
    passos.SuporteOnline = [suporte] {
        if (suporte)
            suporte->AjustarTela();
    };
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
