#pragma once

// Whether the register may start an agreement (or a simulation) for a debt.

// Refuses (ERecusa, with the clerk's title) a traffic-fine debt, a debt
// whose execution's auction is closer than DIASLEIL days (unless DIASLEIL
// is "-1"), and a filed debt when the window may not change debts in
// execution (alteraDividaEmExecucao, the module's ACOREXDA). simulacao
// words the last refusal for a simulation.
void VerificarInicioAcordo(int divida, bool alteraDividaEmExecucao, bool simulacao = false);

// Refuses (ERecusa) a guide or an agreement for a debt whose execution's
// auction is closer than DIASLEIL days (unless DIASLEIL is "-1"), with the
// quittance limit in the message.
void VerificarLimiteLeilao(int divida);
